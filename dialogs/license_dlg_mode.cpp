/*
 * Presents arms offers in two steps: a notice box comes first, and its OK button reveals a
 * scrolling list from which one licence can be bought. The sprites are all made in the first
 * update and later only shown, hidden or redrawn. TopRow ties the parts together: the scroll
 * buttons and the thumb change it, DrawRows reads offers from it, and ListClick uses it to turn a
 * clicked row into Selected. Buying and closing both end in Close, and the next update releases
 * the dialog.
 */
#include "dialogs/license_dlg_mode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/dialog_protocol.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/helpers.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "slg/license.h"
#include "slg/master_data.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {
constexpr TColor White = 0xFFFFFF, Black = 0x000000;
constexpr TColor FrameGreen = 0x008000;  // RGB(0, 128, 0)
constexpr int NoticeFontHeight = 14, ListFontHeight = 11;
constexpr int PointerOnOK = 32;
constexpr int ButtonZ = DialogButtonZ + 1;
const char* const NoticeText = "同盟国から兵器提供の提案がありました";

// Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void Show(TModeSprite* s, bool on) {
  if (s) s->SetVisible(on);
}
}  // namespace

TLicenseDlgMode::TLicenseDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "LicenseDlgMode";
  Selected = -1;
}

// OfferList belongs to the main window: the dialog frees nothing shared.
TLicenseDlgMode::~TLicenseDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
}

// Maps the first visible row to the thumb's Y. With 19 offers there are 10 scroll steps, so on a
// track from 100 to 200 row 5 sits at 150. Nine offers or fewer keep the thumb at the top, which
// also avoids dividing by zero.
int TLicenseDlgMode::ThumbY(int top, int count, int sliderTop, int sliderBottom) {
  if (count <= 9) return sliderTop;
  return sliderTop + RoundHalfEven(static_cast<double>(sliderBottom - sliderTop) * top / (count - 9));
}

// The inverse of ThumbY: on the same track Y 150 gives 10 * 50 / 100 = 5. A Y outside the track
// gives a row outside the list, so the caller clamps the result.
int TLicenseDlgMode::RowAt(int y, int count, int sliderTop, int sliderBottom) {
  if (count <= 9 || sliderBottom <= sliderTop) return 0;
  return RoundHalfEven(static_cast<double>(count - 9) * (y - sliderTop) / (sliderBottom - sliderTop));
}

int32_t TLicenseDlgMode::Turn() const { return ScriptVars[1001]; }

void TLicenseDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (State == 1) {
    BuildScreen();
    State = 2;
  } else if (State == 99) {
    Release();
  }
}

// Builds both steps at once, with the list part hidden. Buy and Close also start disabled;
// ShowList enables Close, whereas Buy waits for an affordable pick.
void TLicenseDlgMode::BuildScreen() {
  Panel = AddDialogPanel(*this, "Dlg_License.jpg", PanelX, PanelY, false);
  Panel->SetVisible(false);
  Notice = AddSprite(new TModeSprite, AddImage("Dlg_Confirm.jpg"), NoticeX, NoticeY, DialogButtonZ, 255, false, true);
  if (Notice->Image) {
    // Works on a copy, so the notice picture keeps its own font settings.
    TFont font = Notice->Image->Font;
    font.Height = NoticeFontHeight;
    font.Color = White;
    DrawTextStyledAt(1, Black, *Notice->Image, 8, 6, font, NoticeText);
  }
  NoticeOK = AddDialogButton(*this, "Btn_dl000.jpg", NoticeX + 123, NoticeY + 48, ButtonZ, false, 0, [this](TModeSprite*) { ShowList(); });
  PlacePointerOnButton(NoticeOK, PointerOnOK);
  List = AddSprite(new TModeSprite, AddImage("DlPnl_LicList.jpg"), PanelX + 9, PanelY + 26, DialogButtonZ, 255, false, false);
  if (List->Image) {
    List->Image->Font.Height = ListFontHeight;
    List->Image->Font.Color = White;
  }
  List->OnMouseUp = [this](TObject*, MouseButton b, ShiftState, int, int y) {
    if (b == MouseButton::Left) ListClick(y);
  };
  BuyButton = AddDialogButton(*this, "Btn_LicOK.jpg", PanelX + 366, PanelY + 250, ButtonZ, false, 1, [this](TModeSprite*) { BuyClick(); });
  CloseButton = AddDialogButton(*this, "Btn_LicClose.jpg", PanelX + 35, PanelY + 250, ButtonZ, false, 2, [this](TModeSprite*) { CloseClick(); });
  for (TButtonSprite* b : {BuyButton, CloseButton}) {
    b->SetVisible(false);
    b->SetEnabled(false);
  }
  UpButton = AddDialogButton(*this, "ScBtn_UP.png", PanelX + 516, PanelY + 26, ButtonZ, true, 0, [this](TModeSprite*) { ScrollUp(); });
  DownButton = AddDialogButton(*this, "ScBtn_DW.png", PanelX + 516, PanelY + 218, ButtonZ, true, 0, [this](TModeSprite*) { ScrollDown(); });
  const int upBottom = UpButton->Y + (UpButton->Image ? UpButton->Image->Height() : 0);
  Thumb = AddDialogButton(*this, "ScBtn_Slider.png", UpButton->X, upBottom, ButtonZ + 1, true, 0, nullptr);
  Thumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int, int y) { ThumbDown(y); };
  Line = AddSprite(new TModeSprite, AddImage("ScBtn_LinePrd.png"), UpButton->X + 10, upBottom - 4, DialogButtonZ, 255, false, false);
  SliderTop = upBottom;
  // The thumb's Y is its top edge, so its height is taken off the track: a down button at 300 and
  // a thumb 20 high give a lowest position of 280.
  SliderBottom = DownButton->Y - (Thumb->Image ? Thumb->Image->Height() : 0);
  for (TModeSprite* s : {static_cast<TModeSprite*>(UpButton), static_cast<TModeSprite*>(DownButton), static_cast<TModeSprite*>(Thumb)})
    s->SetVisible(false);
  VisibleRows = 9;
}

