/*
 * A mode joins its owner's list of children on construction, becomes the form's current mode and
 * leaves the owner waiting with State and Result at -1. It leaves the stack through Unlink,
 * reached either from Release, which defers the delete to the form, or from the destructor.
 * PrevMode links run from the form's CurrentMode down, and the compositor's Mode is moved along
 * with CurrentMode. Sprites are kept in ascending Z, and DrawTo paints them from a copy of the
 * list because animation steps can change it. The input methods merely forward to the handlers
 * that are set.
 */
#include "frame/mode.h"

#include <algorithm>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/mode_form.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"

TMode::TMode(TModeForm* form) : Root(this), Form(form), Images(std::make_unique<TSprImageList>()) {
  if (Form) {
    Compositor = Form->Compositor.get();
    Form->ModeCreated(this);
  }
}

// With a null owner the mode stays detached: Root, Form and Compositor remain null and nothing is
// pushed. Otherwise Root and Form are inherited, so every mode of one stack shares the same root.
TMode::TMode(TMode* owner) : OwnerMode(owner), Images(std::make_unique<TSprImageList>()) {
  if (!owner) return;
  owner->owned_.push_back(this);
  Root = owner->Root;
  PrevMode = owner;
  Form = Root ? Root->Form : owner->Form;
  Compositor = owner->Compositor;
  if (Form) {
    if (!Compositor) Compositor = Form->Compositor.get();
    Form->ModeCreated(this);
    Form->CurrentMode = this;
    // The hovered sprite belonged to a mode that has just stopped being current.
    Form->HoverSprite = nullptr;
  }
  owner->State = -1;
  owner->Result = -1;
  if (Compositor) Compositor->Mode = this;
}

// Each delete takes the child out of owned_ through its destructor, which is what ends the loop.
// The recursion frees the deepest modes first, while all their owners are still whole objects.
void TMode::Free(TMode* mode) {
  if (!mode) return;
  while (!mode->owned_.empty()) Free(mode->owned_.back());
  delete mode;
}

TMode::~TMode() {
  // Children first: their destructors may still touch this mode's sprites (the root's tooltip).
  while (!owned_.empty()) Free(owned_.back());
  // The list is emptied before any sprite is deleted, so code reached from a sprite's destructor
  // finds no dangling pointers in Sprites.
  std::vector<TModeSprite*> sprites;
  sprites.swap(Sprites);
  ++spriteRemovals_;
  for (TModeSprite* s : sprites) delete s;
  // The pictures go after the sprites, whose image pointers may refer to them.
  Images.reset();
  Unlink();
  if (auto* owner = OwnerMode) {
    auto& list = owner->owned_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (Form) Form->ModeDestroyed(this);
}

void TMode::Unlink() {
  // A released mode gets here twice, first from Release and again from its destructor. The flag
  // keeps the second call from altering a stack that has moved on since.
  if (unlinked_) return;
  unlinked_ = true;
  if (!Form) return;
  // Nothing lies beneath a root, so there is no mode to fall back to.
  if (this == Root) {
    if (Form->CurrentMode == this) Form->CurrentMode = nullptr;
    if (Compositor && Compositor->Mode == this) Compositor->Mode = nullptr;
    return;
  }
  if (Form->CurrentMode == this) {
    Form->CurrentMode = PrevMode;
    Form->HoverSprite = nullptr;
    if (Compositor) Compositor->Mode = PrevMode;
  } else {
    // Not current: the modes above it close the gap; the current mode stays.
    for (TMode* m : Form->LiveModes()) {
      // With A at the bottom, then B, then C current, unlinking B sets C's PrevMode to A and
      // leaves C current.
      if (m != this && m->PrevMode == this) m->PrevMode = PrevMode;
    }
    if (Compositor && Compositor->Mode == this) Compositor->Mode = Form->CurrentMode;
  }
}

void TMode::Release() {
  if (released_ || this == Root) return;
  released_ = true;
  Unlink();
  if (auto* owner = OwnerMode) {
    auto& list = owner->owned_;
    // Once off this list the mode is no longer freed by its owner, so only the form's deferred
    // delete remains. Its own children stay in its owned_ and go with it.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (Form) {
    Form->ModeReleased(this);
  } else {
    delete this;  // no form to defer to: nothing of it is on a call stack but the caller's
  }
}

// Walks down from the current mode, so a suspended mode gives false although it still exists.
bool TMode::OnStack() const {
  if (!Form) return false;
  for (const TMode* m = Form->CurrentMode; m; m = m->PrevMode) {
    if (m == this) return true;
  }
  return false;
}

void TMode::Update(TObject* Sender, int LagCount) {
  if (Overlay) Overlay->Update(Sender, LagCount);
}

void TMode::ReturnResult(const TModeResult& R) {
  // The target's Result is written before OnResult runs, so the handler already sees the new value
  // there. A Code of MakeResultCode(1, 2, 3) is 0x010203.
  if (R.Target) R.Target->Result = R.Code;
  if (OnResult) OnResult(this, R);
}

void TMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
}
void TMode::MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}
void TMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}
void TMode::MouseWheelUp(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) {
  if (OnWheelUp) OnWheelUp(Sender, Shift, MousePos, Handled);
}
void TMode::MouseWheelDown(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) {
  if (OnWheelDown) OnWheelDown(Sender, Shift, MousePos, Handled);
}
void TMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  if (OnKeyDown) OnKeyDown(Sender, Key, Shift);
}
void TMode::KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  if (OnKeyUp) OnKeyUp(Sender, Key, Shift);
}
void TMode::Click(TModeSprite* Sprite) {
  if (OnClick) OnClick(this, Sprite);
}
void TMode::RightClick(TModeSprite*) {
  if (OnRightClick) OnRightClick(this);
}
void TMode::MiddleClick(TModeSprite*) {
  if (OnMiddleClick) OnMiddleClick(this);
}

