// The operations behind the story's world commands, on the small world of command_world.h:
// alliances and treaties, unit creation, orders, product lists, the queries, building, capitals and
// hand-overs, and every unknown name doing nothing with its log line.
#include "slg/world_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/debug_log.h"
#include "slg/move_phase.h"
#include "tests/slg/command_world.h"

using namespace command_world;

namespace {

// Runs each command on a small world built fresh for the test and reads the result from the units,
// the facilities, the camp table and the log. Commands take areas, camps, arms and facilities by
// name, look them up, and then change the world or leave it alone. The camp table and ScriptVars
// are global, so loops whose cases would disturb each other build the world again for each case.
// The log is part of what is tested: an unknown name gives one line, while several refusals give
// none.
class WorldCommands : public ::testing::Test {
 protected:
  TSLGWorld world;
  void SetUp() override { BuildCommandWorld(world); }
  void TearDown() override { world.FreeWorld(); }

  int32_t& Alliance(int camp) { return CampInfoTable[camp].AllianceMask; }
  int32_t& Treaty(int camp) { return CampInfoTable[camp].NonAggressionMask; }
  TArea& A(int n) { return AreaOf(world, n); }
  // Returns the raw entries, with the "-1" marks and the untouched empty ones, so that a test sees
  // holes and the end of the list as well as the products.
  std::vector<std::string> Products(int camp, int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.push_back(CampInfoTable[camp].Products[k].Str());
    return out;
  }
};

TEST_F(WorldCommands, AllianceJoinsTheLeadersAlliesButNotSpecialCamps) {
  DebugCapture log;
  // The number is an alliance bit, and a negative one leaves it. Espana goes from 0 to 1; Suomi
  // shares bit 16 with the leader and goes from 16 to 17; Special has the same bit but stays out
  // because of its camp number.
  SetAlliance(world, "Espana", 1);
  EXPECT_EQ(Alliance(Espana), 1);
  EXPECT_EQ(Alliance(Suomi), 17);   // allied with the leader through bit 16: brought in
  EXPECT_EQ(Alliance(Special), 16); // camps 0..2 never
  EXPECT_EQ(Alliance(Italia), 1);
  EXPECT_EQ(Alliance(Britain), 2);
  EXPECT_TRUE(log.Contains("Espanaはドイツと同盟しました。"));
  EXPECT_TRUE(log.Contains("Suomiはドイツと同盟しました。1"));

  log.Clear();
  SetAlliance(world, "Espana", 1);  // already in it
  EXPECT_TRUE(log.Lines().empty());
  // Leaving an alliance the camp is not in is silent, unlike a value that is no valid bit, which
  // gives a log line.
  SetAlliance(world, "Espana", -2);  // not in alliance 2
  EXPECT_EQ(Alliance(Espana), 1);
  EXPECT_TRUE(log.Lines().empty());

  SetAlliance(world, "Italia", -1);  // leaving: nobody else leaves
  EXPECT_EQ(Alliance(Italia), 0);
  EXPECT_EQ(Alliance(Espana), 1);
  EXPECT_EQ(Alliance(Suomi), 17);
  EXPECT_TRUE(log.Contains("Italiaはドイツと同盟破棄しました。"));
}

TEST_F(WorldCommands, AllianceRefusedWhileATreatyPartnerStandsInTheCampsLand) {
  Unit(world, Madrid, Inf, Polska);  // Polska and Espana share treaty bit 2
  DebugCapture log;
  // The guard looks at units, not only at masks: the Polish unit in Madrid would stand in the land
  // of a camp that changed sides. The refusal leaves no log line, so a caller sees it only in the
  // unchanged mask.
  SetAlliance(world, "Espana", 1);
  EXPECT_EQ(Alliance(Espana), 0);
  EXPECT_TRUE(log.Lines().empty());
  // The same guard holds for treaties: without the unit in Madrid the mask would become 2 + 4 = 6,
  // as in the treaty test below.
  SetAntiWar(world, "Espana", 4);
  EXPECT_EQ(Treaty(Espana), 2);
}

TEST_F(WorldCommands, UnionFindsItsLeaderByName) {
  // Naming the leader itself is accepted and leaves its mask at 17, that is 16 + 1.
  SetUnion(world, "ドイツ", 1);  // the leader itself
  EXPECT_EQ(Alliance(Germany), 17);
  SetUnion(world, "Espana", 4);
  EXPECT_EQ(Alliance(Espana), 4);
  SetUnion(world, "Espana", -4);
  EXPECT_EQ(Alliance(Espana), 0);
}

TEST_F(WorldCommands, OnlyBitValuesJoinOrLeave) {
  // The accepted values are 1, 2 and 4 and their negatives. Zero, sums of bits such as 3, and the
  // higher bits 8 and 16 are refused, although 16 does occur in the masks.
  for (int32_t v : {0, 3, 8, -3, -8, 16}) {
    SCOPED_TRACE(v);
    DebugCapture log;
    SetAlliance(world, "Italia", v);
    SetUnion(world, "Italia", v);
    EXPECT_EQ(SetAntiWar(world, "Italia", v), "");
    EXPECT_EQ(Alliance(Italia), 1);
    EXPECT_EQ(Treaty(Italia), 0);
    // Three calls, one line each; the masks checked above have not moved.
    EXPECT_EQ(log.Lines().size(), 3u);
  }
}

TEST_F(WorldCommands, TreatyLinesForThePlayerOnePerChange) {
  DebugCapture log;
  // The returned text is the player's message and is empty when nothing changed. Bit 4 joins bit 2
  // to make 6, and the repeat below returns "" with the mask still at 6.
  EXPECT_EQ(SetAntiWar(world, "Espana", 4), "Espanaはソ連と中立条約を締結しました。");
  for (const std::string& l : log.Lines()) EXPECT_EQ(l.find("と同盟"), std::string::npos) << l;  // relations only
  EXPECT_EQ(Treaty(Espana), 6);
  EXPECT_EQ(Treaty(Polska), 2);  // no one else joins a treaty
  EXPECT_EQ(SetAntiWar(world, "Espana", 4), "");
  EXPECT_EQ(SetAntiWar(world, "Espana", -4), "Espanaはソ連と中立条約を破棄しました。");
  EXPECT_EQ(Treaty(Espana), 2);
  EXPECT_EQ(SetAntiWar(world, "Espana", -4), "");
}

TEST_F(WorldCommands, CarrierAndItsPlaneOfTheRequestedCamp) {
  CreateButai(world, "London", "Carrier", "Polska");
  const auto units = UnitsIn(A(London).Slots[0]);
  ASSERT_EQ(units.size(), 2u);
  // The slot's list promises no order between carrier and plane, so the carrier is picked by its
  // arms.
  const TButai* carrier = units[0]->ArmsIndex == Carrier ? units[0] : units[1];
  const TButai* plane = carrier->Carried;
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Carrier, carrier);
  EXPECT_EQ(plane->Inst, carrier->Inst);
  // London is British, so both units must get their camp from the request and not from the area.
  // The plane is made along with the carrier and has to follow it.
  for (const TButai* b : {carrier, plane}) {
    EXPECT_EQ(b->Camp, &CampOf(world, Polska));
    EXPECT_EQ(b->CampName.View(), "Polska");
  }
  EXPECT_EQ(carrier->AiReserved, 1);
}

