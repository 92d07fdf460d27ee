#include "frame/sound_ports.h"

namespace {

// Until the audio device exists every effect is silent.
class TSilentEffectOutput : public IEffectOutput {
 public:
  bool PlayEffect(const uint8_t*, size_t, bool) override { return false; }
  void StopEffect() override {}
  bool SetMasterVolume(uint32_t) override { return false; }
};

IEffectOutput*& Replacement() {
  static IEffectOutput* output = nullptr;
  return output;
}

}  // namespace

IEffectOutput& EffectOutput() {
  static TSilentEffectOutput device;
  IEffectOutput* r = Replacement();
  return r ? *r : device;
}

void SetEffectOutput(IEffectOutput* output) { Replacement() = output; }
