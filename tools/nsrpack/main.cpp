// nsrpack: writes, lists and unpacks ".nsr" archives.
//   nsrpack pack OUT.nsr DIR      every file under DIR, sorted by name (UTF-8 names become CP932)
//   nsrpack list ARCHIVE.nsr      name, size and offset of every entry
//   nsrpack unpack ARCHIVE.nsr DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "frame/storage.h"
#include "frame/sysutils.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "tools/nsrpack/nsr_writer.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: nsrpack pack OUT.nsr DIR\n"
               "       nsrpack list ARCHIVE.nsr\n"
               "       nsrpack unpack ARCHIVE.nsr DIR\n");
  return 2;
}

std::string EntryName(const TArchiveEntry& e) { return std::string(e.Name, e.NameLength); }

int List(const fs::path& archive) {
  TStorage s;
  s.Open(archive);
  for (int i = 0; i < s.Entries.Count(); ++i) {
    const auto& e = s.Entry(i);
    std::printf("%10u %10u %s\n", e.DataSize, e.DataOffset, platform::Cp932ToUtf8(EntryName(e)).c_str());
  }
  return 0;
}

int Unpack(const fs::path& archive, const fs::path& dir) {
  TStorage s;
  s.Open(archive);
  for (int i = 0; i < s.Entries.Count(); ++i) {
    std::string name = EntryName(s.Entry(i));
    std::vector<std::string> parts;
    if (!platform::SplitGameName(name, parts)) {
      std::fprintf(stderr, "nsrpack: skipped entry \"%s\": not a safe file name\n", platform::Cp932ToUtf8(name).c_str());
      continue;
    }
    fs::path out = dir;
    for (const auto& p : parts) out /= platform::Cp932ToUtf8(p);
    fs::create_directories(out.parent_path());
    // The first entry of a name is the one the reader gives; a later duplicate must not overwrite it.
    if (s.IndexOf(name) != i) continue;
    s.LoadEntry(name);
    s.SaveToFile(out);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string cmd = argv[1];
  try {
    if (cmd == "pack" && argc == 4) {
      std::string error;
      if (!nsr::PackFolder(argv[2], argv[3], error)) {
        std::fprintf(stderr, "nsrpack: %s\n", error.c_str());
        return 1;
      }
      return 0;
    }
    if (cmd == "list" && argc == 3) return List(argv[2]);
    if (cmd == "unpack" && argc == 4) return Unpack(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nsrpack: %s\n", e.what());
    return 1;
  }
  return Usage();
}
