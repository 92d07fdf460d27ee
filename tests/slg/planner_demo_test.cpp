// Fifty turns of the planners for every camp on the demo world the build generated: the computer
// camps produce, develop, build and move, and no payment of the planners drives a stock below 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/storage.h"
#include "tests/slg/planner_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(PlannerDemo, FiftyTurnsOfEveryCampOnTheDemoWorld) {
  const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game / "Text.nsr")) << "the build makes " << game;
  const fs::path old = fs::current_path();
  fs::current_path(game);
  OpenGameArchives();
  LoadedSaveSlot = 0;
  ResetGameState();
  {
    TSLGWorld world;
    world.StartGame();
    TPlanner planner(world);
    RandSeed(1939);
    const int startUnits = world.AllButai.Count();
    int developments = 0, constructions = 0, moved = 0;
    for (int turn = 0; turn < 50; ++turn) {
      std::vector<std::string> areas;
      for (const TButai* b : world.AllButai) areas.push_back(b->AreaName.Str());
      SelfPlayTurn(world, planner);
      for (int c = FirstMajorCamp; c < CampCount; ++c) {
        const CampInfo& i = CampInfoTable[c];
        ASSERT_GE(i.Money, 0) << "turn " << turn << " camp " << c;
        ASSERT_GE(i.Industry, 0) << "turn " << turn << " camp " << c;
        ASSERT_GE(i.Development, 0) << "turn " << turn << " camp " << c;
      }
      for (size_t k = 0; k < areas.size() && k < static_cast<size_t>(world.AllButai.Count()); ++k) moved += world.AllButai[static_cast<int>(k)]->AreaName.Str() != areas[k];
      for (int a = 0; a < ArmsCount; ++a) developments += ArmInfoTable[a].DevState == 2;
      for (const TInst* f : world.AllInsts) constructions += f->Info.BuildTurnsLeft != 0;
      // A turn's income, so that the camps keep planning.
      for (int c = FirstMajorCamp; c < CampCount; ++c) {
        CampInfoTable[c].Money = WrapAdd(CampInfoTable[c].Money, 400);
        CampInfoTable[c].Industry = WrapAdd(CampInfoTable[c].Industry, 300);
        CampInfoTable[c].Development = WrapAdd(CampInfoTable[c].Development, 50);
      }
    }
    EXPECT_GT(world.AllButai.Count(), startUnits);
    EXPECT_GT(developments, 0);
    EXPECT_GT(constructions, 0);
    EXPECT_GT(moved, 0);
  }
  CloseGameArchives();
  fs::current_path(old);
}

}  // namespace
