/*
 * Converts between PNG, JPEG or BMP bytes and 32-bit pixel buffers. Decoding checks the signature
 * and the size limits before it allocates the pixels, and a decoder hands over its result only
 * once its checks and library calls are done, so a refused file leaves the caller's picture as it
 * was. libpng and libjpeg report errors through callbacks that longjmp back into the calling
 * function, where one block frees the library's state and returns false. That is why each setjmp
 * comes before the calls that read or write picture data.
 */
#include "platform/picture.h"

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The sides are tested first, which keeps w * h small enough for 64 bits. 4096 x 4096 is exactly
// 16777216 pixels and passes; 16384 x 16384 has permitted sides but too many pixels.
bool SizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= MaxPictureSide && h <= MaxPictureSide && w * h <= MaxPicturePixels;
}

// The top byte is widened before the shift, since 0x80 or more shifted by 24 does not fit an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// A := 0 over a row of B, G, R, X pixels, two pixels a word.
void ClearAlpha(uint8_t* p, size_t pixels) {
  size_t i = 0;
  for (; i + 2 <= pixels; i += 2) {
    uint64_t w;
    std::memcpy(&w, p + i * 4, 8);
    // In little-endian order the zero bytes of the mask land on offsets 3 and 7, the fourth byte
    // of each pixel.
    w &= 0x00FFFFFF00FFFFFFull;
    std::memcpy(p + i * 4, &w, 8);
  }
  if (i < pixels) p[i * 4 + 3] = 0;
}

// ---- PNG ----

struct PngReadState {
  const uint8_t* data;
  size_t size, pos;
  char message[128];
  jmp_buf jump;
};

// libpng requires that its error handler does not return. The text is copied into the state, cut
// to 127 characters, for the caller to report after the jump.
void PngError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", msg);
  longjmp(st->jump, 1);
}
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
  // Compared as a remainder because pos + n could wrap for a huge n.
  if (n > st->size - st->pos) png_error(png, "file is truncated");
  std::memcpy(out, st->data + st->pos, n);
  st->pos += n;
}

struct PngWriteState {
  std::vector<uint8_t>* out;
  jmp_buf jump;
};
void PngWriteError(png_structp png, png_const_charp) { longjmp(static_cast<PngWriteState*>(png_get_error_ptr(png))->jump, 1); }
void PngWrite(png_structp png, png_bytep p, png_size_t n) {
  auto* st = static_cast<PngWriteState*>(png_get_io_ptr(png));
  st->out->insert(st->out->end(), p, p + n);
}
// Output goes to memory, so there is nothing to flush; a null callback would make libpng use its
// stdio one.
void PngFlush(png_structp) {}

// ---- JPEG ----

struct JpegError {
  // mgr must stay the first member: the callbacks get a pointer to it and cast that to JpegError.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};
void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}
// Recoverable damage is decoded through, but data that ends before the picture does is an error:
// the rest would be made up.
void JpegMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes warnings as level -1 and trace messages as 0 and up. Other warnings return here
  // and decoding goes on.
  if (level == -1 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "file is truncated");
    longjmp(err->jump, 1);
  }
}
void JpegQuiet(j_common_ptr, int) {}
void JpegQuietOutput(j_common_ptr) {}

// A damaged progressive file can hold endless scans; no real picture comes near this.
constexpr int MaxJpegScans = 500;
struct JpegProgress {
  jpeg_progress_mgr mgr;
};
void JpegProgressCheck(j_common_ptr cinfo) {
  // The scan counter exists only in the decompressor's struct, so the cast below needs this test.
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > MaxJpegScans) {
    std::snprintf(reinterpret_cast<JpegError*>(cinfo->err)->message, JMSG_LENGTH_MAX, "too many scans");
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 2);
  }
}

}  // namespace

// Bytes with neither signature, even none at all, count as BMP; DecodeBmp then does the real
// check.
PictureKind SniffPicture(const uint8_t* data, size_t size) {
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return PictureKind::Png;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return PictureKind::Jpeg;
  return PictureKind::Bmp;
}

