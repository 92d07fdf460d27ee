// The command planner: attacks, reinforcement and retreats on a five-area world, the attack rules
// of ships, carriers and aircraft, the player's attack counters, and whole turns replayed with Caps
// Lock on and off and after a save and load.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/debug_log.h"
#include "tests/slg/planner_fixture.h"

namespace {

using W = TMiniWorld;
constexpr int Germany = W::CampGermany, Britain = W::CampBritain, Soviet = W::CampSoviet;

// 甲 - 乙 - 丙 - 丁 - 外洋: 甲 and 乙 German (甲 the capital), 丙 and 丁 British (丁 the capital).
enum { Ko, Otsu, Hei, Tei, Sea };
class FiveAreas : public ::testing::Test {
 public:
  TGraphWorld w;
  std::unique_ptr<TPlanner> p;
  TDrawTrace trace;
  void Build(const std::vector<std::string>& units) {
    w.Areas = {
        {"甲", "ドイツ", "都市,-1,-1,-1,-1", {Otsu}},
        {"乙", "ドイツ", "都市,-1,-1,-1,-1", {Ko, Hei}},
        {"丙", "イギリス", "都市,-1,-1,-1,-1", {Otsu, Tei}},
        {"丁", "イギリス", "都市,-1,-1,-1,-1", {Hei, Sea}},
        {"外洋", "特別", "海,-1,-1,-1,-1", {Tei}},
    };
    w.Areas[Ko].Land = {Otsu};
    w.Areas[Otsu].Land = {Ko, Hei};
    w.Areas[Hei].Land = {Otsu, Tei};
    w.Areas[Tei].Land = {Hei};
    w.Capitals[0] = "甲";
    w.Capitals[1] = "丁";
    w.Units = units;
    w.StartGraph();
    p = std::make_unique<TPlanner>(w.World);
    trace.Attach(*p);
  }
  static std::string U(const char* arms, const std::string& name, const char* camp, const char* area) { return W::Unit(arms, name, camp, area); }
  std::vector<TButai*> Of(int camp) {
    std::vector<TButai*> out;
    for (TButai* b : w.World.AllButai) {
      if (b->Camp == w.Camp(camp)) out.push_back(b);
    }
    return out;
  }
  void Turn() {
    p->AiProduction();
    trace.Bounds.clear();
    p->AiCommand();
  }
};

TEST_F(FiveAreas, ASurplusAttacksTheWeakestNeighbourWeakestFirst) {
  Build({U("戦車師団", "戦1", "ドイツ", "乙"), U("戦車師団", "戦2", "ドイツ", "乙"), U("戦車師団", "戦3", "ドイツ", "乙"),
         U("歩兵師団", "英1", "イギリス", "丙")});
  CampInfoTable[Germany].Money = CampInfoTable[Britain].Money = 0;  // nothing produced
  DebugCapture log;
  Turn();
  for (TButai* b : Of(Germany)) {
    SCOPED_TRACE(b->Name.Str());
    EXPECT_EQ(b->TargetArea, Hei);
    EXPECT_EQ(b->TargetSlot, 0);
  }
  EXPECT_TRUE(log.Contains("乙COM思考(294) max 48(丙) min 48(丙) yojo 294 inva 57"));
  EXPECT_EQ(trace.Bounds, std::vector<int>(5, 5));  // only the shuffle draws
}

TEST_F(FiveAreas, AClearAreaHelpsTheAlliedNeighbourWithAnEnemyInside) {
  Build({U("歩兵師団", "独1", "ドイツ", "甲"), U("歩兵師団", "独2", "ドイツ", "甲"), U("歩兵師団", "独3", "ドイツ", "甲"),
         U("歩兵師団", "英1", "イギリス", "乙")});
  CampInfoTable[Germany].Money = CampInfoTable[Britain].Money = 0;
  Turn();
  // 甲: surplus 3 x 120 / 4 - 40 x 30 / 100 = 78: two of the three go, weakest first.
  int sent = 0;
  for (TButai* b : Of(Germany)) sent += b->TargetArea == Otsu;
  EXPECT_EQ(sent, 2);
  // The British unit outweighs 乙's empty garrison and attacks where it stands.
  EXPECT_EQ(Of(Britain)[0]->TargetArea, Otsu);
}

TEST_F(FiveAreas, AnOutweighedIntruderRetreatsOrHasNowhereToGo) {
  const std::vector<std::string> units = {U("戦車師団", "戦1", "ドイツ", "乙"), U("戦車師団", "戦2", "ドイツ", "乙"), U("歩兵師団", "英1", "イギリス", "乙")};
  {
    // The way back costs the owner of 乙 ten per hostile step: no route.
    Build(units);
    DebugCapture log;
    Turn();
    EXPECT_TRUE(log.Contains("撤退 イギリス 英1(乙"));
    EXPECT_TRUE(log.Contains("撤退先なし"));
  }
  {
    // 丙 of a camp allied with both sides is a friendly step for either.
    Build(units);
    w.Area(Hei)->SetOwner(w.Camp(Soviet));
    CampInfoTable[Soviet].AllianceMask = 1 | 2;
    DebugCapture log;
    Turn();
    EXPECT_TRUE(log.Contains("撤退先：丙"));
    EXPECT_EQ(Of(Britain)[0]->TargetArea, Hei);
  }
}

TEST_F(FiveAreas, TheCapitalKeepsItsGarrisonWhileTheCampIsStrong) {
  Build({U("歩兵師団", "独1", "ドイツ", "甲"), U("歩兵師団", "独2", "ドイツ", "甲"), U("戦車師団", "戦1", "ドイツ", "乙"),
         U("歩兵師団", "英1", "イギリス", "丙")});
  // Most of the camp's power stands elsewhere: the capital's surplus is 0.
  for (int i = 0; i < 12; ++i) w.World.NewButai(w.Area(Otsu)->Slots[0], W::ArmsTank)->State = 0;
  Turn();
  for (TButai* b : Of(Germany)) {
    if (b->Area == w.Area(Ko)) {
      EXPECT_EQ(b->TargetArea, -1) << b->Name.Str();
    }
  }
}

TEST_F(FiveAreas, ThePlayersAttacksCountOncePerAreaAndTurn) {
  Build({U("戦車師団", "英1", "イギリス", "丙"), U("戦車師団", "英2", "イギリス", "丙"), U("戦闘機隊", "英3", "イギリス", "丙")});
  p->PlayerCamp = w.Camp(Britain);
  for (TButai* b : Of(Britain)) b->TargetArea = Otsu;
  ScriptVars[600 + Otsu] = ScriptVars[700 + Otsu] = 0;
  for (int turn = 1; turn <= 2; ++turn) {
    p->AiCommand();
    EXPECT_EQ(ScriptVars[600 + Otsu], turn);
    EXPECT_EQ(ScriptVars[700 + Otsu], turn);
  }
  EXPECT_EQ(ScriptVars[700 + Hei], 0);
}

// Ships, carriers and aircraft on a coast: 北海 - 南海 at sea, 甲 - 乙 - 丙 - 丁 on land; 丙 and 丁
// lie on 南海; 丁 and 戊 are British, 丁 with an airfield.
enum { N0, N1, K0, K1, K2, K3, K4 };
class Coast : public ::testing::Test {
 public:
  TGraphWorld w;
  std::unique_ptr<TPlanner> p;
  void SetUp() override {
    w.Areas = {
        {"北海", "特別", "海,-1,-1,-1,-1", {N1}, 1},
        {"南海", "特別", "海,-1,-1,-1,-1", {N0, K2, K3}, 1},
        {"甲", "ドイツ", "都市,-1,-1,-1,-1", {K1}},
        {"乙", "ドイツ", "都市,-1,-1,-1,-1", {K0, K2}},
        {"丙", "ドイツ", "都市,-1,-1,-1,-1", {K1, K3, N1}},
        {"丁", "イギリス", "都市,-1,-1,飛行場,-1", {K2, K4, N1}},
        {"戊", "イギリス", "都市,-1,-1,-1,-1", {K3}},
    };
    w.StartGraph();
    p = std::make_unique<TPlanner>(w.World);
  }
  TButai* Make(int area, int arms, int camp) {
    TButai* b = w.World.NewButai(w.Area(area)->Slots[0], arms);
    b->SetCamp(w.Camp(camp));
    return b;
  }
};

TEST_F(Coast, ShipsAttackOnlyWhereTheyMay) {
  struct Case {
    const char* Name;
    int Arms, Target;
    bool Pact;
    bool Ordered;
    const char* Log;
  };
  const Case cases[] = {
      {"WarshipAgainstAnEnemyCoast", W::ArmsDestroyer, K3, false, false, "戦闘艦の敵地進入違反"},
      {"TransportAgainstAnEnemyCoast", TransportArms, K3, false, true, nullptr},
      {"InlandTarget", TransportArms, K4, false, false, "港の進入方向違反"},
      {"OwnCoast", W::ArmsDestroyer, K2, false, true, nullptr},
      {"TreatyBlocks", TransportArms, K3, true, false, nullptr},
      {"NoTargetNoOrder", W::ArmsDestroyer, -1, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    if (c.Pact) CampInfoTable[Germany].NonAggressionMask = CampInfoTable[Britain].NonAggressionMask = 1;
    TButai* ship = Make(N1, c.Arms, Germany);
    p->EvaluateNeighbours(*w.Area(N1));
    DebugCapture log;
    EXPECT_EQ(p->AiInvade(*ship, c.Target), c.Ordered);
    EXPECT_EQ(ship->TargetArea, c.Ordered ? c.Target : -1);
    if (c.Log) {
      EXPECT_TRUE(log.Contains(c.Log));
    }
  }
}

TEST_F(Coast, ACarrierSendsItsAircraftAndAircraftTheNearestTarget) {
  TButai* carrier = Make(N1, W::ArmsCarrier, Germany);
  TButai* plane = w.World.NewChildButai(carrier, W::ArmsCarried);
  Make(K3, W::ArmsInfantry, Britain);
  EXPECT_TRUE(p->AiInvade(*carrier, -1));
  EXPECT_EQ(plane->TargetArea, K3);
  EXPECT_EQ(plane->TargetSlot, 3);  // the airfield
  EXPECT_EQ(carrier->TargetArea, -1);
  // A fighter in 丙 goes for the nearest hostile area, the first of equals in area order.
  TButai* fighter = Make(K2, W::ArmsFighter, Germany);
  Make(K4, W::ArmsInfantry, Britain);
  EXPECT_TRUE(p->AiInvade(*fighter, -1));
  EXPECT_EQ(fighter->TargetArea, K3);
  // An aircraft with no capital to fall back on has no retreat.
  CampInfoTable[Germany].CapitalName = "-1";
  DebugCapture log;
  fighter->TargetArea = -1;
  p->AiRetreat(*fighter);
  EXPECT_TRUE(log.Contains("撤退先なし"));
  EXPECT_EQ(fighter->TargetArea, -1);
}

TEST_F(Coast, ABomberAlsoStrikesAHostileAreaWithWeakAntiAirButNoFriendlyOne) {
  ArmInfoTable[W::ArmsFighter].ArmType = 2;
  TButai* bomber = Make(K1, W::ArmsFighter, Germany);
  EXPECT_TRUE(p->AiInvade(*bomber, -1));
  EXPECT_EQ(bomber->TargetArea, K3);  // the nearest British area; no unit anywhere
  ArmInfoTable[W::ArmsFighter].ArmType = 0;
  bomber->TargetArea = -1;
  EXPECT_FALSE(p->AiInvade(*bomber, -1));  // a fighter needs a hostile unit
}

TEST_F(Coast, AShipWithNoTaskPatrolsAtRandomOrStays) {
  TButai* ship = Make(N0, W::ArmsDestroyer, Germany);
  Make(N0, W::ArmsCruiser, Germany)->State = 0;
  TDrawTrace trace;
  trace.Attach(*p);
  trace.Script = {0};
  p->EvaluateNeighbours(*w.Area(N0));
  p->AiChooseMoveTarget(*ship);
  EXPECT_EQ(trace.Bounds, std::vector<int>{1});  // SeaConnectCount of 北海
  EXPECT_EQ(ship->TargetArea, N1);
  // A sea zone with no sea neighbours counted keeps the ship where it is, with no draw.
  AreaInfoTable[N0].SeaConnectCount = 0;
  trace.Bounds.clear();
  p->AiChooseMoveTarget(*ship);
  EXPECT_TRUE(trace.Bounds.empty());
  EXPECT_EQ(ship->TargetArea, N0);
}

// Whole turns on the mini world: the same seed gives the same world whatever is shown.
struct TTurnResult {
  std::vector<TButaiRecord> Units;
  std::vector<uint8_t> Camps;
  std::vector<int> Draws;
  int Shown = 0;
};

TTurnResult PlayTurns(bool caps, bool reload, int turns) {
  W w;
  w.Start();
  if (reload) {
    TSavedWorld saved;
    saved.Take(w.World);
    const int32_t nextId = ScriptStateBlock.NextButaiId;  // saved with the script state
    EXPECT_TRUE(saved.Restore(w.World));
    ScriptStateBlock.NextButaiId = nextId;
  }
  w.Area(W::America)->SetOwner(w.Camp(Soviet));
  TCountingView view;
  view.Caps = caps;
  TPlanner p(w.World, &view);
  TDrawTrace trace;
  trace.Attach(p);
  RandSeed(77);
  for (int t = 0; t < turns; ++t) {
    p.AiProduction();
    p.AiCommand();
    for (TButai* b : w.World.AllButai) {
      if (b->TargetArea >= 0) b->ExecuteMove();
    }
  }
  TTurnResult r;
  for (const TButai* b : w.World.AllButai) r.Units.push_back(b->Record());
  r.Camps.assign(reinterpret_cast<const uint8_t*>(CampInfoTable), reinterpret_cast<const uint8_t*>(CampInfoTable) + sizeof CampInfoTable);
  r.Draws = trace.Bounds;
  r.Shown = view.Shown;
  EXPECT_EQ(view.Hidden, 2 * turns);
  EXPECT_EQ(view.Restored, 2 * turns);
  return r;
}

bool SameUnits(const TTurnResult& a, const TTurnResult& b) {
  return a.Units.size() == b.Units.size() && std::memcmp(a.Units.data(), b.Units.data(), a.Units.size() * sizeof(TButaiRecord)) == 0;
}

TEST(PlannerTurns, CapsLockAndALoadChangeNoOutcome) {
  const TTurnResult shown = PlayTurns(false, false, 4);
  const TTurnResult hidden = PlayTurns(true, false, 4);
  const TTurnResult loaded = PlayTurns(false, true, 4);
  EXPECT_GT(shown.Shown, 0);
  EXPECT_EQ(hidden.Shown, 0);
  EXPECT_GT(shown.Draws.size(), 40u);
  for (const TTurnResult* r : {&hidden, &loaded}) {
    EXPECT_EQ(r->Draws, shown.Draws);
    EXPECT_TRUE(SameUnits(*r, shown));
    EXPECT_EQ(r->Camps, shown.Camps);
  }
}

}  // namespace
