/*
 * Runs two dialogs over an owner mode: one starts production in a facility, the other displays one
 * row of the arms table. In both, State drives Update: 1 builds the screen, 2 waits for input, and
 * 99 returns the result and releases the mode. In the production dialog BuildList has to run
 * first, because the slot buttons and the length of the list come from it. A click on a row then
 * goes through ShowArms to SetStartButton, which decides whether StartClick may make a unit and
 * charge the camp. Clicks only change fields and pictures; the closing itself is left to Update.
 */
#include "dialogs/product_dlg_mode.h"

#include <string>

#include "dialogs/dialog_protocol.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "slg/world.h"

namespace {
constexpr TColor Black = 0x000000, White = 0xFFFFFF;

// A sprite whose picture is absent is passed over, so BuildScreen can call this before it tests
// Panel->Image.
void SetPanelFont(TModeSprite* s, TColor colour, int height) {
  if (s && s->Image) SetArmsFont(*s->Image, colour, height);
}
}  // namespace

// ---- production ----

TProductDlgMode::TProductDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ProductDlgMode";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TProductDlgMode::~TProductDlgMode() { SetModeDirty(*this); }

// Without a facility the list is empty and SlotCount keeps its initial 0, so the screen has
// neither rows nor slots. The candidates are collected once, at the build; starting production
// does not collect them again.
void TProductDlgMode::BuildList() {
  Candidates.clear();
  if (!Inst) return;
  Candidates = arms_rules::ProductCandidates(*Inst);
  SlotCount = arms_rules::ProductSlotCount(*Inst);
}

void TProductDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Product.jpg", PanelX, PanelY, false);
  SetPanelFont(Panel, Black, 18);
  SlotArea = AddSprite(new TModeSprite, AddImage("DlPnl_Butai.png"), PanelX + 8, PanelY + 64, DialogPanelZ + 1, 255, false, true);
  SetPanelFont(SlotArea, Black, 16);
  Digits.Load(*this);
  // The facility's icon and names are painted into the panel's own bitmap instead of being added
  // as sprites, so reloading the panel's picture would mean painting them again.
  if (Panel->Image && Inst) {
    TABitmap& p = *Panel->Image;
    TABitmap icon;
    LoadSheetCell("ic_B" + std::string(Inst->Info.Name.View()) + ".png", icon, 4, 1, 0);
    DrawBitmapAt(p, 4, 8, icon);
    if (Inst->Area) DrawTextPlain(p, 52, 8, p.Font, Inst->Area->Name());
    DrawTextPlain(p, 52, 28, p.Font, Inst->Info.Name.View());
    p.Font.Height = 16;
  }
  // One button for each slot, 48 pixels apart: slot 2 lies at x 8 + 8 + 96 = 112. They have no
  // click handler and begin with the empty picture; RefreshSlotIcons needs them in SlotIcons
  // before it can show the units.
  for (int i = 0; i < SlotCount; ++i) {
    auto b = AddSheetButton(*this, "Ic_ANull.png", PanelX + 8 + 48 * i, PanelY + 64, DialogPanelZ + 2, false, i, nullptr);
    SlotIcons.push_back(b);
  }
  RefreshSlotIcons();
  StartButton = AddSheetButton(*this, "Btn_PrdStart.jpg", PanelX + 79, PanelY + 289, DialogPanelZ + 1, false, -1,
                               [this](TModeSprite* s) { StartClick(s); })
                    .Button;
  // Nothing is selected yet. SetStartButton enables the button later and stores in its Id the arms
  // row that StartClick will build.
  StartButton->SetEnabled(false);
  List.Build(
      *this, "DlPnl_ArmsItem.png", VisibleRows, PanelX + 314, PanelY + 80, 18, DialogPanelZ + 1, PanelX + 504, PanelY + 68, PanelX + 504,
      PanelY + 280, "ScBtn_LinePrd.png", [this](TModeSprite* s) { RowClick(s); }, [this](TModeSprite* s) { ScrollUp(s); },
      [this](TModeSprite* s) { ScrollDown(s); });
  // The press only begins the drag; MouseMove and MouseUp of the dialog carry it on and end it.
  List.Thumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int, int y) { List.Press(y); };
  List.SetCount(static_cast<int>(Candidates.size()));
}

