// The canvas fills and raster-op copies, and the map pictures painted from small pictures made here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/canvas_ops.h"
#include "frame/helpers.h"
#include "slg/map_paint.h"

namespace {

// The political map's passes one after another, as written: flood fills on fresh template copies
// and whole-picture copies. The painting evaluates them per pixel; both must agree.
void ReferencePaint(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const TABitmap& tile02, const TABitmap& port,
                    const std::vector<TAreaPaint>& areas) {
  auto fillLand = [&](TABitmap& bmp, auto test, auto colour) {
    for (size_t i = 20; i < areas.size(); ++i)
      if (test(areas[i])) FloodFillSurface(bmp, areas[i].MapX, areas[i].MapY, 0x010101, colour(areas[i]));
    for (const TSecondRegion& r : SecondRegions)
      if (r.Area < static_cast<int>(areas.size()) && test(areas[r.Area])) FloodFillSurface(bmp, r.MapX, r.MapY, 0x010101, colour(areas[r.Area]));
  };
  auto white = [](const TAreaPaint&) { return TColor(0xFFFFFF); };
  TABitmap work(templ);
  fillLand(work, [](const TAreaPaint&) { return true; }, [](const TAreaPaint& a) { return a.OwnerColour; });
  BlitOr(work, map);
  work.Assign(templ);
  TABitmap pact(templ), tiles(map.Width(), map.Height());
  fillLand(work, [](const TAreaPaint& a) { return (a.Relation & 1) != 0; }, white);
  TileBitmap(tiles, tile01);
  BlitAnd(tiles, work);
  fillLand(pact, [](const TAreaPaint& a) { return a.Relation == 2; }, white);
  tiles.SetSize(map.Width(), map.Height());
  TileBitmap(tiles, tile02);
  BlitAnd(tiles, pact);
  BlitOr(pact, work);
  InvertColours(work);
  BlitAnd(work, map);
  if (port.IsValid())
    for (size_t i = 20; i < areas.size(); ++i)
      if (areas[i].PortX != -1) DrawBitmapAt(map, areas[i].PortX, areas[i].PortY, port);
}

// 0x00RRGGBB of a pixel.
uint32_t Rgb(const TABitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + x * 4;
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
void Put(TABitmap& b, int x, int y, uint32_t rgb, uint8_t a = 0) {
  uint8_t* p = b.ScanLine(y) + x * 4;
  p[0] = rgb & 255;
  p[1] = (rgb >> 8) & 255;
  p[2] = (rgb >> 16) & 255;
  p[3] = a;
}
// A picture drawn from rows of characters: '.' the surface RGB(1,1,1), '#' black, 'o' 0x808080.
TABitmap FromRows(const std::vector<std::string>& rows) {
  TABitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) Put(b, x, y, rows[y][x] == '.' ? 0x010101 : rows[y][x] == 'o' ? 0x808080 : 0);
  return b;
}
// The picture back as rows: '.' surface, '#' black, 'F' the brush 0xFF0000 (TColor $0000FF), '?' else.
std::vector<std::string> Rows(const TABitmap& b) {
  std::vector<std::string> out;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t v = Rgb(b, x, y);
      row += v == 0x010101 ? '.' : v == 0 ? '#' : v == 0xFF0000 ? 'F' : v == 0x808080 ? 'o' : '?';
    }
    out.push_back(row);
  }
  return out;
}

struct FillCase {
  const char* name;
  std::vector<std::string> before;
  int x, y;
  TColor brush;
  std::vector<std::string> after;
};

