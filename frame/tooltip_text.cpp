#include "frame/tooltip_text.h"

#include "frame/abitmap.h"
#include "frame/text.h"

void DrawTooltipLine(TABitmap& pic, int x, int y, const std::string& text) {
  // The platform canvas's default face, 10 pixels high, black ink on a transparent background.
  TFont font;
  font.Height = 10;
  font.Color = 0;
  DrawTextPlain(pic, x, y, font, text);
}
