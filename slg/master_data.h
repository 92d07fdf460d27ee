#pragma once
// The strategy game's master data: the four fixed tables of rows loaded from the CSV files, the
// distance table, the constant tables, the name lookups and the new-game reset. The row layouts are
// save-file layouts (the area, camp and arms tables are saved whole, each facility's copy of its
// facility-type row instead of that table), so every size and offset is fixed below.
//
// Loading (LoadMasterData) reads "AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv" and
// "ButaiData.csv" through a text source (the game's loose "text\" folder, else Text.nsr; tests give
// lines from memory). Malformed data is refused whole with one EMasterDataError naming the file, the
// section and the line; the starting units come back as plain records for the world to create.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/short_string.h"
#include "frame/string_list.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the records are the files' little-endian layout");

#pragma pack(push, 1)

struct AreaInfo {
  ShortString<32> Name;               // 0
  ShortString<32> OwnerName;          // 33
  ShortString<32> SlotSpec[5];        // 66: "type:name" as loaded, the name part once built
  uint8_t Pad231;
  int32_t ConnectCount;               // 232: neighbour entries walked; the last is the sea exit
  int32_t Connect2;                   // 236
  int32_t SeaConnectCount;            // 240
  ShortString<32> Neighbours[11];     // 244
  uint8_t Pad607;
  int32_t NeighbourValues[11];        // 608
  ShortString<32> LandNeighbours[11];  // 652
  uint8_t Pad1015;
  int32_t BuildFlag;                  // 1016: -1 once built or relinked; not read
  int32_t MapX, MapY;                 // 1020
  int32_t MiniX, MiniY;               // 1028
  int32_t PortX, PortY;               // 1036: -1 no port
  int32_t Reserved1044[2];            // 1044
  int32_t OwnerIndex;                 // 1052
  int32_t Cold;                       // 1056
  int32_t DefenceBonus;               // 1060
  uint8_t Reserved1064[60];           // 1064
};

struct CampInfo {
  int32_t Index;                      // 0
  ShortString<32> Name;               // 4
  uint8_t Pad37[3];
  int32_t Status;                     // 40: 6 destroyed; never written
  int32_t Money;                      // 44
  int32_t Industry;                   // 48
  int32_t Development;                // 52
  int32_t ReservePercent;             // 56
  int32_t TargetPercent;              // 60
  int32_t IncomeRatio[3];             // 64
  int32_t Color;                      // 76: $BBGGRR
  int32_t AllianceMask;               // 80
  int32_t NonAggressionMask;          // 84
  ShortString<32> Products[101];      // 88
  ShortString<32> CapitalName;        // 3421
  uint8_t Pad3454[2];
  int32_t Attitude[50];               // 3456
  uint8_t PlannerFlag;                // 3656
  uint8_t Pad3657[3];
  int32_t PlannerValue;               // 3660
  int32_t Reserved3664[16];           // 3664
};

struct InstInfo {
  int32_t Reserved0;                  // 0
  ShortString<32> Name;               // 4: facility type
  ShortString<32> InstName;           // 37: the facility's own name (copies only)
  uint8_t Pad70[2];
  int32_t YieldMoney;                 // 72
  int32_t YieldIndustry;              // 76
  int32_t YieldDevelopment;           // 80
  int32_t Capacity;                   // 84
  int32_t Defence;                    // 88
  int32_t Class;                      // 92: 2 research
  int32_t Flags;                      // 96: 1 land base, 2 port, 4 airfield; exactly 3 the lendable port
  int32_t DomainMask;                 // 100
  int32_t Reserved104;                // 104
  int32_t CostMoney;                  // 108
  int32_t CostIndustry;               // 112
  int32_t BuildTurns;                 // 116
  ShortString<32> BuiltFrom;          // 120
  ShortString<32> DisplayName;        // 153
  ShortString<32> Upgrades[5];        // 186
  uint8_t Pad351;
  int32_t Value352;                   // 352: stored, not read
  ShortString<40> Text;               // 356
  uint8_t Pad397[3];
  int32_t Activity;                   // 400: $10000 + arms developing, $20000 producing
  int32_t HP;                         // 404
  int32_t MaxHP;                      // 408
  int32_t Reserved412;                // 412
  int32_t Value416;                   // 416: 100 once loaded, not read
  int32_t BuildType;                  // 420
  int32_t BuildTurnsLeft;             // 424
  int32_t AreaNumber;                 // 428
  int32_t Slot;                       // 432
  ShortString<32> OwnerName;          // 436
  uint8_t Reserved469[67];            // 469
};

