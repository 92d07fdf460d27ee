// Text: a story message typed glyph by glyph and a strategy panel's labels, beside FreeType
// rendering the same glyphs with no cache at all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame/markup.h"
#include "frame/text.h"
#include "platform/font_raster.h"
#include "platform/sjis.h"

namespace {

const std::string kMessage =
    "１９３９年８月、ヨーロッパの空には暗い雲が重く垂れ込めていた。国境の町では誰もが息をひそめ、&N"
    "各国の首脳は戦争を避けようと奔走したが、その努力も虚しく、交渉は決裂した。&N"
    "時代は大きな戦いへと静かに、しかし確実に動き出そうとしていた……。";

const std::vector<std::string> kLabels = {
    "ドイツ", "ポーランド", "フランス", "イギリス", "ソビエト", "イタリア", "資金", "工業力", "開発力",
    "歩兵師団", "戦車師団", "航空隊", "艦隊", "輸送船団", "補給", "1939年", "9月上旬", "残り 12",
    "攻撃 34", "防御 28", "回避 5", "移動 3", "兵器開発", "生産", "*寒波*", "1250", "+120", "-45",
    "空き地", "工場",
};

const char* const kGothic = "ＭＳ ゴシック";

int Glyphs(const std::string& s) {
  int n = 0;
  sjis::ForEachChar(s, [&](size_t, size_t) { ++n; });
  return n;
}

// One message as the story mode types it: one DrawMarkupStep per frame until the end.
void BM_TypeMessage(benchmark::State& state) {
  TABitmap window(800, 140);
  window.Font.Name = kGothic;
  int steps = 0;
  for (auto _ : state) {
    window.Fill(0x302010);
    window.Font.Height = 20;
    window.Font.Color = 0xFFFFFF;
    MarkupIndex = 0;
    MarkupX = 38;
    MarkupY = 18;
    steps = 0;
    while (static_cast<size_t>(MarkupIndex) < kMessage.size()) {
      DrawMarkupStep(window, kMessage);
      ++steps;
    }
    benchmark::DoNotOptimize(window.Bits());
  }
  state.counters["steps"] = steps;
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(steps) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeMessage)->Unit(benchmark::kMicrosecond);

// The message's glyphs, each looked up, loaded and rendered by FreeType on every pass (no cache,
// no outline stamps, no copy into the bitmap): the floor.
void BM_FreeTypeMessageUncached(benchmark::State& state) {
  std::vector<std::string> glyphs;
  sjis::ForEachChar(kMessage, [&](size_t p, size_t n) {
    if (kMessage[p] != '&' && kMessage[p] != 'N') glyphs.push_back(kMessage.substr(p, n));
  });
  platform::FontSpec spec;
  spec.face = kGothic;
  spec.height = 20;
  platform::InkPlane plane;
  for (auto _ : state) {
    for (const std::string& g : glyphs) {
      plane.Reset(21, 21);
      platform::DrawTextUncached(spec, g, plane);
      benchmark::DoNotOptimize(plane.Row(0));
    }
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_FreeTypeMessageUncached)->Unit(benchmark::kMicrosecond);

// A strategy panel's worth of short labels at heights 12 and 10.
void BM_PanelLabels(benchmark::State& state) {
  TABitmap panel(200, 600);
  TFont font;
  font.Name = kGothic;
  for (auto _ : state) {
    int y = 0;
    for (const std::string& label : kLabels) {
      font.Height = (y / 20) % 2 ? 10 : 12;
      DrawTextPlain(panel, 4, y, font, label);
      y += 20;
    }
    benchmark::DoNotOptimize(panel.Bits());
  }
  int glyphs = 0;
  for (const std::string& l : kLabels) glyphs += Glyphs(l);
  state.counters["glyphs"] = glyphs;
}
BENCHMARK(BM_PanelLabels)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeLabelsUncached(benchmark::State& state) {
  platform::FontSpec spec;
  spec.face = kGothic;
  platform::InkPlane plane;
  for (auto _ : state) {
    int y = 0;
    for (const std::string& label : kLabels) {
      spec.height = (y / 20) % 2 ? 10 : 12;
      plane.Reset(200, 14);
      platform::DrawTextUncached(spec, label, plane);
      benchmark::DoNotOptimize(plane.Row(0));
      y += 20;
    }
  }
}
BENCHMARK(BM_FreeTypeLabelsUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
