// The master data loader: row layouts as bytes, the section scanner and its refusals, the field
// conversions, the derived data, the starting units and a reload after a changed game.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "tests/frame/work_folder.h"
#include "tests/slg/world_fixture.h"

namespace {

// Checks the master data loader from its CSV text to the bytes of the global tables. Tests edit
// rows of a small valid world, load it, and read the tables either by field or, through two
// helpers, at fixed byte offsets that the save format depends on. A table of damaged inputs checks
// that a refusal names file, section and line. Later tests cover derived lists and sums, starting
// units with their id counter, and a reload that must leave nothing of the previous game. The last
// one goes through StartGame and loose files on disk.
int32_t ReadInt(const void* row, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(row) + offset, 4);
  return v;
}
// Strings are stored with a length byte first and the text after it. Bytes past that length are
// not returned, so leftovers behind a shorter name do not show here.
std::string ReadStr(const void* row, size_t offset) {
  const auto* p = static_cast<const uint8_t*>(row) + offset;
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Edits to w must come before Load, because w.Source() is what supplies the text. Load drops the
// returned unit seeds; tests that need them call LoadMasterData directly.
class MasterDataTest : public ::testing::Test {
 protected:
  TMiniWorld w;
  void Load() { LoadMasterData(w.Source()); }
};

TEST_F(MasterDataTest, LoadedRowsSitAtTheirFileOffsets) {
  Load();
  EXPECT_EQ(AreaCount, 5);
  EXPECT_EQ(CampCount, 6);
  EXPECT_EQ(InstTypeCount, 7);
  EXPECT_EQ(ArmsCount, 232);

  const AreaInfo& a = AreaInfoTable[TMiniWorld::LandA];
  EXPECT_EQ(ReadStr(&a, 0), "陸A");
  EXPECT_EQ(ReadStr(&a, 33), "ドイツ");
  EXPECT_EQ(ReadStr(&a, 66), "都市:首都A");
  // A name field takes 33 bytes, one for the length and 32 for text, so the second slot begins at
  // 66 + 33 = 99.
  EXPECT_EQ(ReadStr(&a, 66 + 33), "港:A港");
  EXPECT_EQ(ReadInt(&a, 232), 2);
  EXPECT_EQ(ReadStr(&a, 244 + 33), "海域A");
  EXPECT_EQ(ReadInt(&a, 608), 5);
  EXPECT_EQ(ReadInt(&a, 612), 6);
  EXPECT_EQ(ReadStr(&a, 652), "陸B");
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&a);
  // 400 is 0x0190, so the low byte 0x90 comes first and 0x01 follows. Reading single bytes proves
  // the stored order, which ReadInt would hide on a machine of the other order.
  EXPECT_EQ(bytes[1020], 400 & 0xFF);  // little-endian
  EXPECT_EQ(bytes[1021], 400 >> 8);
  EXPECT_EQ(ReadInt(&a, 1028), 120);
  EXPECT_EQ(ReadInt(&a, 1036), 410);
  EXPECT_EQ(ReadInt(&a, 1044), 7);
  EXPECT_EQ(ReadInt(&a, 1048), 8);
  EXPECT_EQ(ReadInt(&AreaInfoTable[TMiniWorld::LandB], 1056), 1);
  EXPECT_EQ(DistanceTable[TMiniWorld::LandA][TMiniWorld::America], 9999);

  const CampInfo& c = CampInfoTable[TMiniWorld::CampGermany];
  EXPECT_EQ(ReadInt(&c, 0), 3);
  EXPECT_EQ(ReadStr(&c, 4), "ドイツ");
  EXPECT_EQ(ReadInt(&c, 44), 3000);
  EXPECT_EQ(ReadInt(&c, 60), 120);
  EXPECT_EQ(ReadInt(&c, 76), 0x00FF8000);
  EXPECT_EQ(ReadInt(&c, 80), 1);
  EXPECT_EQ(ReadStr(&c, 88), "歩兵師団");
  EXPECT_EQ(ReadStr(&c, 88 + 33), "戦車師団");
  EXPECT_EQ(ReadStr(&c, 88 + 4 * 33), "-1");
  // The entry after the closing "-1" is empty, not another "-1".
  EXPECT_EQ(ReadStr(&c, 88 + 5 * 33), "");
  EXPECT_EQ(ReadStr(&c, 3421), "陸A");
  // Entry 4 of an array of four-byte integers, 16 bytes past its start, and the value must keep
  // its sign.
  EXPECT_EQ(ReadInt(&c, 3456 + 4 * 4), -20);

  const InstInfo& port = InstInfoTable[TMiniWorld::InstPort];
  EXPECT_EQ(ReadStr(&port, 4), "港");
  EXPECT_EQ(ReadInt(&port, 84), 3);
  EXPECT_EQ(ReadInt(&port, 96), 3);
  EXPECT_EQ(ReadStr(&port, 120), "空き地");
  EXPECT_EQ(ReadStr(&port, 356), "港湾施設");
  EXPECT_EQ(ReadInt(&port, 404), 50);
  EXPECT_EQ(ReadInt(&port, 408), 50);
  EXPECT_EQ(ReadInt(&port, 416), 100);

  const ArmInfo& tank = ArmInfoTable[TMiniWorld::ArmsTank];
  EXPECT_EQ(ReadStr(&tank, 4), "戦車師団");
  EXPECT_EQ(ReadInt(&tank, 60), 3);
  EXPECT_EQ(ReadInt(&tank, 164 + 4), 120);
  EXPECT_EQ(ReadStr(&tank, 221), "戦車師団改");
  EXPECT_EQ(ReadInt(&ArmInfoTable[TMiniWorld::ArmsCarrier], 404), 1);
  EXPECT_EQ(ReadStr(&ArmInfoTable[TMiniWorld::ArmsCarrier], 408), "艦上機");

  // The save file holds the arms table from byte 305464: row 231's first name byte is byte 445917.
  const uint8_t* table = reinterpret_cast<const uint8_t*>(ArmInfoTable);
  // An arms row is 608 bytes, so row 231 begins at 140448. Adding the four bytes before the name
  // and its length byte gives 140453, and 305464 + 140453 = 445917.
  EXPECT_EQ(305464 + (table + 231 * 608 + 5 - table), 445917);
  // The length byte counts bytes, not characters: the three characters of the name take two bytes
  // each.
  EXPECT_EQ(table[231 * 608 + 4], 6);
  EXPECT_EQ(table[231 * 608 + 5], 0x97);
}

