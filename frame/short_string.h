#pragma once
// A name of fixed capacity as the files store it: a length byte and N bytes. The bytes past the
// length are kept as they are, so a record read from a file writes back byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#pragma pack(push, 1)
template <std::size_t N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
  static constexpr std::size_t Capacity = N;

  uint8_t Len;
  char Data[N];

  // The length as a reader may use it: a damaged length byte never reaches past the N bytes.
  std::size_t Length() const { return std::min<std::size_t>(Len, N); }
  std::string Str() const { return std::string(Data, Length()); }
  std::string_view View() const { return std::string_view(Data, Length()); }
  bool Empty() const { return Length() == 0; }
  // Cuts at N bytes (even inside a double-byte character, as the platform did); the bytes past the
  // new length keep their old contents.
  void Assign(std::string_view s) {
    const std::size_t n = std::min(s.size(), N);
    if (n > 0) std::memcpy(Data, s.data(), n);
    Len = static_cast<uint8_t>(n);
  }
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
