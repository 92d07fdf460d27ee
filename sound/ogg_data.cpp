#include "sound/ogg_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/memory_stream.h"
#include "platform/cp932.h"
#include "sound/vorbis_file_dll.h"

namespace {

constexpr int32_t VolumeUnit = 2822400;  // VolumeCurrent per 1/256 of gain
constexpr float BytesPerSecond = 176400.0f;


}  // namespace

TOggData::TOggData(int bufferSize) : buffer_(size_t(bufferSize > 0 ? bufferSize - bufferSize % 8 : 0), 0) {
  Clear();
}

TOggData::~TOggData() { Clear(); }

// ---- Opening ----

bool TOggData::ReadLoopHeader(TMemoryStream& stream) {
  int64_t at = stream.Position();
  if (stream.Size() - at < OggLoopHeaderSize) return false;
  uint8_t header[OggLoopHeaderSize];
  if (stream.Read(header, 8) != 8 || std::memcmp(header, "ALPHAOGG", 8) != 0) {
    stream.SetPosition(at);
    return false;
  }
  stream.SetPosition(at);
  if (stream.Read(header, OggLoopHeaderSize) != OggLoopHeaderSize) {
    stream.SetPosition(at);
    return false;
  }
  std::memcpy(LoopTable, header + 8, sizeof LoopTable);
  return true;
}

bool TOggData::Open(std::unique_ptr<TMemoryStream> stream) {
  if (!stream) return false;
  std::lock_guard lock(Lock);
  ClearLocked();
  if (!ReadLoopHeader(*stream)) {
    // A file without its own loop points must not jump at the previous file's.
    std::memset(LoopTable, 0, sizeof LoopTable);
  }
  std::memset(LoopCounters, 0, sizeof LoopCounters);
  // The library sees a plain Ogg file: offsets count from the Ogg data.
  if (int64_t skip = stream->Position(); skip > 0) {
    auto& bytes = stream->Bytes();
    bytes.erase(bytes.begin(), bytes.begin() + skip);
    stream->SetPosition(0);
  }
  if (!VorbisDecoder || VorbisDecoder->OvOpenCallbacks(stream.get(), &state_) < 0) {
    // The library has not taken the stream: it is freed here, once.
    state_ = {};
    throw EOggError("ファイルの読み込みに失敗");
  }
  source_ = stream.release();

  if (vorbis_abi::Comment* c = VorbisDecoder->OvComment(&state_)) {
    if (c->vendor) Vendor = platform::Utf8ToCp932(c->vendor);
    for (int i = 0; i < c->comments && c->user_comments && c->user_comments[i]; ++i) {
      int len = c->comment_lengths ? c->comment_lengths[i] : int(std::strlen(c->user_comments[i]));
      Comments.push_back(platform::Utf8ToCp932(std::string_view(c->user_comments[i], size_t(len))));
    }
  }
  if (vorbis_abi::Info* info = VorbisDecoder->OvInfo(&state_)) {
    Channels = info->channels;
    Rate = int(info->rate);
  }
  TimeTotal = float(VorbisDecoder->OvTimeTotal(&state_));
  int64_t pcm = VorbisDecoder->OvPcmTotal(&state_);
  ByteTotal = pcm > 0 ? pcm * 4 : 0;
  opened_.store(true);
  return true;
}

void TOggData::Clear() {
  playing_.store(false);
  loop_.store(false);
  std::lock_guard lock(Lock);
  ClearLocked();
}

void TOggData::ClearLocked() {
  playing_.store(false);
  loop_.store(false);
  Comments.clear();
  Vendor.clear();
  Channels = 0;
  Rate = 0;
  TimeTotal = 0;
  ByteTotal = 0;
  if (source_) {
    VorbisDecoder->OvClear(&state_);  // frees the source through the close callback
    source_ = nullptr;
  }
  std::memset(buffer_.data(), 0, buffer_.size());
  state_ = {};
}

// ---- Transport ----

void TOggData::Start(bool loop) {
  loop_.store(loop);
  playing_.store(true);
}

void TOggData::Stop() {
  std::lock_guard lock(Lock);
  StopLocked();
}

void TOggData::StopLocked() {
  playing_.store(false);
  loop_.store(false);
  SeekLocked(0);
  std::memset(LoopCounters, 0, sizeof LoopCounters);
  std::memset(buffer_.data(), 0, buffer_.size());
}

void TOggData::Seek(double seconds) {
  std::lock_guard lock(Lock);
  SeekLocked(seconds);
}

