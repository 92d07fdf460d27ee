// The turn's start and end through the phase driver: the report box and the news after it, the
// surrender line of a fallen capital, and the end of the game with its box.
#include <gmock/gmock.h>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/info_dlg_mode.h"
#include "frame/debug_log.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

using ::testing::ElementsAre;

struct TBoxSeen {
  bool Report = false;  // the report box, else a message box
  int32_t Sub = 0;
  std::vector<std::string> Lines;
};

class PhasesTest : public StrategyTest {
 protected:
  // Plays frames (Caps Lock presses every box's OK, E ends the player's phases) until the turn
  // counter reaches turn or the strategy mode ends; records every box as it opens.
  void PlayUntilTurn(int turn, int frames = 2000) {
    backend->keyToggled[platform::VK_CAPITAL] = true;
    TMode* last = nullptr;
    for (int frame = 0; frame < frames && form->SlgMode && ScriptVars[svTurn] < turn; ++frame) {
      RunPosted();
      if (!form->SlgMode) break;
      TMode* current = form->CurrentMode;
      if (current != last) {
        last = current;
        if (auto* info = dynamic_cast<TInfoDlgMode*>(current)) boxes.push_back({true, info->SubCode, MessageList.Items});
        if (auto* box = dynamic_cast<TConfirmDlgMode*>(current)) boxes.push_back({false, box->SubCode, MessageList.Items});
      }
      if (current == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
      Frame();
    }
  }
  int CountBoxes(int32_t sub, const std::string& line) const {
    int n = 0;
    for (const TBoxSeen& b : boxes) n += !b.Report && b.Sub == sub && !b.Lines.empty() && b.Lines[0] == line;
    return n;
  }
  std::vector<TBoxSeen> boxes;
};

TEST_F(PhasesTest, TheReportBoxShowsTheTurnsNumbersAndTheNewsFollowInAMessageBox) {
  ASSERT_TRUE(NewGame());
  story->script = {[this] {
    TInst* site = slg->World->AreaAt(TMiniWorld::LandA)->Slots[2];
    site->BuildType() = TMiniWorld::InstAirfield;
    site->BuildTurns() = 1;
  }};
  PlayUntilTurn(ScriptVars[svTurn] + 2);
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].Report);
  ASSERT_EQ(boxes[0].Lines.size(), 8u);
  EXPECT_EQ(boxes[0].Lines[3], "     1");
  EXPECT_EQ(boxes[0].Lines[7], "");
  EXPECT_FALSE(boxes[1].Report);
  EXPECT_EQ(boxes[1].Sub, subInfoMessages);
  EXPECT_THAT(boxes[1].Lines, ElementsAre("陸Aに飛行場が完成しました"));
}

TEST_F(PhasesTest, AFallenCapitalGivesItsSurrenderLineOnceAndItsUnitsPassToTheLocalOwners) {
  ASSERT_TRUE(NewGame());
  story->script = {[this] { slg->World->AreaAt(TMiniWorld::LandB)->SetOwner(slg->World->CampAt(TMiniWorld::CampGermany)); }};
  const int turn = ScriptVars[svTurn];
  PlayUntilTurn(turn + 3);
  EXPECT_EQ(CountBoxes(subSurrenderNews, "イギリスは降伏しました。"), 1);
  int british = 0;
  for (const TButai* b : slg->World->AllButai) british += b->Camp && b->Camp->Number == TMiniWorld::CampBritain;
  EXPECT_EQ(british, 0);
  EXPECT_TRUE(form->SlgMode);
}

TEST_F(PhasesTest, TheEndOfTheGameShowsItsReasonAndEndsTheStrategyMode) {
  struct Case {
    const char* Name;
    std::function<void(TSLGMode&)> Change;  // under the first turn's start
    const char* Line;
  };
  const Case cases[] = {
      {"TurnLimit", [](TSLGMode&) { ScriptVars[svTurn] = 9999; }, "ターンオーバーです。"},
      {"AllLost", [](TSLGMode& s) { s.World->AreaAt(TMiniWorld::LandA)->SetOwner(s.World->CampAt(TMiniWorld::CampBritain)); },
       "全てのエリアを失いました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    boxes.clear();
    ASSERT_TRUE(NewGame());
    story->script = {[&] { c.Change(*slg); }};
    PlayUntilTurn(10000);
    EXPECT_EQ(CountBoxes(subGameOver, c.Line), 1);
    EXPECT_EQ(form->SlgMode, nullptr);
    EXPECT_EQ(form->RootMode->Result, mrStrategyEnded);
    ScriptVars[svEndReason] = 0;
    ScriptVars[svTurn] = 0;
    Frame();
    form->RootMode->State = 0;
  }
}

// The demo world, every camp idle: twenty whole turns through the driver, with the real report and
// message boxes.
TEST_F(PhasesTest, TwentyTurnsOnTheDemoWorld) {
  SlgChildren.WorldSource = nullptr;  // the game's own Text.nsr
  ASSERT_TRUE(NewGame());
  EXPECT_EQ(AreaCount, 89);
  const int turn = ScriptVars[svTurn];
  PlayUntilTurn(turn + 20, 20000);
  EXPECT_EQ(ScriptVars[svTurn], turn + 20);
  EXPECT_EQ(ScriptVars[svEndReason], 0);
  ASSERT_TRUE(form->SlgMode);
  int reports = 0;
  for (const TBoxSeen& b : boxes) reports += b.Report;
  EXPECT_GE(reports, 19);
}

}  // namespace
}  // namespace strategy_test
