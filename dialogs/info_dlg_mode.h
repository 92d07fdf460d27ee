#pragma once
// The start-of-turn report box: the lines of MessageList (the turn's numbers) on a panel chosen by
// the player's camp, with an OK button. Name "InfoDlg". Space, the OK button or Caps Lock close it;
// lines beyond the panel's room go to a further page. Result: ResultBase + SubCode + choice
// (dkInfo + subInfoReport + 0 as the strategy mode opens it).
#include <cstdint>
#include <string>

#include "frame/mode.h"

class TButtonSprite;
class TModeSprite;

class TInfoDlgMode : public TMode {
 public:
  // Pushed over owner; State 1 builds the screen in the first update.
  explicit TInfoDlgMode(TMode* owner);
  ~TInfoDlgMode() override;

  static constexpr int PanelLeft = 156, PanelTop = 275;
  static constexpr int TextX = 232, TextY = 72, TextPitch = 14;
  static constexpr int OKOffsetRight = 152, OKOffsetY = 180;  // OK at panel width - 152, panel Y + 180

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  TModeSprite* Dimmer = nullptr;
  TModeSprite* Panel = nullptr;
  int PanelX = PanelLeft, PanelY = PanelTop;
  TButtonSprite* OKButton = nullptr;
  std::string PanelPicture;

  // States: 1 build, 2 waiting, 6 next page, 99 closing.
  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void BuildScreen();
  // Redraws the panel with the next page of MessageList.
  void DrawText();
  // Sender: the pressed button, none for a key (choice 0).
  void OKClick(TModeSprite* Sender);

  // "dlg_rep01.jpg" .. "dlg_rep03.jpg" by the camp number: (camp - 3) and 3 picks 01-03, 3 gives 01.
  static std::string PanelPictureFor(int campNumber);
};
