// The sound, flow and system commands: sound arguments, WAIT on a test clock, the flow commands'
// next states, the persistent flags through the settings file, screenshots and their names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/gallery_lists.h"
#include "frame/main_form.h"
#include "frame/string_list.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "story/adv_system.h"
#include "tests/story/adv_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs short scripts through a real story mode and checks what each command leaves behind:
// recorded sound calls, the mode's next state, the persistent settings and the contents of the
// Save folder. Scene appends this hold line and starts the script, returning before the first
// script line has run, so a test can still plant variables and flags. UntilHold then runs frames
// until the hold is the running command, which means every earlier line is done. Restart gives a
// test a new form and owner for its next script.
constexpr const char* Hold = "WAIT 99999999";

class SystemCmdTest : public AdvTest {
 protected:
  struct Call {
    std::string what;
    std::string arg;
    bool loop;
    bool operator==(const Call&) const = default;
  };
  // What the sound hooks recorded, in call order. Tests that run several scripts clear it before
  // each one.
  std::vector<Call> calls;
  bool voiceOff = false;

  void SetUp() override {
    AdvTest::SetUp();
    fs::create_directories("Save");
    AdvSoundCalls.PlaySE = [this](int n, bool loop) { calls.push_back({"SE", std::to_string(n), loop}); };
    // This hook gets no loop argument, so true is recorded as a fixed value. The ENDING case
    // expects it in that form.
    AdvSoundCalls.PlayBGM = [this](int n) { calls.push_back({"BGM", std::to_string(n), true}); };
    AdvSoundCalls.PlayBGMEx = [this](int n, bool loop) { calls.push_back({"BGMEx", std::to_string(n), loop}); };
    AdvSoundCalls.PlayVoice = [this](const std::string& name, bool loop) { calls.push_back({"Voice", name, loop}); };
    AdvSoundCalls.VoiceOff = [this] { return voiceOff; };
  }
  // The hooks capture this fixture, and SetSlgGameOver may capture a local of the test body, so
  // both are dropped here before they can outlive what they point to.
  void TearDown() override {
    AdvSoundCalls = TAdvSoundCalls{};
    SetSlgGameOver = nullptr;
    ClearGalleryLists();
    AdvTest::TearDown();
  }
  // The ASSERT leaves only this helper when it fails; the calling test carries on.
  void Scene(std::vector<std::string> lines, const std::string& name = "mainscr.txt") {
    lines.push_back(Hold);
    Start(lines, {}, name);
    ASSERT_GE(FramesUntil([&] { return adv->State == 2; }), 0);
  }
  // The operand is compared as well as the word, because a script under test may contain WAIT
  // lines of its own.
  bool Holding() const { return Running("WAIT") && Op("WAIT")->LineCopy.Field(1) == "99999999"; }
  void UntilHold() { ASSERT_GE(FramesUntil([&] { return Holding(); }), 0); }
  // The old form is destroyed before the new one is built, and owner must be pointed at the new
  // root mode. Script variables and settings are not cleared here; a test that needs them fresh
  // does that itself.
  void Restart() {
    form.reset();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
};

TEST_F(SystemCmdTest, SoundArguments) {
  // The cases pin how the loop word is read: PLAYSE loops on TRUE or true, while PLAYBGM loops
  // unless the word is exactly false, so FALSE still loops. A negative or non-numeric sound number
  // plays nothing, but 0 is a valid one.
  struct Case {
    const char* line;
    std::vector<Call> want;
    int16_t bgm;  // SceneState.Bgm after (-9: unchanged)
  } cases[] = {
      {"PLAYSE 102 TRUE", {{"SE", "102", true}}, -9},
      {"PLAYSE 102 true", {{"SE", "102", true}}, -9},
      {"PLAYSE 102", {{"SE", "102", false}}, -9},
      {"PLAYSE 102 yes", {{"SE", "102", false}}, -9},
      {"PLAYSE -1", {}, -9},
      {"PLAYSE abc", {}, -9},
      {"PLAYSE 0", {{"SE", "0", false}}, -9},
      {"PLAYBGM 3", {{"BGMEx", "3", true}}, 3},
      {"PLAYBGM 3 false", {{"BGMEx", "3", false}}, 3},
      {"PLAYBGM 3 FALSE", {{"BGMEx", "3", true}}, 3},
      {"PLAYVOICE v_demo001", {{"Voice", "v_demo001", false}}, -9},
      {"PLAYVOICE v_demo001 true", {{"Voice", "v_demo001", true}}, -9},
      {"CHANGETICKSOUND 5", {}, -9},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {  // 0 plain, 1 read-skip, 2 voices off
      SCOPED_TRACE(std::string(c.line) + " mode " + std::to_string(mode));
      calls.clear();
      Scene({c.line});
      // Planted after Scene and before the command runs, so a -9 found afterwards proves that the
      // command did not write the field.
      SceneState.Bgm = -9;
      ReadSkip = mode == 1;
      voiceOff = mode == 2;
      FramesUntil([&] { return Running("WAIT"); }, 5);
      ReadSkip = false;
      std::vector<Call> want = c.want;
      int16_t bgm = c.bgm;
      // Read-skip silences every command in the table and also keeps PLAYBGM from storing its
      // number.
      if (mode == 1) {
        want.clear();
        bgm = -9;
      }
      if (mode == 2 && !want.empty() && want[0].what == "Voice") want.clear();
      EXPECT_EQ(calls, want);
      EXPECT_EQ(SceneState.Bgm, bgm);
      Restart();
    }
  }
}

TEST_F(SystemCmdTest, WaitCountsTicksOfTheClock) {
  Scene({"WAIT 0", "WAIT 100", "CHANGETICKSOUND 1"});
  Frame();
  ASSERT_TRUE(Running("WAIT"));  // WAIT 0 started in this frame
  // FrameTick is called directly so that the test clock moves only through clock.Advance.
  form->FrameTick();
  EXPECT_TRUE(Running("WAIT"));  // the same tick: not yet
  clock.Advance(1);
  form->FrameTick();
  EXPECT_FALSE(Running("WAIT"));  // the tick moved on: finished
  ASSERT_GE(FramesUntil([&] { return Running("WAIT"); }), 0);
  // Read in the frame where WAIT 100 was first seen running. With 100 ms added it still runs, and
  // one more ends it, which gives the 101 checked at the end.
  const uint32_t start = platform::TickCount();
  // Nothing but the clock ends it: frames without time do not.
  for (int i = 0; i < 20; ++i) form->FrameTick();
  EXPECT_TRUE(Running("WAIT"));
  clock.Advance(100);
  form->FrameTick();
  EXPECT_TRUE(Running("WAIT"));  // exactly 100 ms is not more than 100
  clock.Advance(1);
  form->FrameTick();
  EXPECT_FALSE(Running("WAIT"));
  EXPECT_EQ(platform::TickCount() - start, 101u);
}

TEST_F(SystemCmdTest, FlowCommandsNextStates) {
  bool gameOver = false;
  SetSlgGameOver = [&gameOver](TMode&) { gameOver = true; };
  struct Case {
    const char* line;
    const char* script;
    int state;        // the story mode's state in the frame after the command
    bool closes;      // the owner gets dkStory and the mode is gone
    bool endsGame;
  } cases[] = {
      {"RETURN2TITLE", "mainscr.txt", 10, false, false},
      {"EXITADV", "mainscr.txt", 99, true, false},
      {"ENDING", "mainscr.txt", 99, true, true},
      {"GALLERYEND ev01", "event1.txt", 99, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gameOver = false;
    calls.clear();
    Scene({c.line}, c.script);
    FramesUntil([&] { return adv->State != 2; }, 5);
    // Read as soon as the state leaves 2, while the mode still exists. After the next two frames a
    // closing case has freed it, so from then on only the owner is examined.
    EXPECT_EQ(adv->State, c.state);
    Frame(2);
    ASSERT_EQ(owner->Results, std::vector<int32_t>{dkStory});
    EXPECT_EQ(owner->StoryMode == nullptr, c.closes);
    EXPECT_EQ(gameOver, c.endsGame);
    if (c.endsGame) {
      EXPECT_EQ(calls, (std::vector<Call>{{"BGM", "0", true}}));
    }
    Restart();
  }
}

TEST_F(SystemCmdTest, GalleryEndInTheMainScriptMarksTheSceneAndGoesOn) {
  TStringList lists;
  // The first and third rows share the name ev01, so one GALLERYEND must mark flags 0 and 2 and
  // leave flag 1 alone.
  for (const char* l : {"#EVELIST", "ev01,event1.txt,kvb.txt,EV01,one", "ev02,event1.txt,kvb.txt,EV02,two",
                        "ev01,event2.txt,kvb.txt,EV01,again", "#END"})
    lists.Add(l);
  LoadGalleryListsFromLines(lists);
  std::memset(EventSeenFlags, 0, sizeof EventSeenFlags);
  Scene({"GALLERYEND ev01"});
  UntilHold();
  EXPECT_GE(EventSeenFlags[0], 1);
  EXPECT_LE(EventSeenFlags[0], 65535);
  EXPECT_EQ(EventSeenFlags[1], 0);
  EXPECT_GE(EventSeenFlags[2], 1);
  // In the main script the command lets the story go on, whereas the same line in event1.txt ends
  // in state 99.
  EXPECT_EQ(adv->State, 2);
  ASSERT_TRUE(fs::exists("Save/config.sav"));
  // Written matched or not.
  fs::remove("Save/config.sav");
  Restart();
  Scene({"GALLERYEND nothing"});
  UntilHold();
  EXPECT_TRUE(fs::exists("Save/config.sav"));
}

TEST_F(SystemCmdTest, PersistentFlagsSurviveTheSettingsFile) {
  ScriptVars[10] = 7;
  // Flag n is kept in GameSettings[20 + n]: flag 2 lands in 22 and flag 11 in 31, with #10+1
  // giving 7 + 1 = 8. Flag 12 would fall beyond the entries checked, and -1 and x must not reach
  // 19 or 20, which the loop below confirms.
  Scene({"SETSYSFLAG 2 1", "SETSYSFLAG 11 #10+1", "SETSYSFLAG 12 5", "SETSYSFLAG -1 5", "SETSYSFLAG x 5"});
  UntilHold();
  EXPECT_EQ(GameSettings[22], 1);
  EXPECT_EQ(GameSettings[31], 8);
  for (int i = 0; i < 32; ++i)
    if (i != 22 && i != 31 && i != 4 && i != 6) {
      EXPECT_EQ(GameSettings[i], 0) << i;
    }
  SaveConfig();
  Restart();
  // A new run: the settings come back from the file.
  ResetConfigState();
  // Memory is wiped so that the values read back can only have come from the file.
  std::memset(GameSettings, 0, sizeof GameSettings);
  LoadConfig();
  GameSettings[4] = 5;
  Scene({"GETSYSFLAG #998 2", "GETSYSFLAG #999 11", "GETSYSFLAG #997 12", "GETSYSFLAG 996 2", "GETSYSFLAG #1300 2"});
  // Marker values set before the lines run. Element 997 keeps its -5 because flag 12 is out of
  // range, and 996 because its operand has no "#".
  ScriptVars[997] = ScriptVars[996] = -5;
  UntilHold();
  EXPECT_EQ(ScriptVars[998], 1);
  EXPECT_EQ(ScriptVars[999], 8);
  EXPECT_EQ(ScriptVars[997], -5);
  EXPECT_EQ(ScriptVars[996], -5);
}

TEST_F(SystemCmdTest, SetSysFlagWithoutAStrategyOwnerFinishes) {
  // Renamed before the script runs. The command must then log and finish without storing anything;
  // if it never finished, UntilHold would fail.
  owner->Name = "GalleryMode";
  DebugCapture log;
  Scene({"SETSYSFLAG 2 1"});
  UntilHold();
  EXPECT_EQ(GameSettings[22], 0);
  EXPECT_TRUE(log.Contains("no strategy game"));
}

TEST_F(SystemCmdTest, ScreenshotIsAnExactSizeJpegAndHostileNamesWriteNothing) {
  Scene({"SAVESCREENSHOT scene_1", "SAVESCREENSHOT ..", "SAVESCREENSHOT ../x", "SAVESCREENSHOT a\\b",
         "SAVESCREENSHOT a.b", "SYSTEMMESSAGE 作戦開始"});
  DebugCapture log;
  UntilHold();
  const std::vector<uint8_t> bytes = WorkFolder::Read("Save/SSSscene_1.jpg");
  platform::DecodedPicture pic;
  ASSERT_TRUE(platform::DecodeJpeg(bytes.data(), bytes.size(), pic));
  EXPECT_EQ(pic.width, 800);
  EXPECT_EQ(pic.height, 600);
  // Only the one file, and no temporary left beside it.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("Save")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SSSscene_1.jpg"});
  // A rfind that may only match at position 0 is a starts-with test. It looks in the parent of
  // Save, where ../x would point.
  for (const auto& e : fs::directory_iterator(".")) EXPECT_NE(e.path().filename().string().rfind("x", 0), 0u);
  int refused = 0;
  for (const std::string& l : log.Lines()) refused += l.find("SAVESCREENSHOT refused") != std::string::npos;
  EXPECT_EQ(refused, 4);
  // The message line follows the four refused names, so its arrival also shows that a refusal does
  // not stop the script.
  ASSERT_EQ(PendingMessages.Count(), 1);
  EXPECT_EQ(PendingMessages[0], "作戦開始");
}

TEST_F(SystemCmdTest, StopFreezesTheFramesButTheWindowCloses) {
  platform::HeadlessBackend& backend = platform::InstallHeadless();
  ASSERT_TRUE(backend.OpenWindow("t", 800, 600));
  Scene({"STOP", "SETSPRITEXY 1 5 5"});
  platform::IdleLoop loop(*form);
  // STOP turns the loop's timer off. The limit of five keeps a failure from spinning forever.
  for (int i = 0; i < 5 && loop.timerEnabled; ++i) {
    clock.Advance(16);
    loop.Step();
  }
  ASSERT_FALSE(loop.timerEnabled);
  for (int i = 0; i < 10; ++i) {
    clock.Advance(16);
    // Step must keep returning true while the frames are frozen, since false is how it reports the
    // closed window below.
    EXPECT_TRUE(loop.Step());
  }
  EXPECT_NE(adv->SceneSprites[1]->X, 5);  // no later line ran
  backend.Close();
  EXPECT_FALSE(loop.Step());
}

}  // namespace
