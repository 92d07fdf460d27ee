// The political map's painting (colour pass, two hatch passes, inversion, ports) on the demo map's
// template, beside memcpy of the map picture and a plain scanline fill of the same regions from a
// precomputed area raster, in the same run. Run from the repository or the build folder after the
// demo data is made (it reads the staged "EuropeMap_I.bmp"); without it a generated grid of regions
// of the same size stands in.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "frame/abitmap.h"
#include "frame/canvas_ops.h"
#include "slg/map_paint.h"

namespace {

struct MapSet {
  TABitmap templ, map, tile01, tile02, port;
  std::vector<TAreaPaint> areas;
  std::vector<int16_t> raster;  // area of every pixel, -1 none
  std::vector<uint32_t> colourOf;
};

TABitmap GridTemplate(int w, int h) {
  TABitmap t(w, h);
  t.Fill(0x010101);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x % 150 == 0 || y % 140 == 0 || (x + y / 3) % 211 == 0) std::memset(t.ScanLine(y) + x * 4, 0, 4);
    }
  }
  return t;
}

const MapSet& Demo() {
  static MapSet m = [] {
    MapSet s;
    for (const char* dir : {"build/game/.mkdemo/graph/", "game/.mkdemo/graph/"}) {
      if (std::filesystem::exists(std::string(dir) + "EuropeMap_I.bmp") && s.templ.LoadFromFile(std::string(dir) + "EuropeMap_I.bmp")) break;
    }
    if (!s.templ.IsValid()) s.templ = GridTemplate(1512, 1280);
    const int w = s.templ.Width(), h = s.templ.Height();
    s.map.SetSize(w, h);
    // Areas: every surface region in the order its first pixel is met (the first 20 as sea zones),
    // each filled in the work copy with its number (red 2, green the low byte, blue the high byte).
    TABitmap work(s.templ);
    s.raster.assign(static_cast<size_t>(w) * h, -1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = work.ScanLine(y) + x * 4;
        if (p[0] != 1 || p[1] != 1 || p[2] != 1) continue;
        const int n = static_cast<int>(s.areas.size());
        TAreaPaint a;
        a.MapX = x;
        a.MapY = y;
        a.OwnerColour = 0x203040 + static_cast<uint32_t>(n) * 0x030507;
        a.Relation = n % 5 == 0 ? 1 : n % 7 == 0 ? 2 : 0;
        a.PortX = n % 3 == 0 ? x : -1;
        a.PortY = y;
        s.areas.push_back(a);
        FloodFillSurface(work, x, y, 0x010101, 0x02u | (uint32_t(n & 255) << 8) | (uint32_t(n >> 8) << 16));
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = work.ScanLine(y) + x * 4;
        if (p[2] == 2) s.raster[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(p[1] | (p[0] << 8));
      }
    }
    for (const TAreaPaint& a : s.areas) s.colourOf.push_back(PixelWordOf(a.OwnerColour));
    s.tile01.SetSize(8, 8);
    s.tile02.SetSize(8, 8);
    for (int i = 0; i < 8; ++i) {
      std::memset(s.tile01.ScanLine(i) + i * 4, 255, 3);
      std::memset(s.tile02.ScanLine(0) + i * 4, 255, 3);
    }
    s.port.SetSize(16, 16);
    s.port.Fill(0xFFFFFF);
    return s;
  }();
  return m;
}

void BM_PaintPoliticalMap(benchmark::State& state) {
  const MapSet& m = Demo();
  TABitmap map;
  for (auto _ : state) {
    map.Assign(m.map);
    PaintPolitical(map, m.templ, m.tile01, m.tile02, m.port, m.areas);
    benchmark::DoNotOptimize(map.Bits());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * m.map.Width() * m.map.Height() * 4);
  state.counters["areas"] = static_cast<double>(m.areas.size());
}
BENCHMARK(BM_PaintPoliticalMap)->Unit(benchmark::kMillisecond);

// Reference: one copy of the map picture.
void BM_MemcpyMapPicture(benchmark::State& state) {
  const MapSet& m = Demo();
  TABitmap map(m.map.Width(), m.map.Height());
  const size_t bytes = static_cast<size_t>(m.map.Width()) * m.map.Height() * 4;
  for (auto _ : state) {
    std::memcpy(map.Bits(), m.templ.Bits(), bytes);
    benchmark::DoNotOptimize(map.Bits());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_MemcpyMapPicture)->Unit(benchmark::kMillisecond);

// Reference: every land pixel takes its area's colour, read from a raster made beforehand.
void BM_ScanlineFillSameRegions(benchmark::State& state) {
  const MapSet& m = Demo();
  TABitmap map;
  const int w = m.map.Width(), h = m.map.Height();
  for (auto _ : state) {
    map.Assign(m.map);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(map.ScanLine(y));
      const int16_t* areas = m.raster.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        const int a = areas[x];
        if (a >= 20) row[x] |= m.colourOf[static_cast<size_t>(a)];
      }
    }
    benchmark::DoNotOptimize(map.Bits());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_ScanlineFillSameRegions)->Unit(benchmark::kMillisecond);

}  // namespace
