#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("vortan_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Graph");
    fs::create_directories(root / reinterpret_cast<const char*>(u8"ソ"));
    std::ofstream(root / "Graph" / "Title.JPG") << "x";
    std::ofstream(root / reinterpret_cast<const char*>(u8"ソ") / "a.txt") << "y";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};
}  // namespace

TEST_F(FilesTest, ResolvesGameNamesWithoutRegardToCase) {
  auto p = platform::ResolveExisting("graph\\title.jpg", root);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, root / "Graph" / "Title.JPG");
  EXPECT_TRUE(platform::ResolveExisting("GRAPH/TITLE.jpg", root));
  EXPECT_FALSE(platform::ResolveExisting("graph\\none.jpg", root));
}

TEST_F(FilesTest, ABackslashTrailByteIsNotASeparator) {
  // "ソ" is 83 5C: the folder is one part, not "\x83" and an empty part.
  auto p = platform::ResolveExisting("ソ\\a.txt", root);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->filename(), "a.txt");
}

TEST_F(FilesTest, RefusesNamesThatLeaveTheFolder) {
  std::vector<std::string> parts;
  for (const char* bad : {"..\\x", "graph\\..\\..\\etc", "\\etc\\passwd", "/etc/passwd", "C:\\x", ""}) {
    EXPECT_FALSE(platform::SplitGameName(bad, parts)) << bad;
    EXPECT_FALSE(platform::ResolveForWrite(bad, root)) << bad;
  }
}

TEST_F(FilesTest, WriteNamesMatchExistingFoldersAndKeepNewParts) {
  auto p = platform::ResolveForWrite("GRAPH\\New.sav", root);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, root / "Graph" / "New.sav");
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFilesOnly) {
  fs::path f = root / "config.sav";
  ASSERT_TRUE(platform::WriteFileAtomic(f, "old", 3));
  ASSERT_TRUE(platform::WriteFileAtomic(f, "newer", 5));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(f, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer");
  // A folder that does not exist: the write fails and leaves nothing behind.
  EXPECT_FALSE(platform::WriteFileAtomic(root / "missing" / "x.sav", "x", 1));
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 3u);
}

namespace {

// The lookup as a plain scan: the exact name, else the first entry of the listing that equals it
// with ASCII letters folded.
std::optional<fs::path> ScanLookup(const fs::path& dir, const std::string& utf8) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / utf8, ec))) return dir / utf8;
  auto fold = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (fold(it->path().filename().string()) == fold(utf8)) return it->path();
  return std::nullopt;
}

}  // namespace

// The lookup keeps an index of each folder's names; it must answer exactly as the scan does, also
// after the folder changed.
TEST_F(FilesTest, TheFolderIndexAnswersAsAScanDoes) {
  const fs::path graph = root / "Graph";
  for (const char* name : {"Dup.png", "DUP.PNG", "mixed.Bmp", "x.txt"}) std::ofstream(graph / name) << "z";
  std::ofstream(graph / reinterpret_cast<const char*>(u8"ａ.txt")) << "w";
  std::ofstream(graph / reinterpret_cast<const char*>(u8"ソフト.txt")) << "s";
  std::ofstream(graph / reinterpret_cast<const char*>(u8"ｿﾌﾄ.jpg")) << "h";
  // An old folder time: the index built now is trusted until the folder changes.
  auto toThePast = [&] {
    const timespec times[2] = {{std::time(nullptr) - 300, 0}, {std::time(nullptr) - 300, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, graph.c_str(), times, 0), 0);
  };
  toThePast();
  const std::vector<std::string> names = {
      "Title.JPG", "title.jpg", "TITLE.JPG", "tItLe.JpG", "dup.png", "Dup.png", "DUP.PNG", "MIXED.BMP", "mixed.bmp",
      "ソフト.txt", "ソフト.TXT", "ｿﾌﾄ.JPG", "ａ.txt", "Ａ.txt", "X.TXT", "none.jpg", "Title.JP", "itle.jpg",
  };
  auto check = [&](const char* when) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(when) + ": " + name);
      const auto want = ScanLookup(graph, platform::Cp932ToUtf8(name));
      const auto got = platform::ResolveExisting("graph\\" + name, root);
      ASSERT_EQ(got.has_value(), want.has_value());
      if (got) {
        EXPECT_EQ(*got, *want);
      }
    }
  };
  check("first lookups");
  check("again, from the index");
  // Names added and removed after the first lookups.
  std::ofstream(graph / "Added.bmp") << "a";
  fs::remove(graph / "Title.JPG");
  fs::remove(graph / "Dup.png");
  EXPECT_TRUE(platform::ResolveExisting("graph\\added.BMP", root));
  EXPECT_FALSE(platform::ResolveExisting("graph\\title.jpg", root));
  check("after the changes");
  toThePast();
  check("the folder at an old time again");
  std::ofstream(graph / "later.TXT") << "l";
  EXPECT_TRUE(platform::ResolveExisting("graph\\LATER.txt", root));
  check("after a change to an old folder");
}
