#include "tools/mkdemo/demo_config.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"

// The settings file: 32 settings, 40 x 10 picture flags, 100 scene flags (all 32-bit little-endian),
// the message font (a length byte and 32 bytes), then the read labels as CR LF lines (none yet).
void WriteDemoConfig(const std::filesystem::path& file) {
  int32_t settings[32] = {};
  settings[0] = 1;      // voice
  settings[1] = 1;      // music
  settings[2] = 1;      // sound effects
  settings[3] = 65535;  // master volume
  settings[6] = 1;      // screen effects
  std::vector<uint8_t> bytes(128 + 1600 + 400 + 33, 0);
  std::memcpy(bytes.data(), settings, sizeof settings);
  const std::string font = "ＭＳ ゴシック";  // CP932 in this build
  bytes[2128] = static_cast<uint8_t>(font.size());
  std::memcpy(bytes.data() + 2129, font.data(), font.size());
  if (!platform::WriteFileAtomic(file, bytes.data(), bytes.size())) throw std::runtime_error("cannot write " + file.string());
}
