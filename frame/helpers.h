#pragma once
// Small free functions every subsystem calls: integers and rectangles, the data files' name and
// field rules, and a few drawing shortcuts.
#include <string>
#include <string_view>

#include "frame/abitmap.h"
#include "frame/font.h"
#include "frame/rect.h"
#include "frame/string_list.h"

inline int IntMax(int a, int b) { return a > b ? a : b; }
inline int IntMin(int a, int b) { return a < b ? a : b; }
inline void ExchangeInts(int& a, int& b) {
  const int t = a;
  a = b;
  b = t;
}
// All four edges belong to the rectangle.
inline bool PointInRect(const TPoint& p, const TRect& r) {
  return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}
// a := the intersection of a and b; true when it is not empty.
bool IntersectRects(TRect& a, const TRect& b);

// The data files write a blank as "_" and "/" as "%". Only single-byte characters are replaced: the
// trail byte of a double-byte character ("ダ" is 83 5F) stays.
std::string UnescapeName(std::string_view name);
// Piece n (0-based) of UnescapeName(name) wrapped at 10 bytes; empty when there is no such piece.
std::string WrappedLine(std::string_view name, int n);

// Field index (0-based) of text cut at separator, after trimming; a blank separator first folds every
// run of blanks into one. When text has fewer fields the last one is the result.
void NthField(std::string_view separator, std::string_view text, int index, std::string& field);
std::string NthField(std::string_view separator, std::string_view text, int index);

// Cuts text into list at delimiter and at blanks (bytes 1..32); a field in double quotes keeps its
// blanks and delimiters ("" inside stands for "). Returns the number of fields. An empty text or a
// delimiter of byte 0 returns 0 and leaves list as it was. A byte 0 inside text ends it.
int SplitDelimited(std::string_view text, char delimiter, TStringList& list);

// The whole of src onto dest with its top-left at (x, y), with per-pixel transparency.
void DrawBitmapAt(TABitmap& dest, int x, int y, const TABitmap& src);
// Loads a picture by name (loose "graph\" file first, else the picture archives) and draws it like
// DrawBitmapAt; a picture that cannot be found draws nothing.
void DrawImageFile(TABitmap& dest, int x, int y, const std::string& fileName);
// The glyph strip order of DrawNumberText: 16 equal cells side by side.
inline constexpr std::string_view NumberStripGlyphs = " 0123456789+-x/:";
// Draws text one byte per cell of the strip at (x + i * cell width, y); a byte that is not in the
// strip draws nothing but still takes its cell.
void DrawNumberText(TABitmap& dest, int x, int y, const TABitmap& strip, std::string_view text);
// Covers dest with copies of tile from (0, 0); a tile of no size draws nothing.
void TileBitmap(TABitmap& dest, const TABitmap& tile);
// A one-pixel closed outline through the four corners, in colour (A := 0).
void DrawFrameRect(TABitmap& canvas, int left, int top, int right, int bottom, TColor colour);
// DrawTextStyled with its arguments in this order.
void DrawTextStyledAt(int style, TColor secondColour, TABitmap& bitmap, int x, int y, const TFont& font, const std::string& text);
