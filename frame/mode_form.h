#pragma once
// The base of the main window: it owns the root mode and the compositor, runs the frame tick (hover
// test, the current mode's update, presentation) and routes the window's mouse, wheel and key
// events to the sprite under the mouse and to the current mode.
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/compositor.h"
#include "frame/mode.h"
#include "platform/loop.h"

class TModeForm : public TObject, public platform::LoopClient {
 public:
  TModeForm();
  ~TModeForm() override;
  TModeForm(const TModeForm&) = delete;
  TModeForm& operator=(const TModeForm&) = delete;

  TMode* RootMode = nullptr;
  uint8_t InputEnabled = 0;
  TModeSprite* PressedSprite = nullptr;
  uint8_t Dragging = 0;
  TModeSprite* DragSprite = nullptr;
  TModeSprite* HoverSprite = nullptr;
  TMode* CurrentMode = nullptr;
  int MouseX = 0, MouseY = 0;
  uint8_t LeftDown = 0;
  int DownX = 0, DownY = 0;
  std::unique_ptr<TABmpSprite> Compositor;
  TModeSprite* TooltipSprite = nullptr;

  void ResetInput();
  virtual void FrameTick(TObject* Sender, int LagCount);
  void UpdateHover();
  TModeSprite* SpriteAtMouse() const;
  virtual void RouteMouseMove(ShiftState Shift, int X, int Y);
  virtual void RouteMouseDown(MouseButton Button, ShiftState Shift, int X, int Y);
  virtual void RouteMouseUp(MouseButton Button, ShiftState Shift, int X, int Y);
  virtual void RouteKeyDown(uint16_t& Key, ShiftState Shift);
  virtual void RouteKeyUp(uint16_t& Key, ShiftState Shift);
  virtual void RouteWheelUp(ShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void RouteWheelDown(ShiftState Shift, TPoint MousePos, bool& Handled);

  // The idle loop's entry points.
  void HandleEvent(const platform::Event& e) override;
  void HandleMessage(const platform::PostedMessage& m) override;
  void FrameTick() override;
  void ReportError(const char* where, const std::exception& e) override;

  // Window events that the main window handles itself.
  virtual void AppActivate() {}
  virtual void FormPaint() {}
  virtual void FormCloseRequested() {}
  virtual void WindowMessage(const platform::PostedMessage&) {}

  // Deletes the modes that closed themselves (Release) since the last call.
  void FreeReleasedModes();
  // Frees every mode above the root, from the top down, and every mode the root still owns.
  void DestroyModeStack();
  // Every live mode, in creation order.
  const std::vector<TMode*>& LiveModes() const { return live_; }

  // Bookkeeping called by the modes and sprites.
  void ModeCreated(TMode* m);
  void ModeDestroyed(TMode* m);
  void ModeReleased(TMode* m);
  void SpriteDestroyed(TModeSprite* s);
  bool ShuttingDown() const { return shuttingDown_; }

 protected:
  // Lets a subclass forget its own pointers to a mode being freed.
  virtual void ForgetMode(TMode*) {}
  bool shuttingDown_ = false;

 private:
  std::vector<TMode*> live_;
  std::vector<TMode*> released_;
  TModeSprite* hoverCandidate_ = nullptr;
  // Where the last hover test looked: a press elsewhere tests again first (see RouteMouseDown).
  int hoverTestX_ = -1, hoverTestY_ = -1;
};
