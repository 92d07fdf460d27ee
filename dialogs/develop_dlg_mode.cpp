/*
 * Runs the arms development dialog as a small state machine driven by Update: state 1 builds the
 * candidate list and the sprites, state 2 waits for input, and state 99 releases the dialog. Arms
 * indices travel in button Ids: DrawRows stores one in each filled row, RowClick uses it to draw
 * the chart and the detail panel, and ShowArms passes it on to the start button for StartClick.
 * Camp, AreaNumber and Slot must be set before the first update, because the list is built from
 * Camp there and is not built again.
 */
#include "dialogs/develop_dlg_mode.h"

#include <cstdio>
#include <string>

#include "dialogs/dialog_protocol.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "slg/world.h"

namespace {
constexpr TColor Black = 0x000000, White = 0xFFFFFF;
// Both arrow tables hold positions inside the panel picture, so PanelX and PanelY are not added.
// Entry i here belongs to chart icon i, and entry k of the next table to icon 5 + k.
constexpr int SuccessorArrowAt[5][2] = {{124, 4}, {188, 13}, {188, 37}, {188, 61}, {188, 85}};
constexpr int ConversionArrowAt[5][2] = {{23, 48}, {34, 92}, {70, 92}, {106, 92}, {142, 92}};

}  // namespace

TDevelopDlgMode::TDevelopDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "DevelopDlgMode";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TDevelopDlgMode::~TDevelopDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
}

// Successors zigzag down the right side: n = 0 gives (280, 4), n = 1 gives (224, 28), n = 2 gives
// (280, 52). Conversion targets run along one line, from (26, 136) for n = 5 to (170, 136) for n =
// 9. Any other n gets the prerequisite's place.
TPoint TDevelopDlgMode::ChartIconOffset(int n) {
  if (n < 5) return {280 - 56 * (n & 1), 4 + 24 * n};
  if (n < 10) return {26 + 36 * (n - 5), 136};
  return {12, 44};
}

void TDevelopDlgMode::BuildList() {
  Candidates.clear();
  if (Camp) Candidates = arms_rules::DevelopCandidates(*Camp);
}

// Creation order matters: the icons and the list take their Z from Panel and the start button
// takes its Z from DetailPanel, so both panels come first. Candidates must already be filled,
// since the scroll range is set from its size.
void TDevelopDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Develop.jpg", PanelX, PanelY, true);
  if (Panel->Image) SetArmsFont(*Panel->Image, Black, 14);
  DetailPanel = AddDialogPanel(*this, "Dlg_ArmsDetail.jpg", PanelX + 320, PanelY, true);
  Digits.Load(*this);
  for (int n = 0; n < 11; ++n) {
    const TPoint at = ChartIconOffset(n);
    // The chart icons get no click handler. They are made once, hidden, and DrawEvolutionChart
    // later swaps their pictures and shows the ones it needs.
    ChartIcons[n] = AddSheetButton(*this, "IC_ANullmini.png", PanelX + at.X, PanelY + at.Y, Panel->Z + 1, true, n, nullptr);
    ChartIcons[n].Button->SetVisible(false);
  }
  StartButton = AddSheetButton(*this, "Btn_DevStart.jpg", PanelX + 360, PanelY + 376, DetailPanel->Z + 1, false, -1,
                               [this](TModeSprite* s) { StartClick(s); })
                    .Button;
  // Stays disabled until ShowArms finds that the camp can pay for the picked arms.
  StartButton->SetEnabled(false);
  List.Build(
      *this, "DlPnl_ArmsItem2.png", VisibleRows, PanelX + 8, PanelY + 180, 24, Panel->Z + 1, PanelX + 295, PanelY + 180, PanelX + 295,
      PanelY + 368, "ScBtn_LineDvl.png", [this](TModeSprite* s) { RowClick(s); }, [this](TModeSprite* s) { ScrollUp(s); },
      [this](TModeSprite* s) { ScrollDown(s); });
  // A press on the thumb only begins the drag; MouseMove and MouseUp of the dialog carry it on and
  // end it.
  List.Thumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int, int y) { List.Press(y); };
  List.SetCount(static_cast<int>(Candidates.size()));
}