// Change damages or rearranges the valid world before loading. With an empty Error the load must
// succeed and Check, if given, looks at the tables; otherwise each listed part must occur
// somewhere in the message.
struct ScanCase {
  const char* Name;
  std::function<void(TMiniWorld&)> Change;
  std::vector<std::string> Error;  // parts of the message; empty: loads
  std::function<void()> Check = {};
};

class SectionScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SectionScanTest, LoadsOrRefusesWithFileSectionAndLine) {
  TMiniWorld w;
  GetParam().Change(w);
  if (GetParam().Error.empty()) {
    ASSERT_NO_THROW(LoadMasterData(w.Source()));
    if (GetParam().Check) GetParam().Check();
    return;
  }
  // The exception is caught by hand because the test needs its text. FAIL covers a load that
  // wrongly succeeds, and an exception of another type is not caught here, so it fails the test
  // too.
  try {
    LoadMasterData(w.Source());
    FAIL() << "loaded";
  } catch (const EMasterDataError& e) {
    for (const std::string& part : GetParam().Error) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

// These live at namespace scope so that the lambdas below can use them without a capture.
const std::string Area = "AreaData.csv", Camp = "CampData.csv", Inst = "InstData.csv", Arms = "ArmsData.csv", Butai = "ButaiData.csv";

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionScanTest,
    ::testing::Values(
        ScanCase{"KeywordInLowerCaseAfterOtherText", [](TMiniWorld& w) { w.Section(Area, "#AREAINFO").Keyword = "data: #areainfo (rows)"; },
                 {}, [] { EXPECT_EQ(AreaCount, 5); }},
        ScanCase{"EndInARowInAnyCase",
                 [](TMiniWorld& w) { w.Section(Area, "#LANDCONNECT").Rows[1] = "stop here #End"; }, {},
                 [] {
                   EXPECT_EQ(AreaInfoTable[2].LandNeighbours[0].View(), "陸B");
                   // The row of area 3 was replaced by text containing #End, so the section stops
                   // after area 2 and this neighbour list stays empty.
                   EXPECT_TRUE(AreaInfoTable[3].LandNeighbours[0].Empty());
                 }},
        ScanCase{"SectionsInAnyOrder",
                 [](TMiniWorld& w) {
                   auto& s = w.Files[Area].Sections;
                   // Reversing puts the dependent sections ahead of #AREAINFO. Their rows name
                   // areas, so the loader must look sections up by keyword and not rely on file
                   // order.
                   std::reverse(s.begin(), s.end());
                 },
                 {}, [] { EXPECT_EQ(DistanceTable[0][1], 1); }},
        ScanCase{"LinesOutsideSectionsAreIgnored", [](TMiniWorld& w) { w.Raw[Inst] = "notes, anything\r\n" + w.Text(Inst) + "trailing\r\n"; },
                 {}, [] { EXPECT_EQ(InstTypeCount, 7); }},
        ScanCase{"MissingFile", [](TMiniWorld& w) { w.Files[Inst].Present = false; }, {"InstData.csv", "file not found"}},
        ScanCase{"MissingSection", [](TMiniWorld& w) { w.Files[Area].Sections.erase(w.Files[Area].Sections.begin() + 2); },
                 {"AreaData.csv", "#AREADIST", "section missing"}},
        ScanCase{"MissingEnd",
                 [](TMiniWorld& w) {
                   std::string t = w.Text(Butai);
                   w.Raw[Butai] = t.substr(0, t.rfind("#END"));
                 },
                 {"ButaiData.csv", "#BUTAIINFO", "line 1", "no #END"}},
        ScanCase{"BlankLineInsideASection",
                 [](TMiniWorld& w) {
                   auto& rows = w.Section(Camp, "#CAMPNEGO").Rows;
                   rows.insert(rows.begin() + 1, "  ");
                 },
                 {"CampData.csv", "#CAMPNEGO", "line 11", "blank line"}},
        ScanCase{"ShortRow", [](TMiniWorld& w) { w.Row(Area, "#AREACONNECT", 1) = "海域B,1,1,1,海域A,0" + TMiniWorld::Repeat(",-1,0", 9) + ",-1"; },
                 {"AreaData.csv", "#AREACONNECT", "line 10", "too few fields (25 of 26)"}},
        ScanCase{"ShortDistanceRow", [](TMiniWorld& w) { w.Row(Area, "#AREADIST", 0) = "海域A,0,1,1,2"; },
                 {"#AREADIST", "line 16", "(5 of 6)"}},
        ScanCase{"MoreRowsThanTheTableHolds",
                 [](TMiniWorld& w) {
                   auto& rows = w.Section(Inst, "#INSTINFO").Rows;
                   while (rows.size() < 31) rows.push_back("型" + std::to_string(rows.size()) + ",0,0,0,0,0,0,0,0,0,0,0,-1,x,1,0,x");
                 },
                 {"InstData.csv", "#INSTINFO", "line 32", "more rows than the table holds (30)"}},
        ScanCase{"MoreThan101Products",
                 [](TMiniWorld& w) { w.Row(Camp, "#CAMPPRODUCT", 5) = "ソ連" + TMiniWorld::Repeat(",歩兵師団", 102); },
                 {"CampData.csv", "#CAMPPRODUCT", "line 20", "more than 101"}},
        ScanCase{"Exactly101ProductsFit", [](TMiniWorld& w) { w.Row(Camp, "#CAMPPRODUCT", 5) = "ソ連" + TMiniWorld::Repeat(",歩兵師団", 100) + ",-1"; },
                 {}, [] { EXPECT_EQ(CampInfoTable[5].Products[100].View(), "-1"); }},
        ScanCase{"UnknownOwnerCamp", [](TMiniWorld& w) { w.Row(Area, "#AREAINFO", 2).replace(w.Row(Area, "#AREAINFO", 2).find("ドイツ"), 6, "独逸"); },
                 {"AreaData.csv", "#AREAINFO", "line 4", "独逸"}},
        ScanCase{"UnknownAreaOfADependentRow", [](TMiniWorld& w) { w.Row(Area, "#LANDCONNECT", 0) = "陸C,陸B" + TMiniWorld::Repeat(",-1", 10); },
                 {"#LANDCONNECT", "line 23", "unknown area \"陸C\""}},
        ScanCase{"UnknownCampOfADependentRow", [](TMiniWorld& w) { w.Row(Camp, "#CAMPNEGO", 0) = "独逸,1,0"; },
                 {"#CAMPNEGO", "line 10", "unknown camp"}},
        ScanCase{"SlotNamingNoType", [](TMiniWorld& w) { w.Row(Area, "#AREAINFO", 3) = "陸B,イギリス,500,320,130,95,-1,-1,0,0,1,:B市,港,-1,-1,空き地"; },
                 {"AreaData.csv", "#AREAINFO", "line 5", "\":B市\" names no facility type"}},
        ScanCase{"CoastLastNeighbourNamesNoArea",
                 [](TMiniWorld& w) { w.Row(Area, "#AREACONNECT", 2) = "陸A,2,2,0,陸B,5,-1,6" + TMiniWorld::Repeat(",-1,0", 9); },
                 {"#AREACONNECT", "line 11", "last neighbour"}},
        ScanCase{"ConnectCountAbove11",
                 [](TMiniWorld& w) { w.Row(Area, "#AREACONNECT", 2) = "陸A,12,2,0,陸B,5,海域A,6" + TMiniWorld::Repeat(",-1,0", 9); },
                 {"#AREACONNECT", "line 11", "outside 0..11"}},
        ScanCase{"NegativeSeaConnectCount",
                 [](TMiniWorld& w) { w.Row(Area, "#AREACONNECT", 0) = "海域A,1,1,-1,海域B,0" + TMiniWorld::Repeat(",-1,0", 10); },
                 {"#AREACONNECT", "line 9", "outside 0..11"}},
        ScanCase{"UnknownCapital", [](TMiniWorld& w) { w.Row(Camp, "#CAMPINFO", 3) = "ドイツ,3000,2000,500,30,120,1,1,1,FF8000,陸Z"; },
                 {"#CAMPINFO", "line 5", "capital"}},
        ScanCase{"SpecialCampCapitalIsNotLookedUp", [](TMiniWorld& w) { w.Row(Camp, "#CAMPINFO", 0) = "自動,0,0,0,0,0,0,0,0,000000,どこか"; }, {}},
        ScanCase{"UnknownProduct", [](TMiniWorld& w) { w.Row(Camp, "#CAMPPRODUCT", 4) = "イギリス,歩兵師団,ﾏﾁﾙﾀﾞ,-1,もう一つ"; },
                 {"CampData.csv", "#CAMPPRODUCT", "line 19", "ﾏﾁﾙﾀﾞ"}},
        ScanCase{"UnknownPrerequisite",
                 [](TMiniWorld& w) { w.Row(Arms, "#ARMINFO", 7) = "ドイツ,陸,装,戦車師団改,戦車改,tank02,100,250,150,2,6,1,12,130,25,12,0,10,2,3,-1,戦車師団X,-1,-1,-1,-1,-1,2"; },
                 {"ArmsData.csv", "#ARMINFO", "line 9", "prerequisite"}},
        ScanCase{"CarrierWithoutItsCarriedType",
                 [](TMiniWorld& w) { w.Row(Arms, "#ARMINFO", 3) = "イギリス,海,母,空母,空母,cv01,0,800,400,3,4,1,10,0,0,10,0,4,4,0,-1,-1,-1,-1,-1,-1,-1,2"; },
                 {"#ARMINFO", "line 5", "carried type"}},
        ScanCase{"UnitOfUnknownArms", [](TMiniWorld& w) { w.Row(Butai, "#BUTAIINFO", 1) = TMiniWorld::Unit("虎", "第1戦車", "ドイツ", "陸A"); },
                 {"ButaiData.csv", "#BUTAIINFO", "line 3", "unknown arms type"}},
        ScanCase{"UnitOfUnknownCamp", [](TMiniWorld& w) { w.Row(Butai, "#BUTAIINFO", 0) = TMiniWorld::Unit("歩兵師団", "第1歩兵", "独逸", "陸A"); },
                 {"#BUTAIINFO", "line 2", "unknown camp"}},
        ScanCase{"UnitOfUnknownArea", [](TMiniWorld& w) { w.Row(Butai, "#BUTAIINFO", 0) = TMiniWorld::Unit("歩兵師団", "第1歩兵", "ドイツ", "A_EXIT"); },
                 {"#BUTAIINFO", "line 2", "unknown area"}},
        ScanCase{"UnitSlotOutside0To4", [](TMiniWorld& w) { w.Row(Butai, "#BUTAIINFO", 0) = TMiniWorld::Unit("歩兵師団", "第1歩兵", "ドイツ", "陸A", 5); },
                 {"#BUTAIINFO", "line 2", "slot 5"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MasterDataConversions, LettersNumbersAndColours) {
  struct Case {
    const char* Letter;
    int Domain;
  };
  // An unknown letter, an empty field and "-1" fall back to domain 0, the same value as "陸", so a
  // wrong letter raises no error.
  for (const Case& c : {Case{"陸", 0}, Case{"海", 1}, Case{"空", 2}, Case{"X", 0}, Case{"", 0}, Case{"-1", 0}}) {
    EXPECT_EQ(DomainFromLetter(c.Letter), c.Domain) << c.Letter;
  }
  const std::string letters(ArmTypeLetters);
  for (int i = 0; i < 16; ++i) {
    // Letters are two bytes wide, so letter i starts at byte 2 * i. Its position in the list is
    // the arm type number, and reordering the list would renumber the types.
    const std::string letter = letters.substr(static_cast<size_t>(2 * i), 2);
    EXPECT_EQ(ArmTypeFromLetter(letter), i) << letter;
    const bool indirect = std::string(IndirectFireLetters).find(letter) != std::string::npos;
    EXPECT_EQ(IndirectFireFromLetter(letter), indirect ? 1 : 0) << letter;
  }
  EXPECT_EQ(ArmTypeFromLetter("王"), 0);
  EXPECT_EQ(IndirectFireFromLetter("爆"), 1);
  EXPECT_EQ(IndirectFireFromLetter("戦"), 0);
  EXPECT_EQ(IndirectFireFromLetter(""), 0);
  // A letter found past the list's count (text that is not two bytes a letter) reads as the first.
  EXPECT_EQ(LetterIndex("z", "abcdefghz", 3), 0);
  // A leading "$" means hexadecimal.
  EXPECT_EQ(StrToIntDef("$1F", 0), 31);
  EXPECT_EQ(StrToIntDef("abc", 0), 0);
  EXPECT_EQ(StrToIntDef("", 0), 0);
  // The full 32-bit pattern is accepted and reads as the signed value -1 instead of falling back
  // to the default 0.
  EXPECT_EQ(StrToIntDef("$FFFFFFFF", 0), -1);
}

TEST_F(MasterDataTest, ProductListsStopAfterTheFirstMinusOne) {
  // Three ways for a list to end: an explicit "-1" with a name after it, a row that simply stops,
  // and a trailing comma that leaves an empty field.
  w.Row("CampData.csv", "#CAMPPRODUCT", 3) = "ドイツ,歩兵師団,戦車師団,-1,戦闘機隊";
  w.Row("CampData.csv", "#CAMPPRODUCT", 4) = "イギリス,歩兵師団,駆逐艦隊";
  w.Row("CampData.csv", "#CAMPPRODUCT", 5) = "ソ連,歩兵師団,";
  Load();
  const CampInfo* c = CampInfoTable;
  EXPECT_EQ(c[3].Products[1].View(), "戦車師団");
  EXPECT_EQ(c[3].Products[2].View(), "-1");
  // The name after "-1" is not loaded. The "-1" itself is stored and serves as the end mark.
  EXPECT_TRUE(c[3].Products[3].Empty());
  EXPECT_EQ(c[4].Products[1].View(), "駆逐艦隊");
  // No "-1" is added when the row has none, so code that walks a product list must also cope with
  // an empty entry as its end.
  EXPECT_TRUE(c[4].Products[2].Empty());
  EXPECT_EQ(c[5].Products[0].View(), "歩兵師団");
  EXPECT_TRUE(c[5].Products[1].Empty());
}

TEST_F(MasterDataTest, UpgradeListsHoldFiveAtMost) {
  auto& rows = w.Section("InstData.csv", "#INSTINFO").Rows;
  // Each facility row names the type it is built from, here 空き地, and the loader collects those
  // rows into that type's Upgrades in row order. Three rows already do so, and three more make six
  // for five places.
  for (const char* name : {"工場A", "工場B", "工場C"}) rows.push_back(std::string(name) + ",0,0,0,0,0,0,0,0,0,0,1,空き地,x,5,0,x");
  Load();
  const InstInfo& vacant = InstInfoTable[0];
  EXPECT_EQ(vacant.Upgrades[0].View(), "港");
  EXPECT_EQ(vacant.Upgrades[1].View(), "飛行場");
  EXPECT_EQ(vacant.Upgrades[2].View(), "航空工場");
  EXPECT_EQ(vacant.Upgrades[3].View(), "工場A");
  EXPECT_EQ(vacant.Upgrades[4].View(), "工場B");  // 工場C, the sixth, is dropped
  EXPECT_TRUE(InstInfoTable[TMiniWorld::InstCity].Upgrades[0].Empty());
}

// TotalDevCost is a row's own cost plus that of its prerequisite chain, and -1 means it could not
// be resolved. Resolving takes repeated passes with a limit, so a cycle ends at -1 instead of
// looping forever, and a chain that is too long ends the same way.
TEST_F(MasterDataTest, DevelopmentSumsFollowPrerequisiteChains) {
  auto& rows = w.Section("ArmsData.csv", "#ARMINFO").Rows;
  // Builds an arms row in which only the name, the development cost and the first prerequisite
  // vary.
  auto filler = [](int i, const std::string& prerequisite, int cost) {
    return "無し,陸,兵,予備" + std::to_string(i) + ",予備,none," + std::to_string(cost) + ",1,1,1,0,0,0,0,0,0,0,1,1,1,-1," + prerequisite +
           ",-1,-1,-1,-1,-1,0";
  };
  // Rows 10..21: each needs the next one; the root (21) is resolved first, one link per pass.
  for (int i = 10; i <= 21; ++i) rows[static_cast<size_t>(i)] = filler(i, i == 21 ? "-1" : "予備" + std::to_string(i + 1), 2);
  // Rows 30 -> 31 -> 32: a chain of three; 40 <-> 41: a cycle.
  rows[30] = filler(30, "予備31", 5);
  rows[31] = filler(31, "予備32", 7);
  // The root of the chain costs 11, so row 31 totals 7 + 11 = 18 and row 30 totals 5 + 18 = 23.
  rows[32] = filler(32, "-1", 11);
  rows[40] = filler(40, "予備41", 1);
  rows[41] = filler(41, "予備40", 1);
  Load();
  EXPECT_EQ(ArmInfoTable[32].TotalDevCost, 11);
  EXPECT_EQ(ArmInfoTable[30].TotalDevCost, 23);
  EXPECT_EQ(ArmInfoTable[40].TotalDevCost, -1);
  EXPECT_EQ(ArmInfoTable[41].TotalDevCost, -1);
  // Rows 11 to 21 are eleven rows at cost 2, hence 22. Row 10 would come to 24 but lies one link
  // beyond the last pass.
  EXPECT_EQ(ArmInfoTable[11].TotalDevCost, 22);  // eleven links resolved
  EXPECT_EQ(ArmInfoTable[10].TotalDevCost, -1);  // the twelfth is not
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsInfantry].DevState, 1);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsCruiser].DevState, 0);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsCruiser].TotalDevCost, 200);
  EXPECT_EQ(ArmInfoTable[7].TotalDevCost, 100);
}

