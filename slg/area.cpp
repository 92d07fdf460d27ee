// Camps, areas and facilities: relations, the area queries over the five slots, construction and
// the strength sums of the unit lists.
#include <cstdint>
#include <limits>

#include "frame/debug_log.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {
// NaN compares unequal to itself and gives 0. The limits are tested before the cast because
// converting a double outside the int32_t range is undefined in C++.
int32_t ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
// Gives -1 for a unit without Arms or with a domain outside 0 to 2. Callers use the result as an
// array index, so they must test for a negative value first.
int DomainOf(const TButai* b) {
  const int d = b->Arms ? b->Arms->Domain : -1;
  return d >= 0 && d < 3 ? d : -1;
}
bool IsCarried(const TButai* b) { return b->Arms && b->Arms->ArmType == ArmTypeCarried; }
}  // namespace

bool InstIsType(const TInst* inst, std::string_view name) { return inst && inst->Info.Name.View() == name; }

// ---- Lists ----

int TButaiList::IndexOf(const TButai* b) const {
  for (size_t i = 0; i < Items.size(); ++i) {
    if (Items[i] == b) return static_cast<int>(i);
  }
  return -1;
}

bool TButaiList::Remove(const TButai* b) {
  const int i = IndexOf(b);
  if (i < 0) return false;
  Delete(i);
  return true;
}

// The kind selects a column of Attack: 0 reads column 1, 1 reads column 3, 2 reads column 0 and 10
// reads column 2. Any other kind gives 0, and units without Arms add nothing.
int32_t TButaiList::SumAttack(int kind) const {
  int index;
  switch (kind) {
    case 0: index = 1; break;
    case 1: index = 3; break;
    case 2: index = 0; break;
    case 10: index = 2; break;
    default: return 0;
  }
  int32_t sum = 0;
  for (const TButai* b : Items) {
    if (b->Arms) sum = WrapAdd(sum, b->Arms->Attack[index]);
  }
  return sum;
}

int TInstList::IndexOf(const TInst* f) const {
  for (size_t i = 0; i < Items.size(); ++i) {
    if (Items[i] == f) return static_cast<int>(i);
  }
  return -1;
}

TInst* TInstList::FindBySlot(int areaNumber, int slot) const {
  for (TInst* f : Items) {
    if (f->Info.AreaNumber == areaNumber && f->Info.Slot == slot) return f;
  }
  return nullptr;
}

// ---- Relation and camps ----

int32_t TSLGWorld::Relation(const TCamp* a, const TCamp* b) {
  // The result is a set of bits: 1 for a shared alliance, 2 for a shared non-aggression group, 4
  // when either camp is numbered below FirstMajorCamp. Zero means hostile, and a missing camp or
  // Info gives that same zero.
  if (!a || !b || !a->Info || !b->Info) return 0;
  int32_t r = 0;
  if (a->Info->AllianceMask & b->Info->AllianceMask) r += 1;
  if (a->Info->NonAggressionMask & b->Info->NonAggressionMask) r += 2;
  if (a->Number < FirstMajorCamp || b->Number < FirstMajorCamp) r += 4;
  // These two lines assign instead of adding, so their order matters. Bit 8 on either side
  // replaces whatever was collected with 2, and a camp compared with itself then ends at 1 even if
  // it carries bit 8.
  if ((a->Info->NonAggressionMask & 8) || (b->Info->NonAggressionMask & 8)) r = 2;
  if (a == b) r = 1;
  return r;
}

bool TCamp::CanProduce(int armsIndex) const {
  if (armsIndex < 0) return false;
  for (const auto& p : Info->Products) {
    if (ArmsIndexByName(p.View()) == armsIndex) return true;
  }
  return false;
}

// ---- Areas ----

TInst* TArea::UsedSlot(int k) const {
  // A bad index, an empty slot and an unused facility all come back as null, so callers need only
  // one test.
  TInst* f = k >= 0 && k < 5 ? Slots[k] : nullptr;
  return f && f->Used() ? f : nullptr;
}

