// The faction phase and the battle queue over the small test world, with a recording host that
// stands in for the strategy mode, its dialogs and the story, and real silent battles.
#include <gtest/gtest.h>

#include <functional>

#include "frame/random.h"
#include "slg/battle_queue.h"
#include "story/story_globals.h"
#include "tests/battles/battles_fixture.h"

namespace battles_test {
namespace {

// Records what the queue asks for; Pump() answers the way the mode's result dispatch does.
class TRecordingHost : public TBattleQueueHost {
 public:
  TCamp* Player = nullptr;
  // Handed to TBattleQueue's constructor in SetUp and shared from then on: the queue moves it
  // forward, and Run overwrites it where the answer to a request picks the next step.
  int32_t Step = 0;
  TBattleQueue* Queue = nullptr;
  std::vector<int> Steps;           // every step that ran
  std::vector<std::string> Calls;  // story cues, dialogs
  std::vector<std::vector<std::string>> Announcements;
  int TargetSlot = 0;
  bool Posted = false, Ended = false;
  std::function<void(TCombatInfo&)> Place;  // the player's unit selection
  enum { None, Story14, Story13, Combat, Select, Confirm } Pending = None;
  TCombatInfo* PendingInfo = nullptr;

  TCamp* PlayerCamp() const override { return Player; }
  void PostBattleStep() override { Posted = true; }
  void EndFaction() override { Ended = true; }
  void ResumeStory(int cue) override {
    Calls.push_back("story " + std::to_string(cue));
    Pending = cue == 14 ? Story14 : Story13;
  }
  void OpenAnnouncement(const std::vector<std::string>& lines, int subCode) override {
    Calls.push_back("announce " + std::to_string(subCode));
    Announcements.push_back(lines);
    // Run has no branch that sets Step for Confirm, so closing an announcement simply posts the
    // step the queue has already chosen.
    Pending = Confirm;
  }
  void OpenUnitSelection(TCombatInfo& info) override {
    Calls.push_back("select");
    // Keeps a plain pointer until Run answers, so the order has to stay alive between the two
    // calls.
    PendingInfo = &info;
    Pending = Select;
  }
  void OpenCombat(TCombatInfo& info, bool silent) override {
    Calls.push_back(silent ? "combat silent" : "combat shown");
    PendingInfo = &info;
    Pending = Combat;
  }
  int ChooseTargetSlot(const TCamp*, const TArea&) override { return TargetSlot; }