TEST_F(MasterDataTest, StartingUnitsOverwriteTheirArmsRowsAndCarriersBringTheirAircraft) {
  // The loader goes on from the current counter instead of starting at 0. With 40, the seven units
  // take ids 40 to 46 and the counter ends at 47.
  ScriptStateBlock.NextButaiId = 40;
  auto& rows = w.Section("ButaiData.csv", "#BUTAIINFO").Rows;
  // c9 (defence): "-1" keeps, "30" sets, empty sets 0.
  rows[0] = "x,-1,-1,歩兵師団,x,-1,-1,-1,-1,30,-1,-1,-1,-1,-1,-1,-1,第1歩兵,ドイツ,陸A,0,7";
  // The empty field in the defence column is not the same as "-1": it writes 0 over the tank's
  // defence. The 15 near the end replaces the maximum strength of the type.
  rows[1] = "x,-1,-1,戦車師団,x,-1,-1,-1,-1,,-1,-1,-1,-1,-1,-1,15,第1戦車,ドイツ,陸A,0,0";
  // One carrier row yields two seeds, the carrier and its aircraft, which is why six rows give
  // seven seeds and the row after it gets id 46.
  rows.push_back(TMiniWorld::Unit("空母", "英第1空母", "イギリス", "海域B"));
  rows.push_back("x,空,ロ,重巡,x,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,独重巡,ドイツ,海域A,0,0");
  const std::vector<TButaiSeed> seeds = LoadMasterData(w.Source());
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsInfantry].Defence, 30);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsTank].Defence, 0);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsTank].MaxStrength, 15);
  // A unit row with "-1" in its value fields leaves the arms row as #ARMINFO loaded it.
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsDestroyer].Defence, 2);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsCruiser].Domain, DomainAir);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsCruiser].ArmType, 15);
  EXPECT_EQ(ArmInfoTable[TMiniWorld::ArmsCruiser].IndirectFire, 1);  // 艦 already was; not recomputed

  ASSERT_EQ(seeds.size(), 7u);
  EXPECT_EQ(seeds[0].Record.Id, 40);
  EXPECT_EQ(seeds[0].Record.SpareValue, 7);
  EXPECT_EQ(seeds[0].Record.ReturnArea, -1);
  EXPECT_EQ(seeds[0].Record.AiTarget, -1);
  EXPECT_EQ(seeds[1].Record.MaxStrength, 15);
  const TButaiSeed& carrier = seeds[4];
  const TButaiSeed& child = seeds[5];
  EXPECT_EQ(carrier.Record.Id, 44);
  EXPECT_EQ(carrier.CarrierSeed, -1);
  EXPECT_EQ(child.Record.Id, 45);
  EXPECT_EQ(child.Record.ParentId, 44);
  // CarrierSeed is a position in the seeds vector, while ParentId is a unit id. Here they are 4
  // and 44, and mixing them up would link the wrong unit.
  EXPECT_EQ(child.CarrierSeed, 4);
  EXPECT_EQ(child.Record.ArmsIndex, TMiniWorld::ArmsCarried);
  // The aircraft's name is the text of the carrier's arms field, not the carrier's unit name
  // "英第1空母". Camp and area are taken from the carrier.
  EXPECT_EQ(child.Record.Name.View(), "空母");
  EXPECT_EQ(child.Record.CampName.View(), "イギリス");
  EXPECT_EQ(child.Record.AreaName.View(), "海域B");
  EXPECT_EQ(child.Record.MaxStrength, 6);
  EXPECT_EQ(seeds[6].Record.Id, 46);
  EXPECT_EQ(ScriptStateBlock.NextButaiId, 47);

  // A later unit of an overwritten type takes the new values too.
  w.World.BuildWorld();
  // NewButai reads the arms table, which the starting units have already overwritten, so the order
  // of loading and creating units matters. The world must be built first to supply the slot.
  TButai* b = w.World.NewButai(w.Slot(TMiniWorld::LandA, 0), TMiniWorld::ArmsTank);
  EXPECT_EQ(b->MaxStrength, 15);
  EXPECT_EQ(b->Arms->Defence, 0);
}

