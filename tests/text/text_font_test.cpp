// The FreeType layer with the IPA Gothic faces (fonts-ipafont-gothic).
#include <gtest/gtest.h>

#include <set>

#include "frame/markup.h"
#include "frame/text.h"
#include "platform/cp932.h"
#include "platform/font_raster.h"

namespace {

// Face names are handed to the font layer as CP932 bytes, the form in which the compiler stores
// these literals.
const char* const kGothic = "ＭＳ ゴシック";
const char* const kPGothic = "ＭＳ Ｐゴシック";

TFont Gothic(int height) {
  TFont f;
  f.Name = kGothic;
  f.Height = height;
  return f;
}

}  // namespace

TEST(FontLayer, GameFacesResolveToTheIpaFaces) {
  const std::string gothic = platform::ResolveFaceFile(kGothic);
  const std::string pgothic = platform::ResolveFaceFile(kPGothic);
  // These two stop the test early: with both paths empty, later comparisons could pass without any
  // face having been found.
  ASSERT_FALSE(gothic.empty()) << "fonts-ipafont-gothic is not installed";
  ASSERT_FALSE(pgothic.empty());
  EXPECT_NE(gothic, pgothic);
  EXPECT_EQ(platform::ResolveFaceFile("MS Gothic"), gothic);
  EXPECT_EQ(platform::ResolveFaceFile("IPAGothic"), gothic) << "other names go through fontconfig";
  EXPECT_EQ(platform::ResolveFaceFile("IPAPGothic"), pgothic);
  // Empty and unknown names give the default face, the proportional one.
  EXPECT_EQ(platform::ResolveFaceFile(""), pgothic);
  EXPECT_EQ(platform::ResolveFaceFile("No Such Face 123"), pgothic);
  EXPECT_EQ(platform::ResolveFaceFile(TFont().Name), pgothic);
}

TEST(FontLayer, HeightsAndAdvancesAreTheOriginalPlatforms) {
  // A double-byte character is as wide as the cell is high, and a single byte takes half of that.
  EXPECT_EQ(TextExtent(Gothic(20), "あ").cx, 20);
  EXPECT_EQ(TextExtent(Gothic(20), "あ").cy, 20);
  EXPECT_EQ(TextExtent(Gothic(20), "A").cx, 10);
  EXPECT_EQ(TextExtent(Gothic(20), "A").cy, 20);
  EXPECT_EQ(TextExtent(Gothic(20), "あA").cx, 30) << "advances add up, no kerning";
  // A negative height is the em: -11 (8 pt) gives 11 pixels per em.
  EXPECT_EQ(platform::PixelsPerEm(kGothic, -11), 11);
  EXPECT_EQ(platform::PixelsPerEm(kGothic, 20), 20) << "the cell is the em in these faces";
  EXPECT_EQ(TextExtent(Gothic(-11), "あ").cx, 11);
  TFont bold = Gothic(20);
  bold.Bold = true;
  EXPECT_EQ(TextWidth(bold, "A"), 11) << "simulated bold widens each glyph by one pixel";
  // Each glyph gains its own pixel: 11 + 21 + 11 = 43.
  EXPECT_EQ(TextWidth(bold, "AあA"), 43);
}

TEST(FontLayer, BytesThatAreNoCharacterHaveNoWidth) {
  const TFont f = Gothic(20);
  EXPECT_EQ(TextWidth(f, "あ\x82"), 20) << "a lone lead byte at the end";
  EXPECT_EQ(TextWidth(f, "\x85\x40"), 0) << "a pair CP932 does not map";
  EXPECT_EQ(TextWidth(f, ""), 0);
  std::vector<char32_t> cps;
  // The literal is split before the "a" because a hex escape takes every hex digit that follows,
  // and "\xB1a" would be read as one number.
  platform::DecodeCp932("\x81\x5C\x81\x7C\xB1" "a", cps);
  EXPECT_EQ(cps, (std::vector<char32_t>{0x2015, 0xFF0D, 0xFF71, 'a'})) << "CP932's bar and minus, half-width katakana";
}

TEST(FontLayer, RasterisingIsMonochromeInsideTheCell) {
  platform::FontSpec spec;
  spec.face = kGothic;
  spec.height = 20;
  platform::InkPlane plane;
  // One column and one row more than the 20 x 20 cell, so ink that strays outside it is caught by
  // the checks below. In the plane 0 is ink and 255 is blank.
  plane.Reset(21, 21);
  platform::FreeTypeRasterizer().Draw(spec, "あ", plane);
  int ink = 0;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      const uint8_t v = plane.Row(y)[x];
      ASSERT_TRUE(v == 0 || v == 255) << int(v);
      if (v == 0) {
        ++ink;
        EXPECT_LT(x, 20);
        EXPECT_LT(y, 20);
      }
    }
  }
  // Guards against a blank glyph, for which the checks inside the loop would all pass.
  EXPECT_GT(ink, 30);
  // The uncached path draws the same pixels.
  platform::InkPlane again;
  again.Reset(21, 21);
  platform::DrawTextUncached(spec, "あ", again);
  for (int y = 0; y < 21; ++y) EXPECT_EQ(0, memcmp(plane.Row(y), again.Row(y), 21)) << y;
}

