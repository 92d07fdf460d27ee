// Pictures and screen effects of the story mode: the background with its transitions, the standing
// pictures, text on a picture, the message frame's fade, the screen shake and flash.
#include "story/adv_picture.h"

#include <filesystem>
#include <memory>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/image_list.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "platform/clock.h"
#include "story/adv.h"
#include "story/adv_commands.h"
#include "story/data_name.h"
#include "story/story_globals.h"

namespace {

// Carries out the script commands that change what the story mode shows. A handler is run again
// with the same operation until it calls Finish, and op.State tells it which step comes next: an
// effect is started in one run, watched in later ones and completed in the last. The sprites do
// the fading, moving and wiping, while the handlers poll flags such as Fading or Wiping.
// SceneState is updated alongside with the background's number and the standing pictures' numbers
// and places. RegisterPictureCommands ties the handlers to their command names and has to run
// before a script can use them.
constexpr int32_t LastBgFirst = 1, LastBgLast = 36;
constexpr int svLastBg = 1009;
constexpr uint32_t BgFadeMs = 500, StdFadeMs = 300, FadeMsFirst = 3000, FadeMsSecond = 300;
constexpr uint32_t CrossFadeMs = 1000, CrossFadeHoldMs = 1000, FrameFadeMs = 1000;
// Last step of the shake and flash, set once their time is up; the run after that puts the screen
// back and finishes.
constexpr int StateEnd = 9999;

bool HasText(std::string_view s) { return !s.empty(); }

// The default stands in for an empty field and nothing else: a malformed text still goes to
// StrToInt and fails there.
int32_t NumberOr(std::string_view field, int32_t def) { return field.empty() ? def : StrToInt(field); }
// A time argument in ms: a negative one counts as 0, so the command ends at once with its final values.
uint32_t DurationOr(std::string_view field, int32_t def) { return static_cast<uint32_t>(std::max(0, NumberOr(field, def))); }

// Null when the slot has no sprite, so callers test it before use.
TModeSprite* Bg(TAdvMode& adv) { return adv.SceneSprites[AdvSlotBg]; }

// The wipe keeps its rule mask in the operation, which lives as long as the story mode's script.
class TWipeOperation : public TXcriptOperation {
 public:
  using TXcriptOperation::TXcriptOperation;
  // bg->MaskImage points here while the wipe runs over many calls, so the mask can't be a local of
  // the handler.
  TRuleMask Mask;
};

// Shake and flash count their frames apart from State, and put the screen back when Esc ends them.
class TScreenEffectOperation : public TXcriptOperation {
 public:
  TScreenEffectOperation(TAdvMode& adv, bool flash) : adv_(adv), flash_(flash) {}
  // The screen is restored before the base class ends the operation, because the handler's own
  // StateEnd step is not reached after an abort.
  void Abort() override {
    Restore();
    TXcriptOperation::Abort();
  }
  // Undoes what the handler of the same kind changed: the flash its hidden state and back colour,
  // the shake its offsets. Without a compositor there is nothing to undo, so it may be called at
  // any step.
  void Restore() {
    TABmpSprite* c = adv_.Compositor;
    if (!c) return;
    if (flash_) {
      c->Hidden = 0;
      c->BackColour = 0;
    } else {
      c->OffsetX = c->OffsetY = 0;
    }
    c->Dirty = 1;
  }
  // For the shake this picks the next entry of ShakeOffsets; the flash merely counts its runs.
  uint32_t Frames = 0;

