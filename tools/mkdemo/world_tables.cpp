// The demo world's five master tables, written from the map and the data, into Text.nsr.
#include <stdexcept>

#include "platform/cp932.h"

#include "tools/mkdemo/demo.h"
#include "tools/mkdemo/world_data.h"
#include "tools/mkdemo/world_selfcheck.h"

DEMO_ASSET(world_tables) {
  using namespace demo::world;
  const WorldMap& map = DemoWorldMap();
  const WorldData& data = DemoWorldData();
  std::vector<std::string> faults = CheckWorldMap(map);
  for (std::string& f : CheckWorldData(map, data)) faults.push_back(std::move(f));
  const WorldTables t = WriteWorldTables(map, data);
  // What the game itself makes of them.
  if (faults.empty()) faults = CheckLoadedWorld(t, map, data);
  if (!faults.empty()) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + platform::Cp932ToUtf8(f);
    throw std::runtime_error("the demo world breaks its rules:" + all);
  }
  out.Text(demo::Text, "AreaData.csv", t.areaData);
  out.Text(demo::Text, "CampData.csv", t.campData);
  out.Text(demo::Text, "InstData.csv", t.instData);
  out.Text(demo::Text, "ArmsData.csv", t.armsData);
  out.Text(demo::Text, "ButaiData.csv", t.butaiData);
}
