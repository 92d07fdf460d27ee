// The mode stack: push, close with a result, suspend and resume, freeing, and the routing of the
// mouse to sprites and modes.
#include <gtest/gtest.h>

#include "frame/button_sprite.h"
#include "frame_fixture.h"

namespace {

using MB = MouseButton;

// Follows one child from push to deletion. The constructor pushes, an update hands back a result
// and closes, and the owner finds that result in its next update.
TEST_F(FrameTest, PushMakesTheOwnerWaitAndAClosingChildHandsItsResultBack) {
  auto* owner = new LogMode(form->RootMode, &log, "owner");
  // Values other than -1, so the checks below show that the push itself reset both fields.
  owner->State = 7;
  owner->Result = 3;
  auto* child = new LogMode(owner, &log, "child");
  EXPECT_EQ(form->CurrentMode, child);
  EXPECT_EQ(form->Compositor->Mode, child);
  EXPECT_EQ(child->PrevMode, owner);
  EXPECT_EQ(child->Root, form->RootMode);
  EXPECT_EQ(owner->State, -1);
  EXPECT_EQ(owner->Result, -1);
  EXPECT_EQ(child->State, 0xFFFF);
  EXPECT_EQ(child->Result, -1);

  bool childGone = false;
  child->destroyed = &childGone;
  // ReturnResult takes sender, target and code, and so puts 5 into the owner's Result. State 99
  // then makes the mode close in the same tick.
  child->onUpdate = [&](LogMode& m) {
    m.ReturnResult({&m, owner, 5});
    m.State = 99;
  };
  // The tick where the child closes: it leaves the stack at once, and is freed after the tick.
  form->FrameTick(form.get(), 0);
  // The child's own update runs inside this tick, so deleting it there would pull the object away
  // under running code.
  EXPECT_FALSE(childGone);
  EXPECT_EQ(form->CurrentMode, owner);
  EXPECT_EQ(form->Compositor->Mode, owner);
  form->FreeReleasedModes();
  EXPECT_TRUE(childGone);
  // The owner's next update sees State -1 (never restored) and Result 5.
  form->FrameTick(form.get(), 0);
  // The 7 from before the push is gone for good. An owner that must go on afterwards has to decide
  // by Result or by fields of its own.
  EXPECT_EQ(owner->seenState, -1);
  EXPECT_EQ(owner->seenResult, 5);
  EXPECT_TRUE(owner->OwnedModes().empty());
}

TEST_F(FrameTest, ReturnResultWithoutTargetOnlyFiresOnResult) {
  auto* m = new LogMode(form->RootMode, &log);
  int fired = 0;
  m->OnResult = [&](TMode* sender, const TModeResult& r) {
    EXPECT_EQ(sender, m);
    // The three parts take one byte each, the first highest: 3, 2 and 1 give 0x30201.
    EXPECT_EQ(r.Code, 0x30201);
    ++fired;
  };
  // A marker in the owner's Result. With a null target nothing may be written there, so 77 has to
  // survive.
  form->RootMode->Result = 77;
  m->ReturnResult({m, nullptr, MakeResultCode(3, 2, 1)});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(form->RootMode->Result, 77);
}

// Suspend takes a mode off the stack without freeing it or touching its State. Resume acts like a
// new push for the owner, whose State and Result go back to -1, and then fires OnResume once.
TEST_F(FrameTest, SuspendAndResumeKeepTheModeAndResetTheOwner) {
  auto* slg = new LogMode(form->RootMode, &log, "slg");
  auto* story = new LogMode(slg, &log, "story");
  story->State = 42;
  int resumed = 0;
  story->OnResume = [&](TMode*) { ++resumed; };
  story->Suspend();
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_EQ(form->Compositor->Mode, slg);
  EXPECT_EQ(story->State, 42);
  // The owner worked on while the story was away. Both values are lost at Resume.
  slg->State = 5;
  slg->Result = 9;
  story->Resume();
  EXPECT_EQ(form->CurrentMode, story);
  EXPECT_EQ(story->PrevMode, slg);
  EXPECT_EQ(slg->State, -1);
  EXPECT_EQ(slg->Result, -1);
  EXPECT_EQ(resumed, 1);
}

TEST_F(FrameTest, FreeingAModeThatIsNotCurrentLeavesTheCurrentMode) {
  auto* slg = new LogMode(form->RootMode, &log, "slg");
  auto* story = new LogMode(slg, &log, "story");
  // The story is now owned but not current, and the dialog created next goes directly on top of
  // the strategy mode.
  story->Suspend();
  auto* dialog = new LogMode(slg, &log, "dialog");
  ASSERT_EQ(form->CurrentMode, dialog);
  // Deleting a mode that is not current removes it from its owner's list and leaves the stack
  // alone.
  delete story;
  EXPECT_EQ(form->CurrentMode, dialog);
  EXPECT_EQ(dialog->PrevMode, slg);
  EXPECT_EQ(slg->OwnedModes().size(), 1u);
}

// Deleting an owner has to remove the whole tree below it, owned modes before its own sprites,
// because a child's destructor may still use those sprites.
TEST_F(FrameTest, AModeFreesItsOwnedModesFirstWhileItsOwnSpritesStillExist) {
  auto* owner = new LogMode(form->RootMode, &log, "owner");
  TModeSprite* ownerSprite = owner->NewSprite(AddSolid(owner, 4, 4, 0xFF), 0, 0, 0, 255, false, true);
  auto* child = new LogMode(owner, &log, "child");
  bool sawSprite = false;
  child->onDestroy = [&](LogMode&) {
    // The child's destructor may still reach its owner's sprites.
    sawSprite = owner->HasSprite(ownerSprite);
    ownerSprite->SetVisible(false);
  };
  auto* grandchild = new LogMode(child, &log, "grandchild");
  bool grandchildGone = false;
  grandchild->destroyed = &grandchildGone;
  delete owner;
  EXPECT_TRUE(sawSprite);
  EXPECT_TRUE(grandchildGone);
  // Three modes were removed by one delete, and the current mode falls back to the nearest one
  // alive, which here is the root.
  EXPECT_EQ(form->CurrentMode, form->RootMode);
  EXPECT_EQ(form->Compositor->Mode, form->RootMode);
}

// The window keeps plain pointers to the hovered, pressed and dragged sprites. They have to be
// cleared when the mode that owns the sprites is freed, or the next mouse event would follow a
// dangling pointer.
TEST_F(FrameTest, FreeingAModeForgetsTheSpritesTheWindowPointsAt) {
  auto* m = new LogMode(form->RootMode, &log);
  auto* button = new TButtonSprite;
  m->AddBitmapSprite(button, AddSolid(m, 20, 20, 0xFF), 10, 10, 1, 255, false, true);
  Hover(15, 15);
  ASSERT_EQ(form->HoverSprite, button);
  form->RouteMouseDown(MB::Left, 0, 15, 15);
  ASSERT_EQ(form->PressedSprite, button);
  // Set by hand, so that the drag pointer and its flag are covered without a real drag.
  form->DragSprite = button;
  form->Dragging = 1;
  delete m;
  EXPECT_EQ(form->HoverSprite, nullptr);
  EXPECT_EQ(form->PressedSprite, nullptr);
  EXPECT_EQ(form->DragSprite, nullptr);
  EXPECT_EQ(form->Dragging, 0);
  // The release that follows reaches no freed sprite.
  form->RouteMouseUp(MB::Left, 0, 15, 15);
}

// Any index outside 0 to count - 1 gives null: 0 on an empty list, 1 with one sprite, and -1.
TEST_F(FrameTest, SpriteAtIsNoneOutsideTheList) {
  auto* m = new LogMode(form->RootMode, &log);
  EXPECT_EQ(m->SpriteAt(0), nullptr);
  TModeSprite* s = m->NewSprite(AddSolid(m, 2, 2, 0), 0, 0, 0, 255, false, true);
  EXPECT_EQ(m->SpriteAt(0), s);
  EXPECT_EQ(m->SpriteAt(1), nullptr);
  EXPECT_EQ(m->SpriteAt(-1), nullptr);
}

TEST_F(FrameTest, AddSpriteTakesThePictureAndTheCompositorsKeyColourAndSortsByZ) {
  auto* m = new LogMode(form->RootMode, &log);
  int index = m->Images->AddBitmap(SolidPicture(10, 10, 0x123456));
  // Cleared after the picture was added, so the 1 below comes from adding the sprites.
  form->Compositor->Dirty = 0;
  auto* high = m->AddSprite(new TModeSprite, index, -3, 595, 50, 200, true, true);
  auto* low = m->NewSprite(m->Images->GetItem(index), 0, 0, 5, 255, false, false);
  EXPECT_EQ(form->Compositor->Dirty, 1);
  // Sorted by Z and not by order of creation: Z 5 stands before Z 50 although it was added second.
  EXPECT_EQ(m->Sprites, (std::vector<TModeSprite*>{low, high}));
  EXPECT_EQ(high->Image, m->Images->GetItem(index));
  EXPECT_EQ(high->NormalImage, high->Image);
  EXPECT_EQ(high->ImageIndex, index);
  EXPECT_EQ(high->KeyColour, 0x00FF00u);
  EXPECT_EQ(high->HitTestable, 1);
  EXPECT_EQ(high->OwnerMode, m);
  // Clipped to the screen: 7 columns from picture column 3, 5 rows.
  EXPECT_EQ(high->VisibleRect.Left, 0);
  // At X -3 a picture 10 wide shows its columns 3 to 9, which are 7. At Y 595 on a screen 600
  // high, rows 595 to 599 remain, which are 5.
  EXPECT_EQ(high->VisibleRect.Width, 7);
  EXPECT_EQ(high->ClipOffsetX, 3);
  EXPECT_EQ(high->VisibleRect.Height, 5);
  high->SetZ(1);
  // SetZ sorts the list again at once, so Z 1 now comes before Z 5.
  EXPECT_EQ(m->Sprites.front(), high);
}

// ---- Click routing ---------------------------------------------------------------------------

struct ClickCase {
  // A press point, a release point and a button, with the complete log expected in the order of
  // the calls.
  const char* name;
  int pressX, pressY, releaseX, releaseY;
  MB button;
  std::vector<std::string> expected;
};

class ClickRouting : public FrameTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRouting, ReachesTheSpritesAndTheModeAsTheTableSays) {
  const ClickCase& c = GetParam();
  auto* mode = new LogMode(form->RootMode, &log);
  // Sprites are 20 by 20 with their top at Y 10. A covers X 10 to 29 and B covers 100 to 119, so
  // 15,15 lies on A, 105,15 on B and 300,300 on neither.
  auto addSprite = [&](const char* name, int x) {
    TModeSprite* s = mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), x, 10, 1, 255, false, true);
    s->Hint = name;
    s->OnClick = [this, name](TModeSprite*) { log.push_back(std::string(name) + ".click"); };
    s->OnRightClick = [this, name](TModeSprite*) { log.push_back(std::string(name) + ".right"); };
    s->OnMouseDown = [this, name](TObject*, MB, ShiftState, int, int) { log.push_back(std::string(name) + ".down"); };
    s->OnMouseUp = [this, name](TObject*, MB, ShiftState, int, int) { log.push_back(std::string(name) + ".up"); };
    return s;
  };
  addSprite("A", 10);
  addSprite("B", 100);
  Hover(c.pressX, c.pressY);
  // Drops anything logged while the pointer was being placed, so the list starts with the press.
  log.clear();
  form->RouteMouseDown(c.button, 0, c.pressX, c.pressY);
  // The pointer is moved and tested again before the release, since the release goes to the sprite
  // then under it.
  Hover(c.releaseX, c.releaseY);
  form->RouteMouseUp(c.button, 0, c.releaseX, c.releaseY);
  EXPECT_EQ(log, c.expected) << c.name;
}

