// Sprite animations on the test clock, the tooltip, and the looks of push, toggle and drag buttons.
#include <gtest/gtest.h>

#include "frame/button_sprite.h"
#include "frame/debug_log.h"
#include "frame_fixture.h"

namespace {

// Fixture with one LogMode under the root mode and one 10 by 10 sprite at the origin. Colours
// given to AddSolid come back from BufferPixel with their bytes in reverse order, so the 0xFF used
// here reads as 0xFF0000 in the wipe test.
class SpriteTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    mode = new LogMode(form->RootMode, &log);
    sprite = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 0, 0, 1, 255, false, true);
  }
  LogMode* mode = nullptr;
  TModeSprite* sprite = nullptr;
};

// The share is (to - from) * elapsed / duration. For 0 to 255 at 500 of 1000 that is 127.5, cut to
// 127; for 255 to 0 at half time it is -127.5, cut to -127, which leaves 128. Rising and falling
// animations therefore don't meet at the same middle value.
TEST(AnimValue, IsFromPlusTheTruncatedShareOfTheDifference) {
  EXPECT_EQ(AnimValue(0, 255, 500, 1000), 127);
  EXPECT_EQ(AnimValue(10, 250, 100, 300), 90);
  EXPECT_EQ(AnimValue(200, 50, 333, 1000), 151);  // -49.95 truncates toward zero
  EXPECT_EQ(AnimValue(255, 0, 50, 100), 128);
  EXPECT_EQ(AnimValue(0, 255, 1000, 1000), 255);
  // 200 * 0xFFFFFFFF is 858993459000, so the product needs 64 bits before the division brings it
  // back to 200.
  EXPECT_EQ(AnimValue(-100, 100, 0xFFFFFFFFu, 0xFFFFFFFFu), 100);  // no overflow in the product
}

// One row: start an animation, advance the clock, step, check.
struct TimingCase {
  const char* name;
  uint32_t start;     // clock at the start
  int kind;           // 0 fade, 1 move, 2 cross-fade
  int from, to;
  uint32_t duration;
  uint32_t after;     // ms after the start when the step runs
  int value;          // alpha, x or transition level after the step
  bool running;       // the animation still runs
};

class AnimationTiming : public SpriteTest, public ::testing::WithParamInterface<TimingCase> {};

// Each row starts one kind of animation and steps it once. The running state is checked from two
// sides, the sprite's own answer and the compositor's count, which must fall back to 0 when the
// animation ends.
TEST_P(AnimationTiming, TheTable) {
  const TimingCase& c = GetParam();
  clock.Set(c.start);
  auto work = SolidPicture(10, 10, 0xFF00);
  sprite->WorkImage = work.get();
  switch (c.kind) {
    case 0: sprite->FadeAlpha(c.from, c.to, c.duration); break;
    case 1:
      sprite->SetX(c.from);
      sprite->MoveTo(c.to, 0, c.duration);
      break;
    default: sprite->CrossFade(c.from, c.to, c.duration); break;
  }
  clock.Advance(c.after);
  sprite->Update();
  const int value = c.kind == 0 ? sprite->Alpha : c.kind == 1 ? sprite->X : sprite->TransitionLevel;
  EXPECT_EQ(value, c.value) << c.name;
  EXPECT_EQ(sprite->IsAnimating(), c.running) << c.name;
  EXPECT_EQ(form->Compositor->Animating, c.running ? 1 : 0) << c.name;
}

