/*
 * Binds libvorbisfile at run time and lets it read from memory streams. The constructor loads the
 * library and fills a table of function addresses; the Ov methods then cast an entry to its C
 * signature and call it. During those calls the library comes back through the four Ogg callbacks,
 * which treat their source as a TMemoryStream. InitVorbisDecoder has to succeed before
 * VorbisDecoder can be used, and clearing an opened state ends in OggCloseFunc, which deletes the
 * stream.
 */
#include "sound/vorbis_file_dll.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "frame/memory_stream.h"

TVorbisFileDLL* VorbisDecoder = nullptr;

// A name's position is its index in entries_, so inserting or moving one shifts the constants
// below as well.
const char* const TVorbisFileDLL::EntryNames[EntryCount] = {
    "wu_SetCPUType", "wu_DetectCPU", "wu_ScaleOutput", "wu_ov_info", "wu_ov_clear", "wu_ov_open_callbacks",
    "wu_ov_test_callbacks", "wu_ov_test_open", "wu_ov_bitrate", "wu_ov_bitrate_instant", "wu_ov_streams",
    "wu_ov_serialnumber", "wu_ov_seekable", "wu_ov_raw_total", "wu_ov_time_total", "wu_ov_pcm_total",
    "wu_ov_raw_seek", "wu_ov_pcm_seek", "wu_ov_pcm_seek_page", "wu_ov_time_seek", "wu_ov_time_seek_page",
    "wu_ov_raw_seek_lap", "wu_ov_pcm_seek_lap", "wu_ov_pcm_seek_page_lap", "wu_ov_time_seek_lap",
    "wu_ov_time_seek_page_lap", "wu_ov_raw_tell", "wu_ov_pcm_tell", "wu_ov_time_tell", "wu_ov_comment",
    "wu_ov_read_float", "wu_ov_read", "wu_ov_crosslap"};

namespace {

// Must match the positions in EntryNames. The compiler cannot check this, and a wrong index would
// call a function through the wrong signature.
enum : int {
  eSetCPUType = 0, eDetectCPU = 1, eScaleOutput = 2, eInfo = 3, eClear = 4, eOpenCallbacks = 5,
  eSeekable = 12, eTimeTotal = 14, ePcmTotal = 15, eTimeSeek = 19, eTimeTell = 28, eComment = 29, eRead = 31,
};

// The processor-tuning functions: libvorbisfile tunes itself.
void OwnSetCPUType(int) {}
int OwnDetectCPU() { return 0; }
void OwnScaleOutput(int) {}

using vorbis_abi::File;
using OpenFn = int (*)(void*, File*, const char*, long, vorbis_abi::Callbacks);
using ClearFn = int (*)(File*);
using InfoFn = vorbis_abi::Info* (*)(File*, int);
using CommentFn = vorbis_abi::Comment* (*)(File*, int);
using TimeTotalFn = double (*)(File*, int);
using PcmTotalFn = int64_t (*)(File*, int);
using ReadFn = long (*)(File*, char*, int, int, int, int, int*);
using TimeSeekFn = int (*)(File*, double);
using TimeTellFn = double (*)(File*);
using SeekableFn = long (*)(File*);

// Nothing checks that F fits the address. The entries are not null, because the constructor raises
// when one is missing.
template <typename F>
F As(void* p) {
  return reinterpret_cast<F>(p);
}

}  // namespace

// ---- Callbacks ----

size_t OggReadFunc(void* buffer, size_t size, size_t count, void* source) {
  // The zero test also guards the divisions by size below.
  if (size == 0 || count == 0 || !source) return 0;
  auto* s = static_cast<TMemoryStream*>(source);
  // Keeps size * count within int64_t, the type Read takes.
  if (count > size_t(INT64_MAX) / size) count = size_t(INT64_MAX) / size;
  int64_t got = s->Read(buffer, int64_t(size * count));
  // Counts whole items only: 10 bytes read with size 4 return 2.
  return got > 0 ? size_t(got) / size : 0;
}

int OggSeekFunc(void* source, int64_t offset, int origin) {
  if (!source) return -1;
  auto* s = static_cast<TMemoryStream*>(source);
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->Position(); break;
    case SEEK_END: base = s->Size(); break;
    default: return -1;
  }
  // Only a positive offset can overflow, since base is not negative.
  if ((offset > 0 && base > INT64_MAX - offset)) return -1;
  int64_t target = base + offset;
  // The end itself is allowed, because the library finds the length by seeking there and asking
  // for the position. With 100 bytes, SEEK_END and -20 give 80, while SEEK_END and 1 are refused.
  if (target < 0 || target > s->Size()) return -1;
  s->SetPosition(target);
  return 0;
}

// The library calls this from ov_clear, but not after a failed open, where the caller still has to
// free the stream.
int OggCloseFunc(void* source) {
  delete static_cast<TMemoryStream*>(source);
  return 0;
}

long OggTellFunc(void* source) {
  if (!source) return -1;
  return long(static_cast<TMemoryStream*>(source)->Position());
}

// ---- TVorbisFileDLL ----

