// The chart rules without the screen: column texts, the damage words, the header columns and their
// sorts (stable on ties), scrolling and the slider, the unit list against ended units, and the map
// scroll of a row click and of the close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slg/charts.h"
#include "slg/world.h"
#include "tests/slg/world_fixture.h"

namespace {

std::string CellAt(const std::vector<charts::TCell>& cells, int x) {
  for (const auto& c : cells) {
    if (c.X == x) return c.Text;
  }
  ADD_FAILURE() << "no cell at " << x;
  return {};
}

ArmInfo Arms(int index, std::string_view name = "a") {
  ArmInfo a{};
  a.Index = index;
  a.Name.Set(name);
  a.Nation.Set("ドイツ");
  return a;
}

TEST(ChartsTest, ArmsColumnTable) {
  struct TCase {
    int32_t devState;
    const char* nation;
    const char* want;
  };
  const TCase cases[] = {
      {0, "ドイツ", "  3000"}, {1, "ドイツ", "開発済"}, {2, "ドイツ", "  5ﾀｰﾝ"}, {2, "イギリス", "開発中"}, {3, "ドイツ", ""}, {-1, "ドイツ", ""},
  };
  for (const TCase& c : cases) {
    ArmInfo a = Arms(7, "Me_109");
    a.DevState = c.devState;
    a.DevCost = 3000;
    a.DevTurnsLeft = 5;
    a.Nation.Set(c.nation);
    EXPECT_EQ(CellAt(charts::ArmsRowCells(a, "ドイツ"), 288), c.want) << c.devState << " " << c.nation;
  }
  ArmInfo a = Arms(7, "Me_109");
  a.ArmType = 99;  // from a damaged save: no name rather than a read past the table
  a.Domain = DomainSea;
  a.MaxStrength = 40;
  a.Move = 4;
  a.Attack[1] = 12;
  const auto cells = charts::ArmsRowCells(a, "ドイツ");
  EXPECT_EQ(CellAt(cells, 4), "007");
  EXPECT_EQ(CellAt(cells, 48), "");
  EXPECT_EQ(CellAt(cells, 100), "Me 109");
  EXPECT_EQ(CellAt(cells, 472), " 4");
  EXPECT_EQ(CellAt(cells, 600), " 12");
  EXPECT_EQ(CellAt(cells, 728), "  1");
  a.Domain = DomainLand;
  EXPECT_EQ(CellAt(charts::ArmsRowCells(a, "ドイツ"), 728), " 40");
}

TEST(ChartsTest, DamageTable) {
  struct TCase {
    int32_t strength, maxStrength;
    const char* want;
  };
  const TCase cases[] = {
      {100, 100, " "}, {91, 100, " "}, {90, 100, "小破"}, {61, 100, "小破"}, {60, 100, "中破"}, {31, 100, "中破"},
      {30, 100, "大破"}, {1, 100, "大破"}, {0, 100, "大破"}, {5, 0, "大破"},  // no maximum: 0 percent
      {130, 100, " "}, {INT32_MAX, 1, " "}, {-100, 100, "撃沈"},              // clamped to the table
  };
  for (const TCase& c : cases) EXPECT_STREQ(DamageNames[charts::DamageIndex(c.strength, c.maxStrength)], c.want) << c.strength << "/" << c.maxStrength;
}

TEST(ChartsTest, HeaderColumns) {
  struct TCase {
    int x;
    int firstIndexAfterSort;  // of rows 0 (index 2, name "b", move 1, land 9) and 1 (index 1, "a", 3, 5)
  };
  ArmInfo r0 = Arms(2, "b"), r1 = Arms(1, "a");
  r0.Move = 1;
  r1.Move = 3;
  r0.Attack[1] = 9;
  r1.Attack[1] = 5;
  const TCase cases[] = {
      {1, 1},    // index ascending
      {43, 1},   // still the index column
      {44, 1},   // a boundary: the default only
      {45, 1},   // arm type: equal, so the index order stays
      {150, 1},  // name ascending
      {480, 1},  // move descending
      {600, 2},  // attack against land descending
      {724, 1},  // a boundary
      {774, 1},  // a boundary
      {790, 1},  // beyond the last column
  };
  for (const TCase& c : cases) {
    std::vector<ArmInfo*> list = {&r0, &r1};
    charts::SortArms(list, c.x);
    EXPECT_EQ(list[0]->Index, c.firstIndexAfterSort) << c.x;
  }
  EXPECT_EQ(charts::ArmsColumnCompare(44), nullptr);
  EXPECT_EQ(charts::ArmsColumnCompare(790), nullptr);
  EXPECT_NE(charts::ArmsColumnCompare(773), nullptr);
  EXPECT_NE(charts::ButaiColumnCompare(79), nullptr);
  EXPECT_EQ(charts::ButaiColumnCompare(80), nullptr);
  EXPECT_NE(charts::ButaiColumnCompare(81), nullptr);
  EXPECT_NE(charts::ButaiColumnCompare(519), nullptr);
  EXPECT_EQ(charts::ButaiColumnCompare(520), nullptr);
}

TEST(ChartsTest, ComparersAreThreeWayWithoutOverflowAndSortsAreStable) {
  EXPECT_LT(charts::CompareBytes("\x82\xa0", "\x83\x41"), 0);  // bytes of 0x80 and up are unsigned
  EXPECT_GT(charts::CompareBytes("\x82", "A"), 0);
  EXPECT_LT(charts::CompareBytes("ab", "abc"), 0);  // a prefix first
  EXPECT_EQ(charts::CompareBytes("ab", "ab"), 0);
  ArmInfo lo = Arms(1), hi = Arms(2);
  lo.DevCost = INT32_MIN;
  hi.DevCost = INT32_MAX;
  EXPECT_LT(charts::ArmsColumnCompare(300)(&lo, &hi), 0);  // first minus second would overflow
  EXPECT_GT(charts::ArmsColumnCompare(300)(&hi, &lo), 0);
  lo.Defence = INT32_MIN;
  hi.Defence = INT32_MAX;
  EXPECT_LT(charts::ArmsColumnCompare(510)(&hi, &lo), 0);  // descending: the highest first
  // Equal keys keep the default order, whatever the list's order before.
  std::vector<ArmInfo> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(Arms(19 - i));
    rows.back().ArmType = i % 3;
  }
  std::vector<ArmInfo*> list;
  for (auto& r : rows) list.push_back(&r);
  charts::SortArms(list, 60);
  for (size_t i = 1; i < list.size(); ++i) {
    ASSERT_LE(list[i - 1]->ArmType, list[i]->ArmType);
    if (list[i - 1]->ArmType == list[i]->ArmType) {
      EXPECT_LT(list[i - 1]->Index, list[i]->Index);
    }
  }
}

