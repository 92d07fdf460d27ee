#pragma once
// The story mode: plays a script with its dialogue table as a scene over its owner - background,
// three standing pictures, the message window with its four buttons - and hosts the script's
// commands. The strategy mode keeps one for a whole game and resumes it at every story cue
// (ScriptVars element 1002); the title and the gallery create one for the opening and for replays.
//
// Host commands come in modules, each registered by one function of story/adv_commands.h that the
// constructor calls before the first prepare pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/mode.h"
#include "frame/storage.h"
#include "story/backlog.h"
#include "story/xcript.h"

class TABitmap;
class TButtonSprite;
class TModeSprite;
class TSLGWorld;

// The story mode's result to its owner: a script handed control back, or the mode closed.
constexpr int32_t dkStory = 0x400000;

// The script's kind, from its file name.
enum : int32_t { skMain = 0, skEvent = 1, skOpening = 3 };

class TKivoXcript : public TXcript {
 public:
  int32_t ScriptKind = skMain;
};

// SceneSprites slots.
enum : int {
  AdvSlotBg = 0,
  AdvSlotStd1 = 1,
  AdvSlotStd3 = 3,
  AdvSlotFrame = 19,
  AdvSlotSkip = 20,
  AdvSlotBack = 21,
  AdvSlotHide = 22,
  AdvSlotConfig = 23,
  AdvSlotCount = 24,
};

// Frame-picture position and the message pen's start.
constexpr int AdvFrameX = 0, AdvFrameY = 472;
constexpr int AdvPenX = 38, AdvPenY = 18;
constexpr int AdvFontHeight = 20;

class TAdvMode : public TMode {
 public:
  // Reads ScriptFileName, SerifFileName and StartLabel (set by the creator), and LoadedSaveSlot.
  explicit TAdvMode(TMode* owner);
  ~TAdvMode() override;

  TMode* SlgMode = nullptr;  // the owner when it is the strategy mode (named "SlgMode")
  // The world the world commands act on: set by the strategy mode that owns this story; none in a
  // scene without a game (the opening, a gallery replay), where those commands log and do nothing.
  TSLGWorld* World = nullptr;
  std::unique_ptr<TKivoXcript> Script;
  std::string ScriptFile;    // the script this mode runs (ScriptFileName at creation)
  TStgStringList ScriptLines;
  TStgStringList SerifLines;
  std::vector<int32_t> SerifNumbers;
  TBacklog Backlog;
  bool BackRequested = false;
  TModeSprite* SceneSprites[AdvSlotCount] = {};
  TModeSprite* PrevScreen = nullptr;
  std::unique_ptr<TABitmap> WorkBitmap;
  std::unique_ptr<TABitmap> TransBitmap;
  uint32_t TickStamp = 0;
  int TypeCounter = 0;  // frames since the last typing step
  int TypeSteps = 0;    // markup steps of the page being typed (kept apart from the command's State)

  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void Click(TModeSprite* Sprite) override;
  void RightClick(TModeSprite* Sprite) override;

  // OnResume: after a hand-back the scene starts from the screen the owner showed.
  void Resumed();
  void ShowWindow(bool Show);
  void ResetSceneState();
  void StartScript();
  void ScriptEnded();
  bool AdmitAddedFile(const std::string& FileName);
  // Rebuilds the script of a loaded game exactly as it was saved: the main script plus the saved
  // added files, the same prepare pass, the saved dialogue table and the saved IF state. The save
  // loader calls it after the save's blocks are read (also for a story mode that already exists).
  void RestoreFromSave();
  // The save writer's counterpart: IfOwnerSave and CondResultSave := the IF state of the line table.
  void SaveScriptState() const;

  // State changes the flow commands ask for; the mode acts on its next update.
  void HandBack() { State = 10; }  // to the owner with dkStory, suspended
  void CloseStory() { State = 99; }  // closes (the destructor gives the owner dkStory)

  // Registers a host command with this mode as its host.
  TXcriptOperation& RegisterCommand(std::string_view Name, TXcriptOperation::Handler Handler);
  // A pointer that another object keeps to this mode; the destructor sets it to none.
  void LinkPointer(TAdvMode** p);

  // Pointer handlers of the scene sprites.
  void BgClick();
  void BgRightClick();
  void HideClick();
  void SkipClick();
  void BackClick();
  void ConfigClick();

  TModeSprite* FrameSprite() const { return SceneSprites[AdvSlotFrame]; }
  TButtonSprite* Button(int slot) const;
  void SetDirty();
  // A standing picture or background slot's picture by name: position and Z kept.
  void LoadSlotPicture(int slot, const std::string& name, int alpha, bool colourKey);

  // Message commands (story/adv_message.cpp).
  void CmdDISPLAYMSGG(TXcriptOperation& op, const TXcriptLine& line);
  void CmdDISPLAYMSG(TXcriptOperation& op, const TXcriptLine& line);
  void CmdERASEMSG(TXcriptOperation& op, const TXcriptLine& line);
  void CmdSETMESFRMXY(TXcriptOperation& op, const TXcriptLine& line);
  void CmdLOADSERIF(TXcriptOperation& op, const TXcriptLine& line);
  // Loads a dialogue table (an empty table and a DebugLog line when it is missing).
  void LoadSerif(const std::string& name);
  // Esc during DISPLAYMSGG: the backlog is left, so later messages are drawn normally.
  void AbortMessage();

 private:
  void CreateSprites();
  void ScriptMissing();
  void ReloadFrame(bool colourKey);
  void StartPen();
  void FinishTyping(const std::string& row);
  void ForgetLinks();
  std::vector<TAdvMode**> links_;
  bool scriptMissing_ = false;
};

// Services of later screens, each called only when set.
// Opens the settings screen over the story mode (it closes with result 21).
extern std::function<void(TAdvMode&)> OpenAdvConfigScreen;
// True while the voice stream plays; unset, the main window's player is asked (slot 2 reporting
// "playing once"), and no player counts as not playing. Tests set their own.
extern std::function<bool()> VoiceStreamPlaying;

// The debug window's switch that skips every dialogue-table message.
extern bool DebugSkipMessages;
