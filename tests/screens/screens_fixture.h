#pragma once
// The front-end screens' tests: the main window on the headless backend in a working folder that
// holds the demo archives, a hand-advanced clock, and the sound calls recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/mode.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "screens/front_end.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"

namespace screens_test {

namespace fs = std::filesystem;

inline fs::path DemoGame() { return fs::path(VORTAN_BUILD_DIR) / "game"; }

// 0x00RRGGBB of a picture's pixel.
inline uint32_t PicturePixel(const TABitmap& pic, int x, int y) {
  const uint8_t* p = pic.ScanLine(y) + x * 4;
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// The largest difference of one colour channel.
inline int ColourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// A demo picture as the game loads it.
inline std::unique_ptr<TStgBitmap> DemoPicture(const std::string& name) {
  auto p = std::make_unique<TStgBitmap>();
  p->LoadFromName(name);
  return p;
}

// A mode that stands in for a screen the title opens: it gives its owner Code when told to close.
class StandInMode : public TMode {
 public:
  StandInMode(TMode* owner, std::string name) : TMode(owner) {
    Name = std::move(name);
    State = 0;
  }
  int32_t Code = -1;
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (State == 99) {
      ReturnResult(TModeResult{this, OwnerMode, Code});
      Release();
    }
  }
  void Close(int32_t code) {
    Code = code;
    State = 99;
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(DemoGame() / "Graph.nsr")) << "the demo data is built into " << DemoGame();
    for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) fs::create_symlink(DemoGame() / a, folder.Path() / a);
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    MainFormHooks = {};
    MainFormHooks.WaveDeviceExists = [] { return false; };
    FrontEndScreens = {};
    ScreenSoundCalls.PlaySE = [this](int n) { sounds.push_back("SE" + std::to_string(n)); };
    ScreenSoundCalls.PlayBGM = [this](int n) { sounds.push_back("BGM" + std::to_string(n)); };
    std::fill(std::begin(GameSettings), std::end(GameSettings), 0);
    LoadedSaveSlot = 0;
    form = std::make_unique<TMainForm>();
    form->FormCreate();
    SkipEffects = 0;  // screen effects on: the fades take their time
    form->RootMode->State = 0;  // the root rests: the tests push the screens themselves
  }
  void TearDown() override {
    form.reset();
    MainFormHooks = {};
    FrontEndScreens = {};
    ScreenSoundCalls = {};
    OpenAdvConfigScreen = nullptr;
    SkipEffects = 0;
    LoadedSaveSlot = 0;
  }
  // One frame after ms more milliseconds.
  void Frame(uint32_t ms = 0) {
    clock.Advance(ms);
    static_cast<platform::LoopClient&>(*form).FrameTick();
  }
  // Moves the pointer and lets one frame run its hover test.
  void Hover(int x, int y) {
    form->RouteMouseMove(0, x, y);
    Frame();
  }

  WorkFolder folder;
  platform::HeadlessBackend* backend = nullptr;
  platform::TestClock clock{20000};
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> sounds;
};

// The whole program driven through its idle loop in frames of 16 ms, checked on presented frames.
class ProgramTest : public ScreensTest {
 protected:
  // Steps frames until done() or the frame limit.
  template <class Done>
  bool RunUntil(platform::IdleLoop& loop, Done done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      clock.Advance(16);
      loop.Step();
    }
    return done();
  }
  // The presented frame at (x, y) shows the picture's pixel (px, py).
  void ExpectShownFrom(const std::string& picture, int x, int y, int px, int py, int tolerance = 0) {
    auto p = DemoPicture(picture);
    ASSERT_GT(p->Width(), px) << picture;
    EXPECT_LE(ColourDistance(backend->PixelAt(x, y), PicturePixel(*p, px, py)), tolerance) << picture << " at " << x << "," << y;
  }
  // The presented frame shows the full-screen picture at (x, y).
  void ExpectShown(const std::string& picture, int x, int y, int tolerance = 0) { ExpectShownFrom(picture, x, y, x, y, tolerance); }
};

}  // namespace screens_test