// A left click on a sprite needs press and release on the same sprite, and a small move within it
// is allowed. On empty space the same pixel is needed, and the mode gets the click. A sprite's up
// event needs no press before it, as the B.up row shows. A right click reaches the sprite first
// and then the mode, without down or up for the sprite. A middle click goes to the mode alone and
// needs the same pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickRouting,
    ::testing::Values(
        ClickCase{"left on one sprite", 15, 15, 16, 16, MB::Left, {"A.down", "mode.down", "A.up", "A.click", "mode.up"}},
        ClickCase{"left from one sprite to another", 15, 15, 105, 15, MB::Left, {"A.down", "mode.down", "B.up", "mode.up"}},
        ClickCase{"left on empty space, same pixel", 300, 300, 300, 300, MB::Left, {"mode.down", "mode.click(none)", "mode.up"}},
        ClickCase{"left on empty space, one pixel off", 300, 300, 301, 300, MB::Left, {"mode.down", "mode.up"}},
        ClickCase{"left from a sprite to empty space", 15, 15, 300, 300, MB::Left, {"A.down", "mode.down", "mode.up"}},
        ClickCase{"left from empty space onto a sprite", 300, 300, 15, 15, MB::Left, {"mode.down", "A.up", "mode.up"}},
        ClickCase{"right on one sprite", 15, 15, 17, 17, MB::Right, {"mode.down", "A.right", "mode.right(A)", "mode.up"}},
        ClickCase{"right from one sprite to another", 15, 15, 105, 15, MB::Right, {"mode.down", "mode.up"}},
        ClickCase{"right on empty space, same pixel", 300, 300, 300, 300, MB::Right, {"mode.down", "mode.right(none)", "mode.up"}},
        ClickCase{"right on empty space, moved", 300, 300, 310, 300, MB::Right, {"mode.down", "mode.up"}},
        ClickCase{"middle on a sprite, same pixel", 15, 15, 15, 15, MB::Middle, {"mode.down", "mode.middle(A)", "mode.up"}},
        ClickCase{"middle moved", 15, 15, 16, 15, MB::Middle, {"mode.down", "mode.up"}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) {
      // Turns a name such as "middle moved" into "middle_moved", as GoogleTest allows no spaces or
      // commas in test names.
      std::string n = info.param.name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// The handler changes the current mode in the middle of a release. The rest of that release goes
// to the dialog, and the hovered sprite has been forgotten by then, so the dialog gets a click
// with no sprite at the unchanged pixel.
TEST_F(FrameTest, AClickHandlerThatPushesAModeGivesTheNewModeAClickWithNoSprite) {
  auto* mode = new LogMode(form->RootMode, &log, "map");
  TModeSprite* s = mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), 10, 10, 1, 255, false, true);
  LogMode* dialog = nullptr;
  s->OnClick = [&](TModeSprite*) { dialog = new LogMode(mode, &log, "dialog"); };
  Hover(15, 15);
  form->RouteMouseDown(MB::Left, 0, 15, 15);
  form->RouteMouseUp(MB::Left, 0, 15, 15);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(form->HoverSprite, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"map:mode.down", "dialog:mode.click(none)", "dialog:mode.up"}));
}

