// The gallery over a plain owner, on tables set by each test: pages and header, the lock rules, the
// picture viewer, the scene thumbnails' sources and what a click on them reads, replays through a
// stand-in story mode, and the skip-read setting held while the gallery is open.
#include "screens/gallery_mode.h"

#include <gmock/gmock.h>

#include <cstring>

#include "frame/button_sprite.h"
#include "frame/gallery_lists.h"
#include "frame/storage.h"
#include "screens_fixture.h"
#include "story/screenshot.h"

namespace screens_test {
namespace {

using ::testing::ElementsAre;

void SetCell(ShortString<32>& s, const std::string& v) { s.Assign(v); }

// A CG row with the given picture cells (the rest "-1") and caption.
void SetCgRow(int r, std::vector<std::string> cells, const std::string& caption = "") {
  for (int c = 0; c < 10; ++c) SetCell(GalleryCgTable[r].Cells[c], c < static_cast<int>(cells.size()) ? cells[c] : "-1");
  SetCell(GalleryCgTable[r].Cells[10], caption);
  GalleryCgCount = std::max(GalleryCgCount, r + 1);
  GalleryCgImageCount = 0;
  for (int i = 0; i < GalleryCgCount; ++i)
    for (int c = 0; c < 10; ++c)
      if (!(GalleryCgTable[i].Cells[c] == "-1")) ++GalleryCgImageCount;
}

void SetEventRow(int i, const std::string& name, const std::string& caption = "a scene") {
  EventEntry& e = GalleryEventTable[i];
  SetCell(e.Name, name);
  SetCell(e.ScriptFile, "gallery01.txt");
  SetCell(e.SerifFile, "gallerykvb.txt");
  SetCell(e.StartLabel, "EV" + std::to_string(i));
  SetCell(e.Caption, caption);
  GalleryEventCount = std::max(GalleryEventCount, i + 1);
}

// A picture of one colour, written as a JPEG screenshot into "Save".
void WriteShot(const std::string& file, int w, int h, TColor colour) {
  TABitmap b(w, h);
  b.Fill(colour);
  ASSERT_TRUE(SaveJpegFile(b, fs::path("Save") / file, 90));
}

class GalleryTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ClearGalleryLists();
    std::memset(CgSeenFlags, 0, sizeof(CgSeenFlags));
    std::memset(EventSeenFlags, 0, sizeof(EventSeenFlags));
    owner = new StandInMode(form->RootMode, "Owner");
    FrontEndScreens.CreateReplay = [this](TMode* o) -> TMode* {
      replayFiles = ScriptFileName + "|" + SerifFileName + "|" + StartLabel;
      if (duringReplay) duringReplay();
      return replay = new StandInMode(o, "Replay");
    };
  }
  void TearDown() override {
    ClearGalleryLists();
    ScreensTest::TearDown();
  }
  TGalleryMode* Open() {
    auto* g = new TGalleryMode(owner);
    owner->ShowOver(g);
    Frame();  // built
    return g;
  }
  // Closes the gallery with a right click and lets the frame free it.
  void CloseGallery(TGalleryMode* g) {
    g->RightClick(nullptr);
    Frame();
    form->FreeReleasedModes();
  }
  // 0x00RRGGBB of a thumbnail face, a picture of the mode or the frame picture.
  static uint32_t Face(const TABitmap* b, int x, int y) { return PicturePixel(*b, x, y); }

  StandInMode* owner = nullptr;
  StandInMode* replay = nullptr;
  std::string replayFiles;
  std::function<void()> duringReplay;
};

// ---- Pages and the header -----------------------------------------------------------------------

struct HeaderCase {
  const char* name;
  int rows;
  int seen;  // picture cells seen, in row order
  const char* pages;
  const char* percent;
};

class GalleryHeader : public GalleryTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(GalleryHeader, PagesAndSeenPercentage) {
  const HeaderCase& h = GetParam();
  // Rows of two pictures, then rows of one: 12 rows hold 20 pictures.
  int seen = 0;
  for (int r = 0; r < h.rows; ++r) {
    const int n = r < 8 ? 2 : 1;
    std::vector<std::string> row;
    for (int c = 0; c < n; ++c) row.push_back("00001");
    SetCgRow(r, row);
    for (int c = 0; c < n; ++c)
      if (seen < h.seen) {
        CgSeenFlags[r][c] = 1;
        ++seen;
      }
  }
  auto* g = Open();
  EXPECT_EQ(g->PageText, h.pages) << h.name;
  EXPECT_EQ(g->PercentText, h.percent) << h.name;
  EXPECT_EQ(g->PageCount[0], h.rows / 6 + 1);
  EXPECT_EQ(g->PageCount[2], 1);
}

