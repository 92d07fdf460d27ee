// The planners' shared steps (neighbour graph, area order, neighbour evaluation) and the routing:
// the capped cost fill, the walk back to the first hop, and the distance-table steps of aircraft.
#include <algorithm>
#include <cstring>

#include "frame/debug_log.h"
#include "frame/random.h"
#include "slg/planner.h"

// The length limits the whole line built so far, not the piece. It counts bytes, so a cut can
// split a multi-byte character, and a shorter line is not padded: "abcd", then "efgh" with length
// 6, leaves "abcdef".
TLogLine& TLogLine::Cut(std::string_view piece, size_t length) {
  text_ += piece;
  if (text_.size() > length) text_.resize(length);
  return *this;
}
TLogLine& TLogLine::Add(std::string_view piece) {
  text_ += piece;
  return *this;
}
TLogLine& TLogLine::Add(int64_t number) { return Add(std::to_string(number)); }
void TLogLine::Log() const { DebugLog(text_); }

namespace {

// Gives -1 both for a missing area and for one without an owner, so the number must be
// range-checked before it indexes a table.
int OwnerNumber(const TArea* a) { return a && a->Owner ? a->Owner->Number : -1; }

}  // namespace

// Rows past AreaCount are set to -1, so no number from an earlier fill survives. The other methods
// call this only while resolved_ is false; after the names or the area count change it has to be
// called again explicitly.
void TPlanner::Resolve() {
  auto index = [&](std::string_view name) {
    if (name == EmptyName) return -1;
    const int n = AreaIndexByName(name);
    return world_.AreaAt(n) ? n : -1;
  };
  for (int a = 0; a < MaxAreas; ++a) {
    for (int k = 0; k < MaxNeighbours; ++k) {
      const bool loaded = a < AreaCount;
      nb_[a][k] = loaded ? index(AreaInfoTable[a].Neighbours[k].View()) : -1;
      landNb_[a][k] = loaded ? index(AreaInfoTable[a].LandNeighbours[k].View()) : -1;
    }
  }
  resolved_ = true;
}

// The source is asked even when n is 0 or less, so the sequence of draws still advances; the
// result is then 0.
int TPlanner::Draw(int n) {
  const int r = RandomSource ? RandomSource(n) : Random(n);
  return n <= 0 ? 0 : std::clamp(r, 0, n - 1);
}

// Each entry swaps with one drawn from the whole range, not from those still left, at a cost of
// exactly AreaCount draws. A different shuffle would consume the draws differently and change
// whatever is drawn afterwards.
void TPlanner::ShuffleAreas() {
  AreaOrder.resize(static_cast<size_t>(std::max(AreaCount, 0)));
  for (int k = 0; k < AreaCount; ++k) AreaOrder[static_cast<size_t>(k)] = k;
  for (int k = 0; k < AreaCount; ++k) std::swap(AreaOrder[static_cast<size_t>(k)], AreaOrder[static_cast<size_t>(Draw(AreaCount))]);
}

void TPlanner::CountHostileNeighbours() {
  if (!resolved_) Resolve();
  // HostileBorders adds up over all areas of a camp, so it is cleared before the area loop starts.
  // It counts pairs: two areas of one camp touching the same hostile area give 2.
  for (int c = 0; c < CampCount; ++c) {
    if (TCamp* camp = world_.CampAt(c)) camp->HostileBorders = 0;
  }
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = world_.AreaAt(a);
    if (!area) continue;
    area->HostileNeighbours = 0;
    const int n = std::clamp(area->Info->ConnectCount, 0, MaxNeighbours);
    for (int k = 0; k < n; ++k) {
      const TArea* nb = world_.AreaAt(nb_[a][k]);
      if (!nb || TSLGWorld::Relation(nb->Owner, area->Owner) != 0) continue;
      ++area->HostileNeighbours;
      if (area->Owner) ++area->Owner->HostileBorders;
    }
  }
}

