// Camps, areas and facilities: relations, the slot queries, recounts and construction.
#include <gtest/gtest.h>

#include "frame/debug_log.h"
#include "tests/slg/world_fixture.h"

namespace {

// Drives areas, facilities and camps of a small world and checks what their queries report. A test
// starts from the loaded world, changes hit points, owners, treaty masks or units directly, and
// then asks TArea, TInst or TSLGWorld for the result. Defence, capacities and unit counts are
// stored fields of an area, so Recount has to run between a change and reading them. The camp,
// distance and script tables are globals shared by all worlds. The observer declared here collects
// the facilities reported as completed, which the construction test compares with the one it
// built.
class Recorder : public TWorldObserver {
 public:
  std::vector<TInst*> Completed;
  std::vector<TButai*> Unlinked;
  std::vector<int> Music;
  // The address is kept so that a test can tell which facility was reported, not only that one
  // was.
  void ConstructionCompleted(TInst& inst) override { Completed.push_back(&inst); }
  void ButaiUnlinked(TButai& b) override { Unlinked.push_back(&b); }
  void PlayBGM(int n) override { Music.push_back(n); }
};

class AreaTest : public ::testing::Test {
 protected:
  // Google Test makes a new fixture object for each test, but that alone would not undo writes to
  // globals such as CampInfoTable and DistanceTable, which the tests leave changed.
  void SetUp() override { w.Start(); }
  TMiniWorld w;
  TArea* SeaA() { return w.Area(TMiniWorld::SeaA); }
  TArea* SeaB() { return w.Area(TMiniWorld::SeaB); }
  TArea* LandA() { return w.Area(TMiniWorld::LandA); }
  TArea* LandB() { return w.Area(TMiniWorld::LandB); }
  TCamp* Camp(int i) { return w.Camp(i); }
};

// Several conditions hold at once in most rows, so the expected code shows which one is decided
// first. Being the same camp beats mask bit 8, and bit 8 beats an alliance: camps 3 and 4 share
// alliance bit 1, yet bit 8 on one side gives 2.
TEST_F(AreaTest, RelationFollowsItsFixedOrder) {
  struct Case {
    const char* Name;
    int A, B;
    int32_t AllianceA, TreatyA, AllianceB, TreatyB;
    int32_t Expected;
  };
  // A shared bit is enough for a match, and bit 8 counts when only one side has it. In
  // "Mask8OnTheOtherSide" camp 5 holds 9, which is 8 + 1, and the result is 2 although camp 1
  // otherwise gives 4 or 5.
  const Case cases[] = {
      {"SelfWithTreatyMask8", 3, 3, 1, 8, 1, 8, 1},
      {"AlliedAndInTreaty", 3, 4, 1, 2, 1, 2, 3},
      {"SpecialCampWithAlly", 1, 4, 2, 0, 2, 0, 5},
      {"Mask8OverridesAll", 3, 4, 1, 8, 1, 0, 2},
      {"Mask8OnTheOtherSide", 1, 5, 4, 0, 4, 9, 2},
      {"UnrelatedMajors", 3, 5, 1, 0, 4, 0, 0},
      {"SpecialAndUnrelated", 0, 5, 0, 0, 4, 0, 4},
  };
  // Each case writes all four masks of the two camps it compares, so nothing an earlier case left
  // in those rows can decide the result.
  for (const Case& c : cases) {
    CampInfoTable[c.A].AllianceMask = c.AllianceA;
    CampInfoTable[c.A].NonAggressionMask = c.TreatyA;
    CampInfoTable[c.B].AllianceMask = c.AllianceB;
    CampInfoTable[c.B].NonAggressionMask = c.TreatyB;
    EXPECT_EQ(TSLGWorld::Relation(Camp(c.A), Camp(c.B)), c.Expected) << c.Name;
    // The relation must not depend on the order of the arguments, even when only one side carries
    // the deciding mask.
    EXPECT_EQ(TSLGWorld::Relation(Camp(c.B), Camp(c.A)), c.Expected) << c.Name;
  }
  // A missing camp gives the same code as two unrelated major camps.
  EXPECT_EQ(TSLGWorld::Relation(Camp(3), nullptr), 0);
}

// Lookups by index return null outside the range, on both sides of it. Camp 5 is the last valid
// one, so 6 tests the first index past the end.
TEST_F(AreaTest, CheckedAccessorsRefuseWrongIndexesAndKinds) {
  EXPECT_EQ(w.World.AreaAt(-1), nullptr);
  EXPECT_EQ(w.World.AreaAt(5), nullptr);
  EXPECT_EQ(w.World.AreaAt(99), nullptr);
  EXPECT_EQ(w.World.CampAt(-1), nullptr);
  EXPECT_EQ(w.World.CampAt(6), nullptr);
  EXPECT_EQ(w.World.CampAt(5)->Name(), "ソ連");
  DebugCapture log;
  // The second argument is the name of the caller. It takes no part in the search and ends up in
  // the log line, so a failed lookup can be traced to its place.
  EXPECT_EQ(w.World.AreaByName("陸Z", "CreateButai"), nullptr);
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ CreateButai"));
  EXPECT_EQ(w.World.CampByName("ソ連"), Camp(5));
}

TEST_F(AreaTest, RecountTakesLiveDefencesCapacitiesAndUnitCounts) {
  TArea* a = LandA();
  // The bonus is added on top of the best facility and is not itself compared: 5 + 3 here, and 2 +
  // 3 once the city is gone.
  a->Info->DefenceBonus = 3;
  a->Recount();
  EXPECT_EQ(a->Defence, 5 + 3);
  EXPECT_EQ(a->LandCapacity, 9999);
  EXPECT_EQ(a->PortCapacity, 3);
  EXPECT_EQ(a->AirCapacity, 2);
  EXPECT_EQ(a->UnitCounts[DomainLand], 2);
  EXPECT_TRUE(a->HasCapacity(3));
  EXPECT_TRUE(a->HasCapacity(5));
  // A mask without a known domain bit has no capacity, so 0 and 8 are both refused although the
  // area has land, port and air capacity.
  EXPECT_FALSE(a->HasCapacity(0));
  EXPECT_FALSE(a->HasCapacity(8));
  EXPECT_FALSE(a->HasRoom(8));

  // The city destroyed: the port's defence is the largest live one.
  a->Slots[0]->HP() = 0;
  a->Recount();
  EXPECT_EQ(a->Defence, 2 + 3);

  // A port without hit points holds ships only for a special camp; an airfield without none.
  a->Slots[1]->HP() = 0;
  a->Slots[3]->HP() = 0;
  a->Recount();
  EXPECT_EQ(a->PortCapacity, 0);
  EXPECT_EQ(a->AirCapacity, 0);
  EXPECT_FALSE(a->HasCapacity(3));  // bit 2 decides: the port
  EXPECT_TRUE(a->HasCapacity(1));
  EXPECT_FALSE(a->HasCapacity(5));  // bit 4 decides: the airfield
  // Only the owner changes here. The port still has 0 hit points, and its capacity goes from 0
  // back to 3.
  a->SetOwner(Camp(TMiniWorld::CampNeutral));
  a->Recount();
  EXPECT_EQ(a->PortCapacity, 3);

  // A lent port counts in both areas; carried aircraft count nowhere.
  TArea* sea = SeaA();
  sea->Recount();
  EXPECT_EQ(sea->PortCapacity, 99 + 3);
  TButai* carrier = w.World.NewButai(sea->Slots[0], TMiniWorld::ArmsCarrier);
  // The carried aircraft shares its carrier's facility, so counting everything found there by
  // domain would wrongly give one air unit.
  w.World.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  sea->Recount();
  EXPECT_EQ(sea->UnitCounts[DomainSea], 1);
  EXPECT_EQ(sea->UnitCounts[DomainAir], 0);
}

TEST_F(AreaTest, HasRoomAndCanAcceptCompareCountsWithCapacities) {
  TArea* a = LandA();
  // Two fighters use up the air capacity of 2. Room is asked for one more unit, so a count equal
  // to the capacity already means full.
  for (int i = 0; i < 2; ++i) w.World.NewButai(a->Slots[3], TMiniWorld::ArmsFighter);
  a->Recount();
  EXPECT_FALSE(a->HasRoom(4));
  EXPECT_TRUE(a->HasRoom(1));
  EXPECT_TRUE(a->HasRoom(2));
  TButai* fighter = a->Slots[3]->Butai[0];
  // The fighter already stands in this area and is counted in it, and it is still refused:
  // CanAccept does not set the unit's own place aside.
  EXPECT_FALSE(a->CanAccept(fighter));
  TButai* ship = w.World.NewButai(SeaA()->Slots[0], TMiniWorld::ArmsDestroyer);
  EXPECT_TRUE(a->CanAccept(ship));
  EXPECT_TRUE(a->CanAccept(a->Slots[0]->Butai[0]));
  // A ship needs a used side slot, whatever the capacity.
  TArea* b = LandB();
  // "-1" marks an unused slot. The loop starts at 1 because slot 0 is not a side slot, so the area
  // is left with no place for a ship.
  for (int k = 1; k < 5; ++k) b->Slots[k]->Info.Name = "-1";
  b->Recount();
  EXPECT_FALSE(b->CanAccept(ship));
}

// The percentage is the sum of hit points over the sum of full hit points, taken over slots that
// are neither unused ("-1") nor vacant ("空き地"). It is not an average of the slots' own
// percentages.
TEST_F(AreaTest, ControlPercentOverTheCountedFacilities) {
  struct Case {
    const char* Name;
    std::vector<std::tuple<const char*, int32_t, int32_t>> Slots;  // type, HP, MaxHP
    int32_t Expected;
  };
  // "Half" is (30 + 20) of (60 + 40), so 50; counting the vacant plot's 10 would give 45. In
  // "NearlyDestroyedShowsOne" 1 of 1000 would round down to 0 and is raised to 1, while a true 0
  // stays 0. A total of 0 full hit points gives 0 instead of a division by zero, and 150 of 100 is
  // not cut to 100.
  const Case cases[] = {
      {"NearlyDestroyedShowsOne", {{"都市", 1, 1000}, {"-1", 0, 0}, {"空き地", 10, 10}, {"-1", 0, 0}, {"-1", 0, 0}}, 1},
      {"OnlyEmptyAndVacant", {{"-1", 0, 0}, {"空き地", 5, 10}, {"空き地", 10, 10}, {"-1", 0, 0}, {"-1", 0, 0}}, 0},
      {"Half", {{"都市", 30, 60}, {"港", 20, 40}, {"空き地", 0, 10}, {"-1", 0, 0}, {"-1", 0, 0}}, 50},
      {"NoFullHitPoints", {{"都市", 0, 0}, {"港", 0, 0}, {"-1", 0, 0}, {"-1", 0, 0}, {"-1", 0, 0}}, 0},
      {"AboveFull", {{"都市", 150, 100}, {"-1", 0, 0}, {"-1", 0, 0}, {"-1", 0, 0}, {"-1", 0, 0}}, 150},
      {"Destroyed", {{"都市", 0, 100}, {"飛行場", 0, 30}, {"-1", 0, 0}, {"-1", 0, 0}, {"-1", 0, 0}}, 0},
  };
  TArea* a = LandA();
  for (const Case& c : cases) {
    // All five slots are overwritten, unused ones too, so no facility of the previous case adds to
    // the sums.
    for (int k = 0; k < 5; ++k) {
      auto [type, hp, max] = c.Slots[static_cast<size_t>(k)];
      a->Slots[k]->Info.Name = type;
      a->Slots[k]->Info.HP = hp;
      a->Slots[k]->Info.MaxHP = max;
    }
    EXPECT_EQ(a->ControlPercent(), c.Expected) << c.Name;
  }
}

TEST_F(AreaTest, ConstructionCompletesWithTheNewTypeAndKeepsPlaceOwnerAndOwnName) {
  Recorder rec;
  // The world keeps the address of a local object, so the observer has to be removed before the
  // test returns.
  w.World.AddObserver(&rec);
  CampInfo& britain = CampInfoTable[TMiniWorld::CampBritain];
  TInst* site = LandB()->Slots[4];  // "空き地", named like its type
  site->StartBuild(TMiniWorld::InstAirFactory);
  // The whole price is taken when building starts, not when it completes.
  EXPECT_EQ(britain.Money, 2500 - 100);
  EXPECT_EQ(britain.Industry, 1500 - 50);
  EXPECT_EQ(site->BuildTurns(), 1);
  // BuildTick returns true only for the tick that completes the work. This site needs one turn, so
  // the first call already does.
  EXPECT_TRUE(site->BuildTick());
  EXPECT_EQ(site->TypeName(), "航空工場");
  // The site was named like its old type, which counts as having no name of its own, so the new
  // type's name replaces it.
  EXPECT_EQ(site->Info.InstName.View(), "航空工場");
  EXPECT_EQ(site->HP(), 40);
  // Completion takes over the data of the new type, hit points included. Area, slot and owner
  // belong to the place and have to survive that.
  EXPECT_EQ(site->Info.AreaNumber, TMiniWorld::LandB);
  EXPECT_EQ(site->Info.Slot, 4);
  EXPECT_EQ(site->Info.OwnerName.View(), "イギリス");
  EXPECT_EQ(site->BuildTurns(), 0);
  // The area's own record of the slot must follow the facility, or the two would disagree about
  // what stands there.
  EXPECT_EQ(LandB()->Info->SlotSpec[4].View(), "航空工場");
  ASSERT_EQ(rec.Completed.size(), 1u);
  EXPECT_EQ(rec.Completed[0], site);
  // With no construction running a tick does nothing and reports no completion.
  EXPECT_FALSE(site->BuildTick());

  // A named facility keeps its name through a three-turn upgrade.
  TInst* port = LandA()->Slots[1];  // "港:A港"
  port->StartBuild(TMiniWorld::InstCity);
  EXPECT_FALSE(port->BuildTick());
  EXPECT_FALSE(port->BuildTick());
  EXPECT_TRUE(port->BuildTick());
  EXPECT_EQ(port->TypeName(), "都市");
  // "A港" differs from the old type name "港", so it is treated as a given name and kept even though
  // the facility is now a city.
  EXPECT_EQ(port->Info.InstName.View(), "A港");

  // Building on credit: the callers test what the camp can afford.
  britain.Money = 10;
  LandB()->Slots[1]->StartBuild(TMiniWorld::InstCity);
  // StartBuild does not refuse for lack of money: 10 - 500 leaves the camp at -490.
  EXPECT_EQ(britain.Money, 10 - 500);
  w.World.RemoveObserver(&rec);
}

// Type 1 turns the facility into a vacant plot at once, with no tick and no charge to the camp's
// money. Place and owner stay as they were.
TEST_F(AreaTest, ResettingToRowZeroIsFreeAndLeavesANameForTheNextBuild) {
  TInst* port = LandA()->Slots[1];
  port->Info.HP = 7;
  const int32_t money = CampInfoTable[TMiniWorld::CampGermany].Money;
  port->StartBuild(1);
  EXPECT_EQ(CampInfoTable[TMiniWorld::CampGermany].Money, money);
  EXPECT_EQ(port->TypeName(), "空き地");
  // Unlike an upgrade, the reset drops "A港" and sets the name to the type name. That is why the
  // next build may replace it with "航空工場".
  EXPECT_EQ(port->Info.InstName.View(), "空き地");
  // The 7 hit points set above are not carried over; the plot gets its own 10.
  EXPECT_EQ(port->HP(), 10);
  EXPECT_EQ(port->Info.AreaNumber, TMiniWorld::LandA);
  EXPECT_EQ(port->Info.Slot, 1);
  EXPECT_EQ(port->Info.OwnerName.View(), "ドイツ");
  EXPECT_EQ(LandA()->Info->SlotSpec[1].View(), "空き地");
  port->StartBuild(TMiniWorld::InstAirFactory);
  ASSERT_TRUE(port->BuildTick());
  EXPECT_EQ(port->Info.InstName.View(), "航空工場");

  DebugCapture log;
  // A type outside the table is logged and starts nothing, so no turns are left to count.
  port->StartBuild(30);
  EXPECT_TRUE(log.Contains("Err:StartBuild type 30"));
  EXPECT_EQ(port->BuildTurns(), 0);
}

TEST_F(AreaTest, UnitQueriesOverSlotZero) {
  TArea* a = LandA();
  TCamp* germany = Camp(TMiniWorld::CampGermany);
  TCamp* britain = Camp(TMiniWorld::CampBritain);
  // 歩兵師団 (defence 3, anti-land 80) and 戦車師団 stand for ドイツ.
  EXPECT_EQ(a->Slots[0]->Butai[0]->Power(), 40);
  EXPECT_EQ(a->Slots[0]->Butai[1]->Power(), 98);
  // The garrison is the sum of the powers of one camp's units, 40 + 98. GarrisonPower takes a camp
  // number, while the hostile queries take the camp that is looking and sum the units hostile to
  // it.
  EXPECT_EQ(a->GarrisonPower(TMiniWorld::CampGermany), 138);
  EXPECT_EQ(a->GarrisonPower(TMiniWorld::CampBritain), 0);
  EXPECT_EQ(a->HostilePower(britain), 138);
  EXPECT_EQ(a->HostilePower(germany), 0);
  EXPECT_EQ(a->AntiLandPower(britain), 80 + 120);
  EXPECT_EQ(a->AntiAirPower(britain), 0 * 1 + 10 * 1);
  // The average is an integer division over hostile units of the domain, 8 / 2 = 4. With no ship
  // present the result is 0, without dividing by zero.
  EXPECT_EQ(a->AvgDefence(britain, DomainLand), (3 + 5) / 2);
  EXPECT_EQ(a->AvgDefence(britain, DomainSea), 0);
  EXPECT_EQ(a->PowerVsMask(britain, 1), 0 + 10);
  EXPECT_EQ(a->PowerVsMask(britain, 2), 0);
  EXPECT_TRUE(a->CampHasButai(germany));
  EXPECT_FALSE(a->CampHasButai(britain));
  EXPECT_TRUE(a->HostilePresent(britain));
  EXPECT_EQ(a->StrongestCamp(), TMiniWorld::CampGermany);

  // Strength 0 is no presence.
  for (TButai* b : a->Slots[0]->Butai) b->Strength = 0;
  EXPECT_FALSE(a->HostilePresent(britain));
  // 0 is also the answer when nobody with strength is there, as for the empty sea below.
  EXPECT_EQ(a->StrongestCamp(), 0);

  // Ties go to the lower camp number.
  TArea* sea = SeaA();
  EXPECT_EQ(sea->StrongestCamp(), 0);
  TButai* b1 = w.World.NewButai(sea->Slots[0], TMiniWorld::ArmsDestroyer);
  TButai* b2 = w.World.NewButai(sea->Slots[0], TMiniWorld::ArmsDestroyer);
  // Camp 5 is put first in the list, so the result 4 shows that the camp number breaks the tie and
  // not the order of arrival.
  b1->SetCamp(Camp(5));
  b2->SetCamp(Camp(4));
  EXPECT_EQ(sea->StrongestCamp(), 4);
}

TEST_F(AreaTest, BlockedByATreatyWithTheOwnerOrAUnitInAnySlot) {
  TCamp* soviet = Camp(TMiniWorld::CampSoviet);
  TArea* b = LandB();
  EXPECT_FALSE(b->Blocked(soviet));
  CampInfoTable[TMiniWorld::CampGermany].NonAggressionMask = 16;
  // Both sides get the same bit, since the treaty is a bit shared by the two masks.
  CampInfoTable[TMiniWorld::CampSoviet].NonAggressionMask = 16;
  EXPECT_TRUE(LandA()->Blocked(soviet));
  EXPECT_FALSE(LandA()->Blocked(Camp(TMiniWorld::CampGermany)));  // its own units do not block
  EXPECT_FALSE(b->Blocked(soviet));
  TButai* guest = w.World.NewButai(b->Slots[1], TMiniWorld::ArmsDestroyer);
  // A new unit starts with the camp of the facility's owner, so it has to be moved to ドイツ to
  // become the treaty partner's unit.
  guest->SetCamp(Camp(TMiniWorld::CampGermany));
  EXPECT_TRUE(b->Blocked(soviet));
}

TEST_F(AreaTest, SeaConnectionByLastNeighbourOrDistance) {
  EXPECT_TRUE(LandA()->SeaConnected(SeaA()));
  EXPECT_TRUE(SeaA()->SeaConnected(LandA()));
  EXPECT_FALSE(LandA()->SeaConnected(SeaB()));
  EXPECT_TRUE(SeaA()->SeaConnected(SeaB()));
  EXPECT_FALSE(LandA()->SeaConnected(LandB()));
  EXPECT_FALSE(SeaA()->SeaConnected(nullptr));
  // Two sea areas are connected at distance 1 but not at 2. Only the entry from SeaA to SeaB is
  // changed, the direction asked for in the next call.
  DistanceTable[TMiniWorld::SeaA][TMiniWorld::SeaB] = 2;
  EXPECT_FALSE(SeaA()->SeaConnected(SeaB()));
  EXPECT_TRUE(SeaA()->IsLand() == false && LandA()->IsLand());
}

TEST_F(AreaTest, FacilityListsLogDuplicatesAndMissingUnits) {
  TInst* f = LandA()->Slots[0];
  TButai* b = f->Butai[0];
  DebugCapture log;
  // Adding a unit twice is logged and leaves the list at 2 entries, so one later removal is enough
  // to take the unit out.
  f->AddButai(b);
  EXPECT_EQ(f->Butai.Count(), 2);
  EXPECT_TRUE(log.Contains("Err:２重登録:第1歩兵"));
  f->RemoveButai(b);
  f->RemoveButai(b);
  EXPECT_TRUE(log.Contains("Err:存在しない:第1歩兵"));
  EXPECT_EQ(f->Butai.Count(), 1);
  EXPECT_EQ(f->CountInProduction(), 0);
  f->Butai[0]->State = 3;
  EXPECT_EQ(f->CountInProduction(), 1);
  // The infantry has been removed by now, so the sums cover the one remaining unit.
  EXPECT_EQ(f->Butai.SumAttack(0), 120);
  EXPECT_EQ(f->Butai.SumAttack(10), 20);
  EXPECT_EQ(f->Butai.SumAttack(7), 0);
  EXPECT_EQ(w.World.AllInsts.FindBySlot(TMiniWorld::LandA, 3), LandA()->Slots[3]);
  // Slots run from 0 to 4, so 5 finds nothing.
  EXPECT_EQ(w.World.AllInsts.FindBySlot(TMiniWorld::LandA, 5), nullptr);
  f->AddButai(b);  // back, so the world frees a consistent list
}

TEST_F(AreaTest, CanBeTakenByAMajorCampFromASpecialOne) {
  TArea* a = LandA();
  a->SetOwner(Camp(TMiniWorld::CampNeutral));
  // SetOwner keeps three copies in step: the script variable with the area's number, and the
  // owner's name and index in the area's record.
  EXPECT_EQ(ScriptVars[TMiniWorld::LandA], TMiniWorld::CampNeutral);
  EXPECT_EQ(a->Info->OwnerName.View(), "中立");
  EXPECT_EQ(a->Info->OwnerIndex, TMiniWorld::CampNeutral);
  // ドイツ's units (no target) are hostile-or-special to the neutral owner: relation 4.
  EXPECT_EQ(a->Slots[0]->HostileCamp(Camp(TMiniWorld::CampNeutral)), Camp(TMiniWorld::CampGermany));
  EXPECT_TRUE(a->CanBeTaken());
  // A unit ordered elsewhere does not count for the taker.
  for (TButai* b : a->Slots[0]->Butai) b->TargetArea = TMiniWorld::LandB;
  EXPECT_EQ(a->Slots[0]->HostileCamp(Camp(TMiniWorld::CampNeutral)), nullptr);
  EXPECT_FALSE(a->CanBeTaken());
  a->SetOwner(Camp(TMiniWorld::CampBritain));
  EXPECT_FALSE(a->CanBeTaken());
}

TEST_F(AreaTest, AirfieldsAndPorts) {
  TArea* a = LandA();
  EXPECT_EQ(a->Port(), a->Slots[1]);
  // AirfieldSlot asks only what is built there, so a destroyed airfield is still found below.
  // UsableAirfieldSlot also needs hit points and a camp that may use it, and both return -1 for
  // none.
  EXPECT_EQ(a->AirfieldSlot(), 3);
  EXPECT_EQ(a->UsableAirfieldSlot(Camp(TMiniWorld::CampGermany)), 3);
  EXPECT_EQ(a->UsableAirfieldSlot(Camp(TMiniWorld::CampBritain)), -1);
  a->Slots[3]->HP() = 0;
  EXPECT_EQ(a->AirfieldSlot(), 3);
  EXPECT_EQ(a->UsableAirfieldSlot(Camp(TMiniWorld::CampGermany)), -1);
  EXPECT_EQ(LandB()->AirfieldSlot(), -1);
  EXPECT_TRUE(Camp(TMiniWorld::CampGermany)->CanProduce(TMiniWorld::ArmsFighter));
  EXPECT_FALSE(Camp(TMiniWorld::CampGermany)->CanProduce(TMiniWorld::ArmsCarrier));
  EXPECT_FALSE(Camp(TMiniWorld::CampGermany)->CanProduce(-1));
}

}  // namespace
