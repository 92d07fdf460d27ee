// The save file's names, header summary, version test, old camp rows and the header scan: what
// needs no world.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "slg/master_data.h"
#include "slg/save_file.h"
#include "tests/frame/work_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(SaveNames, NumbersPadToThreeDigitsInTheSaveFolder) {
  EXPECT_EQ(SaveFileName(0), "Save\\Vortan000.sav");
  EXPECT_EQ(SaveFileName(42), "Save\\Vortan042.sav");
  EXPECT_EQ(SaveFileName(999), "Save\\Vortan999.sav");
  EXPECT_EQ(SaveThumbnailName("Save\\Vortan042.sav"), "Save\\Vortan042.jpg");
  for (const char* ok : {"Save\\Vortan000.sav", "save/VORTAN999.SAV"}) EXPECT_TRUE(IsSaveFileName(ok)) << ok;
  for (const char* bad : {"Save\\Vortan00.sav", "Save\\Vortan0000.sav", "Save\\..\\x.sav", "..\\Vortan000.sav",
                          "Save\\VortanABC.sav", "Save\\config.sav", "Save\\Vortan000.jpg", "/etc/Vortan000.sav"}) {
    EXPECT_FALSE(IsSaveFileName(bad)) << bad;
  }
}

struct SummaryCase {
  const char* name;
  std::string camp;
  int32_t turn, cue;
  std::string hex;  // the expected CP932 bytes
};

// "　" is 81 40; "年" 94 4E, "月" 8C 8E, "上旬" 8F E3 8F 7B, "下旬" 89 BA 8F 7B, "軍備" 8C 52 94 F5,
// "作戦" 8D EC 90 ED.
const SummaryCase SummaryCases[] = {
    // "ドイツ" is 83 68 83 43 83 63; with "　　" cut at 10 bytes.
    {"TurnZeroPrepare", "ドイツ", 0, 1,
     "83 68 83 43 83 63 81 40 81 40 2C 31 39 33 39 94 4E 20 38 8C 8E 89 BA 8F 7B 81 40 81 40 2C 8C 52 94 F5"},
    // "イギリス" is 8 bytes: one ideographic space fits.
    {"TurnNineCommand", "イギリス", 9, 3,
     "83 43 83 4D 83 8A 83 58 81 40 2C 31 39 34 30 94 4E 20 31 8C 8E 8F E3 8F 7B 81 40 81 40 2C 8D EC 90 ED"},
    // Another cue: 17 blanks, the whole cut to 36 bytes.
    {"TurnOneFaction", "ソ連", 1, 4,
     "83 5C 98 41 81 40 81 40 2C 31 39 33 39 94 4E 20 39 8C 8E 8F E3 8F 7B 81 40 81 40 2C 20 20 20 20 20 20 20 20"},
    // Nine ASCII bytes cut the first ideographic space in half: its lone lead byte stays.
    {"NineByteNameLeavesALoneLeadByte", "Abcdefghi", 0, 1,
     "41 62 63 64 65 66 67 68 69 81 2C 31 39 33 39 94 4E 20 38 8C 8E 89 BA 8F 7B 81 40 81 40 2C 8C 52 94 F5"},
    // Turn 7 is December 1939, first half: the month takes both places.
    {"TwoDigitMonth", "ドイツ", 7, 3,
     "83 68 83 43 83 63 81 40 81 40 2C 31 39 33 39 94 4E 31 32 8C 8E 8F E3 8F 7B 81 40 81 40 2C 8D EC 90 ED"},
};