void TMode::ShowOver(TMode* Child) {
  for (TModeSprite* s : Sprites) {
    // Only sprites showing their hover picture are reset; one showing some other picture keeps it.
    if (s->HoverImage && s->Image == s->HoverImage) s->SetImage(s->NormalImage);
  }
  if (Child) Child->DrawBelow = 1;
}

// Call it only on the current mode: CurrentMode is set to PrevMode unconditionally, so modes above
// this one would drop off the stack. The mode stays in its owner's owned_ and keeps its PrevMode.
void TMode::Suspend() {
  if (this == Root || !Form) return;
  if (Compositor) Compositor->Mode = PrevMode;
  Form->CurrentMode = PrevMode;
  Form->HoverSprite = nullptr;
}

void TMode::Resume() {
  if (this == Root || !Form || !OwnerMode) return;
  Root = OwnerMode->Root;
  // It goes back directly over its owner, whatever was beneath it before, and the owner waits
  // again with State and Result -1.
  PrevMode = OwnerMode;
  Form->CurrentMode = this;
  Form->HoverSprite = nullptr;
  PrevMode->State = -1;
  PrevMode->Result = -1;
  if (Compositor) Compositor->Mode = this;
  if (OnResume) OnResume(this);
}

int TMode::AddImage(const std::string& Name, int Cols, int Rows) {
  // A zero in either Cols or Rows means one whole picture, not a sheet.
  if (Cols != 0 && Rows != 0) return Images->AddSheet(Name, Cols, Rows);
  return Images->Add(Name);
}

void TMode::PlaceSprite(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  Sprite->OwnerMode = this;
  Sprite->Form = Form;
  Sprite->Compositor = Compositor;
  Sprite->NormalImage = Bitmap;
  Sprite->X = X;
  Sprite->Y = Y;
  Sprite->Z = Z;
  Sprite->SetImage(Bitmap);
  Sprite->SetX(X);
  Sprite->SetY(Y);
  Sprite->HitTestable = 1;
  Sprite->Alpha = Alpha;
  Sprite->KeyColour = Compositor ? Compositor->DefaultKeyColour : 0x00FF00;
  Sprite->ColourKey = ColourKey ? 1 : 0;
  Sprite->Visible = Visible ? 1 : 0;
  // Placing a sprite again only updates it. A second entry would make the destructor delete it
  // twice.
  if (!HasSprite(Sprite)) Sprites.push_back(Sprite);
  SortSprites();
  if (Compositor) Compositor->Dirty = 1;
}

TModeSprite* TMode::AddSprite(TModeSprite* Sprite, int ImageIndex, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  PlaceSprite(Sprite, Images->GetItem(ImageIndex), X, Y, Z, Alpha, ColourKey, Visible);
  Sprite->ImageIndex = ImageIndex;
  return Sprite;
}

