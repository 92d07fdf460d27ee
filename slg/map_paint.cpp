#include "slg/map_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/canvas_ops.h"
#include "frame/helpers.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "platform/sjis.h"

namespace {

constexpr TColor White = 0xFFFFFF;

void Fill(TABitmap& bmp, int x, int y, TColor brush) { FloodFillSurface(bmp, x, y, AreaSurface, brush); }

// A bitmap of the map's size covered with the tile.
void Tiled(TABitmap& work, const TABitmap& like, const TABitmap& tile) {
  work.SetSize(like.Width(), like.Height());
  TileBitmap(work, tile);
}

std::string CutTo(const std::string& s, size_t cap) { return s.substr(0, sjis::CutLength(s, cap)); }

}  // namespace

TSurfaceRegions::TSurfaceRegions(const TABitmap& t) : rowStart_(static_cast<size_t>(t.Height()) + 1, 0) {
  const int w = t.Width(), h = t.Height();
  size_t prevBegin = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(t.ScanLine(y));
    const size_t begin = runs_.size();
    for (int x = 0; x < w;) {
      if ((row[x] & 0xFFFFFF) != AreaSurface) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < w && (row[x] & 0xFFFFFF) == AreaSurface) ++x;
      const int label = static_cast<int>(runs_.size());
      runs_.push_back({x0, x - 1, label});
      parent_.push_back(label);
    }
    // Runs of the row above that share a column with a run of this row are one region.
    size_t a = prevBegin;
    for (size_t b = begin; b < runs_.size(); ++b) {
      while (a < begin && runs_[a].x1 < runs_[b].x0) ++a;
      for (size_t k = a; k < begin && runs_[k].x0 <= runs_[b].x1; ++k) Union(runs_[k].label, runs_[b].label);
    }
    prevBegin = begin;
    rowStart_[static_cast<size_t>(y) + 1] = runs_.size();
  }
  for (Run& r : runs_) r.label = Find(r.label);
}

int TSurfaceRegions::At(int x, int y) const {
  if (y < 0 || y + 1 >= static_cast<int>(rowStart_.size()) || x < 0) return -1;
  for (size_t i = rowStart_[static_cast<size_t>(y)]; i < rowStart_[static_cast<size_t>(y) + 1]; ++i) {
    if (runs_[i].x0 > x) break;
    if (x <= runs_[i].x1) return runs_[i].label;
  }
  return -1;
}

int TSurfaceRegions::Find(int i) {
  while (parent_[static_cast<size_t>(i)] != i) {
    parent_[static_cast<size_t>(i)] = parent_[static_cast<size_t>(parent_[static_cast<size_t>(i)])];
    i = parent_[static_cast<size_t>(i)];
  }
  return i;
}

void TSurfaceRegions::Union(int a, int b) {
  a = Find(a);
  b = Find(b);
  if (a != b) parent_[static_cast<size_t>(a > b ? a : b)] = a < b ? a : b;
}

TTiledRows::TTiledRows(const TABitmap& tile, int width) : height_(tile.IsValid() ? tile.Height() : 1), width_(width > 0 ? width : 0) {
  rows_.assign(static_cast<size_t>(height_) * static_cast<size_t>(width_), 0);
  if (!tile.IsValid()) return;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(tile.ScanLine(y));
    for (int x = 0; x < width_; ++x) rows_[static_cast<size_t>(y) * width_ + x] = src[x % tile.Width()];
  }
}

