// The strategy mode's side of the faction phase: the battle queue runs over the mode's world, and
// this host gives it the mode's story hand-overs, posted messages, dialogs and map.
#include "dialogs/combat_dlg_mode.h"
#include "dialogs/dialog_protocol.h"
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "screens/front_end.h"
#include "slg/battle_queue.h"
#include "slg/slg_mode.h"
#include "slg/slg_results.h"
#include "story/story_globals.h"

namespace {

constexpr int BattleMusic = 3;

// The lowest slot holding a standing, counted facility (slot 0 when none).
int FirstStandingSlot(const TArea& area) {
  for (int k = 0; k < 5; ++k) {
    const TInst* f = area.Slots[k];
    if (f && f->Used() && f->TypeName() != "空き地" && f->HP() > 0) return k;
  }
  return 0;
}

}  // namespace

class TSlgBattleHost : public TBattleQueueHost {
 public:
  explicit TSlgBattleHost(TSLGMode& slg) : slg_(slg) {}
  TCamp* PlayerCamp() const override { return slg_.PlayerCamp; }
  void PostBattleStep() override { TSLGMode::PostBattle(); }
  void EndFaction() override {
    if (slg_.MiniMapSprite) slg_.MiniMapSprite->SetVisible(false);
    if (slg_.MapSprite) slg_.MapSprite->SetVisible(true);
    slg_.Phase = phMove;
    TSLGMode::PostPhase();
  }
  void ResumeStory(int cue) override {
    ScriptVars[svCue] = cue;
    slg_.HandOverToStory();
  }
  void OpenAnnouncement(const std::vector<std::string>& lines, int subCode) override {
    MessageList.Clear();
    for (const std::string& l : lines) MessageList.Add(l);
    slg_.OpenMessageBox(subCode, false);
  }
  // The player's own choice of units is not built yet: the player's side lines up as the computer
  // would line it up, and the battle follows.
  void OpenUnitSelection(TCombatInfo& info) override {
    TBattleQueue& q = *slg_.Battles;
    if (info.ByComputer) {
      q.SelectDeffender2(info, info.CollidingOrder ? *info.CollidingOrder : info, slg_.PlayerCamp);
    } else {
      q.ChooseLineup(info, info.SankaButai, 0);
    }
    slg_.Result = dkSelectButai;
  }
  void OpenCombat(TCombatInfo& info, bool silent) override {
    auto* dlg = new TCombatDlgMode(&slg_);
    dlg->ResultBase = dkCombat;
    dlg->SubCode = 0;
    dlg->Silent = silent;
    dlg->CombatInfo = &info;
    slg_.OpenChild(dlg);
  }
  int ChooseTargetSlot(const TCamp*, const TArea& area) override { return FirstStandingSlot(area); }
  void PlayBGM(int number) override { ScreenPlayBGM(number); }
  void ShowBattleArea(TArea& area) override {
    if (slg_.MapSprite) slg_.MapSprite->SetVisible(false);
    slg_.PaintMiniMap(area.Number);
  }
  void AfterBattle() override {
    if (!slg_.GameOver) ScreenPlayBGM(BattleMusic);
    slg_.PlaceMap();
    slg_.PaintPoliticalMap();
    if (slg_.CurrentArea) slg_.SelectAreaInst(slg_.CurrentAreaNumber(), 0);
  }

 private:
  TSLGMode& slg_;
};

void TSLGMode::FactionPhase() {
  if (!Battles) {
    BattleHost = std::make_unique<TSlgBattleHost>(*this);
    Battles = std::make_unique<TBattleQueue>(*World, *BattleHost, BattleStep);
  }
  Battles->FactionPhase();
}

void TSLGMode::ProcessBattleQueue() {
  if (Battles) Battles->ProcessBattleQueue();
}