INSTANTIATE_TEST_SUITE_P(Table, GalleryHeader,
                         ::testing::Values(HeaderCase{"twelve_rows_seven_of_twenty_seen", 12, 7, "1/3", "35.00%"},
                                           HeaderCase{"five_rows", 5, 1, "1/1", "10.00%"},
                                           HeaderCase{"all_seen", 5, 10, "1/1", "100%"},
                                           HeaderCase{"six_rows_give_an_empty_second_page", 6, 0, "1/2", "0.00%"},
                                           HeaderCase{"no_rows", 0, 0, "1/1", "0.00%"}),
                         [](const ::testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

TEST_F(GalleryTest, ScenesPercentageAndFlagsOnEmptyCellsNeverPassAHundred) {
  SetCgRow(0, {"00001"});
  CgSeenFlags[0][0] = 1;
  CgSeenFlags[0][5] = 1;  // a flag on an empty cell (from the settings file): no picture
  SetCgRow(1, {"00003", "00004"});
  CgSeenFlags[1][1] = 1;
  EXPECT_EQ(TGalleryMode::SeenPercentText(0), "66.67%");
  for (int i = 0; i < 3; ++i) SetEventRow(i, "ev" + std::to_string(i));
  EventSeenFlags[1] = 4711;
  EventSeenFlags[5] = 1;  // beyond the rows
  EXPECT_EQ(TGalleryMode::SeenPercentText(1), "33.33%");
  ClearGalleryLists();
  EXPECT_EQ(TGalleryMode::SeenPercentText(1), "0.00%");
}

TEST_F(GalleryTest, TheHeaderIsWrittenOnTheBackgroundAndRedrawnClean) {
  for (int r = 0; r < 12; ++r) SetCgRow(r, {"00001"});
  auto* g = Open();
  auto clean = DemoPicture("GLRY.jpg");
  auto inked = [&](int x0) {
    int n = 0;
    for (int y = 561; y < 577; ++y)
      for (int x = x0; x < x0 + 40; ++x) n += ColourDistance(Face(g->Background->Image, x, y), PicturePixel(*clean, x, y)) > 60;
    return n;
  };
  EXPECT_GT(inked(636), 10);
  EXPECT_GT(inked(392), 10);
  EXPECT_EQ(inked(700), 0) << "the right page button's place stays clean";
  const int before = inked(636);
  g->PageButtons[1]->Click();
  EXPECT_EQ(g->PageText, "2/3");
  EXPECT_GT(inked(636), 10);
  EXPECT_NE(inked(636), before) << "the old page number is gone";
}

TEST_F(GalleryTest, PageButtonsWrapAroundWithTheirSound) {
  for (int r = 0; r < 12; ++r) SetCgRow(r, {"00001"});
  auto* g = Open();
  EXPECT_THAT(sounds, ElementsAre("BGM0"));  // the music stops when the gallery opens
  sounds.clear();
  TButtonSprite* left = g->PageButtons[0];
  TButtonSprite* right = g->PageButtons[1];
  EXPECT_EQ(left->Id, 4);
  EXPECT_EQ(right->Id, 5);
  left->Click();
  EXPECT_EQ(g->Page[0], 2);
  EXPECT_EQ(g->PageText, "3/3");
  // The third page is empty: every thumbnail hidden.
  for (TButtonSprite* b : g->ThumbButtons) EXPECT_FALSE(b->Visible);
  right->Click();
  EXPECT_EQ(g->Page[0], 0);
  right->Click();
  EXPECT_EQ(g->Page[0], 1);
  EXPECT_THAT(sounds, ElementsAre("SE107", "SE107", "SE107"));
  // Each tab keeps its own page.
  g->TabButtons[1]->Click();
  EXPECT_EQ(g->Tab, 1);
  EXPECT_EQ(g->PageText, "1/1");
  g->TabButtons[0]->Click();
  EXPECT_EQ(g->PageText, "2/3");
  EXPECT_THAT(sounds, ElementsAre("SE107", "SE107", "SE107", "SE102", "BGM0", "SE102", "BGM0"));
}

TEST_F(GalleryTest, SixThumbnailsInTwoRowsOfThreeAndTheOpenTabPressed) {
  for (int r = 0; r < 4; ++r) SetCgRow(r, {"00001"});
  auto* g = Open();
  EXPECT_EQ(g->Name, "gALLERYMode");
  for (int i = 0; i < TGalleryMode::ThumbCount; ++i) {
    TButtonSprite* b = g->ThumbButtons[i];
    EXPECT_EQ(b->Id, 6 + i);
    EXPECT_EQ(b->X, 86 + 214 * (i % 3));
    EXPECT_EQ(b->Y, 96 + 242 * (i / 3));
    EXPECT_EQ(b->Alpha, 254);
    EXPECT_EQ(b->ColourKey, 1);
    EXPECT_EQ(b->Visible, i < 4) << i;
  }
  EXPECT_EQ(g->TabButtons[0]->Image, g->TabButtons[0]->AltImage);
  EXPECT_EQ(g->TabButtons[1]->Image, g->TabButtons[1]->NormalImage);
  // Hovering the open tab keeps its pressed look; the other shows its hover look.
  g->TabButtons[0]->MouseEnter();
  EXPECT_EQ(g->TabButtons[0]->Image, g->TabButtons[0]->AltImage);
  g->TabButtons[0]->MouseLeave();
  EXPECT_EQ(g->TabButtons[0]->Image, g->TabButtons[0]->AltImage);
  g->TabButtons[1]->MouseEnter();
  EXPECT_EQ(g->TabButtons[1]->Image, g->TabButtons[1]->HoverImage);
  g->TabButtons[1]->Click();
  EXPECT_EQ(g->TabButtons[1]->Image, g->TabButtons[1]->AltImage);
  EXPECT_EQ(g->TabButtons[0]->Image, g->TabButtons[0]->NormalImage);
}

// ---- Locks and the viewer -----------------------------------------------------------------------

TEST_F(GalleryTest, AnEntryIsUnlockedByItsFirstPictureOnly) {
  SetCgRow(0, {"00003", "00004", "00002", "00001"}, "locked");
  CgSeenFlags[0][3] = 1;
  SetCgRow(1, {"00003"}, "open");
  CgSeenFlags[1][0] = 3;
  auto* g = Open();
  auto frame = DemoPicture("GrlyNull.jpg");
  auto thumb = DemoPicture("Thm00003.jpg");
  EXPECT_EQ(g->ThumbButtons[0]->Enabled, 0);
  EXPECT_EQ(Face(g->Thumbs[0], 106, 60), PicturePixel(*frame, 106, 60));
  EXPECT_EQ(g->ThumbButtons[1]->Enabled, 1);
  // Drawn with per-pixel transparency over the frame: close to the thumbnail, not exact.
  EXPECT_LE(ColourDistance(Face(g->Thumbs[1], 6 + 100, 6 + 40), PicturePixel(*thumb, 100, 40)), 4);
  // The captions below the pictures.
  int ink = 0;
  for (int x = 8; x < 40; ++x) ink += ColourDistance(Face(g->Thumbs[0], x, 172), PicturePixel(*frame, x, 172)) > 60;
  EXPECT_GT(ink, 3);
  g->ThumbButtons[0]->Click();
  EXPECT_EQ(g->State, 2);
  EXPECT_FALSE(g->Viewer->Visible);
}

TEST_F(GalleryTest, TheViewerStepsThroughTheRowsPicturesAndCloses) {
  SetCgRow(0, {"00003", "00004", "00002"});
  CgSeenFlags[0][0] = 1;
  std::vector<std::string> ten;
  for (int c = 0; c < 10; ++c) ten.push_back(c % 2 ? "00001" : "00030");
  SetCgRow(1, ten);
  CgSeenFlags[1][0] = 1;
  auto* g = Open();
  g->ThumbButtons[0]->Click();
  EXPECT_EQ(g->State, 4);
  EXPECT_EQ(g->Entry, 0);
  for (const char* pic : {"pic00003.jpg", "pic00004.jpg", "pic00002.jpg"}) {
    ASSERT_TRUE(g->Viewer->Visible) << pic;
    EXPECT_EQ(g->Viewer->Z, 10);
    EXPECT_EQ(Face(g->Viewer->Image, 400, 300), PicturePixel(*DemoPicture(pic), 400, 300)) << pic;
    g->Viewer->Click();
  }
  // Cell 3 is "-1": the third click closed it.
  EXPECT_EQ(g->State, 2);
  EXPECT_FALSE(g->Viewer->Visible);
  EXPECT_EQ(g->Entry, 0);

  g->ThumbButtons[1]->Click();
  EXPECT_EQ(g->Entry, 1);
  for (int i = 1; i < 10; ++i) {
    g->Click(nullptr);  // a click of the mode beside any sprite steps too
    EXPECT_EQ(g->ImageIndex, i);
  }
  EXPECT_EQ(g->State, 4);
  g->Viewer->Click();
  EXPECT_EQ(g->State, 2);

  // A right click closes the viewer and leaves the gallery open.
  g->ThumbButtons[0]->Click();
  owner->Result = -1;
  g->RightClick(g->Viewer);
  EXPECT_EQ(g->State, 2);
  EXPECT_FALSE(g->Viewer->Visible);
  EXPECT_EQ(owner->Result, -1);
  // Clicks while browsing do nothing to the viewer.
  g->Click(nullptr);
  EXPECT_EQ(g->State, 2);
}

TEST_F(GalleryTest, ARightClickWhileBrowsingClosesTheGalleryWithMrClosed) {
  auto* g = Open();
  sounds.clear();
  g->RightClick(nullptr);
  EXPECT_EQ(owner->Result, mrClosed);
  EXPECT_EQ(g->State, 99);
  EXPECT_THAT(sounds, ElementsAre("BGM0"));
  Frame();
  EXPECT_EQ(form->CurrentMode, owner);
}

// ---- Scene thumbnails and replays ---------------------------------------------------------------

TEST_F(GalleryTest, SceneThumbnailsComeFromTheArchiveOrAScreenshotAndEveryUnlockedSceneReplays) {
  ASSERT_TRUE(GraphArchive.HasEntry("Thmdemo01.jpg"));
  // Slot 0 has the archive's thumbnail; slot 1 only the small screenshot the dialogue option writes;
  // slot 2 only the full one; slot 3 none; slot 4 a name that may not become a file name; slot 5 is
  // locked.
  WriteShot("SSSshotsmalls.jpg", 200, 150, 0x2040C0);  // colour values are $BBGGRR
  WriteShot("SSSshotfull.jpg", 800, 600, 0xC04020);
  WorkFolder::Write(folder.Path() / "Save" / "SSSs.jpg", std::string("not a picture"));
  const char* names[6] = {"demo01", "shotsmall", "shotfull", "noshot", "..", "locked"};
  for (int i = 0; i < 6; ++i) {
    SetEventRow(i, names[i]);
    EventSeenFlags[i] = i == 5 ? 0 : 100 + i;
  }
  DebugCapture log;
  auto* g = Open();
  g->TabButtons[1]->Click();
  auto frame = DemoPicture("GrlyNull.jpg");
  auto archiveThumb = DemoPicture("Thmdemo01.jpg");
  const int px = 6 + 100, py = 6 + 75;
  EXPECT_LE(ColourDistance(Face(g->Thumbs[0], px, py), PicturePixel(*archiveThumb, 100, 75)), 4);
  EXPECT_LE(ColourDistance(Face(g->Thumbs[1], px, py), 0xC04020), 12);
  EXPECT_LE(ColourDistance(Face(g->Thumbs[2], px, py), 0x2040C0), 12);
  EXPECT_EQ(Face(g->Thumbs[3], px, py), PicturePixel(*frame, px, py));
  EXPECT_EQ(Face(g->Thumbs[4], px, py), PicturePixel(*frame, px, py));
  const bool used[6] = {false, true, true, false, false, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g->UsedScreenshot[i], used[i]) << i;
    EXPECT_EQ(g->ThumbButtons[i]->Enabled, i != 5) << i;
  }
  EXPECT_NE(g->ScreenshotPath[1].find("SSSshotsmalls.jpg"), std::string::npos);
  EXPECT_NE(g->ScreenshotPath[2].find("SSSshotfull.jpg"), std::string::npos);
  EXPECT_TRUE(log.Contains("Gallery screenshot refused: bad name \"..\""));

  // What a click shows before the replay starts: only a full screenshot becomes the viewer's
  // picture. The small one and the archive's thumbnail leave the viewer hidden.
  const struct {
    int slot;
    bool viewer;
  } clicks[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : clicks) {
    replay = nullptr;
    g->ThumbButtons[c.slot]->Click();
    EXPECT_EQ(g->State, 5) << c.slot;
    EXPECT_EQ(g->Viewer->Visible, c.viewer) << c.slot;
    if (c.viewer) {
      EXPECT_LE(ColourDistance(Face(g->Viewer->Image, 400, 300), 0x2040C0), 12);
    }
    Frame();
    ASSERT_NE(replay, nullptr) << c.slot;
    EXPECT_EQ(g->State, -1);
    EXPECT_EQ(replayFiles, "gallery01.txt|gallerykvb.txt|EV" + std::to_string(c.slot));
    replay->Close(dkStory);
    Frame();
    Frame();
    EXPECT_EQ(g->State, 2) << c.slot;
    EXPECT_FALSE(g->Viewer->Visible) << c.slot;
  }
  g->ThumbButtons[5]->Click();
  EXPECT_EQ(g->State, 2);
}

struct ReplayEndCase {
  const char* name;
  int32_t result;
  int state;
  bool viewerHidden;
};

class GalleryReplayEnd : public GalleryTest, public ::testing::WithParamInterface<ReplayEndCase> {};

TEST_P(GalleryReplayEnd, WhatTheStoryModeHandsBack) {
  const ReplayEndCase& k = GetParam();
  SetEventRow(0, "shotfull");
  EventSeenFlags[0] = 1;
  WriteShot("SSSshotfull.jpg", 800, 600, 0x808080);
  auto* g = Open();
  g->TabButtons[1]->Click();
  g->ThumbButtons[0]->Click();
  ASSERT_TRUE(g->Viewer->Visible);
  Frame();
  ASSERT_NE(replay, nullptr);
  sounds.clear();
  replay->Close(k.result);
  Frame();
  Frame();
  EXPECT_EQ(g->State, k.state) << k.name;
  EXPECT_EQ(!g->Viewer->Visible, k.viewerHidden) << k.name;
  EXPECT_EQ(sounds, k.state == 2 ? std::vector<std::string>{"BGM0"} : std::vector<std::string>{}) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Table, GalleryReplayEnd,
                         ::testing::Values(ReplayEndCase{"story", dkStory, 2, true}, ReplayEndCase{"strategy_ended", 10, 2, false},
                                           ReplayEndCase{"other", 7, -1, false}),
                         [](const ::testing::TestParamInfo<ReplayEndCase>& i) { return std::string(i.param.name); });

TEST_F(GalleryTest, AReplayThatCannotStartLeavesTheGalleryBrowsing) {
  SetEventRow(0, "noshot");
  EventSeenFlags[0] = 1;
  FrontEndScreens.CreateReplay = [](TMode*) -> TMode* { throw std::runtime_error("no such script"); };
  DebugCapture log;
  auto* g = Open();
  g->TabButtons[1]->Click();
  g->ThumbButtons[0]->Click();
  Frame();
  EXPECT_EQ(g->State, 2);
  EXPECT_EQ(form->CurrentMode, g);
  EXPECT_TRUE(log.Contains("Gallery: the scene cannot start: no such script"));
}

TEST_F(GalleryTest, SkipReadIsOffWhileTheGalleryIsOpenAndTheFileKeepsThePlayersChoice) {
  SetEventRow(0, "noshot");
  EventSeenFlags[0] = 1;
  for (int32_t choice : {1, 0}) {
    GameSettings[8] = choice;
    std::vector<uint8_t> writtenDuringReplay;
    int32_t seenDuringReplay = -1;
    duringReplay = [&] {
      seenDuringReplay = GameSettings[8];
      SaveConfig();  // a replay's end writes the settings file
      writtenDuringReplay = WorkFolder::Read(folder.Path() / "Save" / "config.sav");
    };
    auto* g = Open();
    EXPECT_EQ(GameSettings[8], 0);
    EXPECT_EQ(g->SavedSkipRead, choice);
    g->TabButtons[1]->Click();
    g->ThumbButtons[0]->Click();
    Frame();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(seenDuringReplay, 0);
    ASSERT_GE(writtenDuringReplay.size(), 128u);
    int32_t saved = -1;
    std::memcpy(&saved, writtenDuringReplay.data() + 8 * 4, 4);
    EXPECT_EQ(saved, choice);
    replay->Close(dkStory);
    Frame();
    Frame();
    EXPECT_EQ(GameSettings[8], 0);
    CloseGallery(g);
    EXPECT_EQ(GameSettings[8], choice);
    EXPECT_FALSE(SettingHeld(8));
    replay = nullptr;
  }
}

// A skip-read choice the player makes while the gallery holds the setting (through the settings
// screen of a replay) is the player's last word: it stays when the gallery closes, even when it
// equals the held value.
TEST_F(GalleryTest, ASkipReadChoiceMadeWhileTheGalleryIsOpenStays) {
  const struct {
    int32_t before;
    std::vector<int32_t> choices;
    int32_t after;
  } cases[] = {{1, {1, 0}, 0}, {0, {1}, 1}, {1, {}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    GameSettings[8] = c.before;
    auto* g = Open();
    EXPECT_EQ(GameSettings[8], 0);
    for (int32_t v : c.choices) SetSetting(8, v);
    CloseGallery(g);
    EXPECT_EQ(GameSettings[8], c.after);
    EXPECT_FALSE(SettingHeld(8));
  }
}

}  // namespace
}  // namespace screens_test
