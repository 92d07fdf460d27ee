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
// The thumbnail beside a save: ".sav" becomes ".jpg".
std::string SaveThumbnailName(std::string_view SaveName);
// The first number 0..999 whose save does not exist; -1 when every number is taken.
int FirstFreeSaveNumber();

// The summary of the header: the camp name and "　　" cut to 10 bytes, "," the date of the turn,
// "," the phase word of the cue ("軍備" 1, "作戦" 3, else 17 blanks), all cut to 36 bytes.
std::string BuildSummary(std::string_view CampName, int32_t Turn, int32_t Cue);
// "%0.4d/%0.2d/%0.2d %0.2d:%0.2d:%0.2d".
std::string FormatSavedAt(const std::tm& Time);

// A save that could not be written: the screen stays open, the old save of that number is kept.
class ESaveWriteError : public std::runtime_error {
 public:
  ESaveWriteError(const std::string& what, int err) : std::runtime_error(what), Errno(err) {}
  int Errno;
};

// The world as a save sees it. The strategy mode gives one over its world and story mode to the
// writer and the loader (slg/save_world.h makes it from the world model).
class TSaveWorld {
 public:
  virtual ~TSaveWorld() = default;
  // Facilities of AllInsts, in list order: their own 536-byte InstInfo copies.
  virtual int InstCount() const = 0;
  virtual const void* InstInfoAt(int Index) const = 0;
  virtual void SetInstInfo(int Index, const void* Record) = 0;
  // Units of AllButai, in list order: their 292-byte save records.
  virtual int ButaiCount() const = 0;
  virtual void ButaiRecord(int Index, void* Record) const = 0;
  // True when RestoreButai can place this record (arms row, camp, area and slot exist); units
  // restored before it in the same load are given (a carried unit follows its carrier).
  virtual bool CanRestoreButai(const void* Record, std::string& Why) const = 0;
  // True when n is a camp of the world (ScriptVars[1000] of a save must be).
  virtual bool IsCamp(int32_t Camp) const = 0;
  // The name of the player camp's row, for the summary.
  virtual std::string CampName(int32_t Camp) const = 0;
  // A load replaces the units: every facility's unit list is emptied and every unit deleted.
  virtual void DeleteAllButai() = 0;
  virtual void RestoreButai(const void* Record) = 0;
  // IfOwnerSave and CondResultSave := the IF state of the running script (nothing without one).
  virtual void CaptureScriptState() {}
};

// Writes save number Number (0..999) of the running game, and its thumbnail (none: no thumbnail).
// The header, the record counts and the IF blocks are filled first. Raises ESaveWriteError when the
// save cannot be written; a failed thumbnail is only logged.
void WriteSaveFile(int Number, TSaveWorld& World, const TABitmap* Thumbnail);
void WriteSaveFile(const std::string& FileName, TSaveWorld& World, const TABitmap* Thumbnail);

// The version test: the file is at least 445918 bytes long and byte 445917 is 0x97.
bool IsCurrentData(const std::string& FileName);

struct TLoadResult {
  bool Ok = false;
  bool OldData = false;   // failed the version test or the layout: the screen's old-data message
  std::string Message;    // why a file was refused (for a message box and the debug log)
};

// Reads the whole file and checks it (Format 0 or 10, the size for the world's facility count,
// the facility count, ScriptVars[1000] a camp, every unit record restorable). Only a sound file
// changes anything: then the global blocks, the facilities' copies and the units are replaced
// (World.DeleteAllButai, then RestoreButai per record) and PC is set back by one (not below 0).
// The caller then relinks the world and rebuilds the story (TAdvMode::RestoreFromSave).
TLoadResult LoadSavedGame(const std::string& FileName, TSaveWorld& World);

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
