/*
 * Holds the player's choices before a battle and writes them into the shared TCombatInfo. The
 * constructor fixes the side and domain, empties that side's line-up and sorts the usable units
 * into three lists. Clicks then move units between the visible list and the six slots, where a
 * unit's Placed flag and its slot pointer must change together. UpdateOK decides whether the
 * dialog may close and stores the facility under attack; Confirm stores the domain of a defence.
 */
#include "dialogs/butai_selection.h"

#include <algorithm>
#include <cmath>

#include "frame/debug_log.h"

namespace {
constexpr int PortFlag = 2;
constexpr int CarrierType = 10;

bool Allied(const TCamp* a, const TCamp* b) { return (TSLGWorld::Relation(a, b) & 1) != 0; }

// A unit without Arms counts as land; the clamp keeps the result a valid index into Candidates.
int DomainOf(const TButai& b) { return b.Arms ? std::clamp<int>(b.Arms->Domain, 0, 2) : 0; }

bool LiveInst(const TInst* f) { return f && f->Used() && f->TypeName() != "空き地" && f->HP() > 0; }
}  // namespace

TButaiSelection::TButaiSelection(TCombatInfo& info, const TCamp* player) : Info(info), Player(player) {
  Side = Info.ByComputer ? 1 : 0;
  Domain = Side == 1 ? 0 : std::clamp<int>(Info.AttackDomain, 0, 2);
  for (int k = 0; k < 6; ++k) Lineup()[k] = nullptr;
  BuildCandidates();
  // A land area whose facilities cannot be picked (none standing, or a sea attack on a portless
  // area) still gets a target, so that OK needs only a placed unit.
  if (PickerLayout()) {
    bool pickable = false;
    for (int k = 0; k < 5; ++k) pickable = pickable || InstLook(k) == ilEnabled;
    if (!pickable) {
      TargetInstIndex = 0;
      // Counting down leaves the lowest standing facility as the target; if none stands, slot 0
      // remains.
      for (int k = 4; k >= 0; --k) {
        if (LiveInst(Area()->Slots[k])) TargetInstIndex = k;
      }
    }
  }
}

bool TButaiSelection::OwnerAllied() const {
  const TArea* a = Area();
  return a && Allied(a->Owner, Info.Defender);
}

bool TButaiSelection::PickerLayout() const { return Side == 0 && Area() && Area()->IsLand() && OwnerAllied(); }

bool TButaiSelection::DefendedInstHasPort() const { return Info.DefInst && (Info.DefInst->Info.Flags & PortFlag); }

bool TButaiSelection::NothingToPlace() const {
  // Only the shown list and those of the tabs that can be chosen count.
  for (int t = 0; t < 3; ++t) {
    if ((2 - t == Domain || TabEnabled(t)) && !Candidates[static_cast<size_t>(2 - t)].Empty()) return false;
  }
  return true;
}

int TButaiSelection::FilledSlots() const {
  const TButai* const* l = Lineup();
  return static_cast<int>(std::count_if(l, l + 6, [](const TButai* b) { return b != nullptr; }));
}

void TButaiSelection::AddCandidate(TButai* b) {
  TButaiList& list = Candidates[static_cast<size_t>(DomainOf(*b))];
  // A carried aircraft stands in its carrier's facility and comes with its carrier too: list it once.
  if (list.IndexOf(b) >= 0) return;
  list.Add(b);
  // Clears a mark left from earlier, which would hide the unit from Grid and make TagClick refuse
  // it.
  b->Placed = false;
  DebugLog("SelectButai:" + std::string(b->Arms ? b->Arms->Name.View() : "") + " " + std::to_string(b->Id));
}

void TButaiSelection::BuildCandidates() {
  if (Side == 0) {
    for (TButai* b : Info.SankaButai) {
      if (b->Strength > 0) AddCandidate(b);
    }
    return;
  }
  TArea* area = Area();
  if (!area) return;
  // A defender draws on allied units at the facility in slot 0, if idle or bound for this area,
  // and then on the player's own units anywhere that are bound for it. The two sources can
  // overlap, which AddCandidate filters out.
  if (const TInst* base = area->Slots[0]) {
    for (TButai* b : base->Butai) {
      if (!Allied(b->Camp, Player) || b->Strength <= 0) continue;
      if (b->State != 0 && b->TargetArea != area->Number) continue;
      AddCandidate(b);
      if (b->Arms && b->Arms->ArmType == CarrierType && b->Carried) AddCandidate(b->Carried);
    }
  }
  if (!area->World || !Player) return;
  for (TButai* b : area->World->AllButai) {
    if (b->Area && b->Camp == Player && b->Strength > 0 && b->TargetArea == area->Number) AddCandidate(b);
  }
}

bool TButaiSelection::TabEnabled(int t) const {
  if (Side == 0) return false;
  return !(t == 1 && !DefendedInstHasPort());
}

bool TButaiSelection::TabDarkened(int t) const {
  if (Side == 0) return 2 - t != Domain;
  return !TabEnabled(t);
}

int TButaiSelection::TabZ(int top, int tab) {
  static constexpr int z[3][3] = {{5, 3, 1}, {3, 5, 1}, {1, 3, 5}};
  return z[std::clamp(top, 0, 2)][std::clamp(tab, 0, 2)];
}

