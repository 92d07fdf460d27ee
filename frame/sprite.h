#pragma once
// One positioned picture of a mode: position, depth, transparency, its looks, a tooltip text, pointer
// events and the time-based animations (fade, move, cross-fade, blink, rule wipe). Animations run on
// elapsed milliseconds of the one clock and advance when the compositor draws the sprite.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/font.h"
#include "frame/mode.h"
#include "frame/object.h"

class TABitmap;
class TRuleMask;
class TABmpSprite;
class TModeForm;

using TSpriteNotifyEvent = std::function<void(TModeSprite* Sender)>;

// Screen effects off: every animation jumps to its end at its next step.
extern uint8_t SkipEffects;

class TModeSprite : public TObject {
 public:
  TModeSprite();
  ~TModeSprite() override;
  TModeSprite(const TModeSprite&) = delete;
  TModeSprite& operator=(const TModeSprite&) = delete;

  TABitmap* Image = nullptr;  // drawn now; not owned
  TSpriteNotifyEvent OnClick, OnRightClick, OnMouseEnter, OnMouseLeave;
  TMouseButtonEvent OnMouseDown, OnMouseUp;
  TSpriteNotifyEvent OnMoveEnd, OnUpdate, OnDragEnter, OnDragLeave, OnBlinkEnd, OnFadeEnd, OnWipeEnd;
  uint32_t AnimStart = 0;
  uint32_t AnimDuration = 0;
  TABmpSprite* Compositor = nullptr;
  uint8_t HitTestable = 0;
  uint8_t Fading = 0, Moving = 0, CrossFading = 0;
  int X = 0, Y = 0, Z = 0;
  TRectWH VisibleRect;
  int ClipOffsetX = 0, ClipOffsetY = 0;
  int Alpha = 0;
  int FadeFrom = 0, FadeTo = 0;
  int TransitionLevel = 0, TransitionFrom = 0, TransitionTo = 0;
  uint8_t ColourKey = 0;
  TColor KeyColour = 0;
  uint8_t Visible = 0;
  int MoveFromX = 0, MoveFromY = 0, MoveToX = 0, MoveToY = 0;
  TRect ClipRect{0, 0, 800, 600};
  int Id = 0;
  uint8_t PassClick = 0;
  TMode* OwnerMode = nullptr;
  TModeForm* Form = nullptr;
  TABitmap *NormalImage = nullptr, *AltImage = nullptr, *DisabledImage = nullptr, *HoverImage = nullptr;
  TABitmap* WorkImage = nullptr;   // incoming picture of a cross-fade or wipe; not owned
  TRuleMask* MaskImage = nullptr;  // rule mask of a wipe; not owned
  int ImageSlot = 0;
  int ImageIndex = 0;
  // Blink timing, as ticks of the clock (differences are taken wrap-safe).
  uint32_t BlinkStart = 0, BlinkDuration = 0, BlinkLastToggle = 0;
  int BlinkInterval = 0;
  uint8_t Blinking = 0, Wiping = 0, Hovered = 0, HoverEffect = 0;
  void* Data = nullptr;
  // A non-owning reference to an object a screen links to the sprite (the strategy screen's tags).
  void* LinkedTag = nullptr;
  std::string Hint;  // bytes 1-20 the first tooltip line, 21-40 the second

  // Pointer events (the router of the main window calls them).
  virtual void Click();
  virtual void RightClick();
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Drop(TObject* Sender);
  virtual void MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  virtual void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  // One animation step; the compositor calls it just before drawing the sprite.
  virtual void Update();

  void SetImage(TABitmap* Bitmap);
  void SetX(int V);
  void SetY(int V);
  void SetZ(int V);
  void SetVisible(bool V);
  void FadeAlpha(int From, int To, uint32_t Duration);
  void MoveTo(int ToX, int ToY, uint32_t Duration);
  void CrossFade(int From, int To, uint32_t Duration);
  void Wipe(int From, int To, uint32_t Duration);
  void Blink(int Interval, uint32_t Duration);

  // Any of the five animations is running.
  bool IsAnimating() const { return Fading || Moving || CrossFading || Blinking || Wiping; }
  // Recomputes VisibleRect and the clip offsets from the current picture and position.
  void UpdateVisibleRect();
  // Pixel test of the hover test at screen point (mx, my): inside the whole picture and not a
  // key-coloured (colour keying on) or transparent (A >= 128, keying off) pixel.
  bool HitsPixel(int mx, int my) const;

 protected:
  // Watches this sprite across calls that may free it (an event handler that removes or rebuilds
  // it): Alive() is false once it was freed, and nothing of the sprite may be touched then.
  class LifeWatch {
   public:
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"  // the destructor takes the flag back out
#endif
    explicit LifeWatch(TModeSprite& s) : sprite_(&s), outer_(s.alive_) { s.alive_ = &alive_; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ~LifeWatch() {
      if (alive_) {
        sprite_->alive_ = outer_;
      } else if (outer_) {
        *outer_ = false;
      }
    }
    LifeWatch(const LifeWatch&) = delete;
    LifeWatch& operator=(const LifeWatch&) = delete;
    bool Alive() const { return alive_; }
    const bool& AliveFlag() const { return alive_; }

   private:
    TModeSprite* sprite_;
    bool* outer_;
    bool alive_ = true;
  };

  void SetDirty();
  void Step(const bool& alive);
  void SetAnimating(bool on);
  void ShowTooltip();
  // The tooltip of a sprite with a hint: shown on entering a visible sprite, hidden on leaving.
  void ShowHint();
  void HideHint();

 private:
  bool* alive_ = nullptr;  // the innermost LifeWatch's flag, cleared by the destructor
};

// The value of an animation from From to To after elapsed of duration ms, truncated toward zero.
int AnimValue(int From, int To, uint32_t elapsed, uint32_t duration);
