// The side panel's rules on the small test world: map orders, the selection's sums, select-all, the
// list order and paging, the damage words, the tool-button conditions, the header texts and the
// picture-name rule.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "slg/selection.h"
#include "story/story_globals.h"
#include "tests/slg/world_fixture.h"

namespace {

using W = TMiniWorld;

// Each test gets its own started world. The two camp pointers belong to w, so they are fetched
// only after Start, and camp numbers index the shared CampInfoTable that the tests edit directly.
class SelectionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Start();
    germany = w.Camp(W::CampGermany);
    britain = w.Camp(W::CampBritain);
  }
  // Creates the unit in a facility slot of the area, slot 0 unless another is given. Tests that
  // need another owner call SetCamp afterwards.
  TButai* Unit(int area, int arms, int slot = 0) { return w.World.NewButai(w.Slot(area, slot), arms); }
  TMiniWorld w;
  TCamp* germany = nullptr;
  TCamp* britain = nullptr;
};

// Checks OrderAccepted for a German order out of LandA. The mask holds the movement domains: 1
// land, 2 sea, 4 air.
TEST_F(SelectionRules, MapOrdersAreAcceptedByRoomRelationHostilesAndSeaConnection) {
  // A null setup leaves the freshly started world as it is; otherwise setup changes the world
  // before the order is judged.
  struct Case {
    const char* what;
    int to;
    int32_t mask;
    std::function<void(TMiniWorld&)> setup;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"land into a land area (room for land)", W::LandB, 1, nullptr, true},
      {"air goes anywhere it may fly", W::SeaA, 4, nullptr, true},
      {"sea into a port area with capacity", W::LandB, 2, nullptr, true},
      {"sea into a sea zone: no port capacity, owner 特別 related 0, sea-connected", W::SeaB, 2, nullptr, true},
      {"sea without port capacity into an allied owner's area",
       W::LandB, 2,
       [](TMiniWorld& m) {
         // Clearing flag bit 2 on every facility and then recounting takes away the area's room
         // for ships. The recount must follow the flag edits, because the area's totals are
         // derived from its facilities.
         for (int k = 0; k < 5; ++k)
           if (TInst* f = m.Slot(W::LandB, k)) f->Info.Flags &= ~2;
         // This line is the one difference from the next case: here the owner counts as an ally,
         // there as unrelated. Both are refused, so the alliance alone does not make up for the
         // missing port.
         CampInfoTable[W::CampBritain].AllianceMask = 1;
         m.Area(W::LandB)->Recount();
       },
       false},
      {"the same with the owner unrelated: no port, no room, refused", W::LandB, 2,
       [](TMiniWorld& m) {
         for (int k = 0; k < 5; ++k)
           if (TInst* f = m.Slot(W::LandB, k)) f->Info.Flags &= ~2;
         m.Area(W::LandB)->Recount();
       },
       false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one case's cleared flags from reaching the next.
    TMiniWorld m;
    m.Start();
    if (c.setup) c.setup(m);
    TArea* from = m.Area(W::LandA);
    TArea* to = m.Area(c.to);
    to->Recount();
    EXPECT_EQ(OrderAccepted(*from, *to, c.mask, m.Camp(W::CampGermany)), c.accepted) << c.what;
  }
}

