#include "dialogs/info_dlg_mode.h"

#include <cstdio>

#include "dialogs/dialog_protocol.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"

namespace {
constexpr const char* PanelFontName = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // "ＭＳ ゴシック"
constexpr TColor White = 0xFFFFFF;
constexpr int PointerFromRight = 75;  // the pointer rests at panel width - 75 on the OK button
}  // namespace

TInfoDlgMode::TInfoDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "InfoDlg";
  ResultBase = 0;
  if (Compositor) Compositor->Animating = 0;
}

TInfoDlgMode::~TInfoDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
}

std::string TInfoDlgMode::PanelPictureFor(int campNumber) {
  const int n = (campNumber - 3) & 3;
  char name[32];
  std::snprintf(name, sizeof name, "dlg_rep%02d.jpg", n < 3 ? n + 1 : 1);
  return name;
}

void TInfoDlgMode::BuildScreen() {
  Dimmer = AddDialogDimmer(*this);
  PanelPicture = PanelPictureFor(DialogPlayerCampNumber());
  Panel = AddDialogPanel(*this, PanelPicture, PanelX, PanelY, true);
  const int panelW = Panel->Image ? Panel->Image->Width() : 0;
  OKButton = AddDialogButton(*this, "Btn_DlRep.jpg", PanelX + panelW - OKOffsetRight, PanelY + OKOffsetY, Panel->Z + 1, false, 0,
                             [this](TModeSprite* s) { OKClick(s); });
  if (Panel->Image) {
    Panel->Image->Font.Name = PanelFontName;
    Panel->Image->Font.Color = White;
  }
  DrawText();
  PlacePointerOnButton(OKButton, PanelX + panelW - PointerFromRight - OKButton->X);
}

void TInfoDlgMode::DrawText() {
  if (!Panel || !Panel->Image) return;
  ReloadDialogPanel(*this, Panel, PanelPicture);
  TABitmap& panel = *Panel->Image;
  TPanelRect keepOut;
  if (OKButton && OKButton->Image) {
    keepOut = {OKButton->X - PanelX, OKButton->Y - PanelY, OKButton->X - PanelX + OKButton->Image->Width(),
               OKButton->Y - PanelY + OKButton->Image->Height()};
  }
  DrawPanelPage(panel, MessageList, TextX, TextY, TextPitch, keepOut,
                [](TABitmap& bmp, int x, int y, const std::string& line) { DrawTextPlain(bmp, x, y, bmp.Font, line); });
}

void TInfoDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (DialogCapsLockOn() && DialogButtonReady(OKButton)) OKClick(nullptr);
  switch (State) {
    case 1:
      BuildScreen();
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

void TInfoDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Key == platform::VK_SPACE && DialogButtonReady(OKButton)) OKClick(nullptr);
}

void TInfoDlgMode::OKClick(TModeSprite* Sender) {
  if (State == 99) return;
  ScreenPlaySE(DialogClickSound);
  // Lines that did not fit on the page shown come on the next one.
  if (!MessageList.Empty()) {
    State = 6;
    return;
  }
  ReturnDialogResult(*this, ResultBase, SubCode, Sender);
}
