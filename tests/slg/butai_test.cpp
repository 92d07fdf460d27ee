// Troop units: combat value, move orders and moves, embarking and landing, costs, the factory, the
// save record and every way a unit ends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "frame/debug_log.h"
#include "tests/slg/world_fixture.h"

namespace {

// Copies the id and name out of each unit as it is unlinked instead of keeping the pointer, so the
// lists can still be read after the units are deleted.
class UnlinkRecorder : public TWorldObserver {
 public:
  std::vector<int32_t> Ids;
  std::vector<std::string> Names;
  void ButaiUnlinked(TButai& b) override {
    Ids.push_back(b.Id);
    Names.push_back(b.Name.Str());
  }
};

// The world starts with four units: German infantry and a tank in slot 0 of LandA, one unit in
// LandB and a British destroyer in SeaB. Later counts of 4 mean "back to the start". The members
// are public because the Setup lambdas in ShipsRefusedAtALandPort reach them through a plain
// ButaiTest reference, which protected access would not allow.
class ButaiTest : public ::testing::Test {
 public:
  void SetUp() override {
    w.Start();
    germanInfantry = w.Slot(TMiniWorld::LandA, 0)->Butai[0];
    britishDestroyer = w.Slot(TMiniWorld::SeaB, 0)->Butai[0];
  }
  TMiniWorld w;
  TButai* germanInfantry = nullptr;
  TButai* britishDestroyer = nullptr;
  TArea* Area(int i) { return w.Area(i); }
  TCamp* Camp(int i) { return w.Camp(i); }
  // NewButai gives a unit the camp that owns the slot, so SetCamp has to follow it to put, say, a
  // British ship in a zone owned by another camp.
  TButai* Make(int area, int slot, int arms, int camp) {
    TButai* b = w.World.NewButai(w.Slot(area, slot), arms);
    b->SetCamp(Camp(camp));
    return b;
  }
  // The aircraft is made after Make has set the carrier's camp, because a child takes its camp
  // from the carrier at the moment it is created.
  TButai* Carrier(int area, int camp) {
    TButai* c = Make(area, 0, TMiniWorld::ArmsCarrier, camp);
    w.World.NewChildButai(c, TMiniWorld::ArmsCarried);
    return c;
  }
};

TEST_F(ButaiTest, PowerOfLandSeaAndIdleUnits) {
  struct Case {
    const char* Name;
    int Arms;
    std::function<void(TButai&, ArmInfo&)> Change;
    int32_t Expected;
  };
  // Infantry at full strength is worth 40, and at 5 of 10 it is worth 20. States 1 and 3 count as
  // nothing, while state 4, a pending move, keeps the full value. A MaxStrength of 0 gives 0
  // instead of a division by zero, and two maximal attack values end at the 32-bit limit instead
  // of wrapping round.
  const Case cases[] = {
      {"LandDefence3", TMiniWorld::ArmsInfantry, [](TButai&, ArmInfo&) {}, 40},  // 2 x 80 x 0.25 + 0.5
      {"LandDefence0", TMiniWorld::ArmsInfantry, [](TButai&, ArmInfo& a) { a.Defence = 0; }, 0},  // 0.5
      {"LandHalfStrength", TMiniWorld::ArmsInfantry, [](TButai& b, ArmInfo&) { b.Strength = 5; }, 20},
      {"NegativeDefenceCountsAsZero", TMiniWorld::ArmsTank, [](TButai&, ArmInfo& a) { a.Defence = -1; }, 20},  // 0.5 + 10 + 10
      {"SeaHalfStrength", TMiniWorld::ArmsDestroyer, [](TButai& b, ArmInfo&) { b.Strength = 1; }, 2},  // (2 + 0 + 3 + 0) x 1 div 2
      {"Converting", TMiniWorld::ArmsInfantry, [](TButai& b, ArmInfo&) { b.State = 1; }, 0},
      {"InProduction", TMiniWorld::ArmsInfantry, [](TButai& b, ArmInfo&) { b.State = 3; }, 0},
      {"MoveOrdered", TMiniWorld::ArmsInfantry, [](TButai& b, ArmInfo&) { b.State = 4; }, 40},
      {"NoFullStrength", TMiniWorld::ArmsInfantry, [](TButai& b, ArmInfo&) { b.MaxStrength = 0; }, 0},
      {"HugeAttack", TMiniWorld::ArmsInfantry, [](TButai&, ArmInfo& a) { a.Attack[0] = 2147483647; a.Attack[3] = 2147483647; },
       2147483647},
  };
  for (const Case& c : cases) {
    // Change may edit the shared table row, and the unit's Arms points into that table. The row is
    // therefore put back only after Power() has been read, and before the next case uses it.
    const ArmInfo saved = ArmInfoTable[c.Arms];
    TButai* b = Make(TMiniWorld::LandA, 0, c.Arms, TMiniWorld::CampGermany);
    c.Change(*b, ArmInfoTable[c.Arms]);
    EXPECT_EQ(b->Power(), c.Expected) << c.Name;
    ArmInfoTable[c.Arms] = saved;
    w.World.DeleteButai(b);
  }
}

TEST_F(ButaiTest, MoveOrders) {
  DebugCapture log;
  germanInfantry->OrderMove(TMiniWorld::LandB, 0);
  // An accepted order writes the target area, the slot and state 4. A refused one sets both
  // targets to -1.
  EXPECT_EQ(germanInfantry->TargetArea, TMiniWorld::LandB);
  EXPECT_EQ(germanInfantry->TargetSlot, 0);
  EXPECT_EQ(germanInfantry->State, 4);
  EXPECT_TRUE(log.Contains("MvRsrv ドイツ第1歩兵:陸A>陸B:0"));

  // A cold target during a cold wave.
  ScriptStateBlock.ColdWave = 1;
  germanInfantry->OrderMove(TMiniWorld::LandB, 0);
  EXPECT_EQ(germanInfantry->TargetArea, -1);
  EXPECT_EQ(germanInfantry->TargetSlot, -1);
  // This 4 is left over from the first order, so the state alone does not tell whether a move is
  // pending; TargetArea does.
  EXPECT_EQ(germanInfantry->State, 4);  // a refusal keeps the state
  EXPECT_TRUE(log.Contains("寒波により移動不可"));
  // Each refusal's cause is undone before the next one is tried, otherwise the cold wave could
  // also explain the treaty refusal below.
  ScriptStateBlock.ColdWave = 0;

  // A treaty partner's area.
  CampInfoTable[TMiniWorld::CampGermany].NonAggressionMask = 16;
  CampInfoTable[TMiniWorld::CampBritain].NonAggressionMask = 16;
  germanInfantry->OrderMove(TMiniWorld::LandB, 0);
  EXPECT_EQ(germanInfantry->TargetArea, -1);
  CampInfoTable[TMiniWorld::CampGermany].NonAggressionMask = 0;
  CampInfoTable[TMiniWorld::CampBritain].NonAggressionMask = 0;

  // Ships: to a connected zone; to one that is not (stays in its own place).
  britishDestroyer->OrderMove(TMiniWorld::SeaA, 0);
  EXPECT_EQ(britishDestroyer->TargetArea, TMiniWorld::SeaA);
  // The table is read from the ship's zone to the target. Distance 1 is connected; at 2 the ship
  // is given its own zone and slot as target, not the -1 of a refused land order.
  DistanceTable[TMiniWorld::SeaB][TMiniWorld::SeaA] = 2;
  britishDestroyer->OrderMove(TMiniWorld::SeaA, 0);
  EXPECT_EQ(britishDestroyer->TargetArea, TMiniWorld::SeaB);
  EXPECT_EQ(britishDestroyer->TargetSlot, 0);
  // The distance has to be 1 again before the carrier check: an unconnected zone would also leave
  // the carrier with SeaB as its target and hide the effect of the enemy.
  DistanceTable[TMiniWorld::SeaB][TMiniWorld::SeaA] = 1;

  // A carrier facing an enemy stays; its aircraft takes the order.
  TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  // This destroyer is the enemy in SeaA that holds the carrier back. In MoveEdgeCases the same
  // order is given with SeaA empty, and there the carrier itself sails.
  Make(TMiniWorld::SeaA, 0, TMiniWorld::ArmsDestroyer, TMiniWorld::CampGermany);
  carrier->OrderMove(TMiniWorld::SeaA, 0);
  EXPECT_EQ(carrier->TargetArea, TMiniWorld::SeaB);
  EXPECT_EQ(carrier->Carried->TargetArea, TMiniWorld::SeaA);
  EXPECT_EQ(carrier->Carried->State, 4);

  // Indexes from outside are checked.
  germanInfantry->OrderMove(99, 0);
  EXPECT_EQ(germanInfantry->TargetArea, -1);
  // Slot 5 is out of range although the area is valid, so both indexes are checked separately.
  germanInfantry->OrderMove(TMiniWorld::LandB, 5);
  EXPECT_EQ(germanInfantry->TargetArea, -1);
  EXPECT_TRUE(log.Contains("Err:OrderMove 第1歩兵 > 99:0"));
}

TEST_F(ButaiTest, MovesIntoAirfieldsPortsAndTheSea) {
  DebugCapture log;
  TArea* landA = Area(TMiniWorld::LandA);
  // An air unit into an allied airfield with room, then into a full one.
  TButai* fighter = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsFighter, TMiniWorld::CampGermany);
  // The target is written directly, without OrderMove, so that ExecuteMove is tested on its own.
  // It names the fighter's own area: moving between two slots of one area is a move too.
  fighter->TargetArea = TMiniWorld::LandA;
  fighter->TargetSlot = 3;
  fighter->ExecuteMove();
  EXPECT_EQ(fighter->Inst, landA->Slots[3]);
  // A finished air move clears its order, unlike the land and sea moves further down.
  EXPECT_EQ(fighter->TargetArea, -1);
  EXPECT_TRUE(log.Contains("空軍完了"));
  // With this one the airfield holds two units and is full, so the third fighter has to stay in
  // slot 0.
  Make(TMiniWorld::LandA, 3, TMiniWorld::ArmsFighter, TMiniWorld::CampGermany);
  TButai* late = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsFighter, TMiniWorld::CampGermany);
  late->TargetArea = TMiniWorld::LandA;
  late->TargetSlot = 3;
  // The first fighter has already logged the completion line, so without this the EXPECT_FALSE
  // below would fail on old text.
  log.Clear();
  late->ExecuteMove();
  EXPECT_EQ(late->Inst, landA->Slots[0]);
  EXPECT_FALSE(log.Contains("空軍完了"));
  EXPECT_TRUE(log.Contains("空軍移動") && log.Contains("空軍初期化"));

  // A land unit entering the sea embarks: 7 of 10 onto a transport of 20 is 14 of 20.
  germanInfantry->Strength = 7;
  germanInfantry->TargetArea = TMiniWorld::SeaA;
  germanInfantry->TargetSlot = 0;
  germanInfantry->ExecuteMove();
  // While embarked, Arms points to the transport's row but ArmsIndex still names the infantry. The
  // two agree again after landing.
  EXPECT_EQ(germanInfantry->Arms, &ArmInfoTable[TransportArms]);
  EXPECT_EQ(germanInfantry->ArmsIndex, TMiniWorld::ArmsInfantry);
  EXPECT_EQ(germanInfantry->Strength, 14);
  EXPECT_EQ(germanInfantry->MaxStrength, 20);
  EXPECT_EQ(germanInfantry->SavedStrength, 7);
  EXPECT_TRUE(germanInfantry->IsEmbarked());
  EXPECT_EQ(germanInfantry->TargetArea, TMiniWorld::SeaA);  // the order stays after a land or sea move
  // ... and lands again: 7 x 14 div 20 = 4 of its own 10.
  germanInfantry->TargetArea = TMiniWorld::LandA;
  germanInfantry->TargetSlot = 1;
  germanInfantry->ExecuteMove();
  EXPECT_EQ(germanInfantry->Arms, &ArmInfoTable[TMiniWorld::ArmsInfantry]);
  EXPECT_EQ(germanInfantry->Strength, 4);
  EXPECT_EQ(germanInfantry->MaxStrength, 10);
  EXPECT_EQ(germanInfantry->Inst, landA->Slots[1]);
}

