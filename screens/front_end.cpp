#include "screens/front_end.h"

#include "frame/config.h"
#include "frame/main_form.h"
#include "platform/backend.h"
#include "screens/save_load_mode.h"
#include "screens/sel_head_tutor_mode.h"
#include "screens/title_mode.h"

TFrontEndScreens FrontEndScreens;
TScreenSoundCalls ScreenSoundCalls;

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

void WarpPointerToWindowPoint(int x, int y) {
  platform::Backend& backend = platform::CurrentBackend();
  int left = 0, top = 0;
  backend.GetWindowOrigin(left, top);
  backend.SetCursorPosScreen(left + x, top + y - (GameSettings[7] == 1 ? platform::CaptionHeight : 0));
}

void InstallFrontEndScreens() {
  MainFormHooks.CreateTitleMode = [](TMode* root) -> TMode* { return new TTitleMode(root); };
  MainFormHooks.CreateSideSelectMode = [](TMode* root) -> TMode* { return new TSelHeadTutorMode(root); };
  InstallSaveLoadScreens();
}
