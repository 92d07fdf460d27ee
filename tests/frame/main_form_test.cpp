// The main window: switches, the root state machine, the global keys, the strategy messages,
// settings application, errors in the loop and the order of close.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <set>

#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/random.h"
#include "frame/yes_no_box.h"
#include "story/story_globals.h"
#include "frame_fixture.h"
#include "platform/loop.h"
#include "work_folder.h"

namespace {

// Drives a whole main window on the headless backend, either by direct calls to TopState,
// FrameTick, the key and event routes and ApplySettings, or through IdleLoop. The factory hooks
// return LogMode objects instead of real screens, so a test can see which mode the root pushed and
// can script what that mode does. Hooks, settings files and globals have to be arranged before
// Start, since FormCreate acts on them. Modes hang below the form's root mode, and closing the
// form frees them with it.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    // The message queue outlives a test, so a message left by an earlier one would otherwise reach
    // this form.
    platform::ClearPostedMessages();
    MainFormHooks = {};
    MainFormHooks.WaveDeviceExists = [] { return false; };
    MainFormHooks.CreateTitleMode = [this](TMode* root) { return new LogMode(root, &log, "Title"); };
    MainFormHooks.CreateSideSelectMode = [this](TMode* root) { return new LogMode(root, &log, "SelHead"); };
    // The hook has to return a TSLGMode*, so AsSlg passes the LogMode off as one and FromSlg turns
    // the pointer back.
    MainFormHooks.CreateSlgMode = [this](TMode* root) { return AsSlg(new LogMode(root, &log, "SlgMode")); };
    AutoMode = 0;
    DebugMode = 0;
    std::fill(std::begin(GameSettings), std::end(GameSettings), 0);
    DisplayModeChanged = 0;
  }
  // The form is destroyed while the hooks are still set. They capture this fixture, so they are
  // cleared before it goes away.
  void TearDown() override {
    form.reset();
    MainFormHooks = {};
    DebugMode = 0;
    SkipEffects = 0;
  }
  // The arguments stand for the command line, without a program name.
  TMainForm& Start(std::vector<std::string> args = {}) {
    form = std::make_unique<TMainForm>(std::move(args));
    form->FormCreate();
    return *form;
  }

  WorkFolder folder;
  platform::HeadlessBackend* backend = nullptr;
  platform::TestClock clock{5000};
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> log;
};

// One argument and the four globals expected after start-up. A row that changes no volume expects
// 1.0 for voice and 0.5 for music.
struct SwitchCase {
  const char* arg;
  double voice, bgm;
  uint8_t autoMode, debugMode;
};

class Switches : public MainFormTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, EveryArgumentIsTriedAgainstEveryRow) {
  const SwitchCase& c = GetParam();
  Start({c.arg});
  EXPECT_DOUBLE_EQ(VoiceVolume, c.voice) << c.arg;
  EXPECT_DOUBLE_EQ(BgmVolume, c.bgm) << c.arg;
  EXPECT_EQ(AutoMode, c.autoMode) << c.arg;
  EXPECT_EQ(DebugMode, c.debugMode) << c.arg;
  // Holds for each row, not just for the one with -nomovie.
  EXPECT_EQ(form->NoMovie, 1);
}

// The number is a percentage held within 0 to 100: 80 gives 0.8, 150 gives 1.0 and -20 gives 0.0.
// The leading character may be '-', '/' or even 'x', and "bgm" works in small letters, whereas
// "-Auto" is not taken for "-auto". With no number, as in "-BGM", the volume keeps its default.
INSTANTIATE_TEST_SUITE_P(Table, Switches,
                         ::testing::Values(SwitchCase{"-VOICE150", 1.0, 0.5, 0, 0}, SwitchCase{"-BGM-20", 1.0, 0.0, 0, 0},
                                           SwitchCase{"xVOICE80", 0.8, 0.5, 0, 0}, SwitchCase{"/bgm30", 1.0, 0.3, 0, 0},
                                           SwitchCase{"-VOICEabc", 1.0, 0.5, 0, 0}, SwitchCase{"-BGM", 1.0, 0.5, 0, 0},
                                           SwitchCase{"-auto", 1.0, 0.5, 1, 0}, SwitchCase{"-Auto", 1.0, 0.5, 0, 0},
                                           SwitchCase{"-debug", 1.0, 0.5, 0, 1}, SwitchCase{"-nomovie", 1.0, 0.5, 0, 0}));

