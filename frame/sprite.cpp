/*
 * Places a sprite's picture on the screen, runs its timed animations and passes pointer events to
 * its handlers. The start methods only note the end values and the start tick; Step, called
 * through Update, works out each value from the time elapsed. Fade, move, cross-fade and wipe
 * share AnimStart and AnimDuration, so starting one of them restarts the clock of another still
 * running, while a blink keeps its own times. Handlers may destroy the sprite, so the code that
 * goes on after one checks a LifeWatch first.
 */
#include "frame/sprite.h"

#include <algorithm>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/mode_form.h"
#include "frame/sysutils.h"
#include "frame/tooltip_text.h"
#include "platform/clock.h"
#include "platform/sjis.h"

uint8_t SkipEffects = 0;

int AnimValue(int From, int To, uint32_t elapsed, uint32_t duration) {
  if (duration == 0) return To;
  const int64_t product = static_cast<int64_t>(To - From) * static_cast<int64_t>(elapsed);
  return From + static_cast<int>(static_cast<double>(product) / static_cast<double>(duration));
}

namespace {
int ClampLevel(int v) { return std::clamp(v, 0, 255); }
// The animation has run its course: wrap-safe, and a duration of 0 ends at the first step.
bool Over(uint32_t now, uint32_t start, uint32_t duration, uint32_t tail) {
  if (duration == 0) return true;
  // Strictly greater: at exactly the duration the animation still runs, with its value already at
  // the end. The 64-bit sum keeps a very long duration plus the tail from wrapping.
  return platform::Elapsed(now, start) > static_cast<uint64_t>(duration) + tail;
}
}  // namespace

TModeSprite::TModeSprite() = default;

TModeSprite::~TModeSprite() {
  // Cleared first, so that a Step or mouse event still on the call stack learns that the sprite is
  // gone. Each LifeWatch hands the news on to the one around it.
  if (alive_) *alive_ = false;
  if (Form) Form->SpriteDestroyed(this);
}

void TModeSprite::SetDirty() {
  if (Compositor) Compositor->Dirty = 1;
}

void TModeSprite::SetAnimating(bool on) {
  // One flag for the whole compositor, not a count: the last call wins, so every running animation
  // sets it again at each step.
  if (Compositor) Compositor->Animating = on ? 1 : 0;
}

// VisibleRect holds a width and height, not edges. With X = -10, a picture 100 wide and the
// default ClipRect, Left is 0, the width 90 and ClipOffsetX 10. A picture wholly outside gets a
// width or height of zero or less. Without a picture the old values stay.
void TModeSprite::UpdateVisibleRect() {
  if (!Image) return;
  const int left = std::max(X, ClipRect.Left), top = std::max(Y, ClipRect.Top);
  const int right = std::min(X + Image->Width(), ClipRect.Right), bottom = std::min(Y + Image->Height(), ClipRect.Bottom);
  VisibleRect = {left, top, right - left, bottom - top};
  ClipOffsetX = left - X;
  ClipOffsetY = top - Y;
}

void TModeSprite::SetImage(TABitmap* Bitmap) {
  Image = Bitmap;
  UpdateVisibleRect();
}

void TModeSprite::SetX(int V) {
  X = V;
  if (Image) {
    UpdateVisibleRect();
  } else {
    ClipOffsetX = X < 0 ? -X : 0;
  }
}

void TModeSprite::SetY(int V) {
  Y = V;
  if (Image) {
    UpdateVisibleRect();
  } else {
    ClipOffsetY = Y < 0 ? -Y : 0;
  }
}

void TModeSprite::SetZ(int V) {
  Z = V;
  // The mode keeps its sprites in depth order, so a Z written directly to the field would leave
  // that order stale.
  if (OwnerMode) OwnerMode->SortSprites();
}

void TModeSprite::SetVisible(bool V) {
  Visible = V ? 1 : 0;
  SetDirty();
}

void TModeSprite::FadeAlpha(int From, int To, uint32_t Duration) {
  FadeFrom = From;
  FadeTo = To;
  AnimStart = platform::TickCount();
  AnimDuration = Duration;
  Fading = 1;
}

void TModeSprite::MoveTo(int ToX, int ToY, uint32_t Duration) {
  MoveFromX = X;
  MoveFromY = Y;
  MoveToX = ToX;
  MoveToY = ToY;
  AnimStart = platform::TickCount();
  // At least 1 ms, so a move of duration 0 ends by the clock and not at the first step as a fade
  // does.
  AnimDuration = Duration == 0 ? 1 : Duration;
  Moving = 1;
}

void TModeSprite::CrossFade(int From, int To, uint32_t Duration) {
  TransitionFrom = From;
  TransitionTo = To;
  AnimStart = platform::TickCount();
  AnimDuration = Duration;
  CrossFading = 1;
  DebugLog(Format("%d %d", {static_cast<int64_t>(AnimStart), static_cast<int64_t>(Duration)}));
}

