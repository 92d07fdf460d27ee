// The computer camps' production pass: garrisons and emergency production, development, building,
// regular production by the target mix of arm types, repairs and conversions.
#include <algorithm>
#include <cmath>

#include "frame/debug_log.h"
#include "frame/list_random.h"
#include "slg/planner.h"
#include "story/story_globals.h"

namespace {

// Spending down to exactly zero is allowed. Conversions may pass a negative cost when the new type
// is cheaper than the old.
bool Affordable(const CampInfo& c, int64_t money, int64_t industry) { return money <= c.Money && industry <= c.Industry; }

// Makes no check of its own; callers test Affordable first.
void Pay(CampInfo& c, int32_t money, int32_t industry) {
  c.Money = WrapSub(c.Money, money);
  c.Industry = WrapSub(c.Industry, industry);
}

// The arms row a product entry names; nullptr for an empty entry, "-1" or an unknown name.
ArmInfo* ProductRow(const ShortString<32>& entry) {
  if (entry.Size() == 0 || entry.View() == EmptyName) return nullptr;
  return ArmInfoAt(ArmsIndexByName(entry.View()));
}

// Arm types admitted by a facility mask: bit 1 land 3..7, bit 2 ships 8..11, bit 4 aircraft 0..2.
bool TypeAdmitted(int type, int flags) {
  // A mask of 5 admits types 0 to 7 and refuses ships. A type outside 0 to 11 passes only if it is
  // the transport type, and then whatever the mask.
  if (type >= 3 && type <= 7) return flags & 1;
  if (type >= 8 && type <= 11) return flags & 2;
  if (type >= 0 && type <= 2) return flags & 4;
  return type == ArmTypeTransport;
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Compares names, so it still needs the owner test first: an area without an owner is never a
// capital.
bool IsCapital(const TArea& area) { return area.Owner && area.Owner->Info->CapitalName.View() == area.Name(); }

// Summed in 64 bits and clamped, so that large attack values cannot wrap and upset the
// strongest-first sort in ChooseProductionArms.
int32_t AttackSum(const ArmInfo& a) {
  int64_t s = 0;
  for (int32_t v : a.Attack) s += v;
  return Clamp32(s);
}

}  // namespace

// Joins the masks of all used slots. A result of 0 means that nothing can be produced here, and
// MainPass then only records the need.
int TPlanner::ProductionFlags(const TArea& area) {
  int flags = 0;
  for (int k = 0; k < 5; ++k) {
    if (const TInst* f = area.UsedSlot(k)) flags |= f->Info.DomainMask;
  }
  return flags;
}

// Counts only units that stand in an area, and stores the sum in camp.Power, which the alarm, the
// alliance balance and the production test read later in the pass.
int32_t TPlanner::CampPower(TCamp& camp) {
  int32_t sum = 0;
  for (const TButai* b : world_.AllButai) {
    if (b->Camp == &camp && b->Area) sum = WrapAdd(sum, b->Power());
  }
  camp.Power = sum;
  return sum;
}

int TPlanner::CountArms(const TCamp& camp, int armsIndex) const {
  int n = 0;
  for (const TButai* b : world_.AllButai) {
    if (b->Camp == &camp && b->Area && b->ArmsIndex == armsIndex) ++n;
  }
  return n;
}

// Looks at slot 0 only, so units of that type in the area's other facilities do not count.
int TPlanner::CountCategory(const TArea& area, const TCamp& camp, int armType) const {
  int n = 0;
  if (const TInst* f = area.UsedSlot(0)) {
    for (const TButai* b : f->Butai) {
      if (b->Camp == &camp && b->Arms && b->Arms->ArmType == armType) ++n;
    }
  }
  return n;
}

// Works on one tier at a time: the lowest tier in which the nation still has a row with DevState
// 0. A row leaves that state as soon as its development starts, so a higher tier can open before
// the lower one is finished. DevChoice is left at -1 when nothing qualifies.
int TPlanner::ChooseDevelopment(TCamp& camp) {
  camp.DevChoice = -1;
  const std::string_view nation = camp.Name();
  int32_t tier = 9;
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    const ArmInfo& a = ArmInfoTable[i];
    if (a.Nation.View() == nation && a.DevState == 0) tier = std::min(tier, a.DevTier);
  }
  const CampInfo& c = *camp.Info;
  std::vector<int> candidates;
  for (const ShortString<32>& entry : c.Products) {
    const int r = ArmsIndexByName(entry.View());
    // The first entry that names no known row ends the list; entries after it are not looked at.
    if (r < 0) break;
    const ArmInfo& a = ArmInfoTable[r];
    if (a.Nation.View() != nation || a.DevState != 0 || a.DevTier != tier) continue;
    if (a.Prerequisite.View() != EmptyName) {
      const ArmInfo* pre = ArmInfoAt(ArmsIndexByName(a.Prerequisite.View()));
      // The prerequisite must be fully developed (DevState 1); one still in development, state 2,
      // does not count.
      if (!pre || pre->DevState != 1) continue;
    }
    if (a.CostMoney < c.Money && a.DevCost < c.Development) candidates.push_back(r);
  }
  // The cheapest development comes first, and the stable sort leaves equal costs in product list
  // order.
  std::stable_sort(candidates.begin(), candidates.end(), [](int x, int y) { return ArmInfoTable[x].DevCost < ArmInfoTable[y].DevCost; });
  if (!candidates.empty()) {
    camp.DevChoice = candidates.front();
    TLogLine().Cut(camp.Name(), 46).Cut(":開発可能兵器:", 46).Add(camp.DevChoice).Add(ArmInfoTable[camp.DevChoice].Name.View()).Log();
  }
  return static_cast<int>(candidates.size());
}

