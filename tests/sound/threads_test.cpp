// The notify thread decodes while the main thread opens, stops, seeks and moves slots; run under
// ThreadSanitizer too (see the README).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio.h"
#include "platform/clock.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound_fixtures.h"

using namespace sound_test;

TEST(SoundThreads, FeederDecodesWhileTheMainThreadOpensStopsAndSeeks) {
  LoadDecoder();
  auto a = ToneOgg(0.5, 44100, 2, 440, 9000);
  auto b = WithLoopHeader(ToneOgg(0.4, 44100, 1, 550, 9000), {{0.1f, 0.3f, -1}});
  TOggPlayer mixer(163840, 4);
  TOggData music(163840), voice(163840);
  ASSERT_TRUE(music.Open(Stream(a)));
  mixer.SetSlot(0, &music);
  mixer.SetSlot(2, &voice);
  std::atomic<bool> done{false};
  std::atomic<int> mixes{0};
  std::thread feeder([&] {
    while (!done.load()) {
      mixer.MixNext();
      int state = voice.ReportedPlayState();
      (void)state;
      mixes.fetch_add(1);
      // The real notify thread waits for the device between halves; a feeder that never pauses
      // can starve the main thread of the (unfair) locks for minutes on a loaded machine.
      platform::SleepMs(1);
    }
  });
  for (int i = 0; i < 150; ++i) {
    voice.Open(Stream(i % 2 ? a : b));
    voice.Start(i % 3 == 0);
    music.Start(true);
    music.Seek(0.05 * (i % 7));
    voice.FadeVolume(0.5, 0.2);
    if (i % 5 == 0) mixer.SetSlot(1, &voice);
    if (i % 5 == 2) mixer.SetSlot(2, &voice);
    music.SetVolume(1.0 + (i % 2));
    (void)music.TimeTell();
    if (i % 4 == 0) voice.Stop();
    if (i % 9 == 0) voice.Clear();
  }
  // Let the feeder run at least a few mixes before it ends.
  while (mixes.load() < 5) std::this_thread::yield();
  done.store(true);
  feeder.join();
  EXPECT_GE(mixes.load(), 5);
}

TEST(SoundThreads, DeviceNotifyThreadAndMainThreadTogether) {
  LoadDecoder();
  platform::ForceAudioDevice(true);
  {
    TDDSD ddsd;
    ASSERT_TRUE(ddsd.Initialize());
    TOVPlayer player(&ddsd, 0);
    auto music = ToneOgg(0.5, 44100, 2, 330, 9000);
    std::atomic<bool> done{false};
    std::thread device([&] {
      std::vector<uint8_t> out(4096);
      while (!done.load()) {
        platform::RenderAudio(out.data(), out.size());
        platform::SleepMs(1);  // a device asks for the next buffer only after playing this one
      }
    });
    for (int i = 0; i < 60; ++i) {
      player.OpenStream(0, Stream(music));
      player.Play(0, true, 1.0);
      player.OpenStream(2, Stream(music));
      player.Play(2, false, 0.5);
      platform::SetMasterGain(i % 2 ? 0xFFFFFFFFu : 0x80008000u);
      player.Stop(2);
    }
    done.store(true);
    device.join();
  }
  platform::SetMasterGain(0xFFFFFFFFu);
  platform::ForceAudioDevice(std::nullopt);
}
