// The main window's sound entry points: effects through the audio device's effect voice, music and
// voices through the player the sound subsystem sets (a silent one until then).
#include "frame/config.h"
#include "frame/main_form.h"
#include "frame/sound_entry.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "story/story_globals.h"

namespace {

TSoundFields Fields(uint8_t& noSound, TStgMemoryStream* se, int& bgm, int& seNumber, std::string& voice) {
  return TSoundFields{noSound, se, bgm, seNumber, voice, SceneState.Bgm, BgmVolume, VoiceVolume};
}

}  // namespace

void TMainForm::PlaySE(int Number, bool Loop) { SoundPlaySE(Fields(NoSound, SEStream, CurrentBGM, CurrentSE, CurrentVoice), Number, Loop); }

void TMainForm::PlayBGM(int Number) { PlayBGMEx(Number, true); }

void TMainForm::PlayBGMEx(int Number, bool Loop) {
  SoundPlayBGMEx(Fields(NoSound, SEStream, CurrentBGM, CurrentSE, CurrentVoice), Number, Loop);
}

void TMainForm::PlayVoice(const std::string& Name, bool Loop) {
  SoundPlayVoice(Fields(NoSound, SEStream, CurrentBGM, CurrentSE, CurrentVoice), Name, Loop);
}

bool TMainForm::SetSystemVolume(uint32_t Volume) { return SoundSetSystemVolume(Volume); }

void TMainForm::CreateSoundState() {
  if (SEStream) return;
  seStreamOwner_ = std::make_unique<TStgMemoryStream>(&SoundArchive, "sound\\");
  SEStream = seStreamOwner_.get();
}

void TMainForm::FreeSoundState() {
  EffectOutput().StopEffect();
  if (SEStream == seStreamOwner_.get()) SEStream = nullptr;
  seStreamOwner_.reset();
  SetMusicPlayer(nullptr);
  // The file was written with the player's choices; this run's overrides end with it.
  for (int i = 0; i < 3; ++i) ReleaseSetting(i);
}