TEST_F(FrameTest, APressRightAfterAMoveActsOnTheSpriteNowUnderThePointer) {
  // Frames are paced: the move onto the button and the click can come before the next hover test.
  auto* mode = new LogMode(form->RootMode, &log);
  TModeSprite* s = mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), 10, 10, 1, 255, false, true);
  int clicks = 0;
  s->OnClick = [&](TModeSprite*) { ++clicks; };
  // Leaves the window with no hovered sprite. The move below only brings a new position, so the
  // press has to run the hit test itself.
  Hover(300, 300);
  form->RouteMouseMove(0, 15, 15);
  form->RouteMouseDown(MB::Left, 0, 15, 15);
  form->RouteMouseUp(MB::Left, 0, 15, 15);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->HoverSprite, s);
}

// The right press remembers the sprite. The left press on empty space must overwrite that with
// nothing, or the later release over the sprite would look like a finished click.
TEST_F(FrameTest, APressOnEmptySpaceForgetsTheSpritePressedBefore) {
  auto* mode = new LogMode(form->RootMode, &log);
  TModeSprite* s = mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), 10, 10, 1, 255, false, true);
  int clicks = 0;
  s->OnClick = [&](TModeSprite*) { ++clicks; };
  Hover(15, 15);
  form->RouteMouseDown(MB::Right, 0, 15, 15);
  Hover(300, 300);
  form->RouteMouseDown(MB::Left, 0, 300, 300);
  EXPECT_EQ(form->PressedSprite, nullptr);
  Hover(15, 15);
  form->RouteMouseUp(MB::Left, 0, 15, 15);
  EXPECT_EQ(clicks, 0);
}

