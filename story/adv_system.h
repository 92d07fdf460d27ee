#pragma once
// Services the story mode's sound, flow and system commands (story/adv_system.cpp) call.
#include <cstdint>
#include <functional>
#include <string>

class TMode;

// The sound calls of the commands. Each unset one goes to the main window's entry point of the same
// name (nothing without a main window); tests record the calls here.
struct TAdvSoundCalls {
  std::function<void(int number, bool loop)> PlaySE;
  std::function<void(int number)> PlayBGM;
  std::function<void(int number, bool loop)> PlayBGMEx;
  std::function<void(const std::string& name, bool loop)> PlayVoice;
  // True while voices are switched off for this run (the main window's VoiceOff).
  std::function<bool()> VoiceOff;
};
extern TAdvSoundCalls AdvSoundCalls;

// ENDING: sets the game-over flag of the strategy mode (the story mode's owner named "SlgMode").
// Set by the strategy game; unset, ENDING only ends the story.
extern std::function<void(TMode& slgMode)> SetSlgGameOver;

// The persistent script flags: GameSettings[20 + n], n in 0..11.
inline constexpr int SysFlagFirst = 20, SysFlagCount = 12;
// "Save\SSS" + name + ".jpg" of SAVESCREENSHOT: the 800x600 screen, JPEG quality 75.
inline constexpr int ScreenshotWidth = 800, ScreenshotHeight = 600;
