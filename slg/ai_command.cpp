// The computer camps' command pass: interrupted moves continued, hostile units withdrawn, pressed
// or retreated, and each area's surplus spent, weakest first, on help, the capital, attacks or moves.
#include <algorithm>

#include "frame/debug_log.h"
#include "slg/planner.h"
#include "story/story_globals.h"

namespace {

// CommandArea compares MinThreat with this exact value. Together with a Threat of 0 it selects the
// interior branch, where units are routed onward instead of being sent through AiInvade.
constexpr int32_t NoThreat = 999999;

// A unit without an arms row gives -1, which matches none of the land, sea and air tests, so the
// domain branches below pass it by.
int Domain(const TButai& b) { return b.Arms ? b.Arms->Domain : -1; }
int ArmType(const TButai& b) { return b.Arms ? b.Arms->ArmType : -1; }
std::string_view CampName(const TCamp* c) { return c ? c->Name() : std::string_view{}; }

// An index outside the table gives 65535, which fails both the 9999 limit in AiChooseMoveTarget
// and the usual range tests, so such an area drops out instead of reading past the table.
int Distance(int a, int b) { return a >= 0 && a < MaxAreas && b >= 0 && b < MaxAreas ? DistanceTable[a][b] : 65535; }

// Every unit of the area's five slots, in slot and garrison order.
std::vector<TButai*> UnitsOf(const TArea& area) {
  // The result is a copy of the pointers, so callers can issue orders while walking a fixed list
  // instead of the live garrison lists.
  std::vector<TButai*> out;
  for (int k = 0; k < 5; ++k) {
    if (const TInst* f = area.UsedSlot(k)) out.insert(out.end(), f->Butai.begin(), f->Butai.end());
  }
  return out;
}

}  // namespace

// Gives null for a null camp and for one whose CapitalName is EmptyName, so callers must be ready
// for a camp without a capital.
TArea* TPlanner::Capital(const TCamp* camp) const {
  if (!camp) return nullptr;
  const std::string_view name = camp->Info->CapitalName.View();
  return name == EmptyName ? nullptr : world_.AreaAt(AreaIndexByName(name));
}

// True when a unit on the map, from a camp hostile to the owner, has this area as its TargetArea.
// Relation 0 is read as hostile in this code and bit 1 as friendly, which covers allies as well as
// the camp itself.
bool TPlanner::AreaIsTargeted(const TArea& area) const {
  for (const TButai* b : world_.AllButai) {
    if (b->Area && b->TargetArea == area.Number && TSLGWorld::Relation(b->Camp, area.Owner) == 0) return true;
  }
  return false;
}

// Aircraft head for the capital and other units for the nearest friendly area; RouteStep turns
// that goal into the next area to enter. A unit already in its capital stays as its guard, and one
// without a goal or a route gets no order.
void TPlanner::AiRetreat(TButai& unit) {
  if (!unit.Area) return;
  TArea* capital = Capital(unit.Camp);
  if (capital == unit.Area) {
    DebugLog("首都守備");
    return;
  }
  TArea* target = nullptr;
  TArea* next = nullptr;
  if (Domain(unit) == DomainAir) {
    target = capital;
    // Domain returns DomainAir only when Arms is set, so Arms->Move can be read here without
    // another check. Without a capital there is no fallback and the aircraft stays.
    if (target) next = RouteStep(unit.Camp, unit.Area, target, DomainAir, unit.Arms->Move);
  } else {
    target = NearestFriendlyArea(unit.Camp, unit.Area->Number);
    if (target) next = RouteStep(unit.Camp, unit.Area, target, Domain(unit), 1);
  }
  if (!target) DebugLog("Area->nil");
  if (next) {
    unit.OrderMove(next->Number, 0);
    TLogLine().Cut("撤退先：", 40).Cut(next->Name(), 40).Log();
  } else {
    DebugLog("撤退先なし");
  }
}

