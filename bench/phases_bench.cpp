// One info phase and one move phase on the demo world after a few self-played turns (several
// hundred units), beside a plain loop over the same units and facilities in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frame/debug_log.h"
#include "frame/storage.h"
#include "tests/slg/self_play.h"

namespace fs = std::filesystem;

namespace {

// The demo world after eight self-played turns, in the build's game folder.
struct TPlayedWorld {
  fs::path Old;
  std::unique_ptr<TSLGWorld> World;
  std::unique_ptr<TSelfPlay> Play;

  TPlayedWorld() {
    Old = fs::current_path();
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "game";
    if (!fs::exists(game / "Text.nsr")) return;
    fs::current_path(game);
    OpenGameArchives();
    LoadedSaveSlot = 0;
    ResetGameState();
    World = std::make_unique<TSLGWorld>();
    World->StartGame();
    Play = std::make_unique<TSelfPlay>(*World, World->CampAt(3), 1939);
    for (int t = 0; t < 8; ++t) Play->Turn(60);
  }
  ~TPlayedWorld() {
    Play.reset();
    World.reset();
    CloseGameArchives();
    fs::current_path(Old);
  }
  bool Ok() const { return World != nullptr; }
  void Count(benchmark::State& state) const {
    state.counters["units"] = World->AllButai.Count();
    state.counters["facilities"] = World->AllInsts.Count();
  }
};

void BM_InfoPhaseDemo(benchmark::State& state) {
  TPlayedWorld w;
  if (!w.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  for (auto _ : state) {
    w.Play->StartOfTurn();
    benchmark::DoNotOptimize(w.Play->Report.Count());
  }
  w.Count(state);
}
BENCHMARK(BM_InfoPhaseDemo)->Unit(benchmark::kMicrosecond);

void BM_MovePhaseDemo(benchmark::State& state) {
  TPlayedWorld w;
  if (!w.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  for (auto _ : state) {
    state.PauseTiming();
    w.Play->Orders();
    state.ResumeTiming();
    MovePhase(*w.World);
    benchmark::DoNotOptimize(w.World->AllButai.Count());
  }
  w.Count(state);
}
BENCHMARK(BM_MovePhaseDemo)->Unit(benchmark::kMicrosecond);

// The reference: every unit's combat value and every facility's fields, once.
void BM_PlainLoopUnitsAndFacilities(benchmark::State& state) {
  TPlayedWorld w;
  if (!w.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  for (auto _ : state) {
    int64_t sum = 0;
    for (const TButai* b : w.World->AllButai) sum += b->Power() + b->Strength + b->State;
    for (const TInst* f : w.World->AllInsts) sum += f->HP() + f->Info.YieldMoney + f->Info.YieldIndustry + f->Info.BuildTurnsLeft;
    benchmark::DoNotOptimize(sum);
  }
  w.Count(state);
}
BENCHMARK(BM_PlainLoopUnitsAndFacilities)->Unit(benchmark::kMicrosecond);

}  // namespace
