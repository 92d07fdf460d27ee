// Troop units: links, combat value, move orders and moves, embarking, repair and conversion.
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {
// Keeps a troop unit's place in the world and turns its orders into moves. OrderMove only notes a
// target area and slot, and a later ExecuteMove tests the map as it then stands before it places
// the unit. Placement goes through SetInst, which swaps facilities and then sets the area, while
// leaving the map goes through SetArea with null. A land unit that ends at sea swaps its arms row
// for the transport one and gets its own back on landing, so Strength and MaxStrength belong to
// whatever row Arms points to at the time.
int32_t ClampToInt32(long double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<long double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<long double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
int32_t Clamp64(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
// a * b div c with the product in 64 bits; 0 when c is 0.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : Clamp64(a * b / c); }
}  // namespace

ArmInfo* TransportRow() { return ArmInfoAt(TransportArms); }

void TButai::SetCamp(TCamp* camp) {
  if (camp) {
    CampName = camp->Name();
  } else {
    CampName = NoCampName;
  }
  Camp = camp;
}

void TButai::SetArea(TArea* area) {
  if (area) {
    AreaName = area->Name();
  } else {
    AreaName = OffMapName;
    SetInst(nullptr);
    DebugLog((Arms ? Arms->Name.Str() : std::string()) + "は退場");
    // Off the map the unit stands in no facility, so no area query counts it.
    if (Inst) {
      Inst->RemoveButai(this);
      Inst = nullptr;
    }
    InstIndex = -1;
  }
  Area = area;
}

// Null is only logged and leaves the current facility in place, so a unit is taken off the map
// with SetArea(nullptr), which does the detaching itself. The old facility is left before the new
// one is joined, so setting the same facility again does not list the unit twice.
void TButai::SetInst(TInst* inst) {
  if (!inst) {
    DebugLog("Err:Butai.Inst<-nil");
    return;
  }
  if (Inst) Inst->RemoveButai(this);
  Inst = inst;
  inst->AddButai(this);
  Slot = inst->Info.Slot;
  InstIndex = inst->ListIndex;
  SetArea(inst->Area);
}

// Only states 0 and 4 count; a unit in another state, such as 1 while converting, is worth 0.
int32_t TButai::Power() const {
  if (MaxStrength == 0 || !Arms) return 0;
  if (State != 0 && State != 4) return 0;
  const ArmInfo& a = *Arms;
  if (a.Domain == DomainLand) {
    // log2 of a defence below 0 has no value: such a defence counts as 0.
    const long double defence = a.Defence > 0 ? static_cast<long double>(a.Defence) : 0.0L;
    // With Defence 7, Attack[0] 10, Attack[1] 20 and the other terms 0, log2(8) is 3, so the sum
    // is 15 + 0.5 + 10 = 25.5; at strength 50 of 100 that gives 12.75, cut to 12.
    const long double v = (std::log2(defence + 1.0L) * a.Attack[1] * 0.25L + 0.5L + a.Attack[0] + a.Attack[3] + a.Attack[4]) *
                          Strength / MaxStrength;
    return ClampToInt32(std::trunc(v));
  }
  if (a.Domain == DomainSea || a.Domain == DomainAir) {
    // Each attack value is divided before the sum, so remainders are lost one by one: four values
    // of 19 give 4, not 7.
    const int64_t sum = int64_t{a.Attack[0] / 10} + a.Attack[1] / 10 + a.Attack[3] / 10 + a.Attack[4] / 10;
    return MulDiv(sum, Strength, MaxStrength);
  }
  return 0;
}

void TButai::OrderMove(int areaNumber, int slot) {
  TArea* target = World ? World->AreaAt(areaNumber) : nullptr;
  auto refuse = [&] {
    TargetArea = -1;
    TargetSlot = -1;
  };
  if (!target || slot < 0 || slot > 4 || !Area || !Arms) {
    DebugLog("Err:OrderMove " + Name.Str() + " > " + std::to_string(areaNumber) + ":" + std::to_string(slot));
    refuse();
    return;
  }
  auto order = [&](TButai* b) {
    b->TargetArea = target->Number;
    b->TargetSlot = slot;
    b->State = 4;
    DebugLog("MvRsrv " + b->CampName.Str() + b->Name.Str() + ":" + b->AreaName.Str() + ">" + std::string(target->Name()) + ":" + IntToStr(slot));
  };
  // The unit keeps its place but still holds an order in state 4, aimed at its own area and slot.
  auto stay = [&] {
    TargetArea = Area->Number;
    TargetSlot = Slot;
    State = 4;
  };
  if (ScriptStateBlock.ColdWave > 0 && target->Info->Cold > 0) {
    refuse();
    DebugLog("寒波により移動不可");
    return;
  }
  if (target->Blocked(Camp)) {
    refuse();
    return;
  }
  if (Arms->Domain != DomainSea) {
    order(this);
    return;
  }
  const bool carrier = Arms->ArmType == ArmTypeCarrier;
  if (Area->SeaConnected(target)) {
    // A carrier does not enter an area with hostile units: it stays and sends only the unit it
    // carries. Without a sea connection the same split applies below.
    if (carrier && target->HostilePresent(Camp)) {
      stay();
      if (Carried) order(Carried);
    } else {
      order(this);
    }
  } else {
    stay();
    if (carrier && Carried) order(Carried);
  }
}

// A unit whose own row is the transport is not embarked, so both ArmsIndex and SavedArms are
// tested besides the current row.
bool TButai::IsEmbarked() const {
  const ArmInfo* transport = TransportRow();
  if (!transport || Arms != transport || ArmsIndex == TransportArms || SavedArms == TransportArms) return false;
  const ArmInfo* own = ArmInfoAt(SavedArms);
  return own && own->ArmType != ArmTypeTransport;
}

void TButai::ExecuteMove() {
  // ReturnArea survives only when the order points at the area where the unit already stands.
  if (!Area || Area->Number != TargetArea) ReturnArea = -1;
  if (TargetArea == AiTarget) AiTarget = -1;
  if (TargetArea == -1) return;
  auto drop = [&] {
    TargetArea = -1;
    TargetSlot = -1;
  };
  TArea* a = World ? World->AreaAt(TargetArea) : nullptr;
  if (!a || TargetSlot < 0 || TargetSlot > 4 || !Area || !Arms) {
    DebugLog("Err:ExecuteMove " + Name.Str() + " > " + std::to_string(TargetArea) + ":" + std::to_string(TargetSlot));
    drop();
    return;
  }
  // Slot 0 is the fallback below and is entered without a CanAccept test, so its head count is
  // limited here first.
  if (a->Slots[0] && a->Slots[0]->Butai.Count() > 999) {
    drop();
    return;
  }
  TInst* f = a->Slots[TargetSlot];
  // The capacity tests count the units standing there now, this phase's earlier moves included.
  a->Recount();
  if (Arms->Domain == DomainAir) {
    if (Arms->ArmType == ArmTypeCarried) {
      drop();
      return;
    }
    DebugLog("空軍移動");
    // An air unit has no fallback slot: it lands in the chosen facility or stays where it was. The
    // order is cleared in both cases.
    if (f && (TSLGWorld::Relation(a->Owner, Camp) & 1) && a->CanAccept(this)) {
      SetInst(f);
      DebugLog("空軍完了");
    }
    DebugLog("空軍初期化");
    drop();
    return;
  }
  if (a->Blocked(Camp)) {
    drop();
    return;
  }
  // These tests apply to ships entering a facility other than the sea. A refusal drops the whole
  // move, while a facility that cannot accept the ship skips them and leaves it to slot 0.
  if (f && !InstIsType(f, SeaInstName) && Arms->Domain == DomainSea && a->CanAccept(this)) {
    const TInst* port = a->Port();
    const bool portDown = port && port->Info.HP == 0;
    const bool transport = Arms->ArmType == ArmTypeTransport;
    const char* refusal = nullptr;
    if (a->PowerVsMask(Camp, 2) != 0) {
      refusal = "敵の海軍がいる⇒上陸できない";
    } else if (portDown && !transport) {
      refusal = "港破壊⇒入港できない";
    } else if (TSLGWorld::Relation(Camp, a->Owner) != 1 && !transport) {
      refusal = "輸送船でなく、同盟国でない  ⇒上陸できない";
    } else if (portDown && a->Owner && a->Owner->Number > 2) {
      refusal = "港が破壊";
    }
    if (refusal) {
      DebugLog(refusal);
      drop();
      return;
    }
  }
  if (f && (TSLGWorld::Relation(a->Owner, Camp) & 1) && a->CanAccept(this)) {
    SetInst(f);
  } else if (a->Slots[0]) {
    SetInst(a->Slots[0]);
  }
  if (Arms->Domain == DomainLand && InstIsType(Inst, SeaInstName)) Embark(true);
  if (IsEmbarked() && !InstIsType(Inst, SeaInstName)) {
    // The transport's full strength is read before MaxStrength is overwritten. Losses at sea carry
    // over in proportion: a unit saved at 80 whose transport is down to 5 of 10 lands with 40.
    const int32_t transportMax = MaxStrength;
    Arms = ArmInfoAt(SavedArms);
    Strength = MulDiv(SavedStrength, Strength, transportMax);
    MaxStrength = Arms->MaxStrength;
  }
  if (Carried && Inst) {
    Carried->SetArea(Area);
    Carried->SetInst(Inst);
  }
}

// Without rescale only the arms row is swapped, and Strength, MaxStrength and SavedStrength stay
// as they are.
void TButai::Embark(bool rescale) {
  ArmInfo* transport = TransportRow();
  if (!transport || !Arms) {
    DebugLog("Err:Embark " + Name.Str() + ": no transport row");
    return;
  }
  // The row index is a pointer difference, so Arms must point into ArmInfoTable, and it has to be
  // taken before Arms is replaced.
  SavedArms = static_cast<int32_t>(Arms - ArmInfoTable);
  Arms = transport;
  if (!rescale) return;
  SavedStrength = Strength;
  const int32_t full = transport->MaxStrength;
  int32_t s = 0;
  // Rounds down: 5 of 8 on a transport of 10 is 6.25, which becomes 6.
  if (MaxStrength != 0) s = ClampToInt32(std::trunc(static_cast<long double>(full) * Strength / MaxStrength + 1.0L) - 1.0L);
  Strength = s > full ? full : s;
  MaxStrength = full;
}

int32_t TButai::RepairCost1() const { return Arms ? MulDiv(Arms->CostMoney, int64_t{MaxStrength} - Strength, MaxStrength) : 0; }
int32_t TButai::RepairCost2() const { return Arms ? MulDiv(Arms->CostIndustry, int64_t{MaxStrength} - Strength, MaxStrength) : 0; }

void TButai::Repair() {
  if (!Camp) return;
  const int32_t m = RepairCost1(), i = RepairCost2();
  CampInfo& c = *Camp->Info;
  // Both costs must be strictly below the funds, so a camp with exactly the price is refused and
  // nothing is charged. A carried unit is restored below at no extra cost.
  if (!(m < c.Money && i < c.Industry)) return;
  c.Money = WrapSub(c.Money, m);
  c.Industry = WrapSub(c.Industry, i);
  Strength = MaxStrength;
  if (Carried) Carried->Strength = Carried->MaxStrength;
}

void TButai::StartCustomise(int option) {
  if (option == -1) {
    Disband();
    return;
  }
  const int target = option >= 0 && option < 5 && Arms ? ArmsIndexByName(Arms->ConvertTargets[option].View()) : -1;
  if (target < 0) {
    DebugLog("Err:StartCustomise " + Name.Str() + " option " + std::to_string(option));
    return;
  }
  State = 1;
  NewArms = target;
  Turns = 1;
  if (!Camp) return;
  const ArmInfo& to = ArmInfoTable[target];
  // Half the price difference is charged: going from 500 to 800 costs 150, while going from 800 to
  // 500 gives -150, which is skipped, so there is no refund.
  const int64_t money = (int64_t{to.CostMoney} - Arms->CostMoney) / 2;
  const int64_t industry = (int64_t{to.CostIndustry} - Arms->CostIndustry) / 2;
  CampInfo& c = *Camp->Info;
  if (money > 0) c.Money = WrapSub(c.Money, Clamp64(money));
  if (industry > 0) c.Industry = WrapSub(c.Industry, Clamp64(industry));
}

void TButai::Disband() {
  if (World) {
    World->DisbandButai(this);
  }
}
