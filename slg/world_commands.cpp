/*
 * Runs operations and queries on the strategy world whose operands are mostly names given as text.
 * Names are resolved first, in a chain where a failed lookup gives a null or -1 that stops the
 * later ones, so a bad operand usually ends in one log line and a neutral result. Alliance and
 * treaty changes meet in ApplyPact, and new units pass RoomFor and then MakeUnit. Some queries
 * follow the live Owner and Camp pointers, others compare the name text in the records and tables,
 * so the two must be kept in step. Functions that take a world expect it to be built and linked.
 */
#include "slg/world_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "slg/move_phase.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {

constexpr int SurrenderTurnVar = 447, SurrenderedVar = 547;
constexpr int HomeAreaFirstCamp = 3;

// The clamp keeps loops over the area table inside its MaxAreas rows whatever the count holds.
int AreaRows() { return std::clamp<int>(AreaCount, 0, MaxAreas); }

// The index 0, 1, 2 of a join or leave value 1, 2, 4 (or -1, -2, -4); -1 for any other value.
int BitIndex(int32_t value) {
  // Widened to 64 bits before the sign change, because negating the smallest 32-bit value would
  // overflow. A value of -4 becomes 4 and gives index 2.
  switch (value < 0 ? -static_cast<int64_t>(value) : value) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
  }
}

// Has to pass before ApplyPact or a leader name lookup, since both use BitIndex as an array index
// without testing for -1.
bool ValidValue(int32_t value, const char* operation) {
  if (BitIndex(value) >= 0) return true;
  DebugLog(std::string("Err:Bad Value @ ") + operation + ": " + IntToStr(value));
  return false;
}

void LogRelations(const TSLGWorld& world, const TCamp& leader) {
  for (int j = FirstMajorCamp; j < CampCount; ++j) {
    const TCamp* other = world.CampAt(j);
    if (!other) continue;
    DebugLog(std::string(other->Name()) + "-" + std::string(leader.Name()) + ":" +
             IntToStr(TSLGWorld::Relation(other, &leader)));
  }
}

// The alliance and the treaty share one rule on different masks, leaders and texts.
struct TPact {
  // A pointer to member: it selects which of the two masks in a camp's row the shared code reads
  // and writes.
  int32_t CampInfo::*Mask;
  // Leaders holds camp numbers and Names the matching texts, both indexed by BitIndex.
  const int32_t* Leaders;
  const char* const* Names;
  const char* Operation;
  bool OthersJoin;  // alliances: the leader's allies join too, and the change is logged
};

// Applies a join or leave; true when the camp's mask changed (joined says which way).
bool ApplyPact(TSLGWorld& world, const TPact& pact, TCamp& camp, int32_t value, bool& joined) {
  // The sign says join or leave and the size says which pact: -2 gives bit 1, w 2 and a leave.
  const int bit = BitIndex(value);
  const int32_t w = value < 0 ? -value : value;
  TCamp* leader = world.CampAt(pact.Leaders[bit]);
  if (!leader) {
    LogNoMatch(pact.Operation);
    return false;
  }
  const std::string name(camp.Name());
  // A reference into the camp's table row, so the assignments below change the stored mask itself.
  int32_t& mask = camp.Info->*pact.Mask;
  joined = value > 0;
  if (joined) {
    // A camp cannot join while one of its own areas, from FirstLandArea on, is blocked for it.
    // Leaving has no such condition.
    for (int a = FirstLandArea; a < AreaRows(); ++a) {
      const TArea* area = world.AreaAt(a);
      if (area && area->Owner == &camp && area->Blocked(&camp)) return false;
    }
    // A repeated join changes nothing and returns false, so it is not logged and the leader's
    // allies are not visited again.
    if ((mask & w) == w) return false;
    mask |= w;
    if (pact.OthersJoin) DebugLog(name + "は" + pact.Names[bit] + "と同盟しました。");
    // Logged after the mask has changed, so the lines show the new relations.
    LogRelations(world, *leader);
    if (pact.OthersJoin) {
      for (int j = FirstMajorCamp; j < CampCount; ++j) {
        TCamp* other = world.CampAt(j);
        // The leader must be skipped by hand: its relation with itself is 1, so the test for
        // allies below would let it join its own pact.
        if (!other || other == leader || other == &camp) continue;
        // Read before the other camp's mask changes, so the number logged is the relation that
        // made it join.
        const int32_t r = TSLGWorld::Relation(other, leader);
        if (!(r & 1)) continue;
        other->Info->*pact.Mask |= w;
        DebugLog(std::string(other->Name()) + "は" + std::string(leader->Name()) + "と同盟しました。" + IntToStr(r));
      }
    }
    return true;
  }
  if ((mask & w) != w) return false;
  // Clears this camp's bit only: mask 5 with w 4 becomes 1. Camps that joined along with it keep
  // theirs.
  mask &= ~w;
  if (pact.OthersJoin) DebugLog(name + "は" + pact.Names[bit] + "と同盟破棄しました。");
  LogRelations(world, *leader);
  return true;
}

