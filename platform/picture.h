#pragma once
// Picture codecs: PNG (libpng), JPEG (libjpeg-turbo) and BMP (our own). Every decoded picture is
// 32 bits per pixel, bytes B, G, R, A with A = 0, rows top-down and packed (stride width * 4).
// Encoders write RGB pictures without alpha.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class PictureKind { Bmp, Png, Jpeg };

struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

// Pictures larger than this (either side, or in pixels) are refused, so a damaged header cannot
// ask for gigabytes.
inline constexpr int MaxPictureSide = 16384;
inline constexpr int64_t MaxPicturePixels = 16 * 1024 * 1024;

// PNG: palette and grey become RGB, 16-bit channels are cut to 8, the file's own alpha and tRNS are
// dropped, no gamma correction. JPEG: grey is replicated. BMP: 1, 4, 8, 24 and 32 bits (BI_RGB, and
// 32 bits with the plain BI_BITFIELDS masks), bottom-up and top-down.
// False with a short reason in *error when the bytes do not decode as that kind.
bool DecodePicture(PictureKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string* error = nullptr);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error = nullptr);
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error = nullptr);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error = nullptr);

// The kind the bytes' signature says (PNG "\x89PNG", JPEG FF D8, else BMP).
PictureKind SniffPicture(const uint8_t* data, size_t size);

// Encoders from B, G, R, A pixels (A ignored), stride in bytes. False only on a library failure.
bool EncodePng(const uint8_t* bgra, int width, int height, int stride, std::vector<uint8_t>& out);
// quality 1..100 (the game's screenshots use 75).
bool EncodeJpeg(const uint8_t* bgra, int width, int height, int stride, int quality, std::vector<uint8_t>& out);
// 24-bit bottom-up BI_RGB; grey8 true writes an 8-bit grey-palette picture from the blue byte.
bool EncodeBmp(const uint8_t* bgra, int width, int height, int stride, std::vector<uint8_t>& out, bool grey8 = false);

}  // namespace platform
