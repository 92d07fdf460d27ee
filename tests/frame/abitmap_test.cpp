/*
 * Checks the software blits, masks and pixel readers of 32-bit pictures by comparing whole pixels
 * with expected bytes. Small builders make the source and destination, Draw sends one operation to
 * the matching blit, and the result is read back as B, G, R, A. The first part uses numbers worked
 * by hand and clipping tables; the later part restates each blend as a scalar formula and holds
 * the selected kernel level to it byte for byte. In the pixel alpha blits a source A of 0 is
 * opaque and 255 leaves the destination alone, the reverse of the usual meaning. The kernel level
 * outlives a single test, so the fixture that changes it also puts it back.
 */
#include "frame/abitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Px = std::array<int, 4>;  // B, G, R, A

// Gives all four bytes of each pixel the same values throughout, so any difference between
// neighbouring results comes from the blit and not from the input.
TABitmap Solid(int w, int h, Px p) {
  TABitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) b.ScanLine(y)[4 * x + c] = static_cast<uint8_t>(p[c]);
  return b;
}

// Returns the bytes in memory order, so index 0 is blue and index 3 is A, while a TColor keeps red
// in its lowest byte.
Px At(const TABitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

void Put(TABitmap& b, int x, int y, Px p) {
  for (int c = 0; c < 4; ++c) b.ScanLine(y)[4 * x + c] = static_cast<uint8_t>(p[c]);
}

// Pixels are compared as text, so a failed expectation prints all four channels at once.
std::string Show(Px p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]) + ")";
}

// Reads the same in either byte order, so it matches the pixel {0, 255, 0} without any swapping of
// red and blue.
constexpr TColor kGreen = 0x00FF00;  // RGB(0, 255, 0)

enum class Op { Copy, Key, Alpha, Alpha2, KeyAlpha, PixelAlpha, PixelAlphaA, Rule };

// One blit of the whole source at (dx, dy) with the given argument (alpha or progress); the rule
// transition uses `mask` with shift 4.
void Draw(Op op, const TABitmap& src, TABitmap& dst, int dx, int dy, int w, int h, int sx, int sy, int arg, TColor key = kGreen,
         const TRuleMask* mask = nullptr, int shift = 4) {
  // Copy, Key and PixelAlpha ignore arg, and only Key and KeyAlpha use the key.
  switch (op) {
    case Op::Copy: src.DrawCopy(dx, dy, w, h, sx, sy, dst); break;
    case Op::Key: src.DrawKey(dx, dy, w, h, sx, sy, dst, key); break;
    case Op::Alpha: src.DrawAlpha(dx, dy, w, h, sx, sy, dst, arg); break;
    case Op::Alpha2: src.DrawAlpha2(dx, dy, w, h, sx, sy, dst, arg); break;
    case Op::KeyAlpha: src.DrawKeyAlpha(dx, dy, w, h, sx, sy, dst, key, arg); break;
    case Op::PixelAlpha: src.DrawPixelAlpha(dx, dy, w, h, sx, sy, dst); break;
    case Op::PixelAlphaA: src.DrawPixelAlphaA(dx, dy, w, h, sx, sy, dst, arg); break;
    // The mask is dereferenced here, so a Rule call must pass one; the null default serves only
    // the other operations.
    case Op::Rule: src.DrawRule(dx, dy, w, h, sx, sy, *mask, dst, arg, shift); break;
  }
}

// ---------------------------------------------------------------------------------------------
// The per-pixel rules, worked by hand with s = 200 and d = 100.

