// The side panel's rules: selection sums, order acceptance, select-all, the list's
// order and paging, the tool-button conditions and the header panel's texts.
#include "slg/selection.h"

#include <algorithm>
#include <cmath>

#include "frame/helpers.h"
#include "frame/sysutils.h"
#include "platform/sjis.h"
#include "story/story_globals.h"

// Starts at 0, while a sum in which no movement was counted gives 9999, so the two empty cases
// differ.
int32_t SelectionMinMove = 0;
int32_t SelectionDomainMask = 0;
int32_t SelectedButaiCount = 0;

namespace {

// Each step exceeds the largest sum of the terms below it: 15 * 65535 + 65534 = 1048559 stays
// under CampStep (1048575), so a higher arm type never spills into the next camp. The player's
// camp term is the same for all his units, which leaves the state as their leading term.
constexpr int32_t PlayerStateStep = 0x1FFFFF, ArmTypeStep = 0xFFFF, CampStep = 0xFFFFF;
constexpr int32_t AlliedBase = 0x2FFFFFFF, OtherBase = 0x3FFFFFFF;

bool Converting(const TButai& b) { return b.State == 1; }
bool InProduction(const TButai& b) { return b.State == 3; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int32_t DomainBit(const TButai& b) {
  // The range test also keeps the shift count valid; domains 0, 1, 2 give 1, 2, 4.
  if (!b.Arms || b.Arms->Domain < 0 || b.Arms->Domain > 2) return 0;
  return 1 << b.Arms->Domain;
}

TSelectionSums SumSelection(const TButaiList& list, bool carrierBonus) {
  TSelectionSums s;
  for (const TButai* m : list) {
    if (!m->InBattle) continue;
    // A converting or producing unit blocks movement and leaves MinMove and DomainMask alone, yet
    // its repair costs and the count below still include it.
    if (Converting(*m) || InProduction(*m)) {
      s.CanMove = false;
    } else if (m->Arms) {
      s.MinMove = std::min(s.MinMove, m->Arms->Move);
      s.DomainMask |= DomainBit(*m);
      if (carrierBonus && m->Arms->ArmType == ArmTypeCarrier && m->Carried && m->Carried->Strength > 0) s.DomainMask |= 8;
    }
    s.Money = WrapAdd(s.Money, m->RepairCost1());
    s.Industry = WrapAdd(s.Industry, m->RepairCost2());
    ++s.Count;
  }
  return s;
}

bool OrderAccepted(const TArea& from, const TArea& to, int32_t mask, const TCamp* player) {
  if (to.HasCapacity(mask)) return true;
  // One air unit in the mask is enough here, even in a mixed selection.
  if (mask & 4) return true;
  // Room matters only when the mask has the sea bit; land units pass this test without HasRoom
  // being asked.
  const bool room = !(mask & 2) || to.HasRoom(mask);
  if (room && TSLGWorld::Relation(to.Owner, player) == 0) return true;
  if (room && to.Slots[0] && to.Slots[0]->HostileButaiPresent(player)) return true;
  // The last way in ignores room: a sea link from the origin and an owner numbered below
  // FirstMajorCamp.
  return to.SeaConnected(&from) && to.Owner && to.Owner->Number < FirstMajorCamp;
}

bool SelectAllCounts(const TButai& b, const TCamp* player) {
  return player && b.Camp == player && !(b.Arms && b.Arms->ArmType == ArmTypeCarried);
}

// Two passes, because the decision must be made on the whole list before any flag changes. Units
// that don't count keep their flag. With no counting unit, nothing changes and the result is
// false.
bool ToggleSelectAll(TButaiList& list, const TCamp* player) {
  bool all = true;
  for (const TButai* b : list) {
    if (SelectAllCounts(*b, player) && !b->InBattle) all = false;
  }
  for (TButai* b : list) {
    if (SelectAllCounts(*b, player)) b->InBattle = !all;
  }
  return !all;
}

int32_t FlaggedCount(const TButaiList& list) {
  int32_t n = 0;
  for (const TButai* b : list) n += b->InBattle ? 1 : 0;
  return n;
}

int32_t ButaiSortKey(const TButai& b, const TCamp* player) {
  // Within these bounds (the tables' sizes) every key stays below 2^31.
  const int32_t n = Clamp(b.ListIndex, 0, ArmTypeStep - 1);
  const int32_t t = b.Arms ? Clamp(b.Arms->ArmType, 0, 15) : 0;
  const int32_t c = b.Camp ? Clamp(b.Camp->Number, 0, MaxCamps - 1) : 0;
  // Player unit of camp 2, state 1, arm type 3, ListIndex 10: 10 + 2097151 + 196605 + 2097150 =
  // 4390916, far below AlliedBase, so the player's units come first.
  if (player && b.Camp == player) return n + Clamp(b.State, 0, 4) * PlayerStateStep + t * ArmTypeStep + c * CampStep;
  if (b.Camp && (TSLGWorld::Relation(b.Camp, player) & 1)) return n + t * ArmTypeStep + c * CampStep + AlliedBase;
  return n + t * ArmTypeStep + c * CampStep + OtherBase;
}

void SortButaiList(TButaiList& list, const TCamp* player) {
  // Overwrites whatever Initiative held. Keys are stored before sorting so the comparison only
  // reads them; units with equal keys keep their list order.
  for (TButai* b : list) b->Initiative = ButaiSortKey(*b, player);
  std::stable_sort(list.Items.begin(), list.Items.end(), [](const TButai* a, const TButai* b) { return a->Initiative < b->Initiative; });
}

int ListPageUp(int top) { return std::max(0, top - 15); }
// Moves only if a card exists at the new top: from 0, 15 cards stay at 0 and 16 go to 15.
int ListPageDown(int top, int count) { return top + 15 < count ? top + 15 : top; }

bool HasCard(const TButai& b) { return !(b.Arms && b.Arms->ArmType == ArmTypeCarried) && !InProduction(b); }

int ShipDamageIndex(int32_t strength, int32_t maxStrength) {
  const double percent = maxStrength == 0 ? 0.0 : 100.0 * static_cast<double>(strength) / static_cast<double>(maxStrength);
  // 45 of 60 is 75%: 74 / 30 truncates to 2, plus 1 gives 3. At 0% the fraction truncates to zero,
  // giving 1; index 0 needs a strength of -29% or lower.
  const double i = std::trunc((percent - 1.0) / 30.0) + 1.0;
  if (!(i >= 0)) return 0;
  return i > 4 ? 4 : static_cast<int>(i);
}

std::string_view ShipDamageWord(int32_t strength, int32_t maxStrength) { return DamageNames[ShipDamageIndex(strength, maxStrength)]; }

TInstTools InstToolsAllowed(const TArea& a, const TInst& f, const TCamp* player, int32_t phase) {
  TInstTools t;
  // The owner equals a non-null player here, so hostility is judged from the player's side.
  const bool usable = player && a.Owner == player && phase == 2 && !a.HostilePresent(a.Owner) && f.Info.BuildTurnsLeft == 0 &&
                      f.Info.HP != 0;
  if (!usable) return t;
  const std::string_view firstUpgrade = f.Info.Upgrades[0].View();
  t.Build = !firstUpgrade.empty() && firstUpgrade != EmptyName && f.Info.Activity == 0;
  if (f.Info.DomainMask != 0) t.Second = TSecondTool::Produce;
  // Comes after the Produce test on purpose: a facility meeting both conditions gets Develop.
  // Unlike Develop, Produce doesn't require Activity to be 0.
  if (f.Info.YieldDevelopment != 0 && f.Info.Activity == 0 && f.Info.Class == 2) t.Second = TSecondTool::Develop;
  return t;
}

bool SupplyAllowed(const TArea& a, const TCamp* player, int32_t phase, int32_t money, int32_t industry) {
  if (phase != 2 || !a.Owner || !a.Owner->Info) return false;
  if (!(TSLGWorld::Relation(a.Owner, player) & 1)) return false;
  // The area's owner pays, which may be an ally rather than the player; having exactly the cost is
  // enough.
  return a.Owner->Info->Money >= money && a.Owner->Info->Industry >= industry && !a.HostilePresent(player);
}

bool ConvertAllowed(const TButai& b, const TCamp* player, int32_t phase, int32_t selectedCount) {
  if (!player || b.State != 0 || !b.Arms || !b.Area) return false;
  // Only the first target entry is looked at; EmptyName there means no conversion.
  if (b.Arms->ConvertTargets[0].View() == EmptyName) return false;
  return b.Camp == player && b.Area->Owner == player && phase == 2 && selectedCount == 1 && !b.Area->HostilePresent(player);
}

std::string ControlRateText(int32_t percent) { return "支配率" + Format("%3d", {int64_t(percent)}) + "%"; }

std::string UnitCountsLine(const TArea& a) {
  return Format("陸：%.2d/-- ", {int64_t(a.UnitCounts[0])}) +
         Format("海：%.2d/%.2d ", {int64_t(a.UnitCounts[1]), int64_t(a.PortCapacity)}) +
         Format("空：%.2d/%.2d ", {int64_t(a.UnitCounts[2]), int64_t(a.AirCapacity)});
}

std::string InstLineText(const TInst& f, std::string& turnsLine) {
  turnsLine.clear();
  const InstInfo& i = f.Info;
  const std::string type(f.TypeName());
  if (i.BuildTurnsLeft != 0 || type == "建設中") {
    // A BuildType outside the table leaves the brackets empty instead of reading past it.
    const InstInfo* target = i.BuildType >= 0 && i.BuildType < InstTypeCount ? InstInfoAt(i.BuildType) : nullptr;
    turnsLine = "残" + IntToStr(i.BuildTurnsLeft) + "ターン";
    return type + "（" + (target ? std::string(target->Name.View()) : std::string()) + "）";
  }
  if (type == VacantSiteName) return std::string(VacantSiteName);
  std::string line(i.InstName.View());
  // Activity packs flags above a 16-bit arms row: 0x10005 means development of row 5. A row
  // outside the table adds no text.
  if (i.Activity & 0x10000) {
    const int arms = i.Activity & 0xFFFF;
    if (const ArmInfo* row = arms < ArmsCount ? ArmInfoAt(arms) : nullptr) {
      line += " (" + UnescapeName(row->ShortName.View()) + ")" + IntToStr(row->DevTurnsLeft) + "ﾀｰﾝ";
    }
  }
  // Tested separately from development, so both texts can appear. The limit is half the capacity,
  // rounded down: 5 shows as 2.
  if (i.Activity & 0x20000) line += " 生産中(" + IntToStr(f.Butai.Count()) + "/" + IntToStr(i.Capacity / 2) + ")";
  return line;
}

bool DataNamePartOk(std::string_view part) {
  if (part.empty()) return false;
  for (size_t p = 0; p < part.size();) {
    // Steps by whole characters because the second byte of a Shift-JIS character can equal a
    // backslash, which must not refuse the name.
    const size_t n = sjis::CharLen(part, p);
    if (n == 1) {
      const char c = part[p];
      if (c == '\\' || c == '/' || c == ':' || c == '\0') return false;
      // Single dots pass: "a.b" is accepted, "a..b" refused.
      if (c == '.' && p + 1 < part.size() && part[p + 1] == '.') return false;
    }
    p += n;
  }
  return true;
}
