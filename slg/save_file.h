#pragma once
// Saved games. Save n (0..999) is "Save\Vortan" + "%0.3d" + ".sav" with its 130x100 JPEG thumbnail
// beside it (".jpg"). The file is the raw images of the global blocks, little-endian:
//
//   offset                size     block
//   0                     136      TSaveHeader (summary, saving time, 2, 1, Format 10)
//   136                   1280     ScriptStateBlock
//   1416                  48       SceneState
//   1464                  5200     ScriptVars (1300 Int32)
//   6664                  112400   AreaInfoTable (100 x 1124)
//   119064                186400   CampInfoTable (50 x 3728; Format 0: 50 x 2144 = 107200)
//   305464                152000   ArmInfoTable (250 x 608)
//   457464                536 F    each facility's own InstInfo copy, in AllInsts order
//   457464 + 536 F        292 B    each unit's save record, in AllButai order (carriers first)
//   then                  13000    CondResultSave
//   then                  52000    IfOwnerSave
//
// A save is written whole to a temporary file in "Save", flushed and renamed over the old file, so
// an interrupted save keeps the previous one. A load reads the whole file and checks it before
// anything of the running game changes.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/short_string.h"

class TABitmap;

constexpr int SaveNumberCount = 1000;
constexpr int SaveFormatCurrent = 10;
constexpr int SaveFormatOld = 0;
constexpr size_t SaveHeaderSize = 136;
constexpr size_t SaveInstRecordSize = 536;
constexpr size_t SaveButaiRecordSize = 292;
constexpr size_t SaveOldCampRowSize = 2144;
// Everything but the facility and unit records.
constexpr size_t SaveFixedSize = 522464;
// Where the facility records begin in a current file.
constexpr size_t SaveRecordsOffset = 457464;
// The version test: the first name byte of arms row 231 (the sea transport) in a current file.
constexpr size_t SaveVersionOffset = 445917;
constexpr uint8_t SaveVersionByte = 0x97;
// More unit records than any world holds marks a damaged file.
constexpr int32_t SaveMaxButai = 100000;
constexpr int SaveThumbnailWidth = 130;
constexpr int SaveThumbnailHeight = 100;
constexpr int SaveThumbnailQuality = 75;

// Block offsets; a Format-0 file's arms block and everything after it lie 79200 bytes earlier.
namespace save_layout {
constexpr size_t StateOffset = SaveHeaderSize;
constexpr size_t SceneOffset = StateOffset + 1280;
constexpr size_t VarsOffset = SceneOffset + 48;
constexpr size_t AreaOffset = VarsOffset + 5200;
constexpr size_t CampOffset = AreaOffset + 112400;
constexpr size_t CampBlockSize(int32_t format) { return format == SaveFormatOld ? 50 * SaveOldCampRowSize : 186400; }
constexpr size_t ArmsOffset(int32_t format) { return CampOffset + CampBlockSize(format); }
// The facility records.
constexpr size_t RecordsOffset(int32_t format) { return ArmsOffset(format) + 152000; }
// Everything but the facility and unit records.
constexpr size_t FixedSize(int32_t format) { return RecordsOffset(format) + 13000 + 52000; }
static_assert(RecordsOffset(SaveFormatCurrent) == SaveRecordsOffset && FixedSize(SaveFormatCurrent) == SaveFixedSize);
static_assert(FixedSize(SaveFormatCurrent) - FixedSize(SaveFormatOld) == 79200);
}  // namespace save_layout

#pragma pack(push, 1)
struct TSaveHeader {
  ShortString<36> Summary;   // "camp,date,phase word", cut to 36 bytes
  ShortString<32> SavedAt;   // "2025/01/02 03:04:05"
  uint8_t Pad0[2];
  int32_t Constant1;         // 2
  int32_t Constant2;         // 1
  int32_t Format;            // 10 (0: the old 2144-byte camp rows)
  uint8_t Reserved[52];
};
#pragma pack(pop)
static_assert(sizeof(TSaveHeader) == SaveHeaderSize);
static_assert(offsetof(TSaveHeader, SavedAt) == 37);
static_assert(offsetof(TSaveHeader, Constant1) == 72);
static_assert(offsetof(TSaveHeader, Format) == 80);

// The save/load screen's globals: its direction (1 save, 0 load; set by the opener) and the file a
// player picked for loading (LoadedSaveSlot, in story/story_globals.h, is its list position + 1).
extern int32_t SaveLoadDirection;
extern std::string LoadFileName;

