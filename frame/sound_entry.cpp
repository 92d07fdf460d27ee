/*
 * Turns sound numbers and voice names into file names and drives the effect output or the music
 * player with them. The three play functions share one order: leave if NoSound is set, handle a
 * stop request, test the user's setting, silence the old sound, load and start the new one, record
 * the request. The record goes through the references in TSoundFields, so it reaches the window's
 * own fields although the struct is passed by value.
 */
#include "frame/sound_entry.h"

#include <exception>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "platform/sjis.h"

namespace {

constexpr int MusicSlot = 0;
constexpr int VoiceSlot = 2;

// Opens name in slot; a damaged file is logged and counts as not found, so the caller records it
// and does not try again on every frame.
bool LoadSlot(int slot, const std::string& name) {
  try {
    return MusicPlayer().Load(slot, name);
  } catch (const std::exception& e) {
    DebugLog(name + ": " + e.what());
    return false;
  }
}

}  // namespace

// Goes by whole characters, because the second byte of a Shift_JIS character can be 0x5C, the code
// of a backslash, and is then no separator.
bool IsSafeSoundName(const std::string& name) {
  if (name == "..") return false;
  bool safe = true;
  sjis::ForEachChar(name, [&](size_t p, size_t n) {
    if (n == 1 && (name[p] == '\\' || name[p] == '/')) safe = false;
  });
  return safe;
}

void SoundPlaySE(TSoundFields f, int Number, bool Loop) {
  if (f.NoSound) return;
  IEffectOutput& out = EffectOutput();
  if (Number == 0) {
    out.StopEffect();
    f.CurrentSE = 0;
    return;
  }
  // Tested after the stop request, so an effect can still be stopped while effects are off.
  if (GameSettings[2] == 0) return;
  // The buffer is free before it is refilled: a new effect cuts the old one.
  if (f.CurrentSE != 0) out.StopEffect();
  // 7 gives "SE007.wav", 1234 gives "SE1234.wav".
  const std::string name = Format("SE%0.3d.wav", {int64_t{Number}});
  if (f.SEStream && f.SEStream->LoadByName(name)) {
    if (!out.PlayEffect(f.SEStream->Memory(), static_cast<size_t>(f.SEStream->Size()), Loop)) {
      DebugLog(name + ": not a sound that can be played");
    }
  }
  DebugLog(name);
  f.CurrentSE = Number;
}

void SoundPlayBGMEx(TSoundFields f, int Number, bool Loop) {
  if (f.NoSound) return;
  IMusicPlayer& player = MusicPlayer();
  if (Number == 0) {
    player.Stop(MusicSlot);
    f.CurrentBGM = 0;
    return;
  }
  if (Number == f.CurrentBGM || GameSettings[1] == 0) return;
  if (f.CurrentBGM != 0) player.Stop(MusicSlot);
  player.SetStreamVolume(MusicSlot, f.BgmVolume);
  if (LoadSlot(MusicSlot, Format("BGM%0.2d.ogg", {int64_t{Number}}))) player.Play(MusicSlot, Loop, f.BgmVolume);
  // A stop returns before this line and leaves SceneBgm as it was.
  f.SceneBgm = static_cast<int16_t>(Number);
  f.CurrentBGM = Number;
}

void SoundPlayVoice(TSoundFields f, const std::string& Name, bool Loop) {
  if (f.NoSound) return;
  IMusicPlayer& player = MusicPlayer();
  DebugLog(Name + ".ogg");
  if (Name.empty()) {
    player.Stop(VoiceSlot);
    f.CurrentVoice.clear();
    return;
  }
  if (Name == f.CurrentVoice || GameSettings[0] == 0) return;
  if (!f.CurrentVoice.empty()) player.Stop(VoiceSlot);
  // Pos counts from 1 and gives 0 for no match, so "rain_loop2" loops even when Loop is false.
  const bool loop = Loop || Pos("LOOP", UpperCase(Name)) > 0;
  if (!IsSafeSoundName(Name)) {
    DebugLog(Name + ".ogg: refused, the name leaves the sound folder");
  } else if (LoadSlot(VoiceSlot, Name + ".ogg")) {
    player.Play(VoiceSlot, loop, f.VoiceVolume);
  }
  f.CurrentVoice = Name;
}

bool SoundSetSystemVolume(uint32_t Volume) { return EffectOutput().SetMasterVolume(Volume); }
