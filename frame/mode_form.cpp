/*
 * Turns frame ticks and window events into calls on the hovered sprite and the current mode. A
 * tick tests the hover, updates the current mode and then presents the picture. Modes that close
 * meanwhile are only queued, and the queue is emptied once the tick, event or message has been
 * handled, so a mode's code can finish running after it closes. The pointers to modes and sprites
 * held here are raw; ModeDestroyed and SpriteDestroyed clear or redirect them as their targets go.
 */
#include "frame/mode_form.h"

#include <algorithm>
#include <cstdio>

#include "frame/debug_log.h"
#include "frame/sprite.h"

TModeForm::TModeForm() : Compositor(std::make_unique<TABmpSprite>()) {
  RootMode = new TMode(this);
  RootMode->Name = "Root";
  CurrentMode = RootMode;
  Compositor->Mode = RootMode;
  RootMode->Compositor = Compositor.get();
}

// The stacked and owned modes go before the root they rest on. Compositor is a member and outlives
// this body, so ModeDestroyed can still redirect it.
TModeForm::~TModeForm() {
  DestroyModeStack();
  TMode::Free(RootMode);
  RootMode = nullptr;
  FreeReleasedModes();
}

// The hover is dropped without a MouseLeave; the next UpdateHover sees no previous sprite and
// sends MouseEnter afresh.
void TModeForm::ResetInput() {
  InputEnabled = 1;
  LeftDown = 0;
  PressedSprite = nullptr;
  HoverSprite = nullptr;
}

void TModeForm::ModeCreated(TMode* m) { live_.push_back(m); }

void TModeForm::ModeReleased(TMode* m) { released_.push_back(m); }

void TModeForm::ModeDestroyed(TMode* m) {
  live_.erase(std::remove(live_.begin(), live_.end(), m), live_.end());
  released_.erase(std::remove(released_.begin(), released_.end(), m), released_.end());
  for (TMode* other : live_) {
    if (other->OwnerMode == m) other->OwnerMode = nullptr;  // a closed child still waiting to be freed
    if (other->Overlay == m) other->Overlay = nullptr;
    // Closes the gap in the stack: with C over B over A, freeing B leaves C directly over A.
    if (other->PrevMode == m) other->PrevMode = m->PrevMode;
  }
  if (CurrentMode == m) CurrentMode = m->PrevMode;
  // Must follow the CurrentMode change above, whose new value it takes.
  if (Compositor && Compositor->Mode == m) Compositor->Mode = CurrentMode;
  if (m == RootMode) RootMode = nullptr;
  // When called from ~TModeForm the subclass part is already gone, so the empty base version runs.
  ForgetMode(m);
}

void TModeForm::SpriteDestroyed(TModeSprite* s) {
  if (HoverSprite == s) HoverSprite = nullptr;
  if (PressedSprite == s) PressedSprite = nullptr;
  if (DragSprite == s) {
    DragSprite = nullptr;
    // The flag goes with the sprite, so a later move has no drag to carry on.
    Dragging = 0;
  }
  if (TooltipSprite == s) TooltipSprite = nullptr;
  if (hoverCandidate_ == s) hoverCandidate_ = nullptr;
}

void TModeForm::FreeReleasedModes() {
  // In the order they closed: a child that closed before its owner goes first.
  while (!released_.empty()) {
    TMode* m = released_.front();
    // Taken off the queue before it is freed. Freeing can also remove other queued modes through
    // ModeDestroyed, so the loop starts again from the front each time.
    released_.erase(released_.begin());
    TMode::Free(m);
  }
}

void TModeForm::DestroyModeStack() {
  shuttingDown_ = true;
  while (CurrentMode && CurrentMode != RootMode) {
    TMode* top = CurrentMode;
    TMode::Free(top);
    // The loop relies on the free moving CurrentMode down the stack; if it did not move, another
    // turn would free the same pointer again.
    if (CurrentMode == top) break;
  }
  // Reaches modes the root owns that are not on the stack, such as suspended ones.
  if (RootMode) {
    while (!RootMode->OwnedModes().empty()) TMode::Free(RootMode->OwnedModes().back());
  }
  FreeReleasedModes();
}

