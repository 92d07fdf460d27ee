#pragma once
// The demo world loaded back through the game's own LoadMasterData, BuildWorld and RelinkButai, and
// checked for what the strategy game takes for granted of its data.
#include <string>
#include <vector>

#include "tools/mkdemo/world_data.h"

namespace demo::world {

// The breaches, empty when the tables load and every rule holds. Leaves the game's global tables
// loaded with the demo world.
std::vector<std::string> CheckLoadedWorld(const WorldTables& tables, const WorldMap& map, const WorldData& data);

}  // namespace demo::world
