#pragma once
// What the strategy mode and the modes it opens agree on, besides the dialog protocol: the game
// menu's and the save screens' results, the story cues of ScriptVars[1002], the phases of a turn,
// the states of its per-frame machine and the ScriptVars elements the driver keeps.
#include <cstdint>

#include "dialogs/dialog_protocol.h"
#include "frame/main_form.h"  // mrStrategyEnded, mrClosed
#include "story/adv.h"        // dkStory

// The dialogs' result kinds (dkInfo .. dkSelectButai), their shifted sub-codes, the extractors and
// MessageList come from the dialog protocol; the story mode's dkStory from the story mode.
static_assert(dkStory == 0x400000);
// The game menu's result: its kind ($800000, the menu's dkGameMenu) + the item in the low byte.
inline constexpr int32_t GameMenuResultKind = 0x800000;
enum class TGameMenuItem : int32_t { Save = 1, Load = 2, Config = 3, Resume = 4, ToTitle = 5 };

// Plain results (kind 0).
inline constexpr int32_t mrGameLoaded = 20;  // the save/load screen picked a save to load
static_assert(mrClosed == 21 && mrStrategyEnded == 10);

constexpr int32_t MakeResult(int32_t kind, int32_t sub, int32_t choice) { return kind + sub + choice; }

// Story cues (ScriptVars[1002]).
enum : int32_t {
  cueNewGame = -1,
  cueTurnStart = 0,
  cuePrepare = 1,
  cueCommand = 3,
  cueFaction = 4,
  cueTurnEnd = 5,
  cueAfterMove = 6,
  cueStayPrepare = 10,
  cueStayCommand = 12,
  cueBattleEnd = 13,
  cueBattleStart = 14,
};

// Phases of a turn (TSLGMode::Phase).
enum : int32_t {
  phInfo = 1,
  phInfoDone = 21,
  phEnterPrepare = -18,
  phPrepare = 2,
  phPrepareDone = 22,
  phEnterCommand = -16,
  phCommand = 4,
  phCommandDone = 24,
  phEnterFaction = -15,
  phFaction = 5,
  phMove = 7,
  phTurnEnd = 9,
  phFactionDone = 25,
  phOpening = 101,
};

// States of the strategy mode's per-frame machine (TSLGMode::UiState).
enum : int32_t {
  usStart = 0,
  usBuild = 2,
  usNewGame = 199,
  usIdle = 99,
  usChildOpen = -1,
  usLeave = 1,
  usGameOver = 999,
};

// ScriptVars elements the driver reads and writes.
enum : int {
  svAllianceMask = 397,     // + camp
  svSurrenderTurn = 447,    // + camp
  svSurrendered = 547,      // + camp
  svPlayerCamp = 1000,
  svTurn = 1001,
  svCue = 1002,
  svEndReason = 1005,
  svHold = 1007,
  svLiveCamps = 1008,
};
