#pragma once
// The small world of the turn's phases: the mini world's camps, facility types and arms, on a map
// whose land areas start at 20 as the game's does. Areas 0..19 are sea zones "海域0".."海域19"
// (0 and 1 next to each other), 20 "陸A" (ドイツ, capital: city, port lent to 海域0, vacant site,
// airfield), 21 "陸B" (イギリス, capital, cold: city, port lent to 海域1, airfield, vacant site),
// 22 "陸C" (中立: city, port, airfield), and the last row 23 "アメリカ" (中立, off the count).
// Neighbours: 陸A - 陸B - 陸C all next to each other; the sea exits 陸A > 海域0, 陸B and 陸C > 海域1.
#include <functional>
#include <string>

#include "frame/random.h"
#include "tests/slg/world_fixture.h"

class TPhaseWorld : public TMiniWorld {
 public:
  enum { Sea0 = 0, Sea1 = 1, LandA = 20, LandB = 21, LandC = 22, America = 23, Areas = 24 };

  TPhaseWorld() {
    auto& info = Section("AreaData.csv", "#AREAINFO").Rows;
    auto& connect = Section("AreaData.csv", "#AREACONNECT").Rows;
    auto& dist = Section("AreaData.csv", "#AREADIST").Rows;
    auto& land = Section("AreaData.csv", "#LANDCONNECT").Rows;
    info.clear();
    connect.clear();
    dist.clear();
    land.clear();
    for (int i = 0; i < 20; ++i) {
      const std::string name = SeaName(i);
      info.push_back(name + ",特別,-1,-1,0,0,-1,-1,0,0,0,海,-1,-1,-1,-1");
      const std::string next = SeaName(i == 0 ? 1 : i - 1);
      connect.push_back(name + ",1,1,1," + next + ",0" + Repeat(",-1,0", 10));
    }
    info.push_back("陸A,ドイツ,400,300,120,90,410,310,7,8,0,都市:首都A,港:A港,空き地,飛行場,-1");
    info.push_back("陸B,イギリス,500,320,130,95,510,330,0,0,1,都市,港,-1,飛行場,空き地");
    info.push_back("陸C,中立,450,360,125,99,-1,-1,0,0,0,都市,港,-1,飛行場,-1");
    info.push_back("アメリカ,中立,-1,-1,0,0,-1,-1,0,0,0,都市,港,-1,-1,-1");
    connect.push_back("陸A,3,3,0,陸B,0,陸C,0,海域0,0" + Repeat(",-1,0", 8));
    connect.push_back("陸B,3,3,0,陸A,0,陸C,0,海域1,0" + Repeat(",-1,0", 8));
    connect.push_back("陸C,3,3,0,陸A,0,陸B,0,海域1,0" + Repeat(",-1,0", 8));
    connect.push_back("アメリカ,1,1,0,海域1,0" + Repeat(",-1,0", 10));
    for (int i = 0; i < Areas; ++i) {
      std::string row = NameOf(i);
      for (int j = 0; j < Areas; ++j) row += "," + std::to_string(Distance(i, j));
      dist.push_back(row);
    }
    land = {"陸A,陸B,陸C" + Repeat(",-1", 9), "陸B,陸A,陸C" + Repeat(",-1", 9), "陸C,陸A,陸B" + Repeat(",-1", 9)};
    Section("ButaiData.csv", "#BUTAIINFO").Rows = {Unit("歩兵師団", "第1歩兵", "ドイツ", "陸A"),
                                                   Unit("歩兵師団", "英第1歩兵", "イギリス", "陸B")};
  }

  static std::string SeaName(int i) { return "海域" + std::to_string(i); }
  static std::string NameOf(int i) {
    static const char* const lands[] = {"陸A", "陸B", "陸C", "アメリカ"};
    return i < 20 ? SeaName(i) : lands[i - 20];
  }
  static int Distance(int i, int j) {
    if (i == j) return 0;
    if (i > j) return Distance(j, i);
    if (i == Sea0 && j == Sea1) return 1;
    if (i < 20 && j < 20) return 5;
    if (i == Sea0 && (j == LandA || j == LandB)) return 1;
    if (i == Sea1 && (j == LandB || j == LandC || j == America)) return 1;
    if (i == Sea1 && j == LandA) return 2;
    if (j == America) return i == LandA ? 2 : 9999;
    if (i >= 20) return 1;  // the three land areas
    return 9999;
  }

  TInst* Inst(int area, int slot) const { return Area(area)->Slots[slot]; }
  // A unit of the arms row, made in that facility and given to the camp.
  TButai* Make(int area, int slot, int arms, int camp) {
    TButai* b = World.NewButai(Inst(area, slot), arms);
    if (b) b->SetCamp(Camp(camp));
    return b;
  }
  int CountUnits(const std::function<bool(const TButai&)>& pred) const {
    int n = 0;
    for (const TButai* b : World.AllButai) n += pred(*b) ? 1 : 0;
    return n;
  }
};
