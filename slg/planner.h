#pragma once
// The computer camps' planners over the world: production (phase 22) and command (phase 24), with
// the routing they share. Headless: what the player sees while they run goes through TPlannerView,
// the draws come from the process-wide Random (or RandomSource), and the log lines go to DebugLog.
//
//   TPlanner planner(world, &view);   // view may be nullptr (nothing shown)
//   planner.PlayerCamp = camp;        // the player's camp, planned by nobody
//   planner.AiProduction();           // phase 22
//   planner.AiCommand();              // phase 24, after the player's orders
//
// The production pass leaves TCamp.Power and TCamp.HostileBorders for the command pass of the
// same turn, and the command pass leaves TArea.GarrisonValue for the next production pass.
// Neighbour names are resolved to area numbers once per pass (Resolve), so the loops compare no
// strings. Route caches (TArea.CostCache) hold only what the current command pass computed; a cache
// not computed yet is filled on demand, never read as "cost 0".
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "slg/world.h"

// What the planners show while they run. Every method has an empty default; CapsLockOn skips the
// per-area progress and changes nothing else.
class TPlannerView {
 public:
  virtual ~TPlannerView() = default;
  virtual void HideMap() {}
  // Paints the mini map for area and presents it at once.
  virtual void ShowProgress(int area) { (void)area; }
  virtual void RestoreMap() {}
  virtual bool CapsLockOn() const { return false; }
};

class TPlanner {
 public:
  explicit TPlanner(TSLGWorld& world, TPlannerView* view = nullptr) : world_(world), view_(view) {}

  TCamp* PlayerCamp = nullptr;
  // Where every draw comes from: 0..n-1. Unset: the process-wide Random (tests record a trace).
  std::function<int(int)> RandomSource;
  int Draw(int n);
  // The working table of the cost fill.
  int32_t AreaCostTable[MaxAreas] = {};
  // The shuffled area order of the last pass.
  std::vector<int> AreaOrder;

  // ---- the two passes ----
  void AiProduction();
  void AiCommand();

  // ---- shared ----
  // Neighbour and land-neighbour names to area numbers (-1 for "-1" and unknown names).
  void Resolve();
  int Neighbour(int area, int k) const { return nb_[area][k]; }
  // Swaps entry k with entry Random(AreaCount) for every k in turn.
  void ShuffleAreas();
  void CountHostileNeighbours();
  void EvaluateNeighbours(TArea& area);

  // ---- production ----
  int32_t CampPower(TCamp& camp);
  int CountArms(const TCamp& camp, int armsIndex) const;
  int CountCategory(const TArea& area, const TCamp& camp, int armType) const;
  int ChooseDevelopment(TCamp& camp);
  int ChooseProduct(const TCamp& camp, int flags);
  // The rounded weights of the regular choice over arm types 0..12.
  std::array<int, 13> ProductionWeights(const TCamp& camp, int flags) const;
  int ChooseProductionArms(const TCamp& camp, int flags);
  int FindProducingInst(TArea& area, int armsIndex);
  int ChooseBuildFacility(const TArea& area);
  // OR of the domain masks of the area's used slots.
  static int ProductionFlags(const TArea& area);

  // ---- command ----
  void AiRetreat(TButai& unit);
  bool AreaIsTargeted(const TArea& area) const;
  TArea* FindWeakNeighbour(const TArea& area, const TCamp* camp, int64_t surplus);
  bool AiInvade(TButai& unit, int target);
  int ChooseTargetSlot(const TCamp* camp, const TArea& area);
  void AiChooseMoveTarget(TButai& unit);

  // ---- routing ----
  TArea* RouteStep(const TCamp* camp, TArea* from, TArea* target, int domain, int range);
  // -1 when a sea hop from a land area has no known sea exit.
  int NextHop(int area, bool sea) const;
  void ComputeCosts(const TCamp* camp, int from);
  TArea* NearestFriendlyArea(const TCamp* camp, int from);
  // Every route cache becomes "not computed" (a new command pass, a built or loaded world).
  void InvalidateRoutes();
  bool RouteCached(int area) const { return area >= 0 && area < MaxAreas && cacheValid_[area]; }

 private:
  // Lowers the costs of area's neighbours through it; each lowered one is queued at its cost.
  void Relax(const TCamp* camp, int area);
  // From's cache, computed for its owner when this pass has not computed it yet.
  void EnsureCache(TArea& from);
  void StoreCache(TArea& area);
  bool ShowProgress() const { return view_ && !view_->CapsLockOn(); }
  bool IsPlayer(const TCamp* camp) const { return camp && camp == PlayerCamp; }
  TArea* Capital(const TCamp* camp) const;
  // Creates a unit of armsIndex in facility (and a carrier's aircraft), in production.
  TButai* Produce(TInst& inst, int armsIndex);
  // The count limit of production: true when the arms must not be produced.
  bool OverCountLimit(const TCamp& camp, int armsIndex) const;
  void GarrisonPass(TArea& area);
  void MainPass(TArea& area);
  void CommandArea(TArea& area);
  void SpecialCampArea(TArea& area);

  TSLGWorld& world_;
  TPlannerView* view_;
  int nb_[MaxAreas][MaxNeighbours] = {};
  int landNb_[MaxAreas][MaxNeighbours] = {};
  bool resolved_ = false;
  bool cacheValid_[MaxAreas] = {};
  std::vector<int> buckets_[30];  // areas to relax, by cost
};

// A log line that is cut at fixed byte lengths as it is built.
class TLogLine {
 public:
  TLogLine& Cut(std::string_view piece, size_t length);
  TLogLine& Add(std::string_view piece);
  TLogLine& Add(int64_t number);
  const std::string& Text() const { return text_; }
  void Log() const;

 private:
  std::string text_;
};