// Takes the first hostile land neighbour in table order that the surplus outweighs, not the
// weakest one. With a GarrisonValue of 400 and a TargetPercent of 150 the bar is 600, so a surplus
// of 601 passes and 600 does not.
TArea* TPlanner::FindWeakNeighbour(const TArea& area, const TCamp* camp, int64_t surplus) {
  if (!camp) return nullptr;
  for (int k = 0; k < MaxNeighbours; ++k) {
    TArea* n = world_.AreaAt(landNb_[area.Number][k]);
    if (!n || TSLGWorld::Relation(n->Owner, camp) != 0) continue;
    if (int64_t{n->GarrisonValue} * camp->Info->TargetPercent / 100 < surplus) {
      TLogLine().Cut("みなし接陸:", 43).Cut(n->Name(), 43).Log();
      return n;
    }
  }
  return nullptr;
}

// Searches a land area from slot 4 down to 0 for a facility that is neither a vacant site nor at 0
// HP, so the home slot is the last resort. The result is -1 when nothing qualifies, which AiInvade
// takes as no attack.
int TPlanner::ChooseTargetSlot(const TCamp* camp, const TArea& area) {
  int slot = -1;
  if (area.IsLand()) {
    for (int k = 4; k >= 0; --k) {
      const TInst* f = area.UsedSlot(k);
      if (f && f->TypeName() != VacantSiteName && f->HP() != 0) {
        slot = k;
        break;
      }
    }
  }
  // Overrides the search: sea areas and friendly areas are entered through slot 0, so only land
  // that is not friendly can end with -1.
  if (!area.IsLand() || (TSLGWorld::Relation(area.Owner, camp) & 1)) slot = 0;
  DebugLog("施設みつけた？ " + std::to_string(slot));
  return slot;
}

// Returns true only if an order was given. A target of -1 lets land units and ships use the area's
// stored weakest target; aircraft search for their own and ignore the argument. In each branch a
// slot of -1 means the move is off.
bool TPlanner::AiInvade(TButai& unit, int target) {
  if (!unit.Area || !unit.Arms) return false;
  TArea& here = *unit.Area;
  const TCamp* camp = unit.Camp;
  int slot = -1;
  // The nearest area within 2 x range holding a unit hostile to the camp (first of equals).
  auto nearestHostile = [&](int range) -> TArea* {
    TArea* best = nullptr;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = world_.AreaAt(i);
      // The limit is strict: with a range of 3, areas at distance 5 qualify and those at 6 do not.
      // The product is taken in 64 bits so a large range cannot overflow.
      if (!a || int64_t{Distance(here.Number, i)} >= 2 * int64_t{range} || !a->HostilePresent(camp)) continue;
      if (!best || Distance(here.Number, i) < Distance(here.Number, best->Number)) best = a;
    }
    return best;
  };
  switch (Domain(unit)) {
    case DomainLand: {
      DebugLog("Invade 陸=>MinThrLandNum:" + std::to_string(here.WeakestLandTarget));
      TArea* t = world_.AreaAt(target != -1 ? target : here.WeakestLandTarget);
      if (!t) return false;
      slot = ChooseTargetSlot(camp, *t);
      // Must come after ChooseTargetSlot, since it cancels whatever slot was found.
      if (t->Blocked(camp)) slot = -1;
      if (slot != -1 && (TSLGWorld::Relation(t->Owner, camp) & 1)) slot = 0;
      if (slot != -1) unit.OrderMove(t->Number, slot);
      break;
    }
    case DomainSea: {
      DebugLog("Invade 海");
      // A carrier whose aircraft still has strength stays put and the aircraft gets the order,
      // with the search radius taken from the aircraft's Move. Once the aircraft's strength is 0,
      // the carrier falls through and moves like any other ship.
      if (ArmType(unit) == ArmTypeCarrier && (!unit.Carried || unit.Carried->Strength != 0)) {
        TButai* plane = unit.Carried;
        if (!plane || !plane->Arms) return false;
        TArea* t = nearestHostile(plane->Arms->Move);
        if (!t) return false;
        slot = t->Blocked(camp) ? -1 : ChooseTargetSlot(camp, *t);
        if (slot != -1) plane->OrderMove(t->Number, slot);
        break;
      }
      TArea* t = world_.AreaAt(target != -1 ? target : here.WeakestSeaTarget);
      if (!t) return false;
      auto log = [&](int n) { TLogLine().Cut("->", 34).Cut(t->Name(), 34).Cut(" ", 35).Add(n).Add(" ").Add(CampName(camp)).Log(); };
      log(t->Number);
      slot = ChooseTargetSlot(camp, *t);
      log(slot);
      // Two rules for ships entering land: only transports may enter land that is not friendly,
      // and any ship needs a sea connection from its present area. Either failure drops the order.
      if (t->IsLand()) {
        if (ArmType(unit) != ArmTypeTransport && !(TSLGWorld::Relation(t->Owner, camp) & 1)) {
          slot = -1;
          DebugLog("戦闘艦の敵地進入違反");
        }
        if (!here.SeaConnected(t)) {
          slot = -1;
          DebugLog("港の進入方向違反");
        }
      }
      if (t->Blocked(camp)) slot = -1;
      if (slot != -1) unit.OrderMove(t->Number, slot);
      break;
    }
    case DomainAir: {
      DebugLog("Invade 空");
      TArea* best = nullptr;
      for (int i = 0; i < AreaCount; ++i) {
        TArea* a = world_.AreaAt(i);
        if (!a || int64_t{Distance(here.Number, i)} >= 2 * int64_t{unit.Arms->Move}) continue;
        // A bomber may also strike a hostile area with weak anti-air that holds no unit.
        const bool weakAir = ArmType(unit) == 2 && TSLGWorld::Relation(a->Owner, camp) == 0 && a->AntiAirPower(camp) < 10;
        if (!a->HostilePresent(camp) && !weakAir) continue;
        // An area without an owner, or with an owner number outside the table, counts as attitude
        // 0 and remains a possible target. From 33 upward the owner is spared, even if a hostile
        // unit stands in the area.
        const int owner = a->Owner ? a->Owner->Number : -1;
        const int32_t attitude = camp && owner >= 0 && owner < MaxCamps ? camp->Info->Attitude[owner] : 0;
        if (attitude >= 33) continue;
        if (!best || Distance(here.Number, i) < Distance(here.Number, best->Number)) best = a;
      }
      if (!best) return false;
      slot = ChooseTargetSlot(camp, *best);
      if (slot != -1) unit.OrderMove(best->Number, slot);
      break;
    }
    default:
      return false;
  }
  return slot != -1;
}

