// "CGLIST.csv" over arbitrary bytes: the field rule and the gallery tables must stay inside the text
// and the tables, whatever the sections, rows and quotes look like.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/gallery_lists.h"
#include "frame/helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TStringList lines;
  lines.SetText(text);
  LoadGalleryListsFromLines(lines);
  if (GalleryCgCount < 0 || GalleryCgCount > GalleryCgCapacity) __builtin_trap();
  if (GalleryEventCount < 0 || GalleryEventCount > GalleryEventCapacity) __builtin_trap();
  if (GalleryCgImageCount < 0 || GalleryCgImageCount > GalleryCgCount * 10) __builtin_trap();
  for (int i = 0; i < GalleryCgCount; ++i) {
    for (const auto& cell : GalleryCgTable[i].Cells) {
      if (cell.Len > 32) __builtin_trap();
    }
  }
  for (int i = 0; i < GalleryEventCount; ++i) {
    if (GalleryEventTable[i].Caption.Len > 32 || GalleryEventTable[i].Name.Len > 32) __builtin_trap();
  }

  // The field rule with other delimiters too (the first byte, a tab), and the name rules.
  TStringList fields;
  const char delimiters[] = {',', '\t', size > 0 ? static_cast<char>(data[0]) : ';'};
  for (const std::string& line : lines.Items) {
    for (char d : delimiters) {
      fields.Clear();
      const int n = SplitDelimited(line, d, fields);
      if (n != fields.Count()) __builtin_trap();
      size_t bytes = 0;
      for (const std::string& f : fields.Items) bytes += f.size();
      if (bytes > line.size()) __builtin_trap();
    }
    if (UnescapeName(line).size() != line.size()) __builtin_trap();
    const std::string field = NthField(line.size() % 2 ? " " : ",", line, static_cast<int>(line.size() % 7));
    if (field.size() > line.size()) __builtin_trap();
  }
  return 0;
}
