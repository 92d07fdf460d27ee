#pragma once
// The sound output component: a device with a fixed set of play channels and the streaming wave that
// channel 0 plays, a looping ring of two halves refilled from a notify thread (platform/audio.h).
// Without a device everything exists and does nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class AudioStream;
}

class TDDSD;
class TDDSDChannel;
class TDDSDGenWave;

// The error rule's exception (with the except option).
class EDDSD : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TDDSDDebugOption : uint8_t { dsoHaltOnError = 1, dsoDebugMessage = 2, dsoExceptOnError = 4 };

// The error rule: a debug line, then the exception with dsoExceptOnError, or the end of the program
// with dsoHaltOnError (the game's setting).
void DDSDDebugLog(const std::string& text);
void DDSDCheck(int result, const std::string& text);

// Called on the notify thread for the region of the ring to refill.
using TDDSDNeedDataEvent =
    std::function<void(TDDSDGenWave* sender, TDDSDChannel* channel, uint32_t offset, uint32_t size)>;

class TDDSDChannel {
 public:
  explicit TDDSDChannel(TDDSD* owner) : owner_(owner) {}
  ~TDDSDChannel();
  // Binds the wave the channel plays (nullptr unbinds); the same streaming wave again does nothing,
  // another stops the one that played first.
  void SetWaveData(TDDSDGenWave* wave);
  TDDSDGenWave* WaveData() const { return wave_; }
  // From the start of the ring, looping; results are not reported.
  void PlayLooped();
  void Stop();
  bool Streaming = false;
  int Frequency = 0;

 private:
  TDDSD* owner_;
  TDDSDGenWave* wave_ = nullptr;
};

class TDDSDGenWave {
 public:
  TDDSDGenWave(TDDSD* ddsd, int rate, int bits, bool stereo, uint32_t size, bool as3D, bool shared, bool streaming);
  virtual ~TDDSDGenWave();
  TDDSDGenWave(const TDDSDGenWave&) = delete;
  TDDSDGenWave& operator=(const TDDSDGenWave&) = delete;

  // Copies into the ring at offset, wrapping to its start.
  void WriteAt(uint32_t offset, const void* data, uint32_t size);

  TDDSDNeedDataEvent OnNeedData;  // set before the channel plays
  std::atomic<TDDSDChannel*> Channel{nullptr};  // read by the notify thread
  // The ring; null without a device.
  platform::AudioStream* Stream() const { return stream_.get(); }
  int Rate() const { return rate_; }
  uint32_t Size() const { return size_; }
  bool Streaming() const { return streaming_; }

 private:
  int rate_;
  uint32_t size_;
  bool streaming_;
  std::unique_ptr<platform::AudioStream> stream_;
};

class TDDSDWaveData : public TDDSDGenWave {
 public:
  TDDSDWaveData(TDDSD* ddsd, int rate, int bits, bool stereo, uint32_t size, bool shared)
      : TDDSDGenWave(ddsd, rate, bits, stereo, size, false, shared, true) {}
};

class TDDSD {
 public:
  TDDSD();
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  // Opens the output device; false (silent operation, no message) when there is none.
  bool Initialize();
  bool Initialized() const { return initialized_; }
  // The channel for 0 <= index < ChannelCount; any other index goes through the error rule.
  TDDSDChannel* GetChannel(int index);
  void SetDebugOption(uint8_t options);
  uint8_t DebugOption() const { return debugOption_; }

  int ChannelCount = 8;
  bool StickyFocus = true;  // the stream plays on while the window is inactive
  bool Use3D = false;

 private:
  bool initialized_ = false;
  uint8_t debugOption_ = dsoHaltOnError;
  std::vector<std::unique_ptr<TDDSDChannel>> channels_;
};
