#pragma once
// The pictures the strategy map is painted from, kept by the strategy mode after their first load:
// they never change during a game (a loaded game shows the same pictures), so a repaint copies the
// base picture back and paints, without decoding or scanning anything again.
#include <memory>

#include "frame/stg_bitmap.h"
#include "slg/map_paint.h"

struct TMapPictures {
  TStgBitmap Base;  // "EuropeMap.bmp" as loaded
  TStgBitmap Mini;  // "EuropeMapMini_o.bmp"
  TStgBitmap Tile01, Tile02, Port;
  // Of the area template, and the tiles laid across the map's width; made on first use.
  std::unique_ptr<TSurfaceRegions> Regions;
  std::unique_ptr<TTiledRows> Rows1, Rows2;
};