// Runs one world through successive changes, asking OrderAccepted after each, so that every
// changed answer can be traced to the step just before it. The order of the steps matters.
TEST_F(SelectionRules, AHostileUnitInTheTargetOrAnUnrelatedOwnerOpensAnAreaWithoutCapacity) {
  TArea* from = w.Area(W::LandA);
  TArea* to = w.Area(W::America);  // 中立: relation with Germany 0
  for (int k = 0; k < 5; ++k)
    if (TInst* f = to->Slots[k]) f->Info.Flags &= ~2;
  to->Recount();
  ASSERT_FALSE(to->HasCapacity(2));
  // Sea mask without room: the owner rule needs room (none); no sea connection from a land area.
  EXPECT_FALSE(OrderAccepted(*from, *to, 2, germany));
  // Land mask: "no sea bit" stands for room; a neutral owner (relation 4) is not unrelated, a
  // foreign major camp (relation 0) is.
  to->LandCapacity = 0;
  // Pins the relation value first, so that the refusal below is known to concern a neutral owner.
  ASSERT_EQ(TSLGWorld::Relation(to->Owner, germany), 4);
  EXPECT_FALSE(OrderAccepted(*from, *to, 1, germany));
  // Only the owner changes here, and the same land order turns from refused to accepted although
  // LandCapacity is still 0.
  to->Owner = w.Camp(W::CampSoviet);
  EXPECT_TRUE(OrderAccepted(*from, *to, 1, germany));
  // An ally's area without land capacity: refused, unless a hostile unit stands in its slot 0.
  TArea* ally = w.Area(W::LandB);
  CampInfoTable[W::CampBritain].AllianceMask = 1;
  ally->LandCapacity = 0;
  EXPECT_FALSE(OrderAccepted(*from, *ally, 1, germany));
  // The unit is created in slot 0, the slot the rule looks at, and then handed to the Soviet camp.
  // The assertion on HostileButaiPresent proves the precondition, so the acceptance after it comes
  // from this unit: the same call was refused just before.
  TButai* soviet = Unit(W::LandB, W::ArmsInfantry);
  soviet->SetCamp(w.Camp(W::CampSoviet));
  CampInfoTable[W::CampSoviet].AllianceMask = 4;
  ASSERT_TRUE(ally->Slots[0]->HostileButaiPresent(germany));
  EXPECT_TRUE(OrderAccepted(*from, *ally, 1, germany));
}

// Checks SumSelection, which adds up only the units whose InBattle flag is set. Its second
// argument decides whether a carrier's aircraft add domain bit 8.
TEST_F(SelectionRules, SelectionSumsCountMovementDomainsCostsAndReadiness) {
  TButaiList list;
  TButai* inf = Unit(W::LandA, W::ArmsInfantry);
  TButai* ftr = Unit(W::LandA, W::ArmsFighter, 3);
  TButai* carrier = Unit(W::SeaA, W::ArmsCarrier);
  TButai* plane = w.World.NewChildButai(carrier, W::ArmsCarried);
  ASSERT_TRUE(inf && ftr && carrier && plane);
  // The plane is reached through the carrier alone; it is not added to the list, so the count
  // below is 3 and not 4.
  carrier->Carried = plane;
  // Half strength gives the infantry a repair bill. The other two add nothing, so the totals must
  // equal the infantry's own two costs.
  inf->Strength = inf->MaxStrength / 2;
  for (TButai* b : {inf, ftr, carrier}) list.Add(b);

  // With nothing flagged the sums keep their starting values: 9999 as the minimum move, a count of
  // 0, and permission to move.
  TSelectionSums none = SumSelection(list, true);
  EXPECT_EQ(none.MinMove, 9999);
  EXPECT_EQ(none.Count, 0);
  EXPECT_TRUE(none.CanMove);

  inf->InBattle = ftr->InBattle = carrier->InBattle = true;
  TSelectionSums s = SumSelection(list, true);
  EXPECT_EQ(s.MinMove, std::min({inf->Arms->Move, ftr->Arms->Move, carrier->Arms->Move}));
  // Infantry gives 1, the carrier 2, the fighter 4, and the carrier's non-empty carried unit 8,
  // which makes 15. Without the last bit the mask is 7, as the next checks expect.
  EXPECT_EQ(s.DomainMask, 1 | 2 | 4 | 8);
  EXPECT_EQ(s.Money, inf->RepairCost1());
  EXPECT_EQ(s.Industry, inf->RepairCost2());
  EXPECT_GT(s.Money, 0);
  EXPECT_EQ(s.Count, 3);
  EXPECT_TRUE(s.CanMove);
  // Select-all leaves the carrier bonus out; an empty carried unit gives none either.
  EXPECT_EQ(SumSelection(list, false).DomainMask, 7);
  plane->Strength = 0;
  EXPECT_EQ(SumSelection(list, true).DomainMask, 7);
  // A converting or producing unit stops the move but still counts and costs.
  ftr->State = 3;
  // The fighter was the only source of bit 4, so the bit disappears once its State is 3, while the
  // count stays at 3.
  s = SumSelection(list, true);
  EXPECT_FALSE(s.CanMove);
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.DomainMask & 4, 0);
}

