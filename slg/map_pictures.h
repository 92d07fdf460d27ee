#pragma once
// The pictures the strategy map is painted from, kept by the strategy mode after their first load:
// they never change during a game (a loaded game shows the same pictures), so a repaint copies the
// base picture back and paints, without decoding or scanning anything again.
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/stg_bitmap.h"
#include "slg/map_paint.h"

struct TMapPictures {
  TStgBitmap Base;  // "EuropeMap.bmp" as loaded
  TStgBitmap Mini;  // "EuropeMapMini_o.bmp"
  TStgBitmap Tile01, Tile02, Port;
  // Of the area template, and the tiles laid across the map's width; made on first use.
  std::unique_ptr<TSurfaceRegions> Regions;
  std::unique_ptr<TSurfaceRegions> MiniRegions;  // of Mini
  std::unique_ptr<TTiledRows> Rows1, Rows2;
  // What the map sprite's picture shows as last painted from the kept pictures (none: unknown).
  // Only the map paints write that picture, so the same table on the same pixels needs no paint.
  const TABitmap* PaintedImage = nullptr;
  const uint8_t* PaintedPixels = nullptr;
  std::vector<TAreaPaint> Painted;
};

// Whether two tables give the same political map (the fields it is painted from).
bool SamePoliticalPaint(const std::vector<TAreaPaint>& a, const std::vector<TAreaPaint>& b);