// "Save\Vortan000.sav" .. "Save\Vortan999.sav".
std::string SaveFileName(int Number);
// True for "Save\VortanNNN.sav" (either separator, any case): the only names the writer and the
// delete accept, so no name can reach outside the save folder.
bool IsSaveFileName(std::string_view Name);
// The thumbnail beside a save: ".sav" becomes ".jpg".
std::string SaveThumbnailName(std::string_view SaveName);
// The first number 0..999 whose save does not exist; -1 when every number is taken.
int FirstFreeSaveNumber();

// The summary of the header: the camp name and "　　" cut to 10 bytes, "," the date of the turn,
// "," the phase word of the cue ("軍備" 1, "作戦" 3, else 17 blanks), all cut to 36 bytes.
std::string BuildSummary(std::string_view CampName, int32_t Turn, int32_t Cue);
// Field Index (0 camp, 1 date, 2 phase word) of a summary, blanks trimmed. The commas are found
// byte by byte: a camp name cut inside a double-byte character leaves a lone lead byte right before
// its comma, which must not take the comma with it.
std::string SaveSummaryField(std::string_view Summary, int Index);
// "%0.4d/%0.2d/%0.2d %0.2d:%0.2d:%0.2d".
std::string FormatSavedAt(const std::tm& Time);

// A save that could not be written: the screen stays open, the old save of that number is kept.
class ESaveWriteError : public std::runtime_error {
 public:
  ESaveWriteError(const std::string& what, int err) : std::runtime_error(what), Errno(err) {}
  int Errno;
};

class TSLGWorld;
class TAdvMode;

// Writes save number Number (0..999) of the running game, or the named file, and its thumbnail
// (none: no thumbnail). Story is the strategy mode's story mode, whose IF state is saved (none: the
// IF blocks as they are). The record counts and the IF blocks are filled first; while a loaded game
// is still being restored (LoadedSaveSlot set) the script position is stored as the load found it.
// Creates "Save" when it is missing. Raises ESaveWriteError when the save cannot be written (the old
// file is kept); a failed thumbnail is only logged.
void WriteSaveFile(int Number, const TSLGWorld& World, const TAdvMode* Story, const TABitmap* Thumbnail);
void WriteSaveFile(const std::string& FileName, const TSLGWorld& World, const TAdvMode* Story,
                   const TABitmap* Thumbnail);
// The file's bytes as WriteSaveFile writes them, with the given saving time.
std::vector<uint8_t> BuildSaveImage(const TSLGWorld& World, const std::tm& SavedAt);

// The version test: the file is at least 445918 bytes long and byte 445917 is 0x97.
bool IsCurrentData(const std::string& FileName);

struct TLoadResult {
  bool Ok = false;
  bool OldData = false;   // the layout does not fit this game's data: the screen's old-data message
  std::string Message;    // why a file was refused (for a message box and the debug log)
};

// Checks a save's bytes against the world without changing anything: Format 0 or 10, the size for
// the world's facility count and the saved unit count, the facility count, ScriptVars[1000] a camp,
// every unit record one that RestoreButai can place (arms row, slot, camp).
TLoadResult CheckSaveImage(const uint8_t* Data, size_t Size, const TSLGWorld& World);
// Checks, then replaces: the global blocks, the facilities' copies (in AllInsts order), every unit
// (World.DeleteAllButai, then RestoreButai per record), the IF blocks, and PC is set back by one
// (never below 0). A refused file changes nothing.
TLoadResult ApplySaveImage(const uint8_t* Data, size_t Size, TSLGWorld& World);
// Reads the whole file, then ApplySaveImage. The caller does not delete the units itself; afterwards
// it relinks the world (RebuildLinks, RelinkButai) and rebuilds the story (TAdvMode::RestoreFromSave).
TLoadResult LoadSavedGame(const std::string& FileName, TSLGWorld& World);

// A 2144-byte camp row of a Format-0 save into a current row; the product entries 53..100 keep what
// Row held.
void ConvertOldCampRow(const uint8_t* Old, struct CampInfo& Row);

// What the save/load screen lists of a save: its first 136 bytes (a shorter file reads as zeros),
// the length bytes clamped.
struct TSaveSummary {
  std::string FileName;   // "Save\Vortan007.sav"
  int Number = -1;
  std::string Summary;    // "camp,date,phase"
  std::string SavedAt;
  std::time_t Modified = 0;
  long ModifiedNs = 0;
};
bool ReadSaveSummary(int Number, TSaveSummary& Out);
// Every existing save, newest first.
std::vector<TSaveSummary> ScanSaveFiles();

// Deletes a save and its thumbnail. False when the save could not be deleted (it is then kept);
// a missing thumbnail does not matter.
bool DeleteSaveFile(const std::string& FileName);
