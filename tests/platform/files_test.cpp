#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
