// Loading: an archive entry and the decoding of a typical 800x600 JPEG and PNG, each beside its
// floor measured in the same run: the plain read of the same bytes, and libjpeg-turbo / libpng
// called directly into a ready buffer.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/stg_bitmap.h"
#include "frame/storage.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "tools/nsrpack/nsr_writer.h"

namespace fs = std::filesystem;

namespace {

// A background like the demo's: gradients, soft shapes and grain.
std::vector<uint8_t> Scene(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // A fixed, non-zero start gives the same grain, and so the same file sizes, in each run.
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      // Grain from -4 to 4, added equally to all three colours.
      const int grain = static_cast<int>(s % 9) - 4;
      // Distance from a point in the upper right, in units of 400 pixels; the blue of the sky
      // fades with it.
      const double d = std::hypot(x - 560, y - 160) / 400.0;
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
      // The hill's edge is a wave between y = 340 and y = 420.
      const bool hill = y > 380 + 40 * std::sin(x / 90.0);
      // The clamp comes before the cast, since converting a double outside the byte's range is
      // undefined. Adding the grain to the mixed int and double choice still gives a double, as
      // clamp needs one type for its three arguments.
      p[0] = static_cast<uint8_t>(std::clamp((hill ? 50 : 170 - 60 * d) + grain, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp((hill ? 80 : 120 + 60 * (y / 600.0)) + grain, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp((hill ? 45 : 70 + 150 * (y / 600.0)) + grain, 0.0, 255.0));
      p[3] = 0;
    }
  return px;
}

// Holds the same encoded bytes in memory, as loose files and as archive entries, so that each
// benchmark and its floor work on equal input.
struct Fixture {
  fs::path dir;
  std::vector<uint8_t> jpeg, png;
  TStorage archive;
  Fixture() {
    dir = fs::temp_directory_path() / ("vortan_loader_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto px = Scene(800, 600);
    // The stride is 3200 because a row has 800 pixels of 4 bytes.
    platform::EncodeJpeg(px.data(), 800, 600, 3200, 90, jpeg);
    platform::EncodePng(px.data(), 800, 600, 3200, png);
    platform::WriteFileAtomic(dir / "scene.jpg", jpeg.data(), jpeg.size());
    platform::WriteFileAtomic(dir / "scene.png", png.data(), png.size());
    // The filler entry comes first, so neither picture is the first entry of the archive.
    auto bytes = nsr::BuildArchive({{"filler.bin", std::vector<uint8_t>(4096, 1)}, {"scene.jpg", jpeg}, {"scene.png", png}});
    platform::WriteFileAtomic(dir / "Graph.nsr", bytes.data(), bytes.size());
    // Only possible once the archive file has been written; it then stays open for all the
    // benchmarks.
    archive.Open(dir / "Graph.nsr");
  }
  ~Fixture() { fs::remove_all(dir); }
};
// Built at the first call and shared from then on, so the encoding and writing happen once per
// process.
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_ReadFile_Jpeg(benchmark::State& state) {
  std::vector<uint8_t> data;
  for (auto _ : state) {
    platform::ReadWholeFile(F().dir / "scene.jpg", data);
    benchmark::DoNotOptimize(data.data());
  }
  // Counts the compressed size, the same figure as in BM_LoadEntry_Jpeg, so the two rates compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(F().jpeg.size()));
}
BENCHMARK(BM_ReadFile_Jpeg);

void BM_LoadEntry_Jpeg(benchmark::State& state) {
  for (auto _ : state) {
    F().archive.LoadEntry("scene.jpg");
    // The loaded entry is held by the archive object itself and read through Memory().
    benchmark::DoNotOptimize(F().archive.Memory());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(F().jpeg.size()));
}
BENCHMARK(BM_LoadEntry_Jpeg);

// libjpeg-turbo straight into a BGRX buffer: ready (arg 0), or fresh each time as a new picture's
// pixels are (arg 1).
void BM_Jpeg_LibraryDirect(benchmark::State& state) {
  std::vector<uint8_t> out(800 * 600 * 4);
  for (auto _ : state) {
    // Argument 1 adds the cost of allocating and zeroing 1,920,000 bytes to each decode.
    if (state.range(0)) out = std::vector<uint8_t>(800 * 600 * 4);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before the decoder is created, since creation can
    // already report errors.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, F().jpeg.data(), F().jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Gives four bytes per pixel in the order blue, green, red, filler, so rows land in the buffer
    // without another pass.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew each
      // time round.
      JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * 3200;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Jpeg_LibraryDirect)->Arg(0)->Arg(1);

void BM_Jpeg_DecodePicture(benchmark::State& state) {
  platform::DecodedPicture p;
  for (auto _ : state) {
    // Reads from memory, so the difference from the direct call is the wrapper's own cost without
    // any file access.
    platform::DecodeJpeg(F().jpeg.data(), F().jpeg.size(), p);
    benchmark::DoNotOptimize(p.bgra.data());
  }
}
BENCHMARK(BM_Jpeg_DecodePicture);

// The whole path of a game picture: archive lookup, entry read, unscramble, decode, PIC rule.
void BM_Jpeg_StgBitmapFromArchive(benchmark::State& state) {
  TStgBitmap b;
  b.Archive = &F().archive;
  b.Archive2 = nullptr;
  // Names a folder that does not exist, so the picture can come only from the archive.
  b.Folder = "no-such-folder\\";
  for (auto _ : state) {
    b.LoadFromName("scene.jpg");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Jpeg_StgBitmapFromArchive);

// The reading position for libpng's callback: p is the next unread byte and left the number of
// bytes after it; both move together.
struct PngMem {
  const uint8_t* p;
  size_t left;
};
// libpng straight into a BGRX buffer, ready (arg 0) or fresh (arg 1).
void BM_Png_LibraryDirect(benchmark::State& state) {
  std::vector<uint8_t> out(800 * 600 * 4);
  std::vector<png_bytep> rows(600);
  for (auto _ : state) {
    if (state.range(0)) out = std::vector<uint8_t>(800 * 600 * 4);
    // Rebuilt in each iteration, because argument 1 replaces the buffer and the old row pointers
    // would point into freed memory.
    for (int y = 0; y < 600; ++y) rows[y] = out.data() + y * 3200;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng keeps the address of mem, so it has to live until the read structure is destroyed.
    PngMem mem{F().png.data(), F().png.size()};
    png_set_read_fn(png, &mem, [](png_structp ps, png_bytep dst, png_size_t n) {
      // The lambda captures nothing, as libpng takes a plain function pointer; its state comes
      // back through png_get_io_ptr.
      auto* m = static_cast<PngMem*>(png_get_io_ptr(ps));
      std::memcpy(dst, m->p, n);
      m->p += n;
      m->left -= n;
    });
    png_read_info(png, info);
    // PNG stores red first. This swap and the filler byte below turn three-byte pixels into the
    // four-byte BGRX layout that the 3200-byte rows expect.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Must follow the two settings above, since it works out the row layout from them before any
    // pixel is read.
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Png_LibraryDirect)->Arg(0)->Arg(1);

void BM_Png_DecodePicture(benchmark::State& state) {
  platform::DecodedPicture p;
  for (auto _ : state) {
    platform::DecodePng(F().png.data(), F().png.size(), p);
    benchmark::DoNotOptimize(p.bgra.data());
  }
}
BENCHMARK(BM_Png_DecodePicture);

void BM_Png_StgBitmapFromArchive(benchmark::State& state) {
  TStgBitmap b;
  b.Archive = &F().archive;
  b.Archive2 = nullptr;
  // As in the JPEG case, a missing folder leaves the archive as the only source.
  b.Folder = "no-such-folder\\";
  for (auto _ : state) {
    b.LoadFromName("scene.png");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Png_StgBitmapFromArchive);

}  // namespace
