// The game menu and the settings screen over a plain owner: the menu's results and sounds; the
// settings screen's toggles, arrows and thumb drags, and its closing (sound, result, settings file,
// ApplySettings, the music flag).
#include <gmock/gmock.h>

#include <cstring>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "screens/config_mode.h"
#include "screens/game_menu_mode.h"
#include "screens_fixture.h"
#include "story/adv.h"
#include "story/xcript.h"

namespace screens_test {
namespace {

using ::testing::ElementsAre;

class MenusTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    owner = new StandInMode(form->RootMode, "Owner");
    // The hook samples BgmSettingChanged at the moment of the call, which lets a test tell whether
    // a closing screen writes the flag before or after it applies the settings.
    ScreenApplySettingsCall = [this] {
      ++applies;
      flagAtApply = BgmSettingChanged;
    };
    // The flag is a global, so a value left by an earlier test would otherwise decide what this
    // one sees.
    BgmSettingChanged = 0;
  }
  void TearDown() override {
    // The lambda captures this fixture; left installed, it would be called on a destroyed object
    // by the next test that closes the settings screen.
    ScreenApplySettingsCall = nullptr;
    BgmSettingChanged = 0;
    ScreensTest::TearDown();
  }
  // Opens a mode of type M over the owner and runs the one frame that builds its sprites; before
  // that frame the button pointers must not be used. Sounds made while opening are dropped, so
  // tests compare only what their own clicks cause.
  template <class M>
  M* Open() {
    auto* m = new M(owner);
    owner->ShowOver(m);
    Frame();  // built
    sounds.clear();
    return m;
  }
  // A press and release at one point, routed as the window's events.
  void ClickAt(int x, int y, MouseButton b = MouseButton::Left) {
    Hover(x, y);
    form->RouteMouseDown(b, 0, x, y);
    form->RouteMouseUp(b, 0, x, y);
  }
  std::vector<uint8_t> SettingsFile() const { return WorkFolder::Read(folder.Path() / "Save" / "config.sav"); }

  StandInMode* owner = nullptr;
  int applies = 0;
  // Starts at -1, a value the flag is never given here, so a hook that did not run cannot pass for
  // one that saw 0.
  int flagAtApply = -1;
};

// ---- The game menu ------------------------------------------------------------------------------

TEST_F(MenusTest, GameMenuItemsGiveTheOwnerTheirResultWithTheClick) {
  // Ids count from 1 while Items counts from 0, hence the id - 1 below.
  for (int id = 1; id <= TGameMenuMode::ItemCount; ++id) {
    // Reset in each round, so the result of the previous item cannot satisfy the check.
    owner->Result = -1;
    auto* menu = Open<TGameMenuMode>();
    EXPECT_EQ(menu->Name, "GameMenuMode");
    EXPECT_EQ(form->CurrentMode, menu);
    TButtonSprite* item = menu->Items[id - 1];
    // Positions are the panel corner (235, 10) plus an offset of (77, 50) and 32 pixels per row:
    // item 3 stands at y = 10 + 50 + 64 = 124.
    EXPECT_EQ(item->X, 235 + 77);
    EXPECT_EQ(item->Y, 10 + 50 + 32 * (id - 1));
    // Routed through the window: the item under the pointer is the one clicked.
    ClickAt(item->X + 20, item->Y + 10);
    // The result is 0x800000 plus the id, and it must be there as soon as the click returns. The
    // owner becomes the current mode again only with the next frame.
    EXPECT_EQ(owner->Result, 0x800000 + id) << id;
    EXPECT_EQ(menu->State, 99);
    EXPECT_THAT(sounds, ElementsAre("SE102")) << id;
    Frame();
    EXPECT_EQ(form->CurrentMode, owner);
  }
  // Ties the named results to the numbers tested above; callers compare against the names, so
  // renumbering them must show up here.
  EXPECT_EQ(gmSave, 0x800001);
  EXPECT_EQ(gmToTitle, 0x800005);
}