struct ArmInfo {
  int32_t Index;                      // 0
  ShortString<32> Name;               // 4
  ShortString<15> ShortName;          // 37
  uint8_t Pad53[3];
  int32_t Domain;                     // 56: 0 land, 1 sea, 2 air
  int32_t ArmType;                    // 60: 0..15
  ShortString<32> Nation;             // 64
  ShortString<32> Picture;            // 97
  uint8_t Pad130[2];
  int32_t DevCost;                    // 132
  int32_t CostMoney;                  // 136
  int32_t CostIndustry;               // 140
  int32_t Move;                       // 144
  int32_t Defence;                    // 148
  int32_t Evasion;                    // 152
  int32_t ProductionTurns;            // 156
  int32_t DevTurns;                   // 160
  int32_t Attack[5];                  // 164: air, land, facility, ship, submarine
  int32_t MaxStrength;                // 184
  ShortString<32> Prerequisite;       // 188
  ShortString<32> ConvertTargets[5];  // 221
  uint8_t Pad386[2];
  int32_t DevState;                   // 388: 0 no, 1 developed, 2 developing
  int32_t DevSlot;                    // 392
  int32_t DevArea;                    // 396
  int32_t DevTurnsLeft;               // 400
  int32_t IndirectFire;               // 404
  ShortString<32> CarriedArms;        // 408
  uint8_t Reserved441[99];            // 441
  int32_t TotalDevCost;               // 540
  uint8_t Reserved544[60];            // 544
  int32_t DevTier;                    // 604
};

// A troop unit's save record: the fields from Id to AiTarget, stored per unit in AllButai order.
struct TButaiRecord {
  int32_t Id;                         // 0
  int32_t ArmsIndex;                  // 4: its own arms row (embarking does not change it)
  int32_t Strength;                   // 8
  int32_t MaxStrength;                // 12
  uint8_t Reserved16[8];              // 16
  ShortString<32> StartAreaName;      // 24
  uint8_t Pad57[3];
  int32_t TargetArea;                 // 60
  int32_t TargetSlot;                 // 64
  ShortString<32> Name;               // 68
  ShortString<32> CampName;           // 101
  ShortString<32> AreaName;           // 134: "A_EXIT" off the map
  uint8_t Pad167;
  int32_t Slot;                       // 168
  int32_t InstIndex;                  // 172
  int32_t State;                      // 176: 0 idle, 1 converting, 3 in production, 4 move ordered
  int32_t Turns;                      // 180
  int32_t NewArms;                    // 184
  int32_t SpareValue;                 // 188
  int32_t Reserved192;                // 192
  int32_t ParentId;                   // 196
  int32_t SavedArms;                  // 200
  int32_t SavedStrength;              // 204
  int32_t AiReserved;                 // 208
  int32_t ReturnArea;                 // 212
  int32_t CommandFlag;                // 216
  int32_t Reserved220;                // 220
  uint8_t Reserved224[64];            // 224
  int32_t AiTarget;                   // 288
};

#pragma pack(pop)

