/*
 * Runs one battle as a state machine stepped by Update: state 1 sets up the rules, 4 resolves or
 * plays, 5 waits out a marker, 2 waits for OK and 99 releases the dialog. In a shown battle the
 * rules write the events of an action to queued_, PlayEvent moves them to Events and then plays
 * one per call, redrawing roll and panel after each. A silent battle gives the rules no queue and
 * builds no sprites, so their pointers stay null and the code it shares with shown battles tests
 * them. CombatInfo and Silent must be set before the first Update, which reads both.
 */
#include "dialogs/combat_dlg_mode.h"

#include <algorithm>
#include <cmath>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "frame/debug_log.h"
#include "frame/markup.h"
#include "platform/clock.h"
#include "screens/front_end.h"

namespace {
constexpr uint32_t kMarkerMs = 500;
constexpr int PanelX = 0, PanelY = 135;
constexpr int RollX = 306, RollY = 36;  // in the panel
constexpr int TagW = 80, TagH = 52;
constexpr TColor Black = 0x000000, White = 0xFFFFFF, KeyGreen = 0x00FF00;
constexpr const char* Gothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // "ＭＳ ゴシック"
// Tags in the panel: the player's side in the upper half, the other side in the lower, each with its
// front rank (slots 0-2) above its rear rank (3-5) and its facility marker below.
TPoint TagOnPanel(int anchor) {
  // The facility anchors are answered first, since the clamp below would turn them into unit
  // slots.
  if (anchor == AnchorOwnInst) return {20, 148};
  if (anchor == AnchorEnemyInst) return {20, 318};
  // Unit anchors are 0-5 for the upper side and 7-12 for the lower. Anchor 11 gives side 1 and
  // slot 4, the middle of the rear rank: x = 20 + 84 = 104, y = 36 + 170 + 56 = 262.
  const int side = anchor >= 7 ? 1 : 0;
  const int slot = std::clamp(side ? anchor - 7 : anchor, 0, 5);
  return {20 + (slot % 3) * 84, 36 + side * 170 + (slot / 3) * 56};
}
// Indexed by TagStatus, from 0 for no strength left up to 4, a blank, for a ship with no damage to
// name.
const char* const kDamageNames[5] = {"撃沈", "大破", "中破", "小破", " "};
}  // namespace

TCombatDlgMode::TCombatDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "TCombatDlgMode";
  if (Compositor) Compositor->Animating = 0;
  MessageList.Clear();
  DebugLog("TCombatDlgMode.Create");
}

TCombatDlgMode::~TCombatDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
  // A facility brought to 0 HP marks its area as conquered by the camp of the first unit in
  // SankaButai. Doing it here covers silent and shown battles alike, but it means CombatInfo and
  // what it points to must outlive the dialog.
  const TInst* inst = CombatInfo ? CombatInfo->DefInst : nullptr;
  if (inst && inst->HP() == 0 && inst->Area && !CombatInfo->SankaButai.Empty()) {
    const TCamp* camp = CombatInfo->SankaButai[0]->Camp;
    if (camp) {
      inst->Area->Conqueror = camp->Number;
      DebugLog("FinalInstBrk:" + std::string(camp->Name()));
    }
  }
}

TPoint TCombatDlgMode::AnchorPoint(int anchor) {
  const TPoint p = TagOnPanel(anchor);
  return {PanelX + p.X, PanelY + p.Y};
}

std::string TCombatDlgMode::TagStatus(const TButai& b) {
  if (b.Arms && b.Arms->Domain == DomainSea) {
    int i = 0;
    if (b.MaxStrength > 0 && b.Strength > 0) {
      // Steps of 30 percent above 1: 91 of 100 gives 3.0 and index 4, 90 gives 2.97 and index 3,
      // 20 gives 0.63 and index 1. Truncation toward zero keeps a ship with any strength at 1 or
      // more, so index 0 is left to ships without strength. Strength far above the maximum could
      // reach 5, which the clamp at the return brings back to 4.
      const double v = (b.Strength * 100.0 / b.MaxStrength - 1) / 30;
      i = static_cast<int>(std::trunc(std::clamp(v, -1.0, 4.0))) + 1;
    }
    return kDamageNames[std::clamp(i, 0, 4)];
  }
  return "x" + std::to_string(b.Strength);
}

void TCombatDlgMode::FillRows() {
  TCombatInfo& info = *CombatInfo;
  for (int k = 0; k < 6; ++k) {
    // When the computer attacks, the player's side is the defender, so the lineups change places
    // to keep the player in rows 0-5. TagIndex is the anchor, not the row: the other side skips 6,
    // so row 8 carries 9.
    Rows[k] = info.ByComputer ? info.DefenderLineup[k] : info.AttackerLineup[k];
    Rows[k + 6] = info.ByComputer ? info.AttackerLineup[k] : info.DefenderLineup[k];
    if (Rows[k]) Rows[k]->TagIndex = k;
    if (Rows[k + 6]) Rows[k + 6]->TagIndex = k + 7;
  }
  if (info.ByComputer) {
    ShowOwnInst = true;
  } else {
    ShowEnemyInst = true;
  }
  // The facility tag goes to the defending side, and only if bit 0 of the relation between the
  // area's owner and the defender is set; with no area neither tag shows.
  const TArea* area = info.BattleArea();
  if (!area || !(TSLGWorld::Relation(area->Owner, info.Defender) & 1)) ShowOwnInst = ShowEnemyInst = false;
}

void TCombatDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  // Polled ahead of the switch, so an OK pressed by Caps Lock sets state 99 and the dialog is
  // released within this same call.
  if (DialogCapsLockOn()) {
    Fast = true;
    if (OKEnabled) OKClick();
  }
  switch (State) {
    case 1:
      if (!CombatInfo) {
        State = 99;
        break;
      }
      if (!Clock) Clock = [] { return platform::TickCount(); };
      rules_ = std::make_unique<TBattleRules>(*CombatInfo, Random ? *Random : processRandom_, Silent ? nullptr : &queued_);
      if (!Silent) FillRows();
      rules_->MakeActionOrder();
      // Kept from the start as the counter's total, because DrawPanels compares it with the
      // shrinking Actions list; it must be set before the first draw.
      ActionTotal = rules_->ActionTotal;
      if (!Silent) {
        BuildScreen();
        DrawPanels();
        // The developer window's battle switch: the other side enters with no strength.
        if (DebugCombatFlag) {
          for (int k = 6; k < 12; ++k)
            if (Rows[k]) Rows[k]->Strength = 0;
        }
      }
      State = 4;
      break;
    case 4:
      if (Silent) {
        if (!rules_->NextAction()) {
          if (PrevMode) PrevMode->Result = ResultBase + SubCode;
          State = 99;
        }
      } else {
        PlayEvent();
      }
      break;
    case 5:
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
      // 0x00000100 it is 512, which ends the pause.
      if (Clock() - markerStart_ >= kMarkerMs) State = 4;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

void TCombatDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Combat.jpg", PanelX, PanelY, false);
  Roll = AddSprite(new TModeSprite, AddImage("DlPnl_RollMsg.png"), PanelX + RollX, PanelY + RollY, DialogPanelZ + 1, 255, true, true);
  Roll->KeyColour = 0x010101;
  tagSheet_ = AddImage("Pnl_ButaiTag.jpg", 4, 1);
  AttackMarker = AddSprite(new TModeSprite, AddImage("Lb_ATK.png"), 0, 0, 200, 255, true, false);
  HitMarker = AddSprite(new TModeSprite, AddImage("lb_Bkdn.png"), 0, 0, 200, 255, true, false);
  AttackMarker->KeyColour = HitMarker->KeyColour = KeyGreen;
  OKButton = AddDialogButton(*this, "Btn_CmbOK.jpg", PanelX + 200, PanelY + 371, DialogPanelZ + 2, false, 0, [this](TModeSprite*) {
    if (OKEnabled) OKClick();
  });
  OKButton->SetEnabled(false);
  if (Panel->Image) Panel->Image->Font.Name = Gothic;
}

