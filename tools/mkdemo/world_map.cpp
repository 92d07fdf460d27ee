/*
 * Builds the demo world's map from tables of seed points and answers questions about it. Pixels of
 * the full map go to the nearest seed, two islands are stamped on, stray pieces are merged, and
 * the mini map is sampled from that settled result. Border lines are then cut into both rasters,
 * and fill points, bounds, neighbours, sea exits, ports and hop counts are derived from pixels.
 * Borders are measured on the uncut ids, while regions and fill points come from the cut rasters,
 * so both forms must live side by side in BuildMap. DemoWorldMap holds the one built map, and
 * CheckWorldMap tests a finished map against the rules the build is meant to keep.
 */
#include "tools/mkdemo/world_map.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

#include "slg/master_data.h"

namespace demo::world {

namespace {

// Eligible indexes AreaMarkX and AreaMarkY directly by area number, so a differing count would
// pair areas with wrong corners or read past the tables.
static_assert(AreaMarkCount == AreaTotal, "one highlight corner per area");

// The row's position in Camps is the camp number. The capital is an area number, that is a row of
// Sources (25 is "ベルリン"), or -1 for none.
struct CampSource {
  const char* name;
  uint8_t r, g, b;
  int capital;
};
const CampSource Camps[CampTotal] = {
    {"観戦", 200, 200, 200, 30},       {"中立", 176, 168, 150, -1},     {"公海", 70, 100, 160, -1},
    {"ドイツ", 128, 128, 138, 25},     {"イギリス", 226, 130, 140, 22}, {"ソ連", 190, 40, 40, 33},
    {"フランス", 80, 110, 220, 43},    {"イタリア", 70, 165, 80, 51},   {"アメリカ合衆国", 130, 70, 170, 88},
    {"ポーランド", 230, 200, 90, 41},  {"オランダ", 240, 150, 50, 55},  {"ベルギー", 210, 180, 40, 56},
    {"デンマーク", 200, 90, 120, 57},  {"ノルウェー", 100, 150, 200, 78}, {"スウェーデン", 90, 140, 230, 79},
    {"フィンランド", 150, 200, 230, 75}, {"スペイン", 230, 170, 60, 82}, {"ポルトガル", 120, 180, 110, 84},
    {"スイス", 240, 80, 80, 80},       {"ハンガリー", 180, 120, 70, 60}, {"ルーマニア", 220, 210, 120, 61},
    {"ユーゴスラビア", 110, 120, 200, 64}, {"ブルガリア", 120, 170, 60, 65}, {"ギリシャ", 110, 190, 220, 68},
    {"トルコ", 200, 110, 60, 86},      {"アイルランド", 90, 200, 120, 54}, {"エストニア", 90, 120, 170, 77},
    {"ラトビア", 170, 80, 90, 39},     {"リトアニア", 200, 190, 60, 76}, {"スロバキア", 150, 150, 210, 59},
    {"エジプト", 210, 190, 140, 73},
};

// The row's position in Sources is the area number, and several seeds let one area cover a long or
// bent shape. The off-map row has no seeds, so no pixel can ever be assigned to it.
struct AreaSource {
  const char* name;
  int owner;
  bool cold;
  std::vector<Point> seeds;  // the first is the fill point's preferred place
};

// Rows 0-19 are the sea zones, 20-87 the land, 88 off the map.
const AreaSource Sources[AreaTotal] = {
    {"北大西洋", CampHighSeas, false, {{160, 70}, {420, 25}, {60, 200}}},
    {"大西洋", CampHighSeas, false, {{110, 340}, {230, 525}, {50, 620}, {60, 780}}},
    {"アイリッシュ海", CampHighSeas, false, {{340, 245}, {320, 140}, {372, 175}}},
    {"イギリス海峡", CampHighSeas, false, {{405, 362}, {370, 345}, {470, 372}, {530, 384}}},
    {"北海", CampHighSeas, false, {{590, 255}, {560, 330}, {665, 240}, {735, 228}}},
    {"ノルウェー海", CampHighSeas, false, {{640, 70}, {700, 150}, {600, 160}}},
    {"カテガット海峡", CampHighSeas, false, {{830, 200}, {805, 180}}},
    {"ボスニア湾", CampHighSeas, false, {{975, 110}, {960, 40}}},
    {"大西洋南部", CampHighSeas, false, {{150, 890}, {200, 960}}},
    {"アルボラン海", CampHighSeas, false, {{330, 860}, {440, 920}}},
    {"リオン湾", CampHighSeas, false, {{470, 690}, {560, 770}, {600, 860}}},
    {"ティレニア海", CampHighSeas, false, {{705, 915}, {670, 960}, {745, 895}, {760, 1040}}},
    {"アドリア海", CampHighSeas, false, {{830, 690}, {890, 755}}},
    {"イオニア海", CampHighSeas, false, {{945, 880}, {990, 990}, {880, 960}, {900, 1060}, {1062, 880}}},
    {"エーゲ海", CampHighSeas, false, {{1215, 810}, {1180, 840}, {1142, 872}, {1150, 1010}}},
    {"レバント海", CampHighSeas, false, {{1390, 990}, {1330, 1000}}},
    {"キリキア海", CampHighSeas, false, {{1300, 880}, {1420, 880}}},
    {"黒海", CampHighSeas, false, {{1285, 645}, {1335, 615}, {1250, 700}, {1255, 748}}},
    {"黒海東部", CampHighSeas, false, {{1405, 650}, {1390, 600}}},
    {"バルト海", CampHighSeas, false, {{930, 235}, {960, 200}}},

    {"スコットランド", CampBritain, false, {{450, 120}}},
    {"イングランド北部", CampBritain, false, {{430, 225}}},
    {"ロンドン", CampBritain, false, {{440, 305}, {390, 310}}},
    {"北アイルランド", CampBritain, false, {{305, 175}}},
    {"ハンブルク", CampGermany, false, {{730, 320}}},
    {"ベルリン", CampGermany, false, {{805, 360}}},
    {"ポンメルン", CampGermany, false, {{875, 345}}},
    {"東プロイセン", CampGermany, false, {{985, 312}}},
    {"ラインラント", CampGermany, false, {{692, 420}}},
    {"バイエルン", CampGermany, false, {{732, 482}}},
    {"ウィーン", CampGermany, false, {{805, 535}}},
    {"ムルマンスク", CampSoviet, true, {{1180, 70}, {1170, 150}}},
    {"レニングラード", CampSoviet, true, {{1235, 222}}},
    {"モスクワ", CampSoviet, true, {{1300, 318}}},
    {"スターリングラード", CampSoviet, true, {{1465, 430}, {1470, 580}, {1470, 700}}},
    {"ミンスク", CampSoviet, true, {{1170, 405}}},
    {"ハリコフ", CampSoviet, false, {{1320, 440}, {1300, 505}}},
    {"クリミア", CampSoviet, false, {{1285, 565}}},
    {"ノヴゴロド", CampSoviet, true, {{1175, 290}}},
    {"リガ", CampLatvia, true, {{1090, 282}}},
    {"ポズナニ", CampPoland, false, {{935, 400}}},
    {"ワルシャワ", CampPoland, false, {{1010, 430}, {1050, 480}}},
    {"ブルターニュ", CampFrance, false, {{350, 432}}},
    {"パリ", CampFrance, false, {{462, 420}}},
    {"ロワール", CampFrance, false, {{432, 482}}},
    {"アルザス", CampFrance, false, {{572, 472}}},
    {"ボルドー", CampFrance, false, {{392, 545}}},
    {"リヨン", CampFrance, false, {{522, 560}}},
    {"マルセイユ", CampFrance, false, {{505, 628}}},
    {"ミラノ", CampItaly, false, {{682, 602}}},
    {"ヴェネツィア", CampItaly, false, {{762, 600}}},
    {"ローマ", CampItaly, false, {{762, 695}, {800, 755}}},
    {"ナポリ", CampItaly, false, {{840, 822}, {875, 870}}},
    {"シチリア", CampItaly, false, {{805, 978}}},
    {"ダブリン", CampIreland, false, {{262, 235}}},
    {"アムステルダム", CampNetherlands, false, {{642, 352}}},
    {"ブリュッセル", CampBelgium, false, {{610, 410}}},
    {"コペンハーゲン", CampDenmark, false, {{792, 268}}},
    {"プラハ", CampGermany, false, {{862, 482}}},
    {"ブラチスラバ", CampSlovakia, false, {{932, 505}}},
    {"ブダペスト", CampHungary, false, {{952, 572}}},
    {"ブカレスト", CampRomania, false, {{1085, 585}, {1170, 620}}},
    {"キエフ", CampSoviet, false, {{1180, 525}}},
    {"ザグレブ", CampYugoslavia, false, {{862, 636}}},
    {"ベオグラード", CampYugoslavia, false, {{945, 652}, {940, 720}}},
    {"ソフィア", CampBulgaria, false, {{1030, 660}}},
    {"エピルス", CampGreece, false, {{1070, 795}}},
    {"テッサロニキ", CampGreece, false, {{1112, 705}, {1190, 700}}},
    {"アテネ", CampGreece, false, {{1122, 815}}},
    {"スペイン領モロッコ", CampSpain, false, {{110, 1010}}},
    {"アルジェリア", CampFrance, false, {{300, 1050}, {500, 1045}, {220, 1130}}},
    {"チュニジア", CampFrance, false, {{680, 1040}}},
    {"リビア", CampItaly, false, {{800, 1165}, {1000, 1170}, {1180, 1175}}},
    {"カイロ", CampEgypt, false, {{1320, 1120}, {1430, 1140}}},
    {"ラップランド", CampFinland, true, {{1095, 55}}},
    {"ヘルシンキ", CampFinland, true, {{1092, 162}}},
    {"カウナス", CampLithuania, false, {{1030, 268}}},
    {"タリン", CampEstonia, true, {{1062, 215}}},
    {"オスロ", CampNorway, true, {{772, 80}, {760, 130}}},
    {"ストックホルム", CampSweden, true, {{880, 90}, {895, 160}}},
    {"ベルン", CampSwitzerland, false, {{662, 532}}},
    {"ガリシア", CampSpain, false, {{132, 602}}},
    {"マドリード", CampSpain, false, {{240, 700}, {265, 790}}},
    {"バルセロナ", CampSpain, false, {{382, 640}}},
    {"リスボン", CampPortugal, false, {{122, 740}}},
    {"イスタンブール", CampTurkey, false, {{1300, 775}}},
    {"アンカラ", CampTurkey, false, {{1400, 785}, {1480, 800}}},
    {"アルハンゲリスク", CampSoviet, true, {{1370, 80}, {1420, 220}}},
    {"アメリカ", CampAmerica, false, {}},
};

// The two fixed second regions: islands in the sea.
struct Island {
  // A row of Sources. The island is a second region of that area, apart from the region grown from
  // its seeds.
  int area;
  Point centre;  // also the fixed second fill point on the map
  int rx, ry;
  // Given by hand rather than scaled from the centre, so after moving an island this point must be
  // moved too; CheckWorldMap reports it when it misses the area.
  Point miniFill;  // the fixed second fill point on the mini map
};
const Island Islands[] = {{53, {648, 832}, 20, 34, {232, 302}}, {68, {1088, 896}, 40, 16, {392, 324}}};

// The radii are widened by 2 so that the sea pixels just outside the coast count as well: a sea
// pixel left of or above the island would otherwise still record a border with it. For area 53 at
// y = 832 the test holds from x = 626 to 670, while the island itself spans 628 to 668.
bool InIsland(int x, int y) {
  for (const Island& is : Islands) {
    const double u = (x - is.centre.x) / static_cast<double>(is.rx + 2), v = (y - is.centre.y) / static_cast<double>(is.ry + 2);
    if (u * u + v * v <= 1.0) return true;
  }
  return false;
}

// A smooth displacement of the plane (a few pixels, slope well below 1, so it folds nothing).
void Warp(double x, double y, double& wx, double& wy) {
  // The shifts are pure functions of the position, with no random numbers, so the same seeds give
  // the same coastlines on each build. They turn the straight edges of a nearest-seed division
  // into wavy ones.
  wx = x + 9 * std::sin(y / 41.0 + 1.7 * std::sin(x / 97.0)) + 5 * std::sin((x + y) / 23.0);
  wy = y + 9 * std::sin(x / 37.0 + 1.3 * std::sin(y / 89.0)) + 5 * std::sin((x - y) / 29.0);
}
// Each axis moves by at most 9 + 5 = 14 pixels, and 14 * 1.42 is 19.88. Raising an amplitude in
// Warp means raising this as well, or AssignPixels may discard the seed that should win.
constexpr double WarpSlack = 14 * 1.42;  // the largest displacement, with a margin

struct Seed {
  int area;
  double x, y;
};

// An area may own pixels only from its corner rightward and downward. The test is monotone: once
// it holds at a point, it holds at every point right of and below it. The block search and
// MergeStrays both build on that.
bool Eligible(int area, int x, int y) { return x >= AreaMarkX[area] && y >= AreaMarkY[area]; }

// Raw area of every map pixel: nearest warped seed among the eligible areas.
std::vector<int16_t> AssignPixels(const std::vector<Seed>& seeds) {
  // Rows from MapLandBottom down are never visited by the loops and keep this -1, which means off
  // the map.
  std::vector<int16_t> ids(static_cast<size_t>(MapWidth) * MapHeight, -1);
  constexpr int B = 16;
  std::vector<int> candidates;
  // Works in 16 by 16 blocks so that each pixel is compared with the few seeds that could win in
  // its block, not with the whole list. The result equals that of a full search.
  for (int by = 0; by < MapLandBottom; by += B) {
    for (int bx = 0; bx < MapWidth; bx += B) {
      // Both ends are inclusive, and the last block of a row or column is cut short at the map's
      // edge.
      const int x1 = std::min(bx + B, MapWidth) - 1, y1 = std::min(by + B, MapLandBottom) - 1;
      // Areas eligible at the block's top-left are eligible in the whole block: the nearest of them
      // bounds the distance a winner may have.
      double bound = 1e18;
      // Gives the least and greatest distance from a seed to the block grown by WarpSlack, since a
      // warped pixel may land outside its own block. For bx = 0, x1 = 15 and a seed at x = 100,
      // the horizontal part is at least 100 - 34.88 = 65.12 and at most 119.88.
      auto minMax = [&](const Seed& s, double& lo, double& hi) {
        const double dx = std::max({bx - WarpSlack - s.x, 0.0, s.x - (x1 + WarpSlack)});
        const double dy = std::max({by - WarpSlack - s.y, 0.0, s.y - (y1 + WarpSlack)});
        lo = std::sqrt(dx * dx + dy * dy);
        const double fx = std::max(std::abs(s.x - (bx - WarpSlack)), std::abs(s.x - (x1 + WarpSlack)));
        const double fy = std::max(std::abs(s.y - (by - WarpSlack)), std::abs(s.y - (y1 + WarpSlack)));
        hi = std::sqrt(fx * fx + fy * fy);
      };
      // If no area is eligible at the top-left pixel, the bound stays at 1e18 and the next loop
      // drops no seed for its distance.
      for (const Seed& s : seeds) {
        if (!Eligible(s.area, bx, by)) continue;
        double lo, hi;
        minMax(s, lo, hi);
        bound = std::min(bound, hi);
      }
      candidates.clear();
      // Tests the bottom-right pixel, where the first pass took the top-left: an area eligible
      // anywhere in the block is eligible there, so no possible winner is lost. Eligibility is
      // then tested again for each pixel.
      for (size_t i = 0; i < seeds.size(); ++i) {
        if (!Eligible(seeds[i].area, x1, y1)) continue;
        double lo, hi;
        minMax(seeds[i], lo, hi);
        if (lo <= bound) candidates.push_back(static_cast<int>(i));
      }
      for (int y = by; y <= y1; ++y) {
        for (int x = bx; x <= x1; ++x) {
          double wx, wy;
          Warp(x, y, wx, wy);
          double best = 1e18;
          int winner = -1;
          for (int i : candidates) {
            const Seed& s = seeds[i];
            if (!Eligible(s.area, x, y)) continue;
            const double d = (wx - s.x) * (wx - s.x) + (wy - s.y) * (wy - s.y);
            // Squared distances are enough for a comparison. The strict test leaves a tie with the
            // earlier seed, hence with the lower area number, and the winner stays -1 where no
            // area is eligible.
            if (d < best) best = d, winner = s.area;
          }
          ids[static_cast<size_t>(y) * MapWidth + x] = static_cast<int16_t>(winner);
        }
      }
    }
  }
  return ids;
}

// Overwrites whatever area lies under each ellipse. It has to run before MergeStrays, which
// recognises an island by the area found at its centre pixel and would otherwise treat it as a
// stray piece.
void StampIslands(std::vector<int16_t>& ids, int width, int height, double scale) {
  for (const Island& is : Islands) {
    const double cx = is.centre.x * scale, cy = is.centre.y * scale, rx = is.rx * scale, ry = is.ry * scale;
    // The extra pixel on each side makes up for the truncation to int; the ellipse test below
    // decides which pixels are really taken.
    for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y) {
      for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        if (u * u + v * v <= 1.0) ids[static_cast<size_t>(y) * width + x] = static_cast<int16_t>(is.area);
      }
    }
  }
}