void TModeSprite::Wipe(int From, int To, uint32_t Duration) {
  TransitionFrom = From;
  TransitionTo = To;
  AnimStart = platform::TickCount();
  AnimDuration = Duration;
  Wiping = 1;
}

// Uses its own start, duration and toggle ticks, so it can run beside a fade or move without
// disturbing their clock.
void TModeSprite::Blink(int Interval, uint32_t Duration) {
  const uint32_t now = platform::TickCount();
  BlinkLastToggle = now;
  BlinkInterval = Interval;
  BlinkStart = now;
  BlinkDuration = Duration;
  Blinking = 1;
  SetAnimating(true);
}

void TModeSprite::Update() {
  // An event handler may free this sprite: every step after a handler checks that it still lives.
  LifeWatch watch(*this);
  // The flag lives in watch, on this stack frame, so Step can still read it after the sprite's
  // memory is gone.
  Step(watch.AliveFlag());
}

void TModeSprite::Step(const bool& alive) {
  if (OnUpdate) OnUpdate(this);
  if (!alive) return;
  // Read after OnUpdate, so an animation started by that handler has a start tick no later than
  // now.
  const uint32_t now = platform::TickCount();
  const uint32_t elapsed = platform::Elapsed(now, AnimStart);

  if (Fading) {
    SetAnimating(true);
    const bool over = SkipEffects || Over(now, AnimStart, AnimDuration, 0);
    // The end value is set outright, because the last step usually comes late: at 512 ms a 500 ms
    // fade from 0 to 128 would compute 131.
    Alpha = ClampLevel(over ? FadeTo : AnimValue(FadeFrom, FadeTo, elapsed, AnimDuration));
    if (over) {
      Fading = 0;
      SetAnimating(false);
    }
  }

  if (Moving) {
    SetAnimating(true);
    const bool over = SkipEffects || Over(now, AnimStart, AnimDuration, 0);
    if (over) {
      // Cleared before OnMoveEnd runs, so the handler can start the next move without its flag
      // being wiped afterwards.
      Moving = 0;
      SetAnimating(false);
      SetX(MoveToX);
      SetY(MoveToY);
      if (OnMoveEnd) OnMoveEnd(this);
      if (!alive) return;
    } else {
      SetX(AnimValue(MoveFromX, MoveToX, elapsed, AnimDuration));
      SetY(AnimValue(MoveFromY, MoveToY, elapsed, AnimDuration));
    }
  }

  if (CrossFading) {
    SetAnimating(true);
    // Steps go on for 50 ms past the duration. In that time the level overshoots and is clamped: 0
    // to 255 over 1000 ms gives 265 at 1040 ms, held at 255.
    const bool over = SkipEffects || Over(now, AnimStart, AnimDuration, 50);
    // Ending early (duration 0, or screen effects off) blends at the final strength.
    const bool jump = SkipEffects || AnimDuration == 0;
    TransitionLevel = ClampLevel(jump ? TransitionTo : AnimValue(TransitionFrom, TransitionTo, elapsed, AnimDuration));
    if (WorkImage && Image) WorkImage->DrawAlpha(0, 0, WorkImage->Width(), WorkImage->Height(), 0, 0, *Image, TransitionLevel);
    if (over) {
      DebugLog(Format("%f %d", {static_cast<double>(elapsed), static_cast<int64_t>(AnimDuration)}));
      CrossFading = 0;
      SetAnimating(false);
      if (OnFadeEnd) OnFadeEnd(this);
      if (!alive) return;
    }
  }

  if (Blinking) {
    SetAnimating(true);
    const uint32_t d = platform::Elapsed(now, BlinkLastToggle);
    // Compared in 64 bits, since a negative interval would turn into a huge unsigned number.
    const bool due = static_cast<int64_t>(d) > BlinkInterval;
    // With an AltImage, the first step past the interval shows it and the next step that is not
    // due puts NormalImage back: at interval 500, a step at 510 ms swaps and one at 526 ms
    // restores. Without one, the sprite is hidden for a whole interval and then shown for the
    // next.
    if (Visible && due) {
      BlinkLastToggle = now;
      if (AltImage) {
        SetImage(AltImage);
      } else {
        SetVisible(false);
      }
    } else if (AltImage) {
      SetImage(NormalImage);
    } else if (!Visible && due) {
      BlinkLastToggle = now;
      SetVisible(true);
    }
    // Whatever phase the blink stops in, the sprite is left with NormalImage or visible.
    if (SkipEffects || Over(now, BlinkStart, BlinkDuration, 0)) {
      Blinking = 0;
      SetAnimating(false);
      if (AltImage) {
        SetImage(NormalImage);
        DebugLog("Blink end");
      } else {
        SetVisible(true);
      }
      if (OnBlinkEnd) OnBlinkEnd(this);
      if (!alive) return;
    }
  }

  if (Wiping) {
    SetAnimating(true);
    const bool over = SkipEffects || Over(now, AnimStart, AnimDuration, 50);
    const bool jump = SkipEffects || AnimDuration == 0;
    TransitionLevel = ClampLevel(jump ? TransitionTo : AnimValue(TransitionFrom, TransitionTo, elapsed, AnimDuration));
    if (WorkImage && Image && MaskImage) {
      // Only where the picture, the incoming picture and the mask all have pixels.
      const int w = std::min({800, Image->Width(), WorkImage->Width(), MaskImage->Width()});
      const int h = std::min({600, Image->Height(), WorkImage->Height(), MaskImage->Height()});
      if (w > 0 && h > 0) WorkImage->DrawRule(0, 0, w, h, 0, 0, *MaskImage, *Image, TransitionLevel, 4);
    }
    if (over) {
      Wiping = 0;
      // A wipe ends by making the incoming picture the sprite's own; a cross-fade leaves Image
      // alone.
      SetImage(WorkImage);
      SetAnimating(false);
      // Nothing touches the sprite after this handler, so no life check follows.
      if (OnWipeEnd) OnWipeEnd(this);
    }
  }
}