TEST(FontLayer, StylesChangeTheInk) {
  // Collects the inked pixels as (x, y) pairs, so that styles can be compared as sets. The plane
  // is 30 wide although "I" advances only 10, which leaves room for bold and italic ink.
  auto inkOf = [](const platform::FontSpec& spec) {
    platform::InkPlane p;
    p.Reset(30, 21);
    platform::FreeTypeRasterizer().Draw(spec, "I", p);
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 30; ++x)
        if (p.Row(y)[x] == 0) s.insert({x, y});
    return s;
  };
  platform::FontSpec plain;
  plain.face = kGothic;
  plain.height = 20;
  const auto base = inkOf(plain);
  platform::FontSpec bold = plain;
  bold.bold = true;
  const auto b = inkOf(bold);
  // Each plain pixel must still be there, together with its right neighbour. Extra ink elsewhere
  // is not looked at.
  for (auto [x, y] : base) {
    EXPECT_TRUE(b.count({x, y}) && b.count({x + 1, y})) << "bold ORs the glyph shifted one pixel right";
  }
  platform::FontSpec under = plain;
  under.underline = true;
  const auto u = inkOf(under);
  int full = 0;
  for (int y = 0; y < 21; ++y) {
    int n = 0;
    // Columns 0..9 are the advance of a single byte at height 20. Only a row inked in all ten
    // counts, whichever row it is.
    for (int x = 0; x < 10; ++x) n += u.count({x, y});
    if (n == 10) ++full;
  }
  EXPECT_GE(full, 1) << "an underline row spans the advance";
  platform::FontSpec italic = plain;
  italic.italic = true;
  EXPECT_NE(inkOf(italic), base);
}

TEST(FontLayer, RubySizeInPointsGivesTheNegativeHeight) {
  TFont f;
  // At 96 pixels per inch 8 points are 8 * 96 / 72 = 10.67, rounded to 11, and 9 points are
  // exactly 12. The sign marks the height as the em, not the cell.
  f.SetSize(8);
  EXPECT_EQ(f.Height, -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(9);
  EXPECT_EQ(f.Height, -12);
}

// The game's fixed Japanese text, compiled to CP932 by the compiler, must be the bytes iconv gives.
TEST(CompiledText, LiteralsAreTheCp932Bytes) {
  // Each pair holds the same text twice: as the compiler stored it in the execution character set,
  // and as UTF-8 to be converted at run time. A build with another execution character set fails
  // here.
  const std::pair<const char*, const char8_t*> literals[] = {
      {"―", u8"―"}, {"…", u8"…"}, {"！", u8"！"}, {"？", u8"？"}, {"☆", u8"☆"},
      {"、", u8"、"}, {"。", u8"。"}, {"，", u8"，"}, {"．", u8"．"}, {"ー", u8"ー"},
      {"－", u8"－"}, {"）", u8"）"}, {"」", u8"」"}, {"・", u8"・"}, {"』", u8"』"},
      {"ぁ", u8"ぁ"}, {"ぃ", u8"ぃ"}, {"ぅ", u8"ぅ"}, {"ぇ", u8"ぇ"}, {"ぉ", u8"ぉ"},
      {"っ", u8"っ"}, {"ゃ", u8"ゃ"}, {"ゅ", u8"ゅ"}, {"ょ", u8"ょ"}, {"ゎ", u8"ゎ"},
      {"ヵ", u8"ヵ"}, {"ん", u8"ん"}, {"ァ", u8"ァ"}, {"ィ", u8"ィ"}, {"ゥ", u8"ゥ"},
      {"ェ", u8"ェ"}, {"ォ", u8"ォ"}, {"ッ", u8"ッ"}, {"ャ", u8"ャ"}, {"ュ", u8"ュ"},
      {"ョ", u8"ョ"}, {"ヮ", u8"ヮ"}, {"ヶ", u8"ヶ"}, {"ン", u8"ン"},
      {"ＭＳ ゴシック", u8"ＭＳ ゴシック"}, {"ＭＳ Ｐゴシック", u8"ＭＳ Ｐゴシック"},
  };
  for (auto [compiled, utf8] : literals) {
    std::string viaIconv;
    // Stops at a failed conversion, since the comparison below needs its result.
    ASSERT_TRUE(platform::TryUtf8ToCp932(reinterpret_cast<const char*>(utf8), viaIconv));
    EXPECT_EQ(std::string(compiled), viaIconv) << reinterpret_cast<const char*>(utf8);
  }
  // The bar and the minus are also compared with fixed bytes, which does not depend on the
  // converter agreeing with the compiler.
  EXPECT_EQ(std::string("―"), "\x81\x5C") << "CP932's horizontal bar";
  EXPECT_EQ(std::string("－"), "\x81\x7C") << "CP932's full-width minus";

  const char* run[] = {"―", "…", "！", "？", "☆"};
  // Both tables are compared entry by entry, so the order of the characters is checked along with
  // their bytes.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(KinsokuRunTable[i], run[i]) << i;
  const char* head[] = {"、", "。", "，", "．", "ー", "－", "）", "」", "・", "』", "ぁ", "ぃ",
                        "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ヵ", "ん", "ァ", "ィ",
                        "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヶ", "ン"};
  for (int i = 0; i < 34; ++i) EXPECT_EQ(KinsokuHeadTable[i], head[i]) << i;
  // A font left at its defaults carries the proportional face, the same one that unknown names
  // resolve to.
  EXPECT_EQ(TFont().Name, kPGothic);
}
