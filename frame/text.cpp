#include "frame/text.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/font_raster.h"

namespace {

platform::FontSpec SpecOf(const TFont& font, int height) {
  platform::FontSpec s;
  s.face = font.Name;
  s.height = height;
  s.bold = font.Bold;
  s.italic = font.Italic;
  s.underline = font.Underline;
  return s;
}

// One scratch for every call: the routines run on the main thread only and never nest.
platform::InkPlane& Scratch() {
  static platform::InkPlane plane;
  return plane;
}

// Rasterises the text at the font's height into the scratch, sized (cx + 1) x (cy + 1).
TTextExtent RasteriseAtSize(const TFont& font, std::string_view text, platform::InkPlane& plane) {
  const platform::FontSpec spec = SpecOf(font, font.Height);
  platform::TextRasterizer& r = platform::Rasterizer();
  const platform::TextSize size = r.Measure(spec, text);
  plane.Reset(size.cx + 1, size.cy + 1);
  r.Draw(spec, text, plane);
  return {size.cx, size.cy};
}

// The ink of the scratch's top-left cx x cy as runs of inked columns per row: found once per
// rasterised text, then stamped as often as the style needs.
struct InkRun {
  int row, c0, c1;  // columns c0..c1-1
};

std::vector<InkRun>& FindRuns(const platform::InkPlane& plane, int cx, int cy) {
  static std::vector<InkRun> runs;
  runs.clear();
  for (int r = 0; r < cy; ++r) {
    const uint8_t* ink = plane.Row(r);
    for (int c = 0; c < cx;) {
      if (ink[c] == 255) {
        ++c;
        continue;
      }
      const int c0 = c;
      while (c < cx && ink[c] != 255) ++c;
      runs.push_back({r, c0, c});
    }
  }
  return runs;
}

// Writes the runs into the target at (x, y) in colour with A = 0, skipping what falls outside.
void StampRuns(TABitmap& bitmap, int x, int y, const std::vector<InkRun>& runs, TColor colour) {
  const uint32_t px = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);  // B, G, R, A 0
  const int w = bitmap.Width(), h = bitmap.Height();
  for (const InkRun& run : runs) {
    const int ty = y + run.row;
    if (ty < 0 || ty >= h) continue;
    const int a = std::max(x + run.c0, 0), b = std::min(x + run.c1, w);
    uint8_t* d = bitmap.ScanLine(ty);
    for (int tx = a; tx < b; ++tx) std::memcpy(d + static_cast<size_t>(tx) * 4, &px, 4);
  }
}

void StampInk(TABitmap& bitmap, int x, int y, const platform::InkPlane& plane, int cx, int cy, TColor colour) {
  StampRuns(bitmap, x, y, FindRuns(plane, cx, cy), colour);
}

// The jitter styles' own generator, reseeded from the clock before each offset (the process-wide
// generator is left alone).
int JitterOffset(int points) {
  const int range = points / 3;
  if (range <= 0) return 0;
  static std::mt19937 gen;
  gen.seed(platform::TickCount());
  return static_cast<int>(std::uniform_int_distribution<int>(0, range - 1)(gen));
}

// The 2x2 sampling of the smooth routines: the font at twice the height, (w, h) = half the extent
// measured in it, the scratch (2w + pad) x (2h + pad).
struct Supersampled {
  int w = 0, h = 0;
};

Supersampled RasteriseDouble(const TFont& font, std::string_view text, int pad, platform::InkPlane& plane) {
  const platform::FontSpec spec = SpecOf(font, font.Height * 2);
  platform::TextRasterizer& r = platform::Rasterizer();
  const platform::TextSize size = r.Measure(spec, text);
  Supersampled s{size.cx / 2, size.cy / 2};
  plane.Reset(2 * s.w + pad, 2 * s.h + pad);
  r.Draw(spec, text, plane);
  return s;
}

// Sum of the 2x2 block under target (j, k); the block starts one scratch row down.
inline int BlockSum(const platform::InkPlane& plane, int j, int k) {
  const uint8_t* a = plane.Row(2 * k + 1) + 2 * j;
  const uint8_t* b = plane.Row(2 * k + 2) + 2 * j;
  return a[0] + a[1] + b[0] + b[1];
}

}  // namespace

TTextExtent TextExtent(const TFont& font, std::string_view text) {
  const platform::TextSize s = platform::Rasterizer().Measure(SpecOf(font, font.Height), text);
  return {s.cx, s.cy};
}

int TextWidth(const TFont& font, std::string_view text) { return TextExtent(font, text).cx; }
int TextHeight(const TFont& font, std::string_view text) { return TextExtent(font, text).cy; }

void DrawTextPlain(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text) {
  platform::InkPlane& plane = Scratch();
  const TTextExtent e = RasteriseAtSize(font, text, plane);
  StampInk(bitmap, x, y, plane, e.cx, e.cy, ColorToRGB(font.Color));
}

