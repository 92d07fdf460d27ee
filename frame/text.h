#pragma once
// Text drawn straight into the pixels of 32-bit bitmaps. Each routine rasterises the text once,
// monochrome, into an 8-bit scratch (255 paper, 0 ink) and copies the ink into the target; pixels
// that would fall outside the target are skipped.
#include <string_view>

#include "frame/abitmap.h"
#include "frame/font.h"

struct TTextExtent {
  int cx = 0;
  int cy = 0;
};

// The text's width (sum of the glyphs' advances) and cell height in the font.
TTextExtent TextExtent(const TFont& font, std::string_view text);
int TextWidth(const TFont& font, std::string_view text);
int TextHeight(const TFont& font, std::string_view text);

// Hard-edged text in the font colour (a system colour is resolved); A := 0 where ink falls.
void DrawTextPlain(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text);

// DrawTextPlain with an effect: 0 plain; 1 a one-pixel outline in secondColour; 2 a drop shadow in
// secondColour at (+2, +2); 3, 4, 5 a random jitter in x, y or both (up to a third of the size in
// points); any other style draws nothing. The caller's font is not changed.
void DrawTextStyled(int style, int x, int y, std::string_view text, const TFont& font, TColor secondColour,
                    TABitmap& bitmap);

// Anti-aliased: drawn at twice the height and averaged over 2x2 blocks, blended over the target
// (A unchanged).
void DrawTextSmooth(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text);

// The same sampling; where any ink falls, B, G, R := the font colour's raw bytes (a system colour is
// not resolved) and A := the coverage (0 fully covered).
void DrawTextToAlpha(TABitmap& bitmap, int x, int y, const TFont& font, std::string_view text);

// The canvas's own text output with the bitmap's font: with an opaque background the text's cell
// is first filled in brushColour; ink is hard-edged with A = 0.
enum class TextBackground { Transparent, Opaque };
void CanvasTextOut(TABitmap& bitmap, int x, int y, std::string_view text,
                   TextBackground background = TextBackground::Transparent, TColor brushColour = 0xFFFFFF);