TEST_F(WorldCommands, CreatedUnitsNeverOverfillAnAirfield) {
  DebugCapture log;
  CreateButai(world, "Berlin", "Fighter", "ドイツ");
  // All the names are right here; a facility without room is reported with the same line as an
  // unknown name.
  CreateButai(world, "Berlin", "Fighter", "ドイツ");  // one place only
  EXPECT_EQ(UnitsIn(A(Berlin).Slots[0]).size(), 1u);
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ CreateButai"));
  // Creation by arm type obeys the same limit, so the count stays at 1.
  CreateButaiCat(world, "Berlin", "戦", "ドイツ");
  EXPECT_EQ(UnitsIn(A(Berlin).Slots[0]).size(), 1u);
}

TEST_F(WorldCommands, CreateByArmTypePicksTheStrictlyBestDevelopedProduct) {
  struct Case {
    const char* area;
    const char* letter;
    int arms;  // -1: nothing made
    bool embarked;
  } cases[] = {
      {"Berlin", "装", Panzer, false},  // PanzerII undeveloped, Tiger only as good
      {"Berlin", "戦", Fighter, false}, // Zero scores 0
      {"Sea1", "兵", Inf, true},        // a land unit made at sea embarks
      {"Berlin", "潜", -1, false},      // no such product
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + c.letter);
    // Built anew for each case, since a unit left from the one before would be counted or take up
    // the room.
    BuildCommandWorld(world);
    DebugCapture log;
    CreateButaiCat(world, c.area, c.letter, "ドイツ");
    const auto units = UnitsIn(AreaOf(world, AreaIndexByName(c.area)).Slots[0]);
    if (c.arms < 0) {
      EXPECT_TRUE(units.empty());
      // A camp without a fitting product is no error: nothing is made and nothing is logged,
      // unlike an unknown name.
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->ArmsIndex, c.arms);
    EXPECT_EQ(units[0]->Camp, &CampOf(world, Germany));
    EXPECT_EQ(units[0]->Arms == &ArmInfoTable[TransportArms], c.embarked);
  }
}