void TOggData::SeekLocked(double seconds) {
  if (!opened_.load() || !source_) return;
  if (!(seconds > 0)) seconds = 0;  // NaN too
  if (seconds > TimeTotal) seconds = TimeTotal;
  if (VorbisDecoder->OvSeekable(&state_)) VorbisDecoder->OvTimeSeek(&state_, seconds);
}

double TOggData::TimeTell() {
  std::lock_guard lock(Lock);
  return source_ ? VorbisDecoder->OvTimeTell(&state_) : 0.0;
}

// ---- Volume ----

void TOggData::SetVolume(double v) { FadeVolume(v, 0); }

void TOggData::FadeVolume(double v, double seconds) {
  if (!(v > 0)) v = 0;
  if (v > 2) v = 2;
  int32_t target = int32_t(v * OggVolumeOne);
  std::lock_guard lock(volumeMutex_);
  if (!(seconds >= 0.01)) {
    volumeCurrent_ = volumeTarget_ = target;
    volumeStep_ = 0;
  } else {
    volumeTarget_ = target;
    volumeStep_ = int32_t(double(int64_t(target) - volumeCurrent_) / (seconds * 44100));
  }
  ++volumeGeneration_;
}

double TOggData::CurrentVolume() const {
  std::lock_guard lock(volumeMutex_);
  return double(volumeCurrent_) / OggVolumeOne;
}

double TOggData::TargetVolume() const {
  std::lock_guard lock(volumeMutex_);
  return double(volumeTarget_) / OggVolumeOne;
}

void TOggData::SetMasterVolume(double v) { masterVolume_.store(int32_t(std::lround(v * 255))); }
void TOggData::SetSlotVolume(double v) { slotVolume_.store(int32_t(std::lround(v * 255))); }

// ---- State ----

int TOggData::PlayState() const {
  if (!opened_.load()) return opsNotOpened;
  if (!playing_.load()) return opsStopped;
  return loop_.load() ? opsPlayLooped : opsPlayOnce;
}

int TOggData::ReportedPlayState() const { return playing_.load() ? PlayState() : reportedState_.load(); }

// ---- Decoding ----

int TOggData::DecodeNext() {
  int half = int(buffer_.size() / 2);
  halfOffset_ = halfOffset_ == 0 ? half : 0;
  return DecodeBlock(buffer_.data() + halfOffset_, half);
}

int TOggData::Convert(uint8_t* dest, int bytes) {
  int bitstream = 0;
  switch (Rate * 10 + Channels) {
    case 441002:
      return int(VorbisDecoder->OvRead(&state_, dest, bytes, &bitstream));
    case 441001:
    case 221002:
    case 221001: {
      // Output bytes per input byte, and the input frame size.
      int factor = Rate == 22100 && Channels == 1 ? 4 : 2;
      int inFrame = Channels * 2;
      int want = bytes / factor;
      want -= want % inFrame;
      if (want <= 0) want = inFrame;  // less than one expanded frame left: write the part that fits
      if (want > int(sizeof scratch_)) want = int(sizeof scratch_);
      long got = VorbisDecoder->OvRead(&state_, scratch_, want, &bitstream);
      if (got <= 0) return int(got);
      got -= got % inFrame;
      int out = 0;
      for (long i = 0; i < got; i += inFrame) {
        const uint8_t* s = scratch_ + i;
        uint8_t frame[4] = {s[0], s[1], Channels == 2 ? s[2] : s[0], Channels == 2 ? s[3] : s[1]};
        int copies = Rate == 22100 ? 2 : 1;
        for (int c = 0; c < copies && out + 4 <= bytes; ++c, out += 4) std::memcpy(dest + out, frame, 4);
      }
      return out;
    }
    default:
      return -1;  // 22050 Hz and everything else are refused
  }
}

int TOggData::Decode(uint8_t* dest, int bytes) {
  int done = 0;
  bool rewound = false;
  while (done < bytes) {
    int got = Convert(dest + done, bytes - done);
    if (got < 0) {
      StopLocked();
      return got;
    }
    if (got == 0) {
      if (loop_.load() && !rewound) {
        VorbisDecoder->OvTimeSeek(&state_, 0);
        rewound = true;
        continue;
      }
      // The end without Loop, or a looped stream with nothing to give even from the start.
      playing_.store(false);
      loop_.store(false);
      VorbisDecoder->OvTimeSeek(&state_, 0);
      std::memset(dest + done, 0, size_t(bytes - done));
      break;
    }
    rewound = false;
    done += got;
  }
  return done;
}

