#pragma once
// A sprite that acts as a push button (Kind 0), a drag source (Kind 1) or a toggle button (Kind 2),
// with pictures for its normal, pressed/checked, disabled and hovered looks. A push or toggle button
// fires OnMouseDown at the press and again at the release, and never OnMouseUp.
#include "frame/sprite.h"

using TDragEndEvent = std::function<void(TModeSprite* Sender, bool Accepted)>;

class TButtonSprite : public TModeSprite {
 public:
  TButtonSprite();

  uint8_t Checked = 0;
  uint8_t Enabled = 1;
  int DragStartX = 0, DragStartY = 0, DragStartZ = 0;
  uint8_t DragStartHitTestable = 0;
  TMouseButtonEvent OnDragStart;
  TDragEndEvent OnDragEnd;
  int Kind = 0;  // 0 push, 1 drag source, 2 toggle
  int NudgeX = 0, NudgeY = 0;
  TABitmap *DragReadyImage = nullptr, *DraggingImage = nullptr, *DropOkImage = nullptr;

  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Drop(TObject* Sender) override;
  void MouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;

  void SetEnabled(bool E);
  void SetDown(bool Down);

 private:
  bool DisabledShown() const { return DisabledImage != nullptr && Image == DisabledImage; }
};