TModeSprite* TModeForm::SpriteAtMouse() const {
  const TMode* mode = CurrentMode;
  if (!mode) return nullptr;
  // An overlay takes over the whole test: sprites of the mode under it cannot be hit, even where
  // the overlay has none.
  if (mode->Overlay) mode = mode->Overlay;
  // Sprites are in ascending Z, so the walk from the back meets the topmost one first.
  for (auto it = mode->Sprites.rbegin(); it != mode->Sprites.rend(); ++it) {
    const TModeSprite* s = *it;
    if (!s->Image || !s->Visible || !s->HitTestable) continue;
    if (s->HitsPixel(MouseX, MouseY)) return *it;
  }
  return nullptr;
}

void TModeForm::UpdateHover() {
  hoverTestX_ = MouseX;
  hoverTestY_ = MouseY;
  TModeSprite* hit = SpriteAtMouse();
  if (hit && hit->Y == 32) hit->SetY(33);
  TModeSprite* previous = HoverSprite;
  // Handlers fired here may free either sprite; the bookkeeping clears these pointers then.
  hoverCandidate_ = hit;
  if (previous && previous != hit) previous->MouseLeave();
  // Read again because MouseLeave may have freed the new sprite; the candidate is then null and no
  // MouseEnter is sent.
  hit = hoverCandidate_;
  if (hit && hit != previous) hit->MouseEnter();
  // Set only after both handlers, so during them HoverSprite still names the old sprite, or null
  // if it has been freed.
  HoverSprite = hoverCandidate_;
  hoverCandidate_ = nullptr;
}

void TModeForm::FrameTick(TObject* Sender, int LagCount) {
  UpdateHover();
  if (CurrentMode) CurrentMode->Update(Sender, LagCount);
  if (Compositor) Compositor->Present();
}

void TModeForm::RouteMouseMove(ShiftState Shift, int X, int Y) {
  // While the left button holds a sprite, positions left of or above the window stick to its edge:
  // (-5, 40) becomes (0, 40). There is no upper limit.
  if (LeftDown) {
    X = std::max(X, 0);
    Y = std::max(Y, 0);
  }
  MouseX = X;
  MouseY = Y;
  if (Dragging && DragSprite) {
    DragSprite->SetX(MouseX);
    DragSprite->SetY(MouseY);
    DragSprite->SetZ(999);
    if (Compositor) Compositor->Dirty = 1;
  }
  // Only this forwarding depends on InputEnabled; the position and a running drag are updated
  // regardless.
  if (InputEnabled && CurrentMode) CurrentMode->MouseMove(this, Shift, MouseX, MouseY);
}

void TModeForm::RouteMouseDown(MouseButton Button, ShiftState Shift, int X, int Y) {
  DownX = X;
  DownY = Y;
  // Frames are paced, so a move and the press that follows it can fall between two hover tests:
  // the press must act on the sprite under the pointer, not on the one hovered a frame ago.
  if (MouseX != hoverTestX_ || MouseY != hoverTestY_) UpdateHover();
  // Every press decides anew which sprite a click must end on.
  PressedSprite = InputEnabled ? HoverSprite : nullptr;
  if (InputEnabled && HoverSprite && Button == MouseButton::Left) {
    LeftDown = 1;
    HoverSprite->MouseDown(this, Button, Shift, X, Y);
  }
  // The mode gets the press even when input is disabled. CurrentMode is read after the sprite's
  // handler, which may have changed it.
  if (CurrentMode) CurrentMode->MouseDown(this, Button, Shift, X, Y);
}