TEST(Blit, FormulaTable) {
  struct Case {
    const char* what;
    Op op;
    Px s, d;
    int arg;
    Px expect;
  };
  const Px s200 = {200, 200, 200, 200}, d100 = {100, 100, 100, 100};
  // Results are truncated, never rounded. Key alpha at 255 gives (200 * 255 + 100 * 1) >> 8 =
  // 51100 >> 8 = 199. Pixel alpha with A 128 weighs the destination 65 of 128: (200 * 63 + 100 *
  // 65) >> 7 = 149, and the A byte itself goes through the same blend, (128 * 63 + 100 * 65) >> 7
  // = 113. Pixel alpha A with argument 0 still gives (100 * 255) >> 8 = 99, which is the darkening
  // the table expects.
  const Case cases[] = {
      {"alpha 128", Op::Alpha, s200, d100, 128, {150, 150, 150, 150}},
      {"alpha 256 copies, A included", Op::Alpha, {1, 2, 3, 4}, {9, 9, 9, 9}, 256, {1, 2, 3, 4}},
      {"alpha 0 leaves", Op::Alpha, {1, 2, 3, 4}, {9, 9, 9, 9}, 0, {9, 9, 9, 9}},
      {"alpha above 256 clamps to a copy", Op::Alpha, {1, 2, 3, 4}, {9, 9, 9, 9}, 1000, {1, 2, 3, 4}},
      {"alpha below 0 clamps to nothing", Op::Alpha, {1, 2, 3, 4}, {9, 9, 9, 9}, -5, {9, 9, 9, 9}},
      {"alpha 1 truncates", Op::Alpha, {255, 255, 255, 255}, {0, 0, 0, 0}, 1, {0, 0, 0, 0}},
      {"alpha2 128", Op::Alpha2, s200, d100, 128, {150, 150, 150, 150}},
      {"key alpha 128 keeps the destination's A", Op::KeyAlpha, {200, 200, 200, 0}, {100, 100, 100, 77}, 128, {150, 150, 150, 77}},
      {"key alpha 256 clamps to 255", Op::KeyAlpha, {200, 200, 200, 0}, {100, 100, 100, 77}, 256, {199, 199, 199, 77}},
      {"key alpha skips the key", Op::KeyAlpha, {0, 255, 0, 9}, d100, 128, d100},
      {"pixel alpha, opaque source", Op::PixelAlpha, {200, 200, 200, 0}, d100, 0, {199, 199, 199, 0}},
      {"pixel alpha, A 128", Op::PixelAlpha, {200, 200, 200, 128}, d100, 0, {149, 149, 149, 113}},
      {"pixel alpha, A 254", Op::PixelAlpha, {200, 200, 200, 254}, d100, 0, d100},
      {"pixel alpha, A 255", Op::PixelAlpha, {200, 200, 200, 255}, d100, 0, d100},
      {"pixel alpha A, 255 over opaque", Op::PixelAlphaA, {200, 200, 200, 0}, d100, 255, {199, 199, 199, 0}},
      {"pixel alpha A, 255 over A 128", Op::PixelAlphaA, {200, 200, 200, 128}, d100, 255, {149, 149, 149, 113}},
      {"pixel alpha A, 127 over opaque", Op::PixelAlphaA, {200, 200, 200, 0}, d100, 127, {149, 149, 149, 50}},
      {"pixel alpha A, 0 still darkens", Op::PixelAlphaA, {200, 200, 200, 0}, d100, 0, {99, 99, 99, 99}},
      {"pixel alpha A, opaque 255 is 254", Op::PixelAlphaA, {255, 255, 255, 0}, {0, 0, 0, 0}, 255, {254, 254, 254, 0}},
      {"pixel alpha A skips A 255", Op::PixelAlphaA, {200, 200, 200, 255}, d100, 255, d100},
      {"pixel alpha A clamps above 255", Op::PixelAlphaA, {200, 200, 200, 0}, d100, 999, {199, 199, 199, 0}},
      {"key writes A 0", Op::Key, {1, 255, 0, 200}, d100, 0, {1, 255, 0, 0}},
      {"key compares red too", Op::Key, {0, 255, 1, 200}, d100, 0, {0, 255, 1, 0}},
      {"key skips the key whatever its A", Op::Key, {0, 255, 0, 77}, d100, 0, d100},
      {"copy takes all four bytes", Op::Copy, {1, 2, 3, 4}, d100, 0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    for (int w : {1, 4, 9, 17}) {  // one pixel, one packed step, packed steps and a tail
      const TABitmap src = Solid(w, 1, c.s);
      TABitmap dst = Solid(w, 1, c.d);
      Draw(c.op, src, dst, 0, 0, w, 1, 0, 0, c.arg);
      for (int x = 0; x < w; ++x) EXPECT_EQ(Show(At(dst, x, 0)), Show(c.expect)) << c.what << ", width " << w << ", x " << x;
    }
  }
}

TEST(Blit, KeyResolvesSystemColours) {
  // A set high byte marks a system colour whose low byte is an index. It must resolve to black
  // before the comparison; the black source is then skipped and the destination stays as it was.
  const TColor windowText = 0xFF000008;
  EXPECT_EQ(ColorToRGB(windowText), 0x000000u);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  const TABitmap src = Solid(2, 1, {0, 0, 0, 0});
  TABitmap dst = Solid(2, 1, {5, 6, 7, 8});
  src.DrawKey(0, 0, 2, 1, 0, 0, dst, windowText);
  EXPECT_EQ(Show(At(dst, 1, 0)), Show({5, 6, 7, 8}));
}

// The rule transition's thresholds along a mask row, P' = 136 at progress 128 and 270 at 255.
TEST(Blit, RuleThresholds) {
  // The values sit around both thresholds. At P' = 136 with shift 4, a mask of 120 is exactly 16
  // below and takes the source whole, 130 is 6 below and gives (200 * 6 + 100 * 10) >> 4 = 137,
  // and 136 is 0 below and keeps the destination.
  const int m[] = {0, 100, 120, 130, 136, 140, 254, 255};
  const int n = static_cast<int>(std::size(m));
  TRuleMask mask;
  mask.SetSize(n, 1);
  for (int i = 0; i < n; ++i) mask.ScanLine(0)[i] = static_cast<uint8_t>(m[i]);
  struct Case {
    int progress;
    std::vector<int> expect;
  };
  // Even full progress does not finish where the mask is 255: 270 - 255 = 15, so the result is
  // (200 * 15 + 100) >> 4 = 193 and not 200.
  const Case cases[] = {
      {0, {100, 100, 100, 100, 100, 100, 100, 100}},
      {128, {200, 200, 200, 137, 100, 100, 100, 100}},
      {255, {200, 200, 200, 200, 200, 200, 200, 193}},
      {999, {200, 200, 200, 200, 200, 200, 200, 193}},  // clamped to 255
  };
  for (const Case& c : cases) {
    const TABitmap src = Solid(n, 1, {200, 200, 200, 200});
    TABitmap dst = Solid(n, 1, {100, 100, 100, 100});
    src.DrawRule(0, 0, n, 1, 0, 0, mask, dst, c.progress, 4);
    for (int i = 0; i < n; ++i) {
      const int e = c.expect[i];
      EXPECT_EQ(Show(At(dst, i, 0)), Show({e, e, e, e})) << "progress " << c.progress << ", mask " << m[i];
    }
  }
}

TEST(Blit, RuleReadsBeyondItsMaskAs255) {
  TRuleMask mask;
  mask.SetSize(3, 2);  // over a 7 x 3 destination: columns 3.. and row 2 lie outside
  for (int y = 0; y < 2; ++y) std::memset(mask.ScanLine(y), 0, 3);
  EXPECT_EQ(mask.At(3, 0), 255);
  EXPECT_EQ(mask.At(-1, 0), 255);
  EXPECT_EQ(mask.At(0, 2), 255);
  for (int progress : {128, 255}) {
    const TABitmap src = Solid(7, 3, {200, 200, 200, 200});
    TABitmap dst = Solid(7, 3, {100, 100, 100, 100});
    src.DrawRule(0, 0, 7, 3, 0, 0, mask, dst, progress, 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const int inside = x < 3 && y < 2;
        // Inside, the mask is 0 and the source wins at both progress values. Outside it counts as
        // 255, which lies above P' = 136 and keeps 100, but is 15 below 270 and gives 193.
        const int e = inside ? 200 : progress == 255 ? 193 : 100;
        EXPECT_EQ(At(dst, x, y)[0], e) << "progress " << progress << " at " << x << "," << y;
      }
  }
  // An empty mask draws nothing.
  const TRuleMask none;
  const TABitmap src = Solid(2, 2, {200, 200, 200, 200});
  TABitmap dst = Solid(2, 2, {100, 100, 100, 100});
  src.DrawRule(0, 0, 2, 2, 0, 0, none, dst, 255, 4);
  // Reading an empty mask as 255 everywhere would give 193 at this progress, so 100 proves that
  // the blit is refused altogether.
  EXPECT_EQ(At(dst, 0, 0)[0], 100);
}

// ---------------------------------------------------------------------------------------------
// Clipping

struct ClipCase {
  const char* what;
  // The rectangle as the caller asks for it, before any cut: destination position, size, then
  // source position.
  int dx, dy, w, h, sx, sy;
  // Expected rectangle drawn: destination position, size, source position (w == 0: nothing).
  int ex, ey, ew, eh, esx, esy;
};

// Every blit kind, from a source whose pixels each blit turns into something visible.
void CheckClip(const ClipCase& c, int srcW, int srcH) {
  TABitmap src(srcW, srcH);
  // Blue and green hold the source column and row, so a drawn pixel tells where it was read from.
  // Red 200 makes it stand out from the black destination and keeps it from matching the green
  // key, and A 0 makes it opaque for the pixel alpha blits.
  for (int y = 0; y < srcH; ++y)
    for (int x = 0; x < srcW; ++x) Put(src, x, y, {x, y, 200, 0});
  // A zero mask as large as the destination makes the rule blit a plain copy: at argument 255 each
  // pixel is 270 below the threshold, far past the 16 steps of the blend.
  TRuleMask zero;
  zero.SetSize(10, 10);
  for (Op op : {Op::Copy, Op::Key, Op::Alpha, Op::Alpha2, Op::KeyAlpha, Op::PixelAlpha, Op::PixelAlphaA, Op::Rule}) {
    TABitmap dst = Solid(10, 10, {0, 0, 0, 0});
    // DrawAlpha and DrawAlpha2 copy exactly only at 256; the other blits that take an argument
    // have their maximum at 255.
    const int arg = op == Op::Alpha || op == Op::Alpha2 ? 256 : 255;
    Draw(op, src, dst, c.dx, c.dy, c.w, c.h, c.sx, c.sy, arg, kGreen, &zero);
    // Key belongs here although it writes A 0, because the source's A is 0 already. The remaining
    // three lose a little to truncation, for example 200 becomes 199, so for them only a red other
    // than 0 is required.
    const bool exact = op == Op::Copy || op == Op::Key || op == Op::Alpha || op == Op::Alpha2 || op == Op::Rule;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= c.ex && x < c.ex + c.ew && y >= c.ey && y < c.ey + c.eh;
        const Px got = At(dst, x, y);
        // Pixels beyond the expected rectangle must keep all four zero bytes, which catches a cut
        // that is one column or row too wide.
        if (!inside) {
          ASSERT_EQ(Show(got), Show({0, 0, 0, 0})) << c.what << ", op " << int(op) << " at " << x << "," << y;
        } else if (exact) {
          ASSERT_EQ(Show(got), Show({c.esx + x - c.ex, c.esy + y - c.ey, 200, 0})) << c.what << ", op " << int(op) << " at " << x << "," << y;
        } else {
          ASSERT_NE(got[2], 0) << c.what << ", op " << int(op) << " at " << x << "," << y;
        }
      }
  }
}

