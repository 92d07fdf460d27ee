/*
 * Loads, redraws and lays out the pictures and sprites that several arms dialogs have in common.
 * Sheet buttons are the base: AddSheetButton loads a four-cell sheet and remembers its first image
 * index, through which the reload and draw functions later change the same cells. TScrollList
 * builds its rows, arrows and thumb from such buttons and leaves the arithmetic to State, copying
 * State.ThumbY to the thumb sprite after a change. Build has to run before the list is used.
 */
#include "dialogs/arms_dialog_look.h"

#include <cstdio>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "slg/slg_mode.h"
#include "slg/world.h"

const char* const ArmsPanelFontName = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

void SetArmsFont(TABitmap& picture, TColor colour, int height) {
  picture.Font.Name = ArmsPanelFontName;
  picture.Font.Color = colour;
  picture.Font.Height = height;
}

// The cast gives null for no owner and for an owner of another kind, and then nothing is painted.
void PaintOwnerStatusBar(TMode& dialog) {
  if (auto* slg = dynamic_cast<TSLGMode*>(dialog.OwnerMode)) slg->PaintStatusBar();
}

void SetModeDirty(TMode& mode) {
  if (mode.Compositor) mode.Compositor->Dirty = 1;
}

// Get looks the strips up by these indices, so Load must come first and with the same mode.
void TDigitStrips::Load(TMode& mode) {
  White = mode.AddImage("Mj14.png");
  Red = mode.AddImage("Mj14r.png");
}

const TABitmap* TDigitStrips::Get(TMode& mode, bool red) const { return mode.Images->GetItem(red ? Red : White); }

// The format must take exactly one int. Its width aligns the number to the right: 7 with "%3d"
// becomes two blanks and 7. Text longer than 23 characters is cut off, and without a strip nothing
// is drawn.
void DrawNumber(TABitmap& dest, int x, int y, const TABitmap* strip, const char* format, int value) {
  if (!strip) return;
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  DrawNumberText(dest, x, y, *strip, text);
}

// Going from 55 to 40 shows 55, 40 and -15. Without a strip the numbers are missing but the arrow
// and the brackets are still drawn.
void DrawStatChange(TABitmap& bitmap, int x, int y, const TABitmap* strip, int oldValue, int newValue) {
  DrawNumber(bitmap, x, y, strip, "%3d", oldValue);
  DrawTextPlain(bitmap, x + 32, y, bitmap.Font, "⇒");
  DrawNumber(bitmap, x + 48, y, strip, "%3d", newValue);
  DrawTextPlain(bitmap, x + 80, y, bitmap.Font, "(");
  DrawNumber(bitmap, x + 92, y, strip, "%3d", newValue - oldValue);
  DrawTextPlain(bitmap, x + 124, y, bitmap.Font, ")");
}