TEST_F(MainFormTest, StartUpLeavesTheRootBootingWithAHiddenTooltipOnTop) {
  // These three globals are given leftovers of an earlier game, so the checks after Start show
  // that start-up clears them.
  SceneState.Bgm = 7;
  LoadedSaveSlot = 3;
  ScriptStateBlock.AddedFiles[5] = "event.txt";
  Start();
  EXPECT_EQ(SceneState.Bgm, 0);
  EXPECT_EQ(LoadedSaveSlot, 0);
  EXPECT_TRUE(ScriptStateBlock.AddedFiles[5].Empty());
  EXPECT_EQ(MainForm, form.get());
  EXPECT_EQ(form->RootMode->State, tsBoot);
  EXPECT_EQ(form->RootMode->Name, "Root");
  EXPECT_EQ(form->NoSound, 1);
  EXPECT_EQ(form->InputEnabled, 1);
  ASSERT_NE(form->TooltipSprite, nullptr);
  EXPECT_EQ(form->TooltipSprite->Z, 1000);
  EXPECT_EQ(form->TooltipSprite->Visible, 0);
  EXPECT_EQ(form->TooltipSprite->ColourKey, 1);
  EXPECT_EQ(form->TooltipSprite->Image->Width(), 96);
  ASSERT_NE(SnapshotBitmap, nullptr);
  EXPECT_EQ(SnapshotBitmap->Width(), 800);
  EXPECT_EQ(SaveThumbnail->Height(), 100);
  EXPECT_GT(backend->cursorW, 0);
  // No settings file: screen effects off, so animations jump.
  EXPECT_EQ(SkipEffects, 1);
  // Every frame renews the shared random value 0..255.
  std::set<int> values;
  for (int i = 0; i < 50; ++i) {
    // -1 lies outside the expected range, so a frame that did not write the variable would fail
    // the lower bound below.
    ScriptVars[1010] = -1;
    form->FrameTick(form.get(), 0);
    values.insert(ScriptVars[1010]);
  }
  EXPECT_GE(*values.begin(), 0);
  EXPECT_LT(*values.rbegin(), 256);
  // Fifty draws from 256 values give far more than ten different ones, while a constant or barely
  // changing value would fail.
  EXPECT_GT(values.size(), 10u);
}

// The same seed is set twice. If start-up left the generator alone, both lists of eight numbers
// would be equal, and with a range of 1 << 30 a chance match is practically ruled out.
TEST_F(MainFormTest, StartUpSeedsTheGeneratorFromTheClock) {
  // Before start-up the generator holds the constant seed every run used to play.
  RandSeed(12345);
  std::vector<int> constant;
  for (int i = 0; i < 8; ++i) constant.push_back(Random(1 << 30));
  RandSeed(12345);
  Start();
  std::vector<int> afterStart;
  for (int i = 0; i < 8; ++i) afterStart.push_back(Random(1 << 30));
  EXPECT_NE(afterStart, constant);
}

TEST_F(MainFormTest, WithoutSoundTheSoundSettingsAreForcedOff) {
  // SaveConfig runs before the form exists here, so the folder that start-up would create has to
  // be made by hand.
  std::filesystem::create_directory("Save");
  GameSettings[0] = GameSettings[1] = GameSettings[2] = 1;
  GameSettings[6] = 1;
  SaveConfig();
  Start();
  EXPECT_EQ(GameSettings[0], 0);
  EXPECT_EQ(GameSettings[2], 0);
  // Setting 6 comes back as saved, which shows that the zeros above were forced and are not the
  // result of an unread file. SkipEffects is its opposite: setting 1, skip 0.
  EXPECT_EQ(GameSettings[6], 1);
  EXPECT_EQ(SkipEffects, 0);
}