int TOggData::DecodeBlock(uint8_t* dest, int bytes) {
  reportedState_.store(uint8_t(PlayState()));
  if (CurrentVolume() < 0.01 && TargetVolume() < 0.01) {
    playing_.store(false);
    loop_.store(false);
  }
  if (!opened_.load() || !playing_.load()) return 0;
  bytes -= bytes % 4;
  std::lock_guard lock(Lock);
  // Open, Clear or Stop may have run since the test above.
  if (!playing_.load() || !source_) return 0;
  int result = 0;
  try {
    float now = float(VorbisDecoder->OvTimeTell(&state_));
    if (!std::isfinite(now)) now = 0;
    float span = float(bytes) / BytesPerSecond;
    int fired = -1;
    for (int i = 0; i < OggLoopPoints && fired < 0; ++i) {
      const TOggLoopPoint& p = LoopTable[i];
      if (now <= p.LoopAt && now + span >= p.LoopAt && (LoopCounters[i] < p.Count || p.Count == -1)) fired = i;
    }
    if (fired >= 0) {
      const TOggLoopPoint& p = LoopTable[fired];
      if (p.Count != -1) ++LoopCounters[fired];
      // The firing test bounds the split to the block; the clamp keeps it there against float
      // rounding and against a damaged header's infinities.
      double split = double(p.LoopAt - now) * BytesPerSecond;
      if (!(split > 0)) split = 0;
      if (split > bytes) split = bytes;
      long g = std::lround(split) & ~3L;
      result = Decode(dest, int(g));
      if (result >= 0 && playing_.load()) {
        if (std::isfinite(p.JumpTo)) VorbisDecoder->OvTimeSeek(&state_, p.JumpTo);
        int rest = Decode(dest + g, bytes - int(g));
        result = rest < 0 ? rest : result + rest;
      } else if (result >= 0) {
        std::memset(dest + g, 0, size_t(bytes - g));
      }
    }
    for (int i = 0; i < OggLoopPoints; ++i)
      if (LoopTable[i].LoopAt < now) LoopCounters[i] = 0;
    if (fired < 0) result = Decode(dest, bytes);
  } catch (...) {
    // What was decoded counts.
  }
  // The equaliser stage belongs here; all its band gains are 1.0, so it passes the block unchanged.
  if (result >= 0) ApplyGain(dest, bytes);
  return result;
}

void TOggData::ApplyGain(uint8_t* dest, int bytes) {
  int32_t ms = (masterVolume_.load() * slotVolume_.load()) / 256;
  int32_t cur, target, step;
  uint32_t generation;
  {
    std::lock_guard lock(volumeMutex_);
    cur = volumeCurrent_;
    target = volumeTarget_;
    step = volumeStep_;
    generation = volumeGeneration_;
  }
  // In chunks of samples copied out and back (the buffer is bytes): without a fade the gain is one
  // number for the whole chunk, a loop the compiler vectorises.
  constexpr int Chunk = 1024;  // samples; a constant count lets the loops vectorise
  int16_t s[Chunk];
  for (int at = 0; at + 4 <= bytes;) {
    int n = std::min(int(sizeof s), (bytes - at) & ~3);
    if (n < int(sizeof s)) std::memset(s, 0, sizeof s);
    std::memcpy(s, dest + at, size_t(n));
    int samples = n / 2;
    if (step == 0) {
      int32_t gain = ((cur / VolumeUnit) * ms) / 256;
      if (gain > 255) {
        for (int i = 0; i < Chunk; ++i) s[i] = int16_t(std::clamp((s[i] * gain) / 256, -32766, 32766));
      } else {
        for (int i = 0; i < Chunk; ++i) s[i] = int16_t((s[i] * gain) / 256);
      }
    } else {
      for (int i = 0; i < samples; i += 2) {
        if (step != 0) {
          if (std::llabs(int64_t(target) - cur) < std::llabs(int64_t(step))) {
            cur = target;
            step = 0;
          }
          cur += step;
        }
        int32_t gain = ((cur / VolumeUnit) * ms) / 256;
        int32_t l = (s[i] * gain) / 256, r = (s[i + 1] * gain) / 256;
        if (gain > 255) {
          l = std::clamp(l, -32766, 32766);
          r = std::clamp(r, -32766, 32766);
        }
        s[i] = int16_t(l);
        s[i + 1] = int16_t(r);
      }
    }
    std::memcpy(dest + at, s, size_t(n));
    at += n;
  }
  std::lock_guard lock(volumeMutex_);
  // A volume set meanwhile on the main thread wins.
  if (generation == volumeGeneration_) {
    volumeCurrent_ = cur;
    volumeStep_ = step;
  }
}