// Reloading a row's sheet wipes the text drawn there before, so it happens even for rows beyond
// the end of the list, which then stay blank. With TopRow 4, row 2 shows candidate 6.
void TDevelopDlgMode::DrawRows() {
  for (int j = 0; j < VisibleRows && j < static_cast<int>(List.Rows.size()); ++j) {
    const TSheetButton& row = List.Rows[static_cast<size_t>(j)];
    ReloadSheetButton(*this, row, List.RowSheet);
    const int c = List.State.TopRow + j;
    if (c < 0 || c >= static_cast<int>(Candidates.size())) continue;
    const ArmInfo* arms = ArmInfoAt(Candidates[static_cast<size_t>(c)]);
    if (!arms) continue;
    char cost[16];
    std::snprintf(cost, sizeof cost, "%5d", arms->DevCost);
    DrawOnButtonLooks(*this, row, [&](TABitmap& pic) {
      // Small enough that the cost column ("%5d" at 254) stays on the row.
      SetArmsFont(pic, Black, 11);
      DrawTextPlain(pic, 24, 4, pic.Font, ArmTypeName(arms->ArmType));
      DrawTextPlain(pic, 84, 4, pic.Font, UnescapeName(arms->Name.View()));
      DrawTextPlain(pic, 254, 4, pic.Font, cost);
    });
    // The row carries the arms index rather than its list position, so RowClick needs no knowledge
    // of the scroll offset.
    row.Button->Id = arms->Index;
  }
  SetModeDirty(*this);
}

void TDevelopDlgMode::ScrollUp(TObject* Sender) {
  if (Sender) ScreenPlaySE(DialogClickSound);
  if (List.StepUp()) DrawRows();
}

void TDevelopDlgMode::ScrollDown(TObject* Sender) {
  if (Sender) ScreenPlaySE(DialogClickSound);
  if (List.StepDown()) DrawRows();
}