// Only switches sprites over and draws the first rows; nothing is created here.
void TLicenseDlgMode::ShowList() {
  if (!Panel) return;
  ScreenPlaySE(DialogClickSound);
  Show(Notice, false);
  Show(NoticeOK, false);
  for (TModeSprite* s : {Panel, List, static_cast<TModeSprite*>(BuyButton), static_cast<TModeSprite*>(CloseButton),
                         static_cast<TModeSprite*>(UpButton), static_cast<TModeSprite*>(DownButton), static_cast<TModeSprite*>(Thumb), Line})
    Show(s, true);
  DrawRows();
  CloseButton->SetEnabled(true);
}

// Reloads the list picture before drawing, which removes the old rows and the green selection
// frame. Selected is left alone, as it holds an arms index and not a row number.
void TLicenseDlgMode::DrawRows() {
  if (!List || !List->Image) return;
  LoadSpriteImage(List, "DlPnl_LicList.jpg", -1, -1, -1, 255, false, List->Visible != 0);
  TABitmap& list = *List->Image;
  list.Font.Height = ListFontHeight;
  list.Font.Color = White;
  for (int i = 0; i < VisibleRows && TopRow + i < OfferList.Count(); ++i) {
    const ArmInfo* a = ArmInfoAt(ArmsIndexByName(OfferList[TopRow + i]));
    // An offer whose name has no arms record leaves its row blank, and the rows after it keep
    // their places.
    if (!a) continue;
    const int y = RowPitch * i;
    const int camp = CampIndexByName(a->Nation.View());
    // A flag is looked up only for a nation that resolves to camp 0 to 8; for others the row is
    // drawn without one.
    if (camp >= 0 && camp < 9) {
      TStgBitmap flag;
      flag.LoadFromName("Ic_NM" + std::string(a->Nation.View()) + ".png");
      if (flag.HasAlpha)
        flag.DrawPixelAlpha(0, y, flag.Width(), flag.Height(), 0, 0, list);
      else
        flag.DrawCopy(0, y, flag.Width(), flag.Height(), 0, 0, list);
    }
    const int ty = y + 4;
    const int type = a->ArmType;
    DrawTextPlain(list, 40, ty, list.Font, type >= 0 && type < 16 ? ArmTypeNames[type] : "");
    DrawTextPlain(list, 92, ty, list.Font, UnescapeName(a->Name.View()));
    const int32_t values[8] = {a->Attack[0], a->Attack[1], a->Attack[2], a->Attack[3], a->Attack[4], a->Defence, a->Evasion, a->Move};
    // The eight values stand 32 pixels apart, from x = 188 to 412, ahead of the price at 444.
    for (int k = 0; k < 8; ++k) DrawTextPlain(list, 188 + 32 * k, ty, list.Font, Format("%3d", {values[k]}));
    DrawTextPlain(list, 444, ty, list.Font, Format("%6d", {license::OfferPrice(*a, Turn())}));
  }
  if (Compositor) Compositor->Dirty = 1;
}

