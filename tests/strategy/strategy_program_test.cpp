// The whole program on the demo data: the title, a side chosen, the campaign's opening, the
// strategy screen with the painted political map, one whole turn with E pressed in the player's
// phases (Caps Lock presses the boxes' OK), and quitting.
#include <gmock/gmock.h>

#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "screens/sel_head_tutor_mode.h"
#include "slg/master_data.h"
#include "tests/strategy/program_fixture.h"

namespace strategy_test {
namespace {

uint32_t ScreenRgb(platform::HeadlessBackend& b, int x, int y) { return b.PixelAt(x, y) & 0xFFFFFF; }

TEST_F(StrategyProgram, FromTheSideSelectionThroughAWholeTurnOnThePaintedMap) {
  DebugCapture log;
  platform::IdleLoop loop(*form);
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2; }));
  RunUntil(loop, [&] { return !Title()->Buttons[0]->Fading; });
  backend->MouseMove(680, 372);
  loop.Step();
  backend->Click(680, 372);
  ASSERT_TRUE(RunUntil(loop, [&] { return dynamic_cast<TSelHeadTutorMode*>(form->CurrentMode) != nullptr; }));
  loop.Step();
  backend->MouseMove(34 + 26, 543 + 26);
  loop.Step();
  backend->Click(34 + 26, 543 + 26);

  // The campaign's opening, then the strategy screen waiting in the Prepare phase.
  backend->keyToggled[platform::VK_CAPITAL] = true;
  std::vector<int> phases;
  MainFormHooks.PhaseDriver = [&](TSLGMode* s) {
    phases.push_back(s->Phase);
    s->PhaseDriver();
  };
  ASSERT_TRUE(RunUntil(loop, [&] {
    return form->SlgMode && form->CurrentMode == form->SlgMode && form->SlgMode->Phase == phPrepare && form->SlgMode->UiState == usIdle;
  }));
  slg = form->SlgMode;
  EXPECT_EQ(slg->PlayerCamp->Number, 3);
  EXPECT_EQ(AreaCount, 89);
  loop.Step();

  // The map is centred on the capital: its area shows the camp's colour, hatched as the player's own.
  const int capital = AreaIndexByName(CampInfoTable[3].CapitalName.View());
  ASSERT_GE(capital, 0);
  const int cx = AreaInfoTable[capital].MapX + slg->MapScrollX, cy = AreaInfoTable[capital].MapY + slg->MapScrollY;
  EXPECT_EQ(cx, 280);
  EXPECT_EQ(cy, 204);
  const uint32_t c = static_cast<uint32_t>(CampInfoTable[3].Color);
  const uint32_t own = ((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF)) & 0xFEFEFE;
  int coloured = 0, hatched = 0;
  for (int dy = 0; dy < 6; ++dy) {
    for (int dx = 0; dx < 6; ++dx) {
      const uint32_t p = ScreenRgb(*backend, cx + dx, cy + dy);
      coloured += (p & 0xFEFEFE) == own;
      hatched += p == 0;
    }
  }
  EXPECT_GT(coloured, 10);
  EXPECT_GT(hatched, 2);
  // The sea around it keeps the map picture's blue.
  const uint32_t sea = ScreenRgb(*backend, AreaInfoTable[4].MapX + slg->MapScrollX, AreaInfoTable[4].MapY + slg->MapScrollY);
  if (AreaInfoTable[4].MapX + slg->MapScrollX >= 0 && AreaInfoTable[4].MapX + slg->MapScrollX < 544) {
    EXPECT_GT(sea & 0xFF, (sea >> 16) & 0xFF);
  }
  EXPECT_TRUE(slg->PhaseButton->Enabled);

  // A whole turn: E ends the two player phases.
  phases.clear();
  const int turn = ScriptVars[svTurn];
  RunUntil(loop, [&] {
    if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) backend->PressKey('E');
    return !phases.empty() && phases.back() == phInfo;
  });
  EXPECT_THAT(phases, ::testing::ElementsAre(22, -16, 4, 24, -15, 5, 7, 9, 1));
  EXPECT_EQ(ScriptVars[svTurn], turn + 1);

  form->Close();
  EXPECT_FALSE(loop.Step());
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
    EXPECT_EQ(line.find("Master data"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace strategy_test
