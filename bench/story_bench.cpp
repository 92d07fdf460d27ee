// The story's "@SS" thumbnail: the 800x600 screen box-filtered to 200x150 and encoded as a JPEG of
// quality 75, beside pixman scaling the same screen with a box convolution and a plain copy of the
// screen, in the same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frame/abitmap.h"
#include "platform/picture.h"
#include "story/screenshot.h"

namespace {

// Builds a repeatable 800x600 test picture with soft shading above row 472 and flat blue and green
// below it, so each benchmark that calls this gets the same pixels.
TABitmap Screen() {
  TABitmap s(800, 600);
  for (int y = 0; y < 600; ++y) {
    uint8_t* p = s.ScanLine(y);
    for (int x = 0; x < 800; ++x, p += 4) {
      const double d = std::hypot(x - 400, y - 200) / 500.0;
      // Blue fades with distance from (400, 200). In the shaded rows d peaks near 0.97, at (0,
      // 471), so the value stays between 42 and 120 and fits a byte.
      p[0] = static_cast<uint8_t>(y < 472 ? 120 - 80 * d : 60);
      p[1] = static_cast<uint8_t>(y < 472 ? 90 + 40 * (y / 600.0) : 40);
      // Red climbs by 7 per pixel and wraps at 256, which adds fine detail: x=36, y=4 gives 264,
      // stored as 8.
      p[2] = static_cast<uint8_t>((x * 7 + y * 3) & 0xFF);
      p[3] = 0;
    }
  }
  return s;
}

void BM_BoxFilterThumbnail(benchmark::State& state) {
  const TABitmap screen = Screen();
  TABitmap thumb;
  for (auto _ : state) {
    BoxFilter(screen, ThumbnailWidth, ThumbnailHeight, thumb);
    benchmark::DoNotOptimize(thumb.Bits());
  }
}
BENCHMARK(BM_BoxFilterThumbnail);

void BM_PixmanBoxScaleThumbnail(benchmark::State& state) {
  TABitmap screen = Screen();
  std::vector<uint32_t> out(ThumbnailWidth * ThumbnailHeight);
  // Pixman borrows both pixel buffers without copying, so screen and out must outlive the two
  // images.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, 800, 600, reinterpret_cast<uint32_t*>(screen.Bits()), 800 * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, ThumbnailWidth, ThumbnailHeight, out.data(), ThumbnailWidth * 4);
  pixman_transform_t t;
  // The transform maps destination coordinates back to the source, so a factor of 4 shrinks: 800 /
  // 4 = 200.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(4.0), pixman_double_to_fixed(4.0));
  pixman_image_set_transform(src, &t);
  int n = 0;
  // The call stores the parameter count in n, which the filter setter needs along with the array.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(&n, pixman_double_to_fixed(4.0), pixman_double_to_fixed(4.0),
                                                                      PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
                                                                      PIXMAN_KERNEL_BOX, 1, 1);
  pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, ThumbnailWidth, ThumbnailHeight);
    benchmark::DoNotOptimize(out.data());
  }
  // Pixman allocates the parameter array with malloc and leaves it to the caller, hence free.
  free(params);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanBoxScaleThumbnail);

void BM_EncodeThumbnailJpeg(benchmark::State& state) {
  const TABitmap screen = Screen();
  TABitmap thumb;
  // Scaled once before the loop, so only the encoding is timed.
  BoxFilter(screen, ThumbnailWidth, ThumbnailHeight, thumb);
  std::vector<uint8_t> jpeg;
  for (auto _ : state) {
    platform::EncodeJpeg(thumb.Bits(), thumb.Width(), thumb.Height(), thumb.StrideBytes(), ScreenshotQuality, jpeg);
    benchmark::DoNotOptimize(jpeg.data());
  }
}
BENCHMARK(BM_EncodeThumbnailJpeg);

void BM_CopyScreen(benchmark::State& state) {
  const TABitmap screen = Screen();
  std::vector<uint8_t> copy(800 * 600 * 4);
  for (auto _ : state) {
    // One copy of 1,920,000 bytes, which relies on the rows lying back to back, 3200 bytes each.
    std::memcpy(copy.data(), screen.Bits(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyScreen);

}  // namespace