bool DecodePicture(PictureKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string* error) {
  switch (kind) {
    case PictureKind::Png: return DecodePng(data, size, out, error);
    case PictureKind::Jpeg: return DecodeJpeg(data, size, out, error);
    case PictureKind::Bmp: break;
  }
  return DecodeBmp(data, size, out, error);
}

bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return Fail(error, "not a BMP file");
  const uint32_t bitsOffset = Le32(data + 10);
  const uint8_t* info = data + 14;
  const uint32_t infoSize = Le32(info);
  int64_t w, h;
  int bpp;
  uint32_t compression = 0, colours = 0;
  size_t paletteEntry = 4;
  if (infoSize == 12) {  // the old core header
    w = Le16(info + 4);
    h = static_cast<int16_t>(Le16(info + 6));
    bpp = Le16(info + 10);
    paletteEntry = 3;
  } else if (infoSize >= 40 && infoSize <= 1024) {
    if (size < 14 + static_cast<size_t>(infoSize)) return Fail(error, "BMP header is truncated");
    w = static_cast<int32_t>(Le32(info + 4));
    h = static_cast<int32_t>(Le32(info + 8));
    bpp = Le16(info + 14);
    compression = Le32(info + 16);
    colours = Le32(info + 32);
  } else {
    return Fail(error, "unknown BMP header");
  }
  const bool topDown = h < 0;
  // h is 64 bits wide, so even -2147483648 can be negated.
  if (topDown) h = -h;
  if (!SizeAllowed(w, h)) return Fail(error, "BMP size out of range");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return Fail(error, "unsupported BMP bit depth");
  if (compression == 3 && bpp == 32) {
    // Only the masks that are the plain B, G, R byte order.
    const size_t maskAt = 14 + 40;  // after a 40-byte header, or inside a larger one
    // A 40-byte header guarantees only 54 bytes, while the three masks end at byte 66.
    if (size < maskAt + 12) return Fail(error, "BMP masks are truncated");
    if (Le32(data + maskAt) != 0x00FF0000 || Le32(data + maskAt + 4) != 0x0000FF00 || Le32(data + maskAt + 8) != 0x000000FF)
      return Fail(error, "unsupported BMP bit fields");
  } else if (compression != 0) {
    return Fail(error, "compressed BMP not supported");
  }
  // The palette follows the info header (and, for BI_BITFIELDS with a 40-byte header, its masks).
  uint8_t palette[256][3] = {};
  if (bpp <= 8) {
    const uint32_t maxColours = 1u << bpp;
    // A count of zero means the full table, and one too large is cut to it: 4 bits with 0 or 300
    // colours gives 16.
    uint32_t n = (colours == 0 || colours > maxColours) ? maxColours : colours;
    size_t at = 14 + static_cast<size_t>(infoSize);
    if (at > size) return Fail(error, "BMP palette is truncated");
    // A palette cut short by the end of the file is accepted. Pixels that use a missing entry come
    // out black, because the table has 256 zeroed entries whatever the depth.
    size_t fit = (size - at) / paletteEntry;
    if (fit < n) n = static_cast<uint32_t>(fit);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* p = data + at + i * paletteEntry;
      palette[i][0] = p[0];
      palette[i][1] = p[1];
      palette[i][2] = p[2];
    }
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  // The offset is tested first so that the subtraction cannot wrap. The last row needs its padding
  // too, or the picture is refused.
  if (bitsOffset > size || (size - bitsOffset) / stride < static_cast<size_t>(h)) return Fail(error, "BMP pixels are truncated");
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.bgra.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int64_t y = 0; y < h; ++y) {
    // Bottom-up files store the last row first: for 10 rows, output row 0 is read from stored row
    // 9.
    const uint8_t* src = data + bitsOffset + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
    uint8_t* dst = out.bgra.data() + static_cast<size_t>(y) * w * 4;
    for (int64_t x = 0; x < w; ++x, dst += 4) {
      switch (bpp) {
        case 32:
        case 24: {
          const uint8_t* p = src + x * (bpp / 8);
          dst[0] = p[0];
          dst[1] = p[1];
          dst[2] = p[2];
          break;
        }
        default: {
          unsigned index;
          if (bpp == 8) {
            index = src[x];
          } else if (bpp == 4) {
            index = (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
          } else {
            // The leftmost pixel is the top bit: x = 10 reads byte 1 and shifts by 5.
            index = (src[x / 8] >> (7 - (x & 7))) & 1;
          }
          dst[0] = palette[index][0];
          dst[1] = palette[index][1];
          dst[2] = palette[index][2];
        }
      }
    }
  }
  return true;
}

