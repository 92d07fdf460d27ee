// 32-bit pictures and their blits. Every blit works per channel on unsigned bytes with 16-bit
// intermediates (the largest is 255 * 256 = 65280), so the packed SSE2 rows below and the scalar
// per-pixel rules that finish each row give the same bytes.
#include "frame/abitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VORTAN_SSE2 1
#endif

// ---------------------------------------------------------------------------------------------
// TRuleMask

void TRuleMask::SetSize(int w, int h) {
  if (w <= 0 || h <= 0) w = h = 0;
  width_ = w;
  height_ = h;
  bytes_.assign(static_cast<size_t>(w) * h, 0);
}

uint8_t TRuleMask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 255;
  return bytes_[static_cast<size_t>(y) * width_ + x];
}

// ---------------------------------------------------------------------------------------------
// TABitmap: storage

void TABitmap::SetSize(int w, int h) {
  if (w <= 0 || h <= 0) w = h = 0;
  width_ = w;
  height_ = h;
  pixels_.assign(static_cast<size_t>(w) * h * 4, 0);
}

void TABitmap::Assign(const TABitmap& source) {
  if (&source == this) return;
  width_ = source.width_;
  height_ = source.height_;
  pixels_ = source.pixels_;
}

void TABitmap::Fill(TColor colour, uint8_t alpha) {
  const TColor c = ColorToRGB(colour);
  const uint32_t px = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF) | (static_cast<uint32_t>(alpha) << 24);
  const size_t n = static_cast<size_t>(width_) * height_;
  uint8_t* p = pixels_.data();
  for (size_t i = 0; i < n; ++i) std::memcpy(p + 4 * i, &px, 4);
}

// ---------------------------------------------------------------------------------------------
// Colours and pixel readers

TColor ColorToRGB(TColor c) {
  if ((c >> 24) != 0xFF) return c;
  // The classic Windows scheme, as RGB(r, g, b) = r | g << 8 | b << 16.
  static constexpr TColor kSystem[] = {
      0xC8D0D4,  // scroll bar
      0xA56E3A,  // desktop
      0x6A240A,  // active caption
      0x808080,  // inactive caption
      0xC8D0D4,  // menu
      0xFFFFFF,  // window
      0x000000,  // window frame
      0x000000,  // menu text
      0x000000,  // window text
      0xFFFFFF,  // caption text
      0xC8D0D4,  // active border
      0xC8D0D4,  // inactive border
      0x808080,  // application workspace
      0x6A240A,  // highlight
      0xFFFFFF,  // highlight text
      0xC8D0D4,  // button face
      0x808080,  // button shadow
      0x808080,  // grey text
      0x000000,  // button text
      0xC8D0D4,  // inactive caption text
      0xFFFFFF,  // button highlight
      0x404040,  // 3D dark shadow
      0xC8D0D4,  // 3D light
      0x000000,  // info text
      0xE1FFFF,  // info background
      0xB5B5B5,  // (unused slot)
      0x800000,  // hot light
      0xF0CAA6,  // gradient active caption
      0xC0C0C0,  // gradient inactive caption
      0xC56A31,  // menu highlight
      0xD8E9EC,  // menu bar
  };
  const uint32_t index = c & 0xFFFFFF;
  return index < std::size(kSystem) ? kSystem[index] : 0;
}

uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

void GetPixelBGR(const TABitmap& bmp, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) {
  const uint8_t* p = bmp.ScanLine(y) + 4 * x;
  b = p[0];
  g = p[1];
  r = p[2];
}

void GetPixelColor(const TABitmap& bmp, int x, int y, TColor& colour) {
  const uint8_t* p = bmp.ScanLine(y) + 4 * x;
  colour = static_cast<TColor>(p[2]) | static_cast<TColor>(p[1]) << 8 | static_cast<TColor>(p[0]) << 16;
}

uint8_t GetPixelAlpha(const TABitmap& bmp, int x, int y) { return bmp.ScanLine(y)[4 * x + 3]; }

