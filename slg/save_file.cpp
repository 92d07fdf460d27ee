/*
 * Lists, writes, deletes and checks the numbered save files. A save is a byte image of the global
 * tables with one record per facility and unit of the world, so block sizes and order are the file
 * format itself. Writing validates the name, lets the story store its script state, builds the
 * image, replaces the file and then adds a thumbnail beside it. CheckSaveImage tests an image
 * against the running world without changing anything, each test making the reads after it
 * possible. Camp rows of the older format are shorter and are converted one by one.
 */
#include "slg/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frame/abitmap.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/files.h"
#include "slg/master_data.h"
#include "slg/world.h"
#include "story/adv.h"
#include "story/screenshot.h"
#include "story/story_globals.h"

int32_t SaveLoadDirection = 0;
std::string LoadFileName;

namespace {

// Floor modulo: a damaged negative turn still names a month and a half.
int32_t FloorMod(int64_t a, int64_t b) { return static_cast<int32_t>(((a % b) + b) % b); }
// Taking off the floor remainder first makes the division exact: -1 by 24 has remainder 23, and
// -24 / 24 gives -1 where plain division would give 0.
int64_t FloorDiv(int64_t a, int64_t b) { return (a - FloorMod(a, b)) / b; }

// These blocks go into the file as raw memory. A changed field would silently shift everything
// behind it, so the build stops here instead.
static_assert(sizeof(TScriptStateBlock) == 1280 && sizeof(TSceneState) == 48);
static_assert(sizeof(ScriptVars) == 5200);
static_assert(sizeof(AreaInfoTable) == 112400 && sizeof(CampInfoTable) == 186400 && sizeof(ArmInfoTable) == 152000);
static_assert(sizeof(InstInfo) == SaveInstRecordSize && sizeof(TButaiRecord) == SaveButaiRecordSize);
static_assert(sizeof(CondResultSave) == 13000 && sizeof(IfOwnerSave) == 52000);

// Accepts regular files only, so a folder that bears the name of a save is not taken for one.
bool StatFile(const std::filesystem::path& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The numbers of the saves in "Save", from one listing of the folder (names matched without regard
// to case, as every game file name is).
std::vector<bool> ExistingSaveNumbers() {
  std::vector<bool> exists(SaveNumberCount, false);
  const auto folder = platform::ResolveExisting("Save");
  if (!folder) return exists;
  // An error while listing ends the loop without throwing, and the numbers found until then are
  // kept.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Six letters, three digits and four characters of extension make 13.
    if (name.size() != 13) continue;
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (folded.compare(0, 6, "vortan") != 0 || folded.compare(9, 4, ".sav") != 0) continue;
    int n = 0;
    bool digits = true;
    for (int i = 6; i < 9; ++i) {
      digits = digits && folded[i] >= '0' && folded[i] <= '9';
      n = n * 10 + (folded[i] - '0');
    }
    // n is meaningful only when all three characters were digits. It can then reach 999, so
    // SaveNumberCount must not be less than 1000.
    if (digits) exists[n] = true;
  }
  return exists;
}

}  // namespace

// Number 7 gives Save\Vortan007.sav, 18 characters, the length IsSaveFileName insists on.
std::string SaveFileName(int Number) { return "Save\\Vortan" + Format("%0.3d", {int64_t{Number}}) + ".sav"; }

// Every character has a fixed position: folder 0..3, separator 4, stem 5..10, digits 11..13,
// extension 14..17. A longer path or an extra folder therefore fails before a delete or write
// reaches the disk.
bool IsSaveFileName(std::string_view Name) {
  if (Name.size() != 18 || (Name[4] != '\\' && Name[4] != '/')) return false;
  std::string folded(Name);
  for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (folded.compare(0, 4, "save") != 0 || folded.compare(5, 6, "vortan") != 0 || folded.compare(14, 4, ".sav") != 0) {
    return false;
  }
  for (size_t i = 11; i < 14; ++i) {
    if (folded[i] < '0' || folded[i] > '9') return false;
  }
  return true;
}

std::string SaveThumbnailName(std::string_view SaveName) {
  std::string name(SaveName);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".sav") == 0) name.resize(name.size() - 4);
  return name + ".jpg";
}

