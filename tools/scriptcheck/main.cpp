// scriptcheck: runs the story scripts' static check over script files, folders of them (every
// ".txt" file that is not a dialogue table) and ".nsr" text archives. Files in UTF-8 (the demo
// data's sources) are converted to CP932 first, files in CP932 are taken as they are.
//
//   scriptcheck data/demo build/game/text build/game/Text.nsr
//
// Prints every fault and exits with 1 when there was one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/storage.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "story/xcript_check.h"

namespace fs = std::filesystem;

namespace {

TStringList SplitText(const std::string& bytes) {
  std::string converted;
  TStringList out;
  out.SetText(platform::TryUtf8ToCp932(bytes, converted) ? converted : bytes);
  return out;
}

int faults = 0;
int checked = 0;

void CheckText(const std::string& name, const std::string& bytes) {
  TStringList lines = SplitText(bytes);
  if (LooksLikeDialogueTable(lines)) return;
  ++checked;
  for (const auto& m : CheckScript(name, lines)) {
    std::printf("%s\n", platform::Cp932ToUtf8(m).c_str());
    ++faults;
  }
}

bool IsTxt(const fs::path& p) {
  std::string e = p.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e == ".txt";
}

void CheckFile(const fs::path& p) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(p, bytes)) {
    std::printf("%s: cannot be read\n", p.string().c_str());
    ++faults;
    return;
  }
  CheckText(p.filename().string(), std::string(bytes.begin(), bytes.end()));
}

void CheckArchive(const fs::path& p) {
  TStorage archive;
  archive.Open(p);
  for (int i = 0; i < archive.Entries.Count(); ++i) {
    const TArchiveEntry& e = archive.Entry(i);
    std::string name(e.Name, std::min<size_t>(e.NameLength, sizeof e.Name));
    std::string utf8 = platform::Cp932ToUtf8(name);
    if (!IsTxt(fs::path(utf8)) || !archive.LoadEntry(name)) continue;
    const auto* data = reinterpret_cast<const char*>(archive.Memory());
    CheckText(utf8 + " in " + p.filename().string(), std::string(data, static_cast<size_t>(archive.Size())));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scriptcheck PATH...   (script files, folders, .nsr archives)\n");
    return 2;
  }
  try {
    for (int a = 1; a < argc; ++a) {
      fs::path p = argv[a];
      if (fs::is_directory(p)) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(p)) {
          if (e.is_regular_file() && IsTxt(e.path())) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) CheckFile(f);
      } else if (p.extension() == ".nsr" || p.extension() == ".NSR") {
        CheckArchive(p);
      } else {
        CheckFile(p);
      }
    }
  } catch (const std::exception& e) {
    std::printf("scriptcheck: %s\n", e.what());
    return 1;
  }
  std::printf("scriptcheck: %d script(s), %d fault(s)\n", checked, faults);
  return faults ? 1 : 0;
}
