// The music ("BGM01.ogg" to "BGM04.ogg") and the voices of the demo story, synthesized and encoded
// as Ogg Vorbis, 44100 Hz stereo. BGM01 (title) and BGM02 (strategy map) carry an "ALPHAOGG" loop
// header: an intro, then a body that loops seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ogg_encode.h"
#include "tools/mkdemo/demo.h"

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

enum Timbre { Soft, Pluck, Bass, Pad, Brass, Bell };

// A stereo mix being written, in floating point.
struct Track {
  explicit Track(double seconds) : frames(size_t(seconds * Rate)), l(frames, 0.0), r(frames, 0.0) {}
  size_t frames;
  std::vector<double> l, r;

  // One note: frequency, start and length in seconds, loudness, pan -1..1. The note's release ends
  // inside its length, so nothing rings across a bar line (loop points stay clean).
  void Note(double freq, double start, double length, double amp, Timbre t, double pan = 0) {
    size_t a = size_t(start * Rate), n = size_t(length * Rate);
    double gl = amp * std::sqrt((1 - pan) / 2), gr = amp * std::sqrt((1 + pan) / 2);
    double attack = t == Pad ? 0.25 : (t == Pluck || t == Bell ? 0.004 : 0.02);
    double release = std::min(t == Pad ? 0.4 : 0.08, length / 3);
    for (size_t i = 0; i < n && a + i < frames; ++i) {
      double s = double(i) / Rate, left = length - s;
      double env = std::min(1.0, s / attack) * std::min(1.0, left / release);
      double w = 2 * Pi * freq * s, v = 0;
      switch (t) {
        case Soft: v = std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w); break;
        case Pluck:
          v = (std::sin(w) + 0.5 * std::sin(2 * w) * std::exp(-s * 6) + 0.3 * std::sin(3 * w) * std::exp(-s * 9));
          env *= std::exp(-s * 3.5);
          break;
        case Bass: v = std::sin(w) + 0.35 * std::sin(2 * w) + 0.15 * std::sin(3 * w); break;
        case Pad:
          v = 0.5 * (std::sin(w * 1.003) + std::sin(w * 0.997)) + 0.2 * std::sin(2 * w) + 0.1 * std::sin(3.01 * w);
          break;
        case Brass:
          for (int h = 1; h <= 6; ++h) v += std::sin(h * w) / h * (h == 1 ? 1 : std::min(1.0, s * 12));
          v *= 0.7;
          break;
        case Bell:
          v = std::sin(w) + 0.4 * std::sin(2.76 * w) * std::exp(-s * 4) + 0.2 * std::sin(5.4 * w) * std::exp(-s * 7);
          env *= std::exp(-s * 2.2);
          break;
      }
      l[a + i] += gl * env * v;
      r[a + i] += gr * env * v;
    }
  }

  std::vector<int16_t> Pcm(double peak = 0.8) const {
    double m = 1e-9;
    for (size_t i = 0; i < frames; ++i) m = std::max({m, std::abs(l[i]), std::abs(r[i])});
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
      out[2 * i] = int16_t(std::lround(l[i] / m * peak * 32767));
      out[2 * i + 1] = int16_t(std::lround(r[i] / m * peak * 32767));
    }
    return out;
  }
};

// Equal temperament, MIDI note numbers (69 = A 440 Hz).
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct LoopPoint {
  float jumpTo, loopAt;
  int32_t count;
};

std::vector<uint8_t> Encode(const Track& t, const std::string& title, const std::vector<LoopPoint>& loops = {}) {
  std::vector<int16_t> pcm = t.Pcm();
  std::vector<uint8_t> ogg;
  if (!platform::EncodeOggVorbis(pcm.data(), t.frames, 2, Rate, 0.3f, ogg, {"TITLE=" + title, "ARTIST=Vortan demo"}))
    throw std::runtime_error("the Ogg Vorbis encoder refused " + title);
  if (loops.empty()) return ogg;
  std::vector<uint8_t> out(200 + ogg.size(), 0);
  std::memcpy(out.data(), "ALPHAOGG", 8);
  for (size_t i = 0; i < loops.size() && i < 16; ++i) {
    std::memcpy(out.data() + 8 + 12 * i, &loops[i].jumpTo, 4);
    std::memcpy(out.data() + 12 + 12 * i, &loops[i].loopAt, 4);
    std::memcpy(out.data() + 16 + 12 * i, &loops[i].count, 4);
  }
  std::memcpy(out.data() + 200, ogg.data(), ogg.size());
  return out;
}

// Chords as (root, third, fifth) offsets over a key; one chord a bar.
struct Chord {
  int root;
  bool minor;
};

