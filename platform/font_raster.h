#pragma once
// Text measuring and rasterising for the game's fonts (FreeType + fontconfig behind it).
//
// A font is a face name in CP932 bytes, a signed height (positive: the cell height, ascent plus
// descent; negative: the em height, in pixels; 0: the default size) and bold, italic and underline.
// Measuring is the sum of the glyphs' hinted integer advances (no kerning, no shaping) by the cell
// height. Rasterising is monochrome: ink is 0, paper 255, the cell's top-left at (0, 0).
// A lone lead byte at the end of a text, or a pair CP932 does not map, has no glyph and no width.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontSpec {
  std::string face;  // CP932 bytes; empty or unknown: the default face
  int height = -12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct TextSize {
  int cx = 0;
  int cy = 0;
};

// An 8-bit plane: 255 is paper, 0 full ink.
class InkPlane {
 public:
  // New size, every byte paper. Negative sizes count as 0.
  void Reset(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Row(int y) { return bytes_.data() + static_cast<size_t>(y) * width_; }
  const uint8_t* Row(int y) const { return bytes_.data() + static_cast<size_t>(y) * width_; }
  // Sets the pixel to ink when it lies inside the plane.
  void Ink(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bytes_[static_cast<size_t>(y) * width_ + x] = 0;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bytes_;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual TextSize Measure(const FontSpec& font, std::string_view text) = 0;
  // Draws the text's ink into plane with its cell's top-left at (0, 0); ink outside the plane is cut.
  virtual void Draw(const FontSpec& font, std::string_view text, InkPlane& plane) = 0;
};

// The rasteriser every text routine uses: the FreeType one unless a test installed another.
TextRasterizer& Rasterizer();
// Installs r (not owned); nullptr restores the FreeType rasteriser.
void SetRasterizer(TextRasterizer* r);

// The FreeType rasteriser with its face, metrics and glyph caches.
TextRasterizer& FreeTypeRasterizer();

// The face file a font name resolves to (after the alias table and fontconfig), "" when no face exists.
std::string ResolveFaceFile(std::string_view cp932Name);
// Pixels per em that a height gives in the face of that name.
int PixelsPerEm(std::string_view cp932Name, int height);

// The same drawing without any cache: every glyph looked up, loaded and rendered by FreeType on
// each call (the benchmark's floor).
void DrawTextUncached(const FontSpec& font, std::string_view text, InkPlane& plane);

// Unicode code points of CP932 text, one per character; characters that do not map are left out.
void DecodeCp932(std::string_view text, std::vector<char32_t>& out);

}  // namespace platform