 private:
  TAdvMode& adv_;
  bool flash_;
};

// Records the number in SceneState and the gallery but loads no picture and leaves the background
// sprite as it is. A refused number changes nothing.
void CmdDRAWBG(TAdvMode&, TXcriptOperation& op, const TXcriptLine& line) {
  if (auto n = AdvBackgroundNumber(line.Field(1))) {
    AdvSetBackground(*n);
    AdvMarkSeen(*n);
  }
  op.Finish();
}

// The text is drawn into the sprite's picture itself, so x and y count from the picture's corner,
// and the text stays there until the picture is replaced or drawn over.
void CmdDRAWTEXT(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "DRAWTEXT");
  if (s && s->Image) {
    int32_t x = StrToInt(line.Field(2)), y = StrToInt(line.Field(3));
    DrawTextPlain(*s->Image, x, y, s->Image->Font, line.Field(4));
  }
  op.Finish();
}

// Wipes from a copy of the present screen to a new background along a rule picture. Step 0 checks
// the arguments and prepares both pictures, step 1 waits for the sprite, and the last step makes
// the incoming picture the current one.
void CmdDRAWTRANSBG(TAdvMode& adv, TWipeOperation& op, const TXcriptLine& line) {
  TModeSprite* bg = Bg(adv);
  adv.SetDirty();
  if (ReadSkip || !bg) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0: {
      auto n = AdvBackgroundNumber(line.Field(1));
      if (!n) {
        op.Finish();
        return;
      }
      std::string rule(line.Field(2));
      // The name comes from the script and becomes part of a file name, so it is checked before
      // anything is loaded.
      if (!IsSafeDataName(rule)) {
        DebugLog("DRAWTRANSBG refused: bad rule name \"" + rule + "\"");
        op.Finish();
        return;
      }
      uint32_t ms = DurationOr(line.Field(3), 1000);
      TStgBitmap picture;
      picture.LoadFromName(rule + ".bmp");
      // Both sides must be large enough: 800x600 passes, 1024x599 is refused. The refusal comes
      // before the sprite or SceneState is touched, so the old background stays.
      if (picture.Width() < RuleMinWidth || picture.Height() < RuleMinHeight) {
        if (picture.IsValid())
          DebugLog(Format("DRAWTRANSBG refused: rule picture %s is %dx%d, smaller than the screen",
                          {rule, static_cast<int64_t>(picture.Width()), static_cast<int64_t>(picture.Height())}));
        op.Finish();
        return;
      }
      // Visible at full strength: a background faded out before would otherwise wipe unseen.
      bg->SetVisible(true);
      bg->Alpha = 255;
      AdvSetBackground(*n);
      // Has to come before the screen copy: after an earlier wipe the sprite still shows the
      // ImageSlot entry, which is about to be replaced below. Copying into its own picture keeps
      // the start and the end of the wipe in separate bitmaps.
      AdvUseOwnBackground(adv);
      if (adv.Compositor && bg->Image) adv.Compositor->CopyTo(*bg->Image);
      if (adv.TransBitmap) adv.TransBitmap->Assign(picture);
      CopyFirstByteTo8Bit(picture, op.Mask);
      bg->MaskImage = &op.Mask;
      // Loads the new background into the work entry. The pointer is fetched after the
      // replacement, so WorkImage refers to the entry's new content.
      adv.Images->ReplaceSheet(bg->ImageSlot, AdvBackgroundName(*n), 1, 1);
      bg->WorkImage = adv.Images->GetItem(bg->ImageSlot);
      adv.DrawBelow = 0;
      bg->Wipe(0, 255, ms);
      AdvMarkSeen(*n);
      op.State = 1;
      break;
    }
    case 1:
      if (!bg->Wiping) op.State = 2;
      break;
    default:
      // The sprite now shows the ImageSlot entry directly; the next background command moves it
      // back to its own picture through AdvUseOwnBackground.
      if (TABitmap* in = adv.Images->GetItem(bg->ImageSlot)) bg->SetImage(in);
      op.Finish();
      break;
  }
}

