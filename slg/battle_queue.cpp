/*
 * Turns the units' move targets into battle orders and works through them one at a time.
 * FactionPhase groups units by camp, domain and target facility, drops computer attacks that look
 * too weak, sorts the rest and starts ProcessBattleQueue. That method is a state machine over
 * step_, a variable shared by reference with its owner; each call handles one step of the head
 * order and hands control to the host for stories, dialogs and combat. Decide picks the defender
 * and the next step, and Cleanup finally carries out the moves and removes finished orders. Units
 * can vanish while orders wait, so the world reports it through ButaiUnlinked.
 */
#include "slg/battle_queue.h"

#include <algorithm>

#include "dialogs/dialog_protocol.h"
#include "frame/debug_log.h"
#include "frame/random.h"
#include "story/story_globals.h"

namespace {

int Rel(const TCamp* a, const TCamp* b) { return TSLGWorld::Relation(a, b); }
// A camp is allied with itself, since Relation gives 1 for equal camps.
bool Allied(const TCamp* a, const TCamp* b) { return (Rel(a, b) & 1) != 0; }
int CampNo(const TCamp* c) { return c ? c->Number : -1; }
std::string CampName(const TCamp* c) { return c ? std::string(c->Name()) : std::string(); }
// A unit without Arms counts as domain 0 here, so callers that need real Arms must test for them
// separately.
int Domain(const TButai& b) { return b.Arms ? b.Arms->Domain : 0; }
int ArmType(const TButai& b) { return b.Arms ? b.Arms->ArmType : 0; }

TInst* SlotOf(const TArea* area, int slot) { return area && slot >= 0 && slot < 5 ? area->Slots[slot] : nullptr; }

bool IsSeaArea(const TArea* area) { return area && InstIsType(area->Slots[0], SeaInstName); }

// Moves units of the list that match to position 0, one after another, stopping when stop() holds.
template <class Match, class Stop>
void MoveUp(TButaiList& list, Match match, Stop stop, int& count) {
  // Each match is put in front of the earlier ones: in A B C with B and C matching, the list
  // becomes B A C and then C B A. Moving an element forward shifts only positions already visited,
  // so no unit is skipped. The caller owns count, so stop() can read it and several calls can
  // share one limit.
  for (int i = 0; i < list.Count(); ++i) {
    if (stop()) return;
    TButai* b = list[i];
    if (!match(*b)) continue;
    list.Delete(i);
    list.Items.insert(list.Items.begin(), b);
    ++count;
  }
}

void MoveUpToThree(TButaiList& list, int armType) {
  int count = 0;
  MoveUp(list, [&](const TButai& b) { return ArmType(b) == armType; }, [&] { return count >= 3; }, count);
}

}  // namespace

TBattleQueue::TBattleQueue(TSLGWorld& world, TBattleQueueHost& host, int32_t& step) : world_(world), host_(host), step_(step) {
  // The registration is paired with the removal in the destructor; otherwise the world would go on
  // calling a destroyed queue.
  world_.AddObserver(this);
}

TBattleQueue::~TBattleQueue() { world_.RemoveObserver(this); }

// Orders hold raw pointers to units, so a unit must leave them all when it is unlinked. An order
// may become empty this way, which ProcessBattleQueue checks before using its first unit.
void TBattleQueue::ButaiUnlinked(TButai& butai) {
  for (auto& order : Queue) order->ForgetButai(&butai);
  std::erase(embarkedHere_, butai.Id);
}

void TBattleQueue::DropMove(TButai& butai) {
  butai.TargetArea = -1;
  butai.TargetSlot = -1;
  const auto it = std::find(embarkedHere_.begin(), embarkedHere_.end(), butai.Id);
  // Only units that embarked in this phase are turned back into their own arms. A unit that was
  // already at sea just loses its target.
  if (it == embarkedHere_.end()) return;
  embarkedHere_.erase(it);
  if (!butai.IsEmbarked() || !butai.Area || IsSeaArea(butai.Area)) return;
  ArmInfo* own = ArmInfoAt(butai.SavedArms);
  if (!own) return;
  // The transport's maximum must be read before MaxStrength is overwritten below, as it is the
  // divisor. A saved strength of 80 on a transport at 50 of 100 comes back as 40, so losses taken
  // aboard carry over.
  const int32_t transportMax = butai.MaxStrength;
  butai.Arms = own;
  butai.Strength = transportMax != 0 ? static_cast<int32_t>(int64_t{butai.SavedStrength} * butai.Strength / transportMax) : 0;
  butai.MaxStrength = own->MaxStrength;
  DebugLog("上陸: " + butai.Name.Str());
}