TEST_F(MenusTest, GameMenuRightClickClosesItSilentlyAsItemFour) {
  // A right click must mean the same wherever it lands. On the first item it must not count as
  // that item's click, which would give 0x800001 and play SE102; (100, 500) lies left of the
  // panel.
  for (bool onItem : {false, true}) {
    owner->Result = -1;
    auto* menu = Open<TGameMenuMode>();
    const int x = onItem ? menu->Items[0]->X + 20 : 100, y = onItem ? menu->Items[0]->Y + 10 : 500;
    ClickAt(x, y, MouseButton::Right);
    EXPECT_EQ(owner->Result, gmResume) << onItem;
    EXPECT_TRUE(sounds.empty()) << onItem;
    Frame();
    EXPECT_EQ(form->CurrentMode, owner);
  }
}

TEST_F(MenusTest, GameMenuPlacesThePointerAndShowsItsPanelOverTheOwner) {
  backend->warpCount = 0;
  auto* menu = Open<TGameMenuMode>();
  EXPECT_EQ(backend->warpCount, 1);
  // Window point (424, 216): the window's caption and border come off.
  EXPECT_EQ(backend->pointerX, 424 - platform::FrameBorder);
  EXPECT_EQ(backend->pointerY, 216 - platform::CaptionHeight - platform::FrameBorder);
  EXPECT_EQ(menu->Panel->X, 235);
  EXPECT_EQ(menu->Panel->Y, 10);
  // The owner is paused with State -1 while the menu is over it.
  EXPECT_EQ(owner->State, -1);
  EXPECT_EQ(menu->DrawBelow, 1);
  // The demo panel holds the five items.
  EXPECT_GE(menu->Panel->Image->Width(), 77 + menu->Items[0]->Image->Width());
  // The last item starts at 50 + 4 * 32 = 178 within the panel, so the panel must reach at least
  // that far plus the item's height.
  EXPECT_GE(menu->Panel->Image->Height(), 50 + 4 * 32 + menu->Items[4]->Image->Height());
  // Rows are 32 pixels apart; a taller picture would overlap the next item, and the pointer could
  // then be on two items at once.
  EXPECT_LE(menu->Items[0]->Image->Height(), 32);
  // Cleared before the menu closes, so that the 1 expected at the end must come from the steps
  // after this line.
  form->Compositor->Dirty = 0;
  menu->State = 99;
  Frame();
  // Despite its name this is the mode that is current after the menu has left, which is the owner.
  TMode* gone = form->CurrentMode;
  EXPECT_EQ(gone, owner);
  form->FreeReleasedModes();
  EXPECT_EQ(form->Compositor->Dirty, 1);
}

// ---- The settings screen ------------------------------------------------------------------------

