// The Move phase, the end of the game, the hand-over of an area and the reach test.
#include "slg/move_phase.h"

#include <unordered_set>
#include <vector>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/sysutils.h"
#include "slg/slg_results.h"
#include "story/story_globals.h"

namespace {

constexpr int32_t StateIdle = 0, StateConverting = 1, StateProducing = 3, StateMoveOrdered = 4;
constexpr int NeutralCamp = 1;

// AreaCount held within 0..MaxAreas, so a loop up to it stays inside AreaInfoTable whatever the
// count says; a count of 120 gives 100.
int AreaRows() { return AreaCount < 0 ? 0 : (AreaCount > MaxAreas ? MaxAreas : AreaCount); }

// A unit without an arms row counts as not carried, and DomainOf gives it -1, which equals none of
// the three domains, so the domain tests below pass it by.
bool IsCarriedArms(const TButai* b) { return b->Arms && b->Arms->ArmType == ArmTypeCarried; }
int DomainOf(const TButai* b) { return b->Arms ? b->Arms->Domain : -1; }

// The capital area of a camp; nullptr when it has none or its name is no area.
TArea* CapitalOf(const TSLGWorld& world, const TCamp* camp) {
  if (!camp || !camp->Info) return nullptr;
  const std::string_view name = camp->Info->CapitalName.View();
  if (name == EmptyName) return nullptr;
  return world.AreaByName(name, "capital of " + std::string(camp->Name()));
}

// The units of a list as they are now; an observer marks the ones that end meanwhile, so that a
// step may end any unit (a carrier takes its carried unit along) while it walks them.
class TButaiSnapshot : public TWorldObserver {
 public:
  // The pointers are copied, so units created during the walk are not visited: a replacement made
  // in Losses is not examined by the pass that made it.
  TButaiSnapshot(TSLGWorld& world, const TButaiList& list) : world_(world), units_(list.Items) { world_.AddObserver(this); }
  ~TButaiSnapshot() override { world_.RemoveObserver(this); }
  TButaiSnapshot(const TButaiSnapshot&) = delete;
  TButaiSnapshot& operator=(const TButaiSnapshot&) = delete;
  // Only the address is kept. Backwards looks it up before it hands the pointer on, so an ended
  // unit is never dereferenced.
  void ButaiUnlinked(TButai& butai) override { gone_.insert(&butai); }
  // From the last to the first, skipping the units that ended.
  template <typename F>
  void Backwards(F f) {
    for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
      if (!gone_.count(*it)) f(*it);
    }
  }

 private:
  TSLGWorld& world_;
  std::vector<TButai*> units_;
  std::unordered_set<const TButai*> gone_;
};

template <typename F>
void ForEachButaiBackwards(TSLGWorld& world, F f) {
  // The temporary lives until the end of this statement, so it stays registered as observer for
  // the whole walk.
  TButaiSnapshot(world, world.AllButai).Backwards(f);
}

// The same over one facility's units, those still in it.
template <typename F>
void ForEachInstButaiBackwards(TSLGWorld& world, TInst* inst, F f) {
  TButaiSnapshot(world, inst->Butai).Backwards([&](TButai* b) {
    // An earlier step of the walk may have moved this unit to another facility without ending it,
    // which the snapshot does not notice.
    if (b->Inst == inst) f(b);
  });
}

// Ends the units on the map whose strength is 0. One with a return area is first replaced by a
// fresh unit ordered there, provided its camp has garrison power in a neighbouring area. The
// replacement copies its facility, arms, camp and return area from the old unit, so it must be
// made before DeleteButai.
void Losses(TSLGWorld& world) {
  ForEachButaiBackwards(world, [&](TButai* b) {
    // Carried units are left for the second pass, which ends them only if they have no carrier by
    // then.
    if (b->Strength != 0 || IsCarriedArms(b) || !b->Area) return;
    bool garrison = false;
    for (const auto& name : b->Area->Info->Neighbours) {
      if (name.View() == EmptyName) continue;
      const TArea* n = world.AreaAt(AreaIndexByName(name.View()));
      if (n && b->Camp && n->GarrisonPower(b->Camp->Number) > 0) {
        garrison = true;
        break;
      }
    }
    if (garrison && b->ReturnArea != -1) {
      // A unit embarked at sea comes back as its own arms type, not as the transport.
      if (TButai* fresh = world.NewButai(b->Inst, b->ArmsIndex)) {
        fresh->ReturnArea = b->ReturnArea;
        fresh->TargetArea = b->ReturnArea;
        fresh->TargetSlot = 0;
        fresh->SetCamp(b->Camp);
        // A land or air unit cannot stand in a sea facility as itself, so it is embarked again;
        // SetCamp comes first, so Embark already finds the camp set.
        if (fresh->Arms->Domain != DomainSea && InstIsType(fresh->Inst, SeaInstName)) fresh->Embark(true);
      }
    }
    world.DeleteButai(b);
  });
  // Carried aircraft whose carrier was lost end too (those kept off the map without one as well).
  ForEachButaiBackwards(world, [&](TButai* b) {
    if (IsCarriedArms(b) && !b->Carrier) b->Disband();
  });
  DebugLog("HP=０の部隊を削除...Complete");
}

