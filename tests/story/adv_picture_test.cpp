// The picture and screen-effect commands: background numbers and seen-marking, durations with screen
// effects on and off, exact final pictures, the shake and the flash (and Esc during them), the
// visibility check, slot and name checks, read-skip.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frame/gallery_lists.h"
#include "frame/image_list.h"
#include "frame/picture_source.h"
#include "platform/events.h"
#include "story/adv_picture.h"
#include "tests/story/adv_fixture.h"

namespace fs = std::filesystem;

namespace {

// Over 27 hours in milliseconds, so it does not run out during a test. Holding() compares the same
// digits as text; change both together.
constexpr const char* Hold = "WAIT 99999999";  // keeps the scene alive after the command under test

// Compares the three colour bytes of each pixel and ignores the fourth. Going through ScanLine row
// by row keeps the result free of how the rows lie in memory.
bool SamePixels(const TABitmap& a, const TABitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || !a.IsValid()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    const uint8_t *p = a.ScanLine(y), *q = b.ScanLine(y);
    for (int x = 0; x < a.Width(); ++x, p += 4, q += 4)
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
  }
  return true;
}

// JPEG is lossy, so the tests compare with the file as decoded and not with the colours it was
// written from.
TABitmap Reference(const std::string& name) {
  auto pic = NewPicture();
  LoadPictureByName(*pic, name);
  return *pic;
}

class PictureCmdTest : public AdvTest {
 protected:
  void SetUp() override {
    AdvTest::SetUp();
    // config.sav and the screenshots go into this folder.
    fs::create_directories("Save");
    WritePicture("pic00001.jpg", 800, 600, 200, 0, 0);
    WritePicture("pic00002.jpg", 800, 600, 0, 200, 0);
    WritePicture("pic00003.jpg", 800, 600, 0, 0, 200);
    // Two different things have similar names: this photograph is what CROSSFADEBG 1 shows, while
    // rule01.bmp below is the greyscale rule for DRAWTRANSBG.
    WritePicture("rule001.jpg", 800, 600, 200, 200, 0);
    WritePicture("std01001.jpg", 64, 96, 90, 40, 10);
    WritePicture("std01001_m.JPG", 64, 96, 0, 0, 0);
    WriteRule("rule01.bmp", 800, 600);
    // Smaller than the 800x600 screen on purpose, for the test of refused rules.
    WriteRule("small.bmp", 400, 300);
    std::memset(CgSeenFlags, 0, sizeof CgSeenFlags);
    TStringList cg;
    // Ten picture numbers and a title per row. Pictures 1 and 2 sit in row 0, cells 0 and 1, and
    // picture 12 in row 3, cell 8. The rows between hold a word and nothing but -1, which must
    // match no background.
    for (const char* l : {"#CGLIST", "00001,00002,-1,-1,-1,-1,-1,-1,-1,-1,one", "abc,-1,-1,-1,-1,-1,-1,-1,-1,-1,two",
                          "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,three", "-1,-1,-1,-1,-1,-1,-1,-1,00012,-1,four", "#END"})
      cg.Add(l);
    LoadGalleryListsFromLines(cg);
  }
  void TearDown() override {
    ClearGalleryLists();
    // A global that outlives the test; left set, it would shorten the effects in the tests that
    // follow.
    SkipEffects = 0;
    AdvTest::TearDown();
  }
  // Writes a grey ramp from 0 at the left edge to 255 at the right, the same in each row. For w =
  // 800, x = 400 gives 400 * 255 / 799 = 127. The width must be at least 2, since w - 1 is the
  // divisor.
  static void WriteRule(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t g = static_cast<uint8_t>(x * 255 / (w - 1));
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = g;
        p[3] = 0;
      }
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(platform::EncodeBmp(px.data(), w, h, w * 4, bmp, true));
    WorkFolder::Write(fs::path("graph") / name, bmp);
  }

  // Starts the scene and runs frames until the story mode steps its script.
  void Scene(std::vector<std::string> lines) {
    // Without the added wait the script would run out and the scene could end before the test has
    // looked at it.
    lines.push_back(Hold);
    Start(lines);
    ASSERT_GE(FramesUntil([&] { return adv->State == 2; }), 0);
  }
  // Runs until the named command has run and finished; its time from start to finish in ms, or -1.
  int Duration(const char* name, int limit = 1000) {
    // Waits for the start first, so that a command not reached yet is not taken for a finished
    // one.
    if (FramesUntil([&] { return Running(name); }, limit) < 0) return -1;
    uint32_t start = platform::TickCount();
    if (FramesUntil([&] { return !Running(name); }, limit) < 0) return -1;
    // The unsigned difference stays right even if the tick counter wraps between the two readings.
    return static_cast<int>(platform::TickCount() - start);
  }
  // Starts the scene, runs every line but the last to its end, and times the last one (word).
  int LastLineDuration(const std::vector<std::string>& script, const char* word) {
    Scene(script);
    // Each earlier line must be seen running and then finished before the next is looked for,
    // because the timed command may have the same word as the one before it.
    for (size_t i = 0; i + 1 < script.size(); ++i) {
      // A line without a space gives the whole line, as find returns npos.
      std::string w = script[i].substr(0, script[i].find(' '));
      FramesUntil([&] { return Running(w.c_str()); }, 50);
      FramesUntil([&] { return !Running(w.c_str()); });
    }
    return Duration(word, 2000);
  }
  // Checks the argument too, since a script under test may contain shorter WAIT lines of its own.
  bool Holding() const { return Running("WAIT") && Op("WAIT")->LineCopy.Field(1) == "99999999"; }
  void UntilHold() { ASSERT_GE(FramesUntil([&] { return Holding(); }), 0); }
  TModeSprite* Sprite(int slot) const { return adv->SceneSprites[slot]; }
};