// Choice for emergency production: the best scoring developed product that the mask admits and
// that takes fewer than three turns. Cost is not looked at here; GarrisonPass tests it. A score of
// 0 never wins, so the result can be -1.
int TPlanner::ChooseProduct(const TCamp& camp, int flags) {
  int64_t best = 0;
  int result = -1;
  for (const ShortString<32>& entry : camp.Info->Products) {
    const ArmInfo* a = ProductRow(entry);
    if (!a || a->DevState != 1 || !TypeAdmitted(a->ArmType, flags) || a->ProductionTurns >= 3) continue;
    int64_t score;
    if (a->Domain == DomainLand) {
      const double defence = a->Defence > 0 ? a->Defence : 0;
      // Defence multiplies Attack[1] by its logarithm, so extra armour counts less and less.
      // Defence 3 and Attack[1] 40 give 2 x 40 x 0.25 = 20; with 20 from the other attacks and the
      // 0.5 for rounding, the score is 40.
      score = static_cast<int64_t>(std::trunc(std::log2(defence + 1.0) * a->Attack[1] * 0.25 + 0.5 + a->Attack[0] + a->Attack[3] + a->Attack[4]));
    } else {
      // Each attack is divided on its own, so values below 10 add nothing: 19 and 9 give 1, not 2.
      score = int64_t{a->Attack[0] / 10} + a->Attack[1] / 10 + a->Attack[3] / 10 + a->Attack[4] / 10;
    }
    for (const int type : {5, 1, 3}) {
      // Draw comes first in the test, so every entry that gets here uses three draws whatever its
      // type. Swapping the operands would change the random sequence for everything after it.
      if (Draw(10) > 5 && a->ArmType == type) score *= 10;
    }
    if (score > best) {
      best = score;
      result = ArmsIndexByName(entry.View());
    }
  }
  return result;
}