TEST_F(FrameTest, WithInputDisabledOnlyTheModeSeesPressesAndReleases) {
  auto* mode = new LogMode(form->RootMode, &log);
  TModeSprite* s = mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), 10, 10, 1, 255, false, true);
  s->OnClick = [&](TModeSprite*) { log.push_back("click"); };
  Hover(15, 15);
  // Switched off after the sprite was hovered, so the window still has a sprite it could have sent
  // the press to.
  form->InputEnabled = 0;
  form->RouteMouseDown(MB::Left, 0, 15, 15);
  form->RouteMouseUp(MB::Left, 0, 15, 15);
  // Neither the sprite's click nor a click of the mode is logged, just the plain press and
  // release.
  EXPECT_EQ(log, (std::vector<std::string>{"mode.down", "mode.up"}));
}

TEST_F(FrameTest, KeysGoToTheRootFirstThenToTheCurrentMode) {
  std::vector<std::string> keys;
  form->RootMode->OnKeyDown = [&](TObject*, uint16_t& k, ShiftState) {
    keys.push_back("root " + std::to_string(k));
    // The key is passed by reference, so the change is seen by the next listener: 'A' is 65, and
    // the second call gets 'Q', which is 81.
    k = 'Q';
  };
  uint16_t first = 'A';
  // The root is both the first listener and the current mode here, so its handler runs for both
  // steps.
  form->RouteKeyDown(first, 0);  // root current: it hears the key twice
  EXPECT_EQ(keys, (std::vector<std::string>{"root 65", "root 81"}));
  auto* m = new LogMode(form->RootMode, &log);
  m->OnKeyDown = [&](TObject*, uint16_t& k, ShiftState) { keys.push_back("mode " + std::to_string(k)); };
  keys.clear();
  uint16_t key = 'B';
  form->RouteKeyDown(key, 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"root 66", "mode 81"}));
}

