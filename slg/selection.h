#pragma once
// The side panel's rules without the screen: the card selection's sums, when a map order is
// accepted, select-all, the list order and paging, which tool buttons a facility, area or unit
// allows, and the panels' texts. The strategy mode draws and routes input over these.
#include <cstdint>
#include <string>
#include <string_view>

#include "slg/world.h"

// The card selection of the side panel (the move test and the reach overlay read them).
extern int32_t SelectionMinMove;     // smallest movement of the selected units; 9999 when none counted
extern int32_t SelectionDomainMask;  // 1 land, 2 sea, 4 air, 8 a carrier carrying aircraft with strength
extern int32_t SelectedButaiCount;

// The unit's domain bit (1 shl domain); 0 without arms or for a domain outside 0..2.
int32_t DomainBit(const TButai& b);

struct TSelectionSums {
  int32_t MinMove = 9999;
  int32_t DomainMask = 0;
  int32_t Money = 0, Industry = 0;  // repair costs
  int32_t Count = 0;
  bool CanMove = true;  // no selected unit converting or in production
};
// The sums over the flagged (InBattle) units of the list. carrierBonus adds 8 for a selected carrier
// whose carried unit has strength (the card click counts it, select-all does not).
TSelectionSums SumSelection(const TButaiList& list, bool carrierBonus);

// The room tests of a map order from from to to for the selection's mask, given that the move test
// and the selection's readiness hold; to is recounted by the caller.
bool OrderAccepted(const TArea& from, const TArea& to, int32_t mask, const TCamp* player);

// The units select-all acts on: the player's, without carried aircraft (arm type 13).
bool SelectAllCounts(const TButai& b, const TCamp* player);
// Select-all: when every such unit is flagged, all lose the flag, otherwise all get it; true when
// they were flagged.
bool ToggleSelectAll(TButaiList& list, const TCamp* player);
int32_t FlaggedCount(const TButaiList& list);

// The panel's order: the player's units by state, arm type and creation; then allied units, then the
// others, each by camp, arm type and creation. A unit without a camp sorts as camp 0; values out of
// the tables' range are clamped so that the key never overflows.
int32_t ButaiSortKey(const TButai& b, const TCamp* player);
// Gives every unit its key (in Initiative) and sorts the list ascending.
void SortButaiList(TButaiList& list, const TCamp* player);

// The cards' first position after a page up / down (steps of 15; down stops at the page of the last
// position).
int ListPageUp(int top);
int ListPageDown(int top, int count);
// A unit that gets a card: not a carried aircraft, not in production.
bool HasCard(const TButai& b);

// DamageNames index of a ship at strength of maxStrength: 4 (blank) from 91% up, 3 from 61%, 2 from
// 31%, 1 below; clamped to 0..4, and maxStrength 0 counts as 0%.
int ShipDamageIndex(int32_t strength, int32_t maxStrength);
std::string_view ShipDamageWord(int32_t strength, int32_t maxStrength);

// The facility tool buttons allowed for facility f of area a.
enum class TSecondTool { None, Produce, Develop };
struct TInstTools {
  bool Build = false;
  TSecondTool Second = TSecondTool::None;
};
TInstTools InstToolsAllowed(const TArea& a, const TInst& f, const TCamp* player, int32_t phase);
// The supply button: Prepare phase, the area's owner allied with the player, the owner can pay the
// costs of the last card selection, no hostile unit in the area.
bool SupplyAllowed(const TArea& a, const TCamp* player, int32_t phase, int32_t money, int32_t industry);
// The convert button for unit b.
bool ConvertAllowed(const TButai& b, const TCamp* player, int32_t phase, int32_t selectedCount);

// The header panel's texts.
std::string ControlRateText(int32_t percent);
std::string UnitCountsLine(const TArea& a);
// The facility line of the header panel; turnsLine receives "残<n>ターン" while a construction runs.
std::string InstLineText(const TInst& f, std::string& turnsLine);

// A part of a picture name that comes from data: no path separators, no "..", no drive colon, only
// outside double-byte characters; empty is refused.
bool DataNamePartOk(std::string_view part);