static_assert(sizeof(AreaInfo) == 1124);
static_assert(offsetof(AreaInfo, OwnerName) == 33 && offsetof(AreaInfo, SlotSpec) == 66);
static_assert(offsetof(AreaInfo, ConnectCount) == 232 && offsetof(AreaInfo, Connect2) == 236);
static_assert(offsetof(AreaInfo, SeaConnectCount) == 240 && offsetof(AreaInfo, Neighbours) == 244);
static_assert(offsetof(AreaInfo, NeighbourValues) == 608 && offsetof(AreaInfo, LandNeighbours) == 652);
static_assert(offsetof(AreaInfo, BuildFlag) == 1016 && offsetof(AreaInfo, MapX) == 1020);
static_assert(offsetof(AreaInfo, MiniX) == 1028 && offsetof(AreaInfo, PortX) == 1036);
static_assert(offsetof(AreaInfo, Reserved1044) == 1044 && offsetof(AreaInfo, OwnerIndex) == 1052);
static_assert(offsetof(AreaInfo, Cold) == 1056 && offsetof(AreaInfo, DefenceBonus) == 1060);
static_assert(offsetof(AreaInfo, Reserved1064) == 1064);

static_assert(sizeof(CampInfo) == 3728);
static_assert(offsetof(CampInfo, Name) == 4 && offsetof(CampInfo, Status) == 40);
static_assert(offsetof(CampInfo, Money) == 44 && offsetof(CampInfo, Industry) == 48);
static_assert(offsetof(CampInfo, Development) == 52 && offsetof(CampInfo, ReservePercent) == 56);
static_assert(offsetof(CampInfo, TargetPercent) == 60 && offsetof(CampInfo, IncomeRatio) == 64);
static_assert(offsetof(CampInfo, Color) == 76 && offsetof(CampInfo, AllianceMask) == 80);
static_assert(offsetof(CampInfo, NonAggressionMask) == 84 && offsetof(CampInfo, Products) == 88);
static_assert(offsetof(CampInfo, CapitalName) == 3421 && offsetof(CampInfo, Attitude) == 3456);
static_assert(offsetof(CampInfo, PlannerFlag) == 3656 && offsetof(CampInfo, PlannerValue) == 3660);
static_assert(offsetof(CampInfo, Reserved3664) == 3664);

static_assert(sizeof(InstInfo) == 536);
static_assert(offsetof(InstInfo, Name) == 4 && offsetof(InstInfo, InstName) == 37);
static_assert(offsetof(InstInfo, YieldMoney) == 72 && offsetof(InstInfo, Capacity) == 84);
static_assert(offsetof(InstInfo, Defence) == 88 && offsetof(InstInfo, Class) == 92);
static_assert(offsetof(InstInfo, Flags) == 96 && offsetof(InstInfo, DomainMask) == 100);
static_assert(offsetof(InstInfo, CostMoney) == 108 && offsetof(InstInfo, BuildTurns) == 116);
static_assert(offsetof(InstInfo, BuiltFrom) == 120 && offsetof(InstInfo, DisplayName) == 153);
static_assert(offsetof(InstInfo, Upgrades) == 186 && offsetof(InstInfo, Value352) == 352);
static_assert(offsetof(InstInfo, Text) == 356 && offsetof(InstInfo, Activity) == 400);
static_assert(offsetof(InstInfo, HP) == 404 && offsetof(InstInfo, MaxHP) == 408);
static_assert(offsetof(InstInfo, Value416) == 416 && offsetof(InstInfo, BuildType) == 420);
static_assert(offsetof(InstInfo, BuildTurnsLeft) == 424 && offsetof(InstInfo, AreaNumber) == 428);
static_assert(offsetof(InstInfo, Slot) == 432 && offsetof(InstInfo, OwnerName) == 436);
static_assert(offsetof(InstInfo, Reserved469) == 469);

