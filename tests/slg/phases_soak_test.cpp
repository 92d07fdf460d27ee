// The turn's phases over worlds whose saved fields are arbitrary: a save carries the arms rows
// (development site and state), the facility copies (activity, construction, hit points), the units
// (states, conversion targets, return areas, targets) and the area and camp rows (neighbour counts,
// conquerors, capitals, treaties, owners) whole. Each seeded case changes such fields of the small
// world at random, then runs the info phase, the move phase and the end test twice, a hand-over and
// the reach test; the links must hold, and the sanitizer build finds any bad read.
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>
#include <vector>

#include "frame/debug_log.h"
#include "slg/info_phase.h"
#include "slg/move_phase.h"
#include "tests/slg/phase_world.h"

namespace {

void ExpectTrue(bool ok) { EXPECT_TRUE(ok); }

void CheckLinks(const TSLGWorld& world) {
  std::unordered_set<const TButai*> live(world.AllButai.begin(), world.AllButai.end());
  for (const TButai* b : world.AllButai) {
    if (b->Inst) ExpectTrue(b->Inst->Butai.IndexOf(b) >= 0);
    if (b->Carrier) ExpectTrue(live.count(b->Carrier) && b->Carrier->Carried == b);
    if (b->Carried) ExpectTrue(live.count(b->Carried) != 0);
  }
  for (const TInst* f : world.AllInsts) {
    for (const TButai* b : f->Butai) ExpectTrue(live.count(b) != 0);
  }
}

void Apply(TPhaseWorld& w, const uint8_t* p) {
  TSLGWorld& world = w.World;
  const int op = p[0] % 10;
  const int a = p[1];
  const int8_t b = static_cast<int8_t>(p[2]), c = static_cast<int8_t>(p[3]);
  const int units = world.AllButai.Count();
  TButai* unit = units > 0 ? world.AllButai[a % units] : nullptr;
  switch (op) {
    case 0: {
      ArmInfo& row = ArmInfoTable[a % ArmsCount];
      row.DevState = (p[2] & 3) % 3;
      row.DevArea = c;
      row.DevSlot = b >> 4;
      row.DevTurnsLeft = b & 3;
      break;
    }
    case 1:
      if (unit) {
        unit->NewArms = b * 8 + c;
        unit->State = (p[2] & 7) % 5;
        unit->Turns = c & 3;
      }
      break;
    case 2: {
      TInst* f = world.AllInsts[a % world.AllInsts.Count()];
      f->Activity() = (b & 1 ? 0x20000 : 0x10000) + (c & 0x7F) * (b & 2 ? 4 : 1);
      f->BuildType() = b >> 2;
      f->BuildTurns() = c & 3;
      if (c < 0) f->HP() = 0;
      break;
    }
    case 3: {
      TArea* area = world.AreaAt(a % AreaCount);
      area->Info->ConnectCount = b;
      area->Conqueror = c;
      break;
    }
    case 4: {
      CampInfo& camp = CampInfoTable[a % CampCount];
      const TArea* capital = world.AreaAt((b & 0x7F) % (AreaCount + 2));
      camp.CapitalName = capital ? capital->Name() : (b & 1 ? "-1" : "どこにもない");
      camp.NonAggressionMask = c & 0xF;
      camp.AllianceMask = (c >> 4) & 7;
      break;
    }
    case 5: {
      TArea* area = world.AreaAt(a % AreaCount);
      // -1: an owner name that names no camp.
      if (b == -1) {
        area->Owner = nullptr;
      } else if (TCamp* camp = world.CampAt(b)) {
        area->SetOwner(camp);
      }
      break;
    }
    case 6:
      if (unit) {
        unit->Strength = b < 0 ? 0 : b;
        unit->ReturnArea = c;
        unit->TargetArea = b;
        unit->TargetSlot = c & 7;
      }
      break;
    case 7:
      if (unit) unit->SetArea(nullptr);
      break;
    case 8: {
      TInst* f = world.AllInsts[a % world.AllInsts.Count()];
      if (TButai* made = f->Area ? world.NewButai(f, (p[2] % 8)) : nullptr) {
        made->State = c & 3;
        made->Turns = 1;
        if (made->Arms->ArmType == ArmTypeCarrier) world.NewChildButai(made, TPhaseWorld::ArmsCarried);
      }
      break;
    }
    default:
      ScriptStateBlock.ColdWave = b & 3;
      ScriptVars[1001] = p[3] == 0xFF ? 9999 : p[3];
      break;
  }
}

}  // namespace

TEST(PhasesSoakTest, ArbitrarySavedFieldsKeepTheWorldSound) {
  std::mt19937 rng(20261219);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> data(4 * (1 + rng() % 24));
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(rng());
    DebugCapture capture;
    TPhaseWorld w;
    w.Start();
    // The world's first units: a carrier with its aircraft and a unit in production.
    TButai* carrier = w.Make(TPhaseWorld::LandA, 1, TPhaseWorld::ArmsCarrier, TPhaseWorld::CampGermany);
    w.World.NewChildButai(carrier, TPhaseWorld::ArmsCarried);
    w.Make(TPhaseWorld::LandB, 4, TPhaseWorld::ArmsFighter, TPhaseWorld::CampBritain)->State = 3;
    for (size_t i = 0; i + 4 <= data.size(); i += 4) Apply(w, data.data() + i);
    const TRandomSource random = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    TCamp* player = w.Camp(TPhaseWorld::CampGermany);
    TStringList report, news;
    for (int turn = 0; turn < 2; ++turn) {
      InfoPhase(w.World, player, report, news, random);
      ASSERT_EQ(report.Count(), 7);
      MovePhase(w.World);
      CheckGameEnd(w.World, player);
      CheckLinks(w.World);
    }
    HandOverArea(w.World, w.Camp(static_cast<int>(rng() % CampCount)), w.Area(static_cast<int>(rng() % AreaCount)));
    for (int from = 0; from < AreaCount; from += 3) {
      for (int to = 0; to < AreaCount; to += 2) CanMoveTo(w.World, player, from, to, from % 3, to % 16);
    }
    CheckLinks(w.World);
  }
  ScriptStateBlock.ColdWave = 0;
  ScriptVars[1001] = 0;
}
