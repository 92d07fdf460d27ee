#pragma once
// Weapons offers between allied camps, without the screen: the draw of the story command
// DRAWLICENSE over the computer camps, the player's list of offers with their prices, and the
// purchase. The waits live in ScriptVars[1150 + camp] (LicenseWait).
#include <cstdint>
#include <functional>
#include <string_view>

struct ArmInfo;
struct CampInfo;
class TCamp;
class TSLGWorld;
class TStringList;

namespace license {

constexpr int FirstDrawnCamp = 6, LastDrawnCamp = 30;
constexpr int FirstSellerCamp = 3, LastSellerCamp = 8;
constexpr int MaxWait = 24;
constexpr int WaitBase = 1150;
constexpr int ArmTypeInfantry = 7;

// The camp's wait; 0 for a camp number without a variable.
int32_t Wait(int camp);
void SetWait(int camp, int32_t value);

// The name is among the entries before the list's first "-1".
bool ListedBeforeEnd(const CampInfo& camp, std::string_view name);
// The name is one of the 101 entries.
bool ListedAnywhere(const CampInfo& camp, std::string_view name);

// Trunc((DevCost / (turn x 100 + 1) + 1) x CostMoney) in floating point, held to the int range.
int32_t OfferPrice(const ArmInfo& arms, int32_t turn);

// The draw over camps 6 to 30 that the world holds: each camp's wait (capped at 24, a negative one
// counts as 0) gives a chance of 1 in 2^(24 - wait); a drawn computer camp with a candidate (a
// developed arms type, not infantry, of an ally among camps 3 to 8, not yet listed) and room in its
// list gets one picked at random, free, and its wait goes to 0; the others wait one draw longer.
// random(n) gives 0..n-1. True when the player's camp was drawn with a candidate and room (its
// wait is then left as it is).
bool DrawOffers(TSLGWorld& world, const TCamp* player, const std::function<int(int)>& random);

// offers := the names of the arms rows (table order) the player's allies sell at turn: the seller is
// a known camp above 0 allied with the player, the type is developed, not infantry nor a carried
// aircraft, its development cost is below turn x 100 - 2400, the player can pay its price and does
// not list it yet.
void BuildOfferList(const TSLGWorld& world, const TCamp* player, int32_t turn, TStringList& offers);

// The player buys arms row armsIndex: the price goes from the player to the seller camp and the
// arms type is added to the player's products. False (nothing changed) when the row or its seller
// is unknown.
bool Buy(TSLGWorld& world, const TCamp* player, int armsIndex, int32_t turn);

}  // namespace license