void TCombatDlgMode::DrawPanels() {
  if (!Panel || !Panel->Image) return;
  // Loading the picture afresh wipes the tags and counter of the last draw, which would otherwise
  // show under the new text.
  ReloadDialogPanel(*this, Panel, "Dlg_Combat.jpg");
  TABitmap& panel = *Panel->Image;
  panel.Font.Name = Gothic;
  const TABitmap* tag = tagSheet_ >= 0 ? Images->GetItem(tagSheet_) : nullptr;
  // The counter: shots resolved of all.
  panel.Font.Height = 20;
  // Actions holds what is still to come: with 12 in total and 9 left the counter reads 3 of 12.
  const int done = ActionTotal - static_cast<int>(rules_ ? rules_->Actions.size() : 0);
  DrawTextStyled(1, 426, 4, std::to_string(done) + "／" + std::to_string(ActionTotal), panel.Font, Black, panel);
  auto drawTag = [&](int anchor, const std::string& top, const std::string& bottom, bool broken) {
    const TPoint p = TagOnPanel(anchor);
    // The card body only: its keyed rim would show the key colour along the picture's edges.
    if (tag && tag->Width() >= TagW && tag->Height() >= TagH) tag->DrawCopy(p.X + 3, p.Y + 3, TagW - 6, TagH - 6, 3, 3, panel);
    panel.Font.Height = 10;
    panel.Font.Color = White;
    DrawTextPlain(panel, p.X + 6, p.Y + 8, panel.Font, top);
    panel.Font.Height = 11;
    DrawTextSmooth(panel, p.X + 6, p.Y + 28, panel.Font, bottom);
    if (broken) {
      panel.Font.Height = 20;
      DrawTextStyled(1, p.X + 24, p.Y + 14, "×", panel.Font, Black, panel);
    }
  };
  for (int k = 0; k < 12; ++k) {
    const TButai* b = Rows[k];
    if (!b) continue;
    const std::string name = b->CampName.Str() + (b->Arms ? b->Arms->ShortName.Str() : std::string());
    drawTag(k < 6 ? k : k + 1, name, TagStatus(*b), b->BrokenFlag);
  }
  const TInst* inst = CombatInfo ? CombatInfo->DefInst : nullptr;
  if (inst) {
    const std::string hp = std::to_string(std::max(0, inst->HP())) + "/" + std::to_string(inst->MaxHP());
    if (ShowOwnInst) drawTag(AnchorOwnInst, std::string(inst->TypeName()), hp, inst->HP() == 0);
    if (ShowEnemyInst) drawTag(AnchorEnemyInst, std::string(inst->TypeName()), hp, inst->HP() == 0);
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TCombatDlgMode::DrawRoll() {
  if (!Roll) return;
  LoadSpriteImage(Roll, "DlPnl_RollMsg.png", -1, -1, -1, 255, true, true);
  Roll->KeyColour = 0x010101;
  if (!Roll->Image) return;
  TABitmap& roll = *Roll->Image;
  roll.Font.Name = Gothic;
  roll.Font.Height = 14;
  roll.Font.Color = Black;
  const int first = std::max(0, MessageList.Count() - 20);
  for (int i = first; i < MessageList.Count(); ++i) DrawTextPlain(roll, 0, 16 * (i - first), roll.Font, MessageList[i]);
  if (Compositor) Compositor->Dirty = 1;
}

void TCombatDlgMode::StartMarker() {
  // With Fast set the state stays 4, so the following event plays in the next update without a
  // pause.
  if (Fast) return;
  markerStart_ = Clock();
  State = 5;
}

void TCombatDlgMode::PlayEvent() {
  if (Events.empty()) {
    // The rules are asked for another action only when the events of the last one have all played,
    // so its hits are already applied. A false return means the battle is over: OK is enabled and
    // state 2, which Update does nothing for, waits for it.
    if (!rules_->NextAction()) {
      OKEnabled = true;
      if (OKButton) OKButton->SetEnabled(true);
      if (AttackMarker) AttackMarker->SetVisible(false);
      if (HitMarker) HitMarker->SetVisible(false);
      DrawPanels();
      State = 2;
      return;
    }
    Events.insert(Events.end(), queued_.begin(), queued_.end());
    queued_.clear();
    State = 4;
    return;
  }
  const TCombatEvent e = Events.front();
  Events.pop_front();
  if (Compositor) Compositor->Dirty = 1;
  const TPoint at = AnchorPoint(e.Anchor);
  if (e.Kind == 0) {
    if (AttackMarker) {
      AttackMarker->X = at.X + 5;
      AttackMarker->Y = at.Y + 32;
      AttackMarker->SetVisible(true);
      if (!Fast) AttackMarker->Blink(4, kMarkerMs);
    }
    if (HitMarker) HitMarker->SetVisible(false);
    ScreenPlaySE(e.Sound);
    StartMarker();
  } else if (e.Kind == 1) {
    if (HitMarker) {
      HitMarker->X = at.X;
      HitMarker->Y = at.Y;
      HitMarker->SetVisible(true);
      if (!Fast) HitMarker->Blink(4, kMarkerMs);
    }
    StartMarker();
    // Applied before DrawPanels below, so the tag shows the new strength while the hit marker
    // stands on it. BrokenFlag is likewise set before the redraw, which draws the cross from it.
    ApplyCombatEvent(e);
  } else if (e.Kind == 2) {
    ScreenPlaySE(e.Sound);
  }
  const std::string line = e.Text();
  MessageList.Add(line);
  DebugLog(line);
  if (e.SetBroken && e.Target) e.Target->BrokenFlag = true;
  WrapLines(MessageList, 40);
  DrawRoll();
  DrawPanels();
}

void TCombatDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Key == platform::VK_SPACE && !Silent && OKEnabled) OKClick();
  if (platform::KeyboardShift(Shift) == platform::ssCtrl) Fast = true;
}

void TCombatDlgMode::KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyUp(Sender, Key, Shift);
  // If Caps Lock is on, the next Update sets Fast again.
  if (Key == platform::VK_CONTROL) Fast = false;
}

void TCombatDlgMode::OKClick() {
  // Button, space and Caps Lock all lead here and test OKEnabled themselves; this check keeps a
  // dialog that is already closing from sending its result twice.
  if (State == 99) return;
  ScreenPlaySE(102);
  OKEnabled = false;
  if (OKButton) OKButton->SetEnabled(false);
  if (PrevMode) PrevMode->Result = ResultBase + SubCode;
  State = 99;
}
