// Arbitrary save values under the charts' and the weapons offer's rules: the bytes become arms-row
// and unit fields, product entries, the waits and the turn of a small world, which then go through
// every chart column, both sorts at any header X, the scroll arithmetic, the offers' draw (its random
// answers from the bytes too), the player's list and a purchase. Never a crash, an out-of-range read
// or an overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "frame/string_list.h"
#include "slg/charts.h"
#include "slg/license.h"
#include "story/story_globals.h"
#include "tests/slg/command_world.h"

namespace {

// The world is built in code: camps 0 to 9, so the draw reaches camps 6 to 9.
TSLGWorld& World() {
  static TSLGWorld* w = [] {
    auto* world = new TSLGWorld;
    command_world::BuildCommandWorld(*world);
    command_world::Unit(*world, command_world::Berlin, command_world::Inf, command_world::Italia);
    command_world::Unit(*world, command_world::Berlin, command_world::Destroyer, command_world::Italia);
    command_world::Unit(*world, command_world::London, command_world::Panzer, command_world::Britain);
    return world;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSLGWorld& w = World();
  TCamp* player = w.CampAt(command_world::Italia);
  static std::vector<uint8_t> arms(reinterpret_cast<uint8_t*>(ArmInfoTable), reinterpret_cast<uint8_t*>(ArmInfoTable) + sizeof ArmInfoTable);
  static std::vector<uint8_t> camps(reinterpret_cast<uint8_t*>(CampInfoTable), reinterpret_cast<uint8_t*>(CampInfoTable) + sizeof CampInfoTable);
  std::vector<TButaiRecord> units;
  for (const TButai* b : w.AllButai) units.push_back(b->Record());

  TFuzzReader r{data, size};
  for (int k = 0; k < 8; ++k) {
    ArmInfo& a = ArmInfoTable[k];
    a.ArmType = r.Int();
    a.Domain = r.Int();
    a.DevState = r.Int();
    a.DevCost = r.Int();
    a.CostMoney = r.Int();
    a.MaxStrength = r.Int();
    a.Attack[k % 5] = r.Int();
  }
  for (TButai* b : w.AllButai) {
    b->Strength = r.Int();
    b->MaxStrength = r.Int();
    b->State = r.Int();
  }
  const int32_t slot = r.Int();
  if (slot >= 0 && slot < MaxProducts) CampInfoTable[6].Products[slot].Set("-1");
  CampInfoTable[6].Money = r.Int();
  for (int c = 6; c <= 7; ++c) ScriptVars[1150 + c] = r.Int();
  const int32_t turn = r.Int();
  const int x = r.Int();

  std::vector<ArmInfo*> list;
  for (int k = 0; k < ArmsCount; ++k) list.push_back(&ArmInfoTable[k]);
  charts::SortArms(list, x);
  for (int k = 0; k < 8; ++k) (void)charts::ArmsRowCells(ArmInfoTable[k], player->Name());
  std::vector<TButai*> butai(w.AllButai.begin(), w.AllButai.end());
  charts::SortButai(butai, x);
  for (const TButai* b : butai) (void)charts::ButaiRowCells(*b);
  (void)charts::SliderY(x & 0xFFFF, static_cast<int>(list.size()), 0, turn & 0xFFF);
  (void)charts::ScrollDown(x, turn);

  TFuzzReader answers = r;
  license::DrawOffers(w, player, [&answers](int n) {
    const int32_t v = answers.Int();
    return n > 0 ? static_cast<int>(static_cast<uint32_t>(v) % static_cast<uint32_t>(n)) : 0;
  });
  TStringList offers;
  license::BuildOfferList(w, player, turn, offers);
  if (!offers.Empty()) license::Buy(w, player, ArmsIndexByName(offers[0]), turn);

  std::memcpy(ArmInfoTable, arms.data(), arms.size());
  std::memcpy(CampInfoTable, camps.data(), camps.size());
  size_t i = 0;
  for (TButai* b : w.AllButai) b->Record() = units[i++];
  return 0;
}
