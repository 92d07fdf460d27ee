// The scroll buttons every list shares: up and down arrows and the slider thumb, four cells each
// (normal, hover, pressed, disabled).
#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Face{92, 104, 124};

// Four 24x24 cells with an arrow pointing up (or down).
Canvas Arrows(bool up) {
  Canvas strip = demo::ButtonStrip(24, 24, Face);
  for (int i = 0; i < 4; ++i) {
    const int x = i * 24 + (i == 2 ? 1 : 0), y = i == 2 ? 1 : 0;
    const Rgb ink = i == 3 ? Rgb{150, 150, 150} : Rgb{240, 240, 230};
    if (up) {
      strip.Polygon({x + 12, y + 6, x + 19, y + 16, x + 5, y + 16}, ink);
    } else {
      strip.Polygon({x + 5, y + 8, x + 19, y + 8, x + 12, y + 18}, ink);
    }
  }
  return strip;
}

// Four 24x32 cells: a grip of three ridges.
Canvas Thumb() {
  Canvas strip = demo::ButtonStrip(24, 32, demo::Lighter(Face, 20));
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) strip.Line(i * 24 + 6, 11 + k * 5, i * 24 + 17, 11 + k * 5, 1, Rgb{50, 58, 70});
  }
  return strip;
}

}  // namespace

DEMO_ASSET(scroll_buttons) {
  out.Picture(demo::Graph, "ScBtn_UP.png", Arrows(true));
  out.Picture(demo::Graph, "ScBtn_DW.png", Arrows(false));
  out.Picture(demo::Graph, "ScBtn_Slider.png", Thumb());
}
