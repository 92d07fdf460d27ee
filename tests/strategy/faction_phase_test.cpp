// The faction phase through the driver: the battle queue's steps run from the posted messages, the
// story hand-overs around each battle, a computer battle fought silently and a battle of the player's
// on the battle dialog, then the Move phase.
#include <gmock/gmock.h>

#include "dialogs/combat_dlg_mode.h"
#include "slg/battle_queue.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

using ::testing::ElementsAre;

TEST_F(StrategyTest, FactionPhaseFightsTheTurnsBattlesAndMovesOn) {
  ASSERT_TRUE(NewGame());
  backend->keyToggled[platform::VK_CAPITAL] = true;
  TSLGWorld& w = *slg->World;
  const int player = slg->PlayerCamp->Number;
  // Two computer camps and the player's.
  std::vector<int> others;
  for (int c : {TMiniWorld::CampGermany, TMiniWorld::CampBritain, TMiniWorld::CampSoviet}) {
    if (c != player) others.push_back(c);
  }
  ASSERT_EQ(others.size(), 2u);
  std::vector<std::string> modes;
  std::vector<int> phases;
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    phases.push_back(s->Phase);
    s->PhaseDriver();
  };
  TButai* computerAttacker = nullptr;
  TButai* playerAttacker = nullptr;
  TButai* computerGuard = nullptr;
  int32_t computerAttackerId = -1, playerAttackerId = -1;
  bool ordered = false;
  for (int frame = 0; frame < 600; ++frame) {
    RunPosted();
    if (std::find(phases.begin(), phases.end(), 9) != phases.end()) break;
    if (form->CurrentMode && form->CurrentMode != slg) {
      if (modes.empty() || modes.back() != form->CurrentMode->Name) modes.push_back(form->CurrentMode->Name);
    }
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) {
      if (slg->Phase == phCommand && !ordered) {
        ordered = true;
        // アメリカ goes to the first computer camp with a guard; the second computer camp and the
        // player each send a tank there.
        TArea* america = w.AreaAt(TMiniWorld::America);
        america->SetOwner(w.CampAt(others[0]));
        computerGuard = w.NewButai(america->Slots[0], TMiniWorld::ArmsInfantry);
        computerGuard->SetCamp(w.CampAt(others[0]));
        computerAttacker = w.NewButai(w.AreaAt(TMiniWorld::LandA)->Slots[0], TMiniWorld::ArmsTank);
        computerAttacker->SetCamp(w.CampAt(others[1]));
        computerAttacker->OrderMove(TMiniWorld::America, 0);
        computerAttacker->CommandFlag = 1;
        playerAttacker = w.NewButai(w.AreaAt(TMiniWorld::LandB)->Slots[0], TMiniWorld::ArmsTank);
        playerAttacker->SetCamp(slg->PlayerCamp);
        playerAttacker->OrderMove(TMiniWorld::America, 0);
        computerAttackerId = computerAttacker->Id;
        playerAttackerId = playerAttacker->Id;
      }
      PressE();
    }
    Frame();
  }
  EXPECT_THAT(phases, ::testing::IsSupersetOf({5, 7, 9}));
  // The tanks fought and left their orders (a tank that lost its battle is gone).
  ASSERT_NE(computerAttacker, nullptr);
  if (const TButai* b = w.ButaiById(computerAttackerId)) {
    EXPECT_EQ(b->TargetArea, -1);
  }
  if (const TButai* b = w.ButaiById(playerAttackerId)) {
    EXPECT_FALSE(b->InBattle);
  }
  (void)computerGuard;
  // The battle dialog ran (the player's battle shown, the computer's silent), each between the
  // story's hand-overs.
  EXPECT_NE(std::find(modes.begin(), modes.end(), "TCombatDlgMode"), modes.end());
  int starts = 0, ends = 0;
  for (int c : story->cues) {
    starts += c == 14;
    ends += c == 13;
  }
  EXPECT_GE(starts, 2);
  EXPECT_EQ(starts, ends);
  EXPECT_TRUE(slg->Battles->Queue.empty());
  EXPECT_NE(slg->Phase, phFaction);
}

}  // namespace
}  // namespace strategy_test
