// The sound effects the screens and scripts play ("SE" + three digits + ".wav"), synthesized: short
// tones, sweeps and noise bursts, each recognisably different. SE102 (the button click) is in common.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Noise;
using demo::SynthWave;

double Tone(double hz, double t) { return std::sin(2 * M_PI * hz * t); }

// A sweep from a to b Hz over d seconds (the phase is the integral of the frequency).
double Sweep(double a, double b, double d, double t) {
  const double k = (b - a) / d;
  return std::sin(2 * M_PI * (a * t + k * t * t / 2));
}


}  // namespace

DEMO_ASSET(effects) {
  // 105: a two-note chime (story scenes).
  out.Bytes(demo::Sound, "SE105.wav", SynthWave(0.6, [](double t) {
              return 0.45 * Tone(880, t) * std::exp(-t * 6) + 0.35 * Tone(1320, t) * std::exp(-t * 8) * (t > 0.08);
            }));
  // 107: a soft swish (a gallery page).
  out.Bytes(demo::Sound, "SE107.wav", SynthWave(0.18, [](double t) {
              return 0.5 * Noise(t) * std::sin(M_PI * t / 0.18) * (0.4 + 0.6 * Tone(3, t));
            }));
  // 110: a rising blip (a panel opens).
  out.Bytes(demo::Sound, "SE110.wav", SynthWave(0.14, [](double t) { return 0.5 * Sweep(400, 900, 0.14, t) * std::exp(-t * 10); }));
  // 111: a coin (the debug money key).
  out.Bytes(demo::Sound, "SE111.wav", SynthWave(0.35, [](double t) {
              return 0.45 * (t < 0.07 ? Tone(988, t) : Tone(1319, t) * std::exp(-(t - 0.07) * 9));
            }));
  // 114: a low thud.
  out.Bytes(demo::Sound, "SE114.wav", SynthWave(0.3, [](double t) {
              return 0.8 * Sweep(160, 60, 0.3, t) * std::exp(-t * 14) + 0.2 * Noise(t) * std::exp(-t * 60);
            }));
  // 124: a short rising triad (good news).
  out.Bytes(demo::Sound, "SE124.wav", SynthWave(0.7, [](double t) {
              const double notes[] = {523.25, 659.25, 783.99};
              double v = 0;
              for (int i = 0; i < 3; ++i) {
                const double s = t - 0.12 * i;
                if (s > 0) v += 0.3 * Tone(notes[i], s) * std::exp(-s * 4);
              }
              return v;
            }));
  // 901: a falling blip (back).
  out.Bytes(demo::Sound, "SE901.wav", SynthWave(0.14, [](double t) { return 0.5 * Sweep(900, 400, 0.14, t) * std::exp(-t * 10); }));
  // 904: a double tick.
  out.Bytes(demo::Sound, "SE904.wav", SynthWave(0.16, [](double t) {
              const double s = t < 0.07 ? t : t - 0.08;
              return s < 0 ? 0.0 : 0.6 * Tone(1500, s) * std::exp(-s * 90);
            }));
}
