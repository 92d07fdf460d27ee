// 32-bit pictures and their blits. Every blit works per channel on unsigned bytes with 16-bit
// intermediates (the largest is 255 * 256 = 65280), so the packed SSE2 and AVX2 rows and the scalar
// per-pixel rules give the same bytes.
#include "frame/abitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define VORTAN_X86 1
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
// Row kernels. The scalar rules (from pixel `from` to the end of the row) are the reference and
// finish every packed row; the packed kernels come from frame/abitmap_rows.inc, once per
// instruction set.

void TailKey(const uint8_t* s, uint8_t* d, int from, int w, uint32_t key) {
  for (int i = from; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (IsKey(sp, key)) continue;
    uint8_t* dp = d + 4 * i;
    dp[0] = sp[0];
    dp[1] = sp[1];
    dp[2] = sp[2];
    dp[3] = 0;
  }
}

void TailAlpha(const uint8_t* s, uint8_t* d, int from, int w, int a) {
  for (int n = 4 * w, j = 4 * from; j < n; ++j) d[j] = static_cast<uint8_t>((s[j] * a + d[j] * (256 - a)) >> 8);
}

void TailKeyAlpha(const uint8_t* s, uint8_t* d, int from, int w, uint32_t key, int a) {
  for (int i = from; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (IsKey(sp, key)) continue;
    uint8_t* dp = d + 4 * i;
    for (int c = 0; c < 3; ++c) dp[c] = static_cast<uint8_t>((sp[c] * a + dp[c] * (256 - a)) >> 8);
  }
}

void TailPixelAlpha(const uint8_t* s, uint8_t* d, int from, int w) {
  for (int i = from; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    uint8_t* dp = d + 4 * i;
    const int t = (sp[3] >> 1) + 1;
    for (int c = 0; c < 4; ++c) dp[c] = static_cast<uint8_t>((sp[c] * (128 - t) + dp[c] * t) >> 7);
  }
}

void TailPixelAlphaA(const uint8_t* s, uint8_t* d, int from, int w, int a) {
  for (int i = from; i < w; ++i) {
    const uint8_t* sp = s + 4 * i;
    if (sp[3] == 255) continue;
    uint8_t* dp = d + 4 * i;
    const int wt = ((255 - sp[3]) * (a + 1)) >> 8;
    for (int c = 0; c < 4; ++c) dp[c] = static_cast<uint8_t>((sp[c] * wt + dp[c] * (255 - wt)) >> 8);
  }
}

