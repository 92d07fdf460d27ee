// The blits over an 800 x 600 destination, each beside the references measured in the same run:
// memcpy of the same bytes (the memory limit) and pixman's nearest operation on a8r8g8b8 pictures
// (SRC for the copies, OVER for the blends). Every figure is a rate in megapixels per second.
// Run pinned to one core for steady figures: taskset -c 2 build/vortan_bench
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>

#include "frame/abitmap.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr TColor kKey = 0x00FF00;

struct Pictures {
  TABitmap src{kW, kH}, dst{kW, kH};
  TRuleMask rule, band;
  Pictures() {
    std::mt19937 rng(1);
    for (int y = 0; y < kH; ++y) {
      uint8_t* s = src.ScanLine(y);
      uint8_t* d = dst.ScanLine(y);
      for (int x = 0; x < kW; ++x) {
        const uint32_t r = rng();
        s[4 * x + 0] = static_cast<uint8_t>(r);
        s[4 * x + 1] = static_cast<uint8_t>(r >> 8);
        s[4 * x + 2] = static_cast<uint8_t>(r >> 16);
        s[4 * x + 3] = static_cast<uint8_t>((r >> 24) % 255);  // every pixel blended, none skipped
        d[4 * x + 0] = static_cast<uint8_t>(x);
        d[4 * x + 1] = static_cast<uint8_t>(y);
        d[4 * x + 2] = static_cast<uint8_t>(x + y);
        d[4 * x + 3] = 0;
      }
      // An eighth of each row is the key colour.
      for (int x = 0; x < kW; x += 8) {
        s[4 * x + 0] = 0;
        s[4 * x + 1] = 255;
        s[4 * x + 2] = 0;
      }
    }
    // A diagonal wipe: mask levels across the whole 0..255 range.
    rule.SetSize(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) rule.ScanLine(y)[x] = static_cast<uint8_t>((x + y) * 255 / (kW + kH));
    // The worst case: at progress 128 (P' = 136) every pixel lies in the blended band 121..136.
    band.SetSize(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) band.ScanLine(y)[x] = static_cast<uint8_t>(121 + rng() % 16);
  }
  static Pictures& Get() {
    static Pictures p;
    return p;
  }
};

void Rate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

void BM_Memcpy(benchmark::State& state) {
  Pictures& p = Pictures::Get();
  for (auto _ : state) {
    std::memcpy(p.dst.Bits(), p.src.Bits(), static_cast<size_t>(kW) * kH * 4);
    benchmark::ClobberMemory();
  }
  Rate(state);
}

// pixman on the same pixels (its alpha sense is the other way round; the cost is the same).
void Pixman(benchmark::State& state, pixman_op_t op, bool constantMask) {
  Pictures& p = Pictures::Get();
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(p.src.Bits()), kW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(p.dst.Bits()), kW * 4);
  pixman_color_t half = {0x8000, 0x8000, 0x8000, 0x8000};
  pixman_image_t* m = constantMask ? pixman_image_create_solid_fill(&half) : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(op, s, m, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  if (m) pixman_image_unref(m);
  pixman_image_unref(s);
  pixman_image_unref(d);
  Rate(state);
}
void BM_PixmanSrc(benchmark::State& state) { Pixman(state, PIXMAN_OP_SRC, false); }
void BM_PixmanOver(benchmark::State& state) { Pixman(state, PIXMAN_OP_OVER, false); }
void BM_PixmanOverConstantMask(benchmark::State& state) { Pixman(state, PIXMAN_OP_OVER, true); }

// One of our blits at the kernel level state.range(0) (0 scalar, 1 SSE2, 2 AVX2).
template <class Blit>
void RunBlit(benchmark::State& state, Blit blit) {
  const int saved = BlitKernelLevel();
  if (!SetBlitKernelLevel(static_cast<int>(state.range(0)))) {
    state.SkipWithError("kernel level not available on this processor");
    return;
  }
  Pictures& p = Pictures::Get();
  for (auto _ : state) {
    blit(p);
    benchmark::ClobberMemory();
  }
  SetBlitKernelLevel(saved);
  Rate(state);
}

void BM_DrawCopy(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawCopy(0, 0, kW, kH, 0, 0, p.dst); });
}
void BM_DrawKey(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawKey(0, 0, kW, kH, 0, 0, p.dst, kKey); });
}
void BM_DrawAlpha(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawAlpha(0, 0, kW, kH, 0, 0, p.dst, 128); });
}
void BM_DrawKeyAlpha(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawKeyAlpha(0, 0, kW, kH, 0, 0, p.dst, kKey, 128); });
}
void BM_DrawPixelAlpha(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawPixelAlpha(0, 0, kW, kH, 0, 0, p.dst); });
}
void BM_DrawPixelAlphaA(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawPixelAlphaA(0, 0, kW, kH, 0, 0, p.dst, 200); });
}
// A diagonal wipe at progress 128: about half the pixels reached, a band of them blended.
void BM_DrawRule(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawRule(0, 0, kW, kH, 0, 0, p.rule, p.dst, 128, 4); });
}
// The worst case: every pixel inside the blended band.
void BM_DrawRuleAllBlended(benchmark::State& state) {
  RunBlit(state, [](Pictures& p) { p.src.DrawRule(0, 0, kW, kH, 0, 0, p.band, p.dst, 128, 4); });
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PixmanSrc);
BENCHMARK(BM_PixmanOver);
BENCHMARK(BM_PixmanOverConstantMask);
// Our blits at kernel levels 0 (scalar), 1 (SSE2) and 2 (AVX2); the copy is a memmove at every level.
BENCHMARK(BM_DrawCopy)->Arg(2);
BENCHMARK(BM_DrawKey)->DenseRange(0, 2);
BENCHMARK(BM_DrawAlpha)->DenseRange(0, 2);
BENCHMARK(BM_DrawKeyAlpha)->DenseRange(0, 2);
BENCHMARK(BM_DrawPixelAlpha)->DenseRange(0, 2);
BENCHMARK(BM_DrawPixelAlphaA)->DenseRange(0, 2);
BENCHMARK(BM_DrawRule)->DenseRange(0, 2);
BENCHMARK(BM_DrawRuleAllBlended)->DenseRange(0, 2);
