#pragma once
// The body the picture fuzzers share: one decoder on arbitrary bytes, through the codec itself
// (every result whole and opaque) and through the bitmap's loader.
#include <cstddef>
#include <cstdint>

#include "frame/abitmap.h"
#include "platform/picture.h"

inline int FuzzPicture(platform::PictureKind kind, const uint8_t* data, size_t size) {
  platform::DecodedPicture p;
  if (platform::DecodePicture(kind, data, size, p)) {
    if (p.bgra.size() != static_cast<size_t>(p.width) * p.height * 4) __builtin_trap();
    for (size_t i = 3; i < p.bgra.size(); i += 4)
      if (p.bgra[i] != 0) __builtin_trap();
  }
  TABitmap b;
  b.LoadFromStream(data, size);
  return 0;
}
