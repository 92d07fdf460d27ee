/*
 * Runs two dialogs of one pattern, converting a unit and upgrading a facility. The first Update
 * builds the panels and a column of choices; a click on a choice goes through TargetClick to
 * ShowTarget, which redraws the detail panel and enables the start button if the costs can be met.
 * StartClick gives the order to the unit or facility, returns the result to the owner and sets
 * state 99, on which the next Update releases the dialog. The unit or facility and the camp must
 * be filled in before that first Update.
 */
#include "dialogs/custom_dlg_mode.h"

#include <cstdio>

#include "dialogs/dialog_protocol.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "slg/world.h"

namespace {
constexpr TColor Black = 0x000000, White = 0xFFFFFF;


// The panel's picture again, from now on without its colour key.
TABitmap* ReloadUnkeyed(TMode& mode, TModeSprite* panel, const std::string& picture) {
  if (!panel) return nullptr;
  // The reload clears the values of the choice shown before. The font is set again each time, so
  // callers start from white at height 20 and change the height themselves afterwards.
  mode.LoadSpriteImage(panel, picture, -1, -1, -1, 255, false, true);
  if (panel->Image) SetArmsFont(*panel->Image, White, 20);
  return panel->Image;
}
}  // namespace

TPoint TChoiceColumn::ButtonOffset(int o) {
  // b is 0 for the first choice and 1 for the others, which makes the pitch 59: the buttons stand
  // at y = 73, 132, 191 and so on.
  const int b = o == 0 ? 0 : 1;
  return {57, 73 + o * (46 * b + 13)};
}

TPoint TChoiceColumn::CaptionOffset(int o) {
  // Captions after the first use another picture, placed 1 pixel further left and 32 higher
  // against their button: y = 68, then 95, 154.
  const int b = o == 0 ? 0 : 1;
  return {22 - b, 68 + o * (46 * b + 13) - 32 * b};
}

std::string TChoiceColumn::CaptionPicture(int o) {
  char name[32];
  std::snprintf(name, sizeof name, "Dlg_Custom%02d.jpg", (o == 0 ? 0 : 1) + 1);
  return name;
}

TSheetButton& TChoiceColumn::Add(TMode& mode, TModeSprite* panel, int o, const std::string& sheet, bool colourKey, int id,
                                 const std::string& text, std::function<void(TModeSprite*)> click) {
  const TPoint bAt = ButtonOffset(o), cAt = CaptionOffset(o);
  // The button takes a copy of click, so this must come before the move into the caption below. It
  // lies one layer above the caption, and both carry the same id, so clicking either picks the
  // same choice.
  Buttons.push_back(AddSheetButton(mode, sheet, panel->X + bAt.X, panel->Y + bAt.Y, panel->Z + 2, colourKey, id, click));
  TModeSprite* caption =
      mode.AddSprite(new TModeSprite, mode.AddImage(CaptionPicture(o)), panel->X + cAt.X, panel->Y + cAt.Y, panel->Z + 1, 255, false, true);
  caption->Id = id;
  caption->OnClick = std::move(click);
  if (caption->Image) {
    TABitmap& c = *caption->Image;
    SetArmsFont(c, White, 20);
    const int b = o == 0 ? 0 : 1;
    // The shift by b makes up for the other caption's offset: x is 22 + 87 or 21 + 88, both 109 on
    // the panel, and y is 80 for the first choice and 141 for the second.
    DrawTextStyled(1, 87 + b, 12 + 34 * b, text, c.Font, Black, c);
  }
  Captions.push_back(caption);
  // The reference holds only until the next Add, which may move the vector's elements.
  return Buttons.back();
}

// ---- conversion ----

TCustomDlgMode::TCustomDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ConfirmDlg";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TCustomDlgMode::~TCustomDlgMode() { SetModeDirty(*this); }

void TCustomDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Custom00.jpg", PanelX, PanelY, true);
  DetailPanel = AddDialogPanel(*this, "Dlg_ArmsDetailC.jpg", PanelX + 320, PanelY, true);
  Digits.Load(*this);
  StartButton = AddSheetButton(*this, "Btn_CusStart.jpg", DetailPanel->X + 42, DetailPanel->Y + 379, DetailPanel->Z + 1, false, -1,
                               [this](TModeSprite* s) { StartClick(s); })
                    .Button;
  StartButton->SetEnabled(false);
  // Without a unit the dialog still opens, with no choices and the start button disabled; a right
  // click closes it.
  if (!Butai || !Butai->Arms) return;
  if (Panel->Image) {
    SetArmsFont(*Panel->Image, White, 20);
    TABitmap icon;
    LoadSheetCell(ArmsIconName(*Butai->Arms), icon, 4, 1, 0);
    DrawBitmapAt(*Panel->Image, 10, 10, icon);
  }
  int o = 0;
  for (const auto& choice : arms_rules::ConversionChoices(*Butai, Camp)) {
    const ArmInfo& t = ArmInfoTable[choice.Arms];
    // The position o only places the choice, while its id is the conversion slot that ShowTarget
    // looks up in ConvertTargets. A second choice from slot 3 stands at position 1 with id 3.
    TSheetButton& b = Choices.Add(*this, Panel, o++, ArmsIconName(t), false, choice.Slot,
                                  arms_rules::ConversionCaption(Butai->Arms->ArmType, t.ArmType),
                                  [this](TModeSprite* s) { TargetClick(s); });
    // The overlay only marks a target whose DevState is not 1; it can still be clicked to see its
    // values.
    if (t.DevState != 1) Images->OverlayOnFour(b.FirstImage, "Lb_unDevelop.png");
  }
}

