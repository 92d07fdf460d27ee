#pragma once
// The settings screen: seven on/off toggles, the master volume and the text speed (each a row of two
// arrows and a draggable thumb) and OK. OK and a right click both keep the changes, write the
// settings file, apply the settings and give the owner mrClosed (21); the owner restarts its music.
#include <cstdint>

#include "frame/mode.h"

class TButtonSprite;

// Set when the settings screen closes: 1 when it left the music switch different from how it found
// it, else 0. The main window's ApplySettings reads it (it restarts the scene's music while it is set)
// and never clears it.
extern uint8_t BgmSettingChanged;

struct TConfigToggle {
  int Id;       // the button's Id
  int Element;  // the GameSettings element it switches between 0 and 1
  int DY;       // its row below the panel's top
};

class TConfigMode : public TMode {
 public:
  static constexpr int ToggleCount = 7;
  static const TConfigToggle Toggles[ToggleCount];
  static constexpr int32_t VolumeMax = 65535, VolumeStep = 1000;
  static constexpr int32_t SpeedMax = 10, SpeedStep = 1;

  // Pushed over owner; the opener shows it with ShowOver.
  explicit TConfigMode(TMode* owner);
  ~TConfigMode() override;

  int32_t InitialBgm = 0;  // GameSettings[1] when the screen opened
  int OnLook = 0, OffLook = 0;  // the first of the four pictures of each toggle look
  TModeSprite* Panel = nullptr;
  TModeSprite* Dimmer = nullptr;
  TButtonSprite* ToggleButtons[ToggleCount] = {};
  TButtonSprite *VolumeLeft = nullptr, *VolumeRight = nullptr, *VolumeThumb = nullptr;
  TButtonSprite *SpeedLeft = nullptr, *SpeedRight = nullptr, *SpeedThumb = nullptr;
  TButtonSprite* OkButton = nullptr;
  uint8_t VolumeDragging = 0, SpeedDragging = 0;
  int LastX = 0;
  int SliderLeft = 0, SliderRight = 0;  // the X range of a thumb (both rows have the same)

  void Update(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;
  void RightClick(TModeSprite* Sprite) override;

  void Build();
  void ToggleClick(TModeSprite* Sender);
  void VolumeDown();
  void VolumeUp();
  void TextSpeedDown();
  void TextSpeedUp();
  void VolumeDrag(int X);
  void TextSpeedDrag(int X);
  void OkClick();

  // The thumb's X for value on a scale of 0..maximum: SliderLeft + value / maximum x the track,
  // rounded half to even.
  int ThumbX(int32_t value, int32_t maximum) const;
  // The value on a scale of 0..maximum for a thumb at x (clamped to the track); 0 when the track is
  // no wider than the thumb.
  int32_t ThumbValue(int x, int32_t maximum) const;

 private:
  void ShowLook(TButtonSprite* b, bool on);
  void PlaceThumb(TButtonSprite* thumb, int32_t value, int32_t maximum);
  // element + delta, not below 0 and not above maximum; the thumb follows.
  void StepValue(int element, int32_t delta, int32_t maximum, TButtonSprite* thumb);
  void DragThumb(TButtonSprite* thumb, int X, int element, int32_t maximum);
  void Close(bool withSound);
};

// a / b rounded to the nearest integer, halves to the even neighbour (b > 0).
int64_t RoundDivHalfEven(int64_t a, int64_t b);
