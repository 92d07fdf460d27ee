// Loading a save into the running world. Kept apart from the writer: only the strategy mode's load
// paths (and the tests) replace a world.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "frame/debug_log.h"
#include "platform/files.h"
#include "slg/master_data.h"
#include "slg/save_file.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {

// The whole file in one allocation and one read.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) {
        out.resize(got);  // it shrank meanwhile: the size check refuses it
        break;
      }
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

template <class T>
void Take(T& block, const uint8_t* data, size_t offset) {
  std::memcpy(&block, data + offset, sizeof(T));
}

}  // namespace

TLoadResult ApplySaveImage(const uint8_t* Data, size_t Size, TSLGWorld& World) {
  TLoadResult result = CheckSaveImage(Data, Size, World);
  if (!result.Ok) return result;
  using namespace save_layout;
  TSaveHeader header;
  Take(header, Data, 0);
  Take(ScriptStateBlock, Data, StateOffset);
  Take(SceneState, Data, SceneOffset);
  Take(ScriptVars, Data, VarsOffset);
  Take(AreaInfoTable, Data, AreaOffset);
  if (header.Format == SaveFormatOld) {
    for (int c = 0; c < MaxCamps; ++c) ConvertOldCampRow(Data + CampOffset + SaveOldCampRowSize * c, CampInfoTable[c]);
  } else {
    Take(CampInfoTable, Data, CampOffset);
  }
  Take(ArmInfoTable, Data, ArmsOffset(header.Format));
  size_t at = RecordsOffset(header.Format);
  for (TInst* inst : World.AllInsts) {
    Take(inst->Info, Data, at);
    at += SaveInstRecordSize;
  }
  World.DeleteAllButai();
  for (int32_t j = 0; j < ScriptStateBlock.SavedButaiCount; ++j) {
    TButaiRecord record;
    Take(record, Data, at);
    at += SaveButaiRecordSize;
    if (!World.RestoreButai(record)) DebugLog("Load: unit record " + std::to_string(j) + " not restored");
  }
  Take(CondResultSave, Data, at);
  Take(IfOwnerSave, Data, at + sizeof(CondResultSave));
  // Back onto the command that was running when the game was saved; a save made at the first line
  // stays there.
  if (ScriptStateBlock.PC > 0) ScriptStateBlock.PC -= 1;
  return result;
}

TLoadResult LoadSavedGame(const std::string& FileName, TSLGWorld& World) {
  std::vector<uint8_t> bytes;
  const auto path = platform::ResolveExisting(FileName);
  if (!path || !ReadFile(*path, bytes)) {
    TLoadResult r;
    r.Message = "cannot read " + FileName;
    DebugLog("Load: " + r.Message);
    return r;
  }
  TLoadResult r = ApplySaveImage(bytes.data(), bytes.size(), World);
  if (!r.Ok) DebugLog("Load: " + FileName + " refused: " + r.Message);
  return r;
}