// An animation with a positive duration ends only once the elapsed time is greater than it: at
// 1000 of 1000 the fade shows 255 but still runs, and at 1001 it has ended. A cross-fade holds its
// final level for 50 ms more, so a duration of 100 runs through 150 and ends at 151. A move of
// duration 0 is timed as 1 ms. In the wrap rows the clock passes from 0xFFFFFF00 to 244 after 500
// ms, and unsigned subtraction still gives 500.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationTiming,
    ::testing::Values(TimingCase{"fade half way", 1000, 0, 0, 255, 1000, 500, 127, true},
                      TimingCase{"fade at its duration", 1000, 0, 0, 255, 1000, 1000, 255, true},
                      TimingCase{"fade past its duration", 1000, 0, 0, 255, 1000, 1001, 255, false},
                      TimingCase{"fade down", 1000, 0, 200, 50, 1000, 333, 151, true},
                      TimingCase{"fade of duration 0", 1000, 0, 0, 200, 0, 0, 200, false},
                      TimingCase{"fade across the clock wrap", 0xFFFFFF00u, 0, 0, 255, 1000, 500, 127, true},
                      TimingCase{"fade ended across the wrap", 0xFFFFFF00u, 0, 0, 255, 1000, 1001, 255, false},
                      TimingCase{"fade beyond the range is clamped", 1000, 0, 0, 400, 1000, 1001, 255, false},
                      TimingCase{"move half way", 1000, 1, 0, 100, 200, 100, 50, true},
                      TimingCase{"move of duration 0 runs 1 ms", 1000, 1, 0, 100, 0, 0, 0, true},
                      TimingCase{"move of duration 0 ends after it", 1000, 1, 0, 100, 0, 2, 100, false},
                      TimingCase{"cross-fade half way", 1000, 2, 0, 255, 100, 50, 127, true},
                      TimingCase{"cross-fade in its 50 ms tail", 1000, 2, 0, 255, 100, 140, 255, true},
                      TimingCase{"cross-fade at the end of the tail", 1000, 2, 0, 255, 100, 150, 255, true},
                      TimingCase{"cross-fade after the tail", 1000, 2, 0, 255, 100, 151, 255, false},
                      TimingCase{"descending cross-fade", 1000, 2, 255, 0, 100, 50, 128, true},
                      TimingCase{"descending cross-fade in the tail", 1000, 2, 255, 0, 100, 120, 0, true},
                      TimingCase{"cross-fade of duration 0", 1000, 2, 0, 255, 0, 0, 255, false}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
      // Test names in gtest may hold only letters, digits and underscores and must be unique, so
      // "fade half way" becomes fade_half_way.
      std::string n = info.param.name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(SpriteTest, AnimationsShareTheirStartTime) {
  sprite->FadeAlpha(0, 200, 1000);
  clock.Advance(500);
  sprite->MoveTo(100, 0, 1000);  // restarts the fade's timing too
  clock.Advance(250);
  // The step falls 250 ms after the shared start that MoveTo set. The fade is therefore at 200 *
  // 250 / 1000 = 50, not at the 150 that its own 750 ms would give.
  sprite->Update();
  EXPECT_EQ(sprite->Alpha, 50);
  EXPECT_EQ(sprite->X, 25);
}

TEST_F(SpriteTest, EndEventsFireAfterTheFinalValuesAreSet) {
  int moveX = -1, fadeEnds = 0;
  // The handler copies X while it runs, so 40 in moveX proves that the end position was stored
  // before the event was sent.
  sprite->OnMoveEnd = [&](TModeSprite* s) { moveX = s->X; };
  sprite->OnFadeEnd = [&](TModeSprite*) { ++fadeEnds; };
  sprite->MoveTo(40, 7, 100);
  sprite->FadeAlpha(0, 255, 100);  // a fade ends without an event
  clock.Advance(101);
  sprite->Update();
  EXPECT_EQ(moveX, 40);
  EXPECT_EQ(sprite->Y, 7);
  EXPECT_EQ(fadeEnds, 0);
}

TEST_F(SpriteTest, ScreenEffectsOffJumpToTheEnd) {
  SkipEffects = 1;
  auto work = SolidPicture(10, 10, 0xFF00);
  sprite->WorkImage = work.get();
  sprite->FadeAlpha(0, 255, 1000);
  sprite->MoveTo(30, 30, 1000);
  sprite->CrossFade(0, 255, 1000);
  sprite->Update();
  EXPECT_EQ(sprite->Alpha, 255);
  EXPECT_EQ(sprite->X, 30);
  EXPECT_EQ(sprite->TransitionLevel, 255);
  EXPECT_FALSE(sprite->IsAnimating());
  // The cross-fade blended the incoming picture in at full strength (the blend's 255 is 255/256).
  EXPECT_GE((BufferPixel(*sprite->Image, 5, 5) >> 8) & 0xFF, 0xFEu);
  EXPECT_LE(BufferPixel(*sprite->Image, 5, 5) >> 16, 1u);
}

TEST_F(SpriteTest, BlinkWithoutAnAltPictureFlickersAndEndsVisible) {
  int ends = 0;
  sprite->OnBlinkEnd = [&](TModeSprite*) { ++ends; };
  // The first argument is the interval and the second the whole length in ms. Steps of 5 ms exceed
  // the interval of 4, so each Update flips Visible, beginning with hidden.
  sprite->Blink(4, 500);
  EXPECT_EQ(form->Compositor->Animating, 1);
  std::vector<int> seen;
  for (int t = 0; t < 12; ++t) {
    clock.Advance(5);
    sprite->Update();
    seen.push_back(sprite->Visible);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
  clock.Advance(500);
  // At 560 ms the blink is over. The last flip left the sprite visible, so one more flip would
  // hide it; the end has to set Visible to 1 instead.
  sprite->Update();
  EXPECT_EQ(sprite->Visible, 1);
  EXPECT_EQ(sprite->Blinking, 0);
  EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, BlinkWithAnAltPictureShowsItForOneStepEachInterval) {
  TABitmap* alt = AddSolid(mode, 10, 10, 0xFF00);
  sprite->AltImage = alt;
  DebugCapture capture;
  sprite->Blink(10, 100);
  // 11 ms exceeds the interval of 10, so the alternative picture comes up. It goes again at the
  // next Update, 1 ms later, without waiting for another interval. At 112 ms the whole length of
  // 100 is past and the normal picture stays.
  clock.Advance(11);
  sprite->Update();
  EXPECT_EQ(sprite->Image, alt);
  clock.Advance(1);
  sprite->Update();
  EXPECT_EQ(sprite->Image, sprite->NormalImage);
  clock.Advance(100);
  sprite->Update();
  EXPECT_EQ(sprite->Image, sprite->NormalImage);
  EXPECT_TRUE(capture.Contains("Blink end"));
}

TEST_F(SpriteTest, WipeIsClippedToTheSmallestPictureAndShowsTheIncomingPictureAtTheEnd) {
  auto work = SolidPicture(20, 20, 0xFF00);
  TRuleMask mask;
  mask.SetSize(6, 30);  // narrower than both pictures
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 6; ++x) mask.ScanLine(y)[x] = 0;
  }
  sprite->WorkImage = work.get();
  sprite->MaskImage = &mask;
  int ends = 0;
  sprite->OnWipeEnd = [&](TModeSprite*) { ++ends; };
  // The wipe works on the area that the sprite's picture (10 by 10), the incoming picture (20 by
  // 20) and the mask (6 by 30) have in common, which is 6 by 10. At 100 ms the level is full but
  // the 50 ms tail still runs; at 151 ms the sprite switches to the whole incoming picture.
  sprite->Wipe(0, 255, 100);
  clock.Advance(100);
  sprite->Update();
  EXPECT_EQ(sprite->Wiping, 1);
  EXPECT_EQ(BufferPixel(*sprite->Image, 2, 2), 0x00FF00u);  // inside the mask: wiped in
  EXPECT_EQ(BufferPixel(*sprite->Image, 8, 2), 0xFF0000u);  // outside the mask: untouched
  clock.Advance(51);
  sprite->Update();
  EXPECT_EQ(sprite->Wiping, 0);
  EXPECT_EQ(sprite->Image, work.get());
  EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, TheTooltipShowsTwoLinesBelowTheSpriteAndHidesOnLeave) {
  auto tip = SolidPicture(96, 24, 0x123456);
  form->TooltipSprite = form->RootMode->NewSprite(tip.get(), 0, 0, 1000, 255, true, false);
  // The tooltip is 96 wide and the sprite starts at 760, so the tooltip is pushed left to 704,
  // where it ends at 800. Its Y of 230 is the sprite's 200 plus the height of 30.
  TModeSprite* s = mode->NewSprite(AddSolid(mode, 40, 30, 0xFF), 760, 200, 1, 255, false, true);
  s->Hint = "0123456789ABCDEFGHIJ0123456789";
  Hover(770, 210);
  ASSERT_EQ(form->HoverSprite, s);
  EXPECT_EQ(form->TooltipSprite->Visible, 1);
  EXPECT_EQ(form->TooltipSprite->X, 704);
  EXPECT_EQ(form->TooltipSprite->Y, 230);
  EXPECT_EQ(BufferPixel(*tip, 0, 0), 0x000000u);    // border
  EXPECT_EQ(BufferPixel(*tip, 95, 23), 0x000000u);
  EXPECT_EQ(BufferPixel(*tip, 50, 1), 0xFFFFFFu);   // white paper above the text
  // Counts black pixels, the colour of both text and border. The outer two columns on each side
  // and the bottom row 23 are left out, or the border would count as ink without any text.
  auto inkIn = [&](int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 2; x < 94; ++x) ink += BufferPixel(*tip, x, y) == 0 ? 1 : 0;
    }
    return ink;
  };
  EXPECT_GT(inkIn(2, 12), 0);   // the first line
  EXPECT_GT(inkIn(12, 23), 0);  // the second line
  Hover(10, 500);
  EXPECT_EQ(form->TooltipSprite->Visible, 0);
  // A hidden sprite with a hint shows no tooltip.
  s->Visible = 0;
  form->TooltipSprite->Visible = 0;
  s->MouseEnter();
  EXPECT_EQ(form->TooltipSprite->Visible, 0);
}

