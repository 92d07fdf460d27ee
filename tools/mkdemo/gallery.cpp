// The gallery's thumbnails ("Thm" + the first picture cell of a "CGLIST.csv" row + ".jpg", 200x150):
// each a reduced copy of its background.
#include "tools/mkdemo/demo.h"

namespace {

// The evening hill of background 1, as the story draws it at 800x600.
demo::Canvas EveningHill() {
  demo::Canvas sky(800, 600);
  sky.VGradient(0, 0, 800, 380, demo::Rgb{70, 110, 170}, demo::Rgb{225, 200, 160});
  sky.Disc(610, 150, 46, demo::Rgb{255, 240, 200});
  sky.VGradient(0, 380, 800, 220, demo::Rgb{80, 100, 60}, demo::Rgb{40, 55, 35});
  sky.Polygon({0, 420, 160, 350, 330, 400, 520, 330, 800, 410, 800, 600, 0, 600}, demo::Rgb{60, 80, 50});
  sky.Polygon({0, 500, 250, 450, 500, 490, 800, 440, 800, 600, 0, 600}, demo::Rgb{45, 62, 38});
  return sky;
}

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
  out.Picture(demo::Graph, "Thm00001.jpg", Quarter(EveningHill()));
}