class SummaryTable : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTable, GivesTheHeaderBytes) {
  const SummaryCase& c = GetParam();
  const std::string s = BuildSummary(c.camp, c.turn, c.cue);
  EXPECT_EQ(Hex(s), c.hex);
  EXPECT_LE(s.size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryTable, ::testing::ValuesIn(SummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveSummary, ADamagedNegativeTurnStillNamesAHalfMonth) {
  // -17 + 15 = -2: December 1938, first half, never an index outside the two names.
  EXPECT_EQ(Hex(BuildSummary("X", -17, 1)).substr(0, 2), "58");
  const std::string s = BuildSummary("X", -16, 1);
  EXPECT_NE(s.find("1938"), std::string::npos);
  EXPECT_NE(s.find("下旬"), std::string::npos);
}

TEST(SaveSummary, FieldsSplitAtEveryCommaByte) {
  // A lone lead byte (81) right before a comma: a character-wise search would take "81 2C" as one
  // character and merge the camp with the date.
  const std::string cut = BuildSummary("Abcdefghi", 0, 1);
  EXPECT_EQ(SaveSummaryField(cut, 0), "Abcdefghi\x81");
  EXPECT_EQ(SaveSummaryField(cut, 1), "1939年 8月下旬　　");  // ideographic blanks are kept
  EXPECT_EQ(SaveSummaryField(cut, 2), "軍備");
  // Blanks trimmed: another phase shows no word; a missing field is empty.
  EXPECT_EQ(SaveSummaryField(BuildSummary("ソ連", 1, 4), 2), "");
  EXPECT_EQ(SaveSummaryField("abc", 1), "");
}

TEST(SaveSummary, SavingTimeIsZeroPadded) {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  EXPECT_EQ(FormatSavedAt(t), "2025/01/02 03:04:05");
}

TEST(SaveLayout, BlocksLieWhereTheFileFormatPutsThem) {
  using namespace save_layout;
  EXPECT_EQ(StateOffset, 136u);
  EXPECT_EQ(SceneOffset, 1416u);
  EXPECT_EQ(VarsOffset, 1464u);
  EXPECT_EQ(AreaOffset, 6664u);
  EXPECT_EQ(CampOffset, 119064u);
  EXPECT_EQ(ArmsOffset(SaveFormatCurrent), 305464u);
  EXPECT_EQ(ArmsOffset(SaveFormatOld), 305464u - 79200u);
  EXPECT_EQ(RecordsOffset(SaveFormatCurrent), 457464u);
  // The version byte is the first name byte of arms row 231.
  EXPECT_EQ(ArmsOffset(SaveFormatCurrent) + 231 * sizeof(ArmInfo) + offsetof(ArmInfo, Name) + 1, SaveVersionOffset);
}

class SaveFolderTest : public ::testing::Test {
 protected:
  // A save of the given bytes; its modification time set to seconds when given.
  void WriteSave(int n, const std::vector<uint8_t>& bytes, time_t seconds = 0) {
    const fs::path p = fs::path("Save") / ("Vortan" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + ".sav");
    WorkFolder::Write(p, bytes);
    if (seconds) {
      struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
      utimensat(AT_FDCWD, p.c_str(), times, 0);
    }
  }
  static std::vector<uint8_t> Header(const std::string& summary, const std::string& savedAt) {
    TSaveHeader h{};
    h.Summary.Assign(summary);
    h.SavedAt.Assign(savedAt);
    h.Constant1 = 2;
    h.Constant2 = 1;
    h.Format = SaveFormatCurrent;
    std::vector<uint8_t> out(sizeof(h));
    std::memcpy(out.data(), &h, sizeof(h));
    return out;
  }
  WorkFolder folder;
};

TEST_F(SaveFolderTest, VersionTestReadsByte445917) {
  struct Case {
    const char* what;
    size_t size;
    uint8_t byte;
    bool current;
  };
  const Case cases[] = {
      {"one byte short", SaveVersionOffset, 0x97, false},
      {"just long enough", SaveVersionOffset + 1, 0x97, true},
      {"another byte", SaveVersionOffset + 1, 0x96, false},
      {"a whole file", SaveFixedSize + 536 * 3, 0x97, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.size, 0);
    if (c.size > SaveVersionOffset) bytes[SaveVersionOffset] = c.byte;
    WriteSave(1, bytes);
    EXPECT_EQ(IsCurrentData(SaveFileName(1)), c.current) << c.what;
  }
  EXPECT_FALSE(IsCurrentData(SaveFileName(2))) << "a missing file";
}

TEST_F(SaveFolderTest, ScanListsNewestFirstWithClampedHeaders) {
  WriteSave(0, Header("A,B,C", "t"), 1000000);
  WriteSave(2, Header("D,E,F", "t+10"), 1000010);
  WriteSave(5, Header("G,H,I", "t+5"), 1000005);
  // A 10-byte file lists with what it holds; a length byte of 200 is cut to the field's 36 bytes.
  WriteSave(4, std::vector<uint8_t>(10, 'x'), 999000);
  std::vector<uint8_t> wild = Header("", "");
  wild[0] = 200;
  std::memset(wild.data() + 1, 'w', 36);
  wild[37] = 250;
  WriteSave(7, wild, 998000);

  // Left-over temporary files and other names are not saves; the case of a name does not matter.
  WorkFolder::Write("Save/Vortan001.sav.Ab12Cd", Header("X,Y,Z", ""));
  WorkFolder::Write("Save/Vortan01.sav", Header("X,Y,Z", ""));
  WorkFolder::Write("Save/VortanABC.sav", Header("X,Y,Z", ""));
  WorkFolder::Write("Save/Vortan1000.sav", Header("X,Y,Z", ""));
  WorkFolder::Write("Save/VORTAN009.SAV", Header("J,K,L", ""));
  struct timespec times[2] = {{900000, 0}, {900000, 0}};
  utimensat(AT_FDCWD, "Save/VORTAN009.SAV", times, 0);

  const std::vector<TSaveSummary> list = ScanSaveFiles();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5].Number, 9);
  EXPECT_EQ(list[5].Summary, "J,K,L");
  EXPECT_EQ(list[0].Number, 2);
  EXPECT_EQ(list[1].Number, 5);
  EXPECT_EQ(list[2].Number, 0);
  EXPECT_EQ(list[3].Number, 4);
  EXPECT_EQ(list[4].Number, 7);
  EXPECT_EQ(list[0].FileName, "Save\\Vortan002.sav");
  EXPECT_EQ(list[0].Summary, "D,E,F");
  EXPECT_EQ(list[0].SavedAt, "t+10");
  // Its header reads as the 10 bytes and zeros after them.
  EXPECT_EQ(list[3].Summary, std::string(9, 'x') + std::string(27, '\0'));
  EXPECT_EQ(list[4].Summary, std::string(36, 'w'));
  EXPECT_EQ(list[4].SavedAt.size(), 32u);
}

