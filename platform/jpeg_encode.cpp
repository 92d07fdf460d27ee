/*
 * Compresses a BGRA image to a JPEG in memory with libjpeg, dropping the alpha byte. libjpeg's
 * fatal errors go to a callback that must not return, so OnError jumps back into EncodeJpegBgra,
 * which releases everything and returns false with out empty. The error handlers and the jump
 * point must therefore be in place before compression is set up.
 */
#include "platform/jpeg_encode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace platform {
namespace {

// base must stay the first member: cinfo->err points to it, and OnError casts that pointer back to
// the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
void OnMessage(j_common_ptr) {}

}  // namespace

bool EncodeJpegBgra(const uint8_t* pixels, int width, int height, int stride, int quality, std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.output_message = OnMessage;
  // The encoder writes the buffer pointer and size from inside its calls; kept off the stack frame
  // that longjmp returns to.
  struct Dest {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
  };
  std::unique_ptr<Dest> dest = std::make_unique<Dest>();
  // Allocated before setjmp, because a jump runs no destructors for objects created after it.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(dest->buffer);
    out.clear();
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &dest->buffer, &dest->size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality < 0 ? 0 : (quality > 100 ? 100 : quality), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = pixels + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      row[static_cast<size_t>(x) * 3 + 0] = src[x * 4 + 2];
      row[static_cast<size_t>(x) * 3 + 1] = src[x * 4 + 1];
      row[static_cast<size_t>(x) * 3 + 2] = src[x * 4 + 0];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(dest->buffer, dest->buffer + dest->size);
  jpeg_destroy_compress(&cinfo);
  // jpeg_destroy_compress does not free the memory destination's buffer; that is left to the
  // caller.
  std::free(dest->buffer);
  return true;
}

}  // namespace platform