// 4-connected components of equal ids; comp[i] is the component number, -1 for id -1.
struct Components {
  std::vector<int> comp;
  // Both are indexed by component number: the area id the component carries and its count of
  // pixels.
  std::vector<int> area, size;
};
// Flood fill with its own stack instead of recursion, since a sea zone may cover so many pixels
// that recursive calls could exhaust the call stack. Components are numbered in the scan order of
// their first pixel.
Components Label(const std::vector<int16_t>& ids, int w, int h) {
  Components c;
  c.comp.assign(ids.size(), -1);
  std::vector<int> stack;
  for (size_t start = 0; start < ids.size(); ++start) {
    if (ids[start] < 0 || c.comp[start] >= 0) continue;
    const int n = static_cast<int>(c.area.size());
    c.area.push_back(ids[start]);
    c.size.push_back(0);
    stack.assign(1, static_cast<int>(start));
    c.comp[start] = n;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++c.size[n];
      const int x = p % w, y = p / w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& q : next) {
        if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
        const int qi = q[1] * w + q[0];
        // The pixel is marked when pushed, not when popped, so it enters the stack once and is
        // counted once.
        if (c.comp[qi] < 0 && ids[qi] == ids[start]) c.comp[qi] = n, stack.push_back(qi);
      }
    }
  }
  return c;
}