TEST_F(ButaiTest, AGenuineTransportKeepsItsStrengthInPort) {
  TButai* transport = Make(TMiniWorld::SeaA, 0, TransportArms, TMiniWorld::CampGermany);
  TButai* fromData = Make(TMiniWorld::SeaA, 0, TransportArms, TMiniWorld::CampGermany);
  // NewButai stores the unit's own row in SavedArms, while starting data holds 0. IsEmbarked must
  // answer false for both, or a real transport entering port would be turned into the unit that
  // row describes.
  fromData->SavedArms = 0;  // as a starting unit's record holds it
  for (TButai* t : {transport, fromData}) {
    EXPECT_FALSE(t->IsEmbarked());
    t->TargetArea = TMiniWorld::LandA;
    t->TargetSlot = 1;
    t->ExecuteMove();
    EXPECT_EQ(t->Inst, w.Slot(TMiniWorld::LandA, 1));
    EXPECT_EQ(t->Arms, &ArmInfoTable[TransportArms]);
    EXPECT_EQ(t->Strength, 20);
    EXPECT_EQ(t->MaxStrength, 20);
  }
}

TEST_F(ButaiTest, ShipsRefusedAtALandPort) {
  struct Case {
    const char* Name;
    int Arms;
    int Camp;
    std::function<void(ButaiTest&)> Setup;
    const char* Line;
  };
  const Case cases[] = {
      {"EnemyShips", TMiniWorld::ArmsDestroyer, TMiniWorld::CampBritain,
       [](ButaiTest& t) {
         // The guard is moved out of the port into slot 0, so the refusal shows that an enemy ship
         // anywhere in the area is enough, not just one in the targeted port.
         TButai* guard = t.Make(TMiniWorld::LandA, 1, TMiniWorld::ArmsDestroyer, TMiniWorld::CampGermany);
         guard->SetInst(t.w.Slot(TMiniWorld::LandA, 0));
       },
       "敵の海軍がいる⇒上陸できない"},
      {"PortDestroyed", TMiniWorld::ArmsDestroyer, TMiniWorld::CampGermany,
       [](ButaiTest& t) {
         t.w.Slot(TMiniWorld::LandA, 1)->HP() = 0;
         t.Area(TMiniWorld::LandA)->SetOwner(t.Camp(TMiniWorld::CampNeutral));
       },
       "港破壊⇒入港できない"},
      {"NotAnAlly", TMiniWorld::ArmsDestroyer, TMiniWorld::CampBritain, [](ButaiTest&) {}, "輸送船でなく、同盟国でない  ⇒上陸できない"},
      {"TransportAtADestroyedPort", TransportArms, TMiniWorld::CampGermany,
       [](ButaiTest& t) {
         t.w.Slot(TMiniWorld::LandA, 1)->HP() = 0;
         t.w.Slot(TMiniWorld::LandA, 2)->Info = t.w.Slot(TMiniWorld::LandA, 1)->Info;  // a second, live, port
         // Since slot 2 now offers a working port, the refusal must come from the wrecked port
         // named in the order, not from the area lacking a port.
         t.w.Slot(TMiniWorld::LandA, 2)->HP() = 50;
       },
       "港が破壊"},
  };
  for (const Case& c : cases) {
    // SetUp's two unit pointers are not looked up again after this restart, so the cases work only
    // with units they make themselves.
    w.Start();  // the tables and the world as loaded
    c.Setup(*this);
    TButai* ship = Make(TMiniWorld::SeaA, 0, c.Arms, c.Camp);
    // Created after the setup, so it holds just what this ship's move logs, and it starts empty
    // for each case.
    DebugCapture log;
    ship->TargetArea = TMiniWorld::LandA;
    ship->TargetSlot = 1;
    ship->ExecuteMove();
    EXPECT_TRUE(log.Contains(c.Line)) << c.Name;
    EXPECT_EQ(ship->Area, Area(TMiniWorld::SeaA)) << c.Name;
    EXPECT_EQ(ship->TargetArea, -1) << c.Name;
  }
}

