// The computer's planners run from the phase driver: phase 22 produces for the computer camps and
// phase 24 gives their orders, the player's camp untouched, in a whole turn through the driver.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "platform/picture.h"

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

// With Caps Lock off the mini map shows each planned area at once; the map comes back after. With
// VORTAN_PLANNER_SHOT naming a file, the last progress frame goes there as a PNG.
TEST_F(StrategyTest, PlanningProgressShowsOnTheMiniMapWithCapsLockOff) {
  ASSERT_TRUE(NewGame(1));
  backend->keyToggled[platform::VK_CAPITAL] = true;
  std::vector<uint8_t> progress;
  int presented = -1;
  bool miniMapShown = false;
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    const bool planning = s->Phase == 22;
    const int before = backend->presentCount;
    if (planning) backend->keyToggled[platform::VK_CAPITAL] = false;
    s->PhaseDriver();
    if (planning) {
      presented = backend->presentCount - before;
      progress = backend->frame;
      miniMapShown = s->MiniMapSprite->Visible == 0 && s->MapSprite->Visible == 1;
      backend->keyToggled[platform::VK_CAPITAL] = true;
    }
  };
  for (int frame = 0; frame < 400 && presented < 0; ++frame) {
    RunPosted();
    if (form->CurrentMode == slg && slg->UiState == usIdle && slg->Phase == phPrepare) PressE();
    Frame();
  }
  // Presented once per planned area (イギリス's 陸B and ソ連's none), outside the frame loop.
  EXPECT_EQ(presented, 1);
  EXPECT_TRUE(miniMapShown);       // and put away after it
  if (const char* path = std::getenv("VORTAN_PLANNER_SHOT")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(progress.data(), backend->frameW, backend->frameH, backend->frameW * 4, png));
    if (FILE* f = std::fopen(path, "wb")) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
  }
}

}  // namespace
}  // namespace strategy_test

namespace strategy_test {
namespace {

// "-auto" on the demo world: every camp is the computer's, and fifty turns run through the driver
// with the real phases; the computer camps produce, develop, build and move.
TEST_F(StrategyTest, FiftyAutoTurnsOnTheDemoWorld) {
  SlgChildren.WorldSource = LoadGameTextFile;  // the demo Text.nsr of the working folder
  AutoMode = 1;
  ASSERT_TRUE(NewGame(1));
  backend->keyToggled[platform::VK_CAPITAL] = true;
  const int startUnits = slg->World->AllButai.Count();
  int turns = 0, orders = 0, developing = 0, building = 0;
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    const int phase = s->Phase;
    s->PhaseDriver();
    if (phase != 24) return;
    ++turns;
    for (const TButai* b : s->World->AllButai) orders += b->TargetArea >= 0;
    for (int a = 0; a < ArmsCount; ++a) developing += ArmInfoTable[a].DevState == 2;
    for (const TInst* f : s->World->AllInsts) building += f->Info.BuildTurnsLeft != 0;
  };
  for (int frame = 0; frame < 20000 && turns < 50 && !slg->GameOver; ++frame) {
    RunPosted();
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
    Frame();
  }
  EXPECT_EQ(turns, 50);
  EXPECT_GT(slg->World->AllButai.Count(), startUnits);
  EXPECT_GT(orders, 0);
  EXPECT_GT(developing, 0);
  EXPECT_GT(building, 0);
}

}  // namespace
}  // namespace strategy_test
