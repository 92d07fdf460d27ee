// The mini map painted from its picture's surface regions gives the bytes of the flood fills run one
// after another.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/abitmap.h"
#include "frame/canvas_ops.h"
#include "slg/map_paint.h"

namespace {

void Put(TABitmap& b, int x, int y, uint32_t rgb, uint8_t a) {
  const uint32_t px = rgb | (static_cast<uint32_t>(a) << 24);
  std::memcpy(b.ScanLine(y) + x * 4, &px, 4);
}

// The fills as written: the shown area and its second region in its owner's colour, every other land
// area dimmed when it has the same owner, else white. (Pictures are lower than the caption's row.)
void ReferenceFills(TABitmap& mini, const std::vector<TAreaPaint>& areas, int shownIndex) {
  const TAreaPaint& shown = areas[static_cast<size_t>(shownIndex)];
  for (int i = MapFirstLandArea; i < static_cast<int>(areas.size()); ++i) {
    const TAreaPaint& a = areas[static_cast<size_t>(i)];
    if (i == shownIndex) {
      FloodFillSurface(mini, a.MiniX, a.MiniY, AreaSurface, shown.OwnerColour);
      for (const TSecondRegion& r : SecondRegions)
        if (r.Area == i) FloodFillSurface(mini, r.MiniX, r.MiniY, AreaSurface, shown.OwnerColour);
    } else {
      FloodFillSurface(mini, a.MiniX, a.MiniY, AreaSurface, a.Owner == shown.Owner ? DimColour(shown.OwnerColour) : 0xFFFFFF);
    }
  }
}

// Random pictures (walls, surfaces with stray fourth bytes, some large enough for the second
// regions), seeds shared by several areas or off the picture, brushes equal to the surface.
TEST(PaintMini, AgreesWithTheFillsRunOneByOne) {
  uint32_t seed = 11;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const bool large = round % 8 == 0;
    const int w = large ? 400 : 8 + static_cast<int>(next(60)), h = large ? 330 : 8 + static_cast<int>(next(50));
    TABitmap mini(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(mini, x, y, next(large ? 40 : 4) == 0 ? (next(2) ? 0 : 0x808080) : 0x010101, next(8) == 0 ? 77 : 0);
    std::vector<TAreaPaint> areas(large ? 70 : 20 + next(12));
    for (auto& a : areas) {
      a.MiniX = static_cast<int>(next(static_cast<uint32_t>(w + 4))) - 2;
      a.MiniY = static_cast<int>(next(static_cast<uint32_t>(h + 4))) - 2;
      a.Owner = static_cast<int>(next(3));
      a.OwnerColour = next(6) == 0 ? 0x010101 : 0x102030 * (1 + next(5));
    }
    const int shown = large ? (round % 16 == 0 ? 53 : 68) : static_cast<int>(next(static_cast<uint32_t>(areas.size())));
    TABitmap fast = mini, reference = mini;
    PaintMini(fast, areas, shown);
    ReferenceFills(reference, areas, shown);
    for (int y = 0; y < h; ++y)
      ASSERT_EQ(0, std::memcmp(fast.ScanLine(y), reference.ScanLine(y), static_cast<size_t>(w) * 4)) << "row " << y;
  }
}

}  // namespace