// A cut on the left or top moves the source start by the same amount. For "both corners", x -2 and
// y -4 turn source (5, 6) into (7, 10), and the remaining 18 x 16 is then cut to 10 x 10. The huge
// width has its right edge at 5 + 2147483647, beyond a 32-bit int, and must still leave 5 columns.
TEST(Clip, AgainstTheDestination) {
  // A 20 x 20 source, so that only the 10 x 10 destination cuts.
  const ClipCase cases[] = {
      {"inside", 2, 3, 4, 5, 1, 1, 2, 3, 4, 5, 1, 1},
      {"left edge", -3, 0, 10, 10, 0, 0, 0, 0, 7, 10, 3, 0},
      {"left edge moves the source", -10, 0, 20, 10, 0, 0, 0, 0, 10, 10, 10, 0},
      {"entirely left", -10, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"at the right edge", 10, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"right edge", 8, 0, 10, 10, 0, 0, 8, 0, 2, 10, 0, 0},
      {"top edge", 0, -3, 10, 10, 0, 0, 0, 0, 10, 7, 0, 3},
      {"entirely above", 0, -10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"at the bottom edge", 0, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"bottom edge", 0, 8, 10, 10, 0, 0, 0, 8, 10, 2, 0, 0},
      {"both corners", -2, -4, 20, 20, 5, 6, 0, 0, 10, 10, 7, 10},
      {"zero width", 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"zero height", 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"negative width", 3, 3, -4, 2, 0, 0, 0, 0, 0, 0, 0, 0},
      {"huge width", 5, 0, 2147483647, 1, 0, 0, 5, 0, 5, 1, 0, 0},
  };
  for (const ClipCase& c : cases) CheckClip(c, 20, 20);
}