// Every chunk must fit the bytes there are: a damaged length could otherwise make the library
// allocate it before it finds the file too short.
bool PngChunksFit(const uint8_t* data, size_t size) {
  // Starts after the 8-byte signature. Each step passes a chunk's data plus 12 bytes of length,
  // type and checksum.
  size_t pos = 8;
  while (pos + 12 <= size) {
    const uint32_t len = static_cast<uint32_t>(data[pos] << 24 | data[pos + 1] << 16 | data[pos + 2] << 8 | data[pos + 3]);
    if (len > size - pos - 12) return false;
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + static_cast<size_t>(len);
  }
  // Without IEND, chunks that end exactly at the last byte pass here; libpng then runs out of data
  // and fails the decode.
  return pos == size;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return Fail(error, "not a PNG file");
  if (!PngChunksFit(data, size)) return Fail(error, "PNG: file is truncated");
  PngReadState st{data, size, 0, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
  if (!png) return Fail(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;  // constructed before the jump target, so longjmp skips no destructor
  DecodedPicture result;
  // A null info skips setjmp and shares the cleanup, which is why the block asks again whether
  // info exists.
  if (!info || setjmp(st.jump)) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return Fail(error, std::string("PNG: ") + (info ? st.message : "out of memory"));
  }
  png_set_read_fn(png, &st, PngRead);
  png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  // Text, profiles and the like are not ours: skipped unread.
  static const png_byte ignored[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, ignored, 6);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
  if (!SizeAllowed(w, h)) png_error(png, "size out of range");
  // No png_set_gamma: the colour values arrive exactly as stored. The file's transparency is not
  // ours: without its tRNS the palette expansion gives plain RGB.
  png_set_invalid(png, info, PNG_INFO_tRNS);
  // These transforms bring the stored layouts to 8-bit colour with three channels, which the byte
  // swap and the filler turn into B, G, R, 0. A 16-bit grey picture loses its low bytes, has its
  // grey tripled and ends at 4 bytes per pixel.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  // Asked for before png_read_update_info, so that png_read_image runs the passes of an interlaced
  // file over the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng is about to write through bare row pointers, so the transformed row must be exactly as
  // long as the buffer's.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row layout");
  result.width = static_cast<int>(w);
  result.height = static_cast<int>(h);
  result.bgra.assign(static_cast<size_t>(w) * h * 4, 0);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = result.bgra.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  ClearAlpha(result.bgra.data(), static_cast<size_t>(w) * h);
  out = std::move(result);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string* error) {
  if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return Fail(error, "not a JPEG file");
  jpeg_decompress_struct cinfo;
  JpegError err;
  JpegProgress progress;
  DecodedPicture result;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegMessage;
  err.mgr.output_message = JpegQuietOutput;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, std::string("JPEG: ") + err.message);
  }
  jpeg_create_decompress(&cinfo);
  // Attached only now because jpeg_create_decompress zeroes the struct apart from err and
  // client_data.
  progress.mgr.progress_monitor = JpegProgressCheck;
  cinfo.progress = &progress.mgr;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    std::snprintf(err.message, sizeof err.message, "size out of range");
    longjmp(err.jump, 1);
  }
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    std::snprintf(err.message, sizeof err.message, "CMYK pictures are not supported");
    longjmp(err.jump, 1);
  }
  cinfo.out_color_space = JCS_EXT_BGRX;
  cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
  jpeg_start_decompress(&cinfo);
  const size_t w = cinfo.output_width, h = cinfo.output_height;
  result.width = static_cast<int>(w);
  result.height = static_cast<int>(h);
  result.bgra.assign(w * h * 4, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[8];
    const JDIMENSION first = cinfo.output_scanline;
    // At most 8 rows are offered per call: 20 rows go as 8, 8 and 4 if the library fills them all.
    const int n = static_cast<int>(std::min<JDIMENSION>(8, cinfo.output_height - first));
    for (int i = 0; i < n; ++i) rows[i] = result.bgra.data() + static_cast<size_t>(first + i) * w * 4;
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
    // The X byte comes as 255; cleared while the rows are still in the cache.
    for (JDIMENSION i = 0; i < got; ++i) ClearAlpha(rows[i], w);
    // Without a row the loop condition would never change.
    if (got == 0) {
      std::snprintf(err.message, sizeof err.message, "no rows");
      longjmp(err.jump, 1);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // jpeg_finish_decompress can still fail, so the result is handed over only after it.
  out = std::move(result);
  return true;
}

bool EncodePng(const uint8_t* bgra, int width, int height, int stride, std::vector<uint8_t>& out) {
  out.clear();
  PngWriteState st{&out, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, PngWriteError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump passes no constructor or destructor; one RGB row is reused for
  // the whole picture.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (!info || setjmp(st.jump)) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // PngWrite has been appending as it went, so a failure must drop the partial file.
    out.clear();
    return false;
  }
  png_set_write_fn(png, &st, PngWrite, PngFlush);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = bgra + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = src[x * 4 + 2];
      row[x * 3 + 1] = src[x * 4 + 1];
      row[x * 3 + 2] = src[x * 4 + 0];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool EncodeJpeg(const uint8_t* bgra, int width, int height, int stride, int quality, std::vector<uint8_t>& out) {
  out.clear();
  jpeg_compress_struct cinfo;
  JpegError err;
  unsigned char* buffer = nullptr;
  unsigned long bufferSize = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegQuiet;
  err.mgr.output_message = JpegQuietOutput;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // With a null buffer libjpeg allocates one and grows it as needed; it belongs to this function,
  // which frees it.
  jpeg_mem_dest(&cinfo, &buffer, &bufferSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  // Picks the file's colour space from in_color_space, so that must be set first.
  jpeg_set_defaults(&cinfo);
  // Out-of-range quality is clamped: 0 becomes 1 and 120 becomes 100. TRUE keeps the quantisation
  // tables within baseline limits.
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(bgra + static_cast<size_t>(cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(buffer, buffer + bufferSize);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return true;
}

bool EncodeBmp(const uint8_t* bgra, int width, int height, int stride, std::vector<uint8_t>& out, bool grey8) {
  const int bpp = grey8 ? 8 : 24;
  const size_t rowBytes = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  const size_t paletteBytes = grey8 ? 256 * 4 : 0;
  // 54 bytes without a palette, 54 + 1024 = 1078 with one.
  const size_t offset = 14 + 40 + paletteBytes;
  // The zero fill provides the row padding and the fields left out below, among them compression 0
  // for plain pixels.
  out.assign(offset + rowBytes * height, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, static_cast<uint32_t>(offset));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(width));
  // A positive height declares bottom-up rows, which the flipped src below supplies.
  Put32(out, 22, static_cast<uint32_t>(height));
  Put16(out, 26, 1);
  Put16(out, 28, static_cast<uint16_t>(bpp));
  Put32(out, 34, static_cast<uint32_t>(rowBytes * height));
  Put32(out, 38, 2835);
  Put32(out, 42, 2835);
  if (grey8) {
    Put32(out, 46, 256);
    for (int i = 0; i < 256; ++i) {
      out[54 + i * 4 + 0] = out[54 + i * 4 + 1] = out[54 + i * 4 + 2] = static_cast<uint8_t>(i);
    }
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = bgra + static_cast<size_t>(height - 1 - y) * stride;
    uint8_t* dst = out.data() + offset + rowBytes * y;
    for (int x = 0; x < width; ++x) {
      if (grey8) {
        // The blue byte serves as the index, and palette entry i is grey level i.
        dst[x] = src[x * 4];
      } else {
        dst[x * 3 + 0] = src[x * 4 + 0];
        dst[x * 3 + 1] = src[x * 4 + 1];
        dst[x * 3 + 2] = src[x * 4 + 2];
      }
    }
  }
  return true;
}

}  // namespace platform