TEST_F(ButaiTest, MoveEdgeCases) {
  // More than 999 units in the target: the order is dropped.
  TInst* crowded = w.Slot(TMiniWorld::LandB, 0);
  // This has to be a copy, because Items is overwritten on the next line and put back from it
  // afterwards.
  const auto kept = crowded->Butai.Items;
  // 1000 is the smallest count above the limit. All entries point to the same unit, so the list
  // must be restored before anything else walks it.
  crowded->Butai.Items.assign(1000, kept[0]);
  germanInfantry->TargetArea = TMiniWorld::LandB;
  germanInfantry->TargetSlot = 0;
  germanInfantry->ExecuteMove();
  EXPECT_EQ(germanInfantry->TargetArea, -1);
  EXPECT_EQ(germanInfantry->Area, Area(TMiniWorld::LandA));
  crowded->Butai.Items = kept;

  // Step 1 runs before the no-target test: a unit without an order forgets its return area.
  germanInfantry->ReturnArea = TMiniWorld::LandA;
  germanInfantry->AiTarget = -1;
  germanInfantry->ExecuteMove();
  EXPECT_EQ(germanInfantry->ReturnArea, -1);
  germanInfantry->ReturnArea = TMiniWorld::LandA;
  // With AiTarget and ReturnArea both naming LandA the return area survives, whereas above it was
  // dropped with AiTarget at -1. The move uses up AiTarget either way.
  germanInfantry->TargetArea = germanInfantry->AiTarget = TMiniWorld::LandA;
  germanInfantry->TargetSlot = 0;
  germanInfantry->ExecuteMove();
  EXPECT_EQ(germanInfantry->ReturnArea, TMiniWorld::LandA);
  EXPECT_EQ(germanInfantry->AiTarget, -1);

  // A carried aircraft only drops its order; a carrier takes its aircraft along.
  TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  TButai* child = carrier->Carried;
  child->TargetArea = TMiniWorld::SeaA;
  child->TargetSlot = 0;
  child->ExecuteMove();
  EXPECT_EQ(child->TargetArea, -1);
  EXPECT_EQ(child->Area, Area(TMiniWorld::SeaB));
  carrier->OrderMove(TMiniWorld::SeaA, 0);
  carrier->ExecuteMove();
  EXPECT_EQ(carrier->Area, Area(TMiniWorld::SeaA));
  EXPECT_EQ(child->Area, Area(TMiniWorld::SeaA));
  EXPECT_EQ(child->Inst, carrier->Inst);
  // The aircraft must also leave the old slot's list, otherwise it would be counted in two
  // facilities.
  EXPECT_EQ(w.Slot(TMiniWorld::SeaB, 0)->Butai.IndexOf(child), -1);
}

