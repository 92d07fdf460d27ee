// The icons the strategy screen's panels name from the demo world's data: a facility icon per
// facility type ("Ic_B" + type), a flag per camp ("IC_N" + camp) and per arms nation ("Ic_NM" +
// nation), a four-cell icon and an illustration per arms picture ("IC_A", "Il_A"), and the sheet of
// camp names "Campname_s.jpg" (30 rows).
#include <set>
#include <string>

#include "tools/mkdemo/demo.h"
#include "tools/mkdemo/world_data.h"

namespace {

using demo::Canvas;
using demo::Rgb;
namespace w = demo::world;

constexpr Rgb Key{0, 255, 0};
// The facility panel's colour under the icons: their rounded edges blend into it, not into the key.
constexpr Rgb InstGround{60, 67, 78};

// A steady colour per name, never pure green.
Rgb ColourOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  Rgb c{static_cast<uint8_t>(70 + h % 150), static_cast<uint8_t>(70 + (h >> 8) % 120), static_cast<uint8_t>(70 + (h >> 16) % 150)};
  return c;
}

// The first character (one or two bytes) of a CP932 name.
std::string FirstChar(const std::string& s) {
  if (s.empty()) return "?";
  const auto b = static_cast<unsigned char>(s[0]);
  const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return s.substr(0, lead && s.size() > 1 ? 2 : 1);
}

// A facility icon: four 40 x 40 cells on transparent green (keyed or masked), a plate with the type's
// first character.
Canvas FacilityIcon(const std::string& type) {
  Canvas c(160, 40, InstGround);
  const Rgb base = type == "-1" ? Rgb{70, 70, 70} : ColourOf(type);
  for (int look = 0; look < 4; ++look) {
    const Rgb face = look == 1 ? demo::Lighter(base, 40) : look == 2 ? demo::Darker(base, 40) : look == 3 ? Rgb{96, 96, 96} : base;
    c.RoundRect(look * 40 + 2, 2, 36, 36, 6, face);
    if (type != "-1") c.Label(look * 40 + 20, 20, FirstChar(type), 20, Rgb{246, 242, 226}, Canvas::Centred);
  }
  demo::KeyGround(c, InstGround, Key);
  return c;
}

// A flag: two bands in the camp's colours and its first character; cells copies side by side (the
// header panel draws the first of four cells).
Canvas Flag(const std::string& name, Rgb colour, int wdt, int hgt, int cells = 1) {
  Canvas c(wdt * cells, hgt, colour);
  for (int i = 0; i < cells; ++i) {
    const int x0 = i * wdt;
    c.Rect(x0, hgt / 2, wdt, hgt - hgt / 2, demo::Darker(colour, 50));
    c.Frame(x0, 0, wdt, hgt, 1, Rgb{20, 20, 20});
    c.Label(x0 + wdt / 2, hgt / 2, FirstChar(name), hgt * 2 / 3, Rgb{250, 250, 246}, Canvas::Centred);
  }
  return c;
}

// A silhouette of the arms kind the picture name tells, in a 40 x 40 cell at x0.
void Silhouette(Canvas& c, int x0, const std::string& picture, Rgb ink) {
  auto has = [&](const char* word) { return picture.find(word) != std::string::npos; };
  if (has("fighter") || has("attack") || has("bomber") || has("jet")) {
    const int span = has("bomber") ? 16 : 13;
    c.Line(x0 + 8, 16, x0 + 32, 16, 3, ink);                                            // fuselage
    c.Polygon({x0 + 18, 15, x0 + 22, 15, x0 + 20 + 3, 16 + span, x0 + 17, 16 + span}, ink);  // wing
    c.Polygon({x0 + 18, 17, x0 + 22, 17, x0 + 23, 16 - span, x0 + 17, 16 - span}, ink);
    c.Polygon({x0 + 8, 10, x0 + 11, 10, x0 + 11, 22, x0 + 8, 22}, ink);                 // tail
  } else if (has("missile") || has("rocket")) {
    c.Polygon({x0 + 6, 18, x0 + 28, 14, x0 + 35, 16, x0 + 28, 18, x0 + 6, 20}, ink);
    c.Polygon({x0 + 6, 12, x0 + 11, 16, x0 + 6, 24}, ink);
  } else if (has("ship") || has("destroyer") || has("carrier") || has("submarine") || has("transport") || has("cruiser")) {
    const bool sub = has("submarine");
    c.Polygon({x0 + 3, 20, x0 + 37, 20, x0 + 32, 27, x0 + 8, 27}, ink);                 // hull
    if (sub) {
      c.Rect(x0 + 17, 15, 6, 5, ink);
    } else if (has("carrier")) {
      c.Rect(x0 + 3, 17, 34, 3, ink);
      c.Rect(x0 + 26, 12, 4, 5, ink);
    } else {
      c.Rect(x0 + 14, 14, 12, 6, ink);
      c.Rect(x0 + 18, 9, 4, 5, ink);
    }
  } else if (has("inf")) {
    for (int i = 0; i < 3; ++i) {
      const int x = x0 + 10 + 10 * i;
      c.Disc(x, 12, 3, ink);
      c.Rect(x - 3, 16, 6, 11, ink);
    }
  } else {
    // Tracked and towed arms: a hull, a turret (or a carriage) and a barrel.
    c.RoundRect(x0 + 6, 20, 28, 7, 3, ink);
    c.Rect(x0 + 13, 14, 12, 6, ink);
    c.Line(x0 + 24, has("aa") ? 15 : 16, x0 + 36, has("aa") ? 6 : 14, 2, ink);
  }
}

