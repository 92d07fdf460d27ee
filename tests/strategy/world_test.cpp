// The driver on a small real world: the turn start's resets, the surrender check, the centring on
// the capital, and the real story mode's ENDING followed by a load and leaving.
#include <gmock/gmock.h>

#include <cstring>

#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "story/adv.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

using ::testing::ElementsAre;

TEST_F(StrategyTest, TheTurnStartResetsTheUnitsAndCopiesTheAlliancesBeforeTheStory) {
  ASSERT_TRUE(NewGame());
  ASSERT_FALSE(slg->World->AllButai.Empty());
  TButai* unit = slg->World->AllButai[0];
  unit->TargetArea = 3;
  unit->State = 4;
  unit->InBattle = true;
  TButai* converting = slg->World->AllButai[1];
  converting->State = 1;
  CampInfoTable[4].AllianceMask = 6;
  std::vector<int> seen;
  story->script = {[&] { seen = {unit->TargetArea, unit->State, unit->InBattle ? 1 : 0, converting->State, ScriptVars[397 + 4]}; }};
  RunPosted();
  Frame();
  EXPECT_THAT(story->cues, ElementsAre(cueNewGame, cueTurnStart));
  EXPECT_THAT(seen, ElementsAre(-1, 0, 0, 1, 6));
  EXPECT_EQ(ScriptVars[svTurn], 1);
}

TEST_F(StrategyTest, ACampWhoseCapitalFellSurrendersOnce) {
  ASSERT_TRUE(NewGame());
  TakePosted();
  // Britain's capital 陸B taken by Germany.
  TArea* capital = slg->World->AreaAt(TMiniWorld::LandB);
  capital->SetOwner(slg->World->CampAt(TMiniWorld::CampGermany));
  ScriptVars[svTurn] = 12;
  std::vector<std::string> shown;
  int sub = -1;
  SlgChildren.CreateMessageBox = [&](TSLGMode&, int32_t s, bool) -> TMode* {
    shown = MessageList.Items;
    sub = s;
    return nullptr;
  };
  PendingMessages.Add("物語のニュース");
  slg->Phase = phMove;
  ScriptVars[svCue] = cueAfterMove;
  slg->UiState = usChildOpen;
  slg->Result = dkStory;
  slg->Update(nullptr, 0);
  EXPECT_EQ(sub, subSurrenderNews);
  EXPECT_THAT(shown, ElementsAre("物語のニュース", "イギリスは降伏しました。"));
  EXPECT_EQ(ScriptVars[547 + 4], 1);
  EXPECT_EQ(ScriptVars[447 + 4], 12);
  ASSERT_TRUE(capital->Slots[0]);
  EXPECT_EQ(capital->Slots[0]->Info.Capacity, 0);
  EXPECT_EQ(capital->Slots[0]->Info.Flags, 0);
  EXPECT_EQ(capital->Slots[0]->Info.DomainMask, 0);
  // The box closed (at once here): phase 9 is posted. The next time there is nothing to report.
  slg->Update(nullptr, 0);
  EXPECT_EQ(slg->Phase, phTurnEnd);
  EXPECT_THAT(TakePosted(), ElementsAre("PHASE"));
  sub = -1;
  slg->Phase = phMove;
  slg->UiState = usChildOpen;
  slg->Result = dkStory;
  slg->Update(nullptr, 0);
  EXPECT_EQ(sub, -1);
  EXPECT_EQ(slg->Phase, phTurnEnd);
  EXPECT_THAT(TakePosted(), ElementsAre("PHASE"));
}

TEST_F(StrategyTest, TheMapIsCentredOnThePlayersCapitalOnlyWhenItHasOne) {
  ASSERT_TRUE(NewGame(1));  // ドイツ, capital 陸A at (400, 300)
  EXPECT_EQ(slg->MapScrollX, 280 - 400);
  EXPECT_EQ(slg->MapScrollY, 204 - 300);
  EXPECT_EQ(slg->MapSprite->X, slg->MapScrollX);
  EXPECT_EQ(slg->OverlaySprite->Y, slg->MapScrollY);
}

TEST_F(StrategyTest, ASideWithoutACapitalAndAutoPlayWithoutOneCentreNothing) {
  DebugCapture log;
  ASSERT_TRUE(NewGame(3));  // ソ連: capital "-1"
  EXPECT_EQ(slg->MapScrollX, 0);
  EXPECT_EQ(slg->MapScrollY, 0);
  EXPECT_TRUE(log.Contains("No capital to centre the map on"));
}

