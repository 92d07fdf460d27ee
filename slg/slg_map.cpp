// The strategy mode's map pictures: painted from the world's areas into the map, overlay and mini
// map sprites.
#include <vector>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "slg/map_paint.h"
#include "slg/master_data.h"
#include "slg/slg_mode.h"

namespace {

// Loads the picture on each call and keeps no copy. Used as an argument, the bitmap lives until
// the painting call it is passed to has ended.
TStgBitmap Picture(const char* name) {
  TStgBitmap p;
  p.LoadFromName(name);
  return p;
}

}  // namespace

void TSLGMode::PaintPoliticalMap() {
  if (!MapSprite) return;
  const uint32_t start = platform::TickCount();
  // Painting writes into the sprite's own image, so the plain map is loaded again first; otherwise
  // the last colours would remain underneath.
  LoadSpriteImage(MapSprite, "EuropeMap.bmp", -1, -1, -1, 255, true, true);
  AreaTemplate->LoadFromName("EuropeMap_I.bmp");
  if (MapSprite->Image && AreaTemplate->IsValid()) {
    PaintPolitical(*MapSprite->Image, *AreaTemplate, Picture("tile01.png"), Picture("tile02.png"), Picture("MK_port.png"),
                   AreaPaintTable());
  }
  DebugLog("time[MapCl] :" + IntToStr(platform::Elapsed(platform::TickCount(), start)));
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::PaintDistanceMap(int FromArea) {
  if (!MapSprite) return;
  LoadSpriteImage(MapSprite, "EuropeMap.bmp", -1, -1, -1, 255, true, true);
  AreaTemplate->LoadFromName("EuropeMap_I.bmp");
  if (MapSprite->Image && AreaTemplate->IsValid())
    PaintDistance(*MapSprite->Image, *AreaTemplate, Picture("tile01.png"), AreaPaintTable(), PlayerAllianceMask(), DistancesFrom(FromArea));
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::ShowReachOverlay(int FromArea) {
  if (!OverlaySprite || !OverlaySprite->Image) return;
  AreaTemplate->LoadFromName("EuropeMap_I.bmp");
  const std::vector<TAreaPaint> areas = AreaPaintTable();
  // One flag per area, with the position in the table used as the area number, as CanMoveTo takes
  // it. Areas that cannot be reached stay false.
  std::vector<bool> reach(areas.size(), false);
  for (size_t i = 0; i < areas.size(); ++i) {
    if (!CanMoveTo(FromArea, static_cast<int>(i))) continue;
    reach[i] = true;
    const std::string line = "進攻可能：" + areas[i].Name;
    DebugLog(line.substr(0, sjis::CutLength(line, 42)));
  }
  PaintReach(*OverlaySprite->Image, *AreaTemplate, areas, reach, DistancesFrom(FromArea));
  if (Compositor) Compositor->Dirty = 1;
  // Shown after painting, so the overlay does not appear with the reach of an earlier selection.
  OverlaySprite->SetVisible(true);
}

void TSLGMode::PaintMiniMap(int AreaIndex) {
  if (!MiniMapSprite) return;
  if (Compositor) Compositor->BackColour = 0;
  LoadSpriteImage(MiniMapSprite, "EuropeMapMini_o.bmp", -1, -1, -1, 255, false, true);
  if (MiniMapSprite->Image) PaintMini(*MiniMapSprite->Image, AreaPaintTable(), AreaIndex);
  if (Compositor) Compositor->Dirty = 1;
}

// Without a colour map the answer is -1, which MapClick takes as no area.
int TSLGMode::AreaAtMapPoint(int x, int y) const { return AreaColourMap ? AreaAtColourMap(*AreaColourMap, x, y) : -1; }

bool TSLGMode::AreaMarkPoint(int area, int& x, int& y) {
  // A negative coordinate means the area has no mark. On false, x and y keep their old values, so
  // callers must test the result before using them.
  if (area < 0 || area >= AreaMarkCount || AreaMarkX[area] < 0 || AreaMarkY[area] < 0) return false;
  x = AreaMarkX[area];
  y = AreaMarkY[area];
  return true;
}