// Slot i shows unit i of those in production: with three slots and two units, icons 0 and 1 show
// arms and icon 2 is empty. A unit without arms data also gets the empty picture, and units beyond
// the last slot are not shown.
void TProductDlgMode::RefreshSlotIcons() {
  if (!Inst) return;
  const std::vector<TButai*> busy = arms_rules::UnitsInProduction(*Inst);
  for (size_t i = 0; i < SlotIcons.size(); ++i) {
    const TSheetButton& b = SlotIcons[i];
    if (i < busy.size() && busy[i]->Arms) {
      ReloadSheetButton(*this, b, ArmsIconName(*busy[i]->Arms));
      // The label goes on after the reload, which would otherwise replace it.
      Images->OverlayOnFour(b.FirstImage, "Lb_Product.png");
    } else {
      ReloadSheetButton(*this, b, "Ic_ANull.png");
    }
  }
  SetModeDirty(*this);
}

// Row j shows candidate TopRow + j, so with TopRow 3 the row j = 4 shows Candidates[7]. Each row's
// sheet is reloaded before the range test, which clears the text of the former scroll position
// even where no new text follows.
void TProductDlgMode::DrawRows() {
  for (int j = 0; j < VisibleRows && j < static_cast<int>(List.Rows.size()); ++j) {
    const TSheetButton& row = List.Rows[static_cast<size_t>(j)];
    ReloadSheetButton(*this, row, List.RowSheet);
    const int c = List.State.TopRow + j;
    if (c < 0 || c >= static_cast<int>(Candidates.size())) continue;
    const ArmInfo* arms = ArmInfoAt(Candidates[static_cast<size_t>(c)]);
    if (!arms) continue;
    const std::string text = ArmTypeName(arms->ArmType) + " " + UnescapeName(arms->Name.View());
    DrawOnButtonLooks(*this, row, [&](TABitmap& pic) {
      SetArmsFont(pic, Black, 12);
      DrawTextPlain(pic, 0, 0, pic.Font, text);
    });
    // The row's Id carries the arms index, so RowClick needs no knowledge of the scroll position.
    row.Button->Id = arms->Index;
  }
  SetModeDirty(*this);
}

// The click sounds even at the end of the list; the rows are redrawn only when the list reports a
// step.
void TProductDlgMode::ScrollUp(TModeSprite*) {
  ScreenPlaySE(DialogClickSound);
  if (List.StepUp()) DrawRows();
}

void TProductDlgMode::ScrollDown(TModeSprite*) {
  ScreenPlaySE(DialogClickSound);
  if (List.StepDown()) DrawRows();
}

// The first click on a row shows its detail, and a second click on the same row starts production
// if the button is enabled. The old selection is read first because ShowArms overwrites it.
void TProductDlgMode::RowClick(TModeSprite* Sender) {
  if (!Sender || Sender->Id == -1) return;
  const int previous = SelectedArms;
  ScreenPlaySE(DialogClickSound);
  DebugLog(std::to_string(Sender->Id));
  ShowArms(Sender->Id);
  if (Sender->Id == previous && StartButton && StartButton->Enabled) {
    StartClick(StartButton);
    // Forgetting the selection makes the next click on this row show it again instead of buying.
    // Four clicks on row 12 thus show, start, show and start.
    SelectedArms = -1;
  }
}

// The Id changes only when the start is allowed. A disabled button may keep an older row, which
// does no harm because StartClick refuses while it is disabled.
void TProductDlgMode::SetStartButton(int a) {
  if (!StartButton) return;
  const ArmInfo* arms = ArmInfoAt(a);
  bool ok = arms && Inst && arms_rules::CanStartProduction(Camp, *arms, *Inst, SlotCount);
  // StartClick makes a carrier together with the unit it carries, so a carrier whose carried arms
  // cannot be found by name may not be started.
  if (ok && arms->ArmType == ArmTypeCarrier && ArmsIndexByName(arms->CarriedArms.View()) < 0) {
    DebugLog("Err:carried arms not in the arms table: " + std::string(arms->CarriedArms.View()));
    ok = false;
  }
  StartButton->SetEnabled(ok);
  if (ok) StartButton->Id = a;
}