// ---- background numbers and seen-marking ------------------------------------------------------

TEST_F(PictureCmdTest, BackgroundNumberAndSeenMarking) {
  // Numbers 1 to 36 also go to element 1009; 37 and 0 set only the scene's background, and -1 or a
  // word sets nothing. "#5" reads variable 5, which is 0 here, and so behaves like "0".
  struct Case {
    const char* arg;
    int32_t bg;       // SceneState.Bg after the command (-7: unchanged)
    int32_t lastBg;   // element 1009 after the command (-7: unchanged)
    int row, cell;    // the seen-flag expected set, -1 none
  } cases[] = {
      {"12", 12, 12, 3, 8}, {"1", 1, 1, 0, 0}, {"2", 2, 2, 0, 1}, {"36", 36, 36, -1, -1}, {"37", 37, -7, -1, -1},
      {"0", 0, -7, -1, -1}, {"-1", -7, -7, -1, -1}, {"word", -7, -7, -1, -1}, {"#5", 0, -7, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    Scene({std::string("DRAWBG ") + c.arg});
    // Planted after the scene has started and before the command runs: a -7 found afterwards
    // proves that the command did not write.
    SceneState.Bg = -7;
    ScriptVars[1009] = -7;
    std::memset(CgSeenFlags, 0, sizeof CgSeenFlags);
    // Removed so that a file found later can only come from this row's command.
    fs::remove("Save/config.sav");
    UntilHold();
    EXPECT_EQ(SceneState.Bg, c.bg);
    EXPECT_EQ(ScriptVars[1009], c.lastBg);
    // Counts the set flags of the whole table, so a mark in a wrong cell is noticed too.
    int set = 0;
    for (auto& row : CgSeenFlags)
      for (int32_t f : row) set += f != 0;
    if (c.row >= 0) {
      // The flag holds the picture number itself, 12 for picture 12, and not just 1.
      EXPECT_EQ(CgSeenFlags[c.row][c.cell], c.bg);
      EXPECT_EQ(set, 1);
      EXPECT_TRUE(fs::exists("Save/config.sav"));  // written at the match
    } else {
      EXPECT_EQ(set, 0);
      EXPECT_FALSE(fs::exists("Save/config.sav"));
    }
    // Each row gets a new form. The owner was built on the old form's RootMode, so it has to be
    // made again after the form.
    form.reset();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
}

TEST(AdvPictureNames, BackgroundAndStandingNames) {
  EXPECT_EQ(AdvBackgroundName(1), "pic00001.jpg");
  EXPECT_EQ(AdvBackgroundName(123456), "pic123456.jpg");
  // Standing names take digits only and keep the last five, so 1234567 becomes 34567. Background
  // numbers are padded to five digits as well, but a longer one stays whole.
  const std::pair<const char*, const char*> std[] = {
      {"7", "std00007.jpg"}, {"1001", "std01001.jpg"}, {"12345", "std12345.jpg"}, {"1234567", "std34567.jpg"},
      {"", nullptr}, {"12a", nullptr}, {"-1", nullptr}, {"..", nullptr}, {"1/2", nullptr}};
  for (const auto& [digits, name] : std) {
    auto got = AdvStandingName(digits);
    if (name) {
      ASSERT_TRUE(got.has_value()) << digits;
      EXPECT_EQ(*got, name);
    } else {
      EXPECT_FALSE(got.has_value()) << digits;
    }
  }
}

// ---- durations and final states --------------------------------------------------------------

struct Snapshot {
  TSceneState scene;
  bool bgVisible;
  int bgAlpha;
  std::vector<uint8_t> bgPixels;
  struct {
    bool visible;
    int alpha, x, y;
  } std[3];
  bool frameVisible;
  int frameAlpha;
};

TEST_F(PictureCmdTest, DurationsWithEffectsOnAndTheSameEndWithEffectsOff) {
  // With effects off most commands must end within 100 ms. CROSSFADEBG, SCREENSHAKE and
  // SCREENFLASH have higher limits, as they may still take time then.
  struct Case {
    std::vector<std::string> script;
    const char* word;
    int onMs;    // at least this long with effects on (and within a few frames of it)
    int offMax;  // at most this long with effects off
  } cases[] = {
      {{"DRAWFADEBG 1 0 255 0"}, "DRAWFADEBG", 500, 100},
      {{"DRAWFADEBG 1 0 255 0", "DRAWFADEBG 2 0 255 1"}, "DRAWFADEBG", 500, 100},
      {{"DRAWFADEBG 1 0 255 0", "DRAWTRANSBG 2 rule01"}, "DRAWTRANSBG", 1000, 100},
      {{"DRAWFADEBG 1 0 255 0", "DRAWTRANSBG 2 rule01 300"}, "DRAWTRANSBG", 300, 100},
      {{"DRAWFADESTD 1 1001 10 20 0 255", "FADE 1 255 0"}, "FADE", 3000, 100},
      {{"DRAWFADESTD 1 1001 10 20 0 255", "FADE 1 255 0 2 255 0"}, "FADE", 3000, 100},
      {{"MOVESPR 2 100 50"}, "MOVESPR", 300, 100},
      {{"MOVESPR 2 100 50 1000"}, "MOVESPR", 1000, 100},
      {{"DRAWFADESTD 1 1001 10 20 0 255"}, "DRAWFADESTD", 300, 100},
      {{"DRAWFADESTD 1 1001 10 20 0 255", "FADEERASESTDALL"}, "FADEERASESTDALL", 300, 100},
      {{"DRAWFADEBG 1 0 255 0", "CROSSFADEBG 1"}, "CROSSFADEBG", 3000, 1100},
      {{"HIDEFRAME"}, "HIDEFRAME", 1000, 100},
      {{"SCREENSHAKE 500"}, "SCREENSHAKE", 500, 600},
      {{"SCREENFLASH $FFFFFF 300"}, "SCREENFLASH", 300, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.back());
    Snapshot end[2];
    // Pass 0 runs with effects and pass 1 without; both must end in the same state.
    for (int off = 0; off < 2; ++off) {
      SkipEffects = static_cast<uint8_t>(off);
      // The scenes are compared with memcmp as raw bytes, so both passes have to start from the
      // same zeroed block.
      std::memset(&SceneState, 0, sizeof SceneState);
      const int ms = LastLineDuration(c.script, c.word);
      if (off == 0) {
        EXPECT_GE(ms, c.onMs);
        // 150 ms is about nine frames of 16 ms, room for the frames in which a command starts and
        // ends.
        EXPECT_LE(ms, c.onMs + 150);
      } else {
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, c.offMax);
      }
      UntilHold();
      // Two more frames after the last command, so that the snapshot shows the settled state and
      // not the frame of the change.
      Frame(2);
      Snapshot& s = end[off];
      s.scene = SceneState;
      TModeSprite* bg = Sprite(AdvSlotBg);
      s.bgVisible = bg->Visible;
      s.bgAlpha = bg->Alpha;
      // Takes the picture's whole memory, stride times height, since the sprite goes away with the
      // form below.
      s.bgPixels.assign(bg->Image->Bits(), bg->Image->Bits() + bg->Image->StrideBytes() * bg->Image->Height());
      for (int i = 0; i < 3; ++i) {
        TModeSprite* t = Sprite(AdvSlotStd1 + i);
        s.std[i] = {t->Visible != 0, t->Alpha, t->X, t->Y};
      }
      s.frameVisible = adv->FrameSprite()->Visible;
      s.frameAlpha = adv->FrameSprite()->Alpha;
      // Whatever the command did to the compositor, it must be back at rest: no offset, nothing
      // hidden, a black back colour.
      EXPECT_EQ(form->Compositor->OffsetX, 0);
      EXPECT_EQ(form->Compositor->OffsetY, 0);
      EXPECT_EQ(form->Compositor->Hidden, 0);
      EXPECT_EQ(form->Compositor->BackColour, 0u);
      form.reset();
      form = std::make_unique<TModeForm>();
      form->ResetInput();
      owner = new TTestOwner(form->RootMode);
    }
    EXPECT_EQ(std::memcmp(&end[0].scene, &end[1].scene, sizeof(TSceneState)), 0);
    EXPECT_EQ(end[0].bgVisible, end[1].bgVisible);
    EXPECT_EQ(end[0].bgAlpha, end[1].bgAlpha);
    EXPECT_TRUE(end[0].bgPixels == end[1].bgPixels);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(end[0].std[i].visible, end[1].std[i].visible) << i;
      EXPECT_EQ(end[0].std[i].alpha, end[1].std[i].alpha) << i;
      EXPECT_EQ(end[0].std[i].x, end[1].std[i].x) << i;
      EXPECT_EQ(end[0].std[i].y, end[1].std[i].y) << i;
    }
    EXPECT_EQ(end[0].frameVisible, end[1].frameVisible);
    EXPECT_EQ(end[0].frameAlpha, end[1].frameAlpha);
  }
}

