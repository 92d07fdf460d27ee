// The rules of the development, production, conversion and upgrade dialogs on the small world.
#include "dialogs/arms_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/debug_log.h"
#include "tests/slg/world_fixture.h"

namespace {

using namespace arms_rules;

// Runs the rule functions directly on a started small world, without any dialog. The tests change
// the world's tables and the camp's purse in place.
class ArmsRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Start(); }
  TMiniWorld w;
  // Spare rows of the small world's table to shape as a test needs.
  static constexpr int Spare = 10;

  static ArmInfo& Row(int i) { return ArmInfoTable[i]; }
  // Sets just these fields and clears the conversion targets; costs and arms type keep the row's
  // earlier values.
  static void Shape(int i, const std::string& name, const std::string& nation, int devState, const std::string& prerequisite = "-1") {
    ArmInfo& r = Row(i);
    r.Name.Assign(name);
    r.Nation.Assign(nation);
    r.DevState = devState;
    r.Prerequisite.Assign(prerequisite);
    for (auto& t : r.ConvertTargets) t.Assign("-1");
  }
  // Overwrites the whole list, so nothing is left from an earlier call; names must fit into the
  // array.
  static void Products(CampInfo& camp, const std::vector<std::string>& names) {
    for (auto& p : camp.Products) p.Assign("-1");
    for (size_t i = 0; i < names.size(); ++i) camp.Products[i].Assign(names[i]);
  }
  TCamp& Germany() { return *w.Camp(TMiniWorld::CampGermany); }
};

TEST_F(ArmsRulesTest, DevelopCandidatesFollowTheProductListWithItsPrerequisitesAndNation) {
  // A and B should pass: both are undeveloped, and B's prerequisite is developed. C waits for an
  // undeveloped row, D is developed, E is under development, F belongs to another nation, and G
  // has a prerequisite that names no row.
  Shape(Spare + 0, "A", "ドイツ", 0);
  Shape(Spare + 1, "Done", "ドイツ", 1);
  Shape(Spare + 2, "B", "ドイツ", 0, "Done");
  Shape(Spare + 3, "Open", "ドイツ", 0);
  Shape(Spare + 4, "C", "ドイツ", 0, "Open");
  Shape(Spare + 5, "D", "ドイツ", 1);
  Shape(Spare + 6, "E", "ドイツ", 2);
  Shape(Spare + 7, "F", "イギリス", 0);
  Shape(Spare + 8, "G", "ドイツ", 0, "nowhere");
  // Entries beyond a "-1" still count: the list is read whole.
  Products(*Germany().Info, {"-1", "unknown", "A", "B", "C", "D", "E", "F", "G", "-1", "A"});
  DebugCapture log;
  const std::vector<int> got = DevelopCandidates(Germany());
  // A is listed twice in the products and comes back twice: the order of the list is kept and
  // duplicates are not removed.
  EXPECT_EQ(got, (std::vector<int>{Spare + 0, Spare + 2, Spare + 0}));
  EXPECT_TRUE(log.Contains("nowhere"));
}

TEST_F(ArmsRulesTest, ProductCandidatesAreDevelopedRowsOfTheFacilityDomains) {
  TInst& city = *w.Slot(TMiniWorld::LandA, 0);
  Row(TMiniWorld::ArmsInfantry).DevState = 1;
  // The tank is in the product list and fits a land facility, but it is not developed, so it must
  // be missing below.
  Row(TMiniWorld::ArmsTank).DevState = 0;
  Row(TMiniWorld::ArmsFighter).DevState = 1;
  Row(TMiniWorld::ArmsDestroyer).DevState = 1;
  Products(*Germany().Info, {"歩兵師団", "戦車師団", "nowhere", "戦闘機隊", "駆逐艦隊", "-1", "歩兵師団"});
  city.Info.DomainMask = 1;
  EXPECT_EQ(ProductCandidates(city), (std::vector<int>{TMiniWorld::ArmsInfantry, TMiniWorld::ArmsInfantry}));
  // Air and sea together, without land: the infantry drops out, and the rest follow the product
  // list and not the order of the domain bits.
  city.Info.DomainMask = 4 | 2;
  EXPECT_EQ(ProductCandidates(city), (std::vector<int>{TMiniWorld::ArmsFighter, TMiniWorld::ArmsDestroyer}));
}

