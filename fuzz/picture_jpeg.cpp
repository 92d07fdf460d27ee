// The JPEG decoder on arbitrary bytes, through the bitmap's loader and the codec itself.
#include <cstdint>

#include "frame/abitmap.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::DecodedPicture p;
  if (platform::DecodePicture(platform::PictureKind::Jpeg, data, size, p)) {
    if (p.bgra.size() != static_cast<size_t>(p.width) * p.height * 4) __builtin_trap();
    for (size_t i = 3; i < p.bgra.size(); i += 4)
      if (p.bgra[i] != 0) __builtin_trap();
  }
  TABitmap b;
  b.LoadFromStream(data, size);
  return 0;
}