TEST_F(PictureCmdTest, TransitionsEndOnTheExactTargetPicture) {
  const TABitmap red = Reference("pic00001.jpg"), green = Reference("pic00002.jpg"), blue = Reference("pic00003.jpg");
  // The path is relative to the picture folder, so it leads out of it into Save, where DRAWFADESS
  // finds its screenshots.
  WritePicture("../Save/SSSshot1.jpg", 800, 600, 0, 100, 100);
  TABitmap shot;
  ASSERT_TRUE(shot.LoadFromFile("Save/SSSshot1.jpg"));
  // DRAWFADEBG and DRAWFADESS each run with both 0 and 1 as last argument; either way the final
  // picture must match the file exactly.
  Scene({"DRAWFADEBG 1 0 255 0", "DRAWFADEBG 2 0 255 1", "DRAWTRANSBG 3 rule01 200", "DRAWFADESS shot1 0 255 1",
         "DRAWFADEBG 2 0 255 1", "DRAWFADESS shot1 0 255 0"});
  TModeSprite* bg = Sprite(AdvSlotBg);
  struct Step {
    const char* word;
    const TABitmap* target;
  } steps[] = {{"DRAWFADEBG", &red}, {"DRAWFADEBG", &green}, {"DRAWTRANSBG", &blue},
               {"DRAWFADESS", &shot}, {"DRAWFADEBG", &green}, {"DRAWFADESS", &shot}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    // Waits for the steps in script order, so each comparison sees the picture of its own step
    // before the next one replaces it.
    ASSERT_GE(Duration(s.word), 0);
    EXPECT_TRUE(SamePixels(*bg->Image, *s.target));
  }
  UntilHold();
  EXPECT_EQ(bg->Alpha, 255);
  EXPECT_TRUE(bg->Visible);
  EXPECT_EQ(SceneState.Bg, 0);  // "shot1" is no number
}

