// The message commands of the story mode: DISPLAYMSGG (a message of the dialogue table, page by
// page, with its picture change, voice, typing, click waits, backlog and thumbnail), DISPLAYMSG (a
// literal line), ERASEMSG, SETMESFRMXY and LOADSERIF; and the message window's back button.
#include <memory>
#include <string>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/markup.h"
#include "frame/sprite.h"
#include "frame/sysutils.h"
#include "platform/sjis.h"
#include "sound/ogg_data.h"
#include "sound/ogg_player.h"
#include "story/adv.h"
#include "story/adv_commands.h"
#include "story/screenshot.h"
#include "story/serif.h"

bool DebugSkipMessages = false;

namespace {

// DISPLAYMSGG's states besides typing (1..TypeStateLast).
enum : int32_t {
  msgNewPage = 0,
  msgTypeFirst = 1,
  msgTypeLast = 995,
  msgIdle = 996,
  msgBacklogEntry = 997,
  msgWait = 998,
  // BgRightClick and Update write 999 into the current command as a bare number, so this value
  // must stay the same as theirs.
  msgEndOfPage = 999,
  msgFadeOut = 1000,
  msgFadeOutWait = 1001,
  msgFadeIn = 1002,
  msgFadeInWait = 1003,
  msgSwap = 1006,
};

constexpr TColor White = 0xFFFFFF;
// The limit is applied after the indent is added, so the indent uses up part of it.
constexpr int DisplayMsgMaxBytes = 74;
// Five full-width spaces before a literal line.
const char* const DisplayMsgIndent = "　　　　　";

// Pads the number to five digits: 12 gives STD00012.jpg.
std::string StdPictureName(int32_t number) { return Format("STD%0.5d.jpg", {static_cast<int64_t>(number)}); }

// The voice slot plays (reports "playing once"). A missing player, as with no sound device, counts
// as not playing, so the page never waits for a voice that cannot end.
bool VoicePlaying() {
  if (VoiceStreamPlaying) return VoiceStreamPlaying();
  if (!MainForm || !MainForm->Player) return false;
  const auto& voice = MainForm->Player->Streams[2];
  return voice && voice->ReportedPlayState() == 2;
}

// Adds leaving the backlog to the normal abort. The reference to the mode stays valid because the
// mode owns the script with which this operation is registered.
class TMessageOperation : public TXcriptOperation {
 public:
  TMessageOperation(TAdvMode& adv, Handler handler) : TXcriptOperation(std::move(handler)), adv_(adv) {}
  void Abort() override {
    TXcriptOperation::Abort();
    adv_.AbortMessage();
  }

 private:
  TAdvMode& adv_;
};

}  // namespace

void RegisterMessageCommands(TAdvMode& adv) {
  // DISPLAYMSGG goes in as an operation object because it overrides Abort; the other words need no
  // more than a handler.
  adv.Script->RegisterOperation(
      "DISPLAYMSGG", std::make_unique<TMessageOperation>(adv, [&adv](TXcriptOperation& op, const TXcriptLine& line) {
        adv.CmdDISPLAYMSGG(op, line);
      }));
  adv.RegisterCommand("DISPLAYMSG", [&adv](TXcriptOperation& op, const TXcriptLine& line) { adv.CmdDISPLAYMSG(op, line); });
  adv.RegisterCommand("ERASEMSG", [&adv](TXcriptOperation& op, const TXcriptLine& line) { adv.CmdERASEMSG(op, line); });
  adv.RegisterCommand("SETMESFRMXY", [&adv](TXcriptOperation& op, const TXcriptLine& line) { adv.CmdSETMESFRMXY(op, line); });
  adv.RegisterCommand("LOADSERIF", [&adv](TXcriptOperation& op, const TXcriptLine& line) { adv.CmdLOADSERIF(op, line); });
}

void TAdvMode::AbortMessage() {
  Backlog.Leave();
  // An aborted message no longer reaches msgWait, where the flag is otherwise cleared, so it is
  // cleared here.
  BacklogShown = false;
}

void TAdvMode::LoadSlotPicture(int slot, const std::string& name, int alpha, bool colourKey) {
  TModeSprite* s = SceneSprites[slot];
  if (!s) return;
  // The three -1 values stand in the places of x, y and Z and leave them as they are.
  LoadSpriteImage(s, name, -1, -1, -1, alpha, colourKey, true);
}

