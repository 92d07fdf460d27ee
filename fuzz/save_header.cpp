// The save/load screen's scan over an arbitrary save file: its header read (a short file reads as
// zeros), the length bytes clamped, and the version test.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "slg/save_file.h"

namespace {
std::filesystem::path Work;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vortan_fuzz_save_header_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  Work = tmpl;
  std::filesystem::create_directory(Work / "Save");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(Work);
  {
    std::ofstream f("Save/Vortan007.sav", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TSaveSummary entry;
  if (!ReadSaveSummary(7, entry)) __builtin_trap();
  if (entry.Summary.size() > 36 || entry.SavedAt.size() > 32) __builtin_trap();
  const bool current = IsCurrentData(entry.FileName);
  if (current != (size > SaveVersionOffset && data[SaveVersionOffset] == SaveVersionByte)) __builtin_trap();
  std::filesystem::current_path(home);
  return 0;
}