// The components that stay: per area the largest, plus each island's.
std::vector<bool> KeptComponents(const Components& c, int w, double scale) {
  std::vector<bool> kept(c.area.size(), false);
  // Area number to the component number of its largest piece so far. On equal sizes the piece met
  // first in scan order stays.
  std::map<int, int> largest;
  for (size_t i = 0; i < c.area.size(); ++i) {
    auto it = largest.find(c.area[i]);
    if (it == largest.end() || c.size[i] > c.size[it->second]) largest[c.area[i]] = static_cast<int>(i);
  }
  for (const auto& [area, comp] : largest) kept[comp] = true;
  for (const Island& is : Islands) {
    // The island is found through its centre pixel, truncated in the same way for both maps. A
    // centre that lies off the map has component -1 and keeps nothing.
    const int x = static_cast<int>(is.centre.x * scale), y = static_cast<int>(is.centre.y * scale);
    const int k = c.comp[static_cast<size_t>(y) * w + x];
    if (k >= 0) kept[k] = true;
  }
  return kept;
}

// Merges every stray piece into the neighbour it borders most, until each area is whole.
void MergeStrays(std::vector<int16_t>& ids, int w, int h, double scale) {
  // One pass may not be enough: a stray can be merged into a neighbour that is itself a stray and
  // changes area in the same round. So each round labels the pixels afresh and ends the work once
  // no stray is left.
  for (int round = 0; round < 20; ++round) {
    const Components c = Label(ids, w, h);
    const std::vector<bool> kept = KeptComponents(c, w, scale);
    std::vector<std::map<int, int>> borders(c.area.size());
    // This is the corner of the piece's bounding box, perhaps not a pixel of the piece. An area
    // eligible there is eligible for the whole piece. The huge start value lets the first pixel
    // set both coordinates.
    std::vector<Point> corner(c.area.size(), Point{1 << 20, 1 << 20});  // top-left of each piece, in map pixels
    bool any = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int k = c.comp[static_cast<size_t>(y) * w + x];
        if (k < 0 || kept[k]) continue;
        any = true;
        // The highlight corners are in map pixels, so mini map coordinates are divided by the
        // scale before they can be compared.
        corner[k].x = std::min(corner[k].x, static_cast<int>(x / scale));
        corner[k].y = std::min(corner[k].y, static_cast<int>(y / scale));
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& q : next) {
          if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
          const int id = ids[static_cast<size_t>(q[1]) * w + q[0]];
          // Counts pixel sides, so a pixel touching the same neighbour on two sides adds 2.
          // Off-map pixels are not counted.
          if (id >= 0 && id != c.area[k]) ++borders[k][id];
        }
      }
    }
    if (!any) return;
    std::vector<int> target(c.area.size(), -2);
    for (size_t k = 0; k < c.area.size(); ++k) {
      if (kept[k]) continue;
      // Rather an area whose highlight corner the piece keeps to.
      int best = -1, count = 0;
      bool bestFits = false;
      for (const auto& [id, n] : borders[k]) {
        const bool fits = Eligible(id, corner[k].x, corner[k].y);
        // A neighbour that fits beats any that does not, whatever the lengths; between equals the
        // longer border wins, and a tie goes to the lower area number. With 40 sides toward an
        // area that does not fit and 5 toward one that does, the second is taken.
        if ((fits && !bestFits) || (fits == bestFits && n > count)) best = id, count = n, bestFits = fits;
      }
      target[k] = best;  // -1: a piece enclosed by nothing but the desert rows goes off the map
    }
    // Pixels change only after every target is chosen, so all choices in a round rest on the same
    // labelling.
    for (size_t i = 0; i < ids.size(); ++i) {
      const int k = c.comp[i];
      if (k >= 0 && !kept[k]) ids[i] = static_cast<int16_t>(target[k]);
    }
  }
  // Settling is noticed at the start of a round, so the strays must be gone after at most 19
  // merging passes.
  throw std::runtime_error("world map: stray pieces do not settle");
}

