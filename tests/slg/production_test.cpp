// The production planner on the mini world: the weighted type choice, the emergency choice and its
// rolls, development, building, production with a carrier's aircraft, and whole passes replayed.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/debug_log.h"
#include "tests/slg/planner_fixture.h"

namespace {

using W = TMiniWorld;

class Production : public ::testing::Test {
 public:
  W w;
  std::unique_ptr<TPlanner> p;
  TDrawTrace trace;
  void SetUp() override { Start(); }
  void Start() {
    w.Start();
    p = std::make_unique<TPlanner>(w.World);
    trace = {};
    trace.Attach(*p);
  }
  TCamp& C(int i) { return *w.Camp(i); }
  TButai* Make(int area, int slot, int arms, int camp) {
    TButai* b = w.World.NewButai(w.Slot(area, slot), arms);
    b->SetCamp(w.Camp(camp));
    return b;
  }
  std::vector<TButai*> UnitsIn(int area, int slot) { return w.Slot(area, slot)->Butai.Items; }
};

TEST_F(Production, WeightsOfTheTypeMix) {
  struct Case {
    const char* Name;
    bool KeepUnits;    // else the camp has none
    bool FighterIsType1;
    int Flags;
    std::array<int, 13> Weights;
  };
  const Case cases[] = {
      // 100 x 2/48 x 3 = 12.5 -> 12 (halves to even); 12.5 -> 12; 4.17 -> 4.
      {"NoUnitsAllFacilities", false, false, 7, {12, 0, 0, 12, 0, 0, 0, 4, 4, 0, 0, 0, 0}},
      {"AirTripled", false, true, 4, {0, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 37.5 -> 38
      {"PortOnly", false, false, 2, {0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}},
      {"LandOnly", false, false, 1, {0, 0, 0, 12, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
      // An infantry and a tank of two units: both shares go negative and count 0.
      {"CountsOverTheMixAreZero", true, false, 7, {12, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}},
      {"NoFacilities", false, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    if (!c.KeepUnits) {
      for (TButai* b : UnitsIn(W::LandA, 0)) w.World.DeleteButai(b);
    }
    if (c.FighterIsType1) ArmInfoTable[W::ArmsFighter].ArmType = 1;
    EXPECT_EQ(p->ProductionWeights(C(W::CampGermany), c.Flags), c.Weights);
  }
  // Nothing to pick: -1 with no draw and no candidate search.
  DebugCapture log;
  EXPECT_EQ(p->ChooseProductionArms(C(W::CampGermany), 0), -1);
  EXPECT_TRUE(trace.Bounds.empty());
  EXPECT_FALSE(log.Contains("生産検討"));
}

TEST_F(Production, RegularChoiceCandidates) {
  // The improved tank as a type-4 row: it joins a type-3 pick without the cost test.
  ArmInfo& improved = ArmInfoTable[7];
  improved.ArmType = 4;
  improved.DevState = 1;
  CampInfoTable[W::CampGermany].Products[4] = "戦車師団改";
  for (TButai* b : UnitsIn(W::LandA, 0)) w.World.DeleteButai(b);
  // Weights 12, 0, 0, 12, 4, 0, 0, 4, 4: 12 falls on type 3.
  trace.Script = {12};
  DebugCapture log;
  EXPECT_EQ(p->ChooseProductionArms(C(W::CampGermany), 7), 7);  // attack sum 179 before 160
  EXPECT_TRUE(log.Contains(std::string("生産検討 ") + ArmTypeNames[3]));
  EXPECT_TRUE(log.Contains("生産候補 戦車師団"));
  EXPECT_EQ(trace.Bounds, (std::vector<int>{36}));
  CampInfoTable[W::CampGermany].Money = 300;  // the tank's cost: not strictly below
  trace.Script = {12};
  EXPECT_EQ(p->ChooseProductionArms(C(W::CampGermany), 7), 7);
  ArmInfoTable[7].ArmType = 5;
  trace.Script = {12};
  EXPECT_EQ(p->ChooseProductionArms(C(W::CampGermany), 7), -1);
}

TEST_F(Production, EmergencyChoiceRollsThreeTimesPerAdmittedEntry) {
  struct Case {
    const char* Name;
    int Flags;
    std::deque<int> Rolls;
    std::function<void()> Change;
    int Expected;
    size_t Draws;
  };
  auto none = [] {};
  const Case cases[] = {
      // Infantry 40 (log2 4 x 80 / 4 + 0.5), tank 98; fighter and destroyer not admitted.
      {"LandOnly", 1, {9, 9, 9, 9, 9, 9}, none, W::ArmsTank, 6},
      {"TankRollTimesTen", 1, {0, 0, 0, 0, 0, 6}, none, W::ArmsTank, 6},
      {"InfantryBoostedAsType5", 1, {6, 0, 0, 0, 0, 0}, [] { ArmInfoTable[W::ArmsInfantry].ArmType = 5; }, W::ArmsInfantry, 6},
      {"ATieKeepsTheEarlierEntry", 1, {}, [] { ArmInfoTable[W::ArmsTank] = ArmInfoTable[W::ArmsInfantry], ArmInfoTable[W::ArmsTank].Name = "戦車師団"; },
       W::ArmsInfantry, 6},
      {"ThreeTurnsSkipped", 1, {}, [] { ArmInfoTable[W::ArmsTank].ProductionTurns = 3; }, W::ArmsInfantry, 3},
      {"UndevelopedSkipped", 1, {}, [] { ArmInfoTable[W::ArmsTank].DevState = 2; }, W::ArmsInfantry, 3},
      {"ScoreZeroNeverChosen", 1, {}, [] {
         ArmInfoTable[W::ArmsTank].DevState = 0;
         ArmInfoTable[W::ArmsInfantry].Attack[1] = 0;
       }, -1, 3},
      {"AllFacilities", 7, {}, none, W::ArmsTank, 12},  // the fighter (7) and destroyer (5) too
      {"NoFacilities", 0, {}, none, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    c.Change();
    trace.Script = c.Rolls;
    EXPECT_EQ(p->ChooseProduct(C(W::CampGermany), c.Flags), c.Expected);
    EXPECT_EQ(trace.Bounds, std::vector<int>(c.Draws, 10));
  }
}

TEST_F(Production, DevelopmentChoice) {
  CampInfo& g = CampInfoTable[W::CampGermany];
  struct Case {
    const char* Name;
    std::function<void()> Change;
    int Choice, Count;
  };
  const Case cases[] = {
      {"LowestTierCheapestFirst", [] {}, 7, 2},  // the improved tank (100) before the cruiser (200)
      {"EqualDevelopmentIsRefused", [&] { g.Development = 200; }, 7, 1},
      {"EqualMoneyIsRefused", [&] { g.Money = 250; }, -1, 0},
      {"PrerequisiteInDevelopment", [] { ArmInfoTable[W::ArmsTank].DevState = 2; }, 6, 1},
      {"WalkStopsAtAnUnknownName", [&] { g.Products[4] = "不明"; }, -1, 0},
      {"ALowerTierComesFirst", [] { ArmInfoTable[W::ArmsFighter].DevState = 0; }, W::ArmsFighter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    g.Products[4] = "戦車師団改";
    g.Products[5] = "重巡";
    g.Products[6] = "-1";
    c.Change();
    EXPECT_EQ(p->ChooseDevelopment(C(W::CampGermany)), c.Count);
    EXPECT_EQ(C(W::CampGermany).DevChoice, c.Choice);
  }
}

// The production pass with the player as Britain: only the German areas are planned.
class ProductionPass : public Production {
 public:
  void SetUp() override {
    Start();
    p->PlayerCamp = w.Camp(W::CampBritain);
  }
};

TEST_F(ProductionPass, DrawTraceOfAQuietTurn) {
  DebugCapture log;
  p->AiProduction();
  // The shuffle; no build choice (the hostile border admits only type 0); one conversion roll per unit.
  EXPECT_EQ(trace.Bounds, (std::vector<int>{5, 5, 5, 5, 5, 4, 4}));
  EXPECT_TRUE(log.Contains("陸A建設検討施設=0:-1"));
  EXPECT_EQ(CampInfoTable[W::CampGermany].PlannerFlag, 1);  // the capital outweighs its garrison value 0
}

TEST_F(ProductionPass, EmergencyProductionWhereNoEnemyStands) {
  w.Area(W::America)->SetOwner(w.Camp(W::CampGermany));
  Make(W::LandA, 0, W::ArmsInfantry, W::CampBritain);
  CampInfoTable[W::CampGermany].PlannerFlag = 1;
  DebugCapture log;
  p->AiProduction();
  EXPECT_TRUE(C(W::CampGermany).EnemyInside);
  ASSERT_GE(trace.Bounds.size(), 14u);
  EXPECT_EQ(std::vector<int>(trace.Bounds.begin() + 5, trace.Bounds.begin() + 14), std::vector<int>(9, 10));  // three entries
  EXPECT_TRUE(log.Contains("緊急生産："));
  std::vector<TButai*> made = UnitsIn(W::America, 0);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.back()->ArmsIndex, W::ArmsTank);
  EXPECT_EQ(made.back()->State, 3);
  EXPECT_EQ(made.back()->Turns, ArmInfoTable[W::ArmsTank].ProductionTurns);
  // No conversion rolls in 陸A, where the enemy stands.
  for (const TButai* b : w.World.AllButai) EXPECT_NE(b->State, 1);
}

TEST_F(ProductionPass, DevelopmentStartsOncePerResearchFacility) {
  CampInfoTable[W::CampGermany].Products[4] = "戦車師団改";
  CampInfoTable[W::CampGermany].Products[5] = "重巡";
  w.Slot(W::LandA, 2)->Info.Class = 2;  // the vacant site as a research facility
  const CampInfo before = CampInfoTable[W::CampGermany];
  DebugCapture log;
  p->AiProduction();
  const ArmInfo& a = ArmInfoTable[7];
  EXPECT_EQ(a.DevState, 2);
  EXPECT_EQ(a.DevArea, W::LandA);
  EXPECT_EQ(a.DevSlot, 2);
  EXPECT_EQ(a.DevTurnsLeft, a.DevTurns);
  EXPECT_EQ(ArmInfoTable[W::ArmsCruiser].DevState, 0);  // the next choice waits for another facility
  EXPECT_EQ(C(W::CampGermany).DevChoice, W::ArmsCruiser);
  EXPECT_EQ(CampInfoTable[W::CampGermany].Development, before.Development - 100);
  EXPECT_TRUE(log.Contains("開発：ドイツ 陸A 戦車師団改"));
}

TEST_F(ProductionPass, AConstructionStartsOnceAndFinishes) {
  w.Area(W::LandB)->SetOwner(w.Camp(W::CampGermany));  // no hostile border: every upgrade is offered
  p->PlayerCamp = w.Camp(W::CampSoviet);
  TInst* site = w.Slot(W::LandA, 2);
  bool started = false, finished = false;
  for (int turn = 0; turn < 6 && !finished; ++turn) {
    const int32_t money = CampInfoTable[W::CampGermany].Money;
    const int left = site->Info.BuildTurnsLeft;
    p->AiProduction();
    if (left != 0) {
      // Under construction: not offered again, not paid again.
      EXPECT_EQ(site->Info.BuildTurnsLeft, left);
      EXPECT_GE(CampInfoTable[W::CampGermany].Money, money - 1000);
    }
    started |= site->Info.BuildTurnsLeft != 0;
    for (TInst* f : w.World.AllInsts) finished |= f == site && f->BuildTick();
  }
  EXPECT_TRUE(started);
  EXPECT_TRUE(finished);
  EXPECT_NE(site->TypeName(), VacantSiteName);
}

TEST_F(Production, ACarrierIsMadeWithItsAircraftOrNotAtAll) {
  for (bool known : {true, false}) {
    SCOPED_TRACE(known);
    Start();
    p->PlayerCamp = w.Camp(W::CampGermany);
    if (!known) ArmInfoTable[W::ArmsCarrier].CarriedArms = "不明";
    CampInfoTable[W::CampBritain].PlannerFlag = 1;
    CampInfoTable[W::CampBritain].PlannerValue = 1;  // produce even without need
    DebugCapture log;
    p->AiProduction();
    TButai* carrier = nullptr;
    for (TButai* b : w.World.AllButai) {
      if (b->ArmsIndex == W::ArmsCarrier) carrier = b;
    }
    if (!known) {
      EXPECT_EQ(carrier, nullptr);
      EXPECT_TRUE(log.Contains("Err:艦載機なし 空母 不明"));
      continue;
    }
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->Inst, w.Slot(W::LandB, 1));  // the port
    EXPECT_EQ(carrier->State, 3);
    ASSERT_NE(carrier->Carried, nullptr);
    EXPECT_EQ(carrier->Carried->ArmsIndex, W::ArmsCarried);
    EXPECT_EQ(carrier->Carried->Carrier, carrier);
    EXPECT_TRUE(log.Contains("生産：イギリス 陸B 空母"));
  }
}

TEST_F(Production, StocksStayNonNegativeOverManySeeds) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Start();
    p->RandomSource = nullptr;
    RandSeed(seed);
    w.Area(W::America)->SetOwner(w.Camp(W::CampSoviet));
    for (int i = 0; i < CampCount; ++i) CampInfoTable[i].PlannerValue = static_cast<int32_t>(seed % 3);
    for (int turn = 0; turn < 3; ++turn) {
      p->AiProduction();
      p->AiCommand();
    }
    for (int i = 0; i < CampCount; ++i) {
      EXPECT_GE(CampInfoTable[i].Money, 0);
      EXPECT_GE(CampInfoTable[i].Industry, 0);
      EXPECT_GE(CampInfoTable[i].Development, 0);
    }
  }
}

TEST(PlannerValue, WrapsInsteadOfOverflowing) {
  W w;
  w.Start();
  TPlanner p(w.World);
  p.PlayerCamp = w.Camp(W::CampBritain);
  CampInfoTable[W::CampGermany].PlannerValue = INT32_MAX;
  CampInfoTable[W::CampGermany].PlannerFlag = 1;
  // A threatened capital with no production facility: the need is added to the value.
  for (int k = 0; k < 5; ++k) {
    if (TInst* f = w.Area(W::LandA)->UsedSlot(k)) f->Info.DomainMask = 0;
  }
  for (int i = 0; i < 30; ++i) w.World.NewButai(w.Slot(W::LandB, 0), W::ArmsTank);
  p.AiProduction();
  EXPECT_LT(CampInfoTable[W::CampGermany].PlannerValue, 0);
}

}  // namespace
