// Weapons offers on a small world: the draw over camps 6 to 30 with a scripted random source (what
// it asks for, in order), the candidates, the player's offers and prices, and the purchase.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "frame/string_list.h"
#include "slg/license.h"
#include "slg/world.h"
#include "slg/world_commands.h"
#include "story/story_globals.h"
#include "tests/slg/license_world.h"

namespace {

// Answers Random(n) from a script (0 when it runs out) and records every n asked for.
struct TScriptedRandom {
  std::vector<int> requests;
  std::deque<int> answers;
  int operator()(int n) {
    requests.push_back(n);
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The mini world's camps, plus camps 6 "オランダ" (allied with ドイツ) and 7 "ベルギー" (allied with
// イギリス) when extra is set. Only the arms rows a test marks are developed.
class LicenseTest : public ::testing::Test {
 protected:
  TMiniWorld mini;
  TScriptedRandom random;

  void Start(bool extra = true) { StartLicenseWorld(mini, extra); }
  static void Develop(int row, int type = -1) {
    ArmInfoTable[row].DevState = 1;
    if (type >= 0) ArmInfoTable[row].ArmType = type;
  }
  std::function<int(int)> Source() {
    return [this](int n) { return random(n); };
  }
  TCamp* Camp(int n) const { return mini.World.CampAt(n); }
  static bool Lists(int camp, std::string_view name) { return license::ListedAnywhere(CampInfoTable[camp], name); }
  static std::string Name(int row) { return std::string(ArmInfoTable[row].Name.View()); }
};

TEST_F(LicenseTest, AWorldWithoutCampsFromSixDrawsNothing) {
  Start(false);
  ScriptVars[1150 + 6] = 24;
  EXPECT_FALSE(license::DrawOffers(mini.World, Camp(3), Source()));
  EXPECT_TRUE(random.requests.empty());
  EXPECT_EQ(ScriptVars[1150 + 6], 24);
}

TEST_F(LicenseTest, DrawTable) {
  // Camp 6's ally ドイツ develops 戦車師団 (1) and 戦闘機隊 (5); camp 7 waits 23 and draws 1 (fails).
  struct TCase {
    const char* what;
    int32_t wait;
    std::vector<int> answers;       // for camp 6, then camp 7
    std::vector<int> wantRequests;  // camp 6's, then camp 7's
    int32_t wantWait;
    int wantAdded;  // arms row added to camp 6, -1 none
    bool develop = true;
    bool full = false;
  };
  const int d7 = 2;  // camp 7 at wait 23 asks for Random(2)
  const std::vector<TCase> cases = {
      {"wait 24 is certain", 24, {0, 0, 1}, {1, 2, d7}, 0, 1},
      {"pick 1 takes the second candidate", 24, {0, 1, 1}, {1, 2, d7}, 0, 5},
      {"a stored 30 is cut to 24", 30, {0, 0, 1}, {1, 2, d7}, 0, 1},
      {"wait 23 drawing 1 fails", 23, {1, 1}, {2, d7}, 24, -1},
      {"wait 20 is one in 16", 20, {0, 0, 1}, {16, 2, d7}, 0, 1},
      {"a negative wait counts as 0", -5, {3, 1}, {1 << 24, d7}, -4, -1},
      {"no candidates", 24, {0, 1}, {1, d7}, 25, -1, false},
      {"a full list gets nothing", 24, {0, 1}, {1, d7}, 25, -1, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    if (c.develop) {
      Develop(1);
      Develop(5);
      Develop(TMiniWorld::ArmsInfantry);  // infantry is never handed over
    }
    if (c.full) {
      for (int k = 0; k < MaxProducts - 1; ++k) CampInfoTable[6].Products[k].Set("予備" + std::to_string(10 + k));
      CampInfoTable[6].Products[MaxProducts - 1].Set("-1");
    }
    ScriptVars[1150 + 6] = c.wait;
    ScriptVars[1150 + 7] = 23;
    random = {};
    random.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_FALSE(license::DrawOffers(mini.World, Camp(3), Source()));
    EXPECT_EQ(random.requests, c.wantRequests);
    EXPECT_EQ(ScriptVars[1150 + 6], c.wantWait);
    EXPECT_EQ(ScriptVars[1150 + 7], 24);
    EXPECT_EQ(Lists(6, "戦車師団"), c.wantAdded == 1);
    EXPECT_EQ(Lists(6, "戦闘機隊"), c.wantAdded == 5);
    EXPECT_FALSE(Lists(6, "歩兵師団"));
    if (c.wantAdded >= 0) {
      EXPECT_EQ(CampInfoTable[6].Products[0].View(), Name(c.wantAdded));
      EXPECT_EQ(CampInfoTable[6].Products[1].View(), "-1");
    }
  }
}

TEST_F(LicenseTest, CandidateFilter) {
  struct TCase {
    const char* what;
    int row;
    int32_t devState;
    int32_t type;      // -1 keeps the row's
    bool listed;       // already before camp 6's first "-1"
    bool afterHole;    // listed only after a "-1" hole
    bool candidate;
  };
  const std::vector<TCase> cases = {
      {"ally's developed type", 1, 1, -1, false, false, true},
      {"not developed", 1, 0, -1, false, false, false},
      {"in development", 1, 2, -1, false, false, false},
      {"infantry", 1, 1, 7, false, false, false},
      {"a carried aircraft may be handed", 1, 1, 13, false, false, true},
      {"already listed", 1, 1, -1, true, false, false},
      {"listed after a hole counts as not listed", 1, 1, -1, false, true, true},
      {"a non-ally's type", TMiniWorld::ArmsDestroyer, 1, -1, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    ArmInfoTable[c.row].DevState = c.devState;
    if (c.type >= 0) ArmInfoTable[c.row].ArmType = c.type;
    auto& p = CampInfoTable[6].Products;
    if (c.listed) {
      p[0].Set(Name(c.row));
      p[1].Set("-1");
    }
    if (c.afterHole) {
      p[0].Set("-1");
      p[1].Set(Name(c.row));
      p[2].Set("-1");
    }
    ScriptVars[1150 + 6] = 24;
    ScriptVars[1150 + 7] = 23;
    random = {};
    random.answers = c.candidate ? std::deque<int>{0, 0, 1} : std::deque<int>{0, 1};
    license::DrawOffers(mini.World, Camp(3), Source());
    // A candidate asks for the pick: Random(1) after the draw's Random(1).
    const std::vector<int> withPick = {1, 1, 2}, without = {1, 2};
    EXPECT_EQ(random.requests, c.candidate ? withPick : without);
  }
}

TEST_F(LicenseTest, OwnCampIsNoSellerAndThePlayerIsRememberedNotHanded) {
  Start();
  // Camp 6 is its own only ally among 3..8 with its own nation's type: not a candidate.
  CampInfoTable[3].AllianceMask = 0;
  ArmInfoTable[1].Nation.Set("オランダ");
  Develop(1);
  ScriptVars[1150 + 6] = 24;
  ScriptVars[1150 + 7] = 23;
  random.answers = {0, 1};
  EXPECT_FALSE(license::DrawOffers(mini.World, Camp(3), Source()));
  EXPECT_EQ(random.requests, (std::vector<int>{1, 2}));
  // The player's camp 6, drawn with a candidate: remembered, its wait kept, nothing picked or added.
  CampInfoTable[3].AllianceMask = 1;
  ArmInfoTable[1].Nation.Set("ドイツ");
  ScriptVars[1150 + 6] = 24;
  ScriptVars[1150 + 7] = 23;
  random = {};
  random.answers = {0, 1};
  EXPECT_TRUE(license::DrawOffers(mini.World, Camp(6), Source()));
  EXPECT_EQ(random.requests, (std::vector<int>{1, 2}));
  EXPECT_EQ(ScriptVars[1150 + 6], 24);
  EXPECT_FALSE(Lists(6, "戦車師団"));
}

TEST_F(LicenseTest, OfferPriceTable) {
  struct TCase {
    int32_t devCost, costMoney, turn, want;
  };
  const TCase cases[] = {
      {3000, 200, 30, 399},          // Trunc((3000 / 3001 + 1) x 200)
      {3000, 200, 0, 600200},        // DevCost / 1
      {0, 200, 5, 200},
      {1, INT32_MAX, 0, INT32_MAX},  // held to the int range
  };
  for (const TCase& c : cases) {
    ArmInfo a{};
    a.DevCost = c.devCost;
    a.CostMoney = c.costMoney;
    EXPECT_EQ(license::OfferPrice(a, c.turn), c.want) << c.devCost << " " << c.costMoney << " " << c.turn;
  }
}

TEST_F(LicenseTest, PlayerOfferFilter) {
  // The player is camp 6 (allied with ドイツ); turn 30 allows development costs below 600.
  struct TCase {
    const char* what;
    int32_t devCost;
    int32_t type;
    int32_t money;
    bool listed;
    bool offered;
  };
  const std::vector<TCase> cases = {
      {"cheap enough", 599, 3, 100000, false, true},
      {"cost at the limit", 600, 3, 100000, false, false},
      {"money just enough", 0, 3, 300, false, true},
      {"money one short", 0, 3, 299, false, false},
      {"infantry", 0, 7, 100000, false, false},
      {"carried aircraft", 0, 13, 100000, false, false},
      {"already a product", 0, 3, 100000, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    ArmInfo& a = ArmInfoTable[1];  // 戦車師団 of ドイツ, CostMoney 300
    Develop(1, c.type);
    a.DevCost = c.devCost;
    CampInfoTable[6].Money = c.money;
    if (c.listed) {
      CampInfoTable[6].Products[0].Set("-1");
      CampInfoTable[6].Products[1].Set("戦車師団");
    }
    TStringList offers;
    license::BuildOfferList(mini.World, Camp(6), 30, offers);
    EXPECT_EQ(offers.Count(), c.offered ? 1 : 0);
    if (c.offered) {
      EXPECT_EQ(offers[0], "戦車師団");
    }
  }
  // Types of a non-ally are never offered.
  Start();
  Develop(TMiniWorld::ArmsDestroyer);
  ArmInfoTable[TMiniWorld::ArmsDestroyer].DevCost = 0;
  TStringList offers;
  license::BuildOfferList(mini.World, Camp(6), 30, offers);
  EXPECT_TRUE(offers.Empty());
}

TEST_F(LicenseTest, BuyingPaysTheSellerAndKeepsProductsAfterAHole) {
  Start();
  Develop(1);
  ArmInfoTable[1].DevCost = 0;  // price = CostMoney 300
  auto& p = CampInfoTable[6].Products;
  p[0].Set("-1");  // a hole left by DelProduct
  p[1].Set("戦闘機隊");
  p[2].Set("-1");
  const int32_t germany = CampInfoTable[3].Money;
  ASSERT_TRUE(license::Buy(mini.World, Camp(6), 1, 30));
  EXPECT_EQ(CampInfoTable[6].Money, 1000 - 300);
  EXPECT_EQ(CampInfoTable[3].Money, germany + 300);
  EXPECT_EQ(p[0].View(), "戦車師団");
  EXPECT_EQ(p[1].View(), "戦闘機隊");
  EXPECT_EQ(p[2].View(), "-1");
  // An arms row whose nation names no camp: nothing changes.
  ArmInfoTable[1].Nation.Set("どこか");
  EXPECT_FALSE(license::Buy(mini.World, Camp(6), 1, 30));
  EXPECT_FALSE(license::Buy(mini.World, Camp(6), -1, 30));
  EXPECT_EQ(CampInfoTable[6].Money, 700);
}

}  // namespace
