#pragma once
// The start-of-turn processing: income, construction, production, conversion and development by one
// turn, the facilities whose work ended, the player's contested areas and the cold wave. Headless:
// the strategy mode centres its map before it and opens the report box after it.
#include <cstdint>
#include <functional>

#include "frame/string_list.h"
#include "slg/world.h"

// Where the rules draw their chances; unset means the process-wide Random.
using TRandomSource = std::function<int(int)>;

// The seven numbers of the start-of-turn report, in the report's order.
struct TInfoReport {
  int32_t Money = 0, Development = 0, Industry = 0;
  int32_t Completed = 0;   // facilities completed in the player's areas
  int32_t Produced = 0;    // player units whose production or conversion finished
  int32_t Developed = 0;   // developments of the player's own nation
  int32_t Contested = 0;   // C1 + C2
};

// News lines of the turn (CP932), with the byte caps the report box relies on.
std::string FacilityCompletedLine(std::string_view areaName, std::string_view facilityName);
std::string DevelopedLine(std::string_view shortName);
std::string SuppliedLine(std::string_view nation, std::string_view shortName);
extern const char* const ColdWaveLine;

// The bookkeeping of the turn's first step, before the info phase proper.
// Camp rows 0 to CampCount - 3 whose status is not 6 (destroyed).
int LiveCampCount();
// ScriptVars[397 + c] := the alliance mask of every camp c from 3 on.
void CopyAllianceMasks();
// Every unit: target -1, out of battle, a move order (state 4) back to idle.
void ResetUnitsForTurn(TSLGWorld& world);
// Every unit that stands in an area records its name as the area it started the turn in (before the
// orders of the turn are given).
void RecordStartAreas(TSLGWorld& world);

// Clears report and news, runs the turn's start over the world for the player camp (nullptr: no
// player), writes the seven "%6d" report lines into report and the news lines into news.
TInfoReport InfoPhase(TSLGWorld& world, TCamp* player, TStringList& report, TStringList& news,
                      const TRandomSource& random = {});

// One turn of the cold wave: the counter of ScriptStateBlock for the turn number; true when the
// cold wave is on this turn (its news line is due).
bool ColdWaveStep(int32_t turn, const TRandomSource& random);