// ---- The root state machine ------------------------------------------------------------------

struct StateCase {
  // A row gives the root's State and Result and the form's HeadChoice before one TopState call,
  // then what must hold after it. -1 means waiting for State, and nothing handed back yet for
  // Result.
  const char* name;
  int state, result, headChoice;
  int newState;
  const char* pushed;  // name of the mode made current, "" for none
  bool quits;
};

class RootStates : public MainFormTest, public ::testing::WithParamInterface<StateCase> {};

// Start leaves the root itself current, so the prepared fields are the whole input and a single
// step is tested, without any frame in between.
TEST_P(RootStates, TheTable) {
  const StateCase& c = GetParam();
  Start();
  TMode* root = form->RootMode;
  root->State = c.state;
  root->Result = c.result;
  form->HeadChoice = c.headChoice;
  form->TopState();
  EXPECT_EQ(root->State, c.newState) << c.name;
  // An empty name stands for the root still being current, that is, nothing was pushed.
  EXPECT_EQ(form->CurrentMode == root ? std::string() : form->CurrentMode->Name, c.pushed) << c.name;
  EXPECT_EQ(form->CloseRequested(), c.quits) << c.name;
  // The two script file names are checked just for the rows that push the strategy mode. In the
  // others the form's SlgMode pointer must still be null.
  if (std::string(c.pushed) == "SlgMode") {
    EXPECT_EQ(FromSlg(form->SlgMode), form->CurrentMode);
    EXPECT_EQ(ScriptFileName, "mainscr.txt");
    EXPECT_EQ(SerifFileName, "mainkvb.txt");
  } else {
    EXPECT_EQ(form->SlgMode, nullptr);
  }
}

// A State other than -1 decides by itself, and at -1 the Result decides. Pushing the title or the
// strategy mode leaves State at -1, but side selection ends in tsSideChosen, so the step after it
// reads HeadChoice: 2 starts the strategy mode, -1 returns to the title. Leaving takes two steps:
// rrQuit only moves to tsQuit, and tsQuit then asks for the close. The fresh value 0xFFFF does
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, RootStates,
                         ::testing::Values(StateCase{"boot", tsBoot, -1, -1, tsTitle, "", false},
                                           StateCase{"title", tsTitle, -1, -1, -1, "Title", false},
                                           StateCase{"side selection", tsSideSelect, -1, -1, tsSideChosen, "SelHead", false},
                                           StateCase{"strategy", tsStrategy, -1, -1, -1, "SlgMode", false},
                                           StateCase{"quit", tsQuit, -1, -1, tsQuit, "", true},
                                           StateCase{"side cancelled", tsSideChosen, -1, -1, tsTitle, "", false},
                                           StateCase{"side chosen", tsSideChosen, -1, 2, -1, "SlgMode", false},
                                           StateCase{"new game", -1, rrNewGame, -1, tsSideSelect, "", false},
                                           StateCase{"load game", -1, rrLoadGame, -1, tsStrategy, "", false},
                                           StateCase{"exit", -1, rrQuit, -1, tsQuit, "", false},
                                           StateCase{"strategy ended", -1, mrStrategyEnded, -1, tsTitle, "", false},
                                           StateCase{"screen closed", -1, mrClosed, -1, tsTitle, "", false},
                                           StateCase{"no result yet", -1, -1, -1, -1, "", false},
                                           StateCase{"other result", -1, 7, -1, -1, "", false},
                                           StateCase{"fresh state", 0xFFFF, -1, -1, 0xFFFF, "", false}),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "side selection" becomes "side_selection". The cast keeps isalnum
                           // defined for characters with a negative value.
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST_F(MainFormTest, TheRootActsInTheTickItsChildClosesAndNeverWhileAChildRuns) {
  Start();
  form->FrameTick(form.get(), 0);  // boot -> title state
  form->FrameTick(form.get(), 0);  // title pushed
  ASSERT_EQ(form->CurrentMode->Name, "Title");
  auto* title = static_cast<LogMode*>(form->CurrentMode);
  form->FrameTick(form.get(), 0);
  EXPECT_EQ(form->RootMode->State, -1);  // waiting, the title runs
  // The title leaves its answer in the root's Result and then closes itself by setting State to
  // 99.
  title->onUpdate = [&](LogMode& m) {
    form->RootMode->Result = rrNewGame;
    m.State = 99;
  };
  form->FrameTick(form.get(), 0);
  // The title closed and the root acted on rrNewGame within the same FrameTick.
  EXPECT_EQ(form->RootMode->State, tsSideSelect);
  // FrameTick takes a closed mode off the stack without deleting it. Because frames are run by
  // hand here, the freeing is called by hand too.
  form->FreeReleasedModes();
  form->FrameTick(form.get(), 0);
  EXPECT_EQ(form->CurrentMode->Name, "SelHead");
  EXPECT_EQ(form->RootMode->State, tsSideChosen);
}