TEST_F(StrategyTest, AutoPlayMakesCampZeroThePlayer) {
  AutoMode = 1;
  ASSERT_TRUE(NewGame(2));
  EXPECT_EQ(slg->PlayerCamp->Number, 0);
  EXPECT_EQ(ScriptVars[svPlayerCamp], 4);  // the chosen side stays in the variable
  EXPECT_EQ(slg->MapScrollX, 0);            // camp 0 has no capital here
}

TEST_F(StrategyTest, MasterDataThatDoesNotLoadSendsTheGameBackToTheTitle) {
  mini.Files["CampData.csv"].Present = false;
  DebugCapture log;
  form->HeadChoice = 1;
  form->RootMode->State = tsStrategy;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(form->SlgMode, nullptr);
  EXPECT_EQ(form->RootMode->State, tsTitle);
  EXPECT_TRUE(log.Contains("Master data"));
}

// The real story mode: its main script ends the game under cue 6 and hands back otherwise.
class StrategyStoryTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    WorkFolder::Write(folder.Path() / "text" / "mainscr.txt",
                      std::string("IF (#1002=6)\r\nTHEN\r\nENDING\r\nENDIF\r\nRETURN2TITLE\r\nEND\r\n"));
    SlgChildren.CreateStory = nullptr;  // the real one
  }
};

TEST_F(StrategyStoryTest, AnEndingUnderCueSixThenALoadAndLeavingFreeTheStoryModeOnce) {
  backend->keyToggled[platform::VK_CAPITAL] = true;
  form->HeadChoice = 1;
  form->RootMode->State = tsStrategy;
  Frame();
  slg = form->SlgMode;
  ASSERT_TRUE(slg);
  for (int frame = 0; frame < 600 && slg->UiState != usGameOver; ++frame) {
    RunPosted();
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
    Frame();
  }
  ASSERT_EQ(slg->UiState, usGameOver);
  EXPECT_TRUE(slg->GameOver);
  EXPECT_EQ(slg->StoryMode, nullptr);
  EXPECT_EQ(slg->Story(), nullptr);
  EXPECT_TRUE(slg->MenuButton->Enabled);
  EXPECT_EQ(form->CurrentMode, slg);
  // A load picked during play: the game goes on with a story mode of its own again.
  SlgChildren.LoadSavedGame = [](TSLGMode&, std::string&) {
    ScriptVars[1000] = 3;
    ScriptVars[1002] = cuePrepare;
    return true;
  };
  slg->UiState = usChildOpen;
  slg->Result = mrGameLoaded;
  Frame();
  EXPECT_EQ(slg->UiState, usIdle);
  EXPECT_FALSE(slg->GameOver);
  EXPECT_EQ(slg->Phase, phPrepare);
  ASSERT_TRUE(slg->Story());
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_TRUE(PhaseButtonsEnabled());
  // Leaving through the game menu's last item.
  slg->UiState = usChildOpen;
  slg->Result = GameMenuResultKind + 5;
  Frame();
  Frame();
  EXPECT_EQ(form->SlgMode, nullptr);
  EXPECT_EQ(form->CurrentMode, form->RootMode);
}

}  // namespace
}  // namespace strategy_test

namespace strategy_test {
namespace {

TEST_F(StrategyTest, AreasWithoutAHighlightCornerHaveNoHighlight) {
  int x = 0, y = 0;
  EXPECT_TRUE(TSLGMode::AreaMarkPoint(20, x, y));
  EXPECT_EQ(x, AreaMarkX[20]);
  EXPECT_FALSE(TSLGMode::AreaMarkPoint(88, x, y));  // the off-map row's corner is -1
  EXPECT_FALSE(TSLGMode::AreaMarkPoint(89, x, y));
  EXPECT_FALSE(TSLGMode::AreaMarkPoint(99, x, y));
  EXPECT_FALSE(TSLGMode::AreaMarkPoint(-1, x, y));
}

TEST_F(StrategyTest, SpritesOfEqualDepthDrawInTheOrderTheyWereMade) {
  ASSERT_TRUE(NewGame());
  // The chart rows, the chart line and the close button share depth 110 with the bar.
  std::vector<TModeSprite*> at110;
  for (TModeSprite* s : slg->Sprites)
    if (s->Z == 110) at110.push_back(s);
  ASSERT_GE(at110.size(), 12u);
  EXPECT_EQ(at110.front(), slg->BarPanel);
  EXPECT_EQ(at110[1], slg->ChartRows[0]);
  EXPECT_EQ(at110.back(), slg->ChartCloseButton);
  slg->SortSprites();
  std::vector<TModeSprite*> again;
  for (TModeSprite* s : slg->Sprites)
    if (s->Z == 110) again.push_back(s);
  EXPECT_EQ(again, at110);
}

}  // namespace
}  // namespace strategy_test