TEST_F(ArmsRulesTest, DomainOfAFacilityMask) {
  const struct {
    int32_t mask, domain;
  } cases[] = {{0, DomainLand}, {1, DomainLand}, {2, DomainSea}, {3, DomainLand}, {4, DomainAir},
               {6, DomainSea},  {12, DomainAir}, {8, DomainLand}, {-1, DomainLand}, {16, DomainLand}};
  for (const auto& c : cases) EXPECT_EQ(InstDomainIndex(c.mask), c.domain) << c.mask;
}

TEST_F(ArmsRulesTest, SlotCountTable) {
  TInst& f = *w.Slot(TMiniWorld::LandA, 0);
  TArea& area = *w.Area(TMiniWorld::LandA);
  const struct {
    // The expected count is the smaller of half the capacity and the room left in the area. The
    // room is the area's capacity for the domain, plus the units already in the facility except
    // carriers, minus the units counted in the area. It is not clamped, so it can come out
    // negative.
    int32_t capacity, mask, port, air, counted, carriers, others, expected;
  } cases[] = {
      {5, 1, 0, 0, 7, 0, 0, 2},    // land: room 9999, capacity 5 div 2
      {10, 2, 4, 0, 3, 0, 1, 2},   // sea: min(5, 4 + 1 - 3)
      {10, 4, 0, 2, 5, 0, 0, -3},  // air: 2 + 0 - 5
      {10, 3, 0, 0, 9000, 0, 0, 5},
      {10, 2, 4, 0, 3, 1, 1, 2},   // a carrier in the garrison does not count
      {20, 12, 0, 1, 0, 0, 0, 1},   // mask 12: its lowest domain bit is air, room 1
      {20, 24, 0, 1, 0, 0, 0, 10},  // mask 24: no domain bit, land
  };
  for (const auto& c : cases) {
    // The garrison goes into the count, so units from the case before have to be removed first.
    for (int id : w.World.SnapshotIds())
      if (TButai* b = w.World.ButaiById(id); b && b->Inst == &f) w.World.DeleteButai(b);
    f.Info.Capacity = c.capacity;
    f.Info.DomainMask = c.mask;
    for (int i = 0; i < c.others; ++i) w.World.NewButai(&f, TMiniWorld::ArmsInfantry);
    for (int i = 0; i < c.carriers; ++i) w.World.NewButai(&f, TMiniWorld::ArmsCarrier);
    area.PortCapacity = c.port;
    area.AirCapacity = c.air;
    // Written after the units are made, so the figure from the table stands whatever making them
    // did to the counter.
    area.UnitCounts[InstDomainIndex(c.mask)] = c.counted;
    EXPECT_EQ(ProductSlotCount(f), c.expected) << c.capacity << " " << c.mask;
  }
}

TEST_F(ArmsRulesTest, ConversionPaymentIsHalfTheDifferenceTowardZeroNeverNegative) {
  const struct {
    // Halves are cut toward zero: 101 / 2 is 50 and -3 / 2 is -1. The last case has a difference
    // of 4294967294, which does not fit into 32 bits although its half does, so the subtraction
    // needs a wider type.
    int32_t own, target, half, shown;
  } cases[] = {{300, 401, 50, 50}, {300, 250, -25, 0}, {300, 301, 0, 0}, {300, 299, 0, 0}, {300, 297, -1, 0},
               {0, 0, 0, 0},       {-2147483647, 2147483647, 2147483647, 2147483647}};
  for (const auto& c : cases) {
    EXPECT_EQ(ConversionHalfDifference(c.own, c.target), c.half) << c.own << " " << c.target;
    EXPECT_EQ(ConversionShown(c.own, c.target), c.shown) << c.own << " " << c.target;
  }
}

TEST_F(ArmsRulesTest, ConversionStartNeedsBothHalvesAndADevelopedTarget) {
  ArmInfo own{}, target{};
  own.CostMoney = 300;
  own.CostIndustry = 100;
  target.CostIndustry = 100;
  target.DevState = 1;
  CampInfo& purse = *Germany().Info;
  const struct {
    int32_t targetMoney, money, devState;
    // The check uses the half before clamping. For a target of 250 it is -25, so a purse of -10 is
    // enough and one of -26 is not. DevState must be exactly 1; a target still under development
    // (2) is refused.
    bool ok;
  } cases[] = {{401, 50, 1, true}, {401, 49, 1, false}, {250, -10, 1, true}, {250, -26, 1, false}, {401, 50, 0, false}, {401, 50, 2, false}};
  for (const auto& c : cases) {
    target.CostMoney = c.targetMoney;
    target.DevState = c.devState;
    purse.Money = c.money;
    purse.Industry = 0;
    EXPECT_EQ(CanStartConversion(&Germany(), own, target), c.ok) << c.targetMoney << " " << c.money;
  }
  // Without a camp there is no purse to pay from, and the answer is a plain no.
  EXPECT_FALSE(CanStartConversion(nullptr, own, target));
}

