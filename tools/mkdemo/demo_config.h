#pragma once
#include <filesystem>

// Writes the demo's "Save\config.sav": voice, music and effects on, full volume, screen effects on.
void WriteDemoConfig(const std::filesystem::path& file);