// During a left drag -10,-4 is stored as 0,0. After the release the same move is stored unchanged,
// so MouseX can be negative.
TEST_F(FrameTest, NegativeCoordinatesCountAsZeroWhileTheLeftButtonIsHeld) {
  auto* mode = new LogMode(form->RootMode, &log);
  mode->NewSprite(AddSolid(mode, 20, 20, 0xFF), 0, 0, 1, 255, false, true);
  Hover(5, 5);
  form->RouteMouseDown(MB::Left, 0, 5, 5);
  form->RouteMouseMove(0, -10, -4);
  EXPECT_EQ(form->MouseX, 0);
  EXPECT_EQ(form->MouseY, 0);
  form->RouteMouseUp(MB::Left, 0, 0, 0);
  form->RouteMouseMove(0, -10, -4);
  EXPECT_EQ(form->MouseX, -10);
}

// ---- Hit test --------------------------------------------------------------------------------

struct HitCase {
  // A row describes one pixel and the flags of its sprite, and says whether the mouse on that
  // pixel finds the sprite.
  const char* name;
  bool colourKey;
  uint8_t b, g, r, a;  // the pixel under the mouse
  bool visible, hitTestable;
  bool hit;
};

class HitTest : public FrameTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TheTableOfPixelsAndFlags) {
  const HitCase& c = GetParam();
  auto* mode = new LogMode(form->RootMode, &log);
  TABitmap* pic = AddSolid(mode, 10, 10, 0x0000FF);
  // Only this pixel gets the row's values. With the sprite at 100,100 the mouse at 104,104 is
  // exactly over it.
  SetPixel(*pic, 4, 4, c.b, c.g, c.r, c.a);
  TModeSprite* s = mode->NewSprite(pic, 100, 100, 1, 255, c.colourKey, c.visible);
  s->HitTestable = c.hitTestable;
  form->MouseX = 104;
  form->MouseY = 104;
  EXPECT_EQ(form->SpriteAtMouse(), c.hit ? s : nullptr) << c.name;
}

// With a key colour only an exact match lets the mouse through: green 255 misses, while one step
// of blue beside it hits, and the alpha byte plays no part. Without a key colour the alpha byte
// decides, and a high value means transparent: 127 hits, 128 does not. A hidden or not
// hit-testable sprite is not found whatever its pixel.
INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         ::testing::Values(HitCase{"key colour pixel", true, 0, 255, 0, 0, true, true, false},
                                           HitCase{"near key colour", true, 1, 255, 0, 0, true, true, true},
                                           HitCase{"keyed, transparency ignored", true, 9, 9, 9, 255, true, true, true},
                                           HitCase{"alpha 127", false, 0, 255, 0, 127, true, true, true},
                                           HitCase{"alpha 128", false, 9, 9, 9, 128, true, true, false},
                                           HitCase{"hidden", false, 9, 9, 9, 0, false, true, false},
                                           HitCase{"not hit-testable", false, 9, 9, 9, 0, true, false, false}));

