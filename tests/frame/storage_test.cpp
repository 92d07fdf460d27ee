/*
 * Checks the archive reader and the loaders built on it, from raw bytes on disk up to text lines,
 * streams and pictures. Tests write archives and loose files into a scratch working folder, open
 * them either directly or through the global game archives, and compare what comes back. Some
 * archives come from the packer and one is laid out by hand, so reader and packer cannot agree on
 * a shared mistake unnoticed. The global archives are found by file name in the working folder, so
 * files must be written before they are opened, and they are closed again after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/debug_log.h"
#include "frame/stg_bitmap.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "tools/nsrpack/nsr_writer.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }
// Takes the whole content whatever the stream's position is.
std::string AsString(const TMemoryStream& m) { return std::string(m.Bytes().begin(), m.Bytes().end()); }

// A scratch working folder for one test; the process works inside it while the test runs.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    root = fs::temp_directory_path() / ("vortan_storage_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    fs::current_path(root);
  }
  // The game archives are globals that outlive the fixture, so they are closed first; otherwise
  // the next test would start with this one's entries.
  void TearDown() override {
    CloseGameArchives();
    fs::current_path(old_);
    fs::remove_all(root);
  }
  fs::path WriteArchive(const std::string& file, const std::vector<uint8_t>& bytes) {
    fs::path p = root / file;
    // The temporary stream closes at the end of the statement, so the returned path names a
    // complete file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  // Creates the parent folders as needed. Binary mode keeps CR LF pairs exactly as given, which
  // the line splitting tests need.
  void WriteFile(const fs::path& rel, std::string_view content) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << content;
  }
  fs::path root;

 private:
  fs::path old_;
};

TEST_F(StorageTest, LookupFoldsAsciiCaseAndTakesTheFirstOfEqualNames) {
  const std::string sjisName = "ic_B空き地.png";  // CP932 bytes in this build
  auto path = WriteArchive("t.nsr", nsr::BuildArchive({{"a.txt", Bytes("alpha")},
                                                      {"BGM01.ogg", Bytes("music")},
                                                      {sjisName, Bytes("icon")},
                                                      {"dup", Bytes("first")},
                                                      {"DUP", Bytes("second")},
                                                      {"empty", {}}}));
  TStorage s;
  s.Open(path);
  // Both "dup" and "DUP" are counted: equal names stay in the directory, and only the lookup
  // settles on the first.
  EXPECT_EQ(s.Entries.Count(), 6);
  struct Case {
    std::string ask, expect;
  } cases[] = {{"a.txt", "alpha"}, {"A.TXT", "alpha"}, {"bgm01.OGG", "music"}, {sjisName, "icon"},
               {"Dup", "first"},   {"DUP", "first"},   {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ask);
    EXPECT_TRUE(s.HasEntry(c.ask));
    ASSERT_TRUE(s.LoadEntry(c.ask));
    EXPECT_EQ(AsString(s), c.expect);
    // A load leaves the stream at its start, ready to be read.
    EXPECT_EQ(s.Position(), 0);
  }
  // A miss leaves the stream holding the entry loaded last.
  ASSERT_TRUE(s.LoadEntry("a.txt"));
  // A name that is only the beginning of an entry's name does not match.
  EXPECT_FALSE(s.HasEntry("a.tx"));
  EXPECT_FALSE(s.LoadEntry("none"));
  EXPECT_EQ(AsString(s), "alpha");
}

TEST_F(StorageTest, FoldingReachesTrailBytesToo) {
  // 0x83 0x61 and 0x83 0x41 are different characters, but the archive lookup folds every byte.
  auto path = WriteArchive("t.nsr", nsr::BuildArchive({{"\x83\x61.bmp", Bytes("x")}}));
  TStorage s;
  s.Open(path);
  // 0x61 is "a" and 0x41 is "A", so folding turns one name into the other. Two names differing
  // only in such a trail byte would therefore count as equal, and the lookup would reach just the
  // first.
  EXPECT_TRUE(s.HasEntry("\x83\x41.BMP"));
}

TEST_F(StorageTest, StoredBytesArePlainXorTheKeyAndUnusedFieldsAreIgnored) {
  std::vector<uint8_t> plain;
  // Every byte value appears once, so the XOR is checked over its full range.
  for (int i = 0; i < 256; ++i) plain.push_back(static_cast<uint8_t>(i));
  nsr::NsrImage image;
  image.Add("bytes.bin", plain);
  image.Add("b", Bytes("bee"));
  image.Layout();
  // Bytes 4 to 7 hold the entry count and are left alone; the others are spoiled to show that the
  // reader takes no notice of them. The edits must precede Serialize(), which produces the bytes
  // that are tested.
  for (int i : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}) image.header[i] = 0xEE;
  for (auto& r : image.records) r.Reserved = 0xDEADBEEF;
  auto file = image.Serialize();
  const auto& rec = image.records[0];
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(file[rec.DataOffset + i], plain[i] ^ NsrScrambleKey) << i;
  // With a key of 0 the loop above would also pass for data stored unscrambled.
  EXPECT_NE(NsrScrambleKey, 0);

  TStorage s;
  s.Open(WriteArchive("t.nsr", file));
  ASSERT_TRUE(s.LoadEntry("BYTES.BIN"));
  EXPECT_EQ(s.Bytes(), plain);
  ASSERT_TRUE(s.LoadEntry("b"));
  EXPECT_EQ(AsString(s), "bee");
}

// An archive laid out byte by byte from the format, not by the project's own writer: a 16-byte
// header with EntryCount at offset 4 (the other twelve bytes unused), 64-byte records (name length,
// 51 name bytes, DataSize at 52, DataOffset at 56, 4 unused bytes), and each entry's data at its
// own offset, in any order and with gaps, every byte XOR the key.
TEST_F(StorageTest, AnArchiveBuiltByteByByteFromTheFormatReads) {
  std::vector<uint8_t> px(4 * 2 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 0x10;
    // Green runs 0, 4, 8 up to 28, so no two pixels are alike and a swapped row or column would
    // show in the comparison.
    px[i + 1] = static_cast<uint8_t>(i);
    px[i + 2] = 0xC0;
  }
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(platform::EncodeBmp(px.data(), 4, 2, 16, bmp));
  struct Entry {
    std::string name;
    std::vector<uint8_t> data;
    uint32_t offset;
  };
  const std::string sjis = "\x8B\xF3\x82\xAB\x92\x6E.txt";  // "空き地.txt"
  // The offsets follow neither the listing order nor each other closely. The ten bytes of text at
  // 340 end exactly at 350, where the empty entry sits, and the 51-letter name fills its field
  // completely.
  const std::vector<Entry> entries = {
      {"late.bin", Bytes("stored last, listed first"), 900},
      {"pic.bmp", bmp, 400},
      {sjis, Bytes("one\r\ntwo\r\n"), 340},  // the directory ends at 16 + 5 x 64 = 336
      {"empty", {}, 350},
      {std::string(51, 'n'), Bytes("longest name"), 360},
  };
  std::vector<uint8_t> file(1000, 0x5A);  // gaps hold bytes no entry owns
  // Writes the lowest byte first whatever the host's byte order: 900 is 0x384 and is stored as 84
  // 03 00 00.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (size_t i = 0; i < 16; ++i) file[i] = static_cast<uint8_t>(0xF0 + i);  // unused header bytes
  put32(4, static_cast<uint32_t>(entries.size()));
  for (size_t e = 0; e < entries.size(); ++e) {
    const size_t rec = 16 + 64 * e;
    const Entry& en = entries[e];
    file[rec] = static_cast<uint8_t>(en.name.size());
    // The rest of the name field is filled with "Z" instead of zeros, so a reader that looked for
    // a terminator rather than using the length byte would get a wrong name.
    for (size_t k = 0; k < 51; ++k) file[rec + 1 + k] = k < en.name.size() ? static_cast<uint8_t>(en.name[k]) : 'Z';
    put32(rec + 52, static_cast<uint32_t>(en.data.size()));
    put32(rec + 56, en.offset);
    put32(rec + 60, 0xDEADBEEF);
    for (size_t k = 0; k < en.data.size(); ++k) file[en.offset + k] = en.data[k] ^ NsrScrambleKey;
  }
  // The picture's data begins at 400 and must end by 900, where the data of "late.bin" begins.
  ASSERT_LE(400 + bmp.size(), 900u);
  // The same bytes serve under both names, so the picture loader and the text loader each find
  // their entry in their own archive.
  WriteArchive("Graph.nsr", file);
  WriteArchive("Text.nsr", file);
  OpenGameArchives();
  ASSERT_EQ(GraphArchive.Entries.Count(), 5);
  for (const Entry& en : entries) {
    SCOPED_TRACE(en.name);
    ASSERT_TRUE(GraphArchive.LoadEntry(en.name));
    EXPECT_EQ(GraphArchive.Bytes(), en.data);
  }
  EXPECT_TRUE(GraphArchive.HasEntry("LATE.BIN"));
  EXPECT_FALSE(GraphArchive.HasEntry("late.bi"));
  // Through the loaders: a text by its CP932 name, a picture decoded from the archive.
  TStgStringList text;
  ASSERT_TRUE(text.LoadByName(sjis));
  EXPECT_EQ(text.Items, (std::vector<std::string>{"one", "two"}));
  // No archive is assigned here, unlike in a test with its own archives; the bitmap falls back on
  // the opened game archives.
  TStgBitmap pic;
  pic.LoadFromName("PIC.BMP");
  ASSERT_EQ(pic.Width(), 4);
  ASSERT_EQ(pic.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* got = pic.ScanLine(y) + x * 4;
      // The wanted pixel sits at (y * 4 + x) * 4 in the source, for example byte 20 for x = 1, y =
      // 1. Only blue, green and red are compared.
      const uint8_t* want = px.data() + (y * 4 + x) * 4;
      EXPECT_EQ(got[0], want[0]);
      EXPECT_EQ(got[1], want[1]);
      EXPECT_EQ(got[2], want[2]);
    }
}

TEST_F(StorageTest, DamagedArchivesRaiseClearErrorsAndStayEmpty) {
  // Builds a fresh valid image of two entries for each case, which then spoils one thing, so the
  // error can have only that cause.
  auto good = [] {
    nsr::NsrImage image;
    image.Add("one.txt", Bytes("1111"));
    image.Add("two.txt", Bytes("2222"));
    image.Layout();
    return image;
  };
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
    const char* message;
  } cases[] = {
      {"shorter than the header", [] { return Bytes("NSR1\x02"); }, "shorter than its header"},
      {"directory cut short",
       [&] {
         auto b = good().Serialize();
         // Leaves 90 bytes, while two records need the directory to reach 16 + 2 * 64 = 144.
         b.resize(16 + 64 + 10);
         return b;
       },
       "does not fit"},
      {"huge entry count",
       [&] {
         auto img = good();
         uint32_t n = 0xFFFFFFFF;
         // The entry count lies at offset 4 of the header.
         std::memcpy(img.header + 4, &n, 4);
         return img.Serialize();
       },
       "does not fit"},
      {"entry past the end",
       [&] {
         auto img = good();
         // A sum in 32 bits would wrap: with data starting at 144 or later, 0xFFFFFFF0 + 144
         // becomes 128, which looks as if it fits.
         img.records[1].DataSize = 0xFFFFFFF0;  // would be a 4 GiB allocation
         return img.Serialize();
       },
       "entry 1 \"two.txt\" lies past the end"},
      {"offset past the end",
       [&] {
         auto img = good();
         // Here too the end would wrap, 0xFFFFFFFF + 4 giving 3, so the check must not rest on a
         // 32-bit sum.
         img.records[0].DataOffset = 0xFFFFFFFF;
         return img.Serialize();
       },
       "entry 0 \"one.txt\" lies past the end"},
      {"name length 200",
       [&] {
         auto img = good();
         // The name field holds 51 bytes, so a length of 200 would run beyond the record.
         img.records[1].NameLength = 200;
         return img.Serialize();
       },
       "entry 1 has a name length of 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = WriteArchive("bad.nsr", c.make());
    TStorage s;
    try {
      s.Open(path);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("bad.nsr"), std::string::npos) << m;
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
    // In several cases entry 0 is sound and entry 1 is the bad one, yet no entry may remain: a
    // failed open leaves nothing usable behind.
    EXPECT_EQ(s.Entries.Count(), 0);
    EXPECT_FALSE(s.HasEntry("one.txt"));
  }
}

TEST_F(StorageTest, AnArchiveCutAfterOpeningFailsToLoadWithAnError) {
  auto bytes = nsr::BuildArchive({{"a", Bytes("aaaa")}, {"b", Bytes("bbbb")}});
  auto path = WriteArchive("t.nsr", bytes);
  TStorage s;
  s.Open(path);
  // Removes the last two bytes of "bbbb" after the directory was read. Open has already checked
  // the sizes, so LoadEntry has to notice the short read itself.
  fs::resize_file(path, bytes.size() - 2);
  ASSERT_TRUE(s.LoadEntry("a"));
  EXPECT_THROW(s.LoadEntry("b"), EInOutError);
  // The failed load must not disturb the entry loaded before it.
  EXPECT_EQ(AsString(s), "aaaa");
}

TEST_F(StorageTest, GameArchivesOpenOnlyWhenTheirFileExists) {
  // The odd case of the file name is deliberate: the archive is found all the same.
  WriteArchive("graph.NSR", nsr::BuildArchive({{"x.bmp", Bytes("x")}}));
  OpenGameArchives();
  EXPECT_TRUE(GraphArchive.HasEntry("x.bmp"));
  EXPECT_EQ(Graph2Archive.Entries.Count(), 0);
  // An archive that was never opened answers a load with false and raises nothing.
  EXPECT_FALSE(TextArchive.LoadEntry("x.bmp"));
}

// CR LF counts as one break, so "a\r\r\nb" is a lone CR followed by a pair and gives "a", "", "b".
// A break at the end adds no empty line, a zero byte ends the text, and 5C as a trail byte splits
// nothing.
TEST(StringListText, SplitsAtCrLfCrOrLfAndKeepsALastLine) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},           {"a\n\nb\r", {"a", "", "b"}}, {"a\r\n", {"a"}},
      {"", {}},                         {"\r\n", {""}},               {"a\r\r\nb", {"a", "", "b"}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},                     {"\x83\x5C\r\n\x83\x5C", {"\x83\x5C", "\x83\x5C"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    // This line must be gone afterwards, since SetText replaces the list and does not append.
    l.Add("old");
    l.SetText(c.text);
    EXPECT_EQ(l.Items, c.lines) << c.text;
  }
  TStringList l;
  l.Items = {"a", "", "b"};
  // Text() puts CR LF after each line, the last included, so a list does not give back the exact
  // text it was set from when that lacked a final break.
  EXPECT_EQ(l.Text(), "a\r\n\r\nb\r\n");
}

TEST_F(StorageTest, StringListTakesTheFolderFirstThenTheArchiveElseKeepsItsLines) {
  WriteArchive("Text.nsr", nsr::BuildArchive({{"both.txt", Bytes("archive")}, {"arc.txt", Bytes("x\r\ny")}}));
  WriteFile("text/both.txt", "loose\r\nfile\r\n");
  OpenGameArchives();
  TStgStringList l;
  ASSERT_TRUE(l.LoadByName("both.txt"));
  EXPECT_EQ(l.Items, (std::vector<std::string>{"loose", "file"}));
  ASSERT_TRUE(l.LoadByName("ARC.TXT"));
  EXPECT_EQ(l.Items, (std::vector<std::string>{"x", "y"}));
  // The capture starts just before the miss, to show that an absent text is reported by the return
  // value alone and not logged.
  DebugCapture capture;
  EXPECT_FALSE(l.LoadByName("none.txt"));
  EXPECT_EQ(l.Items, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StorageTest, MemoryStreamReportsWhereItFoundTheFile) {
  WriteArchive("Sound.nsr", nsr::BuildArchive({{"SE001.wav", Bytes("archived")}, {"SE002.wav", Bytes("shadowed")}}));
  // The loose file differs in case from the name asked for and still hides the archive's
  // "SE002.wav".
  WriteFile("sound/se002.WAV", "loose");
  OpenGameArchives();
  TStgMemoryStream m(&SoundArchive, "sound\\");
  ASSERT_TRUE(m.LoadByName("SE001.wav"));
  EXPECT_EQ(AsString(m), "archived");
  ASSERT_TRUE(m.LoadByName("SE002.wav"));
  EXPECT_EQ(AsString(m), "loose");
  // A position other than 0 makes it visible that a failed lookup keeps the position as well as
  // the content.
  m.SetPosition(3);
  EXPECT_FALSE(m.LoadByName("SE003.wav"));
  EXPECT_EQ(AsString(m), "loose");
  EXPECT_EQ(m.Position(), 3);
  // The archive's own stream is a copy source only: reloading it does not change ours.
  SoundArchive.LoadEntry("SE001.wav");
  EXPECT_EQ(AsString(m), "loose");
}

TEST_F(StorageTest, LooseLookupIgnoresCaseFindsCp932NamesAndStaysInItsFolder) {
  WriteFile("graph/title.JPG", "t");
  WriteFile(reinterpret_cast<const char*>(u8"graph/ソフト.txt"), "s");  // "ソ" is 83 5C in CP932
  WriteFile("secret.txt", "no");
  fs::path p;
  EXPECT_TRUE(FindLooseFile("graph\\", "Title.jpg", p));
  // The path carries the name as it is on disk, not as it was asked for.
  EXPECT_EQ(p.filename(), "title.JPG");
  // The lookup name is CP932 while the name on disk is UTF-8, so it has to be converted. The 5C
  // inside "ソ" must not be read as a folder separator.
  ASSERT_TRUE(FindLooseFile("graph\\", "ソフト.txt", p));
  EXPECT_EQ(p.filename().string(), reinterpret_cast<const char*>(u8"ソフト.txt"));
  DebugCapture capture;
  // The file does exist one level up, so false here comes from refusing the name, not from a
  // failed search.
  EXPECT_FALSE(FindLooseFile("graph\\", "..\\secret.txt", p));
  EXPECT_TRUE(capture.Contains("refused file name"));
  EXPECT_FALSE(FindLooseFile("graph\\", "", p));
  EXPECT_FALSE(FindLooseFile("graph\\", "none.jpg", p));
}

TEST_F(StorageTest, PackerRefusesNamesTheReaderCannotTellApart) {
  std::string error;
  EXPECT_FALSE(nsr::CheckNames({{"Title.jpg", {}}, {"TITLE.JPG", {}}}, error));
  EXPECT_NE(error.find("same entry"), std::string::npos);
  // Names go up to 51 bytes, the size of the record's name field; 52 is refused and 51 passes.
  EXPECT_FALSE(nsr::CheckNames({{std::string(52, 'a'), {}}}, error));
  EXPECT_TRUE(nsr::CheckNames({{std::string(51, 'a'), {}}, {"b", {}}}, error));

  // "b.txt" is written before "a.txt", yet the archive must list "a.txt" first, so its order does
  // not depend on when files were created.
  WriteFile("in/b.txt", "B");
  WriteFile("in/a.txt", "A");
  WriteFile(reinterpret_cast<const char*>(u8"in/sub/空き地.png"), "P");
  ASSERT_TRUE(nsr::PackFolder(root / "out.nsr", root / "in", error)) << error;
  TStorage s;
  s.Open(root / "out.nsr");
  ASSERT_EQ(s.Entries.Count(), 3);
  // The name field has no terminator to rely on, so the string is built with its length.
  EXPECT_EQ(std::string(s.Entry(0).Name, s.Entry(0).NameLength), "a.txt");
  EXPECT_EQ(std::string(s.Entry(1).Name, s.Entry(1).NameLength), "b.txt");
  // A file in a subfolder is stored under its relative path, with a backslash and in CP932.
  ASSERT_TRUE(s.LoadEntry("sub\\空き地.png"));
  EXPECT_EQ(AsString(s), "P");
}

}  // namespace