// Weighs each arm type by how far the camp falls short of its target share. A mix value of 12
// means 12 / 48 = 25 percent; with 3 such units among 20 the camp has 15 percent, so the weight is
// 10. Types at or above their share get 0.
std::array<int, 13> TPlanner::ProductionWeights(const TCamp& camp, int flags) const {
  int count[16] = {};
  int total = 0;
  for (const TButai* b : world_.AllButai) {
    const ArmInfo* a = ArmInfoAt(b->ArmsIndex);
    if (b->Camp != &camp || !b->Area || !a || a->ArmType < 0 || a->ArmType > 15) continue;
    ++count[a->ArmType];
    ++total;
  }
  // A camp without units would otherwise divide by zero; with 1, every type simply shows its full
  // target share.
  if (total == 0) total = 1;
  double share[16];
  for (int j = 0; j < 16; ++j) share[j] = std::max(0.0, (ProductionMix[j] / 48.0 - static_cast<double>(count[j]) / total) * 100.0);
  for (int j = 0; j < 16; ++j) {
    // Aircraft count threefold where they can be built, so the shortfall of 10 above would become
    // 30 for types 0 to 2.
    if (j <= 2) share[j] = (flags & 4) ? share[j] * 3 : 0;
    if (j >= 3 && j <= 7 && !(flags & 1)) share[j] = 0;
    if (j >= 8 && j <= 11 && !(flags & 2)) share[j] = 0;
  }
  bool producible[16] = {};
  for (const ShortString<32>& entry : camp.Info->Products) {
    if (const ArmInfo* a = ProductRow(entry); a && a->DevState == 1 && a->ArmType >= 0 && a->ArmType < 16) producible[a->ArmType] = true;
  }
  std::array<int, 13> w{};
  // A type without a developed product gets weight 0, so the draw is not wasted on something the
  // camp cannot make. Whether it can pay is not considered yet.
  for (int j = 0; j < 13; ++j) w[static_cast<size_t>(j)] = producible[j] ? static_cast<int>(std::nearbyint(share[j])) : 0;
  return w;
}

// Draws an arm type by the weights and returns the camp's product of that type with the highest
// attack sum, or -1 if no type is drawn or no product fits.
int TPlanner::ChooseProductionArms(const TCamp& camp, int flags) {
  const std::array<int, 13> w = ProductionWeights(camp, flags);
  TListRandom pick([this](int n) { return Draw(n); });
  for (int j = 0; j < 13; ++j) pick.Add(j, w[static_cast<size_t>(j)]);
  const int type = pick.Pick();
  if (type < 0) return -1;
  DebugLog(std::string("生産検討 ") + ArmTypeNames[type]);
  const CampInfo& c = *camp.Info;
  std::vector<int> candidates;
  for (const ShortString<32>& entry : c.Products) {
    const ArmInfo* a = ProductRow(entry);
    if (!a || a->DevState != 1) continue;
    const bool match = a->ArmType == type && a->CostMoney < c.Money && a->CostIndustry < c.Industry;
    // When type 3 is drawn, developed type 4 products compete as well, and they enter without the
    // cost test. MainPass checks Affordable again before it pays.
    if (!match && !(type == 3 && a->ArmType == 4)) continue;
    DebugLog("生産候補 " + entry.Str());
    candidates.push_back(ArmsIndexByName(entry.View()));
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](int x, int y) { return AttackSum(ArmInfoTable[x]) > AttackSum(ArmInfoTable[y]); });
  return candidates.empty() ? -1 : candidates.front();
}

// Returns the first slot that can make the unit, or -1 if the area has no room left for its
// domain. Callers still check how much the facility already has in production.
int TPlanner::FindProducingInst(TArea& area, int armsIndex) {
  const ArmInfo* a = ArmInfoAt(armsIndex);
  if (!a || a->Domain < 0 || a->Domain > 2) return -1;
  // Counts of this run: units made earlier in the pass take their room.
  area.Recount();
  const int32_t capacity[3] = {area.LandCapacity, area.PortCapacity, area.AirCapacity};
  if (area.UnitCounts[a->Domain] >= capacity[a->Domain]) return -1;
  for (int k = 0; k < 5; ++k) {
    // The mask must be exactly the one bit of the domain: domain 2 needs mask 4, and a facility
    // with mask 5 does not match although it includes that bit.
    if (const TInst* f = area.UsedSlot(k); f && f->Info.DomainMask == (1 << a->Domain)) return k;
  }
  return -1;
}

