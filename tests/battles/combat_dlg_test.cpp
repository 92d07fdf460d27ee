// The battle dialog on the headless main window: silent battles one shot per frame, shown playback
// with its marker pause on a test clock, Fast and Caps Lock, the roll, the tag status, the rows and
// the conqueror at the end.
#include <gtest/gtest.h>

#include "dialogs/combat_dlg_mode.h"
#include "frame/debug_log.h"
#include "frame/random.h"
#include "tests/battles/battles_fixture.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace battles_test {
namespace {

const TArmsSpec kGun{0, 3, 0, {0, 100, 100, 0, 0}, 10, 10};

class CombatDlgTest : public dialogs_test::DialogsTest, public TBattleWorld {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    StartWorld();
  }
  TCombatDlgMode* Open(bool silent) {
    auto* dlg = OpenDialog<TCombatDlgMode>(owner, dkCombat, 0);
    dlg->CombatInfo = &info;
    dlg->Silent = silent;
    dlg->Random = &rnd;
    dlg->Clock = [this] { return now; };
    mode = dlg;
    return dlg;
  }
  uint32_t now = 1000;
  TCombatDlgMode* mode = nullptr;
};

TEST_F(CombatDlgTest, SilentBattleResolvesOneShotPerFrameAndReturns) {
  TButai* a = Attacker(0, kGun, 1);
  TButai* d = Defender(0, kGun, 1);
  // d acts first in every round; its first shot hits (front slot 0, one trial that is not a miss).
  rnd.Values = {10, 5, 10, 5, 10, 5, 0, 0, 0, 51, 10, 4, 0};
  Open(true);
  Frame();  // state 1: the action order
  EXPECT_EQ(mode->State, 4);
  EXPECT_EQ(mode->ActionTotal, 6);
  int frames = 0;
  while (owner->Results.empty() && frames < 20) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(owner->Results, std::vector<int32_t>{dkCombat});
  EXPECT_EQ(frames, 9);  // six shots, the end with the result, the release, the owner's frame
  EXPECT_EQ(a->Strength, 0);
  EXPECT_EQ(d->Strength, 1);
}

TEST_F(CombatDlgTest, ShownBattleWaitsForEachMarkerAndAppliesHitsWhenTheyPlay) {
  TButai* a = Attacker(0, kGun, 1);
  Defender(0, kGun, 0);
  info.DefenderLineup[0] = nullptr;  // no defender: the attacker shoots the facility
  area->Defence = 0;
  city->HP() = 10;
  // Three initiatives, two empty shuffles, then the facility: cover draw 50, J 20 -> 5 points.
  rnd.Values = {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 20};
  Open(false);
  Frame();  // build
  EXPECT_EQ(a->TagIndex, 0);
  Frame();  // state 4: the first shot resolves and queues attack + hit
  EXPECT_EQ(mode->Events.size(), 2u);
  Frame();  // the attack plays: marker pause
  EXPECT_EQ(mode->State, 5);
  now += 499;
  Frame();
  EXPECT_EQ(mode->State, 5);
  now += 2;
  Frame();
  EXPECT_EQ(mode->State, 4);
  const int hp = city->HP();
  EXPECT_EQ(hp, 10);  // not before the hit plays
  Frame();
  EXPECT_EQ(mode->State, 5);
  EXPECT_EQ(city->HP(), 5);
  EXPECT_EQ(MessageList.Count(), 2);
}

TEST_F(CombatDlgTest, CapsLockPlaysFastAndPressesOK) {
  Attacker(0, kGun, 3);
  Defender(0, kGun, 3);
  CapsLock(true);
  bool gone = false;
  auto* dlg = OpenDialog<dialogs_test::WatchedBox<TCombatDlgMode>>(owner, dkCombat, 0);
  dlg->Watch(&gone);
  dlg->CombatInfo = &info;
  dlg->Random = &rnd;
  dlg->Clock = [this] { return now; };  // never advances: any marker pause would stall
  int frames = 0;
  while (owner->Results.empty() && frames < 100) {
    if (!gone) {
      EXPECT_NE(dlg->State, 5) << "no marker pause with Caps Lock";
    }
    Frame();
    ++frames;
  }
  CapsLock(false);
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkCombat});
}

