#include "frame/main_form.h"

#include <algorithm>
#include <cstdio>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/cursor.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/image_list.h"
#include "frame/picture_source.h"
#include "frame/random.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "frame/yes_no_box.h"
#include "platform/audio.h"
#include "story/story_globals.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/loop.h"

TMainFormHooks MainFormHooks;

TMainForm* MainForm = nullptr;
double VoiceVolume = 1.0, BgmVolume = 0.5;
uint8_t AutoMode = 0;
TDebugWin* DebugWin = nullptr;
std::string ExeFolder;
TStringList PendingMessages;
TStringList OfferList;
TStgBitmap* SnapshotBitmap = nullptr;
TStgBitmap* SaveThumbnail = nullptr;
uint8_t DisplayModeChanged = 0;

namespace {
// The bitmaps made at start-up and freed at close.
std::unique_ptr<TStgBitmap>& SnapshotHolder() {
  static std::unique_ptr<TStgBitmap> p;
  return p;
}
std::unique_ptr<TStgBitmap>& ThumbnailHolder() {
  static std::unique_ptr<TStgBitmap> p;
  return p;
}
}  // namespace

uint32_t PackMasterVolume(int32_t volume) {
  const uint32_t v = static_cast<uint32_t>(std::clamp<int32_t>(volume, 0, 65535));
  return v | (v << 16);
}

TMainForm::TMainForm(std::vector<std::string> args) : args_(std::move(args)) { MainForm = this; }