TEST_F(PictureCmdTest, CrossFadeOfTheRulePhotographHoldsThenHidesTheBackground) {
  Scene({"DRAWFADEBG 1 0 255 0", "CROSSFADEBG 1"});
  TModeSprite* bg = Sprite(AdvSlotBg);
  // The photograph is in the background's sprite while the command is in state 1, so it has to be
  // compared before the command ends and hides it.
  ASSERT_GE(FramesUntil([&] { return Running("CROSSFADEBG") && Op("CROSSFADEBG")->State == 1; }), 0);
  EXPECT_TRUE(SamePixels(*bg->Image, Reference("rule001.jpg")));
  ASSERT_GE(FramesUntil([&] { return !Running("CROSSFADEBG"); }), 0);
  EXPECT_FALSE(bg->Visible);
  EXPECT_EQ(bg->Alpha, 0);
}

TEST_F(PictureCmdTest, ANegativeTimeCountsAsZero) {
  // Read as unsigned, -1 ms would hold the script for 49 days.
  struct Case {
    std::vector<std::string> script;
    const char* word;
  } cases[] = {
      {{"MOVESPR 1 10 20 -1"}, "MOVESPR"},
      {{"DRAWFADEBG 1 0 255 0", "DRAWTRANSBG 2 rule01 -1"}, "DRAWTRANSBG"},
      {{"DRAWFADEBG 1 0 255 0", "DRAWTRANSBG 2 rule01 -2147483648"}, "DRAWTRANSBG"},
      {{"WAIT -5"}, "WAIT"},
      {{"SCREENSHAKE -1"}, "SCREENSHAKE"},
      {{"SCREENFLASH $FFFFFF -1"}, "SCREENFLASH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.back());
    const int ms = LastLineDuration(c.script, c.word);
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 100);
    UntilHold();
    // No time does not mean no effect: the sprite still lands on its target and the position is
    // stored.
    if (std::string(c.word) == "MOVESPR") {
      EXPECT_EQ(Sprite(AdvSlotStd1)->X, 10);
      EXPECT_EQ(Sprite(AdvSlotStd1)->Y, 20);
      EXPECT_EQ(SceneState.StdPos[0].X, 10);
    }
    // The transition must still end on picture 2, not stop at picture 1.
    if (std::string(c.word) == "DRAWTRANSBG") {
      EXPECT_TRUE(SamePixels(*Sprite(AdvSlotBg)->Image, Reference("pic00002.jpg")));
    }
    EXPECT_EQ(form->Compositor->OffsetX, 0);
    EXPECT_EQ(form->Compositor->Hidden, 0);
    delete adv;
  }
}

