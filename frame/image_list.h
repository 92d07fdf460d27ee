#pragma once
// The owned pictures of a mode, loaded by name, with sprite-sheet cutting: cells are numbered row by
// row from the top-left, each a whole-pixel copy that keeps the sheet's per-pixel transparency flag.
#include <memory>
#include <string>
#include <vector>

class TABitmap;

class TSprImageList {
 public:
  TSprImageList();
  ~TSprImageList();
  TSprImageList(const TSprImageList&) = delete;
  TSprImageList& operator=(const TSprImageList&) = delete;

  // Loads the named picture and appends it; its index.
  int Add(const std::string& Name);
  // Appends a picture made by the caller (the list owns it from now on); its index.
  int AddBitmap(std::unique_ptr<TABitmap> Bitmap);
  // Appends the Cols x Rows cells of the named sheet (0 counts as 1); the index of the first.
  int AddSheet(const std::string& Name, int Cols, int Rows);
  // Picture Index becomes cell Cell of the named sheet; the list's count.
  int ReplaceCell(int Index, const std::string& Name, int Cols, int Rows, int Cell);
  // Pictures First + n become cell n of the named (or given) sheet; the same picture objects keep
  // showing in their sprites. Indices past the end of the list are skipped with a log line.
  int ReplaceSheet(int First, const std::string& Name, int Cols, int Rows);
  int ReplaceSheetFrom(int First, const TABitmap& Sheet, int Cols, int Rows);
  // Draws the named picture over the four pictures Index..Index+3 (a symbol on a button's looks).
  void OverlayOnFour(int Index, const std::string& Name);
  // The picture at Index; none outside the list.
  TABitmap* GetItem(int Index) const;
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TABitmap>> items_;
};

// Dest takes the size of one cell and a copy of cell Cell of the sheet; a cell outside the sheet
// gives a blank (transparent-free, black) cell-sized picture and a log line.
void CutSheetCell(const TABitmap& Sheet, TABitmap& Dest, int Cols, int Rows, int Cell);
// The same from a picture loaded by name.
void LoadSheetCell(const std::string& Name, TABitmap& Dest, int Cols, int Rows, int Cell);