TEST_F(ButaiTest, RepairAndConversionCosts) {
  CampInfo& g = CampInfoTable[TMiniWorld::CampGermany];
  germanInfantry->Strength = 5;  // 100 x 5 div 10 = 50 money, 50 x 5 div 10 = 25 industry
  EXPECT_EQ(germanInfantry->RepairCost1(), 50);
  EXPECT_EQ(germanInfantry->RepairCost2(), 25);
  // The money must exceed the cost: with exactly 50 nothing is repaired, while 51 pays for the
  // repair and leaves 1.
  g.Money = 50;
  germanInfantry->Repair();
  EXPECT_EQ(germanInfantry->Strength, 5);
  g.Money = 51;
  germanInfantry->Repair();
  EXPECT_EQ(germanInfantry->Strength, 10);
  EXPECT_EQ(g.Money, 1);
  EXPECT_EQ(g.Industry, 2000 - 25);

  TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  carrier->Strength = 2;
  carrier->Carried->Strength = 1;
  // Repairing the carrier also fills up its aircraft: 2 becomes 4 and 1 becomes 6.
  carrier->Repair();
  EXPECT_EQ(carrier->Strength, 4);
  EXPECT_EQ(carrier->Carried->Strength, 6);

  // 300 -> 401: half the difference; 300 -> 250: nothing, never a refund.
  CampInfo& b = CampInfoTable[TMiniWorld::CampBritain];
  // Conversion targets are held as names and looked up when the conversion starts; this one
  // resolves to ArmsCruiser.
  ArmInfoTable[TMiniWorld::ArmsDestroyer].ConvertTargets[1] = "重巡";
  const int32_t money = b.Money, industry = b.Industry;
  britishDestroyer->StartCustomise(1);
  EXPECT_EQ(britishDestroyer->State, 1);
  EXPECT_EQ(britishDestroyer->NewArms, TMiniWorld::ArmsCruiser);
  EXPECT_EQ(britishDestroyer->Turns, 1);
  // The difference of 101 is halved with integer division, which gives 50.
  EXPECT_EQ(b.Money, money - 50);
  EXPECT_EQ(b.Industry, industry - 75);
  TButai* tank = w.Slot(TMiniWorld::LandA, 0)->Butai[1];
  const int32_t gm = g.Money, gi = g.Industry;
  // Germany has just 1 money left from the repair above, and the conversion still starts because
  // the cheaper target costs nothing.
  tank->StartCustomise(0);
  EXPECT_EQ(tank->NewArms, 7);
  EXPECT_EQ(g.Money, gm);
  EXPECT_EQ(g.Industry, gi);

  DebugCapture log;
  germanInfantry->StartCustomise(0);  // "-1": no target
  EXPECT_EQ(germanInfantry->State, 0);
  germanInfantry->StartCustomise(7);
  EXPECT_TRUE(log.Contains("Err:StartCustomise 第1歩兵 option 7"));
  const int n = w.World.AllButai.Count();
  // Option -1 removes the unit from the world, so germanInfantry must not be used after this call.
  germanInfantry->StartCustomise(-1);
  EXPECT_EQ(w.World.AllButai.Count(), n - 1);
}

