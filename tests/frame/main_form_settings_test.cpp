// Start-up and close of the main window as they meet the settings file, the gallery list and the
// sound entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/main_form.h"
#include "frame/sound_ports.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "story/story_globals.h"
#include "work_folder.h"

namespace fs = std::filesystem;

namespace {

// Puts a main window through start-up and close with recorders in place of the effect output and
// the music player. A test first prepares the work folder, then Start installs the hooks and runs
// FormCreate, which reads the settings file and, with a wave device, the gallery list. Sound calls
// on the form end up in the two recorders. Destroying the form is the close, and the settings file
// is read back after it. Settings and gallery counts are process-wide globals, so they are reset
// around each test.
class RecordingEffects : public IEffectOutput {
 public:
  std::vector<std::string> calls;
  bool PlayEffect(const uint8_t*, size_t size, bool) override {
    calls.push_back("effect " + std::to_string(size));
    return true;
  }
  void StopEffect() override { calls.push_back("stop"); }
  bool SetMasterVolume(uint32_t v) override {
    calls.push_back("gain " + std::to_string(v));
    return true;
  }
};

class RecordingPlayer : public TNullMusicPlayer {
 public:
  std::vector<std::string> loads;
  bool Load(int slot, const std::string& name) override {
    loads.push_back(std::to_string(slot) + " " + name);
    return true;
  }
};

// One picture row with two image numbers and eight -1 fillers, and one event row, so a full load
// gives the counts 1, 2 and 1.
const char* const GalleryList =
    "#CGLIST\r\n00001,00002,-1,-1,-1,-1,-1,-1,-1,-1,\"two pictures\"\r\n#END\r\n"
    "#EVELIST\r\nev01,ev01.txt,kvb_ev01.txt,EV01START,scene\r\n#END\r\n";

// Setting i is the 32-bit integer at byte 4 * i. These four fill bytes 0 to 15 of the 2161-byte
// block, and the rest stays zero.
std::vector<uint8_t> SettingsFile(int32_t voice, int32_t music, int32_t effects, int32_t volume) {
  std::vector<uint8_t> b(2161, 0);
  const int32_t v[4] = {voice, music, effects, volume};
  std::memcpy(b.data(), v, sizeof v);
  return b;
}

// Needs a file of at least 4 * i + 4 bytes: setting 4 is read from bytes 16 to 19.
int32_t SavedSetting(int i) {
  const auto bytes = WorkFolder::Read("Save/config.sav");
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + 4 * i, 4);
  return v;
}

class MainFormSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    MainFormHooks = {};
    ResetConfigState();
    ClearGalleryLists();
    SceneState.Bgm = 0;
    SetEffectOutput(&effects);
    SetMusicPlayer(&player);
    WorkFolder::Write("text/CGLIST.csv", std::string(GalleryList));
    WorkFolder::Write("sound/SE102.wav", std::string("RIFF...."));
  }
  void TearDown() override {
    // The form goes first, because its close still uses the settings and the installed player that
    // the next lines take away.
    form.reset();
    MainFormHooks = {};
    SetEffectOutput(nullptr);
    SetMusicPlayer(nullptr);
    ResetConfigState();
    ClearGalleryLists();
  }
  // May be called again in one test after form.reset(). The device flag is captured by value
  // because the hook outlives this call.
  TMainForm& Start(bool device) {
    MainFormHooks.WaveDeviceExists = [device] { return device; };
    // The close lets go of the player; a test's player comes back for the next form.
    MainFormHooks.CreateSoundPlayer = [this](TMainForm&) { SetMusicPlayer(&player); };
    form = std::make_unique<TMainForm>();
    form->FormCreate();
    return *form;
  }

  WorkFolder folder;
  platform::HeadlessBackend* backend = nullptr;
  platform::TestClock clock{5000};
  RecordingEffects effects;
  RecordingPlayer player;
  std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(MainFormSettingsTest, AFreshMachineGetsItsSaveFolderAndTheCloseWritesTheSettings) {
  ASSERT_FALSE(fs::exists("Save"));
  Start(true);
  EXPECT_TRUE(fs::is_directory("Save"));
  EXPECT_EQ(MessageFontName.Str(), "ＭＳ ゴシック");
  GameSettings[4] = 7;
  ConfigStrings.Add(":OPENING");
  form.reset();
  ASSERT_TRUE(fs::exists("Save/config.sav"));
  EXPECT_EQ(SavedSetting(4), 7);
  // The strings end the file, one per line: eight characters of ":OPENING" plus CR and LF make the
  // ten bytes compared.
  const auto bytes = WorkFolder::Read("Save/config.sav");
  EXPECT_EQ(std::string(bytes.end() - 10, bytes.end()), ":OPENING\r\n");
}

