// The strategy mode's life, its per-frame machine, the dispatch of its children's results, the story
// returns by cue and the phase driver.
#include "slg/slg_mode.h"

#include <algorithm>

#include "dialogs/arms_tool_dialogs.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/info_dlg_mode.h"
#include "dialogs/product_dlg_mode.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "platform/loop.h"
#include "screens/front_end.h"
#include "screens/game_menu_mode.h"
#include "slg/battle_queue.h"
#include "slg/info_phase.h"
#include "slg/map_pictures.h"
#include "story/adv.h"
#include "story/adv_system.h"
#include "story/story_globals.h"

// Runs the strategy screen as two linked machines: Update acts on UiState once a frame, and
// PhaseDriver performs one turn phase per posted message. A phase that needs a story scene sets
// svCue and hands over; the dkStory result returns through DispatchResult to StoryReturned, which
// reads the cue and steps, stays or re-enters the battle queue. Boxes take the same route:
// OpenChild parks the mode in usChildOpen until Result is set, and the result's kind and sub-code
// choose what follows. A path that neither posts a message nor opens a child leaves the turn
// waiting for the player.
TSlgChildren SlgChildren;

// DispatchResult takes the menu item out of the result with ResultChoice, which works only while
// the menu's results are its kind plus the item number.
static_assert(GameMenuResultKind == dkGameMenu && gmToTitle == dkGameMenu + static_cast<int32_t>(TGameMenuItem::ToTitle));

std::unique_ptr<TWorldObserver> MakeSlgWorldObserver(TSLGMode& slg);

namespace {

constexpr int ClickSound = 102;
constexpr int MapMusic = 2, BattleMusic = 3;

void PhaseLog(const char* text) { DebugLog("Turn ***" + IntToStr(ScriptVars[svTurn]) + text); }

// Reason 0 does not reach this function, because phTurnEnd starts the next turn for it. Another
// unlisted reason gives an empty line, and the closing box still opens.
const char* EndReasonLine(int reason) {
  switch (reason) {
    case 1: return "全域を勢力下に収めました。";
    case 2: return "ターンオーバーです。";
    case 3: return "全てのエリアを失いました。";
    default: return "";
  }
}

// In these two phases the driver enables the buttons and posts nothing, so the turn rests until
// PhaseButtonClick.
bool PlayerPhase(int32_t phase) { return phase == phPrepare || phase == phCommand; }

}  // namespace

// Fills the hook tables, so nothing is created until a hook is called. CreateStory is left alone
// here; while it is unset, the mode makes a TAdvMode itself.
void InstallStrategyMode() {
  MainFormHooks.CreateSlgMode = [](TMode* root) -> TSLGMode* { return new TSLGMode(root); };
  MainFormHooks.PhaseDriver = [](TSLGMode* slg) { slg->PhaseDriver(); };
  MainFormHooks.ProcessBattleQueue = [](TSLGMode* slg) { slg->ProcessBattleQueue(); };
  SetSlgGameOver = [](TMode& mode) {
    if (auto* slg = dynamic_cast<TSLGMode*>(&mode)) slg->GameOver = true;
  };
  // The boxes pick their panels by the player camp ("-auto" plays camp 0).
  DialogHooks.PlayerCampNumber = [] {
    auto* slg = MainForm ? MainForm->SlgMode : nullptr;
    return slg && slg->PlayerCamp ? slg->PlayerCamp->Number : ScriptVars[svPlayerCamp];
  };
  SlgChildren.CreateGameMenu = [](TSLGMode& slg) -> TMode* { return new TGameMenuMode(&slg); };
  SlgChildren.CreateToolDialog = CreateArmsToolDialog;
  SlgChildren.CreateInfoBox = [](TSLGMode& slg) -> TMode* {
    auto* box = new TInfoDlgMode(&slg);
    box->ResultBase = dkInfo;
    box->SubCode = subInfoReport;
    return box;
  };
  SlgChildren.CreateArmsDetail = [](TSLGMode& slg, int armsIndex) -> TMode* { return OpenArmsDetailSheet(&slg, armsIndex); };
  SlgChildren.CreateMessageBox = [](TSLGMode& slg, int32_t sub, bool multiPage) -> TMode* {
    auto* box = new TConfirmDlgMode(&slg);
    box->ResultBase = dkConfirm;
    box->SubCode = sub;
    box->MultiPage = multiPage ? 1 : 0;
    return box;
  };
}