// Facilities at HP 0 lose their arms development and their building work, and sea units in an area
// whose port is at HP 0 are ordered out to the sea exit. Nothing moves yet: the orders wait for
// the ExecuteMove loop at the end of MovePhase.
void StoppedWork(TSLGWorld& world) {
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    ArmInfo& row = ArmInfoTable[i];
    if (row.DevState != 2) continue;
    const TInst* site = DevelopmentSite(world, row);
    // A row whose site can't be found is cancelled too, or it would stay in state 2 with no
    // facility working on it.
    if (!site || site->HP() == 0) CancelDevelopment(world, row);
  }
  DebugLog("HP=0の施設の開発を中止...Complete");
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area) continue;
    for (int k = 0; k < 5; ++k) {
      if (TInst* f = area->UsedSlot(k); f && f->HP() == 0) f->BuildTurns() = 0;
    }
  }
  DebugLog("HP=0の施設の改築を中止...Complete");
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    const TInst* port = area ? area->Port() : nullptr;
    if (!port || port->HP() != 0 || !area->Slots[0]) continue;
    const TArea* exit = SeaExit(world, *area);
    if (!exit) continue;
    for (TButai* b : area->Slots[0]->Butai) {
      if (DomainOf(b) != DomainSea) continue;
      b->TargetArea = exit->Number;
      b->TargetSlot = 0;
      b->State = StateMoveOrdered;
    }
  }
}

// Areas whose control has dropped to 0 change hands. A conqueror numbered 3 or more gets the area
// only if it has a unit there and nobody hostile to it is present; otherwise, and for conquerors 1
// and 2, it goes to the neutral camp. With conqueror 0 or less the owner stays.
void Ownership(TSLGWorld& world) {
  TCamp* neutral = world.CampAt(NeutralCamp);
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || area->ControlPercent() != 0 || area->Conqueror <= 0) continue;
    TCamp* to = neutral;
    if (area->Conqueror >= FirstMajorCamp) {
      TCamp* conqueror = world.CampAt(area->Conqueror);
      if (conqueror && !area->HostilePresent(conqueror) && area->CampHasButai(conqueror)) to = conqueror;
    }
    HandOverArea(world, to, area);
    // One point lifts the area's first facility off 0, the value at which StoppedWork cancels
    // work.
    if (area->Slots[0]) area->Slots[0]->HP() = 1;
  }
  DebugLog("エリアの所属変更...Complete");
}

// A camp has fallen when its capital exists and belongs to someone else. Its remaining areas go
// neutral first and its units second, because each unit joins the owner of the area it stands in:
// a unit of fallen camp 4 in an area camp 4 still held thus becomes neutral, not camp 4 again.
void FallenCapitals(TSLGWorld& world) {
  TCamp* neutral = world.CampAt(NeutralCamp);
  for (int i = 0; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || !area->Owner) continue;
    const TArea* capital = CapitalOf(world, area->Owner);
    if (!capital || capital->Owner == area->Owner) continue;
    DebugLog(" 陣営消滅時の他の所有エリア中立化" + area->Info->Name.Str());
    HandOverArea(world, neutral, area);
  }
  ForEachButaiBackwards(world, [&](TButai* b) {
    if (!b->Area || b->CampName.View() == EmptyName || !b->Camp || b->Camp->Number <= 2) return;
    const TArea* capital = CapitalOf(world, b->Camp);
    // A camp without a capital can't fall this way and keeps its units.
    if (!capital || capital->Owner == b->Camp) return;
    b->SetCamp(b->Area->Owner);
    if (b->State == StateProducing) {
      b->Disband();
    } else {
      b->State = StateIdle;
    }
  });
  DebugLog("陣営消滅時の中立化...Complete");
}

