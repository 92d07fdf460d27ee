#include <gtest/gtest.h>

#include <vector>

#include "frame/helpers.h"
#include "frame/list_random.h"

namespace {

std::vector<std::string> Split(std::string_view text, char delimiter = ',') {
  TStringList list;
  const int n = SplitDelimited(text, delimiter, list);
  EXPECT_EQ(n, list.Count()) << text;
  return list.Items;
}

using Fields = std::vector<std::string>;

}  // namespace

TEST(SplitDelimited, FieldRuleOfTheDataFiles) {
  struct Case {
    std::string text;
    Fields fields;
  };
  const Case cases[] = {
      {"a,b,,d", {"a", "b", "", "d"}},
      {"a,b,", {"a", "b", ""}},
      {"a b,c", {"a", "b", "c"}},
      {"\"a b\",c", {"a b", "c"}},
      {"a, ,b", {"a", "", "b"}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      {"  \t a ,\tb  ", {"a", "b"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"open, to the end", {"open, to the end"}},
      {"a\"b,c", {"a\"b", "c"}},
      {",", {"", ""}},
      {",a", {"", "a"}},
      // A byte 0 ends the text, as it ended the original's scan.
      {std::string("a,b\0,c", 6), {"a", "b"}},
      // "ソ" (83 5C) and "ダ" (83 5F) next to commas; "、" is 81 41 and its trail byte is no delimiter.
      {"ソ,ダ_,x\x81\x41y", {"ソ", "ダ_", "x\x81\x41y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.fields) << c.text;
  // A lead byte takes the next byte with it, so its trail is never the delimiter ("A" = 0x41).
  EXPECT_EQ(Split("\x81\x41" "Ab", 'A'), (Fields{"\x81\x41", "b"}));
  // A lone lead byte at the end stays in its field.
  EXPECT_EQ(Split("a,\x83"), (Fields{"a", "\x83"}));
}

TEST(SplitDelimited, EmptyTextOrNulDelimiterLeavesTheListAlone) {
  for (const auto& [text, delimiter] : {std::pair<std::string, char>{"", ','}, {"a,b", '\0'}}) {
    TStringList list;
    list.Add("kept");
    EXPECT_EQ(SplitDelimited(text, delimiter, list), 0);
    EXPECT_EQ(list.Items, Fields{"kept"});
  }
  TStringList list;
  list.Add("old");
  EXPECT_EQ(SplitDelimited(std::string("\0a", 2), ',', list), 0);
  EXPECT_TRUE(list.Empty());
}

TEST(NthField, WorkedCases) {
  struct Case {
    const char* separator;
    const char* text;
    int index;
    const char* field;
  };
  const Case cases[] = {
      {" ", "  one   two  three  ", 0, "one"},
      {" ", "  one   two  three  ", 1, "two"},
      {" ", "  one   two  three  ", 2, "three"},
      {" ", "  one   two  three  ", 5, "three"},
      {",", "camp , date , phase , time", 0, "camp "},
      {",", "camp , date , phase , time", 3, " time"},
      {",", "  single\r\n", 0, "single"},
      {",", "  single\r\n", 4, "single"},
      {",", "", 0, ""},
      // The rest continues after the separator's first byte.
      {"::", "a::b::c", 1, ":b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NthField(c.separator, c.text, c.index), c.field) << c.text << " #" << c.index;
  }
  // A trail byte that looks like the separator is not one: "ソ" is 83 5C.
  EXPECT_EQ(NthField("\\", "ソ\\x", 0), "ソ");
}

TEST(UnescapeName, ReplacesOnlySingleByteCharacters) {
  EXPECT_EQ(UnescapeName("Ju_87%B"), "Ju 87/B");
  EXPECT_EQ(UnescapeName("ダ_X"), "ダ X");
  EXPECT_EQ(UnescapeName("ダ_X").substr(0, 2), "\x83\x5f");
  EXPECT_EQ(UnescapeName("点神%"), "点神/");
  EXPECT_EQ(UnescapeName(""), "");
}

TEST(Rects, EdgesAndIntersections) {
  const TRect r = Rect(10, 20, 30, 40);
  EXPECT_TRUE(PointInRect(Point(10, 20), r));
  EXPECT_TRUE(PointInRect(Point(30, 40), r));
  EXPECT_FALSE(PointInRect(Point(31, 40), r));
  EXPECT_FALSE(PointInRect(Point(10, 19), r));

  TRect a = Rect(0, 0, 20, 20);
  EXPECT_TRUE(IntersectRects(a, Rect(10, 5, 40, 15)));
  EXPECT_EQ(a.Left, 10);
  EXPECT_EQ(a.Top, 5);
  EXPECT_EQ(a.Right, 20);
  EXPECT_EQ(a.Bottom, 15);
  TRect touching = Rect(0, 0, 10, 10);
  EXPECT_FALSE(IntersectRects(touching, Rect(10, 0, 20, 10)));
  EXPECT_EQ(touching.Left, 10);
  EXPECT_EQ(touching.Right, 10);

  int x = 1, y = 2;
  ExchangeInts(x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(IntMax(-3, 2), 2);
  EXPECT_EQ(IntMin(-3, 2), -3);
}

TEST(TListRandom, PicksOverTheRunningTotals) {
  int next = 0;
  std::vector<int> asked;
  TListRandom chooser([&](int n) {
    asked.push_back(n);
    return next;
  });
  chooser.Add(7, 1);
  chooser.Add(9, 3);
  EXPECT_EQ(chooser.Cumulative, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(chooser.Values, (std::vector<int>{0, 7, 9}));
  const int expected[] = {7, 9, 9, 9};
  for (int r = 0; r < 4; ++r) {
    next = r;
    EXPECT_EQ(chooser.Pick(), expected[r]) << r;
  }
  EXPECT_EQ(asked, (std::vector<int>{4, 4, 4, 4}));
  // A source that breaks its range gives the default, never an index outside the lists.
  next = 4;
  EXPECT_EQ(chooser.Pick(), -1);
}

TEST(TListRandom, Edges) {
  int calls = 0;
  auto source = [&](int n) {
    ++calls;
    return n - 1;
  };
  TListRandom empty(source);
  EXPECT_EQ(empty.Pick(), 0);

  TListRandom zero(source);
  zero.Add(7, 0);
  EXPECT_EQ(zero.Pick(), -1);
  EXPECT_EQ(calls, 0);  // no weight: r is 0 without asking

  for (int r = 0; r < 2; ++r) {
    TListRandom c([r](int) { return r; });
    c.Add(5, 0);
    c.Add(6, 2);
    EXPECT_EQ(c.Pick(), 6);
  }

  TListRandom negative([](int n) { return n - 1; });
  negative.Add(1, -5);
  negative.Add(2, 3);
  EXPECT_EQ(negative.Cumulative, (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(negative.Pick(), 2);

  TListRandom huge([](int n) { return n - 1; });
  huge.Add(1, INT_MAX);
  huge.Add(2, INT_MAX);
  EXPECT_EQ(huge.Cumulative.back(), INT_MAX);
  EXPECT_EQ(huge.Pick(), 1);
}

TEST(TListRandom, ProcessGeneratorGivesTheWeights) {
  TListRandom chooser;
  chooser.Add(7, 1);
  chooser.Add(9, 3);
  int sevens = 0;
  for (int i = 0; i < 4000; ++i) sevens += chooser.Pick() == 7;
  EXPECT_GT(sevens, 800);
  EXPECT_LT(sevens, 1200);
}

TEST(WrappedLine, PiecesOfTenBytesAndNothingPastTheEnd) {
  EXPECT_EQ(WrappedLine("Ju_87%B", 0), "Ju 87/B   ");
  EXPECT_EQ(WrappedLine("Ju_87%B", 1), "       ");
  EXPECT_EQ(WrappedLine("Ju_87%B", 2), "");
  // An empty name is one piece of blanks; piece 1 does not exist.
  EXPECT_EQ(WrappedLine("", 0), std::string(10, ' '));
  EXPECT_EQ(WrappedLine("", 1), "");
  EXPECT_EQ(WrappedLine("x", -1), "");
  // A double-byte character is never cut: "ダ" five times fills a piece exactly.
  EXPECT_EQ(WrappedLine("ダダダダダダ", 0), "ダダダダダ");
  EXPECT_EQ(WrappedLine("ダダダダダダ", 1), "ダ        ");
}
