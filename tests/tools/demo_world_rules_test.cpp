// The demo world generator's own checks: each rule they guard, broken on purpose in a copy of the
// data, map or tables, is reported; the real data passes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cp932.h"

// The generator's sources belong to the mkdemo tool; they are compiled into this test as they are.
#include "tools/mkdemo/world_data.cpp"
#include "tools/mkdemo/world_map.cpp"
#include "tools/mkdemo/world_selfcheck.cpp"

namespace {

using namespace demo::world;

// Looks for the text anywhere inside a fault, so a case can expect a short fragment and other
// faults beside it do no harm.
bool Reports(const std::vector<std::string>& faults, const std::string& text) {
  for (const std::string& f : faults)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

// The result is empty exactly when there are no faults, which is why the tests compare it with "".
// Faults are held in CP932 and become UTF-8 here so that a failure message is readable.
std::string Joined(const std::vector<std::string>& faults) {
  std::string s;
  for (const std::string& f : faults) s += platform::Cp932ToUtf8(f) + "\n";
  return s;
}

// Gives the index of the first arms type with exactly this name, or -1. The cases below use the
// result as an index straight away, so the names they pass must exist in the demo data.
int ArmsRow(const WorldData& d, const std::string& name) {
  for (size_t i = 0; i < d.arms.size(); ++i)
    if (d.arms[i].name == name) return static_cast<int>(i);
  return -1;
}

TEST(DemoWorldRules, TheDemoWorldKeepsEveryRule) {
  const WorldMap& map = DemoWorldMap();
  const WorldData& data = DemoWorldData();
  EXPECT_EQ(Joined(CheckWorldMap(map)), "");
  EXPECT_EQ(Joined(CheckWorldData(map, data)), "");
  // The first two checks look at the source map and data. This one writes the tables and checks
  // the world loaded from them.
  EXPECT_EQ(Joined(CheckLoadedWorld(WriteWorldTables(map, data), map, data)), "");
}

TEST(DemoWorldRules, BrokenDataIsReported) {
  const struct {
    const char* name;
    std::function<void(WorldData&)> breakIt;
    const char* expected;
  } cases[] = {
      {"a unit at sea", [](WorldData& d) { d.units[0].area = 4; }, "at sea"},
      {"a transport offered", [](WorldData& d) { d.economies[3].products.push_back("輸送船"); }, "offers a transport"},
      {"two arms types of one name", [](WorldData& d) { d.arms[5].name = d.arms[4].name; }, "twice"},
      {"a short name too long", [](WorldData& d) { d.arms[0].shortName = "0123456789abcdef"; }, "longer than 15 bytes"},
      {"a slot of no type", [](WorldData& d) { d.slots[30][2] = "宮殿"; }, "names no facility type"},
      {"row 231 no transport", [](WorldData& d) { d.arms[demo::world::TransportRow].name = "貨物船"; }, "row 231 is not the transport"},
      {"a development cycle", [](WorldData& d) { d.arms[1].prerequisite = d.arms[1].name; }, "chain is too long or a cycle"},
      {"a carrier of a fighter", [](WorldData& d) { d.arms[ArmsRow(d, "イラストリアス級")].carried = "ハリケーン"; }, "carries no"},
      {"a field with a blank", [](WorldData& d) { d.units[0].name = "第1 歩兵"; }, "holds a blank"},
      {"aircraft beyond the airfields",
       [](WorldData& d) {
         // Twelve units, named 増援0 to 増援11 so that no two of the new ones share a name.
         for (int i = 0; i < 12; ++i) d.units.push_back({"Bf109", "増援" + std::to_string(i), 3, 25});
       },
       "more aircraft"},
      {"a major camp without tanks",
       [](WorldData& d) {
         auto& p = d.economies[4].products;
         // Drops every product whose arms type is 装, whatever its name, and leaves the others in
         // order.
         p.erase(std::remove_if(p.begin(), p.end(), [&](const std::string& n) { return d.arms[ArmsRow(d, n)].type == "装"; }), p.end());
       },
       "lacks infantry, tanks"},
  };
  for (const auto& c : cases) {
    // Each case breaks its own fresh copy, so one case's damage cannot cause the fault another
    // expects.
    WorldData d = DemoWorldData();
    c.breakIt(d);
    EXPECT_TRUE(Reports(CheckWorldData(DemoWorldMap(), d), c.expected)) << c.name;
  }
}

// Tables the data check does not see: what the game makes of them.
TEST(DemoWorldRules, BrokenTablesAreReportedByTheLoadedWorld) {
  using Source = std::function<void(WorldMap&, WorldData&)>;
  using Tables = std::function<void(WorldTables&)>;
  // A case can break the world at two points: source changes the map and data before the tables
  // are written, tables edits the written text afterwards. An empty {} makes a std::function that
  // tests false, so that step is passed over.
  const struct {
    const char* name;
    Source source;
    Tables tables;
    const char* expected;
  } cases[] = {
      {"a section without its end", {}, [](WorldTables& t) { t.butaiData.erase(t.butaiData.rfind("#END")); }, "refuses the tables"},
      {"a distance that is no hop count", [](WorldMap& m, WorldData&) { m.distance[25][24] = m.distance[24][25] = 3; }, {}, "is no hop count"},
      {"a unit at sea", [](WorldMap&, WorldData& d) { d.units[0].area = 4; }, {}, "stands at sea"},
      {"a port that is not lent", [](WorldMap&, WorldData& d) { d.slots[24][1] = "空き地"; }, {}, "does not lend its port"},
      {"a camp that cannot develop", [](WorldMap&, WorldData& d) { d.economies[5].development = 0; }, {}, "cannot develop"},
      {"a home area lost", [](WorldMap& m, WorldData&) { m.areas[58].owner = 29; }, {}, "home area 58"},
  };
  for (const auto& c : cases) {
    WorldMap m = DemoWorldMap();
    WorldData d = DemoWorldData();
    if (c.source) c.source(m, d);
    // The tables are written from the broken map and data, and the check gets the same broken
    // pair. A source case is therefore reported for breaking a rule, not for tables that differ
    // from their source.
    WorldTables t = WriteWorldTables(m, d);
    if (c.tables) c.tables(t);
    const auto faults = CheckLoadedWorld(t, m, d);
    EXPECT_TRUE(Reports(faults, c.expected)) << c.name << ":\n" << Joined(faults);
  }
}

TEST(DemoWorldRules, ARegionCutInTwoIsReported) {
  WorldMap m = DemoWorldMap();
  const Rect b = m.areas[25].bounds;  // Berlin
  // Clears a column one cell wide through the area's point, over the full height of its bounds, so
  // what remains on the left and right no longer touches. Cells lie row by row: with a width of
  // 100, x 5 in row 2 is cell 205.
  for (int y = b.y; y < b.y + b.h; ++y) m.map.cells[static_cast<size_t>(y) * m.map.width + m.areas[25].map.x] = -1;
  EXPECT_TRUE(Reports(CheckWorldMap(m), "area 25: map: 2 regions")) << Joined(CheckWorldMap(m));
}

}  // namespace
