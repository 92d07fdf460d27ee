// The message box: layout, one line per page, all lines at once and the paging of lines that do
// not fit, Caps Lock, Space, and the Y and N keys that only a box with Yes/No buttons obeys.
#include <gmock/gmock.h>

#include "dialogs_fixture.h"
#include "frame/text.h"


namespace dialogs_test {
namespace {

using screens_test::PicturePixel;

class ConfirmDlgTest : public DialogsTest {
 protected:
  // Rows of the panel picture holding white ink (the text's face) between two heights.
  static int WhiteRows(const TABitmap& panel, int y0, int y1) {
    int rows = 0;
    for (int y = y0; y < y1 && y < panel.Height(); ++y) {
      for (int x = 0; x < panel.Width(); ++x) {
        if (PicturePixel(panel, x, y) == 0xFFFFFF) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }
  // Columns of white ink in the first text row: tells one line from another.
  static std::vector<int> FirstRowInk(const TABitmap& panel) {
    std::vector<int> cols;
    for (int x = 0; x < panel.Width(); ++x) {
      for (int y = 6; y < 22; ++y) {
        if (PicturePixel(panel, x, y) == 0xFFFFFF) {
          cols.push_back(x);
          break;
        }
      }
    }
    return cols;
  }
};

TEST_F(ConfirmDlgTest, BuildsPanelAndOKAndPointsAtOK) {
  SetLines({"ドイツ軍が", "ワルシャワに進攻します"});
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subAttackNotice);
  EXPECT_EQ(box->Name, "ConfirmDlg");
  Frame();
  ASSERT_EQ(box->State, 2);
  ASSERT_TRUE(box->Dimmer && box->Panel && box->OKButton);
  EXPECT_EQ(box->Dimmer->Z, 99);
  EXPECT_EQ(box->Dimmer->Alpha, 128);
  EXPECT_EQ(box->Panel->X, 140);
  EXPECT_EQ(box->Panel->Y, 380);
  EXPECT_EQ(box->Panel->ColourKey, 1);
  EXPECT_EQ(box->Panel->Image->Font.Height, 14);
  EXPECT_EQ(box->OKButton->X, 140 + 123);
  EXPECT_EQ(box->OKButton->Y, 380 + 48);
  EXPECT_EQ(box->OKButton->Z, 101);
  ExpectButtonInsidePanel(box->Panel, box->OKButton);
  EXPECT_EQ(box->OKButton->ColourKey, 0);
  EXPECT_EQ(backend->pointerX, 140 + 123 + 32);
  EXPECT_EQ(backend->pointerY, 380 + 48 + box->OKButton->Image->Height() / 2);
  EXPECT_EQ(box->YesButton, nullptr);
  EXPECT_EQ(box->NoButton, nullptr);
  // Both lines at once, white with a black outline, 16 pixels apart.
  EXPECT_GT(WhiteRows(*box->Panel->Image, 6, 22), 5);
  EXPECT_GT(WhiteRows(*box->Panel->Image, 22, 38), 5);
  EXPECT_TRUE(MessageList.Empty());
  Frame();
  WriteShotIfAsked("confirm_two_lines");
  ClickOn(box->OKButton);
  EXPECT_EQ(owner->Result, dkConfirm + subAttackNotice);
  Frame();
  EXPECT_TRUE(boxGone);
}

TEST_F(ConfirmDlgTest, MultiPageNeedsOnePressPerLine) {
  SetLines({"ポーランドは降伏しました。", "フランスは降伏しました。", "イギリスは降伏しました。"});
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subSurrenderNews, true);
  Frame();
  std::vector<std::vector<int>> pages{FirstRowInk(*box->Panel->Image)};
  EXPECT_EQ(WhiteRows(*box->Panel->Image, 22, box->Panel->Image->Height()), 0) << "one line per page";
  for (int press = 1; press <= 2; ++press) {
    Key(platform::VK_SPACE);
    EXPECT_EQ(owner->Result, -1) << "press " << press;
    Frame();
    EXPECT_FALSE(boxGone);
    pages.push_back(FirstRowInk(*box->Panel->Image));
  }
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_NE(pages[1], pages[2]);
  EXPECT_EQ(Clicks(), 2);
  Key(platform::VK_SPACE);
  EXPECT_EQ(owner->Result, 0x20100);
  EXPECT_EQ(Clicks(), 3);
  Frame();
  EXPECT_TRUE(boxGone);
  EXPECT_TRUE(MessageList.Empty());
}

TEST_F(ConfirmDlgTest, AnEmptyListShowsTheBarePanelAndOneOKCloses) {
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subStoryMessages, true);
  Frame();
  auto clean = screens_test::DemoPicture("Dlg_Confirm.jpg");
  for (int y = 0; y < clean->Height(); y += 7) {
    for (int x = 0; x < clean->Width(); x += 5) ASSERT_EQ(PicturePixel(*box->Panel->Image, x, y), PicturePixel(*clean, x, y));
  }
  ClickOn(box->OKButton);
  EXPECT_EQ(owner->Result, 0x2FF00);
  Frame();
  EXPECT_TRUE(boxGone);
}

TEST_F(ConfirmDlgTest, CapsLockShowsOneLinePerUpdateAndClosesInUpdateNPlusOne) {
  for (int n : {1, 4}) {
    SCOPED_TRACE(n);
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
    SetLines(lines);
    boxGone = false;
    sounds.clear();
    CapsLock(true);
    Open<TConfirmDlgMode>(dkConfirm, subInfoMessages, true);
    int updates = 0;
    while (!boxGone && updates < 10) {
      Frame();
      ++updates;
      // Each update shows a page; the press that closes comes in the update that frees the box.
      if (!boxGone) {
        EXPECT_EQ(owner->Result, -1) << "update " << updates;
      }
    }
    EXPECT_EQ(updates, n + 1);
    EXPECT_EQ(Clicks(), n);
    EXPECT_EQ(owner->Result, dkConfirm + subInfoMessages);
    CapsLock(false);
    Frame();
  }
}

TEST_F(ConfirmDlgTest, LinesThatWouldRunIntoTheButtonGoToAFurtherPage) {
  const std::string longLine = "ドイツ軍とソビエト軍がポーランドで交戦しています";
  SetLines({longLine, longLine, longLine, "短い", longLine});
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subClashNotice);
  Frame();
  const TABitmap& panel = *box->Panel->Image;
  ASSERT_GT(8 + TextWidth(panel.Font, longLine), 123) << "the test line must reach the button's column";
  const int okTop = box->OKButton->Y - box->Panel->Y;
  // The third long line would start at 38 and end past the button's top: it waits for page two.
  EXPECT_EQ(MessageList.Count(), 3);
  for (int y = okTop; y < panel.Height(); ++y) {
    for (int x = 123; x < 123 + box->OKButton->Image->Width(); ++x) ASSERT_NE(PicturePixel(panel, x, y), 0xFFFFFFu);
  }
  ClickOn(box->OKButton);
  EXPECT_EQ(owner->Result, -1);
  Frame();
  // Page two: the long line, then the short one fits beside the button's column, the last waits.
  EXPECT_EQ(MessageList.Count(), 1);
  ClickOn(box->OKButton);
  Frame();
  EXPECT_TRUE(MessageList.Empty());
  EXPECT_FALSE(boxGone);
  ClickOn(box->OKButton);
  EXPECT_EQ(owner->Result, dkConfirm + subClashNotice);
  EXPECT_EQ(Clicks(), 3);
}

