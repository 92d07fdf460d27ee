/*
 * Pins down the random stream by reseeding it and comparing draws. The generator's state is
 * global, so a test begins its stream with RandSeed, and an extra draw before a comparison would
 * shift the results after it. A hand-driven std::mt19937 with the same seed serves as the
 * reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "frame/random.h"

TEST(Random, RangesAndASeedThatReplays) {
  RandSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random(1000));
  RandSeed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(1000), first[static_cast<size_t>(i)]);

  for (int n : {0, -1, -100}) EXPECT_EQ(Random(n), 0) << n;
  bool seen[3] = {};
  for (int i = 0; i < 300; ++i) {
    const int r = Random(3);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);
    seen[r] = true;
    EXPECT_EQ(Random(1), 0);
    const double f = RandomFloat();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  const int big = Random(2147483647);
  EXPECT_GE(big, 0);
}

// The stream is the same with every standard library: each Random(n) is exactly one mt19937 draw x
// mapped as (x * n) >> 32, and n <= 0 draws nothing.
TEST(Random, OneEngineDrawPerCallMappedPortably) {
  // The 0 and -5 sit between positive ranges, so a draw taken for them would shift the next result
  // away from the reference engine.
  const int ns[] = {1, 2, 3, 6, 100, 256, 65535, 1000000, 2147483647, 0, -5, 7, 0, 10};
  RandSeed(2024);
  std::vector<int> got;
  for (int n : ns) got.push_back(Random(n));
  std::mt19937 engine(2024u);
  for (size_t i = 0; i < std::size(ns); ++i) {
    const int n = ns[i];
    // Widening to 64 bits keeps the product whole: x = 0x80000000 and n = 100 give 50.
    const int want = n <= 0 ? 0 : static_cast<int>((static_cast<uint64_t>(engine()) * static_cast<uint64_t>(n)) >> 32);
    EXPECT_EQ(got[i], want) << "call " << i << " n " << n;
  }
  // RandomFloat is one draw too.
  RandSeed(7);
  std::mt19937 again(7u);
  EXPECT_DOUBLE_EQ(RandomFloat(), again() / 4294967296.0);
  EXPECT_EQ(Random(1000), static_cast<int>((static_cast<uint64_t>(again()) * 1000u) >> 32));
}

TEST(Random, RandomizeStartsAStreamOfItsOwn) {
  RandSeed(12345);
  std::vector<int> fixed;
  for (int i = 0; i < 8; ++i) fixed.push_back(Random(1 << 30));
  const uint32_t seed = Randomize();
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(Random(1 << 30));
  EXPECT_NE(drawn, fixed);
  // The seed it reports replays the stream.
  RandSeed(seed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random(1 << 30), drawn[static_cast<size_t>(i)]);
}
