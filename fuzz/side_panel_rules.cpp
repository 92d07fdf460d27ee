// Arbitrary save values under the side panel's rules: the bytes become a unit's record fields, a
// facility copy's run-time fields and a picture name part in a small world, which then goes
// through the list order, the damage words, the facility line, the tool-button tests and the name
// rule. Never a crash, an out-of-range read or an overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_reader.h"
#include "slg/selection.h"
#include "tests/slg/command_world.h"

namespace {

// The world is built in code.
TSLGWorld& World() {
  static TSLGWorld* w = [] {
    auto* world = new TSLGWorld;
    command_world::BuildCommandWorld(*world);
    command_world::Unit(*world, command_world::Berlin, command_world::Inf, command_world::Germany);
    command_world::Unit(*world, command_world::Berlin, command_world::Destroyer, command_world::Britain);
    return world;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSLGWorld& w = World();
  TCamp* germany = w.CampAt(command_world::Germany);
  TArea* area = w.AreaAt(command_world::Berlin);
  TInst* city = area->Slots[0];
  const InstInfo savedInst = city->Info;
  TButai* unit = city->Butai.Count() ? city->Butai[0] : nullptr;
  if (!unit) return 0;
  const TButaiRecord savedUnit = unit->Record();
  const int32_t savedList = unit->ListIndex;
  const int savedCold = ScriptStateBlock.ColdWave;

  TFuzzReader r{data, size};
  unit->Strength = r.Int();
  unit->MaxStrength = r.Int();
  unit->State = r.Int();
  unit->ListIndex = r.Int();
  unit->SavedArms = r.Int();
  city->Info.BuildType = r.Int();
  city->Info.Activity = r.Int();
  city->Info.BuildTurnsLeft = r.Int();
  city->Info.Capacity = r.Int();
  city->Info.HP = r.Int();
  ScriptStateBlock.ColdWave = r.Int();
  const int32_t phase = r.Int();
  const std::string part(reinterpret_cast<const char*>(r.data), r.size);

  SortButaiList(city->Butai, germany);
  (void)ButaiSortKey(*unit, nullptr);
  (void)ShipDamageWord(unit->Strength, unit->MaxStrength);
  std::string turns;
  (void)InstLineText(*city, turns);
  (void)InstToolsAllowed(*area, *city, germany, phase);
  (void)ConvertAllowed(*unit, germany, phase, unit->State);
  (void)SupplyAllowed(*area, germany, phase, unit->Strength, unit->MaxStrength);
  (void)SumSelection(city->Butai, true);
  area->Recount();
  (void)UnitCountsLine(*area);
  (void)ControlRateText(area->ControlPercent());
  (void)DataNamePartOk(part);

  city->Info = savedInst;
  unit->Record() = savedUnit;
  unit->ListIndex = savedList;
  ScriptStateBlock.ColdWave = savedCold;
  return 0;
}