TEST_F(ButaiTest, FactoryLinksAndTheCarriedUnitTakesItsCarriersCamp) {
  const int32_t next = ScriptStateBlock.NextButaiId;
  TInst* sea = w.Slot(TMiniWorld::SeaA, 0);  // owned by the special camp
  TButai* carrier = w.World.NewButai(sea, TMiniWorld::ArmsCarrier);
  EXPECT_EQ(carrier->Id, next);
  EXPECT_EQ(carrier->CampName.View(), "特別");
  EXPECT_EQ(carrier->AreaName.View(), "海域A");
  EXPECT_EQ(carrier->Slot, 0);
  EXPECT_EQ(carrier->InstIndex, sea->ListIndex);
  EXPECT_EQ(carrier->SavedArms, TMiniWorld::ArmsCarrier);
  EXPECT_EQ(carrier->TargetArea, -1);
  EXPECT_EQ(carrier->Strength, 4);
  carrier->SetCamp(Camp(TMiniWorld::CampBritain));
  TButai* child = w.World.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  EXPECT_EQ(child->Id, next + 1);
  EXPECT_EQ(ScriptStateBlock.NextButaiId, next + 2);
  EXPECT_EQ(child->Camp, Camp(TMiniWorld::CampBritain));
  EXPECT_EQ(child->CampName.View(), "イギリス");
  // A newly made aircraft has no area name and slot -1 of its own, although its Inst is already
  // the carrier's. Restoring a save fills both in, which the save test has to allow for.
  EXPECT_TRUE(child->AreaName.Empty());
  EXPECT_EQ(child->Slot, -1);
  EXPECT_EQ(child->ParentId, carrier->Id);
  EXPECT_EQ(child->Carrier, carrier);
  EXPECT_EQ(carrier->Carried, child);
  EXPECT_EQ(child->Inst, sea);

  DebugCapture log;
  // An arms row outside the table and a missing facility both give nullptr, so callers have to
  // check the result.
  EXPECT_EQ(w.World.NewButai(sea, 232), nullptr);
  EXPECT_EQ(w.World.NewButai(nullptr, 0), nullptr);
  TButai* b = Make(TMiniWorld::LandA, 0, 0, TMiniWorld::CampGermany);
  b->SetCamp(nullptr);
  EXPECT_EQ(b->CampName.View(), "無所属");
  // SetInst refuses null and leaves the unit where it is. SetArea with null is the way off the
  // map: it clears Inst, takes the unit out of the slot's list and names its area A_EXIT.
  b->SetInst(nullptr);
  EXPECT_TRUE(log.Contains("Err:Butai.Inst<-nil"));
  EXPECT_EQ(b->Inst, w.Slot(TMiniWorld::LandA, 0));
  b->SetArea(nullptr);
  EXPECT_TRUE(log.Contains("歩兵師団は退場"));
  EXPECT_EQ(b->AreaName.View(), "A_EXIT");
  EXPECT_EQ(b->Inst, nullptr);
  EXPECT_EQ(w.Slot(TMiniWorld::LandA, 0)->Butai.IndexOf(b), -1);
}