// Picks a destination for a unit that is not attacking. Land units and transports go one step
// toward a threatened friendly area, ships toward a sea target or a neighbour, and aircraft
// straight to a threatened friendly airfield in range.
void TPlanner::AiChooseMoveTarget(TButai& unit) {
  if (!unit.Area || !unit.Arms) return;
  TArea& here = *unit.Area;
  const TCamp* camp = unit.Camp;
  const int domain = Domain(unit);
  if (domain == DomainLand || ArmType(unit) == ArmTypeTransport) {
    std::vector<TArea*> c;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = world_.AreaAt(i);
      // Only friendly areas under some threat and closer than 9999 compete. MoveDistance and
      // MoveRank on the areas are scratch values, rewritten for the candidates on each call.
      if (!a || !(TSLGWorld::Relation(a->Owner, camp) & 1) || a->Threat <= 0 || Distance(here.Number, i) >= 9999) continue;
      a->MoveDistance = Distance(here.Number, i);
      c.push_back(a);
    }
    std::stable_sort(c.begin(), c.end(), [](const TArea* x, const TArea* y) { return x->Threat > y->Threat; });
    for (size_t i = 0; i < c.size(); ++i) c[i]->MoveRank = static_cast<int32_t>(i);
    std::stable_sort(c.begin(), c.end(), [](const TArea* x, const TArea* y) { return x->MoveDistance < y->MoveDistance; });
    // The rank is the threat place plus twice the distance place, lowest first. The most
    // threatened area (place 0) that is third nearest (place 2) scores 0 + 4 = 4 and loses to the
    // second most threatened that is nearest, 1 + 0 = 1. The sorts are stable, so equal ranks go
    // to the nearer area.
    for (size_t i = 0; i < c.size(); ++i) c[i]->MoveRank += static_cast<int32_t>(2 * i);
    std::stable_sort(c.begin(), c.end(), [](const TArea* x, const TArea* y) { return x->MoveRank < y->MoveRank; });
    for (const TArea* a : c) TLogLine().Add("TG:").Add(a->Name()).Add(" mx:").Add(a->Threat).Add(" d:").Add(a->MoveDistance).Log();
    if (c.empty()) return;
    if (TArea* next = RouteStep(camp, &here, c.front(), domain, 1)) unit.OrderMove(next->Number, 0);
    return;
  }
  if (domain == DomainSea) {
    DebugLog("移動先エリア番号：" + std::to_string(here.WeakestSeaTarget));
    // Staying is the default; the goal changes only if one of the two cases below applies.
    TArea* goal = &here;
    TArea* weakest = world_.AreaAt(here.WeakestSeaTarget);
    // Without a sea target a ship leaves only if its camp's garrison here is worth more than the
    // ship alone, so a lone ship does not abandon the area. From land it takes the last
    // connection, from sea a random one of the sea connections.
    if (!weakest && here.GarrisonPower(camp ? camp->Number : -1) > unit.Power()) {
      const int cc = std::clamp(here.Info->ConnectCount, 0, MaxNeighbours);
      int n = -1;
      if (here.IsLand()) {
        if (cc > 0) n = nb_[here.Number][cc - 1];
      } else if (const int sc = std::clamp(here.Info->SeaConnectCount, 0, MaxNeighbours); sc > 0) {
        n = nb_[here.Number][Draw(sc)];
      }
      if (TArea* a = world_.AreaAt(n)) goal = a;
    } else if (weakest && weakest->GarrisonPower(camp ? camp->Number : -1) == 0) {
      goal = weakest;
    }
    int slot = 0;
    if (unit.Strength < unit.MaxStrength) {
      for (int k = 4; k >= 0; --k) {
        const TInst* f = goal->UsedSlot(k);
        // A lent port belongs to its land area, whose owner decides.
        const TArea* holder = f && f->Area ? f->Area : goal;
        if (f && f->Butai.Count() < f->Info.Capacity && (TSLGWorld::Relation(holder->Owner, camp) & 1) && (f->Info.Flags & domain)) {
          slot = k;
          break;
        }
      }
    }
    // The order is addressed to the area that owns the chosen facility, which differs from goal
    // when the slot holds a lent port.
    const TInst* f = goal->Slots[slot];
    const TArea* dest = f && f->Area ? f->Area : goal;
    unit.OrderMove(dest->Number, 0);
    return;
  }
  if (domain == DomainAir) {
    // The strict comparison keeps the lowest numbered of equally threatened areas. An area without
    // an airfield slot is never chosen, whatever its threat.
    TArea* best = nullptr;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = world_.AreaAt(i);
      if (!a || int64_t{Distance(here.Number, i)} >= 2 * int64_t{unit.Arms->Move}) continue;
      if (!(TSLGWorld::Relation(a->Owner, camp) & 1) || a->AirfieldSlot() == -1 || a->Threat <= 0) continue;
      if (!best || a->Threat > best->Threat) best = a;
    }
    if (best) unit.OrderMove(best->Number, 0);
  }
}

