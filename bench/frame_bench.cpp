// One whole frame of the compositor: an 800x600 background and 200 sprites of the strategy map's
// kinds (plain, keyed, constant alpha, per-pixel alpha), composed and presented by Present; beside
// memcpy of one frame (and of every byte the frame writes) and pixman compositing the same sprites.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/mode.h"
#include "frame/mode_form.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"

namespace {

// Draws one scene by different routes and reports them all as bytes per second. Layout() places
// the sprites from a fixed seed and PaintCard() paints them, so the compositor and pixman work on
// the same cards at the same places. The compositor benchmarks hang a mode below the form's root,
// hand its image list the pictures, create sprites on them and only then enter the timed loop.
// BytesWritten() is the common measure for the composed frames, which makes their rates directly
// comparable with the larger memcpy.
constexpr int kSprites = 200;
constexpr int kSize = 48;

// kind selects both the painting in PaintCard and the drawing operation in each benchmark, so a
// new kind has to be added in all of these places.
struct SpriteSpec {
  int x, y, kind;  // kind 0 plain, 1 keyed, 2 alpha 160, 3 per-pixel alpha
};

std::vector<SpriteSpec> Layout() {
  std::vector<SpriteSpec> out;
  // A fixed seed gives the same layout in each call, which the comparison between the benchmarks
  // depends on.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so bits 8 to 23 are used
    // instead.
    return (seed >> 8) & 0xFFFF;
  };
  // x stays within 0..751 and y within 0..551, so no sprite is clipped and BytesWritten() needs no
  // correction. Braced initialisers are evaluated left to right, so x takes the first draw and y
  // the second. The kinds alternate, 50 sprites of each.
  for (int i = 0; i < kSprites; ++i) out.push_back({static_cast<int>(next() % (800 - kSize)), static_cast<int>(next() % (600 - kSize)), i % 4});
  return out;
}

// A card: a rounded-looking picture with a key-coloured (or transparent) border of 4 pixels.
void PaintCard(TABitmap& pic, int kind) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = pic.ScanLine(y) + x * 4;
      const bool edge = x < 4 || y < 4 || x >= kSize - 4 || y >= kSize - 4;
      // The largest value is 47 * 5 = 235, so the gradient does not wrap within a card.
      p[0] = static_cast<uint8_t>(x * 5);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(128 + kind * 30);
      p[3] = 0;
      // The border becomes pure green. The inside of a keyed card has 128 + 30 = 158 in p[2], so
      // no inner pixel can be mistaken for the key.
      if (edge && kind == 1) {
        p[0] = 0;
        p[1] = 255;
        p[2] = 0;
      }
      // The fourth byte counts transparency: 255 on the border is invisible, and inside it rises
      // from left to right, for example 24 * 255 / 48 = 127 in the middle.
      if (kind == 3) p[3] = edge ? 255 : static_cast<uint8_t>((x * 255) / kSize);
    }
  }
}

// 1,920,000 bytes of background plus 200 * 9,216 bytes of sprites, 3,763,200 in all. Whole
// rectangles are counted, including key-coloured pixels and places where sprites overlap; the copy
// to the window is not.
size_t BytesWritten() { return static_cast<size_t>(800) * 600 * 4 + static_cast<size_t>(kSprites) * kSize * kSize * 4; }

void BM_FramePresent(benchmark::State& state) {
  auto& backend = platform::InstallHeadless();
  backend.OpenWindow("bench", 800, 600);
  TModeForm form;
  TMode* mode = new TMode(form.RootMode);
  auto background = NewPicture();
  background->SetSize(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = background->ScanLine(y) + x * 4;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 90;
      p[3] = 0;
    }
  }
  // The address is taken before the move, because background no longer holds the picture
  // afterwards and NewSprite wants the bare pointer.
  TABitmap* ground = background.get();
  mode->Images->AddBitmap(std::move(background));
  mode->NewSprite(ground, 0, 0, 0, 255, false, true);
  for (const SpriteSpec& s : Layout()) {
    auto pic = NewPicture();
    pic->SetSize(kSize, kSize);
    PaintCard(*pic, s.kind);
    // Per-pixel alpha is marked on the picture itself, whereas the key and the constant alpha are
    // passed to NewSprite.
    if (s.kind == 3) SetPictureHasAlpha(*pic, true);
    TABitmap* raw = pic.get();
    mode->Images->AddBitmap(std::move(pic));
    mode->NewSprite(raw, s.x, s.y, 1 + s.kind, s.kind == 2 ? 160 : 255, s.kind == 1, true);
  }
  // Nothing in the scene changes between iterations, so a redraw is asked for each time to measure
  // the full work.
  form.Compositor->AlwaysRedraw = 1;
  for (auto _ : state) {
    form.Compositor->Present();
    benchmark::DoNotOptimize(backend.frame.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BytesWritten()));
}
BENCHMARK(BM_FramePresent)->Unit(benchmark::kMicrosecond);