// ---- shake and flash --------------------------------------------------------------------------

TEST_F(PictureCmdTest, ShakeCyclesTheFiveOffsetsAndEndsAtRest) {
  Scene({"SCREENSHAKE 500"});
  std::vector<std::pair<int, int>> seen;
  ASSERT_GE(FramesUntil([&] { return Running("SCREENSHAKE"); }), 0);
  uint32_t start = platform::TickCount();
  // The cap of 100 frames ends the loop should the shake never finish.
  while (Running("SCREENSHAKE") && seen.size() < 100) {
    Frame();
    seen.emplace_back(form->Compositor->OffsetX, form->Compositor->OffsetY);
  }
  ASSERT_GE(seen.size(), 31u);  // 500 ms of 16 ms frames
  EXPECT_GE(platform::TickCount() - start, 500u);
  // The frame after the start takes the table's second pair, then the next in turn (the start is
  // the table's step 0); the last frame leaves the screen at rest.
  const std::pair<int, int> order[5] = {{-3, 1}, {1, -3}, {1, 1}, {0, 0}, {-1, -1}};
  // The last entry is left out because the final frame resets the offset, wherever the cycle
  // stands.
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i], order[i % 5]) << i;
    EXPECT_EQ(seen[i].first, ShakeOffsets[(i + 1) % 5].X) << i;
  }
  EXPECT_EQ(seen.back(), std::make_pair(0, 0));
}

