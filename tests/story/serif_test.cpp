// The dialogue table's rows, the number search, the backlog and the data-name check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/backlog.h"
#include "story/data_name.h"
#include "story/serif.h"

namespace {

struct RowCase {
  const char* row;
  int32_t number;
  const char* change;
  const char* voice;
  const char* option;
  const char* text;
};

TEST(SerifRow, SplitsFiveColumns) {
  const RowCase cases[] = {
      {"100\t1:1001\tv001\t\tこんにちは", 100, "1:1001", "v001", "", "こんにちは"},
      // Everything after the fourth tab is text, tabs included.
      {"7\t\t\t@SS_x\ta\tb", 7, "", "", "@SS_x", "a\tb"},
      // No tab: the whole row is column 1, which then counts as 0.
      {"100", 0, "", "", "", ""},
      {"abc\t2:5", 0, "2:5", "", "", ""},
      {"-1\t\t\t\t終わり", -1, "", "", "", "終わり"},
      {"", 0, "", "", "", ""},
      {"12\t3:2001\tvoice", 12, "3:2001", "voice", "", ""},
      // A trail byte equal to a tab cannot occur; "ソ" (0x83 0x5C) keeps its backslash trail.
      {"5\t\t\t\tソ\\", 5, "", "", "", "ソ\\"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.row);
    TSerifRow r = SplitSerifRow(c.row);
    EXPECT_EQ(r.Number, c.number);
    EXPECT_EQ(r.Change, c.change);
    EXPECT_EQ(r.Voice, c.voice);
    EXPECT_EQ(r.Option, c.option);
    EXPECT_EQ(r.Text, c.text);
    EXPECT_EQ(SerifRowNumber(c.row), c.number);
  }
}

TEST(SerifRow, PictureChange) {
  struct {
    const char* column;
    bool present;
    int slot;
    int32_t picture;
  } cases[] = {
      {"1:1001", true, 1, 1001},   {"3:2001", true, 3, 2001},  {"*2:1002", true, 2, 1002},
      {"0:0", false, 0, 0},        {"", false, 0, 0},          {"abc", false, 0, 0},
      {"x:y", false, 0, 0},        {"4:1001", false, 0, 0},    {"0:1001", false, 0, 0},
      {"-1:5", false, 0, 0},       {"2:0", true, 2, 0},        {"1:-5", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    TPictureChange ch = ParsePictureChange(c.column);
    EXPECT_EQ(ch.Present, c.present);
    if (c.present) {
      EXPECT_EQ(ch.Slot, c.slot);
      EXPECT_EQ(ch.Picture, c.picture);
    }
  }
}

TEST(SerifRow, ScreenshotOption) {
  std::string name;
  EXPECT_FALSE(SerifScreenshotName("", name));
  EXPECT_FALSE(SerifScreenshotName("@S", name));
  ASSERT_TRUE(SerifScreenshotName("@SS_demo01", name));
  EXPECT_EQ(name, "demo01");
  ASSERT_TRUE(SerifScreenshotName("@SS", name));
  EXPECT_EQ(name, "");
}

TEST(SerifTable, NumberSearchAndPages) {
  TStringList lines;
  for (const char* row : {"1\t\t\t\ta", "7\t\t\t\tp1", "7\t\t\t\tp2", "7\t\t\t\tp3", "8\t\t\t\tb", "-1\t\t\t\tend", "9\t\t\t\tlate"})
    lines.Add(row);
  std::vector<int32_t> numbers;
  FillSerifNumbers(lines, numbers);
  ASSERT_EQ(numbers.size(), 7u);
  EXPECT_EQ(FindSerifRow(numbers, 7), 1);
  EXPECT_EQ(FindSerifRow(numbers, 8), 4);
  // A number that does not occur before the -1 row selects that row, even when it occurs later.
  EXPECT_EQ(FindSerifRow(numbers, 9), 5);
  EXPECT_TRUE(SerifNextRowSameMessage(numbers, 1));
  EXPECT_TRUE(SerifNextRowSameMessage(numbers, 2));
  EXPECT_FALSE(SerifNextRowSameMessage(numbers, 3));
  // The last row's next row counts as different.
  EXPECT_FALSE(SerifNextRowSameMessage(numbers, 6));
  EXPECT_FALSE(SerifNextRowSameMessage(numbers, 99));

  TStringList noEnd;
  noEnd.Add("1\t\t\t\ta");
  FillSerifNumbers(noEnd, numbers);
  EXPECT_EQ(FindSerifRow(numbers, 2), -1);  // passes the table's end
}

TEST(SerifTable, RowLimit) {
  TStringList lines;
  for (int i = 0; i < SerifRowLimit + 10; ++i) lines.Add("3\t\t\t\tx");
  lines.Add("4\t\t\t\ty");
  std::vector<int32_t> numbers;
  FillSerifNumbers(lines, numbers);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(SerifRowLimit));
  EXPECT_EQ(FindSerifRow(numbers, 4), -1);
  EXPECT_FALSE(SerifNextRowSameMessage(numbers, SerifRowLimit - 1));
}

TEST(Backlog, Keeps251AndMovesPosWithTheDrop) {
  TBacklog b;
  EXPECT_FALSE(b.Back());  // nothing to go back to
  for (int i = 0; i < 252; ++i) {
    b.Add("row" + std::to_string(i));
    b.Pos = b.Count;  // the click after each message
  }
  EXPECT_EQ(b.Count, 251);
  EXPECT_EQ(b.Lines.Count(), 251);
  EXPECT_EQ(b.Pos, 251);
  EXPECT_EQ(b.Lines[0], "row1");
  EXPECT_EQ(b.Lines[250], "row251");
  // While the newest message waits, Pos is one behind; a drop moves it with the entries.
  b.Add("row252");
  EXPECT_EQ(b.Count, 251);
  EXPECT_EQ(b.Pos, 250);
  EXPECT_EQ(b.Entry(), "row252");
  ASSERT_TRUE(b.Back());
  EXPECT_EQ(b.Entry(), "row251");
  b.Leave();
  EXPECT_EQ(b.Pos, b.Count);
  EXPECT_EQ(b.Entry(), "");  // outside the backlog: no entry
}

TEST(DataName, Check) {
  struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"demo01", true},
      {"A_b-9", true},
      {"戦闘", true},
      {"ソ", true},  // a backslash trail byte inside a whole character
      {"", false},
      {"..", false},
      {"a/b", false},
      {"a\\b", false},
      {"a b", false},
      {"a.jpg", false},
      {"\x83", false},        // lead byte cut from its trail
      {"\x83\x20", false},    // not a trail byte
      {"\xA0", false},        // not a letter
      {"\xB1", false},        // half-width katakana is not taken
      {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeDataName(c.name), c.ok);
  }
}

}  // namespace
