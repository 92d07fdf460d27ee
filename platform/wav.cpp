/*
 * Turns a RIFF WAVE image held in memory into 44100 Hz stereo 16-bit frames. DecodeWav first has
 * ParseWav walk the chunks and fill a WavFormat whose data pointer still points into the caller's
 * buffer, so that buffer must outlive the WavFormat's use. Samples already at 44100 Hz are carried
 * over one to one; other rates go through a fixed-point resampler.
 */
#include "platform/wav.h"

#include <cstring>

namespace platform {

namespace {

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

}  // namespace

bool ParseWav(const void* file, size_t size, WavFormat& out) {
  out = WavFormat{};
  const auto* p = static_cast<const uint8_t*>(file);
  if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  while (pos + 8 <= size && !(haveFmt && haveData)) {
    const uint8_t* chunk = p + pos;
    uint32_t len = Le32(chunk + 4);
    size_t bodyAt = pos + 8;
    size_t avail = size - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len < 16 || avail < 16) return false;
      uint16_t tag = Le16(chunk + 8);
      // An extensible header names its codec in the first two bytes of the GUID, 24 bytes into the
      // body. One too short to hold the GUID keeps the tag 0xFFFE and is refused below.
      if (tag == FormatExtensible && len >= 40 && avail >= 40) tag = Le16(chunk + 8 + 24);  // sub-format GUID
      if (tag != FormatPcm) return false;
      out.channels = Le16(chunk + 10);
      out.rate = Le32(chunk + 12);
      out.bits = Le16(chunk + 22);
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      out.data = p + bodyAt;
      out.dataBytes = len < avail ? len : avail;
      haveData = true;
    }
    // Past this test len fits in the file, so pos ends at most one byte beyond size and cannot
    // wrap.
    if (len > avail) break;
    pos = bodyAt + len + (len & 1);  // chunks are padded to even lengths
  }
  if (!haveFmt || !haveData) return false;
  if (out.channels < 1 || out.channels > 2) return false;
  if (out.bits != 8 && out.bits != 16) return false;
  if (out.rate < 1000 || out.rate > 192000) return false;
  size_t frameBytes = size_t(out.channels) * (out.bits / 8);
  // Drops a trailing partial frame: 1003 bytes of 16-bit stereo (4 bytes a frame) become 1000.
  out.dataBytes -= out.dataBytes % frameBytes;
  return true;
}

bool DecodeWav(const void* file, size_t size, std::vector<int16_t>& frames) {
  frames.clear();
  WavFormat f;
  if (!ParseWav(file, size, f)) return false;
  size_t frameBytes = size_t(f.channels) * (f.bits / 8);
  size_t count = f.dataBytes / frameBytes;
  auto sample = [&](size_t frame, int ch) -> int32_t {
    const uint8_t* s = f.data + frame * frameBytes + size_t(ch) * (f.bits / 8);
    // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
    if (f.bits == 8) return (int32_t(s[0]) - 128) << 8;
    return int16_t(Le16(s));
  };
  auto left = [&](size_t i) { return sample(i, 0); };
  auto right = [&](size_t i) { return sample(i, f.channels == 2 ? 1 : 0); };
  if (count == 0) return true;
  if (f.rate == 44100) {
    frames.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
      frames[2 * i] = int16_t(left(i));
      frames[2 * i + 1] = int16_t(right(i));
    }
    return true;
  }
  // Position in source frames as 32.32 fixed point.
  uint64_t step = (uint64_t(f.rate) << 32) / 44100;
  // Rounded up: 100 frames at 48000 Hz make 91.875, so 92 are written.
  uint64_t outCount = (uint64_t(count) * 44100 + f.rate - 1) / f.rate;
  frames.resize(size_t(outCount) * 2);
  uint64_t pos = 0;
  for (uint64_t o = 0; o < outCount; ++o, pos += step) {
    size_t i = size_t(pos >> 32);
    if (i >= count) i = count - 1;
    // The last source frame is its own neighbour, so interpolation never reads past the data.
    size_t j = i + 1 < count ? i + 1 : i;
    int64_t frac = int64_t((pos >> 16) & 0xFFFF);
    frames[2 * o] = int16_t(left(i) + ((left(j) - left(i)) * frac >> 16));
    frames[2 * o + 1] = int16_t(right(i) + ((right(j) - right(i)) * frac >> 16));
  }
  return true;
}

}  // namespace platform
