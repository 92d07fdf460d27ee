/*
 * Loads the generated tables into the game's own world through an in-memory text source, then
 * compares what the game made of them with the map and the data they came from. Loading comes
 * first, because each later step reads the tables and objects it leaves behind; a refused load
 * ends the check at once. After that the steps go from rows and names to areas, units, distances
 * and finally what the playable camps can do. Breaches are gathered as text and do not stop the
 * later steps, so one run reports problems from several of them.
 */
#include "tools/mkdemo/world_selfcheck.h"


#include "frame/debug_log.h"
#include "slg/world.h"

namespace demo::world {

// The result is empty when everything holds. Row numbers are the common key: area i of the game is
// compared with `map.areas[i]`, and arms row i with `data.arms[i]`, so the tables must be written
// in the same order as the data.
std::vector<std::string> CheckLoadedWorld(const WorldTables& tables, const WorldMap& map, const WorldData& data) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  // Serves the five tables by file name from memory, so no files need to exist on disk. Any other
  // name gets false and leaves `lines` untouched.
  const TTextSource source = [&](const std::string& name, TStringList& lines) {
    const std::string* text = name == "AreaData.csv"    ? &tables.areaData
                              : name == "CampData.csv"  ? &tables.campData
                              : name == "InstData.csv"  ? &tables.instData
                              : name == "ArmsData.csv"  ? &tables.armsData
                              : name == "ButaiData.csv" ? &tables.butaiData
                                                        : nullptr;
    if (!text) return false;
    lines.SetText(*text);
    return true;
  };
  DebugCapture log;
  TSLGWorld world;
  try {
    world.StartGame(source);
  } catch (const EMasterDataError& e) {
    // Without a complete load the checks below would read missing rows, so the refusal is the only
    // thing reported.
    fault(std::string("the game refuses the tables: ") + e.what());
    return faults;
  }
  // `rfind` with position 0 is a prefix test: timing lines pass, and any other line logged up to
  // here counts as a breach.
  for (const std::string& line : log.Lines())
    if (line.rfind("time[Start]", 0) != 0) fault("loading logged: " + line);

  // Counts and names: every row loads whole and is found again by its name.
  if (AreaCount != AreaTotal || CampCount != CampTotal || ArmsCount != ArmsRowCount || InstTypeCount != static_cast<int>(data.instTypes.size()))
    fault("row counts differ from the data");
  // The two halves catch different errors. A shortened name fails the comparison; a duplicated one
  // fails the lookup, since one name can return only one index and the other row then differs from
  // it.
  for (int i = 0; i < AreaCount; ++i)
    if (AreaInfoTable[i].Name.View() != map.areas[i].name || AreaIndexByName(map.areas[i].name) != i) fault("area " + map.areas[i].name + " is not found by its name");
  for (int i = 0; i < CampCount; ++i)
    if (CampInfoTable[i].Name.View() != map.camps[i].name || CampIndexByName(map.camps[i].name) != i) fault("camp " + map.camps[i].name + " is not found by its name");
  for (int i = 0; i < InstTypeCount; ++i)
    if (InstTypeIndexByName(data.instTypes[i].name) != i) fault("facility type " + data.instTypes[i].name + " is not found by its name");
  for (int i = 0; i < ArmsCount; ++i) {
    const ArmInfo& a = ArmInfoTable[i];
    if (a.Name.View() != data.arms[i].name || ArmsIndexByName(data.arms[i].name) != i || a.ShortName.View() != data.arms[i].shortName)
      fault("arms " + data.arms[i].name + " is cut or not found by its name");
    if (a.TotalDevCost == -1) fault("arms " + data.arms[i].name + ": its development chain does not resolve");
  }