// ---------------------------------------------------------------------------------------------
// Clipping

bool ClipBlitRects(int& srcX, int& srcY, int& width, int& height, int& destX, int& destY, int destWidth, int destHeight) {
  // 64-bit sums: a caller's huge width must not wrap around into a small one.
  const long long dx = destX, dy = destY, w = width, h = height;
  if (dx < 0 && dx + w <= 0) return false;
  if (dy < 0 && dy + h <= 0) return false;
  if (dx >= destWidth || dy >= destHeight) return false;
  long long sx = srcX, sy = srcY, nw = w, nh = h, ndx = dx, ndy = dy;
  if (ndx < 0) {
    nw += ndx;
    sx -= ndx;
    ndx = 0;
  }
  if (ndx + nw > destWidth) nw = destWidth - ndx;
  if (ndy < 0) {
    nh += ndy;
    sy -= ndy;
    ndy = 0;
  }
  if (ndy + nh > destHeight) nh = destHeight - ndy;
  auto toInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  srcX = toInt(sx);
  srcY = toInt(sy);
  width = toInt(nw);
  height = toInt(nh);
  destX = toInt(ndx);
  destY = toInt(ndy);
  return true;
}

namespace {

// One clipped blit: w pixels by h rows, row pointers advance by the strides.
struct Blit {
  const uint8_t* src;
  uint8_t* dst;
  ptrdiff_t srcStride, dstStride;
  int w, h;
  int destX, destY;  // clipped destination position (the rule mask is read there)
};

// The common frame of every blit: both pictures valid, the rectangle clipped against the
// destination and then against the source (a rectangle reaching outside the source is cut, moving
// the destination with it, so every pixel drawn is the one the caller addressed).
bool Prepare(const TABitmap& src, TABitmap& dst, int destX, int destY, int width, int height, int srcX, int srcY, Blit& b) {
  if (!src.IsValid() || !dst.IsValid()) return false;
  if (!ClipBlitRects(srcX, srcY, width, height, destX, destY, dst.Width(), dst.Height())) return false;
  long long w = width, h = height, sx = srcX, sy = srcY, dx = destX, dy = destY;
  if (w <= 0 || h <= 0) return false;
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  w = std::min<long long>(w, src.Width() - sx);
  h = std::min<long long>(h, src.Height() - sy);
  if (w <= 0 || h <= 0) return false;
  b.src = src.ScanLine(static_cast<int>(sy)) + 4 * sx;
  b.dst = dst.ScanLine(static_cast<int>(dy)) + 4 * dx;
  b.srcStride = src.StrideBytes();
  b.dstStride = dst.StrideBytes();
  b.w = static_cast<int>(w);
  b.h = static_cast<int>(h);
  b.destX = static_cast<int>(dx);
  b.destY = static_cast<int>(dy);
  return true;
}

template <class Row>
void ForEachRow(const Blit& b, Row row) {
  const uint8_t* s = b.src;
  uint8_t* d = b.dst;
  for (int y = 0; y < b.h; ++y, s += b.srcStride, d += b.dstStride) row(s, d, b.w, y);
}

uint32_t KeyPixel(TColor key) {
  const TColor c = ColorToRGB(key);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);  // B, G, R in memory order
}

bool IsKey(const uint8_t* p, uint32_t key) {
  return (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16) == key;
}

// ---------------------------------------------------------------------------------------------
// Row kernels. Each handles a whole row; the SSE2 loop takes four pixels a step, the scalar rule
// the rest.

void RowKey(const uint8_t* s, uint8_t* d, int w, uint32_t key) {
  int i = 0;
#ifdef VORTAN_SSE2
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)), rgb);
    const __m128i eq = _mm_cmpeq_epi32(sv, k);
    const int m = _mm_movemask_epi8(eq);
    if (m == 0xFFFF) continue;
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    if (m == 0) {
      _mm_storeu_si128(dp, sv);
    } else {
      const __m128i dv = _mm_loadu_si128(dp);
      _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(eq, dv), _mm_andnot_si128(eq, sv)));
    }
  }
