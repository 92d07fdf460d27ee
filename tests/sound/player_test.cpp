/*
 * Exercises the sound path at byte level, from mixing sample halves up to the player that loads
 * files and the device layer beneath it. Expected mixes come from a second decoder fed the same
 * tone and advanced in step with the mixer, so the two must agree byte for byte. The player tests
 * run in a temporary working folder with a loose file and an archive, and tell the sources apart
 * by a comment embedded in each tone. A device is forced present or absent through a process-wide
 * override, which each test that sets it must also lift.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frame/debug_log.h"
#include "frame/storage.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound_fixtures.h"
#include "tools/nsrpack/nsr_writer.h"

using namespace sound_test;

namespace {

// Half of the 163840-byte buffers used below. In 16-bit stereo that is 20480 frames, about 0.46 s
// at 44100 Hz; the tone lengths in these tests are chosen against it.
constexpr int Half = 81920;

// Repeats one frame of samples as little-endian bytes. The cast to uint16_t before the shift keeps
// the two's complement bits of negatives: -32767 is 0x8001 and becomes 01 80.
std::vector<uint8_t> Frames(std::initializer_list<int16_t> samples, int frames) {
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; ++f)
    for (int16_t s : samples) {
      out.push_back(uint8_t(s));
      out.push_back(uint8_t(uint16_t(s) >> 8));
    }
  return out;
}

}  // namespace

// The range is symmetric, so -32768 never comes out. Even a lone source is clipped: -32768 turns
// into -32767, while -4321 passes unchanged.
TEST(Mixer, SumsAndClipsToThe16BitRangeLessOne) {
  struct Case {
    std::vector<std::vector<int16_t>> sources;  // per source: left, right
    int16_t left, right;
  } cases[] = {
      {{{20000, -20000}, {20000, -20000}}, 32767, -32767},
      {{{32767, -32768}, {32767, -32768}}, 32767, -32767},
      {{{-32768, 0}}, -32767, 0},
      {{{100, -50}, {-50, 100}}, 50, 50},
      {{{1234, -4321}}, 1234, -4321},
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<uint8_t>> halves;
    std::vector<const uint8_t*> ptrs;
    for (const auto& s : c.sources) halves.push_back(Frames({s[0], s[1]}, 4));
    // Pointers are taken in a second loop, once halves has stopped growing.
    for (const auto& h : halves) ptrs.push_back(h.data());
    // The 0x55 filling proves that the output is overwritten: with no sources at all the 16 bytes
    // must still come out as zeros.
    std::vector<uint8_t> out(16, 0x55);
    TOggPlayer::MixHalves(out.data(), 16, ptrs.data(), int(ptrs.size()));
    EXPECT_EQ(out, Frames({c.left, c.right}, 4));
  }
}

// Putting a decoder into a second slot moves it, so slot 0 is empty after the second SetSlot.
// Otherwise one MixNext could advance the same decoder twice.
TEST(Mixer, ADecoderSitsInOneSlotAndMusicAloneIsTheDecodersOutput) {
  LoadDecoder();
  TOggPlayer mixer(163840, 4);
  TOggData a(163840), b(163840), ref(163840);
  mixer.SetSlot(0, &a);
  mixer.SetSlot(1, &a);
  EXPECT_EQ(mixer.Slot(0), nullptr);
  EXPECT_EQ(mixer.Slot(1), &a);
  mixer.SetSlot(0, &b);
  mixer.ClearSlot(1);
  EXPECT_EQ(mixer.Slot(1), nullptr);
  EXPECT_EQ(mixer.Slot(0), &b);
  mixer.SetSlot(9, &a);  // out of range: ignored
  mixer.SetSlot(-1, &a);

  // No playing decoder: silence.
  mixer.MixNext();
  EXPECT_EQ(std::vector<uint8_t>(mixer.CurrentHalf(), mixer.CurrentHalf() + Half), std::vector<uint8_t>(Half, 0));

  // One second is 176400 bytes, more than the two halves (163840) compared below, so the tone does
  // not run out during the comparison.
  auto ogg = ToneOgg(1.0, 44100, 2, 440, 15000);
  ASSERT_TRUE(b.Open(Stream(ogg)));
  ASSERT_TRUE(ref.Open(Stream(ogg)));
  // b is started through its slot and ref directly. From here each MixNext must be paired with one
  // DecodeNext, or the two drift a half apart.
  mixer.StartSlot(0, false);
  ref.Start(false);
  for (int i = 0; i < 2; ++i) {
    mixer.MixNext();
    ref.DecodeNext();
    EXPECT_EQ(std::vector<uint8_t>(mixer.CurrentHalf(), mixer.CurrentHalf() + Half),
              std::vector<uint8_t>(ref.CurrentHalf(), ref.CurrentHalf() + Half));
  }
}

class PlayerTest : public ::testing::Test {
 protected:
  std::filesystem::path dir, saved;
  TStorage archive;
  std::vector<uint8_t> toneA = ToneOgg(0.6, 44100, 2, 440, 12000, {"TONE=A"});
  std::vector<uint8_t> toneB = ToneOgg(0.6, 44100, 2, 660, 12000, {"TONE=B"});
  std::vector<uint8_t> voice = ToneOgg(0.3, 44100, 1, 880, 6000, {"TONE=V"});

  void SetUp() override {
    LoadDecoder();
    platform::ForceAudioDevice(false);
    saved = std::filesystem::current_path();
    // The process id keeps test processes running at the same time out of each other's folders;
    // remove_all then clears what an earlier run with the same id may have left.
    dir = std::filesystem::temp_directory_path() / ("vortan_player_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Sound");
    // Load is given bare file names, so the loose Sound folder is found relative to the working
    // directory. TearDown goes back before it deletes the folder.
    std::filesystem::current_path(dir);
    platform::WriteFileAtomic(dir / "Sound" / "bgm01.ogg", toneB.data(), toneB.size());
    auto image = nsr::BuildArchive({{"BGM01.ogg", toneA}, {"BGM02.ogg", toneA}, {"hello.ogg", voice},
                                    {"BAD.ogg", std::vector<uint8_t>(400, 9)}});
    platform::WriteFileAtomic(dir / "Sound.nsr", image.data(), image.size());
    archive.Open(dir / "Sound.nsr");
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(dir);
    platform::ForceAudioDevice(std::nullopt);
  }
  static std::string Tone(TOggData& d) { return d.Comments.empty() ? "" : d.Comments[0]; }
};

TEST_F(PlayerTest, LoadTakesTheLooseFileFirstThenTheArchive) {
  TDDSD ddsd;
  EXPECT_FALSE(ddsd.Initialize());
  TOVPlayer player(&ddsd, 0);
  player.Storage = &archive;
  ASSERT_TRUE(player.Load(0, "BGM01.ogg"));
  EXPECT_EQ(Tone(*player.Streams[0]), "TONE=B");
  EXPECT_EQ(player.Mixer->Slot(0), player.Streams[0].get());
  ASSERT_TRUE(player.Load(0, "bgm02.OGG"));
  // Started here so that the failed load can be shown to leave the looped playback running as well
  // as the stream in place.
  EXPECT_EQ(Tone(*player.Streams[0]), "TONE=A");
  // Neither loose nor in the archive: false, and the slot keeps its stream.
  player.Play(0, true, 1.0);
  EXPECT_FALSE(player.Load(0, "BGM09.ogg"));
  EXPECT_EQ(Tone(*player.Streams[0]), "TONE=A");
  EXPECT_EQ(player.Streams[0]->PlayState(), opsPlayLooped);
  // Names that would leave the folder are refused, with a debug line.
  DebugCapture log;
  EXPECT_FALSE(player.Load(2, "..\\Sound.nsr"));
  EXPECT_FALSE(player.Load(2, "/etc/passwd"));
  EXPECT_FALSE(player.Load(2, ""));
  EXPECT_FALSE(player.Load(7, "BGM01.ogg"));
  EXPECT_TRUE(log.Contains("refused"));
  // A damaged file raises the decoder's error.
  EXPECT_THROW(player.Load(0, "BAD.ogg"), EOggError);
}

// Drives the player by hand, without a device: NeedData is called directly, as a notification
// would, with offsets Half, 0, Half, 0.
TEST_F(PlayerTest, HalvesAlternateAndAStoppedVoiceLeavesTheMix) {
  TDDSD ddsd;
  ddsd.Initialize();
  TOVPlayer player(&ddsd, 0);
  player.Storage = &archive;
  ASSERT_TRUE(player.Load(0, "BGM02.ogg"));
  ASSERT_TRUE(player.Load(2, "hello.ogg"));
  // The music has to loop: 0.6 s is 26460 frames, while the four halves below need 81920.
  player.Play(0, true, 1.0);
  player.Play(2, false, 1.0);
  EXPECT_EQ(player.Streams[2]->ReportedPlayState(), opsPlayOnce);
  uint8_t* prev = nullptr;
  for (int i = 0; i < 4; ++i) {
    player.NeedData(player.Wave.get(), nullptr, i % 2 ? 0 : Half, Half);
    uint8_t* half = player.Mixer->CurrentHalf();
    EXPECT_NE(half, prev);
    prev = half;
    int nonZero = 0;
    // Counts over all 40960 samples of the half, both channels. More than a quarter must be
    // non-zero, which tolerates zero crossings but not a half that was left silent.
    for (int s = 0; s < Half / 2; ++s) nonZero += At(half, size_t(s)) != 0;
    EXPECT_GT(nonZero, Half / 8) << i;
  }
  // The 0.3 s voice ended in the first half; it reported 2 until the next block began.
  EXPECT_EQ(player.Streams[2]->ReportedPlayState(), opsStopped);

  // Music and voice, then the voice stopped: from the next half on, the mix is the music's.
  TOggData music(163840);
  ASSERT_TRUE(music.Open(Stream(toneA)));
  ASSERT_TRUE(player.Load(0, "BGM02.ogg"));
  ASSERT_TRUE(player.Load(2, "hello.ogg"));
  player.Play(0, true, 1.0);
  // Looped this time, because the 0.3 s voice would otherwise end within the first half by itself
  // and the effect of Stop could not be seen.
  player.Play(2, true, 1.0);
  music.Start(true);
  player.Mixer->MixNext();
  music.DecodeNext();
  EXPECT_NE(std::vector<uint8_t>(player.Mixer->CurrentHalf(), player.Mixer->CurrentHalf() + Half),
            std::vector<uint8_t>(music.CurrentHalf(), music.CurrentHalf() + Half));
  // Stop also rewinds, hence the position of 0. The music must not lose or repeat a half through
  // it, which the lockstep comparison after the next MixNext checks.
  player.Stop(2);
  EXPECT_EQ(player.Streams[2]->PlayState(), opsStopped);
  EXPECT_NEAR(player.Streams[2]->TimeTell(), 0, 1e-9);
  player.Mixer->MixNext();
  music.DecodeNext();
  EXPECT_EQ(std::vector<uint8_t>(player.Mixer->CurrentHalf(), player.Mixer->CurrentHalf() + Half),
            std::vector<uint8_t>(music.CurrentHalf(), music.CurrentHalf() + Half));
}

// Initialize returning false is a usable state: channels are still handed out, a wave simply has
// no stream, and binding, playing, writing and stopping must all get by without one.
TEST(DDSD, WithoutADeviceEverythingExistsAndDoesNothing) {
  platform::ForceAudioDevice(false);
  TDDSD ddsd;
  EXPECT_FALSE(ddsd.Initialize());
  EXPECT_FALSE(ddsd.Initialized());
  TDDSDWaveData wave(&ddsd, 44100, 16, true, 163840, false);
  EXPECT_EQ(wave.Stream(), nullptr);
  TDDSDChannel* ch = ddsd.GetChannel(0);
  ASSERT_NE(ch, nullptr);
  ch->SetWaveData(&wave);
  ch->PlayLooped();
  uint8_t data[16] = {};
  wave.WriteAt(0, data, sizeof data);
  ch->Stop();
  ch->SetWaveData(nullptr);
  platform::ForceAudioDevice(std::nullopt);
}

TEST(DDSD, ChannelBindingAndTheErrorRule) {
  platform::ForceAudioDevice(true);
  {
    // The inner block destroys the waves and then ddsd before the device override is lifted at the
    // end.
    TDDSD ddsd;
    ASSERT_TRUE(ddsd.Initialize());
    TDDSDWaveData a(&ddsd, 44100, 16, true, 1024, false), b(&ddsd, 44100, 16, true, 1024, false);
    TDDSDChannel* ch = ddsd.GetChannel(0);
    // Binding works both ways: the channel attaches the wave's stream to the device and the wave
    // records its channel. Rebinding must undo both for the old wave.
    ch->SetWaveData(&a);
    EXPECT_EQ(a.Channel, ch);
    EXPECT_EQ(platform::AttachedAudioStream(), a.Stream());
    ch->PlayLooped();
    EXPECT_TRUE(a.Stream()->Playing());
    ch->SetWaveData(&a);  // the same streaming wave: nothing changes
    EXPECT_TRUE(a.Stream()->Playing());
    ch->SetWaveData(&b);  // another: the first stops
    EXPECT_FALSE(a.Stream()->Playing());
    EXPECT_EQ(a.Channel, nullptr);
    EXPECT_EQ(platform::AttachedAudioStream(), b.Stream());
    ch->SetWaveData(nullptr);
    EXPECT_EQ(platform::AttachedAudioStream(), nullptr);

    // The debug option decides what an invalid channel number does: throw, return null when it is
    // 0, or end the process. Valid numbers are 0 to 7, so 8 and -1 are the nearest misses.
    ddsd.SetDebugOption(dsoExceptOnError);
    DebugCapture log;
    EXPECT_THROW(ddsd.GetChannel(8), EDDSD);
    EXPECT_THROW(ddsd.GetChannel(-1), EDDSD);
    EXPECT_TRUE(log.Contains("チャンネル番号8は無効です、0～7の範囲で指定してください"));
    ddsd.SetDebugOption(0);
    EXPECT_EQ(ddsd.GetChannel(8), nullptr);
    ddsd.SetDebugOption(dsoHaltOnError);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end this test
    // run.
    EXPECT_EXIT(ddsd.GetChannel(8), ::testing::ExitedWithCode(1), "");
  }
  platform::ForceAudioDevice(std::nullopt);
}