// With no title factory the root finds nothing to push, so it stays in tsTitle and remains the
// current mode through the later frames, which still present a picture.
TEST_F(MainFormTest, WithoutScreensTheRootShowsItsBlackFrame) {
  MainFormHooks.CreateTitleMode = nullptr;
  Start();
  for (int i = 0; i < 5; ++i) form->FrameTick(form.get(), 0);
  EXPECT_EQ(form->RootMode->State, tsTitle);
  EXPECT_GT(backend->presentCount, 0);
  EXPECT_EQ(backend->PixelAt(400, 300), 0u);
}

// ---- The strategy mode's messages ------------------------------------------------------------

TEST_F(MainFormTest, StrategyMessagesRunOneStepAndNothingOnceTheModeIsFreed) {
  // The hooks only count, so a number that stays the same means the message reached no strategy
  // mode.
  int phases = 0, battles = 0;
  MainFormHooks.PhaseDriver = [&](TSLGMode* m) {
    EXPECT_EQ(FromSlg(m)->Name, "SlgMode");
    ++phases;
  };
  MainFormHooks.ProcessBattleQueue = [&](TSLGMode*) { ++battles; };
  Start();
  platform::IdleLoop loop(*form);
  // Posted before a strategy mode exists. It is dropped and not kept for later: the count is 1,
  // not 2, after the next phase message.
  platform::PostMessage(WM_SLGPHASE);
  loop.Step();
  EXPECT_EQ(phases, 0);  // no strategy mode yet
  form->RootMode->State = tsStrategy;
  form->TopState();
  ASSERT_NE(form->SlgMode, nullptr);
  platform::PostMessage(WM_SLGPHASE);
  platform::PostMessage(WM_SLGBATTLE);
  loop.Step();
  EXPECT_EQ(phases, 1);
  EXPECT_EQ(battles, 1);
  static_cast<LogMode*>(form->CurrentMode)->State = 99;
  loop.Step();  // the strategy mode closes itself
  // The form's pointer is cleared when the mode goes, and that is what keeps the two messages
  // below from reaching a freed mode.
  EXPECT_EQ(form->SlgMode, nullptr);
  platform::PostMessage(WM_SLGPHASE);
  platform::PostMessage(WM_SLGBATTLE);
  loop.Step();
  EXPECT_EQ(phases, 1);
  EXPECT_EQ(battles, 1);
}

// ---- Global keys -----------------------------------------------------------------------------

class TestConfirmBox : public LogMode, public TYesNoBox {
 public:
  // The mode's name is the same one the plain LogMode further down uses. What sets this class
  // apart is the TYesNoBox base, through which the window finds and presses the buttons.
  TestConfirmBox(TMode* owner, std::vector<std::string>* log) : LogMode(owner, log, "ConfirmDlg") {}
  // A null return means that the box has no such button, as for No in this test.
  TButtonSprite* YesNoButton(bool yes) override { return yes ? yesButton : noButton; }
  void PressYesNo(TButtonSprite* b) override { Log(b == yesButton ? "yes" : "no"); }
  TButtonSprite* yesButton = nullptr;
  TButtonSprite* noButton = nullptr;
};