// Handles areas owned by a camp numbered below FirstMajorCamp. The owner's units get no orders;
// only computer units of the major camps standing in slot 0 are moved on.
void TPlanner::SpecialCampArea(TArea& area) {
  TLogLine().Cut(area.Name(), 36).Cut("思考", 36).Log();
  TInst* home = area.UsedSlot(0);
  if (!home || home->Butai.Empty()) return;
  ComputeCosts(area.Owner, area.Number);
  StoreCache(area);
  const int strongest = area.StrongestCamp();
  const std::vector<TButai*> units(home->Butai.begin(), home->Butai.end());
  for (TButai* b : units) {
    if (!b->Camp || IsPlayer(b->Camp) || b->Camp->Number < FirstMajorCamp) continue;
    // Land units of the strongest camp stay to hold a land area, while that camp's ships and
    // aircraft move on like everyone else's.
    if (Domain(*b) == DomainLand && b->Camp->Number == strongest && area.IsLand()) continue;
    AiChooseMoveTarget(*b);
  }
}

// Needs an area with an owner, which AiCommand checks. It first settles the hostile units found
// here, then sets aside the home reserve, then works out the surplus and spends it on the
// remaining friendly units. The reserve must come before the spending, which skips units with
// AiReserved set.
void TPlanner::CommandArea(TArea& area) {
  TCamp& owner = *area.Owner;
  const CampInfo& info = *owner.Info;
  ComputeCosts(&owner, area.Number);
  StoreCache(area);
  // Hostile units here, and an allied neighbour to help when this area is clear.
  const std::vector<TButai*> units = UnitsOf(area);
  int help = -1;
  // An area with hostile units of its own offers no help. Otherwise the first friendly neighbour
  // under attack is taken and the search stops.
  if (!area.HostilePresent(&owner)) {
    const int n = std::clamp(area.Info->ConnectCount, 0, MaxNeighbours);
    for (int k = 0; k < n && help == -1; ++k) {
      const TArea* nb = world_.AreaAt(nb_[area.Number][k]);
      if (nb && nb->HostilePresent(nb->Owner) && (TSLGWorld::Relation(nb->Owner, &owner) & 1)) help = nb->Number;
    }
  }
  // Each hostile camp's power here is read before the loop below gives orders, so all its units
  // are judged by the same figure.
  int32_t strength[MaxCamps] = {};
  for (const TButai* b : units) {
    if (b->Camp && TSLGWorld::Relation(b->Camp, &owner) == 0 && !IsPlayer(b->Camp) && b->Camp->Number >= 0 && b->Camp->Number < MaxCamps)
      strength[b->Camp->Number] = area.GarrisonPower(b->Camp->Number);
  }
  for (TButai* u : units) {
    if (!u->Camp || TSLGWorld::Relation(u->Camp, &owner) != 0 || u->ReturnArea == area.Number || IsPlayer(u->Camp)) continue;
    const int32_t s = u->Camp->Number >= 0 && u->Camp->Number < MaxCamps ? strength[u->Camp->Number] : 0;
    const TArea* withdraw = nullptr;
    for (int k = 0; k < MaxNeighbours && !withdraw; ++k) {
      const TArea* nb = world_.AreaAt(nb_[area.Number][k]);
      if (nb && TSLGWorld::Relation(nb->Owner, u->Camp) == 1 && nb->HostilePresent(nb->Owner)) withdraw = nb;
    }
    auto line = [&](std::string_view head, size_t a, size_t b, size_t c, size_t d) {
      TLogLine().Cut(head, a).Cut(u->Camp->Name(), a).Cut(" ", b).Cut(u->Name.View(), c).Cut("(", d).Cut(area.Name(), d + 32).Log();
    };
    if (withdraw && Domain(*u) == DomainLand) {
      line("防衛撤退 ", 41, 42, 74, 75);
      // The attack goes on while the camp at least matches the garrison and the unit is still
      // worth using. With 500 power against 400, a unit of power 40 is under the tenth of 50, but
      // at strength 4 of 10 it stays, since 3 x 4 is at least 10.
      u->OrderMove(withdraw->Number, 0);
    } else if (s >= area.GarrisonValue && (u->Power() >= s / 10 || 3 * int64_t{u->Strength} >= u->MaxStrength)) {
      line("継続 ", 37, 38, 70, 71);
      AiInvade(*u, area.Number);
    } else {
      line("撤退 ", 37, 38, 70, 71);
      AiRetreat(*u);
    }
  }
  // Home reserve of anti-tank units.
  if (TInst* home = area.UsedSlot(0)) {
    // The reserve is a fifth of the camp's power per hostile border, with 1 added so that no
    // borders cannot divide by zero: 6000 power and 2 borders give 2000, then 400. The limit is
    // tested before each unit is added, so the last one may overshoot it.
    const int64_t limit = int64_t{owner.Power} / (int64_t{owner.HostileBorders} + 1) / 5;
    int64_t kept = 0;
    for (TButai* b : home->Butai) {
      if (ArmType(*b) != 5 || kept >= limit) continue;
      b->AiReserved = 1;
      kept += b->Power();
    }
  }
  const bool capital = Capital(&owner) == &area;
  const int64_t gv = area.GarrisonValue;
  // Three quarters of the garrison, less hostile power here, less a share of the strongest threat:
  // 1000 garrison, 100 hostile, 800 threat and 50 percent give 750 - 100 - 400 = 250.
  int64_t surplus = 3 * gv / 4 - area.HostilePower(&owner) - int64_t{area.Threat} * info.ReservePercent / 100;
  // The order of these overrides matters, as each later one wins. A MinThreat of 0 replaces the
  // full garrison with half, and a capital holding less than a tenth of the camp's power ends at 0
  // whatever came before.
  if (area.ThreatIsTarget && !capital) surplus = gv;
  if (area.MinThreat == 0) surplus = gv / 2;
  if (capital && owner.Power / 10 > area.GarrisonValue) surplus = 0;
  const int64_t threshold = int64_t{area.MinThreat} * info.TargetPercent / 100;
  auto areaName = [&](int n) { const TArea* a = world_.AreaAt(n); return a ? a->Name() : std::string_view{}; };
  TLogLine()
      .Cut(area.Name(), 40)
      .Cut("COM思考(", 40)
      .Add(area.GarrisonValue)
      .Add(") max ")
      .Add(area.Threat)
      .Add("(")
      .Add(areaName(area.ThreatSource))
      .Add(")")
      .Add(" min ")
      .Add(area.MinThreat)
      .Add("(")
      .Add(areaName(area.WeakestNeighbour))
      .Add(")")
      .Add(" yojo ")
      .Add(surplus)
      .Add(" inva ")
      .Add(threshold)
      .Log();
  // The capital first when it is attacked or an enemy next to it outweighs half its garrison.
  TArea* cap = Capital(&owner);
  bool emergency = false;
  if (cap) {
    emergency = cap->HostilePower(cap->Owner) > 0;
    const int n = std::clamp(cap->Info->ConnectCount, 0, MaxNeighbours);
    for (int k = 0; k < n && !emergency; ++k) {
      const TArea* nb = world_.AreaAt(nb_[cap->Number][k]);
      if (nb && nb->HostilePower(&owner) > cap->GarrisonValue / 2) emergency = true;
    }
    // Replaces even a surplus that was set to 0 or came out negative above, so every area can send
    // something toward the capital.
    if (emergency) surplus = gv / 2;
  }
  if (surplus > 0) {
    std::vector<TButai*> candidates;
    for (TButai* b : units) {
      // State 3 is what Produce gives a unit still being made. Units of friendly computer camps
      // are used along with the owner's, but the player's are never commanded here.
      if (!(TSLGWorld::Relation(b->Camp, &owner) & 1) || b->State == 3 || b->State == 1 || b->AiReserved != 0 || b->CommandFlag == 1 || IsPlayer(b->Camp))
        continue;
      TLogLine().Add(CampName(b->Camp)).Cut(b->Arms ? b->Arms->ShortName.View() : std::string_view{}, 47).Cut("=", 48).Add(b->Power()).Log();
      candidates.push_back(b);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const TButai* x, const TButai* y) { return x->Power() < y->Power(); });
    const bool interior = area.Threat == 0 && area.MinThreat == NoThreat;
    for (size_t i = 0; i < candidates.size() && surplus > 0; ++i) {
      TButai& f = *candidates[i];
      const std::string_view arms = f.Arms ? f.Arms->Name.View() : std::string_view{};
      // The branches are in order of priority: helping a neighbour comes before the capital, and
      // both come before attacks of the area's own.
      if (help != -1) {
        f.OrderMove(help, 0);
      } else if (emergency) {
        DebugLog("首都緊急防衛");
        if (TArea* next = RouteStep(f.Camp, f.Area, cap, Domain(f), 1)) f.OrderMove(next->Number, 0);
      } else if (interior) {
        if (TArea* n = FindWeakNeighbour(area, f.Camp, surplus)) {
          if (TArea* x = RouteStep(f.Camp, &area, n, Domain(f), 1)) {
            // Stores the next step, not the final goal. AiCommand looks for units with AiTarget
            // set at the start of a later turn and sends them on.
            f.AiTarget = x->Number;
            f.OrderMove(x->Number, 0);
          }
        } else {
          TLogLine().Add(area.Name()).Cut(arms, 64).Cut(":移動", 69).Log();
          AiChooseMoveTarget(f);
        }
      } else if (threshold < surplus) {
        TLogLine().Add(area.Name()).Cut(arms, 64).Cut(":進攻", 69).Add(static_cast<int64_t>(candidates.size() - i)).Log();
        if (!AiInvade(f, -1)) DebugLog("攻めたいけど攻められません");
      } else if (threshold > surplus) {
        TLogLine().Add(area.Name()).Cut(arms, 64).Cut(":ステイ", 71).Log();
        if (Domain(f) == DomainAir && !AreaIsTargeted(area)) {
          for (int k = 0; k < MaxNeighbours; ++k) {
            if (area.Info->Neighbours[k].View() != EmptyName && area.HostilePresent(&owner)) f.OrderMove(area.Number, 0);
          }
        }
      }
      // Charged whether or not an order came out. The loop tests only that something is left, so
      // the last unit may be worth more than the remainder.
      surplus -= f.Power();
    }
  }
  if (ShowProgress()) view_->ShowProgress(area.Number);
}