TEST_F(PictureCmdTest, ShakeCountsItsFramesApartFromItsState) {
  // A state that counted frames would reach the end mark after 9999 frames of a long shake.
  Scene({"SCREENSHAKE 200000"});
  ASSERT_GE(FramesUntil([&] { return Running("SCREENSHAKE"); }), 0);
  Frame(40);
  // After 40 frames the state is still 1, so the frames are counted somewhere else.
  EXPECT_EQ(Op("SCREENSHAKE")->State, 1);
  EXPECT_TRUE(Running("SCREENSHAKE"));
}

TEST_F(PictureCmdTest, FlashShowsExactlyOneFrameOfItsColour) {
  platform::HeadlessBackend& backend = platform::InstallHeadless();
  // The test reads pixels from the shown frame, so it needs a window of the screen's size.
  ASSERT_TRUE(backend.OpenWindow("t", 800, 600));
  Scene({"DRAWFADEBG 1 0 255 0", "SCREENFLASH $FFFFFF 300"});
  int white = 0;
  ASSERT_GE(FramesUntil([&] { return Running("SCREENFLASH"); }), 0);
  // The flash may already be on screen in the frame that ended the wait, so that frame is sampled
  // before the loop. The background is red, so white can come only from the flash.
  white += backend.PixelAt(400, 300) == 0xFFFFFF;
  uint32_t start = platform::TickCount();
  while (Running("SCREENFLASH")) {
    Frame();
    white += backend.PixelAt(400, 300) == 0xFFFFFF;
  }
  EXPECT_EQ(white, 1);
  // The colour shows for one frame, yet the command holds the script for its full time.
  EXPECT_GE(platform::TickCount() - start, 300u);
  EXPECT_EQ(form->Compositor->BackColour, 0u);
  EXPECT_EQ(form->Compositor->Hidden, 0);
}

TEST_F(PictureCmdTest, EscDuringShakeOrFlashLeavesTheScreenAsItWas) {
  for (const char* line : {"SCREENSHAKE 5000", "SCREENFLASH $FF00FF 5000"}) {
    SCOPED_TRACE(line);
    Scene({"SHOWFRAME", line});
    // Builds the word from the characters before the first space; both lines contain one, which
    // strchr needs here.
    std::string word(line, std::strchr(line, ' '));
    ASSERT_GE(FramesUntil([&] { return Running(word.c_str()); }), 0);
    if (word == "SCREENSHAKE") {
      // The second frame of a shake has the offset (1, -3). The number of frames matters, because
      // the fourth would be (0, 0) and prove nothing.
      Frame(2);
      EXPECT_NE(form->Compositor->OffsetX, 0);
    } else {
      EXPECT_EQ(form->Compositor->Hidden, 1);  // Esc before the frame that clears it
    }
    uint16_t key = platform::VK_ESCAPE;
    adv->KeyDown(nullptr, key, 0);
    // The key ends the command at once; the frame after it checks that nothing of the effect comes
    // back.
    EXPECT_FALSE(Running(word.c_str()));
    Frame();
    EXPECT_EQ(form->Compositor->OffsetX, 0);
    EXPECT_EQ(form->Compositor->OffsetY, 0);
    EXPECT_EQ(form->Compositor->Hidden, 0);
    EXPECT_EQ(form->Compositor->BackColour, 0u);
    form.reset();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
}

// ---- visibility, slots, names, read-skip --------------------------------------------------------

TEST_F(PictureCmdTest, VisibilityCheckRecordsHiddenPictures) {
  // The WAIT lines are stopping points at which the test can look at the scene between two
  // erasures.
  Scene({"DRAWFADEBG 1 0 255 0", "DRAWFADESTD 1 1001 0 0 0 255", "DRAWFADESTD 2 1001 0 0 0 255",
         "DRAWFADESTD 3 1001 0 0 0 255", "ERASESPR 2", "WAIT 50", "ERASESPR 0", "WAIT 50", "ERASESPRSTDALL"});
  ASSERT_GE(FramesUntil([&] { return Running("WAIT"); }), 0);
  EXPECT_EQ(SceneState.Std[0], 1001);
  EXPECT_EQ(SceneState.Std[1], StdNone);
  EXPECT_EQ(SceneState.Std[2], 1001);
  EXPECT_EQ(SceneState.Bg, 1);
  // The first wait must be seen to end before the second is looked for, or the same one would
  // match twice.
  ASSERT_GE(FramesUntil([&] { return !Running("WAIT"); }), 0);
  ASSERT_GE(FramesUntil([&] { return Running("WAIT"); }), 0);
  EXPECT_EQ(SceneState.Bg, 0);
  EXPECT_FALSE(Sprite(AdvSlotBg)->Visible);
  ASSERT_GE(FramesUntil([&] { return !Running("WAIT"); }), 0);
  UntilHold();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SceneState.Std[i], StdNone) << i;
    EXPECT_FALSE(Sprite(AdvSlotStd1 + i)->Visible);
  }
}

