/*
 * Maps mouse events onto the pictures, position and events of a button, depending on Kind. A drag
 * runs through three calls in order: MouseEnter shows DragReadyImage, MouseDown takes the press
 * while that picture shows and stores the starting state, and Drop reports the result and closes
 * the drag. The current Image doubles as state: drag readiness, an accepted drop and the disabled
 * look are recognised by comparing pointers, so showing another picture can also change which
 * presses are taken.
 */
#include "frame/button_sprite.h"

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/mode_form.h"

TButtonSprite::TButtonSprite() { Enabled = 1; }

void TButtonSprite::Click() {
  if (Enabled) TModeSprite::Click();
}

// A disabled button fires nothing; its hint still shows. The handlers may free the button (the
// strategy screens rebuild theirs): after each one the button is touched only while it lives.
void TButtonSprite::MouseEnter() {
  if (!Enabled) {
    ShowHint();
    return;
  }
  LifeWatch watch(*this);
  TModeSprite::MouseEnter();
  if (!watch.Alive()) return;
  if (HoverEffect && !Hovered) {
    if (HoverImage) {
      SetImage(Checked && AltImage ? AltImage : HoverImage);
    } else {
      // Without a hover picture the button moves one pixel right and down instead. The old place
      // is stored first for MouseLeave, and Hovered keeps a repeated enter from storing the moved
      // place.
      NudgeX = X;
      NudgeY = Y;
      SetX(X + 1);
      SetY(Y + 1);
    }
    Hovered = 1;
    SetDirty();
  }
  if (Kind == 1 && DragReadyImage) {
    SetImage(DragReadyImage);
    SetDirty();
  }
}

void TButtonSprite::MouseLeave() {
  if (!Enabled) {
    HideHint();
    return;
  }
  LifeWatch watch(*this);
  TModeSprite::MouseLeave();
  if (!watch.Alive()) return;
  if (HoverEffect && Hovered) {
    if (HoverImage) {
      SetImage(Checked && AltImage ? AltImage : NormalImage);
    } else {
      SetX(NudgeX);
      SetY(NudgeY);
    }
    Hovered = 0;
    SetDirty();
  }
  // A drag source that was only ready (not dragged) goes back to its normal look.
  if (Kind == 1 && DragReadyImage && Image == DragReadyImage) {
    SetImage(NormalImage);
    SetDirty();
  }
}

void TButtonSprite::MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X_, int Y_) {
  if (!Enabled) return;
  if (Kind == 1) {
    if (!(DragReadyImage && Image == DragReadyImage && DraggingImage)) return;
    SetImage(DraggingImage);
    if (Form) {
      Form->Dragging = 1;
      Form->DragSprite = this;
    }
    DragStartX = X;
    DragStartY = Y;
    DragStartZ = Z;
    // Stored before the next line clears it, because Drop puts this value back.
    DragStartHitTestable = HitTestable;
    HitTestable = 0;
    SetDirty();
    if (OnDragStart) OnDragStart(Sender, Button, Shift, X_, Y_);
    return;
  }
  if (DisabledShown()) return;
  // The press previews the coming state while Checked still holds the old one: with Checked 0 it
  // shows AltImage, and MouseUp then makes Checked 1 before firing the event.
  if (Kind == 2) {
    SetImage(Checked ? NormalImage : AltImage);
  } else if (AltImage) {
    SetImage(AltImage);
  }
  SetDirty();
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X_, Y_);
}

void TButtonSprite::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X_, int Y_) {
  if (!Enabled || Kind == 1) return;
  if (DisabledShown()) return;
  if (Kind == 2) {
    Checked = Checked ? 0 : 1;
  } else if (NormalImage) {
    SetImage(HoverImage ? HoverImage : NormalImage);
  }
  SetDirty();
  // Buttons report their release as a second mouse-down.
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X_, Y_);
}

void TButtonSprite::Drop(TObject*) {
  if (Kind != 1 || !Form || Form->DragSprite != this) return;
  // Read before OnDragEnd runs, since the handler may change Image.
  const bool accepted = DropOkImage && Image == DropOkImage;
  if (OnDragEnd) {
    LifeWatch watch(*this);
    OnDragEnd(this, accepted);
    if (!watch.Alive()) return;  // freeing the button ended the drag
  }
  if (!accepted) {
    SetX(DragStartX);
    SetY(DragStartY);
    SetZ(DragStartZ);
  }
  SetImage(NormalImage);
  Form->Dragging = 0;
  Form->DragSprite = nullptr;
  HitTestable = DragStartHitTestable;
  SetDirty();
}

void TButtonSprite::SetEnabled(bool E) {
  SetDirty();
  Enabled = E ? 1 : 0;
  if (E) {
    SetImage(NormalImage);
  } else if (DisabledImage) {
    SetImage(DisabledImage);
  }
}

void TButtonSprite::SetDown(bool Down) {
  SetDirty();
  // Moving only on a change keeps the offset from piling up: without AltImage and from X 10,
  // SetDown(true) twice gives 11, and SetDown(false) returns to 10.
  if ((Down ? 1 : 0) != Checked) {
    if (AltImage) {
      SetImage(Down ? AltImage : NormalImage);
    } else if (Down) {
      SetX(X + 1);
      SetY(Y + 1);
    } else {
      SetX(X - 1);
      SetY(Y - 1);
    }
  }
  Checked = Down ? 1 : 0;
}