void DrawTextStyled(int style, int x, int y, std::string_view text, const TFont& font, TColor secondColour,
                    TABitmap& bitmap) {
  if (style < 0 || style > 5) return;
  platform::InkPlane& plane = Scratch();
  // Rasterised once and stamped as often as the style needs: the same pixels as drawing each pass.
  const TTextExtent e = RasteriseAtSize(font, text, plane);
  const std::vector<InkRun>& runs = FindRuns(plane, e.cx, e.cy);
  const TColor fore = ColorToRGB(font.Color);
  switch (style) {
    case 0:
      StampRuns(bitmap, x, y, runs, fore);
      break;
    case 1: {
      const TColor back = ColorToRGB(secondColour);
      static constexpr int kOutline[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
      for (const auto& o : kOutline) StampRuns(bitmap, x + o[0], y + o[1], runs, back);
      StampRuns(bitmap, x, y, runs, fore);
      break;
    }
    case 2:
      StampRuns(bitmap, x + 2, y + 2, runs, ColorToRGB(secondColour));
      StampRuns(bitmap, x, y, runs, fore);
      break;
    case 3:
      StampRuns(bitmap, x + JitterOffset(font.Size()), y, runs, fore);
      break;
    case 4:
      StampRuns(bitmap, x, y + JitterOffset(font.Size()), runs, fore);
      break;
    case 5: {
      const int dx = JitterOffset(font.Size());
      const int dy = JitterOffset(font.Size());
      StampRuns(bitmap, x + dx, y + dy, runs, fore);
      break;
    }
  }
}

void DrawTextSmooth(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text) {
  platform::InkPlane& plane = Scratch();
  Supersampled s = RasteriseDouble(font, text, 1, plane);
  if (x + s.w > bitmap.Width()) s.w = bitmap.Width() - x;
  if (y + s.h > bitmap.Height()) s.h = bitmap.Height() - y;
  const TColor c = ColorToRGB(font.Color);
  const int fr = c & 0xFF, fg = (c >> 8) & 0xFF, fb = (c >> 16) & 0xFF;
  for (int k = y < 0 ? -y : 0; k < s.h; ++k) {
    uint8_t* row = bitmap.ScanLine(y + k);
    for (int j = x < 0 ? -x : 0; j < s.w; ++j) {
      const int cov = (BlockSum(plane, j, k) >> 2) + 1;
      if (cov == 256) continue;  // no ink: (d * 256) >> 8 leaves the pixel as it is
      const int ink = 256 - cov;
      uint8_t* p = row + static_cast<size_t>(x + j) * 4;
      p[0] = static_cast<uint8_t>((p[0] * cov + fb * ink) >> 8);
      p[1] = static_cast<uint8_t>((p[1] * cov + fg * ink) >> 8);
      p[2] = static_cast<uint8_t>((p[2] * cov + fr * ink) >> 8);
    }
  }
}

void DrawTextToAlpha(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text) {
  platform::InkPlane& plane = Scratch();
  Supersampled s = RasteriseDouble(font, text, 2, plane);
  if (x + s.w > bitmap.Width()) s.w = bitmap.Width() - x;
  if (y + s.h > bitmap.Height()) s.h = bitmap.Height() - y;
  const TColor c = font.Color;
  const uint8_t fr = c & 0xFF, fg = (c >> 8) & 0xFF, fb = (c >> 16) & 0xFF;
  for (int k = y < 0 ? -y : 0; k < s.h; ++k) {
    uint8_t* row = bitmap.ScanLine(y + k);
    for (int j = x < 0 ? -x : 0; j < s.w; ++j) {
      const int sum = BlockSum(plane, j, k);
      if (sum >= 1020) continue;
      uint8_t* p = row + static_cast<size_t>(x + j) * 4;
      p[0] = fb;
      p[1] = fg;
      p[2] = fr;
      p[3] = static_cast<uint8_t>(sum >> 2);
    }
  }
}

void CanvasTextOut(TABitmap& bitmap, int x, int y, std::string_view text, TextBackground background,
                   TColor brushColour) {
  platform::InkPlane& plane = Scratch();
  const TTextExtent e = RasteriseAtSize(bitmap.Font, text, plane);
  if (background == TextBackground::Opaque) {
    platform::InkPlane full;
    full.Reset(e.cx, e.cy);
    for (int r = 0; r < e.cy; ++r) std::fill(full.Row(r), full.Row(r) + e.cx, 0);
    StampInk(bitmap, x, y, full, e.cx, e.cy, ColorToRGB(brushColour));
  }
  StampInk(bitmap, x, y, plane, e.cx, e.cy, ColorToRGB(bitmap.Font.Color));
}
