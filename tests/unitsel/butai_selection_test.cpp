// The unit-selection rules on the small test world: who may be picked, the line-up slots, the tabs,
// the facility picker, when OK may be pressed and the candidate grid's scrolling.
#include <gtest/gtest.h>

#include "dialogs/butai_selection.h"
#include "tests/battles/battles_fixture.h"

namespace unitsel_test {
namespace {

using battles_test::TArmsSpec;
using battles_test::TBattleWorld;

const TArmsSpec kLand{0, 7, 0, {0, 10, 10, 0, 0}, 10, 10};
const TArmsSpec kSea{1, 8, 0, {0, 0, 10, 10, 0}, 10, 10};
const TArmsSpec kAir{2, 0, 0, {10, 10, 10, 0, 0}, 10, 10};
const TArmsSpec kCarrier{1, 10, 0, {0, 0, 0, 10, 0}, 10, 10};

class SelectionTest : public ::testing::Test, public TBattleWorld {
 public:
  void SetUp() override {
    StartWorld();
    germany = w.Camp(TMiniWorld::CampGermany);
    britain = w.Camp(TMiniWorld::CampBritain);
    soviet = w.Camp(TMiniWorld::CampSoviet);
    for (TButai* b : std::vector<TButai*>(w.World.AllButai.begin(), w.World.AllButai.end())) w.World.DeleteButai(b);
    for (int k : {0, 1, 3}) w.Slot(TMiniWorld::LandA, k)->HP() = 10;
  }
  // The player (Germany) defends its city in 陸A against the Soviets.
  void Defend() {
    info.ByComputer = true;
    player = germany;
  }
  // The player (the Soviets) attacks the German city.
  void Attack(int domain) {
    info.ByComputer = false;
    info.AttackDomain = domain;
    player = soviet;
  }
  static std::vector<TButai*> Items(const TButaiList& l) { return l.Items; }
  TCamp *germany = nullptr, *britain = nullptr, *soviet = nullptr;
  const TCamp* player = nullptr;
};

TEST_F(SelectionTest, AttackingCandidatesAreTheLiveUnitsOfTheOrderByDomain) {
  Attack(0);
  TButai* land = Unit(kLand, TMiniWorld::CampSoviet, 3);
  TButai* dead = Unit(kLand, TMiniWorld::CampSoviet, 0);
  TButai* sea = Unit(kSea, TMiniWorld::CampSoviet, 2);
  TButai* air = Unit(kAir, TMiniWorld::CampSoviet, 1);
  land->Placed = true;
  for (TButai* b : {land, dead, sea, air}) info.SankaButai.Add(b);
  TButaiSelection s(info, player);
  EXPECT_EQ(s.Side, 0);
  EXPECT_EQ(Items(s.Candidates[0]), std::vector<TButai*>{land});
  EXPECT_EQ(Items(s.Candidates[1]), std::vector<TButai*>{sea});
  EXPECT_EQ(Items(s.Candidates[2]), std::vector<TButai*>{air});
  EXPECT_FALSE(land->Placed);
}

TEST_F(SelectionTest, DefendingCandidatesAreAlliedGarrisonAndUnitsOnTheirWay) {
  Defend();
  britain->Info->AllianceMask |= germany->Info->AllianceMask;
  TButai* own = Unit(kLand, TMiniWorld::CampGermany, 3);
  TButai* allied = Unit(kLand, TMiniWorld::CampBritain, 3);
  TButai* hostile = Unit(kLand, TMiniWorld::CampSoviet, 3);
  TButai* converting = Unit(kLand, TMiniWorld::CampGermany, 3);
  converting->State = 1;
  TButai* leaving = Unit(kLand, TMiniWorld::CampGermany, 3);
  leaving->State = 4;
  leaving->TargetArea = TMiniWorld::LandB;
  TButai* staying = Unit(kLand, TMiniWorld::CampGermany, 3);
  staying->State = 4;
  staying->TargetArea = TMiniWorld::LandA;
  TButai* weak = Unit(kLand, TMiniWorld::CampGermany, 0);
  TButai* carrier = Unit(kCarrier, TMiniWorld::CampGermany, 3);
  TButai* plane = Unit(kAir, TMiniWorld::CampGermany, 2);  // stands in the city like its carrier
  carrier->Carried = plane;
  plane->Carrier = carrier;
  // One of the player's units elsewhere on its way here.
  TButai* coming = w.World.NewButai(w.Slot(TMiniWorld::LandB, 0), own->ArmsIndex);
  coming->SetCamp(germany);
  coming->Strength = 2;
  coming->State = 4;
  coming->TargetArea = TMiniWorld::LandA;
  TButai* alliedComing = w.World.NewButai(w.Slot(TMiniWorld::LandB, 0), own->ArmsIndex);
  alliedComing->SetCamp(britain);
  alliedComing->Strength = 2;
  alliedComing->TargetArea = TMiniWorld::LandA;
  TButaiSelection s(info, player);
  EXPECT_EQ(s.Side, 1);
  EXPECT_EQ(s.Domain, 0);
  EXPECT_EQ(Items(s.Candidates[0]), (std::vector<TButai*>{own, allied, staying, coming}));
  EXPECT_EQ(Items(s.Candidates[1]), std::vector<TButai*>{carrier});
  EXPECT_EQ(Items(s.Candidates[2]), std::vector<TButai*>{plane});  // once, not again with its carrier
  (void)hostile, (void)converting, (void)leaving, (void)weak, (void)alliedComing;
}

TEST_F(SelectionTest, SlotsAndTagsPlaceRemoveAndMove) {
  Attack(0);
  std::vector<TButai*> u;
  for (int i = 0; i < 7; ++i) {
    u.push_back(Unit(kLand, TMiniWorld::CampSoviet, 1));
    info.SankaButai.Add(u.back());
  }
  TButaiSelection s(info, player);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(s.TagClick(u[i]));
  EXPECT_EQ(s.CurrentSlot, 0);  // wrapped
  EXPECT_EQ(s.Grid()[0], nullptr);
  EXPECT_EQ(s.Grid()[6], u[6]);
  EXPECT_TRUE(s.TagClick(u[6]));  // the seventh replaces slot 0's unit, which shows again
  EXPECT_EQ(info.AttackerLineup[0], u[6]);
  EXPECT_FALSE(u[0]->Placed);
  EXPECT_EQ(s.Grid()[0], u[0]);
  // A placed unit's tag empties the selected slot and places nothing.
  EXPECT_FALSE(s.TagClick(u[2]));
  EXPECT_EQ(info.AttackerLineup[1], nullptr);
  EXPECT_EQ(s.CurrentSlot, 1);
  // Clicking another filled slot while the selected one is empty moves its unit here.
  EXPECT_TRUE(s.SlotClick(4));
  EXPECT_EQ(info.AttackerLineup[1], u[4]);
  EXPECT_EQ(info.AttackerLineup[4], nullptr);
  EXPECT_EQ(s.CurrentSlot, 4);
  // The selected slot again (empty): nothing changes; slot 1 holds a unit: it moves back into 4.
  EXPECT_FALSE(s.SlotClick(4));
  EXPECT_TRUE(s.SlotClick(1));
  EXPECT_EQ(info.AttackerLineup[4], u[4]);
  EXPECT_EQ(s.CurrentSlot, 1);
  // A filled selected slot empties.
  EXPECT_TRUE(s.TagClick(u[1]));
  EXPECT_EQ(s.CurrentSlot, 2);
  EXPECT_TRUE(s.SlotClick(2));
  EXPECT_EQ(info.AttackerLineup[2], nullptr);
  EXPECT_FALSE(u[2]->Placed);
  EXPECT_TRUE(s.SlotRightClick(5));
  EXPECT_EQ(info.AttackerLineup[5], nullptr);
  EXPECT_EQ(s.CurrentSlot, 5);
  EXPECT_FALSE(s.SlotClick(6));  // out of range: nothing
  EXPECT_EQ(s.FilledSlots(), 4);
}

TEST_F(SelectionTest, TabsWhenDefendingAndAttacking) {
  Defend();
  TButai* a = Unit(kLand, TMiniWorld::CampGermany, 1);
  TButai* p = Unit(kAir, TMiniWorld::CampGermany, 1);
  {
    TButaiSelection s(info, player);
    // The city has no port flag: no sea defence.
    EXPECT_TRUE(s.TabEnabled(0));
    EXPECT_FALSE(s.TabEnabled(1));
    EXPECT_TRUE(s.TabDarkened(1));
    EXPECT_TRUE(s.TabEnabled(2));
    s.TagClick(a);
    s.TabClick(0);
    EXPECT_EQ(s.Domain, 2);
    EXPECT_EQ(s.FilledSlots(), 0);
    EXPECT_FALSE(a->Placed);
    EXPECT_EQ(s.Grid()[0], p);
    s.TagClick(p);
    s.Confirm();
    EXPECT_EQ(info.DefenceDomain, 2);
  }
  info.DefInst = w.Slot(TMiniWorld::LandA, 1);  // the port
  {
    TButaiSelection s(info, player);
    EXPECT_TRUE(s.TabEnabled(1));
  }
  Attack(2);
  TButaiSelection s(info, player);
  EXPECT_EQ(s.Domain, 2);
  for (int t = 0; t < 3; ++t) {
    EXPECT_FALSE(s.TabEnabled(t));
    EXPECT_EQ(s.TabDarkened(t), t != 0) << t;
  }
  // Only the order of the three matters: the chosen tab in front, then tab 1, then the third.
  EXPECT_EQ(TButaiSelection::TabZ(0, 0), 5);
  EXPECT_EQ(TButaiSelection::TabZ(1, 0), 3);
  EXPECT_EQ(TButaiSelection::TabZ(2, 2), 5);
  EXPECT_EQ(TButaiSelection::TabZ(2, 0), 1);
}

// OK: (side, owner allied, units placed, facility chosen, land area) -> enabled, and the defended
// facility afterwards.
TEST_F(SelectionTest, OkEnablingTable) {
  struct Row {
    bool defend, allied, placed, chosen, land;
    bool ok;
    int defSlot;  // the slot DefInst ends in (-1 unchanged: the city, slot 0)
  };
  const Row rows[] = {
      {true, true, false, false, true, true, -1},    {true, false, false, false, true, false, -1},
      {true, false, true, false, true, true, -1},    {false, false, false, false, true, false, -1},
      {false, false, true, false, true, true, -1},   {false, true, false, true, true, false, -1},
      {false, true, true, false, true, false, -1},   {false, true, true, true, true, true, 3},
      {false, true, true, false, false, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.defend << r.allied << r.placed << r.chosen << r.land);
    TBattleWorld bw;
    bw.StartWorld();
    TCombatInfo& ci = bw.info;
    ci.ByComputer = r.defend;
    if (!r.land) ci.DefInst = bw.w.Slot(TMiniWorld::SeaA, 0);
    TCamp* owner = ci.DefInst->Area->Owner;
    ci.Defender = r.allied ? owner : bw.w.Camp(TMiniWorld::CampBritain);
    for (int k : {0, 1, 3}) bw.w.Slot(TMiniWorld::LandA, k)->HP() = 10;
    const int camp = r.defend ? TMiniWorld::CampGermany : TMiniWorld::CampSoviet;
    TButai* u = bw.Unit(kLand, camp, 1);
    ci.SankaButai.Add(u);
    TButaiSelection s(ci, bw.w.Camp(camp));
    if (r.defend && !r.land) {
      // No garrison at sea: give the list a unit so the empty-list rule stays out of it.
      s.Candidates[0].Add(u);
    }
    if (r.placed) s.TagClick(u);
    if (r.chosen) {
      EXPECT_TRUE(s.InstClick(3));  // the airfield
    }
    EXPECT_EQ(s.UpdateOK(), r.ok);
    if (r.defSlot >= 0) {
      EXPECT_EQ(ci.DefInst->Slot, r.defSlot);
    }
  }
}

TEST_F(SelectionTest, FacilityPicker) {
  Attack(0);
  info.SankaButai.Add(Unit(kLand, TMiniWorld::CampSoviet, 1));
  w.Slot(TMiniWorld::LandA, 3)->HP() = 0;
  {
    TButaiSelection s(info, player);
    EXPECT_TRUE(s.PickerLayout());
    EXPECT_EQ(s.InstLook(0), TButaiSelection::ilEnabled);
    EXPECT_EQ(s.InstLook(1), TButaiSelection::ilEnabled);
    EXPECT_EQ(s.InstLook(2), TButaiSelection::ilVacant);
    EXPECT_EQ(s.InstLook(3), TButaiSelection::ilBroken);
    EXPECT_EQ(s.InstLook(4), TButaiSelection::ilNone);
    EXPECT_FALSE(s.InstClick(3));
    EXPECT_EQ(s.TargetInstIndex, -1);
  }
  // From the sea only the port can be attacked.
  Attack(1);
  TButaiSelection s(info, player);
  EXPECT_EQ(s.InstLook(0), TButaiSelection::ilDisabled);
  EXPECT_EQ(s.InstLook(1), TButaiSelection::ilEnabled);
  EXPECT_EQ(s.TargetInstIndex, -1);
}

// A portless land area attacked from the sea, and a dialog with nobody to place, still close.
TEST_F(SelectionTest, NoDeadEnds) {
  Attack(1);
  TInst* port = w.Slot(TMiniWorld::LandA, 1);
  port->Info.Flags = 0;
  TButai* ship = Unit(kSea, TMiniWorld::CampSoviet, 1);
  info.SankaButai.Add(ship);
  TButaiSelection s(info, player);
  EXPECT_EQ(s.TargetInstIndex, 0);  // the first standing facility
  EXPECT_FALSE(s.UpdateOK());
  s.TagClick(ship);
  EXPECT_TRUE(s.UpdateOK());
  EXPECT_EQ(info.DefInst, city);

  TCombatInfo empty;
  empty.DefInst = city;
  empty.Defender = germany;
  empty.ByComputer = false;
  TButaiSelection none(empty, soviet);
  EXPECT_TRUE(none.NothingToPlace());
  EXPECT_TRUE(none.UpdateOK());

  // An attack whose units all list in another domain than the attack's (an embarked land unit
  // lists at sea): the tabs are fixed, so nothing can be placed and OK is free.
  TCombatInfo other;
  other.DefInst = city;
  other.Defender = germany;
  other.AttackDomain = 0;
  other.SankaButai.Add(Unit(kSea, TMiniWorld::CampSoviet, 1));
  TButaiSelection unreachable(other, soviet);
  EXPECT_TRUE(unreachable.NothingToPlace());
  EXPECT_TRUE(unreachable.UpdateOK());
}

// Scrolling: (candidates, down presses) -> offset after each press and the thumb on 0..90.
TEST_F(SelectionTest, ScrollTable) {
  struct Row {
    int count;
    std::vector<int> offsets;
    std::vector<int> thumbs;
    bool drag;
  };
  const Row rows[] = {
      {12, {3, 3}, {30, 30}, false},
      {15, {3, 6, 6}, {22, 45, 45}, false},  // 22.5 goes to the even 22
      {21, {3, 6, 9, 12, 12}, {15, 30, 45, 60, 60}, true},
      {3, {0}, {0}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.count);
    TBattleWorld bw;
    bw.StartWorld();
    bw.info.ByComputer = false;
    for (int i = 0; i < r.count; ++i) bw.info.SankaButai.Add(bw.Unit(kLand, TMiniWorld::CampSoviet, 1));
    TButaiSelection s(bw.info, bw.w.Camp(TMiniWorld::CampSoviet));
    for (size_t i = 0; i < r.offsets.size(); ++i) {
      s.ScrollDown();
      EXPECT_EQ(s.ScrollOffset[0], r.offsets[i]);
      EXPECT_EQ(s.ThumbAfterStep(0, 90), r.thumbs[i]);
    }
    EXPECT_EQ(s.CanDrag(), r.drag);
    while (s.ScrollUp()) {
    }
    EXPECT_EQ(s.ScrollOffset[0], 0);
  }
}

TEST_F(SelectionTest, ThumbDragSetsTheOffsetAndSnaps) {
  Attack(0);
  for (int i = 0; i < 30; ++i) info.SankaButai.Add(Unit(kLand, TMiniWorld::CampSoviet, 1));
  TButaiSelection s(info, player);  // ten rows: offsets 0..21
  EXPECT_EQ(s.DragTo(-5, 10, 80), 10);
  EXPECT_EQ(s.ScrollOffset[0], 0);
  EXPECT_EQ(s.DragTo(45, 10, 80), 45);  // 7 x 35 / 70 = 3.5 -> row 3
  EXPECT_EQ(s.ScrollOffset[0], 9);
  EXPECT_EQ(s.ThumbAfterDrag(10, 80), 40);  // 10 + trunc(3 x 70 / 7)
  EXPECT_EQ(s.DragTo(200, 10, 80), 80);
  EXPECT_EQ(s.ScrollOffset[0], 21);
  EXPECT_EQ(s.Grid()[0], info.SankaButai[21]);
  EXPECT_EQ(s.Grid()[9], nullptr);
}

}  // namespace
}  // namespace unitsel_test
