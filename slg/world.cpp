// The world build and relink, the unit factory, restore and deletion, and the observers.
#include <algorithm>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/clock.h"
#include "slg/world.h"
#include "story/story_globals.h"

TSLGWorld::TSLGWorld() = default;
// Units are deleted here, so observers still registered get their last ButaiUnlinked calls and
// must be alive. FreeWorld also blanks the global master tables, which are not private to one
// world.
TSLGWorld::~TSLGWorld() { FreeWorld(); }

// Areas and camps share WorldObjects, areas from 0 and camps from CampBase. The Kind test guards
// the downcast, and an index such as -1 gives null, so a lookup result can be passed in unchecked.
TArea* TSLGWorld::AreaAt(int index) const {
  if (index < 0 || index >= AreaCount || index >= MaxAreas) return nullptr;
  TSLGObj* o = WorldObjects[index];
  return o && o->Kind == TSLGObj::KindArea ? static_cast<TArea*>(o) : nullptr;
}

TCamp* TSLGWorld::CampAt(int index) const {
  if (index < 0 || index >= CampCount || index >= MaxCamps) return nullptr;
  TSLGObj* o = WorldObjects[CampBase + index];
  return o && o->Kind == TSLGObj::KindCamp ? static_cast<TCamp*>(o) : nullptr;
}

// A non-empty where replaces the name in the log line, so a caller can say where the bad name
// stood. The result is null on a miss.
TArea* TSLGWorld::AreaByName(std::string_view name, std::string_view where) const {
  TArea* a = AreaAt(AreaIndexByName(name));
  if (!a) DebugLog("Err:Not Match Name @ " + std::string(where.empty() ? name : where));
  return a;
}

TCamp* TSLGWorld::CampByName(std::string_view name, std::string_view where) const {
  TCamp* c = CampAt(CampIndexByName(name));
  if (!c) DebugLog("Err:Not Match Name @ " + std::string(where.empty() ? name : where));
  return c;
}

TButai* TSLGWorld::ButaiById(int32_t id) const {
  for (TButai* b : AllButai) {
    if (b->Id == id) return b;
  }
  return nullptr;
}

// Ids stay usable when units are deleted: a caller can walk the snapshot and ask ButaiById, which
// answers null for a unit that has gone.
std::vector<int32_t> TSLGWorld::SnapshotIds() const {
  std::vector<int32_t> ids;
  ids.reserve(AllButai.Items.size());
  for (const TButai* b : AllButai) ids.push_back(b->Id);
  return ids;
}

// ---- Observers ----

void TSLGWorld::AddObserver(TWorldObserver* observer) {
  // Null and repeated registrations are ignored, so an observer hears each event once. The list
  // does not own its entries.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void TSLGWorld::RemoveObserver(TWorldObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TSLGWorld::NotifyConstructionCompleted(TInst& inst) {
  // Walks a copy, so an observer may add or remove observers from inside its call. One removed in
  // mid-round is still called in that round and must not be destroyed before it ends. The other
  // notifications work the same way.
  const auto list = observers_;
  for (TWorldObserver* o : list) o->ConstructionCompleted(inst);
}

void TSLGWorld::NotifyPlayBGM(int number) {
  const auto list = observers_;
  for (TWorldObserver* o : list) o->PlayBGM(number);
}

void TSLGWorld::NotifyMessage(const std::string& line) {
  const auto list = observers_;
  for (TWorldObserver* o : list) o->AddMessage(line);
}

// ---- Units ----

void TSLGWorld::UnlinkButai(TButai* butai) {
  if (!butai) return;
  const auto list = observers_;
  // Observers hear first, while the carrier, load and facility links can still be read.
  for (TWorldObserver* o : list) o->ButaiUnlinked(*butai);
  if (TButai* carrier = butai->Carrier) {
    // The other side is cleared only if it still points back, so a carrier that has since taken
    // another unit keeps that one.
    if (carrier->Carried == butai) carrier->Carried = nullptr;
    butai->Carrier = nullptr;
  }
  if (TButai* child = butai->Carried) {
    if (child->Carrier == butai) child->Carrier = nullptr;
    butai->Carried = nullptr;
  }
  if (butai->Inst) {
    if (!butai->Inst->Butai.Remove(butai)) DebugLog("Error Not Match Inst.Butai<->Butai.Inst");
    butai->Inst = nullptr;
  }
}