// Text is drawn straight into the frame's picture, so loading the picture afresh is what wipes the
// previous page.
void TAdvMode::ReloadFrame(bool colourKey) {
  TModeSprite* frame = FrameSprite();
  if (!frame) return;
  LoadSpriteImage(frame, "MWFRM.jpg", -1, -1, -1, 255, colourKey, true);
}

// Call it after ReloadFrame, since the font is set on the picture the frame holds at this moment.
// MarkupIndex is the offset into the text and MarkupX and MarkupY the pen position inside the
// frame; DrawMarkupStep goes on from these shared values at each step.
void TAdvMode::StartPen() {
  TModeSprite* frame = FrameSprite();
  if (frame) frame->KeyColour = 0;
  if (frame && frame->Image) {
    frame->Image->Font.Height = AdvFontHeight;
    frame->Image->Font.Name = MessageFontName.Str();
  }
  MarkupIndex = 0;
  MarkupX = AdvPenX;
  MarkupY = AdvPenY;
}

void TAdvMode::FinishTyping(const std::string& row) {
  for (int slot = AdvSlotStd1; slot <= AdvSlotStd3; ++slot) {
    TModeSprite* s = SceneSprites[slot];
    // A standing picture that is hidden or fully faded is recorded as none, so the next change for
    // that slot fades in instead of being compared with a picture nobody sees.
    if (s && (!s->Visible || s->Alpha == 0)) SceneState.Std[slot - AdvSlotStd1] = StdNone;
  }
  // The raw row is stored, not just its text, because msgBacklogEntry splits it again.
  Backlog.Add(row);
}