TEST(FloodFillSurface, Table) {
  const TColor Red = 0x0000FF;  // a colour value: red in the low byte
  const FillCase cases[] = {
      {"a plus shape", {"#.#", "...", "#.#"}, 1, 1, Red, {"#F#", "FFF", "#F#"}},
      {"a diagonal contact is not crossed", {".#", "#."}, 0, 0, Red, {"F#", "#."}},
      {"a seed on a border does nothing", {".#.", ".#."}, 1, 0, Red, {".#.", ".#."}},
      {"a seed left of the picture", {"..", ".."}, -1, 0, Red, {"..", ".."}},
      {"a seed right of the picture", {"..", ".."}, 2, 1, Red, {"..", ".."}},
      {"a seed below the picture", {"..", ".."}, 0, 2, Red, {"..", ".."}},
      {"a brush equal to the surface changes nothing", {"..", ".."}, 0, 0, 0x010101, {"..", ".."}},
      {"another colour stops the fill", {"..o..", "..o..", "....."}, 0, 0, Red, {"FFoFF", "FFoFF", "FFFFF"}},
      {"a U shape is filled round its bend", {".#.", ".#.", "..."}, 0, 0, Red, {"F#F", "F#F", "FFF"}},
      {"a spiral", {".....", "####.", "...#.", ".#...", ".####"}, 0, 0, Red, {"FFFFF", "####F", "FFF#F", "F#FFF", "F####"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TABitmap b = FromRows(c.before);
    FloodFillSurface(b, c.x, c.y, 0x010101, c.brush);
    EXPECT_EQ(Rows(b), c.after);
  }
}

TEST(FloodFillSurface, IgnoresTheFourthByteAndWritesTheBrushOpaque) {
  TABitmap b(2, 1);
  Put(b, 0, 0, 0x010101, 200);
  Put(b, 1, 0, 0x010101, 0);
  FloodFillSurface(b, 0, 0, 0x010101, 0x0000FF);
  for (int x = 0; x < 2; ++x) {
    const uint8_t* p = b.ScanLine(0) + x * 4;
    EXPECT_EQ(p[0], 0);    // B
    EXPECT_EQ(p[1], 0);    // G
    EXPECT_EQ(p[2], 255);  // R
    EXPECT_EQ(p[3], 0);
  }
}

TEST(FloodFillSurface, ALargeRegionNeedsNoRecursion) {
  TABitmap b(1500, 1200);
  b.Fill(0x010101);
  FloodFillSurface(b, 700, 600, 0x010101, 0x123456);
  EXPECT_EQ(Rgb(b, 0, 0), 0x563412u);
  EXPECT_EQ(Rgb(b, 1499, 1199), 0x563412u);
}

TEST(RasterOps, OrAndAndInvertClipToBothPictures) {
  TABitmap d(3, 1), s(2, 2);
  Put(d, 0, 0, 0x0F0F0F);
  Put(d, 1, 0, 0x0F0F0F);
  Put(d, 2, 0, 0x0F0F0F);
  Put(s, 0, 0, 0xF00000);
  Put(s, 1, 0, 0x00000F);
  TABitmap o = d;
  BlitOr(s, o);
  EXPECT_EQ(Rgb(o, 0, 0), 0xFF0F0Fu);
  EXPECT_EQ(Rgb(o, 2, 0), 0x0F0F0Fu);  // beyond the source
  TABitmap a = d;
  BlitAnd(s, a);
  EXPECT_EQ(Rgb(a, 0, 0), 0u);
  EXPECT_EQ(Rgb(a, 1, 0), 0x00000Fu);
  InvertColours(a);
  EXPECT_EQ(Rgb(a, 1, 0), 0xFFFFF0u);
  EXPECT_EQ(a.ScanLine(0)[3], 0);
}

// A 24x8 map of four areas side by side (columns 0-5 sea zone 0, 6-11 area 20, 12-17 area 21,
// 18-23 area 22) separated by black columns; the map black inside the land, one grey border column.
struct SmallWorld {
  TABitmap map, templ, tile01, tile02, port;
  std::vector<TAreaPaint> areas;
  SmallWorld() {
    templ.SetSize(24, 8);
    map.SetSize(24, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 24; ++x) {
        const bool border = x % 6 == 5;
        Put(templ, x, y, border ? 0 : 0x010101);
        Put(map, x, y, border ? 0x808080 : x < 6 ? 0x203060 : 0);
      }
    }
    // Tile 01: a white first column; tile 02: a white first row (2x2 tiles).
    tile01.SetSize(2, 2);
    Put(tile01, 0, 0, 0xFFFFFF);
    Put(tile01, 0, 1, 0xFFFFFF);
    tile02.SetSize(2, 2);
    Put(tile02, 0, 0, 0xFFFFFF);
    Put(tile02, 1, 0, 0xFFFFFF);
    port.SetSize(2, 2);
    port.Fill(0xFFFFFF);
    Put(port, 1, 1, 0xFFFFFF, 255);  // a transparent corner
    areas.resize(23);
    for (int i = 0; i < 23; ++i) areas[i].Name = "A" + std::to_string(i);
    areas[0].MapX = 2;
    areas[0].MapY = 2;
    const TColor colours[3] = {0x0000C0, 0x00C000, 0xC00000};  // colour values (red low)
    const int relations[3] = {1, 2, 6};
    for (int k = 0; k < 3; ++k) {
      TAreaPaint& a = areas[20 + k];
      a.MapX = 6 + 6 * k + 2;
      a.MapY = 3;
      a.OwnerColour = colours[k];
      a.Relation = relations[k];
      a.Owner = 3 + k;
    }
  }
};

TEST(PaintPolitical, OwnerColoursHatchingAndPorts) {
  SmallWorld w;
  w.areas[21].PortX = 13;
  w.areas[21].PortY = 0;
  const TABitmap before = w.map;
  PaintPolitical(w.map, w.templ, w.tile01, w.tile02, w.port, w.areas);
  // Area 20 (allied): tile01's columns (even x) black, the rest its colour.
  EXPECT_EQ(Rgb(w.map, 6, 5), 0u);
  EXPECT_EQ(Rgb(w.map, 7, 5) & 0xFEFEFE, 0xC00000u & 0xFEFEFE);
  // Area 21 (pact only): tile02's rows (even y) black, the rest its colour; its port at (13, 0).
  EXPECT_EQ(Rgb(w.map, 15, 4), 0u);
  EXPECT_EQ(Rgb(w.map, 15, 5) & 0xFEFEFE, 0x00C000u & 0xFEFEFE);
  EXPECT_GE(Rgb(w.map, 13, 0) & 0xFF, 0xF8u);  // the symbol (white, opaque)
  EXPECT_GE(Rgb(w.map, 13, 1) >> 16, 0xF8u);
  EXPECT_EQ(Rgb(w.map, 14, 1) & 0xFEFEFE, 0x00C000u & 0xFEFEFE);  // its transparent corner shows the area
  // Area 22 (relation 6) is not hatched: its colour everywhere (up to the lowest bit).
  for (int y = 0; y < 8; ++y)
    for (int x = 18; x < 23; ++x) EXPECT_EQ(Rgb(w.map, x, y) & 0xFEFEFE, 0x0000C0u & 0xFEFEFE) << x << "," << y;
  // The sea zone is never coloured, the borders stay as drawn.
  EXPECT_EQ(Rgb(w.map, 2, 2) & 0xFEFEFE, 0x203060u & 0xFEFEFE);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(Rgb(w.map, 11, y), Rgb(before, 11, y));
}

// Random templates (walls, surfaces with stray fourth bytes), random seeds shared by several areas,
// brushes equal to the surface, tiles of no size and pictures of different sizes: the one-sweep
// painting gives the bytes of the passes run one by one.
TEST(PaintPolitical, AgreesWithThePassesRunOneByOne) {
  uint32_t seed = 7;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int w = 8 + static_cast<int>(next(60)), h = 8 + static_cast<int>(next(50));
    TABitmap templ(w, h), map(w + static_cast<int>(next(3)) - 1, h + static_cast<int>(next(3)) - 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(templ, x, y, next(4) == 0 ? (next(2) ? 0 : 0x808080) : 0x010101, next(8) == 0 ? 77 : 0);
    for (int y = 0; y < map.Height(); ++y)
      for (int x = 0; x < map.Width(); ++x) Put(map, x, y, next(3) == 0 ? 0x203040 : 0, next(9) == 0 ? 5 : 0);
    TABitmap tile01(1 + static_cast<int>(next(5)), 1 + static_cast<int>(next(5))), tile02;
    if (next(4)) tile02.SetSize(3, 2);
    for (TABitmap* t : {&tile01, &tile02})
      for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) Put(*t, x, y, next(2) ? 0xFFFFFF : 0);
    TABitmap port(3, 3);
    port.Fill(0xFFFFFF);
    Put(port, 1, 1, 0x808080, 255);
    std::vector<TAreaPaint> areas(20 + next(12));
    for (auto& a : areas) {
      a.MapX = static_cast<int>(next(static_cast<uint32_t>(w + 4))) - 2;
      a.MapY = static_cast<int>(next(static_cast<uint32_t>(h + 4))) - 2;
      a.OwnerColour = next(6) == 0 ? 0x010101 : 0x102030 * (1 + next(5));
      a.Relation = static_cast<int>(next(8));
      a.PortX = next(5) == 0 ? static_cast<int>(next(static_cast<uint32_t>(w))) : -1;
      a.PortY = static_cast<int>(next(static_cast<uint32_t>(h)));
    }
    TABitmap fast = map, reference = map;
    PaintPolitical(fast, templ, tile01, tile02, port, areas);
    ReferencePaint(reference, templ, tile01, tile02, port, areas);
    ASSERT_EQ(fast.Width(), reference.Width());
    for (int y = 0; y < fast.Height(); ++y)
      ASSERT_EQ(0, std::memcmp(fast.ScanLine(y), reference.ScanLine(y), static_cast<size_t>(fast.Width()) * 4)) << "row " << y;
  }
}