static_assert(sizeof(ArmInfo) == 608);
static_assert(offsetof(ArmInfo, Name) == 4 && offsetof(ArmInfo, ShortName) == 37);
static_assert(offsetof(ArmInfo, Domain) == 56 && offsetof(ArmInfo, ArmType) == 60);
static_assert(offsetof(ArmInfo, Nation) == 64 && offsetof(ArmInfo, Picture) == 97);
static_assert(offsetof(ArmInfo, DevCost) == 132 && offsetof(ArmInfo, CostMoney) == 136);
static_assert(offsetof(ArmInfo, Move) == 144 && offsetof(ArmInfo, Defence) == 148);
static_assert(offsetof(ArmInfo, Evasion) == 152 && offsetof(ArmInfo, ProductionTurns) == 156);
static_assert(offsetof(ArmInfo, DevTurns) == 160 && offsetof(ArmInfo, Attack) == 164);
static_assert(offsetof(ArmInfo, MaxStrength) == 184 && offsetof(ArmInfo, Prerequisite) == 188);
static_assert(offsetof(ArmInfo, ConvertTargets) == 221 && offsetof(ArmInfo, DevState) == 388);
static_assert(offsetof(ArmInfo, DevSlot) == 392 && offsetof(ArmInfo, DevArea) == 396);
static_assert(offsetof(ArmInfo, DevTurnsLeft) == 400 && offsetof(ArmInfo, IndirectFire) == 404);
static_assert(offsetof(ArmInfo, CarriedArms) == 408 && offsetof(ArmInfo, TotalDevCost) == 540);
static_assert(offsetof(ArmInfo, DevTier) == 604);

static_assert(sizeof(TButaiRecord) == 292);
static_assert(offsetof(TButaiRecord, StartAreaName) == 24 && offsetof(TButaiRecord, TargetArea) == 60);
static_assert(offsetof(TButaiRecord, TargetSlot) == 64 && offsetof(TButaiRecord, Name) == 68);
static_assert(offsetof(TButaiRecord, CampName) == 101 && offsetof(TButaiRecord, AreaName) == 134);
static_assert(offsetof(TButaiRecord, Slot) == 168 && offsetof(TButaiRecord, InstIndex) == 172);
static_assert(offsetof(TButaiRecord, State) == 176 && offsetof(TButaiRecord, Turns) == 180);
static_assert(offsetof(TButaiRecord, NewArms) == 184 && offsetof(TButaiRecord, SpareValue) == 188);
static_assert(offsetof(TButaiRecord, ParentId) == 196 && offsetof(TButaiRecord, SavedArms) == 200);
static_assert(offsetof(TButaiRecord, SavedStrength) == 204 && offsetof(TButaiRecord, AiReserved) == 208);
static_assert(offsetof(TButaiRecord, ReturnArea) == 212 && offsetof(TButaiRecord, CommandFlag) == 216);
static_assert(offsetof(TButaiRecord, AiTarget) == 288);

// ---- The global tables (saved whole; all zero at start) ----
constexpr int MaxAreas = 100;
constexpr int MaxCamps = 50;
constexpr int MaxInstTypes = 30;
constexpr int MaxArms = 250;
constexpr int MaxProducts = 101;
constexpr int MaxNeighbours = 11;

extern AreaInfo AreaInfoTable[MaxAreas];
extern CampInfo CampInfoTable[MaxCamps];
extern InstInfo InstInfoTable[MaxInstTypes];
extern ArmInfo ArmInfoTable[MaxArms];
extern uint16_t DistanceTable[MaxAreas][MaxAreas];  // [from][to]; 9999 unreachable in the data
extern int32_t AreaCount;
extern int32_t CampCount;
extern int32_t InstTypeCount;
extern int32_t ArmsCount;

// ---- Fixed numbers and names of the data ----
constexpr int FirstLandArea = 20;       // areas 0..19 are sea zones
constexpr int FirstMajorCamp = 3;       // camps 0..2 are special
constexpr int TransportArms = 231;      // the sea transport of embarked land units
constexpr int ArmTypeCarrier = 10;
constexpr int ArmTypeTransport = 12;
constexpr int ArmTypeCarried = 13;
constexpr int DomainLand = 0, DomainSea = 1, DomainAir = 2;
inline constexpr std::string_view EmptyName = "-1";
inline constexpr std::string_view VacantSiteName = "空き地";
inline constexpr std::string_view SeaInstName = "海";
inline constexpr std::string_view AmericaName = "アメリカ";
inline constexpr std::string_view NoCampName = "無所属";
inline constexpr std::string_view OffMapName = "A_EXIT";
inline constexpr std::string_view DomainLetters = "陸海空";
inline constexpr std::string_view ArmTypeLetters = "戦攻爆装突対砲兵駆艦母潜輸載ミロ";
inline constexpr std::string_view IndirectFireLetters = "爆砲駆艦母ロ";

