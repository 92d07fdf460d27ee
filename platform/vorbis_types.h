#pragma once
// The few libvorbisfile types the decoder binding passes through, declared here with the library's
// layout (platform/vorbis_abi.cpp checks it against the system headers), so that code which binds
// the library at run time needs none of its headers.
#include <cstddef>
#include <cstdint>

namespace vorbis_abi {

using ogg_int64 = int64_t;

struct Info {  // vorbis_info
  int version;
  int channels;
  long rate;
  long bitrate_upper;
  long bitrate_nominal;
  long bitrate_lower;
  long bitrate_window;
  void* codec_setup;
};

struct Comment {  // vorbis_comment
  char** user_comments;
  int* comment_lengths;
  int comments;
  char* vendor;
};

struct Callbacks {  // ov_callbacks
  size_t (*read_func)(void* ptr, size_t size, size_t nmemb, void* datasource);
  int (*seek_func)(void* datasource, ogg_int64 offset, int whence);
  int (*close_func)(void* datasource);
  long (*tell_func)(void* datasource);
};

// OggVorbis_File: the library's per-stream state, opaque here.
struct File {
  alignas(8) unsigned char bytes[944];
};

}  // namespace vorbis_abi
