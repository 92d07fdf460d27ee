// The demo world the build generated into game/Text.nsr, started as the game starts it: the real
// loader, build and relink, with nothing refused or logged, and a save and load that gives it back.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/debug_log.h"
#include "frame/storage.h"
#include "tests/slg/world_fixture.h"

namespace fs = std::filesystem;

namespace {

// Starts the generated demo world from inside the build's game folder and checks it first as
// linked objects, then as saved bytes. The fixture remembers the old working directory and puts it
// back after closing the archives. It zeroes the save slot before the reset, because
// ResetGameState leaves the script state alone while a slot is set. One test walks areas and units
// after StartGame. The other carries a snapshot into a second world, compares what comes back,
// then resets and starts a third world on the same global tables.
class DemoWorldStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "Text.nsr")) << "the build makes " << game;
    old_ = fs::current_path();
    fs::current_path(game);
    OpenGameArchives();
    LoadedSaveSlot = 0;
    ResetGameState();
  }
  void TearDown() override {
    CloseGameArchives();
    // old_ is still empty when SetUp stops at its assertion, and in that case the directory was
    // not changed.
    if (!old_.empty()) fs::current_path(old_);
  }
  TSLGWorld world;

 private:
  fs::path old_;
};

TEST_F(DemoWorldStartTest, StartsWithEveryObjectLinkedAndNothingLogged) {
  DebugCapture log;
  ASSERT_NO_THROW(world.StartGame());
  // rfind with position 0 is a starts-with test, so timing lines pass and other output fails.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.rfind("time[Start] :", 0), 0u) << line;

  // The shipped shape, so every fixed number of the game has its object.
  EXPECT_EQ(AreaCount, 89);
  EXPECT_GE(CampCount, 31);
  EXPECT_GE(ArmsCount, TransportArms + 1);
  for (int a : {53, 68, 88}) EXPECT_NE(world.AreaAt(a), nullptr) << a;
  EXPECT_EQ(world.AreaAt(88)->Name(), AmericaName);
  EXPECT_NE(world.CampAt(30), nullptr);
  EXPECT_EQ(static_cast<uint8_t>(ArmInfoTable[TransportArms].Name.Data[0]), 0x97);
  EXPECT_EQ(ArmInfoTable[TransportArms].ArmType, ArmTypeTransport);
  for (int c = 3; c <= 5; ++c) EXPECT_NE(world.AreaByName(CampInfoTable[c].CapitalName.View()), nullptr) << c;

  for (int a = 0; a < AreaCount; ++a) {
    const TArea* area = world.AreaAt(a);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->Owner, nullptr) << a;
    EXPECT_EQ(area->IsLand(), a >= FirstLandArea) << a;
    for (int k = 0; k < 5; ++k) EXPECT_NE(area->Slots[k], nullptr) << a << ":" << k;
    // A coast with a lendable port shows it in its sea zone.
    const int n = area->Info->ConnectCount;
    // Areas without connections must be skipped here, since the lookup below reads Neighbours[n -
    // 1]: n = 3 reads entry 2, n = 0 would read entry -1.
    if (a < FirstLandArea || n == 0 || area->Name() == AmericaName) continue;
    const TArea* zone = world.AreaByName(area->Info->Neighbours[n - 1].View());
    ASSERT_NE(zone, nullptr) << a;
    for (int k = 1; k < 5; ++k) {
      const TInst* f = area->Slots[k];
      if (f->Info.Flags != 3 || zone->IsLand()) continue;
      bool shown = false;
      // Lending shares the object: the zone must hold the same TInst pointer and mark that slot as
      // borrowed.
      for (int z = 1; z < 5; ++z) shown = shown || (zone->Slots[z] == f && zone->BorrowedSlot[z]);
      EXPECT_TRUE(shown) << area->Name() << " lends its port to " << zone->Name();
      break;
    }
  }

  ASSERT_FALSE(world.AllButai.Empty());
  // The reset put the id counter at 0 and each unit takes one id, so the counter ends equal to the
  // number of units.
  EXPECT_EQ(ScriptStateBlock.NextButaiId, world.AllButai.Count());
  for (const TButai* b : world.AllButai) {
    ASSERT_NE(b->Area, nullptr) << b->Name.Str();
    ASSERT_NE(b->Inst, nullptr) << b->Name.Str();
    EXPECT_NE(b->Inst->Butai.IndexOf(b), -1);
    EXPECT_EQ(b->Camp != nullptr, b->CampName.View() != NoCampName);
    EXPECT_FALSE(b->IsEmbarked()) << b->Name.Str() << " starts at sea";
    EXPECT_GT(b->MaxStrength, 0);
    if (b->Carrier) {
      EXPECT_EQ(b->Carrier->Carried, b);
    }
  }
}

TEST_F(DemoWorldStartTest, ASaveLoadsBackAndASecondGameStartsAfresh) {
  ASSERT_NO_THROW(world.StartGame());
  TButai* first = world.AllButai[0];
  first->OrderMove(first->Area->Number, 0);
  TSavedWorld saved;
  saved.Take(world);

  TSLGWorld loaded;
  // A non-zero slot marks this start as a load. It goes back to 0 further down, or the later
  // ResetGameState would keep the old script state.
  LoadedSaveSlot = 1;
  ASSERT_NO_THROW(loaded.StartGame());
  ASSERT_TRUE(saved.Restore(loaded));
  LoadedSaveSlot = 0;
  TSavedWorld again;
  again.Take(loaded);
  EXPECT_TRUE(again.Areas == saved.Areas);
  EXPECT_TRUE(again.Camps == saved.Camps);
  EXPECT_TRUE(again.Arms == saved.Arms);
  ASSERT_EQ(again.Insts.size(), saved.Insts.size());
  for (size_t i = 0; i < saved.Insts.size(); ++i) EXPECT_EQ(std::memcmp(&again.Insts[i], &saved.Insts[i], sizeof(InstInfo)), 0) << i;
  ASSERT_EQ(again.Units.size(), saved.Units.size());
  for (size_t i = 0; i < saved.Units.size(); ++i) EXPECT_EQ(std::memcmp(&again.Units[i], &saved.Units[i], sizeof(TButaiRecord)), 0) << i;
  EXPECT_TRUE(again.Vars == saved.Vars);
  loaded.FreeWorld();

  // A new game after that one: the same tables as the first start.
  ResetGameState();
  TSLGWorld second;
  ASSERT_NO_THROW(second.StartGame());
  TSavedWorld fresh;
  fresh.Take(second);
  EXPECT_TRUE(fresh.Areas == saved.Areas);
  EXPECT_TRUE(fresh.Camps == saved.Camps);
  // Only the unit count is compared, because saved was taken after OrderMove and the first unit's
  // record may differ from a fresh one.
  EXPECT_EQ(fresh.Units.size(), saved.Units.size());
}

}  // namespace
