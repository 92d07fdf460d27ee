/*
 * Pins down the number parsing, string and formatting helpers, including their behaviour on bad
 * input and on two-byte characters.
 */
#include <gtest/gtest.h>

#include "frame/sysutils.h"

// "$" and "0x" both mean hexadecimal, and a sign may come first. Hexadecimal may use all 32 bits,
// so $FFFFFFFF is -1, while decimal must stay in the signed range.
TEST(StrToInt, AcceptsWhatThePlatformAccepted) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (const Case& c : {Case{"0", 0}, Case{"42", 42}, Case{"-7", -7}, Case{"+7", 7}, Case{"$1F", 31}, Case{"0x1f", 31},
                        Case{"-$10", -16}, Case{"$FFFFFFFF", -1}, Case{"2147483647", 2147483647},
                        Case{"-2147483648", INT32_MIN}}) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

// Blanks are not trimmed, and a prefix or sign needs digits after it.
TEST(StrToInt, RaisesTheConversionErrorForAnythingElse) {
  for (const char* bad : {"", "-", "$", "0x", "12a", " 1", "1 ", "2147483648", "-2147483649", "$100000000", "１"}) {
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
  }
}

TEST(Strings, SearchesAndCaseHonourCharacterBoundaries) {
  // "ソ" is 83 5C; "\" alone is found only at its own position.
  EXPECT_EQ(Pos("\\", "ソ\\"), 3);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("bc", "abc"), 2);
  // "ペ" is 83 79: the trail byte is "y" and must not become "Y".
  EXPECT_EQ(UpperCaseSjis("aペz"), "Aペ" "Z");
  EXPECT_EQ(UpperCase("abc"), "ABC");
  EXPECT_EQ(Trim(" \t ab c \r\n"), "ab c");
}

TEST(Format, HasThePlatformsMeanings) {
  EXPECT_EQ(Format("Save\\Vortan%0.3d.sav", {int64_t{7}}), "Save\\Vortan007.sav");
  EXPECT_EQ(Format("BGM%0.2d.ogg", {int64_t{3}}), "BGM03.ogg");
  EXPECT_EQ(Format("%fFPS", {62.5}), "62.50FPS");
  EXPECT_EQ(Format("%d/%s %x%%", {int64_t{-5}, std::string("ab"), int64_t{255}}), "-5/ab ff%");
  EXPECT_EQ(Format("%5d|%-4d|%03d", {int64_t{12}, int64_t{3}, int64_t{7}}), "   12|3   |007");
  // A wrong argument type raises, and so do too few arguments.
  EXPECT_THROW(Format("%d", {std::string("x")}), EConvertError);
  EXPECT_THROW(Format("%d %d", {int64_t{1}}), EConvertError);
}
