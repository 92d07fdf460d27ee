#pragma once
// The story scenes' shared globals. ScriptStateBlock, SceneState, ScriptVars and the IF state blocks
// are saved with a game as raw blocks, so their layouts are the save file's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/short_string.h"

#pragma pack(push, 1)

// The saved script position, dialogue position, added script names and switch value, plus the
// strategy core's counters and a save file's record counts.
struct TScriptStateBlock {
  int32_t PC;                      // index of the next retained script line
  int32_t SerifIndex;              // dialogue-table row being shown
  uint8_t Reserved0[64];
  ShortString<16> AddedFiles[8];   // names admitted by ADD, in admission order
  ShortString<16> SerifFile;       // dialogue table loaded by LOADSERIF
  uint8_t Reserved1[3];
  int32_t SwitchValue;             // value of the last SWITCH
  uint8_t Reserved2[8];
  int32_t SavedButaiCount;         // troop-unit records in a save
  int32_t SavedInstCount;          // facility records in a save
  int32_t ColdWave;
  int32_t NextButaiId;
  uint8_t Reserved3[1024];
};
static_assert(sizeof(TScriptStateBlock) == 1280);
static_assert(offsetof(TScriptStateBlock, AddedFiles) == 72);
static_assert(offsetof(TScriptStateBlock, SerifFile) == 208);
static_assert(offsetof(TScriptStateBlock, SwitchValue) == 228);
static_assert(offsetof(TScriptStateBlock, SavedButaiCount) == 240);
static_assert(offsetof(TScriptStateBlock, NextButaiId) == 252);

// The scene pictures and the music playing.
struct TSceneState {
  int32_t Bg;                 // background "pic" + five digits + ".jpg"
  int32_t Std[3];             // standing pictures of slots 1 to 3; StdNone = none
  uint8_t Reserved0[8];
  struct {
    int16_t X, Y;
  } StdPos[3];                // positions of standing pictures 1 to 3
  uint8_t Reserved1[8];
  int16_t Bgm;                // number of the music playing
  uint8_t Reserved2[2];
};
static_assert(sizeof(TSceneState) == 48);
static_assert(offsetof(TSceneState, Std) == 4);
static_assert(offsetof(TSceneState, StdPos) == 24);
static_assert(offsetof(TSceneState, Bgm) == 44);

#pragma pack(pop)

constexpr int32_t StdNone = 65535;
constexpr int ScriptVarCount = 1300;
constexpr int ScriptLineSlots = 13000;

extern TScriptStateBlock ScriptStateBlock;
extern TSceneState SceneState;
// The game variables that scripts address as "#n" (0..1299) and every subsystem shares.
extern int32_t ScriptVars[ScriptVarCount];
// The IF state of the story mode's script (OwnerIf and CondResult of every line slot), as saved.
extern int32_t IfOwnerSave[ScriptLineSlots];
extern uint8_t CondResultSave[ScriptLineSlots];

// Set by the creator of a story mode before it creates it.
extern std::string ScriptFileName;
extern std::string SerifFileName;
extern std::string StartLabel;

// Non-zero (list position + 1 of the picked save) while a loaded game is being restored; the first
// finished script command clears it.
extern int32_t LoadedSaveSlot;

// Story input flags: messages and transitions of text already read finish at once (set by a GOTO to
// a label already read, kept until the next GOTO); fast-forward held; clicks counted while a message
// waits.
extern bool ReadSkip;
extern bool SkipHeld;
extern int32_t ClickCount;

// True when n is a valid "#n" index.
constexpr bool IsScriptVarIndex(int64_t n) { return n >= 0 && n < ScriptVarCount; }
