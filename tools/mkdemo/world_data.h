#pragma once
// The demo world's master data: facility types, arms types, camps' economies, alliances and product
// lists, and the starting units, over the map of world_map.h; and the five tables the game loads
// ("AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv") written from them.
//
// Pictures named from this data (other topics draw them): "IC_N" + camp name + ".png" per camp,
// "Ic_NM" + nation + ".png" per ArmRow::nation, "Ic_B" + type + ".png" per InstType, "IC_A" + picture +
// ".png" and "Il_A" + picture + ".jpg" per ArmRow::picture (ArmPictures() lists them once each).
//
// Strings are CP932.
#include <array>
#include <string>
#include <vector>

#include "tools/mkdemo/world_map.h"

namespace demo::world {

// One row of "InstData.csv" #INSTINFO, in column order.
struct InstType {
  std::string name;
  int classKind = 0;  // 2 research
  int yieldMoney = 0, yieldIndustry = 0, yieldDevelopment = 0;
  int capacity = 0, defence = 0;
  int flags = 0;       // 1 land base, 2 port, 4 airfield; 3 the lendable port
  int domainMask = 0;  // 1 land, 2 sea, 4 air: what it holds and produces
  int costMoney = 0, costIndustry = 0, buildTurns = 0;
  std::string builtFrom;  // the type it is upgraded from ("なし": none)
  int maxHp = 0;
  std::string text;       // at most 40 bytes
};

// One row of "ArmsData.csv" #ARMINFO, in column order.
struct ArmRow {
  std::string nation;     // a camp name, or a name of no camp ("各国" shared, "予備" filler, "輸送")
  std::string domain;     // "陸", "海", "空"
  std::string type;       // one letter of "戦攻爆装突対砲兵駆艦母潜輸載ミロ"
  std::string name;       // unique, at most 32 bytes, no blanks ("_" shows as one), "%" shows as "/"
  std::string shortName;  // at most 15 bytes
  std::string picture;
  int devCost = 0, costMoney = 0, costIndustry = 0, move = 0, defence = 0, evasion = 0;
  std::array<int, 5> attack{};  // against air, land, facility, ship, submarine
  int maxStrength = 1, productionTurns = 1, devTurns = 0;
  std::string carried = "-1", prerequisite = "-1";
  std::array<std::string, 5> convert{"-1", "-1", "-1", "-1", "-1"};
  int tier = 0;
};

// One camp's table values beside its map data (CampGeometry).
struct CampEconomy {
  int money = 0, industry = 0, development = 0;
  int reservePercent = 30, targetPercent = 120;
  int allianceMask = 0, treatyMask = 0;  // treaty 8: neutral toward everyone
  std::vector<std::string> products;     // without the closing "-1"
};

// One row of "ButaiData.csv" #BUTAIINFO: a starting unit in slot 0 of a land area.
struct StartUnit {
  std::string arms, name;
  int camp = 0, area = 0;
};

inline constexpr int TransportRow = 231;  // the sea transport a land unit turns into at sea
inline constexpr int ArmsRowCount = 232;

struct WorldData {
  std::vector<InstType> instTypes;                // row 0 "空き地", row 1 "-1", then "海" ...
  std::vector<ArmRow> arms;                       // ArmsRowCount rows, row TransportRow "輸送船"
  std::array<CampEconomy, CampTotal> economies;
  std::array<std::array<int, CampTotal>, CampTotal> attitude;  // [camp][toward camp]
  std::vector<StartUnit> units;
  // Slot specs of every area ("type:name", "type" or "-1"), slot 0 first.
  std::array<std::array<std::string, 5>, AreaTotal> slots;
};

const WorldData& DemoWorldData();

// Every distinct ArmRow::picture, in row order.
std::vector<std::string> ArmPictures();

// Checks the data's own rules against the map (names unique and within their byte limits, product
// lists, development chains, slot types, where the starting units stand, the transport row); returns
// the breaches, empty when all hold.
std::vector<std::string> CheckWorldData(const WorldMap& map, const WorldData& data);

// The five tables as CP932 text (lines end in LF; the packer makes them CR LF).
struct WorldTables {
  std::string areaData, campData, instData, armsData, butaiData;
};
WorldTables WriteWorldTables(const WorldMap& map, const WorldData& data);

}  // namespace demo::world