// Sums, per neighbour, the power of units whose camp stands in relation 0 or 4 to the owner, and
// derives the threat and target fields in one walk. The comparisons are strict, so among equals
// the first in neighbour order stays.
void TPlanner::EvaluateNeighbours(TArea& area) {
  if (!resolved_) Resolve();
  constexpr int32_t None = 999999;
  area.Threat = 0;
  area.MinThreat = None;
  area.ThreatIsTarget = false;
  area.ThreatSource = area.WeakestNeighbour = area.WeakestLandTarget = area.WeakestSeaTarget = -1;
  int64_t land = None, sea = None;
  const int n = std::clamp(area.Info->ConnectCount, 0, MaxNeighbours);
  for (int k = 0; k < n; ++k) {
    const TArea* nb = world_.AreaAt(nb_[area.Number][k]);
    if (!nb) continue;
    int64_t power = 0;
    for (int s = 0; s < 5; ++s) {
      const TInst* f = nb->UsedSlot(s);
      if (!f) continue;
      for (const TButai* b : f->Butai) {
        const int32_t r = TSLGWorld::Relation(b->Camp, area.Owner);
        if (r == 0 || r == 4) power += b->Power();
      }
    }
    // Units are judged by their own camp, so a friendly area with hostile units in it still
    // counts. A hostile area without such units goes on with power 0 and can become
    // WeakestNeighbour.
    if (power <= 0 && TSLGWorld::Relation(nb->Owner, area.Owner) != 0) continue;
    const int owner = OwnerNumber(nb);
    const int64_t attitude = area.Owner && owner >= 0 && owner < MaxCamps ? area.Owner->Info->Attitude[owner] : 0;
    // Attitude scales the power down: 5000 at attitude 40 gives 60 * 5000 / 100 = 3000.
    const int64_t e = (100 - attitude) * power / 100;
    const int32_t e32 = static_cast<int32_t>(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX));
    if (e > area.Threat) {
      area.Threat = e32;
      area.ThreatSource = nb->Number;
    }
    // From 66 up a neighbour can be the threat but not a target: power 1000 at attitude 70 can
    // raise Threat to 300, then stops here.
    if (attitude >= 66) continue;
    if (e < area.MinThreat) {
      area.MinThreat = e32;
      area.WeakestNeighbour = nb->Number;
    }
    const bool seaZone = !nb->IsLand();
    // A land target needs a value other than 0, while a sea zone is accepted below at 0.
    if (e != 0 && e < land && !seaZone) {
      land = e;
      area.WeakestLandTarget = nb->Number;
    }
    if (e < sea && seaZone) {
      sea = e;
      area.WeakestSeaTarget = nb->Number;
    }
  }
  // Both numbers are -1 when nothing was found, and that must not count as a match.
  area.ThreatIsTarget = area.WeakestLandTarget != -1 && area.WeakestLandTarget == area.ThreatSource;
}

// ---- routing ----

void TPlanner::InvalidateRoutes() { std::memset(cacheValid_, 0, sizeof cacheValid_); }

// AreaCostTable must still hold the fill that started from this area.
void TPlanner::StoreCache(TArea& area) {
  std::memcpy(area.CostCache, AreaCostTable, sizeof AreaCostTable);
  if (area.Number >= 0 && area.Number < MaxAreas) cacheValid_[area.Number] = true;
}

// On a cache hit AreaCostTable is left as it was, so a caller that reads the table has to copy the
// cache back itself.
void TPlanner::EnsureCache(TArea& from) {
  if (RouteCached(from.Number)) return;
  ComputeCosts(from.Owner, from.Number);
  StoreCache(from);
}

// The capped cheapest path from From: a step into an area of a camp allied (bit 1), special or
// owned by a camp below 3 costs 1, into a hostile area 10, into a pact-only area 109, and no path
// reaches cost 30. Filled cost by cost (a bucket per cost below 30), which gives the same table as
// a depth-first relaxation in a fraction of the steps.
void TPlanner::ComputeCosts(const TCamp* camp, int from) {
  if (!resolved_) Resolve();
  std::fill(std::begin(AreaCostTable), std::end(AreaCostTable), -1);
  if (world_.AreaAt(from)) {
    AreaCostTable[from] = 0;
    for (std::vector<int>& b : buckets_) b.clear();
    buckets_[0].push_back(from);
    for (int32_t c = 0; c < 30; ++c) {
      // Relax appends to buckets_ during this walk. A step costs at least 1, so new entries land
      // in higher buckets and bucket c is complete when its turn comes.
      for (size_t i = 0; i < buckets_[c].size(); ++i) {
        const int area = buckets_[c][i];
        if (AreaCostTable[area] == c) Relax(camp, area);
      }
    }
  }
  // Unreached areas get a large cost, so that the "cheaper than" tests in NextHop do not prefer
  // them.
  for (int32_t& c : AreaCostTable) {
    if (c == -1) c = 9999;
  }
}

void TPlanner::Relax(const TCamp* camp, int area) {
  const int n = std::clamp(AreaInfoTable[area].ConnectCount, 0, MaxNeighbours);
  for (int k = 0; k < n; ++k) {
    const int m = nb_[area][k];
    const TArea* nb = world_.AreaAt(m);
    if (!nb) continue;
    const int32_t r = TSLGWorld::Relation(nb->Owner, camp);
    const bool special = nb->Owner && nb->Owner->Number < FirstMajorCamp;
    // With the limit of 30, a path can enter two hostile areas and nine friendly ones (10 + 10 + 9
    // = 29), but not three hostile ones. The 109 alone exceeds the limit, which closes such areas.
    const int32_t step = ((r & 1) || r == 4 || special) ? 1 : (r == 2 ? 109 : 10);
    const int32_t c = AreaCostTable[area] + step;
    if (c < 30 && (AreaCostTable[m] == -1 || AreaCostTable[m] > c)) {
      AreaCostTable[m] = c;
      buckets_[c].push_back(m);
    }
  }
}

