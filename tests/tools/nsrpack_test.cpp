/*
 * Runs the nsrpack program as a separate process and judges it by its exit status, its output and
 * the files it leaves. The fixture gives each test a scratch directory: Put fills its in/ folder,
 * Run starts the tool, and Slurp reads back the results. Each Run overwrites out.txt and err.txt,
 * so a test must read them before the next call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads in binary so that line ends and zero bytes come through unchanged. A file that cannot be
// opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NsrpackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's files.
    root = fs::temp_directory_path() / ("vortan_nsrpack_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "in");
  }
  void TearDown() override { fs::remove_all(root); }
  void Put(const std::string& rel, const std::string& content) {
    fs::create_directories((root / "in" / rel).parent_path());
    std::ofstream(root / "in" / rel, std::ios::binary) << content;
  }
  // The command goes through the shell, so callers put their paths in single quotes themselves.
  int Run(const std::string& args) {
    std::string cmd = std::string(VORTAN_BUILD_DIR) + "/nsrpack " + args + " >'" + (root / "out.txt").string() + "' 2>'" +
                      (root / "err.txt").string() + "'";
    return std::system(cmd.c_str());
  }
  fs::path root;
};

TEST_F(NsrpackTool, PackListUnpackRoundTrip) {
  const std::string jp = reinterpret_cast<const char*>(u8"ic_B空き地.png");
  Put("b.txt", "bee\r\n");
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once.
  Put("a.bin", std::string("\0\xff\x01", 3));
  Put(jp, "icon");
  Put("sub/deep.txt", "deep");
  const std::string in = "'" + (root / "in").string() + "'";
  ASSERT_EQ(Run("pack '" + (root / "t.nsr").string() + "' " + in), 0) << Slurp(root / "err.txt");
  const auto first = Slurp(root / "t.nsr");
  ASSERT_EQ(Run("pack '" + (root / "t.nsr").string() + "' " + in), 0);
  EXPECT_EQ(Slurp(root / "t.nsr"), first);  // repeatable

  ASSERT_EQ(Run("list '" + (root / "t.nsr").string() + "'"), 0);
  const auto listing = Slurp(root / "out.txt");
  // The file put in as sub/deep.txt is listed with a backslash and unpacked under sub/ again.
  for (const std::string& name : {std::string("a.bin"), std::string("b.txt"), jp, std::string("sub\\deep.txt")})
    EXPECT_NE(listing.find(name), std::string::npos) << listing;
  // b.txt was put in first, so this order does not come from the order of creation.
  EXPECT_LT(listing.find("a.bin"), listing.find("b.txt"));

  ASSERT_EQ(Run("unpack '" + (root / "t.nsr").string() + "' '" + (root / "un").string() + "'"), 0) << Slurp(root / "err.txt");
  for (const std::string& rel : {std::string("a.bin"), std::string("b.txt"), jp, std::string("sub/deep.txt")})
    EXPECT_EQ(Slurp(root / "un" / rel), Slurp(root / "in" / rel)) << rel;
}

TEST_F(NsrpackTool, RefusesWhatTheReaderCouldNotTellApartOrRead) {
  struct Case {
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {{"Title.jpg", "TITLE.JPG"}, "same entry"},
      {{std::string(52, 'n')}, "1 to 51 allowed"},
  };
  for (const auto& c : cases) {
    // Files left from the case before would cause its fault again and hide the one under test.
    fs::remove_all(root / "in");
    for (const auto& f : c.files) Put(f, "x");
    EXPECT_NE(Run("pack '" + (root / "t.nsr").string() + "' '" + (root / "in").string() + "'"), 0);
    EXPECT_NE(Slurp(root / "err.txt").find(c.message), std::string::npos) << Slurp(root / "err.txt");
  }
  // Sixteen bytes: NSR1, four bytes that read as little-endian give 0x7fffffff, and eight zeros.
  std::ofstream(root / "bad.nsr", std::ios::binary) << std::string("NSR1\xff\xff\xff\x7f", 8) << std::string(8, '\0');
  EXPECT_NE(Run("list '" + (root / "bad.nsr").string() + "'"), 0);
  EXPECT_NE(Slurp(root / "err.txt").find("bad.nsr"), std::string::npos);
}

}  // namespace
