#include "dialogs/combat_dlg_mode.h"

#include <algorithm>
#include <cmath>

#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/markup.h"
#include "platform/clock.h"
#include "screens/front_end.h"

namespace {
constexpr uint32_t kMarkerMs = 500;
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
  const TInst* inst = CombatInfo ? CombatInfo->DefInst : nullptr;
  if (inst && inst->HP() == 0 && inst->Area && !CombatInfo->SankaButai.Empty()) {
    const TCamp* camp = CombatInfo->SankaButai[0]->Camp;
    if (camp) {
      inst->Area->Conqueror = camp->Number;
      DebugLog("FinalInstBrk:" + std::string(camp->Name()));
    }
  }
}

std::string TCombatDlgMode::TagStatus(const TButai& b) {
  if (b.Arms && b.Arms->Domain == DomainSea) {
    int i = 0;
    if (b.MaxStrength > 0 && b.Strength > 0) {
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
  const TArea* area = info.BattleArea();
  if (!area || !(TSLGWorld::Relation(area->Owner, info.Defender) & 1)) ShowOwnInst = ShowEnemyInst = false;
}

void TCombatDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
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
      ActionTotal = rules_->ActionTotal;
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
      if (Clock() - markerStart_ >= kMarkerMs) State = 4;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

void TCombatDlgMode::StartMarker() {
  if (Fast) return;
  markerStart_ = Clock();
  State = 5;
}

void TCombatDlgMode::PlayEvent() {
  if (Events.empty()) {
    if (!rules_->NextAction()) {
      OKEnabled = true;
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
  if (e.Kind == 0) {
    ScreenPlaySE(e.Sound);
    StartMarker();
  } else if (e.Kind == 1) {
    StartMarker();
    ApplyCombatEvent(e);
  } else if (e.Kind == 2) {
    ScreenPlaySE(e.Sound);
  }
  const std::string line = e.Text();
  MessageList.Add(line);
  DebugLog(line);
  if (e.SetBroken && e.Target) e.Target->BrokenFlag = true;
  WrapLines(MessageList, 40);
}

void TCombatDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Key == platform::VK_SPACE && !Silent && OKEnabled) OKClick();
  if (platform::KeyboardShift(Shift) == platform::ssCtrl) Fast = true;
}

void TCombatDlgMode::KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyUp(Sender, Key, Shift);
  if (Key == platform::VK_CONTROL) Fast = false;
}

void TCombatDlgMode::OKClick() {
  if (State == 99) return;
  ScreenPlaySE(102);
  OKEnabled = false;
  if (PrevMode) PrevMode->Result = ResultBase + SubCode;
  State = 99;
}
