// The phase driver, the story returns by cue and the dispatch of the children's results, on the
// demo pictures with a stand-in story mode.
#include <gmock/gmock.h>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/info_dlg_mode.h"
#include "frame/debug_log.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// After the story has run under cue -1, the strategy mode is current in phInfo and one PHASE
// message waits in the queue. Nothing has run that message yet, so the driver has not touched the
// first phase.
TEST_F(StrategyTest, ANewGameStartsWithTheOpeningUnderCueMinusOneAndThenPostsTheFirstPhase) {
  ASSERT_TRUE(NewGame(2));
  EXPECT_THAT(story->cues, ElementsAre(cueNewGame));
  EXPECT_EQ(ScriptVars[svPlayerCamp], 4);
  ASSERT_TRUE(slg->PlayerCamp);
  EXPECT_EQ(slg->PlayerCamp->Number, 4);
  EXPECT_EQ(slg->Phase, phInfo);
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_THAT(TakePosted(), ElementsAre("PHASE"));
  // The phase button waits for the player's phases.
  ASSERT_TRUE(slg->PhaseButton);
  EXPECT_FALSE(slg->PhaseButton->Enabled);
  // With the button disabled, E must not resume the story: the cue list still holds just the one
  // entry afterwards.
  PressE();
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_THAT(story->cues, ElementsAre(cueNewGame));
}

// One whole turn with the real report and message boxes (Caps Lock presses their OK), E pressed in
// the two player phases.
TEST_F(StrategyTest, OneTurnRunsEveryPhaseWithTheStoryResumedUnderEachCue) {
  ASSERT_TRUE(NewGame());
  backend->keyToggled[platform::VK_CAPITAL] = true;
  std::vector<int> phases;
  // The phase is noted before the driver runs, because the driver may change it. The list
  // therefore shows the phase each call started from.
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    phases.push_back(s->Phase);
    s->PhaseDriver();
  };
  const int turn = ScriptVars[svTurn];
  std::vector<int> buttonsAtWait;
  // The frame limit turns a stalled turn into a failed comparison below instead of an endless
  // loop.
  for (int frame = 0; frame < 400; ++frame) {
    RunPosted();
    // The thirteenth call is the next turn's phase 1. Stopping there, before another Frame(),
    // keeps the story from being resumed for that turn.
    if (phases.size() >= 13) break;
    // The phase alone is not enough: a story or box may still be open in phPrepare or phCommand,
    // and E counts only when the strategy mode is current and idle.
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) {
      buttonsAtWait.push_back(slg->Phase);
      EXPECT_TRUE(PhaseButtonsEnabled()) << "phase " << slg->Phase;
      PressE();
      EXPECT_FALSE(PhaseButtonsEnabled());
    }
    Frame();
  }
  // Up to 5 the order follows TSLGMode::NextPhase. The moves 5 to 7, 7 to 9 and 9 to 1 are not in
  // that table and come from the battle and story results. Phase 5 appears once, since its battles
  // advance by BATTLE messages and not by PHASE.
  EXPECT_THAT(phases, ElementsAre(1, 21, -18, 2, 22, -16, 4, 24, -15, 5, 7, 9, 1));
  // The British destroyer stands in a sea zone of the special camp, so it attacks where it stands,
  // and the computer's planners send their own orders: each battle order has its two story
  // hand-overs (14 and 13) between the command phase's cue and the turn end's.
  ASSERT_GE(story->cues.size(), 10u);
  // Cues 1 and 3 come twice each: once when the phase is entered and once when E ends it.
  const std::vector<int> head(story->cues.begin(), story->cues.begin() + 7);
  EXPECT_THAT(head, ElementsAre(-1, 0, 1, 1, 3, 3, 4));
  EXPECT_EQ(story->cues.back(), 6);
  // Eight cues are fixed: the seven of the head and the closing 6. The assertion of at least 10
  // keeps this unsigned subtraction from wrapping and guarantees one battle. The division drops an
  // odd cue, which the next line then catches: 13 cues give 2 battles, and 8 + 4 is not 13.
  const size_t battles = (story->cues.size() - 8) / 2;
  EXPECT_EQ(story->cues.size(), 8 + 2 * battles);
  for (size_t k = 0; k < battles; ++k) {
    EXPECT_EQ(story->cues[7 + 2 * k], 14) << k;
    EXPECT_EQ(story->cues[8 + 2 * k], 13) << k;
  }
  EXPECT_EQ(ScriptVars[svLiveCamps], CampCount - 2);
  EXPECT_THAT(buttonsAtWait, ElementsAre(2, 4));
  EXPECT_EQ(ScriptVars[svTurn], turn + 2);  // this turn, and the next one started
  // The new turn's cue is already set although the last cue the story ran under is still 6: the
  // driver writes the cue first, and the story reads it when it is resumed.
  EXPECT_EQ(ScriptVars[svCue], cueTurnStart);
}

