// The Move phase step by step on a small world, the end of the game, the hand-over of an area and
// the reach test.
#include <gtest/gtest.h>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "slg/move_phase.h"
#include "story/story_globals.h"
#include "tests/slg/phase_world.h"

namespace {

using W = TPhaseWorld;

// Every test starts from the world that Start() builds, and several rely on its opening units by
// index: AllButai[0] is 第1歩兵 in 陸A and AllButai[1] is 英第1歩兵 in 陸B. ColdWave and AutoMode are
// globals that outlive the world, so they are cleared before and after each test; a leftover cold
// wave would close 陸B to moves in the next one.
class MovePhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Start();
    ScriptStateBlock.ColdWave = 0;
    AutoMode = 0;
  }
  void TearDown() override {
    ScriptStateBlock.ColdWave = 0;
    AutoMode = 0;
  }
  // Runs one whole Move phase. The capture lives until the phase has returned, so it spans all of
  // the phase's debug output.
  void Run() {
    DebugCapture capture;
    MovePhase(w.World);
  }
  // Looks the unit up in the world's list. Tests ask this before reading a unit that the phase may
  // have disbanded, since its pointer may no longer lead to a live object.
  bool Alive(const TButai* b) const { return w.World.AllButai.IndexOf(b) >= 0; }
  W w;
};

TEST_F(MovePhaseTest, ADestroyedReinforcementComesBackBesideAFriendlyGarrisonAndMovesToItsReturnArea) {
  TButai* lost = w.Make(W::LandB, 0, W::ArmsTank, W::CampGermany);
  lost->Strength = 0;
  lost->ReturnArea = W::LandA;  // 陸A, a neighbour of 陸B, holds 第1歩兵
  // The id is saved before the phase, because the lost unit is not to be read afterwards. The
  // reinforcement is a new unit under another id, so the old id must find nothing and the tank has
  // to be searched for by arms type.
  const int32_t id = lost->Id;
  Run();
  EXPECT_FALSE(w.World.ButaiById(id));
  std::vector<TButai*> tanks;
  for (TButai* b : w.World.AllButai) {
    if (b->ArmsIndex == W::ArmsTank) tanks.push_back(b);
  }
  ASSERT_EQ(tanks.size(), 1u);
  EXPECT_EQ(tanks[0]->Camp, w.Camp(W::CampGermany));
  EXPECT_EQ(tanks[0]->Strength, ArmInfoTable[W::ArmsTank].MaxStrength);
  EXPECT_EQ(tanks[0]->Area, w.Area(W::LandA));
}

TEST_F(MovePhaseTest, ADestroyedUnitWithoutAReturnAreaOrAGarrisonIsRemoved) {
  TButai* plain = w.Make(W::LandB, 0, W::ArmsTank, W::CampGermany);
  plain->Strength = 0;
  TButai* alone = w.Make(W::LandB, 0, W::ArmsTank, W::CampSoviet);  // no Soviet garrison anywhere
  alone->Strength = 0;
  alone->ReturnArea = W::LandA;
  // Counted after both tanks are made, so the drop of 2 is exactly these two. The first has no
  // return area; the second has one, but no garrison of its camp to come back beside.
  const size_t before = w.World.AllButai.Items.size();
  Run();
  EXPECT_EQ(w.World.AllButai.Items.size(), before - 2);
  EXPECT_EQ(w.CountUnits([](const TButai& b) { return b.ArmsIndex == W::ArmsTank; }), 0);
}

TEST_F(MovePhaseTest, AnEmbarkedUnitComesBackAsItsOwnArmsType) {
  w.Make(W::Sea1, 0, W::ArmsDestroyer, W::CampGermany);  // the garrison beside 海域0
  TButai* lost = w.Make(W::Sea0, 0, W::ArmsInfantry, W::CampGermany);
  // Embarking turns the unit's arms type into TransportArms. The loss happens in that state, so
  // the test can tell whether the replacement is built from the transport or from the infantry
  // underneath.
  lost->Embark(true);
  ASSERT_TRUE(lost->IsEmbarked());
  lost->Strength = 0;
  lost->ReturnArea = W::LandA;
  Run();
  EXPECT_EQ(w.CountUnits([](const TButai& b) { return b.ArmsIndex == TransportArms; }), 0);
  // Two German infantry units are expected: the opening 第1歩兵 and the one that came back.
  EXPECT_EQ(w.CountUnits([](const TButai& b) { return b.ArmsIndex == W::ArmsInfantry && b.Camp && b.Camp->Number == W::CampGermany; }),
            2);
}

