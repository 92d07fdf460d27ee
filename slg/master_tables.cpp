// The master tables, the constant tables, the name lookups and the new-game reset.
#include <cstring>

#include "frame/sysutils.h"
#include "slg/master_data.h"
#include "story/story_globals.h"

// Defines the storage for the master tables and the fixed tables, and gives checked access to
// them. The name lookups and the row accessors share two templates bounded by both the live row
// count and the array size, so while the counts are 0 they return -1 or nullptr. The letter
// conversions turn CSV letters into numbers, with 0 for a letter that is absent. The reset puts
// the script state back to its start values and must run before the starting units are loaded,
// because they take their ids from NextButaiId.
AreaInfo AreaInfoTable[MaxAreas];
CampInfo CampInfoTable[MaxCamps];
InstInfo InstInfoTable[MaxInstTypes];
ArmInfo ArmInfoTable[MaxArms];
uint16_t DistanceTable[MaxAreas][MaxAreas];
int32_t AreaCount = 0;
int32_t CampCount = 0;
int32_t InstTypeCount = 0;
int32_t ArmsCount = 0;

const char* const DomainNames[3] = {"陸", "海", "空"};
// The index is ArmInfo::ArmType, in the same order as ArmTypeLetters, so the two must change
// together. Full-width spaces pad the names to one display width.
const char* const ArmTypeNames[16] = {"戦闘機　", "攻撃機　", "爆撃機　", "戦車　　", "駆逐戦車", "対空砲　",
                                      "砲　　　", "歩兵　　", "駆逐艦　", "戦闘艦　", "航空母艦", "潜水艦　",
                                      "輸送艦　", "艦載機　", "ミサイル", "連装ﾛｹｯﾄ"};
const char* const DamageNames[5] = {"撃沈", "大破", "中破", "小破", " "};
const int32_t DomainMask[3] = {1, 2, 4};
// Gives the column of ArmInfo::Attack to use against a defender. A sea defender (1) gives 3, the
// ship column; the facility and submarine columns, 2 and 4, are not reached through this table.
const int32_t DomainAttackIndex[3] = {1, 3, 0};
const int32_t BattlePriority[3] = {2, 1, 0};
const int32_t AllianceLeaders[3] = {3, 4, 5};
const int32_t TreatyLeaders[3] = {3, 4, 5};
const char* const AllianceLeaderNames[3] = {"ドイツ", "イギリス", "ソ連"};
const char* const UnionLeaderNames[3] = {"ドイツ", "イギリス", "ソ連"};
const char* const AntiWarLeaderNames[3] = {"ドイツ", "イギリス", "ソ連"};
// The row is the camp number minus FirstMajorCamp, so camp 5 is row 2. That row is full and has no
// -1, so a walk must also stop after nine entries.
const int32_t HomeAreas[HomeAreaCamps][9] = {
    {24, 25, 26, 27, 28, 29, 30, 58, -1},  // camp 3
    {20, 21, 22, 23, -1, -1, -1, -1, -1},  // camp 4
    {31, 32, 33, 34, 35, 36, 37, 38, 87},  // camp 5
    {42, 43, 44, 45, 46, 47, 48, -1, -1},  // camp 6
    {49, 50, 51, 52, 53, -1, -1, -1, -1},  // camp 7
    {88, -1, -1, -1, -1, -1, -1, -1, -1},  // camp 8
};
// Parallel to AreaMarkY: entry i of both belongs to area i. Area 88 holds -1 in both instead of a
// coordinate.
const int32_t AreaMarkX[AreaMarkCount] = {
    0,    0,    290,  353,  544,  575,  798,  924, 130,  290,  416,  638,  798,  861,  1115, 1304, 1273, 1241,
    1367, 892,  420,  388,  357,  290,  701,  764, 861,  955,  670,  701,  764,  1115, 1209, 1241, 1432, 1146,
    1273, 1241, 1146, 1050, 924,  955,  325,  416, 416,  544,  357,  481,  447,  638,  733,  737,  802,  768,
    230,  611,  575,  768,  829,  892,  924,  1050, 1146, 829, 896,  987,  1054, 1081, 1085, 0,    0,    638,
    701,  1273, 1054, 1054, 991,  1022, 737,  829, 638,  102,  167,  353,  102,  1241, 1308, 1304, -1};
