/*
 * WAV images built in memory go through DecodeWav or PlayEffect, and what would be heard is read
 * back by calling RenderAudio directly, so the checks can compare exact samples. The decoder tests
 * need no device; the effect and gain tests share a fixture that forces one present and puts the
 * shared audio state back afterwards. The ring tests step an AudioStream by hand: Pull moves the
 * play position and ServiceOnce then delivers the refill callbacks. The last test lets the
 * stream's own thread do that and waits for it.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/wav.h"

namespace {

using platform::AudioStream;

// A RIFF WAVE image: 16 or 8 bit PCM, the samples given (interleaved).
std::vector<uint8_t> MakeWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int>& samples,
                             uint16_t format = 1) {
  std::vector<uint8_t> w;
  // RIFF numbers are little-endian, so the low byte goes first whatever the host's order.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
  uint32_t dataBytes = uint32_t(samples.size() * (bits / 8));
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: "WAVE", the fmt header and its 16 bytes, the
  // data header and the samples. Four 16-bit samples give 36 + 8 = 44.
  put32(4 + 8 + 16 + 8 + dataBytes);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(format);
  put16(channels);
  put32(rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  put32(rate * channels * bits / 8);
  put16(uint16_t(channels * bits / 8));
  put16(bits);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put32(dataBytes);
  for (int s : samples) {
    // 8-bit WAV samples are unsigned with silence at 128, so -2 is stored as 126.
    if (bits == 8) w.push_back(uint8_t(s + 128));
    else put16(uint16_t(int16_t(s)));
  }
  return w;
}

std::vector<int16_t> Render(size_t frames) {
  // The 0x5555 fill makes samples that RenderAudio leaves unwritten fail a comparison instead of
  // passing as silence. A frame is two 16-bit samples, 4 bytes.
  std::vector<int16_t> out(frames * 2, 0x5555);
  platform::RenderAudio(reinterpret_cast<uint8_t*>(out.data()), frames * 4);
  return out;
}

class VirtualDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to precede OpenAudio, which goes by the forced answer; this lets the tests run on a
    // machine without sound.
    platform::ForceAudioDevice(true);
    ASSERT_TRUE(platform::OpenAudio());
    platform::SetMasterGain(0xFFFFFFFFu);
  }
  // Effect, gain and forced device outlast a test, so they are reset here; nullopt withdraws the
  // forced answer.
  void TearDown() override {
    platform::StopEffect();
    platform::SetMasterGain(0xFFFFFFFFu);
    platform::ForceAudioDevice(std::nullopt);
  }
};

TEST(Wav, ParsesAndConverts) {
  std::vector<int16_t> f;
  auto st = MakeWav(2, 44100, 16, {100, -200, 300, -400});
  ASSERT_TRUE(platform::DecodeWav(st.data(), st.size(), f));
  EXPECT_EQ(f, (std::vector<int16_t>{100, -200, 300, -400}));

  // 1 is stored as 129 and decodes to (129 - 128) * 256 = 256; the single channel is copied to
  // left and right.
  auto mono8 = MakeWav(1, 44100, 8, {1, -2});
  ASSERT_TRUE(platform::DecodeWav(mono8.data(), mono8.size(), f));
  EXPECT_EQ(f, (std::vector<int16_t>{256, 256, -512, -512}));

  // Half rate: twice the frames, interpolated between neighbours.
  auto half = MakeWav(1, 22050, 16, {0, 1000, 2000});
  ASSERT_TRUE(platform::DecodeWav(half.data(), half.size(), f));
  // Three mono frames become six stereo ones, 12 values. Frame 1 lies midway between 0 and 1000,
  // hence 500 at index 2; frame 5 has no right neighbour and repeats 2000 at index 10.
  ASSERT_EQ(f.size(), 12u);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[2], 500);
  EXPECT_EQ(f[4], 1000);
  EXPECT_EQ(f[8], 2000);
  EXPECT_EQ(f[10], 2000);
}

TEST(Wav, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"not riff", std::vector<uint8_t>(64, 'x')},
      {"adpcm", MakeWav(1, 44100, 16, {1, 2}, 2)},
      {"24 bit", MakeWav(1, 44100, 24, {})},
      {"three channels", MakeWav(3, 44100, 16, {1, 2, 3})},
      {"rate 0", MakeWav(1, 0, 16, {1})},
      {"header only", std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
  };
  for (auto& c : cases) {
    // Starts with one element, so the check below shows that a refused file also clears the
    // output.
    std::vector<int16_t> f{1};
    EXPECT_FALSE(platform::DecodeWav(c.file.data(), c.file.size(), f)) << c.what;
    EXPECT_TRUE(f.empty()) << c.what;
  }
  // A data chunk longer than the file is cut to whole frames present.
  auto cut = MakeWav(2, 44100, 16, {1, 2, 3, 4});
  // Five of the eight sample bytes remain: one whole frame, 1 and 2, and a stray byte that is
  // dropped.
  cut.resize(cut.size() - 3);
  std::vector<int16_t> f;
  ASSERT_TRUE(platform::DecodeWav(cut.data(), cut.size(), f));
  EXPECT_EQ(f, (std::vector<int16_t>{1, 2}));
}

TEST_F(VirtualDevice, EffectPlaysOnceOrLoopedAndANewOneCutsTheOld) {
  auto a = MakeWav(2, 44100, 16, {1000, 2000, 3000, 4000});
  ASSERT_TRUE(platform::PlayEffect(a.data(), a.size(), false));
  EXPECT_TRUE(platform::EffectPlaying());
  // The effect has two frames, so the third is silence, and the playing state ends within this
  // same render.
  EXPECT_EQ(Render(3), (std::vector<int16_t>{1000, 2000, 3000, 4000, 0, 0}));
  EXPECT_FALSE(platform::EffectPlaying());
  EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0}));

  ASSERT_TRUE(platform::PlayEffect(a.data(), a.size(), true));
  EXPECT_EQ(Render(3), (std::vector<int16_t>{1000, 2000, 3000, 4000, 1000, 2000}));
  auto b = MakeWav(1, 44100, 16, {-7});
  // Started while the loop still plays: its one frame is followed by silence, not by samples of
  // the old effect.
  ASSERT_TRUE(platform::PlayEffect(b.data(), b.size(), false));
  EXPECT_EQ(Render(2), (std::vector<int16_t>{-7, -7, 0, 0}));

  // An invalid file plays nothing and silences what played.
  ASSERT_TRUE(platform::PlayEffect(a.data(), a.size(), true));
  std::vector<uint8_t> junk(100, 7);
  EXPECT_FALSE(platform::PlayEffect(junk.data(), junk.size(), true));
  EXPECT_FALSE(platform::EffectPlaying());
  EXPECT_EQ(Render(2), (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST_F(VirtualDevice, MasterGainScalesEachChannelAndClipsAfterTheSum) {
  auto tone = MakeWav(2, 44100, 16, {10000, -10000});
  struct Case {
    // The low 16 bits scale the left channel and the high 16 the right, each over 65535: 10000 *
    // 32768 / 65535 is cut to 5000.
    uint32_t gain;
    int16_t left, right;
  } cases[] = {
      {0xFFFFFFFFu, 10000, -10000},
      {0x0000FFFFu, 10000, 0},
      {0xFFFF0000u, 0, -10000},
      {0x80008000u, 5000, -5000},  // 32768 / 65535
      {0, 0, 0},
  };
  for (auto& c : cases) {
    platform::SetMasterGain(c.gain);
    ASSERT_TRUE(platform::PlayEffect(tone.data(), tone.size(), true));
    auto out = Render(1);
    EXPECT_EQ(out[0], c.left) << std::hex << c.gain;
    EXPECT_EQ(out[1], c.right) << std::hex << c.gain;
  }
  // Ring and effect add, clip to 16 bits, then the gain applies.
  platform::SetMasterGain(0xFFFFFFFFu);
  // 64 bytes are 32 samples, so the write below fills the ring exactly and every frame mixes in
  // 30000 on both sides.
  AudioStream ring(64, false);
  std::vector<int16_t> loud(32, 30000);
  ring.WriteAt(0, loud.data(), 64);
  ring.PlayLooped();
  platform::AttachAudioStream(&ring);
  auto hot = MakeWav(2, 44100, 16, {30000, -30000});
  ASSERT_TRUE(platform::PlayEffect(hot.data(), hot.size(), true));
  auto out = Render(1);
  // Left is 30000 + 30000 = 60000, clipped to 32767; right cancels to 0.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], 0);
  platform::SetMasterGain(0x7FFF7FFFu);
  out = Render(1);
  // Clipping first gives 16383. Scaling the unclipped 60000 would give 29999, so this value pins
  // the order.
  EXPECT_EQ(out[0], 32767 * 32767 / 65535);
  // The ring is a local whose address was handed over, so it is detached before it goes out of
  // scope.
  platform::AttachAudioStream(nullptr);
}

TEST(AudioDevice, ForcedAbsentDeviceRefusesEverything) {
  platform::ForceAudioDevice(false);
  EXPECT_FALSE(platform::OpenAudio());
  EXPECT_FALSE(platform::AudioDeviceAvailable());
  auto a = MakeWav(2, 44100, 16, {1, 2});
  // The file is valid, so only the absent device can cause the refusal.
  EXPECT_FALSE(platform::PlayEffect(a.data(), a.size(), false));
  EXPECT_FALSE(platform::EffectPlaying());
  platform::ForceAudioDevice(std::nullopt);
}

TEST(AudioDevice, RealDeviceOpensAndClosesUnderTheDummyDriver) {
  platform::ForceAudioDevice(std::nullopt);
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!platform::OpenAudio()) GTEST_SKIP() << "no audio driver";
  EXPECT_TRUE(platform::AudioOpened());
  platform::CloseAudio();
  EXPECT_FALSE(platform::AudioOpened());
}

// ---- The ring ----

struct Refill {
  // The arguments of one refill callback, in bytes; the defaulted comparison lets whole lists be
  // compared.
  uint32_t offset, size;
  bool operator==(const Refill&) const = default;
};

class Ring : public ::testing::Test {
 protected:
  static constexpr uint32_t Size = 1024;
  AudioStream ring{Size, false};
  std::vector<Refill> refills;
  void SetUp() override {
    ring.SetOnNeedData([this](uint32_t o, uint32_t s) { refills.push_back({o, s}); });
  }
  // In device-sized chunks, far smaller than a half, as the real device asks.
  void Pull(uint32_t bytes) {
    std::vector<uint8_t> out(64);
    for (uint32_t done = 0; done < bytes; done += 64) ring.Pull(out.data(), 64);
  }
  void Drain() {
    // Goes on until ServiceOnce reports nothing more to do, so refills is complete when a test
    // reads it.
    while (ring.ServiceOnce(0)) {
    }
  }
};

TEST_F(Ring, RefillsAlternateAndARepeatedStartRefillsNothing) {
  ring.PlayLooped();
  Drain();
  // Starting counts as a start event at position 0 and refills the second half. Crossing the
  // middle then refills the first, so each refill goes to the half that is not being played.
  EXPECT_EQ(refills, (std::vector<Refill>{{512, 512}}));
  Pull(512);  // crosses the middle
  Drain();
  Pull(512);  // wraps
  Drain();
  EXPECT_EQ(refills, (std::vector<Refill>{{512, 512}, {0, 512}, {512, 512}}));
  // The play position is back at 0 here, so it is the missing middle event alone that drops this
  // start.
  ring.Signal(0);  // a second start event with no middle between
  Drain();
  EXPECT_EQ(refills.size(), 3u);
  // A stop re-arms; the following middle event then refills nothing.
  ring.Signal(2);
  Drain();
  EXPECT_TRUE(ring.Armed());
  // Leaves the play position at 512, which the late start event below relies on.
  Pull(512);
  Drain();
  EXPECT_EQ(refills.size(), 3u);
  // A late start event (write position already in the second half) is ignored.
  ring.Signal(0);
  Drain();
  EXPECT_EQ(refills.size(), 3u);
}

TEST_F(Ring, PullCopiesAtThePlayPositionAndWriteAtWraps) {
  std::vector<uint8_t> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i + 1);
  // 100 bytes fit before the end and 200 wrap to the front. So offset 0 holds the 101st byte,
  // offset 199 the 300th (300 & 0xFF = 44), and offset 200 is still 0.
  ring.WriteAt(Size - 100, data.data(), 300);
  ring.PlayLooped();
  std::vector<uint8_t> out(Size);
  ring.Pull(out.data(), Size);
  EXPECT_EQ(out[0], 101);
  EXPECT_EQ(out[199], 300 & 0xFF);
  EXPECT_EQ(out[200], 0);
  EXPECT_EQ(out[Size - 100], 1);
  EXPECT_EQ(out[Size - 1], 100);
  uint32_t play, write;
  ring.GetCurrentPosition(play, write);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, 0u);
  ring.Stop();
  // Filled with 9 to show that a stopped ring writes silence instead of leaving the buffer alone.
  out.assign(8, 9);
  ring.Pull(out.data(), 8);
  EXPECT_EQ(out, std::vector<uint8_t>(8, 0));
}

TEST(RingThread, TheNotifyThreadRefillsAfterACrossing) {
  AudioStream ring(1024, true);
  std::mutex m;
  std::condition_variable cv;
  int calls = 0;
  ring.SetOnNeedData([&](uint32_t, uint32_t) {
    std::lock_guard lock(m);
    ++calls;
    cv.notify_all();
  });
  ring.PlayLooped();
  // The callback may already have run by now; wait_for tests the count before it sleeps, so an
  // early notification is not lost. The ten seconds are only an upper limit.
  std::unique_lock lock(m);
  EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return calls >= 1; }));
}

}  // namespace
