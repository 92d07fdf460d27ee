#pragma once
// The strategy world: camps, areas, facilities and troop units over the master tables, with their
// queries and rules, and the world build. Plain C++: no sprites, no SDL, no mode.
//
// How to use it
// - Ownership. The strategy mode owns one TSLGWorld (a member) and forwards to it; the objects' back-
//   pointer to their owner is World. Every world object is owned by the world: camps and areas by
//   WorldObjects, facilities by AllInsts, units by AllButai.
//   Never delete an object yourself: units end only through DeleteButai or TButai::Disband, which run
//   UnlinkButai (partner Carrier/Carried links, the facility list, every observer) before freeing.
// - A game. World.StartGame() plays music 2 through the observers, loads the master data, builds the
//   world and links the starting units; it throws EMasterDataError on bad data, with nothing built
//   (show the message, go back to the title). The mode sets Phase 101 itself for a new game. A save
//   load: StartGame(), DeleteAllButai(), copy the tables and AllInsts' Info copies from the file,
//   RestoreButai(record) per unit, then RebuildLinks() and RelinkButai(). FreeWorld() ends it.
// - A test world. Either fill the global tables in code (AreaInfoTable, CampInfoTable, InstInfoTable,
//   ArmInfoTable, DistanceTable and the counts; "tests/slg/world_fixture.h" has a tiny world) and call
//   BuildWorld(), then make units with NewButai; or give LoadMasterData/StartGame a TTextSource that
//   serves the five CSV files from memory. TMiniWorld in that header does the latter for a small world,
//   and TSavedWorld there runs the save and load path over the world's blocks.
// - Lookups by number go through AreaAt(i)/CampAt(i) (nullptr when out of range or of the wrong kind);
//   by name through AreaByName/CampByName (nullptr and a log line when unknown). Units whose Area is
//   nullptr are off the map: every loop over AllButai skips them.
// - Loops that can lose two units in one step (a carrier and its aircraft) walk SnapshotIds() and
//   find each unit again with ButaiById, or keep the unit pointer only while it is still listed.
// - Observers. Anything that keeps TButai pointers (detail panel, charts, battle orders, line-ups)
//   derives from TWorldObserver, overrides ButaiUnlinked and registers with AddObserver (and removes
//   itself with RemoveObserver before it dies). The same interface carries what the world tells the
//   screen: construction completed, music, and news lines for the message lists. Debug lines go to
//   DebugLog (frame/debug_log.h), which tests capture with DebugCapture.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "slg/master_data.h"

class TSLGWorld;
class TButai;
class TInst;
class TArea;
class TCamp;

class TSLGObj {
 public:
  enum : int32_t { KindArea = 1, KindButai = 2, KindCamp = 3, KindInst = 4 };
  explicit TSLGObj(int32_t kind) : Kind(kind) {}
  virtual ~TSLGObj() = default;
  TSLGObj(const TSLGObj&) = delete;
  TSLGObj& operator=(const TSLGObj&) = delete;
  int32_t Kind;
};

