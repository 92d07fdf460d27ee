// DRAWLICENSE through the story mode, and the weapons offer it opens: a story without a game, a draw
// that hands a computer camp its arms type, and the player's offer: notice, list, row click, buy or
// close, the result 1 back to the story and the command finishing in the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_protocol.h"
#include "dialogs/license_dlg_mode.h"
#include "frame/button_sprite.h"
#include "frame/main_form.h"
#include "frame/random.h"
#include "frame/sprite.h"
#include "slg/license.h"
#include "tests/slg/license_world.h"
#include "tests/story/adv_fixture.h"

namespace {

class AdvLicenseTest : public AdvTest {
 protected:
  TMiniWorld mini;
  int playerCamp = 3;

  void SetUp() override {
    AdvTest::SetUp();
    StartLicenseWorld(mini);
    WritePicture("DlPnl_LicList.jpg", 504, 216, 20, 26, 20);  // nine rows of 24
    WritePicture("Dlg_License.jpg", 560, 290, 40, 50, 40);
    DialogHooks.PlayerCampNumber = [this] { return playerCamp; };
    OfferList.Clear();
  }
  void TearDown() override {
    AdvTest::TearDown();
    DialogHooks = {};
    OfferList.Clear();
  }
  // DRAWLICENSE, then a marker line and a long wait.
  void Scene(bool withWorld = true) {
    Start({"DRAWLICENSE", "SET #9 = 1", "WAIT 99999999"});
    if (withWorld) adv->World = &mini.World;
    ASSERT_GE(FramesUntil([&] { return adv->State == 2; }), 0);
  }
  TLicenseDlgMode* Dialog() const { return dynamic_cast<TLicenseDlgMode*>(form->CurrentMode); }
  // ドイツ's 戦車師団 (CostMoney 300) and 戦闘機隊 (CostMoney 150), developed long ago.
  static void Sellable() {
    for (int row : {1, 5}) {
      ArmInfoTable[row].DevState = 1;
      ArmInfoTable[row].DevCost = 0;
    }
  }
};

TEST_F(AdvLicenseTest, WithoutAGameTheCommandLogsAndFinishes) {
  DebugCapture log;
  Scene(false);
  FramesUntil([] { return ScriptVars[9] == 1; }, 10);
  EXPECT_EQ(ScriptVars[9], 1);
  EXPECT_TRUE(log.Contains("DRAWLICENSE: no strategy game owns this story"));
}

TEST_F(AdvLicenseTest, AComputerCampIsHandedItsArmsTypeAndTheCommandFinishesTheFrameAfter) {
  Sellable();
  ScriptVars[1150 + 6] = 30;  // cut to 24: certain
  ScriptVars[1150 + 7] = 0;
  RandSeed(7);
  Scene();
  Frame();  // the draw: state 999
  EXPECT_TRUE(Running("DRAWLICENSE"));
  EXPECT_EQ(Op("DRAWLICENSE")->State, 999);
  EXPECT_EQ(ScriptVars[1150 + 6], 0);
  const std::string_view got = CampInfoTable[6].Products[0].View();
  EXPECT_TRUE(got == "戦車師団" || got == "戦闘機隊") << got;
  EXPECT_EQ(CampInfoTable[6].Money, 1000);  // free of charge
  Frame();
  EXPECT_FALSE(Op("DRAWLICENSE")->Running());
  Frame();
  EXPECT_EQ(ScriptVars[9], 1);
  EXPECT_EQ(form->CurrentMode, adv);
}

TEST_F(AdvLicenseTest, ThePlayersOfferBuyAndCloseChangeWhatTheyShould) {
  for (bool buy : {true, false}) {
    SCOPED_TRACE(buy ? "buy" : "close");
    SetUp();
    playerCamp = 6;
    Sellable();
    ScriptVars[1001] = 30;
    ScriptVars[1150 + 6] = 24;
    ScriptVars[1150 + 7] = 0;
    const int32_t germany = CampInfoTable[3].Money;
    Scene();
    Frame();  // the draw: the player's camp was drawn
    EXPECT_EQ(Op("DRAWLICENSE")->State, 1);
    Frame();  // the offer list and the dialog
    ASSERT_EQ(OfferList.Count(), 2);
    EXPECT_EQ(OfferList[0], "戦車師団");
    EXPECT_EQ(ScriptVars[1150 + 6], 0);
    EXPECT_EQ(adv->State, -1);
    Frame();
    TLicenseDlgMode* dlg = Dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Name, "LicenseDlgMode");
    EXPECT_TRUE(dlg->Notice->Visible);
    EXPECT_FALSE(dlg->Panel->Visible);
    EXPECT_FALSE(dlg->BuyButton->Enabled);
    dlg->NoticeOK->OnClick(dlg->NoticeOK);
    EXPECT_FALSE(dlg->Notice->Visible);
    EXPECT_TRUE(dlg->Panel->Visible);
    EXPECT_TRUE(dlg->CloseButton->Enabled);
    EXPECT_FALSE(dlg->BuyButton->Enabled);
    // Row 1 (戦闘機隊, price 150 at turn 30): buy enabled.
    dlg->ListClick(dlg->List->Y + 24 + 5);
    EXPECT_EQ(dlg->Selected, 5);
    EXPECT_TRUE(dlg->BuyButton->Enabled);
    dlg->ListClick(dlg->List->Y + 24 * 5);  // no offer there: nothing changes
    EXPECT_EQ(dlg->Selected, 5);
    if (buy) {
      dlg->BuyClick();
    } else {
      dlg->CloseClick();
    }
    EXPECT_EQ(dlg->State, 99);
    // The dialog goes; the story takes 1 and sets the command to 999, which finishes the frame after.
    ASSERT_GE(FramesUntil([&] { return adv->State == 2; }, 5), 0);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Op("DRAWLICENSE")->State, 999);
    Frame();
    EXPECT_FALSE(Op("DRAWLICENSE")->Running());
    Frame();
    EXPECT_EQ(ScriptVars[9], 1);
    EXPECT_EQ(CampInfoTable[6].Money, buy ? 850 : 1000);
    EXPECT_EQ(CampInfoTable[3].Money, buy ? germany + 150 : germany);
    EXPECT_EQ(CampInfoTable[6].Products[0].View(), buy ? "戦闘機隊" : "-1");
    EXPECT_EQ(OfferList.Count(), 2);  // the shared list stays
    TearDown();
  }
}