void TDevelopDlgMode::MouseWheelUp(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) {
  // Falls back to this when Sender is null, so that a wheel step still makes the click sound.
  ScrollUp(Sender ? Sender : this);
  TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TDevelopDlgMode::MouseWheelDown(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) {
  ScrollDown(Sender ? Sender : this);
  TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TDevelopDlgMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  List.Move(*this, Y);
  TMode::MouseMove(Sender, Shift, X, Y);
}

void TDevelopDlgMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  if (List.Release()) DrawRows();
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TDevelopDlgMode::RowClick(TModeSprite* Sender) {
  if (!Sender || Sender->Id == -1) return;
  ScreenPlaySE(DialogClickSound);
  DebugLog(std::to_string(Sender->Id));
  DrawEvolutionChart(Sender->Id);
  ShowArms(Sender->Id);
}

// Reloads the panel picture first, because arrows and names are drawn straight into it and the
// previous chart would otherwise show through. The icons are separate sprites above the panel and
// are handled one by one.
void TDevelopDlgMode::DrawEvolutionChart(int a) {
  const ArmInfo* arms = ArmInfoAt(a);
  if (!arms || !Panel) return;
  // From now on the panel is drawn whole, without its colour key.
  LoadSpriteImage(Panel, "Dlg_Develop.jpg", -1, -1, -1, 255, false, true);
  if (!Panel->Image) return;
  TABitmap& p = *Panel->Image;
  SetArmsFont(p, Black, 14);
  DrawTextPlain(p, 4, 4, p.Font, "進化図");
  TABitmap icon;
  LoadSheetCell(ArmsIconName(*arms), icon, 4, 1, 0);
  DrawBitmapAt(p, 80, 8, icon);
  // Hides the icons of the previous chart; the code below shows again only the positions that this
  // one fills.
  for (int n = 0; n < 11; ++n) ChartIcons[n].Button->SetVisible(false);

  const arms_rules::TEvolutionChart chart = arms_rules::EvolutionChart(a);
  // Puts the arms with index row at chart position n. The half-size icon goes to the button
  // sprite, while two lines of the name go into the panel picture at 22 and 30 pixels below the
  // icon's top. An index without a record leaves the icon hidden.
  auto fill = [&](int n, int row) {
    const ArmInfo* r = ArmInfoAt(row);
    if (!r) return;
    auto sheet = NewPicture();
    LoadPictureByName(*sheet, ArmsIconName(*r));
    auto half = HalfSizeBitmap(*sheet);
    ReloadSheetButtonFrom(*this, ChartIcons[n], *half);
    ChartIcons[n].Button->SetVisible(true);
    const TPoint at = ChartIconOffset(n);
    SetArmsFont(p, Black, 6);
    DrawTextPlain(p, at.X - 4, at.Y + 22, p.Font, WrappedLine(r->Name.View(), 0));
    DrawTextPlain(p, at.X - 4, at.Y + 30, p.Font, WrappedLine(r->Name.View(), 1));
  };
  // SuccessorArrowAt has five entries and icons 5 and up belong to other groups, so this relies on
  // a chart having at most five successors.
  for (size_t i = 0; i < chart.Successors.size(); ++i) {
    fill(static_cast<int>(i), chart.Successors[i]);
    DrawImageFile(p, SuccessorArrowAt[i][0], SuccessorArrowAt[i][1], arms_rules::SuccessorArrow(static_cast<int>(i)));
  }
  // Conversions has fixed places in which a negative value means empty, so a gap stays a gap: a
  // target at k = 3 uses icon 8 even when k = 2 is vacant.
  for (int k = 0; k < 5; ++k) {
    const int t = chart.Conversions[static_cast<size_t>(k)];
    if (t < 0) continue;
    fill(5 + k, t);
    DrawImageFile(p, ConversionArrowAt[k][0], ConversionArrowAt[k][1], k == 0 ? "Dlg_Arr4.png" : "Dlg_Arr5.png");
  }
  if (chart.Prerequisite >= 0) {
    fill(10, chart.Prerequisite);
    DrawImageFile(p, 16, 16, "Dlg_Arr0.png");
  }
  if (Compositor) Compositor->Dirty = 1;
}

// Fills the detail panel for arms a and decides whether development may start. As with the chart,
// the picture is reloaded to clear the values of the last pick.
void TDevelopDlgMode::ShowArms(int a) {
  const ArmInfo* arms = ArmInfoAt(a);
  if (!arms || !DetailPanel) return;
  LoadSpriteImage(DetailPanel, "Dlg_ArmsDetail.jpg", -1, -1, -1, 255, false, true);
  if (!DetailPanel->Image) return;
  TABitmap& p = *DetailPanel->Image;
  SetArmsFont(p, White, 14);
  DrawImageFile(p, 50, 37, ArmsIllustrationName(*arms));
  p.Font.Height = 20;
  // The width is halved to centre the name on x = 114: a width of 60 starts it at 84. It is
  // measured after the height is set to 20, since the width depends on the font size.
  DrawTextStyled(1, 114 - TextWidth(p.Font, arms->Name.View()) / 2, 9, UnescapeName(arms->Name.View()), p.Font, Black, p);
  p.Font.Height = 14;
  const TABitmap* white = Digits.Get(*this, false);
  const ArmInfo* pre = ArmInfoAt(ArmsIndexByName(arms->Prerequisite.View()));
  const auto values = ArmsValues(*arms);
  // The zeros are only a filler: without a prerequisite the loop prints the plain values and does
  // not read them.
  const auto preValues = pre ? ArmsValues(*pre) : std::array<int, 8>{};
  for (size_t r = 0; r < 8; ++r) {
    const int y = 171 + 18 * static_cast<int>(r);
    if (pre) {
      DrawStatChange(p, 88, y, white, preValues[r], values[r]);
    } else {
      DrawNumber(p, 176, y, white, "%3d", values[r]);
    }
  }
  const TCampPurse purse = CampPurse(Camp);
  // The flag is true when the camp has less than the cost, which selects the other digit strip for
  // that number.
  DrawNumber(p, 134, 320, Digits.Get(*this, purse.Money < arms->CostMoney), "%6d", arms->CostMoney);
  DrawNumber(p, 134, 338, Digits.Get(*this, purse.Development < arms->DevCost), "%6d", arms->DevCost);
  DrawNumber(p, 134, 356, white, "%6d", arms->DevTurns);
  // Having exactly the cost is enough: 500 money pays for a cost of 500. Both sums must suffice.
  const bool ok = Camp && purse.Money >= arms->CostMoney && purse.Development >= arms->DevCost;
  StartButton->SetEnabled(ok);
  // When the camp cannot pay, the Id of an earlier pick remains, but StartClick turns away a
  // disabled button.
  if (ok) StartButton->Id = a;
  if (Compositor) Compositor->Dirty = 1;
}

// Books the development in the arms record, the facility slot and the camp's funds, then closes.
// The test for state 99 keeps a second click, arriving before the release, from charging the camp
// twice. Funds are not compared again; the enabled button stands for the check in ShowArms.
void TDevelopDlgMode::StartClick(TModeSprite* Sender) {
  if (State == 99 || !Sender || !StartButton || !StartButton->Enabled) return;
  const int a = Sender->Id;
  ArmInfo* arms = ArmInfoAt(a);
  if (!arms) return;
  ScreenPlaySE(DialogClickSound);
  arms->DevState = 2;
  arms->DevTurnsLeft = arms->DevTurns;
  arms->DevArea = AreaNumber;
  arms->DevSlot = Slot;
  if (Camp && Camp->World) {
    const TArea* area = Camp->World->AreaAt(AreaNumber);
    // Stores the arms index on top of 0x10000, so index 37 becomes 0x10025.
    if (area && Slot >= 0 && Slot < 5 && area->Slots[Slot]) area->Slots[Slot]->Activity() = 0x10000 + a;
  }
  if (Camp && Camp->Info) {
    Camp->Info->Money -= arms->CostMoney;
    Camp->Info->Development -= arms->DevCost;
  }
  // Painted after the deduction so that the bar can show the reduced funds.
  PaintOwnerStatusBar(*this);
  ReturnResult(TModeResult{this, OwnerMode, ResultBase + SubCode});
  State = 99;
}

// Writes no result of its own: the base class handles the click first, and state 99 then makes the
// next update release the dialog.
void TDevelopDlgMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  State = 99;
}

void TDevelopDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 1:
      // The list comes first because BuildScreen needs its size, and DrawRows comes last because
      // it writes on the row buttons BuildScreen made.
      BuildList();
      BuildScreen();
      DrawRows();
      State = 2;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

TDevelopDlgMode* OpenDevelopDialog(TMode* owner, TCamp* camp, int areaNumber, int slot) {
  TDevelopDlgMode* d = NewDevelopDialog(owner, camp, areaNumber, slot);
  owner->ShowOver(d);
  return d;
}

// Sets every input before the dialog can get its first update. With SubCode 0 the result of a
// start is plain dkDevelop, 0x70000.
TDevelopDlgMode* NewDevelopDialog(TMode* owner, TCamp* camp, int areaNumber, int slot) {
  auto* d = new TDevelopDlgMode(owner);
  d->ResultBase = dkDevelop;
  d->SubCode = 0;
  d->Camp = camp;
  d->AreaNumber = areaNumber;
  d->Slot = slot;
  return d;
}