TEST_F(SaveFolderTest, FirstFreeNumberFillsTheGaps) {
  EXPECT_EQ(FirstFreeSaveNumber(), 0);
  WriteSave(0, Header("", ""));
  WriteSave(2, Header("", ""));
  EXPECT_EQ(FirstFreeSaveNumber(), 1);
  for (int n = 0; n < SaveNumberCount; ++n) WriteSave(n, {});
  EXPECT_EQ(FirstFreeSaveNumber(), -1);
}

TEST_F(SaveFolderTest, DeleteRemovesTheSaveAndItsThumbnail) {
  WriteSave(3, Header("", ""));
  WorkFolder::Write("Save/Vortan003.jpg", std::string("jpg"));
  WriteSave(4, Header("", ""));
  EXPECT_TRUE(DeleteSaveFile(SaveFileName(3)));
  EXPECT_FALSE(fs::exists("Save/Vortan003.sav"));
  EXPECT_FALSE(fs::exists("Save/Vortan003.jpg"));
  // No thumbnail: still deleted.
  EXPECT_TRUE(DeleteSaveFile(SaveFileName(4)));
  EXPECT_FALSE(DeleteSaveFile(SaveFileName(4))) << "already gone";
  WorkFolder::Write("Save/config.sav", std::string("keep"));
  EXPECT_FALSE(DeleteSaveFile("Save\\config.sav")) << "only saves are deleted";
  EXPECT_TRUE(fs::exists("Save/config.sav"));
}

TEST(OldCampRows, EveryFieldMovesToItsNewOffset) {
  // A distinct marker at each mapped offset of the 2144-byte row.
  std::vector<uint8_t> old(SaveOldCampRowSize, 0);
  auto put32 = [&](size_t at, int32_t v) { std::memcpy(old.data() + at, &v, 4); };
  put32(0, 7);
  old[4] = 3;
  std::memcpy(old.data() + 5, "Abc", 3);
  for (int i = 0; i < 6; ++i) put32(40 + 4 * i, 100 + i);
  for (int i = 0; i < 3; ++i) put32(64 + 4 * i, 200 + i);
  put32(76, 0x123456);
  put32(80, 9);
  put32(84, 10);
  for (int p = 0; p < 53; ++p) {
    old[88 + 33 * p] = 2;
    old[88 + 33 * p + 1] = static_cast<uint8_t>('a' + p % 26);
    old[88 + 33 * p + 2] = static_cast<uint8_t>(p);
  }
  old[1837] = 4;
  std::memcpy(old.data() + 1838, "Cap1", 4);
  for (int i = 0; i < 50; ++i) put32(1872 + 4 * i, 1000 + i);
  old[2072] = 0x5A;
  put32(2076, 4242);
  for (int i = 0; i < 16; ++i) put32(2080 + 4 * i, 3000 + i);

  CampInfo row{};
  for (int p = 53; p < 101; ++p) row.Products[p].Assign("keep");
  ConvertOldCampRow(old.data(), row);
  EXPECT_EQ(row.Index, 7);
  EXPECT_EQ(row.Name.Str(), "Abc");
  EXPECT_EQ(row.Status, 100);
  EXPECT_EQ(row.TargetPercent, 105);
  EXPECT_EQ(row.IncomeRatio[2], 202);
  EXPECT_EQ(row.Color, 0x123456);
  EXPECT_EQ(row.AllianceMask, 9);
  EXPECT_EQ(row.NonAggressionMask, 10);
  for (int p = 0; p < 53; ++p) {
    ASSERT_EQ(row.Products[p].Size(), 2u) << p;
    EXPECT_EQ(static_cast<uint8_t>(row.Products[p].Data[1]), p) << p;
  }
  for (int p = 53; p < 101; ++p) EXPECT_EQ(row.Products[p].Str(), "keep") << p;
  EXPECT_EQ(row.CapitalName.Str(), "Cap1");
  EXPECT_EQ(row.Attitude[0], 1000);
  EXPECT_EQ(row.Attitude[49], 1049);
  EXPECT_EQ(row.PlannerFlag, 0x5A);
  EXPECT_EQ(row.PlannerValue, 4242);
  EXPECT_EQ(row.Reserved3664[0], 3000);
  EXPECT_EQ(row.Reserved3664[15], 3015);
}

}  // namespace
