#pragma once
// The tooltip's text: one line in black, 10 pixels high, on a transparent background.
#include <string>

class TABitmap;

void DrawTooltipLine(TABitmap& pic, int x, int y, const std::string& text);
