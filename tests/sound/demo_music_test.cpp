// The demo data's music and voices open, play as 44100 Hz stereo, and the looped pieces loop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "frame/storage.h"
#include "platform/audio.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound_fixtures.h"

using namespace sound_test;

TEST(DemoMusic, EveryPieceAndVoiceOpensAndSounds) {
  auto path = std::filesystem::path(VORTAN_BUILD_DIR) / "game" / "Sound.nsr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no demo data built";
  LoadDecoder();
  platform::ForceAudioDevice(false);
  TStorage archive;
  archive.Open(path);
  TDDSD ddsd;
  ddsd.Initialize();
  // The player keeps a pointer to ddsd, and Storage points at archive, so both are declared before
  // it and destroyed after it.
  TOVPlayer player(&ddsd, 0);
  player.Storage = &archive;
  // No folder of this name exists, so a piece that loads has come from the archive.
  player.Folder = "no-such-folder\\";
  struct Case {
    const char* name;
    int slot;
    bool looped;
  } cases[] = {{"BGM01.ogg", 0, true},      {"BGM02.ogg", 0, true},      {"BGM03.ogg", 0, false},
               {"BGM04.ogg", 0, false},     {"v_demo001.ogg", 2, false}, {"v_demo002.ogg", 2, false},
               {"v_demo003.ogg", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(player.Load(c.slot, c.name));
    TOggData& d = *player.Streams[size_t(c.slot)];
    EXPECT_EQ(d.Rate, 44100);
    EXPECT_EQ(d.Channels, 2);
    EXPECT_GT(d.TimeTotal, c.slot == 0 ? 10.0f : 1.0f);
    // A Count of 0 in the first entry means no loop point. BGM03 and BGM04 have none, although
    // everything in slot 0 is started looped below.
    EXPECT_EQ(d.LoopTable[0].Count != 0, c.looped);
    d.Start(c.slot == 0);
    double sum = 0;
    int peak = 0;
    // Four blocks of 20480 stereo frames, about 1.86 s.
    for (int b = 0; b < 4; ++b) {
      d.DecodeNext();
      for (int i = 0; i < 40960; ++i) {
        int s = At(d.CurrentHalf(), size_t(i));
        sum += double(s) * s;
        peak = std::max(peak, std::abs(s));
      }
    }
    double rms = std::sqrt(sum / (4 * 40960));
    EXPECT_GT(rms, 1000) << "too quiet";
    EXPECT_LT(peak, 32766) << "clipped";
    d.Stop();
  }
  // The title loops: after well past its length it still plays, inside its loop.
  ASSERT_TRUE(player.Load(0, "BGM01.ogg"));
  TOggData& title = *player.Streams[0];
  title.Start(true);
  // One block lasts 81920 / 176400 = 0.4644 s. A 60 s piece would give int(120 / 0.4644) + 2 = 260
  // blocks, about 120.7 s, so playback runs past twice the piece's length.
  int blocks = int(2 * title.TimeTotal / 0.4644) + 2;
  for (int b = 0; b < blocks; ++b) title.DecodeNext();
  EXPECT_EQ(title.PlayState(), opsPlayLooped);
  EXPECT_GE(title.TimeTell(), title.LoopTable[0].JumpTo);
  // The position is read between blocks, so the bound allows one block, rounded up, past LoopAt.
  EXPECT_LE(title.TimeTell(), title.LoopTable[0].LoopAt + 0.47);
  platform::ForceAudioDevice(std::nullopt);
}
