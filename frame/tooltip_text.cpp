#include "frame/tooltip_text.h"

// The text layer draws the line once it is part of the build; until then the tooltip shows its
// frame only.
void DrawTooltipLine(TABitmap&, int, int, const std::string&) {}
