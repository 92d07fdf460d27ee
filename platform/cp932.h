#pragma once
// Conversion between the game's CP932 (Shift-JIS) bytes and the system's UTF-8, where the two meet:
// text drawing, file names, the window title, Ogg comments.
#include <string>
#include <string_view>

namespace platform {

// Bytes that do not convert become "?" (one per bad byte); the conversion never fails.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// Strict forms: false when any byte sequence does not convert.
bool TryCp932ToUtf8(std::string_view cp932, std::string& out);
bool TryUtf8ToCp932(std::string_view utf8, std::string& out);

}  // namespace platform
