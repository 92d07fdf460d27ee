// The strategy world: starting the demo world (LoadMasterData, BuildWorld, RelinkButai from the
// build's game/Text.nsr) beside reading the five files' bytes from the same archive, and one combat
// value sweep over every area beside a plain loop summing the same fields.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "frame/debug_log.h"
#include "bench/demo_folder.h"
#include "frame/storage.h"
#include "slg/world.h"
#include "story/story_globals.h"


namespace {

const char* const Files[5] = {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"};

// The world object is created once and restarted on each pass, so from the second pass on the
// timed StartGame works on a world that is already filled. The counters are read after the loop
// and describe the last start. Without demo data the benchmark reports an error and returns before
// any timing.
void BM_StartDemoWorld(benchmark::State& state) {
  DemoFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  TSLGWorld world;
  for (auto _ : state) {
    // Reset both globals before each start, so that a value left by one pass cannot change what
    // the next one does.
    LoadedSaveSlot = 0;
    ScriptStateBlock.NextButaiId = 0;
    world.StartGame();
    benchmark::DoNotOptimize(world.AllButai.Count());
  }
  state.counters["units"] = world.AllButai.Count();
  state.counters["facilities"] = world.AllInsts.Count();
}
BENCHMARK(BM_StartDemoWorld)->Unit(benchmark::kMicrosecond);

void BM_ReadFiveFilesBytes(benchmark::State& state) {
  DemoFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  for (auto _ : state) {
    int64_t bytes = 0;
    for (const char* name : Files) {
      TextArchive.LoadEntry(name);
      bytes += TextArchive.Size();
      benchmark::DoNotOptimize(TextArchive.Memory());
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadFiveFilesBytes)->Unit(benchmark::kMicrosecond);

// StartGame runs once, ahead of the timed loop, so only the sweep is measured.
void BM_PowerSweep(benchmark::State& state) {
  DemoFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  TSLGWorld world;
  world.StartGame();
  for (auto _ : state) {
    int64_t sum = 0;
    for (int a = 0; a < AreaCount; ++a) {
      const TArea* area = world.AreaAt(a);
      sum += area->GarrisonPower(area->Owner->Number);
      for (int k = 0; k < 5; ++k) {
        for (const TButai* b : area->Slots[k]->Butai) sum += b->Power();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PowerSweep)->Unit(benchmark::kMicrosecond);

// The same units and fields, summed with no rule: the floor of the sweep.
void BM_PowerFieldsPlainLoop(benchmark::State& state) {
  DemoFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  TSLGWorld world;
  world.StartGame();
  for (auto _ : state) {
    int64_t sum = 0;
    for (int a = 0; a < AreaCount; ++a) {
      const TArea* area = world.AreaAt(a);
      // Pass 0 reads slot 0 alone and pass 1 reads slots 0 to 4, so slot 0's units are summed
      // twice. This mirrors the sweep above, which makes one garrison call and one walk over five
      // slots for each area.
      for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < (pass == 0 ? 1 : 5); ++k) {
          for (const TButai* b : area->Slots[k]->Butai) {
            const ArmInfo& i = *b->Arms;
            // The | 1 makes the divisor odd and so never zero: a MaxStrength of 0 divides by 1,
            // and 100 divides by 101. With fields adding up to 100 and a Strength of 50, the unit
            // gives 5000 / 101 = 49.
            sum += (i.Attack[0] + i.Attack[1] + i.Attack[3] + i.Attack[4] + i.Defence) * b->Strength / (b->MaxStrength | 1);
          }
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PowerFieldsPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