namespace {

// One row of the map, the same row of the picture it is painted from (the map itself or the base
// picture), of the template and of the two laid tiles.
struct TSpanRows {
  uint32_t* m;
  const uint32_t* b;
  const uint32_t* t;
  const uint32_t* k1;
  const uint32_t* k2;
};

// How one region looks: all-ones masks select its colour instead of the template's pixel, and
// white instead of the template's pixel under either hatch (all zero: off the surface).
struct TSpanLook {
  uint32_t colour = 0, fill = 0, allied = 0, pact = 0;
};

// Four pixel words. The pictures' rows are only word-aligned, so they are read and written
// through memcpy (an unaligned vector move), never through a vector pointer.
using V4 = uint32_t __attribute__((vector_size(16)));
inline V4 LoadV4(const uint32_t* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreV4(uint32_t* p, V4 v) { std::memcpy(p, &v, sizeof v); }

// The pixel rule of the political map's passes, for pixels or for vectors of them; the masks as
// in TSpanLook, the colour already masked.
template <typename P, typename M>
inline P PoliticalPixel(P b, P t, P k1, P k2, M colour, M fill, M allied, M pact) {
  constexpr uint32_t WhiteWord = 0x00FFFFFF;
  const P t1 = colour | (t & ~fill);
  const P s1 = (WhiteWord & allied) | (t & ~allied);
  const P s2 = (WhiteWord & pact) | (t & ~pact);
  return (b | t1) & (((s1 & k1) | (s2 & k2)) ^ WhiteWord);
}

// Pixels from..to-1 of the row; without branches per pixel, four at a time.
void PaintSpan(const TSpanRows& row, int from, int to, const TSpanLook& look) {
  // Locals: the stores may alias anything, so nothing is read back through row or look.
  uint32_t* const m = row.m;
  const uint32_t *const b = row.b, *const t = row.t, *const k1 = row.k1, *const k2 = row.k2;
  const uint32_t colour = look.colour & look.fill, fill = look.fill, allied = look.allied, pact = look.pact;
  const V4 colourV = V4{} + colour, fillV = V4{} + fill, alliedV = V4{} + allied, pactV = V4{} + pact;
  int x = from;
  for (; x + 4 <= to; x += 4) {
    StoreV4(m + x, PoliticalPixel(LoadV4(b + x), LoadV4(t + x), LoadV4(k1 + x), LoadV4(k2 + x), colourV, fillV, alliedV, pactV));
  }
  for (; x < to; ++x) m[x] = PoliticalPixel(b[x], t[x], k1[x], k2[x], colour, fill, allied, pact);
}

}  // namespace

// The passes of the political map, evaluated per pixel in one sweep. Written out they are:
//   T := template with every land area's region (first seed wins) filled in its owner's colour;
//   map |= T;
//   W1 := template with the regions of allied areas white, AND the tiled tile01;
//   W2 := template with the regions of pact-only areas white, AND the tiled tile02;
//   map &= invert(W1 | W2) (red, green and blue inverted);
// then the port symbols. The regions are those the passes' flood fills cover, so the pixels are
// the same as running the fills and the whole-picture copies one after another.
void PaintPolitical(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const TABitmap& tile02, const TABitmap& port,
                    const std::vector<TAreaPaint>& areas) {
  const int w = IntMin(map.Width(), templ.Width());
  PaintPolitical(map, map, templ, TSurfaceRegions(templ), TTiledRows(tile01, w), TTiledRows(tile02, w), port, areas);
}

void PaintPolitical(TABitmap& map, const TABitmap& base, const TABitmap& templ, const TSurfaceRegions& regions,
                    const TTiledRows& tiles1, const TTiledRows& tiles2, const TABitmap& port, const std::vector<TAreaPaint>& areas) {
  const TABitmap* from = &base;
  if (from != &map && (map.Width() != base.Width() || map.Height() != base.Height())) {
    map.Assign(base);
    from = &map;
  }
  const size_t n = static_cast<size_t>(regions.Count());
  std::vector<uint32_t> colour(n, 0);
  std::vector<uint8_t> filled(n, 0), allied(n, 0), pact(n, 0);
  auto seeds = [&](auto visit) {
    for (size_t i = MapFirstLandArea; i < areas.size(); ++i) visit(areas[i], areas[i].MapX, areas[i].MapY);
    for (const TSecondRegion& r : SecondRegions) {
      if (r.Area < static_cast<int>(areas.size())) visit(areas[static_cast<size_t>(r.Area)], r.MapX, r.MapY);
    }
  };
  seeds([&](const TAreaPaint& a, int x, int y) {
    const int r = regions.At(x, y);
    if (r < 0 || x >= templ.Width()) return;
    const uint32_t word = PixelWordOf(a.OwnerColour) & 0xFFFFFF;
    // A brush of the surface's own colour fills nothing: the region waits for a later seed.
    if (!filled[static_cast<size_t>(r)] && word != 0x010101) {
      filled[static_cast<size_t>(r)] = 1;
      colour[static_cast<size_t>(r)] = word;
    }
    if (a.Relation & 1) allied[static_cast<size_t>(r)] = 1;
    if (a.Relation == 2) pact[static_cast<size_t>(r)] = 1;
  });
  const int h = IntMin(IntMin(map.Height(), templ.Height()), regions.Height());
  // Tiles laid for a narrower picture would be read past their rows: paint no wider than them.
  const int w = IntMin(IntMin(map.Width(), templ.Width()), IntMin(tiles1.Width(), tiles2.Width()));
  const size_t rowBytes = static_cast<size_t>(map.Width()) * 4, rightBytes = static_cast<size_t>(map.Width() - w) * 4;
  for (int y = 0; y < h; ++y) {
    const TSpanRows rows{reinterpret_cast<uint32_t*>(map.ScanLine(y)), reinterpret_cast<const uint32_t*>(from->ScanLine(y)),
                         reinterpret_cast<const uint32_t*>(templ.ScanLine(y)), tiles1.Row(y), tiles2.Row(y)};
    // Beyond the template the map is the picture it is painted from.
    if (from != &map && rightBytes > 0) std::memcpy(rows.m + w, rows.b + w, rightBytes);
    // Off the surface every pass keeps the template's pixel.
    constexpr TSpanLook Plain{};
    int x = 0;
    for (const TSurfaceRegions::Run* run = regions.RowBegin(y); run != regions.RowEnd(y) && run->x0 < w; ++run) {
      PaintSpan(rows, x, run->x0, Plain);
      const size_t r = static_cast<size_t>(run->label);
      const int last = IntMin(run->x1 + 1, w);
      PaintSpan(rows, run->x0, last, TSpanLook{colour[r], filled[r] ? ~0u : 0u, allied[r] ? ~0u : 0u, pact[r] ? ~0u : 0u});
      x = last;
    }
    PaintSpan(rows, x, w, Plain);
  }
  if (from != &map) {
    for (int y = h; y < map.Height(); ++y) std::memcpy(map.ScanLine(y), from->ScanLine(y), rowBytes);
  }
  if (port.IsValid()) {
    for (size_t i = MapFirstLandArea; i < areas.size(); ++i) {
      if (areas[i].PortX != -1) DrawBitmapAt(map, areas[i].PortX, areas[i].PortY, port);
    }
  }
}

TColor DimColour(TColor c) {
  auto dim = [](int v) { return static_cast<TColor>(std::nearbyint(v * 0.8)); };
  return dim(c & 255) | (dim((c >> 8) & 255) << 8) | (dim((c >> 16) & 255) << 16);
}

void PaintMini(TABitmap& mini, const std::vector<TAreaPaint>& areas, int areaIndex) {
  PaintMini(mini, TSurfaceRegions(mini), areas, areaIndex);
}

// The fills run one after another: each takes the whole region of surface pixels its seed stands in,
// so a region takes the brush of the first seed in it, and a brush of the surface's own colour
// fills nothing.
void PaintMini(TABitmap& mini, const TSurfaceRegions& regions, const std::vector<TAreaPaint>& areas, int areaIndex) {
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areas.size())) return;
  const TAreaPaint& shown = areas[areaIndex];
  const TColor c = shown.OwnerColour, d = DimColour(c);
  const int w = mini.Width(), h = IntMin(mini.Height(), regions.Height());
  std::vector<uint32_t> brush(static_cast<size_t>(regions.Count()), 0);
  std::vector<uint8_t> filled(brush.size(), 0);
  auto fill = [&](int x, int y, TColor colour) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const uint32_t to = PixelWordOf(colour) & 0xFFFFFF;
    const int r = regions.At(x, y);
    if (to == (PixelWordOf(AreaSurface) & 0xFFFFFF) || r < 0 || filled[static_cast<size_t>(r)]) return;
    filled[static_cast<size_t>(r)] = 1;
    brush[static_cast<size_t>(r)] = to;
  };
  for (int i = MapFirstLandArea; i < static_cast<int>(areas.size()); ++i) {
    const TAreaPaint& a = areas[i];
    if (i == areaIndex) {
      fill(a.MiniX, a.MiniY, c);
      for (const TSecondRegion& r : SecondRegions) {
        if (r.Area == i) fill(r.MiniX, r.MiniY, c);
      }
    } else {
      fill(a.MiniX, a.MiniY, a.Owner == shown.Owner ? d : White);
    }
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(mini.ScanLine(y));
    for (const TSurfaceRegions::Run* run = regions.RowBegin(y); run != regions.RowEnd(y) && run->x0 < w; ++run) {
      const size_t r = static_cast<size_t>(run->label);
      if (!filled[r]) continue;
      std::fill(row + run->x0, row + IntMin(run->x1 + 1, w), brush[r]);
    }
  }
  FillRectColour(mini, 0, 433, 120, 15, 0);
  TFont font = mini.Font;
  font.Color = White;
  mini.Font.Color = White;
  DrawTextPlain(mini, 0, 433, font, CutTo(shown.Name + "思考中", 38));
}