  // Runs the queue until the faction phase ends (or a step limit).
  void Run(int limit = 200) {
    // Each pass answers a pending request, then runs one posted step. With nothing pending and
    // nothing posted the queue has stalled and the loop breaks, which tests notice by Ended
    // staying false; the limit stops a queue that keeps posting.
    for (int n = 0; n < limit && !Ended; ++n) {
      if (Pending != None) {
        const auto p = Pending;
        Pending = None;
        if (p == Story14) Step = bsDecide;
        if (p == Story13) Step = bsCleanup;
        if (p == Select) {
          if (Place) Place(*PendingInfo);
          Step = bsCombat;
        }
        if (p == Combat) {
          TBattleRandom random;
          // No event list is passed, so damage lands at once even for a battle recorded as shown.
          // The battle is fought to its end before the queue sees bsSkip.
          TBattleRules rules(*PendingInfo, random);
          rules.MakeActionOrder();
          while (rules.NextAction()) {
          }
          Step = bsSkip;
        }
        Posted = true;
      }
      if (!Posted) break;
      // Reset before the call and not after it: ProcessBattleQueue can post the next step through
      // PostBattleStep, and a later reset would lose that.
      Posted = false;
      Steps.push_back(Step);
      Queue->ProcessBattleQueue();
    }
  }
};

// The two specs differ in type and in the third value, the indirect fire flag, by which
// LineupPlacement expects rear units to be told from front units.
const TArmsSpec kIndirectSpec{0, 6, 1, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec kDirectSpec{0, 3, 0, {0, 10, 10, 0, 0}, 0, 0};
const TArmsSpec& kIndirect() { return kIndirectSpec; }
const TArmsSpec& kDirect() { return kDirectSpec; }

class QueueTest : public BattleTest {
 public:
  void SetUp() override {
    StartWorld();
    // The starting units of the test world stay out of the way.
    for (const int32_t id : w.World.SnapshotIds()) w.World.DeleteButai(w.World.ButaiById(id));
    host.Player = w.Camp(TMiniWorld::CampBritain);
    // The queue takes the host and its Step, and the host gets the queue back for Run, so both
    // links must stand before Run is called.
    queue = std::make_unique<TBattleQueue>(w.World, host, host.Step);
    host.Queue = queue.get();
    RandSeed(7);
  }
  // Gives a unit without orders. A CommandFlag of -1 leaves later moves open to the computer's
  // review, and tests set 1 to keep a move from being withdrawn. A negative strength keeps the
  // value NewButai gave.
  TButai* Make(int area, int slot, int arms, int camp, int strength = -1) {
    TButai* b = w.World.NewButai(w.Slot(area, slot), arms);
    b->SetCamp(w.Camp(camp));
    b->CommandFlag = -1;
    b->ReturnArea = -1;
    if (strength >= 0) b->Strength = strength;
    return b;
  }
  void Start() {
    queue->FactionPhase();
    // FactionPhase runs step 0 itself, outside Run, so the 0 is put in by hand to make Steps show
    // the whole sequence.
    host.Steps.insert(host.Steps.begin(), 0);
    host.Run();
  }
  TRecordingHost host;
  std::unique_ptr<TBattleQueue> queue;
};

TEST_F(QueueTest, OrdersGroupByCampDomainAndFacilityAndSortAirSeaLand) {
  const int soviet = TMiniWorld::CampSoviet;
  TButai* inf1 = Make(TMiniWorld::LandB, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampGermany);
  TButai* inf2 = Make(TMiniWorld::LandB, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampGermany);
  TButai* tank = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  // Of the German units just the tank is ordered to move; the two infantry units get into the same
  // order because they already stand in the attacked facility, and the checks below see them take
  // its target too.
  tank->OrderMove(TMiniWorld::LandB, 0);
  TButai* fighter = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsFighter, soviet);
  fighter->OrderMove(TMiniWorld::LandB, 0);
  queue->FactionPhase();
  ASSERT_EQ(queue->Queue.size(), 2u);
  // The Soviet air order (a computer camp's, on an unrelated owner: reviewed, and kept or withdrawn)
  // sorts first when kept; the German land order holds three units collected last to first.
  const TCombatInfo* land = queue->Queue.back().get();
  EXPECT_EQ(land->AttackDomain, 0);
  ASSERT_EQ(land->SankaButai.Count(), 3);
  EXPECT_EQ(land->SankaButai[0], tank);
  EXPECT_EQ(land->SankaButai[1], inf2);
  EXPECT_EQ(land->SankaButai[2], inf1);
  for (const TButai* b : land->SankaButai) {
    EXPECT_TRUE(b->InBattle);
    EXPECT_EQ(b->TargetSlot, 0);
    EXPECT_EQ(b->TargetArea, TMiniWorld::LandB);
  }
  EXPECT_EQ(land->DefInst, w.Slot(TMiniWorld::LandB, 0));
  EXPECT_EQ(queue->Queue.front()->AttackDomain, 2);
  EXPECT_LT(queue->Queue.front()->SortKey, land->SortKey);
}

TEST_F(QueueTest, ComputerBattleRunsSilentlyAndMovesTheFighters) {
  TButai* tank = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  tank->OrderMove(TMiniWorld::America, 0);
  tank->CommandFlag = 1;  // a scripted order is not reviewed
  w.Area(TMiniWorld::America)->SetOwner(w.Camp(TMiniWorld::CampSoviet));
  TButai* guard = Make(TMiniWorld::America, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampSoviet, 1);
  host.TargetSlot = 0;
  Start();
  // Step 4 follows the answer to cue 14. A battle between computer camps takes 21 here, where the
  // player tests below go through 35, 12 or 11, and 14 instead.
  EXPECT_EQ(host.Steps, (std::vector<int>{0, 4, 21, 22, 36, 33}));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"story 14", "combat silent", "story 13"}));
  EXPECT_TRUE(host.Ended);
  EXPECT_TRUE(queue->Queue.empty());
  EXPECT_EQ(ScriptVars[1015], TMiniWorld::CampGermany);
  EXPECT_EQ(ScriptVars[1012], TMiniWorld::America);
  EXPECT_FALSE(tank->InBattle);
  EXPECT_FALSE(guard->InBattle);
}

