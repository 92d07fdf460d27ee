// The text shortcuts of helpers.h.
#include "frame/helpers.h"
#include "frame/markup.h"
#include "frame/text.h"

std::string WrappedLine(std::string_view name, int n) {
  TStringList list;
  // Unescaping comes before the wrap, so WrapLines sees blanks where name had "_".
  list.Add(UnescapeName(name) + std::string(10, ' '));
  WrapLines(list, 10);
  // A negative n gives an empty string too.
  return n >= 0 && n < list.Count() ? list[n] : std::string();
}

void DrawTextStyledAt(int style, TColor secondColour, TABitmap& bitmap, int x, int y, const TFont& font, const std::string& text) {
  DrawTextStyled(style, x, y, text, font, secondColour, bitmap);
}
