#pragma once
// The strategy mode's tests: the main window on the headless backend in a working folder with the
// demo archives, a hand-advanced clock, the sound calls recorded, and a stand-in story mode that
// hands control back at once (after an optional scripted change of the game state).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/main_form.h"
#include "frame/mode.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "screens/front_end.h"
#include "screens/save_load_mode.h"
#include "slg/slg_mode.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"
#include "tests/slg/world_fixture.h"

namespace strategy_test {

namespace fs = std::filesystem;

inline fs::path DemoGame() { return fs::path(VORTAN_BUILD_DIR) / "game"; }

// Stands in for the story mode: every time it runs (created or resumed) it records the cue, applies
// the next scripted change (if any), gives its owner dkStory and suspends itself.
class StoryStandIn : public TMode {
 public:
  explicit StoryStandIn(TMode* owner) : TMode(owner) {
    Name = "AdvMode";
    State = 0;
    OnResume = [this](TMode*) { State = 0; };
  }
  std::vector<int> cues;
  std::vector<std::function<void()>> script;  // one change per run, in order; none: return as it is
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (State != 0) return;
    cues.push_back(ScriptVars[1002]);
    if (!script.empty()) {
      auto change = script.front();
      script.erase(script.begin());
      if (change) change();
    }
    State = 1;
    ReturnResult(TModeResult{this, OwnerMode, dkStory});
    Suspend();
  }
};

class StrategyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(DemoGame() / "Graph.nsr")) << "the demo data is built into " << DemoGame();
    for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) fs::create_symlink(DemoGame() / a, folder.Path() / a);
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    MainFormHooks = {};
    MainFormHooks.WaveDeviceExists = [] { return false; };
    ScreenSoundCalls.PlaySE = [this](int n) { sounds.push_back("SE" + std::to_string(n)); };
    ScreenSoundCalls.PlayBGM = [this](int n) { sounds.push_back("BGM" + std::to_string(n)); };
    std::fill(std::begin(GameSettings), std::end(GameSettings), 0);
    std::fill(std::begin(ScriptVars), std::end(ScriptVars), 0);
    LoadedSaveSlot = 0;
    AutoMode = 0;
    PendingMessages.Clear();
    platform::ClearPostedMessages();
    form = std::make_unique<TMainForm>();
    form->FormCreate();
    form->RootMode->State = 0;  // the root rests: the tests push the strategy mode themselves
    InstallStrategyMode();
    InstallSaveLoadScreens();
    SlgChildren.WorldSource = mini.Source();
    SlgChildren.CreateStory = [this](TSLGMode& slg) -> TMode* {
      story = new StoryStandIn(&slg);
      return story;
    };
  }
  void TearDown() override {
    form.reset();
    platform::ClearPostedMessages();
    MainFormHooks = {};
    SlgChildren = {};
    ScreenSoundCalls = {};
    LoadedSaveSlot = 0;
    AutoMode = 0;
    PendingMessages.Clear();
    backend->keyToggled[platform::VK_CAPITAL] = false;
  }
  // A new game of side 1 up to its first phase message (posted, not yet run).
  TSLGMode* NewGame(int side = 1) {
    form->HeadChoice = side;
    form->RootMode->State = tsStrategy;
    Frame();  // the root's state machine makes the strategy mode
    slg = form->SlgMode;
    if (!slg) {
      ADD_FAILURE() << "no strategy mode";
      return nullptr;
    }
    for (int i = 0; i < 10 && slg->UiState != usIdle; ++i) Frame();
    EXPECT_EQ(slg->UiState, usIdle);
    EXPECT_EQ(slg->Phase, phInfo);
    return slg;
  }
  void Frame() {
    clock.Advance(16);
    static_cast<platform::LoopClient&>(*form).FrameTick();
    form->FreeReleasedModes();
  }
  // Takes the posted messages without running them: "PHASE", "BATTLE".
  std::vector<std::string> TakePosted() {
    std::vector<std::string> out;
    platform::PostedMessage m;
    while (platform::TakePostedMessage(m)) out.push_back(m.msg == WM_SLGPHASE ? "PHASE" : m.msg == WM_SLGBATTLE ? "BATTLE" : "?");
    return out;
  }
  // Runs the posted messages (and those they post) as the main loop does.
  void RunPosted() {
    platform::PostedMessage m;
    while (platform::TakePostedMessage(m)) form->WindowMessage(m);
  }
  bool PhaseButtonsEnabled() const {
    return slg->PhaseButton && slg->PhaseButton->Enabled && slg->MenuButton->Enabled && slg->ArmsChartButton->Enabled &&
           slg->ButaiChartButton->Enabled;
  }
  void PressE() {
    uint16_t key = 'E';
    form->RouteKeyDown(key, 0);
  }

  WorkFolder folder;
  TMiniWorld mini;  // the master data the strategy mode loads (its own World stays unused)
  platform::HeadlessBackend* backend = nullptr;
  platform::TestClock clock{50000};
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> sounds;
  TSLGMode* slg = nullptr;
  StoryStandIn* story = nullptr;
};

}  // namespace strategy_test
