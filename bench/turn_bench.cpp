// One whole computer turn on the demo world after fifty "-auto" turns (camp 0 the idle player, every
// other camp the computer's): the turn's start, the info phase, both planners, the faction phase with
// its silent battles and the move phase, as the strategy mode's phase driver calls them, with no
// drawing; beside copying the world's save image (the save file's bytes) and building it from the
// world, in the same run. Needs the demo data (build/game); skipped without it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/demo_folder.h"
#include "dialogs/battle_rules.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/random.h"
#include "frame/string_list.h"
#include "slg/battle_queue.h"
#include "slg/info_phase.h"
#include "slg/move_phase.h"
#include "slg/planner.h"
#include "slg/save_file.h"
#include "slg/slg_results.h"
#include "story/story_globals.h"
#include "tests/slg/world_fixture.h"

namespace {

// The faction phase's host with Caps Lock on and no player in the war: every battle is silent and
// fought to the end at once, every box and story scene hands back at once, and the next step runs
// as the strategy mode's result dispatch and message loop would run it.
class TSilentHost : public TBattleQueueHost {
 public:
  TCamp* Player = nullptr;
  int32_t Step = 0;
  int Battles = 0;
  int Stalls = 0;  // faction phases that stopped with nothing to do before their end

  TCamp* PlayerCamp() const override { return Player; }
  void PostBattleStep() override { posted_ = true; }
  void EndFaction() override { ended_ = true; }
  void ResumeStory(int cue) override {
    ScriptVars[svCue] = cue;
    cue_ = cue;
  }
  void OpenAnnouncement(const std::vector<std::string>&, int) override { posted_ = true; }
  void OpenUnitSelection(TCombatInfo&) override {
    Step = bsCombat;
    posted_ = true;
  }
  void OpenCombat(TCombatInfo& info, bool) override { combat_ = &info; }
  int ChooseTargetSlot(const TCamp*, const TArea& area) override {
    for (int k = 0; k < 5; ++k) {
      const TInst* f = area.Slots[k];
      if (f && f->Used() && f->TypeName() != "空き地" && f->HP() > 0) return k;
    }
    return 0;
  }

  void Run(TBattleQueue& queue) {
    ended_ = false;
    queue.FactionPhase();
    while (!ended_) {
      if (cue_ == cueBattleStart || cue_ == cueBattleEnd) {
        Step = cue_ == cueBattleStart ? bsDecide : bsCleanup;
        ScriptVars[svCue] = cueFaction;
        posted_ = true;
      }
      cue_ = -1;
      if (combat_) {
        TBattleRules rules(*combat_, random_);
        rules.MakeActionOrder();
        while (rules.NextAction()) {
        }
        combat_ = nullptr;
        ++Battles;
        Step = bsSkip;
        posted_ = true;
      }
      if (!posted_) {
        ++Stalls;
        break;
      }
      posted_ = false;
      queue.ProcessBattleQueue();
    }
  }

 private:
  bool posted_ = false, ended_ = false;
  int cue_ = -1;
  TCombatInfo* combat_ = nullptr;
  TBattleRandom random_;
};

// Caps Lock on: the planners show no progress.
class TQuietView : public TPlannerView {
 public:
  bool CapsLockOn() const override { return true; }
};

// Everything a turn reads and writes: the tables, the facilities, the units, the script variables and
// the script state (the next unit id, the cold wave).
struct TTurnSnapshot {
  TSavedWorld Tables;
  std::vector<int32_t> Vars;
  TScriptStateBlock State{};
  void Take(const TSLGWorld& world) {
    Tables = TSavedWorld{};
    Tables.Take(world);
    Vars.assign(ScriptVars, ScriptVars + ScriptVarCount);
    State = ScriptStateBlock;
  }
  bool Restore(TSLGWorld& world) const {
    std::memcpy(ScriptVars, Vars.data(), sizeof ScriptVars);
    ScriptStateBlock = State;
    return Tables.Restore(world);
  }
};

struct TDemoGame {
  DemoFolder Folder;
  DebugCapture Quiet;
  TSLGWorld World;
  TCamp* Player = nullptr;
  TSilentHost Host;
  std::unique_ptr<TBattleQueue> Queue;
  TTurnSnapshot AtFifty;
  bool Ok = false;

