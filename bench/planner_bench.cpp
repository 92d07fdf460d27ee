// The computer's planners on the demo world after twenty self-played turns: one production and one
// command pass for every computer camp beside a plain loop over the same areas, neighbours and
// units; and the cost fill from every area beside a breadth-first search over the same graph.
#include <benchmark/benchmark.h>

#include "frame/debug_log.h"
#include "frame/random.h"
#include "bench/demo_folder.h"
#include "frame/storage.h"
#include "slg/planner.h"
#include "story/story_globals.h"
#include "tests/slg/planner_fixture.h"

namespace {

struct TDemo {
  DemoFolder Folder;
  TSLGWorld World;
  TPlanner Planner{World};
  TSavedWorld Saved;
  int32_t NextId = 0;
  bool Start() {
    if (!Folder.Ok()) return false;
    LoadedSaveSlot = 0;
    ScriptStateBlock.NextButaiId = 0;
    World.StartGame();
    RandSeed(2026);
    for (int t = 0; t < 20; ++t) SelfPlayTurn(World, Planner);
    Saved.Take(World);
    NextId = ScriptStateBlock.NextButaiId;
    return true;
  }
  void Restore() {
    Saved.Restore(World);
    ScriptStateBlock.NextButaiId = NextId;
  }
};

void BM_PlanOneTurnAllCamps(benchmark::State& state) {
  TDemo demo;
  if (!demo.Start()) return state.SkipWithError("no demo data: build the demo_data target");
  for (auto _ : state) {
    state.PauseTiming();
    demo.Restore();
    state.ResumeTiming();
    demo.Planner.AiProduction();
    demo.Planner.AiCommand();
  }
  state.counters["units"] = demo.World.AllButai.Count();
  state.counters["areas"] = AreaCount;
}
BENCHMARK(BM_PlanOneTurnAllCamps)->Unit(benchmark::kMicrosecond);

// The reference: every area's neighbours by index and every unit in their facilities, summed twice
// (the two evaluations of a turn), and every unit once per camp (the camp sums).
void BM_PlainLoopSameLookups(benchmark::State& state) {
  TDemo demo;
  if (!demo.Start()) return state.SkipWithError("no demo data: build the demo_data target");
  int nb[MaxAreas][MaxNeighbours];
  for (int a = 0; a < AreaCount; ++a) {
    for (int k = 0; k < MaxNeighbours; ++k) nb[a][k] = AreaIndexByName(AreaInfoTable[a].Neighbours[k].View());
  }
  for (auto _ : state) {
    state.PauseTiming();
    demo.Restore();
    state.ResumeTiming();
    int64_t sum = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (int a = 0; a < AreaCount; ++a) {
        for (int k = 0; k < AreaInfoTable[a].ConnectCount; ++k) {
          const TArea* n = demo.World.AreaAt(nb[a][k]);
          if (!n) continue;
          for (int s = 0; s < 5; ++s) {
            if (!n->Slots[s]) continue;
            for (const TButai* b : n->Slots[s]->Butai) sum += b->Strength * b->Arms->Attack[1];
          }
        }
      }
    }
    for (int c = 0; c < CampCount; ++c) {
      for (const TButai* b : demo.World.AllButai) sum += b->Camp == demo.World.CampAt(c) ? b->Strength : 0;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainLoopSameLookups)->Unit(benchmark::kMicrosecond);

void BM_CostFillFromEveryArea(benchmark::State& state) {
  TDemo demo;
  if (!demo.Start()) return state.SkipWithError("no demo data: build the demo_data target");
  demo.Planner.Resolve();
  for (auto _ : state) {
    for (int a = 0; a < AreaCount; ++a) {
      demo.Planner.ComputeCosts(demo.World.AreaAt(a)->Owner, a);
      benchmark::DoNotOptimize(demo.Planner.AreaCostTable);
    }
  }
}
BENCHMARK(BM_CostFillFromEveryArea)->Unit(benchmark::kMicrosecond);

void BM_BreadthFirstFromEveryArea(benchmark::State& state) {
  TDemo demo;
  if (!demo.Start()) return state.SkipWithError("no demo data: build the demo_data target");
  demo.Planner.Resolve();
  for (auto _ : state) {
    for (int a = 0; a < AreaCount; ++a) {
      int32_t dist[MaxAreas];
      std::fill(std::begin(dist), std::end(dist), 9999);
      int queue[MaxAreas];
      int head = 0, tail = 0;
      dist[a] = 0;
      queue[tail++] = a;
      while (head < tail) {
        const int x = queue[head++];
        for (int k = 0; k < AreaInfoTable[x].ConnectCount; ++k) {
          const int y = demo.Planner.Neighbour(x, k);
          if (y >= 0 && dist[y] == 9999) {
            dist[y] = dist[x] + 1;
            queue[tail++] = y;
          }
        }
      }
      benchmark::DoNotOptimize(dist);
    }
  }
}
BENCHMARK(BM_BreadthFirstFromEveryArea)->Unit(benchmark::kMicrosecond);

}  // namespace
