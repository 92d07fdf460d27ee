#pragma once
// Connects the sound subsystem to the main window's start-up and close: the decoder library (step
// 1), the output device, and the player with the effect buffer (step 11), freed at close.
class TDDSD;

// Sets the sound hooks of MainFormHooks; the program entry calls it before the main window exists.
void InstallSoundHooks();
// The sound component of the main window once the device question was asked (else nullptr).
TDDSD* SoundDevice();
