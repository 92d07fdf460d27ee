#pragma once
// The production dialog: the developed arms a facility may produce, its production slots and the
// detail of a picked arms with its costs; each start makes one unit in production (a carrier with
// its carried unit) and the dialog stays open until a right click, which returns dkProduct.
// The arms detail sheet: a read-only sheet of one arms row (opened from the arms chart), result 0.
// Both are named "ProductDlgMode".
#include <cstdint>
#include <vector>

#include "dialogs/arms_dialog_look.h"
#include "frame/mode.h"

class TButtonSprite;
class TModeSprite;
class TInst;
class TCamp;

class TProductDlgMode : public TMode {
 public:
  explicit TProductDlgMode(TMode* owner);
  ~TProductDlgMode() override;

  static constexpr int PanelX = 8, PanelY = 164;
  static constexpr int VisibleRows = 12;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  TInst* Inst = nullptr;
  TCamp* Camp = nullptr;  // the player camp, who pays
  std::vector<int> Candidates;
  int32_t SlotCount = 0;
  int32_t SelectedArms = -1;
  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *SlotArea = nullptr;
  std::vector<TSheetButton> SlotIcons;
  TButtonSprite* StartButton = nullptr;
  TScrollList List;
  TDigitStrips Digits;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;

  void BuildList();
  void BuildScreen();
  void DrawRows();
  void ScrollUp(TModeSprite* Sender);
  void ScrollDown(TModeSprite* Sender);
  void RowClick(TModeSprite* Sender);
  void ShowArms(int a);
  void StartClick(TModeSprite* Sender);
  // The slot icons: the units in production, then empty slots.
  void RefreshSlotIcons();
  // The start button by the rule for arms a: the camp can pay and a slot is free.
  void SetStartButton(int a);
};

class TArmsDetailDlgMode : public TMode {
 public:
  explicit TArmsDetailDlgMode(TMode* owner);
  ~TArmsDetailDlgMode() override;

  static constexpr int PanelX = 158, PanelY = 0;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  int32_t ArmsIndex = -1;
  TModeSprite *Dimmer = nullptr, *Panel = nullptr;
  TButtonSprite* OKButton = nullptr;
  TDigitStrips Digits;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void BuildScreen();
  void ShowArms(int a);
  void OKClick(TModeSprite* Sender);
};

// Opens the production dialog for the facility over owner (the strategy mode, which then waits for
// dkProduct); camp is the player camp, who pays.
TProductDlgMode* OpenProductDialog(TMode* owner, TInst* inst, TCamp* camp);
// The same, made and filled but not yet shown.
TProductDlgMode* NewProductDialog(TMode* owner, TInst* inst, TCamp* camp);
// Opens the detail sheet of arms row armsIndex over owner; its result is 0.
TArmsDetailDlgMode* OpenArmsDetailSheet(TMode* owner, int armsIndex);