// DRAWFADEBG (screenshot false) and DRAWFADESS (screenshot true).
void CmdDRAWFADE(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line, bool screenshot) {
  TModeSprite* bg = Bg(adv);
  adv.SetDirty();
  if (ReadSkip || !bg) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0: {
      const std::string_view arg = line.Field(1);
      int32_t n = 0;
      TABitmap shot;
      if (screenshot) {
        // A screenshot argument that is no number counts as background 0, while the file is looked
        // up by the argument's text.
        n = StrToIntDef(arg, 0);
        AdvSetBackground(n);
        auto path = SaveFolderFile("SSS", arg, ".jpg", "DRAWFADESS");
        std::error_code ec;
        // The error code overload keeps a failing file check from throwing; it then counts as no
        // file. The checks run left to right, so path is dereferenced only when it holds a value.
        if (!path || !std::filesystem::is_regular_file(*path, ec) || !shot.LoadFromFile(path->string())) {
          if (path) DebugLog("DRAWFADESS: no screenshot SSS" + std::string(arg) + ".jpg");
          op.Finish();
          return;
        }
      } else {
        auto number = AdvBackgroundNumber(arg);
        if (!number) {
          op.Finish();
          return;
        }
        n = *number;
      }
      const int32_t from = StrToInt(line.Field(2)), to = StrToInt(line.Field(3));
      // From here bg->Image is the sprite's own entry, not WorkBitmap left over from an earlier
      // cross-fade, so loading into WorkBitmap below can't alter the picture being faded from.
      AdvUseOwnBackground(adv);
      if (line.Field(4) == "0") {
        if (screenshot) {
          bg->Image->Assign(shot);
          adv.SetSpriteBitmap(bg, bg->Image, 0, 0, -1, 255, false, true);
        } else {
          adv.LoadSpriteImage(bg, AdvBackgroundName(n), 0, 0, -1, 255, false, true);
        }
        bg->FadeAlpha(from, to, BgFadeMs);
        // SubIndex carries the mode to the last step: 0 for a plain fade, 1 for a cross-fade that
        // still has to hand its picture over.
        op.SubIndex = 0;
      } else {
        if (screenshot) {
          adv.WorkBitmap->Assign(shot);
        } else {
          LoadPictureByName(*adv.WorkBitmap, AdvBackgroundName(n));
        }
        bg->WorkImage = adv.WorkBitmap.get();
        bg->CrossFade(from, to, BgFadeMs);
        op.SubIndex = 1;
      }
      // A numbered background is recorded once its transition has started. The screenshot branch
      // set its number above and marks no gallery cell.
      if (!screenshot) {
        AdvSetBackground(n);
        AdvMarkSeen(n);
      }
      op.State = 1;
      break;
    }
    case 1:
      if (!bg->Fading && !bg->CrossFading) op.State = 2;
      break;
    default:
      // After a cross-fade the sprite takes WorkBitmap as its picture; after a plain fade it
      // already holds the right one.
      if (op.SubIndex == 1) bg->SetImage(adv.WorkBitmap.get());
      op.Finish();
      break;
  }
}

// Hands the background's present picture to PrevScreen by assigning it into PrevScreen's existing
// image. If either sprite or image is absent, the command does nothing.
void CmdTRANS2OFF(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  TModeSprite* bg = Bg(adv);
  if (adv.PrevScreen && adv.PrevScreen->Image && bg && bg->Image) adv.PrevScreen->Image->Assign(*bg->Image);
  op.Finish();
}

// Works on any valid slot. The check is asked to include the background, so erasing slot 0 also
// sets SceneState.Bg to 0.
void CmdERASESPR(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  if (TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "ERASESPR")) {
    s->SetVisible(false);
    AdvVisibilityCheck(adv, true);
  }
  op.Finish();
}

// Hides the three standing pictures at once and lets the check set their SceneState.Std entries to
// StdNone; SceneState.Bg is left alone.
void HideStanding(TAdvMode& adv) {
  for (int slot = AdvSlotStd1; slot <= AdvSlotStd3; ++slot)
    if (TModeSprite* s = adv.SceneSprites[slot]) s->SetVisible(false);
  AdvVisibilityCheck(adv, false);
}

