/*
 * Supplies the sound tests with input and with reference output. Encoded bytes travel from
 * ToneOgg, optionally through WithLoopHeader, into Stream, which yields the owned stream that an
 * open call takes over. RawPcm decodes the same bytes without TOggData as an independent
 * yardstick. It uses the global VorbisDecoder, so LoadDecoder must have run first.
 */
#pragma once
// Generated sound for the tests: sine tones of known amplitude, encoded as Ogg Vorbis.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/memory_stream.h"
#include "platform/ogg_encode.h"
#include "sound/ogg_data.h"
#include "sound/vorbis_file_dll.h"

namespace sound_test {

// Channel c sounds at freq * (c + 1), so a 440 Hz stereo tone has 880 Hz on the right and swapped
// channels would show. The length is cut to whole frames: 0.2 s at 44100 Hz gives 8820. Amplitude
// must stay within 32767 to fit a sample.
inline std::vector<uint8_t> ToneOgg(double seconds, int rate = 44100, int channels = 2, double freq = 440,
                                    int amplitude = 10000, const std::vector<std::string>& comments = {}) {
  size_t frames = size_t(seconds * rate);
  std::vector<int16_t> pcm(frames * size_t(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * size_t(channels) + size_t(c)] =
          int16_t(amplitude * std::sin(2 * M_PI * freq * (c + 1) * double(i) / rate));
  std::vector<uint8_t> out;
  platform::EncodeOggVorbis(pcm.data(), frames, channels, rate, 0.4f, out, comments);
  return out;
}

// Records of 12 bytes follow the 8-byte marker, so the second starts at offset 20. Unused records
// stay zero, and points beyond OggLoopPoints are dropped.
inline std::vector<uint8_t> WithLoopHeader(const std::vector<uint8_t>& ogg, const std::vector<TOggLoopPoint>& points) {
  std::vector<uint8_t> out(OggLoopHeaderSize + ogg.size(), 0);
  std::memcpy(out.data(), "ALPHAOGG", 8);
  for (size_t i = 0; i < points.size() && i < OggLoopPoints; ++i) std::memcpy(out.data() + 8 + 12 * i, &points[i], 12);
  if (!ogg.empty()) std::memcpy(out.data() + OggLoopHeaderSize, ogg.data(), ogg.size());
  return out;
}

inline std::unique_ptr<TMemoryStream> Stream(const std::vector<uint8_t>& bytes) {
  auto s = std::make_unique<TMemoryStream>();
  s->Assign(bytes.data(), bytes.size());
  return s;
}

// The index counts samples across channels, not frames: in stereo, frame 3 has its left sample at
// 6.
inline int16_t At(const uint8_t* p, size_t sample) { return int16_t(uint16_t(p[2 * sample] | (p[2 * sample + 1] << 8))); }

inline void LoadDecoder() { InitVorbisDecoder(VorbisLibraryName); }

// The raw samples of a file through the library alone (no gain, no conversion).
inline std::vector<uint8_t> RawPcm(const std::vector<uint8_t>& ogg, double seekTo = 0) {
  vorbis_abi::File f{};
  auto* s = new TMemoryStream();
  s->Assign(ogg.data(), ogg.size());
  std::vector<uint8_t> out;
  if (VorbisDecoder->OvOpenCallbacks(s, &f) < 0) {
    // A failed open leaves the stream with the caller; after a successful one its release is left
    // to OvClear.
    delete s;
    return out;
  }
  if (seekTo > 0) VorbisDecoder->OvTimeSeek(&f, seekTo);
  uint8_t buf[4096];
  int bs = 0;
  for (;;) {
    long n = VorbisDecoder->OvRead(&f, buf, sizeof buf, &bs);
    // Zero is the end of the stream and a negative value an error; both stop here and keep what
    // was decoded so far.
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  VorbisDecoder->OvClear(&f);
  return out;
}

}  // namespace sound_test
