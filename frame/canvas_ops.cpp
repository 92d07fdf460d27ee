/*
 * Works directly on the four-byte pixels of a bitmap, row by row through ScanLine. The two raster
 * copies share one byte-wise loop, Combine, and differ in the operator passed to it. The flood
 * fill and the rectangle fill write whole pixel words from PixelWordOf, so the fourth byte becomes
 * 0, while the inversion steps over that byte.
 */
#include "frame/canvas_ops.h"

#include <cstring>
#include <vector>

namespace {

uint32_t* Row(TABitmap& bmp, int y) { return reinterpret_cast<uint32_t*>(bmp.ScanLine(y)); }

template <class Op>
void Combine(const TABitmap& src, TABitmap& dest, Op op) {
  const int w = src.Width() < dest.Width() ? src.Width() : dest.Width();
  const int h = src.Height() < dest.Height() ? src.Height() : dest.Height();
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src.ScanLine(y);
    uint8_t* d = dest.ScanLine(y);
    for (int i = 0; i < w * 4; ++i) d[i] = op(d[i], s[i]);
  }
}

}  // namespace

void FloodFillSurface(TABitmap& bmp, int x, int y, TColor surface, TColor brush) {
  const int w = bmp.Width(), h = bmp.Height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  constexpr uint32_t Rgb = 0x00FFFFFF;
  const uint32_t from = PixelWordOf(surface) & Rgb;
  const uint32_t to = PixelWordOf(brush) & Rgb;
  // Filled pixels would still count as surface here, so the loop below might never run out of
  // seeds.
  if (from == to) return;
  auto isSurface = [&](const uint32_t* row, int px) {
    uint32_t v;
    std::memcpy(&v, row + px, 4);
    return (v & Rgb) == from;
  };
  if (!isSurface(Row(bmp, y), x)) return;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint32_t* row = Row(bmp, s.y);
    // An earlier span may have filled this pixel after its seed was pushed.
    if (!isSurface(row, s.x)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && isSurface(row, left - 1)) --left;
    while (right + 1 < w && isSurface(row, right + 1)) ++right;
    for (int px = left; px <= right; ++px) std::memcpy(row + px, &to, 4);
    // One seed per run of surface pixels in the rows above and below the filled span.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint32_t* other = Row(bmp, ny);
      // With surface pixels at 2, 3 and 5, seeds go to 2 and 5. A run reaching past left or right
      // needs no extra seed, because popping its seed widens the span both ways.
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool on = isSurface(other, px);
        if (on && !inRun) stack.push_back({px, ny});
        inRun = on;
      }
    }
  }
}

void BlitOr(const TABitmap& src, TABitmap& dest) {
  Combine(src, dest, [](uint8_t d, uint8_t s) { return uint8_t(d | s); });
}

void BlitAnd(const TABitmap& src, TABitmap& dest) {
  Combine(src, dest, [](uint8_t d, uint8_t s) { return uint8_t(d & s); });
}

void InvertColours(TABitmap& bmp) {
  for (int y = 0; y < bmp.Height(); ++y) {
    uint8_t* p = bmp.ScanLine(y);
    for (int i = 0; i < bmp.Width() * 4; ++i) {
      if ((i & 3) != 3) p[i] = uint8_t(~p[i]);
    }
  }
}

void FillRectColour(TABitmap& bmp, int left, int top, int width, int height, TColor colour) {
  const uint32_t word = PixelWordOf(colour);
  const int x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
  // The right edge comes from the unclipped left: left -3 and width 10 give x0 0 and x1 7. For a
  // rectangle wholly outside, one of the loops has an empty range.
  const int x1 = left + width > bmp.Width() ? bmp.Width() : left + width;
  const int y1 = top + height > bmp.Height() ? bmp.Height() : top + height;
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = Row(bmp, y);
    for (int x = x0; x < x1; ++x) std::memcpy(row + x, &word, 4);
  }
}