// Prepares the whole phase in a fixed order: refresh the areas, give targets to units without one,
// collect and embark, group into orders, weed out weak attacks, record hostilities, then sort and
// start.
void TBattleQueue::FactionPhase() {
  DebugLog("FactionPhase");
  TCamp* player = host_.PlayerCamp();
  for (int i = 0; i < AreaCount; ++i) {
    if (TArea* a = world_.AreaAt(i)) {
      // Decide records only the first conqueror while this is -1, so it is cleared for each new
      // phase.
      a->Conqueror = -1;
      a->Recount();
    }
  }
  // Ids are copied first and looked up again one by one, because Disband can end units while the
  // loop runs.
  for (const int32_t id : world_.SnapshotIds()) {
    TButai* b = world_.ButaiById(id);
    if (b && b->Area && ArmType(*b) == ArmTypeCarried && !b->Carrier) b->Disband();
  }
  for (TButai* b : world_.AllButai) {
    if (!b->Area) continue;
    const TArea* here = b->Area;
    // A unit standing in an area not allied to it and without orders attacks where it stands.
    if (!Allied(here->Owner, b->Camp) && b->TargetArea == -1) {
      b->TargetArea = here->Number;
      b->TargetSlot = 0;
      if (!IsSeaArea(here)) {
        // Each hit overwrites the last while k falls, so the lowest slot with a live facility
        // wins; slot 0 remains if there is none.
        for (int k = 4; k >= 0; --k) {
          const TInst* f = here->Slots[k];
          if (f && f->Used() && f->TypeName() != "空き地" && f->HP() != 0) b->TargetSlot = k;
        }
      }
    } else if (b->Camp && b->Camp != player && b->Camp->Number >= 3 && Allied(here->Owner, b->Camp) && b->TargetArea == -1 &&
               Domain(*b) == DomainAir && b->Strength > 0 && b->State == 0) {
      // Idle computer air units in allied territory get their own area as target, so they take
      // part as an order there.
      b->TargetArea = here->Number;
      b->TargetSlot = 0;
    }
  }
  std::vector<TButai*> collected;
  embarkedHere_.clear();
  for (TButai* b : world_.AllButai) {
    if (!b->Area || b->TargetArea == -1) continue;
    const TArea* target = world_.AreaAt(b->TargetArea);
    if (!SlotOf(target, b->TargetSlot)) {
      DebugLog("Err:攻撃目標なし " + b->Name.Str());
      continue;
    }
    DebugLog("移動命令 " + b->Name.Str() + " → " + std::string(target->Name()) + ":" + std::to_string(b->TargetSlot));
    // Embarking has to come before the grouping, which reads the domain from the unit's current
    // Arms.
    if (Domain(*b) == DomainLand && IsSeaArea(target)) {
      b->Embark(true);
      if (b->IsEmbarked()) embarkedHere_.push_back(b->Id);
    }
    collected.push_back(b);
  }
  Queue.clear();
  // One order is built per round around the first collected unit. The inner loop also reaches that
  // unit and removes it, so the list shrinks each time and the outer loop ends.
  while (!collected.empty()) {
    TButai* u0 = collected.front();
    auto info = std::make_unique<TCombatInfo>();
    info->ByComputer = u0->Camp != player;
    info->DefInst = SlotOf(world_.AreaAt(u0->TargetArea), u0->TargetSlot);
    info->AttackDomain = Domain(*u0);
    const int d = std::clamp(info->AttackDomain, 0, 2);
    // The priority of the domain dominates: a random number up to 255 adds at most 65280, less
    // than one priority step of 65536. Chance only shuffles orders of equal priority.
    info->SortKey = BattlePriority[d] * 65536 + Random(256) * 256;
    const TCamp* camp = u0->Camp;
    TInst* inst = info->DefInst;
    const int domain = info->AttackDomain;
    for (int i = static_cast<int>(collected.size()) - 1; i >= 0; --i) {
      TButai* b = collected[static_cast<size_t>(i)];
      if (b->Camp != camp || Domain(*b) != domain || SlotOf(world_.AreaAt(b->TargetArea), b->TargetSlot) != inst) continue;
      b->InBattle = true;
      // The facility is already kept in DefInst, and a matched unit leaves the list at once, so
      // resetting its slot does not disturb later comparisons.
      b->TargetSlot = 0;
      info->SankaButai.Add(b);
      collected.erase(collected.begin() + i);
    }
    info->Attacker = info->SankaButai[0]->Camp;
    Queue.push_back(std::move(info));
  }
  // Running backwards lets an order be erased without skipping the next one. The filter judges
  // only computer orders from a home not hostile to them against another area with a hostile
  // owner, and only while CommandFlag is -1.
  for (int i = static_cast<int>(Queue.size()) - 1; i >= 0; --i) {
    TCombatInfo& o = *Queue[static_cast<size_t>(i)];
    const TButai& f = *o.SankaButai[0];
    const TArea* t = world_.AreaAt(f.TargetArea);
    if (!t || Rel(f.Area->Owner, f.Camp) == 0 || f.TargetArea == f.Area->Number || Rel(t->Owner, f.Camp) != 0 || f.CommandFlag != -1 ||
        f.Camp == player) {
      continue;
    }
    const int c = o.SankaButai.Count();
    const char* why = nullptr;
    if (o.AttackDomain == 0) {
      if (o.WeightedAttack(1) < t->AntiLandPower(f.Camp)) why = ":陸戦、相手エリアよりも直接打撃力が弱い";
    } else if (o.AttackDomain == 1) {
      const int32_t power = t->PowerVsMask(f.Camp, 7);
      if (power > o.WeightedAttack(3)) why = ":海戦、相手エリアよりも海上戦力が弱い";
      // More than three units attack anyway when the opposing power is under 10: four units with a
      // weighted attack of 6 still go against 8.
      if (why && c > 3 && power < 10) {
        DebugLog("でも突入");
        why = nullptr;
      }
      // A land target without a port has no destroyed port.
      const TInst* port = t->IsLand() ? t->Port() : nullptr;
      // Tested after the exception above, so a destroyed port cancels the attack even for a large
      // fleet.
      if (port && port->HP() == 0 && t->Owner && t->Owner->Number > 2) why = ":海戦、破壊港あり";
    } else {
      // Integer division makes this a truncated average per unit: a sum of 59 over three units
      // gives 19 and falls short, while 60 gives 20 and passes. Both averages must be low to
      // cancel.
      if (o.SumAttack(1) / c < 20 && o.SumAttack(2) / c < 20) why = ":対地耐施設攻撃が弱い";
      if (o.WeightedAttack(0) < t->AntiAirPower(f.Camp)) why = ":空戦能力で負けている";
    }
    if (!why) continue;
    DebugLog(CampName(f.Camp) + why);
    for (TButai* b : o.SankaButai) DropMove(*b);
    Queue.erase(Queue.begin() + i);
  }
  DebugLog("Faction数 " + std::to_string(Queue.size()));
  for (const auto& o : Queue) {
    const TArea* t = world_.AreaAt(o->SankaButai[0]->TargetArea);
    const TCamp* owner = t ? t->Owner : nullptr;
    if (!owner || !o->Attacker || Rel(o->Attacker, owner) != 0) continue;
    // Each owner has one variable at 850 plus its number, with one bit per attacker from camp 3
    // up. Camp 5 attacking camp 4 sets bit 2, value 4, in variable 854. The shift is done unsigned
    // so that bit 31 is usable too.
    const int bit = o->Attacker->Number - 3;
    const int index = 850 + owner->Number;
    // Camps of number 35 and above have no bit in the record.
    if (bit < 0 || bit >= 32 || index >= ScriptVarCount) continue;
    const int32_t before = ScriptVars[index];
    ScriptVars[index] = static_cast<int32_t>(static_cast<uint32_t>(before) | (1u << bit));
    DebugLog("Hostil変更 攻撃" + CampName(o->Attacker) + " 防衛" + CampName(owner) + " 元 " + std::to_string(before) + "→ 後" +
             std::to_string(ScriptVars[index]));
  }
  step_ = bsStart;
  if (Queue.empty()) {
    host_.EndFaction();
    return;
  }
  // Lower keys fight first, and equal keys keep the order in which they were built.
  std::stable_sort(Queue.begin(), Queue.end(), [](const auto& a, const auto& b) { return a->SortKey < b->SortKey; });
  host_.PlayBGM(3);
  ProcessBattleQueue();
}