// The camp that takes an area: the strongest in its slot 0, or, when no unit there has any combat
// value, the major camp that found it open to taking.
TCamp* Taker(const TSLGWorld& world, const TArea& area) {
  // A result of 0 is ambiguous: camp 0 may be the strongest, or no unit may have any power.
  // Summing camp 0's own power tells the two apart, in 64 bits so that many units can't overflow
  // it.
  const int strongest = area.StrongestCamp();
  int64_t campZero = 0;
  for (const TButai* b : area.Slots[0]->Butai) {
    if (b->Camp && b->Camp->Number == 0) campZero += b->Power();
  }
  if (strongest == 0 && campZero <= 0) return area.Slots[0]->HostileCamp(area.Owner);
  return world.CampAt(strongest);
}

void Captures(TSLGWorld& world) {
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || !area->CanBeTaken()) continue;
    if (TCamp* to = Taker(world, *area)) HandOverArea(world, to, area);
  }
}

// Each infantry unit in its own camp's area, with no hostile unit present, repairs the first
// damaged facility by half its strength, rounded down. Strength 7 adds 3; strength 10 on HP 98 of
// 100 stops at 100, and the surplus is not passed to the next slot. Units act in turn, so a later
// one starts from what the earlier ones repaired.
void Recovery(TSLGWorld& world) {
  for (TButai* b : world.AllButai) {
    if (!b->Area || !b->Arms || b->Arms->ArmType != ArmTypeInfantry || !b->Camp) continue;
    TArea& area = *b->Area;
    if (area.Owner != b->Camp || area.HostilePresent(b->Camp)) continue;
    for (int k = 0; k < 5; ++k) {
      TInst* f = area.UsedSlot(k);
      if (!f || f->HP() >= f->MaxHP()) continue;
      const int64_t hp = int64_t{f->HP()} + b->Strength / 2;
      f->HP() = static_cast<int32_t>(hp > f->MaxHP() ? f->MaxHP() : hp);
      break;
    }
  }
  DebugLog("エリア支配力の回復行動...Complete");
}

// Holds the units in each land area's slot 0 to its air and port capacity. Surplus aircraft are
// disbanded, while surplus ships are put out to sea.
void Capacities(TSLGWorld& world) {
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || !area->Slots[0]) continue;
    area->Recount();
    TInst* seat = area->Slots[0];
    int air = 0, sea = 0;
    // From the end of the list: the units that came last keep their places.
    ForEachInstButaiBackwards(world, seat, [&](TButai* b) {
      const int d = DomainOf(b);
      // Aircraft aboard a carrier match neither branch, so they take no airfield place and are not
      // disbanded here.
      if (d == DomainAir && !b->Carrier) {
        // Both conditions are needed: aircraft whose camp lacks relation bit 1 with the owner are
        // disbanded even when places are free. With capacity 2 and three friendly aircraft, the
        // last two in the list stay and the first goes.
        if (air < area->AirCapacity && (TSLGWorld::Relation(b->Camp, area->Owner) & 1)) {
          ++air;
        } else {
          DebugLog("空港定員オーバーで削除＠" + area->Info->Name.Str());
          b->Disband();
        }
      } else if (d == DomainSea) {
        if (sea < area->PortCapacity) {
          ++sea;
          return;
        }
        const TArea* exit = SeaExit(world, *area);
        if (!exit || !exit->Slots[0]) {
          DebugLog("Err:no sea exit @ " + area->Info->Name.Str());
          return;
        }
        DebugLog("港定員オーバーで海に出す＠" + area->Info->Name.Str());
        // The unit changes facility at once, unlike in StoppedWork; its target is set to the same
        // place so that no older destination remains.
        b->SetInst(exit->Slots[0]);
        b->TargetArea = exit->Number;
        b->TargetSlot = 0;
      }
    });
  }
}

}  // namespace

// The sea exit is the last neighbour in use, so ConnectCount 4 means Neighbours[3]. A count
// outside 1..MaxNeighbours gives nullptr, as does an empty name, and callers must check for it.
TArea* SeaExit(const TSLGWorld& world, const TArea& area) {
  const int32_t n = area.Info->ConnectCount;
  if (n < 1 || n > MaxNeighbours) return nullptr;
  const std::string_view name = area.Info->Neighbours[n - 1].View();
  if (name == EmptyName) return nullptr;
  return world.AreaAt(AreaIndexByName(name));
}

