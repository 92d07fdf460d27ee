#include "frame/config.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/debug_log.h"
#include "platform/files.h"

int32_t GameSettings[32] = {};
int32_t CgSeenFlags[40][10] = {};
int32_t EventSeenFlags[100] = {};
ShortString<32> MessageFontName = {};
TStringList ConfigStrings;

const char* const DefaultMessageFontName = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

namespace {

constexpr int SettingCount = static_cast<int>(sizeof(GameSettings) / sizeof(GameSettings[0]));

struct HeldSetting {
  bool held = false;
  bool changed = false;  // the player set it while it was held
  int32_t playerValue = 0;
  int32_t temporaryValue = 0;
};
HeldSetting Held[SettingCount];

// The file exists but could not be read nor moved aside: writing would destroy it.
bool SaveRefused = false;

// The value now is the temporary one, not a choice of the player's: a choice made while held wins
// even when it equals the temporary value.
bool ShowsTemporaryValue(int i) {
  const HeldSetting& h = Held[i];
  return h.held && !h.changed && GameSettings[i] == h.temporaryValue;
}

// What the file stores for setting i: the player's choice, not a temporary value.
int32_t SavedSetting(int i) { return ShowsTemporaryValue(i) ? Held[i].playerValue : GameSettings[i]; }

void Append(std::vector<uint8_t>& out, const void* block, size_t size) {
  const auto* p = static_cast<const uint8_t*>(block);
  out.insert(out.end(), p, p + size);
}

// Copies as much of block as the file still holds from pos on.
void ReadBlock(const uint8_t* data, size_t size, size_t& pos, void* block, size_t blockSize) {
  const size_t n = pos < size ? std::min(blockSize, size - pos) : 0;
  if (n > 0) std::memcpy(block, data + pos, n);
  pos += n;
}

}  // namespace

void ApplyConfigBytes(const uint8_t* data, size_t size) {
  size_t pos = 0;
  ReadBlock(data, size, pos, GameSettings, sizeof(GameSettings));
  ReadBlock(data, size, pos, CgSeenFlags, sizeof(CgSeenFlags));
  ReadBlock(data, size, pos, EventSeenFlags, sizeof(EventSeenFlags));
  ReadBlock(data, size, pos, &MessageFontName, sizeof(MessageFontName));
  MessageFontName.ClampLength();
  if (MessageFontName.Empty()) MessageFontName.Assign(DefaultMessageFontName);
  // The rest is text lines (CR LF, CR or LF; a last line without an end counts; a byte 0 ends them).
  ConfigStrings.SetText(pos < size ? std::string_view(reinterpret_cast<const char*>(data) + pos, size - pos) : std::string_view());
}

void LoadConfig() {
  DebugLog("LoadConfig");
  std::vector<uint8_t> bytes;
  const auto path = platform::ResolveExisting(ConfigFileName);
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec) && platform::ReadWholeFile(*path, bytes)) {
    ApplyConfigBytes(bytes.data(), bytes.size());
    return;
  }
  if (path) {
    // There but unreadable (permissions, an I/O error, a folder in its place): the seen pictures,
    // scenes and read labels in it must survive the save that comes with the defaults.
    const std::filesystem::path aside = path->parent_path() / (path->filename().string() + ".bad");
    DebugLog("LoadConfig: " + path->string() + " cannot be read; the defaults are used");
    if (std::rename(path->c_str(), aside.c_str()) == 0) {
      DebugLog("LoadConfig: moved aside to " + aside.string());
    } else {
      DebugLog("LoadConfig: it cannot be moved aside either; the settings are not saved in this run");
      SaveRefused = true;
    }
  }
  std::memset(GameSettings, 0, sizeof(GameSettings));
  std::memset(CgSeenFlags, 0, sizeof(CgSeenFlags));
  std::memset(EventSeenFlags, 0, sizeof(EventSeenFlags));
  MessageFontName.Assign(DefaultMessageFontName);
}

std::vector<uint8_t> BuildConfigBytes() {
  std::vector<uint8_t> out;
  out.reserve(config_layout::LinesOffset + 64);
  for (int i = 0; i < SettingCount; ++i) {
    const int32_t v = SavedSetting(i);
    Append(out, &v, sizeof(v));
  }
  Append(out, CgSeenFlags, sizeof(CgSeenFlags));
  Append(out, EventSeenFlags, sizeof(EventSeenFlags));
  Append(out, &MessageFontName, sizeof(MessageFontName));
  for (const std::string& line : ConfigStrings.Items) {
    Append(out, line.data(), line.size());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

void SaveConfig() {
  DebugLog("SaveConfig");
  if (SaveRefused) {
    DebugLog("SaveConfig: not saved, the settings file that could not be read is kept as it is");
    return;
  }
  const std::vector<uint8_t> bytes = BuildConfigBytes();
  const auto path = platform::ResolveForWrite(ConfigFileName);
  if (!path || !platform::WriteFileAtomic(*path, bytes.data(), bytes.size())) DebugLog("EFCreateError");
}

void ResetConfigState() {
  std::memset(GameSettings, 0, sizeof(GameSettings));
  std::memset(CgSeenFlags, 0, sizeof(CgSeenFlags));
  std::memset(EventSeenFlags, 0, sizeof(EventSeenFlags));
  std::memset(&MessageFontName, 0, sizeof(MessageFontName));
  ConfigStrings.Clear();
  for (HeldSetting& h : Held) h = HeldSetting{};
  SaveRefused = false;
}

bool EnsureSaveFolder() {
  std::error_code ec;
  if (const auto existing = platform::ResolveExisting("Save")) {
    if (std::filesystem::is_directory(*existing, ec)) return true;
    DebugLog("Save: not a folder");
    return false;
  }
  if (std::filesystem::create_directory("Save", ec) || std::filesystem::is_directory("Save", ec)) return true;
  DebugLog("Save: cannot create the folder");
  return false;
}

void HoldSetting(int index, int32_t temporaryValue) {
  if (index < 0 || index >= SettingCount) return;
  HeldSetting& h = Held[index];
  if (!h.held) {
    h.held = true;
    h.playerValue = GameSettings[index];
  }
  h.temporaryValue = temporaryValue;
  GameSettings[index] = temporaryValue;
}

void ReleaseSetting(int index) {
  if (index < 0 || index >= SettingCount) return;
  HeldSetting& h = Held[index];
  if (!h.held) return;
  if (ShowsTemporaryValue(index)) GameSettings[index] = h.playerValue;
  h = HeldSetting{};
}

void SetSetting(int index, int32_t value) {
  if (index < 0 || index >= SettingCount) return;
  GameSettings[index] = value;
  if (Held[index].held) Held[index].changed = true;
}

bool SettingHeld(int index) { return index >= 0 && index < SettingCount && Held[index].held; }
