#pragma once
// The gallery's lists from "CGLIST.csv": the picture rows ("#CGLIST" section) and the replayable
// scenes ("#EVELIST" section).
#include <cstdint>

#include "frame/short_string.h"
#include "frame/string_list.h"

#pragma pack(push, 1)
// Cells 0..9 are the pictures (a five-digit background number, or "-1"); cell 10 is the caption.
struct CgEntry {
  ShortString<32> Cells[11];
  const ShortString<32>& Caption() const { return Cells[10]; }
};
struct EventEntry {
  ShortString<32> Name;        // also the thumbnail "Thm" + Name + ".jpg"
  ShortString<32> ScriptFile;
  ShortString<32> SerifFile;   // the dialogue table
  ShortString<32> StartLabel;  // without the colon
  ShortString<32> Caption;
};
#pragma pack(pop)
static_assert(sizeof(CgEntry) == 11 * 33);
static_assert(sizeof(EventEntry) == 5 * 33);

inline constexpr int GalleryCgCapacity = 40;
inline constexpr int GalleryEventCapacity = 100;

extern CgEntry GalleryCgTable[GalleryCgCapacity];
extern EventEntry GalleryEventTable[GalleryEventCapacity];
extern int GalleryCgCount;
extern int GalleryEventCount;
// The picture cells of the CG list that are not "-1" (captions not counted).
extern int GalleryCgImageCount;

// Fills the tables from the lines of a gallery list. A section starts after the first line that
// contains its mark ("#CGLIST", "#EVELIST", any case) and ends at the next line that contains "#END"
// (or the end). Rows past a table's capacity are dropped with a debug line; missing cells become
// "-1" and a missing caption empty; every string is cut to 32 bytes.
void LoadGalleryListsFromLines(const TStringList& lines);
// Loads "CGLIST.csv" (loose "text\" file first, else "Text.nsr") into the tables.
void LoadGalleryLists();
// Empty tables, counts 0.
void ClearGalleryLists();
