#pragma once
// The development dialog: the arms the player's camp may develop next, nine rows with scroll
// buttons, wheel and slider; a picked row shows its evolution chart (prerequisite, successors,
// conversion targets) and its values and costs; the start button starts the development at the
// facility, and the camp pays money and development. Result dkDevelop; a right click cancels.
#include <cstdint>
#include <vector>

#include "dialogs/arms_dialog_look.h"
#include "frame/mode.h"

class TButtonSprite;
class TModeSprite;
class TCamp;

class TDevelopDlgMode : public TMode {
 public:
  explicit TDevelopDlgMode(TMode* owner);
  ~TDevelopDlgMode() override;

  static constexpr int PanelX = 0, PanelY = 80;
  static constexpr int VisibleRows = 9;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  TCamp* Camp = nullptr;
  int32_t AreaNumber = 0;
  int32_t Slot = 0;
  std::vector<int> Candidates;
  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *DetailPanel = nullptr;
  TButtonSprite* StartButton = nullptr;
  TScrollList List;
  // Chart icons: 0..4 successors, 5..9 conversion targets, 10 the prerequisite.
  TSheetButton ChartIcons[11];
  TDigitStrips Digits;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;
  void MouseWheelUp(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) override;
  void MouseWheelDown(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) override;

  void BuildList();
  void BuildScreen();
  void DrawRows();
  // Sender none: no click sound.
  void ScrollUp(TObject* Sender);
  void ScrollDown(TObject* Sender);
  void RowClick(TModeSprite* Sender);
  void DrawEvolutionChart(int a);
  void ShowArms(int a);
  void StartClick(TModeSprite* Sender);

  // Where chart icon n sits, relative to the main panel.
  static TPoint ChartIconOffset(int n);
};

// Opens the development dialog over owner (the strategy mode, which then waits for dkDevelop): camp
// develops at the facility in slot of area areaNumber.
TDevelopDlgMode* OpenDevelopDialog(TMode* owner, TCamp* camp, int areaNumber, int slot);
// The same, made and filled but not yet shown.
TDevelopDlgMode* NewDevelopDialog(TMode* owner, TCamp* camp, int areaNumber, int slot);
