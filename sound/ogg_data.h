#pragma once
// One playable Ogg Vorbis stream: the file's bytes, the decoder state, an optional "ALPHAOGG" loop
// table, a stream volume with timed fades, and a buffer of two halves decoded one half at a time as
// 44100 Hz stereo 16-bit PCM.
//
// Threads: the notify thread calls DecodeNext/DecodeBlock; the main thread opens, clears, starts,
// stops, seeks and sets volumes. The decoder state, the source, the loop table and counters and the
// stream information are touched only under Lock; flags and volumes are atomics (the fade state
// under its own small lock).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vorbis_types.h"

class TMemoryStream;

// A stream the decoder cannot open ("ファイルの読み込みに失敗").
class EOggError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TOggPlayState : uint8_t { opsNotOpened = 0, opsStopped = 1, opsPlayOnce = 2, opsPlayLooped = 3 };

#pragma pack(push, 1)
struct TOggLoopPoint {
  float JumpTo;   // seconds: where playback continues
  float LoopAt;   // seconds: where the jump happens
  int32_t Count;  // jumps; -1 every time; 0 inactive
};
#pragma pack(pop)
static_assert(sizeof(TOggLoopPoint) == 12);

constexpr int OggLoopPoints = 16;
constexpr int OggLoopHeaderSize = 200;
// Stream volume fixed point: 1.0.
constexpr int32_t OggVolumeOne = 722534400;  // 256 x 2822400

class TOggData {
 public:
  explicit TOggData(int bufferSize);
  ~TOggData();
  TOggData(const TOggData&) = delete;
  TOggData& operator=(const TOggData&) = delete;

  // Takes the stream (any position: decoding starts there, or after a loop header found there).
  // False for no stream; raises EOggError when the library cannot open it (the stream is freed).
  bool Open(std::unique_ptr<TMemoryStream> stream);
  // Reads an "ALPHAOGG" header at the stream's position into LoopTable and leaves the stream after
  // it; false (stream and table unchanged) for fewer than 200 bytes or no magic.
  bool ReadLoopHeader(TMemoryStream& stream);
  void Clear();
  void Start(bool loop);
  void Stop();
  void Seek(double seconds);
  double TimeTell();

  void SetVolume(double v);
  void FadeVolume(double v, double seconds);
  double CurrentVolume() const;
  double TargetVolume() const;
  void SetMasterVolume(double v);
  void SetSlotVolume(double v);

  int PlayState() const;
  int ReportedPlayState() const;

  // Decodes the other half (the halves toggle); the bytes decoded, 0 when not playing.
  int DecodeNext();
  uint8_t* CurrentHalf() { return buffer_.data() + halfOffset_; }
  // One block of output (loop points, gain and fades); bytes decoded, negative after an error.
  int DecodeBlock(uint8_t* dest, int bytes);

  int BufferSize() const { return int(buffer_.size()); }

  // Stream information (written under Lock by Open and Clear).
  int Channels = 0;
  int Rate = 0;
  std::string Vendor;
  std::vector<std::string> Comments;  // CP932
  float TimeTotal = 0;
  int64_t ByteTotal = 0;

  // Loop table and counters (under Lock); read by tests.
  TOggLoopPoint LoopTable[OggLoopPoints] = {};
  int32_t LoopCounters[OggLoopPoints] = {};

  std::mutex Lock;

 private:
  // Under Lock.
  int Convert(uint8_t* dest, int bytes);
  int Decode(uint8_t* dest, int bytes);
  void ClearLocked();
  void StopLocked();
  void SeekLocked(double seconds);
  void ApplyGain(uint8_t* dest, int bytes);

  std::atomic<bool> opened_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> loop_{false};
  std::atomic<uint8_t> reportedState_{0};
  std::atomic<int32_t> masterVolume_{255};
  std::atomic<int32_t> slotVolume_{255};

  mutable std::mutex volumeMutex_;
  int32_t volumeCurrent_ = OggVolumeOne;
  int32_t volumeTarget_ = OggVolumeOne;
  int32_t volumeStep_ = 0;
  uint32_t volumeGeneration_ = 0;

  TMemoryStream* source_ = nullptr;  // owned by the library while open
  vorbis_abi::File state_{};
  std::vector<uint8_t> buffer_;
  int halfOffset_ = 0;  // notify thread only
  uint8_t scratch_[4096] = {};
};
