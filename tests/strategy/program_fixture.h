#pragma once
// The whole program on the demo data: the root boots into the title with the real story mode and
// the demo world's tables, the front-end screens installed, text shown at once.
#include "frame/markup.h"
#include "screens/title_mode.h"
#include "story/adv.h"
#include "story/xcript.h"
#include "tests/strategy/strategy_fixture.h"

namespace strategy_test {

class StrategyProgram : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    SlgChildren.CreateStory = nullptr;  // the real story mode
    SlgChildren.WorldSource = nullptr;  // the demo world's tables
    ScreenSoundCalls = {};
    InstallFrontEndScreens();
    form->RootMode->State = tsBoot;
    GameSettings[4] = 10;  // text at once
    GameSettings[6] = 1;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
  }
  // Steps frames of 16 ms until done(), clicking through any story scene that waits for a click.
  template <class Done>
  bool RunUntil(platform::IdleLoop& loop, Done done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (auto* story = dynamic_cast<TAdvMode*>(form->CurrentMode); story && story->Script && story->Script->CurrentOp) {
        TXcriptOperation* op = story->Script->CurrentOp;
        if (op->Running() && op->State == 998 && i % 4 == 0) backend->Click(400, 540);
      }
      clock.Advance(16);
      loop.Step();
    }
    return done();
  }
  TTitleMode* Title() const { return dynamic_cast<TTitleMode*>(form->CurrentMode); }
};

}  // namespace strategy_test