// Source columns that do not exist are dropped from the width and the destination shifts to match.
// Six columns starting at -2 lose two, so four are drawn at x 2 from source column 0. A start at 3
// in a 4-wide source leaves a single column.
TEST(Clip, AgainstTheSource) {
  // A 4 x 4 source: a rectangle reaching outside it is cut, the destination moving with it.
  const ClipCase cases[] = {
      {"past the source's right and bottom", 2, 2, 10, 10, 0, 0, 2, 2, 4, 4, 0, 0},
      {"source from a negative column", 0, 0, 6, 2, -2, 0, 2, 0, 4, 2, 0, 0},
      {"source from a negative row", 0, 0, 2, 6, 0, -3, 0, 3, 2, 3, 0, 0},
      {"one column left", 0, 0, 5, 1, 3, 0, 0, 0, 1, 1, 3, 0},
      {"source entirely outside", 0, 0, 5, 5, 4, 0, 0, 0, 0, 0, 0, 0},
      {"source far left", 0, 0, 5, 5, -9, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const ClipCase& c : cases) CheckClip(c, 4, 4);
}

TEST(Clip, ClipBlitRectsCutsOnlyAgainstTheDestination) {
  // All six values are passed by reference and changed in place. Here x -5 moves the source to 5
  // and leaves a width of 25, which the 10-wide destination then cuts to 10. The source's size is
  // not an argument, so a caller has to handle that limit itself.
  int sx = 0, sy = 0, w = 30, h = 30, dx = -5, dy = -7;
  ASSERT_TRUE(ClipBlitRects(sx, sy, w, h, dx, dy, 10, 10));
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 7);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // True with nothing left to draw: the blits test the width themselves.
  sx = sy = 0, w = 0, h = 5, dx = 2, dy = 2;
  EXPECT_TRUE(ClipBlitRects(sx, sy, w, h, dx, dy, 10, 10));
  // The right end falls at -5 + 5 = 0, so the rectangle lies wholly to the left. That is what
  // returns false, unlike the zero width above.
  sx = sy = 0, w = 5, h = 5, dx = -5, dy = 0;
  EXPECT_FALSE(ClipBlitRects(sx, sy, w, h, dx, dy, 10, 10));
}