const TPact Alliance{&CampInfo::AllianceMask, AllianceLeaders, AllianceLeaderNames, "SetAlliance", true};
const TPact Treaty{&CampInfo::NonAggressionMask, TreatyLeaders, AntiWarLeaderNames, "SetAntiWar", false};

// The combat value of a full-strength unit of the row (TButai::Power at full strength).
int64_t FullPower(const ArmInfo& a) {
  if (a.MaxStrength == 0) return 0;
  switch (a.Domain) {
    case DomainLand: {
      // Adding 1 keeps the logarithm defined at defence 0. Defence 7 and Attack[1] 40 give 3 * 40
      // * 0.25 = 30; with 0.5 and 5 from the other attacks that is 35.5, cut to 35. The 0.5 thus
      // rounds a positive logarithm term.
      const long double defence = std::max<int32_t>(a.Defence, 0);
      const long double v = std::log2(defence + 1) * a.Attack[1] * 0.25L + 0.5L + a.Attack[0] + a.Attack[3] + a.Attack[4];
      // Clamped before the cast, because converting a floating value outside the range of int64_t
      // is undefined.
      return static_cast<int64_t>(std::clamp<long double>(v, -1e15L, 1e15L));
    }
    case DomainSea:
    case DomainAir:
      // Each attack is divided before adding, so remainders are lost one by one: 19 and 19 give 1
      // + 1 = 2, not 3. The 64-bit first term makes the whole sum 64-bit.
      return int64_t{a.Attack[0] / 10} + a.Attack[1] / 10 + a.Attack[3] / 10 + a.Attack[4] / 10;
    default:
      return 0;
  }
}

bool ValidDomain(int32_t domain) { return domain >= 0 && domain < 3; }

// Room for a unit of the arms' domain in the area, counted afresh (units made in the same scene
// count).
bool RoomFor(TArea& area, const ArmInfo& arms) {
  // The domain indexes DomainMask below, so a value outside 0 to 2 is answered with no room.
  if (!ValidDomain(arms.Domain)) return false;
  area.Recount();
  return area.HasRoom(DomainMask[arms.Domain]);
}

// A unit of row armsIndex in slot 0 (a carrier with its carried unit), kept back from the planners,
// of camp when given (else of the area's owner).
TButai* MakeUnit(TSLGWorld& world, TInst& slot0, int armsIndex, TCamp* camp) {
  TButai* unit = world.NewButai(&slot0, armsIndex);
  if (!unit) return nullptr;
  TButai* child = nullptr;
  const ArmInfo& row = ArmInfoTable[armsIndex];
  if (row.ArmType == ArmTypeCarrier) {
    // An unknown carried row is only logged; the carrier is still made, without a unit aboard.
    const int carried = ArmsIndexByName(row.CarriedArms.View());
    if (carried < 0) {
      DebugLog("Err:Not Match Name @ CreateButai: " + row.CarriedArms.Str());
    } else {
      child = world.NewChildButai(unit, carried);
    }
  }
  unit->AiReserved = 1;
  // NewButai gave the unit the area owner's camp and NewChildButai copied it to the child, so a
  // different camp has to be set on both.
  if (camp) {
    unit->SetCamp(camp);
    if (child) child->SetCamp(camp);
  }
  return unit;
}

// The camp operand of the unit factories: an empty operand is the area owner's camp (nullptr, ok);
// a name that names no camp fails.
bool OptionalCamp(const TSLGWorld& world, std::string_view name, const char* operation, TCamp*& camp) {
  camp = nullptr;
  if (name.empty()) return true;
  camp = CommandCamp(world, name, operation);
  return camp != nullptr;
}

int ArmsByName(std::string_view name, const char* operation) {
  const int a = ArmsIndexByName(name);
  if (a < 0 || !ArmInfoAt(a)) {
    LogNoMatch(operation);
    return -1;
  }
  return a;
}