void TCustomDlgMode::TargetClick(TModeSprite* Sender) {
  if (!Sender) return;
  ScreenPlaySE(DialogClickSound);
  ShowTarget(Sender->Id);
}

void TCustomDlgMode::ShowTarget(int k) {
  if (!Butai || !Butai->Arms || k < 0 || k >= 5) return;
  const ArmInfo& own = *Butai->Arms;
  const ArmInfo* t = ArmInfoAt(ArmsIndexByName(own.ConvertTargets[k].View()));
  if (!t) return;
  TABitmap* p = ReloadUnkeyed(*this, DetailPanel, "Dlg_ArmsDetailC.jpg");
  if (!p) return;
  DrawImageFile(*p, 51, 38, ArmsIllustrationName(*t));
  DrawTextStyled(1, 114 - TextWidth(p->Font, t->Name.View()) / 2, 9, UnescapeName(t->Name.View()), p->Font, Black, *p);
  p->Font.Height = 14;
  const TABitmap* white = Digits.Get(*this, false);
  const auto oldV = ArmsValues(own), newV = ArmsValues(*t);
  // Eight rows, 18 pixels apart from y = 171 to 297, pairing the unit's present arms with the
  // target by index.
  for (size_t r = 0; r < 8; ++r) DrawStatChange(*p, 88, 171 + 18 * static_cast<int>(r), white, oldV[r], newV[r]);
  const TCampPurse purse = CampPurse(Camp);
  const int32_t money = arms_rules::ConversionShown(own.CostMoney, t->CostMoney);
  const int32_t industry = arms_rules::ConversionShown(own.CostIndustry, t->CostIndustry);
  // The flag picks the other digit strip for a cost above what the camp has, so money and industry
  // are marked separately.
  DrawNumber(*p, 134, 320, Digits.Get(*this, purse.Money < money), "%6d", money);
  DrawNumber(*p, 134, 338, Digits.Get(*this, purse.Industry < industry), "%6d", industry);
  DrawNumber(*p, 134, 356, white, "%6d", 1);
  const bool ok = arms_rules::CanStartConversion(Camp, own, *t);
  StartButton->SetEnabled(ok);
  // StartClick takes the slot from this id. It is left alone when the start is refused, as the
  // disabled button keeps StartClick from using it.
  if (ok) StartButton->Id = k;
  SetModeDirty(*this);
}

void TCustomDlgMode::StartClick(TModeSprite* Sender) {
  // The dialog lives on until the next Update, so the test for 99 keeps a second click from
  // starting the conversion again.
  if (State == 99 || !Sender || !Butai || !StartButton->Enabled) return;
  const int k = Sender->Id;
  ScreenPlaySE(DialogClickSound);
  Butai->StartCustomise(k);
  PaintOwnerStatusBar(*this);
  // The slot is part of the result: slot 3 comes back as ResultBase + SubCode + 3.
  ReturnResult(TModeResult{this, OwnerMode, ResultBase + SubCode + k});
  State = 99;
}

void TCustomDlgMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  // Cancelling gives no order and calls no ReturnResult here; the state also makes StartClick
  // ignore a later click.
  State = 99;
}

void TCustomDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (State == 1) {
    BuildScreen();
    State = 2;
  } else if (State == 99) {
    Release();
  }
}

TCustomDlgMode* NewCustomDialog(TMode* owner, TButai* butai, TCamp* camp) {
  auto* d = new TCustomDlgMode(owner);
  d->ResultBase = dkCustom;
  d->SubCode = 0;
  d->Butai = butai;
  d->Camp = camp;
  return d;
}

TCustomDlgMode* OpenCustomDialog(TMode* owner, TButai* butai, TCamp* camp) {
  TCustomDlgMode* d = NewCustomDialog(owner, butai, camp);
  owner->ShowOver(d);
  return d;
}

// ---- facility upgrade ----

TBuildDlgMode::TBuildDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ConfirmDlg";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TBuildDlgMode::~TBuildDlgMode() { SetModeDirty(*this); }

void TBuildDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Built.jpg", PanelX, PanelY, true);
  DetailPanel = AddDialogPanel(*this, "Dlg_InstDetail.jpg", PanelX + 320, PanelY, true);
  Digits.Load(*this);
  StartButton = AddSheetButton(*this, "Btn_BldStart.jpg", PanelX + 362, PanelY + 210, DetailPanel->Z + 1, false, -1,
                               [this](TModeSprite* s) { StartClick(s); })
                    .Button;
  StartButton->SetEnabled(false);
  if (!Inst) return;
  if (Panel->Image) {
    TABitmap& p = *Panel->Image;
    SetArmsFont(p, White, 20);
    TABitmap icon;
    LoadSheetCell("ic_B" + std::string(Inst->Info.Name.View()) + ".png", icon, 4, 1, 0);
    DrawBitmapAt(p, 10, 10, icon);
    DrawTextStyled(1, 62, 20, std::string(Inst->Info.Name.View()), p.Font, Black, p);
  }
  Upgrades = arms_rules::UpgradeChoices(*Inst);
  for (const auto& u : Upgrades) {
    const std::string name(InstInfoTable[u.Type].Name.View());
    // Here the id is the position, which ShowTarget uses as an index into Upgrades. The positions
    // must therefore match the order of that list, counted from 0.
    Choices.Add(*this, Panel, u.Position, "Ic_B" + name + ".png", true, u.Position, name, [this](TModeSprite* s) { TargetClick(s); });
  }
}

void TBuildDlgMode::TargetClick(TModeSprite* Sender) {
  if (!Sender) return;
  ScreenPlaySE(DialogClickSound);
  ShowTarget(Sender->Id);
}

void TBuildDlgMode::ShowTarget(int o) {
  if (!Inst || o < 0 || o >= static_cast<int>(Upgrades.size())) return;
  // Remembered for StartClick, which reads this field and not the button's id, and looks the type
  // up again before building because it is stored here ahead of the check.
  TargetType = Upgrades[static_cast<size_t>(o)].Type;
  const InstInfo* t = InstInfoAt(TargetType);
  if (!t) return;
  TABitmap* p = ReloadUnkeyed(*this, DetailPanel, "Dlg_InstDetail.jpg");
  if (!p) return;
  DrawTextStyled(1, 16, 10, std::string(t->Name.View()), p->Font, Black, *p);
  p->Font.Height = 14;
  const TABitmap* white = Digits.Get(*this, false);
  const InstInfo& own = Inst->Info;
  DrawStatChange(*p, 84, 40, white, own.YieldMoney, t->YieldMoney);
  DrawStatChange(*p, 84, 58, white, own.YieldIndustry, t->YieldIndustry);
  DrawStatChange(*p, 84, 76, white, own.YieldDevelopment, t->YieldDevelopment);
  DrawStatChange(*p, 84, 94, white, own.Defence, t->Defence);
  DrawStatChange(*p, 84, 112, white, arms_rules::ShownCapacity(own), arms_rules::ShownCapacity(*t));
  const TCampPurse purse = CampPurse(Camp);
  DrawNumber(*p, 168, 154, Digits.Get(*this, purse.Money < t->CostMoney), "%6d", t->CostMoney);
  DrawNumber(*p, 168, 172, Digits.Get(*this, purse.Industry < t->CostIndustry), "%6d", t->CostIndustry);
  DrawNumber(*p, 168, 190, white, "%6d", t->BuildTurns);
  // Without a camp the start stays disabled, whatever the purse holds.
  const bool ok = Camp && purse.Money >= t->CostMoney && purse.Industry >= t->CostIndustry;
  StartButton->SetEnabled(ok);
  if (ok) StartButton->Id = TargetType;
  SetModeDirty(*this);
}

void TBuildDlgMode::StartClick(TModeSprite* Sender) {
  if (State == 99 || !Sender || !Inst || !StartButton->Enabled || !InstInfoAt(TargetType)) return;
  ScreenPlaySE(DialogClickSound);
  Inst->StartBuild(TargetType);
  PaintOwnerStatusBar(*this);
  // Unlike a conversion, the result does not tell which choice was taken; the type has gone to the
  // facility through StartBuild.
  ReturnResult(TModeResult{this, OwnerMode, ResultBase + SubCode});
  State = 99;
}

void TBuildDlgMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  State = 99;
}

void TBuildDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (State == 1) {
    BuildScreen();
    State = 2;
  } else if (State == 99) {
    Release();
  }
}

TBuildDlgMode* NewBuildDialog(TMode* owner, TInst* inst, TCamp* camp) {
  auto* d = new TBuildDlgMode(owner);
  d->ResultBase = dkBuild;
  d->SubCode = 0;
  d->Inst = inst;
  d->Camp = camp;
  return d;
}

TBuildDlgMode* OpenBuildDialog(TMode* owner, TInst* inst, TCamp* camp) {
  TBuildDlgMode* d = NewBuildDialog(owner, inst, camp);
  // Shown only after NewBuildDialog has filled the fields, since the first Update builds the
  // choices from Inst.
  owner->ShowOver(d);
  return d;
}