// p is the scaled progress P', e = 1 << shift.
void TailRule(const uint8_t* s, uint8_t* d, const uint8_t* m, int from, int w, int p, int shift) {
  const int e = 1 << shift;
  for (int i = from; i < w; ++i) {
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

struct RowSet {
  void (*key)(const uint8_t* s, uint8_t* d, int w, uint32_t key);
  void (*alpha)(const uint8_t* s, uint8_t* d, int w, int a);
  void (*keyAlpha)(const uint8_t* s, uint8_t* d, int w, uint32_t key, int a);
  void (*pixelAlpha)(const uint8_t* s, uint8_t* d, int w);
  void (*pixelAlphaA)(const uint8_t* s, uint8_t* d, int w, int a);
  void (*rule)(const uint8_t* s, uint8_t* d, const uint8_t* m, int w, int p, int shift);
};

namespace scalar {
void RowKey(const uint8_t* s, uint8_t* d, int w, uint32_t key) { TailKey(s, d, 0, w, key); }
void RowAlpha(const uint8_t* s, uint8_t* d, int w, int a) { TailAlpha(s, d, 0, w, a); }
void RowKeyAlpha(const uint8_t* s, uint8_t* d, int w, uint32_t key, int a) { TailKeyAlpha(s, d, 0, w, key, a); }
void RowPixelAlpha(const uint8_t* s, uint8_t* d, int w) { TailPixelAlpha(s, d, 0, w); }
void RowPixelAlphaA(const uint8_t* s, uint8_t* d, int w, int a) { TailPixelAlphaA(s, d, 0, w, a); }
void RowRule(const uint8_t* s, uint8_t* d, const uint8_t* m, int w, int p, int shift) { TailRule(s, d, m, 0, w, p, shift); }
constexpr RowSet kRows = {&RowKey, &RowAlpha, &RowKeyAlpha, &RowPixelAlpha, &RowPixelAlphaA, &RowRule};
}  // namespace scalar

#ifdef VORTAN_X86
namespace sse2 {
struct V {
  using T = __m128i;
  static constexpr int N = 4;
  static T Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static T Set32(int v) { return _mm_set1_epi32(v); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T AndNot(T mask, T b) { return _mm_andnot_si128(mask, b); }
  static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
  static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
  static T Mul16(T a, T b) { return _mm_mullo_epi16(a, b); }
  static T Add32(T a, T b) { return _mm_add_epi32(a, b); }
  template <int n> static T Srli16(T v) { return _mm_srli_epi16(v, n); }
  template <int n> static T Slli32(T v) { return _mm_slli_epi32(v, n); }
  template <int n> static T Srli32(T v) { return _mm_srli_epi32(v, n); }
  static T Srl16(T v, __m128i count) { return _mm_srl_epi16(v, count); }
  static T Sll16(T v, __m128i count) { return _mm_sll_epi16(v, count); }
  static T CmpEq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
  static bool AllSet(T mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static bool NoneSet(T mask) { return _mm_movemask_epi8(mask) == 0; }
  // The rule transition's weights k = clamp(P' - m, 0, E) of eight pixels, as (k, k) per pixel lane
  // in k0 (pixels 0-3) and k1 (4-7); 0 when all are 0, 2 when all are E, else 1.
  struct Rule {
    __m128i pv, ev;
    Rule(int p, int e) : pv(_mm_set1_epi16(static_cast<short>(p))), ev(_mm_set1_epi16(static_cast<short>(e))) {}
    int Weights(const uint8_t* m, T& k0, T& k1) const {
      const __m128i z = _mm_setzero_si128();
      const __m128i m8 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)), z);
      const __m128i k = _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(pv, m8), z), ev);
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(k, z)) == 0xFFFF) return 0;
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(k, ev)) == 0xFFFF) return 2;
      k0 = _mm_unpacklo_epi16(k, k);
      k1 = _mm_unpackhi_epi16(k, k);
      return 1;
    }
  };
};
#include "frame/abitmap_rows.inc"
}  // namespace sse2

// AVX2: the same kernels eight pixels a vector, compiled for that instruction set alone and used
// only when the processor reports it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
struct V {
  using T = __m256i;
  static constexpr int N = 8;
  static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static T Set32(int v) { return _mm256_set1_epi32(v); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T AndNot(T mask, T b) { return _mm256_andnot_si256(mask, b); }
  static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
  static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T Mul16(T a, T b) { return _mm256_mullo_epi16(a, b); }
  static T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
  template <int n> static T Srli16(T v) { return _mm256_srli_epi16(v, n); }
  template <int n> static T Slli32(T v) { return _mm256_slli_epi32(v, n); }
  template <int n> static T Srli32(T v) { return _mm256_srli_epi32(v, n); }
  static T Srl16(T v, __m128i count) { return _mm256_srl_epi16(v, count); }
  static T Sll16(T v, __m128i count) { return _mm256_sll_epi16(v, count); }
  static T CmpEq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
  static bool AllSet(T mask) { return _mm256_movemask_epi8(mask) == -1; }
  static bool NoneSet(T mask) { return _mm256_movemask_epi8(mask) == 0; }
  // As for SSE2, sixteen pixels: k0 pixels 0-7, k1 8-15.
  struct Rule {
    __m256i pv, ev;
    Rule(int p, int e) : pv(_mm256_set1_epi16(static_cast<short>(p))), ev(_mm256_set1_epi16(static_cast<short>(e))) {}
    int Weights(const uint8_t* m, T& k0, T& k1) const {
      const __m256i z = _mm256_setzero_si256();
      const __m256i m16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
      const __m256i k = _mm256_min_epi16(_mm256_max_epi16(_mm256_sub_epi16(pv, m16), z), ev);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(k, z)) == -1) return 0;
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(k, ev)) == -1) return 2;
      // Pixels 0-3, 8-11 | 4-7, 12-15 in the two 128-bit halves, so that the in-half unpacks give
      // pixels 0-7 and 8-15 in order.
      const __m256i q = _mm256_permute4x64_epi64(k, 0xD8);
      k0 = _mm256_unpacklo_epi16(q, q);
      k1 = _mm256_unpackhi_epi16(q, q);
      return 1;
    }
  };
};
#include "frame/abitmap_rows.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif  // VORTAN_X86