// Lists of references; they own nothing.
class TButaiList {
 public:
  std::vector<TButai*> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  bool Empty() const { return Items.empty(); }
  TButai* GetItem(int i) const { return Items[static_cast<size_t>(i)]; }
  TButai* operator[](int i) const { return GetItem(i); }
  void Add(TButai* b) { Items.push_back(b); }
  void Delete(int i) { Items.erase(Items.begin() + i); }
  int IndexOf(const TButai* b) const;
  // Removes b when listed; true when it was.
  bool Remove(const TButai* b);
  void Clear() { Items.clear(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }
  // Sum of Attack[i] over the units: i = 1 for kind 0 (land), 3 for 1 (sea), 0 for 2 (air), 2 for 10
  // (facility); 0 for any other kind.
  int32_t SumAttack(int kind) const;
};

class TInstList {
 public:
  std::vector<TInst*> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  TInst* GetItem(int i) const { return Items[static_cast<size_t>(i)]; }
  TInst* operator[](int i) const { return GetItem(i); }
  void Add(TInst* f) { Items.push_back(f); }
  int IndexOf(const TInst* f) const;
  void Clear() { Items.clear(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }
  // The first facility whose copy holds that area number and slot, or nullptr.
  TInst* FindBySlot(int areaNumber, int slot) const;
};

class TArmsList {
 public:
  std::vector<ArmInfo*> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  ArmInfo* GetItem(int i) const { return Items[static_cast<size_t>(i)]; }
  void Add(ArmInfo* a) { Items.push_back(a); }
  void Clear() { Items.clear(); }
};

// What the world tells the rest of the game. Every method has an empty default.
class TWorldObserver {
 public:
  virtual ~TWorldObserver() = default;
  // butai is about to be freed (deleted, disbanded): drop every pointer to it. Its links to camp,
  // area and partner are still readable.
  virtual void ButaiUnlinked(TButai& butai) { (void)butai; }
  // A construction completed at inst (the side panel refreshes when it shows that facility).
  virtual void ConstructionCompleted(TInst& inst) { (void)inst; }
  virtual void PlayBGM(int number) { (void)number; }
  // A news line for the player's message list.
  virtual void AddMessage(const std::string& line) { (void)line; }
};

class TCamp : public TSLGObj {
 public:
  TCamp() : TSLGObj(KindCamp) {}
  int32_t Number = 0;
  TSLGWorld* World = nullptr;
  CampInfo* Info = nullptr;
  // Work fields of the computer's production planning.
  int32_t HostileBorders = 0, DevChoice = 0, Power = 0, PendingNeed = 0, AllyBalance = 0;
  bool EnemyInside = false;

  std::string_view Name() const { return Info->Name.View(); }
  // One of the 101 product entries names the arms row armsIndex (the scan does not stop at "-1").
  bool CanProduce(int armsIndex) const;
};

class TInst : public TSLGObj {
 public:
  TInst() : TSLGObj(KindInst) {}
  int32_t ListIndex = 0;
  TSLGWorld* World = nullptr;
  InstInfo Info{};  // private copy of its type's row with the run-time fields; the save stores it
  TArea* Area = nullptr;
  int32_t AreaNumber = 0;
  int32_t Slot = 0;
  TButaiList Butai;  // units stationed here

  std::string_view TypeName() const { return Info.Name.View(); }
  bool Used() const { return Info.Name.View() != EmptyName; }
  int32_t& HP() { return Info.HP; }
  int32_t HP() const { return Info.HP; }
  int32_t MaxHP() const { return Info.MaxHP; }
  int32_t& Activity() { return Info.Activity; }
  int32_t& BuildType() { return Info.BuildType; }
  int32_t& BuildTurns() { return Info.BuildTurnsLeft; }

  void SetArea(TArea* area);
  // Duplicates and missing units are logged ("Err:２重登録:", "Err:存在しない:") and change nothing.
  void AddButai(TButai* butai);
  void RemoveButai(TButai* butai);
  // Sum of Power over the units whose camp is allied (bit 1) with camp campNumber.
  int32_t AlliedPower(int campNumber) const;
  // A unit with strength not 0 whose relation with camp is exactly 0 or exactly 4.
  bool HostileButaiPresent(const TCamp* camp) const;
  // The camp of the last unit with no target or targeting this area, not of arm type 13, whose
  // relation with camp is exactly 0 or 4; nullptr when none.
  TCamp* HostileCamp(const TCamp* camp) const;
  int32_t CountInProduction() const;
  // The copy becomes row 0 of the table (the vacant site), keeping area number, slot and owner; the
  // facility takes row 0's name as its own.
  void ResetToRow0();
  // Type 1 resets the copy to row 0 at once, free of charge; any other type starts its construction
  // and charges the area owner (money may go below 0: callers test what the camp can afford).
  void StartBuild(int typeIndex);
  // One turn of construction; true when one completed (observers hear ConstructionCompleted).
  bool BuildTick();
};

class TArea : public TSLGObj {
 public:
  TArea() : TSLGObj(KindArea) {}
  TCamp* Owner = nullptr;
  int32_t Number = 0;
  // Estimates of the computer planners; 0 until a planner ran since the world was built or loaded.
  int32_t MinThreat = 0, Threat = 0, ThreatSource = 0, WeakestNeighbour = 0, WeakestLandTarget = 0,
          WeakestSeaTarget = 0, HostileNeighbours = 0, GarrisonValue = 0;
  TSLGWorld* World = nullptr;
  AreaInfo* Info = nullptr;
  int32_t MoveRank = 0, MoveDistance = 0;
  int32_t Conqueror = -1;
  int32_t Defence = 0;
  int32_t LandCapacity = 0, PortCapacity = 0, AirCapacity = 0;
  int32_t UnitCounts[3] = {};
  TInst* Slots[5] = {};
  bool BorrowedSlot[5] = {};
  bool ThreatIsTarget = false;
  int32_t CostCache[MaxAreas] = {};

