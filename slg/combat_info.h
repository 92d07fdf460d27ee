#pragma once
// One battle order of the faction phase: the attacking units of one camp against one facility in one
// domain, with both line-ups once they are chosen. Holds unit pointers without owning them: the queue
// that owns the orders calls ForgetButai from its world observer before a unit is freed.
#include <cstdint>

#include "slg/world.h"

class TCombatInfo : public TSLGObj {
 public:
  enum : int32_t { KindCombatInfo = 5 };
  TCombatInfo() : TSLGObj(KindCombatInfo) {}

  bool ByComputer = false;
  int32_t AttackerCount = 0;
  int32_t DefenderCount = 0;
  int32_t AttackDomain = 0;   // 0 land, 1 sea, 2 air
  int32_t DefenceDomain = 0;  // 0 land, 1 sea, 2 air
  TButai* AttackerLineup[6] = {};
  TButai* DefenderLineup[6] = {};
  TCamp* Attacker = nullptr;
  TCamp* Defender = nullptr;
  TButaiList SankaButai;
  TArea* TargetArea = nullptr;
  TInst* DefInst = nullptr;
  int32_t SortKey = 0;
  TCombatInfo* CollidingOrder = nullptr;  // not owned; cleared when that order is freed

  // Sum of the arms rows' Attack[k] over SankaButai (k outside 0..4 gives 0).
  int32_t SumAttack(int k) const;
  // Sum of w * Attack[k]: w = 1 - IndirectFire for a land order, Evasion for an air order, 1 at sea.
  int32_t WeightedAttack(int k) const;
  // Mean Defence of the units of a land order (integer division), 0 for other domains or no units.
  int32_t AvgDefence() const;
  // The battle area: the defended facility's area (nullptr without a facility).
  TArea* BattleArea() const { return DefInst ? DefInst->Area : nullptr; }
  // Drops every reference to butai (attacker list and both line-ups).
  void ForgetButai(const TButai* butai);
};
