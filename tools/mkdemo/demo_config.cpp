#include "tools/mkdemo/demo_config.h"

#include <stdexcept>

#include "frame/config.h"
#include "platform/files.h"

// The game's own settings writer lays the file out; only the values are the demo's.
void WriteDemoConfig(const std::filesystem::path& file) {
  ResetConfigState();
  GameSettings[0] = 1;      // voice
  GameSettings[1] = 1;      // music
  GameSettings[2] = 1;      // sound effects
  GameSettings[3] = 65535;  // master volume
  GameSettings[6] = 1;      // screen effects
  MessageFontName = DefaultMessageFontName;
  const auto bytes = BuildConfigBytes();
  if (!platform::WriteFileAtomic(file, bytes.data(), bytes.size())) throw std::runtime_error("cannot write " + file.string());
}
