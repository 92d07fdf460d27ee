#include "screens/title_mode.h"

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "screens/front_end.h"
#include "story/adv.h"
#include "story/story_globals.h"

const TLogoEntry TTitleMode::LogoTable[4] = {
    {"jqlogo.jpg", 500},
    {"pic00099.jpg", 500},
    {"pic99998.jpg", 100},
    {"title.jpg", 500},
};

namespace {

constexpr int ButtonX = 600, ButtonY = 354, ButtonPitch = 40;
constexpr uint32_t LogoFadeMs = 1000, ButtonFadeMs = 500, BlendStepMs = 50;
constexpr int BlendStep = 4, BlendLast = 100;
constexpr int TitleMusic = 1, ClickSound = 102;

// The title's own menu numbers (button Id).
enum : int { btNewGame = 1, btLoad = 2, btGallery = 3, btConfig = 4, btExit = 5 };

const std::function<TMode*(TMode*)>* ScreenFactory(int id) {
  switch (id) {
    case btLoad: return &FrontEndScreens.CreateLoadScreen;
    case btGallery: return &FrontEndScreens.CreateGalleryScreen;
    case btConfig: return &FrontEndScreens.CreateConfigScreen;
    default: return nullptr;
  }
}

TMainForm* Main() { return MainForm; }

}  // namespace

TTitleMode::TTitleMode(TMode* owner) : TMode(owner) {
  TMainForm* form = Main();
  State = !form || form->NoMovie ? 1 : 4;
  // A click beside the buttons does nothing.
  OnClick = [](TMode*, TModeSprite*) {};
  Name = "TitleMode";
  if (Compositor) Compositor->AlwaysRedraw = 0;
}

void TTitleMode::LoadLogo(const char* Name) {
  if (!LogoSprite || !LogoSprite->Image) return;
  LoadPictureByName(*LogoSprite->Image, Name);
  LogoSprite->SetImage(LogoSprite->Image);
  if (Compositor) Compositor->Dirty = 1;
}

void TTitleMode::Build() {
  // 1. The logo sprite and, right after its picture, the work picture of the cross-fades.
  const int logo = AddImage(LogoTable[0].Name);
  LogoSprite = AddSprite(new TModeSprite, logo, 0, 0, 0, 255, false, true);
  const int work = AddImage("pic00099.jpg");
  WorkImage = Images->GetItem(work);
  // 2. The menu: row k - 1 of the sheet is button k (normal, hover, pressed, disabled).
  const int first = AddImage("ttlbtn.png", 4, 5);
  for (int k = 1; k <= ButtonCount; ++k) {
    const int cell = first + (k - 1) * 4;
    auto* b = new TButtonSprite;
    AddSprite(b, cell, ButtonX, ButtonY + ButtonPitch * (k - 1), k == 1 ? 1 : 2, 0, true, true);
    b->HoverImage = Images->GetItem(cell + 1);
    b->AltImage = Images->GetItem(cell + 2);
    if (k >= btLoad && k <= btConfig) b->DisabledImage = Images->GetItem(cell + 3);
    b->HoverEffect = 1;
    b->Id = k;
    // A screen that is not built yet keeps its button disabled.
    if (const auto* factory = ScreenFactory(k); factory && !*factory) b->SetEnabled(false);
    Buttons[k - 1] = b;
  }
  // 3.
  LogoSprite->FadeAlpha(0, 255, LogoFadeMs);
  // 4. The pointer onto the new-game button.
  TButtonSprite* b1 = Buttons[0];
  const int w = b1->Image ? b1->Image->Width() : 0, h = b1->Image ? b1->Image->Height() : 0;
  WarpPointerToWindowPoint(b1->X + w / 2, b1->Y + h);
}

void TTitleMode::StartOpening() {
  ScriptFileName = "opening.txt";
  SerifFileName = "kvbオープニング.txt";
  if (!StartStoryMode(FrontEndScreens.CreateOpening, this, "The opening cannot start")) {
    // An opening that cannot start counts as ended: on to the menu.
    State = 4;
    return;
  }
  // Under the story mode: the picture the menu shows once the opening has ended.
  LoadLogo("Title.jpg");
}

void TTitleMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  TMainForm* form = Main();
  const uint32_t now = platform::TickCount();
  switch (State) {
    case 1:
      if (Compositor) Compositor->Enabled = 0;  // nothing is presented while the screen is built
      LogoStep = 0;
      Build();
      State = 13;
      break;
    case 13:
      if (Compositor) Compositor->Enabled = 1;
      LoadLogo(LogoTable[LogoStep].Name);
      if (WorkImage) LoadPictureByName(*WorkImage, LogoTable[LogoStep + 1].Name);
      if (form && form->TitleShown) {
        LoadLogo("title.jpg");
        State = 4;
      } else {
        State = 3;
      }
      NextState = 11;
      break;
    case 3:
      if (Compositor) Compositor->Dirty = 1;
      if (LogoSprite && LogoSprite->Fading) break;
      if (NextState == 2) {
        ScreenPlayBGM(TitleMusic);
        State = 2;
      } else if (NextState == 11) {
        Tick = now;
        State = 11;
      }
      break;
    case 11:
      if (platform::Elapsed(now, Tick) > LogoTable[LogoStep].Ms) {
        BlendAlpha = 0;
        Tick = now;
        State = 12;
      }
      break;
    case 12:
      if (platform::Elapsed(now, Tick) > BlendStepMs) {
        Tick = now;
        // Each step moves the logo a further BlendAlpha/256 of the way toward the next picture.
        if (WorkImage && LogoSprite && LogoSprite->Image)
          WorkImage->DrawAlpha2(0, 0, 800, 600, 0, 0, *LogoSprite->Image, BlendAlpha);
        BlendAlpha += BlendStep;
        if (Compositor) Compositor->Dirty = 1;
        if (BlendAlpha > BlendLast) {
          ++LogoStep;
          State = LogoStep < 2 ? 13 : 20;
        }
      }
      break;
    case 20:
      StartOpening();
      break;
    case -1:
      if (Compositor) Compositor->Dirty = 1;
      if (((Result >> 16) & 0xFF) == (dkStory >> 16)) {
        State = 4;  // the opening has ended
      } else if (Result == 20) {
        // A save was picked on the load screen.
        if (LoadedSaveSlot != 0) {
          ReturnResult(TModeResult{this, Root, rrLoadGame});
          State = 99;
        } else {
          State = 2;
        }
      } else if (Result == mrClosed) {
        ScreenPlayBGM(TitleMusic);
        State = 2;
      }
      break;
    case 4:
      if (!LogoSprite) Build();
      if (Compositor) Compositor->Enabled = 1;
      ScreenPlayBGM(TitleMusic);
      ScreenPlaySE(0);
      for (TButtonSprite* b : Buttons) {
        b->SetVisible(true);
        b->FadeAlpha(0, 255, ButtonFadeMs);
        b->OnClick = [this](TModeSprite* s) { ButtonClick(s); };
      }
      if (form) form->TitleShown = 1;
      NextState = 2;
      State = 3;
      break;
    case 2:
      break;
    case 99:
      ScreenPlayBGM(0);
      Release();
      break;
    default:
      break;
  }
}

void TTitleMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  // Escape skips the rest of the logos and the opening; during a cross-fade it is ignored.
  if (Key == platform::VK_ESCAPE && (State == 11 || State == 3)) {
    LoadLogo("title.jpg");
    State = 4;
  }
}

void TTitleMode::OpenScreen(int Id) {
  const auto* factory = ScreenFactory(Id);
  if (!factory || !*factory) return;
  ScreenPlaySE(ClickSound);
  State = -1;
  if (TMode* child = (*factory)(this)) ShowOver(child);
}

void TTitleMode::ButtonClick(TModeSprite* Sender) {
  if (!Sender) return;
  switch (Sender->Id) {
    case btNewGame:
      ScreenPlaySE(ClickSound);
      LoadedSaveSlot = 0;
      ReturnResult(TModeResult{this, Root, rrNewGame});
      State = 99;
      break;
    case btLoad:
    case btGallery:
    case btConfig:
      OpenScreen(Sender->Id);
      break;
    case btExit:
      LoadedSaveSlot = 0;
      ReturnResult(TModeResult{this, Root, rrQuit});
      State = 99;
      break;
    default:
      break;
  }
}
