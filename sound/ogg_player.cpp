/*
 * Mixes several Ogg decoders into one 16-bit stereo signal and keeps a looping wave supplied with
 * it. Each request from the wave reaches NeedData, which has the mixer advance every filled slot
 * by one half, sum the halves and hand the result back to the ring. TOVPlayer owns the decoders
 * and the mixer only borrows pointers to them, so a decoder must outlive its slot. Slot changes,
 * slot commands and mixing share one mutex, taken before a decoder's own lock; code holding a
 * decoder's lock must not call into the mixer.
 */
#include "sound/ogg_player.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "frame/debug_log.h"
#include "frame/memory_stream.h"
#include "frame/storage.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "sound/ddsd.h"

// ---- TOggPlayer ----

TOggPlayer::TOggPlayer(int bufferSize, int slotCount)
    : slots_(size_t(slotCount > 0 ? slotCount : 0), nullptr),
      buffer_(size_t(bufferSize > 0 ? bufferSize - bufferSize % 8 : 0), 0) {
  // The size was rounded down to a multiple of 8 so that both halves hold whole 4-byte stereo
  // frames: 163847 would give 163840, two halves of 81920.
  Reset();
}

void TOggPlayer::Reset() {
  std::lock_guard lock(mixMutex_);
  for (auto& s : slots_) s = nullptr;
  std::memset(buffer_.data(), 0, buffer_.size());
}

void TOggPlayer::SetSlot(int index, TOggData* data) {
  std::lock_guard lock(mixMutex_);
  if (index < 0 || index >= int(slots_.size())) return;
  // A decoder in two slots would advance twice per mix, and Mix would lock its mutex twice on one
  // thread.
  if (data)
    for (auto& s : slots_)
      if (s == data) s = nullptr;
  slots_[size_t(index)] = data;
}

TOggData* TOggPlayer::Slot(int index) {
  std::lock_guard lock(mixMutex_);
  return index >= 0 && index < int(slots_.size()) ? slots_[size_t(index)] : nullptr;
}

// Runs f with the mix lock held, so no mix overlaps the change; an empty slot or a bad index does
// nothing. f must not call a mixer method that locks, as the mutex is not recursive.
template <typename F>
void TOggPlayer::WithSlot(int index, F f) {
  std::lock_guard lock(mixMutex_);
  if (index >= 0 && index < int(slots_.size()) && slots_[size_t(index)]) f(*slots_[size_t(index)]);
}

void TOggPlayer::SetStreamVolume(int index, double v) { WithSlot(index, [&](TOggData& d) { d.SetVolume(v); }); }
void TOggPlayer::StartSlot(int index, bool loop) { WithSlot(index, [&](TOggData& d) { d.Start(loop); }); }
void TOggPlayer::StopSlot(int index) { WithSlot(index, [&](TOggData& d) { d.Stop(); }); }
void TOggPlayer::SetSlotVolume(int index, double v) { WithSlot(index, [&](TOggData& d) { d.SetSlotVolume(v); }); }

// Locks once per slot, so a mix can fall between two slots and hear the new volume on only some of
// them.
void TOggPlayer::SetMasterVolume(double v) {
  for (int i = 0; i < int(slots_.size()); ++i) WithSlot(i, [&](TOggData& d) { d.SetMasterVolume(v); });
}

namespace {

// count samples of n sources summed and limited to -32767..32767. With a constant count the loops
// vectorise.
template <int Count>
void MixChunk(uint8_t* dest, const uint8_t* const* halves, int n, int at, int count = Count) {
  int16_t in[Count];
  int32_t sum[Count];
  // A short last chunk leaves the tail of in untouched by the copies, so clearing it once keeps
  // the sums there defined.
  if (count < Count) std::memset(in, 0, sizeof in);
  std::memcpy(in, halves[0] + at, size_t(count) * 2);
  for (int i = 0; i < Count; ++i) sum[i] = in[i];
  for (int k = 1; k < n; ++k) {
    std::memcpy(in, halves[k] + at, size_t(count) * 2);
    for (int i = 0; i < Count; ++i) sum[i] += in[i];
  }
  // 30000 + 10000 gives 40000 and becomes 32767; a lone -32768 becomes -32767.
  for (int i = 0; i < Count; ++i) in[i] = int16_t(std::clamp(sum[i], -32767, 32767));
  std::memcpy(dest + at, in, size_t(count) * 2);
}

}  // namespace

void TOggPlayer::MixHalves(uint8_t* dest, int bytes, const uint8_t* const* halves, int n) {
  bytes &= ~1;
  if (n == 0) {
    std::memset(dest, 0, size_t(bytes));
    return;
  }
  // In samples, so 1024 bytes: a half of 81920 bytes takes 80 full chunks, while 2500 bytes take
  // two and a rest of 226 samples.
  constexpr int Chunk = 512;
  int at = 0;
  for (; at + 2 * Chunk <= bytes; at += 2 * Chunk) MixChunk<Chunk>(dest, halves, n, at);
  if (at < bytes) MixChunk<Chunk>(dest, halves, n, at, (bytes - at) / 2);
}