TEST_F(ButaiTest, DeletingEveryUnitLastToFirstWithACarrier) {
  UnlinkRecorder rec;
  w.World.AddObserver(&rec);
  Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  const size_t n = static_cast<size_t>(w.World.AllButai.Count());
  w.World.DeleteAllButai();
  // Six units give six reports, so deleting a carrier neither skips its aircraft nor reports it
  // twice.
  EXPECT_EQ(rec.Ids.size(), n);
  EXPECT_TRUE(w.World.AllButai.Empty());
  for (TInst* f : w.World.AllInsts) EXPECT_TRUE(f->Butai.Empty());
  // The recorder is a local while the world belongs to the fixture, so it must be removed before
  // it goes out of scope, or the world would keep a dangling pointer.
  w.World.RemoveObserver(&rec);
}

TEST_F(ButaiTest, HandOverDisbandsACarrierAndItsAircraftInProductionInEitherOrder) {
  for (bool carrierFirst : {false, true}) {
    TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
    TButai* child = carrier->Carried;
    carrier->State = child->State = 3;
    // The aircraft normally stands after its carrier, so a walk from the end meets it first.
    // Moving it to the front makes the carrier the first to be disbanded.
    if (carrierFirst) {  // the child then comes later in the walk from the end
      w.World.AllButai.Remove(child);
      w.World.AllButai.Items.insert(w.World.AllButai.Items.begin(), child);
    }
    // Disbanding one of the pair can remove the other, so the walk goes over ids and looks each
    // one up again. A unit already gone comes back as null and is passed over, where a stored
    // pointer would dangle.
    const std::vector<int32_t> ids = w.World.SnapshotIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      TButai* b = w.World.ButaiById(*it);
      if (b && b->State == 3) b->Disband();
    }
    for (TButai* b : w.World.AllButai) EXPECT_NE(b->State, 3);
    EXPECT_EQ(w.World.AllButai.Count(), 4);
    EXPECT_TRUE(w.Slot(TMiniWorld::SeaB, 0)->Butai.Count() == 1);
  }
}

