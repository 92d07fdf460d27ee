// The world build, the relink after a load, and freeing the world.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/debug_log.h"
#include "platform/clock.h"
#include "tests/slg/world_fixture.h"

namespace {

// Starts a small world from table rows and checks that areas, facility slots, camps and units
// point at each other as the rows say, then repeats the check after a relink, after a save and
// load, and after freeing. The info tables, the counts, ScriptVars and LoadedSaveSlot are global,
// so two worlds in one test share them: a save has to be taken before the second world starts. The
// recorder is an observer that notes the music numbers the world asks for while it starts.
class MusicRecorder : public TWorldObserver {
 public:
  std::vector<int> Music;
  void PlayBGM(int n) override { Music.push_back(n); }
};

TEST(WorldBuild, SlotsOwnersLentPortsAndCapitals) {
  TMiniWorld w;
  MusicRecorder music;
  // Added before Start, since the music is asked for during it. It is removed again below because
  // the recorder is destroyed before the world, which would be left with a dangling observer.
  w.World.AddObserver(&music);
  DebugCapture log;
  // Stands in for the real clock, so that the start takes 0 and the log line can be compared
  // exactly.
  platform::TestClock clock;
  w.Start();
  EXPECT_EQ(music.Music, std::vector<int>{2});
  EXPECT_TRUE(log.Contains("time[Start] :0"));
  w.World.RemoveObserver(&music);

  struct SlotCase {
    int Area, Slot;
    const char* Type;
    const char* Name;
  };
  const SlotCase slots[] = {
      {TMiniWorld::LandA, 0, "都市", "首都A"},  // "type:name"
      {TMiniWorld::LandA, 1, "港", "A港"},
      {TMiniWorld::LandA, 2, "空き地", "空き地"},  // "type"
      {TMiniWorld::LandA, 4, "-1", "-1"},
      {TMiniWorld::LandB, 0, "都市", "都市"},  // ":name"
      {TMiniWorld::SeaA, 0, "海", "海"},
  };
  for (const SlotCase& c : slots) {
    const TInst* f = w.Slot(c.Area, c.Slot);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TypeName(), c.Type) << c.Area << ":" << c.Slot;
    EXPECT_EQ(f->Info.InstName.View(), c.Name) << c.Area << ":" << c.Slot;
    // After the build the spec holds the name alone: LandA's slot 0 reads "首都A" here, while the
    // type is kept in the facility.
    EXPECT_EQ(AreaInfoTable[c.Area].SlotSpec[c.Slot].View(), c.Name);
    EXPECT_EQ(f->Info.OwnerName.View(), AreaInfoTable[c.Area].OwnerName.View());
    EXPECT_EQ(f->Info.AreaNumber, c.Area);
    EXPECT_EQ(f->Info.Slot, c.Slot);
    EXPECT_EQ(f->Area, w.Area(c.Area));
    // ListIndex is the facility's place in AllInsts. Units keep the same number as InstIndex, and
    // it must come out equal after a load.
    EXPECT_EQ(w.World.AllInsts[f->ListIndex], f);
  }
  // Five areas with five slots each. Lending a port makes a sea zone's slot point at an existing
  // facility; it adds none to the list and takes none away.
  EXPECT_EQ(w.World.AllInsts.Count(), 25);
  for (int a = 0; a < AreaCount; ++a) {
    EXPECT_EQ(AreaInfoTable[a].BuildFlag, -1);
    // The first script variables mirror the owners, one per area, under the area's number.
    EXPECT_EQ(ScriptVars[a], w.Area(a)->Owner->Number);
  }
  EXPECT_EQ(w.Area(TMiniWorld::LandA)->Owner, w.Camp(TMiniWorld::CampGermany));
  EXPECT_EQ(AreaInfoTable[TMiniWorld::LandA].OwnerIndex, TMiniWorld::CampGermany);

