/*
 * Gives the front-end screens their common services: sound and settings calls that can be
 * replaced, pointer placement, the build and release states, and the opening of story and settings
 * modes. The replaceable calls fall back to the main window, and do nothing without one.
 * InstallFrontEndScreens fills the hooks through which the main window, the title and the story
 * mode reach these screens.
 */
#include "screens/front_end.h"

#include <exception>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "platform/backend.h"
#include "screens/config_mode.h"
#include "screens/gallery_mode.h"
#include "screens/save_load_mode.h"
#include "screens/sel_head_tutor_mode.h"
#include "screens/title_mode.h"
#include "story/adv.h"

TFrontEndScreens FrontEndScreens;
TScreenSoundCalls ScreenSoundCalls;
std::function<void()> ScreenApplySettingsCall;

void ScreenPlaySE(int Number) {
  if (ScreenSoundCalls.PlaySE) {
    ScreenSoundCalls.PlaySE(Number);
  } else if (MainForm) {
    MainForm->PlaySE(Number);
  }
}

void ScreenPlayBGM(int Number) {
  if (ScreenSoundCalls.PlayBGM) {
    ScreenSoundCalls.PlayBGM(Number);
  } else if (MainForm) {
    MainForm->PlayBGM(Number);
  }
}

void ScreenApplySettings() {
  if (ScreenApplySettingsCall) {
    ScreenApplySettingsCall();
  } else if (MainForm) {
    MainForm->ApplySettings();
  }
}

void WarpPointerToWindowPoint(int x, int y) {
  platform::Backend& backend = platform::CurrentBackend();
  int left = 0, top = 0;
  backend.GetWindowOrigin(left, top);
  backend.SetCursorPosScreen(left + x, top + y - (GameSettings[7] == 1 ? platform::CaptionHeight : 0));
}

bool ScreenBuildOrClose(TMode& mode, const std::function<void()>& build) {
  if (mode.State == 1) {
    build();
    // Set only after build returns, so it overrides a State that build itself assigned.
    mode.State = 2;
    return true;
  }
  if (mode.State == 99) {
    mode.Release();
    return true;
  }
  return false;
}

bool StartStoryMode(const std::function<TMode*(TMode* owner)>& factory, TMode* owner, const std::string& what) {
  try {
    if (factory) {
      // The returned pointer is not needed: the factory pushes the mode over owner itself, and the
      // caller learns only whether that threw.
      factory(owner);
    } else {
      new TAdvMode(owner);
    }
  } catch (const std::exception& e) {
    DebugLog(what + ": " + e.what());
    return false;
  }
  return true;
}

TMode* OpenConfigScreen(TMode* owner) {
  auto* m = new TConfigMode(owner);
  owner->ShowOver(m);
  return m;
}

void InstallFrontEndScreens() {
  MainFormHooks.CreateTitleMode = [](TMode* root) -> TMode* { return new TTitleMode(root); };
  MainFormHooks.CreateSideSelectMode = [](TMode* root) -> TMode* { return new TSelHeadTutorMode(root); };
  // Reads the flag at each call, not at installation.
  MainFormHooks.BgmSettingChanged = [] { return BgmSettingChanged != 0; };
  FrontEndScreens.CreateGalleryScreen = [](TMode* owner) -> TMode* { return new TGalleryMode(owner); };
  FrontEndScreens.CreateConfigScreen = [](TMode* owner) -> TMode* { return new TConfigMode(owner); };
  // Unlike CreateConfigScreen above, which only constructs the mode and leaves showing it to the
  // opener, this one also calls ShowOver.
  OpenAdvConfigScreen = [](TAdvMode& adv) { OpenConfigScreen(&adv); };
  InstallSaveLoadScreens();
}
