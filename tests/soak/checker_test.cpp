// The soak's structural checks on a small world: a sound world passes, each kind of break is caught
// by its own invariant, and what the rules do not promise is a finding, not a failure.
#include <gtest/gtest.h>

#include <functional>

#include "tests/slg/world_fixture.h"
#include "tests/soak/self_play_harness.h"

namespace {

// Runs the four checks into one log without stopping at the first failure, so a break that upsets
// two invariants shows both. The cases below rely on that to prove each break touches one only.
soak::TCheckLog CheckAll(const TSLGWorld& world) {
  soak::TCheckLog log;
  soak::CheckLinks(world, log);
  soak::CheckIds(world, log);
  soak::CheckRanges(world, log);
  soak::CheckOwners(world, log);
  return log;
}

std::string Texts(const soak::TCheckLog& log) {
  std::string out;
  for (const auto& f : log.Failures) out += f.Text + "\n";
  return out;
}

TEST(SoakChecker, ASoundWorldPasses) {
  TMiniWorld mini;
  mini.Start();
  // The unit checks loop over the world's units and would pass on an empty list, so the fixture's
  // four units must be there first.
  ASSERT_GE(mini.World.AllButai.Count(), 4);
  const soak::TCheckLog log = CheckAll(mini.World);
  EXPECT_FALSE(log.Failed()) << Texts(log);
  // The map gets an entry only when a finding is logged, so empty means there were none.
  EXPECT_TRUE(log.FindingCounts.empty());
}

TEST(SoakChecker, EachBreakFailsItsInvariant) {
  struct Case {
    const char* name;
    int invariant;
    // Breaks the world and gives back what mends it before the world is freed.
    std::function<std::function<void()>(TMiniWorld&)> breakIt;
  };
  const Case cases[] = {
      {"a unit listed twice by its facility", 13,
       [](TMiniWorld& m) -> std::function<void()> {
         TButai* b = m.World.AllButai[0];
         // The unit now counts 2 in its own facility's list, where CheckLinks wants exactly 1.
         b->Inst->Butai.Add(b);
         return [b] { b->Inst->Butai.Remove(b); };
       }},
      {"a unit its facility does not list", 13,
       [](TMiniWorld& m) -> std::function<void()> {
         TButai* b = m.World.AllButai[0];
         b->Inst->Butai.Remove(b);
         return [b] { b->Inst->Butai.Add(b); };
       }},
      {"a unit in another area than its facility", 13,
       [](TMiniWorld& m) -> std::function<void()> {
         TButai* b = m.World.AllButai[0];
         TArea* own = b->Area;
         // The old facility still lists the unit once, so only the comparison of the two areas
         // fails.
         b->Area = m.Area(TMiniWorld::America);
         return [b, own] { b->Area = own; };
       }},
      {"a carrier link one way only", 13,
       [](TMiniWorld& m) -> std::function<void()> {
         TButai* a = m.World.AllButai[0];
         // Unit 1 keeps its own Carrier unset, so the link fails when followed from unit 0 and
         // there is nothing to follow back.
         a->Carried = m.World.AllButai[1];
         return [a] { a->Carried = nullptr; };
       }},
      {"two units with one id", 14,
       [](TMiniWorld& m) -> std::function<void()> {
         TButai* b = m.World.AllButai[1];
         const int32_t id = b->Id;
         // Both units keep an id below the next id, so the duplicate is the one thing reported.
         b->Id = m.World.AllButai[0]->Id;
         return [b, id] { b->Id = id; };
       }},
      {"the next id not above the ids given", 14,
       [](TMiniWorld&) -> std::function<void()> {
         const int32_t next = ScriptStateBlock.NextButaiId;
         ScriptStateBlock.NextButaiId = 0;
         return [next] { ScriptStateBlock.NextButaiId = next; };
       }},
      {"a unit state out of range", 15,
       [](TMiniWorld& m) -> std::function<void()> {
         // State 2 is the gap in the accepted set 0, 1, 3, 4.
         m.World.AllButai[0]->State = 2;
         return [] {};
       }},
      {"a negative strength", 12,
       [](TMiniWorld& m) -> std::function<void()> {
         m.World.AllButai[0]->Strength = -1;
         return [] {};
       }},
      {"facility hit points above the maximum", 12,
       [](TMiniWorld& m) -> std::function<void()> {
         TInst* f = m.Slot(TMiniWorld::LandA, 0);
         f->HP() = f->MaxHP() + 1;
         return [] {};
       }},
      {"an arms row developing nowhere", 15,
       [](TMiniWorld&) -> std::function<void()> {
         // The area and slot are looked at only in state 2, so both fields are set; the fixture
         // has five areas, which puts 100 out of range.
         ArmInfoTable[0].DevState = 2;
         ArmInfoTable[0].DevArea = 100;
         return [] {};
       }},
      {"a cold wave out of range", 16,
       [](TMiniWorld&) -> std::function<void()> {
         ScriptStateBlock.ColdWave = 3;
         return [] { ScriptStateBlock.ColdWave = 0; };
       }},
      {"an owner the element does not record", 6,
       [](TMiniWorld&) -> std::function<void()> {
         // The area object and the table row still say ドイツ (3) while the variable says 4.
         ScriptVars[TMiniWorld::LandA] = TMiniWorld::CampBritain;
         return [] {};
       }},
      {"an owner the area row does not name", 6,
       [](TMiniWorld&) -> std::function<void()> {
         // OwnerIndex stays at 4. The name is another real camp's, so the check has to compare it
         // with the owner's own name, not just find it valid.
         AreaInfoTable[TMiniWorld::LandB].OwnerName.Set("ソ連");
         return [] {};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMiniWorld mini;
    mini.Start();
    // The tables are process-wide, so this also shows that the case before left nothing behind in
    // them.
    ASSERT_FALSE(CheckAll(mini.World).Failed());
    const auto mend = c.breakIt(mini);
    const soak::TCheckLog log = CheckAll(mini.World);
    EXPECT_TRUE(log.FailedOn(c.invariant)) << Texts(log);
    // A break that spilled over into another invariant would fail here, even though the expected
    // one was caught.
    for (const auto& f : log.Failures) EXPECT_EQ(f.Invariant, c.invariant) << f.Text;
    mend();
  }
}

TEST(SoakChecker, StrengthAboveTheMaximumIsAFindingOnly) {
  TMiniWorld mini;
  mini.Start();
  TButai* b = mini.World.AllButai[0];
  b->Strength = b->MaxStrength + 5;
  soak::TCheckLog log = CheckAll(mini.World);
  EXPECT_FALSE(log.Failed()) << Texts(log);
  EXPECT_EQ(log.FindingCounts[12], 1);
}

TEST(SoakChecker, TheDigestSeesEveryPartButNotThePadBytes) {
  TMiniWorld mini;
  mini.Start();
  const soak::TDigest before = soak::TakeDigest(mini.World);
  // Pad bytes are zeroed in the copies that get hashed, so these two writes must leave the digest
  // as it was.
  AreaInfoTable[0].Pad231 = 0x5A;
  mini.World.AllButai[0]->Pad57[1] = 0x5A;
  EXPECT_EQ(soak::TakeDigest(mini.World).Differences(before), "");
  mini.World.AllButai[0]->Strength += 1;
  CampInfoTable[3].Money += 1;
  ScriptVars[1200] += 1;
  // The names come in the fixed order of Differences, not in the order of the changes above.
  EXPECT_EQ(soak::TakeDigest(mini.World).Differences(before), "camps units vars");
}

// A carrier in a port with an aircraft made during play, saved and loaded along the game's load path:
// only the aircraft's placement differs, which the comparison tells apart from a real difference.
TEST(SoakChecker, TheLoadsPlacementOfACarriedAircraftIsTheOnlyDifferenceAllowed) {
  TMiniWorld mini;
  mini.Start();
  // Slot 1 of 陸A is the port. The carrier and then its aircraft are made last, so they end the
  // unit list in that order, which the back() and size() - 2 below depend on.
  TButai* carrier = mini.World.NewButai(mini.Slot(TMiniWorld::LandA, 1), TMiniWorld::ArmsCarrier);
  ASSERT_TRUE(carrier);
  ASSERT_TRUE(mini.World.NewChildButai(carrier, TMiniWorld::ArmsCarried));
  const int32_t carrierId = carrier->Id;  // the restore below replaces the units
  const std::vector<TButaiRecord> running = soak::UnitRecords(mini.World);
  std::string where;
  EXPECT_EQ(soak::CompareUnitRecords(running, running, where), soak::TUnitMatch::Equal);

  TSavedWorld saved;
  saved.Take(mini.World);
  // Set to 1 around the restore, as the harness does for its load, and put back because it is
  // global.
  LoadedSaveSlot = 1;
  ASSERT_TRUE(saved.Restore(mini.World));
  LoadedSaveSlot = 0;
  std::vector<TButaiRecord> loaded = soak::UnitRecords(mini.World);
  EXPECT_EQ(soak::CompareUnitRecords(running, loaded, where), soak::TUnitMatch::CarriedPlacement) << where;
  EXPECT_NE(where.find("bytes 134"), std::string::npos) << where;  // the area name

  EXPECT_EQ(loaded.back().InstIndex, running.back().InstIndex);  // back in its carrier's port

  // Loaded apart from its carrier: a real difference.
  const int32_t first = mini.Slot(TMiniWorld::LandA, 0)->ListIndex;
  std::vector<TButaiRecord> apart = loaded;
  // The carrier's loaded record still names the port, so the aircraft does not count as joined and
  // its facility stays in the comparison.
  apart.back().InstIndex = first;
  EXPECT_EQ(soak::CompareUnitRecords(running, apart, where), soak::TUnitMatch::Different);
  // Left in the port by play when the finished carrier moved to the first facility, and joined to it
  // by the load: allowed.
  std::vector<TButaiRecord> behind = running, joined = loaded;
  for (std::vector<TButaiRecord>* records : {&behind, &joined}) {
    TButaiRecord& c = (*records)[records->size() - 2];
    ASSERT_EQ(c.Id, carrierId);
    // The carrier is moved in both lists alike, so it adds no difference itself; only the
    // aircraft's record is left to judge.
    c.InstIndex = first;
    c.Slot = 0;
  }
  joined.back().InstIndex = first;
  EXPECT_EQ(soak::CompareUnitRecords(behind, joined, where), soak::TUnitMatch::CarriedPlacement) << where;
  // Strength is not one of the blanked placement fields, so a single point is a real difference.
  loaded.back().Strength -= 1;
  EXPECT_EQ(soak::CompareUnitRecords(running, loaded, where), soak::TUnitMatch::Different);
  // Lists of unequal length are told apart before any record is paired.
  loaded.pop_back();
  EXPECT_EQ(soak::CompareUnitRecords(running, loaded, where), soak::TUnitMatch::Different);
}

}  // namespace