// A side has six lineup slots, so at least two of the eight tanks are left over and the attack
// goes round again from step 0: the six steps and three calls appear twice.
TEST_F(QueueTest, EightAttackersFightTwoBattles) {
  std::vector<TButai*> tanks;
  for (int i = 0; i < 8; ++i) {
    TButai* t = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
    t->OrderMove(TMiniWorld::America, 0);
    t->CommandFlag = 1;
    tanks.push_back(t);
  }
  w.Area(TMiniWorld::America)->SetOwner(w.Camp(TMiniWorld::CampSoviet));
  Make(TMiniWorld::America, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampSoviet, 50);
  Start();
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"story 14", "combat silent", "story 13", "story 14", "combat silent", "story 13"}));
  EXPECT_EQ(host.Steps, (std::vector<int>{0, 4, 21, 22, 36, 33, 0, 4, 21, 22, 36, 33}));
  EXPECT_TRUE(host.Ended);
  // Soviet attacked by Germany: the record of camp 5 holds bit 0 (camp 3).
  EXPECT_EQ(ScriptVars[850 + TMiniWorld::CampSoviet] & 1, 1);
}

TEST_F(QueueTest, PlayerAttackAndPlayerDefencePaths) {
  host.Player = w.Camp(TMiniWorld::CampBritain);
  TButai* inf = Make(TMiniWorld::LandB, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampBritain);
  inf->OrderMove(TMiniWorld::LandA, 0);
  Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampGermany);
  host.Place = [&](TCombatInfo& info) { info.AttackerLineup[0] = info.SankaButai[0]; };
  Start();
  // An attacking player passes step 12; PlayerDefends expects 11 at the same place, and the rest
  // of the two sequences is equal.
  EXPECT_EQ(host.Steps, (std::vector<int>{0, 4, 35, 12, 14, 22, 36, 33}));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"story 14", "announce 4608", "select", "combat shown", "story 13"}));
  ASSERT_EQ(host.Announcements.size(), 1u);
  EXPECT_EQ(host.Announcements[0], (std::vector<std::string>{"イギリス軍が", "陸Aに進攻します"}));
  // Attitudes: both sides lose 10 toward each other.
  EXPECT_EQ(CampInfoTable[TMiniWorld::CampGermany].Attitude[TMiniWorld::CampBritain], 0);
}

TEST_F(QueueTest, PlayerDefends) {
  host.Player = w.Camp(TMiniWorld::CampBritain);
  TButai* tank = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  tank->OrderMove(TMiniWorld::LandB, 0);
  tank->CommandFlag = 1;
  Make(TMiniWorld::LandB, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampBritain);
  // SankaButai holds the attacking units, so the defender is taken from the attacked facility
  // itself.
  host.Place = [&](TCombatInfo& info) { info.DefenderLineup[0] = w.Slot(TMiniWorld::LandB, 0)->Butai[0]; };
  Start();
  EXPECT_EQ(host.Steps, (std::vector<int>{0, 4, 35, 11, 14, 22, 36, 33}));
  ASSERT_EQ(host.Announcements.size(), 1u);
  EXPECT_EQ(host.Announcements[0], (std::vector<std::string>{"ドイツ軍が", "陸Bに進攻してきました"}));
}

TEST_F(QueueTest, PatrolIsSkippedWithBothStoryHandOvers) {
  Make(TMiniWorld::LandA, 3, TMiniWorld::ArmsFighter, TMiniWorld::CampGermany);
  Start();
  // With no battle to fight, 21 is left out and step 4 leads straight to 22, but cues 14 and 13
  // both still come.
  EXPECT_EQ(host.Steps, (std::vector<int>{0, 4, 22, 36, 33}));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"story 14", "story 13"}));
}