// Looks for an order of a hostile camp with the same target area and attack domain; the slot has
// to match only for sea units. The loop does not stop at a match, so the last one in the queue is
// returned.
TCombatInfo* TBattleQueue::FindCollidingOrder(const TCombatInfo& info) const {
  if (info.SankaButai.Empty()) return nullptr;
  const TButai& f = *info.SankaButai[0];
  TCombatInfo* found = nullptr;
  for (const auto& o : Queue) {
    if (o.get() == &info || o->SankaButai.Empty()) continue;
    const TButai& g = *o->SankaButai[0];
    if (g.TargetArea == f.TargetArea && (g.TargetSlot == f.TargetSlot || Domain(f) != DomainSea) && Rel(g.Camp, f.Camp) == 0 &&
        o->AttackDomain == info.AttackDomain) {
      found = o.get();
    }
  }
  DebugLog(found ? "バッティング：" + CampName(found->Attacker) : std::string("バッティングなし"));
  return found;
}

// Fills six places, 0 to 2 in front and 3 to 5 in the rear, from a list sorted by defence times
// evasion. Later regrouping outranks that sort. The list itself is reordered, so for attackers the
// first unit of the order can change, though its members share camp and domain.
void TBattleQueue::ChooseLineup(TCombatInfo& info, TButaiList& units, int side) {
  DebugLog("ATK " + std::to_string(info.AttackDomain) + " DEF " + std::to_string(info.DefenceDomain));
  auto defEva = [](const TButai* b) { return b->Arms ? int64_t{b->Arms->Defence} * b->Arms->Evasion : 0; };
  std::stable_sort(units.Items.begin(), units.Items.end(), [&](const TButai* a, const TButai* b) { return defEva(a) > defEva(b); });
  const TArea* t = info.TargetArea ? info.TargetArea : info.BattleArea();
  const int ad = info.AttackDomain, dd = info.DefenceDomain;
  if (side == 0 && t) {
    if (!t->HostilePresent(info.Attacker)) {
      DebugLog("占領隊列");
      MoveUpToThree(units, 7);
    }
    // Both calls share this counter, so together they promote at most three units. If two type 5
    // units moved up, one weakly armoured unit can follow, and it ends up ahead of them.
    int count = 0;
    if (t->AntiAirPower(info.Attacker) > 10) {
      DebugLog("対空隊列");
      MoveUp(units, [](const TButai& b) { return ArmType(b) == 5; }, [&] { return count >= 3; }, count);
    }
    if (t->AntiLandPower(info.Attacker) > 10) {
      DebugLog("防衛隊列");
      MoveUp(units, [](const TButai& b) { return b.Arms && b.Arms->Defence <= 10; }, [&] { return count > 2; }, count);
    }
  } else if (side == 1 && dd == 0) {
    bool indirect = false;
    // Reads the attackers' places, so the attackers must be lined up before the defenders.
    for (const TButai* b : info.AttackerLineup) indirect = indirect || (b && b->Arms && b->Arms->IndirectFire == 1);
    if (ad == 2) MoveUpToThree(units, 5);
    if (ad == 1 || (ad == 0 && indirect)) MoveUpToThree(units, 6);
  }
  TButai** lineup = side == 0 ? info.AttackerLineup : info.DefenderLineup;
  for (int s = 0; s < 6; ++s) lineup[s] = nullptr;
  int front = 0, rear = 3;
  const int attackIndex = DomainAttackIndex[std::clamp(dd, 0, 2)];
  for (TButai* b : units) {
    if (b->Strength <= 0 || !b->Arms) continue;
    const int atk = b->Arms->Attack[attackIndex];
    const bool preferRear = b->Arms->IndirectFire == 1 || (ad == 2 && ad != dd && atk > 0) || (ad == 0 && dd == 2 && atk > 0);
    // Units that prefer the rear fall back to the front once the rear is full, and the others
    // overflow the other way: a fourth front unit takes place 3. When both rows are full the unit
    // is left out.
    if (preferRear ? rear < 6 : front >= 3 && rear < 6) {
      lineup[rear++] = b;
    } else if (front < 3) {
      lineup[front++] = b;
    } else {
      continue;
    }
    b->Side = side;
  }
  // The front row must not be empty while the rear has units, so a rear-only line-up moves forward
  // three places.
  if (front == 0) {
    for (int s = 3; s < 6; ++s) {
      lineup[s - 3] = lineup[s];
      lineup[s] = nullptr;
    }
  }
}

