#pragma once
// The platform's memory stream: a growable block of bytes with a read/write position.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TMemoryStream {
 public:
  TMemoryStream() = default;
  virtual ~TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = default;
  TMemoryStream& operator=(const TMemoryStream&) = default;

  uint8_t* Memory() { return bytes_.data(); }
  const uint8_t* Memory() const { return bytes_.data(); }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const { return position_; }
  // Positions past the end are allowed; reads there return 0 bytes, writes fill the gap with zeros.
  void SetPosition(int64_t p) { position_ = p < 0 ? 0 : p; }
  enum Origin { soBeginning, soCurrent, soEnd };
  int64_t Seek(int64_t offset, Origin origin);
  // New size; new bytes are zero. The position is kept, clamped to the new size.
  void SetSize(int64_t size);
  void Clear();

  // Copies up to count bytes from the position on; returns the number copied.
  int64_t Read(void* buffer, int64_t count);
  // Writes count bytes at the position, growing the stream as needed.
  int64_t Write(const void* buffer, int64_t count);
  // The whole content from a file (system path), position 0. Raises EInOutError naming the file.
  void LoadFromFile(const std::filesystem::path& path);
  void SaveToFile(const std::filesystem::path& path) const;
  // The whole content from a block of bytes, position 0.
  void Assign(const uint8_t* data, size_t size);

  // The bytes themselves, for readers that take a whole buffer.
  std::vector<uint8_t>& Bytes() { return bytes_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};