// The kernels in use: the widest the processor has, unless a test or benchmark chose another.
const RowSet* RowsFor(int level) {
  switch (level) {
    case 0: return &scalar::kRows;
#ifdef VORTAN_X86
    case 1: return &sse2::kRows;
    case 2:
      __builtin_cpu_init();  // a blit from a static constructor may come before libgcc's own
      return __builtin_cpu_supports("avx2") ? &avx2::kRows : nullptr;
#endif
    default: return nullptr;
  }
}

int& CurrentLevel() {
  static int level = [] {
    int best = 0;
    while (RowsFor(best + 1)) ++best;
    return best;
  }();
  return level;
}

const RowSet& Rows() {
  static const RowSet* rows = nullptr;
  static int rowsLevel = -1;
  if (rowsLevel != CurrentLevel()) {
    rowsLevel = CurrentLevel();
    rows = RowsFor(rowsLevel);
  }
  return *rows;
}

}  // namespace

int BlitKernelLevel() { return CurrentLevel(); }

bool SetBlitKernelLevel(int level) {
  if (!RowsFor(level)) return false;
  CurrentLevel() = level;
  return true;
}

namespace {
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
  ForEachRow(b, [key, &rows = Rows()](const uint8_t* s, uint8_t* d, int w, int) { rows.key(s, d, w, key); });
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
  ForEachRow(b, [a, &rows = Rows()](const uint8_t* s, uint8_t* d, int w, int) { rows.alpha(s, d, w, a); });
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
  ForEachRow(b, [key, a, &rows = Rows()](const uint8_t* s, uint8_t* d, int w, int) { rows.keyAlpha(s, d, w, key, a); });
}

void TABitmap::DrawPixelAlpha(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  ForEachRow(b, [&rows = Rows()](const uint8_t* s, uint8_t* d, int w, int) { rows.pixelAlpha(s, d, w); });
}

void TABitmap::DrawPixelAlphaA(int destX, int destY, int width, int height, int srcX, int srcY, TABitmap& dest, int alpha) const {
  Blit b;
  if (!Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const int a = std::clamp(alpha, 0, 255);
  ForEachRow(b, [a, &rows = Rows()](const uint8_t* s, uint8_t* d, int w, int) { rows.pixelAlphaA(s, d, w, a); });
}

void TABitmap::DrawRule(int destX, int destY, int width, int height, int srcX, int srcY, const TRuleMask& mask, TABitmap& dest,
                        int progress, int shift) const {
  Blit b;
  if (!mask.IsValid() || !Prepare(*this, dest, destX, destY, width, height, srcX, srcY, b)) return;
  const int sh = std::clamp(shift, 0, 8);
  const int e = 1 << sh;
  const int p = ((std::clamp(progress, 0, 255) * (256 + e)) >> 8) & 0xFFFF;
  // The mask is read at destination positions; where it does not reach, it reads 255.
  const RowSet& rows = Rows();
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
    rows.rule(s, d, m, w, p, sh);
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
