/*
 * Plays the real strategy mode without a display from a seed and checks the game's rules around
 * each phase and battle step. RunSoak makes a TGame, whose SetUp hooks the mode's two step
 * functions: a snapshot is taken, compared with the end of the last step, the step runs, and the
 * checks write to one shared TCheckLog. Run feeds frames, key presses and dialog choices until the
 * turns are played or something ends the run early. Digests hash the process-wide tables and the
 * world's lists with pad bytes blanked, for a value per turn and for the save check, which loads
 * in a forked child. Hooks and tables are global, so only one game may run at a time.
 */
#include "tests/soak/self_play_harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <typeinfo>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/info_dlg_mode.h"
#include "dialogs/select_butai_dlg_mode.h"
#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/mode.h"
#include "frame/random.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "screens/save_load_mode.h"
#include "slg/battle_queue.h"
#include "slg/combat_info.h"
#include "slg/save_file.h"
#include "slg/slg_mode.h"
#include "slg/slg_results.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"

namespace soak {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the log

void TCheckLog::Fail(int invariant, const std::string& text) {
  // A broken rule tends to repeat every step after; the first few say all.
  if (Failures.size() < 200) Failures.push_back({invariant, "#" + std::to_string(invariant) + " " + Where + ": " + text});
}

// Counts each hit but keeps the text of the first alone: the new entry starts at 0, so three hits
// leave a count of 3 and one example.
void TCheckLog::Finding(int invariant, const std::string& text) {
  if (FindingCounts[invariant]++ == 0) FindingExamples[invariant] = Where + ": " + text;
}

// Looks through the kept entries, and Fail stops adding at 200.
bool TCheckLog::FailedOn(int invariant) const {
  return std::any_of(Failures.begin(), Failures.end(), [&](const TEntry& e) { return e.Invariant == invariant; });
}

// ---------------------------------------------------------------- structural checks

namespace {

std::string UnitName(const TButai* b) { return "unit " + std::to_string(b->Id) + " (" + std::string(b->Name.View()) + ")"; }

// Searches for the address and reads nothing through b, so CheckLinks can test a link before
// following it.
bool Listed(const TSLGWorld& world, const TButai* b) {
  return std::find(world.AllButai.begin(), world.AllButai.end(), b) != world.AllButai.end();
}

}  // namespace

// Invariant 13: links must agree from both ends. The first loop goes from units to carriers,
// aircraft and facilities, the second from facilities back to units.
void CheckLinks(const TSLGWorld& world, TCheckLog& log) {
  for (const TButai* b : world.AllButai) {
    if (b->Carried) {
      // Membership comes first because the other branch reads through the pointer.
      if (!Listed(world, b->Carried)) log.Fail(13, UnitName(b) + " carries a unit the world does not hold");
      else if (b->Carried->Carrier != b) log.Fail(13, UnitName(b) + " carries " + UnitName(b->Carried) + " whose carrier is another");
    }
    if (b->Carrier) {
      if (!Listed(world, b->Carrier)) log.Fail(13, UnitName(b) + " has a carrier the world does not hold");
      else if (b->Carrier->Carried != b) log.Fail(13, UnitName(b) + " names carrier " + UnitName(b->Carrier) + " that carries another");
    }
    if (!b->Area) {
      // A unit off the map may still point to a facility, but that facility must not list it. The
      // placement checks below do not apply to it.
      if (b->Inst && b->Inst->Butai.IndexOf(b) >= 0) log.Fail(13, UnitName(b) + " is off the map but still listed by a facility");
      continue;
    }
    if (!b->Inst) {
      log.Fail(13, UnitName(b) + " stands in an area with no facility");
      continue;
    }
    // A count tells a missing entry (0) from a double one (2), which a plain search could not.
    const auto n = std::count(b->Inst->Butai.begin(), b->Inst->Butai.end(), b);
    if (n != 1) log.Fail(13, UnitName(b) + " is listed " + std::to_string(n) + " times by its facility");
    if (b->Area != b->Inst->Area) log.Fail(13, UnitName(b) + " stands in another area than its facility");
  }
  // Finds what the first loop cannot: a unit listed by its own facility A and also by B counts 1
  // in A, so only this pass over B reports it.
  for (const TInst* f : world.AllInsts) {
    for (const TButai* b : f->Butai) {
      if (!Listed(world, b)) {
        // Names the area and not the unit, which may no longer exist and must not be read.
        log.Fail(13, "a facility of area " + std::to_string(f->AreaNumber) + " lists a unit the world does not hold");
      } else if (b->Inst != f) {
        log.Fail(13, UnitName(b) + " is listed by a facility that is not its own");
      }
    }
  }
}

// Invariant 14: ids are unique and below the next id to give. With units 0, 1 and 2 a next id of 3
// passes, while 2 would be handed out again and fails.
void CheckIds(const TSLGWorld& world, TCheckLog& log) {
  std::set<int32_t> seen;
  for (const TButai* b : world.AllButai) {
    if (!seen.insert(b->Id).second) log.Fail(14, "id " + std::to_string(b->Id) + " is given twice");
    if (b->Id >= ScriptStateBlock.NextButaiId) log.Fail(14, UnitName(b) + " is not below the next id " + std::to_string(ScriptStateBlock.NextButaiId));
  }
}

void CheckRanges(const TSLGWorld& world, TCheckLog& log) {
  for (const TButai* b : world.AllButai) {
    // State 2 is not a unit state, so a plain range test from 0 to 4 would let it through.
    if (b->State != 0 && b->State != 1 && b->State != 3 && b->State != 4) log.Fail(15, UnitName(b) + " has state " + std::to_string(b->State));
    if (b->Strength < 0) log.Fail(12, UnitName(b) + " has strength " + std::to_string(b->Strength));
    // Strength over the maximum is no broken rule here, so it is counted as a finding and the run
    // goes on.
    if (b->Strength > b->MaxStrength) {
      log.Finding(12, UnitName(b) + " has strength " + std::to_string(b->Strength) + " above its maximum " + std::to_string(b->MaxStrength));
    }
  }
  for (const TInst* f : world.AllInsts) {
    // Both ends are allowed: 0 is a facility laid waste, the maximum an intact one.
    if (f->HP() < 0 || f->HP() > f->MaxHP()) {
      log.Fail(12, "facility " + std::to_string(f->AreaNumber) + "/" + std::to_string(f->Slot) + " has HP " + std::to_string(f->HP()) + " of " +
                       std::to_string(f->MaxHP()));
    }
  }
  // The count comes from the loaded data and MaxArms bounds the table, so both limit the index.
  for (int a = 0; a < ArmsCount && a < MaxArms; ++a) {
    const ArmInfo& arm = ArmInfoTable[a];
    if (arm.DevState < 0 || arm.DevState > 2) log.Fail(15, "arms row " + std::to_string(a) + " has development state " + std::to_string(arm.DevState));
    // The place of development is judged in state 2 only; in other states the fields may hold
    // anything.
    if (arm.DevState == 2 && (arm.DevArea < 0 || arm.DevArea >= AreaCount || arm.DevSlot < 0 || arm.DevSlot > 4)) {
      log.Fail(15, "arms row " + std::to_string(a) + " develops at area " + std::to_string(arm.DevArea) + " slot " + std::to_string(arm.DevSlot));
    }
  }
  if (ScriptStateBlock.ColdWave < 0 || ScriptStateBlock.ColdWave > 2) log.Fail(16, "cold wave " + std::to_string(ScriptStateBlock.ColdWave));
}

// Invariant 6: an owner is recorded in four places, the area object, the script variable with the
// area's number, and the index and name in the area row. The object is the reference, and code
// that changes an owner must update all four.
void CheckOwners(const TSLGWorld& world, TCheckLog& log) {
  for (int a = 0; a < AreaCount && a < MaxAreas; ++a) {
    const TArea* area = world.AreaAt(a);
    if (!area) {
      log.Fail(6, "area " + std::to_string(a) + " has no object");
      continue;
    }
    if (!area->Owner) {
      log.Fail(6, "area " + std::to_string(a) + " has no owner");
      continue;
    }
    const int owner = area->Owner->Number;
    if (ScriptVars[a] != owner || AreaInfoTable[a].OwnerIndex != owner || AreaInfoTable[a].OwnerName.View() != area->Owner->Name()) {
      log.Fail(6, "area " + std::to_string(a) + " owned by camp " + std::to_string(owner) + " reads " + std::to_string(ScriptVars[a]) + " / " +
                      std::to_string(AreaInfoTable[a].OwnerIndex) + " / " + std::string(AreaInfoTable[a].OwnerName.View()));
    }
  }
}

// ---------------------------------------------------------------- digests

namespace {

// A running hash: each byte is xored in before the multiplication, so order matters, and a further
// Add carries on from the last, making two calls equal to one over the joined bytes. The product
// wraps at 64 bits, which is defined for unsigned types.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

// N is deduced from the member's own type, so the clearing cannot run past the field.
template <class T, size_t N>
void Zero(T& row, uint8_t (T::*pad)[N]) {
  std::memset(&(row.*pad)[0], 0, N);
}

// A lone byte is not an array and would not match Zero, hence a second helper.
template <class T>
void ZeroOne(T& row, uint8_t T::*pad) {
  row.*pad = 0;
}

// Hashes the rows in use. Each row is copied first, so blanking the pad bytes never touches the
// live table, and stray values in them cannot make equal games look different.
uint64_t AreasDigest() {
  Fnv f;
  for (int a = 0; a < AreaCount && a < MaxAreas; ++a) {
    AreaInfo row = AreaInfoTable[a];
    ZeroOne(row, &AreaInfo::Pad231);
    ZeroOne(row, &AreaInfo::Pad607);
    ZeroOne(row, &AreaInfo::Pad1015);
    f.Add(&row, sizeof row);
  }
  return f.h;
}

uint64_t CampsDigest() {
  Fnv f;
  for (int c = 0; c < CampCount && c < MaxCamps; ++c) {
    CampInfo row = CampInfoTable[c];
    Zero(row, &CampInfo::Pad37);
    Zero(row, &CampInfo::Pad3454);
    Zero(row, &CampInfo::Pad3657);
    f.Add(&row, sizeof row);
  }
  return f.h;
}

uint64_t ArmsDigest() {
  Fnv f;
  for (int a = 0; a < ArmsCount && a < MaxArms; ++a) {
    ArmInfo row = ArmInfoTable[a];
    Zero(row, &ArmInfo::Pad53);
    Zero(row, &ArmInfo::Pad130);
    Zero(row, &ArmInfo::Pad386);
    f.Add(&row, sizeof row);
  }
  return f.h;
}

}  // namespace

// Gives the records in the world's order with pad bytes zeroed, fit for comparing byte by byte.
// Order is part of the result: both the digest and CompareUnitRecords go by position.
std::vector<TButaiRecord> UnitRecords(const TSLGWorld& world) {
  std::vector<TButaiRecord> out;
  for (const TButai* b : world.AllButai) {
    TButaiRecord r = b->Record();
    Zero(r, &TButaiRecord::Pad57);
    ZeroOne(r, &TButaiRecord::Pad167);
    out.push_back(r);
  }
  return out;
}

// Areas, camps, arms and variables come from the process-wide tables, facilities and units from
// the world passed in. The digest makes sense only while the tables belong to that world.
TDigest TakeDigest(const TSLGWorld& world) {
  TDigest d;
  d.Areas = AreasDigest();
  d.Camps = CampsDigest();
  d.Arms = ArmsDigest();
  Fnv insts;
  for (const TInst* i : world.AllInsts) {
    InstInfo row = i->Info;
    Zero(row, &InstInfo::Pad70);
    ZeroOne(row, &InstInfo::Pad351);
    Zero(row, &InstInfo::Pad397);
    insts.Add(&row, sizeof row);
  }
  d.Insts = insts.h;
  Fnv units;
  const std::vector<TButaiRecord> records = UnitRecords(world);
  // The records lie in one block, so a single Add covers them; with no units it adds nothing and
  // leaves the start value.
  units.Add(records.data(), records.size() * sizeof(TButaiRecord));
  d.Units = units.h;
  d.UnitCount = world.AllButai.Count();
  Fnv vars;
  // Covers the whole array, so a change to any script variable shows.
  vars.Add(ScriptVars, sizeof ScriptVars);
  d.Vars = vars.h;
  return d;
}


namespace {

// Where two lists of unit records first part: the position, the id and the differing byte offsets.
std::string UnitDifference(const std::vector<TButaiRecord>& a, const std::vector<TButaiRecord>& b) {
  // With unequal counts the positions no longer match up, so no record is compared.
  if (a.size() != b.size()) return "(" + std::to_string(a.size()) + " units against " + std::to_string(b.size()) + ")";
  for (size_t i = 0; i < a.size(); ++i) {
    const auto* x = reinterpret_cast<const uint8_t*>(&a[i]);
    const auto* y = reinterpret_cast<const uint8_t*>(&b[i]);
    std::string offsets;
    for (size_t k = 0; k < sizeof(TButaiRecord); ++k) {
      if (x[k] != y[k]) offsets += " " + std::to_string(k);
    }
    // Stops at the first unit that differs. The offsets are cut at 120 characters so that a wholly
    // different record does not flood the log; bytes 134 and 135 read as "bytes 134 135".
    if (!offsets.empty()) return "(unit " + std::to_string(i) + " id " + std::to_string(a[i].Id) + ": bytes" + offsets.substr(0, 120) + ")";
  }
  return "";
}

}  // namespace

TUnitMatch CompareUnitRecords(const std::vector<TButaiRecord>& running, const std::vector<TButaiRecord>& loaded, std::string& where) {
  where = UnitDifference(running, loaded);
  if (where.empty()) return TUnitMatch::Equal;
  // The loop below uses positions of one list in the other, so the lengths must be equal from here
  // on.
  if (running.size() != loaded.size()) return TUnitMatch::Different;
  // Blanking is done on copies, since the parent lookup still needs the loaded records as they
  // came.
  std::vector<TButaiRecord> a = running, b = loaded;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only units whose arms row is of the carried type get the allowance; a record without a row
    // is compared in full.
    const ArmInfo* arms = ArmInfoAt(a[i].ArmsIndex);
    if (!arms || arms->ArmType != ArmTypeCarried) continue;
    // Play can leave a carried aircraft in the facility that made its carrier; the load joins it to
    // its carrier. Standing anywhere else after the load is a real difference.
    bool joined = false;
    for (const TButaiRecord& c : loaded) {
      // The carrier is found by id in the loaded list. If it is not there, joined stays false and
      // the facility is compared.
      if (c.Id == b[i].ParentId) joined = c.InstIndex == b[i].InstIndex;
    }
    // The same fields are blanked on both sides. Say play left the aircraft at facility 7 and its
    // carrier loads at 3: loaded at 3 too, the facility is ignored; loaded at 5, the 7 against 5
    // remains and the result is Different.
    for (TButaiRecord* r : {&a[i], &b[i]}) {
      std::memset(&r->AreaName, 0, sizeof r->AreaName);
      r->Slot = 0;
      if (joined) r->InstIndex = 0;
    }
  }
  // Anything left after the blanking is real and replaces where; otherwise where keeps telling of
  // the placement found at first.
  if (const std::string other = UnitDifference(a, b); !other.empty()) {
    where = other;
    return TUnitMatch::Different;
  }
  return TUnitMatch::CarriedPlacement;
}