TEST_F(PictureCmdTest, StandingPictureAndMoveStoreTheirSlotsOnly) {
  // Slot 2 is first drawn at 30, 40 and then moved to 100, 50, and the scene must hold the later
  // position. Slot 19 is the text frame.
  Scene({"DRAWFADESTD 2 1001 30 40 255 255", "MOVESPR 2 100 50", "SETSPRITEXY 3 7 8", "MOVESPR 19 0 400 10"});
  UntilHold();
  EXPECT_EQ(SceneState.Std[1], 1001);
  EXPECT_EQ(SceneState.StdPos[1].X, 100);
  EXPECT_EQ(SceneState.StdPos[1].Y, 50);
  EXPECT_EQ(Sprite(2)->X, 100);
  EXPECT_EQ(Sprite(2)->Alpha, 255);
  EXPECT_EQ(Sprite(3)->X, 7);
  EXPECT_EQ(SceneState.StdPos[2].X, 0);  // SETSPRITEXY is not stored
  EXPECT_EQ(adv->FrameSprite()->Y, 400);
}

TEST_F(PictureCmdTest, BadSlotsFinishTheCommandWithALogLine) {
  // Numbers without a sprite, a negative one and words, each in a command that takes a slot. In
  // "FADE 1 255 0 9 0 1" only the second slot is bad.
  const char* lines[] = {"ERASESPR 5",          "ERASESPR 24",          "ERASESPR -1",       "ERASESPR x",
                         "MOVESPR 7 1 1",       "FADE 30 0 255",        "FADE 1 255 0 9 0 1", "SETSPRITEXY 99 0 0",
                         "DRAWTEXT 12 0 0 abc", "DRAWFADESTD 4 1001 0 0 0 255", "DRAWFADESTD one 1001 0 0 0 255"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    DebugCapture log;
    Scene({line});
    UntilHold();
    EXPECT_TRUE(log.Contains("no sprite in slot"));
    // For that FADE this means that both slots are checked before anything starts: sprite 1 must
    // not fade because its partner is missing.
    EXPECT_EQ(Sprite(1)->Alpha, 255);
    form.reset();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
}

TEST_F(PictureCmdTest, RefusedNamesAndPicturesChangeNothing) {
  struct Case {
    const char* line;
    const char* log;
  } cases[] = {
      {"DRAWTRANSBG 2 small", "smaller than the screen"},
      {"DRAWTRANSBG 2 ..", "bad rule name"},
      {"DRAWTRANSBG 2 sub/rule01", "bad rule name"},
      {"DRAWFADESTD 1 12a 0 0 0 255", "picture number"},
      {"DRAWFADESTD 1 ../x 0 0 0 255", "picture number"},
      {"DRAWFADESS .. 0 255 0", "bad name"},
      {"CROSSFADEBG ../1", "bad picture number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DebugCapture log;
    Scene({c.line});
    // A number no command here would store, so finding it again shows that the scene was left
    // alone.
    SceneState.Std[0] = 77;
    // Copied before the command runs, as the comparison needs the picture from before the refusal.
    TABitmap before = *Sprite(AdvSlotBg)->Image;
    UntilHold();
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_TRUE(SamePixels(*Sprite(AdvSlotBg)->Image, before));
    EXPECT_FALSE(Sprite(AdvSlotBg)->IsAnimating());
    EXPECT_EQ(SceneState.Std[0], 77);
    form.reset();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
}

TEST_F(PictureCmdTest, ScreenshotMissingSetsOnlyTheBackgroundNumber) {
  Scene({"DRAWFADEBG 1 0 255 0", "DRAWFADESS 17 0 255 0"});
  // The fade must be over before the picture is copied, or the copy would differ from what
  // DRAWFADESS finds.
  ASSERT_GE(Duration("DRAWFADEBG"), 0);
  TABitmap before = *Sprite(AdvSlotBg)->Image;
  UntilHold();
  EXPECT_EQ(SceneState.Bg, 17);
  EXPECT_EQ(ScriptVars[1009], 17);
  EXPECT_TRUE(SamePixels(*Sprite(AdvSlotBg)->Image, before));
  EXPECT_EQ(CgSeenFlags[0][0], 1);  // from DRAWFADEBG; DRAWFADESS marks nothing
}

TEST_F(PictureCmdTest, ReadSkipLeavesScreenSceneAndSeenFlagsAlone) {
  Scene({"DRAWTRANSBG 1 rule01", "DRAWFADEBG 2 0 255 0", "DRAWFADESS 1 0 255 0", "DRAWFADESTD 1 1001 0 0 0 255",
         "CROSSFADEBG 1", "SCREENSHAKE 1000", "DRAWBG 12"});
  // Switched on once the scene is running, so only the commands under test are skipped.
  ReadSkip = true;
  TABitmap before = *Sprite(AdvSlotBg)->Image;
  SceneState.Std[0] = StdNone;
  // The hold would end under read-skip too: read-skip ends with the last command under test.
  ASSERT_GE(FramesUntil([&] { return SceneState.Bg == 12; }, 30), 0);
  ReadSkip = false;
  UntilHold();
  EXPECT_TRUE(SamePixels(*Sprite(AdvSlotBg)->Image, before));
  EXPECT_EQ(SceneState.Std[0], StdNone);
  EXPECT_EQ(CgSeenFlags[0][0], 0);
  EXPECT_EQ(CgSeenFlags[0][1], 0);
  EXPECT_EQ(SceneState.Bg, 12);  // DRAWBG still records
  EXPECT_EQ(CgSeenFlags[3][8], 12);
  // The shake alone would take over 60 frames of 16 ms, so 20 in all shows that nothing was played
  // out.
  EXPECT_LE(frames, 20);
}

TEST_F(PictureCmdTest, TextFrameAndPreviousScreen) {
  Scene({"DRAWFADEBG 1 0 255 0", "DRAWTEXT 0 10 10 ABC", "TRANS2OFF", "HIDEFRAME", "SHOWFRAME 2", "WAIT 30", "SHOWFRAME"});
  const TABitmap red = Reference("pic00001.jpg");
  // HIDEFRAME comes right after TRANS2OFF, so at this point both the text and the copy are done.
  ASSERT_GE(FramesUntil([&] { return Running("HIDEFRAME"); }), 0);
  // The text is drawn into the background's picture, and the previous screen copies it.
  EXPECT_FALSE(SamePixels(*Sprite(AdvSlotBg)->Image, red));
  EXPECT_TRUE(SamePixels(*adv->PrevScreen->Image, *Sprite(AdvSlotBg)->Image));
  // This wait lies between the two SHOWFRAME lines, so the first can be checked before the second
  // shows the frame.
  ASSERT_GE(FramesUntil([&] { return Running("WAIT"); }), 0);
  EXPECT_FALSE(adv->FrameSprite()->Visible);  // SHOWFRAME 2 does nothing
  UntilHold();
  EXPECT_TRUE(adv->FrameSprite()->Visible);
  for (int slot = AdvSlotFrame; slot <= AdvSlotConfig; ++slot) EXPECT_EQ(Sprite(slot)->Alpha, 255) << slot;
}

}  // namespace