  // Coastal ports are lent to the first empty slot of their sea zone; "アメリカ" and sea zones lend none.
  EXPECT_EQ(w.Slot(TMiniWorld::SeaA, 1), w.Slot(TMiniWorld::LandA, 1));
  // The flag marks a slot whose facility belongs to another area. The port itself still names
  // LandA as its area, as checked below, so the two ways of reaching it must not be taken for two
  // facilities.
  EXPECT_TRUE(w.Area(TMiniWorld::SeaA)->BorrowedSlot[1]);
  EXPECT_EQ(w.Slot(TMiniWorld::SeaB, 1), w.Slot(TMiniWorld::LandB, 1));
  EXPECT_EQ(w.Slot(TMiniWorld::SeaB, 2)->TypeName(), "-1");
  EXPECT_FALSE(w.Area(TMiniWorld::SeaB)->BorrowedSlot[2]);
  EXPECT_EQ(w.Slot(TMiniWorld::SeaA, 2)->TypeName(), "-1");
  EXPECT_EQ(w.Slot(TMiniWorld::LandA, 1)->Area, w.Area(TMiniWorld::LandA));

  // A capital's main facility becomes a land base.
  for (int capital : {TMiniWorld::LandA, TMiniWorld::LandB}) {
    const InstInfo& i = w.Slot(capital, 0)->Info;
    EXPECT_EQ(i.Capacity, 2);
    EXPECT_EQ(i.DomainMask, 1);
    EXPECT_EQ(i.Flags, 1);
    // A capital gets 10 on top of the row's 50; America, checked next, is no capital here and
    // keeps 50 and its capacity of 4.
    EXPECT_EQ(i.YieldIndustry, 50 + 10);
  }
  EXPECT_EQ(w.Slot(TMiniWorld::America, 0)->Info.YieldIndustry, 50);
  EXPECT_EQ(w.Slot(TMiniWorld::America, 0)->Info.Capacity, 4);

  // The starting units stand where their rows say.
  const TButai* inf = w.World.AllButai[0];
  EXPECT_EQ(inf->Area, w.Area(TMiniWorld::LandA));
  EXPECT_EQ(inf->Inst, w.Slot(TMiniWorld::LandA, 0));
  EXPECT_EQ(inf->Camp, w.Camp(TMiniWorld::CampGermany));
  EXPECT_EQ(inf->InstIndex, w.Slot(TMiniWorld::LandA, 0)->ListIndex);
}

TEST(WorldBuild, BadDataStopsTheStartWithNothingBuilt) {
  TMiniWorld w;
  // A good start comes first, so that the failing one has a built world and filled tables to
  // clear, not just empty ones.
  w.Start();
  w.Row("AreaData.csv", "#AREAINFO", 3) = "陸B";
  EXPECT_THROW(w.Start(), EMasterDataError);
  for (const TSLGObj* o : w.World.WorldObjects) EXPECT_EQ(o, nullptr);
  EXPECT_TRUE(w.World.AllButai.Empty());
  EXPECT_EQ(w.World.AllInsts.Count(), 0);
  EXPECT_EQ(AreaCount, 0);
  EXPECT_EQ(CampCount, 0);
  EXPECT_TRUE(AreaInfoTable[0].Name.Empty());
  // A second world shows that the failed start left the global tables fit for use.
  TMiniWorld good;
  good.Start();
  EXPECT_EQ(good.World.AllButai.Count(), 4);
}