int TOggPlayer::Mix(uint8_t* dest, int bytes) {
  std::lock_guard lock(mixMutex_);
  const uint8_t* halves[8];
  // The joined halves are read under their decoders' locks: Stop, Clear and Open zero them.
  std::unique_lock<std::mutex> held[8];
  int n = 0;
  for (TOggData* d : slots_) {
    if (!d || n == 8) continue;
    // Each decoder's half must be as long as the mixer's: the halves toggle in step.
    if (d->DecodeNext() > 0 && d->BufferSize() / 2 >= bytes) {
      // Taken only after DecodeNext has returned, and held until Mix returns, so that MixHalves
      // reads stable data.
      held[n] = std::unique_lock(d->Lock);
      halves[n++] = d->CurrentHalf();
    }
  }
  MixHalves(dest, bytes, halves, n);
  return bytes;
}

// Toggles before mixing, so CurrentHalf afterwards is the half just filled. With 163840 bytes the
// offsets run 81920, 0, 81920.
int TOggPlayer::MixNext() {
  int half = int(buffer_.size() / 2);
  halfOffset_ = halfOffset_ == 0 ? half : 0;
  return Mix(buffer_.data() + halfOffset_, half);
}

// ---- TOVPlayer ----

TOVPlayer::TOVPlayer(TDDSD* ddsd, int channel) : DDSD(ddsd), Channel(channel) {
  // Mixer and streams get the same size because Mix leaves out a decoder whose half is shorter
  // than its own. They exist before the wave starts, since its handler uses them.
  Mixer = std::make_unique<TOggPlayer>(BufferSize, 4);
  for (auto& s : Streams) s = std::make_unique<TOggData>(BufferSize);
  Wave = std::make_unique<TDDSDWaveData>(ddsd, 44100, 16, true, BufferSize, false);
  Wave->OnNeedData = [this](TDDSDGenWave* sender, TDDSDChannel* ch, uint32_t offset, uint32_t size) {
    NeedData(sender, ch, offset, size);
  };
  if (ddsd && ddsd->Initialized()) {
    if (TDDSDChannel* ch = ddsd->GetChannel(channel)) {
      ch->SetWaveData(Wave.get());
      ch->PlayLooped();
    }
  }
}

// The order matters: the channel lets go of the wave and the notify thread ends before the wave,
// the decoders and the mixer that thread uses are freed.
TOVPlayer::~TOVPlayer() {
  if (Wave && Wave->Channel) {
    TDDSDChannel* ch = Wave->Channel;
    ch->Stop();
    ch->SetWaveData(nullptr);
  }
  if (Wave && Wave->Stream()) Wave->Stream()->EndNotifyThread();
  Wave.reset();
  for (auto& s : Streams) s.reset();
  Mixer.reset();
}

bool TOVPlayer::Load(int slot, const std::string& name) {
  if (slot < 0 || slot >= StreamCount) return false;
  std::vector<std::string> parts;
  if (!platform::SplitGameName(name, parts)) {  // empty, absolute, or leaving the folder
    if (!name.empty()) DebugLog("refused file name " + name);
    return false;
  }
  auto stream = std::make_unique<TMemoryStream>();
  std::filesystem::path loose;
  if (FindLooseFile(Folder, name, loose)) {
    stream->LoadFromFile(loose);
  } else if (Storage && Storage->LoadEntry(name)) {
    stream->Assign(Storage->Memory(), size_t(Storage->Size()));
  } else {
    return false;
  }
  stream->SetPosition(0);
  OpenStream(slot, std::move(stream));
  return true;
}

// If Open raises, SetSlot is not reached and the exception passes on through Load.
void TOVPlayer::OpenStream(int slot, std::unique_ptr<TMemoryStream> stream) {
  if (slot < 0 || slot >= StreamCount) return;
  Streams[size_t(slot)]->Open(std::move(stream));
  Mixer->SetSlot(slot, Streams[size_t(slot)].get());
}

// The volume is set first so that the first decoded block already has it. Both calls go through
// the mixer, so a slot not yet opened is ignored.
void TOVPlayer::Play(int slot, bool loop, double volume) {
  Mixer->SetStreamVolume(slot, volume);
  Mixer->StartSlot(slot, loop);
}

void TOVPlayer::Stop(int slot) { Mixer->StopSlot(slot); }

void TOVPlayer::SetStreamVolume(int slot, double volume) {
  if (slot >= 0 && slot < StreamCount) Streams[size_t(slot)]->SetVolume(volume);
}

// size must not exceed one half, 81920 bytes, because CurrentHalf may point at the second half of
// the buffer.
void TOVPlayer::NeedData(TDDSDGenWave* sender, TDDSDChannel*, uint32_t offset, uint32_t size) {
  Mixer->MixNext();
  if (sender) sender->WriteAt(offset, Mixer->CurrentHalf(), size);
}
