// The battle rules driven directly: initiative, target choice, the damage of single shots, whole
// battles silent and shown.
#include <gtest/gtest.h>

#include "frame/random.h"
#include "tests/battles/battles_fixture.h"

namespace battles_test {
namespace {

// Values run: domain (0 land, 1 sea, 2 air), type, indirect fire flag, then Attack by target
// class, which the damage rows below show as 0 for aircraft, 1 for land units, 2 for the facility
// and 3 for ships.
const TArmsSpec kLand{0, 3, 0, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec kLandIndirect{0, 6, 1, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec kSea{1, 8, 0, {0, 10, 10, 10, 0}, 0, 0};
const TArmsSpec kAir{2, 0, 0, {10, 10, 10, 10, 0}, 0, 0};
const TArmsSpec kRocket{0, 15, 1, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec kBomber{2, 2, 1, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec kBomberDirect{2, 2, 0, {0, 10, 10, 0, 0}, 0, 0};

// Initiative base (0 or 4096) by indirect fire and the two domains, plus 512 >> domain and the draw.
TEST_F(BattleTest, InitiativeByIndirectFireAndDomains) {
  struct Row {
    int IF, AD, DD;
    int Base;
  };
  const Row rows[] = {{0, 0, 0, 4096}, {1, 0, 0, 0},    {0, 0, 1, 4096}, {1, 0, 1, 0}, {0, 0, 2, 0},    {1, 0, 2, 0},
                      {0, 1, 0, 4096}, {1, 1, 0, 0},    {0, 1, 1, 4096}, {1, 1, 2, 0}, {0, 1, 2, 4096}, {0, 2, 0, 0},
                      {1, 2, 0, 0},    {0, 2, 1, 0},    {1, 2, 1, 0},    {0, 2, 2, 4096}, {1, 2, 2, 4096}};
  TArmsSpec spec = kLand;
  TButai* land = Attacker(0, spec, 5);
  spec.Domain = 1;
  TButai* sea = Defender(0, spec, 5);
  spec.Domain = 2;
  TButai* air = Attacker(1, spec, 5);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "IF " << r.IF << " AD " << r.AD << " DD " << r.DD);
    // The flag is changed in ArmInfoTable, where the rules read it, so the units need not be built
    // again for each row. The base comes from this flag and the order's two domains, so the land,
    // sea and air units share it within a row.
    for (TButai* b : {land, sea, air}) ArmInfoTable[b->ArmsIndex].IndirectFire = r.IF;
    info.AttackDomain = r.AD;
    info.DefenceDomain = r.DD;
    // Three units over three rounds use up nine draws. These small values stay far below the 128
    // between sea and air, so they cannot change the order.
    rnd.Values = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    rnd.Requests.clear();
    TBattleRules rules(info, rnd);
    rules.MakeActionOrder();
    // Round 3 holds: attacker 0 drew 7, defender 0 drew 8, attacker 1 drew 9.
    EXPECT_EQ(land->Initiative, r.Base + 512 + 7);
    // For the first row: land 4096 + 512 + 7 = 4615, sea 4096 + 256 + 8 = 4360, air 4096 + 128 + 9
    // = 4233.
    EXPECT_EQ(sea->Initiative, r.Base + 256 + 8);
    EXPECT_EQ(air->Initiative, r.Base + 128 + 9);
    EXPECT_EQ(rnd.Requests, Ints({256, 256, 256, 256, 256, 256, 256, 256, 256}));
    ASSERT_EQ(rules.ActionTotal, 9);
    // Each round ascending: air, sea, land.
    for (int round = 0; round < 3; ++round) {
      // Rounds are sorted one by one, lowest Initiative first, so a unit acts once in entries 0 to
      // 2, once in 3 to 5 and once in 6 to 8.
      EXPECT_EQ(rules.Actions[round * 3 + 0], air);
      EXPECT_EQ(rules.Actions[round * 3 + 1], sea);
      EXPECT_EQ(rules.Actions[round * 3 + 2], land);
    }
  }
}

TEST_F(BattleTest, ActionOrderKeepsDeadUnitsTiesInSlotOrderAndClearsInBattle) {
  TButai* a0 = Attacker(0, kLand, 0);
  TButai* d0 = Defender(0, kLand, 5);
  TButai* a2 = Attacker(2, kRocket, 5);
  TButai* outside = Unit(kLand, TMiniWorld::CampSoviet, 5);
  // The mark is set on four units, but MakeActionOrder clears it on the three in the lineups; the
  // outside unit shows that others keep theirs.
  for (TButai* b : {a0, d0, a2, outside}) b->InBattle = true;
  rnd.Values = {0, 0, 0};  // equal initiatives in round 1
  TBattleRules rules(info, rnd);
  rules.MakeActionOrder();
  ASSERT_EQ(rules.ActionTotal, 9);
  // The rocket is indirect (base 0) and goes first; the tie of the two direct units keeps slot order.
  EXPECT_EQ(rules.Actions[0], a2);
  EXPECT_EQ(rules.Actions[1], a0);
  EXPECT_EQ(rules.Actions[2], d0);
  EXPECT_EQ(a2->AttacksLeft, 3);
  EXPECT_EQ(a0->AttacksLeft, 1);
  EXPECT_EQ(a0->LineSlot, 0);
  EXPECT_EQ(a2->LineSlot, 2);
  EXPECT_FALSE(a0->InBattle || d0->InBattle || a2->InBattle);
  EXPECT_TRUE(outside->InBattle);
  // The dead unit's entries are used up without a draw or a change.
  rnd.Requests.clear();
  while (rules.Actions.front() != a0) rules.Actions.pop_front();
  rules.ResolveAction();
  EXPECT_TRUE(rnd.Requests.empty());
  EXPECT_EQ(rules.ActionTotal, 9);
}

TEST_F(BattleTest, RocketShootsItsSlotsAndLosesTheShotAtAnEmptyOne) {
  TButai* u = Attacker(0, kRocket, 5);
  u->Initiative = 100;
  Defender(3, kLand, 4);
  Defender(5, kLand, 4);
  TBattleRules rules(info, rnd);
  // With live enemies in the rear the slot is AttacksLeft + 2: 3 gives slot 5, 2 gives slot 4,
  // which is empty, so the shot is lost without a new aim, and 1 gives slot 3.
  const int expected[3][2] = {{TBattleRules::TTarget::Unit, 5}, {TBattleRules::TTarget::Lost, -1}, {TBattleRules::TTarget::Unit, 3}};
  for (int shot = 0; shot < 3; ++shot) {
    u->AttacksLeft = 3 - shot;
    const TBattleRules::TTarget t = rules.ChooseTarget(*u);
    EXPECT_EQ(t.What, expected[shot][0]) << shot;
    if (t.What == TBattleRules::TTarget::Unit) {
      EXPECT_EQ(t.Slot, expected[shot][1]);
    }
  }
  EXPECT_TRUE(rnd.Requests.empty());
  // Only front units: slots 2, 1, 0.
  info.DefenderLineup[3] = info.DefenderLineup[5] = nullptr;
  for (int s = 0; s < 3; ++s) Defender(s, kLand, 4);
  for (int shot = 0; shot < 3; ++shot) {
    u->AttacksLeft = 3 - shot;
    EXPECT_EQ(rules.ChooseTarget(*u).Slot, 2 - shot);
  }
  // Facing nobody: the facility only for an attacker when the owner is allied with the defender and
  // the order counted no defenders.
  for (int s = 0; s < 3; ++s) info.DefenderLineup[s] = nullptr;
  EXPECT_EQ(rules.ChooseTarget(*u).What, TBattleRules::TTarget::Facility);
  info.DefenderCount = 1;
  EXPECT_EQ(rules.ChooseTarget(*u).What, TBattleRules::TTarget::None);
  // Back to 0, so that the new defender alone, with whom the area's owner is not allied, explains
  // the None below.
  info.DefenderCount = 0;
  info.Defender = w.Camp(TMiniWorld::CampBritain);
  EXPECT_EQ(rules.ChooseTarget(*u).What, TBattleRules::TTarget::None);
  EXPECT_TRUE(rnd.Requests.empty());
}

TEST_F(BattleTest, TargetChoiceRules) {
  using T = TBattleRules::TTarget;
  struct Row {
    const char* Name;
    TArmsSpec Spec;
    // Initiative goes with the spec's flag: 100 for indirect, 5000 for direct. AD and DD are the
    // order's domains and DC its count of defenders.
    int Slot, Initiative, AD, DD, DC;
    std::vector<int> Enemies;  // live enemy slots
    std::vector<double> Draws;
    T::Kind What;
    int TargetSlot;
    std::vector<TRequest> Requests;
  };
  // The shuffles fit swapping entry i with the drawn entry, for i from 0 up. In the rear fallback,
  // draws 2, 2, 2 give [2,0,1] and find no live front unit. The second shuffle starts over from
  // [0,1,2]; draws 0, 0, 0 give [2,0,1], thus rear slots 5, 3, 4 and target 5. Going on from the
  // first result would give [1,2,0] and pick slot 4.
  const Row rows[] = {
      {"direct in the rear rank", kLand, 4, 5000, 0, 0, 0, {0, 1}, {}, T::None, -1, {}},
      {"indirect bomber on a land area", kBomber, 0, 100, 2, 0, 0, {0}, {}, T::Facility, -1, {}},
      {"indirect bomber, air defence", kBomber, 0, 100, 2, 2, 0, {4}, {0, 0, 0, 0, 0, 0}, T::Unit, 4, Ints({6, 6, 6, 6, 6, 6})},
      {"direct bomber, no defenders counted", kBomberDirect, 0, 5000, 2, 2, 0, {0}, {}, T::Facility, -1, {}},
      {"direct bomber, defenders counted", kBomberDirect, 0, 5000, 1, 1, 1, {1}, {0, 0, 0}, T::Unit, 1, Ints({3, 3, 3})},
      // Shuffle of 0..5 with draws 5,0,0,0,0,0 ends [0,5,1,2,3,4]: slot 0 is dead, so 5.
      {"indirect shuffles six", kLandIndirect, 0, 100, 0, 0, 1, {3, 5}, {5, 0, 0, 0, 0, 0}, T::Unit, 5, Ints({6, 6, 6, 6, 6, 6})},
      {"indirect, nobody, DC 1", kLandIndirect, 0, 100, 0, 0, 1, {}, {}, T::None, -1, Ints({6, 6, 6, 6, 6, 6})},
      // Front empty: a second shuffle from the identity ([2,0,1] with 0,0,0), not from the first one.
      {"direct falls back to the rear", kLand, 1, 5000, 0, 0, 1, {4, 5}, {2, 2, 2, 0, 0, 0}, T::Unit, 5, Ints({3, 3, 3, 3, 3, 3})},
      {"direct, nobody, DD 0 DC 1", kLand, 1, 5000, 0, 0, 1, {}, {}, T::Facility, -1, Ints({3, 3, 3, 3, 3, 3})},
      {"direct, nobody, DD 1 DC 1", kSea, 1, 5000, 1, 1, 1, {}, {}, T::None, -1, Ints({3, 3, 3, 3, 3, 3})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    for (int s = 0; s < 6; ++s) info.AttackerLineup[s] = info.DefenderLineup[s] = nullptr;
    TButai* u = Attacker(r.Slot, r.Spec, 5);
    for (int s : r.Enemies) Defender(s, kLand, 3);
    for (int s = 0; s < 6; ++s) {
      // Slots 0 and 2 get a dead unit where the row has no live one, so a choice that looks for a
      // unit but not at its strength would go wrong.
      if (!info.DefenderLineup[s] && s < 6 && (s == 0 || s == 2)) Defender(s, kLand, 0);  // dead ones are skipped
    }
    u->Initiative = r.Initiative;
    info.AttackDomain = r.AD;
    info.DefenceDomain = r.DD;
    info.DefenderCount = r.DC;
    rnd.Values.assign(r.Draws.begin(), r.Draws.end());
    rnd.Requests.clear();
    TBattleRules rules(info, rnd);
    const T t = rules.ChooseTarget(*u);
    EXPECT_EQ(t.What, r.What);
    if (r.What == T::Unit) {
      EXPECT_EQ(t.Slot, r.TargetSlot);
    }
    // The requests are compared too, because an extra or missing draw would shift the random
    // sequence for the rest of a battle even when the target is right.
    EXPECT_EQ(rnd.Requests, r.Requests);
  }
}

// One shot per row: the damage and every draw it made.
TEST_F(BattleTest, SingleShotDamage) {
  struct Row {
    const char* Name;
    TArmsSpec U;
    int UStr, UMax, UCamp;
    bool UHome;
    TArmsSpec T;  // nullptr-like: Type -1 means the facility
    int TStr, TCamp;
    int Defence;
    std::vector<double> Draws;
    int Damage;
    std::vector<TRequest> Requests;
  };
  const int soviet = TMiniWorld::CampSoviet, germany = TMiniWorld::CampGermany, britain = TMiniWorld::CampBritain;
  const TArmsSpec fighter{2, 0, 0, {100, 0, 0, 0, 0}, 0, 20};
  const TArmsSpec airTarget{2, 0, 0, {0, 0, 0, 0, 0}, 0, 30};
  const TArmsSpec antiAir{0, 5, 0, {20, 0, 0, 0, 0}, 0, 0};
  const TArmsSpec bomberTarget{2, 2, 0, {0, 0, 0, 0, 0}, 0, 10};
  // Differs from bomberTarget just in type, 1 instead of 2, so 15 against 23 damage in the rows
  // shows the bonus against type 2.
  const TArmsSpec plane{2, 1, 0, {0, 0, 0, 0, 0}, 0, 10};
  const TArmsSpec gun{0, 3, 0, {0, 100, 0, 0, 0}, 0, 0};
  const TArmsSpec landTarget{0, 3, 0, {0, 0, 0, 0, 0}, 10, 10};
  const TArmsSpec ship{1, 8, 0, {0, 0, 0, 130, 0}, 0, 0};
  const TArmsSpec transport{1, 12, 0, {0, 0, 0, 0, 0}, 0, 0};
  const TArmsSpec siege{0, 3, 0, {0, 0, 100, 0, 0}, 0, 0};
  const TArmsSpec infantrySiege{0, 7, 0, {0, 0, 100, 0, 0}, 0, 0};
  const TArmsSpec airSiege{2, 0, 0, {0, 0, 50, 0, 0}, 0, 0};
  const TArmsSpec facility{0, -1, 0, {}, 0, 0};
  // A land shot makes one trial per point of strength, and a trial fails unless its first draw
  // exceeds the cover: at Defence 80 a 50 misses and a 51 passes, and at Defence 0 a 0 still
  // misses. A miss costs one draw, a hit four. For the facility, infantry doubles after rounding:
  // 6.5 becomes 6 and then 12, where doubling first would give 13.
  const Row rows[] = {
      {"air vs air", fighter, 10, 10, soviet, false, airTarget, 50, germany, 0, {10, 0.5}, 29, {{'i', 50}, {'f', 0}}},
      {"AA vs bomber, home x3, J<5", antiAir, 5, 10, soviet, true, bomberTarget, 100, germany, 0, {2, 0.25}, 23, {{'i', 50}, {'f', 0}}},
      {"AA vs another plane", antiAir, 5, 10, soviet, true, plane, 100, germany, 0, {2, 0.25}, 15, {{'i', 50}, {'f', 0}}},
      {"capped by strength", fighter, 10, 10, soviet, false, airTarget, 10, germany, 0, {10, 0.5}, 10, {{'i', 50}, {'f', 0}}},
      {"land: a miss under cover, then a hit", gun, 2, 2, soviet, false, landTarget, 10, germany, 80, {50, 51, 10, 4, 0}, 1,
       Ints({100, 100, 50, 10, 50})},
      {"land: neutral factors", gun, 1, 1, soviet, false, landTarget, 10, germany, 80, {51, 10, 4, 10}, 1, Ints({100, 50, 10, 50})},
      {"land: camp factors 8 and 15", gun, 1, 1, britain, false, landTarget, 10, germany, 80, {51, 10, 4, 10}, 0, Ints({100, 50, 10, 50})},
      {"land: the same at a low defence draw", gun, 1, 1, britain, false, landTarget, 10, germany, 80, {51, 10, 4, 0}, 1,
       Ints({100, 50, 10, 50})},
      {"land: cover 0 still misses on 0", gun, 1, 1, soviet, false, landTarget, 10, germany, 0, {0}, 0, Ints({100})},
      {"ship vs transport, R = 0", ship, 10, 10, soviet, false, transport, 200, germany, 0, {0}, 145, Ints({50, 0})},
      {"facility, half to even down", siege, 1, 1, soviet, false, facility, 0, 0, -33, {5, 15}, 6, Ints({100, 50})},
      {"facility, half to even up", siege, 1, 1, soviet, false, facility, 0, 0, -33, {5, 25}, 8, Ints({100, 50})},
      {"facility, infantry doubles", infantrySiege, 1, 1, soviet, false, facility, 0, 0, -33, {5, 15}, 12, Ints({100, 50})},
      {"facility under cover", siege, 1, 1, soviet, false, facility, 0, 0, 30, {30}, 0, Ints({100})},
      {"facility from the air draws no cover", airSiege, 1, 1, soviet, false, facility, 0, 0, 30, {10}, 1, Ints({50})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    for (int s = 0; s < 6; ++s) info.AttackerLineup[s] = info.DefenderLineup[s] = nullptr;
    area->Defence = r.Defence;
    city->HP() = 100;
    TButai* u = Attacker(0, r.U, r.UStr, r.UCamp);
    u->MaxStrength = r.UMax;
    if (r.UHome) u->ReturnArea = area->Number;
    // ShotDamage takes a null target as a shot at the facility, which is what a type of -1 asks
    // for.
    TButai* t = r.T.Type < 0 ? nullptr : Defender(0, r.T, r.TStr, r.TCamp);
    rnd.Values.assign(r.Draws.begin(), r.Draws.end());
    rnd.Requests.clear();
    TBattleRules rules(info, rnd);
    EXPECT_EQ(rules.ShotDamage(*u, t), r.Damage);
    EXPECT_EQ(rnd.Requests, r.Requests);
  }
}

TEST_F(BattleTest, GuardsOnBadData) {
  // A maximum strength of 0 reads as strength 0; a camp-less unit fights with factor 10.
  const TArmsSpec fighter{2, 0, 0, {100, 0, 0, 0, 0}, 0, 20};
  TButai* u = Attacker(0, fighter, 10);
  u->MaxStrength = 0;
  TButai* t = Defender(0, TArmsSpec{2, 0, 0, {}, 0, 30}, 50);
  rnd.Values = {10, 0.5};
  TBattleRules rules(info, rnd);
  EXPECT_EQ(rules.ShotDamage(*u, t), 0);
  EXPECT_EQ(CampCombatFactor(nullptr, w.Camp(3)), 10);
  EXPECT_EQ(CampCombatFactor(w.Camp(3), w.Camp(9 - 5)), 15);
  EXPECT_EQ(TargetClassOfType(16), 0);
  // Class 3 is the Attack index that holds the 130 of the ship in SingleShotDamage, which fires at
  // a type 12 transport; type 16 falls back to class 0.
  EXPECT_EQ(TargetClassOfType(12), 3);
}

// A land battle of one against one worked out by hand, with every draw.
TEST_F(BattleTest, WholeSmallBattleShown) {
  const TArmsSpec gun{0, 3, 0, {0, 100, 0, 0, 0}, 10, 10};
  TButai* a = Attacker(0, gun, 1);
  TButai* d = Defender(0, gun, 2);
  // TagIndex tells events which unit they belong to: the attack event below carries 6 as its
  // Anchor, the value of the shooter d.
  a->TagIndex = 0;
  d->TagIndex = 6;
  area->Defence = 0;
  const int hp = city->HP();
  // Rounds: a 10, d 5 (d first); a 1, d 2; a 3, d 3 (tie keeps slot order: a first).
  rnd.Values = {10, 5, 1, 2, 3, 3,
                // d shoots a: shuffle 0,0,0 -> front slot 0; two trials, both hit (capped at 1)
                0, 0, 0, 51, 10, 4, 0, 51, 10, 4, 0};
  std::vector<TCombatEvent> events;
  // With an event list the rules describe a shot instead of applying it, so a's strength stays 1
  // until ApplyCombatEvent runs.
  TBattleRules rules(info, rnd, &events);
  rules.MakeActionOrder();
  const std::vector<TButai*> order = {d, a, a, d, a, d};
  ASSERT_EQ(std::vector<TButai*>(rules.Actions.begin(), rules.Actions.end()), order);
  rnd.Requests.clear();
  rules.NextAction();  // d at a: the hit is only queued
  EXPECT_EQ(a->Strength, 1);
  // One shot gives three events here: the attack, the damage and, because a falls to 0, its
  // destruction.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Kind, 0);
  EXPECT_EQ(events[0].Anchor, 6);
  EXPECT_EQ(events[0].Sound, 121);
  EXPECT_EQ(events[0].Text(), d->CampName.Str() + "部隊 " + std::to_string(d->ArmsIndex) + "の攻撃");
  EXPECT_EQ(events[1].Kind, 1);
  EXPECT_EQ(events[1].Damage, 1);
  EXPECT_EQ(events[1].Text(), "部隊 " + std::to_string(a->ArmsIndex) + "は、1の損傷を受けた");
  EXPECT_EQ(events[2].Kind, 2);
  EXPECT_EQ(events[2].Sound, 120);
  EXPECT_EQ(events[2].Text(), a->CampName.Str() + "略" + std::to_string(a->ArmsIndex) + "は全滅");
  for (const TCombatEvent& e : events) ApplyCombatEvent(e);
  EXPECT_EQ(a->Strength, 0);
  EXPECT_TRUE(a->BrokenFlag);
  events.clear();
  // Events are applied before the next action, since that action must find the new strengths. In
  // the draws checked below, eleven belong to the first shot: three for the shuffle and four for
  // each of two trials. Twelve follow from d's two later turns, each shuffling the front three and
  // then the rear three.
  while (rules.NextAction()) {
    for (const TCombatEvent& e : events) ApplyCombatEvent(e);
    events.clear();
  }
  // a is dead: its entries draw nothing; d's later shots find no live target and no facility (defender).
  EXPECT_EQ(rnd.Requests, Ints({3, 3, 3, 100, 50, 10, 50, 100, 50, 10, 50, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(d->Strength, 2);
  EXPECT_EQ(city->HP(), hp);
}

// The same seeded battle silent and shown (events applied in order) ends in the same state.
TEST_F(BattleTest, ShownAndSilentEndAlike) {
  const TArmsSpec gun{0, 3, 0, {5, 40, 30, 20, 0}, 10, 10};
  const TArmsSpec tank{0, 4, 1, {0, 60, 20, 10, 0}, 20, 5};
  const TArmsSpec plane{2, 2, 1, {10, 30, 40, 20, 0}, 5, 30};
  struct End {
    std::vector<int> Strength;
    int HP;
    bool operator==(const End&) const = default;
  };
  std::vector<TButai*> units;
  auto run = [&](bool shown) {
    for (int s = 0; s < 6; ++s) {
      // Both runs fight with the same twelve units, so strengths, city and seed are put back;
      // otherwise the second run would start from the damage of the first.
      info.AttackerLineup[s]->Strength = 8;
      info.DefenderLineup[s]->Strength = 8;
    }
    city->HP() = 50;
    area->Defence = 20;
    RandSeed(1234);
    TBattleRandom process;
    std::vector<TCombatEvent> events;
    TBattleRules rules(info, process, shown ? &events : nullptr);
    rules.MakeActionOrder();
    while (rules.NextAction()) {
      for (const TCombatEvent& e : events) ApplyCombatEvent(e);
      events.clear();
    }
    End end;
    for (int s = 0; s < 6; ++s) {
      end.Strength.push_back(info.AttackerLineup[s]->Strength);
      end.Strength.push_back(info.DefenderLineup[s]->Strength);
    }
    end.HP = city->HP();
    return end;
  };
  const TArmsSpec specs[3] = {gun, tank, plane};
  for (int s = 0; s < 6; ++s) {
    Attacker(s, specs[s % 3], 8);
    Defender(s, specs[(s + 1) % 3], 8);
  }
  info.DefenderCount = 0;
  const End silent = run(false);
  const End shown = run(true);
  EXPECT_EQ(silent, shown);
  // Two battles without a single hit would be equal too, so some strength has to be lost for the
  // comparison to count.
  int lost = 0;
  for (int v : silent.Strength) lost += 8 - v;
  EXPECT_GT(lost, 0);
}

TEST_F(BattleTest, UnitDeletedMidBattleLeavesTheActions) {
  TButai* a = Attacker(0, kLand, 3);
  TButai* d = Defender(0, kLand, 3);
  TBattleRules rules(info, rnd);
  rules.MakeActionOrder();
  // This info is the fixture's own and stands in no queue, so it has to be told while d still
  // exists; its lineup would otherwise keep a pointer to a deleted unit.
  info.ForgetButai(d);
  w.World.DeleteButai(d);
  // Two units with three entries made six; d's three are gone, and a is left to act against
  // nobody, ending at its full 3.
  EXPECT_EQ(rules.Actions.size(), 3u);
  while (rules.NextAction()) {
  }
  EXPECT_EQ(a->Strength, 3);
}

}  // namespace
}  // namespace battles_test
