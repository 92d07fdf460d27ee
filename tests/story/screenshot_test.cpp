// The "@SS" thumbnail: box filter, JPEG file in the Save folder, hostile names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "frame/abitmap.h"
#include "frame/debug_log.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "story/screenshot.h"

namespace fs = std::filesystem;

namespace {

// Runs each test inside its own temporary folder, because the thumbnail goes to Save under the
// current folder; the process id in the name keeps parallel runs apart.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("vortan_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Goes back first, so that the folder being removed is no longer the current one.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path old_, dir_;
};

TEST(BoxFilter, AveragesEachCoveredBlock) {
  TABitmap src(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = src.ScanLine(y) + x * 4;
      p[0] = static_cast<uint8_t>(x * 10);  // blue follows x
      p[1] = static_cast<uint8_t>(y * 20);  // green follows y
      p[2] = 200;
      p[3] = 255;
    }
  TABitmap dst;
  // From 8x4 to 2x2, each target pixel covers a block 4 wide and 2 high.
  BoxFilter(src, 2, 2, dst);
  ASSERT_EQ(dst.Width(), 2);
  ASSERT_EQ(dst.Height(), 2);
  const uint8_t* p = dst.ScanLine(0);
  EXPECT_EQ(p[0], 15);   // mean of 0,10,20,30
  EXPECT_EQ(p[1], 10);   // mean of 0,20
  EXPECT_EQ(p[2], 200);
  EXPECT_EQ(p[3], 0);    // thumbnails are opaque
  // The bottom right pixel covers x 4 to 7 and y 2 to 3: blue is the mean of 40, 50, 60, 70 and
  // green that of 40, 60.
  p = dst.ScanLine(1) + 4;
  EXPECT_EQ(p[0], 55);
  EXPECT_EQ(p[1], 50);
}

TEST_F(InTempFolder, WritesA200x150JpegIntoSave) {
  TABitmap screen(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = screen.ScanLine(y) + x * 4;
      // Blue fills the right half and red the top half, so the quadrants are red, magenta, black
      // and blue; a flipped picture or swapped channels would show.
      p[0] = x < 400 ? 0 : 255;
      p[1] = 0;
      p[2] = y < 300 ? 255 : 0;
    }
  ASSERT_TRUE(SaveSerifThumbnail(screen, "demo01"));
  fs::path file = dir_ / "Save" / "SSSdemo01s.jpg";
  ASSERT_TRUE(fs::exists(file));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  platform::DecodedPicture pic;
  ASSERT_TRUE(platform::DecodeJpeg(bytes.data(), bytes.size(), pic));
  EXPECT_EQ(pic.width, ThumbnailWidth);
  EXPECT_EQ(pic.height, ThumbnailHeight);
  // Top-left quadrant red, bottom-right blue (JPEG is lossy: compare loosely, away from the edges).
  const uint8_t* tl = pic.bgra.data() + (10 * 200 + 10) * 4;
  EXPECT_GT(tl[2], 200);
  EXPECT_LT(tl[0], 60);
  // Pixel (190, 140) of the thumbnail, with 200 pixels of 4 bytes to a row; at 4 to 1 it comes
  // from about (760, 560) on the screen.
  const uint8_t* br = pic.bgra.data() + (140 * 200 + 190) * 4;
  EXPECT_GT(br[0], 200);
  EXPECT_LT(br[2], 60);
}

TEST_F(InTempFolder, HostileNamesWriteNothing) {
  TABitmap screen(800, 600);
  DebugCapture log;
  for (const char* name : {"../evil", "..", "a/b", "a\\b", "", "x.jpg", "/abs"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SaveSerifThumbnail(screen, name));
  }
  // The fixture makes no Save folder, so its absence shows that a refused name does not even
  // create it.
  EXPECT_FALSE(fs::exists(dir_ / "Save"));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "evils.jpg"));
  EXPECT_TRUE(log.Contains("refused"));
}

}  // namespace
