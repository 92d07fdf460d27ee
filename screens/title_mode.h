#pragma once
// The title screen: on the first showing of a run the logo pictures fade in and cross-fade into one
// another and the opening story scene plays; then the title picture shows its five menu buttons (new
// game, load, gallery, settings, exit). It tells the root what to do through the root's Result
// (rrNewGame, rrLoadGame, rrQuit).
#include <cstdint>

#include "frame/mode.h"

class TButtonSprite;

struct TLogoEntry {
  const char* Name;
  uint32_t Ms;  // how long the picture stays before the cross-fade into the next entry
};

class TTitleMode : public TMode {
 public:
  static const TLogoEntry LogoTable[4];
  static constexpr int ButtonCount = 5;

  explicit TTitleMode(TMode* owner);

  TModeSprite* LogoSprite = nullptr;
  TABitmap* WorkImage = nullptr;  // the image right after the logo's: the next logo of a cross-fade
  TButtonSprite* Buttons[ButtonCount] = {};
  int LogoStep = 0;
  int BlendAlpha = 0;
  uint32_t Tick = 0;
  int NextState = 0;

  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void Build();
  void ButtonClick(TModeSprite* Sender);

 private:
  void LoadLogo(const char* Name);
  void OpenScreen(int Id);
  void StartOpening();
};
