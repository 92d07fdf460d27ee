#pragma once
// The developer window ("-debug"): the log of DebugLog lines, the labels that DebugLabel fills, and
// four pages of controls that call the functions of debug/debug_functions.h. The widgets are Dear
// ImGui, drawn in the platform's second window; the window's state (the log, the boxes' values, the
// inspected sprite) lives here and works without that window, as the tests use it.
#include <deque>
#include <functional>
#include <string>

#include "debug/debug_functions.h"

class TMainForm;

class TDebugWin {
 public:
  static constexpr int Width = 219, Height = 589;

  explicit TDebugWin(TMainForm& form);
  ~TDebugWin();
  TDebugWin(const TDebugWin&) = delete;
  TDebugWin& operator=(const TDebugWin&) = delete;

  // Opens the window at 0,0 of the screen; false when the platform has no window to show it in.
  bool Show();
  // The widgets of one frame (between ImGui's NewFrame and Render).
  void Draw();

  // Memo1: every DebugLog line since the last "log clear" (CP932), newest last.
  const std::deque<std::string>& Memo() const { return memo_; }
  void ClearMemo() { memo_.clear(); }
  // The caption of a label, as DebugLabel last set it.
  static std::string Caption(const std::string& label);

  debugwin::TInspectedSprite InspectedSprite;

 private:
  void DrawTop();
  void DrawSpritePage();
  void DrawFlagPage();
  void DrawEtcPage();
  void DrawCommPage();
  void Label(const char* name);
  void Act(const char* what, const std::function<void()>& fn);

  TMainForm& form_;
  std::deque<std::string> memo_;
  std::function<void(const std::string&)> previousListener_;
  bool memoShown_ = true;
  bool scrollToEnd_ = false;
  bool namesShown_ = false;  // the Comm page's names, once for the boxes' starting values
  // The boxes, with their starting values.
  int spriteIndex_ = 0;
  debugwin::TSpriteView sprite_;
  int day_ = 0, flagPage_ = 10, flagRadio_ = -1, flagElement_ = 0, flagValue_ = 0;
  debugwin::TFlagGrid grid_{};
  int surrenderArea_ = 57;
  char edit2_[64] = {};
  bool forcedGoto_ = false;
  int facilityType_ = 0, area_ = 0, camp_ = 0, arms_ = 1, unit_ = 0, distArea_ = 26;
};

// Sets the main window's hooks that create the window with "-debug" and close it with the game.
void InstallDebugWindow();
