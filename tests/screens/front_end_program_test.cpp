// The whole program on the demo data from its start: the logos, the opening scene clicked through,
// the title menu, the side selection and back, with the screens checked on the presented frames.
#include <gmock/gmock.h>

#include "frame/button_sprite.h"
#include "frame/markup.h"
#include "platform/loop.h"
#include "screens/sel_head_tutor_mode.h"
#include "screens/title_mode.h"
#include "screens_fixture.h"
#include "story/adv.h"
#include "story/xcript.h"

namespace screens_test {
namespace {

class FrontEndProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ScreenSoundCalls = {};  // the real entry points (no device: silent)
    InstallFrontEndScreens();
    form->RootMode->State = tsBoot;
    GameSettings[4] = 10;  // text at once
    GameSettings[6] = 1;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
  }
  TTitleMode* Title() const { return dynamic_cast<TTitleMode*>(form->CurrentMode); }
};

TEST_F(FrontEndProgram, FromTheLogosThroughTheOpeningAndTheMenuToTheSideSelectionAndBack) {
  DebugCapture log;
  platform::IdleLoop loop(*form);

  // The studio logo, faded in and waiting.
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 11 && Title()->LogoStep == 0; }));
  loop.Step();
  ExpectShown("jqlogo.jpg", 400, 240);
  ExpectShown("jqlogo.jpg", 20, 20);
  // The notice card after the first cross-fade.
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 11 && Title()->LogoStep == 1; }));
  ExpectShown("pic00099.jpg", 400, 276, 8);

  // The opening: clicked through page by page until it closes.
  ASSERT_TRUE(RunUntil(loop, [&] { return dynamic_cast<TAdvMode*>(form->CurrentMode) != nullptr; }));
  auto* adv = dynamic_cast<TAdvMode*>(form->CurrentMode);
  EXPECT_EQ(adv->Script->ScriptKind, skOpening);
  int clicks = 0;
  bool sawScene = false;
  for (int frame = 0; frame < 3000 && dynamic_cast<TAdvMode*>(form->CurrentMode); ++frame) {
    clock.Advance(16);
    loop.Step();
    auto* story = dynamic_cast<TAdvMode*>(form->CurrentMode);
    if (!story || !story->Script->CurrentOp) continue;
    TXcriptOperation* op = story->Script->CurrentOp;
    if (op->Running() && op->State == 998 && frame % 4 == 0) {
      if (!sawScene) {
        // The harbour behind the narrator, the message window at the bottom.
        ExpectShown("pic00030.jpg", 760, 40, 2);
        EXPECT_NE(backend->PixelAt(400, 200), PicturePixel(*DemoPicture("pic00030.jpg"), 400, 200));
        sawScene = true;
      }
      backend->Click(400, 540);
      ++clicks;
    }
  }
  EXPECT_TRUE(sawScene);
  EXPECT_EQ(clicks, 3);

  // The menu over the title picture.
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2; }));
  EXPECT_EQ(form->TitleShown, 1);
  RunUntil(loop, [&] { return !Title()->Buttons[0]->Fading; });
  loop.Step();
  ExpectShown("title.jpg", 300, 120, 2);
  ExpectShown("title.jpg", 100, 400, 2);
  TTitleMode* title = Title();
  const TABitmap* newGame = title->Buttons[0]->Image;
  EXPECT_LE(ColourDistance(backend->PixelAt(680, 372), PicturePixel(*newGame, 80, 18)), 2);
  EXPECT_GT(ColourDistance(backend->PixelAt(680, 372), PicturePixel(*DemoPicture("title.jpg"), 680, 372)), 8);

  // New game: the side selection.
  backend->MouseMove(680, 372);
  loop.Step();
  EXPECT_EQ(title->Buttons[0]->Image, title->Buttons[0]->HoverImage);
  backend->Click(680, 372);
  ASSERT_TRUE(RunUntil(loop, [&] { return dynamic_cast<TSelHeadTutorMode*>(form->CurrentMode) != nullptr; }));
  loop.Step();
  loop.Step();
  ExpectShown("PlSelBG01.jpg", 60, 130);
  ExpectShown("PlSelBG01.jpg", 600, 300);
  EXPECT_EQ(backend->PixelAt(34 + 26, 543 + 2), PicturePixel(*dynamic_cast<TSelHeadTutorMode*>(form->CurrentMode)->Buttons[0]->Image, 26, 2));
  // Hovering the third side shows its preview.
  backend->MouseMove(148 + 26, 543 + 26);
  loop.Step();
  loop.Step();
  ExpectShown("PlSelBG03.jpg", 60, 130);

  // A right click goes back to a title without logos or opening.
  backend->MouseMove(400, 300);
  loop.Step();
  backend->Click(400, 300, MouseButton::Right);
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2; }));
  EXPECT_EQ(form->HeadChoice, -1);
  RunUntil(loop, [&] { return !Title()->Buttons[0]->Fading; });
  loop.Step();
  ExpectShown("title.jpg", 300, 120, 2);

  // A chosen side, with no strategy game to start, comes back to the title too.
  backend->MouseMove(680, 372);
  loop.Step();
  backend->Click(680, 372);
  ASSERT_TRUE(RunUntil(loop, [&] { return dynamic_cast<TSelHeadTutorMode*>(form->CurrentMode) != nullptr; }));
  loop.Step();  // built
  backend->MouseMove(91 + 26, 543 + 26);
  loop.Step();
  backend->Click(91 + 26, 543 + 26);
  ASSERT_TRUE(RunUntil(loop, [&] { return Title() && Title()->State == 2; }));
  EXPECT_EQ(form->HeadChoice, 2);

  // Exit closes the program.
  backend->MouseMove(680, 354 + 4 * 40 + 18);
  loop.Step();
  backend->Click(680, 354 + 4 * 40 + 18);
  RunUntil(loop, [&] { return form->CloseRequested(); }, 50);
  EXPECT_TRUE(form->CloseRequested());

  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace screens_test
