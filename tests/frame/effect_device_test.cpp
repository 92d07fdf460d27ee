// One effect end to end: the entry point, the effect voice, the master gain and a real SDL device,
// the "disk" driver, which writes what it would play into a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "frame/config.h"
#include "frame/sound_entry.h"
#include "frame/storage.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "work_folder.h"

namespace {

// A loud 16-bit stereo square wave, 0.1 s at 44100 Hz.
std::vector<uint8_t> ToneWav() {
  std::vector<uint8_t> w;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
  const uint32_t frames = 4410, bytes = frames * 4;
  for (char c : std::string("RIFF")) w.push_back(uint8_t(c));
  put32(36 + bytes);
  for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
  put32(16);
  put16(1);
  put16(2);
  put32(44100);
  put32(44100 * 4);
  put16(4);
  put16(16);
  for (char c : std::string("data")) w.push_back(uint8_t(c));
  put32(bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t s = (i / 50) % 2 ? 12000 : -12000;
    put16(uint16_t(s));
    put16(uint16_t(s));
  }
  return w;
}

// Waits (real time, bounded) until the device has written at least bytes.
bool WaitForOutput(const std::filesystem::path& file, uintmax_t bytes) {
  for (int i = 0; i < 2000; ++i) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) >= bytes) return true;
    platform::SleepMs(5);
  }
  return false;
}

// count bytes of samples from fromByte on, read in one go: the device keeps writing meanwhile, so
// the file is never read to its end.
std::vector<int16_t> Samples(const std::filesystem::path& file, size_t fromByte, size_t count) {
  std::ifstream f(file, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(fromByte & ~size_t{3}));
  std::vector<int16_t> s(count / 2);
  f.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
  s.resize(static_cast<size_t>(f.gcount()) / 2);
  return s;
}

}  // namespace

TEST(EffectOnTheDevice, SoundsAndFallsSilentAtMasterGainZero) {
  WorkFolder work;
  const auto out = work.Path() / "out.raw";
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string previousDriver = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // About 4096 bytes every 5 ms: fast enough for a short test, slow enough for a slow build.
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  // Whatever fails below, the device stops writing before the folder goes, and later tests get
  // the driver they had.
  struct CloseAtEnd {
    std::string driver;
    ~CloseAtEnd() {
      platform::CloseAudio();
      platform::SetMasterGain(0xFFFFFFFFu);
      if (driver.empty()) {
        unsetenv("SDL_AUDIODRIVER");
      } else {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
      }
      unsetenv("SDL_DISKAUDIOFILE");
      unsetenv("SDL_DISKAUDIODELAY");
    }
  } closeAtEnd{previousDriver};
  platform::ForceAudioDevice(std::nullopt);
  if (!platform::OpenAudio()) GTEST_SKIP() << "SDL has no disk audio driver here";

  WorkFolder::Write("sound/SE102.wav", ToneWav());
  ResetConfigState();
  GameSettings[2] = 1;
  TStgMemoryStream seStream(&SoundArchive, "sound\\");
  uint8_t noSound = 0;
  int bgm = 0, se = 0;
  std::string voice;
  int16_t sceneBgm = 0;
  TSoundFields f{noSound, &seStream, bgm, se, voice, sceneBgm, 0.5, 1.0};

  SoundSetSystemVolume(0xFFFFFFFFu);
  SoundPlaySE(f, 102, true);
  ASSERT_TRUE(WaitForOutput(out, 256 * 1024));
  const auto loud = Samples(out, 0, 256 * 1024);
  int nonSilent = 0;
  for (int16_t s : loud) nonSilent += s != 0;
  EXPECT_GT(nonSilent, 10000);

  const uintmax_t before = std::filesystem::file_size(out);
  SoundSetSystemVolume(0);
  // Past the blocks that may already have been under way when the gain changed.
  // The file is written through a buffer of its own, so allow for that too.
  const uintmax_t settled = before + 8 * platform::AudioDeviceFrames * platform::AudioFrameBytes;
  ASSERT_TRUE(WaitForOutput(out, settled + 64 * 1024));
  platform::CloseAudio();
  const auto quiet = Samples(out, settled, 64 * 1024);
  ASSERT_GT(quiet.size(), 30000u);
  int stillSounding = 0;
  for (int16_t s : quiet) stillSounding += s != 0;
  EXPECT_EQ(stillSounding, 0);

  ResetConfigState();
}