TEST_F(FrameTest, HitTestEdgesZOrderOverlayAndTheY32Nudge) {
  auto* mode = new LogMode(form->RootMode, &log);
  // Low covers X 100 to 109 and high covers 105 to 114, both on rows 32 to 41. At 109,41 they
  // overlap on the last row.
  TModeSprite* low = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 100, 32, 1, 255, false, true);
  TModeSprite* high = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF00), 105, 32, 2, 255, false, true);
  // Has the highest Z but no picture, so the search meets it and has to pass over it.
  TModeSprite* none = mode->NewSprite(nullptr, 0, 0, 3, 255, false, true);
  (void)none;
  form->MouseX = 109;
  form->MouseY = 41;
  EXPECT_EQ(form->SpriteAtMouse(), high);  // later in the Z order wins
  form->MouseX = 100;
  EXPECT_EQ(form->SpriteAtMouse(), low);  // left edge included
  form->MouseX = 110;
  form->MouseY = 36;
  EXPECT_EQ(form->SpriteAtMouse(), high);
  form->MouseX = 115;
  EXPECT_EQ(form->SpriteAtMouse(), nullptr);  // right edge is X + width - 1
  // A sprite hovered at Y 32 is moved to Y 33; one at 33 stays.
  Hover(101, 35);
  // The mouse at 101,35 is on low alone, so just that sprite is moved down by one row. The second
  // hover finds it at 33 and leaves it there.
  EXPECT_EQ(form->HoverSprite, low);
  EXPECT_EQ(low->Y, 33);
  Hover(101, 36);
  EXPECT_EQ(low->Y, 33);
  // With an overlay, only the overlay's sprites are tried.
  auto* overlay = new LogMode(form->RootMode, &log);
  // Creating the overlay made it current, so the mode is put back by hand to get a current mode
  // with an overlay.
  form->CurrentMode = mode;
  mode->Overlay = overlay;
  form->MouseX = 101;
  form->MouseY = 35;
  // Low lies under this point but belongs to the mode, and the overlay has no sprites of its own.
  EXPECT_EQ(form->SpriteAtMouse(), nullptr);
  delete overlay;
  // The mode's pointer is cleared when the overlay is freed, so later hit tests go back to the
  // mode's own sprites.
  EXPECT_EQ(mode->Overlay, nullptr);
}

// Events come from a change of the hovered sprite and not from movement: going from 5 to 6 inside
// a fires nothing. From a to b the leave comes first, and moving to empty space gives a leave
// alone.
TEST_F(FrameTest, HoverFiresLeaveThenEnter) {
  auto* mode = new LogMode(form->RootMode, &log);
  auto* a = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 0, 100, 1, 255, false, true);
  auto* b = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 20, 100, 1, 255, false, true);
  a->OnMouseEnter = [&](TModeSprite*) { log.push_back("a.enter"); };
  a->OnMouseLeave = [&](TModeSprite*) { log.push_back("a.leave"); };
  b->OnMouseEnter = [&](TModeSprite*) { log.push_back("b.enter"); };
  b->OnMouseLeave = [&](TModeSprite*) { log.push_back("b.leave"); };
  Hover(5, 105);
  Hover(6, 105);
  Hover(25, 105);
  Hover(300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.leave", "b.enter", "b.leave"}));
}

}  // namespace

namespace {

TEST_F(FrameTest, ShowOverDropsTheOwnersHoverLooksAndDrawsTheChildOverIt) {
  auto* owner = new LogMode(form->RootMode, &log);
  TABitmap* normal = AddSolid(owner, 10, 10, 0xFF);
  TABitmap* hover = AddSolid(owner, 10, 10, 0xFF00);
  TModeSprite* s = owner->NewSprite(normal, 0, 0, 1, 255, false, true);
  s->HoverImage = hover;
  // Puts the sprite into its hover look, as if the pointer were on it when the child opens.
  // NormalImage still holds the first picture, and ShowOver goes back to it.
  s->SetImage(hover);
  auto* child = new LogMode(owner, &log);
  owner->ShowOver(child);
  EXPECT_EQ(s->Image, normal);
  EXPECT_EQ(child->DrawBelow, 1);
}

// The sign of the wheel value picks the handler, 1 for up and -1 for down, and the event's
// position arrives as the point.
TEST_F(FrameTest, WheelGoesToTheCurrentModeWithItsPosition) {
  auto* m = new LogMode(form->RootMode, &log);
  std::vector<std::string> seen;
  m->OnWheelUp = [&](TObject*, ShiftState, TPoint p, bool& handled) {
    seen.push_back("up " + std::to_string(p.X) + "," + std::to_string(p.Y));
    handled = true;
  };
  m->OnWheelDown = [&](TObject*, ShiftState, TPoint, bool&) { seen.push_back("down"); };
  platform::Event e;
  e.kind = platform::EventKind::MouseWheel;
  e.x = 12;
  e.y = 34;
  e.wheel = 1;
  form->HandleEvent(e);
  e.wheel = -1;
  form->HandleEvent(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"up 12,34", "down"}));
}

