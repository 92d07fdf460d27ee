#pragma once
// A bitmap's font, as the original canvas font: face name (CP932), signed height (positive the cell
// height, negative the em height, in pixels), style and colour. It belongs to the bitmap object and
// survives reloads of its pixels.
#include <cstdint>
#include <string>

using TColor = uint32_t;  // $00BBGGRR; a high byte of $FF names a system colour

struct TFont {
  std::string Name = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // "ＭＳ Ｐゴシック"
  int Height = -12;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = 0;

  // Size in points at 96 dpi (8 pt is height -11).
  int Size() const { return -((Height * 72 + (Height < 0 ? -48 : 48)) / 96); }
  void SetSize(int points) { Height = -((points * 96 + (points < 0 ? -36 : 36)) / 72); }
};