TEST_F(MovePhaseTest, ASunkCarrierTakesItsAircraftAlong) {
  TButai* carrier = w.Make(W::Sea1, 0, W::ArmsCarrier, W::CampBritain);
  TButai* plane = w.World.NewChildButai(carrier, W::ArmsCarried);
  ASSERT_TRUE(plane);
  carrier->Strength = 0;
  Run();
  EXPECT_EQ(w.CountUnits([](const TButai& b) { return b.Arms->ArmType == ArmTypeCarried; }), 0);
  EXPECT_EQ(w.CountUnits([](const TButai& b) { return b.Arms->ArmType == ArmTypeCarrier; }), 0);
  EXPECT_TRUE(w.Inst(W::Sea1, 0)->Butai.Empty());
}

TEST_F(MovePhaseTest, ACarriedAircraftWithoutACarrierIsDisbandedEvenOffTheMap) {
  TButai* carrier = w.Make(W::Sea1, 0, W::ArmsCarrier, W::CampBritain);
  TButai* orphan = w.World.NewChildButai(carrier, W::ArmsCarried);
  // The link is cut at both ends and the aircraft is taken off the map, so neither the carrier nor
  // an area leads to it. The phase has to find it through the world's own list.
  carrier->Carried = nullptr;
  orphan->Carrier = nullptr;
  orphan->SetArea(nullptr);
  Run();
  EXPECT_FALSE(Alive(orphan));
  EXPECT_TRUE(Alive(carrier));
}

TEST_F(MovePhaseTest, StoppedWorkAtDestroyedFacilities) {
  ArmInfo& row = ArmInfoTable[W::ArmsCruiser];
  row.DevState = 2;
  row.DevArea = W::LandA;
  row.DevSlot = 3;
  row.DevTurnsLeft = 4;
  TInst* airfield = w.Inst(W::LandA, 3);
  // A development is recorded twice, in the arms row (state, area, slot) and in the facility's
  // activity code, which is ActivityDevelop plus the arms index. Both have to be cleared when the
  // facility is destroyed, or one would point at work the other no longer knows.
  airfield->Activity() = ActivityDevelop + W::ArmsCruiser;
  airfield->HP() = 0;
  airfield->BuildTurns() = 3;
  TInst* city = w.Inst(W::LandA, 0);
  // The control case: the city keeps its HP, so its 3 build turns must stay. This also shows that
  // the Move phase does not count building time down.
  city->BuildTurns() = 3;
  Run();
  EXPECT_EQ(row.DevState, 0);
  EXPECT_EQ(airfield->Activity(), 0);
  EXPECT_EQ(airfield->BuildTurns(), 0);
  EXPECT_EQ(city->BuildTurns(), 3);
}

TEST_F(MovePhaseTest, ShipsLeaveADestroyedPortForTheSeaExit) {
  TButai* ship = w.Make(W::LandA, 0, W::ArmsDestroyer, W::CampGermany);
  TButai* tank = w.Make(W::LandA, 0, W::ArmsTank, W::CampGermany);
  // Slot 1 of 陸A is its port. At 0 HP it can hold no ships, so the destroyer moves to 海域0, the sea
  // exit of 陸A, while the tank in the same area stays.
  w.Inst(W::LandA, 1)->HP() = 0;
  Run();
  EXPECT_EQ(ship->Area, w.Area(W::Sea0));
  EXPECT_EQ(tank->Area, w.Area(W::LandA));
}