TEST_F(MasterDataTest, ReloadAfterAChangedGameEqualsTheFirstLoadByteForByte) {
  ScriptStateBlock.NextButaiId = 0;
  w.World.LoadMasterData(w.Source());
  // The buffer is sized for all five tables in advance. The lambda below copies them one after
  // another without checking the size, so this sum and its list must name the same tables.
  std::vector<uint8_t> first(sizeof AreaInfoTable + sizeof CampInfoTable + sizeof InstInfoTable + sizeof ArmInfoTable + sizeof DistanceTable);
  auto snapshot = [](std::vector<uint8_t>& out) {
    uint8_t* p = out.data();
    const std::pair<const void*, size_t> parts[] = {{AreaInfoTable, sizeof AreaInfoTable}, {CampInfoTable, sizeof CampInfoTable},
                                                    {InstInfoTable, sizeof InstInfoTable}, {ArmInfoTable, sizeof ArmInfoTable},
                                                    {DistanceTable, sizeof DistanceTable}};
    for (auto [src, n] : parts) {
      std::memcpy(p, src, n);
      p += n;
    }
  };
  snapshot(first);
  w.World.BuildWorld();
  w.World.RelinkButai();
  // Changes values in three tables that a running game may alter. The reload has to bring them
  // back to their loaded state, including fields that end at 0.
  AreaInfoTable[TMiniWorld::LandA].DefenceBonus = 25;
  CampInfoTable[TMiniWorld::CampSoviet].PlannerFlag = 1;
  CampInfoTable[TMiniWorld::CampSoviet].PlannerValue = 900;
  ArmInfoTable[TMiniWorld::ArmsCruiser].DevSlot = 2;
  ArmInfoTable[TMiniWorld::ArmsCruiser].DevTurnsLeft = 3;
  ArmInfoTable[TMiniWorld::ArmsCruiser].DevState = 2;
  // The world goes before its tables are reloaded, because units point into the arms table.
  w.World.FreeWorld();
  ScriptStateBlock.NextButaiId = 0;
  w.World.LoadMasterData(w.Source());
  std::vector<uint8_t> second(first.size());
  snapshot(second);
  // A raw comparison also covers padding and the bytes behind short strings, so a loader that only
  // overwrites fields without clearing the rows could fail here even though the fields match.
  EXPECT_TRUE(first == second);
  EXPECT_EQ(AreaInfoTable[TMiniWorld::LandA].DefenceBonus, 0);
  EXPECT_EQ(CampInfoTable[TMiniWorld::CampSoviet].PlannerValue, 0);
}