  // The fixed numbers of the game.
  for (int a : {53, 68})
    if (!world.AreaAt(a) || !world.AreaAt(a)->IsLand()) fault("area " + std::to_string(a) + " is no land area");
  TArea* america = world.AreaAt(88);
  if (!america || america->Name() != AmericaName || america->Info->MapX != -1) fault("area 88 is not \"アメリカ\" off the map");
  // Home area lists start at camp 3, so list 0 belongs to camp 3 and list 1 to camp 4. Negative
  // entries are skipped as holding no area.
  for (int c = 0; c < HomeAreaCamps; ++c)
    for (int area : HomeAreas[c])
      if (area >= 0 && (!world.AreaAt(area) || world.AreaAt(area)->Owner != world.CampAt(c + 3))) fault("home area " + std::to_string(area) + " is not camp " + std::to_string(c + 3) + "'s");
  const ArmInfo& transport = ArmInfoTable[TransportArms];
  // The cast is needed where char is signed: the byte 0x97 would otherwise read as -105 and never
  // equal 0x97. An empty name gives 0 and so fails too. The nation must match no camp, which keeps
  // the row from belonging to one.
  if (static_cast<uint8_t>(transport.Name.View().empty() ? 0 : transport.Name.View()[0]) != 0x97 || transport.ArmType != ArmTypeTransport ||
      transport.Domain != DomainSea || transport.MaxStrength <= 0 || CampIndexByName(transport.Nation.View()) >= 0)
    fault("arms row 231 is not the transport");
  for (int c = 0; c < CampCount; ++c) {
    const TCamp* camp = world.CampAt(c);
    bool ended = false;
    // A list is names, then one end marker, then only empty entries. A name, the marker and two
    // blanks pass; a name after the marker is reported, and so is a list that never reaches the
    // marker.
    for (const auto& entry : camp->Info->Products) {
      if (ended) {
        if (!entry.View().empty()) fault(std::string(camp->Name()) + ": entries after the closing -1");
        continue;
      }
      if (entry.View() == EmptyName) { ended = true; continue; }
      const int a = ArmsIndexByName(entry.View());
      if (a < 0) fault(std::string(camp->Name()) + " offers no arms type " + entry.Str());
      else if (ArmInfoTable[a].ArmType == ArmTypeTransport || ArmInfoTable[a].ArmType == ArmTypeCarried) fault(std::string(camp->Name()) + " offers a transport or carried aircraft");
    }
    if (!ended) fault(std::string(camp->Name()) + ": the product list does not end with -1");
  }

  // Areas: five facilities each, sea zones "海", lent ports, capitals made land bases.
  for (int i = 0; i < AreaCount; ++i) {
    TArea* area = world.AreaAt(i);
    for (int k = 0; k < 5; ++k)
      if (!area->Slots[k]) fault("area " + map.areas[i].name + ": slot " + std::to_string(k) + " holds no facility");
    // Equality is the breach here: both true means a sea zone row loaded as land, both false a
    // land row loaded as sea.
    if (area->IsLand() == (i < FirstLandArea)) fault("area " + map.areas[i].name + " is land exactly when it is not a sea zone");
    const AreaGeometry& g = map.areas[i];
    if (g.hasPort) {
      TArea* zone = world.AreaAt(g.seaExit);
      bool lent = false;
      // The search starts at slot 1 because slot 0 is the zone's own sea. A lent facility is
      // flagged as borrowed in the zone while its `Area` still points to the lender. A missing
      // zone leaves `lent` false and is reported.
      for (int k = 1; k < 5 && zone; ++k) lent = lent || (zone->BorrowedSlot[k] && zone->Slots[k] && zone->Slots[k]->Area == area);
      if (!lent) fault("area " + g.name + " does not lend its port to its sea zone");
    }
  }
  for (int c = FirstMajorCamp; c < CampCount; ++c) {
    TCamp* camp = world.CampAt(c);
    TArea* capital = world.AreaAt(AreaIndexByName(camp->Info->CapitalName.View()));
    if (!capital) {
      fault(std::string(camp->Name()) + " has no capital");
      continue;
    }
    const InstInfo& base = capital->Slots[0]->Info;
    if (base.Capacity != 2 || base.DomainMask != 1 || base.Flags != 1) fault(std::string(camp->Name()) + "'s capital is no land base");
  }

