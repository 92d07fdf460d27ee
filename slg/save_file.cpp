#include "slg/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/files.h"

int32_t SaveLoadDirection = 0;
std::string LoadFileName;

namespace {

const char* const HalfMonthNames[2] = {"上旬　", "下旬　"};

// Floor modulo: a damaged negative turn still names a month and a half.
int32_t FloorMod(int64_t a, int64_t b) { return static_cast<int32_t>(((a % b) + b) % b); }
int64_t FloorDiv(int64_t a, int64_t b) { return (a - FloorMod(a, b)) / b; }

bool StatFile(const std::filesystem::path& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SaveFileName(int Number) { return "Save\\Vortan" + Format("%0.3d", {int64_t{Number}}) + ".sav"; }

std::string SaveThumbnailName(std::string_view SaveName) {
  std::string name(SaveName);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".sav") == 0) name.resize(name.size() - 4);
  return name + ".jpg";
}

int FirstFreeSaveNumber() {
  for (int n = 0; n < SaveNumberCount; ++n) {
    if (!platform::ResolveExisting(SaveFileName(n))) return n;
  }
  return -1;
}

std::string BuildSummary(std::string_view CampName, int32_t Turn, int32_t Cue) {
  const int64_t t = int64_t{Turn} + 15;
  std::string camp = Format("%.10s", {std::string(CampName) + "　　"});
  std::string date = Format("%2d年", {FloorDiv(t, 24) + 1939}) + Format("%2d月", {int64_t{FloorMod(t, 24) / 2 + 1}}) +
                     HalfMonthNames[FloorMod(t, 2)] + "　";
  std::string phase = Cue == 1 ? "軍備" : Cue == 3 ? "作戦" : std::string(17, ' ');
  std::string s = camp + "," + date + "," + phase;
  if (s.size() > 36) s.resize(36);
  return s;
}

std::string FormatSavedAt(const std::tm& Time) {
  return Format("%0.4d/%0.2d/%0.2d %0.2d:%0.2d:%0.2d",
                {int64_t{Time.tm_year} + 1900, int64_t{Time.tm_mon} + 1, int64_t{Time.tm_mday}, int64_t{Time.tm_hour},
                 int64_t{Time.tm_min}, int64_t{Time.tm_sec}});
}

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

std::vector<TSaveSummary> ScanSaveFiles() {
  std::vector<TSaveSummary> list;
  for (int n = 0; n < SaveNumberCount; ++n) {
    TSaveSummary s;
    if (ReadSaveSummary(n, s)) list.push_back(std::move(s));
  }
  std::stable_sort(list.begin(), list.end(), [](const TSaveSummary& a, const TSaveSummary& b) {
    if (a.Modified != b.Modified) return a.Modified > b.Modified;
    return a.ModifiedNs > b.ModifiedNs;
  });
  return list;
}

bool DeleteSaveFile(const std::string& FileName) {
  const auto path = platform::ResolveExisting(FileName);
  if (!path || ::unlink(path->c_str()) != 0) {
    DebugLog("Save: cannot delete " + FileName);
    return false;
  }
  if (const auto thumb = platform::ResolveExisting(SaveThumbnailName(FileName))) ::unlink(thumb->c_str());
  return true;
}
