// The unit-selection dialog on the headless main window: it builds over its owner, places units by
// clicking their tags, picks the facility, enables OK by the rules, and writes its result and the
// choices into the battle order.
#include <gtest/gtest.h>

#include "dialogs/select_butai_dlg_mode.h"
#include "frame/button_sprite.h"
#include "tests/battles/battles_fixture.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace unitsel_test {
namespace {

using battles_test::TArmsSpec;
using battles_test::TBattleWorld;

const TArmsSpec kTank{0, 7, 0, {0, 30, 20, 0, 0}, 20, 10};
const TArmsSpec kPlane{2, 0, 0, {40, 10, 10, 0, 0}, 5, 40};

class SelectDlgTest : public dialogs_test::DialogsTest, public TBattleWorld {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    StartWorld();
    for (TButai* b : std::vector<TButai*>(w.World.AllButai.begin(), w.World.AllButai.end())) w.World.DeleteButai(b);
    for (int k : {0, 1, 3}) w.Slot(TMiniWorld::LandA, k)->HP() = 40;
  }
  TButai* Pictured(const TArmsSpec& spec, int camp, int strength, const char* picture) {
    TButai* b = Unit(spec, camp, strength);
    b->Arms->Picture = picture;
    return b;
  }
  TSelectButaiDlgMode* Open(int camp) {
    bool* gone = &boxGone;
    auto* dlg = OpenDialog<dialogs_test::WatchedBox<TSelectButaiDlgMode>>(owner, dkSelectButai, 0);
    dlg->Watch(gone);
    dlg->CombatInfo = &info;
    dlg->PlayerCamp = w.Camp(camp);
    mode = dlg;
    Frame();
    return dlg;
  }
  TSelectButaiDlgMode* mode = nullptr;
};

TEST_F(SelectDlgTest, AttackPlacesUnitsPicksTheFacilityAndReturns) {
  info.ByComputer = false;
  info.AttackDomain = 0;
  TButai* a = Pictured(kTank, TMiniWorld::CampSoviet, 5, "tank");
  TButai* b = Pictured(kTank, TMiniWorld::CampSoviet, 4, "tank");
  info.SankaButai.Add(a);
  info.SankaButai.Add(b);
  Open(TMiniWorld::CampSoviet);
  ASSERT_EQ(mode->State, 2);
  EXPECT_EQ(mode->Name, "InfoDlg");
  ExpectButtonInsidePanel(mode->Panel, mode->OKButton);
  ASSERT_TRUE(mode->GridTags[0]->Visible);
  EXPECT_EQ(mode->GridTags[0]->Data, a);
  EXPECT_FALSE(mode->GridTags[2]->Visible);
  EXPECT_FALSE(mode->OKButton->Enabled);
  ASSERT_NE(mode->InstButtons[3], nullptr);  // the airfield
  EXPECT_EQ(mode->InstButtons[2]->Enabled, 0);  // the vacant site
  ClickOn(mode->GridTags[0]);
  Frame();
  EXPECT_EQ(info.AttackerLineup[0], a);
  EXPECT_FALSE(mode->GridTags[0]->Visible);  // placed units leave the grid
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE105"), 1);
  EXPECT_FALSE(mode->OKButton->Enabled);  // no facility yet
  ClickOn(mode->InstButtons[3]);
  Frame();
  EXPECT_TRUE(mode->OKButton->Enabled);
  EXPECT_EQ(info.DefInst, w.Slot(TMiniWorld::LandA, 3));
  ClickOn(mode->GridTags[1]);
  Frame();
  WriteShotIfAsked("unitsel_attack");
  Key(platform::VK_SPACE);
  Frame();
  Frame();
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkSelectButai});
  EXPECT_TRUE(boxGone);
  EXPECT_EQ(info.AttackerLineup[1], b);
}

TEST_F(SelectDlgTest, DefenceTabsChooseTheDomain) {
  info.ByComputer = true;
  TButai* tank = Pictured(kTank, TMiniWorld::CampGermany, 5, "tank");
  TButai* plane = Pictured(kPlane, TMiniWorld::CampGermany, 3, "fighter");
  for (int i = 0; i < 20; ++i) Pictured(kTank, TMiniWorld::CampGermany, 1 + i % 9, "tank");
  TButai* enemy = Pictured(kTank, TMiniWorld::CampSoviet, 5, "tank");
  info.AttackerLineup[0] = enemy;
  Open(TMiniWorld::CampGermany);
  ASSERT_EQ(mode->State, 2);
  // The city has no port: the sea tab cannot be chosen.
  EXPECT_EQ(mode->Tabs[1]->Enabled, 0);
  EXPECT_FALSE(mode->Tabs[1]->Hint.empty());
  EXPECT_NE(mode->EnemyIcons[0], nullptr);
  EXPECT_TRUE(mode->OKButton->Enabled);  // the owner is allied with the defender
  EXPECT_EQ(mode->GridTags[0]->Data, tank);
  // 21 land units: the thumb can be dragged and the down button scrolls.
  mode->ScrollDown();
  EXPECT_EQ(mode->Selection->ScrollOffset[0], 3);
  EXPECT_GT(mode->Thumb->Y, mode->SliderTop);
  ClickOn(mode->GridTags[0]);
  ClickAt(mode->Tabs[0]->X + 30, mode->Tabs[0]->Y + 172);  // its handle, in the left column
  Frame();
  EXPECT_EQ(mode->Selection->FilledSlots(), 0);
  EXPECT_EQ(mode->GridTags[0]->Data, plane);
  EXPECT_GT(mode->Tabs[0]->Z, mode->Tabs[2]->Z);
  // The air tab's bluish body is drawn in front of the land tab's tan one.
  Frame();
  const uint8_t* px = backend->frame.data() + (static_cast<size_t>(mode->Tabs[0]->Y + 250) * backend->frameW + mode->Tabs[0]->X + 200) * 4;
  EXPECT_GT(px[0], px[2]) << "blue " << int(px[0]) << " red " << int(px[2]);
  ClickOn(mode->GridTags[0]);
  Frame();
  WriteShotIfAsked("unitsel_defend");
  ClickOn(mode->OKButton);
  Frame();
  Frame();
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkSelectButai});
  EXPECT_EQ(info.DefenderLineup[1], plane);  // the tab keeps the selected slot
  EXPECT_EQ(info.DefenceDomain, 2);
}

TEST_F(SelectDlgTest, NobodyToPlaceStillCloses) {
  info.ByComputer = false;
  info.AttackDomain = 1;
  Open(TMiniWorld::CampSoviet);
  EXPECT_TRUE(mode->OKButton->Enabled);
  Key(platform::VK_SPACE);
  Frame();
  Frame();
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkSelectButai});
}

}  // namespace
}  // namespace unitsel_test