// ToggleSelectAll returns true when it sets the flags and false when it clears them. The second
// call clears even though the foreign and the carried unit are unflagged, so those two play no
// part in deciding whether everything is already selected.
TEST_F(SelectionRules, SelectAllFlagsThePlayersUnitsButNotCarriedAircraftAndTogglesBack) {
  TButaiList list;
  TButai* a = Unit(W::LandA, W::ArmsInfantry);
  TButai* b = Unit(W::LandA, W::ArmsTank);
  b->State = 3;  // in production: flagged too
  TButai* foreign = Unit(W::LandA, W::ArmsInfantry);
  foreign->SetCamp(britain);
  TButai* carried = Unit(W::LandA, W::ArmsCarried);
  for (TButai* u : {a, b, foreign, carried}) list.Add(u);
  EXPECT_TRUE(ToggleSelectAll(list, germany));
  EXPECT_TRUE(a->InBattle && b->InBattle);
  EXPECT_FALSE(foreign->InBattle || carried->InBattle);
  EXPECT_EQ(FlaggedCount(list), 2);
  EXPECT_FALSE(ToggleSelectAll(list, germany));
  EXPECT_EQ(FlaggedCount(list), 0);
  // One unflagged unit among flagged ones: all get the flag.
  a->InBattle = true;
  EXPECT_TRUE(ToggleSelectAll(list, germany));
  EXPECT_EQ(FlaggedCount(list), 2);
}

// Units are added in a scrambled order, so the expected sequence can only come from the sort keys.
// The player's own units come first by State 0, 1, 3, 4, and arm type decides between the two idle
// ones.
TEST_F(SelectionRules, TheListOrderIsPlayerByStateThenAlliesThenOthers) {
  CampInfoTable[W::CampGermany].AllianceMask = 1;
  CampInfoTable[W::CampSoviet].AllianceMask = 1;  // allied with the player
  TButaiList list;
  auto make = [&](int arms, TCamp* camp, int state) {
    TButai* u = Unit(W::LandA, arms);
    u->SetCamp(camp);
    u->State = state;
    list.Add(u);
    return u;
  };
  TButai* other = make(W::ArmsInfantry, britain, 0);
  TButai* moved = make(W::ArmsInfantry, germany, 4);
  TButai* allied = make(W::ArmsTank, w.Camp(W::CampSoviet), 0);
  TButai* tank = make(W::ArmsTank, germany, 0);
  TButai* converting = make(W::ArmsInfantry, germany, 1);
  TButai* producing = make(W::ArmsInfantry, germany, 3);
  TButai* idle = make(W::ArmsInfantry, germany, 0);
  TButai* noCamp = make(W::ArmsInfantry, nullptr, 0);
  SortButaiList(list, germany);
  // Arm type 装 (3) lists before 兵 (7).
  const std::vector<TButai*> expected = {tank, idle, converting, producing, moved, allied, noCamp, other};
  ASSERT_EQ(list.Items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.Items[i], expected[i]) << "position " << i;
  // Sorting leaves each unit's key in its Initiative field, so that field is overwritten by a
  // sort.
  EXPECT_EQ(noCamp->Initiative, ButaiSortKey(*noCamp, germany));

  // The largest table values keep the key below 2^31, and nonsense from a save is clamped.
  TButai* big = make(W::ArmsInfantry, w.Camp(W::CampSoviet), 0);
  // Pushes the list index and the camp number far beyond normal values and passes no player. The
  // result must exceed 0x3FFFFFFF (1073741823) and still be positive in 32 bits.
  big->ListIndex = INT_MAX;
  big->Camp->Number = 4000;
  const int32_t key = ButaiSortKey(*big, nullptr);
  // The camp object is shared with the allied unit, so its real number is put back as soon as the
  // key has been taken.
  big->Camp->Number = W::CampSoviet;
  EXPECT_GT(key, 0x3FFFFFFF);
  EXPECT_LE(int64_t{key}, int64_t{INT32_MAX});
  idle->State = 1000;
  EXPECT_GT(ButaiSortKey(*idle, germany), 0);
}