TButaiSelection::TInstLook TButaiSelection::InstLook(int k) const {
  const TArea* a = Area();
  const TInst* f = a && k >= 0 && k < 5 ? a->UsedSlot(k) : nullptr;
  if (!f) return ilNone;
  if (f->TypeName() == "空き地") return ilVacant;
  if (f->HP() <= 0) return ilBroken;
  if (Info.AttackDomain == 1) {
    // At sea only the first port can be attacked.
    for (int j = 0; j < 5; ++j) {
      const TInst* g = a->UsedSlot(j);
      if (g && (g->Info.Flags & PortFlag)) return j == k ? ilEnabled : ilDisabled;
    }
    return ilDisabled;
  }
  return ilEnabled;
}

std::array<TButai*, TButaiSelection::GridCells> TButaiSelection::Grid() const {
  std::array<TButai*, GridCells> cells{};
  const TButaiList& l = Candidates[static_cast<size_t>(Domain)];
  const int s = ScrollOffset[Domain];
  for (int n = 0; n < GridCells && s + n < l.Count(); ++n) {
    TButai* u = l[s + n];
    // A placed unit leaves a gap instead of closing the list up, so the other units keep their
    // cells.
    if (!u->Placed) cells[static_cast<size_t>(n)] = u;
  }
  return cells;
}

void TButaiSelection::Unplace(int k) {
  TButai*& slot = Lineup()[k];
  if (!slot) return;
  slot->Placed = false;
  slot = nullptr;
  DebugLog("配置部隊を元に戻す");
}

bool TButaiSelection::TagClick(TButai* unit) {
  // The slot is emptied before the unit is checked, so a null or already placed unit still clears
  // it although the answer is false. After slot 5 the selection returns to 0.
  Unplace(CurrentSlot);
  if (!unit || unit->Placed) return false;
  Lineup()[CurrentSlot] = unit;
  unit->Placed = true;
  CurrentSlot = (CurrentSlot + 1) % 6;
  return true;
}

bool TButaiSelection::SlotClick(int k) {
  if (k < 0 || k >= 6) return false;
  TButai** l = Lineup();
  bool changed = false;
  if (k == CurrentSlot && l[k]) {
    Unplace(k);
    changed = true;
  } else if (k != CurrentSlot && l[k] && !l[CurrentSlot]) {
    l[CurrentSlot] = l[k];
    l[k] = nullptr;
    changed = true;
  }
  CurrentSlot = k;
  return changed;
}

bool TButaiSelection::SlotRightClick(int k) {
  if (k < 0 || k >= 6) return false;
  CurrentSlot = k;
  const bool had = Lineup()[k] != nullptr;
  Unplace(k);
  return had;
}

void TButaiSelection::TabClick(int t) {
  DebugLog("TabOnClick " + std::to_string(t));
  // A line-up holds units of one domain, which Confirm reports as the defence domain, so a tab
  // change empties it first.
  for (int k = 0; k < 6; ++k) Unplace(k);
  Domain = 2 - std::clamp(t, 0, 2);
}

bool TButaiSelection::InstClick(int k) {
  if (InstLook(k) != ilEnabled) return false;
  TargetInstIndex = k;
  return true;
}

bool TButaiSelection::UpdateOK() {
  // With nobody to place the dialog must still close.
  if (NothingToPlace()) return true;
  const int c = FilledSlots();
  // An allied owner's area may be defended with an empty line-up; elsewhere at least one unit is
  // needed.
  if (Side == 1) return OwnerAllied() || c > 0;
  if (!OwnerAllied()) return c > 0;
  const TArea* a = Area();
  if (c > 0 && (TargetInstIndex >= 0 || !a->IsLand())) {
    // Outside land areas TargetInstIndex may still be -1, and slot 0 is taken then. An empty slot
    // leaves DefInst as it was.
    if (TInst* f = a->Slots[std::max(0, TargetInstIndex)]) Info.DefInst = f;
    return true;
  }
  return false;
}

void TButaiSelection::Confirm() {
  if (Side == 1) Info.DefenceDomain = Domain;
}

bool TButaiSelection::ScrollUp() {
  if (Offset() <= 0) return false;
  Offset() -= 3;
  return true;
}

bool TButaiSelection::ScrollDown() {
  // Offsets move in whole rows of three. With 20 units Rows() is 7, so the offset stops at 12.
  if (Offset() >= (Rows() - 3) * 3) return false;
  Offset() += 3;
  return true;
}

int TButaiSelection::ThumbAfterStep(int top, int bottom) const {
  const int n = Count() - 3;
  if (n <= 0) return top;
  return top + static_cast<int>(std::nearbyint(static_cast<double>(ScrollOffset[Domain]) / n * (bottom - top)));
}

int TButaiSelection::DragTo(int y, int top, int bottom) {
  y = std::clamp(y, top, std::max(top, bottom));
  // Truncates to a whole row: with 24 units there are 5 steps, so halfway down gives 2.5, row 2,
  // offset 6. Needs CanDrag(), since six units or fewer would make the row range negative.
  if (bottom > top) Offset() = static_cast<int>(std::trunc(static_cast<double>(Rows() - 3) * (y - top) / (bottom - top))) * 3;
  return y;
}

int TButaiSelection::ThumbAfterDrag(int top, int bottom) const {
  const int n = Rows() - 3;
  if (n <= 0) return top;
  // Puts the thumb where the chosen row belongs: in that example, on a track of 100, it snaps from
  // 50 back to 40.
  return top + static_cast<int>(std::trunc(static_cast<double>(ScrollOffset[Domain] / 3) * (bottom - top) / n));
}