// Returns the lowest gap: with 0, 1 and 3 taken it is 2. Nothing is reserved, so the number is
// free only as of this listing.
int FirstFreeSaveNumber() {
  const std::vector<bool> exists = ExistingSaveNumbers();
  for (int n = 0; n < SaveNumberCount; ++n) {
    if (!exists[n]) return n;
  }
  return -1;
}

// Builds the three comma-separated fields that SaveSummaryField takes apart again: camp, date and
// phase. A comma inside the camp name would shift the other two.
std::string BuildSummary(std::string_view CampName, int32_t Turn, int32_t Cue) {
  // Turns are half months, 24 to a year, offset by 15 from the start of 1939. Turn 0 gives t = 15:
  // month 15 / 2 + 1 = 8, second half, 1939. Turn 9 gives t = 24, the first half of January 1940.
  const int64_t t = int64_t{Turn} + 15;
  // Cut at 10 bytes exactly, as the saves have it: a name of 7 or 9 bytes leaves half of an
  // ideographic space (a lone lead byte) before the comma.
  std::string camp = (std::string(CampName) + "　　").substr(0, 10);
  std::string date = Format("%2d年", {FloorDiv(t, 24) + 1939}) + Format("%2d月", {int64_t{FloorMod(t, 24) / 2 + 1}}) +
                     HalfMonthNames[FloorMod(t, 2)] + "　";
  // Any other cue gets blanks, which SaveSummaryField trims to an empty field.
  std::string phase = Cue == 1 ? "軍備" : Cue == 3 ? "作戦" : std::string(17, ' ');
  std::string s = camp + "," + date + "," + phase;
  if (s.size() > 36) s.resize(36);
  return s;
}

