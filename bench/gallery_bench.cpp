// The gallery's page turn: the header redrawn on a fresh copy of the 800x600 background and six
// thumbnails redrawn (frame, picture, caption), beside its floor measured in the same run: the same
// thirteen JPEG pictures decoded by libjpeg-turbo straight into ready buffers.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/gallery_lists.h"
#include "frame/mode_form.h"
#include "platform/backend_headless.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "screens/gallery_mode.h"

namespace fs = std::filesystem;

namespace {

// Soft gradients with grain, like the demo's pictures.
std::vector<uint8_t> Jpeg(int w, int h, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), out;
  // The shifts below would turn a zero state into zeros for ever, so the start value is kept above
  // zero. A given seed yields the same picture in each run.
  uint32_t s = 12345u + static_cast<uint32_t>(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
      // The sums stay below 256 for the seeds in use, so the casts lose nothing: at most 40 + 119
      // + 6 = 165 here, and 30 + 120 + 8 = 158 for seed 6 in p[2].
      p[0] = static_cast<uint8_t>(40 + 120 * y / h + s % 7);
      p[1] = static_cast<uint8_t>(60 + 90 * x / w + s % 5);
      p[2] = static_cast<uint8_t>(30 + seed * 20 + s % 9);
      p[3] = 0;
    }
  platform::EncodeJpeg(px.data(), w, h, w * 4, 90, out);
  return out;
}

struct Pictures {
  fs::path dir;
  std::vector<std::vector<uint8_t>> pageJpegs;  // what one page turn decodes
  Pictures() {
    // The process id keeps two runs at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("vortan_gallery_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "graph");
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      platform::WriteFileAtomic(dir / "graph" / name, bytes.data(), bytes.size());
    };
    const auto background = Jpeg(800, 600, 0), frame = Jpeg(212, 190, 1);
    put("Glry.jpg", background);
    put("GrlyNull.jpg", frame);
    // Written to disk but left out of pageJpegs, as it is no part of the page turn's reference.
    put("pic00000.jpg", Jpeg(800, 600, 2));
    // The background once, then frame and thumbnail six times: 1 + 6 * 2 = 13 pictures.
    pageJpegs.push_back(background);
    for (int k = 1; k <= 6; ++k) {
      const auto thumb = Jpeg(200, 150, k);
      put("Thm0000" + std::to_string(k) + ".jpg", thumb);
      pageJpegs.push_back(frame);
      pageJpegs.push_back(thumb);
    }
  }
  ~Pictures() {
    // With an error code nothing is thrown out of the destructor. Both benchmarks below keep a
    // static Pictures on the same path, so the second one to go finds the directory already
    // removed.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_GalleryPageTurn(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the number
  // of iterations.
  static Pictures pictures;
  const fs::path home = fs::current_path();
  // The pictures are found relative to the working directory, so it is switched for the run and
  // put back at the end.
  fs::current_path(pictures.dir);
  platform::InstallHeadless();
  ClearGalleryLists();
  // Two pages of six seen pictures each (and an empty third).
  for (int r = 0; r < 12; ++r) {
    // Only the first cell of a row names a picture: row 7 gets 7 % 6 + 1 = 2, so "00002", matching
    // Thm00002.jpg. Both pages thus show the same six files and cost the same.
    for (int c = 0; c < 10; ++c) GalleryCgTable[r].Cells[c].Assign(c == 0 ? "0000" + std::to_string(r % 6 + 1) : "-1");
    GalleryCgTable[r].Cells[10].Assign("caption " + std::to_string(r));
    CgSeenFlags[r][0] = 1;
  }
  GalleryCgCount = 12;
  GalleryCgImageCount = 12;
  {
    // The inner block ends the form's life before the global lists are cleared and the directory
    // is restored.
    TModeForm form;
    auto* owner = new TMode(form.RootMode);
    auto* g = new TGalleryMode(owner);
    // Done once ahead of the loop, so that building the screen is not timed.
    g->Update(nullptr, 0);  // built
    for (auto _ : state) {
      // Clicks button 1 on page 0 and button 0 otherwise, so each iteration really changes the
      // page and stays on the two filled ones.
      g->PageClick(g->PageButtons[g->Page[0] == 0 ? 1 : 0]);
      benchmark::DoNotOptimize(g->Thumbs[0]->Bits());
    }
    TMode::Free(owner);
    // Has to follow Free, so that it finds the released modes, and needs the form still alive.
    form.FreeReleasedModes();
  }
  ClearGalleryLists();
  // The flags are global as well and would otherwise stay set for whatever runs next in this
  // process.
  std::memset(CgSeenFlags, 0, sizeof(CgSeenFlags));
  fs::current_path(home);
}
BENCHMARK(BM_GalleryPageTurn)->Unit(benchmark::kMillisecond);

void BM_GalleryPageDecodeReference(benchmark::State& state) {
  static Pictures pictures;
  // Large enough for the biggest picture; the smaller ones use only its front part.
  std::vector<uint8_t> out(800 * 600 * 4);
  for (auto _ : state) {
    for (const auto& jpeg : pictures.pageJpegs) {
      jpeg_decompress_struct cinfo;
      jpeg_error_mgr err;
      cinfo.err = jpeg_std_error(&err);
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
      jpeg_read_header(&cinfo, TRUE);
      // Set between reading the header, which chooses a default colour space, and starting the
      // decoder, which fixes it.
      cinfo.out_color_space = JCS_EXT_BGRX;
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        // Rows are packed by the picture's own width: row 10 of a 200 pixel thumbnail starts at 10
        // * 200 * 4 = 8000.
        JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GalleryPageDecodeReference)->Unit(benchmark::kMillisecond);

}  // namespace
