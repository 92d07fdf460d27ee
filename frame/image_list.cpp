/*
 * Keeps a list of owned pictures and fills them from files or from cells of a sheet. The named
 * loads go through LoadSheet, and all cutting ends in CutSheetCell, which resizes the target and
 * copies the pixel rows. Adding appends new objects, while replacing and overlaying change
 * existing ones in place, so pointers from GetItem stay good.
 */
#include "frame/image_list.h"

#include <algorithm>
#include <cstring>

#include "frame/abitmap.h"
#include "frame/debug_log.h"
#include "frame/picture_source.h"
#include "frame/sysutils.h"

namespace {
std::unique_ptr<TABitmap> LoadSheet(const std::string& name) {
  auto sheet = NewPicture();
  LoadPictureByName(*sheet, name);
  return sheet;
}
}  // namespace

void CutSheetCell(const TABitmap& Sheet, TABitmap& Dest, int Cols, int Rows, int Cell) {
  if (Cols <= 0) Cols = 1;
  if (Rows <= 0) Rows = 1;
  // Whole division: a sheet 100 wide in 3 columns gives cells of 33, and the last pixel column is
  // not used.
  const int cw = Sheet.Width() / Cols, ch = Sheet.Height() / Rows;
  // Dest is resized before any pixel is read, so it must not be the sheet itself.
  Dest.SetSize(cw, ch);
  SetPictureHasAlpha(Dest, PictureHasAlpha(Sheet));
  if (Cell < 0 || Cell >= Cols * Rows) {
    DebugLog(Format("sheet cell %d outside %d x %d", {static_cast<int64_t>(Cell), static_cast<int64_t>(Cols), static_cast<int64_t>(Rows)}));
    return;
  }
  if (cw <= 0 || ch <= 0) return;
  // Cell 5 of a sheet with 4 columns is column 1, row 1; with 32 x 32 cells the copy starts at
  // (32, 32).
  const int x0 = (Cell % Cols) * cw, y0 = (Cell / Cols) * ch;
  for (int y = 0; y < ch; ++y) {
    std::memcpy(Dest.ScanLine(y), Sheet.ScanLine(y0 + y) + static_cast<size_t>(x0) * 4, static_cast<size_t>(cw) * 4);
  }
}

void LoadSheetCell(const std::string& Name, TABitmap& Dest, int Cols, int Rows, int Cell) {
  auto sheet = LoadSheet(Name);
  CutSheetCell(*sheet, Dest, Cols, Rows, Cell);
}

TSprImageList::TSprImageList() = default;
TSprImageList::~TSprImageList() = default;

int TSprImageList::Add(const std::string& Name) {
  items_.push_back(LoadSheet(Name));
  return Count() - 1;
}

int TSprImageList::AddBitmap(std::unique_ptr<TABitmap> Bitmap) {
  items_.push_back(std::move(Bitmap));
  return Count() - 1;
}

int TSprImageList::AddSheet(const std::string& Name, int Cols, int Rows) {
  auto sheet = LoadSheet(Name);
  // CutSheetCell has the same rule, but the loop below needs it as well: a 0 here would add no
  // cells.
  if (Cols <= 0) Cols = 1;
  if (Rows <= 0) Rows = 1;
  const int first = Count();
  for (int n = 0; n < Cols * Rows; ++n) {
    auto cell = NewPicture();
    CutSheetCell(*sheet, *cell, Cols, Rows, n);
    items_.push_back(std::move(cell));
  }
  return first;
}

int TSprImageList::ReplaceCell(int Index, const std::string& Name, int Cols, int Rows, int Cell) {
  auto sheet = LoadSheet(Name);
  // The new pixels go into the existing object instead of a new one, so whoever holds its pointer
  // sees the change.
  if (TABitmap* pic = GetItem(Index)) {
    CutSheetCell(*sheet, *pic, Cols, Rows, Cell);
  } else {
    DebugLog(Format("image %d outside the list", {static_cast<int64_t>(Index)}));
  }
  return Count();
}

int TSprImageList::ReplaceSheetFrom(int First, const TABitmap& Sheet, int Cols, int Rows) {
  if (Cols <= 0) Cols = 1;
  if (Rows <= 0) Rows = 1;
  for (int n = 0; n < Cols * Rows; ++n) {
    TABitmap* pic = GetItem(First + n);
    if (!pic) {
      DebugLog(Format("image %d outside the list", {static_cast<int64_t>(First + n)}));
      // Goes on instead of stopping, as a negative First can still reach the list: from -1, cell 1
      // lands on picture 0.
      continue;
    }
    CutSheetCell(Sheet, *pic, Cols, Rows, n);
  }
  return Count();
}

int TSprImageList::ReplaceSheet(int First, const std::string& Name, int Cols, int Rows) {
  auto sheet = LoadSheet(Name);
  return ReplaceSheetFrom(First, *sheet, Cols, Rows);
}

void TSprImageList::OverlayOnFour(int Index, const std::string& Name) {
  auto symbol = LoadSheet(Name);
  for (int i = Index; i < Index + 4; ++i) {
    // Draws into the stored pixels, so a second call adds its symbol on top of the first.
    if (TABitmap* pic = GetItem(i)) symbol->DrawPixelAlpha(0, 0, symbol->Width(), symbol->Height(), 0, 0, *pic);
  }
}

TABitmap* TSprImageList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  // The list keeps ownership; the caller must not free the picture.
  return items_[static_cast<size_t>(Index)].get();
}
