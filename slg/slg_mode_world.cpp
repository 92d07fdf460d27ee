// What the driver and the screen ask of the world: its start and end, the per-turn resets, the
// surrender check, the player camp, and the table the map painting works from.
#include <string>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "screens/front_end.h"
#include "slg/master_data.h"
#include "slg/move_phase.h"
#include "slg/slg_mode.h"
#include "story/story_globals.h"

namespace {

// The world's news for the strategy mode: a unit that ends leaves the detail panel, music goes to
// the sound entry point, news lines to the message list.
class TSlgWorldObserver : public TWorldObserver {
 public:
  explicit TSlgWorldObserver(TSLGMode& slg) : slg_(slg) {}
  // Runs before the unit's links are cut and before it is deleted, so the panel's pointer is
  // dropped while it still points at a live object.
  void ButaiUnlinked(TButai& butai) override {
    if (slg_.DetailObject == &butai) slg_.DetailObject = nullptr;
  }
  void PlayBGM(int number) override { ScreenPlayBGM(number); }
  void AddMessage(const std::string& line) override { MessageList.Add(line); }

 private:
  TSLGMode& slg_;
};

}  // namespace

// The observer holds a reference to slg, so slg must outlive it. The world stores just a plain
// pointer, so the caller keeps the object alive until RemoveObserver has taken it off the list.
std::unique_ptr<TWorldObserver> MakeSlgWorldObserver(TSLGMode& slg) { return std::make_unique<TSlgWorldObserver>(slg); }

// StartGame frees the old world before it reads the new data, so after a false return the former
// world is gone as well. Exceptions other than EMasterDataError pass through to the caller.
bool TSLGMode::WorldStart() {
  // Slot 0 stands for a new game. BuildWorld and RelinkButai test the same variable, so it must
  // keep its value until StartGame returns.
  if (LoadedSaveSlot == 0) ResetGameState();
  try {
    World->StartGame(SlgChildren.WorldSource ? SlgChildren.WorldSource : TTextSource(LoadGameTextFile));
  } catch (const EMasterDataError& e) {
    DebugLog(std::string("Master data: ") + e.what());
    return false;
  }
  if (LoadedSaveSlot == 0) Phase = phOpening;
  return true;
}

// The mode's pointers go first because FreeWorld deletes the objects they point at. The World
// object itself stays and can be started again.
void TSLGMode::WorldFree() {
  CurrentArea = nullptr;
  CurrentInst = nullptr;
  DetailObject = nullptr;
  PlayerCamp = nullptr;
  if (World) World->FreeWorld();
}

void TSLGMode::ClearCardSelection() {
  for (TButai* b : World->AllButai) b->InBattle = false;
}

void TSLGMode::SurrenderCheck() {
  MessageList.Clear();
  SurrenderFallenCapitals(*World, MessageList);
}

// An unknown number leaves the previous PlayerCamp in place.
bool TSLGMode::SetPlayerCamp(int n) {
  TCamp* camp = World->CampAt(n);
  if (!camp) {
    DebugLog("No camp " + IntToStr(n) + " for the player");
    return false;
  }
  PlayerCamp = camp;
  return true;
}

// Goes from the camp's capital name to an area index and accepts it if an area object stands
// there; -1 covers every other case.
int TSLGMode::PlayerCapitalArea() const {
  if (!PlayerCamp || !PlayerCamp->Info) return -1;
  const std::string_view name = PlayerCamp->Info->CapitalName.View();
  if (name == EmptyName) return -1;
  return World->AreaAt(AreaIndexByName(name)) ? AreaIndexByName(name) : -1;
}

// PlayerCapitalArea's -1 needs no test here, since AreaAt answers null for it. x and y are written
// only when the result is true.
bool TSLGMode::PlayerCapitalPoint(int& x, int& y) const {
  const TArea* area = World->AreaAt(PlayerCapitalArea());
  if (!area || area->Info->MapX < 0 || area->Info->MapY < 0) return false;
  x = area->Info->MapX;
  y = area->Info->MapY;
  return true;
}

