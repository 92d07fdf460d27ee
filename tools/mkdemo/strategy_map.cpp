// The map pictures of the strategy screen, drawn from the demo world's geometry so that they agree
// with its area tables: the political map (sea, coasts, borders and names; land black inside, so the
// owner's colour ORed over it shows exactly), the fill template, the colour-coded click map, the mini
// map and one highlight picture per area at its highlight corner.
#include <cmath>
#include <string>

#include "tools/mkdemo/demo.h"
#include "tools/mkdemo/world_map.h"

namespace {

using demo::Canvas;
using demo::Rgb;
namespace w = demo::world;

constexpr Rgb Surface{1, 1, 1};  // every area's surface on the templates
constexpr Rgb Border{150, 140, 118};
constexpr Rgb Beyond{74, 66, 52};  // the rows beyond the map

bool IsSea(int area) { return area >= 0 && area < w::SeaZoneCount; }

// The sea's colour at a pixel: deep blue with slow swells, never pure green.
Rgb SeaAt(int x, int y) {
  const double swell = std::sin(x * 0.045 + 2.0 * std::sin(y * 0.021)) + 0.6 * std::sin(y * 0.09 + x * 0.013);
  const int wave = static_cast<int>(std::lround(4.0 + 2.5 * swell));
  return Rgb{static_cast<uint8_t>(24 + wave), static_cast<uint8_t>(50 + wave * 2), static_cast<uint8_t>(100 + wave * 3)};
}

Canvas PoliticalBase(const w::WorldMap& m) {
  Canvas c(m.map.width, m.map.height);
  for (int y = 0; y < m.map.height; ++y) {
    for (int x = 0; x < m.map.width; ++x) {
      const int a = m.map.At(x, y);
      if (y >= w::MapLandBottom) {
        c.Plot(x, y, Beyond);
      } else if (a < 0) {
        c.Plot(x, y, Border);
      } else if (IsSea(a)) {
        c.Plot(x, y, SeaAt(x, y));
      } else {
        c.Plot(x, y, Rgb{});
      }
    }
  }
  // Names in a light ink: ORed with the owner's colour they stay light.
  for (int a = 0; a < w::AreaTotal; ++a) {
    const w::AreaGeometry& g = m.areas[a];
    if (g.map.x < 0) continue;
    const Rgb ink = IsSea(a) ? Rgb{120, 150, 200} : Rgb{200, 200, 196};
    c.Label(g.map.x, g.map.y - 14, g.name, 11, ink, Canvas::Centred);
  }
  return c;
}

Canvas Template(const w::WorldMap& m) {
  Canvas c(m.map.width, m.map.height);
  for (int y = 0; y < m.map.height; ++y)
    for (int x = 0; x < m.map.width; ++x) c.Plot(x, y, m.map.At(x, y) >= 0 ? Surface : Rgb{});
  return c;
}

// Colour value 16 (area + 1) + 8 over each area: red the low byte, green the high byte.
Canvas ClickMap(const w::WorldMap& m) {
  Canvas c(m.map.width, m.map.height);
  for (int y = 0; y < m.map.height; ++y) {
    for (int x = 0; x < m.map.width; ++x) {
      const int a = m.map.At(x, y);
      if (a < 0) continue;
      const int v = 16 * (a + 1) + 8;
      c.Plot(x, y, Rgb{static_cast<uint8_t>(v & 255), static_cast<uint8_t>(v >> 8), 0});
    }
  }
  return c;
}

// The mini map: land areas as surfaces, the sea blue, the caption rows at the bottom left dark.
Canvas MiniMap(const w::WorldMap& m) {
  Canvas c(m.mini.width, m.mini.height);
  for (int y = 0; y < m.mini.height; ++y) {
    for (int x = 0; x < m.mini.width; ++x) {
      const int a = m.mini.At(x, y);
      if (a >= w::SeaZoneCount && a < w::OffMapArea) {
        c.Plot(x, y, Surface);
      } else if (IsSea(a)) {
        c.Plot(x, y, Rgb{30, 50, 92});
      } else {
        c.Plot(x, y, Rgb{});
      }
    }
  }
  return c;
}

// An area's highlight from its corner to the end of its bounds: a pale wash over its own pixels
// (partly transparent), transparent elsewhere.
Canvas Highlight(const w::WorldMap& m, int area) {
  const w::AreaGeometry& g = m.areas[area];
  if (g.mark.x < 0 || g.bounds.w == 0) return Canvas(1, 1, Rgb{}, demo::Transparent);
  const int wdt = g.bounds.x + g.bounds.w - g.mark.x, hgt = g.bounds.y + g.bounds.h - g.mark.y;
  Canvas c(wdt, hgt, Rgb{255, 255, 255}, demo::Transparent);
  for (int y = 0; y < hgt; ++y) {
    for (int x = 0; x < wdt; ++x) {
      if (m.map.At(g.mark.x + x, g.mark.y + y) != area) continue;
      uint8_t* p = c.Pixel(x, y);
      p[0] = 170;
      p[1] = 250;
      p[2] = 255;
      p[3] = 110;
    }
  }
  return c;
}

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

}  // namespace

DEMO_ASSET(strategy_map) {
  const w::WorldMap& m = w::DemoWorldMap();
  out.Picture(demo::Graph, "EuropeMap.bmp", PoliticalBase(m));
  out.Picture(demo::Graph, "EuropeMap_I.bmp", Template(m));
  out.Picture(demo::Graph, "EuropeMap_C.png", ClickMap(m));
  out.Picture(demo::Graph, "EuropeMapMini_o.bmp", MiniMap(m));
  for (int a = 0; a < w::AreaTotal; ++a) out.Picture(demo::Graph, "mask" + TwoDigits(a) + ".jpg", Highlight(m, a), demo::WithMask);
}