// ---- Buttons ---------------------------------------------------------------------------------

class ButtonTest : public SpriteTest {
 protected:
  // Adds a 20 by 20 button at (100, 100) with Z 5 and a picture for each look. Its handlers append
  // to the same log as LogMode, so the order between button events and mode events can be checked.
  void SetUp() override {
    SpriteTest::SetUp();
    normal = AddSolid(mode, 20, 20, 0x0000FF);
    alt = AddSolid(mode, 20, 20, 0x00FF00);
    disabled = AddSolid(mode, 20, 20, 0x808080);
    hover = AddSolid(mode, 20, 20, 0xFF0000);
    button = new TButtonSprite;
    mode->AddBitmapSprite(button, normal, 100, 100, 5, 255, false, true);
    button->AltImage = alt;
    button->DisabledImage = disabled;
    button->HoverImage = hover;
    button->HoverEffect = 1;
    button->OnMouseDown = [&](TObject*, MouseButton, ShiftState, int, int) { log.push_back("down"); };
    button->OnMouseUp = [&](TObject*, MouseButton, ShiftState, int, int) { log.push_back("up"); };
    button->OnClick = [&](TModeSprite*) { log.push_back("click"); };
  }
  void Press() {
    Hover(105, 105);
    form->RouteMouseDown(MouseButton::Left, 0, 105, 105);
  }
  void Release() { form->RouteMouseUp(MouseButton::Left, 0, 105, 105); }
  TABitmap *normal = nullptr, *alt = nullptr, *disabled = nullptr, *hover = nullptr;
  TButtonSprite* button = nullptr;
};

