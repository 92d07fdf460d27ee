// The whole program on the demo data: from the title into the gallery, a scene replayed and back to
// browsing, back to the title; then the settings screen, the volume raised and the settings file
// written. The frames checked are the presented ones.
#include <gmock/gmock.h>

#include <cstring>

#include "frame/button_sprite.h"
#include "frame/gallery_lists.h"
#include "frame/markup.h"
#include "platform/loop.h"
#include "screens/config_mode.h"
#include "screens/gallery_mode.h"
#include "screens/title_mode.h"
#include "screens_fixture.h"
#include "story/adv.h"
#include "story/xcript.h"

namespace screens_test {
namespace {

class MenusProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A player who has seen the demo's scene, with skip-read on and the volume at 30000; a sound
    // device, so that the gallery lists are read.
    form.reset();
    std::memset(EventSeenFlags, 0, sizeof(EventSeenFlags));
    std::memset(CgSeenFlags, 0, sizeof(CgSeenFlags));
    EventSeenFlags[0] = 1;
    GameSettings[3] = 30000;
    GameSettings[4] = 10;
    GameSettings[6] = 1;
    GameSettings[8] = 1;
    SaveConfig();
    MainFormHooks.WaveDeviceExists = [] { return true; };
    ScreenSoundCalls = {};
    form = std::make_unique<TMainForm>();
    form->FormCreate();
    InstallFrontEndScreens();
    form->TitleShown = 1;  // a later showing: no logos, no opening
    form->RootMode->State = tsBoot;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
  }
  void TearDown() override {
    ClearGalleryLists();
    ProgramTest::TearDown();
  }
  // A player's click: the pointer moves there, a frame passes, then the press and the release.
  void ClickAt(platform::IdleLoop& loop, int x, int y, MouseButton b = MouseButton::Left) {
    backend->MouseMove(x, y);
    loop.Step();
    backend->Click(x, y, b);
    loop.Step();
  }
  template <class M>
  M* Current() const {
    return dynamic_cast<M*>(form->CurrentMode);
  }
  int32_t SavedSetting(int i) const {
    const auto bytes = WorkFolder::Read(folder.Path() / "Save" / "config.sav");
    int32_t v = -1;
    if (bytes.size() >= 128) std::memcpy(&v, bytes.data() + 4 * i, 4);
    return v;
  }
};

TEST_F(MenusProgram, TitleGalleryReplayAndBackThenSettingsWithTheVolumeRaised) {
  DebugCapture log;
  platform::IdleLoop loop(*form);
  ASSERT_GT(GalleryEventCount, 0);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TTitleMode>() && Current<TTitleMode>()->State == 2; }));
  TTitleMode* title = Current<TTitleMode>();
  EXPECT_EQ(title->Buttons[2]->Enabled, 1);  // gallery
  EXPECT_EQ(title->Buttons[3]->Enabled, 1);  // settings
  RunUntil(loop, [&] { return !title->Buttons[2]->Fading; });

  // The gallery, its scenes tab, the demo scene's thumbnail from the archive.
  ClickAt(loop, 680, 354 + 2 * 40 + 18);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TGalleryMode>() && Current<TGalleryMode>()->State == 2; }));
  TGalleryMode* gallery = Current<TGalleryMode>();
  loop.Step();
  ExpectShown("Glry.jpg", 20, 300);
  EXPECT_EQ(GameSettings[8], 0);
  ClickAt(loop, 550 + 100, 9 + 17);
  EXPECT_EQ(gallery->Tab, 1);
  loop.Step();
  ExpectShownFrom("Thmdemo01.jpg", 86 + 6 + 100, 96 + 6 + 60, 100, 60, 6);

  // The replay: clicked through until the story mode closes itself.
  ClickAt(loop, 86 + 100, 96 + 75);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TAdvMode>() != nullptr; }, 50));
  EXPECT_EQ(Current<TAdvMode>()->Script->ScriptKind, skEvent);
  bool sawMapRoom = false;
  int clicks = 0;
  for (int frame = 0; frame < 4000 && Current<TAdvMode>(); ++frame) {
    clock.Advance(16);
    loop.Step();
    auto* story = Current<TAdvMode>();
    if (!story || !story->Script->CurrentOp) continue;
    TXcriptOperation* op = story->Script->CurrentOp;
    if (op->Running() && op->State == 998 && frame % 4 == 0) {
      if (!sawMapRoom) {
        ExpectShown("pic00003.jpg", 20, 20, 2);
        sawMapRoom = true;
      }
      backend->Click(400, 540);
      ++clicks;
    }
  }
  EXPECT_TRUE(sawMapRoom);
  EXPECT_GE(clicks, 2);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TGalleryMode>() && gallery->State == 2; }, 50));
  loop.Step();
  ExpectShown("Glry.jpg", 20, 300);
  // The scene marked its backgrounds seen and wrote the settings file with the player's skip-read.
  EXPECT_NE(CgSeenFlags[1][0], 0);
  EXPECT_EQ(SavedSetting(8), 1);
  EXPECT_EQ(GameSettings[8], 0);

  // Back to the title: skip-read is the player's again.
  ClickAt(loop, 400, 300, MouseButton::Right);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TTitleMode>() && Current<TTitleMode>()->State == 2; }, 50));
  EXPECT_EQ(GameSettings[8], 1);

  // The settings: the volume three steps up, then OK.
  ClickAt(loop, 680, 354 + 3 * 40 + 18);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TConfigMode>() && Current<TConfigMode>()->State == 2; }, 50));
  TConfigMode* config = Current<TConfigMode>();
  loop.Step();
  ExpectShownFrom("Dlg_Config.jpg", 235 + 150, 80 + 205, 150, 205);
  for (int i = 0; i < 3; ++i) ClickAt(loop, config->VolumeRight->X + 10, config->VolumeRight->Y + 10);
  EXPECT_EQ(GameSettings[3], 33000);
  ClickAt(loop, config->OkButton->X + 80, config->OkButton->Y + 16);
  ASSERT_TRUE(RunUntil(loop, [&] { return Current<TTitleMode>() && Current<TTitleMode>()->State == 2; }, 50));
  EXPECT_EQ(SavedSetting(3), 33000);
  EXPECT_EQ(SavedSetting(8), 1);

  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace screens_test
