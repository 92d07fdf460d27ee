#pragma once
// What the development, production, conversion and upgrade dialogs draw alike: the digit strips, a
// row of old value => new value (difference), the half-size icon strips of the evolution chart, the
// four-cell buttons whose pictures are redrawn in place, and the scrolled list of rows with its
// UP/DW buttons and slider.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/arms_rules.h"
#include "frame/abitmap.h"
#include "frame/mode.h"

class TButtonSprite;
class TModeSprite;
class TCamp;

// "ＭＳ ゴシック": the panels' face.
extern const char* const ArmsPanelFontName;

// The panels' face in colour and height on a picture.
void SetArmsFont(TABitmap& picture, TColor colour, int height);
// The owner's status bar repainted when the owner is the strategy mode (after a payment).
void PaintOwnerStatusBar(TMode& dialog);
// The mode's screen drawn again in the next frame.
void SetModeDirty(TMode& mode);

// The digit strips of the dialogs: index 0 white "Mj14.png", 1 red "Mj14r.png" (16 cells each).
struct TDigitStrips {
  int White = -1, Red = -1;
  void Load(TMode& mode);
  const TABitmap* Get(TMode& mode, bool red) const;
};

// Draws value formatted by format ("%3d", "%6d") with a digit strip.
void DrawNumber(TABitmap& dest, int x, int y, const TABitmap* strip, const char* format, int value);

// One row at height y: Old "%3d" at x, "⇒" at x + 32, New "%3d" at x + 48, "(" at x + 80, New - Old
// "%3d" at x + 92 and ")" at x + 124; the numbers from the strip (a negative difference shows the
// strip's minus sign, a positive one no plus), the rest as text in the bitmap's font.
void DrawStatChange(TABitmap& bitmap, int x, int y, const TABitmap* strip, int oldValue, int newValue);

// The picture at half its width and height, each pixel the mean of a 2x2 block, all four bytes; it
// is drawn with per-pixel transparency when the source is.
std::unique_ptr<TABitmap> HalfSizeBitmap(const TABitmap& src);

// A button from a four-cell sheet whose cells can be reloaded and drawn on (rows, icons).
struct TSheetButton {
  TButtonSprite* Button = nullptr;
  int FirstImage = -1;
};
TSheetButton AddSheetButton(TMode& mode, const std::string& sheet, int x, int y, int z, bool colourKey, int id,
                            std::function<void(TModeSprite*)> onClick);
// The button's four pictures become the cells of sheet (named) / of a picture.
void ReloadSheetButton(TMode& mode, const TSheetButton& b, const std::string& sheet);
void ReloadSheetButtonFrom(TMode& mode, const TSheetButton& b, const TABitmap& sheet);
// Text into the normal, hover and pressed pictures (not the disabled one).
void DrawOnButtonLooks(TMode& mode, const TSheetButton& b, const std::function<void(TABitmap&)>& draw);

// The eight values the detail panels show, in their order: attack against air, land, facility, ship
// and submarine, defence, evasion, move.
std::array<int, 8> ArmsValues(const ArmInfo& arms);

// The arms illustration and icon sheet names.
std::string ArmsIconName(const ArmInfo& arms);
std::string ArmsIllustrationName(const ArmInfo& arms);
// The arm type's name (its row in ArmTypeNames); empty for a type out of range.
std::string ArmTypeName(int armType);
// The player camp's money, industry and development (0 without a camp).
struct TCampPurse {
  int32_t Money = 0, Industry = 0, Development = 0;
};
TCampPurse CampPurse(const TCamp* camp);

// The scrolled list: rows of a sheet, UP and DW buttons, a slider thumb and its track.
class TScrollList {
 public:
  arms_rules::TScrollState State;
  std::vector<TSheetButton> Rows;
  TButtonSprite *UpButton = nullptr, *DownButton = nullptr, *Thumb = nullptr;
  TModeSprite* Track = nullptr;
  std::string RowSheet;

  // Rows at (x, y0 + pitch * j); UP at up, DW at down; the thumb under UP, the track 10 to its right.
  void Build(TMode& mode, const std::string& rowSheet, int rows, int x, int y0, int pitch, int z, int upX, int upY, int downX,
             int downY, const std::string& trackPicture, std::function<void(TModeSprite*)> rowClick,
             std::function<void(TModeSprite*)> scrollUp, std::function<void(TModeSprite*)> scrollDown);
  void SetCount(int count) { State.Count = count; }
  // The thumb placed at the state's ThumbY.
  void PlaceThumb();
  // One row up or down when the list can move, the thumb following; true when it moved.
  bool StepUp();
  bool StepDown();
  // Press on the thumb, pointer moves and the release (true when the rows must be redrawn).
  void Press(int y) { State.Press(y); }
  void Move(TMode& mode, int y);
  bool Release();
};
