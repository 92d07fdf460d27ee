// The start-of-turn processing on a small world: income, construction, production and conversion,
// development, facility activities, contested areas, the cold wave and the report lines.
#include <gtest/gtest.h>

#include <deque>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "slg/info_phase.h"
#include "slg/move_phase.h"
#include "story/story_globals.h"
#include "tests/slg/phase_world.h"

namespace {

using W = TPhaseWorld;

// Runs InfoPhase on a small world and checks what one start of turn does to facilities, units,
// arms rows and camp money. Tests set countdowns, yields or activities directly, call Run, then
// read the objects, the seven report lines and the news list. The fixture silences income so that
// a number in the report comes from the test's own setup. Arms, camp and script state is global,
// so the tables of cases start a new local world per row, and tests that set a cold wave clear it
// again. ColdWaveStep is also driven alone, with a scripted random source.
class InfoPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Start();
    ScriptVars[1001] = 1;  // no cold wave can start at this time of the year
    for (TInst* f : w.World.AllInsts) f->Info.YieldMoney = f->Info.YieldIndustry = f->Info.YieldDevelopment = 0;
  }
  TCamp* Player() { return w.Camp(W::CampGermany); }
  // The random source answers 1 to each request. That would start a cold wave inside its season,
  // so a quiet turn depends on the turn number set in SetUp.
  TInfoReport Run() { return InfoPhase(w.World, Player(), report, news, [](int) { return 1; }); }
  void Yields(int area, int slot, int money, int industry, int development) {
    InstInfo& i = w.Inst(area, slot)->Info;
    i.YieldMoney = money;
    i.YieldIndustry = industry;
    i.YieldDevelopment = development;
  }
  W w;
  TStringList report, news;
};

// The old entries show that InfoPhase clears both lists before filling them. A zero is printed
// with "%6d", hence five spaces and the digit.
TEST_F(InfoPhaseTest, ATurnWithNothingGivesSevenZeroLines) {
  report.Add("old");
  news.Add("old");
  Run();
  EXPECT_EQ(report.Items, std::vector<std::string>(7, "     0"));
  EXPECT_TRUE(news.Empty());
}

