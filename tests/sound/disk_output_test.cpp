// The whole chain on SDL's "disk" audio driver: device callback -> ring events -> notify thread ->
// mixer -> decoder -> ring -> the output file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound_fixtures.h"

using namespace sound_test;

namespace {
// Polls until done() or about ten seconds have passed (a bound, not a timing assertion).
template <typename F>
bool WaitFor(F done) {
  for (int i = 0; i < 1000 && !done(); ++i) platform::SleepMs(10);
  // Asked once more after the last sleep, so done() must be free of side effects.
  return done();
}
}  // namespace

TEST(DiskOutput, TheMusicReachesTheOutputAndMasterGainZeroSilencesIt) {
  LoadDecoder();
  auto file = std::filesystem::temp_directory_path() / ("vortan_disk_" + std::to_string(getpid()) + ".raw");
  // Copied into a string because setenv can invalidate the pointer getenv returned.
  std::string oldDriver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  platform::ForceAudioDevice(std::nullopt);
  auto ogg = ToneOgg(1.0, 44100, 2, 440, 12000);
  TOggData ref(163840);
  ASSERT_TRUE(ref.Open(Stream(ogg)));
  ref.Start(true);
  ref.DecodeNext();
  // 1000 frames from frame 1000 on, decoded apart from the device. They lie inside the tone, so
  // silence in the output cannot match them.
  std::vector<uint8_t> first(ref.CurrentHalf() + 4000, ref.CurrentHalf() + 8000);

  std::atomic<int> loud{0}, silentAfterGain{0};
  std::atomic<bool> gainOff{false};
  {
    TDDSD ddsd;
    if (!ddsd.Initialize()) {
      setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
      GTEST_SKIP() << "no disk audio driver";
    }
    // Runs on the audio side while the test thread polls, hence the atomics. A buffer with one
    // nonzero byte is loud; once gainOff is set, buffers of zeros alone are counted.
    platform::SetAudioTap([&](const uint8_t* data, size_t bytes) {
      bool any = std::any_of(data, data + bytes, [](uint8_t b) { return b != 0; });
      if (gainOff.load()) {
        if (!any) silentAfterGain.fetch_add(1);
      } else if (any) {
        loud.fetch_add(1);
      }
    });
    TOVPlayer player(&ddsd, 0);
    player.OpenStream(0, Stream(ogg));
    // Looped, so the one-second tone does not run out and leave silence that would pass for the
    // effect of the gain.
    player.Play(0, true, 1.0);
    EXPECT_TRUE(WaitFor([&] { return loud.load() >= 30; }));
    // The gain drops before the flag is set; the other way round, a silent buffer from before the
    // change could be counted.
    platform::SetMasterGain(0);
    gainOff.store(true);
    EXPECT_TRUE(WaitFor([&] { return silentAfterGain.load() >= 10; }));
    // The tap refers to local counters and has to go before they do.
    platform::SetAudioTap(nullptr);
  }
  platform::SetMasterGain(0xFFFFFFFFu);
  setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);

  std::vector<uint8_t> raw;
  ASSERT_TRUE(platform::ReadWholeFile(file, raw));
  std::filesystem::remove(file);
  // The decoder's samples appear as they are in the output.
  EXPECT_NE(std::search(raw.begin(), raw.end(), first.begin(), first.end()), raw.end());
  // Keeps the range below inside the vector: the last 20480 bytes, about 0.12 s, must be zero.
  ASSERT_GE(raw.size(), 4096u * 10);
  EXPECT_TRUE(std::all_of(raw.end() - 4096 * 5, raw.end(), [](uint8_t b) { return b == 0; }));
}
