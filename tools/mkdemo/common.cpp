// Pictures and sounds that many screens share.
#include <cmath>
#include <cstdint>

#include "tools/mkdemo/demo.h"

namespace {

// The click of every button: a short two-tone tick.
std::vector<uint8_t> ClickWave() {
  return demo::SynthWave(0.04, [](double t) {
    return std::sin(2 * M_PI * 1800 * t) * std::exp(-t * 150) * 0.5 + std::sin(2 * M_PI * 600 * t) * std::exp(-t * 80) * 0.3;
  });
}

}  // namespace

DEMO_ASSET(common) {
  // The dimmer laid at alpha 128 under every dialog.
  out.Picture(demo::Graph, "pic00000.jpg", demo::Canvas(800, 600));
  // The click of every button.
  out.Bytes(demo::Sound, "SE102.wav", ClickWave());
}

// Story backgrounds ("pic" + five digits + ".jpg") live in Graph2.
DEMO_ASSET(story_backgrounds) {
  demo::Canvas sky = demo::EveningHill();
  sky.Grain(4, 7);
  out.Picture(demo::Graph2, "pic00001.jpg", sky);
}

namespace demo {

Canvas EveningHill() {
  Canvas sky(800, 600);
  sky.VGradient(0, 0, 800, 380, Rgb{70, 110, 170}, Rgb{225, 200, 160});
  sky.Disc(610, 150, 46, Rgb{255, 240, 200});
  sky.VGradient(0, 380, 800, 220, Rgb{80, 100, 60}, Rgb{40, 55, 35});
  sky.Polygon({0, 420, 160, 350, 330, 400, 520, 330, 800, 410, 800, 600, 0, 600}, Rgb{60, 80, 50});
  sky.Polygon({0, 500, 250, 450, 500, 490, 800, 440, 800, 600, 0, 600}, Rgb{45, 62, 38});
  return sky;
}

}  // namespace demo
