// The settings file over arbitrary bytes: LoadConfig must never read past the file or the blocks,
// the font name's length ends in range, and what SaveConfig would write loads back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/config.h"

namespace {
// The settings file lives in a working folder of its own; the fuzzer's folder is the current one
// between inputs (it writes its corpus there).
std::filesystem::path Work;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vortan_fuzz_config_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  Work = tmpl;
  std::filesystem::create_directory(Work / "Save");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(Work);
  {
    std::ofstream f("Save/config.sav", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ResetConfigState();
  LoadConfig();
  if (MessageFontName.Len > 32 || MessageFontName.Len == 0) __builtin_trap();
  for (const std::string& line : ConfigStrings.Items) {
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) __builtin_trap();
  }
  const std::vector<uint8_t> saved = BuildConfigBytes();
  if (saved.size() < config_layout::LinesOffset) __builtin_trap();
  ResetConfigState();
  ApplyConfigBytes(saved.data(), saved.size());
  if (BuildConfigBytes() != saved) __builtin_trap();
  std::filesystem::current_path(home);
  return 0;
}