TEST_F(MainFormTest, YAndNPressOnlyTheButtonsOfARealYesNoBox) {
  Start();
  auto* box = new TestConfirmBox(form->RootMode, &log);
  TABitmap* pic = AddSolid(box, 10, 10, 0xFF);
  box->yesButton = static_cast<TButtonSprite*>(box->AddBitmapSprite(new TButtonSprite, pic, 0, 0, 1, 255, false, true));
  // RouteKeyDown takes the key by reference and a handler may change it, so each press works on
  // its own copy.
  auto press = [&](uint16_t key, ShiftState shift = 0) {
    uint16_t k = key;
    form->RouteKeyDown(k, shift);
  };
  press('Y');
  press('N');  // no No button
  press('Y', platform::ssCtrl);
  press('Y', platform::ssAlt);
  press('Y', platform::ssCtrl | platform::ssShift);
  // The button still exists but is hidden, and a hidden button must not be pressed by its key.
  box->yesButton->Visible = 0;
  press('Y');
  // Of the six presses two reach PressYesNo. No "no" entry can appear, because noButton is still
  // null.
  EXPECT_EQ(log, (std::vector<std::string>{"ConfirmDlg:yes", "ConfirmDlg:yes"}));
  // Another dialog of the same name without Yes/No buttons: nothing happens.
  new LogMode(box, &log, "ConfirmDlg");
  // The dialog on top now has the right name but is no TYesNoBox, so the log keeps its two
  // entries.
  press('Y');
  press('N');
  EXPECT_EQ(log.size(), 2u);
}

// Counts the calls of ResetButtonHover and does nothing else with them.
class HoverResetMode : public LogMode {
 public:
  using LogMode::LogMode;
  void ResetButtonHover() override { ++resets; }
  int resets = 0;
};

TEST_F(MainFormTest, EveryKeyResetsTheStrategyScreensButtonHover) {
  Start();
  // The window tells the strategy screen by its name, so renaming the mode below is enough to end
  // the resets.
  auto* slg = new HoverResetMode(form->RootMode, &log, "SlgMode");
  uint16_t k = 'S';
  form->RouteKeyDown(k, platform::ssCtrl);
  // A modifier key pressed alone counts as well, so the two presses give two resets.
  k = platform::VK_SHIFT;
  form->RouteKeyDown(k, 0);
  EXPECT_EQ(slg->resets, 2);
  slg->Name = "Other";
  form->RouteKeyDown(k, 0);
  EXPECT_EQ(slg->resets, 2);
}

// ---- Settings, labels, errors, close ---------------------------------------------------------

TEST_F(MainFormTest, ExposeRepaintsAtOnceAndFocusAsksForTheNextFrame) {
  Start();
  // Both reasons for a repaint are switched off, so the extra present below can only come from the
  // Expose event.
  form->Compositor->AlwaysRedraw = 0;
  form->Compositor->Dirty = 0;
  // This colour has red in its low byte, while PixelAt reports red in the high one, so 0x0000FF
  // reads back as 0xFF0000.
  form->Compositor->BackColour = 0x0000FF;  // red as a colour value
  const int before = backend->presentCount;
  platform::Event e;
  e.kind = platform::EventKind::Expose;
  form->HandleEvent(e);
  EXPECT_EQ(backend->presentCount, before + 1);
  EXPECT_EQ(backend->PixelAt(400, 300), 0xFF0000u);
  e.kind = platform::EventKind::FocusGained;
  // Focus does not paint. It sets the Dirty flag and leaves the drawing to the next frame.
  form->HandleEvent(e);
  EXPECT_EQ(form->Compositor->Dirty, 1);
}

// The volume is held within 0 to 65535 and copied into both 16-bit halves, so 1000, or 0x3E8,
// gives 0x03E803E8. Without the limit 70000, or 0x11170, would carry a bit into the upper half,
// and -5 would set all the high bits.
TEST(MasterVolume, IsClampedBeforeItIsPacked) {
  EXPECT_EQ(PackMasterVolume(1000), 1000u | (1000u << 16));
  EXPECT_EQ(PackMasterVolume(65535), 0xFFFFFFFFu);
  EXPECT_EQ(PackMasterVolume(70000), 0xFFFFFFFFu);
  EXPECT_EQ(PackMasterVolume(-5), 0u);
}

