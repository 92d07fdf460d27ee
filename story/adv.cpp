/*
 * Runs a story scene as a state machine that Update steps through once per call. State 0 builds
 * the sprites, 1 starts the script, 2 runs it frame by frame, 7 pauses it behind a hidden message
 * window, 10 and 11 hand control back and restart after a resume, -1 waits for a screen opened on
 * top, and 99 closes. The constructor registers the commands, then loads and prepares the texts,
 * so a scene is ready before its first update. Input handlers draw nothing themselves: they change
 * State, ClickCount and SkipHeld, which the running command reads in a later frame. Script
 * position, added files and dialogue table name live in the global ScriptStateBlock, from which
 * RestoreFromSave rebuilds the script.
 */
#include "story/adv.h"

#include <algorithm>
#include <exception>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/markup.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "story/adv_commands.h"
#include "story/host_commands.h"
#include "story/serif.h"

std::function<void(TAdvMode&)> OpenAdvConfigScreen;
std::function<bool()> VoiceStreamPlaying;

namespace {

// The comparison is exact, case included. Any name but these two counts as an event script, which
// keeps the scene state and starts from a label.
int32_t KindOf(const std::string& fileName) {
  if (fileName == "mainscr.txt") return skMain;
  if (fileName == "opening.txt") return skOpening;
  return skEvent;
}

void StopVoiceAndEffects() {
  if (!MainForm) return;
  MainForm->PlayVoice("", false);
  MainForm->PlaySE(0);
}

void TrimLeftLines(TStringList& lines) {
  for (std::string& s : lines.Items) {
    // The cast matters for double-byte text: where char is signed, bytes from 0x80 up are
    // negative, would compare as below a space, and would be stripped as blanks.
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    s.erase(0, i);
  }
}

// The script texts' prepare errors are reported and the script runs with its complete table.
void PrepareReported(TXcript& script, TStringList& lines) {
  try {
    script.Prepare(lines);
  } catch (const std::exception& e) {
    DebugLog(e.what());
  }
}

}  // namespace

// The order matters: the script needs its variables, lines, state block and commands before the
// prepare pass, and the label jump needs the prepared lines.
TAdvMode::TAdvMode(TMode* owner) : TMode(owner) {
  State = 0;
  Name = "AdvMode";
  Script = std::make_unique<TKivoXcript>();
  Script->Vars = ScriptVars;
  Script->OnEnd = [this](TXcript&) { ScriptEnded(); };
  ScriptFile = ScriptFileName;
  Script->FileName = ScriptFile;
  if (!ScriptLines.LoadByName(ScriptFile)) {
    DebugLog("Script not found: " + ScriptFile);
    scriptMissing_ = true;
  }
  WorkBitmap = NewPicture();
  TransBitmap = NewPicture();
  PendingMessages.Clear();
  // The strategy mode is recognised by its name alone; for any other owner SlgMode stays null.
  if (owner && owner->Name == "SlgMode") SlgMode = owner;
  Script->ScriptKind = KindOf(ScriptFile);
  Script->Lines = &ScriptLines;
  Script->PC = &ScriptStateBlock;
  if (Compositor) Compositor->AlwaysRedraw = 0;
  MarkupFlag = false;
  Script->OnAddFile = [this](const std::string& name) { return AdmitAddedFile(name); };
  OnResume = [this](TMode*) { Resumed(); };

  RegisterMessageCommands(*this);
  RegisterPictureCommands(*this);
  RegisterSystemCommands(*this);
  RegisterWorldCommands(*this);
  // Last: the words of the one list that no module has a handler for yet.
  RegisterUnbuiltCommands(*this);

  // Each branch trims, loads the dialogue table and prepares exactly once; RestoreFromSave does
  // these steps itself, because the saved added files must join the lines first.
  if (LoadedSaveSlot != 0) {
    RestoreFromSave();
  } else {
    TrimLeftLines(ScriptLines);
    LoadSerif(SerifFileName);
    PrepareReported(*Script, ScriptLines);
  }
  if (Script->ScriptKind == skEvent) {
    // An event script starts at its label (read-skip included); one without it starts at its first
    // line.
    if (!Script->GotoLabel(StartLabel)) {
      DebugLog("Start label not found: " + StartLabel);
      Script->ProgramCounter() = 0;
    }
  }
  if (MainFormHooks.SetPanelFont) MainFormHooks.SetPanelFont("ＭＳ ゴシック");
}

