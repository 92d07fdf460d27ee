/*
 * Routes a wave's ring stream to the platform's audio output and applies one error rule to
 * failures. The device builds its channels and opens the output; a wave created after that owns a
 * stream, and binding the wave to a channel attaches the stream. Refill requests then come back
 * through the wave's OnNeedData with the bound channel. Wave and channel point at each other, so
 * whichever is destroyed first unbinds both.
 */
#include "sound/ddsd.h"

#include <cstdio>
#include <cstdlib>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/audio.h"

namespace {
// Set from the component's debug option.
bool HaltOnError = true;
bool ExceptOnError = false;
}  // namespace

void DDSDDebugLog(const std::string& text) {
  // The log file of the debug-message option is not kept: the game never sets that option.
  DebugLog(text);
  // Throws before the callers reach their halt test, so with both options set (1 + 4 = 5) the
  // exception wins.
  if (ExceptOnError) throw EDDSD(text);
}

// Zero is success; a result of -1 logs the text followed by "(Error Code(ffffffff))".
void DDSDCheck(int result, const std::string& text) {
  if (result == 0) return;
  char code[32];
  std::snprintf(code, sizeof code, "(Error Code(%x))", unsigned(result));
  DDSDDebugLog(text + code);
  if (HaltOnError) {
    std::fprintf(stderr, "sound output failure (%x)\n", unsigned(result));
    std::_Exit(1);  // from the notify thread too: no static destructors while other threads run
  }
}

// ---- TDDSD ----

TDDSD::TDDSD() { SetDebugOption(dsoHaltOnError); }

TDDSD::~TDDSD() {
  // Channels go first: their destructors stop and detach bound streams while the output is still
  // open.
  channels_.clear();
  if (initialized_) platform::CloseAudio();
}

void TDDSD::SetDebugOption(uint8_t options) {
  debugOption_ = options;
  HaltOnError = options & dsoHaltOnError;
  ExceptOnError = options & dsoExceptOnError;
}

bool TDDSD::Initialize() {
  channels_.clear();
  for (int i = 0; i < ChannelCount; ++i) channels_.push_back(std::make_unique<TDDSDChannel>(this));
  initialized_ = platform::OpenAudio();
  return initialized_;
}

// Before Initialize the list is empty, so even index 0 takes the error path.
TDDSDChannel* TDDSD::GetChannel(int index) {
  if (index >= 0 && index < int(channels_.size())) return channels_[size_t(index)].get();
  std::string text = Format("チャンネル番号%dは無効です、%d～%dの範囲で指定してください", {int64_t(index), int64_t(0), int64_t(ChannelCount - 1)});
  DDSDDebugLog(text);
  if (HaltOnError) {
    std::fprintf(stderr, "sound output: invalid channel %d\n", index);
    std::_Exit(1);
  }
  return nullptr;
}

// ---- TDDSDChannel ----

TDDSDChannel::~TDDSDChannel() { SetWaveData(nullptr); }

void TDDSDChannel::SetWaveData(TDDSDGenWave* wave) {
  if (wave_ == wave && (wave == nullptr || Streaming)) return;
  if (wave_) {
    Stop();
    // Detaches only its own stream; another channel may have attached a different one since.
    if (wave_->Stream() && platform::AttachedAudioStream() == wave_->Stream()) platform::AttachAudioStream(nullptr);
    wave_->Channel = nullptr;
  }
  wave_ = wave;
  if (!wave) {
    Streaming = false;
    return;
  }
  wave->Channel = this;
  Streaming = wave->Streaming();
  Frequency = wave->Rate();
  if (wave->Stream()) platform::AttachAudioStream(wave->Stream());
}

void TDDSDChannel::PlayLooped() {
  if (wave_ && wave_->Stream()) wave_->Stream()->PlayLooped();
}

void TDDSDChannel::Stop() {
  if (wave_ && wave_->Stream()) wave_->Stream()->Stop();
}

// ---- TDDSDGenWave ----

TDDSDGenWave::TDDSDGenWave(TDDSD* ddsd, int rate, int, bool, uint32_t size, bool, bool, bool streaming)
    : rate_(rate), size_(size), streaming_(streaming) {
  // Initialize must come before the wave is made, or it stays without a stream for good.
  if (!ddsd || !ddsd->Initialized() || !streaming) return;
  stream_ = std::make_unique<platform::AudioStream>(size, true);
  stream_->SetOnNeedData([this](uint32_t offset, uint32_t bytes) {
    if (OnNeedData) OnNeedData(this, Channel, offset, bytes);
  });
}

TDDSDGenWave::~TDDSDGenWave() {
  if (TDDSDChannel* ch = Channel.load()) ch->SetWaveData(nullptr);
  if (stream_) stream_->EndNotifyThread();  // before the members it may use go
  stream_.reset();
}

void TDDSDGenWave::WriteAt(uint32_t offset, const void* data, uint32_t size) {
  if (stream_) stream_->WriteAt(offset, data, size);
}