#endif
  for (; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (IsKey(sp, key)) continue;
    uint8_t* dp = d + 4 * i;
    dp[0] = sp[0];
    dp[1] = sp[1];
    dp[2] = sp[2];
    dp[3] = 0;
  }
}

// d := (s * a + d * (256 - a)) >> 8 on all four bytes.
void RowAlpha(const uint8_t* s, uint8_t* d, int w, int a) {
  int i = 0;
  const int b = 256 - a;
#ifdef VORTAN_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(dp);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), va), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), vb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), va), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), vb));
    _mm_storeu_si128(dp, _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (int n = 4 * w, j = 4 * i; j < n; ++j) d[j] = static_cast<uint8_t>((s[j] * a + d[j] * b) >> 8);
}

void RowKeyAlpha(const uint8_t* s, uint8_t* d, int w, uint32_t key, int a) {
  int i = 0;
  const int b = 256 - a;
#ifdef VORTAN_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  // The A lane gets weights 0 and 256: (s * 0 + d * 256) >> 8 = d, the destination's A kept.
  const __m128i va = _mm_set_epi16(0, static_cast<short>(a), static_cast<short>(a), static_cast<short>(a), 0, static_cast<short>(a),
                                   static_cast<short>(a), static_cast<short>(a));
  const __m128i vb = _mm_set_epi16(256, static_cast<short>(b), static_cast<short>(b), static_cast<short>(b), 256, static_cast<short>(b),
                                   static_cast<short>(b), static_cast<short>(b));
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i eq = _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), k);
    if (_mm_movemask_epi8(eq) == 0xFFFF) continue;
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(dp);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), va), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), vb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), va), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), vb));
    const __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(eq, dv), _mm_andnot_si128(eq, r)));
  }
#endif
  for (; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (IsKey(sp, key)) continue;
    uint8_t* dp = d + 4 * i;
    for (int c = 0; c < 3; ++c) dp[c] = static_cast<uint8_t>((sp[c] * a + dp[c] * b) >> 8);
  }
}

#ifdef VORTAN_SSE2
// Each pixel's A (lanes 3 and 7 of an unpacked pair of pixels) in all four of its lanes.
inline __m128i SpreadA(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }
#endif

void RowPixelAlpha(const uint8_t* s, uint8_t* d, int w) {
  int i = 0;
#ifdef VORTAN_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i c128 = _mm_set1_epi16(128);
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i slo = _mm_unpacklo_epi8(sv, z), shi = _mm_unpackhi_epi8(sv, z);
    const __m128i tlo = _mm_add_epi16(_mm_srli_epi16(SpreadA(slo), 1), one);
    const __m128i thi = _mm_add_epi16(_mm_srli_epi16(SpreadA(shi), 1), one);
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(slo, _mm_sub_epi16(c128, tlo)), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), tlo));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(shi, _mm_sub_epi16(c128, thi)), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), thi));
    _mm_storeu_si128(dp, _mm_packus_epi16(_mm_srli_epi16(lo, 7), _mm_srli_epi16(hi, 7)));
  }
#endif
  for (; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    uint8_t* dp = d + 4 * i;
    const int t = (sp[3] >> 1) + 1;
    for (int c = 0; c < 4; ++c) dp[c] = static_cast<uint8_t>((sp[c] * (128 - t) + dp[c] * t) >> 7);
  }
}