// The screen as the player sees it mid-battle: the panel with OK inside it, tags for both sides, the
// roll filling (VORTAN_DIALOG_SHOTS=<folder> writes combat.png).
TEST_F(CombatDlgTest, ShownBattleDrawsItsScreen) {
  const TArmsSpec ship{1, 8, 0, {0, 0, 0, 60, 0}, 0, 10};
  for (int s = 0; s < 3; ++s) {
    Attacker(s, kGun, 6);
    Defender(s, s == 1 ? ship : kGun, 6);
  }
  Attacker(4, kGun, 4);
  area->Defence = 10;
  TBattleRandom process;
  RandSeed(99);
  Open(false);
  mode->Random = &process;
  for (int i = 0; i < 40; ++i) {
    Frame();
    now += 600;
  }
  ASSERT_NE(mode->Panel, nullptr);
  ExpectButtonInsidePanel(mode->Panel, mode->OKButton);
  EXPECT_GT(MessageList.Count(), 5);
  WriteShotIfAsked("combat");
}

TEST_F(CombatDlgTest, TagStatus) {
  const TArmsSpec ship{1, 8, 0, {}, 0, 0};
  TButai* s = Unit(ship, TMiniWorld::CampGermany, 100, 100);
  const std::pair<int, const char*> rows[] = {{100, " "}, {91, " "}, {90, "小破"}, {60, "中破"}, {30, "大破"}, {0, "撃沈"}, {130, " "}};
  for (const auto& [strength, text] : rows) {
    s->Strength = strength;
    EXPECT_EQ(TCombatDlgMode::TagStatus(*s), text) << strength;
  }
  s->MaxStrength = 0;
  EXPECT_EQ(TCombatDlgMode::TagStatus(*s), "撃沈");
  TButai* land = Unit(kGun, TMiniWorld::CampGermany, 7);
  EXPECT_EQ(TCombatDlgMode::TagStatus(*land), "x7");
}

TEST_F(CombatDlgTest, RowsFollowWhoAttacks) {
  TButai* a = Attacker(0, kGun, 1);
  TButai* d = Defender(0, kGun, 1);
  info.ByComputer = true;
  Open(false);
  Frame();
  EXPECT_EQ(mode->Rows[0], d);
  EXPECT_EQ(mode->Rows[6], a);
  EXPECT_EQ(d->TagIndex, 0);
  EXPECT_EQ(a->TagIndex, 7);
  EXPECT_TRUE(mode->ShowOwnInst);
  EXPECT_FALSE(mode->ShowEnemyInst);
}

TEST_F(CombatDlgTest, TheDebugBattleSwitchTakesTheOtherSidesStrength) {
  TButai* a = Attacker(0, kGun, 5);
  TButai* d = Defender(0, kGun, 5);
  info.ByComputer = true;  // the defender is the player's side: rows 0-5
  DebugCombatFlag = true;
  Open(false);
  Frame();
  DebugCombatFlag = false;
  EXPECT_EQ(mode->Rows[6], a);
  EXPECT_EQ(a->Strength, 0);
  EXPECT_EQ(d->Strength, 5);
}

TEST_F(CombatDlgTest, ConquerorWhenTheFacilityEndsAtZero) {
  TButai* a = Attacker(0, kGun, 1);
  info.SankaButai.Add(a);
  for (const int hp : {0, 1}) {
    area->Conqueror = -1;
    city->HP() = hp;
    {
      bool gone = false;
      auto* dlg = OpenDialog<dialogs_test::WatchedBox<TCombatDlgMode>>(owner, dkCombat, 0);
      dlg->Watch(&gone);
      dlg->CombatInfo = &info;
      dlg->Silent = true;
      dlg->Random = &rnd;
      for (int i = 0; i < 20 && !gone; ++i) Frame();
      ASSERT_TRUE(gone);
    }
    EXPECT_EQ(area->Conqueror, hp == 0 ? TMiniWorld::CampSoviet : -1) << hp;
  }
}

}  // namespace
}  // namespace battles_test
