#pragma once
// A backend with no display: tests push events, read back what was presented, and set key states.
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  bool OpenWindow(const std::string& titleCp932, int width, int height) override;
  void CloseWindow() override { open_ = false; }
  bool HasWindow() const override { return open_; }
  void SetTitle(const std::string& titleCp932) override { title = titleCp932; }
  bool PollEvent(Event& e) override;
  void WaitEvent(uint32_t) override {}
  void Present(const uint8_t* bgra, int w, int h, int strideBytes, int offsetX, int offsetY) override;
  bool SetFullscreen(bool on) override;
  bool IsFullscreen() const override { return fullscreen_; }
  void GetDesktopSize(int& w, int& h) const override { w = desktopW; h = desktopH; }
  void GetWindowOrigin(int& left, int& top) const override;
  void WarpPointer(int clientX, int clientY) override { pointerX = clientX; pointerY = clientY; ++warpCount; }
  void GetPointer(int& clientX, int& clientY) const override { clientX = pointerX; clientY = pointerY; }
  void SetCursorImage(const uint8_t*, int w, int h, int, int) override { cursorW = w; cursorH = h; }
  bool IsKeyDown(uint16_t vk) const override { return vk < 256 && keyDown[vk]; }
  bool IsKeyToggled(uint16_t vk) const override { return vk < 256 && keyToggled[vk]; }
  void ShowErrorBox(const std::string& titleUtf8, const std::string& textUtf8) override {
    errorBoxes.push_back({titleUtf8, textUtf8});
  }

  // Test feeding. Key and button events also update the held-key table and the pointer.
  void Push(const Event& e);
  void MouseMove(int x, int y, ShiftState shift = 0);
  void MouseDown(int x, int y, MouseButton b = MouseButton::Left, ShiftState shift = 0);
  void MouseUp(int x, int y, MouseButton b = MouseButton::Left, ShiftState shift = 0);
  void Click(int x, int y, MouseButton b = MouseButton::Left);
  void Wheel(int x, int y, int delta);
  void KeyDown(uint16_t vk, ShiftState shift = 0);
  void KeyUp(uint16_t vk, ShiftState shift = 0);
  void PressKey(uint16_t vk, ShiftState shift = 0);
  void Close();
  bool HasPendingEvents() const { return !queue_.empty(); }

  // The last presented client area, 800x600 BGRA as the window would show it.
  uint32_t PixelAt(int x, int y) const;  // 0x00RRGGBB
  std::vector<uint8_t> frame;
  int frameW = 0, frameH = 0;
  int presentCount = 0;

  std::string title;
  int windowLeft = 100, windowTop = 100;
  int desktopW = 1920, desktopH = 1080;
  bool allowFullscreen = true;
  int pointerX = 0, pointerY = 0;
  int warpCount = 0;
  int cursorW = 0, cursorH = 0;
  bool keyDown[256] = {};
  bool keyToggled[256] = {};
  struct ErrorBox {
    std::string title, text;
  };
  std::vector<ErrorBox> errorBoxes;  // shown so far, oldest first

 private:
  std::deque<Event> queue_;
  bool open_ = false;
  bool fullscreen_ = false;
};

// Installs a fresh headless backend and returns it (owned by the platform).
HeadlessBackend& InstallHeadless();

}  // namespace platform
