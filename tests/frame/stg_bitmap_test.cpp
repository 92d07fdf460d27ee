/*
 * Exercises how a picture and its separate mask file are found and combined into one bitmap. Each
 * fixture test runs inside its own scratch folder, puts encoded pictures loose in `graph` or packs
 * them into the archives, then loads them by name through a bitmap wired to those archives. The
 * blue byte and the alpha byte of a pixel then tell which source was used. Files must be in place
 * and archives opened before a load, and a test that reuses one bitmap depends on the order of its
 * loads, because some state carries over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "frame/debug_log.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "platform/picture.h"
#include "tools/nsrpack/nsr_writer.h"

namespace fs = std::filesystem;

namespace {

// A 4x3 picture of one colour, in the given kind.
std::vector<uint8_t> Solid(platform::PictureKind kind, uint8_t b, uint8_t g, uint8_t r) {
  // The buffer starts zeroed and the fourth byte of each pixel is left at 0. The row stride passed
  // to the encoders is 16, which is 4 pixels of 4 bytes.
  std::vector<uint8_t> px(4 * 3 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = b;
    px[i + 1] = g;
    px[i + 2] = r;
  }
  std::vector<uint8_t> out;
  switch (kind) {
    case platform::PictureKind::Png: platform::EncodePng(px.data(), 4, 3, 16, out); break;
    case platform::PictureKind::Jpeg: platform::EncodeJpeg(px.data(), 4, 3, 16, 100, out); break;
    case platform::PictureKind::Bmp: platform::EncodeBmp(px.data(), 4, 3, 16, out); break;
  }
  return out;
}
std::vector<uint8_t> Bmp(uint8_t b, uint8_t g = 0, uint8_t r = 0) { return Solid(platform::PictureKind::Bmp, b, g, r); }

class StgBitmapTest : public ::testing::Test {
 protected:
  // The old working folder is saved before the switch so that TearDown can return to it. The
  // process id and test name keep parallel runs apart, and the first remove_all clears what an
  // aborted run with the same id may have left.
  void SetUp() override {
    old_ = fs::current_path();
    root = fs::temp_directory_path() / ("vortan_stgbmp_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "graph");
    fs::current_path(root);
  }
  // Leaves the scratch folder before deleting it, so the process is never left with a working
  // folder that no longer exists.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(root);
  }
  void Loose(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // load that follows sees the whole file.
    std::ofstream(root / "graph" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Pack(TStorage& archive, const std::string& file, const std::vector<nsr::PackEntry>& entries) {
    auto bytes = nsr::BuildArchive(entries);
    std::ofstream(root / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    archive.Open(root / file);
  }
  // The bitmap only points at the fixture's archives, so it must not outlive the test. It starts
  // with HasAlpha at 0, which the tests below count on.
  TStgBitmap Make() {
    TStgBitmap b;
    b.Archive = &graph;
    b.Archive2 = &graph2;
    return b;
  }
  fs::path root;
  TStorage graph, graph2;

 private:
  fs::path old_;
};

// Pictures carry their source in the blue byte (loose 10, Graph2 20, Graph 30) and masks their
// value in grey (loose 11, Graph2 21, Graph 31).
TEST_F(StgBitmapTest, PrecedenceOfPicturesAndWhereTheMaskIsLookedFor) {
  // Bit flags, so one case can put the picture or the mask in several places at once.
  enum Where { L = 1, G2 = 2, G = 4 };
  struct Case {
    int picture, mask;
    uint8_t source, alpha;
  } cases[] = {
      {L | G2 | G, G2, 10, 0},  // the loose picture's mask is looked for in the folder only
      {G2 | G, G, 20, 0},       // the Graph2 picture's mask only in Graph2
      {G, G, 30, 31},
      {G2, 0, 20, 0},
      {L, L, 10, 11},
      {L | G, G | L, 10, 11},
      {G2 | G, G2 | G, 20, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("picture " + std::to_string(c.picture) + " mask " + std::to_string(c.mask));
    // A loose file left from the case before would win over the archives, so the folder is emptied
    // each time.
    fs::remove_all(root / "graph");
    fs::create_directories(root / "graph");
    std::vector<nsr::PackEntry> g2, g;
    if (c.picture & L) Loose("x.bmp", Bmp(10));
    if (c.mask & L) Loose("x_m.BMP", Bmp(11, 11, 11));
    if (c.picture & G2) g2.push_back({"x.bmp", Bmp(20)});
    if (c.mask & G2) g2.push_back({"x_m.BMP", Bmp(21, 21, 21)});
    if (c.picture & G) g.push_back({"x.bmp", Bmp(30)});
    if (c.mask & G) g.push_back({"x_m.BMP", Bmp(31, 31, 31)});
    // Both archives are rewritten even when their list is empty, so entries of the previous case
    // cannot answer for this one.
    Pack(graph2, "Graph2.nsr", g2);
    Pack(graph, "Graph.nsr", g);
    auto b = Make();
    b.LoadFromName("x.bmp");
    ASSERT_EQ(b.Width(), 4);
    ASSERT_EQ(b.Height(), 3);
    // Byte 4 of row 2 is the blue of the pixel at x = 1, and byte 7 is that pixel's alpha.
    EXPECT_EQ(b.ScanLine(2)[4], c.source);
    EXPECT_EQ(b.ScanLine(2)[7], c.alpha);
    EXPECT_EQ(b.HasAlpha, c.alpha != 0 ? 1 : 0);
  }
}

TEST_F(StgBitmapTest, LooseMasksAreGreyedArchiveMasksGiveTheirBlueByte) {
  Loose("a.png", Solid(platform::PictureKind::Png, 1, 2, 3));
  // Blue 200, green 0 and red 100 separate the two readings: the loose mask gives (200 + 0 + 100)
  // / 3 = 100, the archive mask gives its blue, 200.
  Loose("a_m.PNG", Solid(platform::PictureKind::Png, 200, 0, 100));
  Pack(graph, "Graph.nsr", {{"b.png", Solid(platform::PictureKind::Png, 1, 2, 3)}, {"b_m.PNG", Solid(platform::PictureKind::Png, 200, 0, 100)}});
  auto b = Make();
  b.LoadFromName("A.PNG");
  EXPECT_EQ(GetPixelAlpha(b, 1, 1), 100);
  EXPECT_EQ(b.ScanLine(1)[0], 1);  // the colour is the picture's
  b.LoadFromName("b.png");
  EXPECT_EQ(GetPixelAlpha(b, 1, 1), 200);
  EXPECT_EQ(b.HasAlpha, 1);
}

TEST_F(StgBitmapTest, JpegPicturesTakeJpegMasks) {
  Pack(graph, "Graph.nsr", {{"Std00001.jpg", Solid(platform::PictureKind::Jpeg, 90, 90, 90)},
                            {"Std00001_m.JPG", Solid(platform::PictureKind::Jpeg, 255, 255, 255)}});
  auto b = Make();
  b.LoadFromName("std00001.JPG");
  ASSERT_EQ(b.Width(), 4);
  EXPECT_GE(GetPixelAlpha(b, 0, 0), 250);  // lossy: near the mask's white
  EXPECT_EQ(b.HasAlpha, 1);
}

// One bitmap is reused on purpose. The first load shows HasAlpha at 0, the name containing "pic"
// in mixed case sets it to 1 with alpha 0 in each pixel, and the last load shows that an ordinary
// picture does not reset it.
TEST_F(StgBitmapTest, ThePicRuleMakesUnmaskedPicturesOpaqueAndHasAlphaStays) {
  Pack(graph, "Graph.nsr", {{"myPiC.bmp", Bmp(5)}, {"plain.bmp", Bmp(6)}});
  auto b = Make();
  b.LoadFromName("plain.bmp");
  EXPECT_EQ(b.HasAlpha, 0);
  b.LoadFromName("mypic.bmp");
  EXPECT_EQ(b.HasAlpha, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixelAlpha(b, x, y), 0);
  b.LoadFromName("plain.bmp");
  EXPECT_EQ(b.HasAlpha, 1);
}

TEST_F(StgBitmapTest, APictureFoundNowhereIsEmptyAndLogged) {
  Pack(graph, "Graph.nsr", {{"here.bmp", Bmp(5)}});
  auto b = Make();
  // A good picture is loaded first, so the empty result further down proves that a miss clears the
  // old one.
  b.LoadFromName("here.bmp");
  ASSERT_TRUE(b.IsValid());
  DebugCapture capture;
  b.LoadFromName("gone.png");
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(capture.Contains("missing picture gone.png"));
}

TEST_F(StgBitmapTest, TheKindComesFromTheExtensionNotTheContent) {
  // A PNG named .bmp and a JPEG named .jpeg both go to the BMP decoder and fail there, as does a
  // BMP cut to four bytes. A name without an extension is read as BMP too, so "noext" loads.
  Pack(graph, "Graph.nsr", {{"png.bmp", Solid(platform::PictureKind::Png, 1, 2, 3)},
                            {"photo.jpeg", Solid(platform::PictureKind::Jpeg, 1, 2, 3)},
                            {"cut.bmp", std::vector<uint8_t>{'B', 'M', 1, 2}},
                            {"noext", Bmp(7)}});
  auto b = Make();
  for (const char* name : {"png.bmp", "photo.jpeg", "cut.bmp"}) {
    try {
      b.LoadFromName(name);
      ADD_FAILURE() << name << " decoded";
    } catch (const EInvalidGraphic& e) {
      // The error has to name the file that failed to decode.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  b.LoadFromName("noext");
  EXPECT_EQ(b.ScanLine(0)[0], 7);
}

TEST_F(StgBitmapTest, NoMaskLoadsFromTheFolderOrGraphOnly) {
  Loose("map_C.png", Solid(platform::PictureKind::Png, 1, 0, 0));
  // This mask exists beside the picture, so alpha 0 below shows it was not applied.
  Loose("map_C_m.PNG", Solid(platform::PictureKind::Png, 99, 99, 99));
  Pack(graph2, "Graph2.nsr", {{"EuropeMap_C.png", Solid(platform::PictureKind::Png, 2, 0, 0)}});
  Pack(graph, "Graph.nsr", {{"EuropeMap_C.png", Solid(platform::PictureKind::Png, 3, 0, 0)}, {"pic.jpg", Solid(platform::PictureKind::Jpeg, 1, 1, 1)}});
  auto b = Make();
  b.LoadFromNameNoMask("map_C.png");
  EXPECT_EQ(b.ScanLine(0)[0], 1);
  EXPECT_EQ(GetPixelAlpha(b, 0, 0), 0);
  // Graph2 holds blue 2 and Graph blue 3 under the same name; getting 3 shows that Graph2 is
  // skipped.
  b.LoadFromNameNoMask("europemap_c.png");
  EXPECT_EQ(b.ScanLine(0)[0], 3);
  EXPECT_EQ(b.HasAlpha, 0);
  EXPECT_THROW(b.LoadFromNameNoMask("pic.jpg"), EInvalidGraphic);  // anything but ".PNG" is BMP
}

// The folder part is dropped, only the last dot counts, and an unknown or absent extension becomes
// BMP. "ソ" ends in byte 5C, which must not be taken for a backslash, and the dot in "dir.d"
// belongs to the folder, not to an extension.
TEST(MaskName, ReplacesTheExtensionOfTheFileNamePart) {
  const std::map<std::string, std::string> cases = {
      {"base.png", "base_m.PNG"},     {"Std00001.jpg", "Std00001_m.JPG"}, {"noext", "noext_m.BMP"},
      {"sub\\x.png", "x_m.PNG"},      {"a.b.JPG", "a.b_m.JPG"},           {"odd.gif", "odd_m.BMP"},
      {"ソ.bmp", "ソ_m.BMP"},         {"dir.d\\noext", "noext_m.BMP"},
  };
  for (const auto& [name, mask] : cases) EXPECT_EQ(MaskNameOf(name), mask) << name;
}

}  // namespace
