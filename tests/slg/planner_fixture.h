#pragma once
// Worlds for the planners' tests: TGraphWorld writes a chosen area graph (names, owners, slot
// specs, symmetric neighbour lists with the sea exit last, hop distances by breadth-first search)
// into the mini world's files and starts it through the real loader; TDrawTrace records every draw.
#include <deque>
#include <queue>
#include <string>
#include <vector>

#include "frame/random.h"
#include "slg/planner.h"
#include "tests/slg/world_fixture.h"

struct TAreaSpec {
  TAreaSpec(std::string name, std::string owner, std::string slots = "都市,-1,-1,-1,-1", std::vector<int> neighbours = {}, int seaCount = 0)
      : Name(std::move(name)), Owner(std::move(owner)), Slots(std::move(slots)), Neighbours(std::move(neighbours)), SeaCount(seaCount) {}
  std::string Name, Owner;
  std::string Slots = "都市,-1,-1,-1,-1";  // "海,-1,-1,-1,-1" makes a sea zone
  std::vector<int> Neighbours;             // for a coastal land area, its sea zone last
  int SeaCount = 0;                        // a sea zone's first entries that are sea zones
  std::vector<int> Land;                   // LandNeighbours
};

class TGraphWorld : public TMiniWorld {
 public:
  std::vector<TAreaSpec> Areas;
  // Capitals of ドイツ, イギリス and ソ連 ("-1" none).
  std::string Capitals[3] = {"-1", "-1", "-1"};
  std::vector<std::string> Units;  // "#BUTAIINFO" rows

  // Adds an edge both ways.
  static void Link(std::vector<TAreaSpec>& a, int x, int y) {
    a[static_cast<size_t>(x)].Neighbours.push_back(y);
    a[static_cast<size_t>(y)].Neighbours.push_back(x);
  }

  void Write() {
    const size_t n = Areas.size();
    std::vector<std::string> info, connect, dist, land;
    for (size_t i = 0; i < n; ++i) {
      const TAreaSpec& a = Areas[i];
      info.push_back(a.Name + "," + a.Owner + ",-1,-1,0,0,-1,-1,0,0,0," + a.Slots);
      std::string c = a.Name + "," + std::to_string(a.Neighbours.size()) + "," + std::to_string(a.Neighbours.size()) + "," +
                      std::to_string(a.SeaCount);
      for (size_t k = 0; k < 11; ++k) c += k < a.Neighbours.size() ? "," + Areas[static_cast<size_t>(a.Neighbours[k])].Name + ",0" : ",-1,0";
      connect.push_back(c);
      std::vector<int> d(n, 9999);
      std::queue<int> q;
      d[i] = 0;
      q.push(static_cast<int>(i));
      while (!q.empty()) {
        const int x = q.front();
        q.pop();
        for (int y : Areas[static_cast<size_t>(x)].Neighbours) {
          if (d[static_cast<size_t>(y)] == 9999) {
            d[static_cast<size_t>(y)] = d[static_cast<size_t>(x)] + 1;
            q.push(y);
          }
        }
      }
      std::string r = a.Name;
      for (int v : d) r += "," + std::to_string(v);
      dist.push_back(r);
      if (!a.Land.empty()) {
        std::string l = a.Name;
        for (size_t k = 0; k < 11; ++k) l += k < a.Land.size() ? "," + Areas[static_cast<size_t>(a.Land[k])].Name : ",-1";
        land.push_back(l);
      }
    }
    Section("AreaData.csv", "#AREAINFO").Rows = info;
    Section("AreaData.csv", "#AREACONNECT").Rows = connect;
    Section("AreaData.csv", "#AREADIST").Rows = dist;
    Section("AreaData.csv", "#LANDCONNECT").Rows = land;
    for (int c = 0; c < 3; ++c) {
      std::string& row = Row("CampData.csv", "#CAMPINFO", 3 + c);
      row = row.substr(0, row.rfind(',') + 1) + Capitals[c];
    }
    Section("ButaiData.csv", "#BUTAIINFO").Rows = Units;
  }
  void StartGraph() {
    Write();
    Start();
  }
};

// Records every draw of a planner (its bound) and answers from the process-wide generator.
struct TDrawTrace {
  std::vector<int> Bounds;
  std::deque<int> Script;  // answers to give first
  void Attach(TPlanner& p) {
    p.RandomSource = [this](int n) {
      Bounds.push_back(n);
      if (!Script.empty()) {
        const int r = Script.front();
        Script.pop_front();
        return r;
      }
      return Random(n);
    };
  }
};

// Shows nothing; counts what it was asked to show.
struct TCountingView : TPlannerView {
  bool Caps = false;
  int Hidden = 0, Shown = 0, Restored = 0;
  void HideMap() override { ++Hidden; }
  void ShowProgress(int) override { ++Shown; }
  void RestoreMap() override { ++Restored; }
  bool CapsLockOn() const override { return Caps; }
};

// One turn with the planners for every camp and the moves carried out, with no battles: orders
// executed and cleared, productions counted down, constructions ticked.
inline void SelfPlayTurn(TSLGWorld& world, TPlanner& planner) {
  planner.AiProduction();
  planner.AiCommand();
  for (const int32_t id : world.SnapshotIds()) {
    TButai* b = world.ButaiById(id);
    if (!b) continue;
    if (b->TargetArea >= 0) b->ExecuteMove();
    b->TargetArea = -1;
    if (b->State == 4) b->State = 0;
    if ((b->State == 3 || b->State == 1) && --b->Turns <= 0) b->State = 0;
  }
  for (TInst* f : world.AllInsts) f->BuildTick();
}