  std::string_view Name() const { return Info->Name.View(); }
  // The facility of slot k when it exists and is not of type "-1"; else nullptr.
  TInst* UsedSlot(int k) const;
  // Clears the planner estimates and the route cache.
  void ClearPlannerFields();

  void SetOwner(TCamp* camp);
  void RefreshSlotNames();
  TInst* Port() const;
  int AirfieldSlot() const;
  int UsableAirfieldSlot(const TCamp* camp) const;
  bool IsLand() const;
  bool CampHasButai(const TCamp* camp) const;
  int32_t GarrisonPower(int campNumber) const;
  bool HostilePresent(const TCamp* camp) const;
  int32_t HostilePower(const TCamp* camp) const;
  bool Blocked(const TCamp* camp) const;
  int StrongestCamp() const;
  bool CanBeTaken() const;
  bool SeaConnected(const TArea* other) const;
  void Recount();
  // Flags with none of the bits 1, 2, 4 answer false.
  bool HasCapacity(int flags) const;
  bool HasRoom(int flags) const;
  bool CanAccept(const TButai* butai) const;
  // 0 when the counted facilities have no full hit points.
  int32_t ControlPercent() const;
  int32_t PowerVsMask(const TCamp* camp, int domainBits) const;
  int32_t AntiAirPower(const TCamp* camp) const;
  int32_t AntiLandPower(const TCamp* camp) const;
  int32_t AvgDefence(const TCamp* camp, int domain) const;
};

class TButai : public TSLGObj, public TButaiRecord {
 public:
  TButai() : TSLGObj(KindButai), TButaiRecord{} {}
  TCamp* Camp = nullptr;
  TArea* Area = nullptr;  // nullptr off the map
  TInst* Inst = nullptr;
  TSLGWorld* World = nullptr;
  ArmInfo* Arms = nullptr;  // current row (row 231 while a land unit is at sea)
  int32_t ListIndex = 0;
  // Battle working fields.
  int32_t Side = 0, Initiative = 0, TagIndex = 0, LineSlot = 0;
  bool Placed = false;
  bool InBattle = false;
  TButai* Carrier = nullptr;
  bool BrokenFlag = false;
  TButai* Carried = nullptr;
  int32_t AttacksLeft = 0;

  TButaiRecord& Record() { return *this; }
  const TButaiRecord& Record() const { return *this; }

  // nullptr sets CampName "無所属".
  void SetCamp(TCamp* camp);
  // nullptr takes the unit off the map: AreaName "A_EXIT", out of its facility's list, log line.
  void SetArea(TArea* area);
  // nullptr logs "Err:Butai.Inst<-nil" and changes nothing.
  void SetInst(TInst* inst);
  int32_t Power() const;
  void OrderMove(int areaNumber, int slot);
  void ExecuteMove();
  // Becomes the transport row 231 (skipped with a log line when the data has no row 231).
  void Embark(bool rescale);
  int32_t RepairCost1() const;
  int32_t RepairCost2() const;
  void Repair();
  // Option -1 disbands; else starts a conversion into ConvertTargets[option], paying half the cost
  // difference (never negative).
  void StartCustomise(int option);
  // Ends the unit and its carried unit; the unit is freed: do not touch it afterwards.
  void Disband();
  // True for a land unit standing on the transport row with its own row saved.
  bool IsEmbarked() const;
};

class TSLGWorld {
 public:
  TSLGWorld();
  ~TSLGWorld();
  TSLGWorld(const TSLGWorld&) = delete;
  TSLGWorld& operator=(const TSLGWorld&) = delete;

