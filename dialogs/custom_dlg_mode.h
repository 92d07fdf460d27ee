#pragma once
// The conversion dialog (a troop unit into one of its arms' conversion targets) and the facility
// upgrade dialog (a facility into one of the types built from it): up to five choices on the left,
// the picked choice's values against the current ones and its costs on the right, a start button.
// Both are named "ConfirmDlg" and are no Yes/No box: the Y and N keys do nothing here. Results
// dkCustom + the target's slot, dkBuild; a right click cancels.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/arms_dialog_look.h"
#include "dialogs/arms_rules.h"
#include "frame/mode.h"

class TButtonSprite;
class TModeSprite;
class TButai;
class TInst;
class TCamp;

// The choice column both dialogs share.
struct TChoiceColumn {
  std::vector<TSheetButton> Buttons;
  std::vector<TModeSprite*> Captions;
  // Choice button and caption of position o, relative to the panel.
  static TPoint ButtonOffset(int o);
  static TPoint CaptionOffset(int o);
  static std::string CaptionPicture(int o);
  // Adds the button (from sheet, keyed or not) and its caption with text, both with id and click.
  TSheetButton& Add(TMode& mode, TModeSprite* panel, int o, const std::string& sheet, bool colourKey, int id, const std::string& text,
                    std::function<void(TModeSprite*)> click);
};

class TCustomDlgMode : public TMode {
 public:
  explicit TCustomDlgMode(TMode* owner);
  ~TCustomDlgMode() override;

  static constexpr int PanelX = 0, PanelY = 80;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  TButai* Butai = nullptr;
  TCamp* Camp = nullptr;  // the player camp
  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *DetailPanel = nullptr;
  TButtonSprite* StartButton = nullptr;
  TChoiceColumn Choices;
  TDigitStrips Digits;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void BuildScreen();
  void TargetClick(TModeSprite* Sender);
  // The detail of conversion slot k.
  void ShowTarget(int k);
  void StartClick(TModeSprite* Sender);
};

class TBuildDlgMode : public TMode {
 public:
  explicit TBuildDlgMode(TMode* owner);
  ~TBuildDlgMode() override;

  static constexpr int PanelX = 0, PanelY = 120;

  int32_t ResultBase = 0;
  int32_t SubCode = 0;
  TInst* Inst = nullptr;
  TCamp* Camp = nullptr;  // the player camp
  int32_t TargetType = -1;
  std::vector<arms_rules::TUpgradeChoice> Upgrades;
  TModeSprite *Dimmer = nullptr, *Panel = nullptr, *DetailPanel = nullptr;
  TButtonSprite* StartButton = nullptr;
  TChoiceColumn Choices;
  TDigitStrips Digits;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void BuildScreen();
  void TargetClick(TModeSprite* Sender);
  // The detail of the choice at position o.
  void ShowTarget(int o);
  void StartClick(TModeSprite* Sender);
};

// Opens the conversion dialog for the unit over owner (which then waits for dkCustom + k); camp is
// the player camp.
TCustomDlgMode* OpenCustomDialog(TMode* owner, TButai* butai, TCamp* camp);
// Opens the upgrade dialog for the facility over owner (which then waits for dkBuild).
TBuildDlgMode* OpenBuildDialog(TMode* owner, TInst* inst, TCamp* camp);
// The same two, made and filled but not yet shown.
TCustomDlgMode* NewCustomDialog(TMode* owner, TButai* butai, TCamp* camp);
TBuildDlgMode* NewBuildDialog(TMode* owner, TInst* inst, TCamp* camp);