TEST_F(MenusTest, SettingsScreenLayoutFromThePanelCorner) {
  auto* c = Open<TConfigMode>();
  EXPECT_EQ(c->Name, "ConfigMode");
  EXPECT_EQ(c->Panel->X, 235);
  EXPECT_EQ(c->Panel->Y, 80);
  EXPECT_EQ(c->Dimmer->Alpha, 128);
  // Toggles are 30 pixels apart, with a gap between 170 and 260 where the volume and speed rows
  // stand.
  const int ys[TConfigMode::ToggleCount] = {110, 140, 170, 260, 290, 320, 350};
  for (int i = 0; i < TConfigMode::ToggleCount; ++i) {
    EXPECT_EQ(c->ToggleButtons[i]->X, 471);
    EXPECT_EQ(c->ToggleButtons[i]->Y, ys[i]);
    EXPECT_EQ(c->ToggleButtons[i]->Kind, 0);
  }
  EXPECT_EQ(c->VolumeLeft->X, 411);
  EXPECT_EQ(c->VolumeRight->X, 531);
  EXPECT_EQ(c->SpeedLeft->Y, 231);
  EXPECT_EQ(c->VolumeThumb->Y, 206);
  // Both track ends are positions of the thumb's left edge: it starts where the left arrow's
  // picture ends and stops one thumb width before the right arrow. A thumb at SliderRight
  // therefore just touches that arrow.
  EXPECT_EQ(c->SliderLeft, 411 + c->VolumeLeft->Image->Width());
  EXPECT_EQ(c->SliderRight, 531 - c->VolumeThumb->Image->Width());
  EXPECT_GT(c->SliderRight, c->SliderLeft);
  EXPECT_EQ((c->SliderRight - c->SliderLeft) % 2, 0) << "the drag test's midpoint needs an even track";
  EXPECT_EQ(c->OkButton->X, 320);
  EXPECT_EQ(c->OkButton->Y, 386);
  // The speed arrow takes its disabled picture from the volume arrow's group, three entries after
  // the normal one. The volume arrow itself has none.
  EXPECT_EQ(c->SpeedLeft->DisabledImage, c->Images->GetItem(c->VolumeLeft->ImageIndex + 3));
  EXPECT_EQ(c->VolumeLeft->DisabledImage, nullptr);
}

// One arrow click: element is the index into GameSettings, 3 for the volume (0 to 65535) and 4 for
// the text speed (0 to 10).
struct ArrowCase {
  const char* name;
  int element;
  int32_t before;
  int button;  // 0 volume down, 1 volume up, 2 speed down, 3 speed up
  int32_t after;
};

class SettingsArrows : public MenusTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SettingsArrows, StepWithinTheirRangeAndPutTheThumbThere) {
  const ArrowCase& a = GetParam();
  GameSettings[a.element] = a.before;
  auto* c = Open<TConfigMode>();
  // The order must match the button numbers in ArrowCase.
  TButtonSprite* arrows[4] = {c->VolumeLeft, c->VolumeRight, c->SpeedLeft, c->SpeedRight};
  arrows[a.button]->Click();
  EXPECT_EQ(GameSettings[a.element], a.after);
  const int32_t max = a.element == 3 ? 65535 : 10;
  TButtonSprite* thumb = a.element == 3 ? c->VolumeThumb : c->SpeedThumb;
  EXPECT_EQ(thumb->X, c->ThumbX(a.after, max));
  // The check above uses the screen's own ThumbX, so the two ends are also compared with the track
  // itself; a wrong ThumbX would otherwise agree with itself.
  if (a.after == 0) {
    EXPECT_EQ(thumb->X, c->SliderLeft);
  }
  if (a.after == max) {
    EXPECT_EQ(thumb->X, c->SliderRight);
  }
  // An arrow changes GameSettings at once but is silent and does not apply the settings; that is
  // left to the closing.
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(applies, 0);
}

// The volume moves by 1000 and the speed by 1, both stopped at the ends: 65000 + 1000 = 66000
// becomes 65535, and 500 - 1000 becomes 0. Taking 1000 from INT32_MIN in 32 bits would overflow,
// so the range must be enforced without that subtraction.
INSTANTIATE_TEST_SUITE_P(Table, SettingsArrows,
                         ::testing::Values(ArrowCase{"volume_500_down", 3, 500, 0, 0}, ArrowCase{"volume_65000_up", 3, 65000, 1, 65535},
                                           ArrowCase{"volume_32000_up", 3, 32000, 1, 33000}, ArrowCase{"volume_1000_down", 3, 1000, 0, 0},
                                           ArrowCase{"speed_10_up", 4, 10, 3, 10}, ArrowCase{"speed_0_down", 4, 0, 2, 0},
                                           ArrowCase{"speed_5_up", 4, 5, 3, 6},
                                           // Values from the settings file are not checked; the arrows never overflow.
                                           ArrowCase{"volume_below_range_down", 3, INT32_MIN, 0, 0},
                                           ArrowCase{"volume_above_range_up", 3, INT32_MAX, 1, 65535}),
                         [](const ::testing::TestParamInfo<ArrowCase>& i) { return std::string(i.param.name); });