// Suggests a facility type but starts nothing. Research comes first, then an aircraft factory
// where there is no airfield, then a random affordable upgrade.
int TPlanner::ChooseBuildFacility(const TArea& area) {
  if (!area.Owner) return -1;
  const CampInfo& c = *area.Owner->Info;
  auto affordable = [&](int type) {
    const InstInfo* row = InstInfoAt(type);
    return row && Affordable(c, row->CostMoney, row->CostIndustry);
  };
  auto idle = [](const TInst* f) { return f->Info.BuildTurnsLeft == 0; };
  // A research site of its own while the camp has fewer than one per two areas on the map.
  const TInst* research = nullptr;
  for (int k = 1; k < 5; ++k) {
    if (const TInst* f = area.UsedSlot(k); f && f->Info.Class == 2) research = f;
  }
  int owned = 0, sites = 0;
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* a = world_.AreaAt(i);
    if (!a) continue;
    if (a->Owner == area.Owner) ++owned;
    for (int k = 1; k < 5; ++k) {
      if (const TInst* f = a->UsedSlot(k); f && f->Info.Class == 2) ++sites;
    }
  }
  if (research && idle(research) && sites < owned / 2) {
    const int type = InstTypeIndexByName(research->Info.Upgrades[0].View());
    if (type >= 0 && affordable(type)) {
      DebugLog(InstInfoTable[type].Name.Str());
      return type;
    }
  }
  // One idle vacant site is enough to suggest the factory, and only the first such site is
  // considered. MainPass still requires a slot that lists the type among its upgrades.
  if (area.AirfieldSlot() == -1) {
    for (int k = 1; k < 5; ++k) {
      const TInst* f = area.UsedSlot(k);
      if (!f || f->TypeName() != VacantSiteName) continue;
      if (!idle(f)) continue;
      const int type = InstTypeIndexByName("航空工場");
      if (type >= 0 && affordable(type)) {
        DebugLog(f->Info.Upgrades[0].Str());
        return type;
      }
      break;
    }
  }
  TListRandom pick([this](int n) { return Draw(n); });
  for (int k = 0; k < 5; ++k) {
    const TInst* f = area.UsedSlot(k);
    if (!f || !idle(f)) continue;
    for (const ShortString<32>& up : f->Info.Upgrades) {
      if (up.View() == EmptyName) continue;
      const int type = InstTypeIndexByName(up.View());
      if (type < 0 || !affordable(type)) continue;
      // With hostile neighbours only type 0 stays in the draw; other upgrades wait until the
      // border is quiet.
      if (area.HostileNeighbours == 0 || type == 0) pick.Add(type, 1);
    }
  }
  const int choice = pick.Count() > 0 ? pick.Pick() : -1;
  TLogLine().Add(area.Name()).Add("建設検討施設=").Add(pick.Count()).Add(":").Add(choice).Log();
  return choice;
}

// A result of true means do not produce. It also covers the -1 of a failed choice, so callers must
// ask this before using the index on ArmInfoTable.
bool TPlanner::OverCountLimit(const TCamp& camp, int armsIndex) const {
  if (armsIndex < 0) return true;
  const int areas = camp.Number + 500 < ScriptVarCount ? ScriptVars[500 + camp.Number] : 0;
  // The count must exceed the limit, so with a limit of 6 a seventh unit is still allowed and an
  // eighth is not. Types costing 500 or more are not limited at all.
  return CountArms(camp, armsIndex) > std::max(6, areas) && ArmInfoTable[armsIndex].CostMoney < 500;
}

// Does not charge the camp; callers pay before calling. The unit exists at once, in state 3 with
// its turns to go, and CommandArea passes over it while it has that state.
TButai* TPlanner::Produce(TInst& inst, int armsIndex) {
  const ArmInfo& a = ArmInfoTable[armsIndex];
  TButai* b = world_.NewButai(&inst, armsIndex);
  if (!b) return nullptr;
  b->Turns = a.ProductionTurns;
  b->State = 3;
  if (a.ArmType == ArmTypeCarrier) world_.NewChildButai(b, ArmsIndexByName(a.CarriedArms.View()));
  return b;
}