TEST_F(ButaiTest, ACarrierDiesAndItsAircraftIsDisbandedLater) {
  TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  TButai* child = carrier->Carried;
  const int32_t childId = child->Id;
  w.World.DeleteButai(carrier);
  // The aircraft outlives its carrier with no link and strength 0. It stays in the world until a
  // sweep like the one below disbands it.
  EXPECT_EQ(child->Carrier, nullptr);
  EXPECT_EQ(child->Strength, 0);
  for (int32_t id : w.World.SnapshotIds()) {
    TButai* b = w.World.ButaiById(id);
    if (b && b->Arms->ArmType == ArmTypeCarried && !b->Carrier) b->Disband();
  }
  EXPECT_EQ(w.World.ButaiById(childId), nullptr);
  EXPECT_EQ(w.World.AllButai.Count(), 4);

  // A carried unit that ends first leaves its carrier without one.
  TButai* second = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  w.World.DeleteButai(second->Carried);
  EXPECT_EQ(second->Carried, nullptr);
  second->Disband();
  EXPECT_EQ(w.World.AllButai.Count(), 4);
}

TEST_F(ButaiTest, SaveRecordsRestoreIntoAFreshWorld) {
  TButai* carrier = Carrier(TMiniWorld::SeaB, TMiniWorld::CampBritain);
  // These changes give the records values a newly built unit would not have, so a field lost in
  // saving shows up in the comparison.
  carrier->Carried->Strength = 3;
  germanInfantry->OrderMove(TMiniWorld::LandB, 0);
  germanInfantry->AiReserved = 1;
  germanInfantry->CommandFlag = -1;
  britishDestroyer->StartAreaName = "海域A";
  std::vector<TButaiRecord> records;
  for (const TButai* b : w.World.AllButai) records.push_back(b->Record());
  TButaiRecord exile = records[2];
  exile.AreaName = "A_EXIT";
  records.push_back(exile);

  TMiniWorld fresh;
  fresh.Start();
  // Emptying the world first makes each restored unit's index equal to its record's index, which
  // the loop below depends on.
  fresh.World.DeleteAllButai();
  DebugCapture log;
  for (const TButaiRecord& r : records) ASSERT_NE(fresh.World.RestoreButai(r), nullptr);
  ASSERT_EQ(fresh.World.AllButai.Count(), static_cast<int>(records.size()));
  // The last record is the exile, which is checked separately after the loop.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    const TButai* b = fresh.World.AllButai[static_cast<int>(i)];
    TButaiRecord expected = records[i];
    if (b->Arms->ArmType == ArmTypeCarried) {  // made during play: it stands in slot 0 of its carrier's area now
      EXPECT_EQ(b->AreaName.View(), "海域B");
      EXPECT_EQ(b->Slot, 0);
      expected.AreaName = b->AreaName.View();
      expected.Slot = b->Slot;
      // The carrier is the entry just before, because Carrier() creates the two one after the
      // other and records are restored in list order.
      EXPECT_EQ(b->Carrier, fresh.World.AllButai[static_cast<int>(i) - 1]);
      EXPECT_EQ(b->Carrier->Carried, b);
      EXPECT_EQ(b->Camp, fresh.Camp(TMiniWorld::CampBritain));
    }
    // The whole record is compared byte by byte, so bytes behind the end of a short name have to
    // survive as well as the visible fields.
    EXPECT_EQ(std::memcmp(&b->Record(), &expected, sizeof expected), 0) << i;
  }
  const TButai* off = fresh.World.AllButai[fresh.World.AllButai.Count() - 1];
  EXPECT_EQ(off->Area, nullptr);
  EXPECT_EQ(off->Inst, nullptr);
  EXPECT_EQ(off->Camp, fresh.Camp(TMiniWorld::CampBritain));
  EXPECT_EQ(off->AreaName.View(), "A_EXIT");
  for (TInst* f : fresh.World.AllInsts) EXPECT_EQ(f->Butai.IndexOf(off), -1);
  // The result does not matter here; the call just has to work for a unit with neither area nor
  // facility.
  off->Power();  // still a unit

  struct Bad {
    const char* Name;
    std::function<void(TButaiRecord&)> Change;
  };
  const Bad bad[] = {
      {"ArmsRow", [](TButaiRecord& r) { r.ArmsIndex = 250; }},
      {"NegativeArmsRow", [](TButaiRecord& r) { r.ArmsIndex = -1; }},
      {"Slot", [](TButaiRecord& r) { r.Slot = 5; }},
      {"Camp", [](TButaiRecord& r) { r.CampName = "独逸"; }},
  };
  const int count = fresh.World.AllButai.Count();
  for (const Bad& c : bad) {
    TButaiRecord r = records[0];
    c.Change(r);
    // Each case spoils one field of a good record. The unchanged count below shows that a rejected
    // record leaves no half-built unit behind.
    EXPECT_EQ(fresh.World.RestoreButai(r), nullptr) << c.Name;
  }
  EXPECT_EQ(fresh.World.AllButai.Count(), count);
  EXPECT_TRUE(log.Contains("Err:RestoreButai"));

  // A damaged length byte is brought back into range; an unknown area keeps the unit off the map.
  TButaiRecord r = records[0];
  r.Name.Len = 200;
  // An unknown area is tolerated and leaves the unit off the map, while an unknown camp, tried
  // above, rejects the whole record.
  r.AreaName = "陸Z";
  TButai* clamped = fresh.World.RestoreButai(r);
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(clamped->Name.Len, 32);
  EXPECT_EQ(clamped->Area, nullptr);
  // A carried unit whose carrier is missing stays unlinked.
  TButaiRecord orphan = records[5];
  // Record 5 is the aircraft, after the four starting units and the carrier. Without its carrier
  // it is still restored, but it has no area to stand in.
  orphan.ParentId = 999;
  TButai* lost = fresh.World.RestoreButai(orphan);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->Carrier, nullptr);
  EXPECT_EQ(lost->Area, nullptr);
}