void CmdERASESPRSTDALL(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  HideStanding(adv);
  op.Finish();
}

// Fades the standing pictures out together, then hides them. With ReadSkip set they are hidden
// without a fade, also when skipping begins halfway through one.
void CmdFADEERASESTDALL(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  adv.SetDirty();
  if (ReadSkip) {
    HideStanding(adv);
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0:
      // The fade starts at the sprite's present alpha, so a picture already at 120 goes from 120
      // to 0 without first jumping to full strength.
      for (int slot = AdvSlotStd1; slot <= AdvSlotStd3; ++slot)
        if (TModeSprite* s = adv.SceneSprites[slot]) s->FadeAlpha(s->Alpha, 0, StdFadeMs);
      op.State = 1;
      break;
    case 1: {
      bool fading = false;
      for (int slot = AdvSlotStd1; slot <= AdvSlotStd3; ++slot)
        if (TModeSprite* s = adv.SceneSprites[slot]) fading = fading || s->Fading;
      if (!fading) op.State = 2;
      break;
    }
    default: {
      HideStanding(adv);
      // Home places of the three slots: the first at 0, the second 200 to the left, the third 200
      // to the right. They are set after hiding, so the jump isn't seen; Y is kept.
      const int stdX[3] = {0, -200, 200};
      for (int i = 0; i < 3; ++i)
        if (TModeSprite* s = adv.SceneSprites[AdvSlotStd1 + i]) s->SetX(stdX[i]);
      op.Finish();
      break;
    }
  }
}

// Moves the whole composed screen by a small offset that changes with each run, until the time in
// field 1 has passed.
void CmdSCREENSHAKE(TAdvMode& adv, TScreenEffectOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  TABmpSprite* c = adv.Compositor;
  if (ReadSkip || !c) {
    op.Finish();
    return;
  }
  if (op.State == 0) {
    adv.TickStamp = platform::TickCount();
    // The start is step 0 of the cycle: the first frame after it shows the second pair.
    op.Frames = 1;
    op.State = 1;
  } else if (op.State == StateEnd) {
    op.Restore();
    op.Finish();
  } else {
    // Frames starts at 1, so the runs show {-3, 1}, {1, -3}, {1, 1}, {0, 0}, then {-1, -1} when 5
    // % 5 gives 0, and so on round.
    const TShakeOffset& o = ShakeOffsets[op.Frames % 5];
    c->OffsetX = o.X;
    c->OffsetY = o.Y;
    ++op.Frames;
    const int64_t ms = StrToInt(line.Field(1));
    // Compared as signed 64-bit values: with -1 in the field the shake ends after its first
    // offset, where an unsigned comparison would turn -1 into a huge time. Adv.TickStamp is shared
    // with the flash, CROSSFADEBG and WAIT, so two of them can't be timed at once.
    if (static_cast<int64_t>(platform::Elapsed(platform::TickCount(), adv.TickStamp)) > ms) op.State = StateEnd;
  }
}

// Sets the back colour and hides the compositor for the starting step, then shows it again and
// keeps the colour until the time in field 2 is over.
void CmdSCREENFLASH(TAdvMode& adv, TScreenEffectOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  TABmpSprite* c = adv.Compositor;
  if (ReadSkip || !c) {
    // Skipping can begin in the middle of a flash, so the colour and hidden state are undone here
    // too. Restore copes with a missing compositor, which also leads here.
    op.Restore();
    op.Finish();
    return;
  }
  if (op.State == 0) {
    const int32_t colour = StrToInt(line.Field(1));
    StrToInt(line.Field(2));  // a malformed time fails here, before the screen changes
    adv.TickStamp = platform::TickCount();
    op.Frames = 0;
    c->BackColour = static_cast<TColor>(colour);
    c->Hidden = 1;
    op.State = 1;
  } else if (op.State == StateEnd) {
    op.Restore();
    // Restore resets the colour but not the pixels, so the back buffer is cleared separately
    // before the command ends.
    c->BackBuffer.Fill(0);
    op.Finish();
  } else {
    c->Hidden = 0;
    ++op.Frames;
    const int64_t ms = StrToInt(line.Field(2));
    if (static_cast<int64_t>(platform::Elapsed(platform::TickCount(), adv.TickStamp)) > ms) op.State = StateEnd;
  }
}