void RowPixelAlphaA(const uint8_t* s, uint8_t* d, int w, int a) {
  int i = 0;
#ifdef VORTAN_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i ap1 = _mm_set1_epi16(static_cast<short>(a + 1));
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i skip = _mm_cmpeq_epi32(_mm_and_si128(sv, amask), amask);
    const int m = _mm_movemask_epi8(skip);
    if (m == 0xFFFF) continue;  // four fully transparent pixels
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i slo = _mm_unpacklo_epi8(sv, z), shi = _mm_unpackhi_epi8(sv, z);
    const __m128i wlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, SpreadA(slo)), ap1), 8);
    const __m128i whi = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, SpreadA(shi)), ap1), 8);
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(slo, wlo), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), _mm_sub_epi16(c255, wlo)));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(shi, whi), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), _mm_sub_epi16(c255, whi)));
    const __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    _mm_storeu_si128(dp, m == 0 ? r : _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, r)));
  }
#endif
  for (; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (sp[3] == 255) continue;
    uint8_t* dp = d + 4 * i;
    const int wt = ((255 - sp[3]) * (a + 1)) >> 8;
    for (int c = 0; c < 4; ++c) dp[c] = static_cast<uint8_t>((sp[c] * wt + dp[c] * (255 - wt)) >> 8);
  }
}

// The rule transition with k := clamp(P - m, 0, E): k = 0 keeps the destination (d * E >> shift = d),
// k = E gives the source (s * E >> shift = s), both exactly; the band between blends.
void RowRule(const uint8_t* s, uint8_t* d, const uint8_t* m, int w, int p, int shift) {
  const int e = 1 << shift;
  int i = 0;
#ifdef VORTAN_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i pv = _mm_set1_epi16(static_cast<short>(p));
  const __m128i ev = _mm_set1_epi16(static_cast<short>(e));
  const __m128i sh = _mm_cvtsi32_si128(shift);
  for (; i + 4 <= w; i += 4) {
    int m4;
    std::memcpy(&m4, m + i, 4);
    __m128i k = _mm_sub_epi16(pv, _mm_unpacklo_epi8(_mm_cvtsi32_si128(m4), z));
    k = _mm_min_epi16(_mm_max_epi16(k, z), ev);
    const int km = _mm_movemask_epi8(_mm_cmpeq_epi16(k, z));
    if ((km & 0xFF) == 0xFF) continue;  // four pixels not reached yet
    const __m128i kk = _mm_unpacklo_epi16(k, k);
    const __m128i klo = _mm_unpacklo_epi32(kk, kk), khi = _mm_unpackhi_epi32(kk, kk);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i lo =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), klo), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), _mm_sub_epi16(ev, klo)));
    const __m128i hi =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), khi), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), _mm_sub_epi16(ev, khi)));
    _mm_storeu_si128(dp, _mm_packus_epi16(_mm_srl_epi16(lo, sh), _mm_srl_epi16(hi, sh)));
  }
#endif
  for (; i < w; ++i) {
    if (m[i] > p) continue;
    const int k = p - m[i];
    const uint8_t* sp = s + 4 * i;
    uint8_t* dp = d + 4 * i;
    if (k > e) {
      std::memcpy(dp, sp, 4);
    } else {
      for (int c = 0; c < 4; ++c) dp[c] = static_cast<uint8_t>((sp[c] * k + dp[c] * (e - k)) >> shift);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blits

void TABitmap::DrawCopy(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  // memmove: a picture may be copied onto itself.
  ForEachRow(b, [](const uint8_t* s, uint8_t* d, int w, int) { std::memmove(d, s, static_cast<size_t>(w) * 4); });
}

void TABitmap::DrawKey(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, TColor keyColour) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const uint32_t key = KeyPixel(keyColour);
  ForEachRow(b, [key](const uint8_t* s, uint8_t* d, int w, int) { RowKey(s, d, w, key); });
}

void TABitmap::DrawAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const int a = std::clamp(alpha, 0, 256);
  if (a == 0) return;  // d * 256 >> 8 = d
  if (a == 256) {      // s * 256 >> 8 = s
    ForEachRow(b, [](const uint8_t* s, uint8_t* d, int w, int) { std::memmove(d, s, static_cast<size_t>(w) * 4); });
    return;
  }
  ForEachRow(b, [a](const uint8_t* s, uint8_t* d, int w, int) { RowAlpha(s, d, w, a); });
}