// Called once per frame until Finish. The row is looked up again each time; progress is kept in
// op.State for the step, op.SubIndex for the page and MarkupIndex for the text.
void TAdvMode::CmdDISPLAYMSGG(TXcriptOperation& op, const TXcriptLine& line) {
  if (DebugSkipMessages || ReadSkip) {
    op.Finish();
    return;
  }
  int32_t number = StrToInt(line.Field(1));
  int first = FindSerifRow(SerifNumbers, number);
  // Pages of one message are consecutive rows with the same number: if its first row is 40,
  // SubIndex 2 shows row 42.
  int rowIndex = first < 0 ? -1 : first + op.SubIndex;
  if (rowIndex < 0 || rowIndex >= static_cast<int>(SerifNumbers.size())) {
    // The search passed the table's end: there is nothing to show.
    if (op.SubIndex == 0) DebugLog(Format("Message %d not in the dialogue table", {static_cast<int64_t>(number)}));
    op.Finish();
    return;
  }
  ScriptStateBlock.SerifIndex = rowIndex;
  const std::string& rawRow = SerifLines[rowIndex];
  TSerifRow row = SplitSerifRow(rawRow);
  TPictureChange change = ParsePictureChange(row.Change);
  TModeSprite* frame = FrameSprite();
  TModeSprite* stdSprite = change.Present ? SceneSprites[change.Slot] : nullptr;

  switch (op.State) {
    case msgNewPage: {
      ShowWindow(true);
      if (!MarkupFlag) ReloadFrame(false);
      if (frame && frame->Image) frame->Image->Font.Color = White;
      if (change.Present) {
        // Change slots count from 1 and Std from 0, so slot 1 uses Std[0].
        int32_t& current = SceneState.Std[change.Slot - 1];
        int32_t old = current;
        if (old == StdNone) {
          op.State = msgFadeIn;
        } else if (old != change.Picture && old / 1000 == change.Picture / 1000) {
          op.State = msgSwap;
        } else if (old != change.Picture) {
          op.State = msgFadeOut;
        } else {
          op.State = msgTypeFirst;
        }
        current = change.Picture;
      } else {
        op.State = msgTypeFirst;
      }
      StartPen();
      // Clicks made before this page must not complete its typing at once.
      ClickCount = 0;
      TypeSteps = 0;
      break;
    }
    case msgFadeOut:
      SetDirty();
      if (stdSprite) stdSprite->FadeAlpha(255, 0, 100);
      op.State = msgFadeOutWait;
      break;
    case msgFadeOutWait:
      if (!stdSprite || !stdSprite->Fading) op.State = msgFadeIn;
      break;
    case msgFadeIn:
      if (stdSprite) {
        // Loaded at alpha 0 so that the new picture is not seen at full strength before its fade
        // starts.
        LoadSlotPicture(change.Slot, StdPictureName(change.Picture), 0, true);
        stdSprite->FadeAlpha(0, 255, 100);
      }
      op.State = msgFadeInWait;
      break;
    case msgFadeInWait:
      if (!stdSprite || !stdSprite->Fading) op.State = msgTypeFirst;
      break;
    case msgSwap:
      if (stdSprite) LoadSlotPicture(change.Slot, StdPictureName(change.Picture), 255, true);
      op.State = msgTypeFirst;
      break;
    case msgIdle:
      break;
    case msgBacklogEntry: {
      BacklogShown = true;
      TSerifRow entry = SplitSerifRow(Backlog.Entry());
      ShowWindow(true);
      ReloadFrame(false);
      StartPen();
      if (frame && frame->Image) {
        int guard = 0;
        // Draws the whole entry in one frame. The guard allows one step more than the text has
        // bytes, so a step that consumes nothing cannot hang the loop.
        while (MarkupIndex < static_cast<int>(entry.Text.size()) && guard++ <= static_cast<int>(entry.Text.size())) {
          DrawMarkupStep(*frame->Image, entry.Text);
        }
      }
      // Starts at 1 because msgWait moves on above 1, so a single click is enough.
      ClickCount = 1;
      BackRequested = false;
      op.State = msgWait;
      break;
    }
    case msgWait: {
      // Skipping waits for a playing voice when this setting is on; a click does not wait.
      bool voiceBusy = GameSettings[5] != 0 && VoicePlaying();
      if (ClickCount > 1 || (SkipHeld && !voiceBusy)) {
        // Outside the backlog the position is held at Count and the page ends. Inside it, with
        // Count 5, going on from position 3 shows entry 4, and the next step reaches 5 and leaves
        // the backlog.
        Backlog.Pos += 1;
        if (!BacklogShown) {
          if (Backlog.Pos > Backlog.Count) Backlog.Pos = Backlog.Count;
          op.State = msgEndOfPage;
        } else if (Backlog.Pos >= Backlog.Count) {
          Backlog.Pos = Backlog.Count;
          // With MarkupFlag set, msgNewPage does not reload the frame, so the backlog text has to
          // be wiped here.
          if (MarkupFlag) ReloadFrame(false);
          BacklogShown = false;
          op.State = msgEndOfPage;
        } else {
          op.State = msgBacklogEntry;
        }
      }
      // Checked last, so a request to go back wins over a click or skip in the same frame.
      if (BackRequested) op.State = msgBacklogEntry;
      break;
    }
    case msgEndOfPage: {
      std::string shot;
      if (SerifScreenshotName(row.Option, shot) && Compositor) SaveSerifThumbnail(Compositor->BackBuffer, shot);
      // If the next row has the same number, it becomes the next page of this command; otherwise
      // the message is done.
      if (SerifNextRowSameMessage(SerifNumbers, rowIndex)) {
        op.SubIndex += 1;
        op.State = msgNewPage;
      } else {
        op.Finish();
      }
      break;
    }
    default: {
      if (op.State < msgTypeFirst || op.State > msgTypeLast) {
        // A state no step of the command sets: end the command rather than wait forever.
        op.Finish();
        break;
      }
      if (op.State == msgTypeFirst && !row.Voice.empty() && MainForm) MainForm->PlayVoice(row.Voice, false);
      TypeCounter += 1;
      SetDirty();
      // Setting 0 gives a limit of 5, so a step is drawn on every sixth update; setting 1 gives 0
      // and draws on each update. Setting 2 gives -5 and also completes the page at once through
      // whole.
      if (TypeCounter <= 5 - 5 * GameSettings[4]) break;
      TypeCounter = 0;
      const std::string& text = row.Text;
      bool whole = GameSettings[6] == 0 || SkipHeld || GameSettings[4] == 2 || ClickCount >= 1;
      // Runs to the end of the page when whole is set, otherwise leaves after one markup step.
      for (;;) {
        int before = MarkupIndex;
        if (MarkupIndex >= static_cast<int>(text.size()) || !frame || !frame->Image) {
          FinishTyping(rawRow);
          // Resets the count, so the click that completed the page does not also turn it.
          ClickCount = 1;
          op.State = msgWait;
          break;
        }
        DrawMarkupStep(*frame->Image, text);
        ++TypeSteps;
        // A page longer than the typing states still types on; the state stays at the last one.
        if (op.State < msgTypeLast) op.State += 1;
        if (MarkupIndex == before) {
          // A step that consumed nothing would repeat for ever: the page is complete as it stands.
          FinishTyping(rawRow);
          ClickCount = 1;
          op.State = msgWait;
          break;
        }
        if (!whole) break;
      }
      break;
    }
  }
}

