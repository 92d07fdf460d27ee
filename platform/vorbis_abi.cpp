// The run-time binding of libvorbisfile declares its types itself; they must match the library's.
#include <vorbis/vorbisfile.h>

#include <cstddef>

#include "platform/vorbis_types.h"

// Each assertion stops the build when a declared type drifts in size or field offset from the
// library header, before code that reads fields through the copy can go wrong.
static_assert(sizeof(vorbis_abi::Info) == sizeof(vorbis_info));
static_assert(offsetof(vorbis_abi::Info, channels) == offsetof(vorbis_info, channels));
static_assert(offsetof(vorbis_abi::Info, rate) == offsetof(vorbis_info, rate));
static_assert(sizeof(vorbis_abi::Comment) == sizeof(vorbis_comment));
static_assert(offsetof(vorbis_abi::Comment, user_comments) == offsetof(vorbis_comment, user_comments));
static_assert(offsetof(vorbis_abi::Comment, comments) == offsetof(vorbis_comment, comments));
static_assert(offsetof(vorbis_abi::Comment, vendor) == offsetof(vorbis_comment, vendor));
static_assert(sizeof(vorbis_abi::Callbacks) == sizeof(ov_callbacks));
// The library's OggVorbis_File must fit inside File, so File may be larger or more strictly
// aligned.
static_assert(sizeof(vorbis_abi::File) >= sizeof(OggVorbis_File));
static_assert(alignof(vorbis_abi::File) >= alignof(OggVorbis_File));
static_assert(sizeof(vorbis_abi::ogg_int64) == sizeof(ogg_int64_t));
