#pragma once
// What the front-end screens (title, side selection, game menu, settings, gallery) share: the screens
// they open, the sound and settings calls they make, and the pointer placement of their default
// buttons.
#include <functional>
#include <string>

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
  // A gallery scene's replay (ScriptFileName, SerifFileName and StartLabel are set by the gallery);
  // unset, the story mode itself.
  std::function<TMode*(TMode* owner)> CreateReplay;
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

// The settings screen's call of the main window's ApplySettings; unset, the main window's (nothing
// without one). Tests count the calls here.
extern std::function<void()> ScreenApplySettingsCall;
void ScreenApplySettings();

// Moves the pointer to the screen point (window left + x, window top + y - caption height when full
// screen), the placement the game's screens use for their default button. A warp the window system
// refuses changes nothing.
void WarpPointerToWindowPoint(int x, int y);

// The states the front-end screens share in their Update: 1 runs build and goes to 2, 99 leaves the
// stack. True when State was one of them.
bool ScreenBuildOrClose(TMode& mode, const std::function<void()>& build);

// Pushes a story mode over owner through factory (unset: the story mode itself). One that cannot
// start is logged as what + ": " + the reason, and false is returned (never retried every frame).
bool StartStoryMode(const std::function<TMode*(TMode* owner)>& factory, TMode* owner, const std::string& what);

// Pushes the settings screen over owner and shows it there; the owner gets mrClosed (21) when it
// closes. The strategy map's settings key and game-menu item open it this way.
TMode* OpenConfigScreen(TMode* owner);

// Binds the title and the side selection into the main window's root state machine, the gallery and
// the settings screen into the title, the settings screen into the story mode's settings button, and
// the settings screen's music flag into ApplySettings.
void InstallFrontEndScreens();
