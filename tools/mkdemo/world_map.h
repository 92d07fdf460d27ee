#pragma once
// The demo world's map: one geometry from which both the area tables ("AreaData.csv": fill points,
// mini-map points, port symbols, neighbours, distances) and the map pictures (political map, fill
// template, colour-coded click map, mini map, area highlights) are made, so they always agree.
//
// The world has the shape the game's fixed numbers expect: 89 areas, rows 0-19 sea zones, rows
// 20-87 the land areas of Europe in 1939, row 88 "アメリカ" off the map; 31 camps (0-30).
//
// How the map is made: every area has one or more seed points; a map pixel belongs to the area of
// the nearest seed (distances measured on a gently warped plane, so borders and coasts wind) among
// the areas whose highlight corner (`AreaMarkX`/`AreaMarkY`, constants of the game) lies above and
// left of the pixel. So each area's pixels start right of and below its highlight corner, as the
// highlight pictures "mask%0.2d.jpg" placed there need. Stray pieces are merged into a neighbour
// so every area is one 4-connected region; the islands of areas 53 and 68 are their fixed second
// regions. The rows from `MapLandBottom` down are desert beyond the map (no area).
//
// Strings are CP932 (this tool is compiled with the game's charset).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace demo::world {

// "EuropeMap.bmp", "EuropeMap_I.bmp" and "EuropeMap_C.png" have this size.
inline constexpr int MapWidth = 1512;
inline constexpr int MapHeight = 1280;
// Rows at and below this one belong to no area.
inline constexpr int MapLandBottom = 1200;
// "EuropeMapMini_o.bmp": the map scaled by MiniScale. The fixed second fill points of areas 53 and 68
// (648, 832) and (1088, 896) on the map and (232, 302) and (392, 324) on the mini map imply this
// scale. Its rows from 432 down hold no area, so the caption at (0, 433) never covers one.
inline constexpr double MiniScale = 0.36;
inline constexpr int MiniWidth = 544;
inline constexpr int MiniHeight = 461;
// "MK_port.png" is drawn with its top-left at (PortX, PortY); the geometry centres a symbol of this
// size on the area's coast toward its sea exit.
inline constexpr int PortSymbolSize = 16;

inline constexpr int AreaTotal = 89;
inline constexpr int SeaZoneCount = 20;     // areas 0-19
inline constexpr int OffMapArea = 88;       // "アメリカ"
inline constexpr int CampTotal = 31;        // camps 0-30
inline constexpr int MaxNeighbours = 11;    // entries of an AreaInfo neighbour list
inline constexpr uint16_t Unreachable = 9999;

// Camp numbers of the demo world.
enum DemoCamp : int {
  CampWatch = 0,  // the "-auto" watcher: a capital to look at, no areas, no units
  CampNeutral,    // receives the areas that fall neutral
  CampHighSeas,   // owns the sea zones
  CampGermany, CampBritain, CampSoviet,  // the playable camps, leaders of the three alliances
  CampFrance, CampItaly, CampAmerica,
  CampPoland, CampNetherlands, CampBelgium, CampDenmark, CampNorway, CampSweden, CampFinland, CampSpain,
  CampPortugal, CampSwitzerland, CampHungary, CampRomania, CampYugoslavia, CampBulgaria, CampGreece,
  CampTurkey, CampIreland, CampEstonia, CampLatvia, CampLithuania, CampSlovakia, CampEgypt
};
static_assert(CampEgypt == CampTotal - 1);

struct Point {
  int x = -1, y = -1;
};
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;  // w 0: empty
};

// One area, as the tables and the pictures see it.
struct AreaGeometry {
  std::string name;    // AreaInfo.Name (CP932, unique, at most 32 bytes)
  int owner = 0;       // camp number that owns it at the start (AreaInfo.OwnerName is that camp's name)
  bool sea = false;    // areas 0-19: slot 0 is "海"
  bool cold = false;   // AreaInfo.Cold > 0: the cold wave hits it
  Point mark;          // AreaMarkX/AreaMarkY[area]: where its highlight picture's top-left goes (-1 off the map)
  Point map;           // AreaInfo.MapX/MapY: a pixel of its region on the map (fill seed, scroll target); -1 off map
  Point mini;          // AreaInfo.MiniX/MiniY: a pixel of its region on the mini map; -1 off map
  Point port;          // AreaInfo.PortX/PortY: top-left of the port symbol; -1 when it has no port
  Point second;        // a pixel of its second region on the map (areas 53 and 68 only), else -1
  Point secondMini;    // the same on the mini map
  Rect bounds;         // bounding box of its main region on the map (the second region apart); empty off map
  // Land areas: the land areas it shares a border with (LandNeighbours; at most 10, longest borders
  // first). Sea zones: the sea zones it shares a border with (at most 11).
  std::vector<int> neighbours;
  // Land areas: the sea zone it reaches the sea by (the last AreaInfo.Neighbours entry), -1 landlocked.
  int seaExit = -1;
  // Land areas: it has a port (a Flags-3 facility lent to its sea exit). At most four lenders per
  // zone, because a zone has four slots to show them in.
  bool hasPort = false;
};

// One camp.
struct CampGeometry {
  std::string name;     // CampInfo.Name
  uint8_t r = 0, g = 0, b = 0;  // CampInfo.Color (never (0, 255, 0) or (1, 1, 1))
  int capital = -1;     // area number of CampInfo.CapitalName, -1 for "-1"
};

// Area number of every pixel: -1 for borders (one pixel wide between any two regions, so regions
// are 4-connected components that never touch), for rows from MapLandBottom and beyond the map.
struct Raster {
  int width = 0, height = 0;
  std::vector<int16_t> cells;
  int At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? -1 : cells[static_cast<size_t>(y) * width + x];
  }
};

struct WorldMap {
  std::array<AreaGeometry, AreaTotal> areas;
  std::array<CampGeometry, CampTotal> camps;
  Raster map;   // MapWidth x MapHeight
  Raster mini;  // MiniWidth x MiniHeight
  // Hop counts over the neighbour graph (land-land borders, land-sea exits, sea-sea borders):
  // 0 on the diagonal, Unreachable where no path exists ("アメリカ").
  std::array<std::array<uint16_t, AreaTotal>, AreaTotal> distance;
};

// Hop counts from area `from` over a graph given as each node's neighbours (edges[a] lists the nodes
// one step from a): 0 for from itself, Unreachable where no path leads.
std::vector<uint16_t> HopCounts(const std::vector<std::vector<int>>& edges, int from);

// The demo world's map, computed once (a fraction of a second) and kept.
const WorldMap& DemoWorldMap();

// Checks the geometry's own promises (each area 0-87 one region holding its fill points, second
// regions separate, neighbour lists symmetric and within limits, distances hop counts, ports on
// their area's coast); returns the breaches, empty when all hold.
std::vector<std::string> CheckWorldMap(const WorldMap& m);

}  // namespace demo::world