// Reads AreaCostTable, which must hold the costs from the start of the route. Returning the area
// itself means that no cheaper neighbour qualified.
int TPlanner::NextHop(int area, bool sea) const {
  const TArea* a = world_.AreaAt(area);
  if (!a) return -1;
  const int cc = std::clamp(a->Info->ConnectCount, 0, MaxNeighbours);
  if (sea && a->IsLand()) return cc > 0 ? nb_[area][cc - 1] : -1;
  int best = area;
  const int n = cc != 0 ? cc : std::clamp(a->Info->Connect2, 0, MaxNeighbours);
  for (int k = 0; k < n; ++k) {
    const int m = nb_[area][k];
    if (m < 0) continue;
    // The start has cost 0 and is skipped, so the walk back ends on the area after it.
    if (AreaCostTable[m] != 0 && AreaCostTable[m] < AreaCostTable[best] && (!sea || world_.AreaAt(m)->SeaConnected(a))) best = m;
    if (AreaCostTable[best] == 1) break;
  }
  return best;
}

TArea* TPlanner::RouteStep(const TCamp* camp, TArea* from, TArea* target, int domain, int range) {
  if (!resolved_) Resolve();
  TLogLine()
      .Cut("移動陣営：", 42)
      .Cut(camp ? camp->Name() : std::string_view{}, 42)
      .Cut("出発地", 48)
      .Cut(from ? from->Name() : std::string_view{}, 80)
      .Cut("目的地", 86)
      .Cut(target ? target->Name() : std::string_view{}, 118)
      .Log();
  TArea* result = nullptr;
  if (from && target) {
    if (domain == DomainLand || domain == DomainSea) {
      const bool sea = domain == DomainSea;
      DebugLog(sea ? "海" : "陸");
      EnsureCache(*from);
      // NextHop reads the working table, not the cache. The costs were computed for the owner of
      // from, not for camp.
      std::memcpy(AreaCostTable, from->CostCache, sizeof AreaCostTable);
      int p = target->Number;
      // Walks back from the target: costs 12, 2, 1 yield the area at cost 1 as the first hop. The
      // bound ends a walk that makes no progress, as from an unreached target, and the result
      // stays nullptr.
      for (int i = 0; i < 101; ++i) {
        const int n = NextHop(p, sea);
        if (n < 0) break;
        if (AreaCostTable[n] < 2) {
          if (AreaCostTable[n] == 0) result = target;
          else result = world_.AreaAt(n);
          break;
        }
        p = n;
      }
    } else {
      DebugLog("空");
      const int f = from->Number, t = target->Number;
      const int d = DistanceTable[f][t];
      int best = f;
      for (int i = 0; i < AreaCount; ++i) {
        const TArea* a = world_.AreaAt(i);
        if (!a || DistanceTable[i][t] >= d || a->AirfieldSlot() == -1 || TSLGWorld::Relation(a->Owner, camp) != 0) continue;
        if (int64_t{DistanceTable[i][f]} < 2 * int64_t{range} && DistanceTable[i][f] < DistanceTable[best][t]) best = i;
      }
      TArea* b = world_.AreaAt(best);
      // With no candidate found, best is still the start, which is returned if it has an airfield.
      if (b && b->AirfieldSlot() != -1) result = b;
    }
  }
  if (result) TLogLine().Cut("移動先:", 39).Cut(result->Name(), 39).Log();
  else DebugLog("移動先なし");
  return result;
}

// Leaves its own fill in AreaCostTable without storing it in a cache. Area 0 is not considered,
// cost 0 excludes the start, and equal costs go to the lowest area number.
TArea* TPlanner::NearestFriendlyArea(const TCamp* camp, int from) {
  if (!camp || camp->Number < FirstMajorCamp) return nullptr;
  ComputeCosts(camp, from);
  TArea* best = nullptr;
  for (int i = 1; i < AreaCount; ++i) {
    TArea* a = world_.AreaAt(i);
    if (!a || !(TSLGWorld::Relation(a->Owner, camp) & 1)) continue;
    const int32_t c = AreaCostTable[i];
    if (c > 0 && c < 65535 && (!best || c < AreaCostTable[best->Number])) best = a;
  }
  if (best) TLogLine().Cut("一番近いのは：", 46).Cut(best->Name(), 46).Log();
  return best;
}
