/*
 * Checks text drawing and the colour effects pixel by pixel. Each test fills a small bitmap with a
 * known colour, runs one routine and compares all four bytes, so a change to A shows up as well.
 * For the text tests a FakeRasterizer must be alive first: it installs itself as the rasteriser,
 * and SetPattern fixes both the extent it reports and the ink it draws. The routines then differ
 * in how they carry that ink over: straight copies, styled stamps, or 2 x 2 samples of a text
 * drawn at twice the height. The colour-effect tests work on the bitmap alone.
 */
#include <gtest/gtest.h>

#include "fake_rasterizer.h"
#include "frame/colour_effects.h"
#include "frame/random.h"
#include "frame/text.h"

namespace {

// One pixel in memory order B, G, R, A. The fields are ints, which print as numbers in a failure
// message where bytes would print as characters.
struct Px {
  int b, g, r, a;
  bool operator==(const Px&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Px.
std::ostream& operator<<(std::ostream& o, const Px& p) {
  return o << "(" << p.b << "," << p.g << "," << p.r << "," << p.a << ")";
}

// There is no bounds check here or in Set: x and y must lie inside the bitmap.
Px At(const TABitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.ScanLine(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}
void Set(TABitmap& bmp, int x, int y, Px v) {
  uint8_t* p = bmp.ScanLine(y) + x * 4;
  p[0] = v.b, p[1] = v.g, p[2] = v.r, p[3] = v.a;
}
TABitmap Filled(int w, int h, Px v) {
  TABitmap bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set(bmp, x, y, v);
  return bmp;
}

// A is 99 rather than 0, so that a pixel drawn with A 0 differs from untouched paper in that byte
// too.
constexpr Px kPaper{10, 20, 30, 99};
constexpr TColor kFontColour = 0x00332211;  // R 11, G 22, B 33
// TColor keeps red in its low byte, so 0x00332211 lies in memory as 33 22 11, with A written as 0.
constexpr Px kInk{0x33, 0x22, 0x11, 0};
constexpr TColor kSecond = 0x00CCBBAA;
constexpr Px kSecondInk{0xCC, 0xBB, 0xAA, 0};

TFont FontOf(TColor c, int height = 10) {
  TFont f;
  f.Height = height;
  f.Color = c;
  return f;
}

}  // namespace

TEST(DrawTextPlain, CopiesInkOfTheMeasuredCellOnlyWithAZero) {
  FakeRasterizer fake;
  // Extent 2 x 2: the scratch is 3 x 3, and ink in its last row and column is never copied.
  fake.SetPattern(2, 2, {"#.#", ".##", "###"});
  TABitmap bmp = Filled(6, 6, kPaper);
  // Drawn at (1, 1), pattern cell (c, r) lands on (1 + c, 1 + r). The ink at cell (2, 0) would
  // reach (3, 1) and that at (0, 2) would reach (1, 3); both are beyond the 2 x 2 extent.
  DrawTextPlain(bmp, 1, 1, FontOf(kFontColour), "x");
  EXPECT_EQ(At(bmp, 1, 1), kInk);
  EXPECT_EQ(At(bmp, 2, 1), kPaper);
  EXPECT_EQ(At(bmp, 3, 1), kPaper) << "column cx is outside the text";
  EXPECT_EQ(At(bmp, 2, 2), kInk);
  EXPECT_EQ(At(bmp, 1, 2), kPaper);
  EXPECT_EQ(At(bmp, 1, 3), kPaper) << "row cy is outside the text";
  EXPECT_EQ(fake.drawn.at(0).height, 10);
}

TEST(DrawTextPlain, SkipsPixelsOutsideTheTarget) {
  FakeRasterizer fake;
  fake.SetPattern(4, 4, {"####", "####", "####", "####"});
  TABitmap bmp = Filled(3, 3, kPaper);
  // At (-2, -2) the 4 x 4 block covers only pixels 0..1 both ways, and at (2, 2) only the corner
  // pixel. The other three positions miss the target altogether, so (2, 0) and (0, 2) stay paper.
  for (auto [x, y] : {std::pair{-2, -2}, {2, 2}, {-10, 0}, {3, 0}, {0, 3}}) DrawTextPlain(bmp, x, y, FontOf(kFontColour), "x");
  EXPECT_EQ(At(bmp, 0, 0), kInk);
  EXPECT_EQ(At(bmp, 1, 1), kInk);
  EXPECT_EQ(At(bmp, 2, 2), kInk);
  EXPECT_EQ(At(bmp, 2, 0), kPaper);
  EXPECT_EQ(At(bmp, 0, 2), kPaper);
}

TEST(DrawTextStyled, OutlineStampsEightNeighboursThenTheText) {
  FakeRasterizer fake;
  fake.SetPattern(2, 1, {"##"});
  TABitmap bmp = Filled(8, 5, kPaper);
  const TFont font = FontOf(kFontColour);
  // The order matters: a stamp shifted by one pixel from the ink at (3, 2) covers (4, 2), so the
  // text has to go on last to keep its own colour.
  DrawTextStyled(1, 3, 2, "x", font, kSecond, bmp);
  // Second colour on the 3 x 4 ring around the two ink pixels; the text on top, drawn last.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 8; ++x) {
      Px want = kPaper;
      if (y >= 1 && y <= 3 && x >= 2 && x <= 5) want = kSecondInk;
      if (y == 2 && (x == 3 || x == 4)) want = kInk;
      EXPECT_EQ(At(bmp, x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(font.Color, kFontColour) << "the caller's font keeps its colour";
  EXPECT_EQ(fake.drawn.size(), 1u) << "rasterised once for the nine stamps";
}

TEST(DrawTextStyled, ShadowPlainAndUnknownStyles) {
  FakeRasterizer fake;
  fake.SetPattern(1, 1, {"#"});
  const TFont font = FontOf(kFontColour);
  TABitmap shadow = Filled(5, 5, kPaper);
  // The shadow lies two pixels right and down, at (3, 3). With one pixel of ink, (2, 2) between
  // them is left as paper.
  DrawTextStyled(2, 1, 1, "x", font, kSecond, shadow);
  EXPECT_EQ(At(shadow, 1, 1), kInk);
  EXPECT_EQ(At(shadow, 3, 3), kSecondInk);
  EXPECT_EQ(At(shadow, 2, 2), kPaper);

  TABitmap plain = Filled(5, 5, kPaper);
  DrawTextStyled(0, 1, 1, "x", font, kSecond, plain);
  EXPECT_EQ(At(plain, 1, 1), kInk);
  EXPECT_EQ(At(plain, 2, 2), kPaper);

  // Styles 0 to 5 draw something in these tests; numbers outside that range must leave the bitmap
  // untouched.
  for (int style : {6, -1, 100}) {
    TABitmap none = Filled(5, 5, kPaper);
    DrawTextStyled(style, 1, 1, "x", font, kSecond, none);
    EXPECT_EQ(At(none, 1, 1), kPaper) << style;
  }
}

TEST(DrawTextStyled, JitterStaysInRangeAndLeavesTheSharedGeneratorAlone) {
  FakeRasterizer fake;
  fake.SetPattern(1, 1, {"#"});
  // -2 px is 2 pt: a third of it is 0, so no offset at all.
  TABitmap small = Filled(30, 30, kPaper);
  for (int style : {3, 4, 5}) DrawTextStyled(style, 0, 0, "x", FontOf(kFontColour, -2), 0, small);
  EXPECT_EQ(At(small, 0, 0), kInk);

  // 24 pt (-32 px): offsets 0..7.
  RandSeed(4242);
  // Takes the first value that follows this seed, then seeds again. If the 60 draws below used or
  // reseeded the shared generator, the last check would read a different value.
  const int expected = Random(1000000);
  RandSeed(4242);
  for (int i = 0; i < 20; ++i) {
    for (int style : {3, 4, 5}) {
      // Starting at 2 with offsets up to 7, the ink reaches 9 at most; the two columns and rows
      // beyond that make an overshoot visible.
      TABitmap bmp = Filled(12, 12, kPaper);
      DrawTextStyled(style, 2, 2, "x", FontOf(kFontColour, -32), 0, bmp);
      int found = 0;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
          if (At(bmp, x, y) == kInk) {
            ++found;
            // Style 3 moves the text only sideways and style 4 only up or down; style 5 may do
            // both.
            if (style == 3) {
              EXPECT_EQ(y, 2);
            }
            if (style == 4) {
              EXPECT_EQ(x, 2);
            }
            EXPECT_TRUE(x >= 2 && x <= 9 && y >= 2 && y <= 9) << x << "," << y;
          }
      EXPECT_EQ(found, 1);
    }
  }
  EXPECT_EQ(Random(1000000), expected) << "the jitter must not reseed or draw from the process-wide generator";
}

namespace {
// Extent measured at twice the height: (10, 2) gives a 5 x 1 text. Row 0 is ignored (the sampling
// starts one scratch row down); blocks 0..4 carry 4, 3, 2, 1 and 0 inked samples.
void SetSupersamplePattern(FakeRasterizer& fake) {
  // Block j samples columns 2j and 2j + 1 of rows 1 and 2. Block 1, for example, has columns 2 and
  // 3: two inked in row 1 and one in row 2, so 3.
  fake.SetPattern(10, 2, {"############", "#######.....", "###.........", "############"});
}
}  // namespace

TEST(DrawTextSmooth, BlendsByTheTwoByTwoCoverageAtTwiceTheHeight) {
  FakeRasterizer fake;
  SetSupersamplePattern(fake);
  TABitmap bmp = Filled(7, 3, Px{100, 100, 100, 7});
  DrawTextSmooth(bmp, 1, 1, FontOf(0x00C8C8C8, 9), "x");  // font 200, 200, 200
  EXPECT_EQ(fake.measured.at(0).height, 18) << "twice the height";
  // Paper 100 and font 200 give 25 per inked sample, but full coverage ends at 199, not 200. A
  // keeps its 7 throughout.
  const int want[] = {199, 175, 150, 125, 100};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(At(bmp, 1 + j, 1), (Px{want[j], want[j], want[j], 7})) << j;
  EXPECT_EQ(At(bmp, 6, 1), (Px{100, 100, 100, 7}));
  EXPECT_EQ(At(bmp, 1, 0), (Px{100, 100, 100, 7}));
  EXPECT_EQ(At(bmp, 1, 2), (Px{100, 100, 100, 7}));
}

TEST(DrawTextSmooth, ClipsAtTheRightAndBottomEdges) {
  FakeRasterizer fake;
  SetSupersamplePattern(fake);
  const Px grey{100, 100, 100, 7};
  TABitmap bmp = Filled(3, 1, grey);
  // Blocks 0 and 1 land on columns 1 and 2; blocks 2 to 4 would fall past the right edge.
  DrawTextSmooth(bmp, 1, 0, FontOf(0x00C8C8C8), "x");
  EXPECT_EQ(At(bmp, 0, 0), grey);
  EXPECT_EQ(At(bmp, 1, 0).b, 199);
  EXPECT_EQ(At(bmp, 2, 0).b, 175);
  TABitmap edge = Filled(3, 1, grey);
  DrawTextSmooth(edge, 3, 0, FontOf(0x00C8C8C8), "x");
  DrawTextSmooth(edge, 0, 1, FontOf(0x00C8C8C8), "x");
  // Only block 4 reaches column 0, and it carries no ink, so the pixel stays grey.
  DrawTextSmooth(edge, -4, 0, FontOf(0x00C8C8C8), "x");  // blocks 4.. land on the target
  for (int x = 0; x < 3; ++x) EXPECT_EQ(At(edge, x, 0), grey) << x;
}

TEST(DrawTextToAlpha, WritesRawColourAndCoverageWhereInkFalls) {
  FakeRasterizer fake;
  SetSupersamplePattern(fake);
  const Px grey{100, 100, 100, 7};
  TABitmap bmp = Filled(6, 1, grey);
  // A system colour's bytes are taken as they are: red 05, green 06, blue 07.
  DrawTextToAlpha(bmp, 0, 0, FontOf(0xFF070605), "x");
  EXPECT_EQ(fake.measured.at(0).height, 20);
  // A holds the uncovered share, 255 * (4 - n) / 4 rounded down: 4 samples give 0, 3 give 63, 2
  // give 127 and 1 gives 191. The colour itself is written unblended.
  const int alpha[] = {0, 63, 127, 191};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(At(bmp, j, 0), (Px{7, 6, 5, alpha[j]})) << j;
  EXPECT_EQ(At(bmp, 4, 0), grey) << "no ink: unchanged, A included";
}

TEST(CanvasTextOut, OpaqueFillsTheCellTransparentDrawsInkOnly) {
  FakeRasterizer fake;
  fake.SetPattern(2, 2, {"#.", ".."});
  TABitmap bmp = Filled(4, 4, kPaper);
  bmp.Font = FontOf(kFontColour);
  // The background colour fills the measured 2 x 2 cell where there is no ink, also with A 0.
  // Leaving out the last two arguments, as further down, draws ink only.
  CanvasTextOut(bmp, 1, 1, "x", TextBackground::Opaque, 0x00008000);
  EXPECT_EQ(At(bmp, 1, 1), kInk);
  EXPECT_EQ(At(bmp, 2, 1), (Px{0, 0x80, 0, 0}));
  EXPECT_EQ(At(bmp, 2, 2), (Px{0, 0x80, 0, 0}));
  EXPECT_EQ(At(bmp, 3, 3), kPaper);
  TABitmap clear = Filled(4, 4, kPaper);
  clear.Font = FontOf(kFontColour);
  CanvasTextOut(clear, 1, 1, "x");
  EXPECT_EQ(At(clear, 1, 1), kInk);
  EXPECT_EQ(At(clear, 2, 1), kPaper);
}

// ---- colour effects ----

TEST(ColourEffects, InvertTwiceRestoresAndStaysInsideTheBitmap) {
  TABitmap bmp = Filled(4, 4, Px{10, 20, 30, 40});
  // The arguments are position and size: rows -1 and 0, columns 2 to 11. Only columns 2 and 3 of
  // row 0 lie inside the bitmap.
  InvertRect(2, -1, 10, 2, bmp);
  EXPECT_EQ(At(bmp, 2, 0), (Px{245, 235, 225, 40}));
  EXPECT_EQ(At(bmp, 3, 0), (Px{245, 235, 225, 40}));
  EXPECT_EQ(At(bmp, 1, 0), (Px{10, 20, 30, 40}));
  EXPECT_EQ(At(bmp, 2, 1), (Px{10, 20, 30, 40}));
  InvertRect(2, -1, 10, 2, bmp);
  EXPECT_EQ(At(bmp, 2, 0), (Px{10, 20, 30, 40}));
}

TEST(ColourEffects, BrightenClampsAndKeepsA) {
  struct Case {
    int16_t delta;
    int in, out;
  } cases[] = {{-128, 100, 0}, {-128, 200, 72}, {100, 200, 255}, {0, 17, 17}, {32767, 1, 255}, {-32768, 254, 0}};
  for (const Case& c : cases) {
    TABitmap bmp = Filled(1, 1, Px{c.in, c.in, c.in, 9});
    BrightenBitmap(bmp, c.delta);
    EXPECT_EQ(At(bmp, 0, 0), (Px{c.out, c.out, c.out, 9})) << c.delta << " " << c.in;
  }
}

TEST(ColourEffects, GreyscaleAverages) {
  TABitmap bmp = Filled(1, 1, Px{10, 20, 41, 5});
  GreyscaleBitmap(bmp);
  // (10 + 20 + 41) / 3 is 23.67, rounded down to 23.
  EXPECT_EQ(At(bmp, 0, 0), (Px{23, 23, 23, 5}));
}

TEST(ColourEffects, ToneMapsLuminanceThroughEachChannelsRamp) {
  // A grey pixel v has luminance v. Red tone 200, green 128, blue 0.
  struct Case {
    int grey;
    Px out;
  } cases[] = {
      {0, {0, 0, 0, 3}},         {64, {0, 64, 100, 3}},     {127, {0, 127, 198, 3}},
      {128, {0, 127, 198, 3}},   {192, {127, 190, 225, 3}}, {255, {253, 253, 253, 3}},
  };
  for (const Case& c : cases) {
    TABitmap bmp = Filled(1, 1, Px{c.grey, c.grey, c.grey, 3});
    // Up to 127 a channel is grey * tone / 128, rounded down: 64 * 200 / 128 = 100 for red, 64 for
    // green, 0 for blue. Above that it climbs from there, and all three reach 253 at white.
    ToneBitmap(bmp, 200, 128, 0);
    EXPECT_EQ(At(bmp, 0, 0), c.out) << c.grey;
  }
  // Luminance weights 77 red, 150 green, 29 blue: pure green 255 is luminance 149.
  TABitmap g = Filled(1, 1, Px{0, 255, 0, 0});
  // 255 * 150 / 256 is 149. Tone 128 is not quite neutral in the upper half, hence 147.
  ToneBitmap(g, 128, 128, 128);
  EXPECT_EQ(At(g, 0, 0), (Px{147, 147, 147, 0}));
}
