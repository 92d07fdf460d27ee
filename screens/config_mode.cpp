/*
 * Runs the settings screen: the first Update builds the sprites, and from then on clicks and drags
 * pass each change to SetSetting at once, with no pending copy to commit. Toggles and arrow steps
 * redraw from the setting they read back, while a drag places the thumb by the pointer and derives
 * the setting from it. Both slider rows share one track, SliderLeft to SliderRight, which Build
 * must measure before a thumb is placed. Closing reports to the owner, saves and applies, then
 * leaves the release to the next Update.
 */
#include "screens/config_mode.h"

#include <algorithm>
#include <string>

#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "frame/sysutils.h"
#include "screens/front_end.h"

uint8_t BgmSettingChanged = 0;

// Id is Element + 1 and DY is 30 x Id. The gap at Ids 4 and 5 belongs to elements 3 and 4, the
// volume and text speed, whose slider rows fill the space. The three sound settings must keep the
// lowest Ids, because ToggleClick recognises them by Id <= SoundToggleLast.
const TConfigToggle TConfigMode::Toggles[ToggleCount] = {
    {1, 0, 30},   // voice
    {2, 1, 60},   // music
    {3, 2, 90},   // sound effects
    {6, 5, 180},  // wait for the voice
    {7, 6, 210},  // screen effects
    {8, 7, 240},  // full screen
    {9, 8, 270},  // skip text already read
};

namespace {

constexpr int PanelX = 235, PanelY = 80;
constexpr int ToggleDX = 236;
constexpr int LeftArrowDX = 176, RightArrowDX = 296;
constexpr int VolumeRowDY = 121, SpeedRowDY = 151, ThumbDropDY = 5;
constexpr int OkDX = 85, OkDY = 306;
constexpr int DimmerAlpha = 128;
constexpr int ClickSound = 102;
// The settings the first three toggles switch need a sound device.
constexpr int SoundToggleLast = 3;

int Width(const TModeSprite* s) { return s && s->Image ? s->Image->Width() : 0; }

}  // namespace

// Ties go to the even quotient: 5 / 2 gives 2, 7 / 2 gives 4. For -5 / 2 the language yields -2
// remainder -1, which becomes -3 remainder 1; that is a tie on an odd quotient, so the result is
// -2.
int64_t RoundDivHalfEven(int64_t a, int64_t b) {
  int64_t q = a / b, r = a % b;
  if (r < 0) {  // floor division, so that the remainder lies in [0, b)
    --q;
    r += b;
  }
  if (2 * r > b || (2 * r == b && (q & 1) != 0)) ++q;
  return q;
}

TConfigMode::TConfigMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "ConfigMode";
  // Taken before a toggle can change it; the destructor compares against it.
  InitialBgm = GameSettings[1];
}

TConfigMode::~TConfigMode() {
  // After this closing's ApplySettings: the next one restarts the scene's music.
  BgmSettingChanged = GameSettings[1] != InitialBgm ? 1 : 0;
  if (Compositor) Compositor->Dirty = 1;
}

// A maximum of 0 or an empty track gives SliderLeft, which also keeps the division away from zero.
int TConfigMode::ThumbX(int32_t value, int32_t maximum) const {
  if (SliderRight <= SliderLeft || maximum <= 0) return SliderLeft;
  return SliderLeft + static_cast<int>(RoundDivHalfEven(int64_t{value} * (SliderRight - SliderLeft), maximum));
}

// Inverse of ThumbX, but only as fine as the pixels: on a track 100 pixels long, one pixel of
// volume is 65535 / 100, rounded to 655. For the text speed, 5 pixels give 0.5 and round to 0,
// while 6 pixels give 1.
int32_t TConfigMode::ThumbValue(int x, int32_t maximum) const {
  if (SliderRight <= SliderLeft) return 0;
  x = std::clamp(x, SliderLeft, SliderRight);
  return static_cast<int32_t>(RoundDivHalfEven(int64_t{x - SliderLeft} * maximum, SliderRight - SliderLeft));
}

// Replaces all four pictures of the button, taken from consecutive list entries starting at the
// look's first. A button under the pointer gets its hover picture at once, so a toggle just
// clicked does not drop back to the normal one.
void TConfigMode::ShowLook(TButtonSprite* b, bool on) {
  const int first = on ? OnLook : OffLook;
  b->NormalImage = Images->GetItem(first);
  b->HoverImage = Images->GetItem(first + 1);
  b->AltImage = Images->GetItem(first + 2);
  b->DisabledImage = Images->GetItem(first + 3);
  b->SetImage(b->Hovered ? b->HoverImage : b->NormalImage);
}

