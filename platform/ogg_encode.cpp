/*
 * Encodes 16-bit PCM into a complete Ogg Vorbis file in memory. Samples go in by chunks and come
 * out through nested loops: analysis blocks, then packets, then Ogg pages appended to out. Each
 * inner loop drains its stage before more samples are fed. An empty chunk ends the input, and the
 * page carrying the end-of-stream mark ends the outer loop.
 */
#include "platform/ogg_encode.h"

#include <vorbis/vorbisenc.h>

namespace platform {

bool EncodeOggVorbis(const int16_t* pcm, size_t frames, int channels, long rate, float quality,
                     std::vector<uint8_t>& out, const std::vector<std::string>& comments) {
  out.clear();
  if (channels < 1 || channels > 2) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& c : comments) vorbis_comment_add(&vc, c.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x564f5254);  // fixed serial: the same input gives the same file
  ogg_page og;
  ogg_packet op;
  auto putPage = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  {
    ogg_packet header, headerComm, headerCode;
    // Vorbis wants its three header packets first and the audio starting on a fresh page, hence
    // the flush before the first samples.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &og) != 0) putPage();
  }
  const size_t chunk = 1024;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // With 2500 frames the chunks are 1024, 1024, 452 and then 0; the zero tells libvorbis that
    // the input is over.
    size_t n = frames - done < chunk ? frames - done : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(done + i) * size_t(channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          putPage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {  // flush whatever the stream still holds
      while (ogg_stream_flush(&os, &og) != 0) putPage();
      eos = true;
    }
  }
  // The block and the analysis state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace platform
