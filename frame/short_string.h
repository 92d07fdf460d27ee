#pragma once
// A name of fixed capacity as records and files store it: a length byte and N bytes. The bytes past
// the length are kept as they are, so a record read from a file writes back byte for byte. A length
// read from a file may exceed N: every read clamps it, so a damaged record never reads past its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sjis.h"

#pragma pack(push, 1)
template <std::size_t N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
  static constexpr std::size_t Capacity = N;

  uint8_t Len;
  char Data[N];

  // The length as a reader may use it.
  std::size_t Size() const { return std::min<std::size_t>(Len, N); }
  std::size_t Length() const { return Size(); }
  bool Empty() const { return Size() == 0; }
  std::string_view View() const { return std::string_view(Data, Size()); }
  std::string Str() const { return std::string(View()); }
  // Stores s cut at N bytes exactly, even inside a double-byte character (the platform's string
  // assignment did so). The bytes past the new length keep their old contents.
  void Assign(std::string_view s) {
    const std::size_t n = std::min(s.size(), N);
    if (n > 0) std::memcpy(Data, s.data(), n);
    Len = static_cast<uint8_t>(n);
  }
  // Stores s cut to at most N bytes, never inside a double-byte character.
  void Set(std::string_view s) {
    const std::size_t n = sjis::CutLength(s, N);
    if (n > 0) std::memcpy(Data, s.data(), n);
    Len = static_cast<uint8_t>(n);
  }
  ShortString& operator=(std::string_view s) {
    Set(s);
    return *this;
  }
  void Clear() { Len = 0; }
  // Brings a length byte read from a file back into range.
  void ClampLength() {
    if (Len > N) Len = static_cast<uint8_t>(N);
  }
  bool operator==(std::string_view s) const { return View() == s; }
};
#pragma pack(pop)

static_assert(sizeof(ShortString<32>) == 33);
static_assert(std::is_trivially_copyable_v<ShortString<32>>);
static_assert(std::is_standard_layout_v<ShortString<32>>);