// Only prepares empty holders. Loading the world waits for the first Update in usStart, where a
// failure can still lead to usLeave.
TSLGMode::TSLGMode(TMode* owner) : TMode(owner) {
  WorldObserver = MakeSlgWorldObserver(*this);
  World = std::make_unique<TSLGWorld>();
  World->AddObserver(WorldObserver.get());
  UiState = usStart;
  Name = "SlgMode";
  if (Compositor) Compositor->AlwaysRedraw = 0;
  MessageList.Clear();
  PendingNews.Clear();
  AreaColourMap = std::make_unique<TABitmap>();
  AreaTemplate = std::make_unique<TStgBitmap>();
  MapPictures = std::make_unique<TMapPictures>();
  for (auto& b : SlgBitmaps) b = std::make_unique<TABitmap>();
  GameOver = false;
  if (MainForm) MainForm->ApplySettings();
}

TSLGMode::~TSLGMode() {
  if (ButaiListUpButton) ButaiListUpButton->SetVisible(false);
  if (ButaiListDownButton) ButaiListDownButton->SetVisible(false);
  // Teardown runs from the world's users to the world: the battle queue and the observer must let
  // go while World still exists.
  WorldFree();
  Battles.reset();  // it watches the world
  World->RemoveObserver(WorldObserver.get());
  World.reset();
  // The root goes back to the title.
  if (Root && Root != this) Root->Result = mrStrategyEnded;
  if (OwnerMode) OwnerMode->Result = mrStrategyEnded;
  if (Compositor) {
    Compositor->Dirty = 1;
    Compositor->Animating = 0;
  }
  MessageList.Clear();
  PendingNews.Clear();
  StoryMode = nullptr;  // an owned mode: the base frees it (if it still lives)
  LoadedSaveSlot = 0;
  if (Form && Form->TooltipSprite) Form->TooltipSprite->SetVisible(false);
}

// Looks the pointer up among the owned modes without dereferencing it, so the test also works
// after the story mode has freed itself and StoryMode is stale.
bool TSLGMode::StoryAlive() const {
  if (!StoryMode) return false;
  const auto& owned = OwnedModes();
  return std::find(owned.begin(), owned.end(), StoryMode) != owned.end();
}

TAdvMode* TSLGMode::Story() const { return StoryAlive() ? dynamic_cast<TAdvMode*>(StoryMode) : nullptr; }

// Posting instead of calling PhaseDriver lets the current handler finish first, and keeps the
// phases from nesting inside one another.
void TSLGMode::PostPhase() { platform::PostMessage(WM_SLGPHASE); }
void TSLGMode::PostBattle() { platform::PostMessage(WM_SLGBATTLE); }

// A null child still moves the mode to usChildOpen, so the caller must then set Result itself, as
// OpenMessageBox and ShowInfoDialog do; otherwise DispatchResult has nothing to act on.
void TSLGMode::OpenChild(TMode* child) {
  if (child) ShowOver(child);
  UiState = usChildOpen;
}

