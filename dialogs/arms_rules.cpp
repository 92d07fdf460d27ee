/*
 * Decides what the arms dialogs may offer and whether it can be paid for, and computes their
 * scroll positions, without drawing anything. The candidate functions resolve names to rows of the
 * arms or facility type tables, leave out what doesn't qualify and return indices in the order of
 * their source. ProductSlotCount gives the limit that callers pass to CanStartProduction.
 * TScrollState keeps TopRow and ThumbY in step: steps derive the thumb from the row, drags derive
 * the row from the thumb.
 */
#include "dialogs/arms_rules.h"

#include <cmath>
#include <string_view>

#include "frame/debug_log.h"

namespace arms_rules {

namespace {
// Stands for room without a real limit where no area capacity applies, so that half the facility's
// capacity decides.
constexpr int LandRoom = 9999;
// Indexed by the target's arm type, 0 to 6.
const char* const ConversionLabels[7] = {"戦闘機に改造", "攻撃機に改造", "爆撃機に改造", "戦車に改造",
                                         "駆逐戦車に改造", "対空兵器に改造", "砲兵器に改造"};
constexpr std::string_view SameTypeCaption = "上位機体に改造";

// A product entry's row, -1 for "-1" and for a name that is not in the table.
int ProductRow(const ShortString<32>& entry) {
  if (entry.View() == EmptyName) return -1;
  return ArmsIndexByName(entry.View());
}

// No prerequisite counts as met. A name that isn't in the table counts as not met and is logged,
// so a data error blocks the development instead of opening it.
bool PrerequisiteMet(const ArmInfo& row) {
  const std::string_view pre = row.Prerequisite.View();
  if (pre == EmptyName) return true;
  const ArmInfo* p = ArmInfoAt(ArmsIndexByName(pre));
  if (!p) {
    DebugLog("Err:prerequisite not in the arms table: " + std::string(pre));
    return false;
  }
  return p->DevState == 1;
}

std::string TrimBlanks(std::string_view s) {
  // Full-width blanks (81 40) and ASCII blanks at the end.
  while (true) {
    // The two-byte blank is tested as a pair, so a lone 40 at the end, which is the character @,
    // stays. The loop handles mixed endings: a name followed by 81 40 and a space loses all three
    // bytes.
    if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0x81 && static_cast<unsigned char>(s.back()) == 0x40) {
      s.remove_suffix(2);
    } else if (!s.empty() && s.back() == ' ') {
      s.remove_suffix(1);
    } else {
      break;
    }
  }
  return std::string(s);
}
}  // namespace

std::vector<int> DevelopCandidates(const TCamp& camp) {
  std::vector<int> out;
  if (!camp.Info) return out;
  for (const auto& entry : camp.Info->Products) {
    const int idx = ProductRow(entry);
    const ArmInfo* row = ArmInfoAt(idx);
    if (!row) continue;
    // Only rows still in state 0 and of the camp's own nation can be developed; the nation is
    // matched by the camp's name.
    if (row->DevState != 0 || row->Nation.View() != camp.Info->Name.View()) continue;
    if (!PrerequisiteMet(*row)) continue;
    out.push_back(idx);
  }
  return out;
}

std::vector<int> ProductCandidates(const TInst& inst) {
  std::vector<int> out;
  const TCamp* owner = inst.Area ? inst.Area->Owner : nullptr;
  if (!owner || !owner->Info) return out;
  for (const auto& entry : owner->Info->Products) {
    const int idx = ProductRow(entry);
    const ArmInfo* row = ArmInfoAt(idx);
    if (!row || row->DevState != 1) continue;
    // The range is tested before the shift, since shifting by a negative count is undefined. A
    // facility with mask 5 takes domains 0 and 2.
    if (row->Domain < 0 || row->Domain > 2 || (inst.Info.DomainMask & (1 << row->Domain)) == 0) continue;
    out.push_back(idx);
  }
  return out;
}

