#pragma once
// What the strategy mode and the modes it opens agree on: the result codes its children write into
// its Result (kind in bits 16-23, sub-code in bits 8-15, the player's choice in bits 0-7), the
// sub-codes of its boxes, the story cues of ScriptVars[1002], the phases of a turn and the states of
// its per-frame machine. Sub-codes are kept already shifted into bits 8-15, so that an opener stores
// them in a dialog's SubCode as they are and the dialog adds them to its ResultBase.
#include <cstdint>

#include "frame/main_form.h"  // mrStrategyEnded, mrClosed
#include "frame/string_list.h"
#include "story/adv.h"        // dkStory

// Result kinds (a dialog's ResultBase).
inline constexpr int32_t dkInfo = 0x10000;
inline constexpr int32_t dkConfirm = 0x20000;
inline constexpr int32_t dkCombat = 0x40000;
inline constexpr int32_t dkBuild = 0x50000;
inline constexpr int32_t dkProduct = 0x60000;
inline constexpr int32_t dkDevelop = 0x70000;
inline constexpr int32_t dkCustom = 0x90000;
inline constexpr int32_t dkSelectButai = 0x100000;
static_assert(dkStory == 0x400000);
inline constexpr int32_t dkGameMenu = 0x800000;  // + the menu item

// Game menu items (the low byte of a dkGameMenu result).
enum : int32_t { gmSave = 1, gmLoad = 2, gmConfig = 3, gmResume = 4, gmToTitle = 5 };

// Plain results (kind 0).
inline constexpr int32_t mrGameLoaded = 20;  // the save/load screen picked a save to load
static_assert(mrClosed == 21 && mrStrategyEnded == 10);

// Sub-codes, shifted into bits 8-15.
inline constexpr int32_t subInfoReport = 0x1000;     // the start-of-turn report box
inline constexpr int32_t subSurrenderNews = 0x0100;  // "...は降伏しました。" lines after the Move phase
inline constexpr int32_t subGameOver = 0x1000;       // the end-of-game line; closing it leaves
inline constexpr int32_t subDefendNotice = 0x1100;   // the battle announcements of the battle queue
inline constexpr int32_t subAttackNotice = 0x1200;
inline constexpr int32_t subClashNotice = 0x1300;
inline constexpr int32_t subCancelNotice = 0x1400;
inline constexpr int32_t subInfoMessages = 0x2100;   // the turn start's news after the report box
inline constexpr int32_t subStoryMessages = 0xFF00;  // news lines a story scene left

constexpr int32_t MakeResult(int32_t kind, int32_t sub, int32_t choice) { return kind + sub + choice; }
constexpr int32_t ResultKind(int32_t r) { return r & 0xFF0000; }
constexpr int32_t ResultSub(int32_t r) { return r & 0x00FF00; }
constexpr int32_t ResultChoice(int32_t r) { return r & 0x0000FF; }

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

// The news lines the report and confirmation boxes show; the strategy mode fills and owns them for
// its lifetime (cleared when it is made and freed), the boxes clear them when they close.
extern TStringList MessageList;