// Units are gathered around the battle area of source, which is the order itself or the one it
// collides with. The result goes into info, whose attacker front is read along the way.
void TBattleQueue::SelectDeffender2(TCombatInfo& info, const TCombatInfo& source, TCamp* defender) {
  const TArea* t = source.BattleArea();
  if (!t) return;
  DebugLog("SelectDeffender2 攻め手:" + (source.SankaButai.Empty() ? std::string() : source.SankaButai[0]->CampName.Str()));
  TButaiList lists[3];
  auto add = [&](TButai* b) {
    TButaiList& l = lists[std::clamp(Domain(*b), 0, 2)];
    if (l.IndexOf(b) < 0) l.Add(b);
  };
  for (TButai* b : world_.AllButai) {
    if (!b->Area || !Allied(b->Camp, defender) || b->Strength == 0 || b->State == 1 || b->State == 3) continue;
    // Counts units that stay in the area without a target as well as those heading for it from
    // elsewhere.
    if (!((b->TargetArea == -1 && b->Area == t) || b->TargetArea == t->Number)) continue;
    add(b);
    if (ArmType(*b) == 10 && b->Carried) {
      // A carried unit goes to the air list once, even when it is also listed for itself.
      if (lists[DomainAir].IndexOf(b->Carried) < 0) lists[DomainAir].Add(b->Carried);
    }
  }
  for (TButaiList& l : lists) {
    // ChooseLineup sorts these lists again with a stable sort, so strength remains the tie-break
    // between units of equal defence times evasion.
    std::stable_sort(l.Items.begin(), l.Items.end(), [](const TButai* a, const TButai* b) { return a->Strength > b->Strength; });
  }
  const int32_t s0 = lists[0].SumAttack(source.AttackDomain), s1 = lists[1].SumAttack(source.AttackDomain),
                s2 = lists[2].SumAttack(source.AttackDomain);
  // Land is the default. Air needs a strictly larger sum than both others; sea wins ties but needs
  // a naval attack or a port as target. Sums of 30, 30 and 10 give sea against a fleet and land
  // against ground troops with no port involved.
  int dd = 0;
  if (s2 > s0 && s1 < s2) dd = 2;
  const bool port = source.DefInst && (source.DefInst->Info.Flags & 2);
  if (s1 >= s0 && s2 <= s1 && (source.AttackDomain == 1 || port)) dd = 1;
  int32_t frontAntiAir = 0;
  for (int s = 0; s < 3; ++s) {
    if (info.AttackerLineup[s] && info.AttackerLineup[s]->Arms) frontAntiAir += info.AttackerLineup[s]->Arms->Attack[0];
  }
  // Overrides the choice above: when the three front attackers have less than 10 attack against
  // air in total, any air strength at all is sent. An empty front counts as 0.
  if (frontAntiAir < 10 && s2 > 0) dd = 2;
  info.DefenceDomain = dd;
  DebugLog(std::string("対応軍 ") + DomainNames[dd]);
  // Set even when nobody can defend, so AttitudePenalties sees 0 and blames the area owner.
  info.DefenderCount = std::min(6, lists[dd].Count());
  if (lists[0].Empty() && lists[1].Empty() && lists[2].Empty()) return;
  for (TButai*& b : info.DefenderLineup) b = nullptr;
  ChooseLineup(info, lists[dd], 1);
}

