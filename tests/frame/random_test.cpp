#include <gtest/gtest.h>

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
