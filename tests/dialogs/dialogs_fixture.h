#pragma once
// The dialogs' tests: the main window on the headless backend with the demo archives, a plain mode
// standing in for the strategy map as the dialogs' owner, and helpers that open a box the way the
// strategy mode does and press its buttons and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_protocol.h"
#include "dialogs/info_dlg_mode.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "platform/picture.h"
#include "tests/screens/screens_fixture.h"

namespace dialogs_test {

using screens_test::ScreensTest;

// The owner: a white screen that records every result written into it.
class OwnerMode : public TMode {
 public:
  explicit OwnerMode(TMode* root) : TMode(root) {
    Name = "SlgMode";
    State = 99;  // not waiting for a child
    Background = AddBitmapSprite(new TModeSprite, Images->GetItem(Images->AddBitmap(WhitePicture())), 0, 0, 0, 255, false, true);
  }
  std::vector<int32_t> Results;
  TModeSprite* Background = nullptr;
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    // A child that closed left its result: the owner takes it and rests again.
    if (State == -1 && Result != -1) {
      Results.push_back(Result);
      State = 99;
    }
  }

 private:
  static std::unique_ptr<TABitmap> WhitePicture() {
    auto p = std::make_unique<TABitmap>(800, 600);
    p->Fill(0xFFFFFF, 0);
    return p;
  }
};

// A box whose end the test can see.
template <class Box>
class WatchedBox : public Box {
 public:
  explicit WatchedBox(TMode* owner) : Box(owner) {}
  ~WatchedBox() override {
    if (gone_) *gone_ = true;
  }
  void Watch(bool* gone) { gone_ = gone; }

 private:
  bool* gone_ = nullptr;
};

class DialogsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MessageList.Clear();
    DialogHooks = {};
    owner = new OwnerMode(form->RootMode);
    Frame();
  }
  void TearDown() override {
    MessageList.Clear();
    DialogHooks = {};
    ScreensTest::TearDown();
  }

  void SetLines(const std::vector<std::string>& lines) {
    MessageList.Clear();
    for (const auto& l : lines) MessageList.Add(l);
  }
  // Opens a box as the strategy mode does: create, set the fields, show it over the owner, wait.
  template <class Box>
  Box* Open(int32_t kind, int32_t sub, bool multiPage = false) {
    auto* box = OpenDialog<WatchedBox<Box>>(owner, kind, sub);
    box->Watch(&boxGone);
    if constexpr (std::is_same_v<Box, TConfirmDlgMode>) box->MultiPage = multiPage ? 1 : 0;
    return box;
  }
  void Key(uint16_t vk) {
    platform::Event e;
    e.kind = platform::EventKind::KeyDown;
    e.key = vk;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
    e.kind = platform::EventKind::KeyUp;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
  }
  void ClickOn(const TModeSprite* s) { ClickAt(s->X + s->Image->Width() / 2, s->Y + s->Image->Height() / 2); }
  void ClickAt(int x, int y) {
    Hover(x, y);
    platform::Event e;
    e.kind = platform::EventKind::MouseDown;
    e.x = x;
    e.y = y;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
    e.kind = platform::EventKind::MouseUp;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
  }
  void CapsLock(bool on) { backend->keyToggled[platform::VK_CAPITAL] = on; }
  // With VORTAN_DIALOG_SHOTS naming a folder, the last presented frame goes there as name.png (to
  // look at a box as the player sees it).
  void WriteShotIfAsked(const std::string& name) {
    const char* folder = std::getenv("VORTAN_DIALOG_SHOTS");
    if (!folder) return;
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(backend->frame.data(), backend->frameW, backend->frameH, backend->frameW * 4, png));
    const std::string path = std::string(folder) + "/" + name + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  // The demo pictures were found and the OK button sits inside its panel.
  static void ExpectButtonInsidePanel(const TModeSprite* panel, const TModeSprite* ok) {
    ASSERT_GT(panel->Image->Width(), 0);
    ASSERT_GT(ok->Image->Width(), 0);
    EXPECT_GE(ok->X, panel->X);
    EXPECT_GE(ok->Y, panel->Y);
    EXPECT_LE(ok->X + ok->Image->Width(), panel->X + panel->Image->Width());
    EXPECT_LE(ok->Y + ok->Image->Height(), panel->Y + panel->Image->Height());
  }
  int Clicks() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "SE102")); }

  OwnerMode* owner = nullptr;
  bool boxGone = false;
};

}  // namespace dialogs_test