// Borders: of two 4-adjacent pixels of different areas, the left or upper one becomes -1. Then any
// piece a border cut off its area's main region goes off the map too.
Raster WithBorders(const std::vector<int16_t>& ids, int w, int h, double scale) {
  Raster r;
  r.width = w;
  r.height = h;
  // Neighbours are read from ids and erased in the copy; reading the copy would let a fresh -1
  // hide the next border. A row of 5 5 7 7 becomes 5 -1 7 7.
  r.cells = ids;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int id = ids[static_cast<size_t>(y) * w + x];
      if (id < 0) continue;
      // Beyond the raster's edge counts as -1, and -1 never makes a border, so areas reach right
      // up to the edge and to the off-map rows.
      const int right = x + 1 < w ? ids[static_cast<size_t>(y) * w + x + 1] : -1;
      const int below = y + 1 < h ? ids[static_cast<size_t>(y + 1) * w + x] : -1;
      if ((right >= 0 && right != id) || (below >= 0 && below != id)) r.cells[static_cast<size_t>(y) * w + x] = -1;
    }
  }
  // The line may cut through a neck that is one or two pixels wide and split an area, so the
  // pieces are labelled again. What remains per area is one region, plus the island where there is
  // one.
  const Components c = Label(r.cells, w, h);
  const std::vector<bool> kept = KeptComponents(c, w, scale);
  for (size_t i = 0; i < r.cells.size(); ++i)
    if (c.comp[i] >= 0 && !kept[c.comp[i]]) r.cells[i] = -1;
  return r;
}

