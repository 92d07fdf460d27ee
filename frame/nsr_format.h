#pragma once
// The ".nsr" archive layout, shared by the reader (TStorage) and the packer (tools/nsrpack), so the
// two can never disagree. All integers are unsigned 32-bit little-endian.
//   0   16 bytes  header: bytes 4-7 EntryCount, the rest unused
//   16  64 bytes  per directory entry (TArchiveEntry), EntryCount of them
//       entry data anywhere after, each at its own absolute offset, every byte XOR NsrScrambleKey
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr size_t NsrHeaderSize = 16;
inline constexpr size_t NsrEntrySize = 64;
inline constexpr size_t NsrMaxNameLength = 51;
inline constexpr size_t NsrEntryCountOffset = 4;
// Every stored byte is the plain byte XOR this value.
inline constexpr uint8_t NsrScrambleKey = 0xA7;

#pragma pack(push, 1)
struct TArchiveEntry {
  uint8_t NameLength;  // 0..51
  char Name[51];       // CP932 bytes; the rest unused
  uint32_t DataSize;
  uint32_t DataOffset;
  uint32_t Reserved;
};
#pragma pack(pop)
static_assert(sizeof(TArchiveEntry) == NsrEntrySize);
static_assert(offsetof(TArchiveEntry, DataSize) == 52);
static_assert(offsetof(TArchiveEntry, DataOffset) == 56);

// Undoes (or applies: the same operation) the scramble on size bytes in place.
inline void NsrScramble(uint8_t* data, size_t size) {
  // Eight bytes at a time: an entry is unscrambled at the speed of the read.
  constexpr uint64_t key8 = 0x0101010101010101ull * NsrScrambleKey;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    w ^= key8;
    std::memcpy(data + i, &w, 8);
  }
  for (; i < size; ++i) data[i] ^= NsrScrambleKey;
}