TEST_F(StrategyTest, StepTableLeavesEveryOtherPhaseAlone) {
  // The first ten pairs form one chain from 1 to 25, each result being the next input. The
  // remaining ones, 25 included, must come back unchanged, so calling the step on such a phase
  // does no harm.
  const std::pair<int, int> steps[] = {{1, 21}, {21, -18}, {-18, 2}, {2, 22}, {22, -16}, {-16, 4}, {4, 24},
                                       {24, -15}, {-15, 5}, {5, 25}, {7, 7}, {9, 9}, {25, 25}, {101, 101}, {0, 0}};
  for (auto [from, to] : steps) EXPECT_EQ(TSLGMode::NextPhase(from), to) << from;
}

// The story hands control back: phase before, the cue the script left, the hold flag, pending news
// -> the phase and cue after, what is posted, the box opened, the battle step, the phase buttons.
struct StoryReturnRow {
  const char* name;
  int phase, cue, hold;
  bool pending;
  int phaseAfter, cueAfter;
  std::vector<std::string> posted;
  int box;  // sub-code of the box opened, -1 none
  int battleStep;
  bool buttonsOn;
};

// Each row sets up the state as it is when the story has just returned, and a single Update reads
// it. Posted messages are only collected and never run, so a row shows the effect of the return
// alone, without the driver's next step.
TEST_F(StrategyTest, StoryReturnTable) {
  // A stay cue works only inside its own phase. In phPrepare, cueStayPrepare keeps the phase,
  // turns the buttons on, posts nothing and is rewritten to 1, the normal cue, for the next press.
  // While entering prepare the same cue still steps to phPrepare and posts PHASE. When news is
  // pending, the box opens in place of the post; PHASE follows once the box is read, as
  // ResultDispatchTable shows.
  const StoryReturnRow rows[] = {
      {"turn start steps to the report", phInfo, cueTurnStart, 0, false, phInfoDone, 0, {"PHASE"}, -1, 0, false},
      {"prepare entered", phEnterPrepare, cuePrepare, 0, false, phPrepare, 1, {"PHASE"}, -1, 0, false},
      {"prepare ended", phPrepare, cuePrepare, 0, false, phPrepareDone, 1, {"PHASE"}, -1, 0, false},
      {"command ended", phCommand, cueCommand, 0, false, phCommandDone, 3, {"PHASE"}, -1, 0, false},
      {"faction entered", phEnterFaction, cueFaction, 0, false, phFaction, 4, {"PHASE"}, -1, 0, false},
      {"stay in prepare", phPrepare, cueStayPrepare, 0, false, phPrepare, 1, {}, -1, 0, true},
      {"stay in command", phCommand, cueStayCommand, 0, false, phCommand, 3, {}, -1, 0, true},
      {"stay cue while entering prepare waits in prepare", phEnterPrepare, cueStayPrepare, 0, false, phPrepare, 1, {"PHASE"}, -1, 0,
       false},
      {"hold in prepare", phPrepare, cuePrepare, 1, false, phPrepare, 1, {}, -1, 0, true},
      {"hold in command", phCommand, cueCommand, 1, false, phCommand, 3, {}, -1, 0, true},
      {"hold outside the player's phases is no hold", phEnterCommand, cueCommand, 1, false, phCommand, 3, {"PHASE"}, -1, 0, false},
      {"battle start", phFaction, cueBattleStart, 0, false, phFaction, 4, {"BATTLE"}, -1, 4, false},
      {"battle end", phFaction, cueBattleEnd, 0, false, phFaction, 4, {"BATTLE"}, -1, 33, false},
      {"after the move, nothing to report", phMove, cueAfterMove, 0, false, phTurnEnd, 6, {"PHASE"}, -1, 0, false},
      {"after the move, story news", phMove, cueAfterMove, 0, true, phMove, 6, {}, subSurrenderNews, 0, false},
      {"story news after a step", phInfo, cueTurnStart, 0, true, phInfoDone, 0, {}, subStoryMessages, 0, false},
      {"an unknown cue steps", phEnterCommand, 77, 0, false, phCommand, 77, {"PHASE"}, -1, 0, false},
  };
  ASSERT_TRUE(NewGame());
  TakePosted();
  int box = -1;
  SlgChildren.CreateMessageBox = [&](TSLGMode&, int32_t sub, bool) -> TMode* {
    box = sub;
    return nullptr;  // counts as closed at once
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    box = -1;
    // The stay and hold rows switch the buttons on, so they are reset here or the next row would
    // start with them enabled.
    slg->EnablePhaseButtons(false);
    slg->Phase = row.phase;
    slg->BattleStep = 0;
    ScriptVars[svCue] = row.cue;
    ScriptVars[svHold] = row.hold;
    PendingMessages.Clear();
    if (row.pending) PendingMessages.Add("ニュース");
    slg->UiState = usChildOpen;
    slg->Result = dkStory;
    slg->Update(nullptr, 0);
    EXPECT_EQ(slg->Phase, row.phaseAfter);
    EXPECT_EQ(ScriptVars[svCue], row.cueAfter);
    EXPECT_THAT(TakePosted(), ElementsAreArray(row.posted));
    EXPECT_EQ(box, row.box);
    EXPECT_EQ(slg->BattleStep, row.battleStep);
    EXPECT_EQ(PhaseButtonsEnabled(), row.buttonsOn);
    // Opening the box uses up the news, so the same lines cannot be shown again at the next
    // return.
    EXPECT_TRUE(PendingMessages.Empty());
  }
  ScriptVars[svHold] = 0;
}