// A map as large as the second regions need: areas 53 and 68 also fill (648, 832) and (1088, 896).
TEST(PaintPolitical, SecondRegionsFollowAreas53And68) {
  TABitmap templ(1100, 900), map(1100, 900);
  templ.Fill(0x010101);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 1100; ++x)
      if (x % 100 == 0 || y % 100 == 0) Put(templ, x, y, 0);
  std::vector<TAreaPaint> areas(70);
  for (size_t i = 20; i < areas.size(); ++i) {
    areas[i].MapX = 50 + 100 * static_cast<int>(i % 10);
    areas[i].MapY = 50 + 100 * static_cast<int>(i / 10 - 2);
    areas[i].OwnerColour = 0x000010 * static_cast<TColor>(i);
    areas[i].Relation = i == 68 ? 2 : i == 53 ? 1 : 0;
  }
  TABitmap tile(2, 2), fast = map, reference = map;
  Put(tile, 0, 0, 0xFFFFFF);
  PaintPolitical(fast, templ, tile, tile, TABitmap(), areas);
  ReferencePaint(reference, templ, tile, tile, TABitmap(), areas);
  for (int y = 0; y < 900; ++y) ASSERT_EQ(0, std::memcmp(fast.ScanLine(y), reference.ScanLine(y), 1100 * 4)) << "row " << y;
  // (648, 832) takes area 53's colour, (1088, 896) area 68's; both hatched where the tile's dot falls.
  auto rgbOf = [](int area) { return uint32_t(area * 16 & 255) << 16 | uint32_t(area * 16 >> 8) << 8; };
  EXPECT_EQ(Rgb(fast, 649, 833), rgbOf(53));
  EXPECT_EQ(Rgb(fast, 1089, 897), rgbOf(68));
  EXPECT_EQ(Rgb(fast, 648, 832), 0u);
}

