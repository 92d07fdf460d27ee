#pragma once
// The sound output: one audio device at 44100 Hz, stereo, signed 16-bit little-endian. What it plays
// is, per device callback: the attached streaming ring (music and voices, fed half by half from a
// notify thread), the one effect voice mixed on top, and the master gain over the whole output.
//
// Without a device the game runs silent: OpenAudio fails and every call here is harmless.
// Tests force the answer with ForceAudioDevice; a forced device is "virtual": nothing runs on its
// own, and RenderAudio pulls output by hand.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

constexpr int AudioRate = 44100;
constexpr int AudioChannels = 2;
constexpr uint32_t AudioFrameBytes = 4;
constexpr uint32_t AudioBytesPerSecond = AudioRate * AudioFrameBytes;  // 176400
constexpr uint32_t AudioRingBytes = 163840;
// Frames the device asks for per callback.
constexpr uint32_t AudioDeviceFrames = 1024;

// ---- The device -------------------------------------------------------------------------------

// true: OpenAudio opens a virtual device (no SDL); false: OpenAudio fails; nullopt: the real device.
void ForceAudioDevice(std::optional<bool> available);

// Opens the device when it is not open yet; true when it is open. Never shows a message.
bool OpenAudio();
// Stops the callbacks and closes the device; the effect is dropped. The gain is kept.
void CloseAudio();
bool AudioOpened();
// "An output device can be opened": opens it (OpenAudio) and answers whether that worked.
inline bool AudioDeviceAvailable() { return OpenAudio(); }

// ---- The effect voice -------------------------------------------------------------------------

// Plays a RIFF WAV file image (copied; the caller may free it) once or looped, cutting the effect
// that played. An invalid file plays nothing (the old effect stops too) and gives false; without
// an open device it also gives false.
bool PlayEffect(const void* wav, size_t size, bool loop);
void StopEffect();
bool EffectPlaying();

// ---- The master gain --------------------------------------------------------------------------

// Left gain in the low 16 bits, right gain in the high 16 bits, each scaled over 65535
// (0xFFFFFFFF is unity, the start value). Applied to the whole output, effects included.
void SetMasterGain(uint32_t packed);
uint32_t MasterGain();

// ---- The streaming ring -----------------------------------------------------------------------

// A looping ring of Size bytes in two halves. The device copies from it at the play position;
// crossing the middle signals event 1, wrapping to the start event 0, Stop event 2 (and starting
// to play fires event 0 too). The notify thread handles the lowest pending event:
//   event 0 while armed and the write position is in the first half: refill (half, size - half),
//     disarm;
//   event 1 while disarmed and the write position is in the second half: refill (0, half), arm;
//   event 2: arm.
// Refills thus strictly alternate, and a repeated start event refills nothing.
class AudioStream {
 public:
  // Called on the notify thread for the region to refill (with WriteAt).
  using NeedData = std::function<void(uint32_t offset, uint32_t size)>;

  // withThread false: no notify thread; the owner calls ServiceOnce (tests).
  explicit AudioStream(uint32_t size = AudioRingBytes, bool withThread = true);
  ~AudioStream();  // detaches from the device, ends and joins the notify thread
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Set before playing; not changed while the notify thread may call it.
  void SetOnNeedData(NeedData fn);

  uint32_t Size() const { return size_; }
  uint32_t Half() const { return size_ / 2; }

  void PlayLooped();  // play position 0, playing, event 0
  void Stop();        // not playing, event 2
  bool Playing() const { return playing_.load(); }

  // Copies size bytes into the ring at offset, wrapping past the end to 0.
  void WriteAt(uint32_t offset, const void* data, uint32_t size);
  // play: the byte the device reads next; write: play + the last callback's length (what the
  // device already has), modulo Size.
  void GetCurrentPosition(uint32_t& play, uint32_t& write) const;

  // The device side: len bytes from the ring into out (silence while stopped), signalling the
  // crossings in the order they are passed.
  void Pull(uint8_t* out, uint32_t len);
  // The notify side: waits at most timeoutMs for an event, handles the lowest one; false on a
  // time-out (or when the stream ends).
  bool ServiceOnce(uint32_t timeoutMs);
  // Raises event 0, 1 or 2 (tests).
  void Signal(int event);
  bool Armed() const { return armed_; }
  // Ends and joins the notify thread (a refill in progress finishes first); no refill follows.
  void EndNotifyThread();

 private:
  void ThreadMain();

  const uint32_t size_;
  std::vector<uint8_t> ring_;
  mutable std::mutex ringMutex_;
  uint32_t play_ = 0;
  uint32_t lastChunk_ = 0;
  std::atomic<bool> playing_{false};

  std::mutex eventMutex_;
  std::condition_variable eventCv_;
  bool events_[3] = {false, false, false};
  bool quit_ = false;

  bool armed_ = true;  // notify thread only
  NeedData onNeedData_;
  std::thread thread_;
};

// Binds the stream the device plays (nullptr: none). Takes effect between two callbacks.
void AttachAudioStream(AudioStream* stream);
AudioStream* AttachedAudioStream();

// The device callback's body: bytes of output (whole frames) into out. A virtual device is driven
// only through this; for the real one SDL calls it.
void RenderAudio(uint8_t* out, size_t bytes);

// Sees every rendered block (tests); empty to remove. Called on the device's thread.
void SetAudioTap(std::function<void(const uint8_t* data, size_t bytes)> tap);

}  // namespace platform
