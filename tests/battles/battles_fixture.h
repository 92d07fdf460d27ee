#pragma once
// Battle tests: a scripted random source that records every request, and a battle order built on
// the small test world (area 陸A of ドイツ, its city as the defended facility) with arms rows made to
// measure in the spare rows of the table.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dialogs/battle_rules.h"
#include "tests/slg/world_fixture.h"

namespace battles_test {

struct TRequest {
  char Kind;  // 'i' Random(n), 'f' RandomFloat
  int N;
  bool operator==(const TRequest&) const = default;
};

// Hands out queued values in order (0 when the queue is empty) and records each request. Random(n)
// for n <= 0 gives 0 without taking a value, as the process generator does.
class TScriptedRandom : public TBattleRandom {
 public:
  std::deque<double> Values;
  std::vector<TRequest> Requests;
  int Random(int n) override {
    Requests.push_back({'i', n});
    if (n <= 0) return 0;
    const int v = static_cast<int>(Take());
    EXPECT_TRUE(v >= 0 && v < n) << "scripted " << v << " for Random(" << n << ")";
    return v >= 0 && v < n ? v : 0;
  }
  double RandomFloat() override {
    Requests.push_back({'f', 0});
    return Take();
  }
  double Take() {
    if (Values.empty()) return 0;
    const double v = Values.front();
    Values.pop_front();
    return v;
  }
};

struct TArmsSpec {
  int Domain = 0, Type = 3, IF = 0;
  int Atk[5] = {0, 0, 0, 0, 0};
  int Def = 0, Eva = 0;
};

// The world and battle order of a battle test (a base of the test fixtures).
class TBattleWorld {
 public:
  void StartWorld() {
    w.Start();
    area = w.Area(TMiniWorld::LandA);
    city = w.Slot(TMiniWorld::LandA, 0);
    info.DefInst = city;
    info.TargetArea = area;
    info.Defender = w.Camp(TMiniWorld::CampGermany);
    info.Attacker = w.Camp(TMiniWorld::CampSoviet);
    area->Defence = 0;
  }
  // A unit of its own arms row (rows 10 and up are spare in the test world).
  TButai* Unit(const TArmsSpec& spec, int camp, int strength, int maxStrength = -1) {
    const int row = nextRow++;
    ArmInfo& a = ArmInfoTable[row];
    a.Domain = spec.Domain;
    a.ArmType = spec.Type;
    a.IndirectFire = spec.IF;
    for (int k = 0; k < 5; ++k) a.Attack[k] = spec.Atk[k];
    a.Defence = spec.Def;
    a.Evasion = spec.Eva;
    a.Name = "部隊_" + std::to_string(row);
    a.ShortName = "略" + std::to_string(row);
    TButai* b = w.World.NewButai(city, row);
    b->SetCamp(w.Camp(camp));
    b->Strength = strength;
    b->MaxStrength = maxStrength < 0 ? strength : maxStrength;
    b->ReturnArea = -1;
    return b;
  }
  TButai* Attacker(int slot, const TArmsSpec& spec, int strength, int camp = TMiniWorld::CampSoviet) {
    return Place(info.AttackerLineup, 0, slot, spec, strength, camp);
  }
  TButai* Defender(int slot, const TArmsSpec& spec, int strength, int camp = TMiniWorld::CampGermany) {
    return Place(info.DefenderLineup, 1, slot, spec, strength, camp);
  }
  TButai* Place(TButai** lineup, int side, int slot, const TArmsSpec& spec, int strength, int camp) {
    TButai* b = Unit(spec, camp, strength);
    lineup[slot] = b;
    b->Side = side;
    b->LineSlot = slot;
    return b;
  }

  TMiniWorld w;
  TArea* area = nullptr;
  TInst* city = nullptr;
  TCombatInfo info;
  TScriptedRandom rnd;
  int nextRow = 10;
};

class BattleTest : public ::testing::Test, public TBattleWorld {
 public:
  void SetUp() override { StartWorld(); }
};

inline std::vector<TRequest> Ints(std::initializer_list<int> ns) {
  std::vector<TRequest> out;
  for (int n : ns) out.push_back({'i', n});
  return out;
}

}  // namespace battles_test