// The opponent is the camp of the first unit in the defending line-up, or the area owner when no
// defender was counted.
void TBattleQueue::AttitudePenalties(const TCombatInfo& info) {
  const TCamp* d = info.TargetArea ? info.TargetArea->Owner : nullptr;
  if (info.DefenderCount != 0) {
    for (const TButai* b : info.DefenderLineup) {
      if (b) {
        d = b->Camp;
        break;
      }
    }
  }
  const TCamp* a = info.Attacker;
  if (!a) return;
  auto lose = [](const TCamp* from, const TCamp* toward, int n) {
    if (!from || !toward || toward->Number < 0 || toward->Number >= MaxCamps) return;
    int32_t& v = from->Info->Attitude[toward->Number];
    // Attitude stops at zero: 6 minus 10 gives 0.
    v = std::max(0, v - n);
  };
  lose(a, d, 10);
  lose(d, a, 10);
  // Camps from 3 up resent the attacker unless their relation is exactly 1. The defender passes
  // this test as well when it is such a camp, losing 12 in total.
  for (int c = 3; c < CampCount; ++c) {
    const TCamp* camp = world_.CampAt(c);
    if (camp && Rel(camp, a) != 1) lose(camp, a, 2);
  }
}

void TBattleQueue::Skip(TCombatInfo& info) {
  step_ = bsSkip;
  // Clearing InBattle is what lets Cleanup move these units and take them out of the order; units
  // still marked stay in it.
  for (TButai* b : info.SankaButai) b->InBattle = false;
  host_.PostBattleStep();
}