void TArea::ClearPlannerFields() {
  MinThreat = Threat = ThreatSource = WeakestNeighbour = WeakestLandTarget = WeakestSeaTarget = 0;
  HostileNeighbours = GarrisonValue = 0;
  MoveRank = MoveDistance = 0;
  ThreatIsTarget = false;
  for (int32_t& c : CostCache) c = 0;
}

void TArea::SetOwner(TCamp* camp) {
  if (!camp) {
    // The area keeps its earlier owner when no camp is given.
    DebugLog("Err:SetOwner nil @ " + Info->Name.Str());
    return;
  }
  Info->OwnerName = camp->Name();
  Info->OwnerIndex = camp->Number;
  // The owner is mirrored into the script variable with the area's own number, where that number
  // is a valid index. Setting Owner directly would leave the scripts and Info with the old camp.
  if (IsScriptVarIndex(Number)) ScriptVars[Number] = camp->Number;
  Owner = camp;
}

void TArea::RefreshSlotNames() {
  for (int k = 0; k < 5; ++k) {
    // A slot that is not in use keeps the name recorded earlier.
    if (TInst* f = UsedSlot(k)) Info->SlotSpec[k] = f->TypeName();
  }
}

// Looks at neither Used() nor HP, so a destroyed port is still returned; callers that need a
// working one must check HP themselves.
TInst* TArea::Port() const {
  for (TInst* f : Slots) {
    if (f && (f->Info.Flags & 2)) return f;
  }
  return nullptr;
}

int TArea::AirfieldSlot() const {
  // Searching downwards makes the highest slot win when there are several airfields. HP is ignored
  // here, while UsableAirfieldSlot also demands HP and an alliance with the owner.
  for (int k = 4; k >= 0; --k) {
    if (TInst* f = UsedSlot(k); f && (f->Info.Flags & 4)) return k;
  }
  return -1;
}

int TArea::UsableAirfieldSlot(const TCamp* camp) const {
  if (!(TSLGWorld::Relation(camp, Owner) & 1)) return -1;
  for (int k = 4; k >= 0; --k) {
    if (TInst* f = UsedSlot(k); f && (f->Info.Flags & 4) && f->Info.HP != 0) return k;
  }
  return -1;
}

// An area with an empty slot 0 counts as land, because InstIsType is false for null.
bool TArea::IsLand() const { return !InstIsType(Slots[0], SeaInstName); }

bool TArea::CampHasButai(const TCamp* camp) const {
  if (!Slots[0]) return false;
  for (const TButai* b : Slots[0]->Butai) {
    if (b->Camp == camp) return true;
  }
  return false;
}

int32_t TArea::GarrisonPower(int campNumber) const {
  TInst* f = UsedSlot(0);
  return f ? f->AlliedPower(campNumber) : 0;
}

// Covers all five slots and treats relation 4 as hostile too, whereas HostilePower reads slot 0
// alone and accepts only relation 0. The two can therefore disagree about the same area.
bool TArea::HostilePresent(const TCamp* camp) const {
  for (int k = 0; k < 5; ++k) {
    if (TInst* f = UsedSlot(k); f && f->HostileButaiPresent(camp)) return true;
  }
  return false;
}

int32_t TArea::HostilePower(const TCamp* camp) const {
  int32_t sum = 0;
  if (!Slots[0]) return 0;
  for (const TButai* b : Slots[0]->Butai) {
    if (TSLGWorld::Relation(b->Camp, camp) == 0) sum = WrapAdd(sum, b->Power());
  }
  return sum;
}

// Bit 2 of the relation bars entry, whether it comes from the owner or from a single foreign unit
// in any used slot.
bool TArea::Blocked(const TCamp* camp) const {
  if (TSLGWorld::Relation(Owner, camp) & 2) return true;
  for (int k = 0; k < 5; ++k) {
    TInst* f = UsedSlot(k);
    if (!f) continue;
    for (const TButai* b : f->Butai) {
      if (b->Camp != camp && (TSLGWorld::Relation(b->Camp, camp) & 2)) return true;
    }
  }
  return false;
}

