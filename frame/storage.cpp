/*
 * Reads named game data from loose files and from archives whose directories are held in memory.
 * TStorage::Open validates an archive and keeps its records, not its data; LoadEntry looks a name
 * up in those records, reopens the file and puts the unscrambled bytes into the archive's own
 * stream. Both LoadByName methods try FindLooseFile first and use that archive stream as the
 * second source, so an archive load replaces what the stream held before. Four global archives are
 * shared by the loaders and stay without entries until OpenGameArchives runs.
 */
#include "frame/storage.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/files.h"

namespace fs = std::filesystem;

TStorage GraphArchive;
TStorage Graph2Archive;
TStorage SoundArchive;
TStorage TextArchive;

// Each record gets its own heap block, so a pointer from Items stays valid while the vector grows,
// until Clear or destruction. The first record added to an empty list has index 0.
int TSolidList::AddCopy(const void* p, size_t size) {
  auto block = std::make_unique<uint8_t[]>(size);
  std::memcpy(block.get(), p, size);
  blocks_.push_back(std::move(block));
  return Count() - 1;
}

namespace {

inline unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

std::string_view EntryName(const TArchiveEntry& e) {
  // Clamps the length so the view never reaches beyond the name field, even for a record added
  // through AddEntry, which does no checking.
  size_t n = e.NameLength <= NsrMaxNameLength ? e.NameLength : NsrMaxNameLength;
  return std::string_view(e.Name, n);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Closes a FILE* on every path out.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Fails for anything but a regular file; on POSIX systems a directory can be opened for reading
// too, so a successful fopen alone proves little.
bool FileSize(FILE* f, uint64_t& size) {
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace

bool ArchiveNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

void TStorage::Close() {
  Entries.Clear();
  std::memset(Header, 0, sizeof Header);
  ArchivePath.clear();
  Clear();
}

void TStorage::AddEntry(const TArchiveEntry& record) { Entries.AddCopy(&record, sizeof record); }

void TStorage::Open(const fs::path& fileName) {
  // Closing first means that a throw further down leaves no entries from the previous archive.
  // ArchivePath is set before the checks and keeps the new name even when they fail.
  Close();
  ArchivePath = fileName.string();
  const std::string where = "archive " + Quoted(ArchivePath);
  FilePtr f(std::fopen(fileName.c_str(), "rb"));
  uint64_t fileSize = 0;
  if (!f || !FileSize(f.get(), fileSize)) throw EInOutError("cannot open " + where);
  uint8_t header[NsrHeaderSize];
  if (fileSize < NsrHeaderSize || std::fread(header, 1, NsrHeaderSize, f.get()) != NsrHeaderSize)
    throw EInOutError(where + " is shorter than its header");
  uint32_t count;
  std::memcpy(&count, header + NsrEntryCountOffset, 4);
  // Dividing the remaining bytes avoids a count times size product that could wrap. The header
  // check above keeps the subtraction from going below zero. With 64-byte records, 640 bytes after
  // the header admit at most 10 entries.
  if (count > (fileSize - NsrHeaderSize) / NsrEntrySize)
    throw EInOutError(where + ": its directory of " + std::to_string(count) + " entries does not fit the file");
  std::vector<TArchiveEntry> directory(count);
  if (count > 0 && std::fread(directory.data(), NsrEntrySize, count, f.get()) != count)
    throw EInOutError(where + ": cannot read its directory");
  for (uint32_t i = 0; i < count; ++i) {
    const TArchiveEntry& e = directory[i];
    const std::string entry = "entry " + std::to_string(i);
    if (e.NameLength > NsrMaxNameLength)
      throw EInOutError(where + ": " + entry + " has a name length of " + std::to_string(e.NameLength) + " (at most 51)");
    // The sum is made in 64 bits: in 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20 would
    // wrap to 0x10 and pass.
    if (static_cast<uint64_t>(e.DataOffset) + e.DataSize > fileSize)
      throw EInOutError(where + ": " + entry + " " + Quoted(EntryName(e)) + " lies past the end of the file");
  }
  // Members are filled only after every record has passed, so a rejected directory is never partly
  // visible.
  std::memcpy(Header, header, sizeof Header);
  for (const auto& e : directory) AddEntry(e);
}

int TStorage::IndexOf(std::string_view name) const {
  for (int i = 0; i < Entries.Count(); ++i) {
    if (ArchiveNamesEqual(EntryName(Entry(i)), name)) return i;
  }
  return -1;
}

bool TStorage::HasEntry(std::string_view name) const { return IndexOf(name) >= 0; }

bool TStorage::LoadEntry(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) return false;
  // This refers into a block owned by Entries, so nothing may clear Entries while the load is
  // running.
  const TArchiveEntry& e = Entry(i);
  const std::string where = "archive " + Quoted(ArchivePath) + ", entry " + Quoted(EntryName(e));
  FilePtr f(std::fopen(ArchivePath.c_str(), "rb"));
  uint64_t fileSize = 0;
  if (!f || !FileSize(f.get(), fileSize)) throw EInOutError("cannot open " + where);
  // The file may have changed since Open: check again before sizing anything.
  if (static_cast<uint64_t>(e.DataOffset) + e.DataSize > fileSize) throw EInOutError(where + " lies past the end of the file");
  std::vector<uint8_t> data(e.DataSize);
  // An entry of size zero skips the read and still counts as found, leaving an empty stream.
  if (e.DataSize > 0) {
    if (std::fseek(f.get(), static_cast<long>(e.DataOffset), SEEK_SET) != 0 ||
        std::fread(data.data(), 1, data.size(), f.get()) != data.size())
      throw EInOutError("cannot read " + where);
  }
  NsrScramble(data.data(), data.size());
  // The stream is replaced only after a complete read, so an error thrown above leaves its earlier
  // contents in place.
  Bytes() = std::move(data);
  SetPosition(0);
  return true;
}

void OpenGameArchives() {
  struct Item {
    TStorage* archive;
    const char* name;
  };
  const Item items[] = {{&GraphArchive, "Graph.nsr"}, {&Graph2Archive, "Graph2.nsr"}, {&SoundArchive, "Sound.nsr"}, {&TextArchive, "Text.nsr"}};
  for (const auto& item : items) {
    // Closed before the lookup, so an archive whose file has disappeared ends up empty. An error
    // from Open ends the loop, and archives later in the table are then not touched.
    item.archive->Close();
    std::error_code ec;
    auto path = platform::ResolveExisting(item.name);
    if (path && fs::is_regular_file(*path, ec)) item.archive->Open(*path);
  }
}

void CloseGameArchives() {
  for (TStorage* a : {&GraphArchive, &Graph2Archive, &SoundArchive, &TextArchive}) a->Close();
}

bool FindLooseFile(std::string_view folder, std::string_view name, fs::path& out) {
  std::vector<std::string> parts;
  if (name.empty()) return false;
  // The split serves only as a check of the name; the parts are not used afterwards.
  if (!platform::SplitGameName(name, parts)) {
    DebugLog("refused file name " + std::string(name));
    return false;
  }
  // Folder and name are joined with nothing between them, so a folder must bring its own
  // separator: "text\" and "a.txt" give "text\a.txt".
  std::string full(folder);
  full += name;
  auto path = platform::ResolveExisting(full);
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) return false;
  out = *path;
  return true;
}

namespace {
std::vector<uint8_t> ReadLoose(const fs::path& path) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(path, data)) throw EInOutError("cannot read file " + Quoted(path.string()));
  return data;
}
}  // namespace

bool TStgStringList::LoadByName(std::string_view name) {
  fs::path path;
  // A loose file that exists but cannot be read throws from ReadLoose; it does not fall back to
  // the archive.
  if (FindLooseFile(Folder, name, path)) {
    auto data = ReadLoose(path);
    SetText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return true;
  }
  if (Archive && Archive->LoadEntry(name)) {
    SetText(std::string_view(reinterpret_cast<const char*>(Archive->Memory()), static_cast<size_t>(Archive->Size())));
    return true;
  }
  return false;
}

bool TStgMemoryStream::LoadByName(std::string_view name) {
  fs::path path;
  if (FindLooseFile(Folder, name, path)) {
    Bytes() = ReadLoose(path);
    SetPosition(0);
    return true;
  }
  // Checking HasEntry first leaves both streams unchanged when the name is missing.
  if (Archive && Archive->HasEntry(name)) {
    Archive->LoadEntry(name);
    Bytes() = Archive->Bytes();
    SetPosition(0);
    return true;
  }
  return false;
}
