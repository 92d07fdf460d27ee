#pragma once
// The one Shift-JIS (CP932) scanner: where characters begin. Every cut, search, replace and wrap
// walks a string from its start with these, so a trail byte ("\" in "ソ", "_" in "ダ") is never
// taken for a character of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sjis {

// Lead bytes take the next byte as their trail.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character that starts at byte i (1 or 2; 1 for a lone lead byte at the end).
inline std::size_t CharLen(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
  return 1;
}

// True when byte i starts a character (walking from the start of the string).
inline bool IsCharStart(std::string_view s, std::size_t i) {
  std::size_t p = 0;
  while (p < i) p += CharLen(s, p);
  return p == i;
}

// True when byte i is the first byte of a double-byte character (walking from the start).
inline bool IsLeadAt(std::string_view s, std::size_t i) {
  std::size_t p = 0;
  while (p < i) p += CharLen(s, p);
  return p == i && CharLen(s, i) == 2;
}

// Calls f(offset, length) for every character of s, in order.
template <typename F>
void ForEachChar(std::string_view s, F&& f) {
  for (std::size_t p = 0; p < s.size();) {
    std::size_t n = CharLen(s, p);
    f(p, n);
    p += n;
  }
}

// Position of the first single-byte occurrence of c at a character start, or npos.
inline std::size_t FindSingle(std::string_view s, char c, std::size_t from = 0) {
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t n = CharLen(s, p);
    if (p >= from && n == 1 && s[p] == c) return p;
    p += n;
  }
  return std::string_view::npos;
}

// Longest prefix of s of at most max bytes that does not cut a character in two.
inline std::size_t CutLength(std::string_view s, std::size_t max) {
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t n = CharLen(s, p);
    if (p + n > max) break;
    p += n;
  }
  return p;
}

}  // namespace sjis