// An unsized picture may stand on either side of a blit: as the source it leaves the destination
// unchanged, and as the destination it stays invalid instead of being given a size.
TEST(Blit, InvalidPicturesDrawNothing) {
  const TABitmap empty;
  TABitmap dst = Solid(2, 2, {7, 7, 7, 7});
  empty.DrawCopy(0, 0, 2, 2, 0, 0, dst);
  empty.DrawAlpha(0, 0, 2, 2, 0, 0, dst, 256);
  EXPECT_EQ(Show(At(dst, 0, 0)), Show({7, 7, 7, 7}));
  const TABitmap src = Solid(2, 2, {1, 1, 1, 1});
  TABitmap none;
  src.DrawCopy(0, 0, 2, 2, 0, 0, none);
  src.DrawPixelAlphaA(0, 0, 2, 2, 0, 0, none, 255);
  EXPECT_FALSE(none.IsValid());
}

// DrawAlpha2 gives DrawAlpha's bytes for every width's parity, also when the left edge cuts.
TEST(Blit, Alpha2MatchesAlphaForEveryParity) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  TABitmap src(12, 3), base(12, 3);
  for (int i = 0; i < 12 * 3 * 4; ++i) {
    src.Bits()[i] = static_cast<uint8_t>(rng());
    base.Bits()[i] = static_cast<uint8_t>(rng());
  }
  // Widths run from 0, where nothing is drawn, up to 12, which at x 5 also passes the right edge;
  // x -3 and -1 change the parity of what is left after the cut.
  for (int alpha : {0, 77, 128, 255, 256})
    for (int dx : {-3, -1, 0, 1, 5})
      for (int w = 0; w <= 12; ++w) {
        TABitmap a = base, b = base;
        src.DrawAlpha(dx, 0, w, 3, 0, 0, a, alpha);
        src.DrawAlpha2(dx, 0, w, 3, 0, 0, b, alpha);
        // Compares the whole buffers, so a stray write outside the rectangle fails as well.
        ASSERT_EQ(0, std::memcmp(a.Bits(), b.Bits(), 12 * 3 * 4)) << "alpha " << alpha << ", x " << dx << ", width " << w;
      }
}

// ---------------------------------------------------------------------------------------------
// The packed rows against one-line scalar rules: every (s, d) byte pair.

int RAlpha(int s, int d, int a) { return (s * a + d * (256 - a)) >> 8; }
// The destination's weight is (sA >> 1) + 1 out of 128. It is never 0, so an opaque source still
// lets 1/128 through, and it reaches 128 for both 254 and 255, which leave d exactly as it was.
int RPixelAlpha(int s, int d, int sA) { return (s * (128 - ((sA >> 1) + 1)) + d * ((sA >> 1) + 1)) >> 7; }
// The source's weight is f = ((255 - sA) * (a + 1)) >> 8 and the destination gets 255 - f, so the
// two add up to 255 while the shift divides by 256. The early return for sA 255 matters: without
// it f = 0 would turn d = 100 into 99.
int RPixelAlphaA(int s, int d, int sA, int a) { return sA == 255 ? d : (s * (((255 - sA) * (a + 1)) >> 8) + d * (255 - (((255 - sA) * (a + 1)) >> 8))) >> 8; }
// Above p the destination stays, more than 1 << sh below p the source is copied, and between them
// the two blend by distance. With sh 0 the band is one step wide, so the result is either s or d.
int RRule(int s, int d, int m, int p, int sh) { return m > p ? d : p - m > (1 << sh) ? s : (s * (p - m) + d * ((1 << sh) - (p - m))) >> sh; }

// Column x holds s = x, row y holds d = y; the channels are permuted so that a lane mix-up shows.
struct PairImages {
  TABitmap src{256, 256}, dst{256, 256};
  // XOR with a constant and 255 - x each reorder 0 to 255 without repeats, so every colour channel
  // still meets all 65536 pairs. The source's A is the same sA throughout, so the fourth channel
  // pairs that one value with every d.
  explicit PairImages(int sA) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        Put(src, x, y, {x, x ^ 0x5A, 255 - x, sA});
        Put(dst, x, y, {y, y ^ 0xA5, 255 - y, y});
      }
  }
  // Checks every pixel of `out` against rule(s, d, channel, x, y) for the four channels.
  template <class Rule>
  void Check(const TABitmap& out, Rule rule, const std::string& what) const {
    // Reporting stops after five wrong pixels, and the break below allows one report per pixel, so
    // a broken kernel does not print thousands of lines.
    int failures = 0;
    for (int y = 0; y < 256 && failures < 5; ++y) {
      const uint8_t *s = src.ScanLine(y), *d = dst.ScanLine(y), *o = out.ScanLine(y);
      for (int x = 0; x < 256 && failures < 5; ++x)
        for (int c = 0; c < 4; ++c) {
          const int i = 4 * x + c;
          const int want = rule(s[i], d[i], c, x, y);
          if (o[i] != want) {
            ADD_FAILURE() << what << ": s " << Show(At(src, x, y)) << " d " << Show(At(dst, x, y)) << " gives " << Show(At(out, x, y))
                          << ", channel " << c << " want " << want;
            ++failures;
            break;
          }
        }
    }
  }
};

