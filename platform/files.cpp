#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// ASCII letters folded to upper case, as the lookup compares names.
std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// The names of one folder by their folded form, each the first entry of the folder's listing that
// folds to it (as the scan took the first match). Rebuilt when the folder's modification time moves.
struct FolderIndex {
  timespec mtime{};
  timespec builtAt{};
  std::unordered_map<std::string, std::string> names;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A folder changed within this many seconds of the index's build may change again without its time
// moving (file systems keep times in coarse steps, FAT in two seconds): such an index is not trusted.
constexpr time_t RacyWindowSeconds = 2;

struct FolderKey {
  dev_t dev;
  ino_t ino;
  bool operator==(const FolderKey& o) const { return dev == o.dev && ino == o.ino; }
};
struct FolderKeyHash {
  size_t operator()(const FolderKey& k) const { return std::hash<uint64_t>()(static_cast<uint64_t>(k.ino) * 31u + k.dev); }
};

std::mutex IndexMutex;
std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>& Indexes() {
  static std::unordered_map<FolderKey, FolderIndex, FolderKeyHash> m;
  return m;
}
constexpr size_t MaxIndexedFolders = 256;

bool BuildIndex(const fs::path& dir, FolderIndex& index) {
  index.names.clear();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    index.names.emplace(Folded(name), std::move(name));  // the first of equal folded names stays
  }
  clock_gettime(CLOCK_REALTIME, &index.builtAt);
  return !ec;
}

// The name in dir that folds as utf8Part does: from the folder's index when it is current, else by a
// fresh listing (which becomes the index).
std::optional<std::string> FoldedEntry(const fs::path& dir, const std::string& utf8Part) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  const std::string key = Folded(utf8Part);
  std::lock_guard<std::mutex> lock(IndexMutex);
  auto& indexes = Indexes();
  const FolderKey id{st.st_dev, st.st_ino};
  auto it = indexes.find(id);
  const bool current = it != indexes.end() && SameTime(it->second.mtime, st.st_mtim) &&
                       it->second.builtAt.tv_sec - st.st_mtim.tv_sec > RacyWindowSeconds;
  if (!current) {
    if (it == indexes.end()) {
      if (indexes.size() >= MaxIndexedFolders) indexes.clear();
      it = indexes.emplace(id, FolderIndex{}).first;
    }
    if (!BuildIndex(dir, it->second)) {
      indexes.erase(it);
      return std::nullopt;
    }
    it->second.mtime = st.st_mtim;
  }
  auto hit = it->second.names.find(key);
  if (hit == it->second.names.end()) return std::nullopt;
  return hit->second;
}

// The entry of dir whose name equals part (exactly, else without regard to ASCII case).
std::optional<fs::path> MatchPart(const fs::path& dir, const std::string& utf8Part) {
  std::error_code ec;
  fs::path exact = dir / utf8Part;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  if (auto name = FoldedEntry(dir, utf8Part)) return dir / *name;
  return std::nullopt;
}

}  // namespace

bool SplitGameName(std::string_view name, std::vector<std::string>& parts) {
  parts.clear();
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
  std::string current;
  sjis::ForEachChar(name, [&](size_t p, size_t n) {
    if (n == 1 && (name[p] == '\\' || name[p] == '/')) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.append(name.substr(p, n));
    }
  });
  if (!current.empty()) parts.push_back(current);
  if (parts.empty()) return false;
  for (const auto& part : parts) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<fs::path> ResolveExisting(std::string_view gameName, const fs::path& root) {
  std::vector<std::string> parts;
  if (!SplitGameName(gameName, parts)) return std::nullopt;
  fs::path at = root;
  for (const auto& part : parts) {
    if (part == ".") continue;
    auto next = MatchPart(at, Cp932ToUtf8(part));
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

std::optional<fs::path> ResolveForWrite(std::string_view gameName, const fs::path& root) {
  std::vector<std::string> parts;
  if (!SplitGameName(gameName, parts)) return std::nullopt;
  fs::path at = root;
  bool matching = true;
  for (const auto& part : parts) {
    if (part == ".") continue;
    std::string utf8 = Cp932ToUtf8(part);
    if (matching) {
      if (auto next = MatchPart(at, utf8)) {
        at = *next;
        continue;
      }
      matching = false;
    }
    at /= utf8;
  }
  return at;
}

bool FileExists(std::string_view gameName) {
  auto p = ResolveExisting(gameName);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
  out.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

size_t AtomicWriteFaultAfter = SIZE_MAX;

bool WriteFileAtomic(const fs::path& path, const void* data, size_t size) {
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / (path.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  size_t budget = AtomicWriteFaultAfter;
  bool ok = true;
  while (left > 0) {
    if (budget == 0) {
      errno = ENOSPC;
      ok = false;
      break;
    }
    ssize_t w = ::write(fd, p, std::min(left, budget));
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
    if (budget != SIZE_MAX) budget -= static_cast<size_t>(w);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) ::chmod(tmpl.c_str(), 0644);
  if (ok && std::rename(tmpl.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    errno = err;
    return false;
  }
  // The rename itself lives in the folder.
  if (int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return true;
}

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

}  // namespace platform
