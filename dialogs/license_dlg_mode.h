#pragma once
// The weapons offer: a notice that allies offer arms, then the list of OfferList (the arms the
// player's allies sell, with their values and prices, nine rows at a time with a scroll bar); buying
// one pays its price to the selling camp and adds it to the player's products. Name
// "LicenseDlgMode"; it gives its owner (the story mode) 1 when it closes, bought or not.
#include <cstdint>

#include "frame/mode.h"

class TButtonSprite;
class TCamp;
class TModeSprite;
class TSLGWorld;

inline constexpr int32_t mrLicenseDone = 1;

class TLicenseDlgMode : public TMode {
 public:
  // Pushed over owner; State 1 builds the screen in the first update.
  explicit TLicenseDlgMode(TMode* owner);
  ~TLicenseDlgMode() override;

  static constexpr int PanelX = 0, PanelY = 164;
  static constexpr int NoticeX = 140, NoticeY = 380;
  static constexpr int RowPitch = 24;

  // What the opener sets: the world whose prices and products it changes, and the player's camp.
  TSLGWorld* World = nullptr;
  TCamp* Player = nullptr;

  int TopRow = 0;
  int DragY = 0, SliderTop = 0, SliderBottom = 0;
  bool Dragging = false;
  int VisibleRows = 9;
  int Selected = -1;  // arms row of the chosen offer

  TModeSprite* Panel = nullptr;
  TModeSprite* Notice = nullptr;
  TModeSprite* List = nullptr;
  TModeSprite* Line = nullptr;
  TButtonSprite *UpButton = nullptr, *DownButton = nullptr, *BuyButton = nullptr, *CloseButton = nullptr, *NoticeOK = nullptr,
                *Thumb = nullptr;

  // States: 1 build, 2 shown, 99 closing (freed in the next update).
  void Update(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;

  void BuildScreen();
  void ShowList();
  void DrawRows();
  // Mouse up on the list at window Y: selects the row there.
  void ListClick(int Y);
  void BuyClick();
  void CloseClick();
  void ScrollUp();
  void ScrollDown();
  void ThumbDown(int Y);

  // The thumb's Y for the first row top of count offers, and the first row for a thumb at y
  // (both rounded half to even); count of 9 or fewer never scrolls.
  static int ThumbY(int top, int count, int sliderTop, int sliderBottom);
  static int RowAt(int y, int count, int sliderTop, int sliderBottom);

 private:
  void Close();
  void PlaceThumb();
  int32_t Turn() const;
};