void TBattleQueue::RemoveOrder(TCombatInfo* order) {
  // The queue owns the orders, so erasing one destroys it. References from colliding orders are
  // cleared first, and callers must not touch the order afterwards.
  for (auto& o : Queue) {
    if (o->CollidingOrder == order) o->CollidingOrder = nullptr;
  }
  std::erase_if(Queue, [&](const auto& o) { return o.get() == order; });
}

void TBattleQueue::ProcessBattleQueue() {
  TCombatInfo* info = Head();
  if (!info) return;
  if (info->SankaButai.Empty()) {
    // Every unit of the order ended while it waited.
    RemoveOrder(info);
    step_ = bsStart;
    if (Queue.empty()) {
      host_.EndFaction();
    } else {
      host_.PostBattleStep();
    }
    return;
  }
  TButai& f = *info->SankaButai[0];
  switch (step_) {
    case bsStart: {
      TArea* t = world_.AreaAt(f.TargetArea);
      if (!t) t = info->BattleArea();
      info->TargetArea = t;
      // The script variables describe the battle and have to be set before the story is resumed,
      // which can then read them.
      ScriptVars[1015] = CampNo(f.Camp);
      ScriptVars[1016] = t ? CampNo(t->Owner) : -1;
      ScriptVars[1012] = t ? t->Number : -1;
      ScriptVars[1019] = info->AttackDomain;
      if (t) host_.ShowBattleArea(*t);
      Messages.clear();
      // The next step is stored before the host is called, so that a call coming back finds it in
      // place.
      step_ = bsDecide;
      host_.ResumeStory(14);
      return;
    }
    case bsDecide:
      Decide(*info);
      return;
    case bsSelectDefenders:
    case bsSelectAttackers:
      host_.OpenUnitSelection(*info);
      return;
    case bsCombat: {
      const TCamp* player = host_.PlayerCamp();
      bool empty = true;
      for (const TButai* b : info->DefenderLineup) empty = empty && !b;
      // Computer defenders are chosen here only if no earlier step filled the line-up; the
      // player's line-up is never filled in for them.
      if (empty && info->Defender != player) SelectDeffender2(*info, *info, info->Defender);
      host_.OpenCombat(*info, false);
      AttitudePenalties(*info);
      return;
    }
    case bsComputerCombat:
      host_.OpenCombat(*info, true);
      return;
    case bsSkip:
      step_ = bsBattleEnd;
      host_.PostBattleStep();
      return;
    case bsCleanup:
      Cleanup(*info);
      return;
    case bsAnnounce: {
      int sub = 0;
      // The kind of announcement decides where the queue goes afterwards: 11 to choosing
      // defenders, 12 to choosing attackers, 13 to computer combat, and others, such as 14, to
      // skipping.
      switch (AnnounceKind) {
        case 11: sub = subDefendNotice, step_ = bsSelectDefenders; break;
        case 12: sub = subAttackNotice, step_ = bsSelectAttackers; break;
        case 13: sub = subClashNotice, step_ = bsComputerCombat; break;
        default: sub = subCancelNotice, step_ = bsSkip; break;
      }
      host_.OpenAnnouncement(Messages, sub);
      return;
    }
    case bsBattleEnd:
      // The step is left unchanged; no branch here sets bsCleanup, so that value arrives through
      // the shared variable.
      host_.ResumeStory(13);
      return;
    default:
      return;
  }
}