TEST_F(MovePhaseTest, OwnershipOfAnAreaWithoutFacilitiesLeftTable) {
  // Each row combines the recorded conqueror with the units present. Units alone do not take the
  // area: in the first row a German tank stands in slot 0, yet without a conqueror Britain remains
  // the owner. A major camp needs the record, a unit there and no hostiles.
  struct Case {
    const char* Name;
    int32_t Conqueror;
    bool ConquerorInSlot0, HostileThere;
    int ExpectOwner;
  };
  const Case cases[] = {
      {"NoConquerorKeepsTheOwner", -1, true, false, W::CampBritain},
      {"Conqueror0IsIgnored", 0, true, false, W::CampBritain},
      {"ASpecialConquerorLeavesItNeutral", 2, false, false, W::CampNeutral},
      {"AMajorConquerorInSlot0TakesIt", W::CampGermany, true, false, W::CampGermany},
      {"AMajorConquerorWithoutUnitsLeavesItNeutral", W::CampGermany, false, false, W::CampNeutral},
      {"AMajorConquerorFacingHostilesLeavesItNeutral", W::CampGermany, true, true, W::CampNeutral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    W local;
    local.Start();
    TArea* b = local.Area(W::LandB);
    // Control is measured by the facilities, so all of them go to 0 HP to bring ControlPercent to
    // 0, the condition for this rule. Slots may be null.
    for (TInst* f : b->Slots) {
      if (f) f->HP() = 0;
    }
    ASSERT_EQ(b->ControlPercent(), 0);
    b->Conqueror = c.Conqueror;
    // 英第1歩兵 stands in 陸B's slot 0; take it out unless hostiles are wanted.
    if (!c.HostileThere) local.World.AllButai[1]->Disband();
    if (c.ConquerorInSlot0) local.Make(W::LandB, 0, W::ArmsTank, W::CampGermany);
    {
      DebugCapture capture;
      MovePhase(local.World);
    }
    EXPECT_EQ(b->Owner->Number, c.ExpectOwner);
    // Slot 0 shows whether the area changed hands. It is raised from 0 to 1 HP when the area goes
    // to Germany or becomes neutral, and stays at 0 when Britain keeps it.
    EXPECT_EQ(b->Slots[0]->HP(), c.ExpectOwner == W::CampBritain ? 0 : 1);
  }
}

TEST_F(MovePhaseTest, AFallenCapitalNeutralisesItsCampsAreasAndHandsItsUnitsToTheLocalOwners) {
  TArea* capital = w.Area(W::LandB);
  // 陸B is the British capital, so giving it to Germany makes Britain fall in the coming phase.
  // America and 海域1 are made British first, to leave it areas that can be neutralised.
  capital->SetOwner(w.Camp(W::CampGermany));
  w.Area(W::America)->SetOwner(w.Camp(W::CampBritain));
  w.Area(W::Sea1)->SetOwner(w.Camp(W::CampBritain));
  TButai* inCapital = w.World.AllButai[1];  // 英第1歩兵, in 陸B
  ASSERT_EQ(inCapital->Camp, w.Camp(W::CampBritain));
  inCapital->State = 1;
  TButai* building = w.Make(W::LandB, 4, W::ArmsFighter, W::CampBritain);
  // State 3 is a unit still in production. It is disbanded rather than handed over, unlike the
  // unit in state 1, which changes camp and returns to state 0.
  building->State = 3;
  TButai* atSea = w.Make(W::Sea1, 0, W::ArmsDestroyer, W::CampBritain);
  Run();
  EXPECT_EQ(w.Area(W::America)->Owner->Number, W::CampNeutral);
  EXPECT_EQ(w.Area(W::Sea1)->Owner->Number, W::CampNeutral);
  EXPECT_EQ(capital->Owner->Number, W::CampGermany);
  EXPECT_EQ(inCapital->Camp, w.Camp(W::CampGermany));
  EXPECT_EQ(inCapital->State, 0);
  EXPECT_FALSE(Alive(building));
  // Units go to the owner their area has after the neutralising, so the order of the two steps
  // matters: 海域1 is neutral by then, and the destroyer becomes neutral instead of staying British.
  EXPECT_EQ(atSea->Camp, w.Camp(W::CampNeutral));
}

TEST_F(MovePhaseTest, CapturesGoToTheStrongestCampOrToTheCampThatFoundTheAreaOpen) {
  // Both passes end with Germany as owner, by different routes. An idle unit wins on combat value;
  // a unit in production adds nothing, so all sums are 0 and the camp that found the area open
  // gets it.
  for (bool idle : {true, false}) {
    SCOPED_TRACE(idle ? "combat value" : "all sums 0");
    W local;
    local.Start();
    TButai* b = local.Make(W::LandC, 0, W::ArmsInfantry, W::CampGermany);
    if (!idle) b->State = 3;  // in production: no combat value
    {
      DebugCapture capture;
      MovePhase(local.World);
    }
    EXPECT_EQ(local.Area(W::LandC)->Owner->Number, W::CampGermany);
    EXPECT_TRUE(local.World.AllButai.IndexOf(b) >= 0);
  }
}

TEST_F(MovePhaseTest, InfantryRecoversTheFirstDamagedFacilityUpToItsMaximum) {
  TButai* inf = w.World.AllButai[0];  // 第1歩兵 in 陸A
  // Strength 30 restores 15 HP here, taking the port from 10 to 25. The airfield gets nothing in
  // the same phase, because the work goes to the first damaged slot.
  inf->Strength = 30;
  w.Inst(W::LandA, 1)->HP() = 10;  // port 10/50
  w.Inst(W::LandA, 3)->HP() = 0;   // airfield, later in the slots
  Run();
  EXPECT_EQ(w.Inst(W::LandA, 1)->HP(), 25);
  EXPECT_EQ(w.Inst(W::LandA, 3)->HP(), 0);
  // Another 15 HP would make 63, so the result is cut to the port's maximum of 50.
  w.Inst(W::LandA, 1)->HP() = 48;
  Run();
  EXPECT_EQ(w.Inst(W::LandA, 1)->HP(), 50);
  // Hostiles in the area stop it.
  w.Make(W::LandA, 0, W::ArmsTank, W::CampBritain);
  w.Inst(W::LandA, 1)->HP() = 10;
  Run();
  EXPECT_EQ(w.Inst(W::LandA, 1)->HP(), 10);
}

TEST_F(MovePhaseTest, CapacitiesKeepTheLastUnitsAndPushSurplusShipsToSea) {
  // 陸A: airfield capacity 2, port capacity 3.
  TButai* planes[3];
  for (TButai*& p : planes) p = w.Make(W::LandA, 0, W::ArmsFighter, W::CampGermany);
  TButai* ships[4];
  for (TButai*& s : ships) s = w.Make(W::LandA, 0, W::ArmsDestroyer, W::CampGermany);
  TButai* britishPlane = w.Make(W::LandA, 0, W::ArmsFighter, W::CampBritain);
  Run();
  // Three German fighters against a capacity of 2 leave one too many, and the earliest made is the
  // one to go. The British fighter is disbanded without counting towards that surplus; had it
  // counted, planes[1] would have gone too.
  EXPECT_FALSE(Alive(planes[0]));
  EXPECT_FALSE(Alive(britishPlane));
  EXPECT_TRUE(Alive(planes[1]));
  EXPECT_TRUE(Alive(planes[2]));
  // Four ships against a capacity of 3: the surplus ship is again the first made, but it is sent
  // to the sea exit instead of being disbanded.
  EXPECT_EQ(ships[0]->Area, w.Area(W::Sea0));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(ships[i]->Area, w.Area(W::LandA)) << i;
}

TEST_F(MovePhaseTest, MovesAdmitNoMoreAircraftThanTheAirfieldHasRoomFor) {
  TButai* parked = w.Make(W::LandA, 0, W::ArmsFighter, W::CampGermany);  // one of two places taken
  TButai* movers[3];
  for (TButai*& m : movers) {
    m = w.Make(W::Sea0, 0, W::ArmsFighter, W::CampGermany);
    m->TargetArea = W::LandA;
    m->TargetSlot = 3;
  }
  Run();
  int inA = 0;
  // Adds 1 for each aircraft in 陸A and 0 otherwise. With one of two places taken, one of the three
  // movers gets in, which makes 2; the refused ones stay alive where they are.
  for (const TButai* b : w.World.AllButai) inA += b->Arms->Domain == DomainAir && b->Area == w.Area(W::LandA);
  EXPECT_EQ(inA, 2);
  EXPECT_TRUE(Alive(parked));
  Run();  // the next Move phase finds nothing to disband
  for (TButai* m : movers) EXPECT_TRUE(Alive(m));
}

TEST_F(MovePhaseTest, LandMovesAndTheColdWaveCountdown) {
  TButai* inf = w.World.AllButai[0];
  // The target is 陸C and not 陸B, because 陸B is the area that the cold wave closes.
  inf->TargetArea = W::LandC;
  inf->TargetSlot = 0;
  ScriptStateBlock.ColdWave = 2;
  Run();
  EXPECT_EQ(inf->Area, w.Area(W::LandC));
  EXPECT_EQ(ScriptStateBlock.ColdWave, 1);
  // The countdown must stop at 0. Going on to -1 would leave a nonzero value behind.
  ScriptStateBlock.ColdWave = 0;
  Run();
  EXPECT_EQ(ScriptStateBlock.ColdWave, 0);
}

TEST_F(MovePhaseTest, UnitsOffTheMapAreSkipped) {
  TButai* gone = w.Make(W::LandA, 0, W::ArmsTank, W::CampBritain);
  // With no area, the unit must be passed over by the steps that would otherwise act on it:
  // removal for its 0 strength and the move to its target.
  gone->SetArea(nullptr);
  gone->Strength = 0;
  gone->TargetArea = W::LandA;
  gone->TargetSlot = 0;
  Run();
  EXPECT_TRUE(Alive(gone));
  EXPECT_EQ(gone->Area, nullptr);
}

TEST_F(MovePhaseTest, HandOverWithUnitsInProductionDisbandsThePreviousOwnersWork) {
  TArea* a = w.Area(W::LandA);
  TButai* carrier = w.Make(W::LandA, 1, W::ArmsCarrier, W::CampGermany);
  TButai* plane = w.World.NewChildButai(carrier, W::ArmsCarried);
  // Both are marked as in production, since the aircraft is a unit of its own beside its carrier.
  // The hand-over has to remove the two of them.
  carrier->State = plane->State = 3;
  TButai* converting = w.World.AllButai[0];
  converting->State = 1;
  converting->ReturnArea = W::LandB;
  TButai* guest = w.Make(W::LandA, 0, W::ArmsTank, W::CampSoviet);
  // The Soviet tank is in production too, but it does not belong to the previous owner, Germany,
  // so its state must survive the hand-over.
  guest->State = 3;
  ArmInfo& row = ArmInfoTable[W::ArmsCruiser];
  row.DevState = 2;
  row.DevArea = W::LandA;
  row.DevSlot = 0;
  w.Inst(W::LandA, 0)->Activity() = ActivityDevelop + W::ArmsCruiser;
  w.Inst(W::LandA, 2)->BuildTurns() = 2;
  a->Info->DefenceBonus = 5;
  {
    DebugCapture capture;
    HandOverArea(w.World, w.Camp(W::CampBritain), a);
  }
  EXPECT_FALSE(Alive(carrier));
  EXPECT_FALSE(Alive(plane));
  EXPECT_EQ(converting->State, 0);
  EXPECT_EQ(converting->ReturnArea, -1);
  EXPECT_EQ(guest->State, 3);
  EXPECT_EQ(row.DevState, 0);
  EXPECT_EQ(w.Inst(W::LandA, 0)->Activity(), 0);
  EXPECT_EQ(w.Inst(W::LandA, 2)->BuildTurns(), 0);
  EXPECT_EQ(w.Inst(W::LandA, 0)->Info.OwnerName.View(), "イギリス");
  EXPECT_EQ(a->Owner, w.Camp(W::CampBritain));
  EXPECT_EQ(a->Info->OwnerName.View(), "イギリス");
  // The script variable at the area's own index mirrors the owner's camp number, so a change of
  // owner has to update it together with the owner pointer and both name fields.
  EXPECT_EQ(ScriptVars[W::LandA], W::CampBritain);
  EXPECT_EQ(a->Info->DefenceBonus, 0);
}

TEST_F(MovePhaseTest, HandOverWithoutACampChangesNothing) {
  DebugCapture capture;
  // A null camp or a null area makes the call return with the owner untouched.
  HandOverArea(w.World, nullptr, w.Area(W::LandA));
  HandOverArea(w.World, w.Camp(W::CampBritain), nullptr);
  EXPECT_EQ(w.Area(W::LandA)->Owner, w.Camp(W::CampGermany));
}

class GameEndTest : public MovePhaseTest {
 protected:
  int32_t Check() {
    DebugCapture capture;
    return CheckGameEnd(w.World, w.Camp(W::CampGermany));
  }
};

TEST_F(GameEndTest, Table) {
  struct Case {
    const char* Name;
    std::function<void(W&)> Setup;
    int32_t Target;
    int32_t Expect;
  };
  // Sets the owner directly, without a Move phase, so each row describes just the map that
  // CheckGameEnd sees. 陸A starts German, 陸B British and 陸C neutral.
  auto own = [](W& w, int area, int camp) { w.Area(area)->SetOwner(w.Camp(camp)); };
  const Case cases[] = {
      {"NothingYet", {}, -1, EndNone},
      {"TurnLimit", [](W&) { ScriptVars[1001] = LastTurn; }, -1, EndTurnLimit},
      {"AllLost", [&](W& w) { own(w, W::LandA, W::CampBritain); }, -1, EndAllLost},
      {"AllLostUnderAutoGoesOn",
       [&](W& w) {
         own(w, W::LandA, W::CampBritain);
         AutoMode = 1;
       },
       -1, EndNone},
      {"VictoryAtTheTarget",
       [&](W& w) {
         own(w, W::LandB, W::CampGermany);
         own(w, W::LandC, W::CampGermany);
       },
       -1, EndVictory},
      {"VictoryPastTheTarget", [&](W& w) { own(w, W::LandB, W::CampGermany); }, 1, EndVictory},
      {"AlliesCount",
       [&](W& w) {
         own(w, W::LandC, W::CampGermany);
         // Germany holds 陸A and 陸C, and Britain still has 陸B. Counting the ally's area brings the
         // total to the same three as in VictoryAtTheTarget.
         CampInfoTable[W::CampBritain].AllianceMask = 1;
       },
       -1, EndVictory},
      {"ExcludedOwnersLowerTheTarget",
       [&](W& w) {
         own(w, W::LandB, W::CampGermany);
         // Neutral 陸C no longer counts towards the target, so the two areas 陸A and 陸B are enough
         // where three were needed before.
         CampInfoTable[W::CampNeutral].NonAggressionMask = 8;  // 陸C is excluded
       },
       -1, EndVictory},
      {"VictoryBeatsTheTurnLimit",
       [&](W& w) {
         own(w, W::LandB, W::CampGermany);
         own(w, W::LandC, W::CampGermany);
         ScriptVars[1001] = LastTurn;
       },
       -1, EndVictory},
      {"AllLostBeatsTheTurnLimit",
       [&](W& w) {
         own(w, W::LandA, W::CampBritain);
         ScriptVars[1001] = LastTurn;
       },
       -1, EndAllLost},
      {"AlliedVictoryBeatsAllLost",
       [&](W& w) {
         // Germany owns none of the three areas, but its ally now holds them all. Both endings
         // apply, and victory must be tested first.
         own(w, W::LandA, W::CampBritain);
         own(w, W::LandC, W::CampBritain);
         CampInfoTable[W::CampBritain].AllianceMask = 1;
       },
       -1, EndVictory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    W local;
    local.Start();
    // These globals carry over from the previous row, which may have set the turn to LastTurn,
    // switched AutoMode on or stored an end reason, so they are reset before the row's setup runs.
    ScriptVars[1001] = 3;
    ScriptVars[1005] = 0;
    AutoMode = 0;
    if (c.Setup) c.Setup(local);
    int32_t reason = 0;
    {
      DebugCapture capture;
      reason = CheckGameEnd(local.World, local.Camp(W::CampGermany), c.Target);
    }
    EXPECT_EQ(reason, c.Expect);
    EXPECT_EQ(ScriptVars[1005], c.Expect);
    int sum = 0;
    // CheckGameEnd also leaves each camp's area count in the variables from 500 on. They add up to
    // AreaCount - 1 because the last row of the area table is not counted.
    for (int camp = 0; camp < CampCount; ++camp) sum += ScriptVars[500 + camp];
    EXPECT_EQ(sum, AreaCount - 1);
  }
  AutoMode = 0;
  ScriptVars[1001] = 0;
  ScriptVars[1005] = 0;
}

TEST_F(GameEndTest, AnOwnerThatIsNoCampIsSkippedAndAMapWithoutLandAreasHasNoVictory) {
  // 陸C was the one counted neutral area, so clearing its owner brings the neutral count to 0. The
  // null owner must be skipped, not read.
  w.Area(W::LandC)->Owner = nullptr;
  ScriptVars[1005] = 0;
  EXPECT_EQ(Check(), EndNone);
  EXPECT_EQ(ScriptVars[500 + W::CampNeutral], 0);  // アメリカ, the last row, is not counted
  TMiniWorld mini;  // five areas, none from 20
  mini.Start();
  ScriptVars[1005] = 0;
  DebugCapture capture;
  EXPECT_EQ(CheckGameEnd(mini.World, mini.Camp(TMiniWorld::CampGermany)), EndNone);
}

// The mask bits are 1 for land, 2 for sea, 4 for air and 8 for carried aircraft, and mixed groups
// add them: 5 is land with air, 12 is air with carried aircraft. A mix can be stricter than its
// parts, as a land unit may enter neutral 陸C but a mask of 5 may not.
TEST_F(MovePhaseTest, CanMoveToTable) {
  struct Case {
    const char* Name;
    int From, To;
    int32_t Range, Mask;
    bool Expect;
  };
  // Range does not help a land unit: America is two areas away and stays out of reach even at
  // range 5. For sea with air it decides: 海域1 is two steps from 陸A, so range 2 is enough and range
  // 1 is not.
  const Case cases[] = {
      {"LandNextDoor", W::LandA, W::LandB, 1, 1, true},
      {"LandStaysPut", W::LandA, W::LandA, 1, 1, true},
      {"LandTwoAway", W::LandA, W::America, 5, 1, false},
      {"LandToItsSeaExit", W::LandA, W::Sea0, 1, 1, true},
      {"LandToASeaZoneThatIsNotItsExit", W::LandB, W::Sea0, 1, 1, false},
      {"SeaZoneToSeaZone", W::Sea0, W::Sea1, 1, 2, true},
      {"SeaToALandAreaOfAnotherExit", W::Sea0, W::LandB, 1, 2, false},
      {"SeaToItsPort", W::Sea0, W::LandA, 1, 2, true},
      {"AirToAnOwnAirfield", W::LandB, W::LandA, 1, 4, true},
      {"AirBeyondTwiceItsRange", W::Sea1, W::LandA, 0, 4, false},
      {"AirWithinRangeGoesAnywhere", W::LandA, W::LandC, 1, 4, true},
      {"AirWithoutRangeToNoAirfield", W::LandA, W::LandC, 0, 4, false},
      {"SeaAndAirWithinRangeGoAnywhere", W::LandA, W::Sea1, 2, 6, true},
      {"SeaAndAirOutOfRange", W::LandA, W::Sea1, 1, 6, false},
      {"LandAndAirAttackAnEnemyNextDoor", W::LandA, W::LandB, 1, 5, true},
      {"LandAndAirIntoANeutralArea", W::LandA, W::LandC, 1, 5, false},
      {"LandAndSeaToTheExit", W::LandA, W::Sea0, 1, 3, true},
      {"LandWithACarrierBitNextDoor", W::LandA, W::LandB, 1, 9, true},
      {"CarriedAircraftAttackWithinRange", W::LandA, W::LandB, 1, 12, true},
      {"CarriedAircraftOutOfRange", W::LandA, W::LandB, 0, 12, false},
      {"AnUnknownArea", W::LandA, 99, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CanMoveTo(w.World, w.Camp(W::CampGermany), c.From, c.To, c.Range, c.Mask), c.Expect);
  }
}

TEST_F(MovePhaseTest, CanMoveToIsVetoedByTheColdWaveAndByATreaty) {
  const TCamp* germany = w.Camp(W::CampGermany);
  ScriptStateBlock.ColdWave = 1;  // 陸B is cold
  // The cold wave bars moves into 陸B and out of it, by land and by air alike, while 陸A to 陸C stays
  // open.
  EXPECT_FALSE(CanMoveTo(w.World, germany, W::LandA, W::LandB, 1, 1));
  EXPECT_FALSE(CanMoveTo(w.World, germany, W::LandB, W::LandA, 1, 4));
  EXPECT_TRUE(CanMoveTo(w.World, germany, W::LandA, W::LandC, 1, 1));
  ScriptStateBlock.ColdWave = 0;
  // The same move is allowed again once the cold wave is over, so the refusals below come from the
  // treaty alone.
  EXPECT_TRUE(CanMoveTo(w.World, germany, W::LandA, W::LandB, 1, 1));
  // The non-aggression mask is set for both camps, so the treaty is mutual. It then bars air moves
  // and mixed land and air moves that the table above allows at the same range.
  CampInfoTable[W::CampGermany].NonAggressionMask = 2;
  CampInfoTable[W::CampBritain].NonAggressionMask = 2;
  EXPECT_FALSE(CanMoveTo(w.World, germany, W::LandA, W::LandB, 1, 4));
  EXPECT_FALSE(CanMoveTo(w.World, germany, W::LandA, W::LandB, 1, 5));
}

}  // namespace
