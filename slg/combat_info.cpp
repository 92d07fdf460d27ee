/*
 * Adds up the arms values of a battle order's attackers and lets go of units about to be freed; a
 * unit without an arms row adds nothing to a sum.
 */
#include "slg/combat_info.h"

int32_t TCombatInfo::SumAttack(int k) const {
  if (k < 0 || k > 4) return 0;
  int32_t sum = 0;
  for (const TButai* b : SankaButai) {
    if (b->Arms) sum += b->Arms->Attack[k];
  }
  return sum;
}

int32_t TCombatInfo::WeightedAttack(int k) const {
  if (k < 0 || k > 4) return 0;
  int32_t sum = 0;
  for (const TButai* b : SankaButai) {
    if (!b->Arms) continue;
    int32_t w = 1;
    // An IndirectFire of 1 gives weight 0, which leaves that unit out of a land order.
    if (AttackDomain == 0) w = 1 - b->Arms->IndirectFire;
    if (AttackDomain == 2) w = b->Arms->Evasion;
    sum += w * b->Arms->Attack[k];
  }
  return sum;
}

int32_t TCombatInfo::AvgDefence() const {
  if (AttackDomain != 0) return 0;
  int32_t sum = 0;
  for (const TButai* b : SankaButai) {
    if (b->Arms) sum += b->Arms->Defence;
  }
  return SankaButai.Empty() ? sum : sum / SankaButai.Count();
}

void TCombatInfo::ForgetButai(const TButai* butai) {
  // Repeats until Remove finds nothing more, so duplicates go too.
  while (SankaButai.Remove(butai)) {
  }
  for (int s = 0; s < 6; ++s) {
    if (AttackerLineup[s] == butai) AttackerLineup[s] = nullptr;
    if (DefenderLineup[s] == butai) DefenderLineup[s] = nullptr;
  }
}
