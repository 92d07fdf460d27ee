// The PNG decoder on arbitrary bytes, through the bitmap's loader and the codec itself.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPicture(platform::PictureKind::Png, data, size);
}