TVorbisFileDLL::TVorbisFileDLL(const std::string& dllPath, bool detectCPU) {
  std::string path = dllPath;
  if (dllPath.find('/') != std::string::npos) {
    // A path: loaded from its own folder, so that files the library needs are found beside it.
    std::error_code ec;
    // Made absolute before the folder changes, as a relative path would no longer lead to the file
    // afterwards.
    std::filesystem::path full = std::filesystem::absolute(dllPath, ec).lexically_normal();
    path = full.string();
    // The working folder belongs to the whole process, so it is saved here and put back right
    // after loading.
    std::filesystem::path saved = std::filesystem::current_path(ec);
    bool ok = !ec && chdir(full.parent_path().c_str()) == 0;
    if (ok) {
      module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      // chdir stands first so that the folder is restored even when dlopen failed. Failing to
      // restore it counts as a failed load, and the module is closed again.
      ok = chdir(saved.c_str()) == 0 && module_;
    }
    if (!ok) {
      if (module_) dlclose(module_);
      module_ = nullptr;
    }
  } else {
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!module_) throw EVorbisDLLError(std::string("wuvorbis.dllが存在しません。\r\n(") + path + ")");
  moduleName_ = path;

  entries_[eSetCPUType] = reinterpret_cast<void*>(&OwnSetCPUType);
  entries_[eDetectCPU] = reinterpret_cast<void*>(&OwnDetectCPU);
  entries_[eScaleOutput] = reinterpret_cast<void*>(&OwnScaleOutput);
  for (int i = 3; i < EntryCount; ++i) {
    // Skips the three characters "wu_": "wu_ov_read" is looked up as "ov_read".
    void* p = GetProc(EntryNames[i] + 3);
    if (!p) {
      std::string name = EntryNames[i] + 3;
      // A constructor that throws gets no destructor call, so the library is closed here.
      dlclose(module_);
      module_ = nullptr;
      throw EVorbisDLLError("関数(" + name + ")の所得に失敗しました");
    }
    entries_[i] = p;
  }
  // Replaces the requested name with the file the loader actually found, taken from the address of
  // a bound function.
  Dl_info info{};
  if (dladdr(entries_[eInfo], &info) && info.dli_fname) moduleName_ = info.dli_fname;

  callbacks_.read_func = &OggReadFunc;
  callbacks_.seek_func = &OggSeekFunc;
  callbacks_.close_func = &OggCloseFunc;
  callbacks_.tell_func = &OggTellFunc;
  if (detectCPU) SetCPUType(DetectCPU());
}

// Every bound address dies with the module, so opened states must be cleared earlier.
TVorbisFileDLL::~TVorbisFileDLL() {
  if (module_) dlclose(module_);
}

void* TVorbisFileDLL::GetProc(const char* name) { return dlsym(module_, name); }

int TVorbisFileDLL::DetectCPU() { return As<int (*)()>(entries_[eDetectCPU])(); }
void TVorbisFileDLL::SetCPUType(int code) { As<void (*)(int)>(entries_[eSetCPUType])(code); }

// The null pointer and 0 say that no bytes were read ahead; everything comes through the
// callbacks, starting at the stream's current position.
int TVorbisFileDLL::OvOpenCallbacks(TMemoryStream* stream, File* state) {
  return As<OpenFn>(entries_[eOpenCallbacks])(stream, state, nullptr, 0, callbacks_);
}
int TVorbisFileDLL::OvClear(File* state) { return As<ClearFn>(entries_[eClear])(state); }
// For info and comments -1 means the logical stream now being decoded; for the totals below it
// means the whole file.
vorbis_abi::Info* TVorbisFileDLL::OvInfo(File* state) { return As<InfoFn>(entries_[eInfo])(state, -1); }
vorbis_abi::Comment* TVorbisFileDLL::OvComment(File* state) { return As<CommentFn>(entries_[eComment])(state, -1); }
double TVorbisFileDLL::OvTimeTotal(File* state) { return As<TimeTotalFn>(entries_[eTimeTotal])(state, -1); }
int64_t TVorbisFileDLL::OvPcmTotal(File* state) { return As<PcmTotalFn>(entries_[ePcmTotal])(state, -1); }
// The constants 0, 2, 1 ask for little-endian, two-byte, signed samples. One call may deliver less
// than length, so a caller filling a buffer has to loop.
long TVorbisFileDLL::OvRead(File* state, void* buffer, int length, int* bitstream) {
  return As<ReadFn>(entries_[eRead])(state, static_cast<char*>(buffer), length, 0, 2, 1, bitstream);
}
int TVorbisFileDLL::OvTimeSeek(File* state, double seconds) { return As<TimeSeekFn>(entries_[eTimeSeek])(state, seconds); }
double TVorbisFileDLL::OvTimeTell(File* state) { return As<TimeTellFn>(entries_[eTimeTell])(state); }
long TVorbisFileDLL::OvSeekable(File* state) { return As<SeekableFn>(entries_[eSeekable])(state); }

// If the constructor raises, VorbisDecoder stays null and a later call tries again. The test takes
// no lock, so the first call must finish before other threads use the decoder.
void InitVorbisDecoder(const std::string& dllPath) {
  if (!VorbisDecoder) VorbisDecoder = new TVorbisFileDLL(dllPath, true);
}