// The checks run from the cheapest way out to a real fight, and each early exit goes through Skip.
// What remains splits into three cases: the player attacks, the player defends, or two computer
// camps fight.
void TBattleQueue::Decide(TCombatInfo& info) {
  DebugLog("childMode:4");
  TButai& f = *info.SankaButai[0];
  TCamp* camp = f.Camp;
  TCamp* player = host_.PlayerCamp();
  TArea* t = info.TargetArea;
  bool anyLive = false;
  for (const TButai* b : info.SankaButai) anyLive = anyLive || b->Strength != 0;
  if (!anyLive || !t) {
    DebugLog("遭遇戦闘で全滅");
    Skip(info);
    return;
  }
  if (t->Blocked(camp)) {
    DebugLog("不戦国部隊がいる");
    // Targets are cancelled before the skip, so the units have no destination left when Cleanup
    // calls ExecuteMove.
    for (TButai* b : info.SankaButai) DropMove(*b);
    Skip(info);
    if (IsPlayer(camp)) {
      Messages = {std::string(t->Name()) + "には中立条約国がいます", "作戦を中止します"};
      AnnounceKind = 14;
      // Replaces the step that Skip has just set, so the message is shown first; kind 14 then
      // leads back to bsSkip.
      step_ = bsAnnounce;
    }
    return;
  }
  TCombatInfo* c = FindCollidingOrder(info);
  TCamp* defender = nullptr;
  // A colliding order comes first, then the owner. In areas that are allied, ownerless or held by
  // a camp below 3, the owner is no opponent, and a hostile camp in slot 0 is looked for instead.
  if (c) {
    defender = c->Attacker;
  } else if (Allied(t->Owner, camp) || CampNo(t->Owner) < 3) {
    defender = t->Slots[0] ? t->Slots[0]->HostileCamp(camp) : nullptr;
  } else {
    defender = t->Owner;
  }
  info.Defender = defender;
  info.CollidingOrder = c;
  if (!defender) {
    DebugLog("対象がいない（多分海）");
    Skip(info);
    return;
  }
  if (!c && Allied(defender, camp)) {
    Skip(info);
    return;
  }
  if (t->ControlPercent() == 0) {
    DebugLog("ci.DefInst.Info.HP=0 移動ONLY");
    // With no facility HP left there is nothing to fight for, and the first camp to arrive is
    // recorded; later arrivals do not replace it.
    if (t->Conqueror == -1) t->Conqueror = CampNo(camp);
    Skip(info);
    return;
  }
  TInst* home = t->Slots[0];
  // The player takes over an ally's defence if their first unit in State 0 here has strength. Only
  // that first unit is examined.
  if (info.ByComputer && Allied(defender, player) && home) {
    for (const TButai* b : home->Butai) {
      if (b->Camp == player && b->State == 0) {
        if (b->Strength > 0) {
          DebugLog("同盟軍の防衛支援：防衛者がPLAYERへ");
          defender = player;
        }
        break;
      }
    }
  }
  if (info.ByComputer && defender == player && home) {
    int own = 0, allies = 0;
    TCamp* ally = nullptr;
    for (TButai* b : home->Butai) {
      if (b->State != 0) continue;
      if (b->Camp == player) {
        ++own;
      } else if (Allied(b->Camp, defender)) {
        if (allies++ == 0) ally = b->Camp;
      }
    }
    DebugLog("CNT:" + std::to_string(own) + " cnt2:" + std::to_string(allies));
    // The reverse case: with no unit of their own in State 0, the player hands the defence to the
    // camp of the first ally found.
    if (own == 0 && allies > 0) {
      DebugLog("同盟軍によるPL防衛：防衛者がCOMへ");
      defender = ally;
    }
  }
  info.Defender = defender;
  auto aimAt = [&] {
    const int slot = host_.ChooseTargetSlot(info.Attacker, *t);
    // The earlier target facility is kept when the host returns a slot that does not exist.
    if (TInst* inst = SlotOf(t, slot)) info.DefInst = inst;
  };
  if (IsPlayer(camp)) {
    DebugLog("プレイヤーが攻撃");
    Messages = {CampName(info.Attacker) + "軍が", std::string(t->Name()) + "に進攻します"};
    AnnounceKind = 12;
    step_ = bsAnnounce;
    // Without a collision the defenders are left open here and chosen at bsCombat.
    if (c) SelectDeffender2(info, *c, defender);
    int enemies = 0;
    for (const TButai* b : world_.AllButai) {
      if (b->Area && Allied(b->Camp, defender) && b->Strength != 0 &&
          ((b->TargetArea == -1 && b->Area == t) || b->TargetArea == t->Number)) {
        ++enemies;
      }
    }
    DebugLog("敵軍数 " + std::to_string(enemies));
    // With no enemy present there is still a battle against the facilities, unless the area is the
    // player's own or held by a camp below 3. Attackers whose facility attack sums to 0 are
    // skipped as well. Skip overrides the announcement step set above.
    if (enemies == 0 && (t->Owner == camp || CampNo(t->Owner) < 3)) {
      DebugLog("敵軍がいない");
      Skip(info);
    } else if (enemies == 0 && info.SankaButai.SumAttack(10) == 0) {
      DebugLog("敵がいない、攻撃側の施設攻撃力=0");
      Skip(info);
    } else {
      host_.PostBattleStep();
    }
    return;
  }
  if (IsPlayer(defender)) {
    DebugLog("プレイヤーが防衛");
    aimAt();
    int counts[3] = {};
    if (!c) {
      if (home) {
        for (const TButai* b : home->Butai) {
          if (Rel(b->Camp, camp) == 0 && b->Strength != 0 && b->State == 0) ++counts[std::clamp(Domain(*b), 0, 2)];
        }
      }
    } else {
      for (const TButai* b : c->SankaButai) {
        if (b->Strength != 0) ++counts[std::clamp(Domain(*b), 0, 2)];
      }
    }
    // One air unit is enough to choose air, then one sea unit to choose sea: counts of 5, 1 and 0
    // give sea. This has to be known before ChooseLineup, which uses it to arrange the attackers.
    info.DefenceDomain = counts[2] > 0 ? 2 : counts[1] > 0 ? 1 : 0;
    ChooseLineup(info, info.SankaButai, 0);
    Messages = {CampName(info.Attacker) + "軍が", std::string(t->Name()) + "に進攻してきました"};
    if (Allied(t->Owner, defender) || counts[info.DefenceDomain] > 0) {
      AnnounceKind = 11;
      step_ = bsAnnounce;
      host_.PostBattleStep();
    } else {
      Skip(info);
    }
    return;
  }
  DebugLog("COM同士の戦闘");
  step_ = bsComputerCombat;
  aimAt();
  // The attackers line up before the defence domain is known: the defender choice reads their front.
  ChooseLineup(info, info.SankaButai, 0);
  if (!c) {
    SelectDeffender2(info, info, defender);
  } else {
    // Two other camps clashing in the player's own area are announced first; kind 13 then
    // continues with the computer combat.
    if (t->Owner == player && player) {
      Messages = {CampName(info.Attacker) + "軍と" + CampName(c->Attacker) + "軍が", std::string(t->Name()) + "で交戦しています"};
      AnnounceKind = 13;
      step_ = bsAnnounce;
    }
    SelectDeffender2(info, *c, defender);
  }
  host_.PostBattleStep();
}