// Pixels are stored as B, G, R, A, while KeyColour has red in its low byte: 0x0000FF matches a
// pixel with p[2] = 255 and the other two 0. The fourth byte is transparency, so 0 is opaque and
// counts as a hit. ClipRect plays no part.
bool TModeSprite::HitsPixel(int mx, int my) const {
  if (!Image || !Image->IsValid()) return false;
  const int px = mx - X, py = my - Y;
  if (px < 0 || py < 0 || px >= Image->Width() || py >= Image->Height()) return false;
  const uint8_t* p = Image->ScanLine(py) + static_cast<size_t>(px) * 4;
  if (ColourKey) {
    const uint8_t r = KeyColour & 0xFF, g = (KeyColour >> 8) & 0xFF, b = (KeyColour >> 16) & 0xFF;
    return !(p[2] == r && p[1] == g && p[0] == b);
  }
  return p[3] < 0x80;
}

void TModeSprite::Click() {
  if (OnClick) OnClick(this);
}

void TModeSprite::RightClick() {
  if (OnRightClick) OnRightClick(this);
}

// Relies on ShowHint having checked Form and TooltipSprite. The form has one tooltip sprite, so
// its picture is repainted in full each time.
void TModeSprite::ShowTooltip() {
  TModeSprite* tip = Form->TooltipSprite;
  TABitmap* pic = tip->Image;
  if (!pic || !pic->IsValid()) return;
  const int w = pic->Width(), h = pic->Height();
  pic->Fill(0xFFFFFF);
  for (int x = 0; x < w; ++x) {
    for (int y : {0, h - 1}) {
      uint8_t* p = pic->ScanLine(y) + static_cast<size_t>(x) * 4;
      // Black, and opaque because the fourth byte is transparency.
      p[0] = p[1] = p[2] = p[3] = 0;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x : {0, w - 1}) {
      uint8_t* p = pic->ScanLine(y) + static_cast<size_t>(x) * 4;
      p[0] = p[1] = p[2] = p[3] = 0;
    }
  }
  // Two lines of 20 bytes; a double-byte character cut at byte 20 goes whole to the second line.
  const std::string_view hint = Hint;
  const size_t first = sjis::CutLength(hint, 20);
  const std::string_view rest = hint.substr(first);
  DrawTooltipLine(*pic, 2, 2, std::string(hint.substr(0, first)));
  // Bytes beyond the second line are not shown.
  if (!rest.empty()) DrawTooltipLine(*pic, 2, 12, std::string(rest.substr(0, sjis::CutLength(rest, 20))));
  // With the left edge at 704 or less, a tip up to 96 pixels wide stays within 800.
  tip->SetX(std::min(Form->MouseX, 704));
  tip->SetY(Y + (Image ? Image->Height() : 0));
  tip->SetVisible(true);
}

void TModeSprite::ShowHint() {
  if (!Hint.empty() && Form && Form->TooltipSprite && Visible) ShowTooltip();
}

void TModeSprite::HideHint() {
  // Does not ask whether this sprite is visible, so one hidden under the pointer still takes its
  // tip down.
  if (!Hint.empty() && Form && Form->TooltipSprite && Form->TooltipSprite->Visible) Form->TooltipSprite->SetVisible(false);
}

void TModeSprite::MouseEnter() {
  LifeWatch watch(*this);
  if (Form && Form->Dragging && OnDragEnter) OnDragEnter(this);
  if (!watch.Alive()) return;
  ShowHint();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TModeSprite::MouseLeave() {
  LifeWatch watch(*this);
  if (Form && Form->Dragging && OnDragLeave) OnDragLeave(this);
  if (!watch.Alive()) return;
  HideHint();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TModeSprite::Drop(TObject*) {}

void TModeSprite::MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X_, int Y_) {
  // Passes on the caller's Sender, unlike Click, which passes the sprite itself.
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X_, Y_);
}

void TModeSprite::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X_, int Y_) {
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X_, Y_);
}