// Fades one sprite over FadeMsFirst and, if field 4 is given, a second one over FadeMsSecond at
// the same time. The command ends when both are done.
void CmdFADE(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  switch (op.State) {
    case 0: {
      TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "FADE");
      if (!s) {
        op.Finish();
        return;
      }
      TModeSprite* t = nullptr;
      int tSlot = -1;
      if (HasText(line.Field(4))) {
        t = AdvSlotSprite(adv, line.Field(4), "FADE", &tSlot);
        // Both slots are resolved before either fade starts, so a bad second slot leaves the first
        // sprite unchanged.
        if (!t) {
          op.Finish();
          return;
        }
      }
      s->FadeAlpha(StrToInt(line.Field(2)), StrToInt(line.Field(3)), FadeMsFirst);
      if (t) t->FadeAlpha(StrToInt(line.Field(5)), StrToInt(line.Field(6)), FadeMsSecond);
      // Remembers the second slot for the waiting step; -1 means there is none, since tSlot keeps
      // its start value when field 4 is empty.
      op.SubIndex = tSlot;
      op.State = 1;
      break;
    }
    case 1: {
      TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "FADE");
      TModeSprite* t = op.SubIndex >= 0 ? adv.SceneSprites[op.SubIndex] : nullptr;
      if ((!s || !s->Fading) && (!t || !t->Fading)) op.State = 2;
      break;
    }
    default:
      // A picture left at alpha 0 counts as gone: its SceneState entry is cleared, as if it had
      // been erased.
      AdvVisibilityCheck(adv, true);
      op.Finish();
      break;
  }
}

// Slides a sprite to a new place. The slot is looked up again on each run, so the command also
// ends if the sprite has gone in the meantime.
void CmdMOVESPR(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  int slot = -1;
  TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "MOVESPR", &slot);
  if (!s) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0: {
      const int32_t x = StrToInt(line.Field(2)), y = StrToInt(line.Field(3));
      const uint32_t ms = DurationOr(line.Field(4), 300);
      const std::string_view f = line.Field(1);
      // Standing pictures have their target recorded as the move starts, so SceneState holds the
      // end position while the sprite is still on its way. Slot 1 maps to StdPos[0], slot 3 to
      // StdPos[2]; the values are stored as 16 bits.
      if (f == "1" || f == "2" || f == "3") {
        SceneState.StdPos[slot - 1].X = static_cast<int16_t>(x);
        SceneState.StdPos[slot - 1].Y = static_cast<int16_t>(y);
      }
      s->MoveTo(x, y, ms);
      op.State = 1;
      break;
    }
    case 1:
      if (!s->Moving) op.State = 2;
      break;
    default:
      op.Finish();
      break;
  }
}

void CmdSETSPRITEXY(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  if (TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "SETSPRITEXY")) {
    // Both numbers are read before either is applied, so a malformed Y can't leave the sprite half
    // moved. SceneState.StdPos is not updated here.
    const int32_t x = StrToInt(line.Field(2)), y = StrToInt(line.Field(3));
    s->SetX(x);
    s->SetY(y);
  }
  op.Finish();
}

