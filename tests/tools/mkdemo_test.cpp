#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/stg_bitmap.h"
#include "frame/storage.h"
#include "platform/files.h"
#include "platform/picture.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Read(const fs::path& p) {
  std::vector<uint8_t> v;
  platform::ReadWholeFile(p, v);
  return v;
}

// The demo data set the build generated beside the program (mkdemo runs as part of the build), read
// as the game reads it.
class MkdemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = fs::path(VORTAN_BUILD_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "Graph.nsr")) << "the build makes " << game;
    old_ = fs::current_path();
    fs::current_path(game);
    OpenGameArchives();
  }
  void TearDown() override {
    CloseGameArchives();
    fs::current_path(old_);
  }
  fs::path game;

 private:
  fs::path old_;
};

TEST_F(MkdemoTest, EachArchiveGivesBackWhatTheLoadersAskFor) {
  for (TStorage* a : {&GraphArchive, &Graph2Archive, &SoundArchive, &TextArchive}) EXPECT_GT(a->Entries.Count(), 0) << a->ArchivePath;
  TStgBitmap dimmer;
  dimmer.LoadFromName("PIC00000.JPG");
  EXPECT_EQ(dimmer.Width(), 800);
  EXPECT_EQ(dimmer.Height(), 600);
  EXPECT_EQ(dimmer.HasAlpha, 1);
  EXPECT_FALSE(GraphArchive.HasEntry("pic00001.jpg"));
  TStgBitmap background;
  background.LoadFromName("pic00001.jpg");
  EXPECT_EQ(background.Width(), 800);

  TStgMemoryStream click(&SoundArchive, "sound\\");
  ASSERT_TRUE(click.LoadByName("se102.wav"));
  ASSERT_GT(click.Size(), 44);
  EXPECT_EQ(std::memcmp(click.Memory(), "RIFF", 4), 0);

  TStgStringList list;
  ASSERT_TRUE(list.LoadByName("cglist.csv"));
  EXPECT_NE(list.IndexOf("#CGLIST"), -1);
  EXPECT_EQ(list[0].rfind("ギャラリー", 0), 0u);  // converted to CP932
  ASSERT_TRUE(TextArchive.LoadEntry("CGLIST.csv"));
  std::string raw(TextArchive.Bytes().begin(), TextArchive.Bytes().end());
  EXPECT_EQ(raw.substr(raw.size() - 6), "#END\r\n");
}

TEST_F(MkdemoTest, EveryMaskHasAPictureOfItsSizeAndKind) {
  for (TStorage* a : {&GraphArchive, &Graph2Archive}) {
    for (int i = 0; i < a->Entries.Count(); ++i) {
      std::string name(a->Entry(i).Name, a->Entry(i).NameLength);
      auto at = name.rfind("_m.");
      if (at == std::string::npos) continue;
      const std::string base = name.substr(0, at);
      std::string picture;
      for (const char* ext : {".png", ".jpg", ".bmp"}) {
        for (int j = 0; j < a->Entries.Count(); ++j) {
          std::string other(a->Entry(j).Name, a->Entry(j).NameLength);
          if (ArchiveNamesEqual(other, base + ext) && MaskNameOf(other) == name) picture = other;
        }
      }
      ASSERT_FALSE(picture.empty()) << "mask without picture: " << name;
      // Decoded by their own kind (JPEG pictures carry JPEG masks).
      auto decode = [a](const std::string& entry, platform::DecodedPicture& out, platform::PictureKind& kind) {
        ASSERT_TRUE(a->LoadEntry(entry)) << entry;
        const auto& bytes = a->Bytes();
        kind = platform::SniffPicture(bytes.data(), bytes.size());
        ASSERT_TRUE(platform::DecodePicture(kind, bytes.data(), bytes.size(), out)) << entry;
      };
      platform::DecodedPicture p, m;
      platform::PictureKind pk{}, mk{};
      decode(picture, p, pk);
      decode(name, m, mk);
      EXPECT_EQ(pk, mk) << name;
      EXPECT_EQ(p.width, m.width) << name;
      EXPECT_EQ(p.height, m.height) << name;
    }
  }
}

