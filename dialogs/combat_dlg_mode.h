#pragma once
// The battle dialog: runs the battle rules over one battle order. Silent, it resolves one shot per
// frame and returns; shown, it plays the rules' events one by one (attack, hit, destroyed), each hit
// applied when it plays, with a 500 ms marker pause unless Fast (Ctrl held, or Caps Lock on), adds
// their lines to MessageList as the roll, and waits for OK (space or Caps Lock).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "dialogs/battle_rules.h"
#include "dialogs/dialog_protocol.h"
#include "frame/mode.h"

class TButtonSprite;

class TCombatDlgMode : public TMode {
 public:
  explicit TCombatDlgMode(TMode* owner);
  ~TCombatDlgMode() override;

  TCombatInfo* CombatInfo = nullptr;
  int32_t ResultBase = 0, SubCode = 0;
  bool Silent = false;
  bool Fast = false;
  bool OKEnabled = false;
  std::deque<TCombatEvent> Events;
  // Where chance comes from (the process generator unless a test sets one).
  TBattleRandom* Random = nullptr;
  // Milliseconds for the marker pause; the platform tick unless a test sets one.
  std::function<uint32_t()> Clock;
  // Rows 0-5 the player's side, 6-11 the other side (shown battles).
  TButai* Rows[12] = {};
  bool ShowOwnInst = false, ShowEnemyInst = false;
  int ActionTotal = 0;

  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void OKClick();
  // The tag status text of a unit: a ship's damage word by its strength, else "x" + strength.
  static std::string TagStatus(const TButai& butai);
  // Where row k's tag (0-11) or a facility marker (AnchorOwnInst, AnchorEnemyInst) stands on the
  // screen.
  static TPoint AnchorPoint(int anchor);

  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *Roll = nullptr, *AttackMarker = nullptr, *HitMarker = nullptr;
  TButtonSprite* OKButton = nullptr;

 private:
  void FillRows();
  void BuildScreen();
  void DrawPanels();
  void DrawRoll();
  void PlayEvent();
  void StartMarker();
  TBattleRandom processRandom_;
  std::unique_ptr<TBattleRules> rules_;
  std::vector<TCombatEvent> queued_;
  uint32_t markerStart_ = 0;
  int tagSheet_ = -1;
};
