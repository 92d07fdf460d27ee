// The strategy map's pictures from outside files: an arbitrary picture decoded and used as the fill
// template, the political map, the mini map and the colour map, with area seeds, owners and ports
// taken from its bytes, through every painting and the click lookup.
#include <cstdint>
#include <vector>

#include "frame/abitmap.h"
#include "slg/map_paint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TABitmap templ;
  if (size < 16 || !templ.LoadFromStream(data, size)) return 0;
  if (static_cast<int64_t>(templ.Width()) * templ.Height() > 4096 * 4096) return 0;
  const int w = templ.Width(), h = templ.Height();
  auto byte = [&](size_t i) { return data[i % size]; };
  std::vector<TAreaPaint> areas(20 + byte(0) % 60);
  for (size_t i = 0; i < areas.size(); ++i) {
    TAreaPaint& a = areas[i];
    a.MapX = static_cast<int>(byte(i * 7 + 1) * (w + 2) / 256) - 1;
    a.MapY = static_cast<int>(byte(i * 7 + 2) * (h + 2) / 256) - 1;
    a.MiniX = a.MapY;
    a.MiniY = a.MapX;
    a.Owner = byte(i * 7 + 3) % 8;
    a.OwnerColour = byte(i * 7 + 4) % 5 == 0 ? 0x010101 : 0x010203u * byte(i * 7 + 5);
    a.Relation = byte(i * 7 + 6) % 8;
    a.PortX = byte(i * 7 + 7) % 4 == 0 ? a.MapX - 3 : -1;
    a.PortY = a.MapY - 3;
    a.Name = "area";
  }
  TABitmap map(templ), tile01, tile02(1 + byte(3) % 9, 1 + byte(4) % 9), port(byte(5) % 20, byte(6) % 20);
  if (byte(7) % 2) tile01.Assign(templ);
  PaintPolitical(map, templ, tile01, tile02, port, areas);
  TABitmap mini(templ);
  PaintMini(mini, areas, static_cast<int>(byte(8)) - 10);
  std::vector<bool> reach(areas.size());
  std::vector<int> distances(areas.size());
  for (size_t i = 0; i < areas.size(); ++i) {
    reach[i] = byte(i + 9) % 2;
    distances[i] = byte(i + 10) * 40;
  }
  TABitmap overlay;
  PaintReach(overlay, templ, areas, reach, distances);
  for (int k = 0; k < 64; ++k) {
    const int area = AreaAtColourMap(templ, static_cast<int>(byte(k * 2)) - 4, static_cast<int>(byte(k * 2 + 1)) - 4);
    if (area < -1 || area > 87) __builtin_trap();
  }
  return 0;
}
