// Message text from scripts and dialogue tables: the markup renderer and the line wrapper on any
// bytes. Every step must consume at least one byte, and nothing may be read or written outside
// the text or the bitmaps.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/markup.h"
#include "frame/text.h"
#include "platform/font_raster.h"
#include "platform/sjis.h"

namespace {
// Cells as wide as the height (half for a single byte), inked along the top: the renderer's
// layout without FreeType's cost, so that the fuzzer explores the markup.
class CellRasterizer : public platform::TextRasterizer {
 public:
  platform::TextSize Measure(const platform::FontSpec& font, std::string_view text) override {
    const int cell = std::abs(font.height) % 64;
    platform::TextSize s{0, cell};
    sjis::ForEachChar(text, [&](size_t, size_t n) { s.cx += n == 2 ? cell : cell / 2; });
    return s;
  }
  void Draw(const platform::FontSpec& font, std::string_view text, platform::InkPlane& plane) override {
    const platform::TextSize s = Measure(font, text);
    for (int x = 0; x < s.cx; x += 2) plane.Ink(x, 0);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static TABitmap window(320, 120);
  window.Font.Height = 20;
  window.Font.Color = 0xFFFFFF;
  window.Font.Bold = window.Font.Italic = window.Font.Underline = false;
  MarkupIndex = 0;
  MarkupX = 38;
  MarkupY = 18;
  MarkupLineHeight = size > 0 ? data[0] % 40 : 24;
  BacklogShown = size > 1 && (data[1] & 1);
  MarkupScriptVar = [](int index) -> int32_t {
    if (index < 0 || index >= 1300) std::abort();
    return index * 7 - 4000;
  };
  static CellRasterizer cells;
  platform::SetRasterizer(&cells);
  while (static_cast<size_t>(MarkupIndex) < text.size()) {
    const int before = MarkupIndex;
    DrawMarkupStep(window, text);
    if (MarkupIndex <= before) std::abort();  // a step that consumes nothing never finishes
    // Long runs of "&+" grow the font without end; keep each step cheap.
    if (window.Font.Height > 200 || window.Font.Height < -200) window.Font.Height = 20;
    // Keep the pen on the window so that runs of text exercise the line ends, not far-away clipping.
    if (MarkupY > 400) MarkupY = 18;
  }
  TStringList list;
  list.Add(text);
  list.Add(text.substr(size / 2));
  WrapLines(list, size > 2 ? data[2] % 50 : 10);
  for (const std::string& piece : list.Items) {
    if (piece.empty()) std::abort();
  }
  // The real faces: decoding and drawing any bytes.
  platform::SetRasterizer(nullptr);
  window.Font.Height = size > 5 ? data[5] % 24 - 4 : 12;
  DrawTextSmooth(window, size > 3 ? data[3] - 128 : 0, 10, window.Font, text.substr(0, 16));
  DrawTextToAlpha(window, 10, size > 4 ? data[4] - 128 : 0, window.Font, text.substr(0, 16));
  return 0;
}
