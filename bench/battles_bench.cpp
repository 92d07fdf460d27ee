// Battles: one silent battle of six against six resolved to the end beside a plain loop over the
// same units (three rounds, every unit against every enemy), and one faction phase on the demo world
// with thirty move orders (the queue built, reviewed, recorded and sorted; its first step run).
#include <benchmark/benchmark.h>

#include "bench/demo_folder.h"
#include "dialogs/battle_rules.h"
#include "frame/debug_log.h"
#include "frame/random.h"
#include "frame/storage.h"
#include "slg/battle_queue.h"
#include "story/story_globals.h"

namespace {

// Each benchmark builds its own game world, so nothing done to the units in one reaches another.
// DemoWorld opens the data folder and starts a game, and TSixAgainstSix picks units out of that
// world and remembers their strengths, so that a battle can be rewound before each iteration. Ok()
// has to be asked first at both levels, since without data no game is started and without a full
// line-up the battle has empty slots. The battle and the plain loop reseed the random generator in
// each iteration, while the faction phase restarts the game outside the timed part.
class DemoWorld {
 public:
  DemoWorld() {
    if (folder_.Ok()) Start();
  }
  // Also called again between iterations. The two globals live outside the world, so a new
  // TSLGWorld alone would not reset them.
  void Start() {
    LoadedSaveSlot = 0;
    ScriptStateBlock.NextButaiId = 0;
    world.StartGame();
  }
  bool Ok() const { return folder_.Ok(); }

 private:
  // Declared ahead of world, so the folder is entered before the world is constructed and left
  // only after it is destroyed.
  DemoFolder folder_;

 public:
  TSLGWorld world;
};

// Twelve land units of the world in a battle order over the first land area's slot-0 facility.
struct TSixAgainstSix {
  TCombatInfo info;
  std::vector<TButai*> units;
  std::vector<int> strength;
  explicit TSixAgainstSix(TSLGWorld& world) {
    // Takes the first twelve that qualify, in list order. Area and Arms are tested before
    // Arms->Domain is read, as either may be null.
    for (TButai* b : world.AllButai) {
      if (b->Area && b->Arms && b->Arms->Domain == DomainLand && b->Strength > 0 && units.size() < 12) units.push_back(b);
    }
    // DefInst is also the stop flag: the search ends at the first land area whose slot 0 is
    // filled.
    for (int a = 0; a < AreaCount && !info.DefInst; ++a) {
      TArea* area = world.AreaAt(a);
      if (area && area->IsLand() && area->Slots[0]) info.DefInst = area->Slots[0];
    }
    // List order alone decides the side, not the unit's camp: units 0 to 5 attack, 6 to 11 defend,
    // so unit 8 lands in defender slot 2. strength[i] belongs to units[i], which Reset relies on.
    for (size_t i = 0; i < units.size(); ++i) {
      (i < 6 ? info.AttackerLineup : info.DefenderLineup)[i % 6] = units[i];
      strength.push_back(units[i]->Strength);
    }
    if (info.DefInst) info.Defender = info.DefInst->Area->Owner;
  }
  bool Ok() const { return units.size() == 12 && info.DefInst; }
  // Needs Ok(), because DefInst is used without a test. The facility goes back to its maximum, not
  // to the value it had at the start.
  void Reset() {
    for (size_t i = 0; i < units.size(); ++i) units[i]->Strength = strength[i];
    info.DefInst->HP() = info.DefInst->MaxHP();
  }
};

void BM_SilentBattle6v6(benchmark::State& state) {
  DemoWorld demo;
  if (!demo.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  TSixAgainstSix battle(demo.world);
  if (!battle.Ok()) return state.SkipWithError("the demo world has no twelve land units");
  DebugCapture quiet;
  TBattleRandom random;
  int64_t shots = 0;
  for (auto _ : state) {
    battle.Reset();
    // The same seed and the same starting strengths give each iteration the same battle, so the
    // times can be averaged.
    RandSeed(1);
    // Built inside the timed loop, so the set-up of the rules and the action order count towards
    // the battle's time.
    TBattleRules rules(battle.info, random);
    rules.MakeActionOrder();
    while (rules.NextAction()) ++shots;
    quiet.Clear();
    benchmark::DoNotOptimize(battle.units[0]->Strength);
  }
  // The total is divided by the iterations, which gives the shots of one battle.
  state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SilentBattle6v6)->Unit(benchmark::kMicrosecond);

// The same twelve units: three rounds of every unit against every enemy with one draw each.
void BM_BattlePlainLoop(benchmark::State& state) {
  DemoWorld demo;
  if (!demo.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  TSixAgainstSix battle(demo.world);
  if (!battle.Ok()) return state.SkipWithError("the demo world has no twelve land units");
  for (auto _ : state) {
    // No Reset is needed here, since the loop only reads the units. One pass makes 3 * 6 * 6 = 108
    // draws.
    RandSeed(1);
    int64_t sum = 0;
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < 6; ++k) {
        for (int e = 0; e < 6; ++e) {
          const TButai* a = battle.info.AttackerLineup[k];
          const TButai* d = battle.info.DefenderLineup[e];
          // With an attack of 40 and a draw of 25 this is 40 * 75 / 100 = 30, then times the
          // strength, less the defence.
          sum += (a->Arms->Attack[1] * (Random(50) + 50)) / 100 * a->Strength - d->Arms->Defence;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BattlePlainLoop)->Unit(benchmark::kMicrosecond);

// Lets the queue run without screens: there is no player camp, requests to open something do
// nothing, and the target slot is 0.
class TQuietHost : public TBattleQueueHost {
 public:
  TCamp* PlayerCamp() const override { return nullptr; }
  void PostBattleStep() override {}
  void EndFaction() override {}
  void ResumeStory(int) override {}
  void OpenAnnouncement(const std::vector<std::string>&, int) override {}
  void OpenUnitSelection(TCombatInfo&) override {}
  void OpenCombat(TCombatInfo&, bool) override {}
  int ChooseTargetSlot(const TCamp*, const TArea&) override { return 0; }
};

void BM_FactionPhase30Orders(benchmark::State& state) {
  DemoWorld demo;
  if (!demo.Ok()) return state.SkipWithError("no demo data: build the demo_data target");
  DebugCapture quiet;
  TQuietHost host;
  int32_t step = 0;
  size_t orders = 0;
  for (auto _ : state) {
    // Restarting the game and handing out the orders are preparation, so they stay out of the
    // measured time.
    state.PauseTiming();
    demo.Start();
    int given = 0;
    for (TButai* b : demo.world.AllButai) {
      if (given == 30) break;
      // Units without an area or with a target already set are passed over and do not count
      // towards the thirty.
      if (!b->Area || b->TargetArea != -1) continue;
      // Targets lie one to three area numbers ahead and wrap at AreaCount: for given = 4 a unit in
      // area 10 gets 10 + 1 + 1 = 12, if there are that many areas.
      b->TargetArea = (b->Area->Number + 1 + given % 3) % AreaCount;
      b->TargetSlot = 0;
      b->CommandFlag = -1;
      ++given;
    }
    quiet.Clear();
    state.ResumeTiming();
    TBattleQueue queue(demo.world, host, step);
    queue.FactionPhase();
    orders = queue.Queue.size();
    benchmark::DoNotOptimize(orders);
  }
  // The queue length left by the last iteration, not an average.
  state.counters["orders"] = static_cast<double>(orders);
}
BENCHMARK(BM_FactionPhase30Orders)->Unit(benchmark::kMicrosecond);

}  // namespace
