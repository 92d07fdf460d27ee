#pragma once
// The ".nsr" archives and the loaders that take a file by name from a loose folder first, else from
// an archive. An archive is a memory stream holding the entry loaded last: copy what you need before
// the next load from the same archive.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/memory_stream.h"
#include "frame/nsr_format.h"
#include "frame/string_list.h"

// Owned heap copies of fixed-size records.
class TSolidList {
 public:
  // Copies size bytes from p into a new block; returns its index.
  int AddCopy(const void* p, size_t size);
  int Count() const { return static_cast<int>(blocks_.size()); }
  const uint8_t* Items(int i) const { return blocks_[static_cast<size_t>(i)].get(); }
  void Clear() { blocks_.clear(); }

 private:
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

class TStorage : public TMemoryStream {
 public:
  std::string ArchivePath;
  uint8_t Header[NsrHeaderSize] = {};
  TSolidList Entries;  // 64-byte TArchiveEntry records in file order

  // Reads the header and the directory. The whole directory is checked first (it must fit the file,
  // names at most 51 bytes, every entry's data inside the file); a damaged archive raises EInOutError
  // naming the file and the entry and leaves this archive empty.
  void Open(const std::filesystem::path& fileName);
  bool HasEntry(std::string_view name) const;
  // Fills the stream with the entry's unscrambled data, position 0. Without such an entry the stream
  // keeps what it held and the result is false. A read error raises EInOutError.
  bool LoadEntry(std::string_view name);
  void AddEntry(const TArchiveEntry& record);
  // Back to an archive that was never opened: no entries, an empty stream.
  void Close();

  const TArchiveEntry& Entry(int i) const { return *reinterpret_cast<const TArchiveEntry*>(Entries.Items(i)); }
  // Index of the first entry whose name equals name with 'a'..'z' folded to upper case on both
  // sides (at every byte, trail bytes too); -1 when none.
  int IndexOf(std::string_view name) const;
};

// Compares two archive names as the lookup does.
bool ArchiveNamesEqual(std::string_view a, std::string_view b);

// The four archives of the working folder; each stays empty until OpenGameArchives finds its file.
extern TStorage GraphArchive;   // "Graph.nsr"
extern TStorage Graph2Archive;  // "Graph2.nsr"
extern TStorage SoundArchive;   // "Sound.nsr"
extern TStorage TextArchive;    // "Text.nsr"
// Opens each of the four archives whose file exists in the working folder (names matched without
// regard to case); a damaged one raises EInOutError.
void OpenGameArchives();
void CloseGameArchives();

// The loose file Folder + Name (game names, CP932, "\" separated, matched without regard to ASCII
// case), when it exists as a regular file. A name that could leave its folder (".." part, absolute)
// is refused with a DebugLog line.
bool FindLooseFile(std::string_view folder, std::string_view name, std::filesystem::path& out);

// A text file by name: "text\" first, else TextArchive.
class TStgStringList : public TStringList {
 public:
  TStorage* Archive = &TextArchive;
  std::string Folder = "text\\";
  // Replaces the lines with those of the file; when the name is found nowhere the list is left as it
  // was and the result is false.
  bool LoadByName(std::string_view name);
};

// A raw file by name (sound effects from "sound\" and SoundArchive, story pictures from "graph\" and
// GraphArchive): the creator sets Archive and Folder.
class TStgMemoryStream : public TMemoryStream {
 public:
  TStgMemoryStream() = default;
  TStgMemoryStream(TStorage* archive, std::string folder) : Archive(archive), Folder(std::move(folder)) {}
  TStorage* Archive = nullptr;
  std::string Folder;
  // True when found (the stream then holds the file, position 0); false with the stream unchanged.
  bool LoadByName(std::string_view name);
};