TEST_F(MenusTest, ThumbsStandWhereTheirValuesSayWhenTheScreenOpens) {
  // Set before the screen opens, because the thumbs get their places while it is built.
  GameSettings[3] = 65535;
  GameSettings[4] = 5;
  auto* c = Open<TConfigMode>();
  EXPECT_EQ(c->VolumeThumb->X, c->SliderRight);
  EXPECT_EQ(c->SpeedThumb->X, (c->SliderLeft + c->SliderRight) / 2);
}

TEST_F(MenusTest, DraggingAThumbSetsItsValueAtOnceClampedToTheTrack) {
  GameSettings[3] = 0;
  GameSettings[4] = 0;
  auto* c = Open<TConfigMode>();
  const int mid = (c->SliderLeft + c->SliderRight) / 2;
  struct Drag {
    TButtonSprite* thumb;
    int element;
    // Where the thumb's left edge is dragged to, not the pointer, which stays 3 pixels further
    // right.
    int to;
    int32_t value;
  } drags[] = {
      {c->VolumeThumb, 3, c->SliderRight + 50, 65535}, {c->VolumeThumb, 3, c->SliderLeft - 50, 0},
      {c->VolumeThumb, 3, mid, 32768},  // 32767.5: halves go to the even neighbour
      {c->SpeedThumb, 4, c->SliderRight + 50, 10},   {c->SpeedThumb, 4, mid, 5},
      {c->SpeedThumb, 4, c->SliderLeft + 1, 0},
  };
  // The drags share one screen, so each starts where the last one left the thumb and the grab
  // point is read anew. Moving the pointer by to - start brings the left edge to the target,
  // stopped at the track ends.
  for (const Drag& d : drags) {
    const int start = d.thumb->X, grabX = start + 3, grabY = d.thumb->Y + 3;
    Hover(grabX, grabY);
    form->RouteMouseDown(MouseButton::Left, 0, grabX, grabY);
    EXPECT_TRUE(d.element == 3 ? c->VolumeDragging : c->SpeedDragging);
    // The thumb follows the pointer's moves from where it was grabbed, whatever its height.
    form->RouteMouseMove(0, grabX + (d.to - start) / 2, grabY);
    form->RouteMouseMove(0, grabX + (d.to - start), grabY + 40);
    EXPECT_EQ(GameSettings[d.element], d.value) << d.element << " to " << d.to;
    EXPECT_EQ(d.thumb->X, std::clamp(d.to, c->SliderLeft, c->SliderRight));
    form->RouteMouseUp(MouseButton::Left, 0, form->MouseX, form->MouseY);
    EXPECT_FALSE(c->VolumeDragging || c->SpeedDragging);
    // After the release further moves change nothing.
    form->RouteMouseMove(0, c->SliderLeft - 100, grabY);
    // A drag that outlived the release would pull the value down to 0 here, as the pointer is now
    // far left of the track.
    EXPECT_EQ(GameSettings[d.element], d.value);
  }
}

TEST_F(MenusTest, AThumbTrackNoWiderThanTheThumbGivesValueZero) {
  auto* c = Open<TConfigMode>();
  // A track of width zero would mean a division by zero, and one of -10 a range with its ends
  // swapped; both must give value 0 and keep the thumb at the left end.
  for (int right : {c->SliderLeft, c->SliderLeft - 10}) {
    c->SliderRight = right;
    EXPECT_EQ(c->ThumbValue(c->SliderLeft + 30, 65535), 0);
    EXPECT_EQ(c->ThumbX(40000, 65535), c->SliderLeft);
    GameSettings[3] = 40000;
    c->VolumeDrag(500);
    c->MouseMove(nullptr, 0, 560, 0);
    EXPECT_EQ(GameSettings[3], 0);
    EXPECT_EQ(c->VolumeThumb->X, c->SliderLeft);
    // Ends the drag, so the second round starts its own.
    c->MouseUp(nullptr, MouseButton::Left, 0, 560, 0);
  }
}

