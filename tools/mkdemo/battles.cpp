// The battle dialog's pictures and sounds: the panel with its two sides, the roll of event lines,
// the attack and hit markers, the OK button, and the four battle sound effects (hits and a blast).
#include <cmath>
#include <cstdint>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Noise;
using demo::Rgb;

constexpr Rgb Ink{226, 220, 200};
constexpr Rgb Key{0, 255, 0};  // the markers are colour-keyed on pure green
constexpr Rgb OwnSide{58, 74, 104}, OtherSide{104, 58, 54};

// 800 x 410: the player's side above, the other side below (tags at x 20-268), the roll's frame on
// the right (306, 36, 320 x 320), the counter at the top right and room for OK at (200, 371).
Canvas CombatPanel() {
  Canvas c(800, 410);
  c.VGradient(0, 0, 800, 410, Rgb{46, 48, 54}, Rgb{20, 21, 26});
  c.Bevel(0, 0, 800, 410, 3, Rgb{140, 136, 120}, Rgb{6, 6, 8});
  c.Rect(10, 30, 276, 170, demo::Darker(OwnSide, 10));
  c.Rect(10, 200, 276, 170, demo::Darker(OtherSide, 10));
  c.Label(14, 10, "戦闘", 18, Ink);
  c.Label(190, 152, "自軍", 14, Ink);
  c.Label(190, 322, "敵軍", 14, Ink);
  c.Frame(302, 32, 328, 328, 2, Rgb{150, 140, 110});
  c.Rect(420, 2, 76, 24, Rgb{30, 30, 36});
  c.Grain(2, 21);
  return c;
}

// The roll: plain paper for 20 lines of 16 pixels.
Canvas RollPaper() {
  Canvas c(320, 320, Rgb{232, 226, 206});
  c.Grain(3, 5);
  return c;
}

// A marker on the key colour: a red arrowhead for an attack, a yellow burst for a
// hit.
Canvas AttackMarker() {
  Canvas c(24, 20, Key);
  c.Polygon({0, 10, 14, 0, 14, 6, 24, 6, 24, 14, 14, 14, 14, 20}, Rgb{220, 40, 30});
  return c;
}

Canvas HitMarker() {
  Canvas c(80, 52, Key);
  c.Ring(40, 26, 22, 4, Rgb{250, 210, 40});
  c.Line(12, 4, 68, 48, 3, Rgb{250, 160, 30});
  c.Line(68, 4, 12, 48, 3, Rgb{250, 160, 30});
  return c;
}

}  // namespace

DEMO_ASSET(battles) {
  using demo::Graph;
  out.Picture(Graph, "Dlg_Combat.jpg", CombatPanel());
  out.Picture(Graph, "DlPnl_RollMsg.png", RollPaper());
  out.Picture(Graph, "Lb_ATK.png", AttackMarker());
  out.Picture(Graph, "lb_Bkdn.png", HitMarker());
  out.Picture(Graph, "Btn_CmbOK.jpg", demo::ButtonStrip(100, 30, Rgb{150, 126, 70}, "OK"));
  // 120: a blast (a unit destroyed); 121: a gun; 122: a rattle (infantry, anti-air); 123: a boom.
  out.Bytes(demo::Sound, "SE120.wav", demo::SynthWave(0.8, [](double t) {
              return 0.8 * Noise(t) * std::exp(-t * 5) + 0.3 * std::sin(2 * M_PI * 50 * t) * std::exp(-t * 4);
            }));
  out.Bytes(demo::Sound, "SE121.wav", demo::SynthWave(0.3, [](double t) { return 0.7 * Noise(t) * std::exp(-t * 18); }));
  out.Bytes(demo::Sound, "SE122.wav", demo::SynthWave(0.4, [](double t) {
              return 0.6 * Noise(t) * std::exp(-std::fmod(t, 0.08) * 60);
            }));
  out.Bytes(demo::Sound, "SE123.wav", demo::SynthWave(0.5, [](double t) {
              return 0.7 * std::sin(2 * M_PI * (90 - 60 * t) * t) * std::exp(-t * 7) + 0.3 * Noise(t) * std::exp(-t * 25);
            }));
}