TInst* DevelopmentSite(const TSLGWorld& world, const ArmInfo& row) {
  const TArea* area = world.AreaAt(row.DevArea);
  TInst* site = area && row.DevSlot >= 0 && row.DevSlot < 5 ? area->UsedSlot(row.DevSlot) : nullptr;
  if (!site) DebugLog("Err:development site " + IntToStr(row.DevArea) + ":" + IntToStr(row.DevSlot) + " of " + row.Name.Str());
  return site;
}

// The row must be an element of ArmInfoTable itself, not a copy, because its index comes from its
// address.
void CancelDevelopment(const TSLGWorld& world, ArmInfo& row) {
  row.DevState = 0;
  const int32_t index = static_cast<int32_t>(&row - ArmInfoTable);
  const TArea* area = world.AreaAt(row.DevArea);
  TInst* site = area && row.DevSlot >= 0 && row.DevSlot < 5 ? area->UsedSlot(row.DevSlot) : nullptr;
  // Else the facility would wait for this development for ever and offer no other work.
  if (site && site->Activity() == ActivityDevelop + index) site->Activity() = 0;
}

// The order matters: the dead are removed before ownership is judged, fallen capitals are settled
// after areas have changed hands, and the map is painted once the owners are final. Capacities are
// enforced before the moves are carried out.
void MovePhase(TSLGWorld& world, const std::function<void()>& paintMap) {
  DebugLog("MovePhase");
  Losses(world);
  StoppedWork(world);
  Ownership(world);
  FallenCapitals(world);
  Captures(world);
  if (paintMap) paintMap();
  Recovery(world);
  Capacities(world);
  for (int i = world.AllButai.Count() - 1; i >= 0; --i) {
    // A move may end several units and shorten the list below i, so the index is checked again
    // before each access.
    if (i >= world.AllButai.Count()) continue;
    TButai* b = world.AllButai[i];
    if (b->Area) b->ExecuteMove();
  }
  // Counted down after the moves: a ColdWave of 2 still closes cold areas in CanMoveTo after this
  // phase, and the next phase lifts it.
  if (ScriptStateBlock.ColdWave > 0) --ScriptStateBlock.ColdWave;
}

// Recounts the areas of each camp into ScriptVars from 500 on and returns the end reason kept in
// ScriptVars[1005]. A later test overwrites an earlier one, so victory outranks losing every area,
// which outranks the turn limit. If no test applies, the value already there is returned.
int32_t CheckGameEnd(TSLGWorld& world, const TCamp* player, int32_t victoryTarget) {
  int32_t& reason = ScriptVars[1005];
  if (ScriptVars[1001] == LastTurn) reason = EndTurnLimit;
  for (int c = 0; c < CampCount && c < MaxCamps; ++c) ScriptVars[500 + c] = 0;
  int32_t friendly = 0, excluded = 0;
  bool playerOwns = false;
  // The last row is left out, in step with the - 1 in the default target below.
  for (int i = 0; i < AreaRows() - 1; ++i) {
    const TArea* area = world.AreaAt(i);
    if (!area) continue;
    const TCamp* owner = area->Owner;
    if (!owner || owner->Number < 0 || owner->Number >= MaxCamps) {
      DebugLog("Err:owner \"" + area->Info->OwnerName.Str() + "\" of " + area->Info->Name.Str() + " is no camp");
      continue;
    }
    ScriptVars[500 + owner->Number] = WrapAdd(ScriptVars[500 + owner->Number], 1);
    if (TSLGWorld::Relation(owner, player) & 1) ++friendly;
    if (owner->Info->NonAggressionMask & 8) ++excluded;
    if (player && owner == player) playerOwns = true;
  }
  if (!AutoMode && player && !playerOwns) reason = EndAllLost;
  // A negative target means every land area but the last row: 89 rows give 89 - 1 - 20 = 68. Each
  // excluded area lowers the need by one, so with 5 of them 63 friendly areas win.
  int32_t target = victoryTarget;
  if (target < 0) target = AreaRows() - 1 - FirstLandArea;
  // A map without land areas to win has no victory by count.
  if (target > 0 && friendly >= target - excluded) reason = EndVictory;
  return reason;
}