TAdvMode::~TAdvMode() {
  // Done first, so that linked pointers no longer lead here when the owner handles the result.
  ForgetLinks();
  // A mode freed by its owner gives the result here; one that closed itself gave it at Release.
  if (OwnerMode) ReturnResult(TModeResult{this, OwnerMode, dkStory});
  SetDirty();
}

// Clears a pointer only while it still points to this mode, so one that has since been set to
// another mode is left alone. The addresses in links_ are dereferenced here, so every linked
// pointer must itself still exist at this time.
void TAdvMode::ForgetLinks() {
  for (TAdvMode** p : links_) {
    if (*p == this) *p = nullptr;
  }
  links_.clear();
}

// Null and already known addresses are ignored, so linking the same pointer twice is harmless.
void TAdvMode::LinkPointer(TAdvMode** p) {
  if (p && std::find(links_.begin(), links_.end(), p) == links_.end()) links_.push_back(p);
}

TXcriptOperation& TAdvMode::RegisterCommand(std::string_view Name, TXcriptOperation::Handler Handler) {
  return Script->RegisterCommand(Name, std::move(Handler));
}

void TAdvMode::SetDirty() {
  if (Compositor) Compositor->Dirty = 1;
}

// The cast is unchecked: pass only the button slots 20 to 23. The result is null until
// CreateSprites has filled the slot.
TButtonSprite* TAdvMode::Button(int slot) const { return static_cast<TButtonSprite*>(SceneSprites[slot]); }

void TAdvMode::LoadSerif(const std::string& name) {
  if (!SerifLines.LoadByName(name)) {
    DebugLog("Dialogue table not found: " + name);
    SerifLines.Clear();
  }
  // Runs after a failed load too: the message command checks its row against SerifNumbers and then
  // indexes SerifLines, so the two must be refreshed together.
  FillSerifNumbers(SerifLines, SerifNumbers);
}

void TAdvMode::RestoreFromSave() {
  ScriptLines.Clear();
  if (!ScriptLines.LoadByName(ScriptFile)) {
    DebugLog("Script not found: " + ScriptFile);
    scriptMissing_ = true;
  }
  // AdmitAddedFile fills the first empty slot, so going through the slots in order appends the
  // files in the order they were added. A file that cannot be loaded is logged and skipped.
  for (const auto& added : ScriptStateBlock.AddedFiles) {
    if (added.Empty()) continue;
    TStgStringList more;
    if (!more.LoadByName(added.View())) {
      DebugLog("Script not found: " + added.Str());
      continue;
    }
    for (std::string& s : more.Items) ScriptLines.Add(std::move(s));
    DebugLog(added.Str() + " is Loaded !");
  }
  TrimLeftLines(ScriptLines);
  LoadSerif(ScriptStateBlock.SerifFile.Empty() ? SerifFileName : ScriptStateBlock.SerifFile.Str());
  PrepareReported(*Script, ScriptLines);
  // Comes last because the saved IF state belongs to the lines of the prepared table.
  Script->RestoreIfState(IfOwnerSave, CondResultSave);
}

void TAdvMode::SaveScriptState() const { Script->SaveIfState(IfOwnerSave, CondResultSave); }