// BGM01, the title: a calm arpeggio in D major over a pad, 72 bpm; a two-bar intro, then an
// eight-bar body that loops.
Track Title() {
  const double beat = 60.0 / 72, bar = 4 * beat;
  const Chord body[8] = {{62, false}, {57, false}, {59, true}, {54, true}, {55, false}, {50, false}, {55, false}, {57, false}};
  Track t(10 * bar + 0.1);  // a little past the loop point, so the jump comes before the end
  for (int b = 0; b < 10; ++b) {
    Chord c = b < 2 ? Chord{62, false} : body[b - 2];
    double at = b * bar;
    int third = c.minor ? 3 : 4;
    for (int n : {0, third, 7}) t.Note(Hz(c.root + n - 12), at, bar, 0.18, Pad, (n - 3) / 10.0);
    const int arp[8] = {0, 7, 12, third + 12, 19, third + 12, 12, 7};
    for (int i = 0; i < 8; ++i) t.Note(Hz(c.root + arp[i]), at + i * beat / 2, beat / 2 * 1.6 > bar - i * beat / 2 ? bar - i * beat / 2 : beat * 0.8, 0.22, Pluck, i % 2 ? 0.4 : -0.4);
    t.Note(Hz(c.root - 24), at, bar, 0.3, Bass);
    if (b >= 2 && b % 2 == 0) {  // a slow melody over every other bar
      const int mel[4] = {19, 16, 14, 12};
      for (int i = 0; i < 4; ++i) t.Note(Hz(c.root + mel[i]), at + i * 2 * beat, 2 * beat, 0.16, Soft, 0.1);
    }
  }
  return t;
}

// BGM02, the strategy map: a steady march in C major, 100 bpm, brass over a walking bass; a one-bar
// drum-less fanfare, then eight bars that loop.
Track StrategyMap() {
  const double beat = 60.0 / 100, bar = 4 * beat;
  const Chord body[8] = {{60, false}, {65, false}, {67, false}, {60, false}, {57, true}, {62, true}, {67, false}, {60, false}};
  Track t(9 * bar + 0.1);
  for (int i = 0; i < 4; ++i) t.Note(Hz(67 + (i == 3 ? 5 : 0)), i * beat, beat * 0.9, 0.3, Brass);
  for (int b = 1; b < 9; ++b) {
    Chord c = body[b - 1];
    double at = b * bar;
    int third = c.minor ? 3 : 4;
    for (int i = 0; i < 4; ++i) {
      const int walk[4] = {0, 7, 12, 7};
      t.Note(Hz(c.root - 24 + walk[i]), at + i * beat, beat * 0.85, 0.3, Bass);
      for (int n : {third, 7}) t.Note(Hz(c.root + n), at + i * beat + beat / 2, beat * 0.4, 0.1, Pluck, n == 7 ? 0.5 : -0.5);
    }
    const int tune[8][4] = {{12, 16, 19, 16}, {12, 9, 12, 16}, {14, 11, 7, 11}, {12, 12, 7, 4},
                            {12, 15, 19, 15}, {14, 17, 14, 9}, {11, 14, 19, 17}, {16, 14, 12, 12}};
    for (int i = 0; i < 4; ++i) t.Note(Hz(c.root + tune[b - 1][i] - 12 + (c.root < 60 ? 12 : 0)), at + i * beat, beat * 0.95, 0.24, Brass, -0.15);
  }
  return t;
}

// BGM03, the Faction phase and battles: A minor, 132 bpm, driving eighth-note bass and a restless
// lead.
Track Battle() {
  const double beat = 60.0 / 132, bar = 4 * beat;
  const Chord prog[8] = {{57, true}, {53, false}, {55, false}, {52, true}, {57, true}, {53, false}, {50, true}, {52, false}};
  Track t(8 * bar);
  for (int b = 0; b < 8; ++b) {
    Chord c = prog[b];
    double at = b * bar;
    for (int i = 0; i < 8; ++i) t.Note(Hz(c.root - 24 + (i % 4 == 3 ? 12 : 0)), at + i * beat / 2, beat / 2 * 0.8, 0.32, Bass);
    int third = c.minor ? 3 : 4;
    for (int n : {0, third, 7}) t.Note(Hz(c.root + n), at, bar * 0.98, 0.08, Pad, (n - 3) / 8.0);
    const int lead[8] = {12, 15, 19, 17, 15, 12, 14, 11};
    for (int i = 0; i < 8; ++i)
      if ((i + b) % 3 != 2) t.Note(Hz(c.root + lead[(i + b) % 8] - (c.minor ? 0 : 1)), at + i * beat / 2, beat / 2 * 0.9, 0.18, Brass, 0.2);
    t.Note(Hz(c.root + 24), at, beat * 1.5, 0.12, Bell, -0.3);
  }
  return t;
}