// Does not cut any links, so UnlinkButai has to run first; otherwise the facility or carrier would
// keep a pointer to freed memory.
void TSLGWorld::RemoveFromAll(TButai* butai) {
  AllButai.Remove(butai);
  delete butai;
}

// The shared last step of every way to make a unit. armsIndex is not checked here, so callers must
// pass a valid row. Area, facility, camp and carrier are left for the caller to link.
TButai* TSLGWorld::AppendButai(const TButaiRecord& record, int armsIndex) {
  auto* b = new TButai;
  b->Record() = record;
  for (auto* s : {&b->StartAreaName, &b->Name, &b->CampName, &b->AreaName}) s->ClampLength();
  b->World = this;
  b->Arms = &ArmInfoTable[armsIndex];
  b->ListIndex = AllButai.Count();
  AllButai.Add(b);
  return b;
}

// The new unit starts at full strength and belongs to the owner of the area. In an area without an
// owner the camp name stays as NewButaiRecord set it.
TButai* TSLGWorld::NewButai(TInst* inst, int armsIndex) {
  ArmInfo* arms = ArmInfoAt(armsIndex);
  if (!inst || !inst->Area || !arms) {
    DebugLog("Err:NewButai arms " + std::to_string(armsIndex));
    return nullptr;
  }
  TButaiRecord r = NewButaiRecord();
  r.ArmsIndex = armsIndex;
  if (inst->Area->Owner) r.CampName = inst->Area->Owner->Name();
  r.AreaName = inst->Area->Name();
  r.Slot = inst->Info.Slot;
  r.Strength = r.MaxStrength = arms->MaxStrength;
  r.SavedArms = armsIndex;
  r.Id = ScriptStateBlock.NextButaiId;
  ScriptStateBlock.NextButaiId = WrapAdd(ScriptStateBlock.NextButaiId, 1);
  TButai* b = AppendButai(r, armsIndex);
  // Place and camp are held twice, as names in the record and as pointers. The names survive a
  // rebuild, which nulls the pointers, and RelinkButai finds the objects again from them.
  b->SetArea(inst->Area);
  b->SetInst(inst);
  b->SetCamp(inst->Area->Owner);
  b->Carrier = nullptr;
  return b;
}

TButai* TSLGWorld::NewChildButai(TButai* parent, int armsIndex) {
  if (!parent || !parent->Inst) {
    DebugLog("Err:NewChildButai without a carrier in a facility");
    return nullptr;
  }
  TButai* b = NewButai(parent->Inst, armsIndex);
  if (!b) return nullptr;
  // NewButai gave the unit the area owner's camp; a carried unit takes its carrier's instead,
  // which may differ when the carrier stands in another camp's area.
  b->SetCamp(parent->Camp);
  b->CampName = parent->CampName.View();
  b->Carrier = parent;
  b->AreaName.Clear();
  // Slot -1 marks a unit without a slot of its own; RelinkButai then leaves its facility link
  // alone.
  b->Slot = -1;
  b->ParentId = parent->Id;
  // A unit carried before loses its link to the carrier but is not deleted.
  if (TButai* old = parent->Carried; old && old->Carrier == parent) old->Carrier = nullptr;
  parent->Carried = b;
  return b;
}