// Runs from state 0 and leaves State at 1, so the script starts on the next update, when all slots
// are filled.
void TAdvMode::CreateSprites() {
  ResetSceneState();
  auto bgClick = [this](TModeSprite*) { BgClick(); };
  auto bgRightClick = [this](TModeSprite*) { BgRightClick(); };

  int prevIndex = AddImage("pic00999.jpg");
  // Copies the screen as it stands, so the scene has the owner's last picture to start from.
  if (TABitmap* pic = Images->GetItem(prevIndex); pic && Compositor) pic->Assign(Compositor->BackBuffer);
  PrevScreen = AddSprite(new TModeSprite, prevIndex, 0, 0, -1, 255, false, true);
  PrevScreen->OnClick = bgClick;
  PrevScreen->OnRightClick = bgRightClick;
  PrevScreen->PassClick = 1;

  int bgIndex = AddImage("pic00999.jpg");
  TModeSprite* bg = AddSprite(new TModeSprite, bgIndex, 0, 0, 0, 255, true, false);
  bg->OnClick = bgClick;
  bg->OnRightClick = bgRightClick;
  bg->PassClick = 1;
  bg->ImageSlot = AddImage("pic00999.jpg");  // the incoming picture of the background's transitions
  SceneSprites[AdvSlotBg] = bg;

  const int stdX[3] = {0, -200, 200};
  // Slot, x and depth follow from i: i = 0 gives slot 1 at x 0 and depth 1, i = 2 gives slot 3 at
  // x 200 and depth 3.
  for (int i = 0; i < 3; ++i) {
    TModeSprite* s = AddSprite(new TModeSprite, AddImage("Std00000.jpg"), stdX[i], 0, 1 + i, 255, true, true);
    s->PassClick = 1;
    s->HitTestable = 0;
    SceneSprites[AdvSlotStd1 + i] = s;
  }

  TModeSprite* frame = AddSprite(new TModeSprite, AddImage("MWFrm.jpg"), AdvFrameX, AdvFrameY, 7, 255, false, false);
  frame->PassClick = 1;
  frame->HitTestable = 0;
  SceneSprites[AdvSlotFrame] = frame;

  struct ButtonDef {
    int slot;
    const char* picture;
    int dx, dy;
    void (TAdvMode::*handler)();
    bool hover;
  };
  const ButtonDef buttons[] = {
      {AdvSlotHide, "msg_Btn_x.jpg", 728, 7, &TAdvMode::HideClick, false},
      {AdvSlotSkip, "msg_Btn_f.jpg", 713, 42, &TAdvMode::SkipClick, false},
      {AdvSlotBack, "msg_Btn_b.jpg", 679, 7, &TAdvMode::BackClick, true},
      {AdvSlotConfig, "msg_Btn_c.jpg", 679, 57, &TAdvMode::ConfigClick, false},
  };
  for (const ButtonDef& d : buttons) {
    // The four button pictures take consecutive indexes from first on. Positions are offsets from
    // the frame: the hide button lands at x 0 + 728 = 728 and y 472 + 7 = 479.
    int first = AddImage(d.picture, 4, 1);
    auto* b = new TButtonSprite;
    AddSprite(b, first, frame->X + d.dx, frame->Y + d.dy, 8, 255, false, false);
    b->NormalImage = Images->GetItem(first);
    b->HoverImage = Images->GetItem(first + 1);
    b->AltImage = Images->GetItem(first + 2);
    b->DisabledImage = Images->GetItem(first + 3);
    b->HoverEffect = d.hover ? 1 : 0;
    // Copied because the lambda outlives the buttons array; capturing d by reference would leave
    // it dangling after this method.
    auto handler = d.handler;
    b->OnClick = [this, handler](TModeSprite*) { (this->*handler)(); };
    SceneSprites[d.slot] = b;
  }
  if (Script->ScriptKind != skMain) {
    Button(AdvSlotBack)->SetEnabled(false);
    Button(AdvSlotConfig)->SetEnabled(false);
  }
  State = 1;
}

// Leaves a loaded game and an event script untouched: the first must keep its saved position and
// pictures, the second the position its start label gave it.
void TAdvMode::ResetSceneState() {
  if (LoadedSaveSlot != 0 || Script->ScriptKind == skEvent) return;
  ScriptStateBlock.PC = 0;
  ScriptStateBlock.SerifIndex = 0;
  SceneState.Bg = 0;
  SceneState.Std[0] = StdNone;
  SceneState.Std[1] = StdNone;
  SceneState.Bgm = 0;
}

void TAdvMode::ScriptMissing() {
  // Never run an empty script over and over: the main script hands control back at once (the
  // strategy game goes on), the opening and event scripts close.
  if (Script->ScriptKind == skMain) {
    HandBack();
  } else {
    CloseStory();
  }
}