  // Units: each on land in slot 0 of its area, in its camp, neither embarked nor a transport; a
  // carrier with its aircraft; within the capacities of the area.
  for (int i = 0; i < AreaCount; ++i) world.AreaAt(i)->Recount();
  // Carriers bring a second unit that has no row of its own: 10 rows of which 2 are carriers must
  // give 12 units.
  size_t expected = data.units.size();
  for (const StartUnit& u : data.units)
    for (const ArmRow& a : data.arms)
      if (a.name == u.arms && a.type == "母") ++expected;  // and its aircraft
  if (static_cast<size_t>(world.AllButai.Count()) != expected) fault("the world holds " + std::to_string(world.AllButai.Count()) + " units, not the " + std::to_string(expected) + " of the data");
  for (int c = FirstMajorCamp; c <= 5; ++c) {
    bool any = false;
    for (const TButai* b : world.AllButai) any = any || b->Camp == world.CampAt(c);
    if (!any) fault(std::string(world.CampAt(c)->Name()) + " has no units");
  }
  for (TButai* b : world.AllButai) {
    const std::string who = "unit " + b->Name.Str() + " (" + b->CampName.Str() + ")";
    // Unlinked units are dropped here because the tests below follow these pointers.
    if (!b->Area || !b->Camp || !b->Inst) { fault(who + " is not linked to an area, facility and camp"); continue; }
    if (!b->Area->IsLand() || b->ArmsIndex == TransportArms || b->Arms->ArmType == ArmTypeTransport) fault(who + " stands at sea or is a transport");
    // Carried aircraft need only share their carrier's facility. The carrier itself goes through
    // the slot 0 test, so that rule covers its aircraft as well.
    if (b->Arms->ArmType == ArmTypeCarried) {
      if (!b->Carrier || b->Inst != b->Carrier->Inst) fault(who + " is an aircraft without its carrier");
      continue;
    }
    if (b->Inst != b->Area->Slots[0]) fault(who + " is not in slot 0");
    if (b->Arms->ArmType == ArmTypeCarrier && (!b->Carried || b->Carried->Arms->ArmType != ArmTypeCarried)) fault(who + " is a carrier without its aircraft");
  }
  for (int i = FirstLandArea; i < AreaCount; ++i) {
    const TArea* area = world.AreaAt(i);
    if (area->UnitCounts[DomainSea] > area->PortCapacity || area->UnitCounts[DomainAir] > area->AirCapacity)
      fault("area " + map.areas[i].name + " holds more ships or aircraft than it has room for");
  }

  // Distances: hop counts over the loaded neighbour entries, symmetric, 0 on the diagonal, 9999 where
  // nothing leads; a land area reaches its sea exit, sea zones a distance of 1 apart are connected.
  std::vector<std::vector<int>> edges(static_cast<size_t>(AreaCount));
  // The graph is built from the entries the game loaded, not from `map`, so the distance table is
  // tested against what the game really read.
  for (int i = 0; i < AreaCount; ++i) {
    const AreaInfo& info = AreaInfoTable[i];
    for (int k = 0; k < info.ConnectCount; ++k) {
      const int j = AreaIndexByName(info.Neighbours[k].View());
      if (j < 0) { fault("area " + map.areas[i].name + ": a neighbour entry names no area"); continue; }
      // A sea zone's entries past its sea zones are coasts, reached through their own exit entry.
      if (i < FirstLandArea && j >= FirstLandArea) continue;
      // Each entry is stored in both directions, which makes the graph symmetric even if only one
      // side lists the other. A border listed by both sides appears twice, which does not change
      // hop counts.
      edges[i].push_back(j), edges[j].push_back(i);
    }
    // The last entry is the sea exit only if it names a sea zone; for a landlocked area it is
    // another land area and is passed over.
    if (i >= FirstLandArea && info.ConnectCount > 0) {
      TArea* exit = world.AreaAt(AreaIndexByName(info.Neighbours[info.ConnectCount - 1].View()));
      if (exit && !exit->IsLand() && !world.AreaAt(i)->SeaConnected(exit)) fault("area " + map.areas[i].name + " is not sea-connected to its exit");
    }
  }
  for (int from = 0; from < AreaCount; ++from) {
    const std::vector<uint16_t> hops = HopCounts(edges, from);
    for (int to = 0; to < AreaCount; ++to) {
      // The first mismatch ends the row, so one wrong area gives one message instead of dozens.
      if (DistanceTable[from][to] != hops[to]) {
        fault("distance " + map.areas[from].name + " to " + map.areas[to].name + " is no hop count");
        break;
      }
      if (from < FirstLandArea && to < FirstLandArea && hops[to] == 1 && !world.AreaAt(from)->SeaConnected(world.AreaAt(to)))
        fault("sea zones " + map.areas[from].name + " and " + map.areas[to].name + " are not sea-connected");
    }
  }

