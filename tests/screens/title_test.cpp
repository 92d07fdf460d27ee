// The title screen: the logo timeline, Escape, the second showing, the menu buttons and the
// results the title waits for.
#include "screens/title_mode.h"

#include <gmock/gmock.h>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "screens_fixture.h"
#include "story/adv.h"

namespace screens_test {
namespace {

using ::testing::ElementsAre;

class TitleTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    FrontEndScreens.CreateOpening = [this](TMode* owner) -> TMode* {
      openingFiles = ScriptFileName + "|" + SerifFileName + "|" + StartLabel;
      opening = new StandInMode(owner, "Opening");
      return opening;
    };
  }
  TTitleMode* Open() { return new TTitleMode(form->RootMode); }
  // A title whose menu is up and idle (a later showing: no logos, no opening).
  TTitleMode* MenuUp() {
    form->TitleShown = 1;
    TTitleMode* t = Open();
    for (int i = 0; i < 40 && t->State != 2; ++i) Frame(50);
    EXPECT_EQ(t->State, 2);
    sounds.clear();
    return t;
  }
  StandInMode* opening = nullptr;
  std::string openingFiles;
};

struct Span {
  int state;
  uint32_t from, to;  // clock ticks of the first and the last frame in that state
};

TEST_F(TitleTest, FirstShowingRunsTheLogoTimelineThenTheOpeningThenTheMenu) {
  StartLabel = "untouched";
  TTitleMode* t = Open();
  EXPECT_EQ(t->Name, "TitleMode");
  EXPECT_EQ(t->State, 1);
  EXPECT_EQ(form->Compositor->AlwaysRedraw, 0);
  Frame();
  // Built with nothing presented; the pointer sits on the new-game button (client 677, 365: the
  // window's caption and border come off the window point).
  EXPECT_EQ(form->Compositor->Enabled, 0);
  const uint32_t built = clock.Now();
  EXPECT_EQ(backend->pointerX, 600 + 80 - platform::FrameBorder);
  EXPECT_EQ(backend->pointerY, 354 + 36 - platform::CaptionHeight - platform::FrameBorder);
  for (TButtonSprite* b : t->Buttons) {
    EXPECT_EQ(b->Alpha, 0);
    EXPECT_TRUE(b->Visible && b->HitTestable);
    EXPECT_FALSE(b->OnClick);
  }
  std::vector<Span> spans;
  std::vector<std::vector<uint32_t>> blends;  // tick of every blend step, per cross-fade
  int lastBlend = 0;
  for (int i = 0; i < 1000 && t->State != -1; ++i) {
    Frame(10);
    if (spans.empty() || spans.back().state != t->State) spans.push_back({t->State, clock.Now(), clock.Now()});
    spans.back().to = clock.Now();
    // A blend step raises the weight by 4; the first step of a cross-fade leaves it at 4.
    if (t->BlendAlpha == lastBlend + 4) {
      if (t->BlendAlpha == 4) blends.emplace_back();
      blends.back().push_back(clock.Now());
    }
    lastBlend = t->BlendAlpha;
  }
  std::vector<int> sequence;
  for (const Span& s : spans) sequence.push_back(s.state);
  EXPECT_THAT(sequence, ElementsAre(3, 11, 12, 13, 3, 11, 12, 20, -1));
  ASSERT_EQ(spans.size(), 9u);
  // The logo fades in for 1000 ms after the build; each picture then stays more than 500 ms.
  EXPECT_GT(spans[1].from - built, 1000u);
  EXPECT_GT(spans[2].from - spans[1].from, 500u);
  EXPECT_GT(spans[6].from - spans[5].from, 500u);
  // The second picture needs no fade: state 3 passes at once.
  EXPECT_EQ(spans[4].from, spans[4].to);
  // 26 blend steps per cross-fade (weights 0 to 100), each more than 50 ms after the last.
  ASSERT_EQ(blends.size(), 2u);
  for (const auto& steps : blends) {
    EXPECT_EQ(steps.size(), 26u);
    for (size_t k = 1; k < steps.size(); ++k) EXPECT_GT(steps[k] - steps[k - 1], 50u);
  }
  EXPECT_EQ(t->LogoStep, 2);
  // The opening runs with the opening script and its dialogue table; the start label is left.
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(form->CurrentMode, opening);
  EXPECT_EQ(openingFiles, "opening.txt|kvb\x83\x49\x81\x5B\x83\x76\x83\x6A\x83\x93\x83\x4F.txt|untouched");
  // The title picture waits under it.
  auto title = DemoPicture("title.jpg");
  EXPECT_EQ(PicturePixel(*t->LogoSprite->Image, 300, 120), PicturePixel(*title, 300, 120));
  for (int i = 0; i < 5; ++i) Frame(10);
  EXPECT_EQ(t->State, -1);
  EXPECT_TRUE(sounds.empty());
  opening->Close(dkStory);
  Frame(10);
  EXPECT_EQ(form->CurrentMode, t);
  Frame(10);
  EXPECT_EQ(t->State, 4);
  Frame(10);  // the menu: music, effects stopped, the buttons fade in and act
  EXPECT_EQ(form->TitleShown, 1);
  EXPECT_EQ(t->State, 3);
  for (TButtonSprite* b : t->Buttons) {
    EXPECT_TRUE(b->Fading);
    EXPECT_TRUE(b->OnClick);
  }
  Frame(10);
  EXPECT_EQ(t->State, 2);
  EXPECT_THAT(sounds, ElementsAre("BGM1", "SE0", "BGM1"));
  for (int i = 0; i < 6; ++i) Frame(100);
  for (TButtonSprite* b : t->Buttons) EXPECT_EQ(b->Alpha, 255);
}

