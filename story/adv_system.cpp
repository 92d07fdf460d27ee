// Sound, flow and system commands of the story mode: effects, music and voices, timed waits, the
// hand-back and the ends of a story, the freeze, screenshots, news lines, the gallery's scene mark
// and the persistent script flags.
#include "story/adv_system.h"

#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/main_form.h"
#include "frame/random.h"
#include "frame/sysutils.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "story/adv.h"
#include "story/adv_commands.h"
#include "story/data_name.h"
#include "story/screenshot.h"
#include "story/story_globals.h"

// Carries out the script commands for sound, waiting, leaving the story and persistent flags. Most
// handlers act once and finish in the same run; WAIT comes back until its time is over. Sound goes
// through AdvSoundCalls, whose set entries take the place of the main form's players. Flags and
// gallery marks are kept in global tables, and GALLERYEND also writes its marks to the settings.
// RegisterSystemCommands ties the handlers to their command names and has to run before a script
// uses them.
TAdvSoundCalls AdvSoundCalls;
// May be left empty: ENDING tests it, and the story then closes without telling the strategy game.
std::function<void(TMode&)> SetSlgGameOver;

namespace {

// The replacement call comes first, then the main form; with neither the sound is dropped
// silently. The three players below follow the same order.
void PlaySE(int n, bool loop) {
  if (AdvSoundCalls.PlaySE) {
    AdvSoundCalls.PlaySE(n, loop);
  } else if (MainForm) {
    MainForm->PlaySE(n, loop);
  }
}
void PlayBGM(int n) {
  if (AdvSoundCalls.PlayBGM) {
    AdvSoundCalls.PlayBGM(n);
  } else if (MainForm) {
    MainForm->PlayBGM(n);
  }
}
void PlayBGMEx(int n, bool loop) {
  if (AdvSoundCalls.PlayBGMEx) {
    AdvSoundCalls.PlayBGMEx(n, loop);
  } else if (MainForm) {
    MainForm->PlayBGMEx(n, loop);
  }
}
void PlayVoice(const std::string& name, bool loop) {
  if (AdvSoundCalls.PlayVoice) {
    AdvSoundCalls.PlayVoice(name, loop);
  } else if (MainForm) {
    MainForm->PlayVoice(name, loop);
  }
}
// Without a replacement call or a main form, voices count as switched on.
bool VoiceOff() {
  if (AdvSoundCalls.VoiceOff) return AdvSoundCalls.VoiceOff();
  return MainForm && MainForm->VoiceOff != 0;
}

// A flag number 0..11 of GETSYSFLAG and SETSYSFLAG; none (with a DebugLog line) otherwise.
bool SysFlagIndex(std::string_view field, const char* command, int& index) {
  int32_t n = 0;
  if (!TryStrToInt(field, n) || n < 0 || n >= SysFlagCount) {
    DebugLog(std::string(command) + ": no flag \"" + std::string(field) + "\"");
    return false;
  }
  // Script flag numbers start at 0, but their entries in GameSettings start at SysFlagFirst: flag
  // 3 is entry SysFlagFirst + 3.
  index = SysFlagFirst + n;
  return true;
}

// The element of a "#v" target; none (with a DebugLog line) for anything else.
bool TargetIndex(std::string_view field, const char* command, int& index) {
  int32_t n = 0;
  // "#12" gives 12. The length is tested first, so an empty field is not indexed and a lone "#" is
  // refused.
  if (field.size() < 2 || field[0] != '#' || !TryStrToInt(field.substr(1), n) || !IsScriptVarIndex(n)) {
    DebugLog(std::string(command) + ": no variable \"" + std::string(field) + "\"");
    return false;
  }
  index = n;
  return true;
}

void CmdPLAYSE(TAdvMode&, TXcriptOperation& op, const TXcriptLine& line) {
  int32_t n = 0;
  // A number of -1 or a text that is no number plays nothing and still finishes. The effect loops
  // for "true" in any letter case and otherwise plays once.
  if (!ReadSkip && TryStrToInt(line.Field(1), n) && n != -1) PlaySE(n, UpperCase(line.Field(2)) == "TRUE");
  op.Finish();
}

void CmdPLAYBGM(TAdvMode&, TXcriptOperation& op, const TXcriptLine& line) {
  if (!ReadSkip) {
    // Read before the player is called, so a malformed number fails with the current music
    // untouched. Looping is the default here: the exact text "false" turns it off.
    const int32_t n = StrToInt(line.Field(1));
    PlayBGMEx(n, line.Field(2) != "false");
    SceneState.Bgm = static_cast<int16_t>(n);
  }
  op.Finish();
}

void CmdPLAYVOICE(TAdvMode&, TXcriptOperation& op, const TXcriptLine& line) {
  if (!ReadSkip && !VoiceOff()) PlayVoice(std::string(line.Field(1)), UpperCase(line.Field(2)) == "TRUE");
  op.Finish();
}

// Accepted in scripts but without effect: it finishes at once and ignores its fields.
void CmdCHANGETICKSOUND(TAdvMode&, TXcriptOperation& op, const TXcriptLine&) { op.Finish(); }

// The first run takes the time, later runs compare against it. With 500 the command still waits at
// 500 ms and ends at 501; zero or less still needs a second run.
void CmdWAIT(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  if (ReadSkip) {
    op.Finish();
    return;
  }
  const int64_t ms = StrToInt(line.Field(1));
  if (op.State == 0) {
    adv.TickStamp = platform::TickCount();
    op.State = 1;
  } else if (static_cast<int64_t>(platform::Elapsed(platform::TickCount(), adv.TickStamp)) > ms) {
    op.Finish();
  }
}

void CmdRETURN2TITLE(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  adv.HandBack();
  op.Finish();
}

void CmdEXITADV(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  adv.CloseStory();
  op.Finish();
}

// The strategy game is told of its end before the story closes, and only if this story has an
// owning mode.
void CmdENDING(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  PlayBGM(0);
  if (adv.SlgMode && SetSlgGameOver) SetSlgGameOver(*adv.SlgMode);
  adv.CloseStory();
  op.Finish();
}

void CmdGALLERYEND(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  // An event script ends by closing its story. In any other kind the command marks the event named
  // in field 1 as seen and the story goes on.
  if (adv.Script->ScriptKind == skEvent) {
    adv.CloseStory();
  } else {
    const std::string_view name = line.Field(1);
    // Entries with the same name are all marked. The + 1 keeps the mark from being 0 when Random
    // returns 0. Settings are saved once after the loop, even if no name matched.
    for (int i = 0; i < GalleryEventCount && i < GalleryEventCapacity; ++i)
      if (GalleryEventTable[i].Name.View() == name) EventSeenFlags[i] = Random(65535) + 1;
    SaveConfig();
  }
  op.Finish();
}

void CmdSTOP(TAdvMode&, TXcriptOperation& op, const TXcriptLine&) {
  // Input and the window's close still go through the loop; only the frames stop.
  if (platform::IdleLoop* loop = platform::CurrentLoop()) {
    loop->timerEnabled = false;
  } else {
    DebugLog("STOP: no frame loop to stop");
  }
  op.Finish();
}

// Writes the compositor's back buffer as it stands, without redrawing it first. A buffer of
// another size than the screenshot's is not scaled but reported in the log, as a failed write is.
void CmdSAVESCREENSHOT(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  auto path = SaveFolderFile("SSS", line.Field(1), ".jpg", "SAVESCREENSHOT");
  if (path && adv.Compositor) {
    const TABitmap& screen = adv.Compositor->BackBuffer;
    if (screen.Width() != ScreenshotWidth || screen.Height() != ScreenshotHeight ||
        !SaveJpegFile(screen, *path, ScreenshotQuality))
      DebugLog("SAVESCREENSHOT: not written: SSS" + std::string(line.Field(1)) + ".jpg");
  }
  op.Finish();
}

void CmdSYSTEMMESSAGE(TAdvMode&, TXcriptOperation& op, const TXcriptLine& line) {
  // The line is only queued in PendingMessages here; nothing is shown by this command.
  PendingMessages.Add(std::string(line.Field(1)));
  op.Finish();
}

void CmdGETSYSFLAG(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  int target = 0, flag = 0;
  // Both arguments must be valid before the variable is written, so a bad flag number leaves it
  // unchanged. If both are bad, the log names the target alone.
  if (TargetIndex(line.Field(1), "GETSYSFLAG", target) && SysFlagIndex(line.Field(2), "GETSYSFLAG", flag))
    adv.Script->Vars[target] = GameSettings[flag];
  op.Finish();
}

void CmdSETSYSFLAG(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  int flag = 0;
  // Writing a flag needs a strategy game as owner; reading one with GETSYSFLAG does not.
  if (!adv.SlgMode) {
    DebugLog("SETSYSFLAG: no strategy game owns this story");
  } else if (SysFlagIndex(line.Field(1), "SETSYSFLAG", flag)) {
    // The value is resolved by the script's GetValue instead of being parsed here. SaveConfig is
    // not called, so this step changes the setting in memory.
    GameSettings[flag] = adv.Script->GetValue(line.Field(2));
  }
  op.Finish();
}

}  // namespace

