#pragma once
// RIFF WAVE files from memory (sound effects): uncompressed PCM, 8 or 16 bits, mono or stereo, any
// rate, converted to the output format (44100 Hz, stereo, signed 16-bit).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct WavFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  const uint8_t* data = nullptr;  // the sample bytes inside the file image
  size_t dataBytes = 0;           // whole frames only
};

// Reads the "fmt " and "data" chunks. False for anything that is not a PCM WAVE file this layer
// can play (other codecs, 0 or more than 2 channels, a rate outside 1000..192000 Hz, no data chunk).
// A data chunk that claims more than the file holds is cut to what is there.
bool ParseWav(const void* file, size_t size, WavFormat& out);

// The samples as interleaved stereo 16-bit frames at 44100 Hz (linear interpolation when the rate
// differs). False when ParseWav refuses the file; an empty data chunk gives true and no frames.
bool DecodeWav(const void* file, size_t size, std::vector<int16_t>& frames);

}  // namespace platform