// Sums are kept in 64 bits so that large armies do not wrap. The strict comparison gives ties to
// the lower camp number, and an area without units yields 0.
int TArea::StrongestCamp() const {
  int64_t sums[MaxCamps] = {};
  if (Slots[0]) {
    for (const TButai* b : Slots[0]->Butai) {
      if (b->Camp && b->Camp->Number >= 0 && b->Camp->Number < MaxCamps) sums[b->Camp->Number] += b->Power();
    }
  }
  int best = 0;
  for (int c = 1; c < MaxCamps; ++c) {
    if (sums[c] > sums[best]) best = c;
  }
  return best;
}

bool TArea::CanBeTaken() const {
  if (!Slots[0] || !Owner) return false;
  // Holds for an area whose owner is numbered below FirstMajorCamp, when a camp above 2 has a unit
  // in slot 0 and no unit with strength left opposes that camp in any used slot.
  const TCamp* c = Slots[0]->HostileCamp(Owner);
  return c && c->Number > 2 && Owner->Number < FirstMajorCamp && !HostilePresent(c) && Slots[0]->Butai.Count() > 0;
}

// Two land areas are never connected by sea, and two sea areas are when their table distance is 1.
// For a mixed pair the sea must be the last listed neighbour of the land: with ConnectCount 4,
// only Neighbours[3] is compared.
bool TArea::SeaConnected(const TArea* other) const {
  if (!other) return false;
  const bool landA = IsLand(), landB = other->IsLand();
  if (landA && landB) return false;
  if (!landA && !landB) {
    if (Number < 0 || Number >= MaxAreas || other->Number < 0 || other->Number >= MaxAreas) return false;
    return DistanceTable[Number][other->Number] == 1;
  }
  const TArea* land = landA ? this : other;
  const TArea* sea = landA ? other : this;
  const int n = land->Info->ConnectCount;
  if (n < 1 || n > MaxNeighbours) return false;
  return land->Info->Neighbours[n - 1].View() == sea->Name();
}

// Rebuilds the cached capacities and unit counts from the slots. HasRoom, HasCapacity and
// CanAccept read only these caches, so they answer for the state at the last Recount.
void TArea::Recount() {
  LandCapacity = 9999;
  PortCapacity = AirCapacity = 0;
  UnitCounts[0] = UnitCounts[1] = UnitCounts[2] = 0;
  Defence = 0;
  for (int k = 0; k < 5; ++k) {
    TInst* f = UsedSlot(k);
    if (!f) continue;
    const InstInfo& i = f->Info;
    if (i.Defence > Defence && i.HP != 0) Defence = i.Defence;
    // A port with no HP still gives capacity while the owner is numbered below FirstMajorCamp; an
    // airfield always needs HP.
    if ((i.Flags & 2) && (i.HP != 0 || (Owner && Owner->Number < FirstMajorCamp))) PortCapacity = WrapAdd(PortCapacity, i.Capacity);
    if ((i.Flags & 4) && i.HP != 0) AirCapacity = WrapAdd(AirCapacity, i.Capacity);
    for (const TButai* b : f->Butai) {
      const int d = DomainOf(b);
      // Carried units take no room of their own.
      if (d >= 0 && !IsCarried(b)) ++UnitCounts[d];
    }
  }
  // The best defence among facilities with HP is used, not their sum, and the bonus is added once
  // at the end.
  Defence = WrapAdd(Defence, Info->DefenceBonus);
}

bool TArea::HasCapacity(int flags) const {
  // Only the highest of the three bits is judged: flags 6 asks about air capacity and ignores the
  // port.
  if (flags & 4) return AirCapacity > 0;
  if (flags & 2) return PortCapacity > 0;
  if (flags & 1) return LandCapacity > 0;
  return false;
}

bool TArea::HasRoom(int flags) const {
  if (flags & 4) return UnitCounts[2] < AirCapacity;
  if (flags & 2) return UnitCounts[1] < PortCapacity;
  if (flags & 1) return UnitCounts[0] < LandCapacity;
  return false;
}