// BGM04, the story: a gentle waltz in F major, 84 bpm, bells over a pad.
Track Story() {
  const double beat = 60.0 / 84, bar = 3 * beat;
  const Chord prog[8] = {{65, false}, {62, true}, {70, false}, {60, false}, {65, false}, {69, true}, {70, false}, {60, false}};
  Track t(8 * bar);
  for (int b = 0; b < 8; ++b) {
    Chord c = prog[b];
    double at = b * bar;
    int third = c.minor ? 3 : 4;
    t.Note(Hz(c.root - 24), at, beat * 0.95, 0.25, Bass);
    for (int i = 1; i < 3; ++i)
      for (int n : {third, 7}) t.Note(Hz(c.root + n - 12), at + i * beat, beat * 0.8, 0.07, Soft, n == 7 ? 0.4 : -0.4);
    for (int n : {0, third, 7}) t.Note(Hz(c.root + n), at, bar * 0.98, 0.07, Pad);
    const int mel[8][3] = {{12, 16, 19}, {17, 14, 12}, {14, 10, 14}, {16, 19, 16},
                           {12, 16, 19}, {19, 15, 12}, {14, 17, 14}, {16, 12, 7}};
    for (int i = 0; i < 3; ++i) t.Note(Hz(c.root + mel[b][i] - (c.root > 66 ? 12 : 0)), at + i * beat, beat * 0.98, 0.2, Bell, 0.1);
  }
  return t;
}

// A spoken-sounding phrase: a buzzing voice source through two moving formants, in syllables of
// falling pitch. Not words: a stand-in that has the rhythm of speech.
std::vector<uint8_t> Voice(int syllables, double pitch, uint32_t seed, const std::string& title) {
  const double syl = 0.2;
  Track t(syllables * syl + 0.3);
  uint32_t x = seed;
  auto rnd = [&x] {
    x = x * 1664525u + 1013904223u;
    return double(x >> 8) / double(1 << 24);
  };
  const double formants[5][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {570, 840}};  // a i u e o
  double phase = 0;
  for (int k = 0; k < syllables; ++k) {
    const double* f = formants[int(rnd() * 5) % 5];
    double start = 0.15 + k * syl, len = syl * (0.7 + 0.25 * rnd());
    double p0 = pitch * (1.1 - 0.25 * k / syllables);
    size_t a = size_t(start * Rate), n = size_t(len * Rate);
    for (size_t i = 0; i < n && a + i < t.frames; ++i) {
      double s = double(i) / Rate;
      double env = std::min(1.0, s / 0.02) * std::min(1.0, (len - s) / 0.04);
      double f0 = p0 * (1 - 0.08 * s / len);
      phase += 2 * Pi * f0 / Rate;
      double v = 0;
      for (int h = 1; h * f0 < 4000; ++h) {
        double hf = h * f0;
        double g = 1.0 / (1 + std::pow((hf - f[0]) / 90, 2)) + 0.6 / (1 + std::pow((hf - f[1]) / 120, 2));
        v += g * std::sin(h * phase) / std::sqrt(h);
      }
      t.l[a + i] += env * v;
      t.r[a + i] += env * v;
    }
  }
  return Encode(t, title);
}

}  // namespace

DEMO_ASSET(music) {
  {
    Track t = Title();
    const float bar = float(4 * 60.0 / 72);
    out.Bytes(demo::Sound, "BGM01.ogg", Encode(t, "Vortan title", {{2 * bar, 10 * bar, -1}}));
  }
  {
    Track t = StrategyMap();
    const float bar = float(4 * 60.0 / 100);
    out.Bytes(demo::Sound, "BGM02.ogg", Encode(t, "Vortan strategy map", {{1 * bar, 9 * bar, -1}}));
  }
  out.Bytes(demo::Sound, "BGM03.ogg", Encode(Battle(), "Vortan battle"));
  out.Bytes(demo::Sound, "BGM04.ogg", Encode(Story(), "Vortan story"));
}

DEMO_ASSET(voices) {
  out.Bytes(demo::Sound, "v_demo001.ogg", Voice(14, 150, 1, "v_demo001"));
  out.Bytes(demo::Sound, "v_demo002.ogg", Voice(10, 220, 2, "v_demo002"));
  out.Bytes(demo::Sound, "v_demo003.ogg", Voice(8, 120, 3, "v_demo003"));
}