// Folds the six hashes in a fixed order, so values from two runs can be compared. UnitCount is
// left out and counts in Differences only.
uint64_t TDigest::All() const {
  Fnv f;
  for (uint64_t v : {Areas, Camps, Arms, Insts, Units, Vars}) f.Add(&v, sizeof v);
  return f.h;
}

// Names the differing parts, parted by one space; an empty string means equal. SaveRoundTrip
// compares the result with exactly "units", so the names and the spacing matter.
std::string TDigest::Differences(const TDigest& o) const {
  std::string out;
  auto diff = [&](bool d, const char* name) {
    if (d) out += out.empty() ? name : std::string(" ") + name;
  };
  diff(Areas != o.Areas, "areas");
  diff(Camps != o.Camps, "camps");
  diff(Arms != o.Arms, "arms");
  diff(Insts != o.Insts, "facilities");
  diff(Units != o.Units || UnitCount != o.UnitCount, "units");
  diff(Vars != o.Vars, "vars");
  return out;
}

std::string TSoakResult::Summary(uint32_t seed) const {
  std::ostringstream s;
  int findings = 0;
  // Adds up hits, not kinds: counts of 3 and 2 give 5 findings.
  for (const auto& [n, count] : Log.FindingCounts) findings += count;
  s << "soak: seed " << seed << " turns " << Turns << " frames " << Frames << " battles " << Battles << " units made " << UnitsMade
    << " lost " << UnitsLost << " saves checked " << SaveChecks << " selection dialogs " << SelectionDialogs << " findings " << findings << " failures " << Log.Failures.size()
    << (Stalled ? " STALLED" : "") << (GameOver ? " game-over" : "") << (Stopped ? " stopped" : "") << " time " << Seconds << " s "
    << (Seconds > 0 ? Turns / Seconds : 0.0) << " turns/s " << (Ok() ? "ok" : "FAILED");
  return s.str();
}

