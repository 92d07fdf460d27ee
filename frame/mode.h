#pragma once
// A screen mode: its sprites (sorted by Z), its pictures, its per-frame state machine and its place
// on the one mode stack of the main window. Creating a mode with a mode as owner pushes it: the
// owner waits with State -1 until the child writes its Result and closes (State 99, then Release in
// its next Update). A mode owns the modes it created and frees those still alive before it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/object.h"
#include "platform/events.h"

class TABitmap;
class TABmpSprite;
class TModeForm;
class TModeSprite;
class TSprImageList;
class TMode;

using platform::MouseButton;
using platform::ShiftState;

struct TModeResult {
  TMode* Sender = nullptr;  // the closing mode
  TMode* Target = nullptr;  // the mode that receives Code (may be none)
  int32_t Code = 0;
};

// Result codes: kind in bits 16-23, sub-code in bits 8-15, the player's choice in bits 0-7.
constexpr int32_t MakeResultCode(int kind, int sub, int choice) { return (kind << 16) | (sub << 8) | choice; }

using TMouseButtonEvent = std::function<void(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, ShiftState Shift, int X, int Y)>;
using TModeClickEvent = std::function<void(TMode* Sender, TModeSprite* Sprite)>;
using TModeNotifyEvent = std::function<void(TMode* Sender)>;
using TWheelEvent = std::function<void(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, ShiftState Shift)>;
using TModeResultEvent = std::function<void(TMode* Sender, const TModeResult& R)>;

class TMode : public TObject {
 public:
  // A root mode of form (no PrevMode; Root is itself).
  explicit TMode(TModeForm* form);
  // Pushes the new mode over owner, which then waits with State and Result -1.
  explicit TMode(TMode* owner);
  // Frees the owned modes still alive, the sprites and the pictures, then unlinks the mode from the
  // stack (the mode beneath becomes current when this one was current).
  ~TMode() override;
  TMode(const TMode&) = delete;
  TMode& operator=(const TMode&) = delete;

  TMode* Root = nullptr;
  TMode* OwnerMode = nullptr;
  TModeForm* Form = nullptr;
  TMode* PrevMode = nullptr;

  TMouseButtonEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TModeClickEvent OnClick;
  TModeNotifyEvent OnRightClick, OnMiddleClick, OnResume;
  TWheelEvent OnWheelUp, OnWheelDown;
  TKeyEvent OnKeyUp, OnKeyDown;
  TModeResultEvent OnResult;

  TABmpSprite* Compositor = nullptr;
  uint8_t RedrawSaved = 0;
  std::vector<TModeSprite*> Sprites;  // owned, ascending Z
  std::unique_ptr<TSprImageList> Images;
  int State = 0xFFFF;
  int Result = -1;
  std::string Name;
  uint8_t DrawBelow = 0;
  uint8_t SnapshotRequest = 0;
  TMode* Overlay = nullptr;

  // Per-frame step of the current mode; screens override it with their state machine and call
  // Release() there when State is 99. The base updates the Overlay.
  virtual void Update(TObject* Sender, int LagCount);
  // Target's Result := Code (when there is a target), then OnResult.
  virtual void ReturnResult(const TModeResult& R);
  virtual void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y);
  virtual void MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  virtual void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  virtual void MouseWheelUp(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void MouseWheelDown(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift);
  virtual void KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift);
  virtual void Click(TModeSprite* Sprite);
  virtual void RightClick(TModeSprite* Sprite);
  virtual void MiddleClick(TModeSprite* Sprite);
  // The main window calls this on the strategy mode for every key (it drops the tool buttons' hover
  // look); other modes ignore it.
  virtual void ResetButtonHover() {}

  // The owner's sprites lose their hover look and child is drawn over this mode.
  void ShowOver(TMode* Child);
  // Makes PrevMode current without freeing this mode; Resume puts it back over its owner.
  void Suspend();
  void Resume();
  // Closes the mode from inside its own Update: it leaves the stack at once and is deleted by the
  // main window after the current frame tick or event. Safe to call more than once.
  void Release();
  // Frees a mode the way its owner does: the modes it owns first (before any of its own destructor
  // runs, so they may still use it), then the mode. Prefer it to a plain delete.
  static void Free(TMode* mode);
  bool Released() const { return released_; }
  // True while this mode is on the stack (current, or beneath the current mode).
  bool OnStack() const;

  // Pictures and sprites.
  int AddImage(const std::string& Name, int Cols = 0, int Rows = 0);
  TModeSprite* AddSprite(TModeSprite* Sprite, int ImageIndex, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  TModeSprite* NewSprite(TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  TModeSprite* AddBitmapSprite(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  // Loads the named picture into the sprite's own picture (a new picture of this mode's image list
  // when the sprite has none). X, Y or Z of -1 keep the current value; a picture that does not
  // overlap the screen hides the sprite.
  void LoadSpriteImage(TModeSprite* Sprite, const std::string& Name, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  void LoadSpriteImageAt(TModeSprite* Sprite, const std::string& Name, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  // As LoadSpriteImage, from a picture the caller keeps loaded (its pixels and its transparency
  // flag are copied), for a picture that is put back many times.
  void CopySpriteImage(TModeSprite* Sprite, const TABitmap& Picture, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  // As LoadSpriteImage, with the sprite's own picture made by fill instead of loaded.
  void FillSpriteImage(TModeSprite* Sprite, const std::function<void(TABitmap&)>& fill, int X, int Y, int Z, int Alpha, bool ColourKey,
                       bool Visible);
  void SetSpriteBitmap(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  // The sprite at Index, none for any index out of range.
  TModeSprite* SpriteAt(int Index) const;
  // Takes the sprite out of the list and frees it (the main window forgets it first).
  void RemoveSprite(TModeSprite* Sprite);
  void SortSprites();
  bool HasSprite(const TModeSprite* Sprite) const;

  // Draws the mode's sprites (then its Overlay, then the root's sprites for a non-root mode) into
  // Bitmap, running each sprite's animation step first.
  void DrawTo(TABitmap& Bitmap);

  // Modes created with this one as owner that still exist.
  const std::vector<TMode*>& OwnedModes() const { return owned_; }
  // Bumped whenever a sprite leaves the list (DrawTo's snapshot checks it).
  uint64_t SpriteRemovals() const { return spriteRemovals_; }

 private:
  friend class TModeForm;
  void Unlink();
  void PlaceSprite(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible);
  void LoadSpriteImageImpl(TModeSprite* Sprite, const std::function<void(TABitmap&)>& fill, int X, int Y, int Z, int Alpha,
                           bool ColourKey, bool Visible, bool keepXY);
  std::vector<TMode*> owned_;
  bool released_ = false;
  bool unlinked_ = false;
  uint64_t spriteRemovals_ = 0;
};