TEST_F(QueueTest, WithdrawnSeaOrderLandsItsEmbarkedUnitAgain) {
  w.Area(TMiniWorld::SeaA)->SetOwner(w.Camp(TMiniWorld::CampSoviet));
  Make(TMiniWorld::SeaA, 0, TMiniWorld::ArmsDestroyer, TMiniWorld::CampSoviet);
  TButai* inf = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampGermany);
  // Read before OrderMove, because moving to a sea area embarks the unit and swaps its Arms entry;
  // withdrawing the order must bring the old Arms back with the strength unchanged.
  const int strength = inf->Strength;
  inf->OrderMove(TMiniWorld::SeaA, 0);
  queue->FactionPhase();
  EXPECT_FALSE(inf->IsEmbarked());
  EXPECT_EQ(inf->Arms, &ArmInfoTable[TMiniWorld::ArmsInfantry]);
  EXPECT_EQ(inf->Strength, strength);
  EXPECT_EQ(inf->TargetArea, -1);
}

TEST_F(QueueTest, AttackRecordSkipsCampsAboveTheBitRange) {
  TCamp* soviet = w.Camp(TMiniWorld::CampSoviet);
  // Camp 3 uses bit 0 of the attack record, so camp 40 would need bit 37, outside a 32-bit script
  // variable. The real number is put back at the end.
  soviet->Number = 40;
  TButai* tank = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampSoviet);
  tank->SetCamp(soviet);
  tank->OrderMove(TMiniWorld::LandB, 0);
  tank->CommandFlag = 1;
  ScriptVars[850 + TMiniWorld::CampBritain] = 0;
  queue->FactionPhase();
  EXPECT_EQ(ScriptVars[850 + TMiniWorld::CampBritain], 0);
  soviet->Number = TMiniWorld::CampSoviet;
}

TEST_F(QueueTest, UnitDeletedMidQueueLeavesTheOrder) {
  TButai* a = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  TButai* b = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  for (TButai* t : {a, b}) {
    t->OrderMove(TMiniWorld::America, 0);
    t->CommandFlag = 1;
  }
  w.Area(TMiniWorld::America)->SetOwner(w.Camp(TMiniWorld::CampSoviet));
  Make(TMiniWorld::America, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampSoviet, 1);
  queue->FactionPhase();  // step 0 ran: the story plays under cue 14
  ASSERT_EQ(queue->Queue.size(), 1u);
  // Deleting a unit has to take it out of the waiting order too, as SankaButai holds plain
  // pointers. With both tanks gone the order stays in the queue with no units, and Run must still
  // carry it to the end.
  w.World.DeleteButai(a);
  EXPECT_EQ(queue->Queue[0]->SankaButai.Count(), 1);
  w.World.DeleteButai(b);
  EXPECT_EQ(queue->Queue[0]->SankaButai.Count(), 0);
  host.Steps.push_back(0);
  host.Run();
  EXPECT_TRUE(host.Ended);
  EXPECT_TRUE(queue->Queue.empty());
}

TEST_F(QueueTest, TwoHostileOrdersOnOneFacilityFightOneBattle) {
  TButai* german = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampGermany);
  TButai* soviet = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsTank, TMiniWorld::CampSoviet);
  for (TButai* b : {german, soviet}) {
    b->OrderMove(TMiniWorld::America, 0);
    b->CommandFlag = 1;
  }
  Start();
  // One round of calls stands for both orders, so the other one leaves the queue without combat or
  // a story cue, and its unit must still lose the InBattle mark.
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"story 14", "combat silent", "story 13"}));
  EXPECT_TRUE(host.Ended);
  EXPECT_TRUE(queue->Queue.empty());
  EXPECT_FALSE(german->InBattle || soviet->InBattle);
}