TEST_F(ArmsRulesTest, ConversionCaptions) {
  // Equal types get the caption for a better model. Otherwise the second argument, the target's
  // type, chooses the text, and a type without its own text gets the bare word.
  EXPECT_EQ(ConversionCaption(3, 3), "上位機体に改造");
  EXPECT_EQ(ConversionCaption(1, 3), "戦車に改造");
  EXPECT_EQ(ConversionCaption(3, 0), "戦闘機に改造");
  EXPECT_EQ(ConversionCaption(3, 6), "砲兵器に改造");
  EXPECT_EQ(ConversionCaption(3, 9), "戦闘艦に改造");
  EXPECT_EQ(ConversionCaption(3, 15), "連装ﾛｹｯﾄに改造");
  EXPECT_EQ(ConversionCaption(3, 99), "改造");
}

TEST_F(ArmsRulesTest, ConversionChoicesKeepTheirSlotsAndNeedTheCampsProductList) {
  Shape(Spare + 0, "X", "ドイツ", 1);
  Shape(Spare + 1, "Y", "ドイツ", 0);
  Shape(Spare + 2, "Z", "ドイツ", 1);
  ArmInfo& tank = Row(TMiniWorld::ArmsTank);
  // Slot 2 names no row and slot 4 names Z, which the camp's product list lacks, so slots 1 and 3
  // remain. Y is offered although it is undeveloped, since that is checked at the start.
  const char* targets[5] = {"-1", "X", "nowhere", "Y", "Z"};
  for (int k = 0; k < 5; ++k) tank.ConvertTargets[k].Assign(targets[k]);
  Products(*Germany().Info, {"X", "Y"});
  TButai* unit = w.World.NewButai(w.Slot(TMiniWorld::LandA, 0), TMiniWorld::ArmsTank);
  ASSERT_NE(unit, nullptr);
  const auto choices = ConversionChoices(*unit, &Germany());
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].Slot, 1);
  EXPECT_EQ(choices[0].Arms, Spare + 0);
  EXPECT_EQ(choices[1].Slot, 3);
  EXPECT_EQ(choices[1].Arms, Spare + 1);
}

TEST_F(ArmsRulesTest, UpgradesNamingNoLoadedTypeAreNotOffered) {
  TInst& f = *w.Slot(TMiniWorld::LandA, 3);
  const char* ups[5] = {"港", "なくなった型", "飛行場", "", ""};
  for (int k = 0; k < 5; ++k) f.Info.Upgrades[k].Assign(ups[k]);
  DebugCapture log;
  const auto got = UpgradeChoices(f);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Position, 0);
  EXPECT_EQ(got[0].Type, TMiniWorld::InstPort);
  // Position counts the offered upgrades, not the entries of the list: the airfield is the third
  // entry but gets position 1.
  EXPECT_EQ(got[1].Position, 1);
  EXPECT_EQ(got[1].Type, TMiniWorld::InstAirfield);
  EXPECT_TRUE(log.Contains("なくなった型"));
}

TEST_F(ArmsRulesTest, ShownCapacityIsHalvedForTypesWithADomainMask) {
  InstInfo i{};
  i.Capacity = 9;
  i.DomainMask = 0;
  EXPECT_EQ(ShownCapacity(i), 9);
  // With a domain mask the capacity is cut to half, 9 / 2 = 4; without one it is shown as it is.
  i.DomainMask = 2;
  EXPECT_EQ(ShownCapacity(i), 4);
}

