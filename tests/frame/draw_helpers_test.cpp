#include <gtest/gtest.h>

#include "frame/helpers.h"
#include "work_folder.h"

namespace {

struct Px {
  uint8_t b, g, r, a;
  bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Px& p) {
  return o << "(" << int(p.b) << "," << int(p.g) << "," << int(p.r) << "," << int(p.a) << ")";
}

Px At(const TABitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.ScanLine(y) + 4 * x;
  return Px{p[0], p[1], p[2], p[3]};
}
void Set(TABitmap& bmp, int x, int y, Px v) {
  uint8_t* p = bmp.ScanLine(y) + 4 * x;
  p[0] = v.b, p[1] = v.g, p[2] = v.r, p[3] = v.a;
}

// 16 cells of 4x3: cell k is transparent except its pixel (1, 1), which has blue k * 10 + 5.
TABitmap NumberStrip() {
  TABitmap strip(16 * 4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < strip.Width(); ++x) Set(strip, x, y, Px{static_cast<uint8_t>((x / 4) * 10 + 5), 200, 100, 255});
  }
  for (int k = 0; k < 16; ++k) Set(strip, k * 4 + 1, 1, Px{static_cast<uint8_t>(k * 10 + 5), 200, 100, 0});
  return strip;
}

// What the per-pixel blit makes of an opaque source pixel over black.
uint8_t Opaque(int v) { return static_cast<uint8_t>((v * 127) >> 7); }

}  // namespace

TEST(DrawNumberText, DrawsOneCellPerByteFromTheGlyphStrip) {
  const TABitmap strip = NumberStrip();
  TABitmap dest(40, 6);
  DrawNumberText(dest, 2, 1, strip, "1:Q2");
  // "1" is cell 2, ":" cell 15, "Q" no cell (its place stays empty), "2" cell 3.
  const int cells[] = {2, 15, -1, 3};
  for (int i = 0; i < 4; ++i) {
    const Px drawn = At(dest, 2 + i * 4 + 1, 2);
    if (cells[i] < 0) {
      EXPECT_EQ(drawn, (Px{0, 0, 0, 0})) << i;
    } else {
      EXPECT_EQ(drawn, (Px{Opaque(cells[i] * 10 + 5), Opaque(200), Opaque(100), 0})) << i;
    }
  }
  // Everything else is untouched: the transparent parts of the cells leave the black.
  int changed = 0;
  for (int y = 0; y < dest.Height(); ++y) {
    for (int x = 0; x < dest.Width(); ++x) changed += !(At(dest, x, y) == Px{0, 0, 0, 0});
  }
  EXPECT_EQ(changed, 3);

  TABitmap narrow(8, 3);
  TABitmap untouched(10, 10);
  DrawNumberText(untouched, 0, 0, narrow, "12");  // cells of no width
  EXPECT_EQ(At(untouched, 0, 0), (Px{0, 0, 0, 0}));
}

TEST(TileBitmap, CoversTheDestinationAndStopsForAnEmptyTile) {
  TABitmap tile(3, 2);
  tile.Fill(0x00102030);
  Set(tile, 0, 0, Px{1, 2, 3, 4});
  TABitmap dest(7, 5);
  TileBitmap(dest, tile);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const Px want = (x % 3 == 0 && y % 2 == 0) ? Px{1, 2, 3, 4} : Px{0x10, 0x20, 0x30, 0};
      EXPECT_EQ(At(dest, x, y), want) << x << "," << y;
    }
  }
  TABitmap empty;
  TileBitmap(dest, empty);  // returns at once instead of looping
  EXPECT_EQ(At(dest, 0, 0), (Px{1, 2, 3, 4}));
}

TEST(DrawFrameRect, OutlineWithCornersInThePenColour) {
  TABitmap canvas(8, 6);
  canvas.Fill(0x00FFFFFF, 9);
  DrawFrameRect(canvas, 1, 1, 5, 4, 0x00332211);
  const Px pen{0x33, 0x22, 0x11, 0};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool edge = (x >= 1 && x <= 5 && (y == 1 || y == 4)) || (y >= 1 && y <= 4 && (x == 1 || x == 5));
      EXPECT_EQ(At(canvas, x, y), edge ? pen : (Px{0xFF, 0xFF, 0xFF, 9})) << x << "," << y;
    }
  }
  // Clipped at the canvas, and a one-point path draws nothing.
  DrawFrameRect(canvas, -3, -3, 20, 2, 0);
  EXPECT_EQ(At(canvas, 0, 2), (Px{0, 0, 0, 0}));
  EXPECT_EQ(At(canvas, 7, 0), (Px{0xFF, 0xFF, 0xFF, 9}));
  TABitmap dot(3, 3);
  dot.Fill(0x00FFFFFF);
  DrawFrameRect(dot, 1, 1, 1, 1, 0);
  EXPECT_EQ(At(dot, 1, 1), (Px{0xFF, 0xFF, 0xFF, 0}));
}

TEST(DrawBitmapAt, DrawsTheWholePictureWithItsTransparency) {
  TABitmap src(2, 2);
  src.Fill(0x000000FF);
  Set(src, 1, 1, Px{0, 0, 0xFF, 255});
  TABitmap dest(4, 4);
  DrawBitmapAt(dest, 1, 1, src);
  EXPECT_EQ(At(dest, 1, 1), (Px{0, 0, Opaque(255), 0}));
  EXPECT_EQ(At(dest, 2, 2), (Px{0, 0, 0, 0}));
  EXPECT_EQ(At(dest, 0, 0), (Px{0, 0, 0, 0}));

  WorkFolder work;
  TABitmap target(4, 4);
  EXPECT_NO_THROW(DrawImageFile(target, 0, 0, "Lb_end.png"));  // missing: draws nothing
  EXPECT_EQ(At(target, 0, 0), (Px{0, 0, 0, 0}));
}