TEST(WorldBuild, RelinkEmbarksAtANewGameWithScaledStrengthAndSendsUnknownAreasOffTheMap) {
  TMiniWorld w;
  auto& rows = w.Section("ButaiData.csv", "#BUTAIINFO").Rows;
  rows.push_back(TMiniWorld::Unit("歩兵師団", "海上歩兵", "ドイツ", "海域A"));
  rows.push_back(TMiniWorld::Unit("歩兵師団", "無所属歩兵", "無所属", "陸A"));
  rows.push_back(TMiniWorld::Unit("戦闘機隊", "海上戦闘機", "ドイツ", "海域A"));
  w.Start();
  // The four starting units take places 0 to 3, so the three rows added above are units 4 to 6.
  TButai* atSea = w.World.AllButai[4];
  EXPECT_EQ(atSea->Arms, &ArmInfoTable[TransportArms]);
  // Strength 10 becomes 20 on the transport arms, while the old strength and arms index are kept
  // in the Saved fields.
  EXPECT_EQ(atSea->Strength, 20);
  EXPECT_EQ(atSea->MaxStrength, 20);
  EXPECT_EQ(atSea->SavedStrength, 10);
  EXPECT_EQ(atSea->SavedArms, TMiniWorld::ArmsInfantry);
  EXPECT_EQ(w.World.AllButai[6]->Arms, &ArmInfoTable[TransportArms]);
  TButai* stateless = w.World.AllButai[5];
  // A camp name without a camp gives a null pointer, yet the unit keeps its name and its place on
  // the map; code that walks the units must expect this.
  EXPECT_EQ(stateless->Camp, nullptr);
  EXPECT_EQ(stateless->CampName.View(), "無所属");
  EXPECT_EQ(stateless->Area, w.Area(TMiniWorld::LandA));

  TButai* lost = w.World.AllButai[0];
  // The relink finds areas by name, so a name no area has is enough to send the unit off the map.
  lost->AreaName = "陸Z";
  DebugCapture log;
  w.World.RelinkButai();
  EXPECT_EQ(lost->Area, nullptr);
  EXPECT_EQ(lost->Inst, nullptr);
  EXPECT_EQ(lost->AreaName.View(), "A_EXIT");
  for (TInst* f : w.World.AllInsts) EXPECT_EQ(f->Butai.IndexOf(lost), -1);
  EXPECT_TRUE(log.Contains("歩兵師団は退場"));
  // Kept off the map at the next relink too; the others are where they were.
  w.World.RelinkButai();
  EXPECT_EQ(lost->Area, nullptr);
  EXPECT_EQ(atSea->Arms, &ArmInfoTable[TransportArms]);
  // Two relinks have run by now; scaling at each one would have given more than 20.
  EXPECT_EQ(atSea->Strength, 20);
  EXPECT_EQ(w.Slot(TMiniWorld::LandA, 0)->Butai.Count(), 2);
}