int ReachNumber(int distance) { return distance > 150 ? distance / 150 + 1 : distance; }

void PaintReach(TABitmap& overlay, const TABitmap& templ, const std::vector<TAreaPaint>& areas, const std::vector<bool>& reach,
                const std::vector<int>& distances) {
  TABitmap work(templ);
  for (size_t i = 0; i < areas.size() && i < reach.size(); ++i) {
    if (reach[i]) Fill(work, areas[i].MapX, areas[i].MapY, White);
  }
  overlay.Assign(work);
  TFont font = overlay.Font;
  for (size_t i = 0; i < areas.size() && i < distances.size(); ++i) {
    if (areas[i].MapX == -1) continue;
    font.Color = i < reach.size() && reach[i] ? 0 : White;
    DrawTextPlain(overlay, areas[i].MapX, areas[i].MapY, font, IntToStr(ReachNumber(distances[i])));
  }
}

void PaintDistance(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const std::vector<TAreaPaint>& areas,
                   int playerAllianceMask, const std::vector<int>& distances) {
  TABitmap work(templ);
  for (size_t i = 19; i < areas.size(); ++i) Fill(work, areas[i].MapX, areas[i].MapY, areas[i].OwnerColour);
  BlitOr(work, map);
  work.Assign(templ);
  for (size_t i = 19; i < areas.size() && i <= 85; ++i) {
    if ((areas[i].OwnerAlliance & playerAllianceMask) == playerAllianceMask) Fill(work, areas[i].MapX, areas[i].MapY, White);
  }
  TABitmap tiles;
  Tiled(tiles, map, tile01);
  BlitAnd(tiles, work);
  BlitOr(work, map);
  for (size_t i = 0; i < areas.size() && i < distances.size(); ++i) {
    DrawTextPlain(map, areas[i].MapX, areas[i].MapY, map.Font, IntToStr(distances[i]));
  }
}

int AreaFromColourValue(TColor value) {
  const TColor q = (value & 0xFFFFFF) / 16;
  return q > 0 && q < 89 ? static_cast<int>(q) - 1 : -1;
}

int AreaAtColourMap(const TABitmap& colours, int x, int y) {
  if (x < 0 || y < 0 || x >= colours.Width() || y >= colours.Height()) return -1;
  TColor c = 0;
  GetPixelColor(colours, x, y, c);
  return AreaFromColourValue(c);
}

DateText TurnDateText(int turn) {
  const int s = turn + 15;
  DateText t;
  t.Year = Format("%2d年", {int64_t(s / 24 + 1939)});
  t.Half = Format("%2d月", {int64_t((s % 24) / 2 + 1)}) + (s % 2 == 0 ? "上旬　" : "下旬　") + "　";
  return t;
}