// Composition into the back buffer only (no copy to the window).
void BM_FrameCompose(benchmark::State& state) {
  // No window is opened, since only the back buffer is written and read here.
  platform::InstallHeadless();
  TModeForm form;
  TMode* mode = new TMode(form.RootMode);
  auto background = NewPicture();
  // The background is not painted in this benchmark; it is an opaque copy, whose cost does not
  // hang on the colours.
  background->SetSize(800, 600);
  TABitmap* ground = background.get();
  mode->Images->AddBitmap(std::move(background));
  mode->NewSprite(ground, 0, 0, 0, 255, false, true);
  for (const SpriteSpec& s : Layout()) {
    auto pic = NewPicture();
    pic->SetSize(kSize, kSize);
    PaintCard(*pic, s.kind);
    if (s.kind == 3) SetPictureHasAlpha(*pic, true);
    TABitmap* raw = pic.get();
    mode->Images->AddBitmap(std::move(pic));
    mode->NewSprite(raw, s.x, s.y, 1 + s.kind, s.kind == 2 ? 160 : 255, s.kind == 1, true);
  }
  for (auto _ : state) {
    form.Compositor->Compose();
    benchmark::DoNotOptimize(form.Compositor->BackBuffer.Bits());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BytesWritten()));
}
BENCHMARK(BM_FrameCompose)->Unit(benchmark::kMicrosecond);

// The floor: one memcpy of a frame, and memcpy of as many bytes as the frame writes.
void BM_MemcpyFrame(benchmark::State& state) {
  // Argument 0 copies 1,920,000 bytes, argument 1 copies 3,763,200.
  const size_t bytes = state.range(0) ? BytesWritten() : static_cast<size_t>(800) * 600 * 4;
  // Both vectors are filled on construction, so their memory pages are already in place when
  // timing starts.
  std::vector<uint8_t> src(bytes, 1), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// pixman: the background copied, then each sprite composited OVER (keyed pixels as alpha 0, the
// constant alpha as a solid mask, per-pixel alpha premultiplied).
void BM_PixmanFrame(benchmark::State& state) {
  std::vector<uint32_t> back(800 * 600), ground(800 * 600);
  for (int y = 0; y < 600; ++y) {
    // The same colours as the background in BM_FramePresent: x in blue, y in green and 90 in red.
    for (int x = 0; x < 800; ++x) ground[y * 800 + x] = 0xFF000000u | (90u << 16) | (uint32_t(y & 0xFF) << 8) | (x & 0xFF);
  }
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, back.data(), 800 * 4);
  pixman_image_t* bg = pixman_image_create_bits(PIXMAN_x8r8g8b8, 800, 600, ground.data(), 800 * 4);
  const auto layout = Layout();
  // Sized once, before any image is made: pixman does not copy the pixels but keeps pointers into
  // these buffers, so they must neither move nor go away while the images exist.
  std::vector<std::vector<uint32_t>> pixels(layout.size());
  std::vector<pixman_image_t*> images;
  // Multiplying by 257 widens 8 bits to pixman's 16: 160 becomes 41120, or 0xA0A0. Only the alpha
  // of this mask matters.
  pixman_color_t maskColour = {0, 0, 0, static_cast<uint16_t>(160 * 257)};
  pixman_image_t* alphaMask = pixman_image_create_solid_fill(&maskColour);
  for (size_t i = 0; i < layout.size(); ++i) {
    TABitmap card(kSize, kSize);
    PaintCard(card, layout[i].kind);
    pixels[i].resize(kSize * kSize);
    for (int p = 0; p < kSize * kSize; ++p) {
      const uint8_t* c = card.Bits() + p * 4;
      uint32_t a = 255;
      if (layout[i].kind == 1 && c[0] == 0 && c[1] == 255 && c[2] == 0) a = 0;
      // pixman counts opacity, so the byte is turned round: the border's 255 becomes 0, and 127
      // becomes 128.
      if (layout[i].kind == 3) a = 255 - c[3];
      // OVER expects colours already multiplied by alpha: 120 at alpha 128 becomes 120 * 128 / 255
      // = 60.
      auto pm = [a](uint8_t v) { return static_cast<uint32_t>(v) * a / 255; };
      pixels[i][p] = (a << 24) | (pm(c[2]) << 16) | (pm(c[1]) << 8) | pm(c[0]);
    }
    images.push_back(pixman_image_create_bits(layout[i].kind == 0 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kSize, kSize, pixels[i].data(), kSize * 4));
  }
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dest, 0, 0, 0, 0, 0, 0, 800, 600);
    for (size_t i = 0; i < layout.size(); ++i) {
      const SpriteSpec& s = layout[i];
      // Plain cards are simply copied. Kinds 1 and 3 carry their opacity in the pixels, and only
      // kind 2 needs the mask.
      pixman_image_composite32(s.kind == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, images[i], s.kind == 2 ? alphaMask : nullptr, dest, 0, 0, 0, 0, s.x, s.y,
                               kSize, kSize);
    }
    benchmark::DoNotOptimize(back.data());
  }
  // This releases the image objects only; the pixel buffers belong to the vectors.
  for (auto* img : images) pixman_image_unref(img);
  pixman_image_unref(alphaMask);
  pixman_image_unref(bg);
  pixman_image_unref(dest);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BytesWritten()));
}
BENCHMARK(BM_PixmanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