void TProductDlgMode::ShowArms(int a) {
  const ArmInfo* arms = ArmInfoAt(a);
  if (!arms || !SlotArea) return;
  SelectedArms = a;
  ReloadDialogPanel(*this, SlotArea, "DlPnl_Butai.png");
  if (SlotArea->Image) {
    TABitmap& p = *SlotArea->Image;
    SetPanelFont(SlotArea, Black, 16);
    DrawImageFile(p, 0, 45, ArmsIllustrationName(*arms));
    DrawTextPlain(p, 136, 45, p.Font, UnescapeName(arms->Name.View()));
    DrawTextPlain(p, 136, 67, p.Font, ArmTypeName(arms->ArmType));
    const TABitmap* white = Digits.Get(*this, false);
    const int at[8][2] = {{168, 92}, {244, 92}, {168, 111}, {244, 111}, {168, 130}, {168, 149}, {244, 149}, {168, 168}};
    const auto values = ArmsValues(*arms);
    for (size_t i = 0; i < 8; ++i) DrawNumber(p, at[i][0], at[i][1], white, "%3d", values[i]);
    const TCampPurse purse = CampPurse(Camp);
    // The comparison picks the digit strip: money 500 against a cost of 600 gives true and the
    // other strip, while exactly 600 still gives the white one. The industry cost works alike.
    DrawNumber(p, 56, 180, Digits.Get(*this, purse.Money < arms->CostMoney), "%6d", arms->CostMoney);
    DrawNumber(p, 56, 200, Digits.Get(*this, purse.Industry < arms->CostIndustry), "%6d", arms->CostIndustry);
    DrawNumber(p, 200, 200, white, "%3d", arms->ProductionTurns);
  }
  if (StartButton) StartButton->SetEnabled(false);
  SetStartButton(a);
  SetModeDirty(*this);
}

void TProductDlgMode::StartClick(TModeSprite* Sender) {
  if (!Sender || State == 99 || !Inst || !StartButton || !StartButton->Enabled) return;
  const int a = Sender->Id;
  const ArmInfo* arms = ArmInfoAt(a);
  if (!arms || !Inst->World) return;
  DebugLog("生産：" + std::to_string(a));
  ScreenPlaySE(DialogClickSound);
  const int carried = arms->ArmType == ArmTypeCarrier ? ArmsIndexByName(arms->CarriedArms.View()) : -1;
  // The unit is made before anything is charged, so when NewButai gives none the camp loses
  // nothing.
  TButai* u = Inst->World->NewButai(Inst, a);
  if (!u) return;
  Inst->Activity() = 0x20000;
  if (Camp && Camp->Info) {
    Camp->Info->Money -= arms->CostMoney;
    Camp->Info->Industry -= arms->CostIndustry;
  }
  // Painted after the deduction, so that the owner's bar shows what is left.
  PaintOwnerStatusBar(*this);
  u->Turns = arms->ProductionTurns;
  u->State = 3;
  // The carried unit is linked to its carrier and put in the same state, but Turns is set on the
  // carrier alone.
  if (carried >= 0) {
    if (TButai* c = Inst->World->NewChildButai(u, carried)) {
      u->Carried = c;
      c->State = 3;
    }
  }
  RefreshSlotIcons();
  // The rule of the detail is applied again for the arms just bought, so a camp never buys what it
  // cannot pay for.
  StartButton->SetEnabled(false);
  // SelectedArms is -1 when the button is pressed after a start by second click; the row just
  // built is then the one to test again.
  SetStartButton(SelectedArms != -1 ? SelectedArms : a);
  // Redrawn because the smaller purse can change the colour of the costs.
  if (SelectedArms != -1) ShowArms(SelectedArms);
}

void TProductDlgMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  State = 99;
}

void TProductDlgMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  List.Move(*this, Y);
  TMode::MouseMove(Sender, Shift, X, Y);
}