TEST_F(TitleTest, EveryBlendStepMovesTheLogoFurtherTowardTheNextPicture) {
  TTitleMode* t = Open();
  for (int i = 0; i < 400 && t->State != 11; ++i) Frame(10);
  ASSERT_EQ(t->State, 11);
  t->LogoSprite->Image->Fill(0x000000);
  t->WorkImage->Fill(0xFFFFFF);
  std::vector<int> levels;
  while (t->State == 11 || t->State == 12) {
    Frame(10);
    const int v = static_cast<int>(PicturePixel(*t->LogoSprite->Image, 400, 300) & 255);
    if (levels.empty() || levels.back() != v) levels.push_back(v);
  }
  // Weight 0 changes nothing, then every step brightens; the last ends within a few levels of white.
  ASSERT_GE(levels.size(), 20u);
  EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
  EXPECT_GE(levels.back(), 248);
  EXPECT_EQ(t->State, 13);
}

// A test name from a case's words.
std::string CaseName(std::string n) {
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

struct EscCase {
  int state;
  int after;
};

class TitleEscape : public TitleTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(TitleEscape, SkipsOnlyFromTheWaits) {
  const EscCase& c = GetParam();
  TTitleMode* t = Open();
  Frame();  // built
  t->LogoSprite->Image->Fill(0x123456);
  t->State = c.state;
  uint16_t key = platform::VK_ESCAPE;
  form->RouteKeyDown(key, 0);
  EXPECT_EQ(t->State, c.after) << "state " << c.state;
  auto title = DemoPicture("title.jpg");
  const bool skipped = c.after == 4;
  EXPECT_EQ(PicturePixel(*t->LogoSprite->Image, 300, 120) == PicturePixel(*title, 300, 120), skipped) << "state " << c.state;
  uint16_t other = 'A';
  t->State = c.state;
  form->RouteKeyDown(other, 0);
  EXPECT_EQ(t->State, c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, TitleEscape,
                         ::testing::Values(EscCase{11, 4}, EscCase{3, 4}, EscCase{12, 12}, EscCase{13, 13}, EscCase{20, 20}, EscCase{2, 2},
                                           EscCase{-1, -1}),
                         [](const ::testing::TestParamInfo<EscCase>& i) { return i.param.state < 0 ? std::string("child_running") : "state_" + std::to_string(i.param.state); });

TEST_F(TitleTest, EscapeDuringTheFirstWaitGoesStraightToTheMenuWithoutTheOpening) {
  TTitleMode* t = Open();
  for (int i = 0; i < 400 && t->State != 11; ++i) Frame(10);
  uint16_t key = platform::VK_ESCAPE;
  form->RouteKeyDown(key, 0);
  for (int i = 0; i < 10; ++i) Frame(50);
  EXPECT_EQ(t->State, 2);
  EXPECT_EQ(opening, nullptr);
  EXPECT_EQ(form->TitleShown, 1);
}

TEST_F(TitleTest, LaterShowingsSkipTheLogosAndTheOpening) {
  form->TitleShown = 1;
  TTitleMode* t = Open();
  Frame();
  Frame(10);  // state 13: the title picture at once
  EXPECT_EQ(t->State, 4);
  auto title = DemoPicture("title.jpg");
  EXPECT_EQ(PicturePixel(*t->LogoSprite->Image, 300, 120), PicturePixel(*title, 300, 120));
  Frame(10);  // the menu fades in while the picture's own fade (started at the build) still runs
  EXPECT_EQ(t->State, 3);
  EXPECT_TRUE(t->LogoSprite->Fading);
  for (int i = 0; i < 8; ++i) Frame(100);
  EXPECT_EQ(t->State, 3);
  for (int i = 0; i < 4; ++i) Frame(100);
  EXPECT_EQ(t->State, 2);
  EXPECT_EQ(opening, nullptr);
  EXPECT_THAT(sounds, ElementsAre("BGM1", "SE0", "BGM1"));
}

TEST_F(TitleTest, AnOpeningThatCannotStartCountsAsEnded) {
  struct BrokenMode : TMode {
    explicit BrokenMode(TMode* owner) : TMode(owner) { throw std::runtime_error("no such script"); }
  };
  FrontEndScreens.CreateOpening = [](TMode* owner) -> TMode* { return new BrokenMode(owner); };
  DebugCapture log;
  TTitleMode* t = Open();
  Frame();
  t->LogoStep = 2;
  t->State = 20;
  Frame(10);
  EXPECT_EQ(t->State, 4);
  EXPECT_EQ(form->CurrentMode, t);
  EXPECT_TRUE(log.Contains("The opening cannot start: no such script"));
  Frame(10);
  Frame(10);
  EXPECT_EQ(t->State, 3);
}

TEST_F(TitleTest, TheRealOpeningWithoutItsScriptEndsAndTheMenuFollows) {
  FrontEndScreens.CreateOpening = nullptr;
  // The text archive gone after the start (reading the script raises), then missing from the start
  // (the script is not found).
  for (bool atStart : {false, true}) {
    fs::remove(folder.Path() / "Text.nsr");
    if (atStart) {
      form.reset();
      form = std::make_unique<TMainForm>();
      form->FormCreate();
      SkipEffects = 0;
      form->RootMode->State = 0;
    }
    TTitleMode* t = Open();
    Frame();
    t->LogoStep = 2;
    t->State = 20;
    for (int i = 0; i < 20 && t->State != 2; ++i) Frame(100);
    EXPECT_EQ(form->CurrentMode, t) << atStart;
    EXPECT_EQ(t->State, 2) << atStart;
    for (TMode* m : form->LiveModes()) EXPECT_EQ(dynamic_cast<TAdvMode*>(m), nullptr) << atStart;
    t->State = 99;
    Frame();
  }
}

// ---- The buttons and the results ----------------------------------------------------------------

TEST_F(TitleTest, ScreensNotBuiltYetLeaveTheirButtonsDisabled) {
  FrontEndScreens.CreateGalleryScreen = [](TMode* owner) -> TMode* { return new StandInMode(owner, "Gallery"); };
  TTitleMode* t = MenuUp();
  const bool enabled[5] = {true, false, true, false, true};
  for (int k = 0; k < 5; ++k) {
    TButtonSprite* b = t->Buttons[k];
    EXPECT_EQ(b->Enabled, enabled[k]) << "button " << k + 1;
    if (!enabled[k]) {
      EXPECT_EQ(b->Image, b->DisabledImage) << "button " << k + 1;
    }
  }
  t->Buttons[1]->Click();
  t->Buttons[3]->Click();
  Frame();
  EXPECT_EQ(t->State, 2);
  EXPECT_TRUE(sounds.empty());
  t->Buttons[2]->Click();
  EXPECT_EQ(form->CurrentMode->Name, "Gallery");
  EXPECT_EQ(form->CurrentMode->DrawBelow, 1);
  EXPECT_EQ(t->State, -1);
  EXPECT_THAT(sounds, ElementsAre("SE102"));
}

struct ButtonCase {
  const char* name;
  int id;
  int rootResult;
  const char* sounds;
};

class TitleButtons : public TitleTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TitleButtons, NewGameAndExitCloseTheTitleWithTheRootsResult) {
  const ButtonCase& c = GetParam();
  TTitleMode* t = MenuUp();
  LoadedSaveSlot = 3;
  t->Buttons[c.id - 1]->Click();
  EXPECT_EQ(t->State, 99);
  EXPECT_EQ(form->RootMode->Result, c.rootResult);
  EXPECT_EQ(LoadedSaveSlot, 0);
  Frame();
  EXPECT_EQ(form->CurrentMode, form->RootMode);
  std::string heard;
  for (const std::string& s : sounds) heard += s + " ";
  EXPECT_EQ(heard, c.sounds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TitleButtons,
                         ::testing::Values(ButtonCase{"new game", 1, rrNewGame, "SE102 BGM0 "}, ButtonCase{"exit", 5, rrQuit, "BGM0 "}),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return CaseName(i.param.name); });

struct ResultCase {
  const char* name;
  int32_t result;
  int32_t slot;
  int state;       // the title's state after it has seen the result
  int rootResult;  // -1: the root was not told anything
  const char* sounds;
};

class TitleResults : public TitleTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(TitleResults, WhatAChildScreenHandsBack) {
  const ResultCase& c = GetParam();
  StandInMode* load = nullptr;
  FrontEndScreens.CreateLoadScreen = [&](TMode* owner) -> TMode* { return load = new StandInMode(owner, "SaveLoad"); };
  TTitleMode* t = MenuUp();
  form->RootMode->Result = -1;
  t->Buttons[1]->Click();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(t->State, -1);
  sounds.clear();
  LoadedSaveSlot = c.slot;
  load->Close(c.result);
  Frame();
  EXPECT_EQ(form->CurrentMode, t);
  Frame();
  EXPECT_EQ(t->State, c.state) << c.name;
  EXPECT_EQ(form->RootMode->Result, c.rootResult) << c.name;
  std::string heard;
  for (const std::string& s : sounds) heard += s + " ";
  EXPECT_EQ(heard, c.sounds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TitleResults,
                         ::testing::Values(ResultCase{"closed", mrClosed, 0, 2, -1, "BGM1 "},
                                           ResultCase{"save picked", 20, 2, 99, rrLoadGame, ""},
                                           ResultCase{"loaded nothing", 20, 0, 2, -1, ""},
                                           ResultCase{"story ended", dkStory, 0, 4, -1, ""},
                                           ResultCase{"other value", 7, 0, -1, -1, ""}),
                         [](const ::testing::TestParamInfo<ResultCase>& i) { return CaseName(i.param.name); });

}  // namespace
}  // namespace screens_test
