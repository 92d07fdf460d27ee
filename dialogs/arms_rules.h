#pragma once
// The rules behind the strategy dialogs that develop, produce, convert and upgrade: which arms a camp
// may develop or a facility produce, how many units a facility may have in production, what a
// conversion costs, which upgrades a facility offers, and the evolution chart of an arms row. Plain
// C++ over the world and its tables: no sprites.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "slg/world.h"

namespace arms_rules {

// Arms rows the camp may develop, in the order of its product list: an entry naming a row that is
// not developed, of the camp's own nation, whose prerequisite is "-1" or a developed row. An entry
// listed twice is offered twice; entries that name no row (and prerequisites that name no row) are
// not offered, the latter logged.
std::vector<int> DevelopCandidates(const TCamp& camp);

// Arms rows the facility may produce: the developed rows of its area owner's product list whose
// domain bit is in the facility's domain mask.
std::vector<int> ProductCandidates(const TInst& inst);

// The domain whose capacity a facility's mask stands for: 1 land, 2 sea, 4 air; 0 and 3 land; any
// other mask its lowest domain bit, else land.
int InstDomainIndex(int32_t domainMask);

// How many units the facility may have in production at once: the smaller of Capacity div 2 and the
// area's room for the facility's domain (land 9999, else the port or air capacity) plus the
// garrison's non-carrier units minus the area's count of that domain. May be 0 or negative.
int ProductSlotCount(const TInst& inst);

// Units of the garrison in production (State 3) that take a slot: every one but carried aircraft.
std::vector<TButai*> UnitsInProduction(const TInst& inst);

// The production start button's rule: the camp can pay the arms' money and industry and a slot is free.
bool CanStartProduction(const TCamp* camp, const ArmInfo& arms, const TInst& inst, int slotCount);

// Half the difference of a conversion's cost, truncated toward zero (may be negative: the start test
// uses it so); ConversionShown is what is shown and paid (never negative).
constexpr int32_t ConversionHalfDifference(int32_t own, int32_t target) {
  return static_cast<int32_t>((int64_t{target} - own) / 2);
}
constexpr int32_t ConversionShown(int32_t own, int32_t target) {
  const int32_t d = ConversionHalfDifference(own, target);
  return d < 0 ? 0 : d;
}

// The caption of a conversion target: "上位機体に改造" for the same arm type, else the label of the
// target's type; a type without a label gets its type name (blanks trimmed) + "に改造".
std::string ConversionCaption(int ownArmType, int targetArmType);

// The conversion targets offered for a unit: (slot k, arms row) of each slot that names a row the
// camp produces, in slot order.
struct TConversionChoice {
  int Slot = 0;
  int Arms = 0;
};
std::vector<TConversionChoice> ConversionChoices(const TButai& butai, const TCamp* camp);

// The conversion start button's rule: the camp can pay both half-differences (before the clamp) and
// the target is developed.
bool CanStartConversion(const TCamp* camp, const ArmInfo& own, const ArmInfo& target);

// The upgrades a facility offers: (position o, facility type row) of each filled upgrade slot whose
// name the loaded facility types hold (others are logged and not offered).
struct TUpgradeChoice {
  int Position = 0;
  int Type = 0;
};
std::vector<TUpgradeChoice> UpgradeChoices(const TInst& inst);

// A facility type's capacity as the upgrade dialog shows it: halved for a type with a domain mask.
int32_t ShownCapacity(const InstInfo& info);

// The evolution chart of arms row a: the first five successors in table order (rows whose
// prerequisite is a, not among a's conversion targets), the five conversion slots (row or -1) and the
// prerequisite row (-1 for none). Log lines "進 ", "改 ", "moto " name them as found.
struct TEvolutionChart {
  std::vector<int> Successors;
  std::array<int, 5> Conversions{-1, -1, -1, -1, -1};
  int Prerequisite = -1;
};
TEvolutionChart EvolutionChart(int a);

// The arrow picture of successor i: numbers 1, 2, 3, 2, 3.
std::string SuccessorArrow(int i);

// Scroll arithmetic shared by the lists: TopRow over 0 .. count - visible, the thumb between
// SliderTop and SliderBottom, to the nearest integer with halves to even.
struct TScrollState {
  int Visible = 9;
  int Count = 0;
  int TopRow = 0;
  int SliderTop = 0, SliderBottom = 0;
  int ThumbY = 0;
  bool Dragging = false;
  int LastY = 0;

  int Range() const { return Count - Visible; }
  // The thumb's place for TopRow.
  int ThumbFor(int topRow) const;
  // One row up or down when the list can move; true when it moved (the thumb follows).
  bool Up();
  bool Down();
  void Press(int y);
  // A pointer move while dragging; true when the thumb moved.
  bool Move(int y);
  // The release; true when the rows must be redrawn (a drag ended).
  bool Release();
};

int RoundHalfEven(double v);

}  // namespace arms_rules