namespace {

// A carrier is made only with the aircraft its row names.
bool CarrierComplete(int armsIndex) {
  const ArmInfo& a = ArmInfoTable[armsIndex];
  // Without this check Produce would pass -1 to NewChildButai for a carrier whose aircraft name is
  // unknown.
  if (a.ArmType != ArmTypeCarrier || ArmsIndexByName(a.CarriedArms.View()) >= 0) return true;
  DebugLog("Err:艦載機なし " + a.Name.Str() + " " + a.CarriedArms.Str());
  return false;
}

std::string_view AreaOwnerName(const TArea& area) { return area.Info->OwnerName.View(); }

}  // namespace

// Two separate steps: a capital without a type 7 unit orders one, then a camp with hostile units
// in any of its areas makes an emergency unit here. Both may happen in one call, the second with
// what money is left.
void TPlanner::GarrisonPass(TArea& area) {
  TCamp& owner = *area.Owner;
  CampInfo& c = *owner.Info;
  if (IsCapital(area) && CountCategory(area, owner, 7) == 0) {
    int pick = -1;
    for (const ShortString<32>& entry : c.Products) {
      const ArmInfo* a = ProductRow(entry);
      if (a && a->DevState == 1 && a->ArmType == 7 && Affordable(c, a->CostMoney, a->CostIndustry)) {
        pick = ArmsIndexByName(entry.View());
        break;
      }
    }
    TInst* home = area.UsedSlot(0);
    // Waits while slot 0 has anything in production, so the guard does not join a running queue.
    if (pick >= 0 && home && home->CountInProduction() == 0) {
      Pay(c, ArmInfoTable[pick].CostMoney, ArmInfoTable[pick].CostIndustry);
      Produce(*home, pick);
      DebugLog("守備隊生産");
    }
  }
  if (!owner.EnemyInside) return;
  const int a = ChooseProduct(owner, ProductionFlags(area));
  if (OverCountLimit(owner, a)) return;
  const ArmInfo& row = ArmInfoTable[a];
  if (!Affordable(c, row.CostMoney, row.CostIndustry) || !CarrierComplete(a)) return;
  const int s = FindProducingInst(area, a);
  TInst* f = s >= 0 ? area.UsedSlot(s) : nullptr;
  // Production may fill at most half the facility: a capacity of 6 allows 3 units in production,
  // and a capacity of 1 allows none. A facility without HP makes nothing.
  if (!f || f->CountInProduction() >= f->Info.Capacity / 2 || f->HP() <= 0) return;
  Pay(c, row.CostMoney, row.CostIndustry);
  c.PlannerFlag = 0;
  Produce(*f, a);
  TLogLine().Cut("緊急生産：", 42).Cut(AreaOwnerName(area), 42).Cut(" ", 43).Cut(area.Name(), 75).Cut(" ", 76).Cut(row.ShortName.View(), 91).Log();
}

