#include "sound/sound_hooks.h"

#include "frame/main_form.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound/vorbis_file_dll.h"

namespace {
TDDSD* Device = nullptr;
TStgMemoryStream* OwnEffectStream = nullptr;  // made here when the window had none
}  // namespace

TDDSD* SoundDevice() { return Device; }

void InstallSoundHooks() {
  MainFormHooks.LoadDecoderLibrary = [] { InitVorbisDecoder(VorbisLibraryName); };
  MainFormHooks.WaveDeviceExists = [] {
    if (!Device) {
      Device = new TDDSD();
      Device->Initialize();  // no device: the game runs silent, without a message
    }
    return Device->Initialized();
  };
  MainFormHooks.CreateSoundPlayer = [](TMainForm& form) {
    if (!Device) return;
    if (!form.SEStream) form.SEStream = OwnEffectStream = new TStgMemoryStream(&SoundArchive, "sound\\");
    auto* player = new TOVPlayer(Device, 0);
    player->Storage = &SoundArchive;
    player->Folder = "sound\\";
    form.Player = player;
    SetMusicPlayer(player);
  };
  MainFormHooks.FreeSoundPlayer = [](TMainForm& form) {
    SetMusicPlayer(nullptr);
    delete form.Player;  // stops the stream and ends the notify thread
    form.Player = nullptr;
    if (form.SEStream && form.SEStream == OwnEffectStream) form.SEStream = nullptr;
    delete OwnEffectStream;
    OwnEffectStream = nullptr;
    delete Device;  // closes the output device
    Device = nullptr;
  };
}