// Loads a standing picture into a slot at the given place and start alpha, then fades it to the
// end alpha.
void CmdDRAWFADESTD(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  if (ReadSkip) {
    op.Finish();
    return;
  }
  int slot = -1;
  TModeSprite* s = AdvSlotSprite(adv, line.Field(1), "DRAWFADESTD", &slot);
  if (!s) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0: {
      auto name = AdvStandingName(line.Field(2));
      if (!name) {
        DebugLog("DRAWFADESTD refused: picture number \"" + std::string(line.Field(2)) + "\"");
        op.Finish();
        return;
      }
      const int32_t x = StrToInt(line.Field(3)), y = StrToInt(line.Field(4));
      const int32_t from = StrToInt(line.Field(5)), to = StrToInt(line.Field(6));
      const std::string_view f = line.Field(1);
      if (f == "1" || f == "2" || f == "3") {
        // The number is taken from the finished file name, so it matches the file loaded: "12"
        // gives "std00012.jpg", whose five characters from position 3 are "00012", stored as 12.
        SceneState.Std[slot - 1] = StrToInt(name->substr(3, 5));
        SceneState.StdPos[slot - 1].X = static_cast<int16_t>(x);
        SceneState.StdPos[slot - 1].Y = static_cast<int16_t>(y);
      }
      adv.LoadSpriteImageAt(s, *name, x, y, -1, from, true, true);
      // The two alphas are compared as text. Equal fields need no fade, since the picture was
      // loaded with the start alpha, and the command ends in the same run.
      if (line.Field(5) != line.Field(6)) {
        s->FadeAlpha(from, to, StdFadeMs);
        op.State = 1;
      } else {
        op.Finish();
      }
      break;
    }
    case 1:
      if (!s->Fading) op.State = 2;
      break;
    default:
      op.Finish();
      break;
  }
}

// Blends a "rule00" picture in, holds it, fades it out and hides the background. The steps run 0,
// 4, 5, 1, 2 rather than in numeric order, and take a little over three seconds: 1000 ms each for
// blend, hold and fade.
void CmdCROSSFADEBG(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  TModeSprite* bg = Bg(adv);
  adv.SetDirty();
  if (ReadSkip || !bg) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0: {
      const std::string number(line.Field(1));
      // An empty number passes and gives "rule00.jpg"; "12" gives "rule0012.jpg".
      if (!number.empty() && !IsSafeDataName(number)) {
        DebugLog("CROSSFADEBG refused: bad picture number \"" + number + "\"");
        op.Finish();
        return;
      }
      AdvUseOwnBackground(adv);
      LoadPictureByName(*adv.WorkBitmap, "rule00" + number + ".jpg");
      bg->WorkImage = adv.WorkBitmap.get();
      if (SkipEffects) bg->SetImage(adv.WorkBitmap.get());
      op.State = 4;
      break;
    }
    case 4:
      bg->CrossFade(0, 255, CrossFadeMs);
      op.State = 5;
      break;
    case 5:
      if (!bg->CrossFading) {
        // The blended picture becomes the current one before the hold, so the later fade to 0 acts
        // on it and not on the old background.
        bg->SetImage(adv.WorkBitmap.get());
        adv.TickStamp = platform::TickCount();
        op.State = 1;
      }
      break;
    case 1:
      if (platform::Elapsed(platform::TickCount(), adv.TickStamp) > CrossFadeHoldMs) {
        bg->FadeAlpha(255, 0, CrossFadeMs);
        op.State = 2;
      }
      break;
    default:
      if (!bg->Fading) {
        bg->SetVisible(false);
        op.Finish();
      }
      break;
  }
}

// Fades the message frame and its buttons out, then closes the window. It does nothing while
// ReadSkip is set, outside adv.State 2 or without a frame sprite.
void CmdHIDEFRAME(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine&) {
  adv.SetDirty();
  TModeSprite* frame = adv.FrameSprite();
  if (ReadSkip || adv.State != 2 || !frame) {
    op.Finish();
    return;
  }
  switch (op.State) {
    case 0:
      for (int slot = AdvSlotFrame; slot <= AdvSlotConfig; ++slot)
        if (TModeSprite* s = adv.SceneSprites[slot]) s->FadeAlpha(255, 0, FrameFadeMs);
      op.State = 1;
      break;
    case 1:
      // The fades were started together with the same length, so the frame alone is polled for the
      // whole group.
      if (!frame->Fading) op.State = 2;
      break;
    default:
      adv.ShowWindow(false);
      op.Finish();
      break;
  }
}