TEST_F(InfoPhaseTest, IncomeTable) {
  struct Case {
    const char* Name;
    std::function<void(W&)> Setup;
    int32_t Money, Development, Industry;  // the player's gains (report lines 1..3)
    int32_t BritishMoney, SpecialMoney;
  };
  // Each row starts from a city yielding 10 money, 20 industry and 30 development. LandA's port in
  // slot 1 is also in Sea0's slots, so it is met once per area: with 5 money it gives Germany 10 +
  // 5 = 15 and Sea0's special owner 5. When Germany owns Sea0 as well, both visits pay it, 10 + 5
  // + 5 = 20.
  const Case cases[] = {
      {"OwnFacilityPays", [](W& w) { (void)w; }, 10, 30, 20, 0, 0},
      {"DestroyedFacilityPaysNothing", [](W& w) { w.Inst(W::LandA, 0)->HP() = 0; }, 0, 0, 0, 0, 0},
      {"OthersPayTheirOwners", [](W& w) { w.Area(W::LandB)->Slots[0]->Info.YieldMoney = 7; }, 10, 30, 20, 7, 0},
      {"ALentPortPaysTheSeaZonesOwnerToo", [](W& w) { w.Inst(W::LandA, 1)->Info.YieldMoney = 5; }, 15, 30, 20, 0, 5},
      {"ALentPortPaysTwiceWhenTheSeaZoneIsOwn",
       [](W& w) {
         w.Inst(W::LandA, 1)->Info.YieldMoney = 5;
         w.Area(W::Sea0)->SetOwner(w.Camp(W::CampGermany));
       },
       20, 30, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    W local;
    local.Start();
    for (TInst* f : local.World.AllInsts) f->Info.YieldMoney = f->Info.YieldIndustry = f->Info.YieldDevelopment = 0;
    InstInfo& city = local.Inst(W::LandA, 0)->Info;
    city.YieldMoney = 10;
    city.YieldIndustry = 20;
    city.YieldDevelopment = 30;
    c.Setup(local);
    // Camp money lives in the global table and does not start from a known value here, so the
    // balances are read after Setup and the test compares gains.
    const int32_t british = CampInfoTable[W::CampBritain].Money, special = CampInfoTable[W::CampSpecial].Money;
    const TInfoReport r = InfoPhase(local.World, local.Camp(W::CampGermany), report, news, [](int) { return 1; });
    EXPECT_EQ(r.Money, c.Money);
    EXPECT_EQ(r.Development, c.Development);
    EXPECT_EQ(r.Industry, c.Industry);
    ASSERT_EQ(report.Count(), 7);
    // The report order is money, development, industry, while the yields above are set as money,
    // industry, development. The distinct values 10, 20 and 30 would expose a swap.
    EXPECT_EQ(report.Items[0], Format("%6d", {int64_t{c.Money}}));
    EXPECT_EQ(report.Items[1], Format("%6d", {int64_t{c.Development}}));
    EXPECT_EQ(report.Items[2], Format("%6d", {int64_t{c.Industry}}));
    EXPECT_EQ(CampInfoTable[W::CampBritain].Money - british, c.BritishMoney);
    EXPECT_EQ(CampInfoTable[W::CampSpecial].Money - special, c.SpecialMoney);
  }
}

// Covers four building sites: one that completes for the player, one for Britain, one port
// reachable from two areas and one on a destroyed facility. Britain's site is finished too, but it
// adds neither a news line nor a count to the player's report.
TEST_F(InfoPhaseTest, ConstructionCompletesInOwnAreasWithItsNewsLineAndNotTwiceThroughALentPort) {
  TInst* site = w.Inst(W::LandA, 2);
  site->BuildType() = W::InstAirfield;
  site->BuildTurns() = 1;
  TInst* british = w.Inst(W::LandB, 4);
  british->BuildType() = W::InstAirFactory;
  british->BuildTurns() = 1;
  TInst* port = w.Inst(W::LandA, 1);  // also in 海域0's slots
  port->BuildType() = W::InstPort;
  // Two turns, not one, make a double visit visible: counting down through both LandA and Sea0
  // would leave 0, while a single countdown leaves 1.
  port->BuildTurns() = 2;
  TInst* ruin = w.Inst(W::LandA, 3);
  // Zero HP freezes construction, so the counter must still be 1 after the turn although it was
  // due.
  ruin->HP() = 0;
  ruin->BuildType() = W::InstAirFactory;
  ruin->BuildTurns() = 1;
  Run();
  EXPECT_EQ(site->TypeName(), "飛行場");
  EXPECT_EQ(british->TypeName(), "航空工場");
  EXPECT_EQ(port->BuildTurns(), 1);
  EXPECT_EQ(ruin->BuildTurns(), 1);
  EXPECT_EQ(news.Items, std::vector<std::string>{"陸Aに飛行場が完成しました"});
  EXPECT_EQ(report.Items[3], "     1");
}

TEST_F(InfoPhaseTest, NewsLinesAreCutAtTheirCapsOnACharacterBoundary) {
  EXPECT_EQ(FacilityCompletedLine("陸A", "港"), "陸Aに港が完成しました");
  EXPECT_EQ(SuppliedLine("イギリス", "駆逐"), "イギリスから駆逐の提供を受けました");
  // 33 bytes of name: "に" would end at byte 35, past the cap of 34, and is dropped whole.
  const std::string name = "x" + std::string(32, '\0').replace(0, 32, "アアアアアアアアアアアアアアアア");
  ASSERT_EQ(name.size(), 33u);
  const std::string line = FacilityCompletedLine(name, "港");
  EXPECT_EQ(line.substr(0, 33), name);
  // The particle is missing here: 33 bytes of name plus a two-byte character make 35, one over the
  // cap, and half a character must not be left behind. The rest of the sentence is still appended.
  EXPECT_EQ(line.substr(33), "港が完成しました");
  EXPECT_LE(SuppliedLine(std::string(40, 'n'), "駆逐").size(), 69u);
  // After 35 bytes of name nothing of "から" survives. Its first character would need bytes 36 and
  // 37, so the cap on this part falls before 37.
  EXPECT_EQ(SuppliedLine(std::string(35, 'n'), "駆逐"), std::string(35, 'n') + "駆逐の提供を受けました");
}

TEST_F(InfoPhaseTest, ProductionAndConversionTable) {
  // State 3 is production and state 1 conversion, and 0 is a unit that has finished. NewArms is
  // the row a conversion aims at. ExpectCount is the player's number of finished units,
  // conversions included.
  struct Case {
    const char* Name;
    int State, Turns, Slot, Camp;
    int32_t NewArms;
    std::function<void(W&)> Setup;
    int ExpectState, ExpectTurns, ExpectSlot, ExpectArms, ExpectCount;
  };
  // A countdown from 2 stops at 1 and the unit stays in its slot; from 1 it finishes and moves to
  // slot 0. A destroyed facility or a full slot 0 leaves state, turns and slot as they were, so
  // the unit can finish on a later turn. A target of 9999 is no arms row: the conversion still
  // ends and counts, but the unit remains infantry.
  const Case cases[] = {
      {"ProductionCountsDown", 3, 2, 2, W::CampGermany, 0, {}, 3, 1, 2, W::ArmsInfantry, 0},
      {"ProductionCompletesIntoSlot0", 3, 1, 2, W::CampGermany, 0, {}, 0, 0, 0, W::ArmsInfantry, 1},
      {"ProductionInSlot0StaysThere", 3, 1, 0, W::CampGermany, 0, {}, 0, 0, 0, W::ArmsInfantry, 1},
      {"AnotherCampIsNotCounted", 3, 1, 2, W::CampBritain, 0, {}, 0, 0, 0, W::ArmsInfantry, 0},
      {"ADestroyedFacilityFreezes", 3, 1, 2, W::CampGermany, 0, [](W& w) { w.Inst(W::LandA, 2)->HP() = 0; }, 3, 1, 2,
       W::ArmsInfantry, 0},
      {"AFullSlot0Freezes", 3, 1, 2, W::CampGermany, 0,
       [](W& w) {
         // Fills slot 0 up to its limit of 1000. State 9 is neither production nor conversion, so
         // the fillers do not add to the count.
         for (int i = w.Inst(W::LandA, 0)->Butai.Count(); i < 1000; ++i) w.World.NewButai(w.Inst(W::LandA, 0), W::ArmsFighter)->State = 9;
       },
       3, 1, 2, W::ArmsInfantry, 0},
      {"ASlot0OneShortOfFullDoesNotFreeze", 3, 1, 2, W::CampGermany, 0,
       [](W& w) {
         // 999 units leave exactly one place, which the finished unit takes.
         for (int i = w.Inst(W::LandA, 0)->Butai.Count(); i < 999; ++i) w.World.NewButai(w.Inst(W::LandA, 0), W::ArmsFighter)->State = 9;
       },
       0, 0, 0, W::ArmsInfantry, 1},
      {"ConversionTakesItsTarget", 1, 1, 0, W::CampGermany, W::ArmsTank, {}, 0, 0, 0, W::ArmsTank, 1},
      {"ConversionToABadRowKeepsTheRow", 1, 1, 0, W::CampGermany, 9999, {}, 0, 0, 0, W::ArmsInfantry, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    W local;
    local.Start();
    ScriptVars[1001] = 1;
    TButai* b = local.Make(W::LandA, c.Slot, W::ArmsInfantry, c.Camp);
    b->State = c.State;
    b->Turns = c.Turns;
    b->NewArms = c.NewArms;
    if (c.Setup) c.Setup(local);
    DebugCapture capture;
    const TInfoReport r = InfoPhase(local.World, local.Camp(W::CampGermany), report, news, [](int) { return 1; });
    EXPECT_EQ(b->State, c.ExpectState);
    EXPECT_EQ(b->Turns, c.ExpectTurns);
    EXPECT_EQ(b->Slot, c.ExpectSlot);
    EXPECT_EQ(b->Inst, local.Inst(W::LandA, c.ExpectSlot));
    EXPECT_EQ(b->ArmsIndex, c.ExpectArms);
    // A unit keeps its arms row both as an index and as a pointer into the table, and a conversion
    // has to change the two together.
    EXPECT_EQ(b->Arms, &ArmInfoTable[c.ExpectArms]);
    EXPECT_EQ(r.Produced, c.ExpectCount);
    EXPECT_EQ(report.Items[4], Format("%6d", {int64_t{c.ExpectCount}}));
  }
}

// The carried plane has its own State and Turns, equal to the carrier's. Both must reach state 0,
// yet only the carrier moves to slot 0; the plane stays in slot 1 with its Carrier link intact.
TEST_F(InfoPhaseTest, ACarrierCompletesIntoSlot0AndFreesItsCarriedUnitWhichStaysBehind) {
  TButai* carrier = w.Make(W::LandA, 1, W::ArmsCarrier, W::CampGermany);
  TButai* plane = w.World.NewChildButai(carrier, W::ArmsCarried);
  ASSERT_TRUE(plane);
  carrier->State = plane->State = 3;
  carrier->Turns = plane->Turns = 1;
  Run();
  EXPECT_EQ(carrier->State, 0);
  EXPECT_EQ(carrier->Inst, w.Inst(W::LandA, 0));
  EXPECT_EQ(plane->State, 0);
  EXPECT_EQ(plane->Inst, w.Inst(W::LandA, 1));
  EXPECT_EQ(plane->Carrier, carrier);
}

TEST_F(InfoPhaseTest, UnitsOffTheMapAreLeftAlone) {
  TButai* b = w.Make(W::LandA, 2, W::ArmsInfantry, W::CampGermany);
  b->State = 3;
  b->Turns = 1;
  b->CommandFlag = 1;
  b->SetArea(nullptr);
  Run();
  EXPECT_EQ(b->State, 3);
  EXPECT_EQ(b->Turns, 1);
  EXPECT_EQ(b->CommandFlag, 1);
  // The contrast to the unit without an area: for a unit on the map the phase sets CommandFlag to
  // -1.
  EXPECT_EQ(w.World.AllButai[0]->CommandFlag, -1);
}

// Adds a helper that puts an arms row into development. The link is kept on both sides: the row
// stores its area and slot, and the facility's activity stores ActivityDevelop plus the row
// number.
class DevelopmentTest : public InfoPhaseTest {
 protected:
  static constexpr int Tank2 = 7;  // "戦車師団改", of ドイツ
  void Develop(int row, int turns, int area = W::LandA, int slot = 0) {
    ArmInfoTable[row].DevState = 2;
    ArmInfoTable[row].DevTurnsLeft = turns;
    ArmInfoTable[row].DevArea = area;
    ArmInfoTable[row].DevSlot = slot;
    // A site outside the map or outside slots 0 to 4 is left unmarked, so tests can store a bad
    // site in the row without indexing a facility that does not exist.
    if (w.Area(area) && slot >= 0 && slot < 5) w.Inst(area, slot)->Activity() = ActivityDevelop + row;
  }
};

TEST_F(DevelopmentTest, OwnNationsDevelopmentCompletesWithItsLineAndFreesItsFacility) {
  Develop(Tank2, 1);
  // The underscore of the short name has to come out as a space in the news line.
  ArmInfoTable[Tank2].ShortName = "戦車_改";
  Run();
  EXPECT_EQ(ArmInfoTable[Tank2].DevState, 1);
  EXPECT_EQ(ArmInfoTable[Tank2].DevTurnsLeft, 0);
  EXPECT_EQ(news.Items, std::vector<std::string>{"戦車 改の開発が完了しました"});
  EXPECT_EQ(report.Items[5], "     1");
  EXPECT_EQ(w.Inst(W::LandA, 0)->Activity(), 0);
}

// Tank2 goes from 2 to 1 and stays in development. The cruiser was due, but its facility has no
// HP, so its counter holds at 1. In both cases the activity must survive, or the facility would
// count as free.
TEST_F(DevelopmentTest, ACountdownAboveOneOrAtADestroyedSiteKeepsTheFacilityBusy) {
  Develop(Tank2, 2);
  Develop(W::ArmsCruiser, 1, W::LandA, 3);
  w.Inst(W::LandA, 3)->HP() = 0;
  Run();
  EXPECT_EQ(ArmInfoTable[Tank2].DevState, 2);
  EXPECT_EQ(ArmInfoTable[Tank2].DevTurnsLeft, 1);
  EXPECT_EQ(ArmInfoTable[W::ArmsCruiser].DevTurnsLeft, 1);
  EXPECT_EQ(w.Inst(W::LandA, 0)->Activity(), ActivityDevelop + Tank2);
  EXPECT_EQ(w.Inst(W::LandA, 3)->Activity(), ActivityDevelop + W::ArmsCruiser);
  EXPECT_TRUE(news.Empty());
}

TEST_F(DevelopmentTest, AForeignDevelopmentListedTwiceGivesTwoSupplyLinesAndNoCount) {
  Develop(W::ArmsDestroyer, 1, W::LandB, 0);  // イギリス's, in ドイツ's product list once
  // A second listing of the same arms type gives a second supply line, since lines follow the
  // product entries. The development count stays 0 because the type belongs to another nation.
  CampInfoTable[W::CampGermany].Products[50] = "駆逐艦隊";
  Run();
  EXPECT_EQ(news.Items, std::vector<std::string>(2, "イギリスから駆逐の提供を受けました"));
  EXPECT_EQ(report.Items[5], "     0");
}

TEST_F(DevelopmentTest, TheShermanBringsItsMk2AndAMissingMk2IsSkipped) {
  for (bool withMk2 : {true, false}) {
    SCOPED_TRACE(withMk2);
    ArmInfoTable[8].Name = "M4A1_ｼｬｰﾏﾝ中戦車";
    ArmInfoTable[9].Name = withMk2 ? "シャーマンMk.2" : "予備9";
    // The first pass developed row 9, so it has to return to 0 before the pass in which no row
    // carries the Mk.2 name.
    ArmInfoTable[9].DevState = 0;
    Develop(8, 1);
    DebugCapture capture;
    Run();
    EXPECT_EQ(ArmInfoTable[8].DevState, 1);
    EXPECT_EQ(ArmInfoTable[9].DevState, withMk2 ? 1 : 0);
  }
}

TEST_F(DevelopmentTest, ACancelledOrBadlySitedDevelopmentFreesItsFacility) {
  Develop(Tank2, 3);
  ArmInfoTable[Tank2].DevState = 0;  // cancelled elsewhere, the activity left behind
  // Area 77 and slot 9 do not exist, so Develop marks no facility. The next statement sets the
  // activity by hand to give the phase something to free.
  Develop(W::ArmsCruiser, 1, 77, 9);
  w.Inst(W::LandA, 3)->Activity() = ActivityDevelop + W::ArmsCruiser;
  w.Inst(W::LandB, 0)->Activity() = ActivityDevelop + 600;  // no such row
  // LandC gets no unit and loses its production activity, while LandB's slot 3 is given a fighter
  // below and keeps the same activity.
  w.Inst(W::LandC, 0)->Activity() = ActivityProduce;
  w.Make(W::LandB, 3, W::ArmsFighter, W::CampBritain);
  w.Inst(W::LandB, 3)->Activity() = ActivityProduce;
  DebugCapture capture;
  Run();
  EXPECT_EQ(w.Inst(W::LandA, 0)->Activity(), 0);
  EXPECT_EQ(ArmInfoTable[W::ArmsCruiser].DevState, 0);
  EXPECT_EQ(w.Inst(W::LandA, 3)->Activity(), 0);
  EXPECT_EQ(w.Inst(W::LandB, 0)->Activity(), 0);
  EXPECT_EQ(w.Inst(W::LandC, 0)->Activity(), 0);
  EXPECT_EQ(w.Inst(W::LandB, 3)->Activity(), ActivityProduce);
}

TEST_F(InfoPhaseTest, ContestedAreasCountEnemyAreasWithOwnUnitsAndOwnAreasWithEnemies) {
  w.Make(W::LandB, 0, W::ArmsInfantry, W::CampGermany);  // C1
  w.Make(W::LandB, 3, W::ArmsFighter, W::CampGermany);   // the same area again
  w.Make(W::LandA, 0, W::ArmsInfantry, W::CampBritain);  // C2
  w.Make(W::LandC, 0, W::ArmsInfantry, W::CampGermany);  // a special owner: not counted
  // LandB counts once despite two German units and LandA counts for its British one. LandC and
  // this sea zone have a special owner, so the total is 2.
  w.Make(W::Sea0, 0, W::ArmsDestroyer, W::CampBritain);
  Run();
  EXPECT_EQ(report.Items[6], "     2");
}

TEST(ColdWaveTest, Table) {
  struct Case {
    const char* Name;
    int32_t Wave, Turn;
    std::vector<int> Draws;  // what the source answers, in order
    int32_t ExpectWave;
    bool ExpectLine;
    std::vector<int> ExpectAsked;  // the n of each draw
  };
  // A start takes two draws: Random(3) must be non-zero, then Random(2) + 1 gives the length, so
  // {1, 1} means 2 and {2, 0} means 1. Turns 5 to 12 allow a start, and turn 29 behaves like turn
  // 5. Outside them the first draw is still made, which keeps the sequence of requests the same. A
  // running wave draws nothing and keeps its value until turn 13 or 28 ends it.
  const Case cases[] = {
      {"NoChanceDrawnZero", 0, 5, {0}, 0, false, {3}},
      {"StartsForTwoTurns", 0, 5, {1, 1}, 2, true, {3, 2}},
      {"StartsForOneTurn", 0, 12, {2, 0}, 1, true, {3, 2}},
      {"NextYearTheSame", 0, 29, {2, 1}, 2, true, {3, 2}},
      {"TooEarlyInTheYear", 0, 4, {1}, 0, false, {3}},
      {"TooLateInTheYear", 0, 13, {1}, 0, false, {3}},
      {"ARunningWaveDrawsNothing", 2, 12, {}, 2, true, {}},
      {"ARunningWaveEndsAt13", 1, 13, {}, 0, false, {}},
      {"ARunningWaveEndsAt4", 2, 28, {}, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptStateBlock.ColdWave = c.Wave;
    std::deque<int> draws(c.Draws.begin(), c.Draws.end());
    std::vector<int> asked;
    const bool on = ColdWaveStep(c.Turn, [&](int n) {
      asked.push_back(n);
      if (draws.empty()) return 0;
      const int v = draws.front();
      draws.pop_front();
      return v;
    });
    EXPECT_EQ(ScriptStateBlock.ColdWave, c.ExpectWave);
    EXPECT_EQ(on, c.ExpectLine);
    EXPECT_EQ(asked, c.ExpectAsked);
  }
  // The wave is global state and would otherwise reach tests that run later.
  ScriptStateBlock.ColdWave = 0;
}

TEST_F(InfoPhaseTest, ARunningColdWaveAddsItsNewsLineLast) {
  ScriptStateBlock.ColdWave = 1;
  // Turn 7 lies inside the season, so the running wave is not ended before its line is written.
  ScriptVars[1001] = 7;
  TInst* site = w.Inst(W::LandA, 2);
  site->BuildType() = W::InstAirfield;
  site->BuildTurns() = 1;
  Run();
  EXPECT_EQ(news.Items, (std::vector<std::string>{"陸Aに飛行場が完成しました", ColdWaveLine}));
  ScriptStateBlock.ColdWave = 0;
}

}  // namespace