std::unique_ptr<TABitmap> HalfSizeBitmap(const TABitmap& src) {
  // An odd last column or row is dropped, so 65 pixels become 32. A source less than two pixels
  // wide or high gives an empty picture.
  const int w = src.Width() / 2, h = src.Height() / 2;
  std::unique_ptr<TABitmap> out = NewPicture();
  SetPictureHasAlpha(*out, PictureHasAlpha(src));
  if (w <= 0 || h <= 0) return out;
  out->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = src.ScanLine(2 * y);
    const uint8_t* r1 = src.ScanLine(2 * y + 1);
    uint8_t* d = out->ScanLine(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        // Pixels are four bytes, so target pixel x comes from the source bytes at 8x and 8x + 4 in
        // two neighbouring rows. Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2. The
        // largest sum, 1020, gives 255 and still fits the byte.
        const int sum = r0[8 * x + c] + r0[8 * x + 4 + c] + r1[8 * x + c] + r1[8 * x + 4 + c];
        d[4 * x + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
  }
  out->Font = src.Font;
  return out;
}

TSheetButton AddSheetButton(TMode& mode, const std::string& sheet, int x, int y, int z, bool colourKey, int id,
                            std::function<void(TModeSprite*)> onClick) {
  TSheetButton b;
  // The four cells get consecutive indices: normal, hover, pressed, disabled. The other functions
  // count on this order from FirstImage.
  b.FirstImage = mode.AddImage(sheet, 4, 1);
  auto* s = new TButtonSprite;
  mode.AddSprite(s, b.FirstImage, x, y, z, 255, colourKey, true);
  s->HoverImage = mode.Images->GetItem(b.FirstImage + 1);
  s->AltImage = mode.Images->GetItem(b.FirstImage + 2);
  s->DisabledImage = mode.Images->GetItem(b.FirstImage + 3);
  s->HoverEffect = 1;
  s->Id = id;
  s->OnClick = std::move(onClick);
  b.Button = s;
  return b;
}

// A negative FirstImage means that the button was never built, and nothing is loaded.
void ReloadSheetButton(TMode& mode, const TSheetButton& b, const std::string& sheet) {
  if (b.FirstImage >= 0) mode.Images->ReplaceSheet(b.FirstImage, sheet, 4, 1);
}

void ReloadSheetButtonFrom(TMode& mode, const TSheetButton& b, const TABitmap& sheet) {
  if (b.FirstImage >= 0) mode.Images->ReplaceSheetFrom(b.FirstImage, sheet, 4, 1);
}

// The drawing goes into the stored pictures and stays there, so reload the sheet before drawing
// new text or the old text remains beneath it. The button must have been built, since its index
// isn't tested here.
void DrawOnButtonLooks(TMode& mode, const TSheetButton& b, const std::function<void(TABitmap&)>& draw) {
  for (int i = 0; i < 3; ++i)
    if (TABitmap* pic = mode.Images->GetItem(b.FirstImage + i)) draw(*pic);
}

std::array<int, 8> ArmsValues(const ArmInfo& a) {
  return {a.Attack[0], a.Attack[1], a.Attack[2], a.Attack[3], a.Attack[4], a.Defence, a.Evasion, a.Move};
}

std::string ArmsIconName(const ArmInfo& arms) { return "IC_A" + std::string(arms.Picture.View()) + ".png"; }
std::string ArmsIllustrationName(const ArmInfo& arms) { return "Il_A" + std::string(arms.Picture.View()) + ".jpg"; }

std::string ArmTypeName(int armType) { return armType >= 0 && armType < 16 ? ArmTypeNames[armType] : std::string(); }

// A missing camp and a camp without Info both give zeros, so panels can show the result without a
// test.
TCampPurse CampPurse(const TCamp* camp) {
  if (!camp || !camp->Info) return {};
  return {camp->Info->Money, camp->Info->Industry, camp->Info->Development};
}

// Appends to Rows, so it is meant to run once per list. The row handler is copied into each row
// button. The row count isn't set here; that is SetCount's part.
void TScrollList::Build(TMode& mode, const std::string& rowSheet, int rows, int x, int y0, int pitch, int z, int upX, int upY, int downX,
                        int downY, const std::string& trackPicture, std::function<void(TModeSprite*)> rowClick,
                        std::function<void(TModeSprite*)> scrollUp, std::function<void(TModeSprite*)> scrollDown) {
  RowSheet = rowSheet;
  State.Visible = rows;
  for (int j = 0; j < rows; ++j) Rows.push_back(AddSheetButton(mode, rowSheet, x, y0 + pitch * j, z, true, -1, rowClick));
  UpButton = AddSheetButton(mode, "ScBtn_UP.png", upX, upY, z, true, 0, std::move(scrollUp)).Button;
  DownButton = AddSheetButton(mode, "ScBtn_DW.png", downX, downY, z, true, 0, std::move(scrollDown)).Button;
  const int upH = UpButton->Image ? UpButton->Image->Height() : 0;
  // One layer above the track, so the thumb stays visible on it. It has no click handler because
  // dragging goes through Press, Move and Release.
  Thumb = AddSheetButton(mode, "ScBtn_Slider.png", upX, upY + upH, z + 1, true, 0, nullptr).Button;
  Track = mode.AddSprite(new TModeSprite, mode.AddImage(trackPicture), upX + 10, upY + upH, z, 255, false, true);
  const int thumbH = Thumb->Image ? Thumb->Image->Height() : 0;
  State.SliderTop = upY + upH;
  // These limits are for the thumb's upper edge, hence its height is taken off: with DW at 400 and
  // a thumb 24 high the lowest position is 376.
  State.SliderBottom = downY - thumbH;
  State.ThumbY = State.SliderTop;
}

void TScrollList::PlaceThumb() {
  if (!Thumb) return;
  Thumb->Y = State.ThumbY;
  // The visible rectangle depends on the position, so it is updated after Y is set.
  Thumb->UpdateVisibleRect();
}

bool TScrollList::StepUp() {
  if (!State.Up()) return false;
  PlaceThumb();
  return true;
}

bool TScrollList::StepDown() {
  if (!State.Down()) return false;
  PlaceThumb();
  return true;
}

// Pointer moves without a drag, or in a list that fits whole, stop at State.Move and cause no new
// frame.
void TScrollList::Move(TMode& mode, int y) {
  if (!State.Move(y)) return;
  PlaceThumb();
  SetModeDirty(mode);
}

bool TScrollList::Release() {
  const bool redraw = State.Release();
  // Placed whatever the result, because State.Release may have moved ThumbY onto a row's exact
  // position.
  PlaceThumb();
  return redraw;
}