void RegisterSystemCommands(TAdvMode& adv) {
  // Captured by the registered handlers, so the mode must live as long as they can be called.
  TAdvMode* a = &adv;
  auto reg = [a](const char* name, void (*fn)(TAdvMode&, TXcriptOperation&, const TXcriptLine&)) {
    a->RegisterCommand(name, [a, fn](TXcriptOperation& op, const TXcriptLine& line) { fn(*a, op, line); });
  };
  reg("CHANGETICKSOUND", CmdCHANGETICKSOUND);
  reg("PLAYSE", CmdPLAYSE);
  reg("PLAYBGM", CmdPLAYBGM);
  reg("PLAYVOICE", CmdPLAYVOICE);
  reg("WAIT", CmdWAIT);
  reg("RETURN2TITLE", CmdRETURN2TITLE);
  reg("EXITADV", CmdEXITADV);
  reg("ENDING", CmdENDING);
  reg("GALLERYEND", CmdGALLERYEND);
  reg("STOP", CmdSTOP);
  reg("SAVESCREENSHOT", CmdSAVESCREENSHOT);
  reg("SYSTEMMESSAGE", CmdSYSTEMMESSAGE);
  reg("GETSYSFLAG", CmdGETSYSFLAG);
  reg("SETSYSFLAG", CmdSETSYSFLAG);
}