// Repairs, builds, produces and converts in that order. Needs an area with an owner, which the
// planned filter in AiProduction ensures.
void TPlanner::MainPass(TArea& area) {
  TCamp& owner = *area.Owner;
  CampInfo& c = *owner.Info;
  const bool hostile = area.HostilePresent(&owner);
  // Repair.
  if (TInst* home = area.UsedSlot(0)) {
    for (int i = 0; i < home->Butai.Count(); ++i) {
      TButai* b = home->Butai[i];
      // Units of allied computer camps are repaired along with the owner's, but none while units
      // hostile to their own camp are in the area.
      if ((TSLGWorld::Relation(b->Camp, &owner) & 1) && !IsPlayer(b->Camp) && !area.HostilePresent(b->Camp)) b->Repair();
    }
  }
  // Build: one construction at most, never over one already running.
  const int build = ChooseBuildFacility(area);
  // The choice above is made even in a contested area, so its random draws are used either way;
  // hostile units only prevent the start.
  if (build != -1 && !hostile) {
    const InstInfo& row = InstInfoTable[build];
    for (int k = 0; k < 5; ++k) {
      TInst* f = area.UsedSlot(k);
      if (!f || f->HP() == 0 || f->Info.BuildTurnsLeft != 0 || !Affordable(c, row.CostMoney, row.CostIndustry)) continue;
      const bool offers = std::any_of(std::begin(f->Info.Upgrades), std::end(f->Info.Upgrades), [&](const ShortString<32>& u) { return u.View() == row.Name.View(); });
      if (!offers) continue;
      // Copied before StartBuild, so the log shows the type the site had before the change.
      const std::string was = std::string(f->TypeName());
      f->StartBuild(build);
      TLogLine().Cut("建設：", 38).Cut(AreaOwnerName(area), 38).Cut(" ", 39).Cut(area.Name(), 71).Cut(" ", 72).Cut(was, 104).Log();
      break;
    }
  }
  // Alarm.
  if (IsCapital(area) && owner.Power / 10 > area.GarrisonValue) c.PlannerFlag = 1;
  // Production.
  const bool considered = (owner.HostileBorders != 0 && owner.Power / owner.HostileBorders < 2 * int64_t{area.Threat}) || c.PlannerFlag ||
                          owner.AllyBalance < 0;
  // Any of three reasons opens production: little power per hostile border, the camp's alarm flag,
  // or an alliance weaker than its enemies. For the first, 9000 power over 3 borders is 3000,
  // which is below twice a threat of 1600.
  if (considered) {
    // Threat from all hostile neighbours, less the own garrison, plus the garrisons of hostile
    // land neighbours. A threat of 500 with 2 neighbours and 700 in garrison gives 300; neighbours
    // holding 400 and 200 raise it to 900.
    int32_t need = WrapSub(WrapMul(area.Threat, area.HostileNeighbours), area.GarrisonPower(owner.Number));
    for (int k = 0; k < MaxNeighbours; ++k) {
      const TArea* nb = world_.AreaAt(landNb_[area.Number][k]);
      if (nb && nb->Owner && TSLGWorld::Relation(nb->Owner, &owner) == 0) need = WrapAdd(need, nb->GarrisonPower(nb->Owner->Number));
    }
    const int flags = ProductionFlags(area);
    TLogLine().Cut(area.Name(), 41).Cut(" 必要度：", 41).Add(need).Add(" 生産属性:").Add(flags).Log();
    DebugLog(hostile ? "敵あり" : "敵なし");
    // An area that needs units but cannot make them raises the camp's alarm, so areas handled
    // later in the pass consider production on its behalf.
    if (need > 0 && flags == 0) c.PlannerFlag = 1;
    if (flags == 0 || hostile) {
      // Unmet need is added to the camp's total. AiProduction copies that into PendingNeed at its
      // start, so it reaches the camp's other areas in the next pass, not this one.
      if (need > 0) c.PlannerValue = WrapAdd(c.PlannerValue, need);
    } else if (need > 0 || owner.PendingNeed > 0) {
      const int a = ChooseProductionArms(owner, flags);
      if (!OverCountLimit(owner, a)) {
        const ArmInfo& row = ArmInfoTable[a];
        TLogLine().Cut("必要兵器", 40).Cut(owner.Name(), 40).Cut(" ", 41).Cut(area.Name(), 73).Cut(" ", 74).Cut(row.Name.View(), 106).Log();
        if (Affordable(c, row.CostMoney, row.CostIndustry) && CarrierComplete(a)) {
          const int s = FindProducingInst(area, a);
          TInst* f = s >= 0 ? area.UsedSlot(s) : nullptr;
          if (f && f->CountInProduction() < f->Info.Capacity / 2) {
            Pay(c, row.CostMoney, row.CostIndustry);
            // One successful production clears the alarm, so later areas need a reason of their
            // own to produce.
            c.PlannerFlag = 0;
            Produce(*f, a);
            TLogLine().Cut("生産：", 38).Cut(AreaOwnerName(area), 38).Cut(" ", 39).Cut(area.Name(), 71).Cut(" ", 72).Cut(row.ShortName.View(), 87).Log();
          }
        }
      }
    }
  }
  // Conversions: one roll per unit of every used slot, then at most one conversion per unit.
  if (!hostile) {
    for (int k = 0; k < 5; ++k) {
      TInst* f = area.UsedSlot(k);
      if (!f) continue;
      for (int i = 0; i < f->Butai.Count(); ++i) {
        TButai* b = f->Butai[i];
        // The draw comes before the Arms test, so every unit uses one. A quarter of the units go
        // on to be considered.
        if (Draw(4) != 0 || !b->Arms) continue;
        for (int opt = 4; opt >= 0; --opt) {
          // Tested anew for each option, so a unit whose state has left 0 looks at no further
          // targets. Options run from 4 down, which gives the higher ones precedence.
          if (b->Camp != &owner || b->State != 0) break;
          const int t = ArmsIndexByName(b->Arms->ConvertTargets[opt].View());
          if (b->Arms->ConvertTargets[opt].View() == EmptyName || t < 0 || ArmInfoTable[t].DevState != 1 || !owner.CanProduce(t)) continue;
          // The price is half the difference between the two types: from 500 to 900 it is 200. It
          // is negative when the target is cheaper, hence the 64-bit arithmetic.
          const int64_t money = (int64_t{ArmInfoTable[t].CostMoney} - b->Arms->CostMoney) / 2;
          const int64_t industry = (int64_t{ArmInfoTable[t].CostIndustry} - b->Arms->CostIndustry) / 2;
          if (!Affordable(c, money, industry)) continue;
          const std::string name = b->Name.Str();
          b->StartCustomise(opt);
          TLogLine().Cut("改造：", 38).Cut(AreaOwnerName(area), 38).Cut(" ", 39).Cut(area.Name(), 71).Cut(" ", 72).Cut(name, 104).Log();
        }
      }
    }
  }
  if (ShowProgress()) view_->ShowProgress(area.Number);
}

