#pragma once
// The end of a turn: the Move phase settles losses, stopped work, ownership, fallen capitals,
// recovery, capacities and every pending move; CheckGameEnd writes the end reason. HandOverArea is
// the one way an area changes hands; CanMoveTo is the reach test of the player's orders. Headless:
// the strategy mode repaints its map through the callback.
#include <cstdint>
#include <functional>

#include "frame/string_list.h"
#include "slg/world.h"

constexpr int32_t EndNone = 0, EndVictory = 1, EndTurnLimit = 2, EndAllLost = 3;
constexpr int32_t LastTurn = 9999;
constexpr int ArmTypeInfantry = 7;  // recovers its area's facilities
constexpr int32_t ActivityDevelop = 0x10000, ActivityProduce = 0x20000;

// The area named by the sea-exit entry of the area's neighbours (index ConnectCount - 1); nullptr
// when the count is out of range or the name is no area.
TArea* SeaExit(const TSLGWorld& world, const TArea& area);
// The facility where an arms row in development is developed; nullptr (logged) when its area or slot
// names none.
TInst* DevelopmentSite(const TSLGWorld& world, const ArmInfo& row);
// A development returns to state 0 and frees its site's activity.
void CancelDevelopment(const TSLGWorld& world, ArmInfo& row);

void MovePhase(TSLGWorld& world, const std::function<void()>& paintMap = {});

// victoryTarget < 0: the land areas 20 .. AreaCount - 2 of the data (none: no victory by count).
// Writes ScriptVars 500 + c and, when one holds, the end reason; returns the end reason as it is.
int32_t CheckGameEnd(TSLGWorld& world, const TCamp* player, int32_t victoryTarget = -1);

void HandOverArea(TSLGWorld& world, TCamp* newCamp, TArea* area);

// Every major camp whose capital another camp now holds surrenders, once per game: its flag and
// turn in ScriptVars, a "…は降伏しました。" line added to news, and the fallen capital's first
// facility holds and serves no units any more.
void SurrenderFallenCapitals(TSLGWorld& world, TStringList& news);

// Mask: 1 land, 2 sea, 4 air, 8 a carrier carrying aircraft; Range the smallest move of the selection.
bool CanMoveTo(const TSLGWorld& world, const TCamp* player, int fromArea, int toArea, int32_t range, int32_t mask);