void TSLGMode::PlayerResources(int& money, int& development, int& industry) const {
  money = development = industry = 0;
  if (!PlayerCamp || !PlayerCamp->Info) return;
  money = PlayerCamp->Info->Money;
  development = PlayerCamp->Info->Development;
  industry = PlayerCamp->Info->Industry;
}

bool TSLGMode::LoadGame(std::string& error) {
  if (!SlgChildren.LoadSavedGame) {
    error = "no save loader";
    return false;
  }
  // The selection is dropped before the loader runs, so it is gone even when loading fails.
  CurrentArea = nullptr;
  CurrentInst = nullptr;
  DetailObject = nullptr;
  if (!SlgChildren.LoadSavedGame(*this, error)) return false;
  // Areas, camps and facilities must be joined first, because RelinkButai finds each unit's place
  // through the areas' slots.
  World->RebuildLinks();
  World->RelinkButai();
  if (!World->CampAt(ScriptVars[svPlayerCamp])) {
    // The loader checks the save's player camp; a world without it has no player to resume.
    error = "the save's player camp " + IntToStr(ScriptVars[svPlayerCamp]) + " does not exist";
    return false;
  }
  return true;
}

int TSLGMode::CurrentAreaNumber() const { return CurrentArea ? CurrentArea->Number : -1; }
// 0 means either slot 0 or no current facility; the number alone does not tell the two apart.
int TSLGMode::CurrentInstSlot() const { return CurrentInst ? CurrentInst->Slot : 0; }
bool TSLGMode::CurrentInstUsed() const { return CurrentInst && CurrentInst->Used(); }

void TSLGMode::ClearCurrentCardSelection() {
  if (!CurrentArea || !CurrentArea->Slots[0]) return;
  for (TButai* b : CurrentArea->Slots[0]->Butai) b->InBattle = false;
}

int TSLGMode::DetailObjectPosition() const {
  // The Kind test is what makes the downcast below valid.
  if (!CurrentArea || !CurrentArea->Slots[0] || !DetailObject || DetailObject->Kind != TSLGObj::KindButai) return -1;
  return CurrentArea->Slots[0]->Butai.IndexOf(static_cast<const TButai*>(DetailObject));
}

std::vector<TAreaPaint> TSLGMode::AreaPaintTable() const {
  std::vector<TAreaPaint> table;
  // Clamping keeps a negative count away from the size_t cast: -3 gives an empty table.
  const int count = AreaCount < 0 ? 0 : (AreaCount > MaxAreas ? MaxAreas : AreaCount);
  table.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const AreaInfo& row = AreaInfoTable[i];
    TAreaPaint& a = table[static_cast<size_t>(i)];
    a.Name = std::string(row.Name.View());
    a.MapX = row.MapX;
    a.MapY = row.MapY;
    a.MiniX = row.MiniX;
    a.MiniY = row.MiniY;
    a.PortX = row.PortX;
    a.PortY = row.PortY;
    const TArea* area = World->AreaAt(i);
    const TCamp* owner = area ? area->Owner : nullptr;
    if (owner && owner->Info) {
      a.Owner = owner->Number;
      // Keeps the low 24 bits, so 0x01FF8040 becomes 0xFF8040.
      a.OwnerColour = static_cast<TColor>(owner->Info->Color) & 0xFFFFFF;
      a.OwnerAlliance = owner->Info->AllianceMask;
      a.Relation = TSLGWorld::Relation(owner, PlayerCamp);
    }
  }
  return table;
}

// Element i is the distance to area i. A bad start gives an empty vector, so check the size before
// indexing.
std::vector<int> TSLGMode::DistancesFrom(int from) const {
  std::vector<int> d;
  if (from < 0 || from >= AreaCount || from >= MaxAreas) return d;
  for (int i = 0; i < AreaCount && i < MaxAreas; ++i) d.push_back(DistanceTable[from][i]);
  return d;
}

int TSLGMode::PlayerAllianceMask() const { return PlayerCamp && PlayerCamp->Info ? PlayerCamp->Info->AllianceMask : 0; }