TEST_F(StrategyTest, TheNextPhaseButtonPressAfterAStayResumesTheStoryUnderTheSameCue) {
  ASSERT_TRUE(NewGame());
  TakePosted();
  slg->Phase = phPrepare;
  ScriptVars[svCue] = cuePrepare;
  slg->EnablePhaseButtons(true);
  // One entry is used per resume: the first run leaves the stay cue, the second changes nothing
  // and so returns under the cue it was given.
  story->script = {[] { ScriptVars[svCue] = cueStayPrepare; }, nullptr};
  PressE();
  Frame();  // the stand-in story runs and hands back
  Frame();  // the strategy mode reads the return
  EXPECT_EQ(slg->Phase, phPrepare);
  EXPECT_TRUE(PhaseButtonsEnabled());
  EXPECT_THAT(TakePosted(), ElementsAre());
  // A hold still set when the story returns would keep phPrepare, as the "hold in prepare" row
  // shows. The step to phPrepareDone below depends on the button clearing it before the story
  // runs.
  ScriptVars[svHold] = 1;
  PressE();
  EXPECT_EQ(ScriptVars[svHold], 0);  // the button clears the hold
  Frame();
  Frame();
  EXPECT_THAT(story->cues, ElementsAre(cueNewGame, cuePrepare, cuePrepare));
  EXPECT_EQ(slg->Phase, phPrepareDone);
  EXPECT_THAT(TakePosted(), ElementsAre("PHASE"));
}

// The results the children write: R -> UiState, phase, battle step, posted, box opened.
struct DispatchRow {
  const char* name;
  // The kind of child that closed, plus the sub-code of the box or the number of the menu item.
  int32_t result;
  int phase;
  bool pendingNews;
  int uiStateAfter, phaseAfter, battleStepAfter;
  std::vector<std::string> posted;
  int box;
};

