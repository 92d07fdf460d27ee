#pragma once
// What the player may do while choosing the units (and, when attacking a land area, the facility)
// for one battle: the candidates by domain, the six line-up slots with the selected one, the tabs,
// the facility picker, when OK may be pressed and the scroll position of the candidate grid. No
// screen: the unit-selection dialog draws this state and routes its clicks here.
#include <array>
#include <cstdint>

#include "slg/combat_info.h"

class TButaiSelection {
 public:
  // Start: Side from ByComputer (1 the player defends), the domain shown, the candidates.
  TButaiSelection(TCombatInfo& info, const TCamp* player);
  TButaiSelection(const TButaiSelection&) = delete;
  TButaiSelection& operator=(const TButaiSelection&) = delete;

  static constexpr int GridCells = 18;
  enum TInstLook { ilNone, ilVacant, ilBroken, ilDisabled, ilEnabled };

  TCombatInfo& Info;
  const TCamp* Player;
  int Side = 0;  // 0 the player attacks (AttackerLineup), 1 defends (DefenderLineup)
  std::array<TButaiList, 3> Candidates;  // 0 land, 1 sea, 2 air
  int ScrollOffset[3] = {};
  int CurrentSlot = 0;
  int Domain = 0;
  int TargetInstIndex = -1;

  TArea* Area() const { return Info.BattleArea(); }
  TButai** Lineup() { return Side == 0 ? Info.AttackerLineup : Info.DefenderLineup; }
  TButai* const* Lineup() const { return Side == 0 ? Info.AttackerLineup : Info.DefenderLineup; }
  // The area's owner is allied with the defender.
  bool OwnerAllied() const;
  // The player attacks a land area held by an ally of the defender: the facility is picked.
  bool PickerLayout() const;
  // The defended facility can send ships out (its port flag).
  bool DefendedInstHasPort() const;
  // No list the player can reach holds a unit (an embarked unit lists at sea, for one).
  bool NothingToPlace() const;
  int FilledSlots() const;

  // Tab t shows domain 2 - t.
  bool TabEnabled(int t) const;
  bool TabDarkened(int t) const;
  // The Z offset over the panel of tab `tab` while tab `top` is in front (1, 3 or 5).
  static int TabZ(int top, int tab);
  // How the picker draws area slot k.
  TInstLook InstLook(int k) const;

  // The units the grid shows in cells 0-17 (nullptr: an empty cell).
  std::array<TButai*, GridCells> Grid() const;

  // Clicks. Each answers whether the line-up changed (TagClick: whether the unit was placed).
  bool TagClick(TButai* unit);
  bool SlotClick(int k);
  bool SlotRightClick(int k);
  void TabClick(int t);
  bool InstClick(int k);
  // Whether OK may be pressed now; in the picker case it also writes the target facility into
  // DefInst.
  bool UpdateOK();
  // What OK writes (the defence domain when the player defends).
  void Confirm();

  // Scrolling the list of Domain: count and rows (three units a row, rounded up).
  int Count() const { return Candidates[static_cast<size_t>(Domain)].Count(); }
  int Rows() const { return (Count() + 2) / 3; }
  bool ScrollUp();
  bool ScrollDown();
  // The thumb after a button step, between top and bottom.
  int ThumbAfterStep(int top, int bottom) const;
  bool CanDrag() const { return Count() > GridCells; }
  // The offset for a dragged thumb at y (clamped into [top, bottom]); the clamped y.
  int DragTo(int y, int top, int bottom);
  // Where the thumb snaps when the drag ends.
  int ThumbAfterDrag(int top, int bottom) const;

 private:
  void BuildCandidates();
  void AddCandidate(TButai* b);
  void Unplace(int k);
  int& Offset() { return ScrollOffset[Domain]; }
};