// Two pixels a step in the original; the formula is DrawAlpha's, and so are the bytes, whatever the
// width's parity.
void TABitmap::DrawAlpha2(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const {
  DrawAlpha(destX, destY, width, height, srcX, srcY, dest, alpha);
}

void TABitmap::DrawKeyAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, TColor keyColour,
                            int alpha) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const uint32_t key = KeyPixel(keyColour);
  const int a = std::clamp(alpha, 0, 255);
  if (a == 0) return;
  ForEachRow(b, [key, a](const uint8_t* s, uint8_t* d, int w, int) { RowKeyAlpha(s, d, w, key, a); });
}

void TABitmap::DrawPixelAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  ForEachRow(b, [](const uint8_t* s, uint8_t* d, int w, int) { RowPixelAlpha(s, d, w); });
}

void TABitmap::DrawPixelAlphaA(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const int a = std::clamp(alpha, 0, 255);
  ForEachRow(b, [a](const uint8_t* s, uint8_t* d, int w, int) { RowPixelAlphaA(s, d, w, a); });
}

void TABitmap::DrawRule(int destX, int destY, int width, int height, int srcX, int srcY, const TRuleMask& mask, TABitmap& dest,
                        int progress, int shift) const {
  Blit b;
  if (!mask.IsValid() || !Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const int sh = std::clamp(shift, 0, 8);
  const int e = 1 << sh;
  const int p = ((std::clamp(progress, 0, 255) * (256 + e)) >> 8) & 0xFFFF;
  // The mask is read at destination positions; where it does not reach, it reads 255.
  std::vector<uint8_t> spill;
  const int inside = std::clamp(mask.Width() - b.destX, 0, b.w);
  if (inside < b.w || b.destY + b.h > mask.Height()) spill.resize(b.w);
  ForEachRow(b, [&](const uint8_t* s, uint8_t* d, int w, int y) {
    const int my = b.destY + y;
    const uint8_t* m;
    if (my < mask.Height() && inside == w) {
      m = mask.ScanLine(my) + b.destX;
    } else {
      std::fill(spill.begin(), spill.end(), 255);
      if (my < mask.Height() && inside > 0) std::memcpy(spill.data(), mask.ScanLine(my) + b.destX, inside);
      m = spill.data();
    }
    RowRule(s, d, m, w, p, sh);
  });
}

// ---------------------------------------------------------------------------------------------
// Masks

void TABitmap::MergeAlphaMask(const TABitmap& mask, TABitmap& target) const {
  if (&mask == &target && &target != this) {  // target's resize would clear the mask first
    const TABitmap copy(mask);
    MergeAlphaMask(copy, target);
    return;
  }
  if (&target != this) {
    target.SetSize(width_, height_);
    if (!IsValid()) return;
    for (int y = 0; y < height_; ++y) std::memcpy(target.ScanLine(y), ScanLine(y), static_cast<size_t>(width_) * 4);
  }
  // Where a smaller mask does not reach, the picture stays opaque.
  const int mw = std::min(width_, mask.Width()), mh = std::min(height_, mask.Height());
  for (int y = 0; y < height_; ++y) {
    uint8_t* t = target.ScanLine(y);
    if (y < mh) {
      const uint8_t* m = mask.ScanLine(y);
      for (int x = 0; x < mw; ++x) t[4 * x + 3] = m[4 * x];
    }
    for (int x = y < mh ? mw : 0; x < width_; ++x) t[4 * x + 3] = 0;
  }
}

void CopyFirstByteTo8Bit(const TABitmap& src, TRuleMask& dest) {
  dest.SetSize(src.Width(), src.Height());
  for (int y = 0; y < dest.Height(); ++y) {
    const uint8_t* s = src.ScanLine(y);
    uint8_t* d = dest.ScanLine(y);
    for (int x = 0; x < dest.Width(); ++x) d[x] = s[4 * x];
  }
}
