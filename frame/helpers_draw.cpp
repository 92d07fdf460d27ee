// The drawing shortcuts of helpers.h.
#include <cstring>

#include "frame/helpers.h"
#include "frame/stg_bitmap.h"

void DrawBitmapAt(TABitmap& dest, int x, int y, const TABitmap& src) {
  src.DrawPixelAlpha(x, y, src.Width(), src.Height(), 0, 0, dest);
}

void DrawImageFile(TABitmap& dest, int x, int y, const std::string& fileName) {
  TStgBitmap picture;
  // The picture is local, so every call loads it again.
  picture.LoadFromName(fileName);
  if (picture.IsValid()) DrawBitmapAt(dest, x, y, picture);
}

void DrawNumberText(TABitmap& dest, int x, int y, const TABitmap& strip, std::string_view text) {
  const int w = strip.Width() / 16;
  // A strip narrower than 16 pixels has no whole cell to draw.
  if (w <= 0) return;
  for (size_t i = 0; i < text.size(); ++i) {
    // The position in NumberStripGlyphs is the cell number: "7" is at 8, so a strip 160 wide, with
    // cells of 10, is read from x = 80.
    const size_t cell = NumberStripGlyphs.find(text[i]);
    if (cell == std::string_view::npos) continue;
    strip.DrawPixelAlpha(x + static_cast<int>(i) * w, y, w, strip.Height(), static_cast<int>(cell) * w, 0, dest);
  }
}

void TileBitmap(TABitmap& dest, const TABitmap& tile) {
  const int tw = tile.Width(), th = tile.Height();
  // A step of 0 would keep the loops below from ever ending.
  if (tw <= 0 || th <= 0) return;
  for (int ty = 0; ty < dest.Height(); ty += th) {
    for (int tx = 0; tx < dest.Width(); tx += tw) tile.DrawCopy(tx, ty, tw, th, 0, 0, dest);
  }
}

void DrawFrameRect(TABitmap& canvas, int left, int top, int right, int bottom, TColor colour) {
  // The pen path (left, top) -> (right, top) -> (right, bottom) -> (left, bottom) -> back covers the
  // whole outline, corners included; a path of one point draws nothing.
  if (left == right && top == bottom) return;
  // The loops below count upwards, so swapped corners are put in order first.
  if (left > right) ExchangeInts(left, right);
  if (top > bottom) ExchangeInts(top, bottom);
  const TColor c = ColorToRGB(colour);
  // The bytes go out as blue, green, red, alpha: $00FF8000 becomes FF 80 00 00.
  const uint8_t px[4] = {static_cast<uint8_t>((c >> 16) & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                         static_cast<uint8_t>(c & 0xFF), 0};
  // The loops clamp only the coordinate they run over; the fixed one, such as top, may still be
  // off the canvas and is checked here.
  auto plot = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) return;
    std::memcpy(canvas.ScanLine(y) + static_cast<size_t>(x) * 4, px, 4);
  };
  // Clamping first saves useless steps: -50..2000 on a canvas 800 wide runs over 0..799.
  const int x0 = IntMax(left, 0), x1 = IntMin(right, canvas.Width() - 1);
  for (int x = x0; x <= x1; ++x) {
    plot(x, top);
    plot(x, bottom);
  }
  const int y0 = IntMax(top, 0), y1 = IntMin(bottom, canvas.Height() - 1);
  for (int y = y0; y <= y1; ++y) {
    plot(left, y);
    plot(right, y);
  }
}
