/*
 * Shrinks the story screen and stores it as a JPEG. SaveSerifThumbnail settles the path first, so
 * a refused name costs no scaling, then passes BoxFilter's result to SaveJpegFile, which encodes
 * in memory before it touches the disk.
 */
#include "story/screenshot.h"

#include <string>
#include <system_error>
#include <vector>

#include "frame/debug_log.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "story/data_name.h"

void BoxFilter(const TABitmap& source, int width, int height, TABitmap& dest) {
  dest.SetSize(width, height);
  int sw = source.Width(), sh = source.Height();
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // Each span ends where the next begins, so no source row is skipped or counted twice when
    // shrinking: 600 rows to 150 gives rows 4 to 7 for y = 1.
    int y0 = static_cast<int>(static_cast<int64_t>(y) * sh / height);
    int y1 = static_cast<int>(static_cast<int64_t>(y + 1) * sh / height);
    // When enlarging, a span can be empty; taking one row keeps the divisor n above zero.
    if (y1 <= y0) y1 = y0 + 1;
    uint8_t* out = dest.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      int x0 = static_cast<int>(static_cast<int64_t>(x) * sw / width);
      int x1 = static_cast<int>(static_cast<int64_t>(x + 1) * sw / width);
      if (x1 <= x0) x1 = x0 + 1;
      uint64_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* in = source.ScanLine(sy) + x0 * 4;
        for (int sx = x0; sx < x1; ++sx, in += 4) {
          sum[0] += in[0];
          sum[1] += in[1];
          sum[2] += in[2];
        }
      }
      uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
      // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 3, not 2.
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
      out[x * 4 + 3] = 0;
    }
  }
}

bool SaveJpegFile(const TABitmap& bitmap, const std::filesystem::path& path, int quality) {
  std::vector<uint8_t> jpeg;
  if (!platform::EncodeJpeg(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.StrideBytes(), quality, jpeg)) return false;
  std::error_code ec;
  // ec keeps a failure here from throwing; the write below then decides the result.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return platform::WriteFileAtomic(path, jpeg.data(), jpeg.size());
}

bool SaveSerifThumbnail(const TABitmap& screen, std::string_view name) {
  auto path = SaveFolderFile("SSS", name, "s.jpg", "Screenshot");
  if (!path) return false;
  TABitmap thumb;
  BoxFilter(screen, ThumbnailWidth, ThumbnailHeight, thumb);
  if (!SaveJpegFile(thumb, *path, ScreenshotQuality)) {
    DebugLog("Screenshot not written: SSS" + std::string(name) + "s.jpg");
    return false;
  }
  return true;
}
