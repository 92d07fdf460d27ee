#pragma once
// The window system as the game needs it: one 800x600 client area, its events, presenting a BGRA
// back buffer, full screen, pointer placement and key state. Two backends: SDL2 for the real game and
// a headless one that tests feed by hand.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/events.h"

namespace platform {

// The emulated outer frame of a window: the game places the pointer at
// "window left + x, window top + y - CaptionHeight" and expects to land on a client pixel.
constexpr int CaptionHeight = 22;
constexpr int FrameBorder = 3;

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window (client width x height, centred, not resizable); title in CP932.
  virtual bool OpenWindow(const std::string& titleCp932, int width, int height) = 0;
  virtual void CloseWindow() = 0;
  virtual bool HasWindow() const = 0;
  virtual void SetTitle(const std::string& titleCp932) = 0;

  // Next pending event without waiting; false when none.
  virtual bool PollEvent(Event& e) = 0;
  // Waits until an event arrives or timeoutMs pass.
  virtual void WaitEvent(uint32_t timeoutMs) = 0;

  // Shows a BGRA buffer (A ignored) of w x h pixels with its top-left at (offsetX, offsetY) of the
  // client area; the strip that it leaves uncovered is black.
  virtual void Present(const uint8_t* bgra, int w, int h, int strideBytes, int offsetX, int offsetY) = 0;

  // Full screen at 800x600: true when the switch was made. Off always succeeds.
  virtual bool SetFullscreen(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void GetDesktopSize(int& w, int& h) const = 0;

  // Outer-frame origin in screen coordinates (0,0 in full screen).
  virtual void GetWindowOrigin(int& left, int& top) const = 0;
  // Pointer placement in client coordinates; a refused warp is ignored.
  virtual void WarpPointer(int clientX, int clientY) = 0;
  virtual void GetPointer(int& clientX, int& clientY) const = 0;
  // A BGRA picture as the window's pointer (A 0 opaque, 255 transparent).
  virtual void SetCursorImage(const uint8_t* bgra, int w, int h, int hotX, int hotY) = 0;

  // GetKeyState: held now, and the toggle of a lock key (Caps Lock).
  virtual bool IsKeyDown(uint16_t vk) const = 0;
  virtual bool IsKeyToggled(uint16_t vk) const = 0;

  // A modal message box with an OK button (UTF-8 texts); it works before and without the window.
  virtual void ShowErrorBox(const std::string& titleUtf8, const std::string& textUtf8) = 0;

  // Screen point -> pointer, through the emulated frame (SetCursorPos of the game's dialogs).
  void SetCursorPosScreen(int screenX, int screenY);
};

// The process-wide backend; headless until one is installed.
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);

std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace platform
