/*
 * Turns a name from the game data into a path for writing. IsSafeDataName checks it character by
 * character, and only then does SaveFolderFile join the parts and have ResolveForWrite find the
 * real path.
 */
#include "story/data_name.h"

#include "frame/debug_log.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/sjis.h"

bool IsSafeDataName(std::string_view name) {
  if (name.empty() || name.size() > DataNameMaxBytes) return false;
  for (size_t p = 0; p < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[p]);
    if (sjis::IsLeadByte(c)) {
      if (p + 1 >= name.size()) return false;  // a lead byte cut from its trail
      unsigned char t = static_cast<unsigned char>(name[p + 1]);
      // A trail byte can have the value of "\" (0x5C), so that byte passes here as half of a
      // character but is refused on its own.
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
      std::string utf8;
      // A pair in the right range may still stand for no character; the conversion finds that out,
      // and its text is not used.
      if (!platform::TryCp932ToUtf8(name.substr(p, 2), utf8)) return false;
      p += 2;
      continue;
    }
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    if (!ok) return false;
    ++p;
  }
  return true;
}

std::optional<std::filesystem::path> SaveFolderFile(std::string_view prefix, std::string_view name, std::string_view suffix,
                                                    std::string_view what) {
  if (!IsSafeDataName(name)) {
    DebugLog(std::string(what) + " refused: bad name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  std::string game = "Save\\";
  game.append(prefix).append(name).append(suffix);
  auto path = platform::ResolveForWrite(game);
  if (!path) DebugLog(std::string(what) + " refused: " + game);
  return path;
}