TEST(WorldBuild, SaveAndLoadGiveBackTheSameWorld) {
  TMiniWorld w;
  w.Start();
  TSLGWorld& world = w.World;
  // A construction under way, a hand-over, a land unit at sea, a carrier with its aircraft.
  w.Slot(TMiniWorld::LandB, 4)->StartBuild(TMiniWorld::InstAirFactory);
  w.Slot(TMiniWorld::LandB, 4)->BuildTurns() = 3;
  w.Area(TMiniWorld::America)->SetOwner(w.Camp(TMiniWorld::CampBritain));
  TButai* inf = world.AllButai[0];
  inf->Strength = 7;
  inf->TargetArea = TMiniWorld::SeaA;
  inf->TargetSlot = 0;
  inf->ExecuteMove();
  ASSERT_TRUE(inf->IsEmbarked());
  TButai* carrier = world.NewButai(w.Slot(TMiniWorld::SeaB, 0), TMiniWorld::ArmsCarrier);
  carrier->SetCamp(w.Camp(TMiniWorld::CampBritain));
  world.NewChildButai(carrier, TMiniWorld::ArmsCarried)->Strength = 2;
  // Set to values other than 0, so that the zeros expected after the load prove something.
  w.Area(TMiniWorld::LandA)->GarrisonValue = 55;
  w.Camp(TMiniWorld::CampGermany)->Power = 9;
  TSavedWorld saved;
  saved.Take(world);

  TMiniWorld loaded;
  // Start reads this global and leaves the facilities blank for a load. It goes back to 0 after
  // the restore, or later tests would start their worlds the same way.
  LoadedSaveSlot = 1;
  loaded.Start();
  EXPECT_EQ(loaded.Slot(TMiniWorld::LandA, 0)->TypeName(), "");  // the copies wait for the file
  ASSERT_TRUE(saved.Restore(loaded.World));
  LoadedSaveSlot = 0;

  for (int a = 0; a < AreaCount; ++a) {
    for (int k = 0; k < 5; ++k) {
      const TInst* before = w.Slot(a, k);
      const TInst* after = loaded.Slot(a, k);
      ASSERT_NE(after, nullptr);
      EXPECT_EQ(before->ListIndex, after->ListIndex) << a << ":" << k;
      // Compared as raw bytes, padding included, so a field added to InstInfo is covered without a
      // change here.
      EXPECT_EQ(std::memcmp(&before->Info, &after->Info, sizeof(InstInfo)), 0) << a << ":" << k;
      EXPECT_EQ(w.Area(a)->BorrowedSlot[k], loaded.Area(a)->BorrowedSlot[k]);
    }
    EXPECT_EQ(loaded.Area(a)->Owner->Number, w.Area(a)->Owner->Number);
  }
  EXPECT_EQ(loaded.Slot(TMiniWorld::SeaA, 1), loaded.Slot(TMiniWorld::LandA, 1));
  EXPECT_EQ(loaded.Slot(TMiniWorld::LandB, 4)->BuildTurns(), 3);
  ASSERT_EQ(loaded.World.AllButai.Count(), world.AllButai.Count());
  for (int i = 0; i < world.AllButai.Count(); ++i) {
    const TButai* a = world.AllButai[i];
    const TButai* b = loaded.World.AllButai[i];
    EXPECT_EQ(a->Area->Number, b->Area->Number) << i;
    EXPECT_EQ(a->Carrier ? 0 : a->Slot, b->Slot) << i;  // an aircraft made in play is in slot 0 of its carrier's area
    EXPECT_EQ(a->Inst->ListIndex, b->Inst->ListIndex) << i;
    // Both worlds point into the one global arms table, so the difference is an arms index, which
    // reads better in a failure than an address.
    EXPECT_EQ(a->Arms - ArmInfoTable, b->Arms - ArmInfoTable) << i;
    EXPECT_EQ(a->Strength, b->Strength) << i;
    EXPECT_EQ(a->MaxStrength, b->MaxStrength) << i;
    EXPECT_EQ(a->Camp->Number, b->Camp->Number) << i;
  }
  // The aircraft was made straight after its carrier, so the two are the last entries of the list,
  // in that order.
  const TButai* child = loaded.World.AllButai[loaded.World.AllButai.Count() - 1];
  EXPECT_EQ(child->Carrier, loaded.World.AllButai[loaded.World.AllButai.Count() - 2]);
  EXPECT_EQ(child->Carrier->Carried, child);
  EXPECT_EQ(std::vector<int32_t>(ScriptVars, ScriptVars + 100), saved.Vars);
  // The planners start again from nothing after a load.
  EXPECT_EQ(loaded.Area(TMiniWorld::LandA)->GarrisonValue, 0);
  EXPECT_EQ(loaded.Camp(TMiniWorld::CampGermany)->Power, 0);
  // Relinking twice lends nothing twice.
  loaded.World.RebuildLinks();
  EXPECT_EQ(loaded.Slot(TMiniWorld::SeaA, 2)->TypeName(), "-1");
}

TEST(WorldBuild, FreeWorldFreesEverythingOnceAndBlanksTheNames) {
  TMiniWorld w;
  w.Start();
  // A carried aircraft is reachable from the unit list and from its carrier, a case where a
  // careless release would free it twice.
  TButai* carrier = w.World.NewButai(w.Slot(TMiniWorld::SeaA, 0), TMiniWorld::ArmsCarrier);
  w.World.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  w.World.FreeWorld();
  for (const TSLGObj* o : w.World.WorldObjects) EXPECT_EQ(o, nullptr);
  EXPECT_TRUE(w.World.AllButai.Empty());
  EXPECT_EQ(w.World.AllInsts.Count(), 0);
  // Unlike a failed start, which sets the counts to 0, freeing leaves them as they were; only the
  // objects go and the names are blanked.
  EXPECT_EQ(AreaCount, 5);
  EXPECT_EQ(ArmsCount, 232);
  EXPECT_TRUE(AreaInfoTable[2].Name.Empty());
  EXPECT_TRUE(AreaInfoTable[2].Neighbours[1].Empty());
  EXPECT_TRUE(CampInfoTable[3].Products[0].Empty());
  EXPECT_TRUE(CampInfoTable[3].CapitalName.Empty());
  EXPECT_TRUE(InstInfoTable[0].Upgrades[0].Empty());
  EXPECT_TRUE(ArmInfoTable[1].ConvertTargets[0].Empty());
  EXPECT_EQ(ArmInfoTable[1].MaxStrength, 10);  // numbers stay
  EXPECT_EQ(w.World.AreaAt(2), nullptr);
  w.World.FreeWorld();  // twice is harmless
}

}  // namespace