// Names of the picture archive's entries that start with prefix and end with ext (ASCII case folded).
std::vector<std::string> EntriesLike(const std::string& prefix, const std::string& ext) {
  std::vector<std::string> names;
  for (int i = 0; i < GraphArchive.Entries.Count(); ++i) {
    std::string name(GraphArchive.Entry(i).Name, GraphArchive.Entry(i).NameLength);
    if (name.size() < prefix.size() + ext.size() || name.find("_m.") != std::string::npos) continue;
    if (ArchiveNamesEqual(name.substr(0, prefix.size()), prefix) && ArchiveNamesEqual(name.substr(name.size() - ext.size()), ext))
      names.push_back(name);
  }
  return names;
}

bool IsKey(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }
// Green that is not the key: what JPEG noise or an edge blended into the key leaves, drawn green.
bool NearKey(const uint8_t* p) { return !IsKey(p) && p[1] >= p[0] + 120 && p[1] >= p[2] + 120; }

TEST_F(MkdemoTest, TheStrategyScreensCardsTagsAndBarAreTransparentByTheirMasks) {
  // Cards and tags are JPEG (their names are fixed): a key colour would not survive, masks do.
  for (const char* name : {"Pnl_ButaiTag.jpg", "Pnl_Tag0.jpg"}) {
    TStgBitmap sheet;
    sheet.LoadFromName(name);
    ASSERT_EQ(sheet.Width(), 320) << name;
    ASSERT_EQ(sheet.Height(), 52) << name;
    EXPECT_EQ(sheet.HasAlpha, 1) << name;
    for (int cell = 0; cell < 4; ++cell) {
      EXPECT_GE(GetPixelAlpha(sheet, cell * 80, 0), 200) << name << " corner of cell " << cell;
      EXPECT_GE(GetPixelAlpha(sheet, cell * 80 + 79, 51), 200) << name << " corner of cell " << cell;
    }
  }
  TStgBitmap tag;
  tag.LoadFromName("Pnl_Tag0.jpg");
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_GE(GetPixelAlpha(tag, x, y), 200) << "the clean tag hides the card at " << x << "," << y;
  TStgBitmap card;
  card.LoadFromName("Pnl_ButaiTag.jpg");
  for (int cell = 0; cell < 4; ++cell) EXPECT_LE(GetPixelAlpha(card, cell * 80 + 40, 26), 20) << "card face of cell " << cell;

  // The bar lets the map (down to y 563) and the detail panel's second row (y 533, x 573 to 770)
  // show through its upper 28 pixels; the numbers' plate below is opaque. The detail panel reaches
  // the plate so that row stands on it.
  TStgBitmap bar;
  bar.LoadFromName("Pnl_Bar.jpg");
  EXPECT_EQ(bar.HasAlpha, 1);
  for (int x = 550; x < 800; x += 10)
    for (int y = 0; y < 11; ++y) ASSERT_GE(GetPixelAlpha(bar, x, y), 200) << x << "," << y;
  for (int x = 0; x < 544; x += 8) EXPECT_GE(GetPixelAlpha(bar, x, 5), 200) << x;
  for (int x = 0; x < 800; x += 8) EXPECT_LE(GetPixelAlpha(bar, x, 40), 20) << x;
  TStgBitmap detail;
  detail.LoadFromName("Pnl_Detail.jpg");
  EXPECT_GE(490 + detail.Height(), 535 + 28);
}

