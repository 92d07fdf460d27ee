// The story scenes' further pictures: a headquarters map room and a harbour at dawn, a diplomat
// standing picture, the grey rule picture of the wipes and the faded photograph of the cross-fade
// memory.
#include <cmath>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

// A map room: panelled walls, a large map of Europe-like coasts on the wall, a lamp over the table.
Canvas MapRoom() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 420, Rgb{70, 52, 38}, Rgb{44, 32, 24});
  for (int x = 0; x < 800; x += 100) c.Rect(x, 0, 4, 420, Rgb{36, 26, 20});  // wall panels
  // The wall map with its frame, sea, land and front lines.
  c.Rect(170, 60, 460, 280, Rgb{120, 92, 50});
  c.Rect(180, 70, 440, 260, Rgb{96, 130, 150});
  c.Polygon({200, 320, 230, 200, 300, 150, 380, 170, 450, 110, 560, 120, 600, 200, 590, 320}, Rgb{190, 176, 130});
  c.Polygon({250, 140, 290, 90, 340, 100, 320, 140}, Rgb{180, 168, 124});
  c.Line(400, 130, 430, 320, 3, Rgb{170, 30, 30});
  c.Line(480, 120, 470, 320, 3, Rgb{40, 40, 140});
  for (int i = 0; i < 6; ++i) c.Disc(300 + i * 45, 200 + (i * 29) % 80, 5, Rgb{30, 30, 30});  // pins
  // The floor, the table and the lamp's light.
  c.VGradient(0, 420, 800, 180, Rgb{50, 36, 28}, Rgb{24, 18, 14});
  c.Polygon({120, 600, 220, 430, 580, 430, 680, 600}, Rgb{86, 58, 36});
  c.Polygon({140, 600, 232, 440, 568, 440, 660, 600}, Rgb{110, 76, 46});
  c.Rect(300, 470, 120, 70, Rgb{210, 200, 170});  // papers on the table
  c.Rect(430, 490, 90, 60, Rgb{196, 186, 158});
  c.Line(400, 0, 400, 380, 2, Rgb{20, 20, 20});
  c.Polygon({360, 380, 440, 380, 420, 360, 380, 360}, Rgb{40, 60, 40});
  // The lamp's warm pool of light over the table.
  for (int y = 360; y < 600; ++y)
    for (int x = 150; x < 650; ++x) {
      const double dx = (x - 400) / 250.0, dy = (y - 480) / 130.0;
      const double d = dx * dx + dy * dy;
      if (d < 1.0) c.Blend(x, y, Rgb{255, 220, 150}, 0.25 * (1.0 - d));
    }
  c.Grain(5, 23);
  return c;
}

// A harbour at dawn: pale sky, a sun on the water, cranes and two grey ships.
Canvas HarbourAtDawn() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 330, Rgb{120, 150, 190}, Rgb{236, 200, 160});
  c.Disc(200, 320, 40, Rgb{255, 230, 180});
  c.VGradient(0, 330, 800, 270, Rgb{80, 110, 140}, Rgb{30, 50, 70});
  for (int y = 340; y < 600; y += 14) c.Line(140 + (y * 7) % 40, y, 260 - (y * 5) % 30, y, 2, Rgb{220, 190, 150});
  // Two ships.
  auto ship = [&c](int x, int y, int w) {
    c.Polygon({x, y, x + w, y, x + w - 30, y + 40, x + 20, y + 40}, Rgb{70, 74, 80});
    c.Rect(x + w / 3, y - 40, w / 4, 40, Rgb{90, 94, 100});
    c.Rect(x + w / 3 + 10, y - 70, 14, 30, Rgb{60, 60, 64});
    c.Line(x + 40, y, x + 40, y - 90, 2, Rgb{50, 50, 54});
  };
  ship(420, 330, 300);
  ship(80, 360, 220);
  // The quay and its cranes.
  c.Rect(0, 420, 800, 30, Rgb{60, 56, 52});
  for (int x : {560, 700}) {
    c.Line(x, 420, x, 200, 6, Rgb{150, 70, 40});
    c.Line(x, 200, x - 120, 230, 4, Rgb{150, 70, 40});
    c.Line(x - 110, 230, x - 110, 300, 1, Rgb{40, 40, 40});
  }
  c.Grain(4, 31);
  return c;
}

