#pragma once
// The map pictures of the strategy screen, painted from what each area shows: the political map
// (areas in their owner's colour, the player's own and allied areas hatched with one pattern, areas
// under a pact only with another, port symbols), the mini map of the area a computer camp plans,
// the reach overlay and the developer's distance view. Pure functions of pictures and a table, so
// that they run headless; TSLGMode gathers the table from the world and owns the pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/font.h"

// One area as the map shows it.
struct TAreaPaint {
  std::string Name;
  int MapX = -1, MapY = -1;    // fill point on the map and its template
  int MiniX = -1, MiniY = -1;  // fill point on the mini map
  int PortX = -1, PortY = -1;  // top-left corner of the port symbol, -1 none
  int Owner = -1;              // camp number
  TColor OwnerColour = 0;
  int Relation = 0;            // of the owner to the player camp (1 allied or the same, 2 pact, 4 special)
  int OwnerAlliance = 0;       // the owner's alliance mask
};

// The exact colour of every area's surface on the templates.
inline constexpr TColor AreaSurface = 0x010101;
inline constexpr int MapFirstLandArea = 20;  // areas 0..19 are sea zones, never coloured
// Areas whose map has a second region that the fill from their map point does not reach, with the
// seeds of that region on the map and on the mini map.
struct TSecondRegion {
  int Area, MapX, MapY, MiniX, MiniY;
};
inline constexpr TSecondRegion SecondRegions[2] = {{53, 648, 832, 232, 302}, {68, 1088, 896, 392, 324}};

// The 4-connected regions of surface pixels of a template, as runs per row joined by union-find:
// what the flood fills from the areas' seeds would cover, found in one scan. Depends only on the
// template, so a caller that repaints the same map keeps it.
class TSurfaceRegions {
 public:
  explicit TSurfaceRegions(const TABitmap& templ);
  struct Run {
    int x0, x1, label;
  };
  int Count() const { return static_cast<int>(parent_.size()); }
  int Height() const { return static_cast<int>(rowStart_.size()) - 1; }
  // The region at (x, y); -1 outside the picture or off the surface.
  int At(int x, int y) const;
  // The runs of row y (0 <= y < Height()), left to right.
  const Run* RowBegin(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y)]; }
  const Run* RowEnd(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y) + 1]; }

 private:
  int Find(int i);
  void Union(int a, int b);
  std::vector<Run> runs_;
  std::vector<int> parent_;
  std::vector<size_t> rowStart_;
};

// The rows of a picture tiled across width pixels, one per row of the tile; a tile of no size tiles
// nothing (one black row).
class TTiledRows {
 public:
  TTiledRows(const TABitmap& tile, int width);
  int Width() const { return width_; }
  const uint32_t* Row(int y) const { return rows_.data() + static_cast<size_t>(y % height_) * width_; }

 private:
  int height_, width_;
  std::vector<uint32_t> rows_;
};

// The political map: map holds a fresh "EuropeMap.bmp", templ is the fresh "EuropeMap_I.bmp" (the
// work copies are made from it), port the port symbol with its transparency (empty: none).
void PaintPolitical(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const TABitmap& tile02, const TABitmap& port,
                    const std::vector<TAreaPaint>& areas);
// The same from the template's regions and the two tiles laid across the map's width, made once:
// map becomes base (a fresh "EuropeMap.bmp", or map itself) with the political map painted on it,
// every pixel written, so map needs no copy of base first.
void PaintPolitical(TABitmap& map, const TABitmap& base, const TABitmap& templ, const TSurfaceRegions& regions,
                    const TTiledRows& tiles1, const TTiledRows& tiles2, const TABitmap& port, const std::vector<TAreaPaint>& areas);
// The mini map (a fresh "EuropeMapMini_o.bmp") of the owner of area areaIndex, with its caption.
void PaintMini(TABitmap& mini, const std::vector<TAreaPaint>& areas, int areaIndex);
// The same from the fresh mini map's regions, made once.
void PaintMini(TABitmap& mini, const TSurfaceRegions& regions, const std::vector<TAreaPaint>& areas, int areaIndex);
// The number the reach overlay writes for a distance: up to 150 itself, beyond in steps of 150.
int ReachNumber(int distance);
// The reach overlay: overlay becomes a copy of templ with the reachable areas filled white and every
// area's number (reach.size() == areas.size(); distances[a] from the area the units stand in).
void PaintReach(TABitmap& overlay, const TABitmap& templ, const std::vector<TAreaPaint>& areas, const std::vector<bool>& reach,
                const std::vector<int>& distances);
// The developer's view of the distance table from one area: colours from area 19 on, white
// hatching of the player's alliance, every area's distance written at its map point.
void PaintDistance(TABitmap& map, const TABitmap& templ, const TABitmap& tile01, const std::vector<TAreaPaint>& areas,
                   int playerAllianceMask, const std::vector<int>& distances);

// The area a colour-map value stands for: Q = value div 16, area Q - 1 for 0 < Q < 89, else -1.
int AreaFromColourValue(TColor value);
// The area under (x, y) of the colour map; -1 outside the picture or off the areas.
int AreaAtColourMap(const TABitmap& colours, int x, int y);

// The date of the top panel for a turn: "1939年" and " 8月下旬　　" (CP932).
struct DateText {
  std::string Year, Half;
};
DateText TurnDateText(int turn);
// D of the mini map: each of red, green and blue times 0.8, rounded (halves to even).
TColor DimColour(TColor c);
