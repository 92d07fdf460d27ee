#pragma once
// The operations behind the story scripts' world commands (also the weapons offer's AddProduct and
// the developer window's forced attack, CommandButai). Areas, camps, facility types and arms types
// are named by their master-data names, compared exactly. A name that names nothing, or a number
// that is no valid index (a slot, a camp number held in a variable), is logged
// "Err:Not Match Name @ <operation>" and changes nothing; the queries then answer 0 (false).
//
// Alliance and treaty values are bit values: 1, 2 or 4 join the alliance (treaty) led by camp 3, 4
// or 5, -1, -2 or -4 leave it; any other value is logged and ignored.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TSLGWorld;
class TArea;
class TCamp;

// The lookups of the commands: nullptr, with the line "Err:Not Match Name @ " + operation, when the
// name names no row (or the row has no object).
TArea* CommandArea(const TSLGWorld& world, std::string_view name, const char* operation);
TCamp* CommandCamp(const TSLGWorld& world, std::string_view name, const char* operation);
void LogNoMatch(const char* operation);

// Joins (value 1, 2, 4) or leaves (-1, -2, -4) an alliance. Joining is refused, silently, while a
// land area of the camp is blocked for it (a treaty partner's unit stands there); a camp already in
// it changes nothing. Joining also brings in every camp from 3 on allied with the leader.
void SetAlliance(TSLGWorld& world, std::string_view camp, int32_t value);
// SetAlliance, when the leader camp is found by its name ("ドイツ", "イギリス", "ソ連") and is not camp.
void SetUnion(TSLGWorld& world, std::string_view camp, int32_t value);
// A neutrality treaty: as SetAlliance on NonAggressionMask, no one else joins. Returns the line for
// the player when the treaty changed (the story puts it into PendingMessages), else empty.
std::string SetAntiWar(TSLGWorld& world, std::string_view camp, int32_t value);

// A unit of arms in slot 0 of the area (a carrier with its carried unit), kept back from the
// computer's orders (AiReserved 1), of the camp when the camp is known. Refused when the area has no
// room for the arms' domain (counted afresh).
void CreateButai(TSLGWorld& world, std::string_view area, std::string_view arms, std::string_view camp);
// The best developed product of the camp of arm type letter (one of "戦攻爆装突対砲兵駆艦母潜輸載ミロ")
// that the area has room for; a land unit made at sea embarks. Nothing (and no log) when none fits.
void CreateButaiCat(TSLGWorld& world, std::string_view area, std::string_view letter, std::string_view camp);
// Hands the area over to the camp (HandOverArea).
void ChangeArea(TSLGWorld& world, std::string_view area, std::string_view camp);
// The hit points of the facility in slot 0..4 (used, not "-1"), without a bound.
void SetInstHP(TSLGWorld& world, std::string_view area, int32_t slot, int32_t hp);
// CapitalName := area; the camp's surrender turn and mark (ScriptVars 447 + c, 547 + c) := 0.
void ResetCapital(TSLGWorld& world, std::string_view camp, std::string_view area);
// ResetCapital to the camp's land area (other than lostCapital) of the highest ControlPercent x the
// facilities' building cost; nothing without one.
void ResetCapitalSuite(TSLGWorld& world, std::string_view camp, std::string_view lostCapital);
// Starts building type on the first slot that is "-1" (reset to row 0 first) or a vacant site not
// already under construction; "Err:No InstSlot @ BuildInst" without one. Built on credit.
void BuildInst(TSLGWorld& world, std::string_view area, std::string_view type);

// Writes arms into the first "-1" entry of the camp's product list and a "-1" terminator into the
// next entry when that entry is empty or "-1" (a later product is never overwritten; nothing is
// written past entry 100). False (logged) for an unknown name or a full list.
bool AddProduct(std::string_view camp, std::string_view arms);
// The first entry equal to arms := "-1".
void DelProduct(std::string_view camp, std::string_view arms);

// A live facility (HP not 0) of exactly that type in one of the area's slots.
bool CheckInstIsExists(const TSLGWorld& world, std::string_view area, std::string_view type);
// Camp A (3..8) has lost one of its home areas to camp B.
bool CheckInvaded(const TSLGWorld& world, std::string_view campA, std::string_view campB);
// The owner of one of the areas is allied with camp campNumber; the list ends at the first name that
// is no area.
bool CheckAreaIsAllied(const TSLGWorld& world, int32_t campNumber, std::span<const std::string_view> areas);
// GarrisonPower of the area for the camp; 0 for unknown names.
int32_t GetPower(const TSLGWorld& world, std::string_view area, std::string_view camp);
// Orders the strongest of the camp's units of domain letter ("陸", "海", "空") in slot 0 of from to
// slot 0 of to: the first always, then while position < n x percent / 100. All of them get
// CommandFlag 1.
void CommandButai(TSLGWorld& world, std::string_view from, std::string_view camp, std::string_view domain,
                  int32_t percent, std::string_view to);
// Units of the camp (carried aircraft and units in production included) standing in an area other
// than "アメリカ"; units off the map are not counted.
int32_t CountButai(const TSLGWorld& world, std::string_view camp);
// Areas owned by the camp, "アメリカ" not counted.
int32_t CountArea(std::string_view camp);
// ReturnArea := the area for the camp's units in slot 0 of the area.
void EnforcedButai(TSLGWorld& world, std::string_view area, std::string_view camp);
// Relation of the camp with camp number other; 0 (logged) when either is unknown.
int32_t CheckIFF(const TSLGWorld& world, std::string_view camp, int32_t other);

// GETCAMPPARA's counts: the camp's slots of exactly that facility type (a lent port counts in its
// sea zone too), and the neighbour entries of campB's areas that name an area of campA.
int32_t CountCampInstallations(const TSLGWorld& world, std::string_view camp, std::string_view type);
int32_t CountBorderAreas(std::string_view campA, std::string_view campB);
