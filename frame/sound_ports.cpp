#include "frame/sound_ports.h"

#include "platform/audio.h"

namespace {

// The platform's audio device: the one effect voice and the master gain applied in its callback.
class TDeviceEffectOutput : public IEffectOutput {
 public:
  bool PlayEffect(const uint8_t* wav, size_t size, bool loop) override { return platform::PlayEffect(wav, size, loop); }
  void StopEffect() override { platform::StopEffect(); }
  bool SetMasterVolume(uint32_t volume) override {
    // The gain is kept even while no device is open, and applies once one is.
    platform::SetMasterGain(volume);
    return true;
  }
};

IMusicPlayer*& CurrentPlayer() {
  static IMusicPlayer* player = nullptr;
  return player;
}

IEffectOutput*& Replacement() {
  static IEffectOutput* output = nullptr;
  return output;
}

}  // namespace

IEffectOutput& EffectOutput() {
  static TDeviceEffectOutput device;
  IEffectOutput* r = Replacement();
  return r ? *r : device;
}

void SetEffectOutput(IEffectOutput* output) { Replacement() = output; }

IMusicPlayer& MusicPlayer() {
  static TNullMusicPlayer silent;
  IMusicPlayer* p = CurrentPlayer();
  return p ? *p : silent;
}

void SetMusicPlayer(IMusicPlayer* player) { CurrentPlayer() = player; }
