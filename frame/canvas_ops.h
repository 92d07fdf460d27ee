#pragma once
// Canvas operations of the platform bitmap that the map painting needs: the surface flood fill, the
// raster-op copies SRCPAINT (d |= s) and SRCAND (d &= s), the colour inversion and a rectangle fill.
#include "frame/abitmap.h"
#include "frame/font.h"

// The 4-connected region around (x, y) of pixels whose red, green and blue are exactly surface's
// (the fourth byte is ignored) takes brush with A = 0. A seed outside the bitmap or on a pixel of
// another colour, or a brush equal to the surface, changes nothing. Iterative (no recursion).
void FloodFillSurface(TABitmap& bmp, int x, int y, TColor surface, TColor brush);
// The whole of src at (0, 0) onto dest, clipped to both, all four bytes: d |= s or d &= s.
void BlitOr(const TABitmap& src, TABitmap& dest);
void BlitAnd(const TABitmap& src, TABitmap& dest);
// Red, green and blue of every pixel inverted; the fourth byte kept.
void InvertColours(TABitmap& bmp);
// The rectangle (clipped) takes colour with A = 0.
void FillRectColour(TABitmap& bmp, int left, int top, int width, int height, TColor colour);
// The pixel word (B, G, R, A bytes read little-endian, A = 0) of a colour value.
constexpr uint32_t PixelWordOf(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