// The pixel of the area nearest to p (p itself when it is one), -1 when the area has none.
Point NearestOfArea(const Raster& r, int area, Point p) {
  if (r.At(p.x, p.y) == area) return p;
  Point best;
  // A negative distance means that no pixel has been found yet. An area too thin to have a pixel
  // surrounded by its own kind yields the default Point.
  long bestD = -1;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      if (r.cells[static_cast<size_t>(y) * r.width + x] != area) continue;
      // Prefer pixels with the area on all four sides, so a fill seed is never on an edge.
      if (r.At(x - 1, y) != area || r.At(x + 1, y) != area || r.At(x, y - 1) != area || r.At(x, y + 1) != area) continue;
      const long d = static_cast<long>(x - p.x) * (x - p.x) + static_cast<long>(y - p.y) * (y - p.y);
      if (bestD < 0 || d < bestD) bestD = d, best = {x, y};
    }
  }
  return best;
}

// The order of the steps matters: the mini map samples ids after they settle, bounds need the fill
// points, sea exits and their lengths must be known before ports are picked, and hop counts need
// the finished neighbour lists and exits.
WorldMap BuildMap() {
  WorldMap m;
  for (int c = 0; c < CampTotal; ++c) m.camps[c] = {Camps[c].name, Camps[c].r, Camps[c].g, Camps[c].b, Camps[c].capital};

  std::vector<Seed> seeds;
  for (int a = 0; a < AreaTotal; ++a) {
    for (const Point& p : Sources[a].seeds) {
      // A seed outside its own area's quadrant could not claim even the pixel it stands on, so a
      // mistake in the table stops the build here.
      if (!Eligible(a, p.x, p.y)) throw std::runtime_error(std::string("world map: a seed of area ") + std::to_string(a) + " lies above or left of its highlight corner");
      seeds.push_back({a, static_cast<double>(p.x), static_cast<double>(p.y)});
    }
  }
  std::vector<int16_t> ids = AssignPixels(seeds);
  StampIslands(ids, MapWidth, MapHeight, 1.0);
  MergeStrays(ids, MapWidth, MapHeight, 1.0);

  // The mini map samples the settled map, then settles its own pieces.
  std::vector<int16_t> miniIds(static_cast<size_t>(MiniWidth) * MiniHeight, -1);
  for (int y = 0; y < MiniHeight; ++y) {
    for (int x = 0; x < MiniWidth; ++x) {
      // Adding 0.5 samples the map under the middle of the mini pixel. Samples at or below
      // MapLandBottom leave the mini pixel at -1.
      const int mx = static_cast<int>((x + 0.5) / MiniScale), my = static_cast<int>((y + 0.5) / MiniScale);
      if (mx < MapWidth && my < MapLandBottom) miniIds[static_cast<size_t>(y) * MiniWidth + x] = ids[static_cast<size_t>(my) * MapWidth + mx];
    }
  }
  StampIslands(miniIds, MiniWidth, MiniHeight, MiniScale);
  // Sampling can break a narrow strip of the full map into loose pieces, so the mini map needs its
  // own merging.
  MergeStrays(miniIds, MiniWidth, MiniHeight, MiniScale);

  m.map = WithBorders(ids, MapWidth, MapHeight, 1.0);
  m.mini = WithBorders(miniIds, MiniWidth, MiniHeight, MiniScale);

  // Shared border lengths on the settled map (before the border lines).
  std::map<std::pair<int, int>, int> shared;
  // Each adjacent pair is seen once, from its left or upper pixel, and counted under the smaller
  // number first, so both directions add to one total. The cut raster could not be used, because
  // no two areas touch in it.
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      const int a = ids[static_cast<size_t>(y) * MapWidth + x];
      // An island's coast makes no exit or neighbour: the main region's coast decides.
      if (a < 0 || InIsland(x, y)) continue;
      const int right = x + 1 < MapWidth ? ids[static_cast<size_t>(y) * MapWidth + x + 1] : -1;
      const int below = y + 1 < MapHeight ? ids[static_cast<size_t>(y + 1) * MapWidth + x] : -1;
      for (int b : {right, below})
        if (b >= 0 && b != a) ++shared[{std::min(a, b), std::max(a, b)}];
    }
  }
  constexpr int MinBorder = 10;  // a touch at a corner is no border
  // Labelled from the cut raster, so these component numbers fit m.map and not ids.
  const Components mapParts = Label(m.map.cells, MapWidth, MapHeight);

  for (int a = 0; a < AreaTotal; ++a) {
    AreaGeometry& g = m.areas[a];
    g.name = Sources[a].name;
    g.owner = Sources[a].owner;
    g.sea = a < SeaZoneCount;
    g.cold = Sources[a].cold;
    g.mark = {AreaMarkX[a], AreaMarkY[a]};
    // The off-map area has no seeds, and calling front() on its empty list would be undefined
    // behaviour.
    if (a == OffMapArea) continue;
    const Point seed = Sources[a].seeds.front();
    g.map = NearestOfArea(m.map, a, seed);
    g.mini = NearestOfArea(m.mini, a, {static_cast<int>(seed.x * MiniScale), static_cast<int>(seed.y * MiniScale)});
  }
  // Bounds of each area's main region (the one holding its fill point), in one pass.
  std::vector<int> mainOf(mapParts.area.size(), -1);  // component -> area whose main region it is
  // An island's component gets no entry and stays -1, which keeps it out of the bounds below.
  for (int a = 0; a < OffMapArea; ++a) {
    const Point p = m.areas[a].map;
    if (p.x >= 0) mainOf[static_cast<size_t>(mapParts.comp[static_cast<size_t>(p.y) * MapWidth + p.x])] = a;
  }
  std::array<Rect, AreaTotal> box{};
  std::array<Point, AreaTotal> last{};
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      const int k = mapParts.comp[static_cast<size_t>(y) * MapWidth + x];
      const int a = k >= 0 ? mainOf[static_cast<size_t>(k)] : -1;
      if (a < 0) continue;
      Rect& r = box[a];
      // A width of 0 marks a box with no pixel yet. From here box tracks only the top-left corner
      // and last the bottom-right; the size is worked out afterwards, with both ends included: x
      // from 10 to 14 gives a width of 5.
      if (r.w == 0) r = {x, y, 1, 1}, last[a] = {x, y};
      r.x = std::min(r.x, x), r.y = std::min(r.y, y), last[a].x = std::max(last[a].x, x), last[a].y = std::max(last[a].y, y);
    }
  }
  for (int a = 0; a < OffMapArea; ++a)
    if (box[a].w > 0) m.areas[a].bounds = {box[a].x, box[a].y, last[a].x - box[a].x + 1, last[a].y - box[a].y + 1};
  for (const Island& is : Islands) {
    m.areas[is.area].second = is.centre;
    m.areas[is.area].secondMini = is.miniFill;
  }

  // Neighbour lists: longest borders first; land lists hold at most 10 (the 11th entry is the sea
  // exit), taken in pairs so both sides list each other.
  std::vector<std::tuple<int, int, int>> byLength;  // length, a, b
  for (const auto& [pair, n] : shared)
    if (n >= MinBorder) byLength.emplace_back(n, pair.first, pair.second);
  // Everything the loop below takes first, it takes because it is longest, so the sea exit and the
  // neighbour lists both depend on this order.
  std::sort(byLength.begin(), byLength.end(), [](const auto& l, const auto& r) { return std::get<0>(l) > std::get<0>(r); });
  std::array<int, AreaTotal> exitLength{};
  for (const auto& [n, a, b] : byLength) {
    AreaGeometry& ga = m.areas[a];
    AreaGeometry& gb = m.areas[b];
    if (ga.sea != gb.sea) {
      AreaGeometry& land = ga.sea ? gb : ga;
      const int zone = ga.sea ? a : b;
      const int landNo = ga.sea ? b : a;
      // The first zone met has the longest coast with this land and becomes its only exit; later
      // zones are passed over. The length is kept for ranking the ports.
      if (land.seaExit < 0) land.seaExit = zone, exitLength[landNo] = n;
      continue;
    }
    const size_t cap = ga.sea ? MaxNeighbours : MaxNeighbours - 1;
    // The pair is dropped for both sides when either list is full, so an area may lose a border to
    // a neighbour that already has its limit.
    if (ga.neighbours.size() < cap && gb.neighbours.size() < cap) {
      ga.neighbours.push_back(b);
      gb.neighbours.push_back(a);
    }
  }

  // Ports: the four land areas with the longest coast on each zone.
  for (int zone = 0; zone < SeaZoneCount; ++zone) {
    std::vector<int> lenders;
    for (int a = SeaZoneCount; a < OffMapArea; ++a)
      if (m.areas[a].seaExit == zone) lenders.push_back(a);
    // The stable sort leaves lands with equally long coasts in area order, so the lower number
    // gets the port.
    std::stable_sort(lenders.begin(), lenders.end(), [&](int l, int r) { return exitLength[l] > exitLength[r]; });
    if (lenders.size() > 4) lenders.resize(4);
    for (int a : lenders) m.areas[a].hasPort = true;
  }
  // A port symbol sits on the coast point nearest the fill point: an area pixel with its sea exit
  // within two pixels.
  for (int a = SeaZoneCount; a < OffMapArea; ++a) {
    AreaGeometry& g = m.areas[a];
    if (!g.hasPort) continue;
    long bestD = -1;
    Point best;
    const Rect& b = g.bounds;
    for (int y = b.y; y < b.y + b.h; ++y) {
      for (int x = b.x; x < b.x + b.w; ++x) {
        if (m.map.At(x, y) != a) continue;
        bool coast = false;
        // A reach of 2 is needed because the border line lies between the areas: in a row of land,
        // -1, sea, the nearest sea pixel is two steps from the land.
        for (int dy = -2; dy <= 2 && !coast; ++dy)
          for (int dx = -2; dx <= 2 && !coast; ++dx) coast = m.map.At(x + dx, y + dy) == g.seaExit;
        if (!coast) continue;
        const long d = static_cast<long>(x - g.map.x) * (x - g.map.x) + static_cast<long>(y - g.map.y) * (y - g.map.y);
        if (bestD < 0 || d < bestD) bestD = d, best = {x, y};
      }
    }
    // Without a pixel close enough to the exit there is no place for the symbol, so the port is
    // withdrawn and the zone has one fewer.
    if (bestD < 0) {
      g.hasPort = false;
      continue;
    }
    // The port point is the symbol's top-left corner, centred on the coast pixel and then clamped
    // so that the whole symbol stays on the map.
    g.port = {std::clamp(best.x - PortSymbolSize / 2, 0, MapWidth - PortSymbolSize),
              std::clamp(best.y - PortSymbolSize / 2, 0, MapHeight - PortSymbolSize)};
  }

  // Hop counts.
  std::vector<std::vector<int>> edges(AreaTotal);
  for (int a = 0; a < AreaTotal; ++a) {
    for (int b : m.areas[a].neighbours) edges[a].push_back(b);
    // Neighbour lists already hold both directions, but an exit is stored only with the land, so
    // its edge is added both ways. Without the second push, sea zones could not lead back to land
    // and distances would not be symmetric.
    if (m.areas[a].seaExit >= 0) {
      edges[a].push_back(m.areas[a].seaExit);
      edges[m.areas[a].seaExit].push_back(a);
    }
  }
  for (int from = 0; from < AreaTotal; ++from) {
    const std::vector<uint16_t> hops = HopCounts(edges, from);
    std::copy(hops.begin(), hops.end(), m.distance[from].begin());
  }
  return m;
}

}  // namespace