// An ordinary unit is placed by its own names, a carried one through the carrier whose Id matches
// ParentId. Carriers must therefore be restored before their loads. Every refusal comes before
// AppendButai, so a refused record leaves no unit behind and uses up no id.
TButai* TSLGWorld::RestoreButai(const TButaiRecord& record) {
  ArmInfo* arms = ArmInfoAt(record.ArmsIndex);
  auto refuse = [&](const std::string& why) -> TButai* {
    DebugLog("Err:RestoreButai " + std::to_string(record.Id) + ": " + why);
    return nullptr;
  };
  if (!arms) return refuse("arms row " + std::to_string(record.ArmsIndex));
  TButaiRecord r = record;
  for (auto* s : {&r.StartAreaName, &r.Name, &r.CampName, &r.AreaName}) s->ClampLength();

  TArea* area = nullptr;
  TCamp* camp = nullptr;
  TInst* inst = nullptr;
  TButai* carrier = nullptr;
  if (arms->ArmType != ArmTypeCarried) {
    // NoCampName is a valid state and leaves camp null; any other name that finds no camp refuses
    // the record.
    if (r.CampName.View() != NoCampName) {
      camp = CampAt(CampIndexByName(r.CampName.View()));
      if (!camp) return refuse("camp \"" + r.CampName.Str() + "\"");
    }
    // An area name that finds nothing is treated like OffMapName and the unit is restored off the
    // map. Only a bad slot in an area that was found leads to refusal.
    area = r.AreaName.View() == OffMapName ? nullptr : AreaAt(AreaIndexByName(r.AreaName.View()));
    if (area) {
      if (r.Slot < 0 || r.Slot > 4 || !area->Slots[r.Slot]) return refuse("slot " + std::to_string(r.Slot));
      inst = area->Slots[r.Slot];
    }
  } else {
    for (TButai* b : AllButai) {
      if (b->Id == r.ParentId) {
        carrier = b;
        break;
      }
    }
    if (carrier) {
      // Area and camp come from the carrier's names; the carried unit's own are not consulted.
      area = AreaAt(AreaIndexByName(carrier->AreaName.View()));
      camp = CampAt(CampIndexByName(carrier->CampName.View()));
      // A carried unit stands in its carrier's facility (a port, say), as it did when saved; slot 0
      // only when the carrier has none there.
      if (area) inst = carrier->Inst && carrier->Inst->Area == area ? carrier->Inst : area->Slots[0];
    }
  }

  TButai* b = AppendButai(r, r.ArmsIndex);
  ScriptStateBlock.NextButaiId = WrapAdd(ScriptStateBlock.NextButaiId, 1);
  if (arms->ArmType == ArmTypeCarried && !carrier) return b;  // no carrier: stays unlinked, off the map
  if (area && inst) {
    b->SetInst(inst);
  } else {
    b->SetArea(nullptr);
  }
  b->SetCamp(camp);
  if (carrier) {
    if (TButai* old = carrier->Carried; old && old->Carrier == carrier) old->Carrier = nullptr;
    carrier->Carried = b;
    b->Carrier = carrier;
  }
  return b;
}

void TSLGWorld::DeleteButai(TButai* butai) {
  if (!butai) return;
  // Has to happen before UnlinkButai, which clears Carried. The load is not deleted with its
  // carrier: it stays in AllButai with strength 0 and no carrier.
  if (butai->Carried) butai->Carried->Strength = 0;
  UnlinkButai(butai);
  RemoveFromAll(butai);
}

// Takes the last unit and reads the count afresh each round, since every DeleteButai shortens the
// list.
void TSLGWorld::DeleteAllButai() {
  while (!AllButai.Empty()) DeleteButai(AllButai[AllButai.Count() - 1]);
}

// Unlike DeleteButai, this takes the carried unit along, and through the recursion whatever that
// unit carries.
void TSLGWorld::DisbandButai(TButai* butai) {
  if (!butai) return;
  // Remembered now because UnlinkButai clears the link.
  TButai* child = butai->Carried;
  UnlinkButai(butai);
  butai->StartAreaName.Clear();
  butai->Name.Clear();
  butai->CampName.Clear();
  butai->AreaName.Clear();
  // IndexOf compares pointers without following them, so a child that has already left the list is
  // not touched.
  if (child && AllButai.IndexOf(child) >= 0) DisbandButai(child);
  RemoveFromAll(butai);
}