void TSLGMode::Update(TObject* Sender, int LagCount) {
  DebugLabel("Label1", "slgPhase:" + IntToStr(Phase));
  DebugLabel("Label19", IntToStr(BattleStep));
  TMode::Update(Sender, LagCount);
  // One state is handled per frame: a UiState set inside a case is acted on in the next Update, so
  // usStart, usBuild and usNewGame take at least three frames.
  switch (UiState) {
    case usStart:
      UpdateStart();
      break;
    case usBuild:
      UpdateBuild();
      break;
    case usNewGame:
      UiState = usIdle;
      Phase = phInfo;
      PlaceMap();
      PaintPoliticalMap();
      PostPhase();
      break;
    case usLeave:
      ScreenPlayBGM(0);
      Release();
      break;
    case usChildOpen:
      DispatchResult();
      break;
    default:
      break;
  }
}

// Order matters: the world comes first, then the save or the new game's variables, and the story
// mode last, since it is given the world and reads the script state.
void TSLGMode::UpdateStart() {
  if (!WorldStart()) {
    // No world to play on: the game ends at once and the title comes back.
    UiState = usLeave;
    return;
  }
  loadedGame_ = LoadedSaveSlot != 0;
  if (loadedGame_) {
    // The save is read before the story mode exists, so that the story mode rebuilds the saved
    // script (its added files, dialogue table and IF state) from the save's blocks.
    std::string error;
    if (!LoadGame(error)) {
      DebugLog("Load failed: " + error);
      UiState = usLeave;
      return;
    }
  } else {
    ScriptVars[svCue] = cueNewGame;
    // The title's choice 1 to 3 maps to camps 3 to 5: choice 2 gives camp 4. Anything outside that
    // range, or no main form, counts as choice 1 and gives camp 3.
    const int choice = MainForm && MainForm->HeadChoice >= 1 && MainForm->HeadChoice <= 3 ? MainForm->HeadChoice : 1;
    SetPlayerCamp(2 + choice);
    ScriptVars[svPlayerCamp] = 2 + choice;
  }
  UiState = usBuild;
  StoryMode = SlgChildren.CreateStory ? SlgChildren.CreateStory(*this) : new TAdvMode(this);
  // The story's world commands act on this game's world.
  if (TAdvMode* story = Story()) story->World = World.get();
  // A loaded game waits in its saved phase: the story stays suspended until the next cue.
  if (loadedGame_ && StoryAlive()) StoryMode->Suspend();
}

void TSLGMode::UpdateBuild() {
  BuildScreen();
  if (!loadedGame_) {
    UiState = usNewGame;
  } else {
    UiState = usIdle;
    SetPlayerCamp(ScriptVars[svPlayerCamp]);
    // The cue stored in a save is one below the phase to resume: cue 1 gives phase 2, cue 3 gives
    // phase 4. StoryReturned resets the stay cues for this reason.
    Phase = ScriptVars[svCue] + 1;
    ShowPhasePictures(Phase);
    CloseChart();
    if (MaskSprite) MaskSprite->SetVisible(false);
    PlaceMap();
    PaintStatusBar();
    if (PlayerPhase(Phase)) EnablePhaseButtons(true);
  }
  // Comes after both branches so that it overrides the chosen or saved camp, and before the map is
  // painted and centred, which depend on PlayerCamp. svPlayerCamp keeps its value.
  if (AutoMode) SetPlayerCamp(0);
  PaintPoliticalMap();
  CentreOnCapital();
  if (const int capital = PlayerCapitalArea(); capital >= 0) SelectAreaInst(capital, 0);
}

void TSLGMode::CentreOnCapital() {
  int x = 0, y = 0;
  if (!PlayerCapitalPoint(x, y)) {
    DebugLog("No capital to centre the map on");
    return;
  }
  // Places the capital at view point (280, 204). A capital at (500, 300) gives scroll (-220, -96);
  // one at (100, 100) gives (180, 104), which the clamp pulls back to 0 because the scroll may not
  // be positive.
  MapScrollX = 280 - x;
  MapScrollY = 204 - y;
  ClampMapScroll();
  PlaceMap();
}

