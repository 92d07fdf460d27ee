#pragma once
// The mixer (up to four decoders summed into a buffer of two halves) and the game's music and
// voice player built on it: slot 0 music, slot 2 voices, loaded from "sound\" or the sound archive
// and fed to the streaming wave from the notify thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/sound_ports.h"
#include "sound/ogg_data.h"

class TDDSD;
class TDDSDChannel;
class TDDSDGenWave;
class TDDSDWaveData;
class TStorage;
class TMemoryStream;

class TOggPlayer {
 public:
  TOggPlayer(int bufferSize, int slotCount);
  void Reset();
  // A slot changes only between two mixes. A decoder sits in one slot at most: Data leaves any
  // other slot it held.
  void SetSlot(int index, TOggData* data);
  void ClearSlot(int index) { SetSlot(index, nullptr); }
  TOggData* Slot(int index);
  int SlotCount() const { return int(slots_.size()); }

  void SetStreamVolume(int index, double v);
  void StartSlot(int index, bool loop);
  void StopSlot(int index);
  void SetSlotVolume(int index, double v);
  void SetMasterVolume(double v);

  // Each slot's next half, summed; returns bytes.
  int Mix(uint8_t* dest, int bytes);
  int MixNext();
  uint8_t* CurrentHalf() { return buffer_.data() + halfOffset_; }

  // The sum of n halves of 16-bit stereo frames, each sample limited to -32767..32767; no half
  // gives silence.
  static void MixHalves(uint8_t* dest, int bytes, const uint8_t* const* halves, int n);

 private:
  template <typename F>
  void WithSlot(int index, F f);

  std::mutex mixMutex_;  // held by Mix and by every change of a slot
  std::vector<TOggData*> slots_;
  std::vector<uint8_t> buffer_;
  int halfOffset_ = 0;
};

class TOVPlayer : public IMusicPlayer {
 public:
  static constexpr int StreamCount = 3;
  static constexpr int BufferSize = 163840;

  TOVPlayer(TDDSD* ddsd, int channel);
  ~TOVPlayer() override;
  TOVPlayer(const TOVPlayer&) = delete;
  TOVPlayer& operator=(const TOVPlayer&) = delete;

  // Folder + Name when that loose file exists, else the archive entry Name; false (the slot keeps
  // what it had) when neither, or for a name that would leave the folder. A damaged file raises
  // EOggError.
  bool Load(int slot, const std::string& name) override;
  void OpenStream(int slot, std::unique_ptr<TMemoryStream> stream);
  void Play(int slot, bool loop, double volume) override;
  void Stop(int slot) override;
  // The slot's own stream, whether or not it sits in the mixer yet.
  void SetStreamVolume(int slot, double volume) override;
  // The notify thread's request: the next mixed half into the ring at offset.
  void NeedData(TDDSDGenWave* sender, TDDSDChannel* channel, uint32_t offset, uint32_t size);

  TDDSD* DDSD;
  int Channel;
  std::unique_ptr<TOggPlayer> Mixer;
  std::array<std::unique_ptr<TOggData>, StreamCount> Streams;
  std::unique_ptr<TDDSDWaveData> Wave;
  TStorage* Storage = nullptr;
  std::string Folder = "sound\\";
};
