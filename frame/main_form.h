#pragma once
// The main window: program start-up and close, the switch between an 800x600 window and full
// screen, the frame tick with the root state machine (title, side selection, strategy map, quit),
// the strategy mode's two posted messages, the global keys and the sound entry points.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/mode_form.h"
#include "frame/stg_bitmap.h"
#include "frame/string_list.h"
#include "platform/backend.h"

class TSLGMode;
class TOVPlayer;
class TStgMemoryStream;
class TDebugWin;

// The strategy mode's two messages.
constexpr uint32_t WM_SLGPHASE = 0x40A;   // one step of the phase driver
constexpr uint32_t WM_SLGBATTLE = 0x40B;  // one step of the battle queue

// The root mode's states and the results it acts on.
enum : int {
  tsBoot = 1,
  tsTitle = 3,
  tsSideSelect = 4,
  tsStrategy = 5,
  tsQuit = 8,
  tsSideChosen = 9,
};
enum : int {
  rrNewGame = 0,
  rrLoadGame = 1,
  rrQuit = 4,
  mrStrategyEnded = 10,
  mrClosed = 21,
};

// Services of later subsystems that start-up, close and the root state machine call. Each is
// called only when set; the subsystem that provides the service sets it (the program entry wires
// them before the main window is created).
struct TMainFormHooks {
  std::function<void()> LoadDecoderLibrary;              // start-up step 1; throws to stop the start
  std::function<void(class TMainForm&)> CreateDebugWin;  // with "-debug"
  std::function<void(class TMainForm&)> CloseDebugWin;
  std::function<bool()> WaveDeviceExists;                // unset: platform::AudioDeviceAvailable
  std::function<void(class TMainForm&)> CreateSoundPlayer;  // Player (SEStream is made before it)
  std::function<void(class TMainForm&)> FreeSoundPlayer;
  std::function<void(const std::string& font)> SetPanelFont;  // PanelFontName of the map panels
  std::function<bool()> BgmSettingChanged;               // the settings screen changed the music
  // The screens the root state machine opens over the root.
  std::function<TMode*(TMode* root)> CreateTitleMode;
  std::function<TMode*(TMode* root)> CreateSideSelectMode;
  std::function<TSLGMode*(TMode* root)> CreateSlgMode;
  // The strategy mode's steps (it is passed as SlgMode, never none).
  std::function<void(TSLGMode*)> PhaseDriver;
  std::function<void(TSLGMode*)> ProcessBattleQueue;
};
extern TMainFormHooks MainFormHooks;

class TMainForm : public TModeForm {
 public:
  // args: the command-line arguments after the program name.
  explicit TMainForm(std::vector<std::string> args = {});
  ~TMainForm() override;

  TSLGMode* SlgMode = nullptr;
  uint8_t TitleShown = 0;
  uint8_t NoMovie = 0;
  std::vector<int> WindowList;  // other programs' windows are never moved here: stays empty
  int HeadChoice = -1;
  TOVPlayer* Player = nullptr;
  uint32_t LastFrameTick = 0;
  TStgMemoryStream* SEStream = nullptr;
  uint8_t NoSound = 0;
  uint8_t VoiceOff = 0;
  int CurrentBGM = 0, CurrentSE = 0;
  std::string CurrentVoice;
  int SavedScreenWidth = 0, SavedScreenHeight = 0;

  // Start-up, in its fixed order; an exception ends the program (the caller reports it).
  void FormCreate();
  // Close, in its fixed order; runs once. The settings are saved only when start-up read them.
  void FormDestroy();
  void FormShow();
  void FormPaint() override;
  void AppActivate() override;
  void ApplySettings();
  void ChangeDisplayMode(int Width, int Height);
  void FrameTick(TObject* Sender, int LagCount) override;
  void TopState();
  void FormKeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift);
  void WMSlgNotifyA();
  void WMSlgNotifyB();
  void WindowMessage(const platform::PostedMessage& m) override;
  // Closes the main window: the loop ends and the program runs FormDestroy.
  void Close();
  bool CloseRequested() const { return closeRequested_; }
  void FormCloseRequested() override { Close(); }

  // Reads one command-line switch (every row of the switch table is tried).
  void ParseSwitch(const std::string& arg);

  // Sound entry points (frame/main_form_sound.cpp).
  void PlaySE(int Number, bool Loop = false);
  void PlayBGM(int Number);
  void PlayBGMEx(int Number, bool Loop);
  void PlayVoice(const std::string& Name, bool Loop = false);
  // The master gain of the program's own output (the system mixer is never touched).
  bool SetSystemVolume(uint32_t Volume);
  // Start-up step 11 with a device: SEStream over "sound" and "Sound.nsr". Close: frees it and
  // lets go of the music player the entry points drive.
  void CreateSoundState();
  void FreeSoundState();

 protected:
  void ForgetMode(TMode* m) override;

 private:
  std::vector<std::string> args_;
  bool created_ = false;
  bool destroyed_ = false;
  bool configLoaded_ = false;  // LoadConfig ran in this start-up
  bool closeRequested_ = false;
  std::string fpsLabel_;
  TMode* slgAsMode_ = nullptr;  // SlgMode as the mode it is
  std::unique_ptr<TStgMemoryStream> seStreamOwner_;
};

// Packs the master volume (clamped to 0..65535) into both halves: low left, high right.
uint32_t PackMasterVolume(int32_t volume);

// The height of a window caption: the dialogs place the pointer at
// (window left + x, window top + y - CaptionHeight x full screen).
inline constexpr int CaptionHeight = platform::CaptionHeight;

// The frame's globals.
extern TMainForm* MainForm;
extern double VoiceVolume, BgmVolume;
extern uint8_t AutoMode;
extern TDebugWin* DebugWin;
extern std::string ExeFolder;  // at most 128 characters
extern TStringList PendingMessages;
extern TStringList OfferList;
extern TStgBitmap* SnapshotBitmap;  // 800x600, made at start-up
extern TStgBitmap* SaveThumbnail;   // 130x100
extern uint8_t DisplayModeChanged;