TEST_F(ButtonTest, PushButtonLooksThroughHoverPressReleaseAndLeave) {
  Hover(105, 105);
  EXPECT_EQ(button->Image, hover);
  EXPECT_EQ(button->Hovered, 1);
  form->RouteMouseDown(MouseButton::Left, 0, 105, 105);
  EXPECT_EQ(button->Image, alt);
  Release();
  EXPECT_EQ(button->Image, hover);
  Hover(300, 300);
  EXPECT_EQ(button->Image, normal);
  EXPECT_EQ(button->Hovered, 0);
  // The release is reported as a second mouse-down; mouse-up never fires.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "mode.down", "down", "click", "mode.up"}));
}

TEST_F(ButtonTest, WithoutAHoverPictureTheButtonIsNudgedAndPutBack) {
  button->HoverImage = nullptr;
  Hover(105, 105);
  // The nudge is one pixel on each axis. The leave must take back exactly that, or the button
  // would creep with every visit of the pointer.
  EXPECT_EQ(button->X, 101);
  EXPECT_EQ(button->Y, 101);
  EXPECT_EQ(button->Image, normal);
  Hover(300, 300);
  EXPECT_EQ(button->X, 100);
  EXPECT_EQ(button->Y, 100);
}

TEST_F(ButtonTest, ADisabledButtonKeepsItsPictureAndFiresNothing) {
  button->SetEnabled(false);
  EXPECT_EQ(button->Image, disabled);
  Press();
  Release();
  EXPECT_EQ(button->Image, disabled);
  EXPECT_EQ(log, (std::vector<std::string>{"mode.down", "mode.up"}));
  button->SetEnabled(true);
  EXPECT_EQ(button->Image, normal);
}