// Reduces a mask to one domain. Masks 0 and 3 count as land; other mixed masks take their lowest
// set bit, so 6 gives 1, and a mask with none of the three low bits falls back to land.
int InstDomainIndex(int32_t domainMask) {
  switch (domainMask) {
    case 1: return DomainLand;
    case 2: return DomainSea;
    case 4: return DomainAir;
    case 0:
    case 3: return DomainLand;
    default:
      for (int d = 0; d < 3; ++d)
        if (domainMask & (1 << d)) return d;
      return DomainLand;
  }
}

int ProductSlotCount(const TInst& inst) {
  const int d = InstDomainIndex(inst.Info.DomainMask);
  int room = LandRoom, counted = 0;
  if (inst.Area) {
    if (d == DomainSea) room = inst.Area->PortCapacity;
    if (d == DomainAir) room = inst.Area->AirCapacity;
    counted = inst.Area->UnitCounts[d];
  }
  int n = 0;
  for (const TButai* b : inst.Butai)
    if (b && b->Arms && b->Arms->ArmType != ArmTypeCarrier) ++n;
  // The area's count is set against its room, with this facility's own units (carriers apart)
  // added back. A port with room 10, 8 counted and 3 of them here has 5 free; with capacity 12 the
  // half is 6, so the result is 5. An overfull area can make it negative, which CanStartProduction
  // then refuses.
  const int free = room + n - counted;
  const int half = inst.Info.Capacity / 2;
  return half < free ? half : free;
}

std::vector<TButai*> UnitsInProduction(const TInst& inst) {
  std::vector<TButai*> out;
  for (TButai* b : inst.Butai)
    if (b && b->State == 3 && b->Arms && b->Arms->ArmType != ArmTypeCarried) out.push_back(b);
  return out;
}

// Having exactly the cost is enough, but the slots must not be full: with two units in production
// and two slots it refuses.
bool CanStartProduction(const TCamp* camp, const ArmInfo& arms, const TInst& inst, int slotCount) {
  if (!camp || !camp->Info) return false;
  return camp->Info->Money >= arms.CostMoney && camp->Info->Industry >= arms.CostIndustry &&
         static_cast<int>(UnitsInProduction(inst).size()) < slotCount;
}

// The same type is tested first, so it wins over the fixed labels. Types 7 to 15 build the caption
// from the table name, trimmed so that no padding stands before the suffix; others get the general
// caption.
std::string ConversionCaption(int ownArmType, int targetArmType) {
  if (ownArmType == targetArmType) return std::string(SameTypeCaption);
  if (targetArmType >= 0 && targetArmType < 7) return ConversionLabels[targetArmType];
  if (targetArmType >= 0 && targetArmType < 16) return TrimBlanks(ArmTypeNames[targetArmType]) + "に改造";
  return "改造";
}

std::vector<TConversionChoice> ConversionChoices(const TButai& butai, const TCamp* camp) {
  std::vector<TConversionChoice> out;
  if (!butai.Arms) return out;
  for (int k = 0; k < 5; ++k) {
    const std::string_view name = butai.Arms->ConvertTargets[k].View();
    if (name == EmptyName) continue;
    const int t = ArmsIndexByName(name);
    if (t < 0 || !camp || !camp->CanProduce(t)) continue;
    // Keeps the target's own slot: with slots 0 and 3 usable the choices carry 0 and 3, not 0 and
    // 1.
    out.push_back({k, t});
  }
  return out;
}

bool CanStartConversion(const TCamp* camp, const ArmInfo& own, const ArmInfo& target) {
  if (!camp || !camp->Info) return false;
  return camp->Info->Money >= ConversionHalfDifference(own.CostMoney, target.CostMoney) &&
         camp->Info->Industry >= ConversionHalfDifference(own.CostIndustry, target.CostIndustry) && target.DevState == 1;
}

std::vector<TUpgradeChoice> UpgradeChoices(const TInst& inst) {
  std::vector<TUpgradeChoice> out;
  for (const auto& up : inst.Info.Upgrades) {
    const std::string_view name = up.View();
    if (name.empty() || name == EmptyName) continue;
    const int type = InstTypeIndexByName(name);
    if (type < 0) {
      DebugLog("Err:upgrade not among the facility types: " + std::string(name));
      continue;
    }
    // Numbered without gaps, unlike the conversions: if the first entry is empty, the second gets
    // number 0.
    out.push_back({static_cast<int>(out.size()), type});
  }
  return out;
}

