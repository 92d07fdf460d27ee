// Ogg streams over arbitrary bytes: the loop header, the open, and a few looped blocks with seeks.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frame/memory_stream.h"
#include "sound/ogg_data.h"
#include "sound/vorbis_file_dll.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TOggData* decoder = [] {
    InitVorbisDecoder(VorbisLibraryName);
    return new TOggData(16384);
  }();
  {
    TMemoryStream s;
    s.Assign(data, size);
    decoder->ReadLoopHeader(s);
  }
  auto stream = std::make_unique<TMemoryStream>();
  stream->Assign(data, size);
  try {
    if (!decoder->Open(std::move(stream))) return 0;
  } catch (const EOggError&) {
    return 0;
  }
  decoder->Start(true);
  for (int i = 0; i < 6; ++i) {
    decoder->DecodeNext();
    if (i == 2) decoder->Seek(decoder->TimeTotal / 2);
  }
  decoder->Stop();
  decoder->Clear();
  return 0;
}
