#pragma once
// What the front-end screens (title, side selection) share: the screens they open that other
// folders build, the sound calls they make, and the pointer placement of their default buttons.
#include <functional>

class TMode;

// Screens the title opens over itself. Each pushes its mode with owner as owner and returns it; a
// screen not built yet is unset, and its title button is then shown disabled.
struct TFrontEndScreens {
  // The save/load screen in its load direction (the opener sets SaveLoadDirection := 0 first).
  std::function<TMode*(TMode* owner)> CreateLoadScreen;
  std::function<TMode*(TMode* owner)> CreateGalleryScreen;
  std::function<TMode*(TMode* owner)> CreateConfigScreen;
  // The opening story scene (ScriptFileName and SerifFileName are set by the title); unset, the
  // story mode itself.
  std::function<TMode*(TMode* owner)> CreateOpening;
};
extern TFrontEndScreens FrontEndScreens;

// The screens' sound calls. Each unset one goes to the main window's entry point (nothing without a
// main window); tests record the calls here.
struct TScreenSoundCalls {
  std::function<void(int number)> PlaySE;
  std::function<void(int number)> PlayBGM;
};
extern TScreenSoundCalls ScreenSoundCalls;
void ScreenPlaySE(int Number);
void ScreenPlayBGM(int Number);

// Moves the pointer to the screen point (window left + x, window top + y - caption height when full
// screen), the placement the game's screens use for their default button. A warp the window system
// refuses changes nothing.
void WarpPointerToWindowPoint(int x, int y);

// Binds the title and the side selection into the main window's root state machine.
void InstallFrontEndScreens();
