// The demo data's effects and gallery list, as the build generated them into game/.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/gallery_lists.h"
#include "frame/stg_bitmap.h"
#include "frame/storage.h"
#include "platform/wav.h"

namespace fs = std::filesystem;

namespace {

// Runs every test from inside the game directory with the archives open. SetUp changes directory
// before it opens them, and TearDown closes them before it goes back.
class DemoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
    // A skip leaves SetUp at once but TearDown still runs, so old_ stays empty and tells TearDown
    // not to change directory.
    if (!fs::exists(game / "Sound.nsr")) GTEST_SKIP() << "no demo data in " << game;
    old_ = fs::current_path();
    fs::current_path(game);
    OpenGameArchives();
  }
  void TearDown() override {
    CloseGameArchives();
    if (!old_.empty()) fs::current_path(old_);
  }

 private:
  fs::path old_;
};

}  // namespace

TEST_F(DemoDataTest, EveryNamedEffectIsAPlayableWave) {
  for (int number : {102, 105, 107, 110, 111, 114, 124, 901, 904}) {
    const std::string name = "SE" + std::to_string(number) + ".wav";
    TStgMemoryStream s(&SoundArchive, "sound\\");
    ASSERT_TRUE(s.LoadByName(name)) << name;
    platform::WavFormat format;
    ASSERT_TRUE(platform::ParseWav(s.Memory(), static_cast<size_t>(s.Size()), format)) << name;
    EXPECT_EQ(format.rate, 44100u) << name;
    EXPECT_GT(format.dataBytes, 4000u) << name;
  }
}

TEST_F(DemoDataTest, GalleryListLoadsAndItsPicturesExist) {
  LoadGalleryLists();
  EXPECT_GE(GalleryCgCount, 1);
  EXPECT_LE(GalleryCgCount, GalleryCgCapacity);
  for (int r = 0; r < GalleryCgCount; ++r) {
    for (int c = 0; c < 10; ++c) {
      const std::string cell = GalleryCgTable[r].Cells[c].Str();
      // A cell is "-1" for no picture or exactly five digits, which go into the file name as they
      // stand: "00001" loads pic00001.jpg.
      EXPECT_TRUE(cell == "-1" || (cell.size() == 5 && cell.find_first_not_of("0123456789") == std::string::npos)) << cell;
      if (cell == "-1") continue;
      TStgBitmap picture;
      picture.LoadFromName("pic" + cell + ".jpg");
      EXPECT_EQ(picture.Width(), 800) << cell;
    }
    TStgBitmap thumbnail;
    // The first cell also names the row's thumbnail, so a row that starts with "-1" fails here
    // even if later cells hold pictures.
    thumbnail.LoadFromName("Thm" + GalleryCgTable[r].Cells[0].Str() + ".jpg");
    EXPECT_EQ(thumbnail.Width(), 200) << r;
    EXPECT_EQ(thumbnail.Height(), 150) << r;
  }
  ClearGalleryLists();
}
