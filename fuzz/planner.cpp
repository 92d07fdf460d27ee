// Arbitrary text as the master data of a small world (the first byte picks the file the rest
// replaces, or from 5 on the rest is cut at form feeds into all five), then three turns of both
// planners for every camp with the moves carried out. A world that starts must plan without a
// crash, a sanitizer report or a leak, whatever its neighbour lists, owners and rows say.
#include "frame/debug_log.h"
#include "fuzz/master_files.h"
#include "tests/slg/planner_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DebugMode = 0;
  const std::map<std::string, std::string> files = FuzzMasterFiles(data, size);
  const TTextSource source = FuzzSource(files);
  LoadedSaveSlot = 0;
  ScriptStateBlock.NextButaiId = 0;
  ScriptStateBlock.ColdWave = 0;
  TSLGWorld world;
  try {
    world.StartGame(source);
  } catch (const EMasterDataError&) {
    return 0;
  }
  TPlanner planner(world);
  planner.PlayerCamp = world.CampAt(data[0] >> 4);
  RandSeed(data[0]);
  for (int turn = 0; turn < 3; ++turn) SelfPlayTurn(world, planner);
  world.FreeWorld();
  return 0;
}
