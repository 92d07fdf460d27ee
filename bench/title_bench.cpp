// The title's logo cross-fade: one blend step (the next picture blended into the whole 800x600 logo
// picture at a constant weight, all four bytes) beside memcpy of the same bytes and pixman's OVER
// with a constant mask, measured in the same run. Rates in megapixels per second.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>

#include "frame/abitmap.h"

namespace {

constexpr int kW = 800, kH = 600;

struct LogoPictures {
  TABitmap logo{kW, kH}, next{kW, kH};
  LogoPictures() {
    std::mt19937 rng(7);
    for (int y = 0; y < kH; ++y) {
      uint8_t* a = logo.ScanLine(y);
      uint8_t* b = next.ScanLine(y);
      for (int i = 0; i < kW * 4; ++i) {
        a[i] = static_cast<uint8_t>(rng());
        b[i] = static_cast<uint8_t>(rng());
      }
    }
  }
};

void Rate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

void BM_TitleBlendStep(benchmark::State& state) {
  LogoPictures p;
  int weight = 0;
  for (auto _ : state) {
    p.next.DrawAlpha2(0, 0, kW, kH, 0, 0, p.logo, weight);
    weight = (weight + 4) % 104;
    benchmark::ClobberMemory();
  }
  Rate(state);
}
BENCHMARK(BM_TitleBlendStep);

void BM_TitleBlendMemcpy(benchmark::State& state) {
  LogoPictures p;
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) std::memcpy(p.logo.ScanLine(y), p.next.ScanLine(y), kW * 4);
    benchmark::ClobberMemory();
  }
  Rate(state);
}
BENCHMARK(BM_TitleBlendMemcpy);

void BM_TitleBlendPixmanOverMask(benchmark::State& state) {
  LogoPictures p;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(p.next.ScanLine(0)), kW * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(p.logo.ScanLine(0)), kW * 4);
  pixman_color_t c{0, 0, 0, 52 * 257};
  pixman_image_t* mask = pixman_image_create_solid_fill(&c);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Rate(state);
}
BENCHMARK(BM_TitleBlendPixmanOverMask);

}  // namespace