TEST_F(ArmsRulesTest, EvolutionChartOfSevenSuccessorsAndMixedConversionTargets) {
  Shape(Spare + 0, "X", "ドイツ", 1, "P");
  Shape(Spare + 1, "P", "ドイツ", 1);
  Shape(Spare + 2, "Y", "ドイツ", 0);
  // All seven have X as their prerequisite, but the chart holds five successors. S2 is left out
  // because it is a conversion target, and S7 is the sixth of the rest.
  for (int i = 0; i < 7; ++i) Shape(Spare + 3 + i, "S" + std::to_string(i + 1), "ドイツ", 0, "X");
  ArmInfo& x = Row(Spare + 0);
  const char* targets[5] = {"S2", "-1", "Y", "unknown", "-1"};
  for (int k = 0; k < 5; ++k) x.ConvertTargets[k].Assign(targets[k]);
  DebugCapture log;
  const TEvolutionChart chart = EvolutionChart(Spare + 0);
  EXPECT_EQ(chart.Successors, (std::vector<int>{Spare + 3, Spare + 5, Spare + 6, Spare + 7, Spare + 8}));  // S1, S3..S6
  // Conversions keep their slot numbers, with -1 for a slot that is empty or names no row.
  EXPECT_EQ(chart.Conversions, (std::array<int, 5>{Spare + 4, -1, Spare + 2, -1, -1}));
  EXPECT_EQ(chart.Prerequisite, Spare + 1);
  const std::vector<std::string> lines = log.Lines();
  const std::vector<std::string> expected = {"進 S1", "進 S3", "進 S4", "進 S5", "進 S6", "改 S2", "改 Y", "moto P"};
  std::vector<std::string> chartLines;
  // Other messages may be logged in between, so just the chart's own lines are compared, in their
  // order.
  for (const auto& l : lines)
    if (l.rfind("進 ", 0) == 0 || l.rfind("改 ", 0) == 0 || l.rfind("moto ", 0) == 0) chartLines.push_back(l);
  EXPECT_EQ(chartLines, expected);
  // The first arrow has its own picture; after it the second and third pictures alternate.
  const std::vector<std::string> arrows = {SuccessorArrow(0), SuccessorArrow(1), SuccessorArrow(2), SuccessorArrow(3), SuccessorArrow(4)};
  EXPECT_EQ(arrows, (std::vector<std::string>{"Dlg_Arr1.png", "Dlg_Arr2.png", "Dlg_Arr3.png", "Dlg_Arr2.png", "Dlg_Arr3.png"}));
}

TEST(ArmsScrollTest, ScrollAndSliderArithmetic) {
  // Builds a list with nine visible rows and a track of 5 pixels, from 100 to 105. ThumbFor needs
  // the other fields, so the thumb is set last.
  auto list = [](int count, int top) {
    TScrollState s;
    s.Visible = 9;
    s.Count = count;
    s.TopRow = top;
    s.SliderTop = 100;
    s.SliderBottom = 105;
    s.ThumbY = s.ThumbFor(top);
    return s;
  };
  TScrollState nine = list(9, 0);
  EXPECT_FALSE(nine.Up());
  EXPECT_FALSE(nine.Down());
  EXPECT_EQ(nine.TopRow, 0);
  nine.Press(50);
  EXPECT_FALSE(nine.Move(60));  // no drag with nine rows
  TScrollState ten = list(10, 0);
  EXPECT_TRUE(ten.Down());
  // Ten rows with nine visible leave one step, so TopRow 1 is the end and a second Down reports no
  // change.
  EXPECT_EQ(ten.TopRow, 1);
  EXPECT_EQ(ten.ThumbY, 105);
  EXPECT_FALSE(ten.Down());
  EXPECT_TRUE(ten.Up());
  EXPECT_EQ(ten.ThumbY, 100);
  // Halves to even: 5 * 1 / 2 = 2.5 -> 2.
  TScrollState eleven = list(11, 1);
  EXPECT_EQ(eleven.ThumbY, 102);
  // A drag of +3 px: TopRow = round(2 * 3 / 5) = 1; the release snaps to the row's place.
  TScrollState drag = list(11, 0);
  drag.Press(200);
  EXPECT_TRUE(drag.Move(203));
  // While dragged, the thumb follows the pointer at 103 and not the row's own place; that is put
  // right at the release, to 102.
  EXPECT_EQ(drag.ThumbY, 103);
  EXPECT_EQ(drag.TopRow, 1);
  EXPECT_TRUE(drag.Release());
  EXPECT_EQ(drag.ThumbY, 102);
  EXPECT_FALSE(drag.Release());
  // Dragged past either end, the thumb stays on its track.
  TScrollState far = list(30, 0);
  far.Press(0);
  far.Move(-50);
  EXPECT_EQ(far.ThumbY, 100);
  EXPECT_EQ(far.TopRow, 0);
  far.Move(500);
  EXPECT_EQ(far.ThumbY, 105);
  // The last top row is 30 - 9 = 21, however far the pointer goes beyond the track.
  EXPECT_EQ(far.TopRow, 21);
  // No track at all: no division by zero.
  TScrollState flat = list(20, 0);
  flat.SliderBottom = flat.SliderTop;
  flat.Press(0);
  flat.Move(10);
  EXPECT_EQ(flat.TopRow, 0);
}

}  // namespace