// Turns a window Y into an offer: with TopRow 3, a click on row 2 picks offer 5. A click below the
// last offer returns early and keeps the earlier selection.
void TLicenseDlgMode::ListClick(int Y) {
  if (!List || !List->Image || State == 99) return;
  const int local = Y - List->Y;
  if (local < 0 || local >= List->Image->Height()) return;
  // The list shows nine rows; a taller picture does not give a tenth.
  const int r = std::min(local / RowPitch, VisibleRows - 1);
  if (TopRow + r >= OfferList.Count()) return;
  // Clears the frame of the previous pick before the new one is drawn.
  DrawRows();
  DrawFrameRect(*List->Image, 1, RowPitch * r + 1, List->Image->Width() - 2, RowPitch * r + 22, FrameGreen);
  Selected = ArmsIndexByName(OfferList[TopRow + r]);
  const ArmInfo* a = ArmInfoAt(Selected);
  // Uses the same price formula and turn as the list column. A missing record, player or camp info
  // counts as not affordable.
  const bool affordable = a && Player && Player->Info && Player->Info->Money >= license::OfferPrice(*a, Turn());
  if (BuyButton) BuyButton->SetEnabled(affordable);
}

void TLicenseDlgMode::BuyClick() {
  if (State == 99 || Selected < 0 || !World) return;
  // A refused purchase leaves the dialog open, without a sound.
  if (!license::Buy(*World, Player, Selected, Turn())) return;
  ScreenPlaySE(DialogClickSound);
  Close();
}

void TLicenseDlgMode::CloseClick() {
  if (State == 99) return;
  ScreenPlaySE(DialogClickSound);
  Close();
}

// The opener gets mrLicenseDone whether or not something was bought. State 99 makes the later
// click handlers return and leaves the release to Update.
void TLicenseDlgMode::Close() {
  ReturnResult(TModeResult{this, OwnerMode, mrLicenseDone});
  State = 99;
}

void TLicenseDlgMode::PlaceThumb() {
  if (Thumb) Thumb->SetY(ThumbY(TopRow, OfferList.Count(), SliderTop, SliderBottom));
}

void TLicenseDlgMode::ScrollUp() {
  ScreenPlaySE(DialogClickSound);
  if (TopRow <= 0) return;
  --TopRow;
  PlaceThumb();
  DrawRows();
}

void TLicenseDlgMode::ScrollDown() {
  ScreenPlaySE(DialogClickSound);
  // With 12 offers the last possible TopRow is 3. With nine or fewer the limit is 0 or below, so
  // the list does not move.
  if (TopRow >= OfferList.Count() - VisibleRows) return;
  ++TopRow;
  PlaceThumb();
  DrawRows();
}

void TLicenseDlgMode::ThumbDown(int Y) {
  // Without rows to scroll to, no drag starts, and MouseMove and MouseUp then ignore the thumb.
  if (OfferList.Count() <= VisibleRows) return;
  DragY = Y;
  Dragging = true;
}

void TLicenseDlgMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  TMode::MouseMove(Sender, Shift, X, Y);
  if (!Dragging || !Thumb) return;
  // Moves the thumb by the pointer's travel since the last event, so it does not jump to the
  // pointer when gripped off its top edge. The inner max keeps the upper bound from falling below
  // the lower one, which std::clamp requires.
  const int y = std::clamp(Thumb->Y + (Y - DragY), SliderTop, std::max(SliderTop, SliderBottom));
  DragY = Y;
  Thumb->SetY(y);
  // TopRow follows during the drag, but the rows are redrawn only on release.
  TopRow = std::clamp(RowAt(y, OfferList.Count(), SliderTop, SliderBottom), 0, std::max(0, OfferList.Count() - VisibleRows));
  if (Compositor) Compositor->Dirty = 1;
}

void TLicenseDlgMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  TMode::MouseUp(Sender, Button, Shift, X, Y);
  if (!Dragging) return;
  Dragging = false;
  // Snaps the thumb to the exact place of its row: with 19 offers on a track from 100 to 200,
  // letting go at 153 selects row 5 and moves the thumb back to 150.
  PlaceThumb();
  DrawRows();
}
