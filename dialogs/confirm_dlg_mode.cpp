#include "dialogs/confirm_dlg_mode.h"

#include "dialogs/dialog_protocol.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"

namespace {
constexpr TColor White = 0xFFFFFF, Black = 0x000000;
constexpr int OutlineStyle = 1;
constexpr int PointerOnOK = 32;
}  // namespace

TConfirmDlgMode::TConfirmDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ConfirmDlg";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TConfirmDlgMode::~TConfirmDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
}

void TConfirmDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, PanelPicture, PanelX, PanelY, true);
  if (Panel->Image) Panel->Image->Font.Height = FontHeight;
  OKButton = AddDialogButton(*this, "Btn_dl000.jpg", PanelX + OKOffsetX, PanelY + OKOffsetY, Panel->Z + 1, false, 0,
                             [this](TModeSprite* s) { OKClick(s); });
  PlacePointerOnButton(OKButton, PointerOnOK);
}

void TConfirmDlgMode::DrawText() {
  if (MessageList.Empty() || !Panel || !Panel->Image) return;
  ReloadDialogPanel(*this, Panel, PanelPicture);
  TABitmap& panel = *Panel->Image;
  panel.Font.Color = White;
  auto draw = [](TABitmap& bmp, int x, int y, const std::string& line) {
    DrawTextStyled(OutlineStyle, x, y, line, bmp.Font, Black, bmp);
  };
  if (MultiPage) {
    draw(panel, TextX, TextY, MessageList[0]);
    MessageList.Delete(0);
    return;
  }
  TPanelRect keepOut;
  if (OKButton && OKButton->Image) {
    keepOut = {OKButton->X - PanelX, OKButton->Y - PanelY, OKButton->X - PanelX + OKButton->Image->Width(),
               OKButton->Y - PanelY + OKButton->Image->Height()};
  }
  DrawPanelPage(panel, MessageList, TextX, TextY, TextPitch, keepOut, draw);
}

void TConfirmDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (DialogCapsLockOn() && DialogButtonReady(OKButton)) OKClick(nullptr);
  switch (State) {
    case 1:
      BuildScreen();
      DrawText();
      State = 2;
      break;
    case 6:
      DrawText();
      State = 2;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

void TConfirmDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Key == platform::VK_SPACE && DialogButtonReady(OKButton)) OKClick(nullptr);
}

void TConfirmDlgMode::OKClick(TModeSprite* Sender) {
  if (State == 99) return;
  ScreenPlaySE(DialogClickSound);
  // With lines left (one line per page, or lines that did not fit) the next page comes first.
  if (!MessageList.Empty()) {
    State = 6;
    return;
  }
  ReturnDialogResult(*this, ResultBase, SubCode, Sender);
}

void TConfirmDlgMode::PressYesNo(TButtonSprite* Button) {
  if (Button && (Button == YesButton || Button == NoButton)) OKClick(Button);
}