void TSLGMode::DispatchResult() {
  const int32_t r = Result;
  // -1 means the child has not answered yet; the mode stays in usChildOpen and asks again next
  // frame.
  if (r == -1) return;
  const int32_t kind = ResultKind(r);
  if (kind == 0 && ResultChoice(r) == mrGameLoaded) {
    std::string error;
    if (!LoadGame(error)) {
      // The running game stays as it was.
      DebugLog("Load failed: " + error);
      MessageList.Clear();
      MessageList.Add("セーブデータを読み込めませんでした。");
      UiState = usIdle;
      OpenMessageBox(subStoryMessages, false);
      // Closing the box posts a phase step, which only the player's phases ignore safely.
      return;
    }
    BattleStep = 99;
    // The load replaced the world's contents, so the old selection must not be used again.
    // GameOver is cleared too, or the next story return would end in usGameOver.
    CurrentArea = nullptr;
    CurrentInst = nullptr;
    GameOver = false;
    SetPlayerCamp(ScriptVars[svPlayerCamp]);
    Phase = ScriptVars[svCue] + 1;
    ShowPhasePictures(Phase);
    if (TAdvMode* story = Story()) {
      story->RestoreFromSave();
    } else {
      // The ending freed the story mode: the loaded game gets a new one, waiting for its cue.
      StoryMode = SlgChildren.CreateStory ? SlgChildren.CreateStory(*this) : new TAdvMode(this);
      if (TAdvMode* story = Story()) story->World = World.get();
      if (StoryAlive()) StoryMode->Suspend();
    }
    CloseChart();
    if (MaskSprite) MaskSprite->SetVisible(false);
    PlaceMap();
    PaintPoliticalMap();
    const int capital = PlayerCapitalArea();
    if (capital >= 0) SelectAreaInst(capital, 0);
    PaintStatusBar();
    EnablePhaseButtons(PlayerPhase(Phase));
    UiState = usIdle;
    return;
  }
  if (kind == 0 && ResultChoice(r) == mrClosed) ScreenPlayBGM(MapMusic);
  const int32_t sub = ResultSub(r);
  switch (kind) {
    case dkInfo:
      UiState = usIdle;
      if (sub == subInfoReport) {
        // News waiting behind the report is shown first, and the phase then steps when that box
        // closes under subInfoMessages. Either way the phase steps exactly once.
        if (!PendingNews.Empty()) {
          ShowLinesPaged(PendingNews, subInfoMessages);
        } else {
          PaintStatusBar();
          StepPhase();
          PostPhase();
        }
      }
      break;
    case dkConfirm:
      switch (sub) {
        case subStoryMessages:
          // No StepPhase here: StoryReturned already stepped before it showed these lines, and a
          // second step would skip a phase.
          UiState = usIdle;
          PostPhase();
          break;
        case subInfoMessages:
          UiState = usIdle;
          PaintStatusBar();
          StepPhase();
          PostPhase();
          break;
        case subDefendNotice:
        case subAttackNotice:
        case subClashNotice:
        case subCancelNotice:
          // The battle queue's next step opens the next child before the next frame.
          PostBattle();
          break;
        case subSurrenderNews:
          // Set directly because NextPhase has no successor for phMove.
          Phase = phTurnEnd;
          UiState = usIdle;
          PostPhase();
          break;
        case subGameOver:
          UiState = usLeave;
          break;
        default:
          break;
      }
      break;
    case dkCombat:
      UiState = usIdle;
      BattleStep = 22;
      PostBattle();
      break;
    case dkBuild: {
      UiState = usIdle;
      // Read before SelectAreaInst, which is called with slot 0, so that the detail shown
      // afterwards is that of the facility the dialog was opened for.
      const int slot = CurrentInst ? CurrentInstSlot() : 0;
      if (CurrentArea) {
        SelectAreaInst(CurrentAreaNumber(), 0);
        DisplayInstDetail(CurrentAreaNumber(), slot);
      }
      PaintStatusBar();
      break;
    }
    case dkProduct:
    case dkDevelop:
      UiState = usIdle;
      if (CurrentArea) SelectAreaInst(CurrentAreaNumber(), 0);
      PaintStatusBar();
      break;
    case dkCustom:
      UiState = usIdle;
      ClearCurrentCardSelection();
      DisplayButaiDetail(DetailObjectPosition());
      if (CurrentArea) SelectAreaInst(CurrentAreaNumber(), 0);
      PaintStatusBar();
      break;
    case dkSelectButai:
      UiState = usIdle;
      BattleStep = 14;
      PostBattle();
      break;
    case dkStory:
      StoryReturned();
      break;
    case GameMenuResultKind:
      // Restored before the switch so that the chosen item can override it. Closing the menu
      // without one of these items returns to the state it was opened from, such as usGameOver.
      UiState = SavedUiState;
      switch (static_cast<TGameMenuItem>(ResultChoice(r))) {
        case TGameMenuItem::Save: OpenSave(); break;
        case TGameMenuItem::Load: OpenLoad(); break;
        case TGameMenuItem::Config: OpenConfig(); break;
        case TGameMenuItem::ToTitle: UiState = usLeave; break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// Decides how the turn goes on after a scene. An ended game comes first, then the cue; a cue
// without special handling steps the phase, so phEnterPrepare becomes phPrepare and phPrepare
// becomes phPrepareDone.
void TSLGMode::StoryReturned() {
  UiState = usIdle;
  if (!StoryAlive()) StoryMode = nullptr;
  if (!GameOver) ScreenPlayBGM(Phase == phFaction ? BattleMusic : MapMusic);
  DebugLog("Return From ADV");
  if (GameOver) {
    UiState = usGameOver;
    // Whatever phase the ending came in, the game menu can leave the game.
    if (MenuButton) MenuButton->SetEnabled(true);
    return;
  }
  const int32_t cue = ScriptVars[svCue];
  // A stay or a hold keeps the player in the phase and gives back the controls the phase button
  // took; outside the player's phases nothing waits for a press, so there it counts as none.
  auto stay = [this](const char* why) {
    if (PlayerPhase(Phase)) {
      EnablePhaseButtons(true);
      return true;
    }
    DebugLog(std::string(why) + " outside the player's phases ignored: phase " + IntToStr(Phase));
    return false;
  };
  switch (cue) {
    case cueAfterMove: {
      SurrenderCheck();
      // Walking backwards while inserting at 0 keeps the order and puts the story's lines ahead of
      // the surrender lines: A, B before X gives A, B, X.
      for (int i = PendingMessages.Count() - 1; i >= 0; --i) MessageList.Insert(0, PendingMessages[i]);
      PendingMessages.Clear();
      if (MessageList.Empty()) {
        Phase = phTurnEnd;
        PostPhase();
      } else {
        OpenMessageBox(subSurrenderNews, true);
      }
      return;
    }
    case cueStayPrepare:
      // The phase's normal cue is put back even when the stay is refused, so a later save or press
      // of the phase button sees cuePrepare, not the one-time stay cue.
      ScriptVars[svCue] = cuePrepare;
      if (stay("Stay cue")) return;
      break;
    case cueStayCommand:
      ScriptVars[svCue] = cueCommand;
      if (stay("Stay cue")) return;
      break;
    // The battle cues return without StepPhase: the scene was played inside the faction phase, and
    // the queue continues at the given BattleStep.
    case cueBattleEnd:
      ScriptVars[svCue] = cueFaction;
      BattleStep = 33;
      PostBattle();
      return;
    case cueBattleStart:
      ScriptVars[svCue] = cueFaction;
      BattleStep = 4;
      PostBattle();
      return;
    default:
      // PhaseButtonClick zeroes svHold before each hand-over, so a hold lasts for one press unless
      // the script sets it again.
      if (ScriptVars[svHold] != 0 && stay("Hold")) return;
      break;
  }
  StepPhase();
  PaintStatusBar();
  if (CurrentArea) SelectAreaInst(CurrentAreaNumber(), CurrentInst ? CurrentInstSlot() : 0);
  // With messages waiting, the post is left to the closing of their box, so the new phase does not
  // start underneath it.
  if (!PendingMessages.Empty()) {
    ShowLinesPaged(PendingMessages, subStoryMessages);
  } else {
    PostPhase();
  }
}

// Phases without a case return themselves. phMove and phTurnEnd are among them: StoryReturned or
// DispatchResult moves the first to phTurnEnd, and PhaseDriver sends the second back to phInfo.
int32_t TSLGMode::NextPhase(int32_t phase) {
  switch (phase) {
    case phInfo: return phInfoDone;
    case phInfoDone: return phEnterPrepare;
    case phEnterPrepare: return phPrepare;
    case phPrepare: return phPrepareDone;
    case phPrepareDone: return phEnterCommand;
    case phEnterCommand: return phCommand;
    case phCommand: return phCommandDone;
    case phCommandDone: return phEnterFaction;
    case phEnterFaction: return phFaction;
    case phFaction: return phFactionDone;
    default: return phase;
  }
}

void TSLGMode::StepPhase() { Phase = NextPhase(Phase); }

// Performs the current phase once. Computer phases step and post themselves, story phases raise
// StoryHandOver, and player phases just enable the buttons.
void TSLGMode::PhaseDriver() {
  ScriptVars[svLiveCamps] = ::LiveCampCount();
  switch (Phase) {
    case phInfo:
      if (!GameOver) ScreenPlayBGM(MapMusic);
      ScriptVars[svCue] = cueTurnStart;
      ScriptVars[svTurn] = ScriptVars[svTurn] + 1;
      StoryHandOver = true;
      ResetUnitsForTurn(*World);
      ::CopyAllianceMasks();
      if (ChartShown) DrawChart();
      PhaseLog("*** Info Phase");
      break;
    case phInfoDone:
      PaintPoliticalMap();
      InfoPhase();
      break;
    case phEnterPrepare:
      ScriptVars[svCue] = cuePrepare;
      StoryHandOver = true;
      break;
    case phPrepare:
    case phCommand:
      ShowPhasePictures(Phase);
      EnablePhaseButtons(true);
      if (Phase == phCommand) RecordStartAreas(*World);
      PhaseLog(Phase == phPrepare ? "*** Prepare Phase" : "*** Command Phase");
      if (CurrentArea && CurrentInstUsed()) SelectAreaInst(CurrentAreaNumber(), CurrentInstSlot());
      break;
    case phPrepareDone:
      AiProduction();
      StepPhase();
      PostPhase();
      break;
    case phEnterCommand:
      ScriptVars[svCue] = cueCommand;
      StoryHandOver = true;
      break;
    case phCommandDone:
      AiCommand();
      StepPhase();
      PostPhase();
      break;
    case phEnterFaction:
      ScriptVars[svCue] = cueFaction;
      StoryHandOver = true;
      break;
    case phFaction:
      EnablePhaseButtons(false);
      if (ButaiListUpButton) ButaiListUpButton->SetEnabled(false);
      if (ButaiListDownButton) ButaiListDownButton->SetEnabled(false);
      PlaceMap();
      PaintPoliticalMap();
      PhaseLog("*** Faction Phase");
      FactionPhase();
      break;
    case phMove:
      PhaseLog("*** Move Phase");
      MovePhase();
      CheckGameEnd();
      ScriptVars[svCue] = cueAfterMove;
      StoryHandOver = true;
      PhaseLog("*** FactionEnd Phase");
      break;
    case phTurnEnd:
      PlaceMap();
      PaintPoliticalMap();
      // The end reason is acted on only here, after the after-move scene and any surrender news.
      // With 0 the next turn begins at phInfo, which raises svTurn.
      if (ScriptVars[svEndReason] == 0) {
        ScriptVars[svCue] = cueTurnEnd;
        Phase = phInfo;
        PostPhase();
      } else {
        MessageList.Clear();
        MessageList.Add(EndReasonLine(ScriptVars[svEndReason]));
        OpenMessageBox(subGameOver, false);
      }
      break;
    default:
      break;
  }
  // Handled after the switch so that the phase's own work and its cue are complete before the
  // story resumes. The flag is cleared first so that one request gives one hand-over.
  if (StoryHandOver) {
    StoryHandOver = false;
    HandOverToStory();
  }
}

void TSLGMode::HandOverToStory() {
  UiState = usChildOpen;
  if (!StoryAlive()) {
    // No story mode (it could not be made): the scene of the cue is skipped as if it returned.
    StoryMode = nullptr;
    DebugLog("No story mode: cue " + IntToStr(ScriptVars[svCue]) + " skipped");
    Result = dkStory;
    return;
  }
  if (Compositor) {
    Compositor->Dirty = 1;
    DrawTo(Compositor->BackBuffer);
  }
  // The story mode starts its scene from this picture (its resume copies the back buffer).
  StoryMode->Resume();
}

void TSLGMode::PhaseButtonClick() {
  // Only the player's phases wait for the button (a press in the frame before the first phase
  // would resume the opening's story once more).
  if (!PlayerPhase(Phase)) return;
  ScreenPlaySE(ClickSound);
  // Disabled until the story returns, so a second press cannot hand over twice. A stay or hold
  // enables them again.
  EnablePhaseButtons(false);
  ClearCardSelection();
  if (Form && Form->TooltipSprite) Form->TooltipSprite->SetVisible(false);
  ScriptVars[svHold] = 0;
  HandOverToStory();
}

void TSLGMode::MenuButtonClick() {
  ScreenPlaySE(ClickSound);
  TMode* menu = SlgChildren.CreateGameMenu ? SlgChildren.CreateGameMenu(*this) : nullptr;
  if (!menu) {
    DebugLog("No game menu");
    return;
  }
  // Saved before OpenChild overwrites UiState; DispatchResult puts it back when the menu answers.
  SavedUiState = UiState;
  OpenChild(menu);
}

void TSLGMode::ShowInfoDialog() {
  MessageList.Add("");
  TMode* box = SlgChildren.CreateInfoBox ? SlgChildren.CreateInfoBox(*this) : nullptr;
  OpenChild(box);
  // Without a report box the report counts as read at once.
  if (!box) {
    MessageList.Clear();
    Result = MakeResult(dkInfo, subInfoReport, 0);
  }
}

// MessageList must be filled beforehand. Without a box the lines go to the log and the result gets
// choice 0, so DispatchResult follows the same path as for a closed box.
void TSLGMode::OpenMessageBox(int32_t sub, bool multiPage) {
  TMode* box = SlgChildren.CreateMessageBox ? SlgChildren.CreateMessageBox(*this, sub, multiPage) : nullptr;
  OpenChild(box);
  if (!box) {
    for (const auto& line : MessageList.Items) DebugLog("Message: " + line);
    MessageList.Clear();
    Result = MakeResult(dkConfirm, sub, 0);
  }
}

// lines must not be MessageList itself, because that is cleared before the copy. Emptying the
// source keeps the same news from being shown again.
void TSLGMode::ShowLinesPaged(TStringList& lines, int32_t sub) {
  MessageList.Clear();
  for (const auto& line : lines.Items) MessageList.Add(line);
  lines.Clear();
  OpenMessageBox(sub, true);
}

void TSLGMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  // The key does not go through the button, so its Enabled flag is tested here; without that, E
  // could hand over again while a scene started from this phase is still running.
  if (Key == 'E' && PlayerPhase(Phase) && PhaseButton && PhaseButton->Enabled) PhaseButtonClick();
  ShortcutKey(Key);
}
