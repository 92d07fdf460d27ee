#pragma once
// JPEG encoding of 32-bit pictures (bytes B, G, R, A per pixel; A is ignored): the save thumbnails
// and the story's screenshots.
#include <cstdint>
#include <vector>

namespace platform {

// Encodes width x height pixels (rows `stride` bytes apart) at quality 0..100; false on failure.
bool EncodeJpegBgra(const uint8_t* pixels, int width, int height, int stride, int quality, std::vector<uint8_t>& out);

}  // namespace platform
