/*
 * Checks searching and cutting of double-byte text and its conversion between CP932 and UTF-8.
 * Searches and cuts must step by whole characters, because a trail byte can equal an ASCII
 * character. Literals without the u8 prefix have to compile to CP932 bytes for the expected values
 * to hold.
 */
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/sjis.h"

TEST(Sjis, TrailBytesAreNeverCharacters) {
  // "ソ" is 83 5C: its trail byte is "\". "ダ" is 83 5F: its trail is "_".
  const std::string s = "ソ\\ダ_";
  ASSERT_EQ(s, std::string("\x83\x5C\\\x83\x5F_"));
  EXPECT_EQ(sjis::FindSingle(s, '\\'), 2u);
  EXPECT_EQ(sjis::FindSingle(s, '_'), 5u);
  EXPECT_TRUE(sjis::IsLeadAt(s, 0));
  EXPECT_FALSE(sjis::IsCharStart(s, 1));
  EXPECT_EQ(sjis::CharLen("\x83", 0), 1u) << "a lone lead byte at the end is one byte";
}

TEST(Sjis, CutLengthKeepsWholeCharacters) {
  const std::string s = "aあい";  // 1 + 2 + 2 bytes
  EXPECT_EQ(sjis::CutLength(s, 0), 0u);
  // Byte 2 is the trail byte of "あ" (bytes 1 and 2), so a limit of 2 falls back to 1.
  EXPECT_EQ(sjis::CutLength(s, 2), 1u);
  EXPECT_EQ(sjis::CutLength(s, 3), 3u);
  EXPECT_EQ(sjis::CutLength(s, 10), 5u);
}

TEST(Cp932, RoundTripsTheGamesText) {
  const std::string cp932 = "ヴォルタン";
  EXPECT_EQ(platform::Cp932ToUtf8(cp932), reinterpret_cast<const char*>(u8"ヴォルタン"));
  EXPECT_EQ(platform::Utf8ToCp932(platform::Cp932ToUtf8(cp932)), cp932);
}

TEST(Cp932, DiffersFromShiftJisWhereTheGameNeedsIt) {
  // CP932 maps "－" (81 7C) to U+FF0D, where plain Shift-JIS gives U+2212.
  EXPECT_EQ(platform::Cp932ToUtf8("\x81\x7C"), reinterpret_cast<const char*>(u8"－"));
}

TEST(Cp932, BadBytesBecomeQuestionMarks) {
  std::string out;
  EXPECT_FALSE(platform::TryCp932ToUtf8("a\x85\x40" "b", out));
  // The literal is split because a hex escape takes every hex digit after it: "\xA0b" would read
  // the "b" as part of the number.
  EXPECT_EQ(platform::Cp932ToUtf8("a\xA0" "b"), "a?b");
}