TEST_F(WorldCommands, CommandButaiOrdersTheStrongestShare) {
  struct Case {
    int percent;
    std::vector<int> ordered;  // strengths of the ordered units
  } cases[] = {{50, {9}}, {100, {9, 7, 5}}, {0, {9}}, {67, {9, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    BuildCommandWorld(world);
    // The strengths are deliberately out of order, so that taking the first units of the slot
    // would not pass for taking the strongest.
    for (int s : {5, 9, 7}) Unit(world, Berlin, Panzer, Germany, s);
    TButai* plane = Unit(world, Berlin, Fighter, Germany);
    // Italia is allied with Germany, yet its tank must not be ordered: the command goes by the
    // camp itself. The plane is left alone because the command asks for "陸".
    TButai* other = Unit(world, Berlin, Panzer, Italia);
    CommandButai(world, "Berlin", "ドイツ", "陸", c.percent, "Dover");
    std::vector<int> ordered;
    for (const TButai* b : UnitsIn(A(Berlin).Slots[0])) {
      if (b->ArmsIndex != Panzer || b->Camp != &CampOf(world, Germany)) continue;
      // The flag is set on each German tank there, including those the share leaves without a
      // target.
      EXPECT_EQ(b->CommandFlag, 1);
      if (b->TargetArea == Dover) ordered.push_back(b->Strength);
    }
    std::sort(ordered.rbegin(), ordered.rend());
    EXPECT_EQ(ordered, c.ordered);
    EXPECT_NE(plane->CommandFlag, 1);
    EXPECT_NE(other->CommandFlag, 1);
  }
}

TEST_F(WorldCommands, ProductListSequence) {
  // The steps work on one list in turn, so their order matters. A deletion writes "-1" over the
  // first match and moves nothing; an addition takes the first "-1". A new end mark is written
  // only when the old one was used up: Fighter fills the hole at entry 1 and leaves Tiger behind
  // it.
  struct Step {
    bool add;
    const char* arms;
    std::vector<std::string> want;  // entries 0..5
  } steps[] = {
      {true, "Inf", {"Inf", "-1", "", "", "", ""}},
      {true, "Panzer", {"Inf", "Panzer", "-1", "", "", ""}},
      {true, "Tiger", {"Inf", "Panzer", "Tiger", "-1", "", ""}},
      {false, "Panzer", {"Inf", "-1", "Tiger", "-1", "", ""}},
      {true, "Fighter", {"Inf", "Fighter", "Tiger", "-1", "", ""}},  // Tiger kept
      {true, "Inf", {"Inf", "Fighter", "Tiger", "Inf", "-1", ""}},   // a repeat is added again
      {false, "Inf", {"-1", "Fighter", "Tiger", "Inf", "-1", ""}},
      {false, "Fighter", {"-1", "-1", "Tiger", "Inf", "-1", ""}},
      {true, "Zero", {"Zero", "-1", "Tiger", "Inf", "-1", ""}},
      {true, "Panzer", {"Zero", "Panzer", "Tiger", "Inf", "-1", ""}},
      {false, "Destroyer", {"Zero", "Panzer", "Tiger", "Inf", "-1", ""}},  // not listed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.add ? "ADD " : "DEL ") + s.arms);
    if (s.add) {
      EXPECT_TRUE(AddProduct("Espana", s.arms));
    } else {
      DelProduct("Espana", s.arms);
    }
    EXPECT_EQ(Products(Espana, 6), s.want);
  }
}

TEST_F(WorldCommands, ProductListNeverWritesPastItsLastEntry) {
  CampInfo& row = CampInfoTable[Espana];
  // One free entry is left, the last one, and it holds the end mark. Adding Tiger uses it up, so
  // the list is then full and ends without a "-1"; code reading it must also stop at MaxProducts.
  for (int k = 0; k < MaxProducts - 1; ++k) row.Products[k].Set("Inf");
  row.Products[MaxProducts - 1].Set("-1");
  EXPECT_TRUE(AddProduct("Espana", "Tiger"));
  EXPECT_EQ(row.Products[MaxProducts - 1].View(), "Tiger");
  // The capital's name shows whether the write ran on into the rest of the row.
  EXPECT_EQ(row.CapitalName.View(), "Madrid");
  DebugCapture log;
  // A full list is refused with false and one log line.
  EXPECT_FALSE(AddProduct("Espana", "Panzer"));
  EXPECT_EQ(row.CapitalName.View(), "Madrid");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(WorldCommands, HomeAreasInvaded) {
  struct Case {
    const char* a;
    const char* b;
    bool want;
  } cases[] = {
      {"Special", "Polska", false},  // camp 2: no home areas
      {"イギリス", "Polska", true},   // Warsaw (22) is a home area of camp 4
      {"ドイツ", "イギリス", true},   // area 25
      {"ドイツ", "Polska", false},
      {"Espana", "Polska", false},   // camp 8: home area 88 is beyond this world
      {"Suomi", "Polska", false},    // camp 9
      {"イギリス", "Nowhere", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    // Asks whether the second camp holds a home area of the first. The home areas go by number, so
    // the result depends on where this world places its areas and not on its starting owners.
    EXPECT_EQ(CheckInvaded(world, c.a, c.b), c.want);
  }
}

TEST_F(WorldCommands, AlliedAreasStopAtTheFirstUnknownName) {
  using L = std::vector<std::string_view>;
  struct Case {
    L areas;
    bool want;
  } cases[] = {
      {{"Warsaw", "Berlin"}, true},
      {{"Warsaw", "Nowhere", "Berlin"}, false},
      {{"Warsaw", "", "Berlin"}, false},
      {{"Warsaw"}, false},
      {{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckAreaIsAllied(world, Italia, c.areas), c.want);
  // A camp number outside the table gives false, with no lookup in it.
  EXPECT_FALSE(CheckAreaIsAllied(world, 99, L{"Berlin"}));
  EXPECT_FALSE(CheckAreaIsAllied(world, -1, L{"Berlin"}));
}

TEST_F(WorldCommands, CountsSkipAmericaAndUnitsOffTheMap) {
  Unit(world, London, Inf, Britain);
  Unit(world, London, Inf, Britain);
  Unit(world, America, Inf, Britain);
  // The unit stays in the world's list but has no area, so a count over that list has to test for
  // null. Of the four British units made here, the two in London remain.
  Unit(world, Dover, Inf, Britain)->SetArea(nullptr);
  Unit(world, Dover, Inf, Polska);
  EXPECT_EQ(CountButai(world, "イギリス"), 2);
  EXPECT_EQ(CountButai(world, "Polska"), 1);
  EXPECT_EQ(CountArea("イギリス"), 2);
  EXPECT_EQ(CountArea("Nowhere"), 0);
}

TEST_F(WorldCommands, FacilityAndBorderCounts) {
  EXPECT_EQ(CountCampInstallations(world, "イギリス", "港"), 1);
  // The count goes through an area's slots, so a lent port also counts for the owner of the sea
  // zone it is lent to.
  EXPECT_EQ(CountCampInstallations(world, "Neutral", "港"), 1);  // the port lent to Sea0
  EXPECT_EQ(CountCampInstallations(world, "Italia", "工場"), 2);
  // Empty slots carry the type "-1", yet asking for that type counts none of them.
  EXPECT_EQ(CountCampInstallations(world, "Italia", "-1"), 0);
  // The first camp's areas are counted if they touch the second's, so swapping the names may give
  // another number.
  EXPECT_EQ(CountBorderAreas("ドイツ", "イギリス"), 1);  // Dover -> Berlin
  EXPECT_EQ(CountBorderAreas("イギリス", "ドイツ"), 1);  // Berlin -> Dover
  EXPECT_EQ(CountBorderAreas("Polska", "ドイツ"), 1);
  EXPECT_EQ(CountBorderAreas("ソ連", "ドイツ"), 0);
}

TEST_F(WorldCommands, BuildOnVacantSitesAndEmptySlots) {
  DebugCapture log;
  // Roma has neither a vacant site nor an empty slot, so nothing can be built there.
  BuildInst(world, "Roma", "飛行場");
  EXPECT_TRUE(log.Contains("Err:No InstSlot @ BuildInst"));

  TInst* site = A(Dover).Slots[1];
  BuildInst(world, "Dover", "飛行場");
  EXPECT_EQ(site->BuildType(), Airfield);
  // Building only starts here: the type and the turns left are noted and the camp pays at once.
  EXPECT_EQ(site->BuildTurns(), 3);
  EXPECT_EQ(CampInfoTable[Britain].Money, 850);
  EXPECT_EQ(CampInfoTable[Britain].Industry, 460);

  // The site under construction is skipped; the empty slot 2 becomes a site and is built.
  BuildInst(world, "Dover", "工場");
  EXPECT_EQ(site->BuildType(), Airfield);
  TInst* next = A(Dover).Slots[2];
  EXPECT_EQ(next->TypeName(), "空き地");
  EXPECT_EQ(next->BuildType(), Factory);
  EXPECT_EQ(next->BuildTurns(), 4);
  // An empty slot is first turned into a vacant site, which must be given its area and slot
  // number; otherwise it would not know where it stands.
  EXPECT_EQ(next->Info.AreaNumber, Dover);
  EXPECT_EQ(next->Info.Slot, 2);
  // The factory took 400 of the 850 left after the airfield.
  EXPECT_EQ(CampInfoTable[Britain].Money, 450);
}

TEST_F(WorldCommands, FacilityTestsAndHitPoints) {
  EXPECT_TRUE(CheckInstIsExists(world, "London", "港"));
  // A facility at 0 hit points counts as absent, though its slot and type are still there.
  SetInstHP(world, "London", 1, 0);
  EXPECT_FALSE(CheckInstIsExists(world, "London", "港"));
  SetInstHP(world, "London", 1, -5);  // without a bound
  EXPECT_EQ(A(London).Slots[1]->HP(), -5);
  EXPECT_FALSE(CheckInstIsExists(world, "London", "-1"));
  DebugCapture log;
  for (int slot : {-1, 4, 5, 1000}) SetInstHP(world, "London", slot, 7);  // 4 is of type "-1"
  SetInstHP(world, "Nowhere", 0, 7);
  // Four bad slots and one unknown area make five lines, and none of them touched slot 0, as the
  // next check shows.
  EXPECT_EQ(log.Lines(), std::vector<std::string>(5, "Err @ SetInstHP"));
  EXPECT_EQ(A(London).Slots[0]->HP(), 100);
}

TEST_F(WorldCommands, CapitalsAndTheBestRemainingArea) {
  // Set by hand, so that the zeros below show the reset. Both variables are found by adding the
  // camp's number to a fixed base.
  ScriptVars[447 + Germany] = 7;
  ScriptVars[547 + Germany] = 1;
  ResetCapital(world, "ドイツ", "Warsaw");
  EXPECT_EQ(CampInfoTable[Germany].CapitalName.View(), "Warsaw");
  EXPECT_EQ(ScriptVars[447 + Germany], 0);
  EXPECT_EQ(ScriptVars[547 + Germany], 0);

  ChangeArea(world, "Warsaw", "ドイツ");
  ChangeArea(world, "Roma", "ドイツ");
  // Undamaged, Roma would win by far (1550 x 100); this shows that the hit points weigh in and not
  // just the value of the facilities.
  for (TInst* f : A(Roma).Slots) f->HP() = 1;  // Roma: 1 % of its hit points left
  ResetCapitalSuite(world, "ドイツ", "Berlin");
  // Warsaw (300 x 100) beats Roma (1550 x 1) and Berlin, the lost capital (450 x 100).
  EXPECT_EQ(CampInfoTable[Germany].CapitalName.View(), "Warsaw");
  ResetCapitalSuite(world, "ソ連", "Moskva");  // no other area: unchanged
  EXPECT_EQ(CampInfoTable[Soviet].CapitalName.View(), "Moskva");
}

TEST_F(WorldCommands, HandOverStopsTheOldOwnersWork) {
  TButai* making = Unit(world, Warsaw, Inf, Polska);
  making->State = 3;
  TButai* carrier = Unit(world, Warsaw, Carrier, Polska);
  // The plane goes with its carrier: five units stand here before the hand-over and two after it.
  world.NewChildButai(carrier, CarrierPlane);
  carrier->State = 3;
  TButai* converting = Unit(world, Warsaw, Inf, Polska);
  converting->State = 1;
  TButai* guest = Unit(world, Warsaw, Inf, Germany);
  guest->State = 3;
  guest->ReturnArea = 5;
  A(Warsaw).Info->DefenceBonus = 9;
  // The hand-over deletes units, so the survivors are looked up by Id afterwards and not through
  // pointers taken before.
  const int32_t convertingId = converting->Id, guestId = guest->Id;

  // The old owner's units in production (state 3) are deleted and its conversion (state 1) is
  // broken off, leaving the unit in state 0. The German guest keeps its state but loses its return
  // area.
  ChangeArea(world, "Warsaw", "ドイツ");
  EXPECT_EQ(A(Warsaw).Owner, &CampOf(world, Germany));
  EXPECT_EQ(A(Warsaw).Info->OwnerName.View(), "ドイツ");
  // The script variable under the area's number has to follow the new owner, as after the build of
  // the world.
  EXPECT_EQ(ScriptVars[Warsaw], Germany);
  EXPECT_EQ(A(Warsaw).Info->DefenceBonus, 0);
  EXPECT_EQ(A(Warsaw).Slots[0]->Info.OwnerName.View(), "ドイツ");
  const auto left = UnitsIn(A(Warsaw).Slots[0]);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(world.ButaiById(convertingId)->State, 0);
  EXPECT_EQ(world.ButaiById(guestId)->State, 3);  // not the old owner's
  EXPECT_EQ(world.ButaiById(guestId)->ReturnArea, -1);
  EXPECT_EQ(world.AllButai.Count(), 2);
}

TEST_F(WorldCommands, PowerAndReturnAreas) {
  TButai* panzer = Unit(world, Berlin, Panzer, Germany);
  TButai* pole = Unit(world, Berlin, Inf, Polska);
  EXPECT_EQ(GetPower(world, "Berlin", "ドイツ"), 75);
  // The power is summed over the camp and its allies, so Italia gets the German tank's 75 while
  // the Polish 40 stays out.
  EXPECT_EQ(GetPower(world, "Berlin", "Italia"), 75);  // allied
  EXPECT_EQ(GetPower(world, "Berlin", "Polska"), 40);
  EXPECT_EQ(GetPower(world, "Berlin", "Nowhere"), 0);
  // Only the named camp's units in the area get it as their return area; the Polish one keeps -1.
  EnforcedButai(world, "Berlin", "ドイツ");
  EXPECT_EQ(panzer->ReturnArea, Berlin);
  EXPECT_EQ(pole->ReturnArea, -1);
  EXPECT_EQ(CheckIFF(world, "ドイツ", Italia), 1);
  EXPECT_EQ(CheckIFF(world, "ドイツ", Polska), 0);
  // Special shares alliance bit 16 with Germany, and its answer is 5 where Italia's is 1; numbers
  // outside the table give 0.
  EXPECT_EQ(CheckIFF(world, "ドイツ", Special), 5);
  EXPECT_EQ(CheckIFF(world, "ドイツ", CampTotal), 0);
  EXPECT_EQ(CheckIFF(world, "ドイツ", -1), 0);
}

TEST_F(WorldCommands, UnknownNamesChangeNothingAndSayWhere) {
  const int units = world.AllButai.Count();
  // A copy of Germany's whole row, compared byte by byte after each case, so a partly carried out
  // command shows up in whatever field it touched.
  const CampInfo before = CampInfoTable[Germany];
  struct Case {
    const char* where;
    std::function<void()> run;
  } cases[] = {
      {"SetAlliance", [&] { SetAlliance(world, "doitsu", 1); }},
      {"SetUnion", [&] { SetUnion(world, "doitsu", 1); }},
      {"SetAntiWar", [&] { SetAntiWar(world, "doitsu", 2); }},
      {"CreateButai", [&] { CreateButai(world, "berlin", "Inf", "ドイツ"); }},
      {"CreateButai", [&] { CreateButai(world, "Berlin", "inf", "ドイツ"); }},
      {"CreateButai", [&] { CreateButai(world, "Berlin", "Inf", "doitsu"); }},
      {"CreateButaiCat", [&] { CreateButaiCat(world, "Berlin", "装", "doitsu"); }},
      {"CreateButaiCat", [&] { CreateButaiCat(world, "Nowhere", "装", "ドイツ"); }},
      {"ChangeArea", [&] { ChangeArea(world, "Berlin", "doitsu"); }},
      {"ChangeArea", [&] { ChangeArea(world, "berlin", "ドイツ"); }},
      {"ResetCapital", [&] { ResetCapital(world, "ドイツ", "warsaw"); }},
      {"ResetCapitalSuite", [&] { ResetCapitalSuite(world, "doitsu", "Berlin"); }},
      {"BuildInst", [&] { BuildInst(world, "Dover", "airfield"); }},
      {"AddProduct", [&] { AddProduct("ドイツ", "tiger"); }},
      {"AddProduct", [&] { AddProduct("doitsu", "Tiger"); }},
      {"DelProduct", [&] { DelProduct("ドイツ", "inf"); }},
      {"CheckInstIsExists", [&] { CheckInstIsExists(world, "London", "port"); }},
      {"CheckInvaded", [&] { CheckInvaded(world, "doitsu", "Polska"); }},
      {"GetPower", [&] { GetPower(world, "Nowhere", "ドイツ"); }},
      {"CommandButai", [&] { CommandButai(world, "Berlin", "ドイツ", "陸", 100, "Nowhere"); }},
      {"EnforcedButai", [&] { EnforcedButai(world, "Berlin", "doitsu"); }},
      {"CheckIFF", [&] { CheckIFF(world, "ドイツ", 49); }},
  };
  // Added before the cases run, so that the order to an unknown target has a tank it could wrongly
  // mark.
  Unit(world, Berlin, Panzer, Germany);
  const int withUnit = units + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    DebugCapture log;
    c.run();
    // The whole log is compared, so a second line from a nested lookup would fail as well.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string("Err:Not Match Name @ ") + c.where});
    EXPECT_EQ(world.AllButai.Count(), withUnit);
    EXPECT_EQ(std::memcmp(&before, &CampInfoTable[Germany], sizeof before), 0);
    EXPECT_EQ(A(Berlin).Owner, &CampOf(world, Germany));
  }
  // The target's name has to be checked before units are marked: a failed order leaves no flag
  // behind.
  for (const TButai* b : world.AllButai) EXPECT_NE(b->CommandFlag, 1);
}

}  // namespace