TEST(MasterDataReset, NewGameClearsScriptStateButNotDuringALoad) {
  // Fills everything with non-zero values first, so that a value left alone can be told from one
  // that was cleared.
  for (int& v : ScriptVars) v = 5;
  ScriptStateBlock.PC = 12;
  ScriptStateBlock.SerifIndex = 3;
  ScriptStateBlock.NextButaiId = 77;
  ScriptStateBlock.ColdWave = 2;
  SceneState.Bg = 9;
  SceneState.Std[0] = SceneState.Std[1] = SceneState.Std[2] = 4;
  SceneState.Bgm = 6;
  // With a slot set, the reset must change nothing, as the script state then belongs to the load.
  // The same call with slot 0 does the clearing.
  LoadedSaveSlot = 1;
  ResetGameState();
  EXPECT_EQ(ScriptVars[0], 5);
  EXPECT_EQ(ScriptStateBlock.NextButaiId, 77);
  LoadedSaveSlot = 0;
  ResetGameState();
  EXPECT_EQ(ScriptVars[0], 0);
  EXPECT_EQ(ScriptVars[1279], 0);
  // The reset covers variables 0 to 1279. From 1280 on they keep their values into a new game.
  EXPECT_EQ(ScriptVars[1280], 5);
  EXPECT_EQ(ScriptStateBlock.PC, 0);
  EXPECT_EQ(ScriptStateBlock.SerifIndex, 0);
  EXPECT_EQ(ScriptStateBlock.NextButaiId, 0);
  EXPECT_EQ(ScriptStateBlock.ColdWave, 0);
  EXPECT_EQ(SceneState.Bg, 0);
  EXPECT_EQ(SceneState.Std[0], StdNone);
  EXPECT_EQ(SceneState.Std[1], StdNone);
  // Only the first two Std entries are set to StdNone; the third keeps its 4.
  EXPECT_EQ(SceneState.Std[2], 4);
  EXPECT_EQ(SceneState.Bgm, 0);
}

