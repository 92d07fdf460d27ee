// The story commands' heavy frames: one step of a rule wipe over the whole screen (the rule blit of
// an 800x600 picture through its grey mask) and SAVESCREENSHOT's 800x600 JPEG of quality 75, beside a
// plain copy of the screen and pixman compositing the same picture through an 8-bit mask, in the
// same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "frame/abitmap.h"
#include "platform/picture.h"

namespace {

TABitmap Picture(int seed) {
  TABitmap s(800, 600);
  for (int y = 0; y < 600; ++y) {
    uint8_t* p = s.ScanLine(y);
    for (int x = 0; x < 800; ++x, p += 4) {
      p[0] = static_cast<uint8_t>(x * seed + y);
      p[1] = static_cast<uint8_t>(y * 3 + seed);
      p[2] = static_cast<uint8_t>((x + y) * 5);
      p[3] = 0;
    }
  }
  return s;
}

TRuleMask Gradient() {
  TRuleMask m;
  m.SetSize(800, 600);
  for (int y = 0; y < 600; ++y) {
    uint8_t* p = m.ScanLine(y);
    for (int x = 0; x < 800; ++x) p[x] = static_cast<uint8_t>((x * 255 / 799 + y * 255 / 599) / 2);
  }
  return m;
}

void BM_WipeStepRuleBlit(benchmark::State& state) {
  const TABitmap incoming = Picture(3);
  TABitmap screen = Picture(7);
  const TRuleMask mask = Gradient();
  for (auto _ : state) {
    incoming.DrawRule(0, 0, 800, 600, 0, 0, mask, screen, 128, 4);
    benchmark::DoNotOptimize(screen.Bits());
  }
}
BENCHMARK(BM_WipeStepRuleBlit);

void BM_PixmanMaskedCompositeReference(benchmark::State& state) {
  TABitmap incoming = Picture(3), screen = Picture(7);
  TRuleMask mask = Gradient();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, 800, 600, reinterpret_cast<uint32_t*>(incoming.Bits()), 800 * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, 800, 600, reinterpret_cast<uint32_t*>(screen.Bits()), 800 * 4);
  pixman_image_t* msk = pixman_image_create_bits(PIXMAN_a8, 800, 600, reinterpret_cast<uint32_t*>(mask.ScanLine(0)), 800);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, msk, dst, 0, 0, 0, 0, 0, 0, 800, 600);
    benchmark::DoNotOptimize(screen.Bits());
  }
  pixman_image_unref(msk);
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanMaskedCompositeReference);

void BM_ScreenCopyReference(benchmark::State& state) {
  const TABitmap a = Picture(3);
  TABitmap b(800, 600);
  for (auto _ : state) {
    std::memcpy(b.Bits(), a.Bits(), static_cast<size_t>(a.StrideBytes()) * a.Height());
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_ScreenCopyReference);

void BM_SaveScreenshotJpeg(benchmark::State& state) {
  const TABitmap screen = Picture(5);
  std::vector<uint8_t> jpeg;
  for (auto _ : state) {
    platform::EncodeJpeg(screen.Bits(), 800, 600, screen.StrideBytes(), 75, jpeg);
    benchmark::DoNotOptimize(jpeg.data());
  }
}
BENCHMARK(BM_SaveScreenshotJpeg);

}  // namespace
