#pragma once
// Writes ".nsr" archives: the packer tool, the demo data generator and the tests (which also need
// damaged archives: build an NsrImage, spoil its records, serialise it).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frame/nsr_format.h"
#include "frame/storage.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace nsr {

struct PackEntry {
  std::string name;  // CP932, "\" between folder parts
  std::vector<uint8_t> data;
};

// An archive before it is written: header, directory records and the plain data of each entry.
struct NsrImage {
  uint8_t header[NsrHeaderSize] = {'N', 'S', 'R', '1'};
  std::vector<TArchiveEntry> records;
  std::vector<std::vector<uint8_t>> data;  // plain bytes, one per record

  // Appends an entry; its name is cut to 51 bytes (CheckNames refuses longer ones first).
  void Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    TArchiveEntry e{};
    size_t n = std::min(name.size(), NsrMaxNameLength);
    e.NameLength = static_cast<uint8_t>(n);
    std::memcpy(e.Name, name.data(), n);
    e.DataSize = static_cast<uint32_t>(bytes.size());
    records.push_back(e);
    data.push_back(bytes);
  }
  // Lays the data out after the directory, in record order, and sets the offsets and the count.
  void Layout() {
    uint32_t count = static_cast<uint32_t>(records.size());
    std::memcpy(header + NsrEntryCountOffset, &count, 4);
    uint64_t at = NsrHeaderSize + NsrEntrySize * records.size();
    for (size_t i = 0; i < records.size(); ++i) {
      records[i].DataOffset = static_cast<uint32_t>(at);
      at += data[i].size();
    }
  }
  // The file's bytes as the records say (offsets and sizes taken as they are, so a test may spoil
  // them after Layout): the data follows the directory in record order.
  std::vector<uint8_t> Serialize() const {
    std::vector<uint8_t> out(header, header + NsrHeaderSize);
    for (const auto& r : records) {
      const auto* p = reinterpret_cast<const uint8_t*>(&r);
      out.insert(out.end(), p, p + NsrEntrySize);
    }
    for (const auto& d : data) {
      size_t start = out.size();
      out.insert(out.end(), d.begin(), d.end());
      NsrScramble(out.data() + start, d.size());
    }
    return out;
  }
};

inline std::vector<uint8_t> BuildArchive(const std::vector<PackEntry>& entries) {
  NsrImage image;
  for (const auto& e : entries) image.Add(e.name, e.data);
  image.Layout();
  return image.Serialize();
}

// Names the reader could not tell apart or could not hold: over 51 bytes, empty, or equal under the
// archive's case folding. False with a message naming the first such name.
inline bool CheckNames(const std::vector<PackEntry>& entries, std::string& error) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& n = entries[i].name;
    if (n.empty() || n.size() > NsrMaxNameLength) {
      error = "name \"" + platform::Cp932ToUtf8(n) + "\" is " + std::to_string(n.size()) + " bytes (1 to 51 allowed)";
      return false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (ArchiveNamesEqual(entries[j].name, n)) {
        error = "names \"" + platform::Cp932ToUtf8(entries[j].name) + "\" and \"" + platform::Cp932ToUtf8(n) +
                "\" are the same entry for the reader";
        return false;
      }
    }
  }
  return true;
}

// Every regular file under dir (subfolders as "sub\name"), UTF-8 names turned into CP932, sorted by
// that name so the archive is the same on every run.
inline bool CollectFolder(const std::filesystem::path& dir, std::vector<PackEntry>& out, std::string& error) {
  namespace fs = std::filesystem;
  out.clear();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "\"" + dir.string() + "\" is not a folder";
    return false;
  }
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = fs::relative(it->path(), dir, ec).generic_string();
    std::string name;
    if (!platform::TryUtf8ToCp932(rel, name)) {
      error = "file name \"" + rel + "\" has no CP932 form";
      return false;
    }
    for (auto& c : name) {
      // generic_string uses "/", which is never a trail byte in CP932 (trail bytes start at 0x40).
      if (c == '/') c = '\\';
    }
    PackEntry e;
    e.name = name;
    if (!platform::ReadWholeFile(it->path(), e.data)) {
      error = "cannot read \"" + it->path().string() + "\"";
      return false;
    }
    out.push_back(std::move(e));
  }
  if (ec) {
    error = "cannot list \"" + dir.string() + "\": " + ec.message();
    return false;
  }
  std::sort(out.begin(), out.end(), [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  return true;
}

// Packs every file of dir into the archive outFile.
inline bool PackFolder(const std::filesystem::path& outFile, const std::filesystem::path& dir, std::string& error) {
  std::vector<PackEntry> entries;
  if (!CollectFolder(dir, entries, error) || !CheckNames(entries, error)) return false;
  uint64_t total = NsrHeaderSize + NsrEntrySize * entries.size();
  for (const auto& e : entries) total += e.data.size();
  if (total > UINT32_MAX) {
    error = "the archive would exceed 4 GiB";
    return false;
  }
  auto bytes = BuildArchive(entries);
  if (!platform::WriteFileAtomic(outFile, bytes.data(), bytes.size())) {
    error = "cannot write \"" + outFile.string() + "\"";
    return false;
  }
  return true;
}

}  // namespace nsr