void HandOverArea(TSLGWorld& world, TCamp* newCamp, TArea* area) {
  if (!newCamp || !area) {
    DebugLog("Err:HandOverArea without a camp or an area");
    return;
  }
  // Read before SetOwner below, since the unit walk must compare against the old owner.
  const TCamp* previous = area->Owner;
  for (int k = 0; k < 5; ++k) {
    TInst* f = area->UsedSlot(k);
    if (!f) continue;
    f->Info.OwnerName = newCamp->Name();
    ForEachInstButaiBackwards(world, f, [&](TButai* b) {
      DebugLog("エリア引渡しにより所属変更");
      // Cleared for units of every camp in the facility, before the test that limits the rest to
      // the old owner's units. Those stop converting, or are disbanded if still in production; the
      // walk itself changes no unit's camp.
      b->ReturnArea = -1;
      if (b->Camp != previous) return;
      if (b->State == StateConverting) {
        b->State = StateIdle;
      } else if (b->State == StateProducing) {
        b->Disband();
      }
    });
    f->BuildTurns() = 0;
  }
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    ArmInfo& row = ArmInfoTable[i];
    if (row.DevState == 2 && row.DevArea == area->Number) CancelDevelopment(world, row);
  }
  area->SetOwner(newCamp);
  area->Info->DefenceBonus = 0;
}

// The mask bits each add restrictions, then some exact combinations grant the move again, and the
// cold wave and Blocked tests come last so that no grant can override them. Reordering these steps
// changes the result.
bool CanMoveTo(const TSLGWorld& world, const TCamp* player, int fromArea, int toArea, int32_t range, int32_t mask) {
  const TArea* from = world.AreaAt(fromArea);
  const TArea* to = world.AreaAt(toArea);
  if (!from || !to) return false;
  const int32_t d = DistanceTable[fromArea][toArea];
  bool ok = true;
  if (mask & 1) {
    if (d > 1) ok = false;
    if (InstIsType(to->Slots[0], SeaInstName)) ok = ok && from->SeaConnected(to);
  }
  if (mask & 2) ok = ok && from->SeaConnected(to);
  if (mask & 4) {
    // Up to twice the range is allowed, but only to a usable airfield. With range 3 and mask 4,
    // distance 5 needs the airfield, while distance 3 is granted without one by the next rule.
    if (d > int64_t{2} * range) ok = false;
    if (to->UsableAirfieldSlot(player) == -1) ok = false;
  }
  // A sea and air selection within range goes anywhere.
  if ((mask == 4 || mask == 6) && d <= range) ok = true;
  const bool enemyThere = to->HostilePresent(player) || TSLGWorld::Relation(to->Owner, player) == 0;
  // Land and air together may attack an adjacent enemy area even without an airfield there, which
  // the bit 4 test would have refused.
  if (mask == 5 && d == 1 && enemyThere) ok = true;
  if ((mask & 8) && d <= range && enemyThere) ok = true;
  if (ScriptStateBlock.ColdWave > 0 && (from->Info->Cold > 0 || to->Info->Cold > 0)) ok = false;
  if (to->Blocked(player)) ok = false;
  return ok;
}

// Announces each major camp whose capital is in other hands, once: the flag at svSurrendered + c
// is tested first and set here, so later calls add no second message and keep the recorded turn.
void SurrenderFallenCapitals(TSLGWorld& world, TStringList& news) {
  for (int c = FirstMajorCamp; c < CampCount && c < MaxCamps; ++c) {
    const CampInfo& camp = CampInfoTable[c];
    if (camp.CapitalName.View() == EmptyName) continue;
    TArea* capital = world.AreaAt(AreaIndexByName(camp.CapitalName.View()));
    if (!capital || !capital->Owner || capital->Owner->Number == c || ScriptVars[svSurrendered + c] != 0) continue;
    news.Add(std::string(camp.Name.View()) + "は降伏しました。");
    ScriptVars[svSurrendered + c] = 1;
    ScriptVars[svSurrenderTurn + c] = ScriptVars[svTurn];
    // The fallen capital holds and serves no units any more (its own copy of the row only).
    if (TInst* seat = capital->Slots[0]) {
      seat->Info.Capacity = 0;
      seat->Info.Flags = 0;
      seat->Info.DomainMask = 0;
    }
  }
}
