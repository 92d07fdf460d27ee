#pragma once
// A small world for the story's world commands, built in code:
//
//   sea zones 0..19 ("Sea0".."Sea19", slot 0 "海"); Sea0 shows London's lent port.
//   20 London   イギリス  都市 港 飛行場 空き地 -1     (the airfield holds one aircraft)
//   21 Dover    イギリス  都市 空き地 -1 -1 -1        neighbours London, Berlin
//   22 Warsaw   Polska    都市 -1 -1 -1 -1
//   23 Roma     Italia    都市 工場 工場 飛行場 都市   (every slot in use)
//   24 Berlin   ドイツ    都市 飛行場 -1 -1 -1        neighbours Dover, Warsaw
//   25 アメリカ イギリス  都市 -1 -1 -1 -1
//   26 Moskva   ソ連      都市 -1 -1 -1 -1
//   27 Madrid   Espana    都市 工場 -1 -1 -1
//
//   camps 0 Camp0, 1 Neutral, 2 Special (alliance mask 16), 3 ドイツ (1|16), 4 イギリス (2),
//   5 ソ連 (4, treaty 4), 6 Italia (1), 7 Polska (2, treaty 2), 8 Espana (0, treaty 2), 9 Suomi (16)
//
//   arms: Inf (兵, land, power 40), Panzer (装, 75), PanzerII (装, undeveloped, 100), Tiger (装, 75),
//   Fighter (戦, air, 5), Zero (戦, air, 0), Carrier (母, carries CarrierPlane), CarrierPlane (載),
//   Destroyer (駆), fillers, and row 231 the transport "輸送船".
#include <cstring>
#include <string>
#include <vector>

#include "slg/master_data.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace command_world {

enum Area { London = 20, Dover, Warsaw, Roma, Berlin, America, Moskva, Madrid, AreaTotal };
enum Camp { Camp0, Neutral, Special, Germany, Britain, Soviet, Italia, Polska, Espana, Suomi, CampTotal };
enum Arms { Inf, Panzer, PanzerII, Tiger, Fighter, Zero, Carrier, CarrierPlane, Destroyer };
enum Inst { Vacant, Empty, Sea, City, Port, Airfield, Factory };