void TModeForm::RouteMouseUp(MouseButton Button, ShiftState Shift, int X, int Y) {
  if (InputEnabled) {
    // Background and middle clicks need the exact pixel of the press: down at (100, 50) and up at
    // (101, 50) is none. A sprite click only needs the same sprite.
    const bool atPress = X == DownX && Y == DownY;
    if (Button == MouseButton::Left && HoverSprite) HoverSprite->MouseUp(this, Button, Shift, X, Y);
    // HoverSprite is tested again because MouseUp may have freed it.
    if (Button == MouseButton::Left && HoverSprite && HoverSprite == PressedSprite) {
      TModeSprite* s = HoverSprite;
      // Cleared before the handler runs, so this press cannot count as a second click.
      PressedSprite = nullptr;
      s->Click();
    }
    if (Button == MouseButton::Right && HoverSprite && HoverSprite == PressedSprite) HoverSprite->RightClick();
    if (Button == MouseButton::Left && !HoverSprite && atPress && CurrentMode) CurrentMode->Click(nullptr);
    if (Button == MouseButton::Right && CurrentMode && ((HoverSprite && HoverSprite == PressedSprite) || (!HoverSprite && atPress))) {
      // Follows the sprite's own RightClick; the argument is null for a click on the background.
      CurrentMode->RightClick(HoverSprite);
    }
    if (Button == MouseButton::Middle && atPress && CurrentMode) CurrentMode->MiddleClick(HoverSprite);
  }
  // A release of any button ends the drag, whether or not input is enabled.
  if (DragSprite) DragSprite->Drop(this);
  if (CurrentMode) CurrentMode->MouseUp(this, Button, Shift, X, Y);
  LeftDown = 0;
}

// Key is passed by reference, so a change made by the root reaches the current mode.
void TModeForm::RouteKeyDown(uint16_t& Key, ShiftState Shift) {
  if (RootMode) RootMode->KeyDown(this, Key, Shift);
  if (CurrentMode) CurrentMode->KeyDown(this, Key, Shift);
}

void TModeForm::RouteKeyUp(uint16_t& Key, ShiftState Shift) {
  if (RootMode) RootMode->KeyUp(this, Key, Shift);
  if (CurrentMode) CurrentMode->KeyUp(this, Key, Shift);
}

void TModeForm::RouteWheelUp(ShiftState Shift, TPoint MousePos, bool& Handled) {
  if (CurrentMode) CurrentMode->MouseWheelUp(this, Shift, MousePos, Handled);
}

void TModeForm::RouteWheelDown(ShiftState Shift, TPoint MousePos, bool& Handled) {
  if (CurrentMode) CurrentMode->MouseWheelDown(this, Shift, MousePos, Handled);
}

void TModeForm::HandleEvent(const platform::Event& e) {
  using platform::EventKind;
  switch (e.kind) {
    case EventKind::MouseMove: RouteMouseMove(e.shift, e.x, e.y); break;
    case EventKind::MouseDown: RouteMouseDown(e.button, e.shift, e.x, e.y); break;
    case EventKind::MouseUp: RouteMouseUp(e.button, e.shift, e.x, e.y); break;
    case EventKind::MouseWheel: {
      bool handled = false;
      // A wheel value of 0 calls neither handler.
      if (e.wheel > 0) {
        RouteWheelUp(e.shift, {e.x, e.y}, handled);
      } else if (e.wheel < 0) {
        RouteWheelDown(e.shift, {e.x, e.y}, handled);
      }
      break;
    }
    case EventKind::KeyDown: {
      // A copy, since handlers may change the key and the event is const.
      uint16_t key = e.key;
      RouteKeyDown(key, e.shift);
      break;
    }
    case EventKind::KeyUp: {
      uint16_t key = e.key;
      RouteKeyUp(key, e.shift);
      break;
    }
    case EventKind::FocusGained: AppActivate(); break;
    case EventKind::FocusLost: break;
    case EventKind::Expose: FormPaint(); break;
    case EventKind::Close: FormCloseRequested(); break;
  }
  FreeReleasedModes();
}

void TModeForm::HandleMessage(const platform::PostedMessage& m) {
  WindowMessage(m);
  FreeReleasedModes();
}

void TModeForm::FrameTick() {
  FrameTick(this, 0);
  FreeReleasedModes();
}

void TModeForm::ReportError(const char* where, const std::exception& e) {
  const std::string line = std::string("exception in ") + where + ": " + e.what();
  DebugLog(line);
  std::fprintf(stderr, "vortan: %s\n", line.c_str());
}
