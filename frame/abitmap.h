#pragma once
// A 32-bit picture whose fourth byte per pixel is transparency (0 opaque, 255 transparent), with the
// clipped blits the compositor, the sprites and the screens draw with. Pixels are bytes B, G, R, A in
// memory order, rows top-down; read as a little-endian word a pixel is $AARRGGBB, whereas a colour
// value (TColor) is $00BBGGRR.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/font.h"

// An 8-bit plane with one byte per pixel (a rule mask: the grey level of a rule picture).
class TRuleMask {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsValid() const { return width_ > 0; }
  void SetSize(int w, int h);
  uint8_t* ScanLine(int y) { return bytes_.data() + static_cast<size_t>(y) * width_; }
  const uint8_t* ScanLine(int y) const { return bytes_.data() + static_cast<size_t>(y) * width_; }
  // The byte at (x, y); positions outside the plane read as 255 (never reached by a wipe).
  uint8_t At(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bytes_;
};

class TABitmap {
 public:
  TABitmap() = default;
  TABitmap(int w, int h) { SetSize(w, h); }
  virtual ~TABitmap() = default;
  TABitmap(const TABitmap&) = default;
  TABitmap& operator=(const TABitmap&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsValid() const { return width_ > 0; }
  // New size; the pixels are cleared to opaque black (0, 0, 0, 0).
  void SetSize(int w, int h);
  // Every picture is 32 bits already; kept for the callers that ask.
  void Force32Bit() {}
  // Copies pixels and size (not the font) from source.
  void Assign(const TABitmap& source);
  // Decodes a BMP, PNG or JPEG file (by content) into 32 bits with A = 0; false when it cannot.
  bool LoadFromFile(const std::string& systemPath);
  bool LoadFromStream(const uint8_t* data, size_t size);

  uint8_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
  const uint8_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
  uint8_t* Bits() { return pixels_.data(); }
  const uint8_t* Bits() const { return pixels_.data(); }
  int StrideBytes() const { return width_ * 4; }
  // Fills every pixel with B, G, R from colour (a system colour resolved) and A from alpha.
  void Fill(TColor colour, uint8_t alpha = 0);

  // Blits: draw the Width x Height rectangle of this picture at (SrcX, SrcY) onto dest at (DestX, DestY).
  void DrawKey(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, TColor keyColour) const;
  void DrawAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const;
  void DrawAlpha2(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const;
  void DrawKeyAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, TColor keyColour, int alpha) const;
  void DrawPixelAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest) const;
  void DrawPixelAlphaA(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const;
  void DrawRule(int destX, int destY, int width, int height, int srcX, int srcY, const TRuleMask& mask, TABitmap& dest, int progress,
                int shift) const;
  // Plain 4-byte copy with the same clipping.
  void DrawCopy(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest) const;

  // target := this picture's B, G, R with A from the first byte of each mask pixel. target may be *this.
  void MergeAlphaMask(const TABitmap& mask, TABitmap& target) const;

  TFont Font;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// A system colour (high byte $FF) resolved to its plain value; other values unchanged.
TColor ColorToRGB(TColor c);
uint8_t ClampByte(int v);
void GetPixelBGR(const TABitmap& bmp, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b);
void GetPixelColor(const TABitmap& bmp, int x, int y, TColor& colour);
uint8_t GetPixelAlpha(const TABitmap& bmp, int x, int y);
// Clips a blit's rectangle against the destination only; false when it lies wholly outside (true
// with a width or height of 0 or less left is possible: the blits then draw nothing). The blits also
// cut the rectangle to their source picture, moving the destination with it.
bool ClipBlitRects(int& srcX, int& srcY, int& width, int& height, int& destX, int& destY, int destWidth, int destHeight);
// dest := byte 0 (blue) of every src pixel.
void CopyFirstByteTo8Bit(const TABitmap& src, TRuleMask& dest);

// The row kernels the blits run: 0 scalar, 1 SSE2, 2 AVX2 (all give the same bytes). The widest the
// processor has is used; tests and the benchmark choose one to compare them. SetBlitKernelLevel
// returns false, changing nothing, for a level this machine lacks.
int BlitKernelLevel();
bool SetBlitKernelLevel(int level);