// Every kernel level this machine has (scalar, SSE2, AVX2), each against the rules.
class FastPath : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Saved before the level is changed, because TearDown also runs after a skip and would
    // otherwise restore a wrong level.
    saved_ = BlitKernelLevel();
    if (!SetBlitKernelLevel(GetParam())) GTEST_SKIP() << "this processor lacks kernel level " << GetParam();
  }
  void TearDown() override { SetBlitKernelLevel(saved_); }

 private:
  int saved_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Kernels, FastPath, testing::Values(0, 1, 2), [](const testing::TestParamInfo<int>& info) {
  return std::string(info.param == 0 ? "Scalar" : info.param == 1 ? "SSE2" : "AVX2");
});

// Asking for one level more must fail and leave the current one in force. This only holds if the
// level is still the default, so it relies on FastPath restoring it after each test.
TEST(KernelLevel, TheWidestIsTheDefault) {
  const int level = BlitKernelLevel();
  EXPECT_GE(level, 0);
  EXPECT_FALSE(SetBlitKernelLevel(level + 1));
  EXPECT_EQ(BlitKernelLevel(), level);
}

TEST_P(FastPath, MatchesTheScalarRulesForEveryBytePair) {
  for (int sA : {0, 1, 127, 254, 255}) {
    const PairImages im(sA);
    const std::string tag = "sA " + std::to_string(sA);
    {
      TABitmap out = im.dst;
      im.src.DrawPixelAlpha(0, 0, 256, 256, 0, 0, out);
      im.Check(out, [&](int s, int d, int, int, int) { return RPixelAlpha(s, d, sA); }, "pixel alpha, " + tag);
    }
    for (int a : {0, 1, 127, 128, 255, 256}) {
      const std::string at = tag + ", a " + std::to_string(a);
      // DrawAlpha accepts 256 as a full copy, but DrawKeyAlpha and DrawPixelAlphaA clamp to 255,
      // so their rules are evaluated with the clamped value.
      const int a255 = std::min(a, 255);
      TABitmap out = im.dst;
      im.src.DrawAlpha(0, 0, 256, 256, 0, 0, out, a);
      im.Check(out, [&](int s, int d, int, int, int) { return RAlpha(s, d, a); }, "alpha, " + at);
      out = im.dst;
      im.src.DrawPixelAlphaA(0, 0, 256, 256, 0, 0, out, a);
      im.Check(out, [&](int s, int d, int, int, int) { return RPixelAlphaA(s, d, sA, a255); }, "pixel alpha A, " + at);
      // Column 77 is the key; the key 0x000077 matches column 77's blue only and keys nothing.
      for (TColor key : {TColor(255 - 77) | TColor(77 ^ 0x5A) << 8 | TColor(77) << 16, TColor(0x770000)}) {
        // The first key is column 77's own colour, with red 255 - 77 in the low byte and blue 77
        // in the third. The other asks for blue 0x77 with green and red 0; that blue occurs only
        // in column 119, whose green is 0x2D and red 136, so no pixel matches.
        const bool keyed = key != 0x770000;
        if (!keyed && a != 128) continue;
        out = im.dst;
        im.src.DrawKeyAlpha(0, 0, 256, 256, 0, 0, out, key, a);
        im.Check(
            out, [&](int s, int d, int c, int x, int) { return (keyed && x == 77) || c == 3 ? d : RAlpha(s, d, a255); }, "key alpha, " + at);
        // DrawKey takes no alpha, so one pass per sA is enough. The key that matches nothing was
        // skipped above for every alpha but 128, so only the matching key gets here.
        if (a == 0) {
          out = im.dst;
          im.src.DrawKey(0, 0, 256, 256, 0, 0, out, key);
          im.Check(out, [&](int s, int d, int c, int x, int) { return keyed && x == 77 ? d : c == 3 ? 0 : s; }, "key, " + tag);
        }
      }
    }
    std::mt19937 rng(sA);
    TRuleMask mask;
    mask.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) mask.ScanLine(y)[x] = static_cast<uint8_t>(rng());
    for (int progress : {0, 1, 127, 128, 200, 255})
      for (int sh : {0, 1, 4, 8}) {
        TABitmap out = im.dst;
        im.src.DrawRule(0, 0, 256, 256, 0, 0, mask, out, progress, sh);
        // Progress is stretched over 256 + (1 << sh) steps so that the blend band can move past
        // the top mask value. With shift 8, progress 255 gives (255 * 512) >> 8 = 510, and a mask
        // of 255 then takes 255/256 of the source.
        const int p = (progress * (256 + (1 << sh))) >> 8;
        im.Check(out, [&](int s, int d, int, int x, int y) { return RRule(s, d, mask.ScanLine(y)[x], p, sh); },
                 "rule, " + tag + ", progress " + std::to_string(progress) + ", shift " + std::to_string(sh));
      }
  }
}

