// Twenty turns of the info and the move phase on the demo world, with units wandering, falling and
// being produced from a seeded generator: the links between units, facilities and carriers hold
// after every turn (the sanitizer build runs it too).
#include <gtest/gtest.h>

#include <filesystem>
#include <unordered_set>

#include "frame/debug_log.h"
#include "frame/storage.h"
#include "tests/slg/self_play.h"
#include "tests/slg/world_fixture.h"

namespace fs = std::filesystem;

namespace {

void ExpectLinksHold(const TSLGWorld& world, int turn) {
  std::unordered_set<const TButai*> live(world.AllButai.begin(), world.AllButai.end());
  for (const TButai* b : world.AllButai) {
    if (b->Inst) {
      EXPECT_GE(b->Inst->Butai.IndexOf(b), 0) << "turn " << turn << " unit " << b->Id;
      EXPECT_EQ(b->Area, b->Inst->Area) << "turn " << turn << " unit " << b->Id;
    }
    if (b->Carrier) {
      EXPECT_TRUE(live.count(b->Carrier)) << "turn " << turn << " unit " << b->Id;
      EXPECT_EQ(b->Carrier->Carried, b) << "turn " << turn << " unit " << b->Id;
    } else if (b->Arms && b->Arms->ArmType == ArmTypeCarried) {
      ADD_FAILURE() << "turn " << turn << ": carried unit " << b->Id << " without a carrier";
    }
    if (b->Carried) {
      EXPECT_TRUE(live.count(b->Carried)) << "turn " << turn << " unit " << b->Id;
    }
  }
  for (const TInst* f : world.AllInsts) {
    for (const TButai* b : f->Butai) EXPECT_TRUE(live.count(b)) << "turn " << turn;
  }
}

TEST(DemoWorldPhasesTest, TwentyTurnsKeepEveryLink) {
  const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game / "Text.nsr")) << "the build makes " << game;
  const fs::path old = fs::current_path();
  fs::current_path(game);
  OpenGameArchives();
  LoadedSaveSlot = 0;
  ResetGameState();
  {
    TSLGWorld world;
    ASSERT_NO_THROW(world.StartGame());
    const int start = world.AllButai.Count();
    TSelfPlay play(world, world.CampAt(3), 1939);
    DebugCapture capture;
    for (int turn = 1; turn <= 20; ++turn) {
      play.Turn();
      ASSERT_EQ(play.Report.Count(), 7);
      ExpectLinksHold(world, turn);
    }
    EXPECT_NE(world.AllButai.Count(), start);
  }
  CloseGameArchives();
  fs::current_path(old);
}

}  // namespace
