#pragma once
// A rasteriser for tests: either a fixed ink pattern with a fixed extent, or one cell per character
// (|height| high; a double-byte character |height| wide, a single byte half that) whose ink is its
// top row, so a glyph's position is the position of one row of ink.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/font_raster.h"
#include "platform/sjis.h"

class FakeRasterizer : public platform::TextRasterizer {
 public:
  FakeRasterizer() { platform::SetRasterizer(this); }
  ~FakeRasterizer() override { platform::SetRasterizer(nullptr); }

  // Fixed mode: Measure answers (cx, cy) and Draw copies the rows ('#' is ink).
  void SetPattern(int cx, int cy, std::vector<std::string> rows) {
    fixed_ = true;
    cx_ = cx;
    cy_ = cy;
    rows_ = std::move(rows);
  }

  platform::TextSize Measure(const platform::FontSpec& font, std::string_view text) override {
    measured.push_back(font);
    if (fixed_) return {cx_, cy_};
    const int cell = std::abs(font.height);
    platform::TextSize s{0, cell};
    sjis::ForEachChar(text, [&](size_t, size_t n) { s.cx += n == 2 ? cell : cell / 2; });
    return s;
  }

  void Draw(const platform::FontSpec& font, std::string_view text, platform::InkPlane& plane) override {
    drawn.push_back(font);
    drawnTexts.emplace_back(text);
    if (fixed_) {
      for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows_[r].size()); ++c)
          if (rows_[r][c] == '#') plane.Ink(c, r);
      return;
    }
    const platform::TextSize s = Measure(font, text);
    measured.pop_back();
    for (int x = 0; x < s.cx; ++x) plane.Ink(x, 0);
  }

  std::vector<platform::FontSpec> measured, drawn;
  std::vector<std::string> drawnTexts;

 private:
  bool fixed_ = false;
  int cx_ = 0, cy_ = 0;
  std::vector<std::string> rows_;
};
