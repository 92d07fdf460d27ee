#pragma once
// The original platform's string helpers, with its meanings. Strings are CP932 bytes; searches honour
// character boundaries (a match never starts on a trail byte).
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// The platform's conversion error: a string that is not a valid integer.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's input/output error: a file that cannot be opened or read, or whose contents do not
// fit its format (a damaged archive). The message names the file (and the entry).
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's picture-format error: bytes that do not decode as the picture kind asked for.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Optional sign, then decimal digits or "$" / "0x" / "0X" hexadecimal (up to 32 bits, wrapping into
// the signed range as the original did); nothing else, no blanks. Throws EConvertError.
int32_t StrToInt(std::string_view s);
// As StrToInt, or def when s is not a valid integer.
int32_t StrToIntDef(std::string_view s, int32_t def);
bool TryStrToInt(std::string_view s, int32_t& out);
std::string IntToStr(int64_t v);

// 1-based position of the first occurrence of sub in s at a character start, 0 when none.
int Pos(std::string_view sub, std::string_view s);
// ASCII letters to upper case, byte by byte, as the platform's UpperCase.
std::string UpperCase(std::string_view s);
// ASCII letters to upper case at single-byte positions only (trail bytes are left alone).
std::string UpperCaseSjis(std::string_view s);
// Removes bytes <= ' ' from both ends.
std::string Trim(std::string_view s);

// The platform's Format: %d %u %x %X %s %f %e %g %% with flags "-", "0", width and precision.
// "%0.3d" pads to three digits; "%f" without precision gives two decimals.
using FormatArg = std::variant<int64_t, double, std::string>;
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);
