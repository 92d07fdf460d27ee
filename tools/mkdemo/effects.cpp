// The sound effects the screens and scripts play ("SE" + three digits + ".wav"), synthesized: short
// tones, sweeps and noise bursts, each recognisably different. SE102 (the button click) is in common.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/mkdemo/demo.h"

namespace {

constexpr int Rate = 44100;

// A RIFF WAVE file of 44100 Hz stereo 16-bit PCM from a mono signal f(t) in -1..1.
std::vector<uint8_t> Wave(double seconds, const std::function<double(double)>& f) {
  const int frames = static_cast<int>(seconds * Rate);
  const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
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
  put(1, 2);
  put(2, 2);
  put(Rate, 4);
  put(Rate * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / Rate;
    // A few milliseconds of fade at both ends keep the edges from clicking.
    const double edge = std::min({1.0, t / 0.003, (seconds - t) / 0.005});
    const double v = std::clamp(f(t) * edge, -1.0, 1.0);
    const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 30000)));
    put(s, 2);
    put(s, 2);
  }
  return w;
}

double Tone(double hz, double t) { return std::sin(2 * M_PI * hz * t); }

// A sweep from a to b Hz over d seconds (the phase is the integral of the frequency).
double Sweep(double a, double b, double d, double t) {
  const double k = (b - a) / d;
  return std::sin(2 * M_PI * (a * t + k * t * t / 2));
}

// Deterministic white noise.
double Noise(double t) {
  uint32_t x = static_cast<uint32_t>(t * Rate) * 2654435761u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (x & 0xFFFF) / 32767.5 - 1.0;
}

}  // namespace

DEMO_ASSET(effects) {
  // 105: a two-note chime (story scenes).
  out.Bytes(demo::Sound, "SE105.wav", Wave(0.6, [](double t) {
              return 0.45 * Tone(880, t) * std::exp(-t * 6) + 0.35 * Tone(1320, t) * std::exp(-t * 8) * (t > 0.08);
            }));
  // 107: a soft swish (a gallery page).
  out.Bytes(demo::Sound, "SE107.wav", Wave(0.18, [](double t) {
              return 0.5 * Noise(t) * std::sin(M_PI * t / 0.18) * (0.4 + 0.6 * Tone(3, t));
            }));
  // 110: a rising blip (a panel opens).
  out.Bytes(demo::Sound, "SE110.wav", Wave(0.14, [](double t) { return 0.5 * Sweep(400, 900, 0.14, t) * std::exp(-t * 10); }));
  // 111: a coin (the debug money key).
  out.Bytes(demo::Sound, "SE111.wav", Wave(0.35, [](double t) {
              return 0.45 * (t < 0.07 ? Tone(988, t) : Tone(1319, t) * std::exp(-(t - 0.07) * 9));
            }));
  // 114: a low thud.
  out.Bytes(demo::Sound, "SE114.wav", Wave(0.3, [](double t) {
              return 0.8 * Sweep(160, 60, 0.3, t) * std::exp(-t * 14) + 0.2 * Noise(t) * std::exp(-t * 60);
            }));
  // 124: a short rising triad (good news).
  out.Bytes(demo::Sound, "SE124.wav", Wave(0.7, [](double t) {
              const double notes[] = {523.25, 659.25, 783.99};
              double v = 0;
              for (int i = 0; i < 3; ++i) {
                const double s = t - 0.12 * i;
                if (s > 0) v += 0.3 * Tone(notes[i], s) * std::exp(-s * 4);
              }
              return v;
            }));
  // 901: a falling blip (back).
  out.Bytes(demo::Sound, "SE901.wav", Wave(0.14, [](double t) { return 0.5 * Sweep(900, 400, 0.14, t) * std::exp(-t * 10); }));
  // 904: a double tick.
  out.Bytes(demo::Sound, "SE904.wav", Wave(0.16, [](double t) {
              const double s = t < 0.07 ? t : t - 0.08;
              return s < 0 ? 0.0 : 0.6 * Tone(1500, s) * std::exp(-s * 90);
            }));
}