// Exact halves are the interesting rows: 5/2 = 2.5 goes down to 2, 7/2 = 3.5 up to 4, and the
// negative ones mirror them. The last row is a thumb halfway along an 88 pixel track: 44 * 65535 /
// 88 = 32767.5, which gives 32768.
TEST(RoundDivHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    int64_t a, b, q;
  } cases[] = {{5, 2, 2}, {7, 2, 4}, {3, 2, 2}, {1, 2, 0}, {2, 3, 1}, {1, 3, 0}, {-5, 2, -2}, {-7, 2, -4}, {-1, 3, 0}, {-2, 3, -1}, {44 * 65535, 88, 32768}};
  for (const auto& c : cases) EXPECT_EQ(RoundDivHalfEven(c.a, c.b), c.q) << c.a << "/" << c.b;
}

struct ToggleCase {
  const char* name;
  uint8_t noSound;
  // Whether a click flips the setting, in the order of TConfigMode::Toggles; the first three rows
  // are those that need a sound device.
  bool changes[TConfigMode::ToggleCount];
};

class SettingsToggles : public MenusTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingsToggles, FlipTheirSettingAndLookExceptTheSoundOnesWithoutADevice) {
  const ToggleCase& t = GetParam();
  form->NoSound = t.noSound;
  // Odd elements are on and even ones off, so one run covers flips in both directions. The values
  // are 0 or 1, which the 1 - before below relies on.
  for (int i = 0; i < 9; ++i) GameSettings[i] = i % 2;  // some on, some off
  auto* c = Open<TConfigMode>();
  DebugCapture log;
  for (int i = 0; i < TConfigMode::ToggleCount; ++i) {
    const TConfigToggle& row = TConfigMode::Toggles[i];
    TButtonSprite* b = c->ToggleButtons[i];
    ASSERT_EQ(b->Id, row.Id);
    const int32_t before = GameSettings[row.Element];
    EXPECT_EQ(b->NormalImage, c->Images->GetItem(before ? c->OnLook : c->OffLook)) << row.Id;
    b->Click();
    const int32_t after = GameSettings[row.Element];
    EXPECT_EQ(after, t.changes[i] ? 1 - before : before) << t.name << " toggle " << row.Id;
    // Each look is three pictures in a row: normal, hover and pressed. All three must change
    // together, or the toggle would show the old state once the pointer enters it.
    const int look = after ? c->OnLook : c->OffLook;
    EXPECT_EQ(b->NormalImage, c->Images->GetItem(look)) << row.Id;
    EXPECT_EQ(b->HoverImage, c->Images->GetItem(look + 1)) << row.Id;
    EXPECT_EQ(b->AltImage, c->Images->GetItem(look + 2)) << row.Id;
    EXPECT_EQ(b->Image, b->NormalImage) << row.Id;
    // The click is logged even when the missing sound device keeps the setting as it was.
    EXPECT_TRUE(log.Contains("ToggleClick " + std::to_string(row.Id))) << row.Id;
  }
  EXPECT_TRUE(sounds.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsToggles,
                         ::testing::Values(ToggleCase{"with_a_sound_device", 0, {true, true, true, true, true, true, true}},
                                           ToggleCase{"without_a_sound_device", 1, {false, false, false, true, true, true, true}}),
                         [](const ::testing::TestParamInfo<ToggleCase>& i) { return std::string(i.param.name); });

TEST_F(MenusTest, AToggleOfAHeldSettingIsThePlayersChoiceAtTheRelease) {
  // Skip-read is held off (as the gallery holds it); the player turns it on and off again.
  GameSettings[8] = 1;
  HoldSetting(8, 0);
  auto* c = Open<TConfigMode>();
  int skipRead = -1;
  // Found by its setting rather than by position, so reordering the toggle rows does not break the
  // test.
  for (int i = 0; i < TConfigMode::ToggleCount; ++i)
    if (TConfigMode::Toggles[i].Element == 8) skipRead = i;
  ASSERT_GE(skipRead, 0);
  c->ToggleButtons[skipRead]->Click();
  c->ToggleButtons[skipRead]->Click();
  EXPECT_EQ(GameSettings[8], 0);
  ReleaseSetting(8);
  // The last choice was off, which equals the held value. The release must still keep it instead
  // of bringing back the 1 from before the hold.
  EXPECT_EQ(GameSettings[8], 0);
}

TEST_F(MenusTest, ARoutedPressAndReleaseOnAToggleFlipsItOnce) {
  GameSettings[6] = 0;
  auto* c = Open<TConfigMode>();
  TButtonSprite* effects = c->ToggleButtons[4];
  ClickAt(effects->X + 10, effects->Y + 10);
  // Starting from 0, a toggle that reacted to both the press and the release would be back at 0.
  EXPECT_EQ(GameSettings[6], 1);
  // The pointer still rests on it: the on look's hover picture.
  EXPECT_EQ(effects->Image, c->Images->GetItem(c->OnLook + 1));
}

// Only zero or non-zero is compared. In these rows an odd value ends off and an even one on, so 2
// stays non-zero after the click. A plain 1 - value would overflow for INT32_MIN.
TEST_F(MenusTest, AToggleOnAnyValueFromTheSettingsFileFlipsWithoutOverflow) {
  const struct {
    int32_t before, after;
  } cases[] = {{INT32_MAX, 0}, {2, 1}, {-1, 0}, {INT32_MIN, 1}};
  for (const auto& k : cases) {
    GameSettings[6] = k.before;
    auto* c = Open<TConfigMode>();
    c->ToggleButtons[4]->Click();
    EXPECT_EQ(GameSettings[6] != 0, k.after != 0) << k.before;
    // Leaves the screen without its closing steps, so the next round can open a fresh one.
    c->State = 99;
    Frame();
  }
}

struct CloseCase {
  const char* name;
  bool ok;  // OK, else a right click
  // The expected sounds in order, each followed by a space.
  const char* sounds;
};

class SettingsClosing : public MenusTest, public ::testing::WithParamInterface<CloseCase> {};

// A right click is not a cancel: it keeps, writes and applies the changes just as OK does, and
// differs only in making no sound.
TEST_P(SettingsClosing, KeepsTheChangesWritesTheFileAndAppliesOnce) {
  const CloseCase& k = GetParam();
  GameSettings[3] = 20000;
  GameSettings[7] = 0;
  // With the old file gone, the bytes read below can only come from this run.
  fs::remove(folder.Path() / "Save" / "config.sav");
  auto* c = Open<TConfigMode>();
  c->VolumeUp();
  c->ToggleButtons[5]->Click();  // full screen on
  c->ToggleButtons[3]->Click();  // wait for the voice
  if (k.ok) {
    ClickAt(c->OkButton->X + 20, c->OkButton->Y + 10);
  } else {
    ClickAt(30, 30, MouseButton::Right);
  }
  EXPECT_EQ(owner->Result, mrClosed);
  EXPECT_EQ(c->State, 99);
  std::string heard;
  for (const std::string& s : sounds) heard += s + " ";
  EXPECT_EQ(heard, k.sounds);
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(GameSettings[3], 21000);
  EXPECT_EQ(GameSettings[7], 1);
  const std::vector<uint8_t> file = SettingsFile();
  // The settings take the first 128 bytes, 32 values of four bytes; a shorter file would make the
  // comparison read past its end.
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(std::memcmp(file.data(), GameSettings, 128), 0);
  Frame();
  EXPECT_EQ(form->CurrentMode, owner);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsClosing,
                         ::testing::Values(CloseCase{"ok", true, "SE102 "}, CloseCase{"right_click", false, ""}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

// The flag tells whether the music setting at closing differs from the one at opening, not whether
// it was touched: from 0, one flip gives 1 and two flips give 0.
TEST_F(MenusTest, TheMusicFlagIsSetAfterThisClosingsApplySettings) {
  const struct {
    int32_t initial;
    int flips;
    uint8_t flag;
  } cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 1, 1}, {1, 0, 0}};
  form->NoSound = 0;  // the music toggle needs a device
  for (const auto& k : cases) {
    GameSettings[1] = k.initial;
    // Neither 0 nor 1, so the checks can tell an untouched flag from one this closing wrote.
    BgmSettingChanged = 7;  // whatever an earlier closing left
    applies = 0;
    auto* c = Open<TConfigMode>();
    EXPECT_EQ(c->InitialBgm, k.initial);
    for (int i = 0; i < k.flips; ++i) c->ToggleButtons[1]->Click();
    c->OkClick();
    EXPECT_EQ(applies, 1);
    // ApplySettings ran with the flag the earlier closing left.
    EXPECT_EQ(flagAtApply, 7);
    Frame();
    form->FreeReleasedModes();
    // Read only after the closed screen has been freed, so it covers a flag written at any point
    // up to then.
    EXPECT_EQ(BgmSettingChanged, k.flag) << k.initial << " flipped " << k.flips;
  }
}

TEST_F(MenusTest, TheStoryModesSettingsButtonOpensTheSettingsScreen) {
  InstallFrontEndScreens();
  ScriptFileName = "mainscr.txt";
  SerifFileName = "mainkvb.txt";
  ScriptVars[1002] = 0;  // the turn start: one message, then the hand-back
  ScriptVars[1001] = 1;
  GameSettings[4] = 10;
  auto* adv = new TAdvMode(owner);
  // Runs frames until the script's current operation waits for a click at state 998; the limit of
  // 100 keeps a stuck script from hanging the test.
  for (int i = 0; i < 100 && !(adv->Script->CurrentOp && adv->Script->CurrentOp->State == 998); ++i) Frame(16);
  ASSERT_EQ(adv->State, 2);
  ASSERT_TRUE(adv->Button(AdvSlotConfig)->Enabled);
  adv->Button(AdvSlotConfig)->Click();
  auto* config = dynamic_cast<TConfigMode*>(form->CurrentMode);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(adv->State, -1);
  EXPECT_EQ(config->DrawBelow, 1);
  Frame();
  config->OkClick();
  // The result goes to the story mode, since that is the mode the settings screen was opened over.
  EXPECT_EQ(adv->Result, mrClosed);
  Frame();
  Frame();
  EXPECT_EQ(form->CurrentMode, adv);
  EXPECT_EQ(adv->State, 2);
  // Script variables and hooks are globals and would carry over into later tests.
  ScriptVars[1001] = ScriptVars[1002] = 0;
  MainFormHooks = {};
}

TEST_F(MenusTest, TheMainWindowRestartsTheSceneMusicWhileTheFlagIsSet) {
  InstallFrontEndScreens();
  // Removes the counting hook from SetUp, so that the call below is not merely counted.
  ScreenApplySettingsCall = nullptr;  // the main window's own ApplySettings
  form->NoSound = 0;
  GameSettings[1] = 1;
  SceneState.Bgm = 3;
  BgmSettingChanged = 1;
  // Differs from the scene's 3, so finding 3 afterwards shows that ApplySettings started the
  // music.
  form->CurrentBGM = 0;
  form->ApplySettings();
  EXPECT_EQ(form->CurrentBGM, 3);
  MainFormHooks = {};
}

}  // namespace
}  // namespace screens_test