void TConfigMode::PlaceThumb(TButtonSprite* thumb, int32_t value, int32_t maximum) {
  if (thumb) thumb->SetX(ThumbX(value, maximum));
  if (Compositor) Compositor->Dirty = 1;
}

void TConfigMode::Build() {
  const int px = PanelX, py = PanelY;
  // 1.
  Panel = AddSprite(new TModeSprite, AddImage("Dlg_Config.jpg"), px, py, 1, 255, false, true);
  Dimmer = AddSprite(new TModeSprite, AddImage("Pic00000.jpg"), 0, 0, 0, DimmerAlpha, false, true);
  // 2. The toggles are push buttons whose four pictures this screen swaps itself.
  OnLook = AddImage("Btn_Cfg01.jpg", 4, 1);
  OffLook = AddImage("Btn_Cfg00.jpg", 4, 1);
  for (int i = 0; i < ToggleCount; ++i) {
    const TConfigToggle& t = Toggles[i];
    auto* b = new TButtonSprite;
    const bool on = GameSettings[t.Element] != 0;
    AddSprite(b, on ? OnLook : OffLook, px + ToggleDX, py + t.DY, 6, 255, true, true);
    b->Id = t.Id;
    b->HoverEffect = 1;
    ShowLook(b, on);
    b->OnClick = [this](TModeSprite* s) { ToggleClick(s); };
    ToggleButtons[i] = b;
  }
  // 3.-5. The two slider rows share their pictures: arrows and thumb, four cells each.
  const int left = AddImage("ScBtn_Lf.png", 4, 1);
  const int right = AddImage("ScBtn_Rt.png", 4, 1);
  const int thumb = AddImage("ScBtn_HSlider.png", 4, 1);
  auto makeButton = [&](int first, int x, int y, bool disabledLook) {
    auto* b = new TButtonSprite;
    AddSprite(b, first, x, y, 6, 255, true, true);
    b->AltImage = Images->GetItem(first + 2);
    if (disabledLook) b->DisabledImage = Images->GetItem(first + 3);
    return b;
  };
  // The track starts at the left arrow's right edge and ends one thumb width before the right
  // arrow, because a thumb is placed by its left edge. The right arrow stands at 235 + 296 = 531,
  // so a thumb 20 wide could go no further than 511. The second call stores the same range again,
  // as both rows use the same X offsets and pictures.
  auto makeRow = [&](int dy, bool disabledLook, TButtonSprite*& l, TButtonSprite*& r, TButtonSprite*& t) {
    l = makeButton(left, px + LeftArrowDX, py + dy, disabledLook);
    r = makeButton(right, px + RightArrowDX, py + dy, disabledLook);
    t = makeButton(thumb, l->X + Width(l), py + dy + ThumbDropDY, disabledLook);
    SliderLeft = l->X + Width(l);
    SliderRight = r->X - Width(t);
  };
  makeRow(VolumeRowDY, false, VolumeLeft, VolumeRight, VolumeThumb);
  VolumeLeft->OnClick = [this](TModeSprite*) { VolumeDown(); };
  VolumeRight->OnClick = [this](TModeSprite*) { VolumeUp(); };
  VolumeThumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int X, int) { VolumeDrag(X); };
  // Has to follow makeRow, since ThumbX reads the track measured there.
  PlaceThumb(VolumeThumb, GameSettings[3], VolumeMax);
  makeRow(SpeedRowDY, true, SpeedLeft, SpeedRight, SpeedThumb);
  SpeedLeft->OnClick = [this](TModeSprite*) { TextSpeedDown(); };
  SpeedRight->OnClick = [this](TModeSprite*) { TextSpeedUp(); };
  SpeedThumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int X, int) { TextSpeedDrag(X); };
  PlaceThumb(SpeedThumb, GameSettings[4], SpeedMax);
  // 6.
  const int ok = AddImage("Btn_Cfg_Ok.jpg", 4, 1);
  OkButton = new TButtonSprite;
  AddSprite(OkButton, ok, px + OkDX, py + OkDY, 2, 255, true, true);
  OkButton->HoverImage = Images->GetItem(ok + 1);
  OkButton->AltImage = Images->GetItem(ok + 2);
  OkButton->HoverEffect = 1;
  OkButton->OnClick = [this](TModeSprite*) { OkClick(); };
}

void TConfigMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  // Building waits for the first Update, and a close is carried out by a later one, so the mode is
  // not released from inside its own click handler.
  ScreenBuildOrClose(*this, [this] { Build(); });
}

void TConfigMode::ToggleClick(TModeSprite* Sender) {
  if (!Sender) return;
  const TConfigToggle* t = std::find_if(std::begin(Toggles), std::end(Toggles), [&](const TConfigToggle& r) { return r.Id == Sender->Id; });
  if (t == std::end(Toggles)) return;
  const int32_t v = GameSettings[t->Element];
  const bool noSound = MainForm && MainForm->NoSound;
  // The player's choice: a setting held meanwhile (the gallery's skip-read) keeps it at the release.
  if (!(noSound && t->Id <= SoundToggleLast)) SetSetting(t->Element, static_cast<int32_t>((int64_t{v} + 1) % 2));
  ShowLook(static_cast<TButtonSprite*>(Sender), GameSettings[t->Element] != 0);
  DebugLog("ToggleClick " + IntToStr(t->Id) + " " + IntToStr(GameSettings[5]));
  if (Compositor) Compositor->Dirty = 1;
}

// The last step is cut short at the limit: volume 65000 goes up to 65535, and 535 goes down to 0.
// The limit is applied before the cast, so the result fits 32 bits again.
void TConfigMode::StepValue(int element, int32_t delta, int32_t maximum, TButtonSprite* thumb) {
  // In 64 bits: a value from the settings file may lie anywhere.
  const int64_t v = int64_t{GameSettings[element]} + delta;
  SetSetting(element, static_cast<int32_t>(delta < 0 ? std::max<int64_t>(v, 0) : std::min<int64_t>(v, maximum)));
  PlaceThumb(thumb, GameSettings[element], maximum);
}

void TConfigMode::VolumeDown() { StepValue(3, -VolumeStep, VolumeMax, VolumeThumb); }
void TConfigMode::VolumeUp() { StepValue(3, VolumeStep, VolumeMax, VolumeThumb); }
void TConfigMode::TextSpeedDown() { StepValue(4, -SpeedStep, SpeedMax, SpeedThumb); }
void TConfigMode::TextSpeedUp() { StepValue(4, SpeedStep, SpeedMax, SpeedThumb); }

// Only marks the start of a drag; MouseMove does the moving. X must be in the same coordinates as
// MouseMove's, because DragThumb subtracts one from the other.
void TConfigMode::VolumeDrag(int X) {
  LastX = X;
  VolumeDragging = 1;
}

void TConfigMode::TextSpeedDrag(int X) {
  LastX = X;
  SpeedDragging = 1;
}

// Moves the thumb by the pointer's travel since the last event, so the point where it was grabbed
// stays under the pointer. LastX advances even when the thumb is stopped at an end: with the thumb
// at a right end of 511, a pointer going from 520 to 540 leaves it there, and coming back to 530
// moves it to 501.
void TConfigMode::DragThumb(TButtonSprite* thumb, int X, int element, int32_t maximum) {
  if (!thumb) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  const int x = std::clamp(thumb->X + (X - LastX), SliderLeft, std::max(SliderLeft, SliderRight));
  LastX = X;
  thumb->SetX(x);
  SetSetting(element, ThumbValue(x, maximum));
  if (Compositor) Compositor->Dirty = 1;
}

void TConfigMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  TMode::MouseMove(Sender, Shift, X, Y);
  if (VolumeDragging) DragThumb(VolumeThumb, X, 3, VolumeMax);
  if (SpeedDragging) DragThumb(SpeedThumb, X, 4, SpeedMax);
}

void TConfigMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  TMode::MouseUp(Sender, Button, Shift, X, Y);
  // Both drags end here whichever button was released.
  VolumeDragging = 0;
  SpeedDragging = 0;
}

void TConfigMode::Close(bool withSound) {
  // State 99 lasts until the next Update releases the mode, so a second OK or right click in
  // between must not report, save and apply again.
  if (State == 99) return;
  if (withSound) ScreenPlaySE(ClickSound);
  ReturnResult(TModeResult{this, OwnerMode, mrClosed});
  SaveConfig();
  ScreenApplySettings();
  State = 99;
}

void TConfigMode::OkClick() { Close(true); }

void TConfigMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  // Cancelling keeps the changes too: nothing is undone.
  Close(false);
}
