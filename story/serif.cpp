/*
 * Takes the dialogue table apart and finds messages in it by number. FillSerifNumbers collects the
 * row numbers once, and FindSerifRow and SerifNextRowSameMessage work on that vector alone, so it
 * must be refilled when the table changes. Its indexes are the table's row indexes.
 */
#include "story/serif.h"

#include "frame/sysutils.h"
#include "platform/sjis.h"

namespace {

constexpr char kTab = '\t';

// The bytes before the first separator (empty when there is none), and after it (all of s when
// there is none).
std::string_view Before(std::string_view s, char sep) {
  size_t p = sjis::FindSingle(s, sep);
  return p == std::string_view::npos ? std::string_view() : s.substr(0, p);
}
std::string_view After(std::string_view s, char sep) {
  size_t p = sjis::FindSingle(s, sep);
  return p == std::string_view::npos ? s : s.substr(p + 1);
}

}  // namespace

int32_t SerifRowNumber(std::string_view row) { return StrToIntDef(Before(row, kTab), 0); }

TSerifRow SplitSerifRow(std::string_view row) {
  TSerifRow r;
  r.Number = SerifRowNumber(row);
  std::string* cols[] = {&r.Change, &r.Voice, &r.Option};
  size_t p = sjis::FindSingle(row, kTab);
  if (p == std::string_view::npos) return r;
  std::string_view rest = row.substr(p + 1);
  for (std::string* col : cols) {
    size_t q = sjis::FindSingle(rest, kTab);
    if (q == std::string_view::npos) {
      // A short row: what is left is this column, the later ones stay empty.
      col->assign(rest);
      return r;
    }
    col->assign(rest.substr(0, q));
    rest = rest.substr(q + 1);
  }
  r.Text.assign(rest);
  return r;
}

TPictureChange ParsePictureChange(std::string_view column) {
  TPictureChange c;
  std::string_view slotPart = Before(column, ':');
  // Removes a whole character, which may be two bytes long. "*2:15" becomes slot 2 with picture
  // 15.
  if (sjis::FindSingle(slotPart, '*') != std::string_view::npos) slotPart.remove_prefix(sjis::CharLen(slotPart, 0));
  int32_t slot = StrToIntDef(slotPart, 0);
  // Without a ":" the whole column is read as the picture while the slot is 0, so "15" fails the
  // slot check below.
  int32_t picture = StrToIntDef(After(column, ':'), 0);
  if (slot == 0 && picture == 0) return c;
  if (slot < 1 || slot > 3 || picture < 0) return c;
  c.Present = true;
  c.Slot = slot;
  c.Picture = picture;
  return c;
}

bool SerifScreenshotName(std::string_view option, std::string& name) {
  if (Pos("@SS", option) == 0) return false;
  // The cut is at a fixed place, not behind the match: "@SS_a01" gives "a01". "@SS" alone gives an
  // empty name and still returns true.
  name.assign(option.size() > 4 ? option.substr(4) : std::string_view());
  return true;
}

void FillSerifNumbers(const TStringList& lines, std::vector<int32_t>& numbers) {
  int n = lines.Count() < SerifRowLimit ? lines.Count() : SerifRowLimit;
  numbers.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) numbers[static_cast<size_t>(i)] = SerifRowNumber(lines[i]);
}

int FindSerifRow(const std::vector<int32_t>& numbers, int32_t n) {
  for (size_t i = 0; i < numbers.size(); ++i) {
    // A row numbered -1 stops the search and its index is returned, so a result of 0 or more does
    // not prove that n was found.
    if (numbers[i] == n || numbers[i] == -1) return static_cast<int>(i);
  }
  return -1;
}

bool SerifNextRowSameMessage(const std::vector<int32_t>& numbers, int row) {
  if (row < 0 || static_cast<size_t>(row) + 1 >= numbers.size()) return false;
  return numbers[static_cast<size_t>(row) + 1] == numbers[static_cast<size_t>(row)];
}