// ---- The world ----

void TSLGWorld::LoadMasterData(const TTextSource& source) {
  const std::vector<TButaiSeed> seeds = ::LoadMasterData(source);
  std::vector<TButai*> made;
  made.reserve(seeds.size());
  for (const TButaiSeed& s : seeds) {
    TButai* b = AppendButai(s.Record, s.Record.ArmsIndex);
    // CarrierSeed is an index into the seeds, and just the units made so far can be found. For
    // seed 4, a CarrierSeed of 2 links to made[2], while 5 is out of range and leaves the unit
    // without a carrier.
    if (s.CarrierSeed >= 0 && s.CarrierSeed < static_cast<int>(made.size())) {
      TButai* carrier = made[static_cast<size_t>(s.CarrierSeed)];
      b->Carrier = carrier;
      carrier->Carried = b;
    }
    made.push_back(b);
  }
}

// The order matters: FreeWorld blanks the tables, so it must precede the load; BuildWorld makes
// the objects from the loaded rows; RelinkButai then attaches the loaded units to those objects by
// name.
void TSLGWorld::StartGame(const TTextSource& source) {
  const uint32_t start = platform::TickCount();
  NotifyPlayBGM(2);
  FreeWorld();
  LoadMasterData(source);
  BuildWorld();
  RelinkButai();
  DebugLog("time[Start] :" + IntToStr(platform::Elapsed(platform::TickCount(), start)));
}

void TSLGWorld::BuildWorld() {
  const bool newGame = LoadedSaveSlot == 0;
  // false keeps the units, which LoadMasterData has already created by now.
  FreeObjects(false);
  // Camps come before areas because each area looks up its owner's camp object while it is being
  // built.
  for (int i = 0; i < CampCount && i < MaxCamps; ++i) {
    auto* c = new TCamp;
    c->World = this;
    c->Info = &CampInfoTable[i];
    c->Number = i;
    WorldObjects[CampBase + i] = c;
  }
  for (int i = 0; i < AreaCount && i < MaxAreas; ++i) {
    auto* a = new TArea;
    a->World = this;
    a->Number = i;
    a->Info = &AreaInfoTable[i];
    WorldObjects[i] = a;
    if (TCamp* owner = CampByName(a->Info->OwnerName.View())) a->SetOwner(owner);
    a->Info->BuildFlag = -1;
    for (int k = 0; k < 5; ++k) {
      a->Slots[k] = nullptr;
      const std::string spec = a->Info->SlotSpec[k].Str();
      // A spec is type:name. "A:B" gives type A and name B, while "A" or ":A" gives A for both.
      const size_t colon = spec.find(':');
      std::string type = colon == std::string::npos ? spec : spec.substr(0, colon);
      const std::string name = colon == std::string::npos ? spec : spec.substr(colon + 1);
      if (type.empty()) type = name;
      // Only the name is written back, so the type can no longer be read from the table. The
      // master data has to be loaded again before another build, as StartGame does.
      a->Info->SlotSpec[k] = name;
      const int t = InstTypeIndexByName(type);
      if (t < 0) {
        DebugLog("Err:Not Match Name @ " + type);
        // The slot stays null, so code that reads Slots must allow for a gap.
        continue;
      }
      auto* f = new TInst;
      f->ListIndex = AllInsts.Count();
      AllInsts.Add(f);
      a->Slots[k] = f;
      f->SetArea(a);
      f->World = this;
      f->AreaNumber = i;
      f->Slot = k;
      if (newGame) {
        // The type row is copied, so later changes to this facility do not reach others of its
        // type.
        f->Info = InstInfoTable[t];
        f->Info.InstName = name;
        f->Info.OwnerName = a->Info->OwnerName;
        f->Info.BuildTurnsLeft = 0;
      }
      f->Info.AreaNumber = i;
      f->Info.Slot = k;
    }
  }
  // Waits until all areas exist, since an area's neighbour may have a higher number than its own.
  LendPorts();
  for (int c = FirstMajorCamp; c < CampCount && c < MaxCamps; ++c) {
    const CampInfo& info = CampInfoTable[c];
    if (info.CapitalName.View() == EmptyName) continue;
    TArea* capital = AreaAt(AreaIndexByName(info.CapitalName.View()));
    if (!capital || !capital->Slots[0]) continue;
    InstInfo& i = capital->Slots[0]->Info;
    // Changes the capital's own copy of the facility data, not the type row: a yield of 5 becomes
    // 15 here and stays 5 elsewhere.
    i.YieldIndustry = WrapAdd(i.YieldIndustry, 10);
    i.Capacity = 2;
    i.DomainMask = 1;
    i.Flags = 1;
  }
}