TMainForm::~TMainForm() {
  FormDestroy();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::ParseSwitch(const std::string& arg) {
  if (arg == "-auto") AutoMode = 1;
  if (arg == "-debug") DebugMode = 1;
  if (arg == "-nomovie") NoMovie = 1;
  // The volume switches: the first character may be anything; a number part that is not an
  // integer leaves the switch without effect.
  auto percent = [](std::string_view digits, double& out) {
    int32_t n = 0;
    if (!TryStrToInt(digits, n)) return;
    out = std::clamp(n / 100.0, 0.0, 1.0);
  };
  if (arg.size() >= 6 && UpperCase(std::string_view(arg).substr(1, 5)) == "VOICE") percent(std::string_view(arg).substr(6), VoiceVolume);
  if (arg.size() >= 4 && UpperCase(std::string_view(arg).substr(1, 3)) == "BGM") percent(std::string_view(arg).substr(4), BgmVolume);
}

void TMainForm::FormCreate() {
  if (created_) return;
  created_ = true;
  // 1. The caption height is the platform's constant; the Vorbis decoder library.
  if (MainFormHooks.LoadDecoderLibrary) MainFormHooks.LoadDecoderLibrary();
  // 2.
  VoiceVolume = 1.0;
  BgmVolume = 0.5;
  // 3.
  for (const std::string& arg : args_) ParseSwitch(arg);
  // 4.
  NoMovie = 1;
  // 5. The debug window (placed at 0,0 by its creator).
  if (DebugMode && MainFormHooks.CreateDebugWin) MainFormHooks.CreateDebugWin(*this);
  // 6.
  ExeFolder = platform::ExecutableFolder().string();
  if (ExeFolder.size() > 128) ExeFolder.resize(128);
  // 7. Each archive whose file is in the working folder; the others stay empty.
  OpenGameArchives();
  // 8.
  PendingMessages.Clear();
  OfferList.Clear();
  // 9. Events: the idle loop calls FrameTick and hands over the window's events; the root mode's
  // key-down goes to the global keys, its key-up to nothing.
  RootMode->OnKeyDown = [this](TObject* Sender, uint16_t& Key, ShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  RootMode->OnKeyUp = [](TObject*, uint16_t&, ShiftState) {};
  // 10.
  LastFrameTick = platform::TickCount();
  // Every run draws its own cold waves, battles and plans; tests and the self-play harness seed
  // the generator again after start-up when they need a fixed stream.
  Randomize();
  WindowList.clear();
  VoiceOff = 0;
  // 11.
  const bool wave = MainFormHooks.WaveDeviceExists ? MainFormHooks.WaveDeviceExists() : platform::AudioDeviceAvailable();
  if (wave) {
    CreateSoundState();
    if (MainFormHooks.CreateSoundPlayer) MainFormHooks.CreateSoundPlayer(*this);
    LoadGalleryLists();
  } else {
    NoSound = 1;
  }
  // 12.
  ResetInput();
  // 13.
  InstallGameCursor();
  // 14.
  SnapshotHolder() = std::make_unique<TStgBitmap>();
  SnapshotHolder()->SetSize(800, 600);
  SnapshotBitmap = SnapshotHolder().get();
  ThumbnailHolder() = std::make_unique<TStgBitmap>();
  ThumbnailHolder()->SetSize(130, 100);
  SaveThumbnail = ThumbnailHolder().get();
  // 15. The tooltip: a 96x24 picture of the root's image list, on top of everything, hidden.
  auto tip = std::make_unique<TABitmap>(96, 24);
  TABitmap* tipPicture = tip.get();
  RootMode->Images->AddBitmap(std::move(tip));
  TooltipSprite = RootMode->AddBitmapSprite(new TModeSprite, tipPicture, 0, 0, 1000, 255, true, false);
  // 16.
  ConfigStrings.Clear();
  RootMode->State = tsBoot;
  TitleShown = 0;
  SceneState.Bgm = 0;
  LoadedSaveSlot = 0;
  for (auto& name : ScriptStateBlock.AddedFiles) name.Clear();
  // 17. Nothing else makes the "Save" folder, and every settings write and save needs it.
  EnsureSaveFolder();
  LoadConfig();
  configLoaded_ = true;
  // Without a device the sound switches are off for this run only: the file keeps the player's.
  if (NoSound) {
    for (int i = 0; i < 3; ++i) HoldSetting(i, 0);
  }
  // 18.
  if (MainFormHooks.SetPanelFont) MainFormHooks.SetPanelFont("ＭＳ ゴシック");
  // 19.
  ApplySettings();
}

void TMainForm::FormShow() {
  // The client area is 800x600 from the window's creation on.
}

void TMainForm::ChangeDisplayMode(int, int) {
  platform::Backend& backend = platform::CurrentBackend();
  if (DisplayModeChanged) {
    backend.SetFullscreen(false);
    DisplayModeChanged = 0;
    return;
  }
  // The backend tests the 800x600 mode and switches only when it can.
  if (backend.SetFullscreen(true)) DisplayModeChanged = 1;
}

void TMainForm::ApplySettings() {
  platform::Backend& backend = platform::CurrentBackend();
  // 2. Full screen: only a switch that succeeds takes the border away (the backend does both).
  if (GameSettings[7] == 1 && !DisplayModeChanged) {
    backend.GetDesktopSize(SavedScreenWidth, SavedScreenHeight);
    WindowList.clear();
    ChangeDisplayMode(800, 600);
  }
  // 3. Back to the window; before the title menu was first shown the display mode stays.
  if (GameSettings[7] != 1 && DisplayModeChanged) {
    if (TitleShown) ChangeDisplayMode(800, 600);
  }
  // 4.
  Compositor->Dirty = 1;
  // 5.
  if (MainFormHooks.BgmSettingChanged && MainFormHooks.BgmSettingChanged()) {
    PlayBGM(0);
    PlayBGM(SceneState.Bgm);
  }
  // 6.
  if (GameSettings[0] == 0) PlayVoice("");
  if (GameSettings[1] == 0) PlayBGM(0);
  if (GameSettings[2] == 0) PlaySE(0);
  // 7.
  SetSystemVolume(PackMasterVolume(GameSettings[3]));
  // 8.
  SkipEffects = GameSettings[6] == 0 ? 1 : 0;
}

void TMainForm::FrameTick(TObject* Sender, int LagCount) {
  TModeForm::FrameTick(Sender, LagCount);
  if (CurrentMode) DebugLabel("Label9", CurrentMode->Name + ":" + IntToStr(CurrentMode->State));
  const uint32_t now = platform::TickCount();
  if (DebugMode) {
    const uint32_t ms = platform::Elapsed(now, LastFrameTick);
    // No millisecond passed: the rate is unknown, the label keeps its value.
    if (ms > 0) {
      fpsLabel_ = Format("%f", {1000.0 / ms}) + "FPS";
      DebugLabel("Label17", fpsLabel_);
    }
  }
  LastFrameTick = now;
  ScriptVars[1010] = Random(256);
  if (CurrentMode && CurrentMode == RootMode) TopState();
}

void TMainForm::TopState() {
  TMode* root = RootMode;
  auto startStrategy = [&] {
    ScriptFileName = "mainscr.txt";
    SerifFileName = "mainkvb.txt";
    // No strategy game to start (none in this build, or it could not be made): the game has
    // ended at once, and the title comes back.
    if (!MainFormHooks.CreateSlgMode) {
      root->State = tsTitle;
      return;
    }
    SlgMode = MainFormHooks.CreateSlgMode(root);
    if (!SlgMode && CurrentMode == root) root->State = tsTitle;
    // The push made it current: remembered as a mode, so that freeing it clears SlgMode.
    slgAsMode_ = SlgMode && CurrentMode != root ? CurrentMode : nullptr;
  };
  switch (root->State) {
    case tsBoot:
      root->State = tsTitle;
      break;
    case tsTitle:
      if (MainFormHooks.CreateTitleMode) MainFormHooks.CreateTitleMode(root);
      break;
    case tsSideSelect:
      if (MainFormHooks.CreateSideSelectMode) MainFormHooks.CreateSideSelectMode(root);
      root->State = tsSideChosen;
      break;
    case tsStrategy:
      startStrategy();
      break;
    case tsQuit:
      Close();
      break;
    case tsSideChosen:
      if (HeadChoice == -1) {
        root->State = tsTitle;
      } else {
        startStrategy();
      }
      break;
    case -1:
      switch (root->Result) {
        case rrNewGame: root->State = tsSideSelect; break;
        case rrLoadGame: root->State = tsStrategy; break;
        case rrQuit: root->State = tsQuit; break;
        case mrStrategyEnded:
        case mrClosed: root->State = tsTitle; break;
        default: break;
      }
      break;
    default:
      break;
  }
}

void TMainForm::FormKeyDown(TObject*, uint16_t& Key, ShiftState Shift) {
  TMode* current = CurrentMode;
  if (!current) return;
  if (current->Name == "SlgMode") current->ResetButtonHover();
  const ShiftState keys = platform::KeyboardShift(Shift);
  if (keys == platform::ssCtrl || keys == platform::ssAlt) return;
  if (Key != 'Y' && Key != 'N') return;
  // Only a real Yes/No box: other dialogs share its name but have no such buttons.
  if (current->Name != "ConfirmDlg") return;
  auto* box = dynamic_cast<TYesNoBox*>(current);
  if (!box) return;
  TButtonSprite* button = box->YesNoButton(Key == 'Y');
  if (button && button->Visible) box->PressYesNo(button);
}

void TMainForm::FormPaint() {
  if (CurrentMode && Compositor) {
    Compositor->Dirty = 1;
    Compositor->Present();
  }
}

void TMainForm::AppActivate() {
  if (Compositor) Compositor->Dirty = 1;
}

void TMainForm::WMSlgNotifyA() {
  if (SlgMode && MainFormHooks.PhaseDriver) MainFormHooks.PhaseDriver(SlgMode);
}

void TMainForm::WMSlgNotifyB() {
  if (SlgMode && MainFormHooks.ProcessBattleQueue) MainFormHooks.ProcessBattleQueue(SlgMode);
}

void TMainForm::WindowMessage(const platform::PostedMessage& m) {
  if (m.msg == WM_SLGPHASE) WMSlgNotifyA();
  if (m.msg == WM_SLGBATTLE) WMSlgNotifyB();
}

void TMainForm::Close() {
  closeRequested_ = true;
  if (platform::IdleLoop* loop = platform::CurrentLoop()) loop->RequestQuit();
}

void TMainForm::ForgetMode(TMode* m) {
  if (m && m == slgAsMode_) {
    SlgMode = nullptr;
    slgAsMode_ = nullptr;
  }
}

void TMainForm::FormDestroy() {
  if (!created_ || destroyed_) return;
  destroyed_ = true;
  // 1. Only settings read in this run are saved: a start that failed before reading them would
  // write the zero blocks over the player's file.
  if (configLoaded_) SaveConfig();
  // The modes go first, from the top down, while the compositor, the sound player and the
  // archives still exist: their destructors may use them (and the root's tooltip).
  DestroyModeStack();
  // 2.
  SnapshotBitmap = nullptr;
  SaveThumbnail = nullptr;
  SnapshotHolder().reset();
  ThumbnailHolder().reset();
  ConfigStrings.Clear();
  // 3.
  PlayBGM(0);
  PlaySE(0);
  // 4. The frame timer stops with the loop.
  if (platform::IdleLoop* loop = platform::CurrentLoop()) loop->timerEnabled = false;
  // 5.
  if (MainFormHooks.FreeSoundPlayer) MainFormHooks.FreeSoundPlayer(*this);
  FreeSoundState();
  OfferList.Clear();
  PendingMessages.Clear();
  CloseGameArchives();
  // 6. Other programs' windows were never moved, so there is nothing to put back.
  if (DisplayModeChanged) ChangeDisplayMode(0, 0);
  // 7.
  WindowList.clear();
  if (DebugWin && MainFormHooks.CloseDebugWin) MainFormHooks.CloseDebugWin(*this);
}
