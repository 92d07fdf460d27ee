// The planners' routing: the capped cost fill against a reference shortest path, the walk back to
// the first hop for land and sea, the aircraft's distance steps, and route caches never computed.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "frame/debug_log.h"
#include "tests/slg/planner_fixture.h"

namespace {

// Builds an eight-area graph, hands it to a planner and compares the planner's costs, hops and
// chosen slots with numbers worked out by hand; a second world of random graphs is checked against
// a shortest path computed in the test itself. The enum gives the areas their numbers, so its
// order has to match the rows in SetUp. A test first edits owners, masks or neighbour names, calls
// Resolve where names or masks changed, and then asks for a fill or a route.
enum { S0, S1, L0, L1, L2, L3, L4, L5 };
constexpr int Germany = TMiniWorld::CampGermany, Britain = TMiniWorld::CampBritain, Soviet = TMiniWorld::CampSoviet;

// Two sea zones and a chain of land areas: L0 on S0, L2 and L3 on S1, L5 cut off.
//   S0 - S1      L0 - L1 - L2 - L3 - L4      L5
class RouteWorld : public ::testing::Test {
 public:
  // Declared before the planner, so it is destroyed after it: the planner is built on this world.
  TGraphWorld w;
  std::unique_ptr<TPlanner> p;
  void SetUp() override {
    // The airfield stands fourth in a facility list, which is why the tests below reach it as
    // Slots[3]. L0 to L2 are German, L3 and L4 British and L5 Soviet, so on the way from L0 the
    // first hostile step is the one into L3.
    w.Areas = {
        {"北海", "特別", "海,-1,-1,-1,-1", {S1, L0}, 1},
        {"南海", "特別", "海,-1,-1,-1,-1", {S0, L2, L3}, 1},
        {"甲", "ドイツ", "都市,-1,-1,飛行場,-1", {L1, S0}},
        {"乙", "ドイツ", "都市,-1,-1,-1,-1", {L0, L2}},
        {"丙", "ドイツ", "都市,-1,-1,-1,-1", {L1, L3, S1}},
        {"丁", "イギリス", "都市,-1,-1,飛行場,-1", {L2, L4, S1}},
        {"戊", "イギリス", "都市,-1,-1,-1,-1", {L3}},
        {"己", "ソ連", "都市,-1,-1,-1,-1", {}},
    };
    w.StartGraph();
    p = std::make_unique<TPlanner>(w.World);
  }
  TArea* A(int i) { return w.Area(i); }
  TCamp* C(int i) { return w.Camp(i); }
  TArea* Route(int camp, int from, int to, int domain, int range = 1) { return p->RouteStep(C(camp), A(from), A(to), domain, range); }
  // Turns a null area into -1, so that "no route" can stand in a table of expected numbers.
  static int N(const TArea* a) { return a ? a->Number : -1; }
};

TEST_F(RouteWorld, CostFillTable) {
  struct Case {
    const char* Name;
    std::vector<int> Owners;  // of L1..L4
    std::function<void(TGraphWorld&)> Change;
    std::vector<int32_t> Costs;  // of S0, S1, L0..L5
  };
  auto none = [](TGraphWorld&) {};
  // A step is charged by the owner of the area entered: 1 for a friendly or special one, 10 for a
  // hostile one. In OneHostile, L2 costs 3 by way of S0 and S1 (1 + 1 + 1), because going through
  // L1 would cost 10 + 1 = 11.
  const Case cases[] = {
      {"FriendlyChain", {Germany, Germany, Germany, Germany}, none, {1, 2, 0, 1, 2, 3, 4, 9999}},
      {"OneHostile", {Britain, Germany, Germany, Germany}, none, {1, 2, 0, 10, 3, 3, 4, 9999}},
      // Sea zones are a special camp's (step 1): L2 and L3 are also reached over the sea.
      {"TwoHostileSteps", {Germany, Germany, Britain, Britain}, none, {1, 2, 0, 1, 2, 12, 22, 9999}},
      {"ThreeHostileIsUnreachable", {Britain, Britain, Britain, Britain}, [](TGraphWorld& g) {
         // The sea zones go to Britain to close the cheap way round. L2 then costs 20, and a third
         // hostile step would make 30, which is no longer under the cap, so L3 stays at 9999.
         for (int s : {S0, S1}) g.Area(s)->SetOwner(g.Camp(Britain));
       }, {10, 20, 0, 10, 20, 9999, 9999, 9999}},
      {"PactOwnerNeverEntered", {Soviet, Germany, Germany, Germany}, [](TGraphWorld&) {
         CampInfoTable[Germany].NonAggressionMask = CampInfoTable[Soviet].NonAggressionMask = 1;
       }, {1, 2, 0, 9999, 3, 3, 4, 9999}},
      {"Mask8WithASpecialOwnerIsStepOne", {TMiniWorld::CampNeutral, Germany, Germany, Germany}, [](TGraphWorld&) {
         CampInfoTable[TMiniWorld::CampNeutral].NonAggressionMask = 8;
       }, {1, 2, 0, 1, 2, 3, 4, 9999}},
      {"Mask8WithAMajorOwnerIsAPact", {Soviet, Germany, Germany, Germany}, [](TGraphWorld&) {
         CampInfoTable[Soviet].NonAggressionMask = 8;
       }, {1, 2, 0, 9999, 3, 3, 4, 9999}},
      {"SpecialOwnerIsStepOne", {TMiniWorld::CampAuto, TMiniWorld::CampSpecial, Germany, Germany}, none, {1, 2, 0, 1, 2, 3, 4, 9999}},
      {"EmptyAndUnknownNamesSkipped", {Germany, Germany, Germany, Germany}, [](TGraphWorld&) {
         // L0 loses L1 and S0 loses S1, both from entry 0. The entries behind must still be read:
         // L0 reaches S0 through its second one, at cost 1.
         AreaInfoTable[L0].Neighbours[0] = "-1";
         AreaInfoTable[S0].Neighbours[0] = "どこか";
       }, {1, 9999, 0, 9999, 9999, 9999, 9999, 9999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Builds graph and planner anew, because the case before may have changed owners, masks or
    // neighbour names.
    SetUp();
    for (int k = 0; k < 4; ++k) A(L1 + k)->SetOwner(C(c.Owners[static_cast<size_t>(k)]));
    c.Change(w);
    p->Resolve();
    p->ComputeCosts(C(Germany), L0);
    EXPECT_EQ(std::vector<int32_t>(p->AreaCostTable, p->AreaCostTable + AreaCount), c.Costs);
  }
}

// Capped shortest paths over random symmetric graphs, the step rule as a reference Dijkstra.
TEST(RouteCosts, EqualACappedShortestPathOverRandomGraphs) {
  constexpr int Count = 60;
  TGraphWorld w;
  for (int i = 0; i < Count; ++i) w.Areas.push_back({"域" + std::to_string(i), "ドイツ", "都市,-1,-1,-1,-1", {}});
  // The chain only serves the start of the world; the loop below rewrites the neighbours of all 60
  // areas for each seed.
  for (int i = 0; i + 1 < Count; ++i) TGraphWorld::Link(w.Areas, i, i + 1);
  w.StartGraph();
  TPlanner p(w.World);
  const int owners[] = {TMiniWorld::CampNeutral, Germany, Britain, Soviet};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    // Takes a plain remainder of the generator's output, which the standard fixes for a given
    // seed; the library distributions may differ between implementations and would make a failing
    // seed hard to repeat.
    auto roll = [&](int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); };
    const int n = 5 + roll(Count - 5);
    std::vector<std::set<int>> adj(static_cast<size_t>(n));
    for (int e = roll(n * 4); e > 0; --e) {
      const int a = roll(n), b = roll(n);
      // An area has 11 neighbour entries, so a link is dropped once either end is full. Both
      // directions are stored together, which keeps the graph symmetric.
      if (a != b && adj[static_cast<size_t>(a)].size() < 11 && adj[static_cast<size_t>(b)].size() < 11) {
        adj[static_cast<size_t>(a)].insert(b);
        adj[static_cast<size_t>(b)].insert(a);
      }
    }
    // The two masks change together: either both hold bit 1, a pact, or both are 0. The second
    // line reads the result of the first, so their order matters.
    CampInfoTable[Soviet].NonAggressionMask = roll(2) ? CampInfoTable[Germany].NonAggressionMask | 1 : 0;
    CampInfoTable[Germany].NonAggressionMask = CampInfoTable[Soviet].NonAggressionMask ? 1 : 0;
    for (int i = 0; i < Count; ++i) {
      AreaInfo& a = AreaInfoTable[i];
      const std::vector<int> list = i < n ? std::vector<int>(adj[static_cast<size_t>(i)].begin(), adj[static_cast<size_t>(i)].end()) : std::vector<int>{};
      a.ConnectCount = a.Connect2 = static_cast<int32_t>(list.size());
      for (int k = 0; k < 11; ++k) a.Neighbours[k] = k < static_cast<int>(list.size()) ? AreaInfoTable[list[static_cast<size_t>(k)]].Name.View() : "-1";
      w.Area(i)->SetOwner(w.Camp(owners[roll(4)]));
    }
    p.Resolve();
    const int from = roll(n);
    p.ComputeCosts(w.Camp(Germany), from);
    // 9999 is what the planner's table holds for an area not reached, so the two tables can be
    // compared whole, including the areas from n up that have no links.
    std::vector<int> ref(Count, 9999);
    ref[static_cast<size_t>(from)] = 0;
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> q;
    q.push({0, from});
    while (!q.empty()) {
      const auto [d, x] = q.top();
      q.pop();
      // An area may be queued several times as its cost drops; an entry that no longer matches the
      // best cost is stale and is skipped.
      if (d != ref[static_cast<size_t>(x)]) continue;
      for (int y : adj[static_cast<size_t>(x)]) {
        const int32_t r = TSLGWorld::Relation(w.Area(y)->Owner, w.Camp(Germany));
        // The test for camps below 3 comes first, so a special owner costs 1 whatever else the
        // relation says. The 109 for a pact is above the cap of 30 from any distance, so such an
        // area is never entered.
        const int step = ((r & 1) || r == 4 || w.Area(y)->Owner->Number < 3) ? 1 : (r == 2 ? 109 : 10);
        if (d + step < 30 && d + step < ref[static_cast<size_t>(y)]) {
          ref[static_cast<size_t>(y)] = d + step;
          q.push({d + step, y});
        }
      }
    }
    EXPECT_EQ(std::vector<int>(p.AreaCostTable, p.AreaCostTable + Count), ref);
  }
}

TEST_F(RouteWorld, LandAndSeaSteps) {
  struct Case {
    const char* Name;
    int From, To, Domain, Expected;
  };
  const Case cases[] = {
      {"TargetIsFrom", L0, L0, DomainLand, L0},
      {"TargetAdjacent", L0, L1, DomainLand, L1},
      {"TwoSteps", L0, L2, DomainLand, L1},
      {"ThroughTwoHostileAreas", L0, L4, DomainLand, L1},
      {"Unreachable", L0, L5, DomainLand, -1},
      {"SeaTowardsALandTargetUsesItsSeaExit", S0, L2, DomainSea, S1},
      {"SeaToAnAdjacentZone", S0, S1, DomainSea, S1},
      {"SeaFromAPortToItsExit", L0, S0, DomainSea, S0},
      {"SeaToALandAreaWithNoNeighbours", S0, L5, DomainSea, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(N(Route(Germany, c.From, c.To, c.Domain)), c.Expected);
  }
  EXPECT_EQ(p->NextHop(L5, true), -1);
}

TEST_F(RouteWorld, TwoStepsEndOnACheapNeighbourOneHopCloser) {
  for (int to = 0; to < AreaCount; ++to) {
    TArea* next = Route(Germany, L0, to, DomainLand);
    // Filled again from L0 after the route, so that the checks below read costs from L0 whatever
    // the routing left in the table.
    p->ComputeCosts(C(Germany), L0);
    // Costs 0 and 1 are the start and its cheap neighbours, where no walk back is needed. For L2
    // at cost 2 the hop is L1: cost 1, and one link nearer.
    if (p->AreaCostTable[to] < 2 || p->AreaCostTable[to] == 9999) continue;
    SCOPED_TRACE(to);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(p->AreaCostTable[next->Number], 1);
    EXPECT_EQ(DistanceTable[next->Number][to] + 1, DistanceTable[L0][to]);
  }
}

TEST_F(RouteWorld, AWalkThatCannotDescendEndsWithNoRoute) {
  AreaInfoTable[L2].Neighbours[0] = "-1";  // L1 lists L2, L2 no longer lists L1
  p->Resolve();
  DebugCapture log;
  // The fill still reaches L2 through L1 at cost 2, but the walk back reads L2's own list. There
  // it finds L3 at 12 and S1 at 2, neither below 2, so it has to give up instead of circling.
  EXPECT_EQ(Route(Germany, L0, L2, DomainLand), nullptr);
  EXPECT_TRUE(log.Contains("移動先なし"));
}

TEST_F(RouteWorld, AirStepsOverHostileAirfieldsWithinRange) {
  // L3 (hostile, airfield) is closer to L4; L0 has its own airfield.
  EXPECT_EQ(N(Route(Germany, L0, L4, DomainAir, 2)), L3);   // 3 < 2 x 2
  EXPECT_EQ(N(Route(Germany, L0, L4, DomainAir, 1)), L0);   // out of range: From itself
  A(L3)->SetOwner(C(Germany));                              // a friendly airfield is no waypoint
  EXPECT_EQ(N(Route(Germany, L0, L4, DomainAir, 2)), L0);
  // With L3 friendly, the start is the best candidate left; once its airfield is gone too, the
  // answer is null and not L0.
  A(L0)->Slots[3]->ResetToRow0();
  EXPECT_EQ(Route(Germany, L0, L4, DomainAir, 2), nullptr);  // the best has no airfield
}

TEST_F(RouteWorld, ACacheNeverComputedIsFilledOnDemandNotReadAsZero) {
  // A loaded world: caches all 0, as if every area were next door.
  for (int i = 0; i < AreaCount; ++i) std::fill(std::begin(A(i)->CostCache), std::end(A(i)->CostCache), 0);
  EXPECT_FALSE(p->RouteCached(L0));
  EXPECT_EQ(N(Route(Germany, L0, L4, DomainLand)), L1);
  EXPECT_TRUE(p->RouteCached(L0));
  // Two friendly steps and two hostile ones: 1 + 1 + 10 + 10.
  EXPECT_EQ(A(L0)->CostCache[L4], 22);
  p->InvalidateRoutes();
  EXPECT_FALSE(p->RouteCached(L0));
}

TEST_F(RouteWorld, NearestFriendlyAreaByCost) {
  DebugCapture log;
  EXPECT_EQ(N(p->NearestFriendlyArea(C(Britain), L2)), L3);
  EXPECT_TRUE(log.Contains("一番近いのは：丁"));
  EXPECT_EQ(p->NearestFriendlyArea(C(TMiniWorld::CampNeutral), L2), nullptr);
  EXPECT_EQ(N(p->NearestFriendlyArea(C(Soviet), L2)), L5);  // unreachable (9999) still counts
}

TEST_F(RouteWorld, TargetSlots) {
  EXPECT_EQ(p->ChooseTargetSlot(C(Germany), *A(L3)), 3);  // the airfield
  EXPECT_EQ(p->ChooseTargetSlot(C(Germany), *A(S1)), 0);  // a sea zone
  EXPECT_EQ(p->ChooseTargetSlot(C(Germany), *A(L2)), 0);  // an allied owner
  // These are L3's only two facilities; its other slots are "-1".
  for (int k : {0, 3}) A(L3)->Slots[k]->HP() = 0;
  EXPECT_EQ(p->ChooseTargetSlot(C(Germany), *A(L3)), -1);  // all destroyed
}

}  // namespace
