#pragma once
// Whole games played by the computer on the demo world: the program boots straight into the strategy
// mode under "-auto" (camp 0 the idle player), Caps Lock on, the real story mode over a one-line main
// script that hands every cue back, no sound, a fixed 16 ms clock step and a seeded generator. The
// harness drives it only through its public inputs (posted messages, keys, clicks, Caps Lock, the
// clock) and checks the running game after every phase-driver and battle-queue step.
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "slg/master_data.h"

class TSLGMode;
class TSLGWorld;
class TMainForm;

namespace soak {

// What the checker found: failures stop nothing by themselves but fail the run; findings are
// behaviours the rules do not promise, counted for the summary.
struct TCheckLog {
  struct TEntry {
    int Invariant = 0;
    std::string Text;
  };
  std::vector<TEntry> Failures;
  std::map<int, int> FindingCounts;            // invariant number -> how often
  std::map<int, std::string> FindingExamples;  // the first of each
  std::string Where;                           // "turn 12 phase 22" of the step being checked

  void Fail(int invariant, const std::string& text);
  void Finding(int invariant, const std::string& text);
  bool Failed() const { return !Failures.empty(); }
  bool FailedOn(int invariant) const;
};

// The structural checks of a world at any moment (they read only). Each adds to log.
// Unit and facility links (a unit listed once by its facility, same area, carrier pairs, no unit
// listed that the world does not hold).
void CheckLinks(const TSLGWorld& world, TCheckLog& log);
// Unique unit ids below the next id to be given.
void CheckIds(const TSLGWorld& world, TCheckLog& log);
// Unit states, strength, facility hit points, arms development fields, the cold wave.
void CheckRanges(const TSLGWorld& world, TCheckLog& log);
// Every area's owner as the area row and ScriptVars record it.
void CheckOwners(const TSLGWorld& world, TCheckLog& log);

// A digest of what a save keeps: the three tables (their loaded rows, pad bytes zeroed), the
// facility copies, the unit records in order and ScriptVars.
struct TDigest {
  uint64_t Areas = 0, Camps = 0, Arms = 0, Insts = 0, Units = 0, Vars = 0;
  int UnitCount = 0;
  uint64_t All() const;
  // The parts that differ, by name ("areas units").
  std::string Differences(const TDigest& other) const;
};
TDigest TakeDigest(const TSLGWorld& world);

// The unit records of a world in AllButai order, pad bytes zeroed.
std::vector<TButaiRecord> UnitRecords(const TSLGWorld& world);
// How a loaded game's unit records compare with the running game's. A carried aircraft made during
// play keeps an empty area name and slot -1, and stays in the facility that made its carrier when the
// finished carrier moves to the area's first facility; the load puts it in its carrier's facility and
// fills in the area's name and the slot. The rules define both, so a difference only there is
// CarriedPlacement (a finding); a carried aircraft loaded anywhere but with its carrier is not.
// where names the first differing record and its byte offsets.
enum class TUnitMatch { Equal, CarriedPlacement, Different };
TUnitMatch CompareUnitRecords(const std::vector<TButaiRecord>& running, const std::vector<TButaiRecord>& loaded, std::string& where);

struct TSoakOptions {
  int Turns = 100;
  uint32_t Seed = 20270104;
  int HeadChoice = 1;
  int SaveEvery = 10;         // save/load round trip every N turns in phase 2; 0: never
  int StallFrames = 3000;     // nothing changed for this long: a stall
  int TurnFrameBudget = 30000;
  std::filesystem::path DemoGame;  // the folder with the demo archives (build/game)
  std::ostream* TurnLines = nullptr;  // one digest line per turn when set
  // The main script the story mode runs at every cue; it must end by handing the cue back.
  std::vector<std::string> MainScript = {"RETURN2TITLE"};
  // Set (by a signal handler) to end the run early with its summary.
  const volatile std::sig_atomic_t* Stop = nullptr;
};

struct TSoakResult {
  int Turns = 0;
  int Frames = 0;
  int Battles = 0;
  int UnitsMade = 0;
  int UnitsLost = 0;
  int SaveChecks = 0;
  int SelectionDialogs = 0;  // unit-selection dialogs the harness played
  bool Stalled = false;
  bool GameOver = false;
  bool Stopped = false;  // ended early on request
  double Seconds = 0;
  std::vector<uint64_t> TurnDigests;
  TCheckLog Log;
  bool Ok() const { return !Stalled && !Log.Failed(); }
  // "soak: turns 100 battles ... ok"
  std::string Summary(uint32_t seed) const;
};

// Plays one game. Not reentrant: the game's tables are process-wide.
TSoakResult RunSoak(const TSoakOptions& options);

}  // namespace soak
