// Pictures and sounds that many screens share.
#include <cmath>
#include <cstdint>

#include "tools/mkdemo/demo.h"

namespace {

// A mono click as 44100 Hz stereo 16-bit PCM in a RIFF WAVE file.
std::vector<uint8_t> ClickWave() {
  const int rate = 44100, frames = rate * 40 / 1000;
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    double t = double(i) / rate;
    double v = std::sin(2 * M_PI * 1800 * t) * std::exp(-t * 150) * 0.5 + std::sin(2 * M_PI * 600 * t) * std::exp(-t * 80) * 0.3;
    auto s = static_cast<int16_t>(std::lround(v * 32767));
    samples.push_back(s);
    samples.push_back(s);
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> w;
  auto put = [&w](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);
  put(rate, 4);
  put(rate * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  return w;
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
  demo::Canvas sky(800, 600);
  sky.VGradient(0, 0, 800, 380, demo::Rgb{70, 110, 170}, demo::Rgb{225, 200, 160});
  sky.Disc(610, 150, 46, demo::Rgb{255, 240, 200});
  sky.VGradient(0, 380, 800, 220, demo::Rgb{80, 100, 60}, demo::Rgb{40, 55, 35});
  sky.Polygon({0, 420, 160, 350, 330, 400, 520, 330, 800, 410, 800, 600, 0, 600}, demo::Rgb{60, 80, 50});
  sky.Polygon({0, 500, 250, 450, 500, 490, 800, 440, 800, 600, 0, 600}, demo::Rgb{45, 62, 38});
  sky.Grain(4, 7);
  out.Picture(demo::Graph2, "pic00001.jpg", sky);
}