TEST_F(ConfirmDlgTest, YAndNPressOnlyYesNoButtonsThatExist) {
  SetLines({"了解しますか"});
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subDefendNotice);
  Frame();
  // This box has none: the keys find nothing to press.
  Key('Y');
  Key('N');
  EXPECT_EQ(owner->Result, -1);
  EXPECT_EQ(Clicks(), 0);
  // A box that has them: each key presses its button, whose Id is the choice.
  box->YesButton = AddDialogButton(*box, "Btn_dl000.jpg", 200, 440, 101, false, 1, [box](TModeSprite* s) { box->OKClick(s); });
  box->NoButton = AddDialogButton(*box, "Btn_dl000.jpg", 300, 440, 101, false, 2, [box](TModeSprite* s) { box->OKClick(s); });
  box->NoButton->SetVisible(false);
  Key('N');  // hidden: nothing
  EXPECT_EQ(owner->Result, -1);
  Key('Y');
  EXPECT_EQ(owner->Result, dkConfirm + subDefendNotice + 1);
  Frame();
  EXPECT_TRUE(boxGone);
}

TEST_F(ConfirmDlgTest, AnotherModeNamedConfirmDlgIgnoresYAndN) {
  // Other dialogs share the name without being a Yes/No box.
  auto* other = new screens_test::StandInMode(owner, "ConfirmDlg");
  Frame();
  Key('Y');
  Key('N');
  EXPECT_EQ(owner->Result, -1);
  other->Close(5);
  Frame();
  EXPECT_EQ(owner->Result, 5);
}

TEST_F(ConfirmDlgTest, TheBoxDrawsDimmedOverItsOwnerAndLeavesItCleanWhenGone) {
  SetLines({"ターンオーバーです。"});
  TConfirmDlgMode* box = Open<TConfirmDlgMode>(dkConfirm, subGameOver);
  Frame();
  Frame();
  // The white owner shows through the dimmer at about half; the panel covers its place.
  const uint32_t dimmed = backend->PixelAt(20, 20);
  EXPECT_LE(screens_test::ColourDistance(dimmed, 0x808080), 4) << std::hex << dimmed;
  const int px = 140 + 200, py = 380 + 70;
  EXPECT_EQ(backend->PixelAt(px, py), PicturePixel(*box->Panel->Image, 200, 70));
  WriteShotIfAsked("confirm_box");
  ClickOn(box->OKButton);
  Frame();
  Frame();
  EXPECT_TRUE(boxGone);
  EXPECT_EQ(backend->PixelAt(20, 20), 0xFFFFFFu);
  EXPECT_EQ(backend->PixelAt(px, py), 0xFFFFFFu);
}

}  // namespace
}  // namespace dialogs_test