// ---------------------------------------------------------------- the running game

namespace {

// The phases stepped in one turn, each once and in this order. It begins with phInfo because
// AfterPhaseStep empties its list there and then records phInfo as the first entry.
const int ExpectedTurn[] = {phInfo, phInfoDone, phEnterPrepare, phPrepare, phPrepareDone, phEnterCommand, phCommand,
                            phCommandDone, phEnterFaction, phFaction, phMove, phTurnEnd};

// write may take fewer bytes than asked, so it is repeated until none are left. Zero bytes succeed
// at once, which a save without units needs.
bool WriteAll(int fd, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  while (n > 0) {
    const ssize_t w = write(fd, b, n);
    if (w <= 0) return false;
    b += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, void* p, size_t n) {
  auto* b = static_cast<uint8_t*>(p);
  while (n > 0) {
    const ssize_t r = read(fd, b, n);
    // A result of 0 means the other end was closed, so a child that died halfway gives false and
    // not a short record.
    if (r <= 0) return false;
    b += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// What the invariants compare across one step.
struct TBefore {
  int Phase = 0;
  int Turn = 0;
  int Units = 0;
  // Camp numbers by area, -1 where there is no owner. Empty means there was no world yet, and the
  // checks then skip the step.
  std::vector<int> Owners;
  std::vector<int> Money;
};

// Every area whose owner differs between two snapshots of the owners; how names when ("between steps").
void CheckOwnersKept(TCheckLog& log, const std::vector<int>& was, const std::vector<int>& now, const std::string& how) {
  for (size_t a = 0; a < was.size() && a < now.size(); ++a) {
    if (now[a] != was[a]) {
      log.Fail(7, "area " + std::to_string(a) + " passed from camp " + std::to_string(was[a]) + " to " + std::to_string(now[a]) + how);
    }
  }
}

// Money, industry and development of every camp at 0 or above.
void CheckStocks(TCheckLog& log, const std::string& how) {
  for (int c = 0; c < CampCount && c < MaxCamps; ++c) {
    const CampInfo& camp = CampInfoTable[c];
    if (camp.Money < 0 || camp.Industry < 0 || camp.Development < 0) {
      log.Fail(9, "camp " + std::to_string(c) + " money " + std::to_string(camp.Money) + " industry " + std::to_string(camp.Industry) +
                      " development " + std::to_string(camp.Development) + how);
    }
  }
}

// One run of the game. It owns the form, clock, work folder and debug capture and borrows the
// backend and the strategy mode. The installed hooks capture this, so they must be cleared before
// the object goes.
class TGame : public TWorldObserver {
 public:
  explicit TGame(const TSoakOptions& o) : options_(o) {}
  ~TGame() override;
  TSoakResult Run();

  void ButaiUnlinked(TButai&) override { ++result_.UnitsLost; }

 private:
  void SetUp();
  void Frame();
  void RunPosted();
  void HarnessActions();
  bool PlayUnitSelection();
  TBefore Snapshot() const;
  void BetweenSteps(const TBefore& now);
  void AfterPhaseStep(const TBefore& before);
  void AfterBattleStep(const TBefore& before);
  void CommonChecks(const TBefore& before, bool battle);
  void CheckOrders();
  void CheckDebugLines();
  void SaveRoundTrip();
  void EndOfTurn();
  std::string Dump() const;
  std::string Where() const;

  TSoakOptions options_;
  TSoakResult result_;
  std::unique_ptr<WorkFolder> folder_;
  std::unique_ptr<platform::TestClock> clock_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<DebugCapture> debug_;
  platform::HeadlessBackend* backend_ = nullptr;
  // Borrowed; null until Run sees the form's strategy mode, and the hooks check nothing before
  // that.
  TSLGMode* slg_ = nullptr;
  bool observing_ = false;
  std::vector<int> sequence_;  // phases stepped this turn
  // Set by the first phInfo step. Before it no phases are recorded and no turn is ended, since the
  // run may join a turn partway.
  bool firstTurnSeen_ = false;
  // Frames since the last finished turn, set back by EndOfTurn and held against TurnFrameBudget.
  int turnFrames_ = 0;
  // The surrender flags as the last checked step left them, by camp number.
  std::vector<int> surrendered_;
  // How often each surrender line has been seen; kept for the whole run, as a camp may surrender
  // only once.
  std::map<std::string, int> surrenderLines_;
  // Orders already counted and checked, known by address, because the same queue is looked at
  // after many steps.
  std::set<const TCombatInfo*> seenOrders_;
  // The turn last saved, so that several idle frames in one turn make one save check.
  int lastSaveTurn_ = -1;
  int nextId_ = 0;
  // Compared by address only; the mode may have been freed since.
  TMode* lastMode_ = nullptr;
  const TMode* lastSelection_ = nullptr;
  bool lastWasBox_ = false;
  TBefore lastAfter_;  // the game as the last checked step left it
  // Stall detection.
  std::string stallKey_;
  int stallFrames_ = 0;
};

// Takes the game down in order: the observer leaves while the world still exists, then the form
// goes, then the globals it used are reset.
TGame::~TGame() {
  if (slg_ && slg_->World && observing_) slg_->World->RemoveObserver(this);
  form_.reset();
  platform::ClearPostedMessages();
  // The hook functions hold a pointer to this object and must not outlive it.
  MainFormHooks = {};
  SlgChildren = {};
  AutoMode = 0;
  PendingMessages.Clear();
  if (backend_) backend_->keyToggled[platform::VK_CAPITAL] = false;
  debug_.reset();
  clock_.reset();
  // Goes last, after the form and the capture that worked while it was in place.
  folder_.reset();
}

std::string TGame::Where() const {
  return "turn " + std::to_string(ScriptVars[svTurn]) + " phase " + std::to_string(slg_ ? slg_->Phase : 0);
}

std::string TGame::Dump() const {
  std::ostringstream s;
  // Works at any point of the run: a missing form, mode or battle queue is printed as none or 0.
  TMode* m = form_ ? form_->CurrentMode : nullptr;
  s << "mode " << (m ? typeid(*m).name() : "none") << " (" << (m ? m->Name : "") << ") state " << (m ? m->State : 0);
  if (slg_) {
    s << " UiState " << slg_->UiState << " Phase " << slg_->Phase << " BattleStep " << slg_->BattleStep << " queue "
      << (slg_->Battles ? slg_->Battles->Queue.size() : 0) << " turn " << ScriptVars[svTurn] << " cue " << ScriptVars[svCue];
  }
  return s.str();
}

// Prepares folder, clock and backend before the form is created, and the hooks before play begins.
// A missing archive throws out of RunSoak, and the destructor still cleans up whatever was made.
void TGame::SetUp() {
  folder_ = std::make_unique<WorkFolder>();
  for (const char* a : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"}) {
    if (!fs::exists(options_.DemoGame / a)) throw std::runtime_error("no demo archive " + (options_.DemoGame / a).string());
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder.
    fs::create_symlink(fs::absolute(options_.DemoGame / a), folder_->Path() / a);
  }
  // The story mode finds these loose files before the archive's: every cue is handed straight back.
  std::string script;
  for (const std::string& line : options_.MainScript) script += line + "\r\n";
  WorkFolder::Write(folder_->Path() / "text" / "mainscr.txt", script);
  WorkFolder::Write(folder_->Path() / "text" / "mainkvb.txt", std::string("1\t\t\t\tsoak\r\n"));
  fs::create_directories(folder_->Path() / "Save");
  // Game time moves only when Frame advances this clock, so a slow machine does not change the
  // run.
  clock_ = std::make_unique<platform::TestClock>(50000);
  backend_ = &platform::InstallHeadless();
  backend_->OpenWindow("soak", 800, 600);
  MainFormHooks = {};
  MainFormHooks.WaveDeviceExists = [] { return false; };
  std::fill(std::begin(GameSettings), std::end(GameSettings), 0);  // effects shown, windowed
  // Clears what an earlier run in the same process may have left in the variables.
  std::fill(std::begin(ScriptVars), std::end(ScriptVars), 0);
  LoadedSaveSlot = 0;
  AutoMode = 1;
  PendingMessages.Clear();
  platform::ClearPostedMessages();
  debug_ = std::make_unique<DebugCapture>();
  form_ = std::make_unique<TMainForm>();
  form_->FormCreate();
  RandSeed(options_.Seed);  // the start-up seeds from the wall clock
  form_->NoSound = 1;
  form_->RootMode->State = 0;
  InstallStrategyMode();
  InstallSaveLoadScreens();
  SlgChildren.WorldSource = nullptr;   // the demo world's tables
  SlgChildren.CreateStory = nullptr;   // the real story mode
  backend_->keyToggled[platform::VK_CAPITAL] = true;

  // The hook stands in for the step, so it has to call the driver itself. The snapshot must come
  // first: the step may move the phase on, and the checks need to know which phase was run.
  MainFormHooks.PhaseDriver = [this](TSLGMode* s) {
    const TBefore before = Snapshot();
    BetweenSteps(before);
    s->PhaseDriver();
    AfterPhaseStep(before);
  };
  MainFormHooks.ProcessBattleQueue = [this](TSLGMode* s) {
    const TBefore before = Snapshot();
    BetweenSteps(before);
    s->ProcessBattleQueue();
    AfterBattleStep(before);
  };
  form_->HeadChoice = options_.HeadChoice;
  // Done last, so that the hooks are in place before the strategy mode takes its first step.
  form_->RootMode->State = tsStrategy;
}

// Copies what the checks compare across a step. Without a world it returns empty lists.
TBefore TGame::Snapshot() const {
  TBefore b;
  if (!slg_ || !slg_->World) return b;
  b.Phase = slg_->Phase;
  b.Turn = ScriptVars[svTurn];
  b.Units = slg_->World->AllButai.Count();
  for (int a = 0; a < AreaCount && a < MaxAreas; ++a) {
    const TArea* area = slg_->World->AreaAt(a);
    b.Owners.push_back(area && area->Owner ? area->Owner->Number : -1);
  }
  for (int c = 0; c < CampCount && c < MaxCamps; ++c) b.Money.push_back(CampInfoTable[c].Money);
  return b;
}

// Between two steps only the story mode and the dialogs run: no owner, unit count or turn changes
// there under the demo script.
void TGame::BetweenSteps(const TBefore& now) {
  const TBefore& last = lastAfter_;
  // There is nothing to compare before the first checked step.
  if (last.Owners.empty() || now.Owners.size() != last.Owners.size()) return;
  TCheckLog& log = result_.Log;
  // The log's place is set before any check, since Fail puts it into the text.
  log.Where = "turn " + std::to_string(now.Turn) + " before phase " + std::to_string(now.Phase);
  CheckOwnersKept(log, last.Owners, now.Owners, " between steps");
  if (now.Units != last.Units) log.Fail(23, "unit count " + std::to_string(last.Units) + " -> " + std::to_string(now.Units) + " between steps");
  if (now.Turn != last.Turn) log.Fail(1, "the turn changed between steps");
  CheckStocks(log, " between steps");
}

// Runs until the queue is empty, so messages posted by a handler are delivered in the same call.
void TGame::RunPosted() {
  platform::PostedMessage m;
  while (platform::TakePostedMessage(m)) form_->WindowMessage(m);
}

void TGame::Frame() {
  clock_->Advance(16);
  static_cast<platform::LoopClient&>(*form_).FrameTick();
  // Released modes are freed after the tick, when it is no longer running in one of them.
  form_->FreeReleasedModes();
}

// Plays the unit selection when it is on top. It returns true whenever that dialog is open, also
// on frames where it only waits.
bool TGame::PlayUnitSelection() {
  auto* sel = dynamic_cast<TSelectButaiDlgMode*>(form_->CurrentMode);
  if (!sel) return false;
  if (sel != lastSelection_) {
    lastSelection_ = sel;
    ++result_.SelectionDialogs;
  }
  // Clicks only in state 2; in any other state the dialog is left to its own frames.
  if (sel->State != 2) return true;
  // The facility picker first, then the unit tags in order, then OK.
  for (TButtonSprite* b : sel->InstButtons) {
    // Tested before each button, since a click may set the target; the rest are then left alone.
    if (sel->Selection->TargetInstIndex >= 0) break;
    if (b && b->Enabled && b->Visible && b->OnClick) b->OnClick(b);
  }
  for (TButtonSprite* tag : sel->GridTags) {
    // Tags are clicked from the first on until OK is enabled, so no more units are picked than
    // that takes.
    if (sel->OKEnabled) break;
    if (tag && tag->Visible) sel->TagClick(tag);
  }
  // Sent whether or not OK became enabled.
  uint16_t key = platform::VK_SPACE;
  form_->RouteKeyDown(key, 0);
  return true;
}

// Ends the prepare and command phases in the player's place. It acts only when the strategy mode
// is on top, idle and its phase button enabled; otherwise it tries the selection dialog.
void TGame::HarnessActions() {
  if (!slg_) return;
  if (form_->CurrentMode == slg_ && slg_->UiState == usIdle && (slg_->Phase == phPrepare || slg_->Phase == phCommand) &&
      slg_->PhaseButton && slg_->PhaseButton->Enabled) {
    // The save comes before the key, while the phase is still at rest. With SaveEvery 5 it happens
    // on turns 5, 10, 15; 0 turns it off.
    if (slg_->Phase == phPrepare && options_.SaveEvery > 0 && ScriptVars[svTurn] % options_.SaveEvery == 0 && lastSaveTurn_ != ScriptVars[svTurn]) {
      lastSaveTurn_ = ScriptVars[svTurn];
      SaveRoundTrip();
    }
    uint16_t key = 'E';
    form_->RouteKeyDown(key, 0);
    return;
  }
  PlayUnitSelection();
}

void TGame::CheckDebugLines() {
  for (const std::string& line : debug_->Lines()) {
    // rfind at position 0 tests for a prefix, so the words further along a line do not count.
    if (line.rfind("Err:", 0) == 0 || line.rfind("Error Not Match", 0) == 0) result_.Log.Fail(13, "debug line \"" + line + "\"");
  }
  // Emptied after each check, so a line is reported once and under the step that wrote it.
  debug_->Clear();
}

// The checks shared by phase and battle steps. The callers must have set the log's place and made
// sure that there is a world.
void TGame::CommonChecks(const TBefore& before, bool battle) {
  TCheckLog& log = result_.Log;
  const TSLGWorld& world = *slg_->World;
  const TBefore after = Snapshot();
  CheckLinks(world, log);
  CheckIds(world, log);
  CheckRanges(world, log);
  CheckOwners(world, log);
  CheckDebugLines();
  // Uses the phase after the step: orders may wait in the queue during the faction phase only.
  if (slg_->Phase != phFaction && slg_->Battles && !slg_->Battles->Queue.empty()) {
    log.Fail(4, std::to_string(slg_->Battles->Queue.size()) + " battle orders outside the faction phase");
  }
  // With six camps the variable must read 4.
  if (ScriptVars[svLiveCamps] != CampCount - 2) log.Fail(5, "live camps " + std::to_string(ScriptVars[svLiveCamps]));
  // Owners change only in the move phase.
  if (battle || before.Phase != phMove) CheckOwnersKept(log, before.Owners, after.Owners, "");
  CheckStocks(log, "");
  for (int c = FirstMajorCamp; c < CampCount && c < MaxCamps; ++c) {
    // Surrender goes one way: a flag once seen set must stay set.
    if (surrendered_[c] && !ScriptVars[svSurrendered + c]) log.Fail(17, "camp " + std::to_string(c) + " is no longer surrendered");
    surrendered_[c] = ScriptVars[svSurrendered + c];
  }
  if (!slg_->PlayerCamp || slg_->PlayerCamp->Number != 0) log.Fail(19, "the player camp is not camp 0");
  if (ScriptVars[svEndReason] == 3) log.Fail(19, "the game ended for the player's loss");
  // Both may be unset; when both are set, the facility has to be one of that area's slots.
  if (slg_->CurrentInst && slg_->CurrentArea &&
      std::find(std::begin(slg_->CurrentArea->Slots), std::end(slg_->CurrentArea->Slots), slg_->CurrentInst) == std::end(slg_->CurrentArea->Slots)) {
    log.Fail(25, "the current facility is not in the current area");
  }
  // Unit count: made in production (22), aircraft without carrier lost in the faction phase (5),
  // either in the move phase (7); battles never delete.
  const int units = after.Units;
  // Measured as the net change of the step: three made and one lost within it add 2.
  if (units > before.Units) result_.UnitsMade += units - before.Units;
  // Goes by the phase that was run, as the mode may already stand in the next one.
  const bool mayGrow = !battle && (before.Phase == phPrepareDone || before.Phase == phMove);
  const bool mayShrink = !battle && (before.Phase == phFaction || before.Phase == phMove);
  if ((units > before.Units && !mayGrow) || (units < before.Units && !mayShrink)) {
    log.Fail(23, "unit count " + std::to_string(before.Units) + " -> " + std::to_string(units));
  }
  if (ScriptVars[svTurn] != before.Turn && (battle || before.Phase != phInfo)) log.Fail(1, "the turn changed outside the turn start");
  CheckOrders();
  // The state just checked becomes what BetweenSteps compares with before the next step.
  lastAfter_ = after;
}

void TGame::CheckOrders() {
  if (!slg_->Battles) return;
  // Once the queue is empty its orders are gone, and a new one could get an old address and be
  // taken for seen.
  if (slg_->Battles->Queue.empty()) seenOrders_.clear();
  for (const auto& order : slg_->Battles->Queue) {
    // insert reports false for an order met before, so each is counted and checked on first sight,
    // before battles change its units.
    if (!seenOrders_.insert(order.get()).second) continue;
    TCheckLog& log = result_.Log;
    const TCombatInfo& o = *order;
    ++result_.Battles;
    if (o.SankaButai.Empty()) {
      log.Fail(24, "an order without units");
      continue;
    }
    if (o.DefenderCount > 6) log.Fail(24, "an order with " + std::to_string(o.DefenderCount) + " defenders");
    for (const TButai* b : o.SankaButai) {
      if (b->Camp != o.Attacker) log.Fail(24, UnitName(b) + " is in an order of another camp");
      if (!b->Arms || b->Arms->Domain != o.AttackDomain) log.Fail(24, UnitName(b) + " is in an order of another domain");
      // The facility is tested before its area is read, so an order without one is reported too.
      if (!o.DefInst || b->TargetArea != o.DefInst->AreaNumber) log.Fail(24, UnitName(b) + " is in an order against another facility");
      if (!b->InBattle) log.Fail(24, UnitName(b) + " is in an order but not flagged");
    }
  }
}

// Runs after each phase step. before.Phase is the phase that was run, and it picks the extra
// checks on top of the common ones.
void TGame::AfterPhaseStep(const TBefore& before) {
  if (!slg_ || !slg_->World || before.Owners.empty()) return;
  TCheckLog& log = result_.Log;
  log.Where = "turn " + std::to_string(before.Turn) + " phase " + std::to_string(before.Phase);
  const TSLGWorld& world = *slg_->World;
  if (before.Phase == phInfo) {
    if (ScriptVars[svTurn] != before.Turn + 1) log.Fail(1, "the turn went from " + std::to_string(before.Turn) + " to " + std::to_string(ScriptVars[svTurn]));
    // At phInfo the list holds the whole turn before. It is judged from the second phInfo on, when
    // a full turn has been recorded.
    if (firstTurnSeen_ && sequence_ != std::vector<int>(std::begin(ExpectedTurn), std::end(ExpectedTurn))) {
      std::string seq;
      for (int p : sequence_) seq += std::to_string(p) + " ";
      log.Fail(2, "the turn's phases were " + seq);
    }
    // The closing digest is taken here, so it already includes the new turn's phInfo step.
    if (firstTurnSeen_) EndOfTurn();
    firstTurnSeen_ = true;
    sequence_.clear();
    for (const TButai* b : world.AllButai) {
      // Targets, battle flags and state 4 belong to one turn, and the step just run must have
      // cleared them.
      if (b->TargetArea != -1 || b->InBattle || b->State == 4) log.Fail(3, UnitName(b) + " keeps an order into the new turn");
    }
  }
  if (firstTurnSeen_) sequence_.push_back(before.Phase);
  CommonChecks(before, false);
  if (before.Phase == phInfoDone) {
    // Skipped unless the snapshot holds a figure for each camp, since the loop goes by camp
    // number.
    if (before.Money.size() == static_cast<size_t>(CampCount)) {
      for (int c = 0; c < CampCount && c < MaxCamps; ++c) {
        if (CampInfoTable[c].Money < before.Money[c]) log.Fail(10, "camp " + std::to_string(c) + " lost money in the income phase");
      }
    }
    for (int a = 0; a < ArmsCount && a < MaxArms; ++a) {
      // A row in development needs at least one turn left after this phase.
      if (ArmInfoTable[a].DevState == 2 && ArmInfoTable[a].DevTurnsLeft < 1) log.Fail(15, "arms row " + std::to_string(a) + " develops with no turn left");
    }
    // Allowed from 5 to 12 of every 24 turns: turn 29 gives 5 and passes, turn 28 gives 4 and
    // fails.
    const int month = ScriptVars[svTurn] % 24;
    if (ScriptStateBlock.ColdWave > 0 && (month < 5 || month > 12)) log.Fail(16, "a cold wave at turn " + std::to_string(ScriptVars[svTurn]));
  }
  if (before.Phase == phPrepareDone && before.Money.size() == static_cast<size_t>(CampCount)) {
    for (int c = 0; c < CampCount && c < MaxCamps; ++c) {
      if (CampInfoTable[c].Money > before.Money[c]) log.Finding(10, "camp " + std::to_string(c) + " gained money while planning (a refund)");
    }
  }
  if (before.Phase == phMove) {
    int sum = 0;
    // The camps' counters start at variable 500; the last bound keeps the index below 547.
    for (int c = 0; c < CampCount && c < MaxCamps && 500 + c < 547; ++c) {
      int n = 0;
      // The last area is left out of the count. With five areas, 0 to 3 are counted and the sum
      // checked below must be 4.
      for (int a = 0; a <= AreaCount - 2; ++a) {
        const TArea* area = world.AreaAt(a);
        n += area && area->Owner && area->Owner->Number == c;
      }
      if (ScriptVars[500 + c] != n) log.Fail(8, "camp " + std::to_string(c) + " counts " + std::to_string(ScriptVars[500 + c]) + " areas, owns " + std::to_string(n));
      sum += ScriptVars[500 + c];
    }
    if (sum != AreaCount - 1) log.Fail(8, "the area counts sum to " + std::to_string(sum));
    for (const TButai* b : world.AllButai) {
      if (!b->Area) continue;
      const bool carriedType = b->Arms && b->Arms->ArmType == ArmTypeCarried;
      // A unit of strength 0 must be gone after the move, except a carried aircraft that still has
      // its carrier.
      if (b->Strength == 0 && !(carriedType && b->Carrier)) log.Fail(11, UnitName(b) + " has strength 0 after the move phase");
      if (carriedType && !b->Carrier) log.Fail(11, UnitName(b) + " is a carried aircraft without a carrier");
    }
    for (int i = 0; i < MessageList.Count(); ++i) {
      const std::string& line = MessageList[i];
      // The same line counts as a repeat across turns, because the counts are never cleared.
      if (line.find("は降伏しました。") != std::string::npos && ++surrenderLines_[line] > 1) log.Fail(17, "a camp surrendered twice: " + line);
    }
    // Capacity after the move is not promised once units that arrived late have been placed.
    for (int a = 0; a < AreaCount && a < MaxAreas; ++a) {
      const TArea* area = world.AreaAt(a);
      if (!area || !area->IsLand() || !area->Slots[0]) continue;
      int air = 0, ships = 0;
      for (const TButai* b : area->Slots[0]->Butai) {
        if (!b->Arms) continue;
        // An aircraft aboard a carrier takes no room: two fighters and one carried aircraft count
        // as 2.
        air += b->Arms->Domain == 2 && !b->Carrier;
        ships += b->Arms->Domain == 1;
      }
      if (air > area->AirCapacity || ships > area->PortCapacity) {
        log.Finding(26, "area " + std::to_string(a) + " holds " + std::to_string(air) + " aircraft and " + std::to_string(ships) + " ships");
      }
    }
  }
}

void TGame::AfterBattleStep(const TBefore& before) {
  if (!slg_ || !slg_->World || before.Owners.empty()) return;
  result_.Log.Where = "turn " + std::to_string(before.Turn) + " battle step " + std::to_string(slg_->BattleStep);
  CommonChecks(before, true);
}

// Closes a turn: counts it, restarts the frame budget and records its digest, so two runs from one
// seed can be compared turn by turn.
void TGame::EndOfTurn() {
  ++result_.Turns;
  turnFrames_ = 0;
  const TDigest d = TakeDigest(*slg_->World);
  result_.TurnDigests.push_back(d.All());
  if (options_.TurnLines) {
    // Sixteen hex digits and the closing zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.All()));
    *options_.TurnLines << "turn " << result_.Turns << " digest " << hex << " units " << d.UnitCount << " battles " << result_.Battles
                        << " made " << result_.UnitsMade << " lost " << result_.UnitsLost << "\n";
    // Flushed each turn, so the lines are there even if the process dies in the next one.
    options_.TurnLines->flush();
  }
}

// Saves the running game with the game's own writer and loads the file into a fresh world, in a
// child process: the tables are process-wide, and the running game must not see the load.
void TGame::SaveRoundTrip() {
  // Taken before the fork, so it describes the very state the child saves.
  const TDigest running = TakeDigest(*slg_->World);
  int pipeFd[2];
  if (pipe(pipeFd) != 0) {
    result_.Log.Fail(22, "no pipe for the save check");
    return;
  }
  // The child gets its own copy of the tables and may overwrite them by loading; results come back
  // through the pipe.
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFd[0]);
    TDigest loaded;
    std::vector<TButaiRecord> records;
    int ok = 0;
    try {
      WriteSaveFile(0, *slg_->World, slg_->Story(), nullptr);
      TSLGWorld fresh;
      // The tables are loaded afresh and the world built before the save is read into it. The
      // links are made last, when the units are back.
      fresh.StartGame(LoadGameTextFile);
      const TLoadResult r = LoadSavedGame(SaveFileName(0), fresh);
      if (r.Ok) {
        LoadedSaveSlot = 1;
        fresh.RebuildLinks();
        fresh.RelinkButai();
        loaded = TakeDigest(fresh);
        records = UnitRecords(fresh);
        ok = 1;
      }
    } catch (...) {
      // An exception must not leave this block, or the child would go on playing its copy of the
      // parent's run.
      ok = 0;
    }
    const int32_t count = static_cast<int32_t>(records.size());
    // The parent reads in this same order: the flag, the digest, the count, the records. Raw bytes
    // will do, as both ends are the same program.
    const bool sent = WriteAll(pipeFd[1], &ok, sizeof ok) && WriteAll(pipeFd[1], &loaded, sizeof loaded) &&
                      WriteAll(pipeFd[1], &count, sizeof count) && WriteAll(pipeFd[1], records.data(), records.size() * sizeof(TButaiRecord));
    // Ends the child without exit handlers and without flushing the output buffers copied from the
    // parent, which would print that text twice.
    _exit(sent ? 0 : 1);
  }
  // While the parent held the write end open, a child that died would never give it an end of
  // file.
  close(pipeFd[1]);
  int ok = 0;
  TDigest loaded;
  int32_t count = 0;
  std::vector<TButaiRecord> records;
  // A failed fork gives pid -1 and reads nothing. The count is checked before it sizes the vector.
  bool read = pid > 0 && ReadAll(pipeFd[0], &ok, sizeof ok) && ReadAll(pipeFd[0], &loaded, sizeof loaded) &&
              ReadAll(pipeFd[0], &count, sizeof count) && count >= 0 && count <= SaveMaxButai;
  if (read) {
    records.resize(static_cast<size_t>(count));
    read = ReadAll(pipeFd[0], records.data(), records.size() * sizeof(TButaiRecord));
  }
  close(pipeFd[0]);
  int status = 0;
  // Waits only after reading: a child with more records than the pipe holds blocks until they are
  // taken, and waiting first would hang both.
  if (pid > 0) waitpid(pid, &status, 0);
  result_.Log.Where = Where();
  ++result_.SaveChecks;
  if (!read || !ok) {
    result_.Log.Fail(22, "the save could not be written and loaded again");
  } else if (const std::string d = running.Differences(loaded); !d.empty()) {
    std::string where;
    const TUnitMatch units = CompareUnitRecords(UnitRecords(*slg_->World), records, where);
    // The allowance holds only if the units are the sole part that differs and only by a carried
    // aircraft's placement.
    if (d == "units" && units == TUnitMatch::CarriedPlacement) {
      result_.Log.Finding(22, "the load places a carried aircraft with its carrier " + where);
    } else {
      result_.Log.Fail(22, "the loaded game differs in " + d + " " + where);
    }
  }
}

// The frame loop. Each pass delivers messages, acts for the player, ticks once and then looks for
// reasons to stop: a lost mode, game over, a stall or too many failures.
TSoakResult TGame::Run() {
  // The wall clock (<chrono> does not build under this execution charset).
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double start = now();
  SetUp();
  // Sized for the largest number of camps before the first frame, because the checks index it by
  // camp number.
  surrendered_.assign(MaxCamps, 0);
  int frame = 0;
  for (; result_.Turns < options_.Turns; ++frame) {
    if (options_.Stop && *options_.Stop) {
      result_.Stopped = true;
      break;
    }
    RunPosted();
    // Taken once and then kept, so the test after the frame can tell that the form has dropped or
    // replaced it.
    if (!slg_ && form_->SlgMode) slg_ = form_->SlgMode;
    if (slg_ && slg_->World && !observing_) {
      // Added once, as soon as the world exists, so that no unit is counted as lost twice.
      slg_->World->AddObserver(this);
      observing_ = true;
    }
    HarnessActions();
    // Delivers what the key presses just posted before the frame runs.
    RunPosted();
    Frame();
    if (slg_ && form_->SlgMode != slg_) {
      result_.Log.Fail(20, "the strategy mode ended: " + Dump());
      break;
    }
    if (slg_ && slg_->GameOver) {
      result_.GameOver = true;
      break;
    }
    // A report or confirmation box leaves no lines behind when it closes.
    TMode* current = form_->CurrentMode;
    const bool box = dynamic_cast<TInfoDlgMode*>(current) || dynamic_cast<TConfirmDlgMode*>(current);
    // Fires on the frame where a box gives way to something that is not a box; one box following
    // another may still hold lines.
    if (lastWasBox_ && current != lastMode_ && !box && MessageList.Count() != 0) {
      result_.Log.Where = Where();
      result_.Log.Fail(18, std::to_string(MessageList.Count()) + " lines left after a box closed");
    }
    lastWasBox_ = box;
    lastMode_ = current;
    // Stall: nothing of (mode, its state, UiState, phase, battle step, queue) changed for long.
    std::ostringstream key;
    key << (current ? typeid(*current).name() : "-") << " " << (current ? current->State : 0);
    if (slg_) key << ' ' << slg_->UiState << ' ' << slg_->Phase << ' ' << slg_->BattleStep << ' ' << (slg_->Battles ? slg_->Battles->Queue.size() : 0);
    if (key.str() == stallKey_) {
      // With a limit of 100, the 101st repeat of the same key ends the run; any change starts the
      // count again.
      if (++stallFrames_ > options_.StallFrames) {
        result_.Stalled = true;
        result_.Log.Where = Where();
        result_.Log.Fail(20, "stalled for " + std::to_string(stallFrames_) + " frames: " + Dump());
        break;
      }
    } else {
      stallKey_ = key.str();
      stallFrames_ = 0;
    }
    // A cycle that never reaches the next turn (a hold handing the cue back and forth) is a stall too.
    if (firstTurnSeen_ && ++turnFrames_ > options_.TurnFrameBudget) {
      result_.Stalled = true;
      result_.Log.Where = Where();
      result_.Log.Fail(20, "a turn took more than " + std::to_string(options_.TurnFrameBudget) + " frames: " + Dump());
      break;
    }
    // The log keeps no more than 200 failures, so playing on would record nothing new.
    if (result_.Log.Failures.size() >= 200) break;
    // Guards the start-up only; once the strategy mode is there, the stall checks take over.
    if (!slg_ && frame > 1000) {
      result_.Log.Fail(20, "no strategy mode after 1000 frames: " + Dump());
      break;
    }
  }
  result_.Frames = frame;
  result_.Seconds = now() - start;
  return result_;
}

}  // namespace

// The game is a local object, so its destructor restores the global hooks before the caller goes
// on, also when SetUp throws.
TSoakResult RunSoak(const TSoakOptions& options) {
  TGame game(options);
  return game.Run();
}

}  // namespace soak
