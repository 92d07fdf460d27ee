// The computer's planners run from the phase driver: phase 22 produces for the computer camps and
// phase 24 gives their orders, the player's camp untouched, in a whole turn through the driver.
#include <gmock/gmock.h>

#include "strategy_fixture.h"

namespace strategy_test {
namespace {

TEST_F(StrategyTest, PhasesTwentyTwoAndTwentyFourPlanForTheComputerCampsOnly) {
  ASSERT_TRUE(NewGame(1));  // the player is ドイツ, the computer イギリス and ソ連
  backend->keyToggled[platform::VK_CAPITAL] = true;
  const TCamp* player = slg->PlayerCamp;
  ASSERT_TRUE(player);
  int madeInPhase22 = 0, computerOrders = -1, playerChanges = 0;
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    const int phase = s->Phase;
    const int before = s->World->AllButai.Count();
    const int32_t playerMoney = player->Info->Money;
    s->PhaseDriver();
    if (phase == 22) madeInPhase22 = s->World->AllButai.Count() - before;
    if (phase == 22 || phase == 24) playerChanges += player->Info->Money != playerMoney;
    if (phase == 24) {
      computerOrders = 0;
      for (const TButai* b : s->World->AllButai) {
        if (b->Camp != player && b->TargetArea >= 0) ++computerOrders;
        if (b->Camp == player) {
          EXPECT_EQ(b->TargetArea, -1) << b->Name.Str();
        }
      }
    }
  };
  for (int frame = 0; frame < 400 && computerOrders < 0; ++frame) {
    RunPosted();
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
    Frame();
  }
  // Britain's threatened capital builds a carrier (with its aircraft) in its port.
  EXPECT_EQ(madeInPhase22, 2);
  EXPECT_GT(computerOrders, 0);
  EXPECT_EQ(playerChanges, 0);
  EXPECT_EQ(slg->MapSprite->Visible, 1);
  EXPECT_EQ(slg->MiniMapSprite->Visible, 0);
}

}  // namespace
}  // namespace strategy_test