TEST_F(QueueTest, ComputerReviewWithdrawsAHopelessLandAttackUnlessScripted) {
  for (const int flag : {-1, 1}) {
    SCOPED_TRACE(flag);
    // The second pass has to start from an empty world, without the tanks and infantry of the
    // first.
    for (const int32_t id : w.World.SnapshotIds()) w.World.DeleteButai(w.World.ButaiById(id));
    for (int i = 0; i < 4; ++i) Make(TMiniWorld::LandB, 0, TMiniWorld::ArmsTank, TMiniWorld::CampBritain);
    TButai* inf = Make(TMiniWorld::LandA, 0, TMiniWorld::ArmsInfantry, TMiniWorld::CampGermany);
    inf->OrderMove(TMiniWorld::LandB, 0);
    inf->CommandFlag = flag;
    ASSERT_LT(w.Area(TMiniWorld::LandB)->AntiLandPower(inf->Camp), 10000);
    queue->FactionPhase();
    if (flag == -1) {
      EXPECT_TRUE(queue->Queue.empty());
      EXPECT_EQ(inf->TargetArea, -1);
    } else {
      EXPECT_EQ(queue->Queue.size(), 1u);
    }
    // The scripted pass leaves one order that the test does not play; dropping it keeps its unit
    // pointers from outliving the units.
    queue->Queue.clear();
  }
}

TEST_F(QueueTest, DefenderChoiceListsACarriedAircraftOnce) {
  // Attack[0] is the strength against aircraft. With 0 for the carrier and 50 for its plane, the
  // plane is the one unit here able to meet the air attack of domain 2.
  ArmInfoTable[TMiniWorld::ArmsCarrier].Attack[0] = 0;
  ArmInfoTable[TMiniWorld::ArmsCarried].Attack[0] = 50;
  TButai* carrier = Make(TMiniWorld::SeaB, 0, TMiniWorld::ArmsCarrier, TMiniWorld::CampBritain);
  TButai* plane = w.World.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(carrier->Carried, plane);
  TCombatInfo order;
  order.AttackDomain = 2;
  order.DefInst = w.Slot(TMiniWorld::SeaB, 0);
  order.TargetArea = w.Area(TMiniWorld::SeaB);
  queue->SelectDeffender2(order, order, w.Camp(TMiniWorld::CampBritain));
  EXPECT_EQ(order.DefenceDomain, 2);
  // Count and lineup are checked separately: a plane entered twice could raise the count to 2 or
  // fill two slots, and an entry for the carrier would raise the count as well.
  EXPECT_EQ(order.DefenderCount, 1);
  int placed = 0;
  for (const TButai* b : order.DefenderLineup) placed += b == plane;
  EXPECT_EQ(placed, 1);
}

TEST_F(QueueTest, LineupPlacement) {
  TCombatInfo& o = info;
  o.AttackDomain = 0;
  o.DefenceDomain = 0;
  o.TargetArea = w.Area(TMiniWorld::America);
  o.Attacker = w.Camp(TMiniWorld::CampGermany);
  TButaiList units;
  TButai* indirect = Unit(kIndirect(), TMiniWorld::CampGermany, 5);
  TButai* dead = Unit(kDirect(), TMiniWorld::CampGermany, 0);
  units.Add(indirect);
  units.Add(dead);
  queue->ChooseLineup(o, units, 0);
  // Nothing in front: the rear moves up.
  EXPECT_EQ(o.AttackerLineup[0], indirect);
  EXPECT_EQ(o.AttackerLineup[3], nullptr);
  for (int i = 0; i < 6; ++i) units.Add(Unit(kDirect(), TMiniWorld::CampGermany, 5));
  // The same order is filled again, so this call must drop the old placement: the indirect unit
  // moves from slot 0 to 3, the first rear slot, now that direct units can take slots 0 to 2.
  queue->ChooseLineup(o, units, 0);
  EXPECT_EQ(o.AttackerLineup[3], indirect);
  int placed = 0;
  for (const TButai* b : o.AttackerLineup) placed += b ? 1 : 0;
  EXPECT_EQ(placed, 6);  // the seventh live unit is left out, the dead one too
  for (const TButai* b : o.AttackerLineup) EXPECT_NE(b, dead);
}

}  // namespace
}  // namespace battles_test