int InstTypeByName(std::string_view name, const char* operation) {
  const int t = InstTypeIndexByName(name);
  if (t < 0 || !InstInfoAt(t)) {
    LogNoMatch(operation);
    return -1;
  }
  return t;
}

// Works on the table row and not on a camp object, so the product functions need no world.
CampInfo* CampRow(std::string_view name, const char* operation) {
  CampInfo* row = CampInfoAt(CampIndexByName(name));
  if (!row) LogNoMatch(operation);
  return row;
}

// Every unit of the camp in slot 0 of the area.
std::vector<TButai*> CampUnitsInSlot0(const TArea& area, const TCamp* camp) {
  // Returns a separate vector, so callers can give orders or change units without walking the
  // facility's own list.
  std::vector<TButai*> out;
  const TInst* slot0 = area.Slots[0];
  if (!slot0) return out;
  for (TButai* b : slot0->Butai)
    if (b->Camp == camp) out.push_back(b);
  return out;
}

}  // namespace

// The line names the operation, not the name that failed.
void LogNoMatch(const char* operation) { DebugLog(std::string("Err:Not Match Name @ ") + operation); }

TArea* CommandArea(const TSLGWorld& world, std::string_view name, const char* operation) {
  TArea* area = world.AreaAt(AreaIndexByName(name));
  if (!area) LogNoMatch(operation);
  return area;
}

TCamp* CommandCamp(const TSLGWorld& world, std::string_view name, const char* operation) {
  TCamp* camp = world.CampAt(CampIndexByName(name));
  if (!camp) LogNoMatch(operation);
  return camp;
}

void SetAlliance(TSLGWorld& world, std::string_view camp, int32_t value) {
  if (!ValidValue(value, "SetAlliance")) return;
  TCamp* c = CommandCamp(world, camp, "SetAlliance");
  bool joined = false;
  if (c) ApplyPact(world, Alliance, *c, value, joined);
}

void SetUnion(TSLGWorld& world, std::string_view camp, int32_t value) {
  if (!ValidValue(value, "SetUnion") || !CommandCamp(world, camp, "SetUnion")) return;
  // Here the leader is found by its name, while ApplyPact takes it by camp number.
  const TCamp* leader = world.CampAt(CampIndexByName(UnionLeaderNames[BitIndex(value)]));
  if (!leader) {
    LogNoMatch("SetUnion");
    return;
  }
  // A bloc's leader neither joins nor leaves its own bloc; the call ends without a log line.
  if (leader->Name() == camp) return;
  SetAlliance(world, camp, value);
}

// Returns the news sentence for the caller to show. It is empty when the value or camp is bad or
// the mask did not change, so an empty result means there is nothing to announce.
std::string SetAntiWar(TSLGWorld& world, std::string_view camp, int32_t value) {
  if (!ValidValue(value, "SetAntiWar")) return {};
  TCamp* c = CommandCamp(world, camp, "SetAntiWar");
  bool joined = false;
  if (!c || !ApplyPact(world, Treaty, *c, value, joined)) return {};
  return std::string(c->Name()) + "は" + AntiWarLeaderNames[BitIndex(value)] +
         (joined ? "と中立条約を締結しました。" : "と中立条約を破棄しました。");
}

void CreateButai(TSLGWorld& world, std::string_view area, std::string_view arms, std::string_view camp) {
  constexpr const char* op = "CreateButai";
  TArea* a = CommandArea(world, area, op);
  // A missing area gives -1 here, so the one test below covers both lookups and a can be used
  // after it.
  const int armsIndex = a ? ArmsByName(arms, op) : -1;
  TCamp* c = nullptr;
  if (armsIndex < 0 || !OptionalCamp(world, camp, op, c)) return;
  // A full area is logged with the same line as an unknown name.
  if (!a->Slots[0] || !RoomFor(*a, ArmInfoTable[armsIndex])) {
    LogNoMatch(op);
    return;
  }
  MakeUnit(world, *a->Slots[0], armsIndex, c);
}

