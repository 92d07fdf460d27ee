#pragma once
// Turns played on a world without planners, from a seeded generator: units of every camp wander to
// neighbouring areas, some fall, areas are laid waste and left to a random conqueror, and the camps'
// capitals turn out new units (carriers with their aircraft); then the info and the move phase run
// and the end of the game is checked. For soak tests under the sanitizers and for benchmarks.
#include <cstdint>
#include <random>
#include <vector>

#include "frame/string_list.h"
#include "slg/info_phase.h"
#include "slg/move_phase.h"
#include "slg/world.h"
#include "story/story_globals.h"

class TSelfPlay {
 public:
  TSelfPlay(TSLGWorld& world, TCamp* player, uint32_t seed) : World(world), Player(player), Rng(seed) {}

  TSLGWorld& World;
  TCamp* Player;
  std::mt19937 Rng;
  TStringList Report, News;

  int Draw(int n) { return n <= 0 ? 0 : static_cast<int>(Rng() % static_cast<uint32_t>(n)); }

  void StartOfTurn() {
    ScriptVars[1001] += 1;
    for (TButai* b : World.AllButai) {
      b->TargetArea = -1;
      if (b->State == 4) b->State = 0;
    }
    InfoPhase(World, Player, Report, News, [this](int n) { return Draw(n); });
  }

  void Produce(int perTurn) {
    for (int i = 0; i < perTurn; ++i) {
      TArea* area = World.AreaAt(FirstLandArea + Draw(AreaCount - FirstLandArea));
      if (!area || !area->Owner || area->Owner->Number < FirstMajorCamp || !area->Slots[0]) continue;
      std::vector<int> products;
      for (const auto& p : area->Owner->Info->Products) {
        if (const int arms = ArmsIndexByName(p.View()); arms >= 0) products.push_back(arms);
      }
      if (products.empty()) continue;
      TButai* b = World.NewButai(area->Slots[0], products[static_cast<size_t>(Draw(static_cast<int>(products.size())))]);
      if (!b) continue;
      b->State = 3;
      b->Turns = 1 + Draw(3);
      if (b->Arms->ArmType == ArmTypeCarrier) {
        const int carried = ArmsIndexByName(b->Arms->CarriedArms.View());
        if (carried >= 0) World.NewChildButai(b, carried);
      }
    }
  }

  void Orders() {
    for (TButai* b : World.AllButai) {
      if (!b->Area || (b->Arms && b->Arms->ArmType == ArmTypeCarried) || Draw(3) != 0) continue;
      const auto& name = b->Area->Info->Neighbours[Draw(MaxNeighbours)];
      const int to = AreaIndexByName(name.View());
      if (to >= 0) b->OrderMove(to, Draw(5) == 0 ? Draw(5) : 0);
    }
  }

  void Fighting() {
    for (TButai* b : World.AllButai) {
      if (b->Area && Draw(40) == 0) b->Strength = 0;
    }
    for (int i = FirstLandArea; i < AreaCount; ++i) {
      TArea* area = World.AreaAt(i);
      if (!area || Draw(30) != 0) continue;
      for (TInst* f : area->Slots) {
        if (f) f->HP() = 0;
      }
      area->Conqueror = Draw(CampCount + 1) - 1;
    }
  }

  void EndOfTurn() {
    MovePhase(World);
    CheckGameEnd(World, Player);
  }

  void Turn(int producePerTurn = 30) {
    StartOfTurn();
    Produce(producePerTurn);
    Orders();
    Fighting();
    EndOfTurn();
  }
};
