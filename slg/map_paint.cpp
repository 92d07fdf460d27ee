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

// Every land area passing test filled in colour(area) from its map point, then the second regions of
// the areas that exist by the same test.
template <class Test, class Colour>
void FillLand(TABitmap& bmp, const std::vector<TAreaPaint>& areas, Test test, Colour colour) {
  for (size_t i = MapFirstLandArea; i < areas.size(); ++i) {
    if (test(areas[i])) Fill(bmp, areas[i].MapX, areas[i].MapY, colour(areas[i]));
  }
  for (const TSecondRegion& r : SecondRegions) {
    if (r.Area < static_cast<int>(areas.size()) && test(areas[r.Area])) Fill(bmp, r.MapX, r.MapY, colour(areas[r.Area]));
  }
}

// A bitmap of the map's size covered with the tile.
void Tiled(TABitmap& work, const TABitmap& like, const TABitmap& tile) {
  work.SetSize(like.Width(), like.Height());
  TileBitmap(work, tile);
}

std::string CutTo(const std::string& s, size_t cap) { return s.substr(0, sjis::CutLength(s, cap)); }

}  // namespace

void PaintPolitical(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const TABitmap& tile02, const TABitmap& port,
                    const std::vector<TAreaPaint>& areas) {
  auto all = [](const TAreaPaint&) { return true; };
  auto white = [](const TAreaPaint&) { return White; };
  // Colours: the map is dark inside the areas, so OR gives each area its owner's colour.
  TABitmap work(templ);
  FillLand(work, areas, all, [](const TAreaPaint& a) { return a.OwnerColour; });
  BlitOr(work, map);
  // First pattern over the player's own and allied areas.
  TABitmap tiles;
  work.Assign(templ);
  TABitmap pact(templ);
  FillLand(work, areas, [](const TAreaPaint& a) { return (a.Relation & 1) != 0; }, white);
  Tiled(tiles, map, tile01);
  BlitAnd(tiles, work);
  // Second pattern over the areas under a pact only.
  FillLand(pact, areas, [](const TAreaPaint& a) { return a.Relation == 2; }, white);
  Tiled(tiles, map, tile02);
  BlitAnd(tiles, pact);
  BlitOr(pact, work);
  // The pattern's lines turn black on white, and only they darken the map.
  InvertColours(work);
  BlitAnd(work, map);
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

DateText TurnDateText(int turn) {
  const int s = turn + 15;
  DateText t;
  t.Year = Format("%2d年", {int64_t(s / 24 + 1939)});
  t.Half = Format("%2d月", {int64_t((s % 24) / 2 + 1)}) + (s % 2 == 0 ? "上旬　" : "下旬　") + "　";
  return t;
}
