// Dialogue-table rows over arbitrary bytes: splitting, numbers, picture changes, screenshot names and
// the number search must never read outside the row or the table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "story/backlog.h"
#include "story/data_name.h"
#include "story/serif.h"

// Cuts the input into lines at each newline, drops one carriage return from a line's end and
// builds the number list from the lines. Each line is then split into a row whose fields feed the
// parsers and the number search, while the whole line goes to the backlog. Sizes and results end
// in a volatile sink so the reads stay, and a broken bound traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TStringList lines;
  size_t start = 0;
  // With <=, empty input or input ending in a newline still adds a last empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.Add(std::string(line));
    start = end + 1;
  }
  std::vector<int32_t> numbers;
  FillSerifNumbers(lines, numbers);
  TBacklog backlog;
  volatile size_t sink = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    TSerifRow row = SplitSerifRow(lines[i]);
    TPictureChange change = ParsePictureChange(row.Change);
    if (change.Present && (change.Slot < 1 || change.Slot > 3)) __builtin_trap();
    std::string name;
    if (SerifScreenshotName(row.Option, name)) sink = sink + IsSafeDataName(name);
    sink = sink + row.Text.size() + row.Voice.size();
    int found = FindSerifRow(numbers, row.Number);
    if (found >= static_cast<int>(numbers.size())) __builtin_trap();
    if (found >= 0) sink = sink + SerifNextRowSameMessage(numbers, found);
    backlog.Add(lines[i]);
    if (i % 3 == 0) backlog.Back();
    sink = sink + backlog.Entry().size();
  }
  if (backlog.Count > TBacklog::Keep) __builtin_trap();
  return 0;
}
