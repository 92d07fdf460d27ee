/*
 * Shows a panel of five menu buttons and turns a click on one, or a right click, into a single
 * result for the owner. Build gives each button its item number as Id; ItemClick adds that to
 * dkGameMenu and hands the code to Close. State goes from 1 in the constructor to 99 in Close, and
 * Update passes the mode to ScreenBuildOrClose with Build as the callback.
 */
#include "screens/game_menu_mode.h"

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "screens/front_end.h"

namespace {

constexpr int PanelX = 235, PanelY = 10;
constexpr int ItemDX = 77, ItemDY = 50, ItemPitch = 32;
constexpr int PointerX = 424, PointerY = 216;
constexpr int ClickSound = 102;

}  // namespace

TGameMenuMode::TGameMenuMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "GameMenuMode";
}

TGameMenuMode::~TGameMenuMode() {
  if (Compositor) Compositor->Dirty = 1;
}

void TGameMenuMode::Build() {
  WarpPointerToWindowPoint(PointerX, PointerY);
  Panel = AddSprite(new TModeSprite, AddImage("Dlg_Menu.jpg"), PanelX, PanelY, 0, 255, false, true);
  // Row k - 1 of the sheet is item k: normal, hover, pressed, disabled.
  const int first = AddImage("Btn_MenuItem.jpg", 4, ItemCount);
  for (int k = 1; k <= ItemCount; ++k) {
    // Item 3 starts at cell first + 8 and sits at y 10 + 50 + 32 * 2 = 124.
    const int cell = first + (k - 1) * 4;
    auto* b = new TButtonSprite;
    AddSprite(b, cell, PanelX + ItemDX, PanelY + ItemDY + ItemPitch * (k - 1), 1, 255, true, true);
    b->HoverImage = Images->GetItem(cell + 1);
    b->AltImage = Images->GetItem(cell + 2);
    b->DisabledImage = Images->GetItem(cell + 3);
    b->HoverEffect = 1;
    b->Id = k;
    b->OnClick = [this](TModeSprite* s) { ItemClick(s); };
    Items[k - 1] = b;
  }
}

void TGameMenuMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  ScreenBuildOrClose(*this, [this] { Build(); });
}

void TGameMenuMode::Close(int32_t code) {
  // One answer per showing: a second click before the menu is gone changes nothing.
  if (State == 99) return;
  ReturnResult(TModeResult{this, OwnerMode, code});
  State = 99;
}

// State is tested before the sound, so a click that comes after Close is silent as well.
void TGameMenuMode::ItemClick(TModeSprite* Sender) {
  if (!Sender || Sender->Id < 1 || Sender->Id > ItemCount || State == 99) return;
  ScreenPlaySE(ClickSound);
  Close(dkGameMenu + Sender->Id);
}

void TGameMenuMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  Close(gmResume);
}