// The rows keep their text while the thumb is dragged and are redrawn when the button comes up.
void TProductDlgMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  if (List.Release()) DrawRows();
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TProductDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 1:
      BuildList();
      BuildScreen();
      DrawRows();
      State = 2;
      break;
    case 99:
      // The result names this mode, so it goes out before the release.
      ReturnResult(TModeResult{this, OwnerMode, ResultBase + SubCode});
      Release();
      break;
    default:
      break;
  }
}

// Inst and Camp are filled in before the first update, when BuildList reads the facility.
TProductDlgMode* NewProductDialog(TMode* owner, TInst* inst, TCamp* camp) {
  auto* d = new TProductDlgMode(owner);
  d->ResultBase = dkProduct;
  d->SubCode = 0;
  d->Inst = inst;
  d->Camp = camp;
  return d;
}

TProductDlgMode* OpenProductDialog(TMode* owner, TInst* inst, TCamp* camp) {
  TProductDlgMode* d = NewProductDialog(owner, inst, camp);
  owner->ShowOver(d);
  return d;
}

// ---- the arms detail sheet ----

TArmsDetailDlgMode::TArmsDetailDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ProductDlgMode";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TArmsDetailDlgMode::~TArmsDetailDlgMode() { SetModeDirty(*this); }

void TArmsDetailDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Detail.jpg", PanelX, PanelY, false);
  OKButton = AddDialogButton(*this, "Btn_CmbOK.jpg", 236, 292, DialogPanelZ + 1, false, 0, [this](TModeSprite* s) { OKClick(s); });
  Digits.Load(*this);
}

// Needs the panel and digit strips from BuildScreen. All numbers use the white strip, since no
// purse is compared here.
void TArmsDetailDlgMode::ShowArms(int a) {
  const ArmInfo* arms = ArmInfoAt(a);
  if (!arms || !Panel) return;
  ReloadDialogPanel(*this, Panel, "Dlg_Detail.jpg");
  if (!Panel->Image) return;
  TABitmap& p = *Panel->Image;
  SetPanelFont(Panel, White, 20);
  DrawImageFile(p, 6, 64, ArmsIllustrationName(*arms));
  DrawTextStyled(1, 8, 6, UnescapeName(arms->Name.View()), p.Font, Black, p);
  DrawTextStyled(1, 8, 30, ArmTypeName(arms->ArmType), p.Font, Black, p);
  p.Font.Height = 14;
  const TABitmap* white = Digits.Get(*this, false);
  // The positions pair by index with the values of ArmsValues, as in the production dialog; a new
  // order there affects both tables.
  const int at[8][2] = {{172, 66}, {252, 66}, {172, 84}, {252, 84}, {172, 102}, {172, 120}, {252, 120}, {172, 138}};
  const auto values = ArmsValues(*arms);
  for (size_t i = 0; i < 8; ++i) DrawNumber(p, at[i][0], at[i][1], white, "%3d", values[i]);
  DrawNumber(p, 50, 198, white, "%6d", arms->CostMoney);
  DrawNumber(p, 50, 216, white, "%6d", arms->DevCost);
  DrawNumber(p, 50, 234, white, "%6d", arms->CostIndustry);
  DrawNumber(p, 190, 214, white, "%6d", arms->DevTurns);
  DrawNumber(p, 190, 232, white, "%6d", arms->ProductionTurns);
  SetModeDirty(*this);
}

// A second click while closing is ignored, so the sound plays once.
void TArmsDetailDlgMode::OKClick(TModeSprite*) {
  if (State == 99) return;
  State = 99;
  ScreenPlaySE(DialogClickSound);
}

void TArmsDetailDlgMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  State = 99;
}

void TArmsDetailDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 1:
      BuildScreen();
      ShowArms(ArmsIndex);
      State = 2;
      break;
    case 99:
      ReturnResult(TModeResult{this, OwnerMode, ResultBase + SubCode});
      Release();
      break;
    default:
      break;
  }
}

TArmsDetailDlgMode* OpenArmsDetailSheet(TMode* owner, int armsIndex) {
  auto* d = new TArmsDetailDlgMode(owner);
  d->ResultBase = 0;
  d->SubCode = 0;
  d->ArmsIndex = armsIndex;
  owner->ShowOver(d);
  return d;
}
