// The whole program on the demo data, through every picture, sound, flow and system command: the
// new-game scene of the main script, then the gallery event script's scenes (the replay, the scene
// that closes, the one that ends the game and the one that freezes the program), each from a
// stand-in owner, with scripted clicks on the message waits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/main_form.h"
#include "frame/markup.h"
#include "frame/mode.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "story/adv.h"
#include "story/adv_system.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"
#include "tests/story/story_owner.h"

namespace fs = std::filesystem;

namespace {

class DemoCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "Graph.nsr")) << "the demo data is built into " << game;
    for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) fs::copy_file(game / a, folder.Path() / a);
    fs::create_directories(folder.Path() / "Save");
    MainFormHooks = TMainFormHooks{};
    MainFormHooks.WaveDeviceExists = [] { return false; };
  }
  void TearDown() override {
    MainFormHooks = TMainFormHooks{};
    SetSlgGameOver = nullptr;
    ClearGalleryLists();
  }

  // Steps the loop until the owner has a result (at most limit frames), clicking every message wait;
  // the words of the commands that ran go into ran.
  void Play(platform::IdleLoop& loop, TStoryOwner& owner, int limit = 4000) {
    for (int frame = 0; frame < limit && owner.Results.empty(); ++frame) {
      clock.Advance(16);
      loop.Step();
      TAdvMode* adv = owner.StoryMode;
      if (!adv || !adv->Script->CurrentOp) continue;
      TXcriptOperation* op = adv->Script->CurrentOp;
      ran.insert(std::string(op->LineCopy.Field(0)));
      if (op->Running() && op->State == 998 && frame % 4 == 0) backend->Click(400, 540);
      if (!loop.timerEnabled) return;
    }
  }

  WorkFolder folder;
  platform::TestClock clock{10000};
  platform::HeadlessBackend* backend = nullptr;
  std::set<std::string> ran;
};

TEST_F(DemoCommands, EveryStoryCommandRunsInTheDemoScenes) {
  backend = &platform::InstallHeadless();
  DebugCapture log;
  bool gameOver = false;
  SetSlgGameOver = [&gameOver](TMode& slg) { gameOver = slg.Name == "SlgMode"; };
  {
    TMainForm form;
    ASSERT_TRUE(backend->OpenWindow("test", 800, 600));
    form.FormCreate();
    LoadGalleryLists();  // no wave device: the start-up leaves them out
    ASSERT_EQ(GalleryEventCount, 1);
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    std::memset(&SceneState, 0, sizeof SceneState);
    std::memset(CgSeenFlags, 0, sizeof CgSeenFlags);
    std::memset(EventSeenFlags, 0, sizeof EventSeenFlags);
    LoadedSaveSlot = 0;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
    GameSettings[8] = 0;
    GameSettings[4] = 5;
    GameSettings[6] = 1;
    GameSettings[20] = 0;
    form.RootMode->State = 0;
    platform::IdleLoop loop(form);

    // The new-game scene of the main script, to its hand-back.
    auto* main = new TStoryOwner(form.RootMode, "SlgMode", "mainscr.txt", "mainkvb.txt", "");
    Play(loop, *main);
    ASSERT_EQ(main->Results, std::vector<int32_t>{dkStory});
    EXPECT_EQ(main->StoryMode->State, 11);
    EXPECT_EQ(SceneState.Bg, 2);         // the wipe's background
    EXPECT_EQ(ScriptVars[1009], 2);
    EXPECT_EQ(SceneState.StdPos[0].X, 120);
    EXPECT_EQ(SceneState.Std[0], StdNone);  // faded out and hidden
    EXPECT_EQ(SceneState.Bgm, 4);
    EXPECT_EQ(GameSettings[20], 1);
    EXPECT_EQ(ScriptVars[1120], 1);
    EXPECT_EQ(CgSeenFlags[0][0], 1);
    EXPECT_EQ(CgSeenFlags[1][2], 2);
    EXPECT_NE(EventSeenFlags[0], 0);
    EXPECT_EQ(PendingMessages.Count(), 1);
    EXPECT_TRUE(fs::exists(folder.Path() / "Save" / "SSSdemo02.jpg"));
    EXPECT_EQ(form.Compositor->OffsetX, 0);
    EXPECT_EQ(form.Compositor->OffsetY, 0);
    TMode::Free(main);

    // The gallery's replay of the scene: it ends with GALLERYEND.
    auto* replay = new TStoryOwner(form.RootMode, "GalleryMode", "gallery01.txt", "gallerykvb.txt", "EV01");
    Play(loop, *replay);
    ASSERT_EQ(replay->Results, std::vector<int32_t>{dkStory});
    EXPECT_EQ(replay->StoryMode, nullptr);  // closed and freed
    EXPECT_EQ(CgSeenFlags[1][0], 3);
    EXPECT_EQ(CgSeenFlags[1][1], 4);
    EXPECT_TRUE(fs::exists(folder.Path() / "Save" / "SSSev01.jpg"));
    EXPECT_EQ(form.Compositor->Hidden, 0);
    EXPECT_EQ(form.Compositor->BackColour, 0u);
    TMode::Free(replay);

    auto* closing = new TStoryOwner(form.RootMode, "GalleryMode", "gallery01.txt", "gallerykvb.txt", "EV02");
    Play(loop, *closing);
    EXPECT_EQ(closing->Results, std::vector<int32_t>{dkStory});
    TMode::Free(closing);

    auto* ending = new TStoryOwner(form.RootMode, "SlgMode", "gallery01.txt", "gallerykvb.txt", "EV03");
    Play(loop, *ending);
    EXPECT_EQ(ending->Results, std::vector<int32_t>{dkStory});
    EXPECT_TRUE(gameOver);
    TMode::Free(ending);

    // STOP: no frame runs any more, but the window still closes.
    auto* freeze = new TStoryOwner(form.RootMode, "GalleryMode", "gallery01.txt", "gallerykvb.txt", "FREEZE");
    Play(loop, *freeze);
    ASSERT_FALSE(loop.timerEnabled);
    const int presented = backend->presentCount;
    const int state = freeze->StoryMode ? freeze->StoryMode->State : -2;
    for (int i = 0; i < 20; ++i) {
      clock.Advance(16);
      EXPECT_TRUE(loop.Step());
    }
    EXPECT_EQ(backend->presentCount, presented);
    EXPECT_EQ(freeze->StoryMode ? freeze->StoryMode->State : -2, state);
    backend->Close();
    EXPECT_FALSE(loop.Step());
  }

  const std::set<std::string> every = {
      "DRAWBG", "DRAWTEXT", "DRAWTRANSBG", "DRAWFADEBG", "DRAWFADESS", "TRANS2OFF", "ERASESPR", "ERASESPRSTDALL",
      "FADEERASESTDALL", "SCREENSHAKE", "SCREENFLASH", "FADE", "MOVESPR", "SETSPRITEXY", "DRAWFADESTD", "CROSSFADEBG",
      "HIDEFRAME", "SHOWFRAME", "CHANGETICKSOUND", "PLAYSE", "PLAYBGM", "PLAYVOICE", "WAIT", "RETURN2TITLE", "EXITADV",
      "ENDING", "GALLERYEND", "STOP", "SAVESCREENSHOT", "SYSTEMMESSAGE", "GETSYSFLAG", "SETSYSFLAG"};
  for (const std::string& word : every) EXPECT_TRUE(ran.count(word)) << word << " never ran";
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    EXPECT_EQ(line.find("no sprite"), std::string::npos) << line;
  }
}

}  // namespace