TEST(PaintPolitical, AreasWithoutMapPointsAndSmallWorldsSkipTheSecondRegions) {
  SmallWorld w;
  w.areas[22].MapX = -1;  // no map point: nothing filled, no crash
  PaintPolitical(w.map, w.templ, w.tile01, w.tile02, TABitmap(), w.areas);
  EXPECT_EQ(Rgb(w.map, 20, 3), 0u);
  EXPECT_EQ(Rgb(w.map, 7, 3) & 0xFEFEFE, 0xC00000u & 0xFEFEFE);
}

TEST(PaintMini, TheShownAreaItsOwnersOtherAreasAndTheCaption) {
  // Four regions: left and right of x 50, above and below y 420.
  auto fresh = [] {
    TABitmap m(130, 460);
    m.Fill(0x010101);
    for (int y = 0; y < 460; ++y) Put(m, 50, y, 0);
    for (int x = 0; x < 130; ++x) Put(m, x, 420, 0);
    return m;
  };
  TABitmap mini = fresh();
  std::vector<TAreaPaint> areas(22);
  areas[20].MiniX = 10;
  areas[20].MiniY = 10;
  areas[20].Owner = 3;
  areas[20].OwnerColour = 0x0A6496;  // R 150, G 100, B 10
  areas[20].Name = "ベルリン";
  areas[21].MiniX = 100;
  areas[21].MiniY = 10;
  areas[21].Owner = 3;
  PaintMini(mini, areas, 20);
  EXPECT_EQ(Rgb(mini, 10, 10), 0x96640Au);
  EXPECT_EQ(Rgb(mini, 100, 10), 0x785008u);  // 0.8 of each channel: 120, 80, 8
  areas[21].Owner = 4;
  mini = fresh();
  PaintMini(mini, areas, 20);
  EXPECT_EQ(Rgb(mini, 100, 10), 0xFFFFFFu);
  // The caption box at (0, 433), 120 x 15, black with white text.
  bool white = false;
  for (int y = 433; y < 448; ++y)
    for (int x = 0; x < 120; ++x) white |= Rgb(mini, x, y) == 0xFFFFFFu;
  EXPECT_TRUE(white);
  EXPECT_EQ(Rgb(mini, 125, 440), 0x010101u);
  EXPECT_EQ(Rgb(mini, 119, 447), 0u);
}

