#pragma once
// Names from the game data (dialogue tables, scripts) that become file names: letters, digits, "_",
// "-" and whole double-byte characters only, at most 64 bytes. Anything else is refused with a
// DebugLog line, so a name can never leave its folder or make a file the player cannot see.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

constexpr size_t DataNameMaxBytes = 64;

bool IsSafeDataName(std::string_view name);

// The path of "Save\" + prefix + name + suffix, prefix and suffix being the game's own ASCII parts;
// none (and a DebugLog line naming what) when the name fails the check.
std::optional<std::filesystem::path> SaveFolderFile(std::string_view prefix, std::string_view name, std::string_view suffix,
                                                    std::string_view what);