TEST_F(MkdemoTest, KeyedIconsHaveNoGreenFringeAndArmsIconsFillTheirCells) {
  std::vector<std::string> keyed = EntriesLike("Ic_B", ".png");
  ASSERT_GT(keyed.size(), 3u);
  for (const char* name : {"ScBtn_UP.png", "ScBtn_DW.png", "ScBtn_Slider.png", "Btn_Close.png"}) keyed.push_back(name);
  for (const std::string& name : keyed) {
    TStgBitmap sheet;
    sheet.LoadFromName(name);
    ASSERT_GT(sheet.Width(), 0) << name;
    for (int y = 0; y < sheet.Height(); ++y)
      for (int x = 0; x < sheet.Width(); ++x) ASSERT_FALSE(NearKey(sheet.ScanLine(y) + x * 4)) << name << " at " << x << "," << y;
  }
  // The unit card copies the first 40 x 40 pixels of an arms icon strip of four cells.
  const std::vector<std::string> arms = EntriesLike("IC_A", ".png");
  ASSERT_GT(arms.size(), 3u);
  for (const std::string& name : arms) {
    if (ArchiveNamesEqual(name.substr(0, 8), "IC_ANull")) continue;  // the empty slots, not an arms type's
    TStgBitmap strip;
    strip.LoadFromName(name);
    EXPECT_EQ(strip.Width() % 4, 0) << name;
    ASSERT_GE(strip.Width() / 4, 40) << name;
    ASSERT_GE(strip.Height(), 40) << name;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_FALSE(IsKey(strip.ScanLine(y) + x * 4) || NearKey(strip.ScanLine(y) + x * 4)) << name;
  }
  // The header panel draws the first of four cells of a camp's flag at (12, 12), names from x 82.
  const std::vector<std::string> flags = EntriesLike("IC_N", ".png");
  ASSERT_GT(flags.size(), 3u);
  for (const std::string& name : flags) {
    if (ArchiveNamesEqual(name.substr(0, 5), "Ic_NM")) continue;  // the arms nations' flags
    TStgBitmap flag;
    flag.LoadFromName(name);
    EXPECT_GE(flag.Width() / 4, 24) << name;
    EXPECT_LE(12 + flag.Width() / 4, 80) << name;
  }
}

TEST(Mkdemo, WritesRepeatableArchivesAndKeepsThePlayersSettings) {
  const fs::path out = fs::temp_directory_path() / ("vortan_mkdemo_" + std::to_string(::getpid()));
  const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
  const fs::path source = fs::path(VORTAN_FIXTURES).parent_path().parent_path();
  auto run = [&](const std::string& extra) {
    const std::string cmd = std::string(VORTAN_BUILD_DIR) + "/mkdemo '" + out.string() + "' --data '" +
                            (source / "data" / "demo").string() + "' " + extra + " >/dev/null";
    return std::system(cmd.c_str());
  };
  fs::remove_all(out);
  ASSERT_EQ(run(""), 0);
  for (const char* archive : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) EXPECT_EQ(Read(out / archive), Read(game / archive)) << archive;
  // A fresh settings file holds the demo's defaults.
  auto config = Read(out / "Save" / "config.sav");
  ASSERT_EQ(config.size(), 2161u);
  int32_t settings[32];
  std::memcpy(settings, config.data(), sizeof settings);
  EXPECT_EQ(settings[0], 1);
  EXPECT_EQ(settings[1], 1);
  EXPECT_EQ(settings[2], 1);
  EXPECT_EQ(settings[3], 65535);
  EXPECT_EQ(settings[6], 1);
  EXPECT_GT(config[2128], 0);
  // The player's own settings survive the next run.
  config[12] = 0;
  ASSERT_TRUE(platform::WriteFileAtomic(out / "Save" / "config.sav", config.data(), config.size()));
  ASSERT_EQ(run("--settings-only"), 0);
  EXPECT_EQ(Read(out / "Save" / "config.sav"), config);
  fs::remove_all(out);
}

TEST(Mkdemo, RefusesDataItCannotPackNamingTheFile) {
  const fs::path root = fs::temp_directory_path() / ("vortan_mkdemo_bad_" + std::to_string(::getpid()));
  struct Case {
    const char* file;
    const char* content;
    const char* message;
  } cases[] = {
      {"emoji.txt", "ok\nbad \xF0\x9F\x98\x80\n", "emoji.txt:2: a character that CP932 cannot hold"},
      {"tables/x.csv", "a,b\n", "data/demo/tables/ is not one of"},
      {"text/Title.TXT", "x", "already written"},  // beside data/demo/title.txt
  };
  for (const auto& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root / "data" / fs::path(c.file).parent_path());
    std::ofstream(root / "data" / c.file) << c.content;
    std::ofstream(root / "data" / "title.txt") << "t";
    std::string cmd = std::string(VORTAN_BUILD_DIR) + "/mkdemo '" + (root / "out").string() + "' --data '" + (root / "data").string() +
                      "' 2>'" + (root / "err").string() + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0) << c.file;
    std::ifstream in(root / "err");
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  fs::remove_all(root);
}

}  // namespace
