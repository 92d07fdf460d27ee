#include "slg/map_paint.h"

#include <cmath>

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

// The passes of the political map, evaluated per pixel in one sweep. Written out they are:
//   T := template with every land area's region (first seed wins) filled in its owner's colour;
//   map |= T;
//   W1 := template with the regions of allied areas white, AND the tiled tile01;
//   W2 := template with the regions of pact-only areas white, AND the tiled tile02;
//   map &= invert(W1 | W2) (red, green and blue inverted);
// then the port symbols. The regions are those the specified flood fills cover, so the pixels are
// the same as running the fills and the whole-picture copies one after another.
void PaintPolitical(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const TABitmap& tile02, const TABitmap& port,
                    const std::vector<TAreaPaint>& areas) {
  const int w = IntMin(map.Width(), templ.Width());
  PaintPolitical(map, templ, TSurfaceRegions(templ), TTiledRows(tile01, w), TTiledRows(tile02, w), port, areas);
}

void PaintPolitical(TABitmap& map, const TABitmap& templ, const TSurfaceRegions& regions, const TTiledRows& tiles1,
                    const TTiledRows& tiles2, const TABitmap& port, const std::vector<TAreaPaint>& areas) {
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
  constexpr uint32_t White = 0x00FFFFFF;
  const int h = IntMin(IntMin(map.Height(), templ.Height()), regions.Height());
  // Tiles laid for a narrower picture would be read past their rows: paint no wider than them.
  const int w = IntMin(IntMin(map.Width(), templ.Width()), IntMin(tiles1.Width(), tiles2.Width()));
  for (int y = 0; y < h; ++y) {
    uint32_t* m = reinterpret_cast<uint32_t*>(map.ScanLine(y));
    const uint32_t* t = reinterpret_cast<const uint32_t*>(templ.ScanLine(y));
    const uint32_t* k1 = tiles1.Row(y);
    const uint32_t* k2 = tiles2.Row(y);
    // Off the surface every pass keeps the template's pixel.
    auto plain = [&](int from, int to) {
      for (int x = from; x < to; ++x) m[x] = (m[x] | t[x]) & (((t[x] & k1[x]) | (t[x] & k2[x])) ^ White);
    };
    int x = 0;
    for (const TSurfaceRegions::Run* run = regions.RowBegin(y); run != regions.RowEnd(y) && run->x0 < w; ++run) {
      plain(x, run->x0);
      const size_t r = static_cast<size_t>(run->label);
      const bool fill = filled[r] != 0, a = allied[r] != 0, p = pact[r] != 0;
      const uint32_t c = colour[r];
      const int last = IntMin(run->x1 + 1, w);
      for (x = run->x0; x < last; ++x) {
        const uint32_t t1 = fill ? c : t[x];
        const uint32_t hatch = ((a ? White : t[x]) & k1[x]) | ((p ? White : t[x]) & k2[x]);
        m[x] = (m[x] | t1) & (hatch ^ White);
      }
    }
    plain(x, w);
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
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areas.size())) return;
  const TAreaPaint& shown = areas[areaIndex];
  const TColor c = shown.OwnerColour, d = DimColour(c);
  for (int i = MapFirstLandArea; i < static_cast<int>(areas.size()); ++i) {
    const TAreaPaint& a = areas[i];
    if (i == areaIndex) {
      FloodFillSurface(mini, a.MiniX, a.MiniY, AreaSurface, c);
      for (const TSecondRegion& r : SecondRegions) {
        if (r.Area == i) FloodFillSurface(mini, r.MiniX, r.MiniY, AreaSurface, c);
      }
    } else {
      FloodFillSurface(mini, a.MiniX, a.MiniY, AreaSurface, a.Owner == shown.Owner ? d : White);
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