// Halves as ProductSlotCount does, for facilities with a domain: capacity 7 shows 3.
int32_t ShownCapacity(const InstInfo& info) { return info.DomainMask != 0 ? info.Capacity / 2 : info.Capacity; }

TEvolutionChart EvolutionChart(int a) {
  TEvolutionChart chart;
  const ArmInfo* row = ArmInfoAt(a);
  if (!row) return chart;
  auto isConversion = [&](std::string_view name) {
    for (const auto& t : row->ConvertTargets)
      if (t.View() == name) return true;
    return false;
  };
  for (int j = 0; j < ArmsCount && chart.Successors.size() < 5; ++j) {
    const ArmInfo& r = ArmInfoTable[j];
    // Successors are the rows that name this one as prerequisite. Those that are also conversion
    // targets are left out here, as the next loop lists them. The search ends at five.
    if (r.Prerequisite.View() == row->Name.View() && !isConversion(r.Name.View())) {
      chart.Successors.push_back(j);
      DebugLog("進 " + std::string(r.Name.View()));
    }
  }
  for (int k = 0; k < 5; ++k) {
    const int t = ArmsIndexByName(row->ConvertTargets[k].View());
    if (t < 0) continue;
    // Stored by slot, so an unresolved target leaves its place at the default instead of moving
    // the others up.
    chart.Conversions[static_cast<size_t>(k)] = t;
    DebugLog("改 " + std::string(ArmInfoTable[t].Name.View()));
  }
  const int p = ArmsIndexByName(row->Prerequisite.View());
  if (p >= 0) {
    chart.Prerequisite = p;
    DebugLog("moto " + std::string(ArmInfoTable[p].Name.View()));
  }
  return chart;
}

// For i from 0 to 4 the numbers are 1, 2, 3, 2, 3.
std::string SuccessorArrow(int i) { return "Dlg_Arr" + std::to_string(i / 3 + i % 3 + 1) + ".png"; }

// Follows the current rounding mode, by default to the nearest with halves to even: 2.5 gives 2
// and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

int TScrollState::ThumbFor(int topRow) const {
  if (Range() <= 0) return SliderTop;
  // With the slider from 100 to 200 and a range of 8, row 3 lies at 37.5, rounded to 38, so the
  // thumb is at 138. The cast keeps the division from being cut to an integer.
  return SliderTop + RoundHalfEven(static_cast<double>(SliderBottom - SliderTop) * topRow / Range());
}

bool TScrollState::Up() {
  if (TopRow <= 0) return false;
  --TopRow;
  ThumbY = ThumbFor(TopRow);
  return true;
}

bool TScrollState::Down() {
  if (TopRow >= Range()) return false;
  ++TopRow;
  ThumbY = ThumbFor(TopRow);
  return true;
}

// Move works with differences from LastY, so the thumb doesn't jump to the pointer when it is
// gripped off its edge.
void TScrollState::Press(int y) {
  LastY = y;
  Dragging = true;
}

bool TScrollState::Move(int y) {
  if (!Dragging || Count <= Visible) return false;
  ThumbY += y - LastY;
  LastY = y;
  // Clamped before the row is computed, which keeps TopRow within 0 and the range.
  if (ThumbY < SliderTop) ThumbY = SliderTop;
  if (ThumbY > SliderBottom) ThumbY = SliderBottom;
  const int span = SliderBottom - SliderTop;
  // The reverse of ThumbFor: thumb 138 in the same example gives 3.04, so row 3. A track without
  // length gives row 0 and avoids dividing by zero.
  TopRow = span > 0 ? RoundHalfEven(static_cast<double>(Range()) * (ThumbY - SliderTop) / span) : 0;
  return true;
}

bool TScrollState::Release() {
  const bool was = Dragging;
  // During a drag the thumb may rest between rows; here it snaps to its row, so one let go at 140
  // goes back to 138. The result tells only that a drag ended, even in a list that can't scroll.
  if (Dragging && Count > Visible) ThumbY = ThumbFor(TopRow);
  Dragging = false;
  return was;
}

}  // namespace arms_rules
