// Picture files into a TABitmap: the codecs of the platform layer, decoded straight into the
// bitmap's own pixel buffer.
#include "frame/abitmap.h"
#include "platform/files.h"
#include "platform/picture.h"

bool TABitmap::LoadFromStream(const uint8_t* data, size_t size) {
  if (!data || size == 0) return false;
  platform::DecodedPicture picture;
  if (!platform::DecodePicture(platform::SniffPicture(data, size), data, size, picture)) return false;
  width_ = picture.width;
  height_ = picture.height;
  pixels_ = std::move(picture.bgra);
  return true;
}

bool TABitmap::LoadFromFile(const std::string& systemPath) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(systemPath, data)) return false;
  return LoadFromStream(data.data(), data.size());
}
