/*
 * Lets the player choose one of three buttons, with a full background picture as a preview of the
 * one under the pointer. Entering a button loads its preview; clicking it stores its Id in
 * Selection and in MainForm->HeadChoice. A right click stores -1 there instead. Both set State to
 * 99, which Update passes on through ScreenBuildOrClose, so the choice is read from HeadChoice and
 * not from a returned mode result.
 */
#include "screens/sel_head_tutor_mode.h"

#include <string>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "screens/front_end.h"

namespace {

constexpr int SideButtonX[TSelHeadTutorMode::SideCount] = {34, 91, 148};
constexpr int SideButtonY = 543;
constexpr int BackgroundZ = 100, SideButtonZ = 103;
constexpr int ClickSound = 102;

// The id is appended to a fixed 0, so 2 gives "PlSelBG02.jpg"; the names fit ids of one digit.
std::string PreviewName(int id) { return "PlSelBG0" + std::to_string(id) + ".jpg"; }
std::string ButtonName(int id) { return "PlSelBtn0" + std::to_string(id) + ".jpg"; }

}  // namespace

TSelHeadTutorMode::TSelHeadTutorMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "SelHeadTutor";
  Selection = 1;
}

TSelHeadTutorMode::~TSelHeadTutorMode() {
  if (Compositor) Compositor->AlwaysRedraw = 0;
}

void TSelHeadTutorMode::Build() {
  WarpPointerToWindowPoint(70, 590);
  // The first preview is that of id 1, matching the Selection set in the constructor.
  Background = AddSprite(new TModeSprite, AddImage(PreviewName(1)), 0, 0, BackgroundZ, 255, true, true);
  for (int i = 0; i < SideCount; ++i) {
    const int id = i + 1;
    // Four cells in one row: normal, hover, pressed, disabled.
    const int first = AddImage(ButtonName(id), 4, 1);
    auto* b = new TButtonSprite;
    AddSprite(b, first, SideButtonX[i], SideButtonY, SideButtonZ, 255, false, true);
    b->HoverImage = Images->GetItem(first + 1);
    b->AltImage = Images->GetItem(first + 2);
    b->DisabledImage = Images->GetItem(first + 3);
    b->HoverEffect = 1;
    b->Id = id;
    b->OnClick = [this](TModeSprite* s) { ButtonClick(s); };
    b->OnMouseEnter = [this](TModeSprite* s) { ButtonEnter(s); };
    b->OnMouseLeave = [this](TModeSprite* s) { ButtonLeave(s); };
    Buttons[i] = b;
  }
}

void TSelHeadTutorMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  ScreenBuildOrClose(*this, [this] { Build(); });
}

void TSelHeadTutorMode::ButtonEnter(TModeSprite* Sender) {
  if (!Sender || !Background || Sender->Id < 1 || Sender->Id > SideCount) return;
  // The preview stays when the pointer leaves.
  LoadSpriteImage(Background, PreviewName(Sender->Id), -1, -1, -1, 255, false, true);
}

// Only buttons still showing the pressed picture are changed. The selected one goes back to its
// hover picture, which marks it as the current choice, and the others go back to normal.
void TSelHeadTutorMode::ButtonLeave(TModeSprite*) {
  for (TButtonSprite* b : Buttons) {
    if (!b || !b->AltImage || b->Image != b->AltImage) continue;
    b->SetImage(b->Id == Selection ? b->HoverImage : b->NormalImage);
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TSelHeadTutorMode::ButtonClick(TModeSprite* Sender) {
  if (!Sender) return;
  Selection = Sender->Id;
  if (MainForm) MainForm->HeadChoice = Sender->Id;
  ScreenPlaySE(ClickSound);
  State = 99;
}

void TSelHeadTutorMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  if (MainForm) MainForm->HeadChoice = -1;
  State = 99;
}
