#pragma once
// The unit-selection dialog before a battle the player takes part in: the player fills the six
// line-up slots from the candidate grid (by domain tab when defending), picks the facility to attack
// when attacking a land area, and presses OK. The choices go straight into the battle order; the
// owner gets ResultBase + SubCode. There is no cancel.
#include <array>
#include <cstdint>
#include <memory>

#include "dialogs/butai_selection.h"
#include "dialogs/dialog_protocol.h"
#include "frame/mode.h"

class TButtonSprite;

class TSelectButaiDlgMode : public TMode {
 public:
  explicit TSelectButaiDlgMode(TMode* owner);
  ~TSelectButaiDlgMode() override;

  TCombatInfo* CombatInfo = nullptr;
  const TCamp* PlayerCamp = nullptr;  // set by the opener
  int32_t ResultBase = 0, SubCode = 0;
  std::unique_ptr<TButaiSelection> Selection;  // made at the first update
  bool OKEnabled = false;
  bool Dragging = false;
  int DragY = 0, SliderTop = 0, SliderBottom = 0;

  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;

  void TagClick(TModeSprite* tag);
  void SlotClick(int k);
  void SlotRightClick(int k);
  void TabClick(int t);
  void InstClick(int k);
  void OKClick();
  void ScrollUp();
  void ScrollDown();

  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *Frame = nullptr, *SliderLine = nullptr;
  std::array<TButtonSprite*, 3> Tabs{};
  std::array<TButtonSprite*, 5> InstButtons{};
  TButtonSprite* DefInstButton = nullptr;
  std::array<TModeSprite*, 6> EnemyIcons{};
  std::array<TButtonSprite*, 6> Slots{};
  std::array<TButtonSprite*, 18> GridTags{};
  std::array<TModeSprite*, 18> GridFrames{};
  TButtonSprite *OKButton = nullptr, *UpButton = nullptr, *DownButton = nullptr, *Thumb = nullptr;

 private:
  void BuildScreen();
  void DrawGrid(bool redraw);
  void DrawInstButtons();
  void PlaceFrame();
  void SetTabOrder(int top);
  std::array<int, 6> slotImage_{};
  std::array<int, 5> instImage_{};
  std::array<int, 18> frameImage_{};
};
