/*
 * Checks the Ogg decoder one block at a time, without a device, against samples decoded separately
 * by RawPcm or against positions worked out by hand. A stream is opened, optionally given a
 * volume, fade or position, then started and pulled with DecodeBlock or DecodeNext; state and time
 * are read between blocks. Several tests reopen the same decoder object, so they also show that
 * Open leaves no loop points or play state behind. The last test feeds the loop header reader
 * alone.
 */
#include <gtest/gtest.h>

#include "sound_fixtures.h"

using namespace sound_test;

namespace {

// Bytes in one block: 20480 stereo frames of 4 bytes, half of the 163840-byte buffer.
constexpr int Half = 81920;

class OggDataTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadDecoder(); }
  TOggData d{163840};
  std::vector<uint8_t> block = std::vector<uint8_t>(Half);
  int Decode() { return d.DecodeBlock(block.data(), Half); }
};

}  // namespace

TEST_F(OggDataTest, ConversionTable) {
  struct Case {
    int rate, channels;
    bool accepted;
    int copies;  // output frames per input frame
  } cases[] = {
      {44100, 2, true, 1}, {44100, 1, true, 1}, {22100, 2, true, 2},
      {22100, 1, true, 2}, {22050, 2, false, 0}, {48000, 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/" << c.channels);
    auto ogg = ToneOgg(0.3, c.rate, c.channels, 300, 12000);
    ASSERT_TRUE(d.Open(Stream(ogg)));
    d.Start(false);
    int got = Decode();
    // Open accepts these rates; the refusal comes from the first decode, which returns -1 and
    // stops the stream.
    if (!c.accepted) {
      EXPECT_EQ(got, -1);
      EXPECT_EQ(d.PlayState(), opsStopped);
      continue;
    }
    auto raw = RawPcm(ogg);
    size_t inFrames = raw.size() / size_t(2 * c.channels);
    // 0.3 s fits in one block, so the result covers the whole piece: about 13230 output frames at
    // 44100 Hz, and 6630 doubled to 13260 at 22100 Hz.
    ASSERT_EQ(size_t(got), inFrames * c.copies * 4);
    for (size_t f = 0; f < inFrames; f += 97) {
      // Full volume is a gain of 254/256, truncated toward zero: 12000 becomes 11906.
      int16_t l = int16_t(At(raw.data(), f * c.channels) * 254 / 256);
      // In mono the offset is 0, so the right side repeats the left sample.
      int16_t r = int16_t(At(raw.data(), f * c.channels + (c.channels - 1)) * 254 / 256);
      for (int k = 0; k < c.copies; ++k) {
        size_t o = f * c.copies + size_t(k);
        ASSERT_EQ(At(block.data(), 2 * o), l) << f;
        ASSERT_EQ(At(block.data(), 2 * o + 1), r) << f;
      }
    }
  }
}

TEST_F(OggDataTest, GainAndFades) {
  auto ogg = ToneOgg(2.0, 44100, 2, 200, 20000);
  auto raw = RawPcm(ogg);
  struct Case {
    double volume;
    int gain;
    bool clip;
  } cases[] = {{1.0, 254, false}, {2.0, 508, true}, {0.5, 127, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    ASSERT_TRUE(d.Open(Stream(ogg)));
    d.SetVolume(c.volume);
    d.Start(false);
    ASSERT_EQ(Decode(), Half);
    bool clipped = false;
    for (size_t i = 0; i < size_t(Half / 2); ++i) {
      int expect = At(raw.data(), i) * c.gain / 256;
      // Doubled, a sample of 20000 becomes 39687 and is held at 32766, not 32767.
      if (c.clip) expect = std::clamp(expect, -32766, 32766);
      clipped |= expect == 32766;
      ASSERT_EQ(At(block.data(), i), expect) << i;
    }
    EXPECT_EQ(clipped, c.clip);
  }
  // A fade to silence over one second: -16384 a frame, 0 after 44100 frames, then the stream stops.
  ASSERT_TRUE(d.Open(Stream(ogg)));
  d.SetVolume(1.0);
  d.FadeVolume(0, 1);
  d.Start(true);
  ASSERT_EQ(Decode(), Half);
  // 722534400 is 44100 * 16384, the full volume in fade steps. After one block of 20480 frames
  // about 0.536 of it is left.
  EXPECT_DOUBLE_EQ(d.CurrentVolume(), (722534400.0 - 20480.0 * 16384) / 722534400.0);
  EXPECT_EQ(d.TargetVolume(), 0);
  Decode();
  Decode();  // 61440 frames: the fade has ended
  EXPECT_EQ(d.CurrentVolume(), 0);
  // The block in which the fade ends still leaves the stream playing; the next decode returns 0
  // and stops it.
  EXPECT_EQ(d.PlayState(), opsPlayLooped);
  EXPECT_EQ(Decode(), 0);
  EXPECT_EQ(d.PlayState(), opsStopped);
}

TEST_F(OggDataTest, LoopPoints) {
  auto plain = ToneOgg(2.0, 44100, 2, 330, 8000);
  const float span = float(Half) / 176400;  // seconds a block
  // Every time: positions 0, 1 block, 2 blocks, then the jump from 1.0 back to 0.5.
  ASSERT_TRUE(d.Open(Stream(WithLoopHeader(plain, {{0.5f, 1.0f, -1}}))));
  d.Start(true);
  for (int i = 0; i < 3; ++i) Decode();
  // The overshoot is kept across the jump: three blocks reach 1.393 s, 0.393 past the loop end, so
  // the position is 0.893.
  EXPECT_NEAR(d.TimeTell(), 0.5 + (3 * span - 1.0), 0.002);
  for (int i = 0; i < 20; ++i) Decode();
  EXPECT_LT(d.TimeTell(), 1.0 + span);  // never escapes the loop
  EXPECT_EQ(d.LoopCounters[0], 0);

  // Counted: two jumps, then playback passes 1.0 and the counter returns to 0.
  ASSERT_TRUE(d.Open(Stream(WithLoopHeader(plain, {{0.5f, 1.0f, 2}}))));
  d.Start(false);
  int jumps = 0;
  float last = 0;
  bool reset = false;
  // Positions after each block run 0.464, 0.929, 0.893 (first jump), 0.857 (second), 1.322, 1.786,
  // then the end at 2.0 stops the stream.
  for (int i = 0; i < 12 && d.PlayState() != opsStopped; ++i) {
    Decode();
    float now = float(d.TimeTell());
    if (d.PlayState() == opsStopped) break;  // the end rewinds: not a jump
    if (now < last) ++jumps;
    // Waits a full block past 1.0, which the position 1.786 satisfies, before expecting the
    // counter to be cleared.
    if (now > 1.0f + span && d.LoopCounters[0] == 0) reset = true;
    if (now < 1.0f) {
      EXPECT_EQ(d.LoopCounters[0], jumps);
    }
    last = now;
  }
  EXPECT_EQ(jumps, 2);
  EXPECT_TRUE(reset);

  // The next file without a header inherits nothing.
  ASSERT_TRUE(d.Open(Stream(plain)));
  for (const auto& p : d.LoopTable) EXPECT_EQ(p.Count, 0);
  d.Start(false);
  for (int i = 0; i < 3; ++i) Decode();
  // 1.393 s, so no jump was taken at 1.0.
  EXPECT_NEAR(d.TimeTell(), 3 * span, 0.002);
}

TEST_F(OggDataTest, AHeaderDoesNotChangeTheSamplesNorTheirPositions) {
  auto plain = ToneOgg(1.5, 44100, 2, 500, 9000);
  TOggData e(163840);
  ASSERT_TRUE(d.Open(Stream(plain)));
  // A loop point with Count 0 does nothing, which leaves the 200 header bytes as the only
  // difference between the streams.
  ASSERT_TRUE(e.Open(Stream(WithLoopHeader(plain, {{0.0f, 0.0f, 0}}))));
  std::vector<uint8_t> other(Half);
  // -1 plays without seeking first; 99 lies beyond the 1.5 s piece, where both decoders must still
  // agree.
  for (double seek : {-1.0, 0.7, 0.0, 99.0}) {
    if (seek >= 0) {
      d.Seek(seek);
      e.Seek(seek);
    }
    d.Start(false);
    e.Start(false);
    EXPECT_EQ(Decode(), e.DecodeBlock(other.data(), Half)) << seek;
    EXPECT_EQ(block, other) << seek;
    EXPECT_EQ(d.TimeTell(), e.TimeTell());
  }
}

TEST_F(OggDataTest, TheEndWithoutLoopFillsZerosAndReportsOnce) {
  auto ogg = ToneOgg(0.2, 44100, 2, 440, 10000);
  ASSERT_TRUE(d.Open(Stream(ogg)));
  EXPECT_EQ(d.PlayState(), opsStopped);
  d.Start(false);
  EXPECT_EQ(d.PlayState(), opsPlayOnce);
  // A nonzero fill, so bytes the decoder failed to clear would show.
  block.assign(Half, 0x77);
  int got = Decode();
  EXPECT_EQ(got, 8820 * 4);
  for (int i = got; i < Half; ++i) ASSERT_EQ(block[size_t(i)], 0) << i;
  EXPECT_EQ(d.PlayState(), opsStopped);
  // The reported state lags by one decode: it still says playing for the block that holds the last
  // samples.
  EXPECT_EQ(d.ReportedPlayState(), opsPlayOnce);
  EXPECT_NEAR(d.TimeTell(), 0, 1e-9);  // rewound
  EXPECT_EQ(Decode(), 0);
  EXPECT_EQ(d.ReportedPlayState(), opsStopped);
}

TEST_F(OggDataTest, ALoopedStreamWithoutSamplesStopsInsteadOfSpinning) {
  std::vector<uint8_t> empty;
  ASSERT_TRUE(platform::EncodeOggVorbis(nullptr, 0, 2, 44100, 0.4f, empty));
  ASSERT_TRUE(d.Open(Stream(empty)));
  // With no samples, going back to the start at each end would never fill the block.
  d.Start(true);
  EXPECT_EQ(Decode(), 0);
  EXPECT_EQ(d.PlayState(), opsStopped);
}

TEST_F(OggDataTest, StopRewindsAndClearsTheBuffer) {
  auto ogg = ToneOgg(1.0);
  ASSERT_TRUE(d.Open(Stream(ogg)));
  d.Start(true);
  EXPECT_EQ(d.DecodeNext(), Half);
  EXPECT_NE(At(d.CurrentHalf(), 1000), 0);
  d.Stop();
  EXPECT_EQ(d.PlayState(), opsStopped);
  EXPECT_EQ(At(d.CurrentHalf(), 1000), 0);
  EXPECT_NEAR(d.TimeTell(), 0, 1e-9);
  d.Clear();
  EXPECT_EQ(d.PlayState(), opsStopped);  // Clear keeps Opened
  EXPECT_EQ(d.Channels, 0);
  EXPECT_EQ(d.TimeTell(), 0);
}

TEST(ReadLoopHeader, ShortOrForeignHeadersStartAtTheOggData) {
  TOggData d(1024);
  TOggLoopPoint keep{1, 2, 3};
  // A recognisable entry, to show that a failed read leaves the table alone.
  d.LoopTable[0] = keep;
  auto good = WithLoopHeader(std::vector<uint8_t>(10, 'x'), {{2.0f, 10.0f, -1}, {0.25f, 0.5f, 7}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t start;
    bool found;
    int64_t after;
  } cases[] = {
      {"199 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 199), 0, false, 0},
      {"foreign magic", std::vector<uint8_t>(300, 'A'), 0, false, 0},
      {"magic at the end only", good, 5, false, 5},
      {"header", good, 0, true, 200},
  };
  // The valid header comes last because it overwrites the entry the failing cases check.
  for (const auto& c : cases) {
    TMemoryStream s;
    s.Assign(c.bytes.data(), c.bytes.size());
    s.SetPosition(c.start);
    EXPECT_EQ(d.ReadLoopHeader(s), c.found) << c.what;
    EXPECT_EQ(s.Position(), c.after) << c.what;
    if (!c.found) {
      EXPECT_EQ(d.LoopTable[0].Count, 3) << c.what;
    }
  }
  EXPECT_EQ(d.LoopTable[0].JumpTo, 2.0f);
  EXPECT_EQ(d.LoopTable[0].LoopAt, 10.0f);
  EXPECT_EQ(d.LoopTable[0].Count, -1);
  EXPECT_EQ(d.LoopTable[1].Count, 7);
  // An entry the header did not fill has Count 0, so it causes no jump.
  EXPECT_EQ(d.LoopTable[2].Count, 0);
}
