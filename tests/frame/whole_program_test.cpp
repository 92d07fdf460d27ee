// The real main window on the headless backend through a few hundred frames: title, side
// selection, a strategy game stepped by its posted messages, back to the title, and quit - all by
// scripted mouse input, with pixels of the window checked on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/main_form.h"
#include "frame_fixture.h"
#include "platform/loop.h"
#include "work_folder.h"

namespace {

// A screen with one button per entry; a click runs the entry's action.
class ButtonScreen : public TMode {
 public:
  ButtonScreen(TMode* owner, const std::string& name, TColor background) : TMode(owner) {
    Name = name;
    State = 1;
    auto* ground = NewSprite(AddSolid(this, 800, 600, background), 0, 0, 0, 255, false, true);
    ground->HitTestable = 0;
    ground->FadeAlpha(0, 255, 400);
    if (Compositor) Compositor->AlwaysRedraw = 0;
  }
  TButtonSprite* AddButton(int x, int y, TColor colour, std::function<void()> action) {
    auto* b = new TButtonSprite;
    AddBitmapSprite(b, AddSolid(this, 100, 40, colour), x, y, 10, 255, false, true);
    b->HoverImage = AddSolid(this, 100, 40, 0xFFFFFF);
    b->HoverEffect = 1;
    b->OnClick = [action](TModeSprite*) { action(); };
    return b;
  }
  void Update(TObject* Sender, int LagCount) override {
    if (State == 99) {
      Release();
      return;
    }
    TMode::Update(Sender, LagCount);
  }
  void Close(int result) {
    if (result >= 0) ReturnResult({this, OwnerMode, result});
    State = 99;
  }
};

TEST(WholeProgram, TitleSideSelectionStrategyAndQuitByMouse) {
  WorkFolder folder;
  std::filesystem::create_directory("Save");
  std::fill(std::begin(GameSettings), std::end(GameSettings), 0);
  GameSettings[6] = 1;  // screen effects on: the fades run on the clock
  SaveConfig();
  auto& backend = platform::InstallHeadless();
  backend.OpenWindow("test", 800, 600);
  platform::ClearPostedMessages();
  platform::TestClock clock(100000);

  std::vector<std::string> events;
  int titles = 0;
  MainFormHooks = {};
  MainFormHooks.WaveDeviceExists = [] { return false; };
  MainFormHooks.CreateTitleMode = [&](TMode* root) {
    ++titles;
    events.push_back("title");
    auto* t = new ButtonScreen(root, "Title", 0x800000);
    t->AddButton(350, 200, 0x00FF00, [t] { t->Close(rrNewGame); });
    t->AddButton(350, 300, 0x0000FF, [t] { t->Close(rrQuit); });
    return t;
  };
  MainFormHooks.CreateSideSelectMode = [&](TMode* root) {
    events.push_back("sides");
    auto* s = new ButtonScreen(root, "SelHead", 0x008000);
    for (int i = 0; i < 3; ++i) {
      s->AddButton(100 + 200 * i, 250, 0x00FFFF, [s, i] {
        MainForm->HeadChoice = i + 1;
        s->Close(-1);
      });
    }
    return s;
  };
  MainFormHooks.CreateSlgMode = [&](TMode* root) {
    events.push_back("strategy");
    auto* m = new LogMode(root, nullptr, "SlgMode");
    m->NewSprite(AddSolid(m, 800, 600, 0x404040), 0, 0, 0, 255, false, true);
    platform::PostMessage(WM_SLGPHASE);
    return AsSlg(m);
  };
  int steps = 0;
  MainFormHooks.PhaseDriver = [&](TSLGMode* slg) {
    auto* m = static_cast<LogMode*>(FromSlg(slg));
    // A chain of posted steps runs without a frame between them.
    events.push_back("phase " + std::to_string(++steps));
    if (steps < 3) platform::PostMessage(WM_SLGPHASE);
    if (steps == 3) {
      auto* end = new TButtonSprite;
      m->AddBitmapSprite(end, AddSolid(m, 60, 60, 0xFF00FF), 700, 500, 5, 255, false, true);
      end->OnClick = [m](TModeSprite*) {
        m->ReturnResult({m, m->OwnerMode, mrStrategyEnded});
        m->Release();
      };
    }
  };

  {
    TMainForm form;
    platform::IdleLoop loop(form);
    form.FormCreate();
    ASSERT_EQ(SkipEffects, 0);
    // Frame number -> input fed before that frame.
    std::map<int, std::function<void()>> script;
    auto click = [&](int frame, int x, int y) {
      script[frame] = [&backend, x, y] { backend.MouseMove(x, y); };
      script[frame + 2] = [&backend, x, y] { backend.MouseDown(x, y); };
      script[frame + 3] = [&backend, x, y] { backend.MouseUp(x, y); };
    };
    click(40, 360, 210);   // title: new game
    click(80, 320, 260);   // side 2
    click(140, 720, 520);  // the strategy game ends
    click(200, 360, 310);  // title: quit
    uint32_t midFade = 0, titleButton = 0, hovered = 0, strategy = 0;
    int frames = 0;
    while (frames < 400 && loop.Step()) {
      ++frames;
      clock.Advance(16);
      if (auto it = script.find(frames); it != script.end()) it->second();
      if (frames == 10) midFade = backend.PixelAt(10, 10);  // ~160 ms into a 400 ms fade
      if (frames == 35) titleButton = backend.PixelAt(400, 230);
      if (frames == 42) hovered = backend.PixelAt(400, 230);
      if (frames == 130) strategy = backend.PixelAt(10, 10);
    }
    EXPECT_LT(frames, 400) << "the program did not quit";
    EXPECT_TRUE(form.CloseRequested());
    EXPECT_EQ(form.HeadChoice, 2);
    EXPECT_EQ(form.SlgMode, nullptr);
    const uint32_t blue = midFade & 0xFF;
    EXPECT_GT(blue, 0x20u);
    EXPECT_LT(blue, 0x70u);
    EXPECT_EQ(titleButton, 0x00FF00u);
    EXPECT_EQ(hovered, 0xFFFFFFu);  // the hover picture
    EXPECT_EQ(strategy, 0x404040u);
    form.FormDestroy();
  }
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"title", "sides", "strategy", "phase 1", "phase 2", "phase 3", "title"}));
  EXPECT_TRUE(std::filesystem::exists("Save/config.sav"));
  MainFormHooks = {};
  SkipEffects = 0;
}

}  // namespace