// An arms icon: four opaque 40 x 40 cells (the unit card copies the first 40 x 40 pixels, and the
// dialogs draw the cells without a key) with a silhouette and the picture's name.
Canvas ArmsIcon(const std::string& picture) {
  Canvas c(160, 40);
  const Rgb base = ColourOf(picture);
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * 40;
    const Rgb face = look == 1 ? demo::Lighter(base, 40) : look == 2 ? demo::Darker(base, 40) : look == 3 ? Rgb{96, 96, 96} : base;
    c.VGradient(x0, 0, 40, 40, demo::Lighter(face, 30), demo::Darker(face, 30));
    c.Frame(x0, 0, 40, 40, 1, demo::Darker(face, 70));
    Silhouette(c, x0, picture, demo::Darker(face, 80));
    c.Label(x0 + 20, 34, picture.substr(0, 7), 9, Rgb{250, 250, 240}, Canvas::Centred);
  }
  return c;
}

// An illustration, 128 x 128: sky or sea behind a dark silhouette of the arms' kind (aircraft for
// the air, a ship for the sea, a soldier for infantry, else an armoured vehicle).
Canvas Illustration(const w::ArmRow& arms) {
  Canvas c(128, 128);
  const Rgb base = ColourOf(arms.picture);
  const Rgb shape = demo::Darker(base, 110);
  if (arms.domain == "空") {
    c.VGradient(0, 0, 128, 128, Rgb{150, 180, 210}, Rgb{210, 222, 232});
    c.Polygon({14, 64, 100, 58, 118, 64, 100, 70}, shape);   // fuselage
    c.Polygon({54, 60, 76, 60, 62, 22, 52, 22}, shape);      // wing
    c.Polygon({54, 68, 76, 68, 62, 106, 52, 106}, shape);
    c.Polygon({16, 64, 28, 62, 22, 46, 14, 46}, shape);      // tail
  } else if (arms.domain == "海") {
    c.VGradient(0, 0, 128, 80, Rgb{170, 190, 206}, Rgb{210, 218, 224});
    c.VGradient(0, 80, 128, 48, Rgb{50, 80, 110}, Rgb{30, 50, 80});
    c.Polygon({6, 70, 122, 70, 110, 88, 16, 88}, shape);     // hull
    c.Rect(44, 52, 30, 18, shape);                           // bridge
    c.Rect(56, 36, 6, 16, shape);                            // mast
    c.Line(74, 62, 100, 58, 3, shape);                       // gun
  } else if (arms.type == "兵") {
    c.VGradient(0, 0, 128, 128, Rgb{180, 190, 170}, Rgb{120, 110, 80});
    for (int i = 0; i < 3; ++i) {
      const int x = 30 + 34 * i;
      c.Disc(x, 40, 9, shape);                               // head
      c.Polygon({x - 12, 52, x + 12, 52, x + 9, 92, x - 9, 92}, shape);
      c.Rect(x - 9, 92, 7, 22, shape);
      c.Rect(x + 2, 92, 7, 22, shape);
      c.Line(x + 10, 56, x + 22, 28, 3, shape);              // rifle
    }
  } else {
    c.VGradient(0, 0, 128, 128, Rgb{190, 196, 180}, Rgb{130, 120, 90});
    c.RoundRect(14, 74, 100, 26, 10, shape);                 // tracks
    c.Polygon({20, 74, 108, 74, 98, 58, 30, 58}, shape);     // hull
    c.RoundRect(44, 42, 40, 18, 6, shape);                   // turret
    c.Line(84, 50, 120, 46, 4, shape);                       // gun
  }
  c.Label(64, 118, arms.picture, 12, Rgb{250, 250, 240}, Canvas::Centred);
  c.Grain(3, 21);
  return c;
}

}  // namespace

DEMO_ASSET(strategy_icons) {
  const w::WorldMap& map = w::DemoWorldMap();
  const w::WorldData& data = w::DemoWorldData();
  for (const w::InstType& t : data.instTypes) {
    // The vacant site's icon is the screen's own (it is loaded before any area is shown).
    if (t.name != "空き地") out.Picture(demo::Graph, "Ic_B" + t.name + ".png", FacilityIcon(t.name), demo::WithMask);
  }
  // The card draws a row at (44, 2), its lower rows under the black strength text: pale rows.
  Canvas names(120, 16 * 30, Rgb{226, 222, 206});
  for (int c = 0; c < w::CampTotal; ++c) {
    const w::CampGeometry& camp = map.camps[static_cast<size_t>(c)];
    const Rgb colour{camp.r, camp.g, camp.b};
    out.Picture(demo::Graph, "IC_N" + camp.name + ".png", Flag(camp.name, colour, 60, 40, 4));
    if (c < 30) {
      names.Rect(0, 16 * c, 120, 11, demo::Darker(colour, 20));
      names.Label(2, 16 * c, camp.name, 11, Rgb{250, 250, 246});
    }
  }
  out.Picture(demo::Graph, "Campname_s.jpg", names);
  std::set<std::string> nations;
  for (const w::ArmRow& a : data.arms) nations.insert(a.nation);
  for (const std::string& n : nations) out.Picture(demo::Graph, "Ic_NM" + n + ".png", Flag(n, ColourOf(n), 24, 16));
  std::set<std::string> drawn;
  for (const w::ArmRow& a : data.arms) {
    if (!drawn.insert(a.picture).second) continue;
    out.Picture(demo::Graph, "IC_A" + a.picture + ".png", ArmsIcon(a.picture), demo::WithMask);
    out.Picture(demo::Graph, "Il_A" + a.picture + ".jpg", Illustration(a));
  }
}