// Lets a sea zone use a port of a bordering land area by putting the same TInst into one of the
// zone's slots. The port's Area remains the land area, which is how an own port is told from a
// lent one.
void TSLGWorld::LendPorts() {
  for (int i = 0; i < AreaCount && i < MaxAreas; ++i) {
    TArea* land = AreaAt(i);
    if (!land) continue;
    const int n = land->Info->ConnectCount;
    if (n < 1 || n > MaxNeighbours || land->Name() == AmericaName) continue;
    // The sea zone is expected as the last listed neighbour: with ConnectCount 3 it is
    // Neighbours[2]. If that area's slot 0 is not of the sea type, nothing is lent.
    TArea* zone = AreaAt(AreaIndexByName(land->Info->Neighbours[n - 1].View()));
    if (!zone || zone == land || !InstIsType(zone->Slots[0], SeaInstName)) continue;
    // Only a port of the area's own: a sea zone never passes on a port lent to it.
    TInst* port = nullptr;
    for (int k = 1; k < 5 && !port; ++k) {
      TInst* f = land->Slots[k];
      if (f && f->Area == land && !land->BorrowedSlot[k] && f->Info.Flags == 3) port = f;
    }
    if (!port) continue;
    for (int k = 1; k < 5; ++k) {
      // The port covers the first slot from 1 to 4 that holds an empty-type facility. That
      // facility stays in AllInsts, so RebuildLinks can put it back. A zone with no such slot gets
      // no port.
      if (InstIsType(zone->Slots[k], EmptyName) && !zone->BorrowedSlot[k]) {
        zone->Slots[k] = port;
        zone->BorrowedSlot[k] = true;
        break;
      }
    }
  }
}

// Joins existing objects again without creating any. Slots are refilled from AllInsts by area and
// slot number, which also undoes earlier lending, and LendPorts then lends afresh at the end.
void TSLGWorld::RebuildLinks() {
  for (int i = 0; i < CampCount && i < MaxCamps; ++i) {
    TCamp* c = CampAt(i);
    if (!c) continue;
    c->World = this;
    c->Info = &CampInfoTable[i];
    c->Number = i;
    c->HostileBorders = c->DevChoice = c->Power = c->PendingNeed = c->AllyBalance = 0;
    c->EnemyInside = false;
  }
  for (int i = 0; i < AreaCount && i < MaxAreas; ++i) {
    TArea* a = AreaAt(i);
    if (!a) continue;
    a->Info = &AreaInfoTable[i];
    a->Number = i;
    if (TCamp* owner = CampByName(a->Info->OwnerName.View())) a->SetOwner(owner);
    a->Info->BuildFlag = -1;
    for (int k = 0; k < 5; ++k) {
      TInst* f = AllInsts.FindBySlot(i, k);
      a->Slots[k] = f;
      a->BorrowedSlot[k] = false;
      if (!f) {
        DebugLog("Err:RebuildLinks no facility @ " + std::to_string(i) + ":" + std::to_string(k));
        continue;
      }
      f->SetArea(a);
      f->AreaNumber = i;
      f->Slot = k;
    }
    a->ClearPlannerFields();
  }
  LendPorts();
}