// Runs in fixed stages: routes are invalidated, garrison values are set for all areas, neighbours
// are evaluated, and only then are areas commanded in AreaOrder.
void TPlanner::AiCommand() {
  Resolve();
  InvalidateRoutes();
  if (view_) view_->HideMap();
  // The player's attack orders, counted once per area and turn.
  bool air[MaxAreas] = {}, surface[MaxAreas] = {};
  for (const TButai* b : world_.AllButai) {
    if (!PlayerCamp || b->Camp != PlayerCamp || !b->Area) continue;
    const TArea* t = world_.AreaAt(b->TargetArea);
    if (!t || TSLGWorld::Relation(t->Owner, PlayerCamp) != 0) continue;
    (Domain(*b) == DomainAir ? air : surface)[t->Number] = true;
  }
  for (int a = 0; a < AreaCount; ++a) {
    // The flags make several units aimed at one area count once: three aircraft targeting area 12
    // add 1 to ScriptVars[612]. Surface units use the block from 700 in the same way.
    ScriptVars[600 + a] = WrapAdd(ScriptVars[600 + a], air[a] ? 1 : 0);
    ScriptVars[700 + a] = WrapAdd(ScriptVars[700 + a], surface[a] ? 1 : 0);
  }
  ShuffleAreas();
  for (int a = 0; a < AreaCount; ++a) {
    // All areas need their value before any is commanded, because FindWeakNeighbour and the
    // capital check read the GarrisonValue of other areas. An area without an owner is measured
    // with camp number -1.
    if (TArea* area = world_.AreaAt(a)) area->GarrisonValue = area->GarrisonPower(area->Owner ? area->Owner->Number : -1);
  }
  for (int a = 0; a < AreaCount; ++a) {
    if (TArea* area = world_.AreaAt(a)) EvaluateNeighbours(*area);
  }
  for (int a : AreaOrder) {
    TArea* area = world_.AreaAt(a);
    if (!area) continue;
    // Moves interrupted on an earlier turn go on first.
    if (TInst* home = area->UsedSlot(0)) {
      const std::vector<TButai*> units(home->Butai.begin(), home->Butai.end());
      for (TButai* b : units) {
        if (b->AiTarget == -1) continue;
        // Set even if no route is found, so CommandArea does not spend this unit on another errand
        // in the same pass.
        b->AiReserved = 1;
        if (TArea* next = RouteStep(b->Camp, area, world_.AreaAt(b->AiTarget), Domain(*b), 1)) b->OrderMove(next->Number, 0);
      }
    }
    if (!area->Owner) continue;
    // Areas without an owner are left after their interrupted moves, so the calls below can rely
    // on Owner being set.
    if (area->Owner->Number < FirstMajorCamp) {
      SpecialCampArea(*area);
      continue;
    }
    CommandArea(*area);
  }
  if (view_) view_->RestoreMap();
}