TEST(PaintMini, SecondRegionsOnlyForTheShownArea) {
  TABitmap mini(400, 460);
  mini.Fill(0x010101);
  for (int y = 0; y < 460; ++y) Put(mini, 200, y, 0);
  std::vector<TAreaPaint> areas(70);
  for (auto& a : areas) a.Owner = 5;
  areas[53].MiniX = 10;
  areas[53].MiniY = 10;
  areas[53].OwnerColour = 0x0000FF;
  // Area 53's second region lies right of the wall, at (232, 302).
  TABitmap first = mini;
  PaintMini(first, areas, 60);
  EXPECT_EQ(Rgb(first, 232, 302), 0x010101u);
  PaintMini(mini, areas, 53);
  EXPECT_EQ(Rgb(mini, 232, 302), 0xFF0000u);
  EXPECT_EQ(Rgb(mini, 10, 10), 0xFF0000u);
}

TEST(DimColour, RoundsHalvesToEven) {
  EXPECT_EQ(DimColour(0xFFFFFF), 0xCCCCCCu);
  EXPECT_EQ(DimColour(0x000000), 0u);
  // 0.8 * 5 = 4, 0.8 * 10 = 8, 0.8 * 1 = 0.8 -> 1.
  EXPECT_EQ(DimColour(0x01050A), 0x010408u);
}

TEST(TurnDate, Table) {
  const struct {
    int turn;
    const char* year;
    const char* half;
  } rows[] = {
      {0, "1939年", " 8月下旬　　"}, {1, "1939年", " 9月上旬　　"}, {8, "1939年", "12月下旬　　"},
      {9, "1940年", " 1月上旬　　"}, {23, "1940年", " 8月上旬　　"}, {24, "1940年", " 8月下旬　　"},
  };
  for (const auto& r : rows) {
    const DateText t = TurnDateText(r.turn);
    EXPECT_EQ(t.Year, r.year) << r.turn;
    EXPECT_EQ(t.Half, r.half) << r.turn;
  }
  // A negative turn gives some date, not a crash.
  const DateText n = TurnDateText(-40);
  EXPECT_FALSE(n.Year.empty());
  EXPECT_FALSE(n.Half.empty());
}

