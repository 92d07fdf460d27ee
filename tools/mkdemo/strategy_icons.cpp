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

// A facility icon: four 40 x 40 cells on green, a plate with the type's first character.
Canvas FacilityIcon(const std::string& type) {
  Canvas c(160, 40, Key);
  const Rgb base = type == "-1" ? Rgb{70, 70, 70} : ColourOf(type);
  for (int look = 0; look < 4; ++look) {
    const Rgb face = look == 1 ? demo::Lighter(base, 40) : look == 2 ? demo::Darker(base, 40) : look == 3 ? Rgb{96, 96, 96} : base;
    c.RoundRect(look * 40 + 2, 2, 36, 36, 6, face);
    if (type != "-1") c.Label(look * 40 + 20, 20, FirstChar(type), 20, Rgb{246, 242, 226}, Canvas::Centred);
  }
  return c;
}

// A flag: two bands in the camp's colours and its first character.
Canvas Flag(const std::string& name, Rgb colour, int wdt, int hgt) {
  Canvas c(wdt, hgt, colour);
  c.Rect(0, hgt / 2, wdt, hgt - hgt / 2, demo::Darker(colour, 50));
  c.Frame(0, 0, wdt, hgt, 1, Rgb{20, 20, 20});
  c.Label(wdt / 2, hgt / 2, FirstChar(name), hgt * 2 / 3, Rgb{250, 250, 246}, Canvas::Centred);
  return c;
}

// An arms icon: four 48 x 32 cells on green with a silhouette block and the picture's name.
Canvas ArmsIcon(const std::string& picture) {
  Canvas c(192, 32, Key);
  const Rgb base = ColourOf(picture);
  for (int look = 0; look < 4; ++look) {
    const Rgb face = look == 1 ? demo::Lighter(base, 40) : look == 2 ? demo::Darker(base, 40) : look == 3 ? Rgb{96, 96, 96} : base;
    c.RoundRect(look * 48 + 2, 6, 44, 20, 5, face);
    c.Label(look * 48 + 24, 16, picture.substr(0, 6), 10, Rgb{250, 250, 240}, Canvas::Centred);
  }
  return c;
}

Canvas Illustration(const std::string& picture) {
  Canvas c(240, 160);
  const Rgb base = ColourOf(picture);
  c.VGradient(0, 0, 240, 160, demo::Lighter(base, 50), demo::Darker(base, 60));
  c.Polygon({30, 120, 90, 70, 170, 70, 210, 120}, demo::Darker(base, 90));
  c.Label(120, 140, picture, 16, Rgb{250, 250, 240}, Canvas::Centred);
  c.Grain(3, 21);
  return c;
}

}  // namespace

DEMO_ASSET(strategy_icons) {
  const w::WorldMap& map = w::DemoWorldMap();
  const w::WorldData& data = w::DemoWorldData();
  for (const w::InstType& t : data.instTypes) {
    // The vacant site's icon is the screen's own (it is loaded before any area is shown).
    if (t.name != "空き地") out.Picture(demo::Graph, "Ic_B" + t.name + ".png", FacilityIcon(t.name));
  }
  Canvas names(120, 16 * 30, Rgb{24, 24, 28});
  for (int c = 0; c < w::CampTotal; ++c) {
    const w::CampGeometry& camp = map.camps[static_cast<size_t>(c)];
    const Rgb colour{camp.r, camp.g, camp.b};
    out.Picture(demo::Graph, "IC_N" + camp.name + ".png", Flag(camp.name, colour, 30, 20));
    if (c < 30) names.Label(4, 16 * c + 1, camp.name, 13, demo::Lighter(colour, 40));
  }
  out.Picture(demo::Graph, "Campname_s.jpg", names);
  std::set<std::string> nations;
  for (const w::ArmRow& a : data.arms) nations.insert(a.nation);
  for (const std::string& n : nations) out.Picture(demo::Graph, "Ic_NM" + n + ".png", Flag(n, ColourOf(n), 24, 16));
  for (const std::string& p : w::ArmPictures()) {
    out.Picture(demo::Graph, "IC_A" + p + ".png", ArmsIcon(p));
    out.Picture(demo::Graph, "Il_A" + p + ".jpg", Illustration(p));
  }
}