TEST(MasterDataLookups, ExactFirstMatchAndCheckedRows) {
  TMiniWorld w;
  LoadMasterData(w.Source());
  EXPECT_EQ(AreaIndexByName("陸B"), 3);
  // An empty name finds nothing, although unused table entries may be empty, and the comparison is
  // case-sensitive, as the next check shows.
  EXPECT_EQ(AreaIndexByName(""), -1);
  EXPECT_EQ(AreaIndexByName("陸b"), -1);
  EXPECT_EQ(CampIndexByName("ソ連"), 5);
  // "-1" is the name of a real row in the facility table, so this lookup returns index 1 and not
  // the -1 that means not found.
  EXPECT_EQ(InstTypeIndexByName("-1"), 1);
  EXPECT_EQ(ArmsIndexByName("輸送船"), 231);
  EXPECT_EQ(ArmInfoAt(232), nullptr);
  EXPECT_EQ(ArmInfoAt(-1), nullptr);
  EXPECT_EQ(AreaInfoAt(4), &AreaInfoTable[4]);
  // The limit is the number of loaded areas, here 5, and not the capacity of the table.
  EXPECT_EQ(AreaInfoAt(5), nullptr);
}

}  // namespace

namespace {

// The game's own source: loose files of "text/" (any case of the name), bytes unchanged; a file
// found nowhere is refused by name.
TEST(MasterDataFiles, GameStartsFromTheLooseTextFolder) {
  WorkFolder folder;
  // This world only supplies the CSV text. The world under test is the TSLGWorld below, which
  // reads through the game's own source because StartGame gets no argument.
  TMiniWorld w;
  for (const char* name : {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv"}) WorkFolder::Write(folder.Path() / "text" / name, w.Text(name));
  // The different case of this file name checks the lookup. The four units counted below can only
  // come from this file.
  WorkFolder::Write(folder.Path() / "text" / "butaidata.CSV", w.Text("ButaiData.csv"));
  TSLGWorld world;
  ASSERT_NO_THROW(world.StartGame());
  EXPECT_EQ(world.AreaAt(TMiniWorld::LandB)->Name(), "陸B");
  EXPECT_EQ(world.AllButai.Count(), 4);
  // With the file gone, the same world is started again and must refuse, although the tables still
  // hold the data of the first start.
  std::filesystem::remove(folder.Path() / "text" / "InstData.csv");
  try {
    world.StartGame();
    FAIL() << "started without InstData.csv";
  } catch (const EMasterDataError& e) {
    // The message carries no section or line, since there was no text to scan.
    EXPECT_STREQ(e.what(), "InstData.csv: file not found");
  }
}

}  // namespace