// Breadth-first search: areas leave the queue in order of distance, so the first count given to an
// area is its shortest. Unreachable doubles as the mark for not yet visited and remains where no
// path leads. The start must be a valid index into edges.
std::vector<uint16_t> HopCounts(const std::vector<std::vector<int>>& edges, int from) {
  std::vector<uint16_t> hops(edges.size(), Unreachable);
  hops[static_cast<size_t>(from)] = 0;
  std::deque<int> queue{from};
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    for (int b : edges[static_cast<size_t>(a)]) {
      if (hops[static_cast<size_t>(b)] != Unreachable) continue;
      hops[static_cast<size_t>(b)] = static_cast<uint16_t>(hops[static_cast<size_t>(a)] + 1);
      queue.push_back(b);
    }
  }
  return hops;
}

// Built on the first call and kept until the program ends, so references to it stay valid. If the
// build throws, the exception reaches the caller and the next call tries again.
const WorldMap& DemoWorldMap() {
  static const WorldMap m = BuildMap();
  return m;
}

// Gathers every breach it finds instead of stopping at the first; an empty result means that all
// checks passed.
std::vector<std::string> CheckWorldMap(const WorldMap& m) {
  std::vector<std::string> faults;
  auto fault = [&](int area, const std::string& what) { faults.push_back("area " + std::to_string(area) + ": " + what); };
  for (const Raster* r : {&m.map, &m.mini}) {
    const bool mini = r == &m.mini;
    const Components c = Label(r->cells, r->width, r->height);
    std::vector<int> count(AreaTotal, 0);
    for (size_t k = 0; k < c.area.size(); ++k) ++count[c.area[k]];
    for (int a = 0; a < OffMapArea; ++a) {
      const AreaGeometry& g = m.areas[a];
      const Point fill = mini ? g.mini : g.map;
      const Point second = mini ? g.secondMini : g.second;
      // An area with a second fill point must have exactly two regions, because a fill started at
      // one point cannot reach the other region.
      const int want = second.x >= 0 ? 2 : 1;
      if (count[a] != want) fault(a, std::string(mini ? "mini map" : "map") + ": " + std::to_string(count[a]) + " regions, not " + std::to_string(want));
      if (r->At(fill.x, fill.y) != a) fault(a, std::string(mini ? "mini" : "map") + " fill point outside the area");
      if (second.x >= 0) {
        if (r->At(second.x, second.y) != a) fault(a, "second fill point outside the area");
        else if (c.comp[static_cast<size_t>(second.y) * r->width + second.x] == c.comp[static_cast<size_t>(fill.y) * r->width + fill.x])
          fault(a, "second region joined to the first");
      }
    }
    if (count[OffMapArea] != 0) fault(OffMapArea, "on the map");
  }
  // Adds one entry for each offending pixel, so a large overlap gives many equal messages.
  for (int y = 433; y < 448; ++y)
    for (int x = 0; x < 120; ++x)
      if (m.mini.At(x, y) >= 0) faults.push_back("mini map: an area under the caption");
  for (int a = 0; a < AreaTotal; ++a) {
    const AreaGeometry& g = m.areas[a];
    if (g.bounds.w > 0 && (g.bounds.x < g.mark.x || g.bounds.y < g.mark.y)) fault(a, "pixels above or left of its highlight corner");
    const size_t cap = g.sea ? MaxNeighbours : MaxNeighbours - 1;
    if (g.neighbours.size() > cap) fault(a, "too many neighbours");
    for (int b : g.neighbours) {
      // The range test comes first, as the others index by b, and continue keeps a bad number away
      // from the lookup that follows.
      if (b < 0 || b >= AreaTotal || m.areas[b].sea != g.sea) { fault(a, "neighbour of the wrong kind"); continue; }
      if (std::find(m.areas[b].neighbours.begin(), m.areas[b].neighbours.end(), a) == m.areas[b].neighbours.end()) fault(a, "neighbour " + std::to_string(b) + " does not list it");
    }
    if (g.seaExit >= 0 && (g.sea || !m.areas[g.seaExit].sea)) fault(a, "sea exit is no sea zone");
    if (g.hasPort && (g.seaExit < 0 || g.port.x < 0)) fault(a, "port without a coast");
    if (!g.hasPort && g.port.x >= 0) fault(a, "port symbol without a port");
    if (m.distance[a][a] != 0) fault(a, "distance to itself");
    for (int b = 0; b < AreaTotal; ++b) {
      if (m.distance[a][b] != m.distance[b][a]) fault(a, "distances not symmetric");
      // A link may be a shared neighbour entry or an exit held by either side. For b == a there is
      // none, which agrees with the distance of 0.
      const bool linked = std::find(g.neighbours.begin(), g.neighbours.end(), b) != g.neighbours.end() || g.seaExit == b || m.areas[b].seaExit == a;
      if (linked != (m.distance[a][b] == 1)) fault(a, "distance 1 to " + std::to_string(b) + " without a link, or a link without it");
    }
    const bool reachable = a != OffMapArea;
    // Reaching the single area 25 is enough: distances are checked for symmetry, so areas that all
    // reach it also reach one another. The off-map area has no links and is exempt.
    if (reachable && m.distance[a][25] == Unreachable) fault(a, "cut off from the rest of the map");
  }
  int lenders[SeaZoneCount] = {};
  for (int a = SeaZoneCount; a < AreaTotal; ++a)
    if (m.areas[a].hasPort) ++lenders[m.areas[a].seaExit];
  for (int z = 0; z < SeaZoneCount; ++z)
    if (lenders[z] > 4) fault(z, "more than four lent ports");
  return faults;
}

}  // namespace demo::world
