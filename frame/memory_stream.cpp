/*
 * Keeps a block of bytes in a vector together with one position that reads and writes share and
 * move forward. The position may lie past the end, so Read and Write each check it against the
 * size. Loading or assigning replaces the whole content and starts again at 0, and file failures
 * are raised as EInOutError.
 */
#include "frame/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "frame/sysutils.h"
#include "platform/files.h"

int64_t TMemoryStream::Seek(int64_t offset, Origin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  SetPosition(base + offset);
  return position_;
}

void TMemoryStream::SetSize(int64_t size) {
  bytes_.resize(size < 0 ? 0 : static_cast<size_t>(size));
  if (position_ > Size()) position_ = Size();
}

void TMemoryStream::Clear() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  position_ = 0;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // With 4 bytes, position 10 and count 2, the vector grows to 12 and bytes 4 to 9 are zero.
  if (position_ + count > Size()) bytes_.resize(static_cast<size_t>(position_ + count));
  std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

void TMemoryStream::LoadFromFile(const std::filesystem::path& path) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(path, data)) throw EInOutError("cannot read file \"" + path.string() + "\"");
  // Reached only after a successful read, so a failed load leaves the old content and position.
  bytes_ = std::move(data);
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::filesystem::path& path) const {
  if (!platform::WriteFileAtomic(path, bytes_.data(), bytes_.size()))
    throw EInOutError("cannot write file \"" + path.string() + "\"");
}

void TMemoryStream::Assign(const uint8_t* data, size_t size) {
  bytes_.assign(data, data + size);
  position_ = 0;
}
