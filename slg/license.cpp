// Weapons offers between allied camps (see license.h).
#include "slg/license.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/debug_log.h"
#include "frame/list_random.h"
#include "frame/string_list.h"
#include "slg/master_data.h"
#include "slg/world.h"
#include "slg/world_commands.h"
#include "story/story_globals.h"

namespace license {

namespace {

bool HasVar(int camp) { return camp >= 0 && IsScriptVarIndex(WaitBase + camp); }

// Bit 0 of the relation marks an alliance; a missing camp is allied with nobody.
bool Allied(const TCamp* a, const TCamp* b) { return a && b && (TSLGWorld::Relation(a, b) & 1) != 0; }

}  // namespace

int32_t Wait(int camp) { return HasVar(camp) ? ScriptVars[WaitBase + camp] : 0; }

void SetWait(int camp, int32_t value) {
  if (HasVar(camp)) ScriptVars[WaitBase + camp] = value;
}

bool ListedBeforeEnd(const CampInfo& camp, std::string_view name) {
  for (const auto& entry : camp.Products) {
    if (entry.View() == EmptyName) return false;
    if (entry.View() == name) return true;
  }
  return false;
}

bool ListedAnywhere(const CampInfo& camp, std::string_view name) {
  return std::any_of(std::begin(camp.Products), std::end(camp.Products), [name](const auto& e) { return e.View() == name; });
}

int32_t OfferPrice(const ArmInfo& arms, int32_t turn) {
  // The extra 1 keeps the divisor above 0 at turn 0, and the price falls towards CostMoney as
  // turns pass. At turn 10 the divisor is 1001, so DevCost 2002 and CostMoney 500 give (2 + 1) x
  // 500 = 1500.
  const double price = (arms.DevCost / (static_cast<double>(turn) * 100 + 1) + 1) * arms.CostMoney;
  // Converting a double outside the int range is undefined, so both ends are held before the cast.
  // The negated compare is true for NaN, which a plain <= would let through.
  if (!(price > -2147483648.0)) return INT32_MIN;  // also NaN
  if (price >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::trunc(price));
}

bool DrawOffers(TSLGWorld& world, const TCamp* player, const std::function<int(int)>& random) {
  bool playerOffer = false;
  for (int c = FirstDrawnCamp; c <= LastDrawnCamp; ++c) {
    TCamp* camp = world.CampAt(c);
    // The data may hold fewer camps: nothing is drawn for the missing ones.
    if (!camp || !camp->Info) continue;
    int32_t w = Wait(c);
    if (w > MaxWait) {
      w = MaxWait;
      SetWait(c, MaxWait);
    }
    // With w held to 0..24 the shift stays valid: a wait of 20 gives 1 chance in 16, and 24 gives
    // random(1), a certain draw. A negative wait is raised only in this local copy.
    w = std::max(w, 0);
    const bool drawn = random(1 << (MaxWait - w)) == 0;
    TListRandom candidates(random);
    for (int j = FirstSellerCamp; j <= LastSellerCamp; ++j) {
      const TCamp* seller = world.CampAt(j);
      if (j == c || !seller || !seller->Info || !Allied(camp, seller)) continue;
      for (int k = 0; k < ArmsCount; ++k) {
        const ArmInfo& a = ArmInfoTable[k];
        if (a.Name.Empty() || a.Nation.View() != seller->Name() || a.DevState != 1 || a.ArmType == ArmTypeInfantry) continue;
        // Equal weights give each candidate the same chance.
        if (!ListedBeforeEnd(*camp->Info, a.Name.View())) candidates.Add(k, 1);
      }
    }
    const bool room = camp->Info->Products[MaxProducts - 1].View() != EmptyName;
    if (drawn && candidates.Count() > 0 && room) {
      if (camp == player) {
        playerOffer = true;
        // Leaves before the wait is touched and before anything is picked; the player's offer is
        // only reported through the return value.
        continue;
      }
      SetWait(c, 0);
      const int k = candidates.Pick();
      if (k >= 0 && k < ArmsCount) AddProduct(camp->Name(), ArmInfoTable[k].Name.View());
    } else {
      // This can store 25, which the next draw brings back to 24.
      SetWait(c, WrapAdd(Wait(c), 1));
    }
  }
  return playerOffer;
}

void BuildOfferList(const TSLGWorld& world, const TCamp* player, int32_t turn, TStringList& offers) {
  offers.Clear();
  if (!player || !player->Info) return;
  // Worked out in floating point so that a large turn cannot overflow. The limit is 0 at turn 24
  // and 600 at turn 30, so a type with DevCost 500 first passes at turn 30, since turn 29 gives
  // exactly 500.
  const double costLimit = static_cast<double>(turn) * 100 - 2400;
  for (int k = 0; k < ArmsCount; ++k) {
    const ArmInfo& a = ArmInfoTable[k];
    if (a.Name.Empty()) continue;
    const int seller = CampIndexByName(a.Nation.View());
    if (seller <= 0 || !Allied(world.CampAt(seller), player)) continue;
    if (!(a.DevCost < costLimit) || a.DevState != 1 || a.ArmType == ArmTypeInfantry || a.ArmType == ArmTypeCarried) continue;
    // The whole product list is searched here, including entries after the first end mark, unlike
    // in DrawOffers.
    if (player->Info->Money < OfferPrice(a, turn) || ListedAnywhere(*player->Info, a.Name.View())) continue;
    offers.Add(std::string(a.Name.View()));
  }
}

bool Buy(TSLGWorld& world, const TCamp* player, int armsIndex, int32_t turn) {
  const ArmInfo* a = ArmInfoAt(armsIndex);
  if (!a || !player || !player->Info) return false;
  TCamp* seller = world.CampAt(CampIndexByName(a->Nation.View()));
  if (!seller || !seller->Info) {
    DebugLog("Err:Not Match Name @ LicenseBuy");
    return false;
  }
  // The price is worked out afresh, so turn must be the one given to BuildOfferList for the buyer
  // to pay what was listed. The test that he can afford it is made there.
  const int32_t price = OfferPrice(*a, turn);
  player->Info->Money = WrapSub(player->Info->Money, price);
  seller->Info->Money = WrapAdd(seller->Info->Money, price);
  AddProduct(player->Name(), a->Name.View());
  return true;
}

}  // namespace license