void TSLGWorld::RelinkButai() {
  const bool newGame = LoadedSaveSlot == 0;
  // Walks a copy, so a unit added to AllButai during the loop would neither upset the iteration
  // nor be visited.
  const std::vector<TButai*> units = AllButai.Items;
  for (TButai* b : units) {
    if (b->AreaName.View() != OffMapName) {
      TArea* area = AreaAt(AreaIndexByName(b->AreaName.View()));
      if (!area) {
        b->SetArea(nullptr);
      } else {
        b->SetArea(area);
        // A unit that is neither a sea unit nor a carried one cannot simply stand in a sea zone,
        // so it is embarked.
        if (InstIsType(area->Slots[0], SeaInstName) && b->Arms && b->Arms->Domain != DomainSea && b->Arms->ArmType != ArmTypeCarried) {
          b->Embark(newGame);
        }
      }
    } else if (b->Area) {
      b->SetArea(nullptr);
    }
    // Needs the area set above, because the slot number is looked up in it. A slot outside 0 to 4,
    // or an empty one, is logged and leaves the facility link as it was.
    if (b->Slot != -1) {
      if (!b->Area) {
        b->SetInst(nullptr);
      } else if (b->Slot >= 0 && b->Slot <= 4 && b->Area->Slots[b->Slot]) {
        b->SetInst(b->Area->Slots[b->Slot]);
      } else {
        DebugLog("Err:RelinkButai slot " + std::to_string(b->Slot) + " @ " + b->Name.Str());
      }
    }
    if (b->CampName.View() != NoCampName) {
      TCamp* camp = CampByName(b->CampName.View());
      // An unknown camp name leaves the unit with a null Camp, and CampByName logs it.
      b->Camp = camp;
    }
  }
}

void TSLGWorld::FreeObjects(bool units) {
  for (int i = 0; i < MaxCamps; ++i) {
    delete WorldObjects[CampBase + i];
    WorldObjects[CampBase + i] = nullptr;
  }
  // Units go before areas and facilities, because UnlinkButai takes each unit out of its
  // facility's list and needs that facility alive.
  if (units) {
    DeleteAllButai();
  } else {
    // The units stay, to be linked to the new objects by name (RelinkButai).
    for (TButai* b : AllButai) {
      b->Camp = nullptr;
      b->Area = nullptr;
      b->Inst = nullptr;
    }
  }
  for (int i = 0; i < MaxAreas; ++i) {
    delete WorldObjects[i];
    WorldObjects[i] = nullptr;
  }
  // AllInsts holds each facility once, whereas a lent port appears in the Slots of two areas;
  // deleting by slot would free it twice.
  for (TInst* f : AllInsts) delete f;
  AllInsts.Clear();
}

// Clears the names in the tables but leaves numbers and the area and camp counts alone. AreaAt and
// CampAt still answer null afterwards, because every WorldObjects entry they read has been nulled.
void TSLGWorld::FreeWorld() {
  FreeObjects(true);
  for (CampInfo& c : CampInfoTable) {
    c.Name.Clear();
    c.CapitalName.Clear();
    for (auto& p : c.Products) p.Clear();
  }
  for (AreaInfo& a : AreaInfoTable) {
    a.Name.Clear();
    a.OwnerName.Clear();
    for (auto& s : a.SlotSpec) s.Clear();
    for (auto& n : a.Neighbours) n.Clear();
  }
  auto blankInst = [](InstInfo& t) {
    t.Name.Clear();
    t.BuiltFrom.Clear();
    t.DisplayName.Clear();
    t.Text.Clear();
    for (auto& u : t.Upgrades) u.Clear();
  };
  for (InstInfo& t : InstInfoTable) blankInst(t);
  for (ArmInfo& a : ArmInfoTable) {
    a.Name.Clear();
    a.Nation.Clear();
    a.Picture.Clear();
    a.Prerequisite.Clear();
    for (auto& t : a.ConvertTargets) t.Clear();
  }
}