// Reloads the frame picture and shows the window unless field 1 is "2"; an empty field shows it
// too.
void CmdSHOWFRAME(TAdvMode& adv, TXcriptOperation& op, const TXcriptLine& line) {
  adv.SetDirty();
  TModeSprite* frame = adv.FrameSprite();
  if (!ReadSkip && line.Field(1) != "2" && frame) {
    adv.LoadSpriteImage(frame, "MWFRM.jpg", -1, -1, -1, 255, false, true);
    adv.ShowWindow(true);
    // HIDEFRAME leaves the frame and buttons at alpha 0, so making the window visible would not be
    // enough.
    for (int slot = AdvSlotFrame; slot <= AdvSlotConfig; ++slot)
      if (TModeSprite* s = adv.SceneSprites[slot]) s->Alpha = 255;
  }
  op.Finish();
}

}  // namespace

std::optional<int32_t> AdvBackgroundNumber(std::string_view field) {
  // Tested before parsing, because a text such as "#5" would otherwise be refused as no number.
  if (field.find('#') != std::string_view::npos) return 0;
  int32_t n = 0;
  if (!TryStrToInt(field, n) || n == -1) return std::nullopt;
  return n;
}

void AdvSetBackground(int32_t n) {
  SceneState.Bg = n;
  // Numbers outside the range leave the variable alone, so it keeps the last one inside it: after
  // 5 and then 40, Bg is 40 and the variable is still 5.
  if (n >= LastBgFirst && n <= LastBgLast) ScriptVars[svLastBg] = n;
}

int AdvMarkSeen(int32_t n) {
  int matches = 0;
  // Bounded by the list's count and by the table's capacity, so a count larger than the table
  // can't lead past its end.
  for (int r = 0; r < GalleryCgCount && r < GalleryCgCapacity; ++r) {
    for (int c = 0; c < 10; ++c) {
      int32_t v = 0;
      if (!TryStrToInt(GalleryCgTable[r].Cells[c].View(), v) || v != n) continue;
      CgSeenFlags[r][c] = n;
      SaveConfig();
      ++matches;
    }
  }
  return matches;
}

std::string AdvBackgroundName(int32_t n) { return Format("pic%0.5d.jpg", {static_cast<int64_t>(n)}); }

std::optional<std::string> AdvStandingName(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char ch : digits)
    if (ch < '0' || ch > '9') return std::nullopt;
  // The subtraction is unsigned, so the size is tested first. "12" becomes "00012"; "1234567"
  // needs no zeros and is cut to "34567" below.
  std::string padded(digits.size() < 5 ? 5 - digits.size() : 0, '0');
  padded.append(digits);
  return "std" + padded.substr(padded.size() - 5) + ".jpg";
}

TModeSprite* AdvSlotSprite(TAdvMode& adv, std::string_view field, const char* command, int* slotOut) {
  int32_t slot = -1;
  if (!TryStrToInt(field, slot) || slot < 0 || slot >= AdvSlotCount || !adv.SceneSprites[slot]) {
    DebugLog(std::string(command) + ": no sprite in slot \"" + std::string(field) + "\"");
    return nullptr;
  }
  // Written on success alone: callers that start their variable at -1 can tell from it that no
  // slot was found.
  if (slotOut) *slotOut = slot;
  return adv.SceneSprites[slot];
}

