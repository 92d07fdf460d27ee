#pragma once
// What the sound entry points of the main window drive: the music and voice player (slot 0 music,
// slot 2 voices) and the one sound-effect voice with the master gain of the program's output.
#include <cstddef>
#include <cstdint>
#include <string>

class IMusicPlayer {
 public:
  virtual ~IMusicPlayer() = default;
  virtual void Stop(int slot) = 0;
  // The volume of the slot's stream (0..1 and above), before it is opened.
  virtual void SetStreamVolume(int slot, double volume) = 0;
  // Opens name from "sound\", else from "Sound.nsr", in the slot; false when it is not found (the slot
  // keeps what it had). A damaged file raises.
  virtual bool Load(int slot, const std::string& name) = 0;
  virtual void Play(int slot, bool loop, double volume) = 0;
};

// A player that plays nothing.
class TNullMusicPlayer : public IMusicPlayer {
 public:
  void Stop(int) override {}
  void SetStreamVolume(int, double) override {}
  bool Load(int, const std::string&) override { return false; }
  void Play(int, bool, double) override {}
};

class IEffectOutput {
 public:
  virtual ~IEffectOutput() = default;
  // Plays RIFF WAV bytes (copied), once or looped, cutting the effect that plays; false when the data
  // is not a WAV the output can play (nothing plays then).
  virtual bool PlayEffect(const uint8_t* wav, size_t size, bool loop) = 0;
  virtual void StopEffect() = 0;
  // Master gain of the whole output: left = low 16 bits / 65535, right = high 16 bits / 65535.
  virtual bool SetMasterVolume(uint32_t volume) = 0;
};

// The player the entry points drive: a player that plays nothing until the sound player is set.
IMusicPlayer& MusicPlayer();
// Sets it (the sound player at start-up, a test's recording player); nullptr puts the silent one back.
void SetMusicPlayer(IMusicPlayer* player);

// The effect output the entry points use: the platform's audio device unless replaced.
IEffectOutput& EffectOutput();
// Replaces it (a test's recording output); nullptr puts the platform's back.
void SetEffectOutput(IEffectOutput* output);
