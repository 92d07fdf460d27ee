#pragma once
// The side selection: the three playable camps as buttons over a preview picture of the side under
// the pointer. A click picks the side (the main window's HeadChoice := 1..3, camp HeadChoice + 2);
// a right click goes back to the title (HeadChoice := -1).
#include "frame/mode.h"

class TButtonSprite;

class TSelHeadTutorMode : public TMode {
 public:
  static constexpr int SideCount = 3;

  explicit TSelHeadTutorMode(TMode* owner);
  ~TSelHeadTutorMode() override;

  TModeSprite* Background = nullptr;
  TButtonSprite* Buttons[SideCount] = {};
  int Selection = 1;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void Build();
  void ButtonEnter(TModeSprite* Sender);
  void ButtonLeave(TModeSprite* Sender);
  void ButtonClick(TModeSprite* Sender);
};
