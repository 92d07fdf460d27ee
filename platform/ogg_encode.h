#pragma once
// Ogg Vorbis encoding of generated sound (the demo data generator and the tests make their music
// and voices with it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Interleaved signed 16-bit PCM (channels 1 or 2) to an Ogg Vorbis file in out, variable bit rate at
// quality -0.1..1.0. comments are "TAG=value" UTF-8 lines. The result is the same for the same input.
// False on an encoder error (an unsupported rate, for one).
bool EncodeOggVorbis(const int16_t* pcm, size_t frames, int channels, long rate, float quality,
                     std::vector<uint8_t>& out, const std::vector<std::string>& comments = {});

}  // namespace platform