void CreateButaiCat(TSLGWorld& world, std::string_view area, std::string_view letter, std::string_view camp) {
  constexpr const char* op = "CreateButaiCat";
  TArea* a = CommandArea(world, area, op);
  // The camp is required here, since its product list supplies the candidates.
  TCamp* c = a ? CommandCamp(world, camp, op) : nullptr;
  if (!c || !a->Slots[0]) return;
  const int32_t kind = ArmTypeFromLetter(letter);
  int best = -1;
  int64_t bestScore = 0;
  for (const auto& entry : c->Info->Products) {
    // Skips instead of stopping: DelProduct leaves such entries in the middle of the list, with
    // products after them.
    if (entry.Empty() || entry.View() == EmptyName) continue;
    const int i = ArmsIndexByName(entry.View());
    const ArmInfo* row = ArmInfoAt(i);
    // Room is tested per row, as candidates may differ in domain. A strong row without room gives
    // way to a weaker one that fits.
    if (!row || row->ArmType != kind || row->DevState != 1 || !RoomFor(*a, *row)) continue;
    const int64_t score = FullPower(*row);
    // Strictly greater, starting from 0: rows without combat value are not chosen, and on a tie
    // the earlier product wins. Scores 12, 30, 30 pick the second.
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  if (best < 0) return;
  TButai* unit = MakeUnit(world, *a->Slots[0], best, c);
  // A land unit created in a sea zone must go onto the transport row at once. The domain is read
  // from the table row, not from the unit.
  if (unit && ArmInfoTable[best].Domain == DomainLand && InstIsType(unit->Inst, SeaInstName)) unit->Embark(true);
}

void ChangeArea(TSLGWorld& world, std::string_view area, std::string_view camp) {
  TArea* a = CommandArea(world, area, "ChangeArea");
  TCamp* c = a ? CommandCamp(world, camp, "ChangeArea") : nullptr;
  if (c) HandOverArea(world, c, a);
}

void SetInstHP(TSLGWorld& world, std::string_view area, int32_t slot, int32_t hp) {
  const TArea* a = world.AreaAt(AreaIndexByName(area));
  // The range is tested before the slot is read. A slot of the empty type counts as missing, just
  // like one without a facility.
  TInst* inst = a && slot >= 0 && slot < 5 ? a->UsedSlot(slot) : nullptr;
  if (!inst) {
    DebugLog("Err @ SetInstHP");
    return;
  }
  inst->HP() = hp;
}

void ResetCapital(TSLGWorld& world, std::string_view camp, std::string_view area) {
  constexpr const char* op = "ResetCapital";
  TCamp* c = CommandCamp(world, camp, op);
  const TArea* a = c ? CommandArea(world, area, op) : nullptr;
  if (!a) return;
  c->Info->CapitalName.Set(a->Name());
  // Both script variables are per camp, offset by its number: camp 3 uses 450 and 550. They start
  // again from 0 with the new capital.
  ScriptVars[SurrenderTurnVar + c->Number] = 0;
  ScriptVars[SurrenderedVar + c->Number] = 0;
}

// Picks the camp's most valuable remaining area and hands it to ResetCapital. The value is the
// summed cost of its facilities times its control percentage: 2000 at 50 percent gives 100000 and
// beats 1500 at 60 percent with 90000.
void ResetCapitalSuite(TSLGWorld& world, std::string_view camp, std::string_view lostCapital) {
  const TCamp* c = CommandCamp(world, camp, "ResetCapitalSuite");
  if (!c) return;
  struct Candidate {
    const TArea* area;
    int64_t value;
  };
  std::vector<Candidate> candidates;
  for (int i = FirstLandArea; i < AreaRows(); ++i) {
    const TArea* a = world.AreaAt(i);
    if (!a || a->Info->OwnerName.View() != camp || a->Name() == lostCapital) continue;
    int64_t cost = 0;
    for (const TInst* inst : a->Slots)
      if (inst) cost += inst->Info.CostMoney;
    candidates.push_back({a, cost * a->ControlPercent()});
  }
  // With no other area left the old capital entry stays as it is.
  if (candidates.empty()) return;
  // A stable sort, so of equally valuable areas the one with the lowest number becomes the
  // capital.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.value > y.value; });
  ResetCapital(world, camp, candidates.front().area->Name());
}

void BuildInst(TSLGWorld& world, std::string_view area, std::string_view type) {
  constexpr const char* op = "BuildInst";
  TArea* a = CommandArea(world, area, op);
  const int typeIndex = a ? InstTypeByName(type, op) : -1;
  if (typeIndex < 0) return;
  // Takes the first slot that is empty or an idle vacant site, counting from slot 0, and starts
  // one construction there.
  for (TInst* inst : a->Slots) {
    if (!inst) continue;
    if (inst->TypeName() == EmptyName) {
      inst->StartBuild(1);  // the empty slot becomes a site of row 0 first
    } else if (inst->TypeName() != VacantSiteName || inst->BuildTurns() != 0) {
      continue;  // in use, or a site whose construction is already under way
    }
    inst->StartBuild(typeIndex);
    return;
  }
  DebugLog("Err:No InstSlot @ BuildInst");
}

bool AddProduct(std::string_view camp, std::string_view arms) {
  constexpr const char* op = "AddProduct";
  CampInfo* row = CampRow(camp, op);
  if (!row || ArmsByName(arms, op) < 0) return false;
  auto& list = row->Products;
  // The first EmptyName entry takes the product and the terminator moves on: A, B, EmptyName
  // becomes A, B, C, EmptyName. In A, EmptyName, C the gap is filled and C stays.
  for (int i = 0; i < MaxProducts; ++i) {
    if (list[i].View() != EmptyName) continue;
    list[i].Set(arms);
    // The terminator never overwrites a later product (a hole left by DelProduct) and never goes
    // past the last entry.
    if (i + 1 < MaxProducts && (list[i + 1].Empty() || list[i + 1].View() == EmptyName)) list[i + 1].Set(EmptyName);
    return true;
  }
  DebugLog("Err:No Product Slot @ AddProduct");
  return false;
}

void DelProduct(std::string_view camp, std::string_view arms) {
  constexpr const char* op = "DelProduct";
  CampInfo* row = CampRow(camp, op);
  if (!row || ArmsByName(arms, op) < 0) return;
  // Only the first match goes, and the list is not closed up: A, B, C without B is A, EmptyName,
  // C. Readers must therefore look past such entries.
  for (auto& entry : row->Products) {
    if (entry.View() == arms) {
      entry.Set(EmptyName);
      return;
    }
  }
}

bool CheckInstIsExists(const TSLGWorld& world, std::string_view area, std::string_view type) {
  constexpr const char* op = "CheckInstIsExists";
  const TArea* a = CommandArea(world, area, op);
  if (!a || InstTypeByName(type, op) < 0) return false;
  for (int k = 0; k < 5; ++k) {
    const TInst* inst = a->UsedSlot(k);
    // A facility with 0 hit points does not count as existing.
    if (inst && inst->HP() != 0 && inst->TypeName() == type) return true;
  }
  return false;
}

bool CheckInvaded(const TSLGWorld& world, std::string_view campA, std::string_view campB) {
  const TCamp* a = CommandCamp(world, campA, "CheckInvaded");
  const TCamp* b = a ? CommandCamp(world, campB, "CheckInvaded") : nullptr;
  if (!b) return false;
  // The home area rows start with camp 3, so camp 5 uses row 2. Camps outside the rows have no
  // home areas and are never reported as invaded.
  const int row = a->Number - HomeAreaFirstCamp;
  if (row < 0 || row >= HomeAreaCamps) return false;
  for (int32_t n : HomeAreas[row]) {
    // Negative entries stand for no area and are skipped.
    const TArea* area = n < 0 ? nullptr : world.AreaAt(n);
    if (area && area->Owner == b) return true;
  }
  return false;
}

bool CheckAreaIsAllied(const TSLGWorld& world, int32_t campNumber, std::span<const std::string_view> areas) {
  const TCamp* camp = world.CampAt(campNumber);
  if (!camp) {
    LogNoMatch("CheckAreaIsAllied");
    return false;
  }
  for (std::string_view name : areas) {
    const TArea* a = name.empty() ? nullptr : world.AreaAt(AreaIndexByName(name));
    // The first empty or unknown name ends the list, so names after it are not looked at.
    if (!a) break;
    // One area is enough. The camp's own areas count too, because a camp's relation with itself is
    // 1.
    if (a->Owner && (TSLGWorld::Relation(a->Owner, camp) & 1)) return true;
  }
  return false;
}

int32_t GetPower(const TSLGWorld& world, std::string_view area, std::string_view camp) {
  const TArea* a = CommandArea(world, area, "GetPower");
  const TCamp* c = a ? CommandCamp(world, camp, "GetPower") : nullptr;
  // 0 stands both for a failed lookup and for an area without such a garrison.
  return c ? a->GarrisonPower(c->Number) : 0;
}

void CommandButai(TSLGWorld& world, std::string_view from, std::string_view camp, std::string_view domain,
                  int32_t percent, std::string_view to) {
  constexpr const char* op = "CommandButai";
  const TArea* src = CommandArea(world, from, op);
  const TCamp* c = src ? CommandCamp(world, camp, op) : nullptr;
  const TArea* dst = c ? CommandArea(world, to, op) : nullptr;
  if (!dst) return;
  const int32_t d = DomainFromLetter(domain);
  std::vector<TButai*> units;
  for (TButai* b : CampUnitsInSlot0(*src, c)) {
    if (!b->Arms || b->Arms->Domain != d) continue;
    // Set on every matching unit, including those that get no move order below.
    b->CommandFlag = 1;
    units.push_back(b);
  }
  // Strongest first, so the share that moves is made of the best units; equal ones keep their
  // order in the facility.
  std::stable_sort(units.begin(), units.end(), [](const TButai* x, const TButai* y) { return x->Strength > y->Strength; });
  const int64_t n = static_cast<int64_t>(units.size());
  for (int64_t i = 0; i < n; ++i) {
    // The share is rounded down, but the first unit goes in any case. Of 5 units, 50 percent gives
    // 2, so units 0 and 1 move; 10 percent gives 0 and unit 0 still moves.
    if (i > 0 && i >= n * percent / 100) break;
    units[static_cast<size_t>(i)]->OrderMove(dst->Number, 0);
  }
}

// Matches the camp name in the unit record. Units off the map and those in the area AmericaName
// are left out.
int32_t CountButai(const TSLGWorld& world, std::string_view camp) {
  int32_t n = 0;
  for (const TButai* b : world.AllButai)
    if (b->Area && b->CampName.View() == camp && b->Area->Name() != AmericaName) ++n;
  return n;
}

// Reads the area table alone, so it also works without area objects; the area AmericaName is left
// out as in CountButai.
int32_t CountArea(std::string_view camp) {
  int32_t n = 0;
  for (int i = 0; i < AreaRows(); ++i) {
    const AreaInfo& a = AreaInfoTable[i];
    if (a.OwnerName.View() == camp && a.Name.View() != AmericaName) ++n;
  }
  return n;
}

void EnforcedButai(TSLGWorld& world, std::string_view area, std::string_view camp) {
  const TArea* a = CommandArea(world, area, "EnforcedButai");
  const TCamp* c = a ? CommandCamp(world, camp, "EnforcedButai") : nullptr;
  if (!c) return;
  // Sets the return area of the camp's units in slot 0 to the area they stand in.
  for (TButai* b : CampUnitsInSlot0(*a, c)) b->ReturnArea = a->Number;
}

int32_t CheckIFF(const TSLGWorld& world, std::string_view camp, int32_t other) {
  const TCamp* c = CommandCamp(world, camp, "CheckIFF");
  const TCamp* o = c ? world.CampAt(other) : nullptr;
  if (!o) {
    // CommandCamp has already logged a bad first camp, so only a bad second one is logged here.
    // The 0 returned is also the value of a hostile relation.
    if (c) LogNoMatch("CheckIFF");
    return 0;
  }
  return TSLGWorld::Relation(c, o);
}

int32_t CountCampInstallations(const TSLGWorld& world, std::string_view camp, std::string_view type) {
  int32_t n = 0;
  for (int i = 0; i < AreaRows(); ++i) {
    const TArea* a = world.AreaAt(i);
    if (!a || a->Info->OwnerName.View() != camp) continue;
    for (int k = 0; k < 5; ++k) {
      const TInst* inst = a->UsedSlot(k);
      // Counts by type alone; hit points play no part, unlike in CheckInstIsExists.
      if (inst && inst->TypeName() == type) ++n;
    }
  }
  return n;
}

// Counts connections from campB's areas to campA's, not areas: one area of campB that touches two
// of campA adds 2. Swapping the camps gives the same number only if the neighbour lists are
// mutual.
int32_t CountBorderAreas(std::string_view campA, std::string_view campB) {
  int32_t n = 0;
  for (int i = 0; i < AreaRows(); ++i) {
    const AreaInfo& b = AreaInfoTable[i];
    if (b.OwnerName.View() != campB) continue;
    for (const auto& neighbour : b.Neighbours) {
      if (neighbour.View() == EmptyName) continue;
      const AreaInfo* other = AreaInfoAt(AreaIndexByName(neighbour.View()));
      if (other && other->OwnerName.View() == campA) ++n;
    }
  }
  return n;
}
