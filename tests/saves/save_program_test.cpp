// The whole program on the demo data: a game saved in the Prepare and in the Command phase through
// the strategy mode's save screen, then loaded from the title's load button and from the game,
// each resuming in its saved phase and going on from there.
#include <gmock/gmock.h>

#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "screens/save_load_mode.h"
#include "screens/sel_head_tutor_mode.h"
#include "slg/save_file.h"
#include "tests/strategy/program_fixture.h"

namespace strategy_test {
namespace {

class SaveProgram : public StrategyProgram {
 protected:
  void SetUp() override {
    StrategyProgram::SetUp();
    backend->keyToggled[platform::VK_CAPITAL] = true;  // the boxes press their own OK
  }
  TSaveLoadMode* Screen() const { return dynamic_cast<TSaveLoadMode*>(form->CurrentMode); }
  bool Waiting(int phase) const {
    TSLGMode* s = form->SlgMode;
    return s && form->CurrentMode == s && s->Phase == phase && s->UiState == usIdle;
  }
  void ClickAt(platform::IdleLoop& loop, int x, int y) {
    backend->MouseMove(x, y);
    clock.Advance(16);
    loop.Step();
    backend->Click(x, y);
    clock.Advance(16);
    loop.Step();
  }
  void ClickSprite(platform::IdleLoop& loop, TModeSprite* s) { ClickAt(loop, s->X + 8, s->Y + 8); }
  // Saves the game under a new number through the strategy mode's save screen.
  void SaveNew(platform::IdleLoop& loop) {
    form->SlgMode->OpenSave();
    ASSERT_TRUE(RunUntil(loop, [&] { return Screen() && Screen()->State == 2; }));
    loop.Step();
    ClickSprite(loop, Screen()->SaveButton);
    ASSERT_TRUE(RunUntil(loop, [&] { return form->CurrentMode == form->SlgMode; }));
    form->SlgMode->UiState = usIdle;  // the screen's close leaves the mode as the settings screen's does
  }
  // Picks entry k of the open load screen (two clicks: select, then the selected panel again).
  void Pick(platform::IdleLoop& loop, int k) {
    ASSERT_TRUE(RunUntil(loop, [&] { return Screen() && Screen()->State == 2; }));
    loop.Step();
    TModeSprite* panel = Screen()->Panels[k];
    ClickSprite(loop, panel);
    ClickSprite(loop, panel);
  }
};

TEST_F(SaveProgram, SavedGamesResumeInTheirPhaseFromTheTitleAndFromTheGame) {
  DebugCapture log;
  platform::IdleLoop loop(*form);
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2; }));
  RunUntil(loop, [&] { return !Title()->Buttons[0]->Fading; });
  EXPECT_TRUE(Title()->Buttons[1]->Enabled) << "the load button";
  ClickAt(loop, 680, 372);
  ASSERT_TRUE(RunUntil(loop, [&] { return dynamic_cast<TSelHeadTutorMode*>(form->CurrentMode) != nullptr; }));
  loop.Step();  // built
  ClickAt(loop, 34 + 26, 543 + 26);
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phPrepare); })) << (form->CurrentMode ? form->CurrentMode->Name : "none");
  const int turn = ScriptVars[svTurn];
  const int32_t money = form->SlgMode->PlayerCamp->Info->Money;
  const int units = form->SlgMode->World->AllButai.Count();

  // Saved in the Prepare phase, then in the Command phase.
  SaveNew(loop);
  ASSERT_TRUE(std::filesystem::exists("Save/Vortan000.sav"));
  EXPECT_TRUE(std::filesystem::exists("Save/Vortan000.jpg"));
  clock.Advance(1500);  // the second save is the newer one
  backend->PressKey('E');
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phCommand); }));
  SaveNew(loop);
  ASSERT_TRUE(std::filesystem::exists("Save/Vortan001.sav"));
  TSaveSummary prepare, command;
  ASSERT_TRUE(ReadSaveSummary(0, prepare));
  ASSERT_TRUE(ReadSaveSummary(1, command));
  EXPECT_EQ(SaveSummaryField(prepare.Summary, 2), "軍備");
  EXPECT_EQ(SaveSummaryField(command.Summary, 2), "作戦");

  // Play on, then leave to the title.
  form->SlgMode->PlayerCamp->Info->Money = 1;
  backend->PressKey('E');
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phPrepare) && ScriptVars[svTurn] == turn + 1; }));
  form->SlgMode->UiState = usLeave;
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2 && !form->SlgMode; }));

  // The title's load: the Prepare-phase save (the older, second entry) resumes in phase 2.
  RunUntil(loop, [&] { return !Title()->Buttons[1]->Fading; });
  ClickSprite(loop, Title()->Buttons[1]);
  ASSERT_TRUE(RunUntil(loop, [&] { return Screen() != nullptr; }));
  ASSERT_EQ(Screen()->Count(), 2);
  EXPECT_EQ(Screen()->Entries[1].Number, 0);
  Pick(loop, 1);
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phPrepare); }));
  TSLGMode* s = form->SlgMode;
  EXPECT_EQ(ScriptVars[svTurn], turn);
  EXPECT_EQ(s->PlayerCamp->Number, 3);
  EXPECT_EQ(s->PlayerCamp->Info->Money, money);
  EXPECT_EQ(s->World->AllButai.Count(), units);
  EXPECT_TRUE(s->PhaseButton->Enabled);

  // From the game: the Command-phase save resumes in phase 4, and the turn goes on from there.
  s->OpenLoad();
  Pick(loop, 0);
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phCommand); }));
  EXPECT_EQ(ScriptVars[svTurn], turn);
  backend->PressKey('E');
  ASSERT_TRUE(RunUntil(loop, [&] { return Waiting(phPrepare) && ScriptVars[svTurn] == turn + 1; }));

  form->Close();
  EXPECT_FALSE(loop.Step());
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("Load failed"), std::string::npos) << line;
    EXPECT_EQ(line.find("Load: "), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace strategy_test