TModeSprite* TMode::NewSprite(TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  // Ownership passes to Sprites inside PlaceSprite, so the caller must not delete the result.
  auto* s = new TModeSprite;
  PlaceSprite(s, Bitmap, X, Y, Z, Alpha, ColourKey, Visible);
  return s;
}

TModeSprite* TMode::AddBitmapSprite(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  PlaceSprite(Sprite, Bitmap, X, Y, Z, Alpha, ColourKey, Visible);
  return Sprite;
}

// Shared body of the load, copy and fill methods. It paints into the picture the sprite already
// has, so other sprites using that same picture change too. It never adds the sprite to Sprites.
void TMode::LoadSpriteImageImpl(TModeSprite* Sprite, const std::function<void(TABitmap&)>& fill, int X, int Y, int Z, int Alpha,
                                bool ColourKey, bool Visible, bool alwaysXY) {
  if (!Sprite->Image) {
    auto pic = NewPicture();
    // The raw pointer is taken first because the move leaves pic empty; the image list then owns
    // the picture.
    TABitmap* raw = pic.get();
    Images->AddBitmap(std::move(pic));
    Sprite->Image = raw;
    if (!Sprite->NormalImage) Sprite->NormalImage = raw;
  }
  fill(*Sprite->Image);
  // With alwaysXY, -1 is a real coordinate; without it, a sprite at X 120 given -1 stays at 120.
  if (alwaysXY || X != -1) Sprite->X = X;
  if (alwaysXY || Y != -1) Sprite->Y = Y;
  Sprite->SetImage(Sprite->Image);
  Sprite->SetX(Sprite->X);
  Sprite->SetY(Sprite->Y);
  if (Z != -1) Sprite->Z = Z;
  Sprite->Alpha = Alpha;
  Sprite->ColourKey = ColourKey ? 1 : 0;
  Sprite->Visible = Visible ? 1 : 0;
  const TABitmap& pic = *Sprite->Image;
  // Overrides the Visible argument when no pixel falls on the 800 by 600 screen. A picture 100
  // wide is hidden at X -100, since -100 + 100 is 0, but at -99 one column still shows.
  if (Sprite->X + pic.Width() <= 0 || Sprite->X >= 800 || Sprite->Y + pic.Height() <= 0 || Sprite->Y >= 600) Sprite->Visible = 0;
  if (Z != -1 && HasSprite(Sprite)) SortSprites();
  if (Compositor) Compositor->Dirty = 1;
}

void TMode::LoadSpriteImage(TModeSprite* Sprite, const std::string& Name, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  LoadSpriteImageImpl(Sprite, [&](TABitmap& pic) { LoadPictureByName(pic, Name); }, X, Y, Z, Alpha, ColourKey, Visible, false);
}

void TMode::LoadSpriteImageAt(TModeSprite* Sprite, const std::string& Name, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  LoadSpriteImageImpl(Sprite, [&](TABitmap& pic) { LoadPictureByName(pic, Name); }, X, Y, Z, Alpha, ColourKey, Visible, true);
}

void TMode::FillSpriteImage(TModeSprite* Sprite, const std::function<void(TABitmap&)>& fill, int X, int Y, int Z, int Alpha, bool ColourKey,
                            bool Visible) {
  LoadSpriteImageImpl(Sprite, fill, X, Y, Z, Alpha, ColourKey, Visible, false);
}

void TMode::CopySpriteImage(TModeSprite* Sprite, const TABitmap& Picture, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  LoadSpriteImageImpl(
      Sprite,
      [&](TABitmap& pic) {
        pic.Assign(Picture);
        // A loaded picture's transparency flag is only ever set, never cleared, by a reload.
        if (PictureHasAlpha(Picture)) SetPictureHasAlpha(pic, true);
      },
      X, Y, Z, Alpha, ColourKey, Visible, false);
}

// Hands the given bitmap to the sprite instead of painting into the sprite's own picture.
// NormalImage is left alone, and there is no off-screen test.
void TMode::SetSpriteBitmap(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool ColourKey, bool Visible) {
  if (X != -1) Sprite->X = X;
  if (Y != -1) Sprite->Y = Y;
  if (Z != -1) Sprite->Z = Z;
  Sprite->SetImage(Bitmap);
  Sprite->SetX(Sprite->X);
  Sprite->SetY(Sprite->Y);
  Sprite->Alpha = Alpha;
  Sprite->ColourKey = ColourKey ? 1 : 0;
  Sprite->Visible = Visible ? 1 : 0;
  SortSprites();
  if (Compositor) Compositor->Dirty = 1;
}