// Uses the same pen and markup steps without voice, backlog or typing delay: state 0 sets up, 1 to
// 995 type, 998 waits for a click and 999 finishes. The text is rebuilt on each call and must come
// out the same, since MarkupIndex points into it.
void TAdvMode::CmdDISPLAYMSG(TXcriptOperation& op, const TXcriptLine& line) {
  std::string text = std::string(DisplayMsgIndent) + std::string(line.Field(1));
  // The length comes from CutLength because cutting at a fixed byte could split a two-byte
  // character.
  text.resize(sjis::CutLength(text, DisplayMsgMaxBytes));
  TModeSprite* frame = FrameSprite();
  switch (op.State) {
    case 0:
      ShowWindow(true);
      ReloadFrame(true);
      // The frame's font colour is set for every message: a first message of a game would otherwise
      // be drawn in the canvas default, black, which the keyed frame shows as nothing.
      if (frame && frame->Image) frame->Image->Font.Color = White;
      StartPen();
      ClickCount = 0;
      op.State = 1;
      break;
    case 998:
      // Typing ends with the count at 1, so one more click goes on. Skipping completes the typing
      // but does not pass this wait.
      if (ClickCount >= 2) op.State = 999;
      break;
    case 999:
      op.Finish();
      break;
    default: {
      SetDirty();
      bool whole = SkipHeld || SkipEffects || ClickCount >= 1;
      for (;;) {
        int before = MarkupIndex;
        if (MarkupIndex >= static_cast<int>(text.size()) || !frame || !frame->Image) {
          ClickCount = 1;
          op.State = 998;
          break;
        }
        DrawMarkupStep(*frame->Image, text);
        if (op.State < 995) op.State += 1;
        if (MarkupIndex == before) {
          ClickCount = 1;
          op.State = 998;
          break;
        }
        if (!whole) break;
      }
      break;
    }
  }
}

void TAdvMode::CmdERASEMSG(TXcriptOperation& op, const TXcriptLine&) {
  // Hides the frame and buttons; the standing pictures and background stay.
  ShowWindow(false);
  op.Finish();
}

void TAdvMode::CmdSETMESFRMXY(TXcriptOperation& op, const TXcriptLine& line) {
  int32_t x = StrToInt(line.Field(1));
  int32_t y = StrToInt(line.Field(2));
  if (TModeSprite* frame = FrameSprite()) {
    // Message text moves along, because the pen position is relative to the frame's picture.
    frame->SetX(x);
    frame->SetY(y);
    SetDirty();
  }
  op.Finish();
}

void TAdvMode::CmdLOADSERIF(TXcriptOperation& op, const TXcriptLine& line) {
  std::string name(line.Field(1));
  // The save holds 16 bytes of the name: a longer one could never be loaded again by a restore.
  if (name.size() > ScriptStateBlock.SerifFile.Capacity) {
    DebugLog("LOADSERIF refused (name over 16 bytes): " + name);
    op.Finish();
    return;
  }
  // Recorded before loading, so a restored game asks for the same table. If the file is missing,
  // the table is empty and later messages finish without showing anything.
  ScriptStateBlock.SerifFile.Set(name);
  LoadSerif(name);
  ScriptStateBlock.SerifIndex = 0;
  op.Finish();
}

void TAdvMode::BackClick() {
  SetDirty();
  // Going back is refused while skipping and when there is no earlier entry.
  if (SkipHeld || Backlog.Pos <= 0) return;
  if (MainForm) {
    MainForm->PlayVoice("", false);
    MainForm->PlaySE(901);
  }
  Backlog.Back();
  // Only a request: msgWait acts on it, so a click during typing takes effect once the page is
  // complete. msgBacklogEntry clears it.
  BackRequested = true;
}
