/*
 * Rewrites the three colour bytes of four-byte pixels in place. InvertRect goes row by row through
 * ScanLine, whereas the whole-bitmap effects walk Width * Height pixels from Bits as one block,
 * which relies on rows with no gap between them. Brightening and toning first fill 256-entry
 * tables, so that arithmetic is not repeated per pixel.
 */
#include "frame/colour_effects.h"

#include <algorithm>

void InvertRect(int x, int y, int width, int height, TABitmap& bitmap) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, bitmap.Width()), y1 = std::min(y + height, bitmap.Height());
  for (int r = y0; r < y1; ++r) {
    uint8_t* row = bitmap.ScanLine(r);
    for (int c = x0; c < x1; ++c) {
      uint8_t* p = row + static_cast<size_t>(c) * 4;
      p[0] = 255 - p[0];
      p[1] = 255 - p[1];
      p[2] = 255 - p[2];
    }
  }
}

void BrightenBitmap(TABitmap& bitmap, int16_t delta) {
  bitmap.Force32Bit();
  uint8_t table[256];
  // The sum is an int, so 250 + 20 reaches ClampByte as 270 instead of wrapping to 14.
  for (int i = 0; i < 256; ++i) table[i] = ClampByte(i + delta);
  const size_t n = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  uint8_t* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i, p += 4) {
    p[0] = table[p[0]];
    p[1] = table[p[1]];
    p[2] = table[p[2]];
  }
}

void GreyscaleBitmap(TABitmap& bitmap) {
  const size_t n = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  uint8_t* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i, p += 4) {
    const uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    p[0] = p[1] = p[2] = g;
  }
}

namespace {
// With tone 200, entries 127 and 128 are both 198, so the two halves meet; entry 255 is 253, just
// short of full white.
void BuildToneTable(uint8_t tone, uint8_t table[256]) {
  for (int i = 0; i < 128; ++i) {
    table[i] = static_cast<uint8_t>((tone * i) >> 7);
    table[128 + i] = static_cast<uint8_t>(((127 - i) * tone + 255 * i) >> 7);
  }
}
}  // namespace

void ToneBitmap(TABitmap& bitmap, uint8_t redTone, uint8_t greenTone, uint8_t blueTone) {
  uint8_t tr[256], tg[256], tb[256];
  BuildToneTable(redTone, tr);
  BuildToneTable(greenTone, tg);
  BuildToneTable(blueTone, tb);
  const size_t n = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  uint8_t* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i, p += 4) {
    // The weights add up to 256, so the result stays within 0..255 and can index the tables.
    const int l = (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8;
    p[0] = tb[l];
    p[1] = tg[l];
    p[2] = tr[l];
  }
}
