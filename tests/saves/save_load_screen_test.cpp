// The save/load screen in its load direction: the listing, panels and thumbnails, scrolling and the
// slider, selecting and loading, the old-data message, deleting, and the title's load button.
#include "screens/save_load_mode.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstring>

#include "frame/button_sprite.h"
#include "frame/image_list.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "screens/title_mode.h"
#include "tests/screens/screens_fixture.h"
#include "tests/slg/world_fixture.h"

namespace screens_test {
namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr int DialogX = TSaveLoadMode::DialogX, DialogY = TSaveLoadMode::DialogY;

// Screen point in the middle of panel k.
int PanelX(int k) { return DialogX + 58 + 289 * (k % 2) + 200; }
// Panels fill two columns row by row. Panel 3 is column 1, row 1: x is DialogX + 58 + 289 + 200
// and y is DialogY + 38 + 107 + 50.
int PanelY(int k) { return DialogY + 38 + 107 * (k / 2) + 50; }

// Gives the name without its extension, so a save and its thumbnail share it: 7 gives
// "Save/Vortan007".
std::string SaveName(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Save/Vortan%03d", n);
  return buf;
}

class SaveLoadScreenTest : public ScreensTest {
 protected:
  // Both values are globals that outlive a test, so each test starts from the load direction (0)
  // with no file picked.
  void SetUp() override {
    ScreensTest::SetUp();
    SaveLoadDirection = 0;
    LoadFileName.clear();
  }
  // A save: its header with the summary, current (byte 445917 is 0x97) unless told, its file time
  // seconds, and a thumbnail of one colour (none when colour is 0).
  void MakeSave(int n, time_t seconds, const std::string& summary = "ドイツ　　,1939年 8月下旬　　,軍備",
                bool current = true, uint32_t colour = 0x3060C0) {
    TSaveHeader h{};
    h.Summary.Assign(summary);
    h.SavedAt.Assign("2025/01/02 03:04:05");
    h.Constant1 = 2;
    h.Constant2 = 1;
    h.Format = SaveFormatCurrent;
    // The file ends right after the version byte, the shortest length that can still pass the
    // version test; what lies between the header and that byte stays zero.
    std::vector<uint8_t> bytes(SaveVersionOffset + 1, 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes[SaveVersionOffset] = current ? SaveVersionByte : 0;
    WorkFolder::Write(SaveName(n) + ".sav", bytes);
    if (colour) {
      std::vector<uint8_t> px(130 * 100 * 4);
      for (size_t i = 0; i < px.size(); i += 4) {
        // Pixels are four bytes with blue first: 0x3060C0 is stored as C0, 60, 30, and the fourth
        // byte stays 0.
        px[i] = colour & 255;
        px[i + 1] = (colour >> 8) & 255;
        px[i + 2] = (colour >> 16) & 255;
      }
      std::vector<uint8_t> jpeg;
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(platform::EncodeJpeg(px.data(), 130, 100, 130 * 4, 90, jpeg));
      WorkFolder::Write(SaveName(n) + ".jpg", jpeg);
    }
    // The list is sorted by file time, and saves written in quick succession could tie, so the
    // time is set explicitly. This comes after the write, which would otherwise replace it with
    // the present time.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, (SaveName(n) + ".sav").c_str(), times, 0);
  }
  // Higher numbers are newer, so entry k of the list is save count - 1 - k: with 5 saves, entry 3
  // is save 001.
  void MakeSaves(int count) {
    for (int n = 0; n < count; ++n) MakeSave(n, 1000000 + n);
  }
  // Shows the screen and runs one frame, after which it must be in state 2, where the tests send
  // their clicks. Sounds recorded up to then are dropped, so a test sees only those it causes
  // itself.
  TSaveLoadMode* Open() {
    auto* s = new TSaveLoadMode(form->RootMode);
    form->RootMode->ShowOver(s);
    Frame();
    EXPECT_EQ(s->State, 2);
    sounds.clear();
    return s;
  }
  // Moves the pointer to the spot before pressing, and runs a frame after the release so that the
  // screen's response is done when the caller checks it.
  void Click(int x, int y) {
    Hover(x, y);
    form->RouteMouseDown(platform::MouseButton::Left, 0, x, y);
    form->RouteMouseUp(platform::MouseButton::Left, 0, x, y);
    Frame();
  }
  void ClickSprite(TModeSprite* s) { Click(s->X + 4, s->Y + 4); }
  // A press on a button as the form gives it (the thumb's picture may be missing: its handler).
  void Press(TModeSprite* b, int x, int y) {
    // Calls the sprite's own handler and sends no press through the form. Moves and the release
    // still go through the form, so a drag begun here is carried on with RouteMouseMove and
    // RouteMouseUp.
    Hover(x, y);
    if (b->OnMouseDown) b->OnMouseDown(form.get(), platform::MouseButton::Left, 0, x, y);
  }
  static bool PanelEnabled(const TSaveLoadMode* s, int k) { return s->Panels[k]->Enabled != 0; }
};

TEST_F(SaveLoadScreenTest, ListsNewestFirstWithThumbnailsAndFourLinesPerPanel) {
  MakeSave(0, 1000000, "A,B,C", true, 0xC03020);
  MakeSave(2, 1000010, "ドイツ　　,1939年 8月下旬　　,軍備", true, 0x2040C0);
  MakeSave(5, 1000005, "D,E,F", true, 0x20C040);
  TSaveLoadMode* s = Open();
  EXPECT_EQ(s->Name, "SaveLoadMode");
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->Entries[0].Number, 2);
  EXPECT_EQ(s->Entries[1].Number, 5);
  EXPECT_EQ(s->Entries[2].Number, 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(PanelEnabled(s, k), k < 3) << k;
  // Loading shows delete, not save.
  EXPECT_TRUE(s->DeleteButton->Visible);
  EXPECT_FALSE(s->SaveButton->Visible);

  // Panel 0: the thumbnail of save 002 at (3, 3) on both pictures, and ink on each text row at x 134.
  auto blank = DemoPicture("Pnl_SVSlot.jpg");
  for (TABitmap* pic : {s->Panels[0]->NormalImage, s->Panels[0]->AltImage}) {
    // JPEG is lossy, so the colour may be off by a little; an exact comparison would fail.
    EXPECT_LE(ColourDistance(PicturePixel(*pic, 60, 50), 0x2040C0), 12);
    for (int row : {4, 24, 44, 84}) {
      int ink = 0;
      for (int y = row; y < row + 16; ++y) {
        // The blank picture holds both looks side by side, so the alternate picture is compared
        // with its right half, Width() / 2 further on. A pixel that differs from the blank cell
        // counts as ink.
        for (int x = 134; x < 270; ++x) ink += PicturePixel(*pic, x, y) != PicturePixel(*blank, x + (pic == s->Panels[0]->AltImage ? blank->Width() / 2 : 0), y);
      }
      EXPECT_GT(ink, 20) << "row " << row;
    }
  }
  // An empty panel is the blank cell.
  EXPECT_EQ(PicturePixel(*s->Panels[5]->NormalImage, 60, 50), PicturePixel(*blank, 60, 50));
}

TEST_F(SaveLoadScreenTest, AShortFileAMissingThumbnailAndACutNameStillList) {
  // This file holds 10 bytes, fewer than the version test needs, and has the time of its writing
  // instead of a fixed one.
  WorkFolder::Write("Save/Vortan004.sav", std::string("0123456789"));
  // No thumbnail, and a camp cut inside a double-byte blank: a lone lead byte ends the first line.
  MakeSave(1, 1000000, BuildSummary("Abcdefghi", 0, 1), true, 0);
  TSaveLoadMode* s = Open();
  ASSERT_EQ(s->Count(), 2);
  EXPECT_TRUE(PanelEnabled(s, 0));
  EXPECT_TRUE(PanelEnabled(s, 1));
  // Picking the 10-byte file shows the old-data message and loads nothing.
  const int k = s->Entries[0].Number == 4 ? 0 : 1;
  Click(PanelX(k), PanelY(k));
  ClickSprite(s->OkButton);
  EXPECT_TRUE(s->OldDataBox->Visible);
  EXPECT_EQ(s->State, 2);
  EXPECT_EQ(LoadedSaveSlot, 0);
}

TEST_F(SaveLoadScreenTest, ScrollingMovesByOneRowWhileEntriesRemain) {
  struct Case {
    int saves;
    int topAfterFirst, topAfterSecond;
    int scrollSounds;
  };
  // Eight panels show two entries a row, so a step adds 2 while entries remain below. With 9
  // saves, top 0 hides entry 8 and moves to 2; from there 2 + 8 covers all 9, so the second press
  // neither moves nor sounds. With 11 it goes 0, 2, 4.
  for (const Case c : {Case{9, 2, 2, 1}, Case{8, 0, 0, 0}, Case{11, 2, 4, 2}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.saves);
    // The cases share one work folder, so the saves of the case before must go or they would add
    // to the count.
    std::filesystem::remove_all("Save");
    MakeSaves(c.saves);
    TSaveLoadMode* s = Open();
    // The scroll buttons' pictures come with the strategy screen's: their handlers directly.
    s->ScrollDown(s->DownButton);
    EXPECT_EQ(s->TopIndex, c.topAfterFirst);
    s->ScrollDown(s->DownButton);
    EXPECT_EQ(s->TopIndex, c.topAfterSecond);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE114"), c.scrollSounds);
    // The panels show the entries from TopIndex on.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(PanelEnabled(s, k), s->TopIndex + k < c.saves) << k;
    s->ScrollUp(s->UpButton);
    // One step up takes 2 off again: 4 becomes 2 with 11 saves, 2 becomes 0 with 9, and a list
    // already at 0 stays there.
    EXPECT_EQ(s->TopIndex, std::max(0, c.topAfterSecond - 2));
    // State 99 closes the screen on the next frame, so the next case opens its own over the root
    // mode.
    s->State = 99;
    Frame();
  }
}

TEST_F(SaveLoadScreenTest, DraggingTheThumbReachesFurtherThanTheButtonsAndSnaps) {
  MakeSaves(9);
  TSaveLoadMode* s = Open();
  const int x = s->SliderThumb->X + 5, y = s->SliderThumb->Y + 5;
  Press(s->SliderThumb, x, y);
  EXPECT_EQ(s->Dragging, 1);
  // The pointer goes down in steps of 20 to 400 pixels below the press, past the end of the track;
  // the thumb has to stop at SliderBottom.
  for (int dy = 20; dy <= 400; dy += 20) form->RouteMouseMove(0, x, y + dy);
  EXPECT_EQ(s->SliderThumb->Y, s->SliderBottom);
  // The scroll buttons stop at 2 with 9 saves, but the thumb reaches 6, leaving only entries 6, 7
  // and 8 on show.
  EXPECT_EQ(s->TopIndex, 6);
  form->RouteMouseUp(platform::MouseButton::Left, 0, x, y + 400);
  Frame();
  EXPECT_EQ(s->Dragging, 0);
  EXPECT_EQ(s->SliderThumb->Y, s->SliderBottom);
  // Three panels show the last three entries.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(PanelEnabled(s, k), k < 3) << k;
}

TEST_F(SaveLoadScreenTest, TheThumbWithFewSavesDoesNothing) {
  MakeSaves(3);
  TSaveLoadMode* s = Open();
  const int y0 = s->SliderThumb->Y;
  const int x = s->SliderThumb->X + 5, y = y0 + 5;
  Press(s->SliderThumb, x, y);
  form->RouteMouseMove(0, x, y + 100);
  form->RouteMouseUp(platform::MouseButton::Left, 0, x, y + 100);
  Frame();
  // Three saves fit in the eight panels, so there is nothing to scroll and the drag must leave the
  // list and the thumb where they were.
  EXPECT_EQ(s->TopIndex, 0);
  EXPECT_EQ(s->SliderThumb->Y, y0);
  EXPECT_EQ(s->Dragging, 0);
}

TEST_F(SaveLoadScreenTest, APanelClickSelectsAndASecondClickLoads) {
  MakeSaves(5);
  TSaveLoadMode* s = Open();
  auto ok = DemoPicture("Btn_SVOK.jpg");
  Click(PanelX(2), PanelY(2));
  EXPECT_EQ(s->Selected, 2);
  EXPECT_THAT(sounds, Contains("SE904"));
  EXPECT_EQ(s->Panels[2]->Image, s->Panels[2]->AltImage);
  // The OK button now shows "Btn_SVOK.jpg" (the pointer is elsewhere: its normal cell).
  EXPECT_EQ(PicturePixel(*s->OkButton->NormalImage, 60, 16), PicturePixel(*ok, 60, 16));
  // Another panel moves the selection.
  Click(PanelX(3), PanelY(3));
  EXPECT_EQ(s->Selected, 3);
  EXPECT_EQ(s->Panels[2]->Checked, 0);
  EXPECT_EQ(s->Panels[2]->Image, s->Panels[2]->NormalImage);
  // The selected panel again acts as OK: the game is picked (and the screen closes).
  const std::string picked = s->Entries[3].FileName;
  EXPECT_EQ(picked, "Save\\Vortan001.sav");  // the fourth newest of 000..004
  Click(PanelX(3), PanelY(3));
  EXPECT_EQ(form->RootMode->Result, 20);
  // The slot is TopIndex + panel + 1, here 0 + 3 + 1 = 4. Counting from 1 leaves 0 free to mean
  // that no save was picked.
  EXPECT_EQ(LoadedSaveSlot, 0 + 3 + 1);
  EXPECT_EQ(LoadFileName, picked);
  EXPECT_THAT(sounds, Contains("SE102"));
  EXPECT_NE(form->CurrentMode, static_cast<TMode*>(s));
}

TEST_F(SaveLoadScreenTest, OkWithoutASelectionClosesAndRightClickCancels) {
  MakeSaves(2);
  TSaveLoadMode* s = Open();
  ClickSprite(s->OkButton);
  // The whole list is compared, so order counts: the button's SE102 comes first, then SE110
  // because nothing was selected.
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE102", "SE110"}));
  EXPECT_EQ(form->RootMode->Result, 21);
  EXPECT_EQ(LoadedSaveSlot, 0);
  // Lets the first screen finish closing before another is opened over the root mode.
  Frame();

  // The first half left 21 here; without this reset the check after the right click would pass
  // even if the click did nothing.
  form->RootMode->Result = -1;
  s = Open();
  Hover(10, 10);
  form->RouteMouseDown(platform::MouseButton::Right, 0, 10, 10);
  form->RouteMouseUp(platform::MouseButton::Right, 0, 10, 10);
  EXPECT_EQ(form->RootMode->Result, 21);
  EXPECT_EQ(s->State, 99);
}

TEST_F(SaveLoadScreenTest, OldDataIsRefusedWithTheMessageUntilItsOk) {
  // The old-format save has the later file time, so it is entry 0 and the good save is entry 1.
  MakeSave(0, 1000000, "A,B,C", false);
  MakeSave(1, 999000);
  TSaveLoadMode* s = Open();
  Click(PanelX(0), PanelY(0));
  ClickSprite(s->OkButton);
  EXPECT_THAT(sounds, Contains("SE110"));
  EXPECT_TRUE(s->OldDataBox->Visible);
  EXPECT_TRUE(s->OldDataOk->Visible);
  EXPECT_EQ(s->State, 2);
  EXPECT_EQ(LoadedSaveSlot, 0);
  // The message disables the panels behind it, so a click cannot change the selection while it is
  // open; the next clicks check this by their silence and the unchanged Selected.
  EXPECT_FALSE(PanelEnabled(s, 1));
  // Clicks on the disabled panels and buttons do nothing.
  sounds.clear();
  Click(PanelX(1), PanelY(1));
  ClickSprite(s->DeleteButton);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(s->Selected, 0);

  // The message's OK ("Btn_dl000.jpg", the common dialog look).
  s->OldDataOkClick(s->OldDataOk);
  EXPECT_FALSE(s->OldDataBox->Visible);
  EXPECT_FALSE(s->OldDataOk->Visible);
  EXPECT_TRUE(PanelEnabled(s, 0));
  EXPECT_TRUE(PanelEnabled(s, 1));
  EXPECT_TRUE(s->OkButton->Enabled);
}

TEST_F(SaveLoadScreenTest, DeleteAsksThenRemovesTheSaveAndItsThumbnail) {
  MakeSaves(3);
  TSaveLoadMode* s = Open();
  // Nothing selected: refused.
  ClickSprite(s->DeleteButton);
  EXPECT_EQ(sounds, std::vector<std::string>{"SE110"});
  EXPECT_FALSE(s->ConfirmBox->Visible);

  Click(PanelX(1), PanelY(1));  // save 001
  ClickSprite(s->DeleteButton);
  EXPECT_TRUE(s->ConfirmBox->Visible);
  EXPECT_TRUE(s->YesButton->Visible);
  EXPECT_FALSE(PanelEnabled(s, 0));
  // No keeps everything.
  ClickSprite(s->NoButton);
  EXPECT_FALSE(s->ConfirmBox->Visible);
  EXPECT_TRUE(std::filesystem::exists("Save/Vortan001.sav"));
  EXPECT_EQ(s->Count(), 3);
  EXPECT_TRUE(PanelEnabled(s, 0));
  // Answering No keeps the selection, so the delete button can be pressed again without picking
  // the save anew.
  EXPECT_EQ(s->Selected, 1);

  ClickSprite(s->DeleteButton);
  ClickSprite(s->YesButton);
  EXPECT_FALSE(std::filesystem::exists("Save/Vortan001.sav"));
  EXPECT_FALSE(std::filesystem::exists("Save/Vortan001.jpg"));
  EXPECT_TRUE(std::filesystem::exists("Save/Vortan000.sav"));
  // The list closes up after the deletion: save 000 moves from entry 2 to entry 1, and panel 2
  // becomes empty.
  ASSERT_EQ(s->Count(), 2);
  EXPECT_EQ(s->Entries[0].Number, 2);
  EXPECT_EQ(s->Entries[1].Number, 0);
  // If the index stayed at 1 it would now point at save 000, and OK would load a game the player
  // never picked.
  EXPECT_EQ(s->Selected, -1);
  EXPECT_FALSE(PanelEnabled(s, 2));
  // The OK button keeps its OK picture; with nothing selected it closes.
  auto ok = DemoPicture("Btn_SVOK.jpg");
  EXPECT_EQ(PicturePixel(*s->OkButton->NormalImage, 60, 16), PicturePixel(*ok, 60, 16));
  sounds.clear();
  ClickSprite(s->OkButton);
  EXPECT_EQ(form->RootMode->Result, 21);
}

TEST_F(SaveLoadScreenTest, ADeleteThatFailsKeepsTheEntry) {
  MakeSaves(2);
  TSaveLoadMode* s = Open();
  // Save 000 became something unlink cannot remove after the scan.
  std::filesystem::remove("Save/Vortan000.sav");
  // A directory that is not empty takes the save's name. The entry is still listed, as the screen
  // scanned the folder when it opened, but removing the file fails.
  std::filesystem::create_directories("Save/Vortan000.sav/x");
  Click(PanelX(1), PanelY(1));
  ASSERT_EQ(s->Entries[1].Number, 0);
  ClickSprite(s->DeleteButton);
  sounds.clear();
  ClickSprite(s->YesButton);
  EXPECT_THAT(sounds, Contains("SE110"));
  EXPECT_EQ(s->Count(), 2);
  EXPECT_TRUE(PanelEnabled(s, 0));
  EXPECT_TRUE(PanelEnabled(s, 1));
}

TEST_F(SaveLoadScreenTest, TheTitlesLoadButtonOpensTheScreenAndHandsThePickToTheRoot) {
  FrontEndScreens.CreateLoadScreen = CreateLoadScreen;
  MakeSaves(2);
  form->TitleShown = 1;
  // Set to the save direction on purpose, so that the check for 0 below proves the title's button
  // switches it to loading.
  SaveLoadDirection = 1;
  auto* t = new TTitleMode(form->RootMode);
  // The title needs several frames to reach state 2; the limit of 40 turns a title that never gets
  // there into a failed check instead of an endless loop.
  for (int i = 0; i < 40 && t->State != 2; ++i) Frame(50);
  ASSERT_EQ(t->State, 2);
  TButtonSprite* load = nullptr;
  for (TButtonSprite* b : t->Buttons) {
    if (b->Id == 2) load = b;
  }
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(load->Enabled);
  t->ButtonClick(load);
  Frame();
  // The cast gives null if the current mode is some other screen, so it also proves which screen
  // the button opened.
  auto* s = dynamic_cast<TSaveLoadMode*>(form->CurrentMode);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SaveLoadDirection, 0);
  EXPECT_FALSE(s->SaveButton->Visible);
  Click(PanelX(0), PanelY(0));
  // The first click selected panel 0, so this second one acts as OK and loads it. Save 001 is the
  // newer of the two, which gives slot 0 + 0 + 1.
  Click(PanelX(0), PanelY(0));
  Frame();
  Frame();
  EXPECT_EQ(LoadedSaveSlot, 1);
  EXPECT_EQ(LoadFileName, "Save\\Vortan001.sav");
  EXPECT_EQ(form->RootMode->Result, rrLoadGame);
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// The screen in its save direction over a running game of the small world.
class SaveScreenTest : public SaveLoadScreenTest {
 protected:
  void SetUp() override {
    SaveLoadScreenTest::SetUp();
    game.Start();
    game.World.NewButai(game.Slot(TMiniWorld::LandA, 0), TMiniWorld::ArmsInfantry);
    ScriptVars[1000] = TMiniWorld::CampGermany;
    // Has to follow the base SetUp, which sets the direction to 0.
    SaveLoadDirection = 1;
  }
  void TearDown() override {
    // The write fault is a global, and a test that stops at a failed ASSERT would leave it on. It
    // is lifted here so that it cannot reach later tests.
    platform::AtomicWriteFaultAfter = SIZE_MAX;
    SaveLoadScreenTest::TearDown();
  }
  TSaveLoadMode* OpenSave() {
    auto* s = new TSaveLoadMode(form->RootMode);
    // The world is handed over before the screen is shown, so it is in place from the first frame
    // on.
    s->World = &game.World;
    form->RootMode->ShowOver(s);
    Frame();
    sounds.clear();
    return s;
  }
  TMiniWorld game;
};

TEST_F(SaveScreenTest, SaveTakesTheFirstFreeNumberAndCloses) {
  MakeSave(0, 1000000);
  MakeSave(2, 1000002);
  TSaveLoadMode* s = OpenSave();
  EXPECT_TRUE(s->SaveButton->Visible);
  EXPECT_FALSE(s->DeleteButton->Visible);
  ClickSprite(s->SaveButton);
  EXPECT_EQ(sounds, std::vector<std::string>{"SE102"});
  EXPECT_EQ(form->RootMode->Result, 21);
  // Numbers 0 and 2 are taken, so the gap at 1 is filled; the new save does not go after the
  // highest number.
  ASSERT_TRUE(std::filesystem::exists("Save/Vortan001.sav"));
  EXPECT_TRUE(std::filesystem::exists("Save/Vortan001.jpg"));
  EXPECT_TRUE(IsCurrentData(SaveFileName(1)));
  TSaveSummary summary;
  ASSERT_TRUE(ReadSaveSummary(1, summary));
  // The first six bytes are the three double-byte characters of the camp's name.
  EXPECT_EQ(summary.Summary.substr(0, 6), "ドイツ");
}

TEST_F(SaveScreenTest, SavingOverAPickedSaveReplacesItAndItsThumbnail) {
  // The save has the old format and a pure red thumbnail. Saving over it must go through, although
  // loading it would be refused, and the red makes a leftover thumbnail easy to tell.
  MakeSave(5, 1000000, "A,B,C", false, 0xFF0000);
  TSaveLoadMode* s = OpenSave();
  Click(PanelX(0), PanelY(0));
  ClickSprite(s->OkButton);
  EXPECT_EQ(form->RootMode->Result, 21);
  EXPECT_TRUE(IsCurrentData(SaveFileName(5)));
  TABitmap thumb;
  ASSERT_TRUE(thumb.LoadFromFile("Save/Vortan005.jpg"));
  EXPECT_GT(ColourDistance(PicturePixel(thumb, 60, 50), 0xFF0000), 100) << "the new thumbnail";
  // Still one save: the picked number was reused, and no new one was taken.
  EXPECT_EQ(ScanSaveFiles().size(), 1u);
}

TEST_F(SaveScreenTest, AWriteThatFailsOrNoFreeNumberKeepsTheScreenOpen) {
  MakeSave(0, 1000000);
  const std::vector<uint8_t> before = WorkFolder::Read("Save/Vortan000.sav");
  TSaveLoadMode* s = OpenSave();
  platform::AtomicWriteFaultAfter = 1000;
  Click(PanelX(0), PanelY(0));
  ClickSprite(s->OkButton);
  // SE904 is the panel being selected, SE102 the button and SE110 the failed write.
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE904", "SE102", "SE110"}));
  EXPECT_EQ(s->State, 2);
  EXPECT_EQ(form->RootMode->Result, -1);
  // The old save must come through a failed write byte for byte, so a full disk, say, does not
  // cost the player the earlier game.
  EXPECT_EQ(WorkFolder::Read("Save/Vortan000.sav"), before);
  platform::AtomicWriteFaultAfter = SIZE_MAX;

  // One byte per file is enough: a number counts as taken by its file name, whatever the file
  // holds. With save 000 already there, no number is left.
  for (int n = 1; n < SaveNumberCount; ++n) WorkFolder::Write(SaveName(n) + ".sav", std::string("x"));
  sounds.clear();
  ClickSprite(s->SaveButton);
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE102", "SE110"}));
  EXPECT_EQ(s->State, 2);
  EXPECT_EQ(form->RootMode->Result, -1);
}

TEST_F(SaveScreenTest, TheStrategyModesOpenerTakesTheThumbnailFromTheMap) {
  TABitmap map(1536, 1280);
  map.Fill(0x0000C0);  // $BBGGRR: red
  TSaveLoadMode* s = OpenSaveLoadScreen(form->RootMode, true, &game.World, nullptr, &map);
  Frame();
  ASSERT_EQ(s->State, 2);
  EXPECT_EQ(s->World, &game.World);
  EXPECT_EQ(SaveThumbnail->Width(), 130);
  // Fill takes blue in the high byte while PicturePixel gives red there, so 0x0000C0 reads back as
  // 0xC00000. This picture has not been through JPEG, so the match is exact; the file read below
  // gets a tolerance.
  EXPECT_EQ(PicturePixel(*SaveThumbnail, 65, 50), 0xC00000u);
  ClickSprite(s->SaveButton);
  TABitmap thumb;
  ASSERT_TRUE(thumb.LoadFromFile("Save/Vortan000.jpg"));
  EXPECT_LE(ColourDistance(PicturePixel(thumb, 65, 50), 0xC00000), 12);

  // Loading: no world, no thumbnail taken.
  s = OpenSaveLoadScreen(form->RootMode, false, &game.World, nullptr, nullptr);
  Frame();
  EXPECT_EQ(SaveLoadDirection, 0);
  EXPECT_EQ(s->World, nullptr);
  EXPECT_FALSE(s->SaveButton->Visible);
}

}  // namespace
}  // namespace screens_test
