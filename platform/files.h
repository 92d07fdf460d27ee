#pragma once
// The game's Windows-style file names ("Save\config.sav", "graph\title.jpg", CP932 bytes) on a
// Linux file system: "\" (or "/") separates parts only at a single-byte position, each part is
// converted to UTF-8 and matched without regard to ASCII case, and a name that could leave the
// working folder (absolute, or with a ".." part) is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a game name into its parts (CP932); false for an absolute name, an empty name or a ".." part.
bool SplitGameName(std::string_view name, std::vector<std::string>& parts);

// The existing file or folder that the game name means, under root (the working folder by default).
std::optional<std::filesystem::path> ResolveExisting(std::string_view gameName, const std::filesystem::path& root = ".");

// The path to create or overwrite: existing parts are matched as above, the rest are taken as given.
std::optional<std::filesystem::path> ResolveForWrite(std::string_view gameName, const std::filesystem::path& root = ".");

bool FileExists(std::string_view gameName);

// Whole-file reads and writes on system paths.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out);
// Writes to a temporary file in the same folder, then renames it over path, so a crash mid-write
// never destroys the old file. False on any failure (the old file is then untouched).
// The temporary file and the folder are flushed, so a completed write survives a power cut.
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size);
// Tests: WriteFileAtomic stops after this many bytes and fails, as a full disk does (SIZE_MAX: never).
extern size_t AtomicWriteFaultAfter;

// The folder of the program file (readlink of /proc/self/exe).
std::filesystem::path ExecutableFolder();

}  // namespace platform