// The arguments are the top position and the unit count. With 31 units the last position is 30, so
// the last page starts at 30 and paging down from there stays. With 15 units the last position is
// 14, still on page 0; a sixteenth opens the page from 15. Paging up from 7 stops at 0 instead of
// going to -8.
TEST(SelectionPaging, StepsOfFifteenStopAtThePageOfTheLastPosition) {
  EXPECT_EQ(ListPageDown(0, 31), 15);
  EXPECT_EQ(ListPageDown(15, 31), 30);
  EXPECT_EQ(ListPageDown(30, 31), 30);
  EXPECT_EQ(ListPageDown(0, 15), 0);
  EXPECT_EQ(ListPageDown(0, 16), 15);
  EXPECT_EQ(ListPageUp(0), 0);
  EXPECT_EQ(ListPageUp(30), 15);
  EXPECT_EQ(ListPageUp(7), 0);
}

// The upper bounds are inclusive: 90 is already 小破, 60 中破 and 30 大破. Undamaged is a single space,
// not an empty string. Strength 0 still reads 大破, and only the negative value gives 撃沈. A maximum
// of 0 must give 大破 without a division by zero.
TEST(ShipDamage, WordsByPercentClampedAndMaxZero) {
  const struct {
    int strength, max;
    const char* word;
  } cases[] = {{100, 100, " "}, {91, 100, " "}, {90, 100, "小破"}, {61, 100, "小破"}, {60, 100, "中破"}, {31, 100, "中破"},
               {30, 100, "大破"}, {0, 100, "大破"}, {150, 100, " "},  {0, 0, "大破"},    {5, 0, "大破"},    {-50, 100, "撃沈"}};
  for (const auto& c : cases) EXPECT_EQ(ShipDamageWord(c.strength, c.max), c.word) << c.strength << "/" << c.max;
  EXPECT_EQ(ShipDamageIndex(121, 100), 4);
}

