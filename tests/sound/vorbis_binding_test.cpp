/*
 * Tests the layer between the Vorbis library and the game's streams, from the bottom up. First
 * come the callbacks through which the library reads a memory stream, then the binding of the
 * shared library, and last TOggData opening good and damaged files. The global decoder is created
 * once per process and kept, so tests that decode call LoadDecoder first, while the failure cases
 * build their own TVorbisFileDLL objects.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "sound_fixtures.h"

using namespace sound_test;

TEST(VorbisCallbacks, ReadSeekTellOverAMemoryStream) {
  TMemoryStream s;
  std::vector<uint8_t> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  s.Assign(bytes.data(), bytes.size());
  uint8_t buf[64] = {};
  // A zero size or a zero count reads nothing and must leave the position at 0.
  EXPECT_EQ(OggReadFunc(buf, 0, 10, &s), 0u);
  EXPECT_EQ(OggReadFunc(buf, 10, 0, &s), 0u);
  EXPECT_EQ(OggTellFunc(&s), 0);
  EXPECT_EQ(OggReadFunc(buf, 1, 30, &s), 30u);
  EXPECT_EQ(buf[29], 29);
  EXPECT_EQ(OggTellFunc(&s), 30);
  EXPECT_EQ(OggReadFunc(buf, 4, 5, &s), 5u);  // items, not bytes
  EXPECT_EQ(OggTellFunc(&s), 50);

  // The rows run in order on one stream, each starting where the last one ended: 5 from the
  // current position gives 15 only because the row before moved to 10. A refused seek keeps the
  // position, and the end itself (100) is allowed while 101 is not. The offset of 1 << 32 would
  // pass as 0 if it were cut to 32 bits, so the result has to be -1.
  struct Case {
    int64_t offset;
    int origin;
    int result;
    long tell;
  } cases[] = {
      {0, SEEK_END, 0, 100},   {10, SEEK_SET, 0, 10},        {5, SEEK_CUR, 0, 15},
      {101, SEEK_SET, -1, 15}, {-1, SEEK_SET, -1, 15},       {1, SEEK_END, -1, 15},
      {-100, SEEK_END, 0, 0},  {int64_t(1) << 32, SEEK_SET, -1, 0}, {INT64_MAX, SEEK_CUR, -1, 0},
      {0, 7, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OggSeekFunc(&s, c.offset, c.origin), c.result) << c.offset << " " << c.origin;
    EXPECT_EQ(OggTellFunc(&s), c.tell) << c.offset << " " << c.origin;
  }
  s.SetPosition(100);
  EXPECT_EQ(OggReadFunc(buf, 1, 10, &s), 0u);
}

TEST(VorbisBinding, BindsEveryEntryPointAndKeepsTheFirstInstance) {
  LoadDecoder();
  ASSERT_NE(VorbisDecoder, nullptr);
  TVorbisFileDLL* first = VorbisDecoder;
  void* module = first->Module();
  // The path cannot be loaded, yet no exception may come: once an instance exists, a later call
  // leaves it and its module alone.
  InitVorbisDecoder("/nonexistent/libother.so");
  EXPECT_EQ(VorbisDecoder, first);
  EXPECT_EQ(VorbisDecoder->Module(), module);
  for (int i = 0; i < TVorbisFileDLL::EntryCount; ++i) EXPECT_NE(VorbisDecoder->Entry(i), nullptr) << i;
  EXPECT_NE(VorbisDecoder->ModuleName().find("libvorbisfile"), std::string::npos);
}

// A name with a folder is reported as a full path under the working directory, a bare name just as
// given. The working directory must be the same after a failure as before.
TEST(VorbisBinding, MissingLibraryOrEntryPointStopsWithTheMessage) {
  auto cwd = std::filesystem::current_path();
  try {
    TVorbisFileDLL dll("missing/libnothing.so", true);
    FAIL();
  } catch (const EVorbisDLLError& e) {
    EXPECT_EQ(std::string(e.what()),
              "wuvorbis.dllが存在しません。\r\n(" + (cwd / "missing/libnothing.so").string() + ")");
  }
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  try {
    TVorbisFileDLL dll("libnothing-at-all.so.9", true);
    FAIL();
  } catch (const EVorbisDLLError& e) {
    EXPECT_EQ(std::string(e.what()), "wuvorbis.dllが存在しません。\r\n(libnothing-at-all.so.9)");
  }
  // A library without the decoder's functions: the first one bound from it is named.
  try {
    TVorbisFileDLL dll("libogg.so.0", true);
    FAIL();
  } catch (const EVorbisDLLError& e) {
    EXPECT_EQ(std::string(e.what()), "関数(ov_info)の所得に失敗しました");
  }
  EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST(VorbisBinding, OpensDescribesAndDecodesATinyFile) {
  LoadDecoder();
  auto ogg = ToneOgg(0.2, 44100, 2, 440, 10000, {"TITLE=tone"});
  TOggData d(163840);
  ASSERT_TRUE(d.Open(Stream(ogg)));
  EXPECT_EQ(d.Channels, 2);
  EXPECT_EQ(d.Rate, 44100);
  EXPECT_NEAR(d.TimeTotal, 0.2, 0.001);
  // 8820 frames of 4 bytes, 35280 in all. RawPcm reaches the same count below by actually
  // decoding.
  EXPECT_EQ(d.ByteTotal, 8820 * 4);
  ASSERT_EQ(d.Comments.size(), 1u);
  EXPECT_EQ(d.Comments[0], "TITLE=tone");
  EXPECT_FALSE(d.Vendor.empty());
  auto raw = RawPcm(ogg);
  EXPECT_EQ(int64_t(raw.size()), d.ByteTotal);
}

TEST(VorbisBinding, ACorruptStreamIsRefusedAndFreedOnce) {
  LoadDecoder();
  auto ogg = ToneOgg(0.2);
  // Damage of different kinds: no data, a constant byte, a real file cut after 40 bytes, a loop
  // header in front of junk, and below a full-length file whose first 200 bytes are altered.
  std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(500, 0x4F),
      std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40),
      WithLoopHeader(std::vector<uint8_t>(300, 1), {}),
  };
  auto spoiled = ogg;
  for (size_t i = 0; i < 200; ++i) spoiled[i] ^= 0x5A;
  bad.push_back(spoiled);
  TOggData d(163840);
  // A null stream is answered with false, unlike damaged data, which throws.
  EXPECT_FALSE(d.Open(nullptr));
  for (const auto& b : bad) {
    // One decoder takes all the bad files in turn, so after each throw it must be back to empty:
    // position 0 and nothing to decode.
    EXPECT_THROW(d.Open(Stream(b)), EOggError);
    EXPECT_EQ(d.TimeTell(), 0);
    EXPECT_EQ(d.DecodeNext(), 0);
  }
  // The decoder stays usable.
  ASSERT_TRUE(d.Open(Stream(ogg)));
  d.Start(false);
  EXPECT_GT(d.DecodeNext(), 0);
  try {
    // Here the open fails on a decoder that is already playing, not on an empty one.
    d.Open(Stream(bad[1]));
    FAIL();
  } catch (const EOggError& e) {
    EXPECT_EQ(std::string(e.what()), "ファイルの読み込みに失敗");
  }
}