TEST(ReachOverlay, NumbersAndColours) {
  const std::pair<int, int> numbers[] = {{0, 0}, {149, 149}, {150, 150}, {151, 2}, {299, 2}, {300, 3}, {450, 4}, {9999, 67}};
  for (auto [d, n] : numbers) EXPECT_EQ(ReachNumber(d), n) << d;
  SmallWorld w;
  std::vector<bool> reach(23, false);
  reach[21] = true;
  std::vector<int> distances(23, 1);
  w.areas[22].MapX = -1;
  TABitmap overlay;
  PaintReach(overlay, w.templ, w.areas, reach, distances);
  ASSERT_EQ(overlay.Width(), 24);
  EXPECT_EQ(Rgb(overlay, 16, 7), 0xFFFFFFu);  // the reachable area is white
  EXPECT_EQ(Rgb(overlay, 9, 7), 0x010101u);   // the others keep the surface
  EXPECT_EQ(Rgb(overlay, 22, 7), 0x010101u);  // no map point: no fill, no number
}

}  // namespace

namespace {

TEST(ColourMap, AreasByColourValueAndPointsOutsideAreNoArea) {
  const std::pair<TColor, int> values[] = {{0, -1}, {15, -1}, {16, 0}, {16 + 8, 0}, {16 * 21 + 8, 20}, {16 * 88 + 15, 87},
                                           {16 * 89, -1}, {0xFFFFFF, -1}};
  for (auto [v, area] : values) EXPECT_EQ(AreaFromColourValue(v), area) << v;
  TABitmap colours(4, 3);
  const int v = 16 * 54 + 8;  // area 53: red the low byte, green the high byte
  Put(colours, 1, 1, uint32_t(v & 255) << 16 | uint32_t(v >> 8) << 8);
  EXPECT_EQ(AreaAtColourMap(colours, 1, 1), 53);
  EXPECT_EQ(AreaAtColourMap(colours, 0, 0), -1);
  EXPECT_EQ(AreaAtColourMap(colours, -1, 1), -1);
  EXPECT_EQ(AreaAtColourMap(colours, 4, 1), -1);
  EXPECT_EQ(AreaAtColourMap(colours, 1, 3), -1);
}

}  // namespace

namespace {

TEST(PaintDistance, ColoursFromArea19WhiteHatchingOfThePlayersAllianceAndTheNumbers) {
  SmallWorld w;
  w.areas[20].OwnerAlliance = 3;  // holds the player's mask 1: hatched white
  w.areas[21].OwnerAlliance = 2;
  w.areas[22].OwnerAlliance = 1;
  w.areas[22].MapX = -1;  // no map point: no fill, its number drawn outside
  std::vector<int> distances(23, 7);
  const TABitmap before = w.map;
  PaintDistance(w.map, w.templ, w.tile01, w.areas, 1, distances);
  // Area 20: its colour ORed, then the white tile columns (even x) ORed over it.
  EXPECT_EQ(Rgb(w.map, 6, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(w.map, 7, 0), 0xC00000u);
  // Area 21 coloured; not whitened, its template's surface ORs 1 where the tile is white.
  EXPECT_EQ(Rgb(w.map, 12, 0), 0x01C101u);
  EXPECT_EQ(Rgb(w.map, 13, 0), 0x00C000u);
  // Area 22 has no fill point: not coloured (its surface's 1s are ORed like any unfilled area's).
  EXPECT_EQ(Rgb(w.map, 19, 0), Rgb(before, 19, 0) | 0x010101u);
  // The numbers are written in the map's font colour (black) at the fill points.
  bool ink = false;
  for (int y = 3; y < 8; ++y)
    for (int x = 14; x < 17; ++x) ink |= Rgb(w.map, x, y) == 0;
  EXPECT_TRUE(ink);
}

}  // namespace
