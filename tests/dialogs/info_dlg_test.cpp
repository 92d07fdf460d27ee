// The report box: its picture by the player's camp, its layout and pointer, the result it gives,
// its paging, Caps Lock, Space and the keys it ignores.
#include <gmock/gmock.h>

#include "dialogs_fixture.h"
#include "frame/text.h"

namespace dialogs_test {
namespace {

using screens_test::PicturePixel;

// The seven numbers of a turn and the closing empty line, as the strategy mode fills them.
const std::vector<std::string> TurnReport = {"  1200", "    35", "   410", "     2", "     3", "     0", "     1", ""};

TEST(InfoPanelPicture, PicksOneOfThreePicturesByCamp) {
  struct Row {
    int camp;
    const char* picture;
  };
  const Row rows[] = {{0, "dlg_rep02.jpg"}, {3, "dlg_rep01.jpg"}, {4, "dlg_rep02.jpg"}, {5, "dlg_rep03.jpg"},
                      {6, "dlg_rep01.jpg"}, {7, "dlg_rep01.jpg"}, {8, "dlg_rep02.jpg"}, {-1, "dlg_rep01.jpg"}};
  for (const Row& r : rows) EXPECT_EQ(TInfoDlgMode::PanelPictureFor(r.camp), r.picture) << "camp " << r.camp;
}

class InfoDlgTest : public DialogsTest {};

TEST_F(InfoDlgTest, BuildsDimmerPanelAndOKAndPointsAtOK) {
  DialogHooks.PlayerCampNumber = [] { return 4; };
  SetLines(TurnReport);
  TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
  EXPECT_EQ(box->Name, "InfoDlg");
  EXPECT_EQ(form->CurrentMode, box);
  EXPECT_EQ(owner->State, -1);
  Frame();
  ASSERT_EQ(box->State, 2);
  EXPECT_EQ(box->PanelPicture, "dlg_rep02.jpg");
  ASSERT_TRUE(box->Dimmer && box->Panel && box->OKButton);
  EXPECT_EQ(box->Dimmer->Z, 99);
  EXPECT_EQ(box->Dimmer->Alpha, 128);
  EXPECT_EQ(box->Dimmer->ColourKey, 0);
  EXPECT_EQ(box->Panel->X, 156);
  EXPECT_EQ(box->Panel->Y, 275);
  EXPECT_EQ(box->Panel->Z, 100);
  EXPECT_EQ(box->Panel->ColourKey, 1);
  const int w = box->Panel->Image->Width();
  ExpectButtonInsidePanel(box->Panel, box->OKButton);
  EXPECT_EQ(box->OKButton->X, 156 + w - 152);
  EXPECT_EQ(box->OKButton->Y, 275 + 180);
  EXPECT_EQ(box->OKButton->Z, 101);
  EXPECT_EQ(box->OKButton->ColourKey, 0);
  EXPECT_EQ(box->OKButton->HoverEffect, 1);
  EXPECT_TRUE(box->OKButton->HoverImage && box->OKButton->AltImage && box->OKButton->DisabledImage);
  // The pointer rests on the OK button at panel width - 75.
  EXPECT_EQ(backend->pointerX, 156 + w - 75);
  EXPECT_EQ(backend->pointerY, box->OKButton->Y + box->OKButton->Image->Height() / 2);
  // All eight lines fit one page: the list is drawn out.
  EXPECT_TRUE(MessageList.Empty());
  Frame();
  WriteShotIfAsked("report_box");
}

TEST_F(InfoDlgTest, OKGivesTheReportResultForEveryCampAndCloses) {
  for (int camp : {0, 3, 5, 7}) {
    SCOPED_TRACE(camp);
    DialogHooks.PlayerCampNumber = [camp] { return camp; };
    SetLines(TurnReport);
    boxGone = false;
    sounds.clear();
    TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
    Frame();
    ClickOn(box->OKButton);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(owner->Result, 0x11000);
    // It leaves the stack at the release and is freed by the main window after that frame.
    Frame();
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(form->CurrentMode, owner);
    Frame();
    EXPECT_EQ(owner->Results.back(), 0x11000);
    EXPECT_TRUE(MessageList.Empty());
  }
  EXPECT_EQ(owner->Results.size(), 4u);
}

TEST_F(InfoDlgTest, CapsLockClosesItInTwoFrames) {
  SetLines(TurnReport);
  CapsLock(true);
  Open<TInfoDlgMode>(dkInfo, subInfoReport);
  Frame();  // builds: there was no OK button to press yet
  EXPECT_FALSE(boxGone);
  EXPECT_EQ(owner->Result, -1);
  Frame();  // presses OK and goes in the same update
  EXPECT_TRUE(boxGone);
  EXPECT_EQ(owner->Result, 0x11000);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(InfoDlgTest, SpaceOnlyOnceTheButtonIsBuiltAndEnabled) {
  SetLines(TurnReport);
  TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
  Key(platform::VK_SPACE);  // not built yet
  EXPECT_EQ(owner->Result, -1);
  Frame();
  box->OKButton->SetEnabled(false);
  Key(platform::VK_SPACE);
  EXPECT_EQ(owner->Result, -1);
  EXPECT_EQ(Clicks(), 0);
  box->OKButton->SetEnabled(true);
  Key(platform::VK_SPACE);
  EXPECT_EQ(owner->Result, 0x11000);
  Frame();
  EXPECT_TRUE(boxGone);
}

TEST_F(InfoDlgTest, YAndNDoNothingOnTheReportBox) {
  SetLines(TurnReport);
  TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
  Frame();
  Key('Y');
  Key('N');
  Frame();
  EXPECT_EQ(owner->Result, -1);
  EXPECT_EQ(box->State, 2);
  EXPECT_FALSE(boxGone);
}

// Rows of ink on the panel picture between two heights, at the number column.
int InkRows(const TABitmap& panel, int y0, int y1) {
  int rows = 0;
  for (int y = y0; y < y1 && y < panel.Height(); ++y) {
    for (int x = 232; x < 300; ++x) {
      if (PicturePixel(panel, x, y) == 0xFFFFFF) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(InfoDlgTest, LinesBeyondTheRoomGoToFurtherPages) {
  // Twenty numbers: the rows below the button's top edge would run into it.
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(std::string(30, '0' + i % 10));
  SetLines(lines);
  TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
  Frame();
  const TABitmap& panel = *box->Panel->Image;
  const int okTop = box->OKButton->Y - box->Panel->Y, okLeft = box->OKButton->X - box->Panel->X;
  ASSERT_GT(232 + TextWidth(panel.Font, lines[0]), okLeft) << "the test lines must reach the button's column";
  // No text below the button's top edge; the rest waits.
  for (int y = okTop; y < panel.Height(); ++y) {
    for (int x = okLeft; x < panel.Width(); ++x) ASSERT_NE(PicturePixel(panel, x, y), 0xFFFFFFu) << x << "," << y;
  }
  const int firstPage = 20 - MessageList.Count();
  EXPECT_EQ(firstPage, (okTop - 72) / 14);
  int presses = 0;
  while (!boxGone && presses < 10) {
    ClickOn(box->OKButton);
    ++presses;
    Frame();
    if (!boxGone) {
      EXPECT_GT(InkRows(*box->Panel->Image, 72, 72 + 14), 0) << "page " << presses;
    }
  }
  const int pages = (20 + firstPage - 1) / firstPage;
  EXPECT_EQ(presses, pages);
  EXPECT_EQ(Clicks(), pages);
  EXPECT_EQ(owner->Result, 0x11000);
  EXPECT_TRUE(MessageList.Empty());
}

TEST_F(InfoDlgTest, TheReportNumbersAreDrawnInWhiteAtTheirRows) {
  SetLines(TurnReport);
  TInfoDlgMode* box = Open<TInfoDlgMode>(dkInfo, subInfoReport);
  Frame();
  const TABitmap& panel = *box->Panel->Image;
  auto clean = screens_test::DemoPicture(box->PanelPicture);
  for (int i = 0; i < 7; ++i) EXPECT_GT(InkRows(panel, 72 + 14 * i, 72 + 14 * i + 14), 3) << "row " << i;
  // Left of the number column the picture is untouched.
  EXPECT_EQ(PicturePixel(panel, 100, 80), PicturePixel(*clean, 100, 80));
}

}  // namespace
}  // namespace dialogs_test
