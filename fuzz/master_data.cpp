// Arbitrary text as the master data: the first byte picks which of the five CSV files the rest
// replaces in a small sound world (or, from 5 on, the rest is cut at form feeds into all five files),
// then the game starts on it and plays with the world it built. The outcome is a clear
// EMasterDataError or a world whose links hold; never a crash, a sanitizer report or a leak.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "frame/debug_log.h"
#include "fuzz/master_files.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Exercise(TSLGWorld& world) {
  for (const TButai* b : world.AllButai) {
    if (b->Inst) Check(b->Inst->Butai.IndexOf(b) >= 0);
    if (b->Carrier) Check(b->Carrier->Carried == b);
  }
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = world.AreaAt(a);
    Check(area != nullptr);
    area->Recount();
    area->ControlPercent();
    area->StrongestCamp();
    area->CanBeTaken();
    for (int c = 0; c < CampCount; ++c) {
      area->GarrisonPower(c);
      area->HostilePower(world.CampAt(c));
      area->Blocked(world.CampAt(c));
    }
    for (TInst* f : area->Slots) {
      if (f) f->BuildTick();
    }
  }
  // Orders and moves towards every area, then the save and load path.
  const std::vector<int32_t> ids = world.SnapshotIds();
  int target = 0;
  for (int32_t id : ids) {
    TButai* b = world.ButaiById(id);
    if (!b || !b->Area || AreaCount == 0) continue;
    b->OrderMove(target % AreaCount, target % 5);
    b->ExecuteMove();
    ++target;
  }
  TSavedWorld saved;
  saved.Take(world);
  saved.Restore(world);
  for (const TButai* b : world.AllButai) {
    if (b->Inst) Check(b->Inst->Butai.IndexOf(b) >= 0);
  }
  for (int32_t id : world.SnapshotIds()) {
    TButai* b = world.ButaiById(id);
    if (b && (id & 1)) b->Disband();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DebugMode = 0;
  const std::map<std::string, std::string> files = FuzzMasterFiles(data, size);
  const TTextSource source = FuzzSource(files);
  LoadedSaveSlot = 0;
  ScriptStateBlock.NextButaiId = 0;
  ScriptStateBlock.ColdWave = data[0] & 0x40 ? 1 : 0;
  TSLGWorld world;
  try {
    world.StartGame(source);
  } catch (const EMasterDataError& e) {
    Check(e.what()[0] != '\0');
    Check(world.AllButai.Empty() && world.AllInsts.Count() == 0);
    return 0;
  }
  Exercise(world);
  world.FreeWorld();
  return 0;
}
