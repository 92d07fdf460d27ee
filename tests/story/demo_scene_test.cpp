// The whole program on the demo data: the main window on the headless backend, a stand-in strategy
// mode ("SlgMode") that starts the story at the new-game cue, and scripted clicks that play the
// demo's new-game scene from its first line to its hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/markup.h"
#include "frame/mode.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"
#include "tests/story/story_owner.h"

namespace fs = std::filesystem;

namespace {

TEST(DemoScene, NewGameSceneFromItsFirstLineToItsHandBack) {
  const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game / "Graph.nsr")) << "the demo data is built into " << game;
  WorkFolder folder;
  for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) fs::copy_file(game / a, folder.Path() / a);
  fs::create_directories(folder.Path() / "Save");

  platform::HeadlessBackend& backend = platform::InstallHeadless();
  platform::TestClock clock(10000);
  MainFormHooks = TMainFormHooks{};
  MainFormHooks.WaveDeviceExists = [] { return false; };
  DebugCapture log;
  {
    TMainForm form;
    ASSERT_TRUE(backend.OpenWindow("test", 800, 600));
    form.FormCreate();
    // A fresh game: no restore under way, nothing read before.
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    std::memset(&SceneState, 0, sizeof SceneState);
    LoadedSaveSlot = 0;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
    GameSettings[8] = 0;
    GameSettings[4] = 5;  // one character a frame
    GameSettings[6] = 1;  // screen effects on
    form.RootMode->State = 0;  // the root state machine rests: the stand-in is pushed by hand
    auto* owner = new TStoryOwner(form.RootMode, "SlgMode", "mainscr.txt", "mainkvb.txt", "");
    platform::IdleLoop loop(form);

    int clicks = 0;
    int frame = 0;
    for (; frame < 3000 && owner->Results.empty(); ++frame) {
      clock.Advance(16);
      loop.Step();
      TAdvMode* adv = owner->StoryMode;
      if (!adv || !adv->Script->CurrentOp) continue;
      TXcriptOperation* op = adv->Script->CurrentOp;
      // Click on the message window once a page waits for it.
      if (op->Running() && op->State == 998 && frame % 4 == 0) {
        backend.Click(400, 540);
        ++clicks;
      }
    }
    ASSERT_EQ(owner->Results, std::vector<int32_t>{dkStory}) << "frames " << frame;
    TAdvMode* adv = owner->StoryMode;
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->State, 11);
    EXPECT_EQ(form.CurrentMode, owner);
    // Three pages: message 100 with its two pages, then 101; each took one click.
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(adv->Backlog.Count, 3);
    EXPECT_EQ(adv->Backlog.Lines[0].rfind("100\t", 0), 0u);
    EXPECT_EQ(adv->Backlog.Lines[1].rfind("100\t", 0), 0u);
    EXPECT_EQ(adv->Backlog.Lines[2].rfind("101\t", 0), 0u);
    EXPECT_TRUE(fs::exists(folder.Path() / "Save" / "SSSdemo01s.jpg"));
    EXPECT_FALSE(adv->FrameSprite()->Visible);  // hidden at the hand-back
  }
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    EXPECT_EQ(line.find("missing"), std::string::npos) << line;
  }
  EXPECT_TRUE(log.Contains("ADV Stay"));
  MainFormHooks = TMainFormHooks{};
}

}  // namespace
