/*
 * Shows the lines of MessageList on a panel with one OK button, leaving the stepping, key handling
 * and closing to the shared message box helpers, which Update, KeyDown and OKClick call with this
 * dialog. What stays here is building the sprites and drawing a page. BuildScreen has to run
 * before DrawText, which needs the panel's image and the place of the OK button.
 */
#include "dialogs/confirm_dlg_mode.h"

#include "dialogs/dialog_protocol.h"
#include "dialogs/message_box.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/sprite.h"
#include "frame/text.h"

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
  // With no lines left the panel is not reloaded, so the last page stays on it.
  if (MessageList.Empty() || !Panel || !Panel->Image) return;
  ReloadDialogPanel(*this, Panel, PanelPicture);
  TABitmap& panel = *Panel->Image;
  panel.Font.Color = White;
  auto draw = [](TABitmap& bmp, int x, int y, const std::string& line) {
    DrawTextStyled(OutlineStyle, x, y, line, bmp.Font, Black, bmp);
  };
  if (MultiPage) {
    // The line is deleted once drawn, so MessageList holds just the pages still to come.
    draw(panel, TextX, TextY, MessageList[0]);
    MessageList.Delete(0);
    return;
  }
  DrawPanelPage(panel, MessageList, TextX, TextY, TextPitch, ButtonOnPanel(Panel, OKButton), draw);
}

void TConfirmDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  StepMessageBox(*this);
}

void TConfirmDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  MessageBoxKey(*this, Key);
}

void TConfirmDlgMode::OKClick(TModeSprite* Sender) { MessageBoxOK(*this, Sender); }

void TConfirmDlgMode::PressYesNo(TButtonSprite* Button) {
  // Both slots may be null, so without the first test a null Button would equal them and press OK.
  if (Button && (Button == YesButton || Button == NoButton)) OKClick(Button);
}
