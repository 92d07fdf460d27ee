// The demo main script's turn scenes on the demo world: the pact of turn 2 and Germany's budget, and
// the alliance that the fall of Warsaw brings, once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/mode.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "slg/move_phase.h"
#include "slg/world.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"
#include "tests/story/story_owner.h"

namespace fs = std::filesystem;

namespace {

// Fixture for one world run: the test works in a folder with its own copies of the four archives
// and an empty Save folder, and on a clock that moves only when Cue advances it.
class DemoWorldScenes : public ::testing::Test {
 protected:
  WorkFolder folder;
  platform::TestClock clock{10000};

  void SetUp() override {
    const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "Text.nsr")) << "the demo data is built into " << game;
    for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) fs::copy_file(game / a, folder.Path() / a);
    fs::create_directories(folder.Path() / "Save");
    MainFormHooks = TMainFormHooks{};
    MainFormHooks.WaveDeviceExists = [] { return false; };
    // These blocks are globals, so values from an earlier test in the same process would otherwise
    // decide which branches the script takes.
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    std::memset(&SceneState, 0, sizeof SceneState);
    std::memset(ScriptVars, 0, sizeof ScriptVars);
    LoadedSaveSlot = 0;
    ReadSkip = SkipHeld = false;
  }
  void TearDown() override { MainFormHooks = TMainFormHooks{}; }

  // Runs the main script at cue until it hands back.
  void Cue(platform::IdleLoop& loop, TMainForm& form, TSLGWorld& world, int cue) {
    auto* owner = new TStoryOwner(form.RootMode, "SlgMode", "mainscr.txt", "mainkvb.txt", "");
    // The owner copies Cue into ScriptVars[1002] and hands World to the story in its first update,
    // so both must be set before the loop steps.
    owner->Cue = cue;
    owner->World = &world;
    // The limit of 2000 frames, 32 seconds of test time, turns a scene that does not hand back
    // into a failed check below instead of an endless loop.
    for (int frame = 0; frame < 2000 && owner->Results.empty(); ++frame) {
      clock.Advance(16);
      loop.Step();
    }
    EXPECT_EQ(owner->Results, std::vector<int32_t>{dkStory});
    TMode::Free(owner);
  }
};

TEST_F(DemoWorldScenes, TurnScenesActOnTheWorld) {
  platform::HeadlessBackend& backend = platform::InstallHeadless();
  TMainForm form;
  ASSERT_TRUE(backend.OpenWindow("test", 800, 600));
  form.FormCreate();
  form.RootMode->State = 0;
  platform::IdleLoop loop(form);
  TSLGWorld world;
  ASSERT_NO_THROW(world.StartGame());
  const int germany = CampIndexByName("ドイツ"), britain = CampIndexByName("イギリス");
  const int soviet = CampIndexByName("ソ連"), france = CampIndexByName("フランス");
  // The four numbers index CampInfoTable below, so a name that is not found must stop the test
  // here.
  ASSERT_GE(germany, 0);
  ASSERT_GE(britain, 0);
  ASSERT_GE(soviet, 0);
  ASSERT_GE(france, 0);
  DebugCapture log;

  ScriptVars[1001] = 2;
  const int32_t money = CampInfoTable[germany].Money;
  Cue(loop, form, world, 0);
  EXPECT_EQ(CampInfoTable[germany].Money, money + 500);
  EXPECT_EQ(CampInfoTable[soviet].NonAggressionMask & 1, 1);
  ASSERT_EQ(PendingMessages.Count(), 1);
  EXPECT_EQ(PendingMessages[0], "ソ連はドイツと中立条約を締結しました。");

  // After a Move phase with Warsaw still Polish nothing happens.
  const int32_t britishMoney = CampInfoTable[britain].Money;
  Cue(loop, form, world, 6);
  EXPECT_EQ(ScriptVars[1123], 0);
  EXPECT_EQ(CampInfoTable[britain].Money, britishMoney);

  TArea* warsaw = world.AreaAt(AreaIndexByName("ワルシャワ"));
  ASSERT_NE(warsaw, nullptr);
  HandOverArea(world, world.CampAt(germany), warsaw);
  // Clears bit 1 and keeps the other bits, so the check after the next cue passes only if the
  // scene itself sets that bit.
  CampInfoTable[france].AllianceMask &= ~2;
  Cue(loop, form, world, 6);
  EXPECT_EQ(ScriptVars[1123], 1);
  EXPECT_EQ(CampInfoTable[france].AllianceMask & 2, 2);
  EXPECT_EQ(CampInfoTable[britain].Money, britishMoney + 300);
  // One message, not two: the pact's message from the first cue must no longer be in the list.
  ASSERT_EQ(PendingMessages.Count(), 1);
  EXPECT_EQ(PendingMessages[0], "ワルシャワ陥落、フランスがイギリスと同盟");
  // ScriptVars[1123] is now 1 and Warsaw is still German, so the same cue must add neither another
  // 300 nor a message.
  Cue(loop, form, world, 6);  // once only
  EXPECT_EQ(CampInfoTable[britain].Money, britishMoney + 300);
  EXPECT_EQ(PendingMessages.Count(), 0);
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("Err"), std::string::npos) << line;
  // Comes after the last Cue, since each owner is given a pointer to this world and is freed
  // before Cue returns.
  world.FreeWorld();
}

}  // namespace