// A carrier in a land area's port: its aircraft comes back into the port with it, not into the
// area's first facility, so a loaded game counts the same units per facility as the saved one.
TEST_F(ButaiTest, ARestoredCarriedUnitStandsInItsCarriersFacility) {
  TButai* carrier = Make(TMiniWorld::LandA, 1, TMiniWorld::ArmsCarrier, TMiniWorld::CampGermany);
  w.World.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  ASSERT_EQ(carrier->Carried->Inst, w.Slot(TMiniWorld::LandA, 1));
  std::vector<TButaiRecord> records;
  for (const TButai* b : w.World.AllButai) records.push_back(b->Record());

  TMiniWorld fresh;
  fresh.Start();
  fresh.World.DeleteAllButai();
  for (const TButaiRecord& r : records) ASSERT_NE(fresh.World.RestoreButai(r), nullptr);
  // Both calls come after the last record is restored, and the checks below read the links and
  // slot lists as these calls leave them.
  fresh.World.RebuildLinks();
  fresh.World.RelinkButai();
  const TButai* restored = fresh.World.AllButai[fresh.World.AllButai.Count() - 1];
  ASSERT_EQ(restored->Arms->ArmType, ArmTypeCarried);
  ASSERT_NE(restored->Carrier, nullptr);
  TInst* port = fresh.Slot(TMiniWorld::LandA, 1);
  EXPECT_EQ(restored->Carrier->Inst, port);
  EXPECT_EQ(restored->Inst, port);
  // The port holds the carrier at index 0 and the aircraft at 1. The index also shows that
  // relinking did not drop it from the list.
  EXPECT_EQ(port->Butai.IndexOf(restored), 1);
  EXPECT_EQ(fresh.Slot(TMiniWorld::LandA, 0)->Butai.IndexOf(restored), -1);
  EXPECT_EQ(restored->InstIndex, records.back().InstIndex);
}

}  // namespace
