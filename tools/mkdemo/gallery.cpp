// The gallery's thumbnails ("Thm" + the first picture cell of a "CGLIST.csv" row + ".jpg", 200x150):
// each a reduced copy of its background.
#include "tools/mkdemo/demo.h"

namespace {

// A quarter-size copy: every 4x4 block averaged.
demo::Canvas Quarter(const demo::Canvas& src) {
  demo::Canvas out(src.Width() / 4, src.Height() / 4);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
          const uint8_t* p = src.Pixel(x * 4 + dx, y * 4 + dy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      // Pixels are B, G, R, A.
      out.Plot(x, y, demo::Rgb{static_cast<uint8_t>(sum[2] / 16), static_cast<uint8_t>(sum[1] / 16), static_cast<uint8_t>(sum[0] / 16)});
    }
  }
  return out;
}

}  // namespace

DEMO_ASSET(gallery_thumbnails) {
  out.Picture(demo::Graph, "Thm00001.jpg", Quarter(demo::EveningHill()));
}