void TBattleQueue::Cleanup(TCombatInfo& info) {
  auto move = [&](TButai& b) {
    b.ExecuteMove();
    // Once the move is carried out, the unit no longer counts as embarked in this phase, so a
    // later DropMove will not put it back ashore.
    std::erase(embarkedHere_, b.Id);
    if (b.Area && !b.Area->IsLand()) b.State = 0;
  };
  if (TCombatInfo* c = info.CollidingOrder) {
    DebugLog("バッティングCIを削除");
    for (int i = c->SankaButai.Count() - 1; i >= 0; --i) {
      // Moving a unit can end units and shorten this list through ButaiUnlinked, so the index is
      // checked again on each round.
      if (i >= c->SankaButai.Count()) continue;
      TButai* b = c->SankaButai[i];
      move(*b);
      c->SankaButai.Remove(b);
    }
    info.CollidingOrder = nullptr;
    RemoveOrder(c);
    // After a clash the whole attacking order is released, including units that did not get a
    // place in the line-up.
    for (TButai* b : info.SankaButai) b->InBattle = false;
  }
  DebugLog("攻撃参加部隊を削除");
  for (int i = info.SankaButai.Count() - 1; i >= 0; --i) {
    if (i >= info.SankaButai.Count()) continue;
    TButai* b = info.SankaButai[i];
    // Units still marked InBattle remain, and the order then stays in the queue and starts again
    // from bsStart.
    if (b->InBattle) continue;
    move(*b);
    info.SankaButai.Remove(b);
  }
  // The line-ups are cleared before the removal below, which destroys info; nothing after it may
  // use the order.
  for (int s = 0; s < 6; ++s) info.AttackerLineup[s] = info.DefenderLineup[s] = nullptr;
  if (info.SankaButai.Empty()) {
    DebugLog("交戦情報の０番を削除");
    RemoveOrder(&info);
  }
  host_.AfterBattle();
  // Tested after AfterBattle, so changes the host makes to the queue are taken into account.
  if (!Queue.empty()) {
    step_ = bsStart;
    host_.PostBattleStep();
  } else {
    host_.EndFaction();
  }
}
