// The side selection: its layout, the preview that follows the pointer and stays, the pressed
// looks on leaving, the click and the right click.
#include <gmock/gmock.h>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "screens/sel_head_tutor_mode.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Drives the side selection through the form's mouse routing and reads the outcome from the mode's
// fields, the presented frame and the recorded sounds. The tests tell the three previews apart by
// one sample point, (60, 130). A pick or a right click sets state 99 at once, and the next frame
// hands control back to the root, so checks on the mode come before that frame.
class SideSelectTest : public ScreensTest {
 protected:
  // The frame advances the clock by 0 ms, so the mode reaches state 2 without any waiting.
  TSelHeadTutorMode* Open() {
    auto* m = new TSelHeadTutorMode(form->RootMode);
    Frame();
    return m;
  }
  // The preview a side's button shows: compared at a point of its side name.
  static uint32_t PreviewPixel(int side) { return PicturePixel(*DemoPicture("PlSelBG0" + std::to_string(side) + ".jpg"), 60, 130); }
};

TEST_F(SideSelectTest, BuildsThePreviewAndThreeSideButtons) {
  TSelHeadTutorMode* m = Open();
  EXPECT_EQ(m->Name, "SelHeadTutor");
  EXPECT_EQ(m->State, 2);
  EXPECT_EQ(m->Selection, 1);
  // The window point (70, 590) lies on the first side button once border and caption come off, as
  // that button covers x 34 to 85 and y 543 to 594.
  EXPECT_EQ(backend->pointerX, 70 - platform::FrameBorder);
  EXPECT_EQ(backend->pointerY, 590 - platform::CaptionHeight - platform::FrameBorder);
  ASSERT_NE(m->Background, nullptr);
  EXPECT_EQ(m->Background->Z, 100);
  EXPECT_EQ(m->Background->ColourKey, 1);
  EXPECT_EQ(PicturePixel(*m->Background->Image, 60, 130), PreviewPixel(1));
  const int xs[3] = {34, 91, 148};
  for (int i = 0; i < 3; ++i) {
    TButtonSprite* b = m->Buttons[i];
    EXPECT_EQ(b->Id, i + 1);
    EXPECT_EQ(b->X, xs[i]);
    EXPECT_EQ(b->Y, 543);
    EXPECT_EQ(b->Z, 103);
    EXPECT_EQ(b->Alpha, 255);
    EXPECT_EQ(b->ColourKey, 0);
    EXPECT_EQ(b->HoverEffect, 1);
    // Four cells in one row.
    ASSERT_NE(b->Image, nullptr);
    EXPECT_EQ(b->Image->Width(), 52);
    EXPECT_EQ(b->Image->Height(), 52);
    EXPECT_TRUE(b->HoverImage && b->AltImage && b->DisabledImage);
  }
  // Presented: the preview on screen, the first side button over it.
  EXPECT_EQ(backend->PixelAt(60, 130), PreviewPixel(1));
  // The picture's pixel can be compared directly because the button is drawn with alpha 255 and no
  // colour key.
  EXPECT_EQ(backend->PixelAt(34 + 26, 543 + 2), PicturePixel(*m->Buttons[0]->Image, 26, 2));
}

TEST_F(SideSelectTest, ThePreviewFollowsThePointerAndStaysWhenItLeaves) {
  TSelHeadTutorMode* m = Open();
  Hover(148 + 26, 543 + 26);
  EXPECT_EQ(form->HoverSprite, m->Buttons[2]);
  EXPECT_EQ(m->Buttons[2]->Image, m->Buttons[2]->HoverImage);
  EXPECT_EQ(PicturePixel(*m->Background->Image, 60, 130), PreviewPixel(3));
  EXPECT_EQ(m->Background->ColourKey, 0);
  // This point is off the buttons but still over the full-screen preview, so the hover sprite
  // becomes the background, not null, and side 3 stays shown.
  Hover(400, 300);
  EXPECT_EQ(form->HoverSprite, m->Background);
  EXPECT_EQ(PicturePixel(*m->Background->Image, 60, 130), PreviewPixel(3));
  EXPECT_EQ(backend->PixelAt(60, 130), PreviewPixel(3));
  Hover(91 + 26, 543 + 26);
  EXPECT_EQ(PicturePixel(*m->Background->Image, 60, 130), PreviewPixel(2));
  EXPECT_EQ(m->Selection, 1);  // hovering picks nothing
}

TEST_F(SideSelectTest, LeavingGivesPressedButtonsTheirSelectedOrNormalLook) {
  TSelHeadTutorMode* m = Open();
  m->Selection = 2;
  for (TButtonSprite* b : m->Buttons) b->SetImage(b->AltImage);
  m->Buttons[0]->SetImage(m->Buttons[0]->AltImage);
  // Leaving one button resets all three pressed ones: with Selection 2, the second gets its hover
  // look and the others their normal look.
  m->ButtonLeave(m->Buttons[0]);
  EXPECT_EQ(m->Buttons[0]->Image, m->Buttons[0]->NormalImage);
  EXPECT_EQ(m->Buttons[1]->Image, m->Buttons[1]->HoverImage);
  EXPECT_EQ(m->Buttons[2]->Image, m->Buttons[2]->NormalImage);
  // A button not pressed keeps its look.
  m->Buttons[2]->SetImage(m->Buttons[2]->HoverImage);
  m->ButtonLeave(m->Buttons[2]);
  EXPECT_EQ(m->Buttons[2]->Image, m->Buttons[2]->HoverImage);
}

TEST_F(SideSelectTest, AClickPicksTheSide) {
  TSelHeadTutorMode* m = Open();
  // Set by hand so that the 0 at the end can only come from closing the screen.
  form->Compositor->AlwaysRedraw = 1;
  Hover(91 + 26, 543 + 26);
  form->RouteMouseDown(MouseButton::Left, 0, 91 + 26, 543 + 26);
  EXPECT_EQ(m->Buttons[1]->Image, m->Buttons[1]->AltImage);
  // The release completes the click; the press alone only changes the button's look.
  form->RouteMouseUp(MouseButton::Left, 0, 91 + 26, 543 + 26);
  EXPECT_EQ(m->Selection, 2);
  EXPECT_EQ(form->HeadChoice, 2);
  EXPECT_EQ(m->State, 99);
  EXPECT_THAT(sounds, ::testing::ElementsAre("SE102"));
  Frame();
  EXPECT_EQ(form->CurrentMode, form->RootMode);
  EXPECT_EQ(form->Compositor->AlwaysRedraw, 0);
}

TEST_F(SideSelectTest, ARightClickAnywhereGoesBack) {
  for (TPoint at : {TPoint{400, 300}, TPoint{34 + 26, 543 + 26}}) {
    // Reset each round, so the -1 must come from that round's right click.
    form->HeadChoice = 2;
    TSelHeadTutorMode* m = Open();
    Hover(at.X, at.Y);
    form->RouteMouseDown(MouseButton::Right, 0, at.X, at.Y);
    form->RouteMouseUp(MouseButton::Right, 0, at.X, at.Y);
    EXPECT_EQ(form->HeadChoice, -1);
    EXPECT_EQ(m->State, 99);
    Frame();
    EXPECT_EQ(form->CurrentMode, form->RootMode);
  }
  // Neither round made a sound, unlike a left-click pick, which plays SE102.
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace screens_test