// Rectangles of every small width at unaligned positions: the packed steps and the scalar tails
// meet correctly.
TEST_P(FastPath, TailsAndOffsets) {
  std::mt19937 rng(11);
  // The width exceeds the largest tested rectangle, 40, which leaves room to shift the source and
  // the destination start separately.
  const int W = 53, H = 3;
  TABitmap src(W, H), base(W, H);
  TRuleMask mask;
  mask.SetSize(W, H);
  for (int i = 0; i < W * H * 4; ++i) {
    src.Bits()[i] = static_cast<uint8_t>(rng());
    base.Bits()[i] = static_cast<uint8_t>(rng());
  }
  for (int i = 0; i < W * H; ++i) {
    // Only the A byte is set, so the colours stay random. It exercises the skip of A 255 in the
    // middle of packed steps.
    if (i % 5 == 0) src.Bits()[4 * i + 3] = 255;  // some fully transparent source pixels
    // Fills all W * H bytes from the first row's pointer, which requires the mask's rows to follow
    // one another without padding.
    mask.ScanLine(0)[i] = static_cast<uint8_t>(rng());
  }
  // Taken from a real pixel so that the key has a match; with source x 0 the rectangle includes
  // it. Its A was just set to 255, but the key compares colours only.
  const TColor key = TColor(src.Bits()[2]) | TColor(src.Bits()[1]) << 8 | TColor(src.Bits()[0]) << 16;  // pixel (0,0)
  for (int w = 1; w <= 40; ++w)
    for (int off : {0, 1, 2, 3, 5}) {
      // The remainder keeps both starts inside the picture, so nothing is clipped. For width 40
      // and offset 5 there are 14 possible starts: 15 % 14 puts the destination at 1, while the
      // source starts at 5, giving the two sides different alignments.
      const int dx = (off * 3) % (W - w + 1), sx = off % (W - w + 1);
      // DrawAlpha2 is left out because an earlier test already holds it to DrawAlpha's bytes.
      for (Op op : {Op::Key, Op::Alpha, Op::KeyAlpha, Op::PixelAlpha, Op::PixelAlphaA, Op::Rule}) {
        const int arg = 150;
        TABitmap out = base;
        Draw(op, src, out, dx, 0, w, H, sx, 0, arg, key, &mask, 4);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            const Px d = At(base, x, y);
            // Starts as the untouched destination pixel, so a packed step that writes past either
            // end of the rectangle is caught too.
            Px want = d;
            if (x >= dx && x < dx + w) {
              const Px s = At(src, sx + x - dx, y);
              const bool isKey = s[0] == int(key >> 16) && s[1] == int((key >> 8) & 0xFF) && s[2] == int(key & 0xFF);
              const int p = (arg * 272) >> 8;
              for (int c = 0; c < 4; ++c) switch (op) {
                  case Op::Key: want[c] = isKey ? d[c] : c == 3 ? 0 : s[c]; break;
                  case Op::Alpha: want[c] = RAlpha(s[c], d[c], arg); break;
                  case Op::KeyAlpha: want[c] = isKey || c == 3 ? d[c] : RAlpha(s[c], d[c], arg); break;
                  case Op::PixelAlpha: want[c] = RPixelAlpha(s[c], d[c], s[3]); break;
                  case Op::PixelAlphaA: want[c] = RPixelAlphaA(s[c], d[c], s[3], arg); break;
                  // The mask is indexed by the destination's x, not the source's, so it stays
                  // fixed to the target when the source offset changes.
                  case Op::Rule: want[c] = RRule(s[c], d[c], mask.ScanLine(y)[x], p, 4); break;
                  default: break;
                }
            }
            ASSERT_EQ(Show(At(out, x, y)), Show(want)) << "op " << int(op) << ", width " << w << ", dest x " << dx << ", src x " << sx
                                                       << " at " << x << "," << y;
          }
      }
    }
}

// ---------------------------------------------------------------------------------------------
// Masks