// ---- Constant tables ----
extern const char* const DomainNames[3];
extern const char* const ArmTypeNames[16];
extern const char* const DamageNames[5];
extern const int32_t DomainMask[3];         // 1, 2, 4
extern const int32_t DomainAttackIndex[3];  // by defending domain: land 1, sea 3, air 0
extern const int32_t BattlePriority[3];     // land 2, sea 1, air 0
// By alliance/treaty bit index (bit value 1, 2, 4 -> index 0, 1, 2): leader camps 3, 4, 5.
extern const int32_t AllianceLeaders[3];
extern const int32_t TreatyLeaders[3];
extern const char* const AllianceLeaderNames[3];  // SETALLIANCE
extern const char* const UnionLeaderNames[3];     // SETUNION
extern const char* const AntiWarLeaderNames[3];   // SETANTIWAR
constexpr int HomeAreaCamps = 6;                  // camps 3..8
extern const int32_t HomeAreas[HomeAreaCamps][9];  // -1 none
constexpr int AreaMarkCount = 89;                  // areas 0..88
extern const int32_t AreaMarkX[AreaMarkCount];
extern const int32_t AreaMarkY[AreaMarkCount];
extern const char* const ButaiStatusNames[5];
extern const int32_t ProductionMix[16];
extern const char* const HalfMonthNames[2];

// ---- Lookups: the first row whose name equals name exactly; -1 when none ----
int AreaIndexByName(std::string_view name);
int CampIndexByName(std::string_view name);
int InstTypeIndexByName(std::string_view name);
int ArmsIndexByName(std::string_view name);
// The same, returning nullptr for -1 (and checked row access for an index from outside).
AreaInfo* AreaInfoAt(int index);
CampInfo* CampInfoAt(int index);
InstInfo* InstInfoAt(int index);
ArmInfo* ArmInfoAt(int index);

// ---- Conversions of the CSV fields ----
// (byte position of letter in letters - 1) div 2: 0 when absent or out of range of count letters.
int32_t LetterIndex(std::string_view letter, std::string_view letters, int count);
int32_t DomainFromLetter(std::string_view letter);
int32_t ArmTypeFromLetter(std::string_view letter);
int32_t IndirectFireFromLetter(std::string_view letter);

// ---- Loading ----
// Malformed master data: the message names the file, the section and the line.
class EMasterDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills lines with the text file name; false when it exists nowhere.
using TTextSource = std::function<bool(const std::string& name, TStringList& lines)>;
// The game's own source: loose "text\" file first, else Text.nsr.
bool LoadGameTextFile(const std::string& name, TStringList& lines);

// One starting unit of "ButaiData.csv": its save record as a new game starts it (Id, ArmsIndex,
// Strength, MaxStrength, Name, CampName, AreaName, Slot, SpareValue, ReturnArea -1, AiTarget -1,
// ParentId), and for a carried unit the position of its carrier in the list (else -1).
struct TButaiSeed {
  TButaiRecord Record;
  int CarrierSeed = -1;
};

// Zeroes the four tables and the distance table, then reads the five files. Starting units take ids
// from ScriptStateBlock.NextButaiId, which is advanced only when everything loaded. Throws
// EMasterDataError, with the tables and counts left empty.
std::vector<TButaiSeed> LoadMasterData(const TTextSource& source = LoadGameTextFile);

// Before a new game only (LoadedSaveSlot 0): ScriptVars 0..1279, the script and dialogue positions,
// the scene pictures and music, NextButaiId and ColdWave back to their start values.
void ResetGameState();

// An empty record with the start values of a new unit (targets, return area and AI target -1).
TButaiRecord NewButaiRecord();

// Sums and products that wrap at 32 bits, as the original's integers did (no signed overflow).
constexpr int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
