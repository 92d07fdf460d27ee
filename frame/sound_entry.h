#pragma once
// The bodies of the main window's sound entry points, over the fields the window keeps for them, so
// that they are tested without a window.
#include <cstdint>
#include <string>

class TStgMemoryStream;

// The main window's sound fields, and the scene record's music number.
struct TSoundFields {
  uint8_t& NoSound;
  TStgMemoryStream* SEStream;  // the effect buffer ("sound\", else "Sound.nsr")
  int& CurrentBGM;
  int& CurrentSE;
  std::string& CurrentVoice;
  int16_t& SceneBgm;
  double BgmVolume;
  double VoiceVolume;
};

// Effect Number ("SE" + at least three digits + ".wav") once or looped; 0 stops. Only while effects
// are on (GameSettings[2]); CurrentSE records the number asked for, found or not.
void SoundPlaySE(TSoundFields f, int Number, bool Loop);
// Music Number ("BGM" + at least two digits + ".ogg") in slot 0; 0 stops. The music already asked
// for is not started again. Only while music is on (GameSettings[1]).
void SoundPlayBGMEx(TSoundFields f, int Number, bool Loop);
// Voice Name + ".ogg" in slot 2; an empty name stops. A name containing "LOOP" (any case) loops. The
// voice already asked for is not started again. Only while voices are on (GameSettings[0]).
void SoundPlayVoice(TSoundFields f, const std::string& Name, bool Loop);
// The master gain of the program's output: low 16 bits left, high 16 bits right, over 65535. The
// user's system mixer is never touched.
bool SoundSetSystemVolume(uint32_t Volume);

// A voice name stays inside "sound\": no separator at a single-byte position, not "..".
bool IsSafeSoundName(const std::string& name);
