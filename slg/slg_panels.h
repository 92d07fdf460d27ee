#pragma once
// Drawing shared by the side panel and the battle screens: a unit card and one cell of a sheet.
#include <string>

class TABitmap;
class TButai;
class TCamp;
class TModeSprite;

// Draws butai's card into the sprite's current picture: the arms picture (grey for another camp than
// player), with flags bit 1 the selection frame and the state label, the camp strip, with flags bit 2
// the strength or a ship's damage word, the carried unit's strength and the short name. The sprite's
// Data becomes the unit.
void DrawButaiCard(TModeSprite& sprite, TButai& butai, int flags, const TCamp* player);
// Blends cell index of the sheet fileName (columns x rows, 0 counting as 1) onto dest at (x, y).
void DrawImageCell(TABitmap& dest, int x, int y, const std::string& fileName, int columns, int rows, int index);
// The panels' face ("ＭＳ ゴシック" unless the main window sets another).
extern std::string PanelFontName;