TEST_F(MainFormTest, ARefusedFullScreenSwitchChangesNothing) {
  Start();
  backend->allowFullscreen = false;
  GameSettings[7] = 1;
  form->ApplySettings();
  // The flag stays 0 after a refusal. The setting and the flag therefore still differ, and the
  // next ApplySettings tries again.
  EXPECT_EQ(DisplayModeChanged, 0);
  EXPECT_FALSE(backend->IsFullscreen());
  backend->allowFullscreen = true;
  form->ApplySettings();  // the next try succeeds
  EXPECT_EQ(DisplayModeChanged, 1);
  EXPECT_TRUE(backend->IsFullscreen());
  EXPECT_EQ(form->SavedScreenWidth, backend->desktopW);
  EXPECT_TRUE(form->WindowList.empty());
  GameSettings[7] = 0;
  form->ApplySettings();  // before the title menu was shown the display mode stays
  EXPECT_EQ(DisplayModeChanged, 1);
  // Setting 7 is already 0 here, so this flag alone makes the difference between the call above,
  // which kept full screen, and the one below, which leaves it.
  form->TitleShown = 1;
  form->ApplySettings();
  EXPECT_EQ(DisplayModeChanged, 0);
  EXPECT_FALSE(backend->IsFullscreen());
}

TEST_F(MainFormTest, TheRateLabelNeedsTheDebugSwitchAndKeepsItsValueWithinOneMillisecond) {
  DebugCapture capture;
  Start({"-debug"});
  auto& labels = DebugSink::Get().labels;
  // Whatever start-up wrote is removed, so the value checked next comes from the coming frame.
  labels.erase("Label17");
  // The rate is 1000 divided by the milliseconds since the last frame: 20 give 50.00, and 3 give
  // 333.33 further down.
  clock.Advance(20);
  form->FrameTick(form.get(), 0);
  EXPECT_EQ(labels["Label17"], "50.00FPS");
  EXPECT_EQ(labels["Label9"], "Root:1");  // written before the root state machine moves on
  // The elapsed time is 0 here, which gives no rate to divide out, so the label keeps its text.
  form->FrameTick(form.get(), 0);  // no millisecond passed
  EXPECT_EQ(labels["Label17"], "50.00FPS");
  clock.Advance(3);
  form->FrameTick(form.get(), 0);
  EXPECT_EQ(labels["Label17"], "333.33FPS");
}

TEST_F(MainFormTest, AnExceptionInAFrameIsLoggedAndTheLoopGoesOn) {
  Start();
  DebugCapture capture;
  auto* m = new LogMode(form->RootMode, &log, "bad");
  int updates = 0;
  m->onUpdate = [&](LogMode&) {
    // Throws in the first update only. The second update then shows that the mode stayed current
    // and is still being run.
    if (++updates == 1) throw std::runtime_error("broken step");
  };
  platform::IdleLoop loop(*form);
  // Step returns true although the update threw, so the program's loop would go on.
  EXPECT_TRUE(loop.Step());
  EXPECT_TRUE(loop.Step());
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(capture.Contains("broken step"));
}

