#include <gtest/gtest.h>

#include "frame/short_string.h"

TEST(ShortString, CutsKeepsTheBytesPastTheLengthAndClampsDamage) {
  ShortString<4> s{};
  s.Assign("abcdef");
  EXPECT_EQ(s.Str(), "abcd");
  s.Assign("x");
  EXPECT_EQ(s.Str(), "x");
  EXPECT_EQ(std::string(s.Data, 4), "xbcd");  // the old bytes stay for a byte-exact write

  // Assign cuts at the byte count, Set at a character boundary ("ダ" is two bytes).
  s.Assign("abダ");
  EXPECT_EQ(s.Size(), 4u);
  s.Set("abcダ");
  EXPECT_EQ(s.Str(), "abc");
  s = "ダダダ";
  EXPECT_EQ(s.Str(), "ダダ");

  s.Len = 200;  // as a damaged file may hold it
  EXPECT_EQ(s.Size(), 4u);
  EXPECT_EQ(s.View().size(), 4u);
  s.ClampLength();
  EXPECT_EQ(s.Len, 4);
  s.Clear();
  EXPECT_TRUE(s.Empty());
}
