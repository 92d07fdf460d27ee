// The effect loader over arbitrary bytes: parse, convert, and play through a virtual device.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    platform::ForceAudioDevice(true);
    return platform::OpenAudio();
  }();
  (void)init;
  std::vector<int16_t> frames;
  if (platform::DecodeWav(data, size, frames) && frames.size() % 2 != 0) __builtin_trap();
  if (frames.size() > (1u << 22)) return 0;  // keep the render below cheap
  platform::PlayEffect(data, size, false);
  int16_t out[512];
  platform::RenderAudio(reinterpret_cast<uint8_t*>(out), sizeof out);
  platform::StopEffect();
  return 0;
}