const int32_t AreaMarkY[AreaMarkCount] = {
    0,   256, 130, 319, 225, 0,   162, 0,   855, 792, 635,  887,  666, 792, 792, 918, 761, 572,
    540, 193, 71,  193, 288, 134, 288, 323, 323, 288, 382,  445,  508, 0,   193, 288, 351, 351,
    351, 540, 256, 256, 319, 382, 386, 386, 414, 445, 477,  508,  571, 571, 571, 666, 792, 954,
    166, 323, 382, 229, 445, 477, 540, 540, 508, 603, 603,  603,  761, 666, 761, 954, 985, 985,
    1111, 1048, 0, 134, 256, 193, 0,   0,   508, 571, 650, 603,  698, 733, 733, 0,   -1};
// Indexed by TButaiRecord::State; state 2 is not in use, so its entry only keeps 3 and 4 in place.
const char* const ButaiStatusNames[5] = {"待機中", "改造中", "", "生産中", "発令済"};
const int32_t ProductionMix[16] = {2, 6, 4, 6, 2, 4, 6, 2, 2, 2, 2, 2, 0, 0, 2, 6};
const char* const HalfMonthNames[2] = {"上旬　", "下旬　"};

namespace {
template <typename Row>
int IndexByName(const Row* table, int count, int capacity, std::string_view name) {
  // Keeps the scan inside the array if the count is larger than the table; a negative count simply
  // finds nothing.
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i) {
    if (table[i].Name.View() == name) return i;
  }
  return -1;
}
template <typename Row>
Row* RowAt(Row* table, int count, int capacity, int index) {
  if (index < 0 || index >= count || index >= capacity) return nullptr;
  return &table[index];
}
}  // namespace

int AreaIndexByName(std::string_view name) { return IndexByName(AreaInfoTable, AreaCount, MaxAreas, name); }
int CampIndexByName(std::string_view name) { return IndexByName(CampInfoTable, CampCount, MaxCamps, name); }
int InstTypeIndexByName(std::string_view name) { return IndexByName(InstInfoTable, InstTypeCount, MaxInstTypes, name); }
int ArmsIndexByName(std::string_view name) { return IndexByName(ArmInfoTable, ArmsCount, MaxArms, name); }
AreaInfo* AreaInfoAt(int index) { return RowAt(AreaInfoTable, AreaCount, MaxAreas, index); }
CampInfo* CampInfoAt(int index) { return RowAt(CampInfoTable, CampCount, MaxCamps, index); }
InstInfo* InstInfoAt(int index) { return RowAt(InstInfoTable, InstTypeCount, MaxInstTypes, index); }
ArmInfo* ArmInfoAt(int index) { return RowAt(ArmInfoTable, ArmsCount, MaxArms, index); }

// Pos counts from 1, so in two-byte text the second letter is at 3 and gives (3 - 1) / 2 = 1. An
// absent letter gives (0 - 1) / 2, which truncates to 0.
int32_t LetterIndex(std::string_view letter, std::string_view letters, int count) {
  // A byte position over two-byte letters; a match that is not a whole letter of the list, or a
  // position past its count (text that is not CP932), reads as the first letter.
  const int32_t i = (Pos(letter, letters) - 1) / 2;
  return i >= 0 && i < count ? i : 0;
}
int32_t DomainFromLetter(std::string_view letter) { return LetterIndex(letter, DomainLetters, 3); }
int32_t ArmTypeFromLetter(std::string_view letter) { return LetterIndex(letter, ArmTypeLetters, 16); }
// Only presence counts here, not position, so an absent letter means no indirect fire.
int32_t IndirectFireFromLetter(std::string_view letter) { return Pos(letter, IndirectFireLetters) > 0 ? 1 : 0; }

void ResetGameState() {
  // With a save loaded nothing is touched, as the reset would wipe the restored state.
  if (LoadedSaveSlot != 0) return;
  // The range takes in the area counts from 500 and the end reason at 1005, which CheckGameEnd
  // does not clear itself.
  for (int i = 0; i < 1280; ++i) ScriptVars[i] = 0;
  ScriptStateBlock.PC = 0;
  ScriptStateBlock.SerifIndex = 0;
  SceneState.Bg = 0;
  SceneState.Std[0] = StdNone;
  SceneState.Std[1] = StdNone;
  SceneState.Bgm = 0;
  ScriptStateBlock.NextButaiId = 0;
  ScriptStateBlock.ColdWave = 0;
}

TButaiRecord NewButaiRecord() {
  TButaiRecord r;
  // Clears padding and reserved bytes too, so no stray memory ends up in a save. The -1 values
  // must follow, since 0 is a valid area and slot.
  std::memset(&r, 0, sizeof r);
  r.TargetArea = -1;
  r.TargetSlot = -1;
  r.ReturnArea = -1;
  r.AiTarget = -1;
  return r;
}
