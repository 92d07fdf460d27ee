#pragma once
// The Ogg Vorbis decoder library, bound at run time: the system's libvorbisfile is loaded once at
// start and its entry points are bound by name. Streams reach it through four callbacks over an
// in-memory stream, which the library owns from a successful open until it clears the stream.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/vorbis_types.h"

class TMemoryStream;

// Start-up failure of the binding (CP932 message); it stops the start.
class EVorbisDLLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library's stream callbacks; source is a TMemoryStream*.
// Items read (size x count bytes at most); 0 when size or count is 0.
size_t OggReadFunc(void* buffer, size_t size, size_t count, void* source);
// fseek semantics: 0 on success, -1 (position unchanged) for a target outside 0..size.
int OggSeekFunc(void* source, int64_t offset, int origin);
// Frees the stream; 0.
int OggCloseFunc(void* source);
long OggTellFunc(void* source);

class TVorbisFileDLL {
 public:
  static constexpr int EntryCount = 33;
  // The binding order; the first three are this binding's own processor-tuning functions (they do
  // nothing), the others are bound from the library by the name without its "wu_" prefix.
  static const char* const EntryNames[EntryCount];

  // Loads the library (a name is looked up on the system's library path; a path with a folder is
  // made absolute and loaded from its folder) and binds every entry point. Raises EVorbisDLLError.
  TVorbisFileDLL(const std::string& dllPath, bool detectCPU);
  ~TVorbisFileDLL();
  TVorbisFileDLL(const TVorbisFileDLL&) = delete;
  TVorbisFileDLL& operator=(const TVorbisFileDLL&) = delete;

  int DetectCPU();
  void SetCPUType(int code);
  // Opens stream as the state's source; negative on failure (the caller still owns stream then).
  int OvOpenCallbacks(TMemoryStream* stream, vorbis_abi::File* state);
  int OvClear(vorbis_abi::File* state);
  vorbis_abi::Info* OvInfo(vorbis_abi::File* state);
  vorbis_abi::Comment* OvComment(vorbis_abi::File* state);
  double OvTimeTotal(vorbis_abi::File* state);
  int64_t OvPcmTotal(vorbis_abi::File* state);
  // Little-endian signed 16-bit samples; bytes delivered, 0 at the end, negative on an error.
  long OvRead(vorbis_abi::File* state, void* buffer, int length, int* bitstream);
  int OvTimeSeek(vorbis_abi::File* state, double seconds);
  double OvTimeTell(vorbis_abi::File* state);
  long OvSeekable(vorbis_abi::File* state);

  void* Module() const { return module_; }
  const std::string& ModuleName() const { return moduleName_; }
  void* Entry(int i) const { return entries_[i]; }
  const vorbis_abi::Callbacks& Callbacks() const { return callbacks_; }

 private:
  void* GetProc(const char* name);

  void* module_ = nullptr;
  std::string moduleName_;
  void* entries_[EntryCount] = {};
  vorbis_abi::Callbacks callbacks_{};
};

// The one instance, made by InitVorbisDecoder and kept for the whole run.
extern TVorbisFileDLL* VorbisDecoder;
// Creates VorbisDecoder on the first call (with processor detection); later calls do nothing.
void InitVorbisDecoder(const std::string& dllPath);
// The library the game loads.
inline constexpr const char* VorbisLibraryName = "libvorbisfile.so.3";