TEST_F(StrategyTest, ResultDispatchTable) {
  // The four battle notices post BATTLE but stay in usChildOpen, while a closed battle screen or
  // unit selection goes idle and sets the battle step to 22 or 14. A report followed by turn news
  // stays in phInfoDone; the move to phEnterPrepare comes only when that news is read.
  const DispatchRow rows[] = {
      {"settings or save screen closed", mrClosed, phPrepare, false, usChildOpen, phPrepare, 0, {}, -1},
      {"report read", dkInfo + subInfoReport, phInfoDone, false, usIdle, phEnterPrepare, 0, {"PHASE"}, -1},
      {"report read, turn news follows", dkInfo + subInfoReport, phInfoDone, true, usChildOpen, phInfoDone, 0, {}, subInfoMessages},
      {"story news read", dkConfirm + subStoryMessages, phInfoDone, false, usIdle, phInfoDone, 0, {"PHASE"}, -1},
      {"turn news read", dkConfirm + subInfoMessages, phInfoDone, false, usIdle, phEnterPrepare, 0, {"PHASE"}, -1},
      {"defend notice", dkConfirm + subDefendNotice, phFaction, false, usChildOpen, phFaction, 0, {"BATTLE"}, -1},
      {"attack notice", dkConfirm + subAttackNotice, phFaction, false, usChildOpen, phFaction, 0, {"BATTLE"}, -1},
      {"clash notice", dkConfirm + subClashNotice, phFaction, false, usChildOpen, phFaction, 0, {"BATTLE"}, -1},
      {"cancel notice", dkConfirm + subCancelNotice, phFaction, false, usChildOpen, phFaction, 0, {"BATTLE"}, -1},
      {"surrender news read", dkConfirm + subSurrenderNews, phMove, false, usIdle, phTurnEnd, 0, {"PHASE"}, -1},
      {"game over read", dkConfirm + subGameOver, phTurnEnd, false, usLeave, phTurnEnd, 0, {}, -1},
      {"battle screen closed", dkCombat, phFaction, false, usIdle, phFaction, 22, {"BATTLE"}, -1},
      {"unit selection closed", dkSelectButai, phFaction, false, usIdle, phFaction, 14, {"BATTLE"}, -1},
      {"upgrade closed", dkBuild, phPrepare, false, usIdle, phPrepare, 0, {}, -1},
      {"production closed", dkProduct, phPrepare, false, usIdle, phPrepare, 0, {}, -1},
      {"development closed", dkDevelop, phPrepare, false, usIdle, phPrepare, 0, {}, -1},
      {"conversion closed", dkCustom, phPrepare, false, usIdle, phPrepare, 0, {}, -1},
      {"menu: save opens the save screen", GameMenuResultKind + 1, phPrepare, false, usChildOpen, phPrepare, 0, {}, -1},
      {"menu: load opens the load screen", GameMenuResultKind + 2, phPrepare, false, usChildOpen, phPrepare, 0, {}, -1},
      {"menu: settings opens the settings screen", GameMenuResultKind + 3, phPrepare, false, usChildOpen, phPrepare, 0, {}, -1},
      {"menu: resume", GameMenuResultKind + 4, phPrepare, false, usIdle, phPrepare, 0, {}, -1},
      {"menu: to the title", GameMenuResultKind + 5, phPrepare, false, usLeave, phPrepare, 0, {}, -1},
      {"an unknown kind", 0x300000, phPrepare, false, usChildOpen, phPrepare, 0, {}, -1},
  };
  ASSERT_TRUE(NewGame());
  TakePosted();
  int box = -1;
  // Only message boxes are recorded here. The menu's save, load and settings rows open a screen
  // and still expect -1.
  SlgChildren.CreateMessageBox = [&](TSLGMode&, int32_t sub, bool) -> TMode* {
    box = sub;
    return nullptr;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    box = -1;
    sounds.clear();
    slg->Phase = row.phase;
    slg->BattleStep = 0;
    // The menu's resume row goes back to this saved state, so it has to be known before each row.
    slg->SavedUiState = usIdle;
    // PendingNews holds the turn's news, shown under subInfoMessages. It is separate from
    // PendingMessages, the story's news, shown under subStoryMessages.
    slg->PendingNews.Clear();
    if (row.pendingNews) slg->PendingNews.Add("新兵器が完成しました");
    slg->UiState = usChildOpen;
    slg->Result = row.result;
    slg->Update(nullptr, 0);
    EXPECT_EQ(slg->UiState, row.uiStateAfter);
    EXPECT_EQ(slg->Phase, row.phaseAfter);
    EXPECT_EQ(slg->BattleStep, row.battleStepAfter);
    EXPECT_THAT(TakePosted(), ElementsAreArray(row.posted));
    EXPECT_EQ(box, row.box);
  }
  // The settings screen's return restarts the map's music.
  slg->UiState = usChildOpen;
  slg->Result = mrClosed;
  sounds.clear();
  slg->Update(nullptr, 0);
  EXPECT_THAT(sounds, ElementsAre("BGM2"));
  slg->UiState = usIdle;
}