TEST_F(FrameTest, SetSpriteBitmapKeepsTheNormalPictureAndMinusOneKeepsThePosition) {
  auto* m = new LogMode(form->RootMode, &log);
  TABitmap* first = AddSolid(m, 10, 10, 0xFF);
  TABitmap* second = AddSolid(m, 30, 30, 0xFF00);
  TModeSprite* s = m->NewSprite(first, 5, 6, 7, 255, false, true);
  TModeSprite* other = m->NewSprite(first, 0, 0, 3, 255, false, true);
  form->Compositor->Dirty = 0;
  // The numbers are X, Y, Z and alpha. -1 leaves X at 5, while 60 replaces the old Y of 6.
  m->SetSpriteBitmap(s, second, -1, 60, 1, 128, true, false);
  EXPECT_EQ(s->Image, second);
  // Changing the picture does not change which one counts as normal.
  EXPECT_EQ(s->NormalImage, first);
  EXPECT_EQ(s->X, 5);
  EXPECT_EQ(s->Y, 60);
  EXPECT_EQ(s->Alpha, 128);
  EXPECT_EQ(s->Visible, 0);
  // The visible area is worked out again from the new picture, 30 wide instead of 10.
  EXPECT_EQ(s->VisibleRect.Width, 30);
  EXPECT_EQ(m->Sprites.front(), s);  // re-sorted: Z 1 before Z 3
  EXPECT_EQ(m->Sprites.back(), other);
  EXPECT_EQ(form->Compositor->Dirty, 1);
}

}  // namespace

namespace {

// Release takes a mode out of its owner's list but leaves its OwnerMode pointer set. Freeing
// follows the order of closing, so the child's destructor still finds a living owner even though
// both were closed.
TEST_F(FrameTest, ClosedModesKeepTheirOwnerUntilTheyAreFreedInTheOrderTheyClosed) {
  auto* owner = new LogMode(form->RootMode, &log, "owner");
  auto* child = new LogMode(owner, &log, "child");
  std::vector<std::string> freed;
  TMode* ownerSeen = nullptr;
  child->onDestroy = [&](LogMode& m) {
    freed.push_back("child");
    ownerSeen = m.OwnerMode;
  };
  owner->onDestroy = [&](LogMode&) { freed.push_back("owner"); };
  child->Release();
  EXPECT_EQ(child->OwnerMode, owner);
  EXPECT_TRUE(owner->OwnedModes().empty());
  owner->Release();
  form->FreeReleasedModes();
  EXPECT_EQ(freed, (std::vector<std::string>{"child", "owner"}));
  EXPECT_EQ(ownerSeen, owner);
  EXPECT_EQ(form->CurrentMode, form->RootMode);
}

// The owner is deleted directly, ahead of the child that is still waiting to be freed. The child
// is no longer in the owner's list, so it is not deleted along with it, but its pointer has to be
// set to null.
TEST_F(FrameTest, FreeingAnOwnerForgetsItInAClosedChildStillWaiting) {
  auto* owner = new LogMode(form->RootMode, &log, "owner");
  auto* child = new LogMode(owner, &log, "child");
  // Starts as a non-null value, so the null at the end can only have been stored by the child's
  // destructor.
  TMode* ownerSeen = owner;
  child->onDestroy = [&](LogMode& m) { ownerSeen = m.OwnerMode; };
  child->Release();
  TMode::Free(owner);
  form->FreeReleasedModes();
  EXPECT_EQ(ownerSeen, nullptr);
}

}  // namespace
