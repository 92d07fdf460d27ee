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
#include "frame/image_list.h"
#include "frame/mode.h"
#include "frame/mode_form.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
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

// One whole strategy frame as the screen lays it out: the map (keyed, scrolled), the reach overlay
// over it (keyed, alpha 96), the six panels, five facility icons and fifteen unit cards with their
// tags (keyed), and the bar's four buttons; composed into the back buffer. Its references are the
// frame benchmark's (BM_MemcpyFrame, BM_PixmanFrame), run beside it.
void BM_StrategyFrameCompose(benchmark::State& state) {
  const MapSet& m = Demo();
  platform::InstallHeadless();
  TModeForm form;
  TMode* mode = new TMode(form.RootMode);
  auto add = [&](const TABitmap& pic, int x, int y, int z, int alpha, bool key) {
    auto copy = NewPicture();
    copy->Assign(pic);
    TABitmap* raw = copy.get();
    mode->Images->AddBitmap(std::move(copy));
    mode->NewSprite(raw, x, y, z, alpha, key, true);
  };
  auto solid = [](int w, int h, TColor c, bool keyedBorder) {
    TABitmap b(w, h);
    b.Fill(c);
    if (keyedBorder)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) std::memcpy(b.ScanLine(y) + x * 4, "\x00\xFF\x00\x00", 4);
    return b;
  };
  TABitmap map(m.templ);
  PaintPolitical(map, m.templ, m.tile01, m.tile02, m.port, m.areas);
  add(map, -400, -300, 0, 255, true);
  add(m.templ, -400, -300, 1, 96, true);
  add(solid(256, 49, 0x303840, false), 544, 0, 2, 255, false);
  add(solid(256, 65, 0x303840, false), 544, 49, 2, 255, false);
  add(solid(256, 66, 0x303840, false), 544, 114, 2, 255, false);
  add(solid(256, 310, 0x303840, false), 544, 180, 2, 255, false);
  add(solid(256, 45, 0x303840, false), 544, 490, 2, 255, false);
  for (int i = 0; i < 5; ++i) add(solid(40, 40, 0x406080, true), 544 + 19 + 44 * i, 117, 3, 255, true);
  for (int i = 0; i < 15; ++i) {
    add(solid(80, 52, 0x507050, true), 550 + 82 * (i % 3), 200 + 54 * (i / 3), 3, 255, true);
    add(solid(80, 52, 0x202428, true), 550 + 82 * (i % 3), 200 + 54 * (i / 3), 22, 255, true);
  }
  add(solid(800, 65, 0x283038, false), 0, 535, 110, 255, false);
  add(solid(80, 50, 0x605040, false), 7, 542, 111, 255, false);
  add(solid(54, 48, 0x405060, false), 90, 543, 111, 255, false);
  add(solid(54, 48, 0x405060, false), 147, 543, 111, 255, false);
  add(solid(170, 40, 0x406040, false), 622, 552, 111, 255, false);
  for (auto _ : state) {
    form.Compositor->Compose();
    benchmark::DoNotOptimize(form.Compositor->BackBuffer.Bits());
  }
}
BENCHMARK(BM_StrategyFrameCompose)->Unit(benchmark::kMicrosecond);

}  // namespace