// A diplomat in a dark suit with a red tie, opaque only where he is.
Canvas Diplomat() {
  Canvas c(400, 600, Rgb{}, demo::Transparent);
  const int cx = 200;
  c.Polygon({cx - 110, 600, cx - 96, 340, cx - 60, 262, cx + 60, 262, cx + 96, 340, cx + 110, 600}, Rgb{34, 36, 46});
  c.Polygon({cx - 22, 262, cx, 360, cx + 22, 262}, Rgb{236, 236, 230});
  c.Polygon({cx - 6, 270, cx + 6, 270, cx + 10, 350, cx, 366, cx - 10, 350}, Rgb{160, 30, 40});
  c.Rect(cx - 16, 226, 32, 40, Rgb{222, 186, 156});
  c.Disc(cx, 190, 50, Rgb{230, 196, 166});
  c.RoundRect(cx - 50, 136, 100, 30, 14, Rgb{90, 80, 70});  // hair
  c.Disc(cx - 18, 192, 4, Rgb{30, 24, 20});
  c.Disc(cx + 18, 192, 4, Rgb{30, 24, 20});
  c.Ring(cx - 18, 192, 11, 2, Rgb{180, 160, 90});  // spectacles
  c.Ring(cx + 18, 192, 11, 2, Rgb{180, 160, 90});
  c.Line(cx - 12, 218, cx + 12, 218, 2, Rgb{130, 70, 60});
  return c;
}

// The rule picture of the wipes: grey rising from the top-left corner to the bottom-right one.
Canvas RuleGradient() {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const auto g = static_cast<uint8_t>((x * 255 / 799 + y * 255 / 599) / 2);
      c.Plot(x, y, Rgb{g, g, g});
    }
  return c;
}

// A faded photograph of a parade: sepia tones, a vignette and the white paper border.
Canvas OldPhotograph() {
  Canvas c(800, 600, Rgb{236, 228, 210});
  Canvas photo(740, 540);
  photo.VGradient(0, 0, 740, 300, Rgb{200, 180, 150}, Rgb{170, 146, 112});
  photo.Rect(0, 300, 740, 240, Rgb{130, 108, 82});
  for (int i = 0; i < 12; ++i) {  // a row of marching figures
    const int x = 40 + i * 58;
    photo.Disc(x, 300, 12, Rgb{70, 56, 42});
    photo.Rect(x - 12, 312, 24, 70, Rgb{80, 64, 48});
    photo.Line(x + 12, 300, x + 20, 250, 2, Rgb{60, 48, 36});
  }
  photo.Rect(300, 80, 140, 200, Rgb{150, 126, 96});  // a building with a banner
  photo.Rect(350, 100, 40, 120, Rgb{120, 60, 50});
  photo.Grain(10, 47);
  c.Blit(photo, 30, 30);
  for (int y = 30; y < 570; ++y)
    for (int x = 30; x < 770; ++x) {
      const double dx = (x - 400) / 400.0, dy = (y - 300) / 300.0;
      const double v = std::min(1.0, std::sqrt(dx * dx + dy * dy));
      uint8_t* p = c.Pixel(x, y);
      const double k = 1.0 - 0.45 * v * v;
      for (int b = 0; b < 3; ++b) p[b] = static_cast<uint8_t>(p[b] * k);
    }
  return c;
}

}  // namespace

DEMO_ASSET(story_scenes) {
  const Canvas mapRoom = MapRoom(), harbour = HarbourAtDawn();
  out.Picture(demo::Graph2, "pic00003.jpg", mapRoom);
  out.Picture(demo::Graph2, "pic00004.jpg", harbour);
  // The gallery's thumbnails of the second picture row and of the replayable scene "demo01".
  out.Picture(demo::Graph, "Thm00003.jpg", demo::Thumbnail(mapRoom));
  out.Picture(demo::Graph, "Thmdemo01.jpg", demo::Thumbnail(harbour));
  out.Picture(demo::Graph, "std02001.jpg", Diplomat(), demo::WithMask);
  out.Picture(demo::Graph, "rule01.bmp", RuleGradient());
  out.Picture(demo::Graph, "rule001.jpg", OldPhotograph());
}
