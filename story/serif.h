#pragma once
// The dialogue table: one tab-separated row per line (number, standing-picture change, voice, option,
// text). Several rows with the same number in a row are the pages of one message; a row numbered -1
// ends the number search.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/string_list.h"

// At most this many rows take part in the number search.
constexpr int SerifRowLimit = 8192;

struct TSerifRow {
  int32_t Number = 0;   // column 1; 0 when it is not a number or the row has no tab
  std::string Change;   // column 2, "slot:picture"
  std::string Voice;    // column 3; empty: no voice
  std::string Option;   // column 4 ("@SS" + screenshot name)
  std::string Text;     // everything after the fourth tab, with the message markup
};

// Column 1 of a row: the text before the first tab as an integer, 0 when there is no tab or it is
// not a number.
int32_t SerifRowNumber(std::string_view row);

// Splits a row into its five columns; missing columns are empty.
TSerifRow SplitSerifRow(std::string_view row);

// The standing-picture change of column 2. A slot part holding "*" loses its first character; a
// column whose slot and picture both read 0 (also an empty or non-numeric one) is no change, and so
// is a slot outside 1..3 (there are three standing pictures).
struct TPictureChange {
  bool Present = false;
  int Slot = 0;          // 1..3
  int32_t Picture = 0;   // "STD" + five digits + ".jpg"
};
TPictureChange ParsePictureChange(std::string_view column);

// The screenshot name of column 4: its characters from the fifth on when it holds "@SS"; false when
// the option asks for no screenshot.
bool SerifScreenshotName(std::string_view option, std::string& name);

// The numbers of the table's rows (at most SerifRowLimit), as the number search reads them.
void FillSerifNumbers(const TStringList& lines, std::vector<int32_t>& numbers);

// The first row, from the top, whose number equals n or is -1; -1 when the search passes the table's
// end without either.
int FindSerifRow(const std::vector<int32_t>& numbers, int32_t n);

// True when the row after `row` belongs to the same message (same number); the last row's next row
// counts as different.
bool SerifNextRowSameMessage(const std::vector<int32_t>& numbers, int row);