  // The playable camps can produce on land, at sea and in the air, develop, move, embark and fight.
  for (int c = FirstMajorCamp; c <= 5; ++c) {
    TCamp* camp = world.CampAt(c);
    const std::string name(camp->Name());
    // Each flag stays set once any area of the camp satisfies it, so different areas may supply
    // different abilities.
    bool produces[3] = {}, researches = false, moves = false, embarks = false, fights = false;
    for (int i = FirstLandArea; i < AreaCount; ++i) {
      TArea* area = world.AreaAt(i);
      if (area->Owner != camp) continue;
      for (TInst* f : area->Slots) {
        // A slot can hold a facility that belongs to another area; only the area's own ones count.
        if (!f || f->Area != area) continue;
        researches = researches || (f->Info.Class == 2 && f->Info.YieldDevelopment > 0);
        for (int d = 0; d < 3; ++d) {
          // The mask must equal the single domain's, so a facility serving several domains does
          // not count for any of them.
          if (f->Info.DomainMask != DomainMask[d] || f->Info.Capacity < 2) continue;
          for (int a = 0; a < ArmsCount; ++a)
            produces[d] = produces[d] || (ArmInfoTable[a].Domain == d && ArmInfoTable[a].DevState == 1 && camp->CanProduce(a));
        }
      }
      const AreaInfo& info = *area->Info;
      if (info.ConnectCount > 0) {
        TArea* exit = world.AreaAt(AreaIndexByName(info.Neighbours[info.ConnectCount - 1].View()));
        embarks = embarks || (exit && !exit->IsLand());
      }
      for (int j = FirstLandArea; j < AreaCount; ++j) {
        TArea* other = world.AreaAt(j);
        // Distance 1 between land areas means a shared border, since a way through a sea zone
        // takes at least 2 steps. Any such neighbour allows a move; fighting also needs relation 0
        // with its owner.
        if (DistanceTable[i][j] == 1 && other->IsLand()) {
          moves = true;
          fights = fights || TSLGWorld::Relation(camp, other->Owner) == 0;
        }
      }
    }
    bool develops = false;
    for (int a = 0; a < ArmsCount; ++a) {
      const ArmInfo& r = ArmInfoTable[a];
      const int pre = ArmsIndexByName(r.Prerequisite.View());
      // The arms type must be undeveloped, of the camp's own nation, and have either no
      // prerequisite or a developed one. Costs must be strictly below the starting funds: a cost
      // of 30 against 30 points does not count.
      develops = develops || (camp->CanProduce(a) && r.DevState == 0 && r.Nation.View() == camp->Name() && (r.Prerequisite.View() == EmptyName || (pre >= 0 && ArmInfoTable[pre].DevState == 1)) &&
                              r.DevCost < camp->Info->Development && r.CostMoney < camp->Info->Money);
    }
    if (!produces[DomainLand] || !produces[DomainSea] || !produces[DomainAir]) fault(name + " cannot produce on land, at sea and in the air");
    if (!researches || !develops) fault(name + " cannot develop");
    if (!moves || !embarks || !fights) fault(name + " cannot move, embark or reach an enemy");
  }
  // Comes last because the checks above hold pointers into the world; the messages are strings of
  // their own and outlive it.
  world.FreeWorld();
  return faults;
}

}  // namespace demo::world