bool TArea::CanAccept(const TButai* butai) const {
  const int d = butai ? DomainOf(butai) : -1;
  if (d == DomainLand) return true;
  if (d != DomainSea && d != DomainAir) return false;
  bool side = false;
  // Sea and air units need a used facility in slots 1 to 4 besides free capacity; land units were
  // accepted above without any limit.
  for (int k = 1; k < 5; ++k) side = side || UsedSlot(k);
  if (!side) return false;
  return d == DomainSea ? UnitCounts[1] < PortCapacity : UnitCounts[2] < AirCapacity;
}

int32_t TArea::ControlPercent() const {
  int64_t hp = 0, full = 0;
  bool any = false;
  for (const TInst* f : Slots) {
    if (!f || f->TypeName() == EmptyName || f->TypeName() == VacantSiteName) continue;
    any = true;
    hp += f->Info.HP;
    full += f->Info.MaxHP;
  }
  if (!any || full == 0) return 0;
  const double x = static_cast<double>(hp) * 100.0 / static_cast<double>(full);
  // A share above zero but below one percent is raised to 1, so 1 HP of 300 gives 1 instead of 0.
  // The battle queue reads 0 as nothing left to fight for, and plain truncation would end such a
  // fight early.
  if (x > 0 && x < 1) return 1;
  return ClampToInt32(x);
}

int32_t TArea::PowerVsMask(const TCamp* camp, int domainBits) const {
  int32_t sum = 0;
  if (!Slots[0]) return 0;
  for (const TButai* b : Slots[0]->Butai) {
    const int32_t r = TSLGWorld::Relation(b->Camp, camp);
    const int d = DomainOf(b);
    // Unlike the sums below, this one also counts any relation with bit 4. A domain of 0 or more
    // implies that Arms is set, so Attack can be read directly.
    if ((r == 0 || (r & 4)) && d >= 0 && (DomainMask[d] & domainBits)) sum = WrapAdd(sum, b->Arms->Attack[3]);
  }
  return sum;
}

int32_t TArea::AntiAirPower(const TCamp* camp) const {
  int32_t sum = 0;
  if (!Slots[0]) return 0;
  for (const TButai* b : Slots[0]->Butai) {
    // Attack is weighted by evasion per unit before summing: attack 5 with evasion 4 adds 20.
    if (b->Arms && TSLGWorld::Relation(b->Camp, camp) == 0) sum = WrapAdd(sum, WrapMul(b->Arms->Attack[0], b->Arms->Evasion));
  }
  return sum;
}

int32_t TArea::AntiLandPower(const TCamp* camp) const {
  int32_t sum = 0;
  if (!Slots[0]) return 0;
  for (const TButai* b : Slots[0]->Butai) {
    if (b->Arms && TSLGWorld::Relation(b->Camp, camp) == 0) sum = WrapAdd(sum, b->Arms->Attack[1]);
  }
  return sum;
}

int32_t TArea::AvgDefence(const TCamp* camp, int domain) const {
  int64_t sum = 0;
  int n = 0;
  if (!Slots[0]) return 0;
  for (const TButai* b : Slots[0]->Butai) {
    if (b->Arms && b->Arms->Domain == domain && TSLGWorld::Relation(b->Camp, camp) == 0) {
      sum += b->Arms->Defence;
      ++n;
    }
  }
  // The mean is truncated, so defences 10, 10 and 11 give 31 / 3 = 10.
  return n == 0 ? 0 : static_cast<int32_t>(sum / n);
}

// ---- Facilities ----

void TInst::SetArea(TArea* area) {
  Area = area;
  // With a null area the last area number stays in Info, and HostileCamp falls back on it.
  if (area) Info.AreaNumber = area->Number;
}

void TInst::AddButai(TButai* butai) {
  if (Butai.IndexOf(butai) >= 0) {
    DebugLog("Err:２重登録:" + butai->Name.Str());
    return;
  }
  Butai.Add(butai);
}

void TInst::RemoveButai(TButai* butai) {
  if (!Butai.Remove(butai)) DebugLog("Err:存在しない:" + butai->Name.Str());
}

int32_t TInst::AlliedPower(int campNumber) const {
  const TCamp* camp = World ? World->CampAt(campNumber) : nullptr;
  if (!camp) return 0;
  int32_t sum = 0;
  for (const TButai* b : Butai) {
    if (TSLGWorld::Relation(b->Camp, camp) & 1) sum = WrapAdd(sum, b->Power());
  }
  return sum;
}