// InstToolsAllowed answers two separate questions: whether the build tool is on, and which tool
// takes the second button. Phase 2 is Prepare and phase 4 is Command.
TEST_F(SelectionRules, FacilityToolsFollowOwnerPhaseHostilesConstructionAndActivity) {
  TArea* a = w.Area(W::LandA);
  TInst* city = a->Slots[0];
  struct Case {
    const char* what;
    std::function<void(TInst&)> change;
    const TCamp* player;
    int phase;
    bool build;
    TSecondTool second;
  };
  const std::vector<Case> cases = {
      {"own city in Prepare: build when it has an upgrade, produce by its domains", nullptr, germany, 2, false, TSecondTool::Produce},
      {"Command phase: nothing", nullptr, germany, 4, false, TSecondTool::None},
      {"not the owner: nothing", nullptr, britain, 2, false, TSecondTool::None},
      {"an upgrade and idle: build", [](TInst& f) { f.Info.Upgrades[0] = "港"; }, germany, 2, true, TSecondTool::Produce},
      {"producing keeps produce but not build",
       [](TInst& f) {
         f.Info.Upgrades[0] = "港";
         f.Info.Activity = 0x20000;
       },
       germany, 2, false, TSecondTool::Produce},
      {"under construction: nothing", [](TInst& f) { f.Info.BuildTurnsLeft = 2; }, germany, 2, false, TSecondTool::None},
      {"destroyed: nothing", [](TInst& f) { f.Info.HP = 0; }, germany, 2, false, TSecondTool::None},
      {"research facility: develop replaces produce",
       [](TInst& f) {
         f.Info.Class = 2;
         f.Info.YieldDevelopment = 5;
       },
       germany, 2, false, TSecondTool::Develop},
      {"research facility developing: produce stays",
       [](TInst& f) {
         f.Info.Class = 2;
         f.Info.YieldDevelopment = 5;
         // The high half 1 means developing and the low half is the arms index, here 3; 0x20000 in
         // the earlier case means producing.
         f.Info.Activity = 0x10003;
       },
       germany, 2, false, TSecondTool::Produce},
      {"no domains, no research: nothing", [](TInst& f) { f.Info.DomainMask = 0; }, germany, 2, false, TSecondTool::None},
  };
  const InstInfo saved = city->Info;
  for (const Case& c : cases) {
    // Every case starts from the same baseline: the saved facility, no upgrade and at least one
    // domain. On its own that gives Produce without Build. The case's change comes last, since it
    // may set an upgrade or clear the domains again.
    city->Info = saved;
    city->Info.Upgrades[0] = "-1";
    if (city->Info.DomainMask == 0) city->Info.DomainMask = 1;
    if (c.change) c.change(*city);
    const TInstTools t = InstToolsAllowed(*a, *city, c.player, c.phase);
    EXPECT_EQ(t.Build, c.build) << c.what;
    EXPECT_EQ(t.Second, c.second) << c.what;
  }
  city->Info = saved;
  // A domain is guaranteed once more, so Produce would be offered here and the None below is due
  // to the hostile unit.
  city->Info.DomainMask = 1;
  TButai* enemy = Unit(W::LandA, W::ArmsInfantry);
  enemy->SetCamp(britain);
  EXPECT_EQ(InstToolsAllowed(*a, *city, germany, 2).Second, TSecondTool::None) << "a hostile unit in the area";
}

// SupplyAllowed takes the phase and then the money and industry cost; ConvertAllowed takes the
// phase and then the number of selected units. Most checks differ from an accepted call in one
// condition.
TEST_F(SelectionRules, SupplyAndConvertConditions) {
  TArea* a = w.Area(W::LandA);
  CampInfo& g = CampInfoTable[W::CampGermany];
  EXPECT_TRUE(SupplyAllowed(*a, germany, 2, g.Money, g.Industry)) << "the owner's money equal to the cost is enough";
  EXPECT_FALSE(SupplyAllowed(*a, germany, 2, g.Money + 1, 0));
  EXPECT_FALSE(SupplyAllowed(*a, germany, 2, 0, g.Industry + 1));
  // A cost of zero rules out the budget as the reason, which leaves the Command phase.
  EXPECT_FALSE(SupplyAllowed(*a, germany, 4, 0, 0));
  EXPECT_FALSE(SupplyAllowed(*w.Area(W::LandB), germany, 2, 0, 0)) << "a foreign owner";
  CampInfoTable[W::CampBritain].AllianceMask = 1;
  CampInfoTable[W::CampGermany].AllianceMask = 1;
  EXPECT_TRUE(SupplyAllowed(*w.Area(W::LandB), germany, 2, 0, 0)) << "an ally's area";

  TButai* tank = Unit(W::LandA, W::ArmsTank);  // converts into 戦車師団改
  ASSERT_NE(tank->Arms->ConvertTargets[0].View(), "-1");
  EXPECT_TRUE(ConvertAllowed(*tank, germany, 2, 1));
  EXPECT_FALSE(ConvertAllowed(*tank, germany, 2, 2)) << "two selected";
  EXPECT_FALSE(ConvertAllowed(*tank, germany, 4, 1)) << "Command phase";
  TButai* inf = Unit(W::LandA, W::ArmsInfantry);
  EXPECT_FALSE(ConvertAllowed(*inf, germany, 2, 1)) << "no convert target";
  tank->State = 4;
  EXPECT_FALSE(ConvertAllowed(*tank, germany, 2, 1)) << "not idle";
  // Back to idle, or the leftover State would explain the refusal below just as well as the
  // hostile unit.
  tank->State = 0;
  TButai* enemy = Unit(W::LandA, W::ArmsInfantry);
  // The Soviet camp is used because Britain was made an ally of Germany above and would no longer
  // count as hostile.
  enemy->SetCamp(w.Camp(W::CampSoviet));
  EXPECT_FALSE(ConvertAllowed(*tank, germany, 2, 1)) << "a hostile unit in the area";
}

