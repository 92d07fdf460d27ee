/*
 * Mixes the sound output block by block and feeds a looping ring from a second thread. RenderAudio
 * pulls the attached stream, adds the effect, applies the gain and shows the block to the tap, all
 * under the output mutex. Pull notes which ring boundaries it passed and wakes the notify thread,
 * where ServiceOnce decides whether to ask for new data. Locks nest from the output mutex to a
 * stream's own, so stream code must not take the output mutex while holding one of those.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/wav.h"

namespace platform {

namespace {

// Everything the device callback reads besides the ring: guarded by mutex, which the callback holds
// for its whole run, so a change made under it lands between two callbacks.
struct Output {
  std::mutex mutex;
  AudioStream* stream = nullptr;
  std::vector<int16_t> effect;  // interleaved stereo at 44100 Hz
  size_t effectPos = 0;         // in samples
  bool effectLoop = false;
  bool effectOn = false;
  std::function<void(const uint8_t*, size_t)> tap;
};

Output& Out() {
  static Output o;
  return o;
}

// Atomic and outside the mutex, so a gain change never waits for a running callback.
std::atomic<uint32_t> gGain{0xFFFFFFFFu};
std::optional<bool> gForce;
std::atomic<bool> gOpen{false};
bool gVirtual = false;
SDL_AudioDeviceID gDevice = 0;

void SdlCallback(void*, Uint8* stream, int len) { RenderAudio(stream, size_t(len)); }

inline int16_t Clamp16(int32_t v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

}  // namespace

// ---- Device ----

void ForceAudioDevice(std::optional<bool> available) {
  // OpenAudio answers true at once while a device is open, so without closing first the new choice
  // would not take effect.
  CloseAudio();
  gForce = available;
}

bool OpenAudio() {
  if (gOpen.load()) return true;
  if (gForce.has_value()) {
    if (!*gForce) return false;
    gVirtual = true;
    gOpen.store(true);
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = AudioRate;
  want.format = AUDIO_S16LSB;
  want.channels = AudioChannels;
  want.samples = AudioDeviceFrames;
  want.callback = SdlCallback;
  // No allowed changes: SDL converts to whatever the hardware wants.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (gDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  gVirtual = false;
  gOpen.store(true);
  // SDL opens a device paused; callbacks start only here, after the state above is set.
  SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

void CloseAudio() {
  if (!gOpen.load()) return;
  if (!gVirtual) {
    // Must run before the output mutex is taken: a callback still running needs that mutex, and
    // waiting for it while holding the lock would deadlock.
    SDL_CloseAudioDevice(gDevice);  // returns after the last callback
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  gOpen.store(false);
  gVirtual = false;
  std::lock_guard lock(Out().mutex);
  Out().effect.clear();
  Out().effectOn = false;
}

bool AudioOpened() { return gOpen.load(); }

// ---- Effect voice ----

bool PlayEffect(const void* wav, size_t size, bool loop) {
  std::vector<int16_t> frames;
  // Decoding happens before the lock, so a long file does not hold up the callback.
  bool ok = AudioOpened() && DecodeWav(wav, size, frames);
  std::lock_guard lock(Out().mutex);
  Output& o = Out();
  // The old samples move into frames, which is destroyed after the lock is released.
  o.effect.swap(frames);
  o.effectPos = 0;
  o.effectLoop = loop;
  // A file that decodes to no samples leaves the voice off, so RenderAudio never indexes an empty
  // vector.
  o.effectOn = ok && !o.effect.empty();
  return ok;
}

void StopEffect() {
  std::lock_guard lock(Out().mutex);
  Out().effectOn = false;
}

bool EffectPlaying() {
  std::lock_guard lock(Out().mutex);
  return Out().effectOn;
}

// ---- Gain ----

void SetMasterGain(uint32_t packed) { gGain.store(packed); }
uint32_t MasterGain() { return gGain.load(); }

// ---- Rendering ----

void AttachAudioStream(AudioStream* stream) {
  std::lock_guard lock(Out().mutex);
  Out().stream = stream;
}

AudioStream* AttachedAudioStream() {
  std::lock_guard lock(Out().mutex);
  return Out().stream;
}

void SetAudioTap(std::function<void(const uint8_t*, size_t)> tap) {
  std::lock_guard lock(Out().mutex);
  Out().tap = std::move(tap);
}

void RenderAudio(uint8_t* out, size_t bytes) {
  // Rounds down to whole frames: 1023 bytes become 1020, and the last 3 are left untouched.
  bytes -= bytes % AudioFrameBytes;
  Output& o = Out();
  std::lock_guard lock(o.mutex);
  if (o.stream)
    o.stream->Pull(out, uint32_t(bytes));
  else
    std::memset(out, 0, bytes);

  size_t samples = bytes / 2;
  auto* s = reinterpret_cast<int16_t*>(out);  // the device format is little-endian like the machine
  if (o.effectOn) {
    // effectOn is tested for each sample because a one-shot effect can end inside the block; a
    // looped one wraps and goes on.
    for (size_t i = 0; i < samples && o.effectOn; ++i) {
      // The sum is made in 32 bits and then clamped: 30000 + 10000 gives 32767 instead of wrapping
      // negative.
      s[i] = Clamp16(int32_t(s[i]) + o.effect[o.effectPos]);
      if (++o.effectPos >= o.effect.size()) {
        o.effectPos = 0;
        if (!o.effectLoop) o.effectOn = false;
      }
    }
  }
  uint32_t gain = gGain.load(std::memory_order_relaxed);
  if (gain != 0xFFFFFFFFu) {
    // A gain of 32768 turns sample 10000 into 5000; no gain exceeds 65535, so the result needs no
    // clamp.
    int64_t gl = gain & 0xFFFF, gr = gain >> 16;
    for (size_t i = 0; i + 1 < samples; i += 2) {
      s[i] = int16_t(s[i] * gl / 65535);
      s[i + 1] = int16_t(s[i + 1] * gr / 65535);
    }
  }
  // The tap runs with the output mutex held, so it must not call functions that lock it, such as
  // StopEffect.
  if (o.tap) o.tap(out, bytes);
}

// ---- AudioStream ----

AudioStream::AudioStream(uint32_t size, bool withThread) : size_(size - size % (2 * AudioFrameBytes)), ring_(size_, 0) {
  if (withThread) thread_ = std::thread([this] { ThreadMain(); });
}

AudioStream::~AudioStream() {
  {
    // Waits for a Pull in progress, then detaches. The lock is dropped before the join so that a
    // refill needing this mutex can still finish.
    std::lock_guard lock(Out().mutex);
    if (Out().stream == this) Out().stream = nullptr;
  }
  EndNotifyThread();
}

void AudioStream::EndNotifyThread() {
  {
    std::lock_guard lock(eventMutex_);
    quit_ = true;
  }
  eventCv_.notify_all();
  // The joinable test lets the destructor call this again after an explicit call.
  if (thread_.joinable()) thread_.join();
}

void AudioStream::SetOnNeedData(NeedData fn) { onNeedData_ = std::move(fn); }

void AudioStream::PlayLooped() {
  {
    std::lock_guard lock(ringMutex_);
    play_ = 0;
  }
  playing_.store(true);
  // While armed, event 0 refills only the second half, so the first half must be written before
  // playing starts.
  Signal(0);
}

void AudioStream::Stop() {
  playing_.store(false);
  Signal(2);
}

void AudioStream::WriteAt(uint32_t offset, const void* data, uint32_t size) {
  if (size_ == 0 || !data) return;
  std::lock_guard lock(ringMutex_);
  offset %= size_;
  size = std::min(size, size_);
  const auto* src = static_cast<const uint8_t*>(data);
  // In a 1000-byte ring, 300 bytes at offset 900 go as 100 to the end and 200 to the start.
  uint32_t first = std::min(size, size_ - offset);
  std::memcpy(ring_.data() + offset, src, first);
  std::memcpy(ring_.data(), src + first, size - first);
}

void AudioStream::GetCurrentPosition(uint32_t& play, uint32_t& write) const {
  std::lock_guard lock(ringMutex_);
  play = play_;
  write = size_ ? (play_ + lastChunk_) % size_ : 0;
}

void AudioStream::Pull(uint8_t* out, uint32_t len) {
  bool crossed[3] = {false, false, false};
  {
    std::lock_guard lock(ringMutex_);
    lastChunk_ = len;
    if (!playing_.load() || size_ == 0) {
      std::memset(out, 0, len);
    } else {
      // The constructor rounds the size down to a multiple of 8, so each half holds whole frames:
      // 1001 gives 1000 and halves of 500.
      uint32_t half = size_ / 2, done = 0;
      while (done < len) {
        uint32_t n = std::min(len - done, size_ - play_);
        std::memcpy(out + done, ring_.data() + play_, n);
        uint32_t old = play_;
        play_ += n;
        done += n;
        // One copy can pass the middle and reach the end, for instance from 400 to 1000 with half
        // 500; both events are then raised.
        if (old < half && play_ >= half) crossed[1] = true;
        if (play_ >= size_) {
          play_ = 0;
          crossed[0] = true;
        }
      }
    }
  }
  if (crossed[0] || crossed[1]) {
    {
      std::lock_guard lock(eventMutex_);
      // Flags are merged, not counted: crossing the same boundary twice before it is serviced
      // leaves one event.
      for (int e = 0; e < 2; ++e) events_[e] = events_[e] || crossed[e];
    }
    eventCv_.notify_all();
  }
}

void AudioStream::Signal(int event) {
  if (event < 0 || event > 2) return;
  {
    std::lock_guard lock(eventMutex_);
    events_[event] = true;
  }
  eventCv_.notify_all();
}

bool AudioStream::ServiceOnce(uint32_t timeoutMs) {
  int e = -1;
  {
    std::unique_lock lock(eventMutex_);
    eventCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return quit_ || events_[0] || events_[1] || events_[2]; });
    // Quitting wins over pending events, so no refill starts after it.
    if (quit_) return false;
    for (int i = 0; i < 3 && e < 0; ++i)
      if (events_[i]) {
        events_[i] = false;
        e = i;
      }
  }
  if (e < 0) return false;
  uint32_t play = 0, write = 0, half = size_ / 2;
  // Runs without the event lock, as does the refill below, so Pull can still raise events
  // meanwhile.
  GetCurrentPosition(play, write);
  if (e == 0) {
    if (write <= half && armed_) {
      if (onNeedData_) onNeedData_(half, size_ - half);
      armed_ = false;
    }
  } else if (e == 1) {
    if (write >= half && !armed_) {
      if (onNeedData_) onNeedData_(0, half);
      armed_ = true;
    }
  } else {
    armed_ = true;
  }
  return true;
}

void AudioStream::ThreadMain() {
  for (;;) {
    ServiceOnce(100);
    // ServiceOnce gives false for a time-out and for quitting alike, so quit_ is read again here.
    std::lock_guard lock(eventMutex_);
    if (quit_) return;
  }
}

}  // namespace platform