void TAdvMode::StartScript() {
  // Set before the checks below, because ScriptMissing replaces it with 10 or 99; setting it
  // afterwards would undo that and run an empty script.
  State = 2;
  // A fresh main or opening script is read again and forgets its added files. Event scripts and
  // loaded games keep the lines the constructor prepared, and with them its scriptMissing_ result.
  if (LoadedSaveSlot == 0 && Script->ScriptKind != skEvent) {
    bool found = true;
    try {
      // If this throws, found stays true: the error is logged and the script still runs, provided
      // it has lines.
      found = Script->LoadScript(ScriptFile);
    } catch (const std::exception& e) {
      DebugLog(e.what());
    }
    for (auto& added : ScriptStateBlock.AddedFiles) added.Clear();
    scriptMissing_ = !found;
  }
  if (scriptMissing_ || Script->LineCount() == 0) {
    if (!scriptMissing_) DebugLog("Script has no lines: " + ScriptFile);
    ScriptMissing();
  }
}

void TAdvMode::ScriptEnded() {
  ScriptStateBlock.PC = 0;
  State = 1;
}

// Returns true only when the name took a free slot. A name already held, a name over 16 bytes and
// a full table all give false.
bool TAdvMode::AdmitAddedFile(const std::string& FileName) {
  // A name the slot cannot hold whole could never be found again by a restored game.
  if (FileName.size() > 16) {
    DebugLog("ADD refused (name over 16 bytes): " + FileName);
    return false;
  }
  for (const auto& slot : ScriptStateBlock.AddedFiles) {
    if (slot == FileName) return false;
  }
  for (auto& slot : ScriptStateBlock.AddedFiles) {
    if (slot.Empty()) {
      slot.Set(FileName);
      return true;
    }
  }
  return false;
}

void TAdvMode::Resumed() {
  // 11 is the state a hand-back leaves behind; a resume in any other state must not disturb a
  // scene in progress.
  if (State != 11) return;
  TModeSprite* bg = SceneSprites[AdvSlotBg];
  if (bg) {
    bg->SetVisible(false);
    if (bg->Image && Compositor) bg->Image->Assign(Compositor->BackBuffer);
  }
  if (PrevScreen && PrevScreen->Image && Compositor) PrevScreen->Image->Assign(Compositor->BackBuffer);
  // Puts the buttons back to their normal look, since a hover or fade from before the hand-back
  // would otherwise still show.
  for (int slot = AdvSlotSkip; slot <= AdvSlotConfig; ++slot) {
    TButtonSprite* b = Button(slot);
    if (!b) continue;
    if (b->NormalImage) b->SetImage(b->NormalImage);
    b->Hovered = 0;
    b->Alpha = 255;
  }
  if (FrameSprite()) FrameSprite()->Alpha = 255;
  SkipHeld = false;
  SetDirty();
  DebugLog("gmADVRestart");
}

void TAdvMode::ShowWindow(bool Show) {
  SetDirty();
  // Covers the frame and its buttons as one run, slots 19 to 23, so these slot numbers must stay
  // adjacent. Showing also resets alpha to 255, which undoes an earlier fade.
  for (int slot = AdvSlotFrame; slot <= AdvSlotConfig; ++slot) {
    TModeSprite* s = SceneSprites[slot];
    if (!s) continue;
    s->SetVisible(Show);
    if (Show) s->Alpha = 255;
  }
}

void TAdvMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 0:
      CreateSprites();
      break;
    case 1:
      StartScript();
      break;
    case 2:
      Script->RunFrame();
      break;
    case 7:
      break;
    case 10: {
      DebugLog("ADV Stay");
      StopVoiceAndEffects();
      if (OwnerMode) ReturnResult(TModeResult{this, OwnerMode, dkStory});
      Suspend();
      ShowWindow(false);
      if (SceneSprites[AdvSlotBg]) SceneSprites[AdvSlotBg]->SetVisible(false);
      if (SceneSprites[AdvSlotStd1]) SceneSprites[AdvSlotStd1]->SetVisible(false);
      // Makes the next update restart the script; left at 10, the mode would hand back again as
      // soon as it resumed.
      State = 11;
      break;
    }
    case 11:
      ResetSceneState();
      State = 1;
      break;
    case 99:
      SaveConfig();
      StopVoiceAndEffects();
      // Release forgets the owner, so the owner gets its result (and loses its pointer) now; the
      // mode itself is freed after this frame.
      ForgetLinks();
      if (OwnerMode) ReturnResult(TModeResult{this, OwnerMode, dkStory});
      Release();
      break;
    // Waits for the screen on top to give its result. With 1 the waiting command is moved to its
    // final state 999; with 21 the settings screen has closed and the command goes on where it
    // stood. Other values keep the mode waiting.
    case -1:
      if (Result == 1) {
        if (Script->CurrentOp) Script->CurrentOp->State = 999;
        State = 2;
      } else if (Result == 21) {
        State = 2;
        if (MainForm) MainForm->PlayBGM(MainForm->CurrentBGM);
      }
      break;
    default:
      break;
  }
}

void TAdvMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  // Needs Ctrl as the sole modifier: Ctrl together with Shift does not start skipping.
  if (platform::KeyboardShift(Shift) == platform::ssCtrl) SkipHeld = true;
  if (Key == platform::VK_ESCAPE) {
    TModeSprite* frame = FrameSprite();
    // Esc acts only while the message window is visible and a command is running.
    if (frame && frame->Visible && Script->CurrentOp && Script->CurrentOp->Running()) Script->CurrentOp->Abort();
  } else if (Key == platform::VK_SPACE) {
    Click(SceneSprites[AdvSlotBg]);
  }
}

void TAdvMode::KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyUp(Sender, Key, Shift);
  if (Key == platform::VK_CONTROL) SkipHeld = false;
}

// With the window hidden, a click just brings it back and is not counted, so it cannot also turn
// the page. In state 2 it ends skipping and counts towards the running command.
void TAdvMode::Click(TModeSprite* Sprite) {
  TMode::Click(Sprite);
  if (State == 7) {
    ShowWindow(true);
    State = 2;
  } else if (State == 2 && Sprite && Sprite->PassClick) {
    SkipHeld = false;
    ++ClickCount;
  }
}

void TAdvMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  if (State == 7) {
    ShowWindow(true);
    State = 2;
  }
}

void TAdvMode::BgClick() {
  if (State == 2) {
    SkipHeld = false;
    ++ClickCount;
  } else if (State == 7) {
    ShowWindow(true);
    State = 2;
  }
}

void TAdvMode::BgRightClick() {
  if (State == 2) {
    if (BacklogShown) {
      Backlog.Leave();
      BacklogShown = false;
      // For DISPLAYMSGG, 999 is the end of the page, so leaving the backlog goes on to the next
      // page or finishes the message.
      if (Script->CurrentOp) Script->CurrentOp->State = 999;
    }
    return;
  }
  // Besides the running state only the hidden window (7) lasts; the other states pass within a
  // frame (start, reload, hand-back, close), and acting there would skip their work.
  if (State != 7) return;
  ShowWindow(true);
  State = 2;
  // Replaces the 2 set just above, so in the opening a right click on the hidden window closes the
  // story.
  if (ScriptFile == "opening.txt") State = 99;
}

void TAdvMode::HideClick() {
  SetDirty();
  if (State == 2) {
    ShowWindow(false);
    // State 7 does not run the script, so the message stays exactly where it was until a click
    // shows the window again.
    State = 7;
  }
}

// Acts like a held Ctrl key, but lasts after the button is let go: a later click on the scene or a
// Ctrl release ends it.
void TAdvMode::SkipClick() {
  SetDirty();
  SkipHeld = true;
}

void TAdvMode::ConfigClick() {
  if (!OpenAdvConfigScreen) {
    DebugLog("Settings screen not available");
    return;
  }
  // Stops the script while the settings are open; result 21 sets State back to 2 in Update.
  State = -1;
  OpenAdvConfigScreen(*this);
}