TEST_F(ButtonTest, ADisabledButtonFiresNoHoverEventsButShowsItsHint) {
  auto tip = SolidPicture(96, 24, 0x123456);
  form->TooltipSprite = form->RootMode->NewSprite(tip.get(), 0, 0, 1000, 255, true, false);
  button->Hint = "a hint";
  button->OnMouseEnter = [&](TModeSprite*) { log.push_back("enter"); };
  button->OnMouseLeave = [&](TModeSprite*) { log.push_back("leave"); };
  button->SetEnabled(false);
  Hover(105, 105);
  EXPECT_EQ(form->HoverSprite, button);
  EXPECT_EQ(form->TooltipSprite->Visible, 1);
  EXPECT_EQ(button->Image, disabled);
  Hover(300, 300);
  EXPECT_EQ(form->TooltipSprite->Visible, 0);
  EXPECT_TRUE(log.empty());
  // Enabled again, the same moves fire both.
  button->SetEnabled(true);
  Hover(105, 105);
  Hover(300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
}

// A handler may remove the button it belongs to and build another (the strategy screens rebuild
// their buttons). The freed button must not touch anything afterwards: here the new button usually
// takes the freed memory, so a late write to the old one would show on it.
TEST_F(ButtonTest, AHandlerMayFreeItsOwnButton) {
  enum Event { Enter, Leave, DropRefused, DropAccepted };
  for (Event e : {Enter, Leave, DropRefused, DropAccepted}) {
    SCOPED_TRACE(static_cast<int>(e));
    TButtonSprite* b = new TButtonSprite;
    mode->AddBitmapSprite(b, normal, 100, 100, 5, 255, false, true);
    b->HoverImage = hover;
    b->HoverEffect = 1;
    TButtonSprite* rebuilt = nullptr;
    // Runs inside a handler of b, and b must not be used after it. The new button has its own
    // position and Z as well as hover and drag settings, so a late step of the old one, such as
    // showing a ready picture or restoring X and Z, would change a value checked below.
    auto rebuild = [&] {
      mode->RemoveSprite(b);
      rebuilt = new TButtonSprite;
      mode->AddBitmapSprite(rebuilt, normal, 50, 60, 7, 255, false, true);
      rebuilt->HoverImage = hover;
      rebuilt->HoverEffect = 1;
      rebuilt->Kind = 1;
      rebuilt->DragReadyImage = alt;
    };
    TABitmap* ok = AddSolid(mode, 20, 20, 0x333333);
    if (e == Enter) b->OnMouseEnter = [&](TModeSprite*) { rebuild(); };
    if (e == Leave) b->OnMouseLeave = [&](TModeSprite*) { rebuild(); };
    if (e == DropRefused || e == DropAccepted) {
      b->Kind = 1;
      b->HoverEffect = 0;
      b->DragReadyImage = AddSolid(mode, 20, 20, 0x111111);
      b->DraggingImage = AddSolid(mode, 20, 20, 0x222222);
      b->DropOkImage = ok;
      b->OnDragEnd = [&](TModeSprite*, bool) { rebuild(); };
    }
    button->SetVisible(false);  // the fixture's button stays out of the way
    Hover(105, 105);
    if (e == Leave) Hover(400, 400);
    // Here b is still alive, because in these cases only OnDragEnd rebuilds. The drop counts as
    // accepted when the button shows its DropOkImage at the release, so SetImage(ok) is all that
    // sets the two drop cases apart.
    if (e == DropRefused || e == DropAccepted) {
      form->RouteMouseDown(MouseButton::Left, 0, 105, 105);
      Hover(400, 400);
      if (e == DropAccepted) b->SetImage(ok);
      form->RouteMouseUp(MouseButton::Left, 0, 400, 400);
    }
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->X, 50);
    EXPECT_EQ(rebuilt->Y, 60);
    EXPECT_EQ(rebuilt->Z, 7);
    EXPECT_EQ(rebuilt->Image, normal);
    EXPECT_EQ(rebuilt->Hovered, 0);
    EXPECT_EQ(form->Dragging, 0);
    EXPECT_EQ(form->DragSprite, nullptr);
    mode->RemoveSprite(rebuilt);
    // Moves the pointer away, so the next pass enters its own button at (105, 105) afresh.
    Hover(700, 500);
  }
}

TEST_F(ButtonTest, AShownDisabledPictureRefusesThePressEvenWhenEnabled) {
  button->HoverEffect = 0;
  button->SetImage(disabled);
  // The button is enabled, but the press goes by the picture shown, so no "down" is logged. The
  // click on release still comes, unlike after SetEnabled(false).
  Press();
  Release();
  EXPECT_EQ(button->Image, disabled);
  EXPECT_EQ(log, (std::vector<std::string>{"mode.down", "click", "mode.up"}));
}

TEST_F(ButtonTest, ToggleButtonShowsTheComingStateAndFlipsOnRelease) {
  button->Kind = 2;
  button->HoverEffect = 0;
  // Checked is 0, so the press already shows AltImage for the coming state while Checked stays as
  // it is; the release flips it. The second round goes the other way.
  Press();
  EXPECT_EQ(button->Image, alt);
  EXPECT_EQ(button->Checked, 0);
  Release();
  EXPECT_EQ(button->Checked, 1);
  EXPECT_EQ(button->Image, alt);
  Press();
  EXPECT_EQ(button->Image, normal);
  Release();
  EXPECT_EQ(button->Checked, 0);
}