bool TInst::HostileButaiPresent(const TCamp* camp) const {
  for (const TButai* b : Butai) {
    if (b->Strength == 0) continue;
    const int32_t r = TSLGWorld::Relation(b->Camp, camp);
    // Bit 4 is hostile only on its own. Combined with an alliance (5) or a non-aggression group
    // (6) it is not.
    if (r == 0 || r == 4) return true;
  }
  return false;
}

// Walks from the end, so the unit added last decides the camp. Carried units and units ordered to
// another area are passed over, but strength is not looked at.
TCamp* TInst::HostileCamp(const TCamp* camp) const {
  const int32_t here = Area ? Area->Number : Info.AreaNumber;
  for (int i = Butai.Count() - 1; i >= 0; --i) {
    TButai* b = Butai[i];
    if (!b->Camp || IsCarried(b)) continue;
    if (b->TargetArea != -1 && b->TargetArea != here) continue;
    const int32_t r = TSLGWorld::Relation(b->Camp, camp);
    if (r == 0 || r == 4) return b->Camp;
  }
  return nullptr;
}

int32_t TInst::CountInProduction() const {
  int32_t n = 0;
  for (const TButai* b : Butai) n += b->State == 3 ? 1 : 0;
  return n;
}

void TInst::ResetToRow0() {
  if (InstTypeCount < 1) return;
  // The row copy overwrites the whole Info, so the area number, slot and owner are saved first and
  // put back afterwards.
  const int32_t area = Info.AreaNumber, slot = Info.Slot;
  const ShortString<32> owner = Info.OwnerName;
  Info = InstInfoTable[0];
  Info.AreaNumber = area;
  Info.Slot = slot;
  Info.OwnerName = owner;
  Info.InstName = InstInfoTable[0].Name.View();
}

void TInst::StartBuild(int typeIndex) {
  const InstInfo* row = InstInfoAt(typeIndex);
  if (!row) {
    DebugLog("Err:StartBuild type " + std::to_string(typeIndex));
    return;
  }
  // Type 1 is carried out at once by the reset: no turns and no cost.
  if (typeIndex == 1) {
    ResetToRow0();
    if (Area) Area->RefreshSlotNames();
    return;
  }
  if (Area) Area->RefreshSlotNames();
  Info.BuildType = typeIndex;
  Info.BuildTurnsLeft = row->BuildTurns;
  // The full price is charged at the start to the camp that owns the area then; without an area or
  // owner nothing is charged.
  if (Area && Area->Owner) {
    CampInfo& c = *Area->Owner->Info;
    c.Money = WrapSub(c.Money, row->CostMoney);
    c.Industry = WrapSub(c.Industry, row->CostIndustry);
  }
}

// Returns true only on the call that finishes the building. With 2 turns left, the first call
// leaves 1 and returns false, and the second swaps in the new type.
bool TInst::BuildTick() {
  if (Info.BuildTurnsLeft <= 0) return false;
  --Info.BuildTurnsLeft;
  if (Info.BuildTurnsLeft > 0) return false;
  const InstInfo* row = InstInfoAt(Info.BuildType);
  if (!row) {
    DebugLog("Err:BuildTick type " + std::to_string(Info.BuildType));
    return false;
  }
  const ShortString<32> oldType = Info.Name, oldName = Info.InstName, owner = Info.OwnerName;
  const int32_t area = Info.AreaNumber, slot = Info.Slot;
  Info = *row;
  Info.AreaNumber = area;
  Info.Slot = slot;
  Info.OwnerName = owner;
  // A name that differs from the old type name was given individually and is kept; otherwise the
  // facility takes the name of its new type.
  Info.InstName = oldName.View() != oldType.View() ? oldName.View() : row->Name.View();
  Info.BuildTurnsLeft = 0;
  // The slot names and observers come after Info is complete, so both see the finished facility.
  if (Area) Area->RefreshSlotNames();
  if (World) World->NotifyConstructionCompleted(*this);
  return true;
}