// Builds a strategy mode that owns a suspended story and a current dialog, then closes the window
// and records the order in which the destructors run.
TEST_F(MainFormTest, ClosingMidGameFreesTheModesFromTheTopWhileTheWindowsServicesStillExist) {
  std::filesystem::create_directory("Save");
  Start();
  form->RootMode->State = tsStrategy;
  form->TopState();
  auto* slg = static_cast<LogMode*>(form->CurrentMode);
  auto* story = new LogMode(slg, &log, "story");
  // Makes the strategy mode current again while it still owns the story, so the close has to find
  // the story among the owned modes and not on the current stack.
  story->Suspend();
  new LogMode(slg, &log, "dialog");
  std::vector<std::string> order;
  bool tooltipSeen = false;
  slg->onDestroy = [&](LogMode&) {
    order.push_back("slg");
    // The strategy mode's destructor hides the tooltip and reads the compositor.
    tooltipSeen = form->TooltipSprite != nullptr && form->Compositor != nullptr && SnapshotBitmap != nullptr;
    if (form->TooltipSprite) form->TooltipSprite->SetVisible(false);
  };
  story->onDestroy = [&](LogMode&) { order.push_back("story"); };
  static_cast<LogMode*>(form->CurrentMode)->onDestroy = [&](LogMode&) { order.push_back("dialog"); };
  form->FormDestroy();
  EXPECT_EQ(order, (std::vector<std::string>{"dialog", "story", "slg"}));
  EXPECT_TRUE(tooltipSeen);
  EXPECT_EQ(form->SlgMode, nullptr);
  // The root survives FormDestroy and is current again once the modes above it are gone.
  EXPECT_EQ(form->CurrentMode, form->RootMode);
  EXPECT_EQ(SnapshotBitmap, nullptr);
  EXPECT_TRUE(std::filesystem::exists("Save/config.sav"));
  // The first call has already freed the modes and the snapshot. A repeat must find nothing left
  // to do, and the form's own destruction in TearDown still follows.
  form->FormDestroy();  // once only
}

}  // namespace

// A start that fails before the settings were read must leave the player's file alone at close.
TEST_F(MainFormTest, AFailedStartLeavesTheSettingsFileAsItWas) {
  // Each case prepares one reason for FormCreate to throw. The prepared settings file must then be
  // the same, byte for byte, after the close.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"the decoder library is missing",
       [] { MainFormHooks.LoadDecoderLibrary = [] { throw std::runtime_error("no decoder library"); }; }},
      {"a damaged archive", [] { WorkFolder::Write("Graph.nsr", std::string("NSR")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each round, so the files of one case do not carry over to the next.
    WorkFolder each;
    std::filesystem::create_directory("Save");
    // The fixed 2161-byte block plus four bytes for one string line, ":A" with CR and LF.
    std::vector<uint8_t> good(2161 + 4, 0);
    // Setting i starts at byte 4 * i with its lowest byte, so one byte makes settings 0, 1, 2 and
    // 6 equal to 1. Bytes 12 and 13 below make setting 3 equal to 0xFFFF, or 65535. A close that
    // wrote out unread settings would change these values.
    for (int i : {0, 1, 2, 6}) good[static_cast<size_t>(i) * 4] = 1;
    good[12] = 0xFF;
    good[13] = 0xFF;
    std::memcpy(good.data() + 2161, ":A\r\n", 4);
    WorkFolder::Write("Save/config.sav", good);
    // Takes back the throwing hook of the first case. Otherwise the second would fail for that
    // reason and not for its archive.
    MainFormHooks.LoadDecoderLibrary = nullptr;
    c.arrange();
    form = std::make_unique<TMainForm>();
    EXPECT_ANY_THROW(form->FormCreate());
    // Called on a form that got only part of the way through FormCreate, so the close must cope
    // with services that were never set up.
    form->FormDestroy();
    form.reset();
    EXPECT_EQ(WorkFolder::Read("Save/config.sav"), good);
  }
}

TEST_F(MainFormTest, WithoutAStrategyGameAChosenSideOrALoadedSaveBringsBackTheTitle) {
  MainFormHooks.CreateSlgMode = nullptr;
  Start();
  // These are the two states from which the root would push a strategy mode. HeadChoice 1 counts
  // as a chosen side, so the return to the title comes from the empty factory and not from a
  // cancelled choice.
  for (int state : {tsSideChosen, tsStrategy}) {
    form->RootMode->State = state;
    form->HeadChoice = 1;
    form->TopState();
    EXPECT_EQ(form->RootMode->State, tsTitle) << state;
    EXPECT_EQ(form->CurrentMode, form->RootMode) << state;
  }
  // A strategy mode that cannot be made counts the same.
  MainFormHooks.CreateSlgMode = [](TMode*) -> TSLGMode* { return nullptr; };
  form->RootMode->State = tsStrategy;
  form->TopState();
  EXPECT_EQ(form->RootMode->State, tsTitle);
}
