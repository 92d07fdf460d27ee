/*
 * Moves an area to a new camp and ends the work begun there under the old one. Facilities and
 * their units come first, then developments at the area, and the owner changes last.
 */
#include "slg/hand_over.h"

#include <vector>

#include "frame/debug_log.h"
#include "slg/world.h"

namespace {

constexpr int32_t DevelopingActivity = 0x10000;
constexpr int32_t StateConverting = 1, StateIdle = 0, StateInProduction = 3, DevStateDeveloping = 2;

void HandOverUnits(TSLGWorld& world, TInst& inst, const TCamp* oldOwner) {
  // Disbanding a carrier also ends its carried unit: walk ids, and find each unit again.
  std::vector<int32_t> ids;
  for (const TButai* b : inst.Butai) ids.push_back(b->Id);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    TButai* b = world.ButaiById(*it);
    // A unit that ended or moved while earlier ids were handled is passed over.
    if (!b || b->Inst != &inst) continue;
    DebugLog("エリア引渡しにより所属変更");
    b->ReturnArea = -1;
    // Units of other camps lose only their return area; their work goes on.
    if (b->Camp != oldOwner) continue;
    if (b->State == StateConverting) {
      b->State = StateIdle;
    } else if (b->State == StateInProduction) {
      b->Disband();
    }
  }
}

}  // namespace

void HandOverArea(TSLGWorld& world, TCamp* newCamp, TArea* area) {
  if (!newCamp || !area) return;
  const TCamp* oldOwner = area->Owner;
  for (int k = 0; k < 5; ++k) {
    TInst* inst = area->UsedSlot(k);
    if (!inst) continue;
    inst->Info.OwnerName.Set(newCamp->Name());
    HandOverUnits(world, *inst, oldOwner);
    inst->BuildTurns() = 0;
  }
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    ArmInfo& row = ArmInfoTable[i];
    if (row.DevArea != area->Number || row.DevState != DevStateDeveloping) continue;
    row.DevState = 0;
    // The cancelled development no longer occupies its facility.
    if (row.DevSlot >= 0 && row.DevSlot < 5) {
      // Activity holds the base plus the row index, so it is cleared only if it still names this
      // row, not other work.
      if (TInst* site = area->Slots[row.DevSlot]; site && site->Activity() == DevelopingActivity + i) site->Activity() = 0;
    }
  }
  area->SetOwner(newCamp);
  area->Info->DefenceBonus = 0;
}