  TDemoGame() {
    if (!Folder.Ok()) return;
    LoadedSaveSlot = 0;
    ResetGameState();
    World.StartGame();
    AutoMode = 1;  // "-auto": camp 0 is the player, and owning no area does not end its game
    Player = World.CampAt(0);
    Host.Player = Player;
    Queue = std::make_unique<TBattleQueue>(World, Host, Host.Step);
    RandSeed(2026);
    for (int t = 0; t < 50; ++t) {
      Turn();
      if (ScriptVars[svEndReason] != 0) return;
    }
    AtFifty.Take(World);
    Ok = Host.Stalls == 0;
  }

  // One turn, phase by phase, as TSLGMode::PhaseDriver makes it.
  void Turn() {
    // 1: the turn's start.
    ScriptVars[svLiveCamps] = LiveCampCount();
    ScriptVars[svCue] = cueTurnStart;
    ScriptVars[svTurn] = ScriptVars[svTurn] + 1;
    ResetUnitsForTurn(World);
    CopyAllianceMasks();
    // 21: income, construction, production, development, the cold wave.
    TStringList report, news;
    InfoPhase(World, Player, report, news);
    // 22 and 24: the computer camps' production and orders.
    TQuietView view;
    {
      TPlanner planner(World, &view);
      planner.PlayerCamp = Player;
      planner.AiProduction();
    }
    RecordStartAreas(World);
    {
      TPlanner planner(World, &view);
      planner.PlayerCamp = Player;
      planner.AiCommand();
    }
    // 5: the faction phase and its battles.
    Host.Run(*Queue);
    // 7: the moves, the end of the game, the capitals that fell.
    MovePhase(World);
    CheckGameEnd(World, Player);
    TStringList fallen;
    SurrenderFallenCapitals(World, fallen);
    Quiet.Clear();
  }

  std::vector<uint8_t> SaveImage() const {
    std::tm at{};
    at.tm_year = 126;
    at.tm_mday = 1;
    return BuildSaveImage(World, at);
  }
};

// FNV-1a of the save image: the same seed must give the same game.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (const uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char s[20];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

void BM_WholeComputerTurn(benchmark::State& state) {
  TDemoGame game;
  if (!game.Ok) return state.SkipWithError("no demo data (build the demo_data target), the game ended before turn 50, or a faction phase stalled");
  const std::string atFifty = Hex(Digest(game.SaveImage()));
  int battles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!game.AtFifty.Restore(game.World)) return state.SkipWithError("the fifty-turn world did not restore");
    RandSeed(51);
    game.Host.Battles = 0;
    state.ResumeTiming();
    game.Turn();
    battles = game.Host.Battles;
  }
  if (game.Host.Stalls) return state.SkipWithError("a faction phase stalled");
  state.counters["units"] = game.World.AllButai.Count();
  state.counters["battles"] = battles;
  // The world after turn 50 and after the measured turn 51, for comparing builds.
  state.SetLabel("turn50 " + atFifty + " turn51 " + Hex(Digest(game.SaveImage())));
}
BENCHMARK(BM_WholeComputerTurn)->Unit(benchmark::kMillisecond);

// The reference: one copy of the world's save image (the bytes a save of this world writes).
void BM_CopySaveImage(benchmark::State& state) {
  TDemoGame game;
  if (!game.Ok) return state.SkipWithError("no demo data (build the demo_data target), or the game ended before turn 50");
  const std::vector<uint8_t> image = game.SaveImage();
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_CopySaveImage)->Unit(benchmark::kMillisecond);

// The save image built from the world: the tables and every facility and unit record.
void BM_BuildSaveImage(benchmark::State& state) {
  TDemoGame game;
  if (!game.Ok) return state.SkipWithError("no demo data (build the demo_data target), or the game ended before turn 50");
  for (auto _ : state) benchmark::DoNotOptimize(game.SaveImage());
}
BENCHMARK(BM_BuildSaveImage)->Unit(benchmark::kMillisecond);

}  // namespace