// The facility checks build on each other: Activity and BuildTurnsLeft stay set until a later step
// replaces them.
TEST_F(SelectionRules, HeaderTexts) {
  EXPECT_EQ(ControlRateText(0), "支配率  0%");
  EXPECT_EQ(ControlRateText(100), "支配率100%");
  TArea* a = w.Area(W::LandA);
  a->UnitCounts[0] = 3;
  a->UnitCounts[1] = 12;
  a->UnitCounts[2] = 100;
  a->PortCapacity = 5;
  a->AirCapacity = 7;
  // Counts are padded to at least two digits, so 3 becomes 03 while 100 keeps all three. Land
  // shows -- where sea and air show their capacity.
  EXPECT_EQ(UnitCountsLine(*a), "陸：03/-- 海：12/05 空：100/07 ");

  TInst* city = a->Slots[0];
  std::string turns;
  city->Info.InstName = "首都A";
  EXPECT_EQ(InstLineText(*city, turns), "首都A");
  EXPECT_TRUE(turns.empty());
  city->Info.Activity = 0x20000;
  city->Info.Capacity = 9;
  // The first number is the facility's real unit count, taken from the world. With Capacity 9 the
  // text ends in 4, so the second number is not the raw Capacity.
  const std::string producing = "首都A 生産中(" + std::to_string(city->Butai.Count()) + "/4)";
  EXPECT_EQ(InstLineText(*city, turns), producing);
  // The underscore in the short name is shown as a space.
  ArmInfoTable[W::ArmsTank].ShortName = "IV_号";
  ArmInfoTable[W::ArmsTank].DevTurnsLeft = 3;
  city->Info.Activity = 0x10000 | W::ArmsTank;
  EXPECT_EQ(InstLineText(*city, turns), "首都A (IV 号)3ﾀｰﾝ");
  city->Info.Activity = 0x10000 | 0xFFFF;  // an arms index past the table: no suffix
  EXPECT_EQ(InstLineText(*city, turns), "首都A");
  // Construction takes over the line: the city's own name gives way to its type with the planned
  // type in brackets, and the remaining turns go to the separate output string.
  city->Info.BuildTurnsLeft = 2;
  city->Info.BuildType = W::InstPort;
  EXPECT_EQ(InstLineText(*city, turns), "都市（港）");
  EXPECT_EQ(turns, "残2ターン");
  // A build type that matches no facility leaves the brackets empty instead of failing.
  city->Info.BuildType = 999;
  EXPECT_EQ(InstLineText(*city, turns), "都市（）");
  TInst* vacant = a->Slots[2];
  ASSERT_EQ(vacant->TypeName(), "空き地");
  EXPECT_EQ(InstLineText(*vacant, turns), "空き地");
}

// A part must be one plain name: empty text, separators and colons are refused, and so are two
// dots in a row anywhere, as x..y shows. Bytes are read in lead and trail pairs, so a separator's
// byte value counts only when it stands alone.
TEST(DataNames, PartsFromDataStayInsideTheFolder) {
  const struct {
    std::string part;
    bool ok;
  } cases[] = {{"空き地", true},   {"ドイツ", true}, {"inf01", true}, {"", false},        {"..", false}, {"a/b", false},
               {"a\\b", false}, {"c:x", false},  {"x..y", false}, {"\x83\x5c", true}, {"\x83\x2f", true}};
  // "ソ" is 83 5C: its trail byte is no separator; 83 2F is a lead byte and a trail "/".
  for (const auto& c : cases) EXPECT_EQ(DataNamePartOk(c.part), c.ok) << c.part;
}

}  // namespace