inline void FillTables() {
  std::memset(AreaInfoTable, 0, sizeof AreaInfoTable);
  std::memset(CampInfoTable, 0, sizeof CampInfoTable);
  std::memset(InstInfoTable, 0, sizeof InstInfoTable);
  std::memset(ArmInfoTable, 0, sizeof ArmInfoTable);
  std::memset(DistanceTable, 0, sizeof DistanceTable);

  struct InstRow {
    const char* name;
    int flags, capacity, defence, domains, cost, industry, turns;
  } insts[] = {
      {"空き地", 0, 0, 0, 0, 0, 0, 1},  {"-1", 0, 0, 0, 0, 0, 0, 0},    {"海", 0, 0, 0, 2, 0, 0, 0},
      {"都市", 1, 9, 5, 1, 300, 0, 2},  {"港", 3, 2, 2, 2, 200, 0, 3},  {"飛行場", 4, 1, 1, 4, 150, 40, 3},
      {"工場", 0, 0, 1, 1, 400, 60, 4},
  };
  InstTypeCount = static_cast<int32_t>(std::size(insts));
  for (int i = 0; i < InstTypeCount; ++i) {
    InstInfo& r = InstInfoTable[i];
    r.Name.Set(insts[i].name);
    r.Flags = insts[i].flags;
    r.Capacity = insts[i].capacity;
    r.Defence = insts[i].defence;
    r.DomainMask = insts[i].domains;
    r.CostMoney = insts[i].cost;
    r.CostIndustry = insts[i].industry;
    r.BuildTurns = insts[i].turns;
    r.MaxHP = r.HP = i == Empty ? 0 : 100;
    r.Value416 = 100;
  }

  struct CampRow {
    const char* name;
    int alliance, treaty;
    const char* capital;
  } camps[] = {
      {"Camp0", 0, 0, "-1"},      {"Neutral", 0, 0, "-1"},   {"Special", 16, 0, "-1"}, {"ドイツ", 17, 0, "Berlin"},
      {"イギリス", 2, 0, "London"}, {"ソ連", 4, 4, "Moskva"}, {"Italia", 1, 0, "Roma"},  {"Polska", 2, 2, "Warsaw"},
      {"Espana", 0, 2, "Madrid"}, {"Suomi", 16, 0, "-1"},
  };
  CampCount = CampTotal;
  for (int i = 0; i < CampCount; ++i) {
    CampInfo& r = CampInfoTable[i];
    r.Index = i;
    r.Name.Set(camps[i].name);
    r.Money = 1000;
    r.Industry = 500;
    r.AllianceMask = camps[i].alliance;
    r.NonAggressionMask = camps[i].treaty;
    r.CapitalName.Set(camps[i].capital);
    r.Products[0].Set("-1");
  }
  const char* germanProducts[] = {"Inf", "Panzer", "PanzerII", "Tiger", "Fighter", "Zero", "-1"};
  for (size_t k = 0; k < std::size(germanProducts); ++k) CampInfoTable[Germany].Products[k].Set(germanProducts[k]);
  const char* britishProducts[] = {"Carrier", "Destroyer", "Inf", "-1"};
  for (size_t k = 0; k < std::size(britishProducts); ++k) CampInfoTable[Britain].Products[k].Set(britishProducts[k]);

  struct ArmRow {
    const char* name;
    int domain, type, defence, attack[5], strength, dev;
    const char* carried;
  } arms[] = {
      {"Inf", 0, 7, 3, {0, 80, 0, 0, 0}, 10, 1, "-1"},
      {"Panzer", 0, 3, 7, {0, 100, 0, 0, 0}, 10, 1, "-1"},
      {"PanzerII", 0, 3, 7, {0, 200, 0, 0, 0}, 10, 0, "-1"},
      {"Tiger", 0, 3, 7, {0, 100, 0, 0, 0}, 10, 1, "-1"},
      {"Fighter", 2, 0, 2, {50, 0, 0, 0, 0}, 10, 1, "-1"},
      {"Zero", 2, 0, 2, {0, 0, 0, 0, 0}, 10, 1, "-1"},
      {"Carrier", 1, 10, 5, {0, 0, 0, 100, 0}, 20, 1, "CarrierPlane"},
      {"CarrierPlane", 2, 13, 1, {40, 0, 0, 0, 0}, 10, 1, "-1"},
      {"Destroyer", 1, 8, 3, {0, 0, 0, 60, 30}, 10, 1, "-1"},
  };
  ArmsCount = TransportArms + 1;
  for (int i = 0; i < ArmsCount; ++i) {
    ArmInfo& r = ArmInfoTable[i];
    r.Index = i;
    r.Prerequisite.Set("-1");
    r.CarriedArms.Set("-1");
    r.MaxStrength = 10;
    r.DevState = 1;
    r.Name.Set("Filler" + std::to_string(i));
  }
  for (size_t i = 0; i < std::size(arms); ++i) {
    ArmInfo& r = ArmInfoTable[i];
    r.Name.Set(arms[i].name);
    r.Domain = arms[i].domain;
    r.ArmType = arms[i].type;
    r.Defence = arms[i].defence;
    for (int k = 0; k < 5; ++k) r.Attack[k] = arms[i].attack[k];
    r.MaxStrength = arms[i].strength;
    r.DevState = arms[i].dev;
    r.CarriedArms.Set(arms[i].carried);
  }
  ArmInfo& transport = ArmInfoTable[TransportArms];
  transport.Name.Set("輸送船");
  transport.Domain = DomainSea;
  transport.ArmType = ArmTypeTransport;
  transport.MaxStrength = 20;

  AreaCount = AreaTotal;
  for (int i = 0; i < FirstLandArea; ++i) {
    AreaInfo& r = AreaInfoTable[i];
    r.Name.Set("Sea" + std::to_string(i));
    r.OwnerName.Set("Neutral");
    r.SlotSpec[0].Set("海:海");
    for (int k = 1; k < 5; ++k) r.SlotSpec[k].Set("-1");
    for (auto& n : r.Neighbours) n.Set("-1");
    for (auto& n : r.LandNeighbours) n.Set("-1");
  }
  struct AreaRow {
    const char* name;
    const char* owner;
    const char* slots[5];
    const char* neighbours[3];
  } lands[] = {
      {"London", "イギリス", {"都市:London", "港:Docks", "飛行場:Heston", "空き地:Field", "-1"}, {"Dover", "Sea0", nullptr}},
      {"Dover", "イギリス", {"都市:Dover", "空き地:Cliff", "-1", "-1", "-1"}, {"London", "Berlin", nullptr}},
      {"Warsaw", "Polska", {"都市:Warsaw", "-1", "-1", "-1", "-1"}, {"Berlin", nullptr, nullptr}},
      {"Roma", "Italia", {"都市:Roma", "工場:F1", "工場:F2", "飛行場:Ciampino", "都市:Ostia"}, {nullptr, nullptr, nullptr}},
      {"Berlin", "ドイツ", {"都市:Berlin", "飛行場:Tempelhof", "-1", "-1", "-1"}, {"Dover", "Warsaw", nullptr}},
      {"アメリカ", "イギリス", {"都市:NY", "-1", "-1", "-1", "-1"}, {nullptr, nullptr, nullptr}},
      {"Moskva", "ソ連", {"都市:Moskva", "-1", "-1", "-1", "-1"}, {nullptr, nullptr, nullptr}},
      {"Madrid", "Espana", {"都市:Madrid", "工場:Getafe", "-1", "-1", "-1"}, {nullptr, nullptr, nullptr}},
  };
  for (size_t i = 0; i < std::size(lands); ++i) {
    AreaInfo& r = AreaInfoTable[FirstLandArea + i];
    r.Name.Set(lands[i].name);
    r.OwnerName.Set(lands[i].owner);
    for (int k = 0; k < 5; ++k) r.SlotSpec[k].Set(lands[i].slots[k]);
    for (auto& n : r.Neighbours) n.Set("-1");
    for (auto& n : r.LandNeighbours) n.Set("-1");
    int count = 0;
    for (const char* n : lands[i].neighbours)
      if (n) r.Neighbours[count++].Set(n);
    // London's last neighbour is its sea exit (its port is lent to Sea0); the others have none.
    r.ConnectCount = FirstLandArea + static_cast<int>(i) == London ? count : 0;
  }
  for (int a = 0; a < AreaCount; ++a)
    for (int b = 0; b < AreaCount; ++b) DistanceTable[a][b] = a == b ? 0 : 1;
}

// The tables above and a built world; scripts and story state cleared.
inline void BuildCommandWorld(TSLGWorld& world) {
  FillTables();
  std::memset(ScriptVars, 0, sizeof ScriptVars);
  ScriptStateBlock.NextButaiId = 0;
  ScriptStateBlock.ColdWave = 0;
  world.BuildWorld();
}

inline TArea& AreaOf(TSLGWorld& world, int n) { return *world.AreaAt(n); }
inline TCamp& CampOf(TSLGWorld& world, int n) { return *world.CampAt(n); }

// A unit of arms in slot 0 of area, of camp.
inline TButai* Unit(TSLGWorld& world, int area, int arms, int camp, int strength = -1) {
  TButai* b = world.NewButai(world.AreaAt(area)->Slots[0], arms);
  b->SetCamp(world.CampAt(camp));
  if (strength >= 0) b->Strength = strength;
  return b;
}

inline std::vector<TButai*> UnitsIn(const TInst* inst) {
  return inst ? inst->Butai.Items : std::vector<TButai*>{};
}

}  // namespace command_world