TModeSprite* TMode::SpriteAt(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(Sprites.size())) return nullptr;
  return Sprites[static_cast<size_t>(Index)];
}

bool TMode::HasSprite(const TModeSprite* Sprite) const { return std::find(Sprites.begin(), Sprites.end(), Sprite) != Sprites.end(); }

void TMode::RemoveSprite(TModeSprite* Sprite) {
  auto it = std::find(Sprites.begin(), Sprites.end(), Sprite);
  // A sprite that is not in this mode's list is neither touched nor freed.
  if (it == Sprites.end()) return;
  Sprites.erase(it);
  ++spriteRemovals_;
  delete Sprite;
  if (Compositor) Compositor->Dirty = 1;
}

void TMode::SortSprites() {
  // Stable: sprites of equal Z draw in the order they were made.
  std::stable_sort(Sprites.begin(), Sprites.end(), [](const TModeSprite* a, const TModeSprite* b) { return a->Z < b->Z; });
}

namespace {
// Picks the drawing call from the picture's transparency flag, Alpha and ColourKey. The flag wins:
// such a picture is drawn by its pixel alpha and its colour key is ignored.
void DrawSprite(const TModeSprite& s, TABitmap& dest) {
  const TABitmap& pic = *s.Image;
  const int w = s.VisibleRect.Width, h = s.VisibleRect.Height;
  if (w <= 0 || h <= 0) return;
  const int dx = s.VisibleRect.Left, dy = s.VisibleRect.Top, sx = s.ClipOffsetX, sy = s.ClipOffsetY;
  const bool hasAlpha = PictureHasAlpha(pic);
  if (s.Compositor) {
    const bool opaqueCopy = !hasAlpha && s.Alpha >= 255 && !s.ColourKey;
    // The second argument is true only if this sprite overwrites every pixel of dest. An opaque
    // 800 by 600 picture at 0, 0 on a bitmap of that size qualifies; with Alpha 254 or a colour
    // key it does not.
    s.Compositor->BeforeDrawingOn(dest, opaqueCopy && dx <= 0 && dy <= 0 && dx + w >= dest.Width() && dy + h >= dest.Height());
  }
  if (hasAlpha) {
    pic.DrawPixelAlphaA(dx, dy, w, h, sx, sy, dest, s.Alpha);
  } else if (s.Alpha >= 255) {
    if (s.ColourKey) {
      pic.DrawKey(dx, dy, w, h, sx, sy, dest, s.KeyColour);
    } else {
      pic.DrawCopy(dx, dy, w, h, sx, sy, dest);
    }
  } else if (s.ColourKey) {
    pic.DrawKeyAlpha(dx, dy, w, h, sx, sy, dest, s.KeyColour, s.Alpha);
  } else {
    pic.DrawAlpha(dx, dy, w, h, sx, sy, dest, s.Alpha);
  }
}
}  // namespace

void TMode::DrawTo(TABitmap& Bitmap) {
  // A snapshot: sprite handlers fired by the animation steps may add or remove sprites.
  const std::vector<TModeSprite*> snapshot(Sprites);
  const uint64_t removals = spriteRemovals_;
  // The counter is compared first, so the list is searched only after some removal. The pointer
  // itself is never dereferenced here, as the sprite may already be deleted.
  auto gone = [&](TModeSprite* s) { return spriteRemovals_ != removals && !HasSprite(s); };
  for (TModeSprite* s : snapshot) {
    if (gone(s)) continue;
    s->Update();
    // Checked again because the sprite's own Update may have led to its removal.
    if (gone(s)) continue;
    if (s->IsAnimating() && Compositor) Compositor->SawAnimation = true;
    if (s->Visible && s->Image) {
      s->UpdateVisibleRect();
      DrawSprite(*s, Bitmap);
    }
  }
  // A one-shot request: the copy holds what is in Bitmap after this mode's sprites but before
  // those of the Overlay and the root.
  if (SnapshotRequest) {
    SnapshotRequest = 0;
    if (Compositor) Compositor->BeforeDrawingOn(Bitmap, false);
    if (SnapshotBitmap) SnapshotBitmap->Assign(Bitmap);
  }
  if (Overlay && Overlay != this) Overlay->DrawTo(Bitmap);
  // The root comes last, so its sprites end up on top of everything drawn here.
  if (Root && Root != this) Root->DrawTo(Bitmap);
}
