// The archive reader on arbitrary files: directory checks, then every entry's load.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/storage.h"
#include "frame/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_archive_" + std::to_string(::getpid()) + ".nsr";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  TStorage s;
  try {
    s.Open(path);
  } catch (const EInOutError&) {
    return 0;
  }
  for (int i = 0; i < s.Entries.Count() && i < 64; ++i) {
    const TArchiveEntry& e = s.Entry(i);
    std::string name(e.Name, e.NameLength);
    if (!s.HasEntry(name)) __builtin_trap();
    try {
      s.LoadEntry(name);
    } catch (const EInOutError&) {
      __builtin_trap();  // a directory that passed the checks must load
    }
    if (s.Size() != static_cast<int64_t>(s.Entry(s.IndexOf(name)).DataSize)) __builtin_trap();
  }
  return 0;
}