TEST_F(ButtonTest, SetDownUsesTheAltPictureOrANudge) {
  button->SetDown(true);
  EXPECT_EQ(button->Image, alt);
  EXPECT_EQ(button->Checked, 1);
  button->SetDown(true);
  button->SetDown(false);
  EXPECT_EQ(button->Image, normal);
  button->AltImage = nullptr;
  button->SetDown(true);
  EXPECT_EQ(button->X, 101);
  button->SetDown(false);
  EXPECT_EQ(button->X, 100);
}

// One drop outcome. dropOk lets the target put up the DropOkImage, accepted is what OnDragEnd must
// report, and endX and endZ tell whether the button went home (100, 5) or stayed where it was
// dropped (310, 999).
struct DragCase {
  const char* name;
  bool dropOk;
  bool accepted;
  int endX, endZ;
};

class DragTest : public ButtonTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, ADragFollowsTheMouseAndEndsOnTheRelease) {
  const DragCase& c = GetParam();
  TABitmap* ready = AddSolid(mode, 20, 20, 0x111111);
  TABitmap* dragging = AddSolid(mode, 20, 20, 0x222222);
  TABitmap* ok = AddSolid(mode, 20, 20, 0x333333);
  button->Kind = 1;
  button->HoverEffect = 0;
  button->DragReadyImage = ready;
  button->DraggingImage = dragging;
  button->DropOkImage = ok;
  std::vector<int> ends;
  button->OnDragStart = [&](TObject*, MouseButton, ShiftState, int, int) { log.push_back("start"); };
  button->OnDragEnd = [&](TModeSprite*, bool accepted) { ends.push_back(accepted ? 1 : 0); };
  TModeSprite* target = mode->NewSprite(AddSolid(mode, 50, 50, 0x444444), 300, 300, 2, 255, false, true);
  target->OnDragEnter = [&](TModeSprite*) {
    log.push_back("enter");
    if (c.dropOk) button->SetImage(ok);
  };
  Hover(105, 105);
  EXPECT_EQ(button->Image, ready);
  // The press turns the ready source into a drag. Clearing HitTestable lets the hit test see
  // through the button, which travels at Z 999 above the target at Z 2 and would otherwise catch
  // the moves itself.
  form->RouteMouseDown(MouseButton::Left, 0, 105, 105);
  EXPECT_EQ(button->Image, dragging);
  EXPECT_EQ(form->Dragging, 1);
  EXPECT_EQ(form->DragSprite, button);
  EXPECT_EQ(button->HitTestable, 0);
  Hover(310, 310);  // the dragged button is not hit: the target beneath is
  // X is the pointer's own X; the 5 pixels between the grab point and the button's left edge are
  // not kept.
  EXPECT_EQ(button->X, 310);
  EXPECT_EQ(button->Z, 999);
  EXPECT_EQ(form->HoverSprite, target);
  form->RouteMouseUp(MouseButton::Left, 0, 310, 310);
  EXPECT_EQ(ends, std::vector<int>{c.accepted ? 1 : 0});
  EXPECT_EQ(button->X, c.endX);
  EXPECT_EQ(button->Z, c.endZ);
  EXPECT_EQ(button->Image, normal);
  EXPECT_EQ(form->Dragging, 0);
  EXPECT_EQ(form->DragSprite, nullptr);
  EXPECT_EQ(button->HitTestable, 1);
  // Neither mouse-down nor mouse-up of a drag source fires.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "mode.down", "enter", "mode.up"}));
}

INSTANTIATE_TEST_SUITE_P(Table, DragTest,
                         ::testing::Values(DragCase{"refused", false, false, 100, 5}, DragCase{"accepted", true, true, 310, 999}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, APressOnADragSourceThatIsNotReadyDoesNothing) {
  button->Kind = 1;
  button->HoverEffect = 0;
  button->DraggingImage = alt;
  // DragReadyImage is not set, so the hover shows no ready picture and the press has nothing to
  // start from, even though DraggingImage is there. The mode still hears of the press.
  Press();
  EXPECT_EQ(form->Dragging, 0);
  EXPECT_EQ(button->Image, normal);
  EXPECT_EQ(log, (std::vector<std::string>{"mode.down"}));
}

}  // namespace