namespace strategy_test {
namespace {

// A save picked on the title: the world is read before the story mode exists, and the game waits
// in the saved phase with nothing posted.
TEST_F(StrategyTest, AGameLoadedFromTheTitleWaitsInItsSavedPhase) {
  const struct {
    int cue, phase;
    const char* sheet;
    bool buttons;
  } rows[] = {{cuePrepare, phPrepare, "Btn_Phase_pp.jpg", true}, {cueCommand, phCommand, "Btn_Phase_cm.jpg", true},
              {cueAfterMove, phMove, "Btn_Phase_pp.jpg", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cue);
    bool storyExisted = true;
    SlgChildren.LoadSavedGame = [&](TSLGMode& s, std::string&) {
      storyExisted = s.StoryMode != nullptr;
      ScriptVars[svPlayerCamp] = TMiniWorld::CampBritain;
      ScriptVars[svCue] = row.cue;
      return true;
    };
    LoadedSaveSlot = 1;
    form->RootMode->State = tsStrategy;
    Frame();
    slg = form->SlgMode;
    ASSERT_TRUE(slg);
    for (int i = 0; i < 5 && slg->UiState != usIdle; ++i) Frame();
    EXPECT_FALSE(storyExisted);
    EXPECT_EQ(slg->UiState, usIdle);
    EXPECT_EQ(slg->Phase, row.phase);
    EXPECT_EQ(slg->PlayerCamp->Number, TMiniWorld::CampBritain);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(form->CurrentMode, slg);
    ASSERT_TRUE(story);
    EXPECT_TRUE(story->cues.empty());  // suspended at once, nothing played
    EXPECT_EQ(PhaseButtonsEnabled(), row.buttons);
    TABitmap cell;
    LoadSheetCell(row.sheet, cell, 4, 1, 0);
    ASSERT_TRUE(slg->PhaseButton->NormalImage && cell.IsValid());
    EXPECT_EQ(0, std::memcmp(slg->PhaseButton->NormalImage->ScanLine(10), cell.ScanLine(10), static_cast<size_t>(cell.Width()) * 4));
    // Leave for the next row.
    slg->UiState = usLeave;
    Frame();
    Frame();
    ASSERT_EQ(form->SlgMode, nullptr);
    form->RootMode->State = 0;
  }
}

TEST_F(StrategyTest, ASaveThatCannotBeReadFromTheTitleBringsTheTitleBack) {
  SlgChildren.LoadSavedGame = [](TSLGMode&, std::string& error) {
    error = "not a save";
    return false;
  };
  DebugCapture log;
  LoadedSaveSlot = 1;
  form->RootMode->State = tsStrategy;
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(form->SlgMode, nullptr);
  EXPECT_EQ(form->RootMode->State, tsTitle);
  EXPECT_EQ(LoadedSaveSlot, 0);
  EXPECT_TRUE(log.Contains("not a save"));
}

}  // namespace
}  // namespace strategy_test

namespace strategy_test {
namespace {

TEST_F(StrategyTest, TheMapsScrollStaysWithinTheViewAndTheChartsRoom) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(slg->MapSprite->Image);
  const int w = slg->MapSprite->Image->Width(), h = slg->MapSprite->Image->Height();
  ASSERT_GT(w, 544);
  ASSERT_GT(h, 600);
  const struct {
    int x, y;
    bool chart;
    int wantX, wantY;
  } rows[] = {{100, 50, false, 0, 0}, {-5000, -5000, false, 544 - w, 563 - h}, {-5000, -5000, true, 544 - w, 371 - h},
              {-20, -30, false, -20, -30}};
  for (const auto& r : rows) {
    slg->MapScrollX = r.x;
    slg->MapScrollY = r.y;
    slg->ChartShown = r.chart;
    slg->ClampMapScroll();
    EXPECT_EQ(slg->MapScrollX, r.wantX);
    EXPECT_EQ(slg->MapScrollY, r.wantY);
  }
  slg->ChartShown = false;
}

}  // namespace
}  // namespace strategy_test
