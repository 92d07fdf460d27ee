// One minute of music decoded and mixed through TOggData and TOggPlayer, beside the library's own
// read of the same file (the floor: ov_read through the same binding, no gain, no mix).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frame/memory_stream.h"
#include "platform/ogg_encode.h"
#include "sound/ogg_data.h"
#include "sound/ogg_player.h"
#include "sound/vorbis_file_dll.h"

namespace {

const std::vector<uint8_t>& OneMinute() {
  static const std::vector<uint8_t> ogg = [] {
    InitVorbisDecoder(VorbisLibraryName);
    const size_t frames = 60 * 44100;
    std::vector<int16_t> pcm(frames * 2);
    const double notes[4] = {220, 277.18, 329.63, 440};
    for (size_t i = 0; i < frames; ++i) {
      double t = double(i) / 44100, v = 0;
      for (int k = 0; k < 4; ++k) v += std::sin(2 * M_PI * notes[k] * (1 + 0.5 * ((int(t) + k) % 3)) * t);
      pcm[2 * i] = int16_t(6000 * v);
      pcm[2 * i + 1] = int16_t(6000 * std::sin(2 * M_PI * 330 * t) * std::cos(t));
    }
    std::vector<uint8_t> out;
    platform::EncodeOggVorbis(pcm.data(), frames, 2, 44100, 0.4f, out);
    return out;
  }();
  return ogg;
}

std::unique_ptr<TMemoryStream> Stream() {
  auto s = std::make_unique<TMemoryStream>();
  s->Assign(OneMinute().data(), OneMinute().size());
  return s;
}

void BM_OvRead_OneMinute(benchmark::State& state) {
  OneMinute();
  std::vector<uint8_t> buf(4096);
  for (auto _ : state) {
    vorbis_abi::File f{};
    auto s = Stream();
    if (VorbisDecoder->OvOpenCallbacks(s.get(), &f) < 0) state.SkipWithError("open");
    s.release();
    int bs = 0;
    int64_t total = 0;
    for (long n; (n = VorbisDecoder->OvRead(&f, buf.data(), int(buf.size()), &bs)) > 0;) total += n;
    VorbisDecoder->OvClear(&f);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_OvRead_OneMinute)->Unit(benchmark::kMillisecond);

void BM_OggPlayerMix_OneMinute(benchmark::State& state) {
  OneMinute();
  TOggPlayer mixer(163840, 4);
  TOggData music(163840);
  mixer.SetSlot(0, &music);
  int halves = 0;
  for (auto _ : state) {
    music.Open(Stream());
    music.Start(false);
    halves = 0;
    while (music.PlayState() != opsStopped) {
      mixer.MixNext();
      ++halves;
    }
    benchmark::DoNotOptimize(mixer.CurrentHalf()[100]);
  }
  // The notify thread's share of one core while music plays: the work per half over 0.4644 s.
  state.counters["halves"] = halves;
}
BENCHMARK(BM_OggPlayerMix_OneMinute)->Unit(benchmark::kMillisecond);

}  // namespace