TEST_F(AdvLicenseTest, TheBuyButtonStaysOffForAnOfferDearerThanTheMoney) {
  playerCamp = 6;
  Sellable();
  ScriptVars[1001] = 30;
  ScriptVars[1150 + 6] = 24;
  Scene();
  FramesUntil([&] { return Dialog() != nullptr; }, 10);
  TLicenseDlgMode* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  Frame();
  dlg->ShowList();
  CampInfoTable[6].Money = 150;  // 戦車師団 costs 300
  dlg->ListClick(dlg->List->Y + 3);
  EXPECT_EQ(dlg->Selected, 1);
  EXPECT_FALSE(dlg->BuyButton->Enabled);
}

TEST_F(AdvLicenseTest, ScrollingNineAndTwelveOffers) {
  struct TCase {
    int count;
    std::vector<int> tops;  // after each of 4 downs
  };
  for (const TCase& c : {TCase{9, {0, 0, 0, 0}}, TCase{12, {1, 2, 3, 3}}}) {
    SCOPED_TRACE(c.count);
    auto* dlg = new TLicenseDlgMode(owner);
    owner->ShowOver(dlg);
    OfferList.Clear();
    for (int i = 0; i < c.count; ++i) OfferList.Add("予備" + std::to_string(10 + i));
    Frame();
    dlg->ShowList();
    for (int i = 0; i < 4; ++i) {
      dlg->ScrollDown();
      EXPECT_EQ(dlg->TopRow, c.tops[static_cast<size_t>(i)]);
      EXPECT_EQ(dlg->Thumb->Y, TLicenseDlgMode::ThumbY(dlg->TopRow, c.count, dlg->SliderTop, dlg->SliderBottom));
    }
    dlg->ThumbDown(300);
    EXPECT_EQ(dlg->Dragging, c.count > 9);
    dlg->CloseClick();
    Frame();
    form->FreeReleasedModes();
  }
  // Thumb places and drag rows round half to even.
  EXPECT_EQ(TLicenseDlgMode::ThumbY(1, 13, 0, 2), 0);   // 0.5
  EXPECT_EQ(TLicenseDlgMode::ThumbY(3, 13, 0, 2), 2);   // 1.5
  EXPECT_EQ(TLicenseDlgMode::ThumbY(3, 12, 10, 100), 100);
  EXPECT_EQ(TLicenseDlgMode::RowAt(55, 12, 10, 100), 2);  // 1.5
  EXPECT_EQ(TLicenseDlgMode::RowAt(25, 12, 10, 100), 0);  // 0.5
  EXPECT_EQ(TLicenseDlgMode::ThumbY(0, 9, 10, 100), 10);
}

}  // namespace
