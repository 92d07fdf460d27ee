#pragma once
// The game menu over the strategy map: five items (save, load, settings, close the menu, back to the
// title). A click gives the owner dkGameMenu + the item; a right click closes the menu as item 4.
// The owner acts on the result.
#include <cstdint>

#include "frame/mode.h"

class TButtonSprite;

// The game menu's result kind and its items.
constexpr int32_t dkGameMenu = 0x800000;
enum : int32_t {
  gmSave = dkGameMenu + 1,
  gmLoad = dkGameMenu + 2,
  gmConfig = dkGameMenu + 3,
  gmResume = dkGameMenu + 4,
  gmToTitle = dkGameMenu + 5,
};

class TGameMenuMode : public TMode {
 public:
  static constexpr int ItemCount = 5;

  // Pushed over owner; the opener shows it with ShowOver.
  explicit TGameMenuMode(TMode* owner);
  ~TGameMenuMode() override;

  TModeSprite* Panel = nullptr;
  TButtonSprite* Items[ItemCount] = {};

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;
  void Build();
  void ItemClick(TModeSprite* Sender);

 private:
  void Close(int32_t code);
};
