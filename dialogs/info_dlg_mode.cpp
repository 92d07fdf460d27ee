/*
 * Shows the report lines of MessageList on a camp-dependent panel. Drawing consumes the lines that
 * fit, so each further DrawText brings up the next page. Update, the keyboard and the OK button
 * all pass into the shared message box functions, which work on this dialog's own state.
 */
#include "dialogs/info_dlg_mode.h"

#include <cstdio>

#include "dialogs/dialog_protocol.h"
#include "dialogs/message_box.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/sprite.h"
#include "frame/text.h"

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

// The mask also keeps numbers below 3 in range: camp 5 gives 2 and picture 03, while camp 2 gives
// -1 & 3 = 3 and falls back to 01.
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
  // The function wants a distance from the button's left edge, so the button's X is taken off;
  // with the button 152 from the panel's right edge this comes to 77.
  PlacePointerOnButton(OKButton, PanelX + panelW - PointerFromRight - OKButton->X);
}

// The reload wipes the previous page before the next lines are drawn. The keep-out box is worked
// out afresh from the current sprites.
void TInfoDlgMode::DrawText() {
  if (!Panel || !Panel->Image) return;
  ReloadDialogPanel(*this, Panel, PanelPicture);
  TABitmap& panel = *Panel->Image;
  DrawPanelPage(panel, MessageList, TextX, TextY, TextPitch, ButtonOnPanel(Panel, OKButton),
                [](TABitmap& bmp, int x, int y, const std::string& line) { DrawTextPlain(bmp, x, y, bmp.Font, line); });
}

void TInfoDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  StepMessageBox(*this);
}

void TInfoDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  MessageBoxKey(*this, Key);
}

void TInfoDlgMode::OKClick(TModeSprite* Sender) { MessageBoxOK(*this, Sender); }