TEST(ChartsTest, ScrollingAndSlider) {
  // Eight rows or fewer never move and the slider stays at the top.
  EXPECT_EQ(charts::ScrollDown(0, 5), 0);
  EXPECT_EQ(charts::ScrollDown(0, 8), 0);
  EXPECT_EQ(charts::SliderY(0, 5, 100, 200), 100);
  EXPECT_EQ(charts::ScrollUp(0), 0);
  // Twenty rows: down stops at 12 (the eighth row shows the last entry).
  int top = 0;
  for (int i = 0; i < 30; ++i) top = charts::ScrollDown(top, 20);
  EXPECT_EQ(top, 12);
  EXPECT_EQ(charts::ScrollUp(top), 11);
  EXPECT_EQ(charts::ScrollDown(INT32_MAX, 20), INT32_MAX);  // no overflow past the list's end
  EXPECT_EQ(charts::ScrollUp(INT32_MIN), 0);
  struct TCase {
    int top, n, sliderTop, sliderBottom, want;
  };
  const TCase cases[] = {
      {0, 20, 100, 200, 100}, {12, 20, 100, 200, 200}, {1, 20, 100, 200, 108},  // 8.33
      {1, 12, 0, 2, 0},       // 0.5 to the even 0
      {3, 12, 0, 2, 2},       // 1.5 to the even 2
      {1, 10, 10, 13, 12},    // 1.5 to the even 2
  };
  for (const TCase& c : cases) EXPECT_EQ(charts::SliderY(c.top, c.n, c.sliderTop, c.sliderBottom), c.want) << c.top << "/" << c.n;
}

TEST(ChartsTest, MapScrollOfARowClickAndOfTheClose) {
  int32_t x = 0, y = 0;
  charts::CentreScroll(400, 300, 1200, 900, true, x, y);
  EXPECT_EQ(x, -120);
  EXPECT_EQ(y, -96);
  charts::CentreScroll(1190, 890, 1200, 900, true, x, y);
  EXPECT_EQ(x, 544 - 1200);
  EXPECT_EQ(y, 371 - 900);  // the chart's room
  charts::CentreScroll(1190, 890, 1200, 900, false, x, y);
  EXPECT_EQ(y, 563 - 900);
  charts::CentreScroll(10, 10, 1200, 900, true, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(charts::ClosedScrollY(371 - 900, 900), 600 - 900);
  EXPECT_EQ(charts::ClosedScrollY(-10, 900), -10);
}

TEST(ChartsTest, UnitRowsOffTheMapAndEndedUnits) {
  TMiniWorld mini;
  mini.Start();
  TSLGWorld& w = mini.World;
  std::vector<int32_t> ids;
  for (const TButai* b : w.AllButai) ids.push_back(b->Id);
  ASSERT_GE(ids.size(), 4u);
  TButai* off = w.ButaiById(ids[1]);
  off->SetArea(nullptr);  // left the map
  const auto cells = charts::ButaiRowCells(*off);
  EXPECT_EQ(CellAt(cells, 348), "");
  EXPECT_EQ(CellAt(cells, 6), "ドイツ");
  off->State = 77;  // from a damaged save
  EXPECT_EQ(CellAt(charts::ButaiRowCells(*off), 138), "");
  // By area: the unit off the map first, ties in list order.
  std::vector<TButai*> units = charts::Resolve(w, ids);
  charts::SortButai(units, 400);
  EXPECT_EQ(units[0], off);
  // Ended units leave the list before it is drawn, sorted or clicked.
  w.DeleteButai(w.ButaiById(ids[2]));
  EXPECT_TRUE(charts::DropEnded(w, ids));
  EXPECT_EQ(ids.size(), w.AllButai.Items.size());
  EXPECT_FALSE(charts::DropEnded(w, ids));
}

}  // namespace