TEST(Mask, MergeAlphaMaskTakesTheMasksFirstByte) {
  struct Case {
    const char* what;
    Px mask;
    int alpha;
  };
  const Case cases[] = {
      {"black is opaque", {0, 0, 0, 0}, 0},
      {"white is transparent", {255, 255, 255, 0}, 255},
      {"the first byte, not red", {10, 20, 30, 40}, 10},
  };
  for (const Case& c : cases) {
    const TABitmap pic = Solid(3, 2, {1, 2, 3, 99});
    const TABitmap mask = Solid(3, 2, c.mask);
    // Begins with the wrong size and other bytes, so the merge has to resize the target as well as
    // fill it.
    TABitmap target = Solid(1, 1, {9, 9, 9, 9});
    pic.MergeAlphaMask(mask, target);
    ASSERT_EQ(target.Width(), 3);
    ASSERT_EQ(target.Height(), 2);
    EXPECT_EQ(Show(At(target, 2, 1)), Show({1, 2, 3, c.alpha})) << c.what;
    EXPECT_EQ(At(pic, 2, 1)[3], 99) << c.what << ": the picture itself unchanged";
    // With the picture as its own target, the colours must survive and only A may change.
    TABitmap self = pic;
    self.MergeAlphaMask(mask, self);
    EXPECT_EQ(Show(At(self, 0, 0)), Show({1, 2, 3, c.alpha})) << c.what << ", into itself";
  }
}

TEST(Mask, MergeAlphaMaskOddPairings) {
  // A smaller mask: where it does not reach, the picture is opaque.
  const TABitmap pic = Solid(4, 3, {1, 2, 3, 99});
  const TABitmap small = Solid(2, 2, {200, 0, 0, 0});
  TABitmap t;
  pic.MergeAlphaMask(small, t);
  // Where the mask ends A becomes 0; the picture's own 99 is not kept.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(t, x, y)[3], x < 2 && y < 2 ? 200 : 0) << x << "," << y;
  // The mask as the target.
  TABitmap m = Solid(4, 3, {50, 60, 70, 80});
  // Mask and target share storage here, so each mask byte must be read before its pixel is
  // overwritten. Writing the colours first would give A 1, the picture's blue, instead of 50.
  pic.MergeAlphaMask(m, m);
  EXPECT_EQ(Show(At(m, 3, 2)), Show({1, 2, 3, 50}));
  // The picture as its own mask: A := blue.
  TABitmap p = Solid(2, 1, {7, 8, 9, 0});
  p.MergeAlphaMask(p, p);
  EXPECT_EQ(Show(At(p, 1, 0)), Show({7, 8, 9, 7}));
  // An empty picture gives an empty target.
  TABitmap e = Solid(2, 2, {1, 1, 1, 1});
  // The target had a size and pixels before, so an empty source has to clear it and not just leave
  // it alone.
  TABitmap().MergeAlphaMask(small, e);
  EXPECT_FALSE(e.IsValid());
}

// Each pixel's blue, 10 * x + y, is different, so swapped rows or columns would show; the other
// three bytes hold values that blue never takes here.
TEST(Mask, CopyFirstByteTo8BitTakesBlue) {
  TABitmap src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Put(src, x, y, {10 * x + y, 255, 1, 2});
  TRuleMask m;
  CopyFirstByteTo8Bit(src, m);
  ASSERT_EQ(m.Width(), 3);
  ASSERT_EQ(m.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(m.ScanLine(y)[x], 10 * x + y);
}

// ---------------------------------------------------------------------------------------------
// The picture itself and its pixel readers

TEST(Bitmap, SizeFillAndReaders) {
  TABitmap b;
  EXPECT_FALSE(b.IsValid());
  b.SetSize(3, 2);
  EXPECT_TRUE(b.IsValid());
  // A newly sized picture must start with all bytes 0, A included.
  EXPECT_EQ(Show(At(b, 2, 1)), Show({0, 0, 0, 0}));
  b.Fill(0x112233, 5);  // colour value $00BBGGRR: red 0x33
  EXPECT_EQ(Show(At(b, 1, 1)), Show({0x11, 0x22, 0x33, 5}));
  uint8_t r, g, bl;
  // The outputs come in the order red, green, blue, although the bytes lie in memory as blue,
  // green, red.
  GetPixelBGR(b, 1, 0, r, g, bl);
  EXPECT_EQ(r, 0x33);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(bl, 0x11);
  TColor c;
  GetPixelColor(b, 2, 1, c);
  EXPECT_EQ(c, 0x112233u);
  EXPECT_EQ(GetPixelAlpha(b, 0, 0), 5);
  TABitmap copy;
  // Set before Assign to show that size and pixels are copied over while the target keeps its own
  // font.
  copy.Font.Height = -20;
  copy.Assign(b);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Font.Height, -20);
  EXPECT_EQ(Show(At(copy, 0, 1)), Show({0x11, 0x22, 0x33, 5}));
  // One zero dimension empties the picture entirely: the height reads 0 afterwards, not the
  // requested 5.
  b.SetSize(0, 5);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.Height(), 0);
  for (int v : {-5, 0, 128, 255, 300}) EXPECT_EQ(ClampByte(v), v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace
