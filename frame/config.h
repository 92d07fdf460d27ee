#pragma once
// The settings block and the persistent lists that "Save\config.sav" holds.
//
// File layout, little-endian, no header:
//   0     128   GameSettings
//   128   1600  CgSeenFlags, row by row
//   1728  400   EventSeenFlags
//   2128  33    MessageFontName: length byte, then 32 bytes (past the length as they are in memory)
//   2161  rest  ConfigStrings, each followed by CR LF
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/short_string.h"
#include "frame/string_list.h"

// 0 voice on, 1 music on, 2 effects on, 3 master volume 0..65535, 4 text speed 0..10, 5 wait for the
// voice, 6 screen effects, 7 full screen, 8 skip text already read, 20 + n persistent script flags.
extern int32_t GameSettings[32];
// Row r, cell c: non-zero once picture cell c of CG list row r was seen.
extern int32_t CgSeenFlags[40][10];
// Non-zero once the scene of event list row i was seen.
extern int32_t EventSeenFlags[100];
// The face of the story's message text (CP932).
extern ShortString<32> MessageFontName;
// The read script labels, kept across runs.
extern TStringList ConfigStrings;

namespace config_layout {
constexpr size_t GameSettingsOffset = 0;
constexpr size_t CgSeenFlagsOffset = 128;
constexpr size_t EventSeenFlagsOffset = 1728;
constexpr size_t FontNameOffset = 2128;
constexpr size_t LinesOffset = 2161;
}  // namespace config_layout
static_assert(sizeof(GameSettings) == config_layout::CgSeenFlagsOffset - config_layout::GameSettingsOffset);
static_assert(sizeof(CgSeenFlags) == config_layout::EventSeenFlagsOffset - config_layout::CgSeenFlagsOffset);
static_assert(sizeof(EventSeenFlags) == config_layout::FontNameOffset - config_layout::EventSeenFlagsOffset);
static_assert(sizeof(MessageFontName) == config_layout::LinesOffset - config_layout::FontNameOffset);

// "ＭＳ ゴシック" (the blank is a half-width one).
extern const char* const DefaultMessageFontName;

// The settings file's game name.
inline constexpr const char* ConfigFileName = "Save\\config.sav";

// Reads "Save\config.sav". Missing: every block zero, the default font, no labels. A shorter file
// leaves what it does not reach as it was. The font name's length is brought to 0..32, and an empty
// name becomes the default face. A file that exists but cannot be read is logged and moved aside to
// "config.sav.bad" (replacing an older file of that name), and the defaults are used; when it cannot
// be moved either, SaveConfig writes nothing for the rest of the run.
void LoadConfig();
// Writes "Save\config.sav" through a temporary file renamed over the old one; a failure writes the
// debug line "EFCreateError" and the game goes on. Settings held by HoldSetting are written with the
// player's own value.
void SaveConfig();

// The file's bytes from the blocks as they are now (what SaveConfig writes).
std::vector<uint8_t> BuildConfigBytes();
// Applies a settings file's bytes to the blocks, as LoadConfig does with an existing file.
void ApplyConfigBytes(const uint8_t* data, size_t size);
// Back to the state of a fresh start (zero blocks, empty name, no labels, nothing held).
void ResetConfigState();

// Creates the "Save" folder of the working folder when it is missing; false when it cannot.
bool EnsureSaveFolder();

// Sets GameSettings[index] to a temporary value that is not the player's choice (the gallery turns
// "skip text already read" off while it lives). Until ReleaseSetting, SaveConfig writes the player's
// value instead, unless the player changed the setting meanwhile.
void HoldSetting(int index, int32_t temporaryValue);
// Puts the player's value back, unless the player changed the setting while it was held: the last
// choice then stays, even when it equals the temporary value.
void ReleaseSetting(int index);
// The player's choice of a setting (the settings screen): marks a held setting as changed.
void SetSetting(int index, int32_t value);
bool SettingHeld(int index);
