/*
 * Reads the gallery's CSV text into fixed global tables and counts how much of each is filled. A
 * load clears everything first, then makes one pass per section: ForEachRow finds the section and
 * splits its lines, and a callback copies the fields into the next free entry or returns false to
 * stop. Each pass searches from the top, so either section may come first.
 */
#include "frame/gallery_lists.h"

#include <cstring>
#include <string>

#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/storage.h"
#include "frame/sysutils.h"

CgEntry GalleryCgTable[GalleryCgCapacity] = {};
EventEntry GalleryEventTable[GalleryEventCapacity] = {};
int GalleryCgCount = 0;
int GalleryEventCount = 0;
int GalleryCgImageCount = 0;

namespace {

// Only line is put in upper case, so mark has to be given in capitals to match.
bool LineHasMark(const std::string& line, const char* mark) { return Pos(mark, UpperCaseSjis(line)) > 0; }

// The index of the first line after the line that holds mark, or -1 when no line holds it.
int SectionStart(const TStringList& lines, const char* mark) {
  for (int i = 0; i < lines.Count(); ++i) {
    if (LineHasMark(lines[i], mark)) return i + 1;
  }
  return -1;
}

template <typename F>
void ForEachRow(const TStringList& lines, const char* mark, F&& row) {
  const int start = SectionStart(lines, mark);
  if (start < 0) return;
  TStringList fields;
  for (int i = start; i < lines.Count() && !LineHasMark(lines[i], "#END"); ++i) {
    // SplitDelimited leaves the list as it was for an empty line, so without this the previous
    // row's fields would be read again.
    fields.Clear();
    SplitDelimited(lines[i], ',', fields);
    if (!row(fields)) return;
  }
}

void SetField(ShortString<32>& s, const TStringList& fields, int index, const char* missing) {
  std::memset(&s, 0, sizeof(s));
  // missing stands in only for a field past the end of the row; one that is present but empty
  // stays empty.
  s.Assign(index < fields.Count() ? std::string_view(fields[index]) : std::string_view(missing));
}

}  // namespace

void ClearGalleryLists() {
  std::memset(GalleryCgTable, 0, sizeof(GalleryCgTable));
  std::memset(GalleryEventTable, 0, sizeof(GalleryEventTable));
  GalleryCgCount = 0;
  GalleryEventCount = 0;
  GalleryCgImageCount = 0;
}

void LoadGalleryListsFromLines(const TStringList& lines) {
  ClearGalleryLists();
  ForEachRow(lines, "#CGLIST", [](const TStringList& fields) {
    if (GalleryCgCount >= GalleryCgCapacity) {
      DebugLog("CGLIST.csv: more than 40 CG rows, the rest is ignored");
      return false;
    }
    // The count goes up before the cells are read, so the log line below can use it as the row's
    // 1-based number.
    CgEntry& e = GalleryCgTable[GalleryCgCount++];
    for (int c = 0; c < 10; ++c) {
      SetField(e.Cells[c], fields, c, "-1");
      if (e.Cells[c] == "-1") continue;
      ++GalleryCgImageCount;
      // A cell is matched against background numbers when a scene shows one: said here, once.
      int32_t n = 0;
      if (!TryStrToInt(e.Cells[c].View(), n))
        DebugLog("CGLIST.csv: CG row " + IntToStr(GalleryCgCount) + " cell " + IntToStr(c + 1) + " \"" + std::string(e.Cells[c].View()) +
                 "\" is not a background number and is never marked seen");
    }
    SetField(e.Cells[10], fields, 10, "");
    return true;
  });
  ForEachRow(lines, "#EVELIST", [](const TStringList& fields) {
    if (GalleryEventCount >= GalleryEventCapacity) {
      DebugLog("CGLIST.csv: more than 100 event rows, the rest is ignored");
      return false;
    }
    EventEntry& e = GalleryEventTable[GalleryEventCount++];
    SetField(e.Name, fields, 0, "-1");
    SetField(e.ScriptFile, fields, 1, "-1");
    SetField(e.SerifFile, fields, 2, "-1");
    SetField(e.StartLabel, fields, 3, "-1");
    SetField(e.Caption, fields, 4, "");
    return true;
  });
}

void LoadGalleryLists() {
  TStgStringList list;
  if (!list.LoadByName("CGLIST.csv")) DebugLog("CGLIST.csv: not found");
  // Runs even when the file was not found, because its first step clears what an earlier load left
  // in the tables.
  LoadGalleryListsFromLines(list);
}
