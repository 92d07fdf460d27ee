/*
 * Checks the sound entry points by the exact list of requests they send to a recording music
 * player and effect output. The play functions take a fresh TSoundFields from the fixture, and the
 * current numbers and names they update carry over to the next call, so the order of calls within
 * a test decides whether a stop or a reload is expected. Sound files are written to a work folder
 * before each test and read back through a stream on the sound archive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/sound_entry.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "work_folder.h"

namespace {

// Every request, as text: "stop 0", "volume 0 0.5", "load 0 BGM03.ogg", "play 0 loop 0.5".
class RecordingPlayer : public IMusicPlayer {
 public:
  std::vector<std::string> calls;
  bool found = true;
  bool damaged = false;
  void Stop(int slot) override { calls.push_back("stop " + std::to_string(slot)); }
  void SetStreamVolume(int slot, double v) override { calls.push_back("volume " + std::to_string(slot) + " " + Num(v)); }
  // The request is recorded before the throw or the result, so a failed load still shows in the
  // list. A false result stands for a missing file, an exception for a damaged one.
  bool Load(int slot, const std::string& name) override {
    calls.push_back("load " + std::to_string(slot) + " " + name);
    if (damaged) throw std::runtime_error("damaged");
    return found;
  }
  void Play(int slot, bool loop, double v) override {
    calls.push_back("play " + std::to_string(slot) + (loop ? " loop " : " once ") + Num(v));
  }
  static std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
  }
};

class RecordingEffects : public IEffectOutput {
 public:
  std::vector<std::string> calls;
  bool playable = true;
  bool PlayEffect(const uint8_t* wav, size_t size, bool loop) override {
    calls.push_back("effect " + std::string(reinterpret_cast<const char*>(wav), size) + (loop ? " loop" : " once"));
    return playable;
  }
  void StopEffect() override { calls.push_back("stop effect"); }
  bool SetMasterVolume(uint32_t v) override {
    calls.push_back("gain " + std::to_string(v));
    return true;
  }
};

using Calls = std::vector<std::string>;

class SoundEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfigState();
    // Entry 0 switches voices, 1 music and 2 effects; the tests turn them off one at a time.
    GameSettings[0] = GameSettings[1] = GameSettings[2] = 1;
    SetMusicPlayer(&player);
    SetEffectOutput(&effects);
    // The file's content stands for its name, so the recorded effect shows which file played.
    for (const char* n : {"SE007", "SE1000", "SE102"}) WorkFolder::Write(std::string("sound/") + n + ".wav", std::string(n));
  }
  void TearDown() override {
    // The registered pointers lead to members of this fixture, so they are withdrawn before it is
    // destroyed; left in place they would dangle.
    SetMusicPlayer(nullptr);
    SetEffectOutput(nullptr);
    ResetConfigState();
  }
  TSoundFields Fields() {
    // The calls change the fixture's current numbers and names through this struct, so the next
    // Fields() carries on from them. The 0.5 is the music volume and the 1.0 the voice volume, as
    // the expected play requests show.
    return TSoundFields{noSound, &seStream, currentBGM, currentSE, currentVoice, sceneBgm, 0.5, 1.0};
  }

  WorkFolder work;
  RecordingPlayer player;
  RecordingEffects effects;
  TStgMemoryStream seStream{&SoundArchive, "sound\\"};
  uint8_t noSound = 0;
  int currentBGM = 0, currentSE = 0;
  std::string currentVoice;
  int16_t sceneBgm = 0;
};

}  // namespace

TEST_F(SoundEntryTest, EffectsByNumber) {
  DebugCapture capture;
  // Numbers are padded to three digits, so 7 becomes SE007 while 1000 stays SE1000. No stop is
  // sent here, as currentSE is still 0.
  SoundPlaySE(Fields(), 7, false);
  EXPECT_EQ(effects.calls, (Calls{"effect SE007 once"}));
  EXPECT_EQ(capture.Lines(), (Calls{"SE007.wav"}));
  EXPECT_EQ(currentSE, 7);

  effects.calls.clear();
  SoundPlaySE(Fields(), 1000, true);
  // The effect that plays is stopped before the buffer is refilled.
  EXPECT_EQ(effects.calls, (Calls{"stop effect", "effect SE1000 loop"}));
  EXPECT_EQ(currentSE, 1000);

  // No equality check: the same effect again plays again.
  effects.calls.clear();
  SoundPlaySE(Fields(), 1000, false);
  EXPECT_EQ(effects.calls, (Calls{"stop effect", "effect SE1000 once"}));

  // A missing file plays nothing but is recorded.
  effects.calls.clear();
  SoundPlaySE(Fields(), 5, false);
  EXPECT_EQ(effects.calls, (Calls{"stop effect"}));
  EXPECT_EQ(currentSE, 5);
  EXPECT_TRUE(capture.Contains("SE005.wav"));

  effects.calls.clear();
  SoundPlaySE(Fields(), 0, false);
  EXPECT_EQ(effects.calls, (Calls{"stop effect"}));
  EXPECT_EQ(currentSE, 0);
}

TEST_F(SoundEntryTest, EffectsOffOnlyStop) {
  GameSettings[2] = 0;
  DebugCapture capture;
  // With the switch off, a new effect is refused before it logs, stops or records anything; number
  // 0 still gets through to silence what plays.
  SoundPlaySE(Fields(), 102, false);
  EXPECT_TRUE(effects.calls.empty());
  EXPECT_EQ(currentSE, 0);
  EXPECT_TRUE(capture.Lines().empty());
  currentSE = 102;
  SoundPlaySE(Fields(), 0, false);
  EXPECT_EQ(effects.calls, (Calls{"stop effect"}));
  EXPECT_EQ(currentSE, 0);
}

TEST_F(SoundEntryTest, AnEffectThatCannotBePlayedIsLogged) {
  effects.playable = false;
  DebugCapture capture;
  SoundPlaySE(Fields(), 102, false);
  EXPECT_EQ(effects.calls, (Calls{"effect SE102 once"}));
  EXPECT_TRUE(capture.Contains("SE102.wav: not a sound"));
  EXPECT_EQ(currentSE, 102);
}

TEST_F(SoundEntryTest, MusicIsNotReopenedAndFollowsTheSwitch) {
  SoundPlayBGMEx(Fields(), 3, true);
  // The second call finds 3 already current and sends nothing, so the list holds one load. The
  // volume is set before the load, and no stop comes first because currentBGM began at 0.
  SoundPlayBGMEx(Fields(), 3, true);
  EXPECT_EQ(player.calls, (Calls{"volume 0 0.50", "load 0 BGM03.ogg", "play 0 loop 0.50"}));
  EXPECT_EQ(currentBGM, 3);
  EXPECT_EQ(sceneBgm, 3);

  player.calls.clear();
  SoundPlayBGMEx(Fields(), 12, false);
  EXPECT_EQ(player.calls, (Calls{"stop 0", "volume 0 0.50", "load 0 BGM12.ogg", "play 0 once 0.50"}));

  player.calls.clear();
  GameSettings[1] = 0;
  SoundPlayBGMEx(Fields(), 3, true);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_EQ(sceneBgm, 12);
  EXPECT_EQ(currentBGM, 12);
  // Stopping works with music off, and leaves the scene's number for a later restart.
  SoundPlayBGMEx(Fields(), 0, true);
  EXPECT_EQ(player.calls, (Calls{"stop 0"}));
  EXPECT_EQ(currentBGM, 0);
  EXPECT_EQ(sceneBgm, 12);
}

TEST_F(SoundEntryTest, MissingOrDamagedMusicIsRecordedAnyway) {
  player.found = false;
  SoundPlayBGMEx(Fields(), 7, true);
  EXPECT_EQ(player.calls, (Calls{"volume 0 0.50", "load 0 BGM07.ogg"}));
  EXPECT_EQ(currentBGM, 7);

  player.calls.clear();
  player.damaged = true;
  DebugCapture capture;
  // The exception is caught inside the entry point and turned into a log line. The stop at the
  // head of the list answers to number 7, which was recorded though it never played.
  EXPECT_NO_THROW(SoundPlayBGMEx(Fields(), 1, true));
  EXPECT_EQ(currentBGM, 1);
  EXPECT_TRUE(capture.Contains("BGM01.ogg"));
  SoundPlayBGMEx(Fields(), 1, true);  // not tried again on the next frame
  EXPECT_EQ(player.calls, (Calls{"stop 0", "volume 0 0.50", "load 0 BGM01.ogg"}));
}

// Each case starts with no current voice and plays its calls in order on slot 2. A name that is
// already current sends nothing, while an empty one stops and clears the record, which is why v1
// loads twice in that case.
TEST_F(SoundEntryTest, Voices) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> calls;
    Calls requests;
    std::string current;
  };
  const Case cases[] = {
      {"plays once", {{"v001", false}}, {"load 2 v001.ogg", "play 2 once 1.00"}, "v001"},
      {"loop in the name, any case", {{"v_loop1", false}}, {"load 2 v_loop1.ogg", "play 2 loop 1.00"}, "v_loop1"},
      {"the same voice twice", {{"v1", false}, {"v1", false}}, {"load 2 v1.ogg", "play 2 once 1.00"}, "v1"},
      {"a new voice stops the old",
       {{"v1", false}, {"v2", true}},
       {"load 2 v1.ogg", "play 2 once 1.00", "stop 2", "load 2 v2.ogg", "play 2 loop 1.00"},
       "v2"},
      {"empty stops", {{"v1", false}, {"", false}, {"v1", false}},
       {"load 2 v1.ogg", "play 2 once 1.00", "stop 2", "load 2 v1.ogg", "play 2 once 1.00"}, "v1"},
      {"a name leaving the folder", {{"..\\..\\x", false}}, {}, "..\\..\\x"},
      {"a slash", {{"a/b", false}}, {}, "a/b"},
      // "ソ" ends in the byte of "\", which is no separator there.
      {"trail byte", {{"ソ", false}}, {"load 2 ソ.ogg", "play 2 once 1.00"}, "ソ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.calls.clear();
    currentVoice.clear();
    for (const auto& [name, loop] : c.calls) SoundPlayVoice(Fields(), name, loop);
    EXPECT_EQ(player.calls, c.requests);
    EXPECT_EQ(currentVoice, c.current);
  }
}

TEST_F(SoundEntryTest, VoicesOffStillStopAndMissingVoicesAreRecorded) {
  GameSettings[0] = 0;
  currentVoice = "v1";
  DebugCapture capture;
  // With voices off the name is still logged, unlike an effect with its switch off, but no request
  // is sent and the record stays at v1.
  SoundPlayVoice(Fields(), "v2", false);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_EQ(currentVoice, "v1");
  SoundPlayVoice(Fields(), "", false);
  EXPECT_EQ(player.calls, (Calls{"stop 2"}));
  EXPECT_EQ(currentVoice, "");
  EXPECT_EQ(capture.Lines(), (Calls{"v2.ogg", ".ogg"}));

  GameSettings[0] = 1;
  player.calls.clear();
  player.found = false;
  SoundPlayVoice(Fields(), "v3", false);
  EXPECT_EQ(player.calls, (Calls{"load 2 v3.ogg"}));
  EXPECT_EQ(currentVoice, "v3");
}

TEST_F(SoundEntryTest, NoSoundMeansNoRequestAndNoDebugLine) {
  noSound = 1;
  DebugCapture capture;
  SoundPlaySE(Fields(), 102, false);
  // The flag silences stops as well: number 0 and an empty voice name send nothing here, although
  // they get past the per-kind switches.
  SoundPlaySE(Fields(), 0, false);
  SoundPlayBGMEx(Fields(), 3, true);
  SoundPlayBGMEx(Fields(), 0, true);
  SoundPlayVoice(Fields(), "v1", false);
  SoundPlayVoice(Fields(), "", false);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_TRUE(effects.calls.empty());
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(currentSE + currentBGM + sceneBgm, 0);
}

TEST_F(SoundEntryTest, MasterVolumeGoesToTheOutputGain) {
  EXPECT_TRUE(SoundSetSystemVolume(0x8000FFFFu));
  EXPECT_EQ(effects.calls, (Calls{"gain " + std::to_string(0x8000FFFFu)}));
}
