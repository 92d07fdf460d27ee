#pragma once
// What every strategy dialog shares: the layout of the result it writes into its owner, the result
// kinds and the sub-codes of the boxes the strategy mode opens, the shared message lines, and the
// common look (dimmer, panel, four-cell buttons), the Caps Lock short cut and the pointer placement
// on a default button.
//
// Opening a dialog, always in this order: create it with the opener as owner (it is pushed and the
// owner waits with State and Result -1); set ResultBase, SubCode and the object it works on (for a
// message box also MultiPage and the lines of MessageList); owner->ShowOver(dialog); then the opener
// waits for its Result in its own per-frame update (the strategy mode: UiState -1). A dialog closes
// by writing ResultBase + SubCode + choice into its owner and releasing itself; the main window frees
// it after the frame.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/mode.h"
#include "frame/string_list.h"

class TModeSprite;
class TButtonSprite;
class TABitmap;

// A result: kind in bits 16-23, sub-code in bits 8-15, choice (the closing button's Id) in bits 0-7.
// Kinds and sub-codes are kept already shifted into place, so result = kind + sub-code + choice.
inline constexpr int32_t dkInfo = 0x10000;         // TInfoDlgMode, the start-of-turn report box
inline constexpr int32_t dkConfirm = 0x20000;      // TConfirmDlgMode, the message box
inline constexpr int32_t dkCombat = 0x40000;       // TCombatDlgMode, the battle screen
inline constexpr int32_t dkBuild = 0x50000;        // TBuildDlgMode, facility upgrade
inline constexpr int32_t dkProduct = 0x60000;      // TProductDlgMode, production
inline constexpr int32_t dkDevelop = 0x70000;      // TDevelopDlgMode, arms development
inline constexpr int32_t dkCustom = 0x90000;       // TCustomDlgMode, arms conversion
inline constexpr int32_t dkSelectButai = 0x100000; // TSelectButaiDlgMode, unit selection for a battle
// dkStory ($400000) is the story mode's own (story/adv.h).

// Sub-codes, already shifted into bits 8-15.
inline constexpr int32_t subInfoReport = 0x1000;  // the report box, always
// The message boxes the strategy mode opens.
inline constexpr int32_t subSurrenderNews = 0x0100;
inline constexpr int32_t subGameOver = 0x1000;
inline constexpr int32_t subDefendNotice = 0x1100;
inline constexpr int32_t subAttackNotice = 0x1200;
inline constexpr int32_t subClashNotice = 0x1300;
inline constexpr int32_t subCancelNotice = 0x1400;
inline constexpr int32_t subInfoMessages = 0x2100;
inline constexpr int32_t subStoryMessages = 0xFF00;

constexpr int32_t ResultKind(int32_t r) { return r & 0xFF0000; }
constexpr int32_t ResultSub(int32_t r) { return r & 0xFF00; }
constexpr int32_t ResultChoice(int32_t r) { return r & 0xFF; }

// The message lines the report box and the message boxes show. The opener fills it before opening a
// box; the box empties it when it closes (a paged box takes its lines page by page). The strategy
// mode empties it when it starts and when it ends.
extern TStringList MessageList;

// Steps 1 to 3 of opening: the dialog pushed over owner with its kind and sub-code, shown over the
// owner. The caller sets the object it works on and then waits for its Result.
template <class Dialog>
Dialog* OpenDialog(TMode* owner, int32_t kind, int32_t subCode) {
  auto* dialog = new Dialog(owner);
  dialog->ResultBase = kind;
  dialog->SubCode = subCode;
  owner->ShowOver(dialog);
  return dialog;
}

// What the dialogs ask of the game around them. Each is used only when set.
struct TDialogHooks {
  // The number of the player's camp (PlayerCamp); unset, ScriptVars[1000].
  std::function<int()> PlayerCampNumber;
};
extern TDialogHooks DialogHooks;

int DialogPlayerCampNumber();

// The common look, Z order: dimmer 99, panel 100, buttons 101 and above.
constexpr int DialogDimmerZ = 99;
constexpr int DialogPanelZ = 100;
constexpr int DialogButtonZ = DialogPanelZ + 1;
constexpr int DialogClickSound = 102;

// "pic00000.jpg" over the whole screen at alpha 128: the owner's screen shows darkened beneath.
TModeSprite* AddDialogDimmer(TMode& dialog);
// The panel picture at (x, y), Z 100, alpha 255. Text is drawn into the panel's own picture, so a
// redraw reloads the picture first (ReloadDialogPanel); the picture's font survives the reload.
TModeSprite* AddDialogPanel(TMode& dialog, const std::string& picture, int x, int y, bool colourKey);
void ReloadDialogPanel(TMode& dialog, TModeSprite* panel, const std::string& picture);
// A button from a sheet of four cells side by side (normal, hover, pressed, disabled), hover look
// on, alpha 255, onClick bound.
TButtonSprite* AddDialogButton(TMode& dialog, const std::string& sheet, int x, int y, int z, bool colourKey, int id,
                               std::function<void(TModeSprite*)> onClick);

// True when button exists and is enabled (a box's keys press only such a button).
bool DialogButtonReady(const TButtonSprite* button);
// The Caps Lock toggle: while it is on, a box presses its OK button in every update.
bool DialogCapsLockOn();
// Puts the pointer on (dx, the middle) of button, in the window's client area; a warp the window
// system refuses changes nothing.
void PlacePointerOnButton(const TButtonSprite* button, int dx);

// Gives the owner kind + sub-code + choice (the Id of sender, 0 for none: a key) and closes the
// dialog: State 99, its next update releases it.
void ReturnDialogResult(TMode& dialog, int32_t resultBase, int32_t subCode, const TModeSprite* sender);

// Lays out lines from the front of lines onto a panel picture, one at (x, y0 + pitch * row), as many
// as fit: a line fits while its text box stays inside the picture and off the keep-out box (the OK
// button, in panel coordinates). The first line of a page is drawn even when it does not fit. The
// drawn lines are taken off the list; the count drawn.
struct TPanelRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The button's box in the panel picture's coordinates (empty without pictures).
TPanelRect ButtonOnPanel(const TModeSprite* panel, const TModeSprite* button);
using TLineDrawer = std::function<void(TABitmap& panel, int x, int y, const std::string& line)>;
int DrawPanelPage(TABitmap& panel, TStringList& lines, int x, int y0, int pitch, const TPanelRect& keepOut,
                  const TLineDrawer& draw);