TEST_F(MainFormSettingsTest, TheGalleryListLoadsOnlyWithASoundDevice) {
  Start(true);
  EXPECT_EQ(GalleryCgCount, 1);
  EXPECT_EQ(GalleryCgImageCount, 2);
  EXPECT_EQ(GalleryEventCount, 1);
  form.reset();

  // The counts of the first start are wiped, so the zeros below show that the second start loaded
  // nothing.
  ClearGalleryLists();
  Start(false);
  EXPECT_EQ(form->NoSound, 1);
  EXPECT_EQ(GalleryCgCount, 0);
  EXPECT_EQ(GalleryEventCount, 0);
}

TEST_F(MainFormSettingsTest, WithoutADeviceSoundIsOffForThisRunButTheFileKeepsThePlayersChoice) {
  WorkFolder::Write("Save/config.sav", SettingsFile(1, 1, 1, 40000));
  Start(false);
  EXPECT_EQ(GameSettings[0], 0);
  EXPECT_EQ(GameSettings[1], 0);
  EXPECT_EQ(GameSettings[2], 0);
  // Start-up may already have sent calls to the output, and only those of PlaySE and PlayBGM count
  // here.
  effects.calls.clear();
  form->PlaySE(102);
  form->PlayBGM(1);
  EXPECT_TRUE(effects.calls.empty());
  EXPECT_TRUE(player.loads.empty());
  // The globals hold 0 at this point, so the 1s read back below cannot be a plain copy of them.
  form.reset();
  EXPECT_EQ(SavedSetting(0), 1);
  EXPECT_EQ(SavedSetting(1), 1);
  EXPECT_EQ(SavedSetting(2), 1);
  EXPECT_EQ(SavedSetting(3), 40000);
}

TEST_F(MainFormSettingsTest, TheEntryPointsReachTheEffectVoiceThePlayerAndTheSceneRecord) {
  WorkFolder::Write("Save/config.sav", SettingsFile(1, 1, 1, 0x1234));
  Start(true);
  // ApplySettings set the master gain from the file, in both halves.
  ASSERT_FALSE(effects.calls.empty());
  EXPECT_EQ(effects.calls.back(), "gain " + std::to_string(0x12341234u));
  effects.calls.clear();
  form->PlaySE(102);
  // 8 is the length of the "RIFF...." file that SetUp wrote as SE102.wav, so the whole file
  // reached the output.
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"effect 8"}));
  EXPECT_EQ(form->CurrentSE, 102);
  form->PlayBGM(3);
  form->PlayVoice("v_loop");
  // Music goes to slot 0 under a two-digit number, 3 becoming BGM03.ogg. A voice goes to slot 2
  // with .ogg added to its name.
  EXPECT_EQ(player.loads, (std::vector<std::string>{"0 BGM03.ogg", "2 v_loop.ogg"}));
  EXPECT_EQ(SceneState.Bgm, 3);
  EXPECT_EQ(form->CurrentVoice, "v_loop");
  EXPECT_TRUE(form->SetSystemVolume(0));
}
