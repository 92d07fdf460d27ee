#pragma once
// The message box: the lines of MessageList on "Dlg_Confirm.jpg" with an OK button. Name
// "ConfirmDlg". With MultiPage each OK shows the next line until none is left; without it all lines
// show at once (lines beyond the panel's room go to a further page). Space, the OK button or Caps
// Lock press OK. Result: ResultBase + SubCode + choice. The box has Yes and No slots for the main
// window's Y and N keys; this box leaves them empty, so those keys do nothing here.
#include <cstdint>
#include <string>

#include "frame/mode.h"
#include "frame/yes_no_box.h"

class TButtonSprite;
class TModeSprite;

class TConfirmDlgMode : public TMode, public TYesNoBox {
 public:
  // Pushed over owner; State 1 builds the screen in the first update. ResultBase is dkConfirm.
  explicit TConfirmDlgMode(TMode* owner);
  ~TConfirmDlgMode() override;

  static constexpr int PanelLeft = 140, PanelTop = 380;
  static constexpr int TextX = 8, TextY = 6, TextPitch = 16;
  static constexpr int OKOffsetX = 123, OKOffsetY = 48;
  static constexpr int FontHeight = 14;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  uint8_t MultiPage = 0;  // 1: one line per page
  std::string PanelPicture = "Dlg_Confirm.jpg";
  TModeSprite* Dimmer = nullptr;
  TModeSprite* Panel = nullptr;
  int PanelX = PanelLeft, PanelY = PanelTop;
  TButtonSprite* OKButton = nullptr;
  TButtonSprite* YesButton = nullptr;
  TButtonSprite* NoButton = nullptr;

  // States: 1 build, 2 waiting, 6 next page, 99 closing.
  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void BuildScreen();
  // Draws the next page of MessageList (nothing when it is empty) into a freshly loaded panel.
  void DrawText();
  // Sender: the pressed button, none for a key (choice 0).
  void OKClick(TModeSprite* Sender);

  TButtonSprite* YesNoButton(bool yes) override { return yes ? YesButton : NoButton; }
  void PressYesNo(TButtonSprite* Button) override;
};