// Index counts from 0. Too few commas give an empty string, and the last field runs to the end of
// the text.
std::string SaveSummaryField(std::string_view Summary, int Index) {
  size_t start = 0;
  for (int i = 0; i < Index; ++i) {
    const size_t comma = Summary.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const size_t end = Summary.find(',', start);
  return Trim(Summary.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string FormatSavedAt(const std::tm& Time) {
  // tm counts years from 1900 and months from 0, hence the two additions.
  return Format("%0.4d/%0.2d/%0.2d %0.2d:%0.2d:%0.2d",
                {int64_t{Time.tm_year} + 1900, int64_t{Time.tm_mon} + 1, int64_t{Time.tm_mday}, int64_t{Time.tm_hour},
                 int64_t{Time.tm_min}, int64_t{Time.tm_sec}});
}

// Looks at a single byte, the one the static_assert on SaveVersionOffset ties to the arms name of
// row TransportArms. In a shorter file the read fails and the answer is false.
bool IsCurrentData(const std::string& FileName) {
  const auto path = platform::ResolveExisting(FileName);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  in.seekg(static_cast<std::streamoff>(SaveVersionOffset));
  char c = 0;
  if (!in.get(c)) return false;
  return static_cast<uint8_t>(c) == SaveVersionByte;
}

// Out is left untouched when false is returned.
bool ReadSaveSummary(int Number, TSaveSummary& Out) {
  if (Number < 0 || Number >= SaveNumberCount) return false;
  const std::string name = SaveFileName(Number);
  const auto path = platform::ResolveExisting(name);
  struct stat st {};
  if (!path || !StatFile(*path, st)) return false;
  // A short or unreadable file lists with an empty header: it is refused when picked.
  TSaveHeader header{};
  std::ifstream in(*path, std::ios::binary);
  if (in) in.read(reinterpret_cast<char*>(&header), sizeof(header));
  // The lengths come from the file, so they are bounded before Str builds strings from them.
  header.Summary.ClampLength();
  header.SavedAt.ClampLength();
  Out.FileName = name;
  Out.Number = Number;
  Out.Summary = header.Summary.Str();
  Out.SavedAt = header.SavedAt.Str();
  Out.Modified = st.st_mtim.tv_sec;
  Out.ModifiedNs = st.st_mtim.tv_nsec;
  return true;
}

// One folder listing decides which numbers are opened at all. A file that disappears before it is
// read is simply left out.
std::vector<TSaveSummary> ScanSaveFiles() {
  std::vector<TSaveSummary> list;
  const std::vector<bool> exists = ExistingSaveNumbers();
  for (int n = 0; n < SaveNumberCount; ++n) {
    TSaveSummary s;
    if (exists[n] && ReadSaveSummary(n, s)) list.push_back(std::move(s));
  }
  // Newest first, with nanoseconds separating saves made in the same second. Exact ties keep
  // ascending number order because the sort is stable.
  std::stable_sort(list.begin(), list.end(), [](const TSaveSummary& a, const TSaveSummary& b) {
    if (a.Modified != b.Modified) return a.Modified > b.Modified;
    return a.ModifiedNs > b.ModifiedNs;
  });
  return list;
}

bool DeleteSaveFile(const std::string& FileName) {
  // A name that is not a save name is never resolved; it takes the same failure path as a file
  // that does not exist.
  const auto path = IsSaveFileName(FileName) ? platform::ResolveExisting(FileName) : std::nullopt;
  if (!path || ::unlink(path->c_str()) != 0) {
    DebugLog("Save: cannot delete " + FileName);
    return false;
  }
  // The save is already gone at this point, so a thumbnail that cannot be removed does not turn
  // the result into a failure.
  if (const auto thumb = platform::ResolveExisting(SaveThumbnailName(FileName))) ::unlink(thumb->c_str());
  return true;
}

// ---- The image ----


static_assert(save_layout::CampOffset + sizeof(CampInfoTable) + sizeof(ArmInfoTable) == SaveRecordsOffset);
// The fixed size includes the two result tables, although they are written after the facility and
// unit records. File size is therefore this value plus the records.
static_assert(SaveRecordsOffset + 13000 + 52000 == SaveFixedSize);
// Any size change in an earlier block moves the byte that IsCurrentData reads; this check catches
// it.
static_assert(save_layout::CampOffset + sizeof(CampInfoTable) + TransportArms * sizeof(ArmInfo) +
                  offsetof(ArmInfo, Name) + 1 ==
              SaveVersionOffset);

namespace {

// Copies the object's memory as it is, padding included, so T must hold plain values and no
// pointers.
template <class T>
void Put(std::vector<uint8_t>& out, const T& block) {
  const auto* p = reinterpret_cast<const uint8_t*>(&block);
  out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace

std::vector<uint8_t> BuildSaveImage(const TSLGWorld& World, const std::tm& SavedAt) {
  // Both counts are set in the global block before it is copied, because CheckSaveImage derives
  // the expected file size from them.
  ScriptStateBlock.SavedButaiCount = World.AllButai.Count();
  ScriptStateBlock.SavedInstCount = World.AllInsts.Count();
  // The PC adjustment below is made on this copy, so the running script's own position does not
  // move.
  TScriptStateBlock block = ScriptStateBlock;
  // A loaded game not yet resumed holds PC one back (on the command that was running): stored as
  // the file had it, so saving again does not move the script back a line each time.
  if (LoadedSaveSlot != 0) block.PC += 1;

  TSaveHeader header{};
  // Variables 1000, 1001 and 1002 supply camp, turn and cue. A number without a camp leaves the
  // name empty instead of stopping the save.
  const CampInfo* camp = CampInfoAt(ScriptVars[1000]);
  header.Summary.Assign(BuildSummary(camp ? camp->Name.View() : std::string_view(), ScriptVars[1001], ScriptVars[1002]));
  header.SavedAt.Assign(FormatSavedAt(SavedAt));
  header.Constant1 = 2;
  header.Constant2 = 1;
  header.Format = SaveFormatCurrent;

  std::vector<uint8_t> out;
  out.reserve(SaveFixedSize + SaveInstRecordSize * World.AllInsts.Count() + SaveButaiRecordSize * World.AllButai.Count());
  // The order of these calls is the layout that the offsets in CheckSaveImage rely on; a new block
  // here needs the offsets and sizes changed with it.
  Put(out, header);
  Put(out, block);
  Put(out, SceneState);
  Put(out, ScriptVars);
  Put(out, AreaInfoTable);
  Put(out, CampInfoTable);
  Put(out, ArmInfoTable);
  // Facility records carry no index of their own in the file: record i is compared with
  // AllInsts[i] on loading, so the list order must be the same in both runs.
  for (const TInst* inst : World.AllInsts) Put(out, inst->Info);
  for (const TButai* b : World.AllButai) Put(out, b->Record());
  Put(out, CondResultSave);
  Put(out, IfOwnerSave);
  return out;
}

void WriteSaveFile(int Number, const TSLGWorld& World, const TAdvMode* Story, const TABitmap* Thumbnail) {
  if (Number < 0 || Number >= SaveNumberCount) throw ESaveWriteError("no such save number", EINVAL);
  WriteSaveFile(SaveFileName(Number), World, Story, Thumbnail);
}

// Throws ESaveWriteError until the save file is written; after that, problems with the thumbnail
// are only logged. Without a Story the script state goes out as it currently stands in the
// globals.
void WriteSaveFile(const std::string& FileName, const TSLGWorld& World, const TAdvMode* Story,
                   const TABitmap* Thumbnail) {
  if (!IsSaveFileName(FileName)) throw ESaveWriteError("not a save name: " + FileName, EINVAL);
  if (!EnsureSaveFolder()) throw ESaveWriteError("cannot create the Save folder", errno);
  const auto path = platform::ResolveForWrite(FileName);
  if (!path) throw ESaveWriteError("not a save name: " + FileName, EINVAL);
  // Has to run before the image is built, since BuildSaveImage copies the state block.
  if (Story) Story->SaveScriptState();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::vector<uint8_t> image = BuildSaveImage(World, local);
  // Cleared so that a leftover value from an earlier call is not reported as the cause of this
  // failure.
  errno = 0;
  if (!platform::WriteFileAtomic(*path, image.data(), image.size())) {
    // Kept at once, because building the message can change errno.
    const int err = errno;
    throw ESaveWriteError("cannot write " + FileName + (err ? std::string(": ") + std::strerror(err) : std::string()), err);
  }
  if (!Thumbnail || !Thumbnail->IsValid()) return;
  const auto thumbPath = platform::ResolveForWrite(SaveThumbnailName(FileName));
  TABitmap scaled;
  const TABitmap* picture = Thumbnail;
  if (Thumbnail->Width() != SaveThumbnailWidth || Thumbnail->Height() != SaveThumbnailHeight) {
    BoxFilter(*Thumbnail, SaveThumbnailWidth, SaveThumbnailHeight, scaled);
    picture = &scaled;
  }
  // The save itself is complete: a thumbnail that cannot be written leaves the panel without one.
  if (!thumbPath || !SaveJpegFile(*picture, *thumbPath, SaveThumbnailQuality)) {
    DebugLog("Save: thumbnail not written: " + SaveThumbnailName(FileName));
  }
}

// ---- Checks ----

namespace {

// memcpy allows offsets that are not aligned for T. Bounds are the caller's duty.
template <class T>
T Read(const uint8_t* data, size_t offset) {
  T v;
  std::memcpy(&v, data + offset, sizeof(T));
  return v;
}

// The first row of a table block (in the file) whose name equals name; -1 when none.
template <class Row>
int FindRowByName(const uint8_t* block, int rows, std::string_view name) {
  for (int i = 0; i < rows; ++i) {
    const Row* row = reinterpret_cast<const Row*>(block + static_cast<size_t>(i) * sizeof(Row));
    if (row->Name.View() == name) return i;
  }
  return -1;
}

// oldData is true when format, sizes or facilities do not fit this world, and false when the
// layout fits but a player, arms, camp or slot value cannot be used.
TLoadResult Refuse(bool oldData, const std::string& why) {
  TLoadResult r;
  r.OldData = oldData;
  r.Message = why;
  return r;
}

}  // namespace

TLoadResult CheckSaveImage(const uint8_t* Data, size_t Size, const TSLGWorld& World) {
  using namespace save_layout;
  // Enough bytes for the header and the state block are needed before either is read; the full
  // size can be worked out only from the counts they contain.
  if (!Data || Size < StateOffset + sizeof(TScriptStateBlock)) return Refuse(true, "the file is too short");
  const auto header = Read<TSaveHeader>(Data, 0);
  if (header.Format != SaveFormatCurrent && header.Format != SaveFormatOld) {
    return Refuse(true, "unknown format " + std::to_string(header.Format));
  }
  const auto block = Read<TScriptStateBlock>(Data, StateOffset);
  const int32_t insts = block.SavedInstCount, units = block.SavedButaiCount;
  if (insts != World.AllInsts.Count()) {
    return Refuse(true, "the file holds " + std::to_string(insts) + " facilities, the world " +
                            std::to_string(World.AllInsts.Count()));
  }
  // Bounded before the count enters the size formula, where a negative value would turn into a
  // huge unsigned one.
  if (units < 0 || units > SaveMaxButai) return Refuse(true, "bad unit count " + std::to_string(units));
  const uint64_t expected = uint64_t{FixedSize(header.Format)} + uint64_t{SaveInstRecordSize} * static_cast<uint64_t>(insts) +
                            uint64_t{SaveButaiRecordSize} * static_cast<uint64_t>(units);
  // Once the size matches exactly, all offsets computed below from the same counts lie inside
  // Data.
  if (Size != expected) {
    return Refuse(true, "the file has " + std::to_string(Size) + " bytes, its layout " + std::to_string(expected));
  }
  // The facilities come from the world's own data: each copy must name the area and slot of the
  // facility it is read into, or the save belongs to other data.
  for (int i = 0; i < insts; ++i) {
    const auto copy = Read<InstInfo>(Data, RecordsOffset(header.Format) + SaveInstRecordSize * static_cast<size_t>(i));
    const InstInfo& own = World.AllInsts[i]->Info;
    if (copy.AreaNumber != own.AreaNumber || copy.Slot != own.Slot) {
      return Refuse(true, "facility record " + std::to_string(i) + " is not the facility at area " +
                              std::to_string(own.AreaNumber) + " slot " + std::to_string(own.Slot));
    }
  }
  const int32_t player = Read<int32_t>(Data, VarsOffset + 1000 * sizeof(int32_t));
  if (player < 0 || player >= CampCount || player >= MaxCamps) {
    return Refuse(false, "the player camp " + std::to_string(player) + " is not a camp");
  }

  // Every unit record must be one the restore can place: its arms row, and for a unit on the map its
  // slot and camp (a carried unit takes its carrier's).
  const uint8_t* areas = Data + AreaOffset;
  // Shorter camp rows in the old format also move the arms rows and the records, so these offsets
  // depend on the format.
  const uint8_t* arms = Data + ArmsOffset(header.Format);
  const size_t units0 = RecordsOffset(header.Format) + SaveInstRecordSize * static_cast<size_t>(insts);
  // Camp names of a Format-0 file are at the same place in its shorter rows.
  const uint8_t* camps = Data + CampOffset;
  const size_t campRow = header.Format == SaveFormatOld ? SaveOldCampRowSize : sizeof(CampInfo);
  const int armRows = std::min<int>(ArmsCount, MaxArms);
  const int areaRows = std::min<int>(AreaCount, MaxAreas);
  const int campRows = std::min<int>(CampCount, MaxCamps);
  for (int32_t j = 0; j < units; ++j) {
    auto rec = Read<TButaiRecord>(Data, units0 + SaveButaiRecordSize * static_cast<size_t>(j));
    rec.CampName.ClampLength();
    rec.AreaName.ClampLength();
    const std::string which = "unit record " + std::to_string(j) + ": ";
    // Must come before the arms row is read, as the index is used directly as an offset into the
    // file.
    if (rec.ArmsIndex < 0 || rec.ArmsIndex >= armRows) {
      return Refuse(false, which + "no arms row " + std::to_string(rec.ArmsIndex));
    }
    // The restore reads the arms, area and camp rows as the file has them.
    const auto* row = reinterpret_cast<const ArmInfo*>(arms + sizeof(ArmInfo) * static_cast<size_t>(rec.ArmsIndex));
    if (row->ArmType == ArmTypeCarried) continue;  // placed with its carrier, or left unlinked
    if (rec.CampName.View() != NoCampName) {
      // The name is looked up in the file's own camp rows, the first match winning, and the row
      // number found must then be a camp in the world.
      int camp = -1;
      for (int c = 0; c < campRows && camp < 0; ++c) {
        const auto* name = reinterpret_cast<const ShortString<32>*>(camps + campRow * static_cast<size_t>(c) + offsetof(CampInfo, Name));
        if (name->View() == rec.CampName.View()) camp = c;
      }
      if (!World.CampAt(camp)) return Refuse(false, which + "no camp " + rec.CampName.Str());
    }
    // The camp was already checked above, so a unit off the map is spared only the area and slot
    // test.
    if (rec.AreaName.View() == OffMapName) continue;
    const TArea* area = World.AreaAt(FindRowByName<AreaInfo>(areas, areaRows, rec.AreaName.View()));
    if (!area) continue;  // an unknown area: kept off the map
    if (rec.Slot < 0 || rec.Slot > 4 || !area->Slots[rec.Slot]) {
      return Refuse(false, which + "no slot " + std::to_string(rec.Slot) + " in " + rec.AreaName.Str());
    }
  }
  TLoadResult ok;
  ok.Ok = true;
  return ok;
}

// Old must hold a complete old row. Bytes of Row that no copy below covers keep what the caller
// put there, so it should arrive initialised.
void ConvertOldCampRow(const uint8_t* Old, CampInfo& Row) {
  auto* out = reinterpret_cast<uint8_t*>(&Row);
  // Index, name, the six values 40..60, the incomes 64..72, colour and the two masks: one run.
  std::memcpy(out, Old, 88);
  // The old offsets follow from the sizes: 53 names of 33 bytes after the first 88 end at 88 +
  // 1749 = 1837, where the capital name begins. That ends at 1870, and two bytes of padding lead
  // to 1872.
  std::memcpy(out + offsetof(CampInfo, Products), Old + 88, 53 * sizeof(ShortString<32>));
  std::memcpy(out + offsetof(CampInfo, CapitalName), Old + 1837, sizeof(ShortString<32>));
  std::memcpy(out + offsetof(CampInfo, Attitude), Old + 1872, sizeof(Row.Attitude));
  std::memcpy(out + offsetof(CampInfo, PlannerFlag), Old + 2072, 1);
  std::memcpy(out + offsetof(CampInfo, PlannerValue), Old + 2076, sizeof(int32_t));
  std::memcpy(out + offsetof(CampInfo, Reserved3664), Old + 2080, sizeof(Row.Reserved3664));
}