  static constexpr int CampBase = 100;
  TSLGObj* WorldObjects[CampBase + MaxCamps] = {};  // areas 0..99, camps at 100 + camp number
  TButaiList AllButai;                               // owns its units
  TInstList AllInsts;                                // owns its facilities

  // Checked access: nullptr when the index is outside the loaded rows or the object is not of the kind.
  TArea* AreaAt(int index) const;
  TCamp* CampAt(int index) const;
  // By name; nullptr and the log line "Err:Not Match Name @ " + where (the name when where is empty)
  // when no row has the name.
  TArea* AreaByName(std::string_view name, std::string_view where = {}) const;
  TCamp* CampByName(std::string_view name, std::string_view where = {}) const;
  // The live unit with that id, or nullptr.
  TButai* ButaiById(int32_t id) const;
  std::vector<int32_t> SnapshotIds() const;

  // Relation bits of two camps: 1 allied, 2 treaty, 4 special; a treaty mask holding 8 gives exactly
  // 2, one camp with itself exactly 1. A missing camp is hostile (0).
  static int32_t Relation(const TCamp* a, const TCamp* b);

  // Loads the master data and appends the starting units (unlinked: RelinkButai links them).
  void LoadMasterData(const TTextSource& source = LoadGameTextFile);
  // Music 2, LoadMasterData, BuildWorld, RelinkButai, "time[Start] :" log. Throws EMasterDataError
  // with the world left empty.
  void StartGame(const TTextSource& source = LoadGameTextFile);
  // Camps, areas, facilities, lent ports and the capital bonus from the loaded tables (objects of an
  // earlier build are freed; units stay, unlinked, for RelinkButai).
  void BuildWorld();
  // After a load: camps and areas to their rows again, slots from the loaded copies, lent ports,
  // planner fields cleared.
  void RebuildLinks();
  // Every unit to its area, facility and camp by name and slot; a unit of an unknown area leaves the
  // map. A land or air unit at sea embarks (rescaled at a new game, LoadedSaveSlot 0).
  void RelinkButai();
  // Frees every object (pointers cleared) and empties the name fields of the tables; counts stay.
  void FreeWorld();

  TButai* NewButai(TInst* inst, int armsIndex);
  TButai* NewChildButai(TButai* parent, int armsIndex);
  // Re-creates a unit from its save record; nullptr (and a log line) for a record that names an arms
  // row, slot, camp or area it cannot place. A record whose area is "A_EXIT" or unknown is kept off
  // the map, in no facility list.
  TButai* RestoreButai(const TButaiRecord& record);
  // Ends a unit (its carried unit keeps living with strength 0 and no carrier). butai is freed.
  void DeleteButai(TButai* butai);
  // Every unit, last to first (the load path).
  void DeleteAllButai();
  // TButai::Disband: the unit and its carried unit end; butai is freed.
  void DisbandButai(TButai* butai);

  void AddObserver(TWorldObserver* observer);
  void RemoveObserver(TWorldObserver* observer);
  // The one way out of the world for a unit: partners' Carrier/Carried cleared, out of its facility's
  // list, observers told. Does not free it.
  void UnlinkButai(TButai* butai);

  // Observer fan-out, for the rules of this world and of the phases.
  void NotifyConstructionCompleted(TInst& inst);
  void NotifyPlayBGM(int number);
  void NotifyMessage(const std::string& line);

 private:
  TButai* AppendButai(const TButaiRecord& record, int armsIndex);
  void RemoveFromAll(TButai* butai);
  void LendPorts();
  // Frees camps, areas and facilities (and the units, or else only their links) and clears their
  // pointers; the tables stay.
  void FreeObjects(bool units);
  std::vector<TWorldObserver*> observers_;
};

// The transport row when the data has one, else nullptr.
ArmInfo* TransportRow();
// True when the facility exists and is of type name.
bool InstIsType(const TInst* inst, std::string_view name);
