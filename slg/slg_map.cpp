// The strategy mode's map pictures: painted from the world's areas into the map, overlay and mini
// map sprites.
#include <vector>

#include "frame/abitmap.h"
#include "frame/helpers.h"
#include "frame/picture_source.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "slg/map_paint.h"
#include "slg/map_pictures.h"
#include "slg/master_data.h"
#include "slg/slg_mode.h"

namespace {

// A picture kept after its first load; a missing one is tried again (and logged) on every call.
const TStgBitmap& Kept(TStgBitmap& pic, const char* name) {
  if (!pic.IsValid()) pic.LoadFromName(name);
  return pic;
}

}  // namespace

bool TSLGMode::RestoreMapPicture() {
  if (!MapSprite) return false;
  CopySpriteImage(MapSprite, Kept(MapPictures->Base, "EuropeMap.bmp"), -1, -1, -1, 255, true, true);
  return true;
}

bool TSLGMode::MapTemplateReady() {
  if (!AreaTemplate->IsValid()) {
    AreaTemplate->LoadFromName("EuropeMap_I.bmp");
    MapPictures->Regions.reset();
  }
  return AreaTemplate->IsValid();
}

bool SamePoliticalPaint(const std::vector<TAreaPaint>& a, const std::vector<TAreaPaint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const TAreaPaint &x = a[i], &y = b[i];
    if (x.MapX != y.MapX || x.MapY != y.MapY || x.PortX != y.PortX || x.PortY != y.PortY || x.OwnerColour != y.OwnerColour ||
        x.Relation != y.Relation)
      return false;
  }
  return true;
}

void TSLGMode::PaintPoliticalMap() {
  if (!MapSprite) return;
  TMapPictures& k = *MapPictures;
  const TStgBitmap& base = Kept(k.Base, "EuropeMap.bmp");
  const bool paint = MapTemplateReady();
  std::vector<TAreaPaint> areas = AreaPaintTable();
  // After a battle nothing the map shows has changed: the picture already is the paint.
  const TABitmap* image = MapSprite->Image;
  const bool same = paint && image && image == k.PaintedImage && image->ScanLine(0) == k.PaintedPixels && SamePoliticalPaint(areas, k.Painted);
  k.PaintedImage = nullptr;
  FillSpriteImage(
      MapSprite,
      [&](TABitmap& pic) {
        // The paint writes every pixel from the base (a picture of another size becomes a copy of
        // it there): only without a template is the base copied here.
        if (!paint) pic.Assign(base);
        if (PictureHasAlpha(base)) SetPictureHasAlpha(pic, true);
      },
      -1, -1, -1, 255, true, true);
  const uint32_t start = platform::TickCount();
  if (paint && !same) {
    Kept(k.Port, "MK_port.png");
    if (!k.Regions) k.Regions = std::make_unique<TSurfaceRegions>(*AreaTemplate);
    const int w = IntMin(MapSprite->Image->Width(), AreaTemplate->Width());
    // Laid again only while a tile is still missing (it is tried again, as the port symbol is).
    if (!k.Rows1 || k.Rows1->Width() != w || !k.Tile01.IsValid() || !k.Tile02.IsValid()) {
      k.Rows1 = std::make_unique<TTiledRows>(Kept(k.Tile01, "tile01.png"), w);
      k.Rows2 = std::make_unique<TTiledRows>(Kept(k.Tile02, "tile02.png"), w);
    }
    PaintPolitical(*MapSprite->Image, base, *AreaTemplate, *k.Regions, *k.Rows1, *k.Rows2, k.Port, areas);
  }
  // A missing picture is looked for again on the next paint, so that one is not skipped.
  if (paint && MapSprite->Image->IsValid() && k.Tile01.IsValid() && k.Tile02.IsValid() && k.Port.IsValid()) {
    k.PaintedImage = MapSprite->Image;
    k.PaintedPixels = MapSprite->Image->ScanLine(0);
    k.Painted = std::move(areas);
  }
  DebugLog("time[MapCl] :" + IntToStr(platform::Elapsed(platform::TickCount(), start)));
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::PaintDistanceMap(int FromArea) {
  if (!RestoreMapPicture()) return;
  MapPictures->PaintedImage = nullptr;
  if (MapSprite->Image && MapTemplateReady())
    PaintDistance(*MapSprite->Image, *AreaTemplate, Kept(MapPictures->Tile01, "tile01.png"), AreaPaintTable(), PlayerAllianceMask(),
                  DistancesFrom(FromArea));
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::ShowReachOverlay(int FromArea) {
  if (!OverlaySprite || !OverlaySprite->Image) return;
  MapTemplateReady();
  const std::vector<TAreaPaint> areas = AreaPaintTable();
  std::vector<bool> reach(areas.size(), false);
  for (size_t i = 0; i < areas.size(); ++i) {
    if (!CanMoveTo(FromArea, static_cast<int>(i))) continue;
    reach[i] = true;
    const std::string line = "進攻可能：" + areas[i].Name;
    DebugLog(line.substr(0, sjis::CutLength(line, 42)));
  }
  PaintReach(*OverlaySprite->Image, *AreaTemplate, areas, reach, DistancesFrom(FromArea));
  if (Compositor) Compositor->Dirty = 1;
  OverlaySprite->SetVisible(true);
}

void TSLGMode::PaintMiniMap(int AreaIndex) {
  if (!MiniMapSprite) return;
  if (Compositor) Compositor->BackColour = 0;
  TMapPictures& k = *MapPictures;
  const TStgBitmap& mini = Kept(k.Mini, "EuropeMapMini_o.bmp");
  CopySpriteImage(MiniMapSprite, mini, -1, -1, -1, 255, false, true);
  if (!k.MiniRegions || !mini.IsValid()) k.MiniRegions = std::make_unique<TSurfaceRegions>(mini);
  if (MiniMapSprite->Image) PaintMini(*MiniMapSprite->Image, *k.MiniRegions, AreaPaintTable(), AreaIndex);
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