TEST_F(StrategyTest, ALoadThatFailsLeavesTheGameAsItWasWithAMessage) {
  ASSERT_TRUE(NewGame());
  TakePosted();
  slg->Phase = phCommand;
  ScriptVars[svTurn] = 7;
  // The loader is called when Update reads mrGameLoaded. On false, the phase and script variables
  // must keep their values, the reason goes to the debug log and the player gets a one-line box.
  SlgChildren.LoadSavedGame = [](TSLGMode&, std::string& error) {
    error = "short file";
    return false;
  };
  std::vector<std::string> shown;
  SlgChildren.CreateMessageBox = [&](TSLGMode&, int32_t, bool) -> TMode* {
    // The list is copied while the box is being created, when its lines are already filled in.
    shown = MessageList.Items;
    return nullptr;
  };
  // The capture has to exist before Update, which is where the reason is logged.
  DebugCapture log;
  slg->UiState = usChildOpen;
  slg->Result = mrGameLoaded;
  slg->Update(nullptr, 0);
  EXPECT_EQ(slg->Phase, phCommand);
  EXPECT_EQ(ScriptVars[svTurn], 7);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(log.Contains("short file"));
}

TEST_F(StrategyTest, AGameEndedByTheTurnLimitShowsItsLineAndGoesBackToTheTitle) {
  ASSERT_TRUE(NewGame());
  backend->keyToggled[platform::VK_CAPITAL] = true;
  // The script under cue 6 ends the game by the turn limit.
  story->script = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [] { ScriptVars[svEndReason] = 2; }};
  bool sawLine = false;
  for (int frame = 0; frame < 400 && form->SlgMode; ++frame) {
    RunPosted();
    // RunPosted can end the game in the middle of a frame, so this is checked again before slg is
    // used below.
    if (!form->SlgMode) break;
    // The box can stay current for several frames; the flag limits the check of its text to the
    // first, and proves afterwards that the box did appear.
    if (auto* box = dynamic_cast<TConfirmDlgMode*>(form->CurrentMode); box && box->SubCode == subGameOver && !sawLine) {
      sawLine = true;
      EXPECT_THAT(MessageList.Items, ElementsAre("ターンオーバーです。"));
    }
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
    Frame();
  }
  EXPECT_TRUE(sawLine);
  EXPECT_EQ(form->SlgMode, nullptr);
  EXPECT_EQ(form->CurrentMode, form->RootMode);
  // The result is only stored at this point. The root acts on it in its next update, so the title
  // state is checked after one more Frame().
  EXPECT_EQ(form->RootMode->Result, mrStrategyEnded);
  Frame();  // the root goes back to the title
  EXPECT_EQ(form->RootMode->State, tsTitle);
  EXPECT_THAT(sounds, ::testing::Contains("BGM0"));
}

}  // namespace
}  // namespace strategy_test

namespace strategy_test {
namespace {

TEST_F(StrategyTest, TheMenuButtonOpensTheGameMenuAndItsResumeRestoresTheState) {
  ASSERT_TRUE(NewGame());
  TakePosted();
  slg->Phase = phPrepare;
  slg->EnablePhaseButtons(true);
  slg->MenuButtonClick();
  EXPECT_EQ(slg->UiState, usChildOpen);
  EXPECT_EQ(slg->SavedUiState, usIdle);
  // This must stop the test on failure: the lines below send a result from the current mode and
  // release it, which would otherwise hit the strategy mode itself.
  ASSERT_NE(form->CurrentMode, slg);
  EXPECT_EQ(form->CurrentMode->OwnerMode, slg);
  // The menu gives item 4 (close the menu): the state saved when it opened comes back.
  form->CurrentMode->ReturnResult(TModeResult{form->CurrentMode, slg, GameMenuResultKind + 4});
  form->CurrentMode->Release();
  // The menu's result has only been handed over so far; the strategy mode reads it during this
  // frame and then restores SavedUiState.
  Frame();
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_EQ(slg->UiState, usIdle);
  EXPECT_EQ(slg->Phase, phPrepare);
}

}  // namespace
}  // namespace strategy_test