void AdvVisibilityCheck(TAdvMode& adv, bool background) {
  for (int slot = AdvSlotStd1; slot <= AdvSlotStd3; ++slot) {
    TModeSprite* s = adv.SceneSprites[slot];
    // Alpha 0 counts the same as hidden. A slot without a sprite keeps its recorded number.
    if (s && (!s->Visible || s->Alpha == 0)) SceneState.Std[slot - AdvSlotStd1] = StdNone;
  }
  TModeSprite* bg = adv.SceneSprites[AdvSlotBg];
  if (background && bg && (!bg->Visible || bg->Alpha == 0)) SceneState.Bg = 0;
}

void AdvUseOwnBackground(TAdvMode& adv) {
  TModeSprite* bg = adv.SceneSprites[AdvSlotBg];
  if (!bg) return;
  TABitmap* own = adv.Images->GetItem(bg->ImageIndex);
  if (!own) return;
  // The shown picture is copied before the switch, or the sprite would jump back to whatever its
  // own entry last held. If it already shows that entry, there is nothing to copy.
  if (bg->Image && bg->Image != own) own->Assign(*bg->Image);
  bg->SetImage(own);
}

void RegisterPictureCommands(TAdvMode& adv) {
  // The handlers keep this pointer, so the mode must outlive the operations registered here.
  TAdvMode* a = &adv;
  auto reg = [a](const char* name, void (*fn)(TAdvMode&, TXcriptOperation&, const TXcriptLine&)) {
    a->RegisterCommand(name, [a, fn](TXcriptOperation& op, const TXcriptLine& line) { fn(*a, op, line); });
  };
  reg("DRAWBG", CmdDRAWBG);
  reg("DRAWTEXT", CmdDRAWTEXT);
  {
    auto op = std::make_unique<TWipeOperation>();
    // The raw pointer stays valid after the move below: ownership passes to the script, but the
    // object stays where it is. The handler needs the derived type for its Mask, which the base
    // reference passed to OnRun does not offer.
    TWipeOperation* wipe = op.get();
    op->OnRun = [a, wipe](TXcriptOperation&, const TXcriptLine& line) { CmdDRAWTRANSBG(*a, *wipe, line); };
    adv.Script->RegisterOperation("DRAWTRANSBG", std::move(op));
  }
  adv.RegisterCommand("DRAWFADEBG", [a](TXcriptOperation& op, const TXcriptLine& line) { CmdDRAWFADE(*a, op, line, false); });
  adv.RegisterCommand("DRAWFADESS", [a](TXcriptOperation& op, const TXcriptLine& line) { CmdDRAWFADE(*a, op, line, true); });
  reg("TRANS2OFF", CmdTRANS2OFF);
  reg("ERASESPR", CmdERASESPR);
  reg("ERASESPRSTDALL", CmdERASESPRSTDALL);
  reg("FADEERASESTDALL", CmdFADEERASESTDALL);
  // Both effects use one operation class; the flag picks the handler, the command name and what
  // Abort restores, and the three must agree.
  for (bool flash : {false, true}) {
    auto op = std::make_unique<TScreenEffectOperation>(adv, flash);
    TScreenEffectOperation* effect = op.get();
    op->OnRun = [a, effect, flash](TXcriptOperation&, const TXcriptLine& line) {
      if (flash) {
        CmdSCREENFLASH(*a, *effect, line);
      } else {
        CmdSCREENSHAKE(*a, *effect, line);
      }
    };
    adv.Script->RegisterOperation(flash ? "SCREENFLASH" : "SCREENSHAKE", std::move(op));
  }
  reg("FADE", CmdFADE);
  reg("MOVESPR", CmdMOVESPR);
  reg("SETSPRITEXY", CmdSETSPRITEXY);
  reg("DRAWFADESTD", CmdDRAWFADESTD);
  reg("CROSSFADEBG", CmdCROSSFADEBG);
  reg("HIDEFRAME", CmdHIDEFRAME);
  reg("SHOWFRAME", CmdSHOWFRAME);
}