// The stages depend on each other: camp power and neighbour values come first, then emergency
// garrisons, alliance balance, development and last the main pass. Since all draw on the same
// money, an earlier stage has first call on it.
void TPlanner::AiProduction() {
  Resolve();
  if (view_) view_->HideMap();
  ShuffleAreas();
  // Clearing needs a loop of its own. A camp owns several areas, and in a combined loop a quiet
  // area could wipe out the flag set by a contested one.
  for (int a = 0; a < AreaCount; ++a) {
    if (TArea* area = world_.AreaAt(a); area && area->Owner) area->Owner->EnemyInside = false;
  }
  for (int a = 0; a < AreaCount; ++a) {
    if (TArea* area = world_.AreaAt(a); area && area->Owner && area->HostilePresent(area->Owner)) area->Owner->EnemyInside = true;
  }
  // Releases the reservations that AiCommand and CommandArea made, so they do not carry over into
  // the next command pass.
  for (TButai* b : world_.AllButai) b->AiReserved = 0;
  CountHostileNeighbours();
  for (int i = 0; i < CampCount; ++i) {
    TCamp* camp = world_.CampAt(i);
    if (!camp) continue;
    const CampInfo& c = *camp->Info;
    TLogLine().Cut(camp->Name(), 35).Cut(" m:", 35).Add(c.Money).Add(" d:").Add(c.Development).Add(" i:").Add(c.Industry).Log();
    CampPower(*camp);
    ChooseDevelopment(*camp);
    // A copy taken before any area adds to PlannerValue, so all areas of the camp see the same
    // pending need during this pass.
    camp->PendingNeed = c.PlannerValue;
  }
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = world_.AreaAt(a);
    if (!area) continue;
    EvaluateNeighbours(*area);
    TLogLine().Cut(area->Name(), 36).Cut("Cur ", 36).Add(area->GarrisonValue).Add(" max ").Add(area->Threat).Add(" min ").Add(area->MinThreat).Log();
  }
  for (int i = 0; i < CampCount; ++i) {
    if (const TCamp* camp = world_.CampAt(i)) TLogLine().Cut(camp->Name(), 37).Cut(" AL：", 37).Add(camp->Power).Add(" FL：").Add(camp->HostileBorders).Log();
  }
  auto planned = [&](int a) -> TArea* {
    TArea* area = world_.AreaAt(a);
    // Leaves out areas without an owner, the player's areas and those of the special camps, so
    // both passes can use Owner without a check.
    if (!area || !area->Owner || IsPlayer(area->Owner) || area->Owner->Number < FirstMajorCamp) return nullptr;
    return area;
  };
  for (int a : AreaOrder) {
    if (TArea* area = planned(a); area && !area->HostilePresent(area->Owner)) GarrisonPass(*area);
  }
  // Alliance balance of the three leaders' alliances; a camp in several keeps the last.
  for (int i = 0; i < CampCount; ++i) {
    if (TCamp* camp = world_.CampAt(i)) camp->AllyBalance = 0;
  }
  for (int k = FirstMajorCamp; k <= 5; ++k) {
    const TCamp* leader = world_.CampAt(k);
    if (!leader) continue;
    int32_t allied = 0, hostile = 0;
    for (int j = FirstMajorCamp; j < CampCount; ++j) {
      const TCamp* other = world_.CampAt(j);
      if (!other) continue;
      const int32_t r = TSLGWorld::Relation(leader, other);
      if (r == 1) allied = WrapAdd(allied, other->Power);
      if (r == 0) hostile = WrapAdd(hostile, other->Power);
    }
    for (int j = FirstMajorCamp; j < CampCount; ++j) {
      TCamp* other = world_.CampAt(j);
      if (!other || TSLGWorld::Relation(leader, other) != 1) continue;
      // Allies with 5000 power against enemies with 7000 give -2000, and a negative balance makes
      // MainPass consider production in every area of that camp.
      other->AllyBalance = WrapSub(allied, hostile);
      TLogLine().Add("AllyBal：").Cut(other->Name(), 41).Add(other->AllyBalance).Log();
    }
  }
  // Development: one start per research facility and turn.
  for (int i = FirstMajorCamp; i < CampCount; ++i) {
    TCamp* camp = world_.CampAt(i);
    if (!camp || IsPlayer(camp) || camp->DevChoice == -1) continue;
    CampInfo& c = *camp->Info;
    for (int a : AreaOrder) {
      TArea* area = world_.AreaAt(a);
      if (!area || area->Owner != camp || area->HostilePresent(camp)) continue;
      for (int k = 0; k < 5; ++k) {
        const TInst* f = area->UsedSlot(k);
        if (!f || f->Info.Class != 2 || camp->DevChoice == -1) continue;
        ArmInfo& r = ArmInfoTable[camp->DevChoice];
        // Checked again because GarrisonPass or an earlier facility may have spent money since the
        // choice was made.
        if (r.CostMoney > c.Money || r.DevCost > c.Development) continue;
        c.Money = WrapSub(c.Money, r.CostMoney);
        c.Development = WrapSub(c.Development, r.DevCost);
        // State 2 takes the row out of ChooseDevelopment, so the call below finds a different
        // project for the next facility or sets DevChoice to -1, which stops further starts.
        r.DevState = 2;
        r.DevArea = area->Number;
        r.DevSlot = k;
        r.DevTurnsLeft = r.DevTurns;
        TLogLine().Cut("開発：", 38).Cut(AreaOwnerName(*area), 38).Cut(" ", 39).Cut(area->Name(), 71).Cut(" ", 72).Cut(r.Name.View(), 104).Log();
        ChooseDevelopment(*camp);
      }
    }
  }
  for (int a : AreaOrder) {
    if (TArea* area = planned(a)) MainPass(*area);
  }
  if (view_) view_->RestoreMap();
}
