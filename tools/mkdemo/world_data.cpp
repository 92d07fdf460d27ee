/*
 * Builds the demo world's rule data (facility types, arms, camp economies, attitudes, starting
 * units and area slots) and writes it out as comma-separated tables. BuildData assembles it on top
 * of one map, in an order where later steps read earlier results, and DemoWorldData keeps the
 * shared copy. WriteWorldTables passes map and data through Csv to five table writers.
 * CheckWorldData reads the same two inputs and returns the faults as text; the writers do not call
 * it. Rows refer to one another by name, so renaming a type means changing each place that names
 * it.
 */
#include "tools/mkdemo/world_data.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace demo::world {

namespace {


// No facility row has this name, so CheckWorldData counts such types as upgrades of nothing.
const char* const NoType = "なし";  // BuiltFrom of a type that is upgraded from nothing

// Row order matters: CheckWorldData insists on the vacant site in row 0 and the "-1" row in row 1.
// In the flags, bit 2 lets a facility hold ships and bit 4 aircraft, so 軍港 with 3 still counts as
// a harbour. A non-zero mask marks a facility that produces, and such a row needs a capacity of at
// least 2.
std::vector<InstType> InstTypes() {
  //  name, class, money, industry, development, capacity, defence, flags, mask, cost money, cost industry,
  //  turns, built from, max HP, text
  return {
      {"空き地", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NoType, 10, "施設を建設できる空き地"},
      {"-1", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NoType, 0, "施設なし"},
      {"海", 0, 0, 0, 0, 99, 0, 2, 0, 0, 0, 0, NoType, 100, "海域"},
      {"都市", 0, 40, 10, 0, 4, 20, 1, 1, 0, 0, 0, NoType, 100, "陸軍を生産できる都市"},
      {"大都市", 0, 60, 20, 0, 6, 30, 1, 1, 800, 600, 4, "都市", 150, "大きな都市"},
      {"港", 0, 10, 0, 0, 6, 10, 3, 2, 0, 0, 0, NoType, 60, "艦艇を生産し停泊させる港"},
      {"軍港", 0, 10, 10, 0, 10, 25, 3, 2, 600, 500, 3, "港", 100, "大艦隊が停泊できる軍港"},
      {"飛行場", 0, 0, 0, 0, 6, 5, 4, 0, 200, 150, 2, "空き地", 50, "航空機の基地"},
      {"航空工場", 0, 0, 10, 0, 6, 5, 4, 4, 400, 300, 3, "空き地", 60, "航空機を生産する工場と飛行場"},
      {"工場", 0, 0, 40, 0, 0, 5, 0, 0, 300, 100, 3, "空き地", 60, "工業力を生む工場"},
      {"重工業地帯", 0, 10, 80, 0, 0, 10, 0, 0, 700, 400, 4, "工場", 100, "大きな工業地帯"},
      {"研究所", 2, 0, 0, 30, 0, 5, 0, 0, 300, 200, 3, "空き地", 40, "兵器を開発する研究所"},
      {"研究センター", 2, 0, 0, 60, 0, 10, 0, 0, 800, 500, 4, "研究所", 60, "大規模な研究所"},
      {"要塞", 0, 0, 0, 0, 0, 60, 0, 0, 500, 400, 3, "空き地", 120, "守りを固める要塞"},
  };
}

// Turns one positional line of the arms table into a row. The defaults describe a basic type: no
// prerequisite, no conversions, tier 0 and nothing carried. The order of the arguments differs
// from the column order that ArmsData writes, so the two have to be changed separately.
ArmRow Arm(const char* nation, const char* domain, const char* type, const char* name, const char* shortName,
           const char* picture, int devCost, int costMoney, int costIndustry, int move, int defence, int evasion,
           std::array<int, 5> attack, int maxStrength, int productionTurns, int devTurns, const char* prerequisite = "-1",
           std::vector<const char*> convert = {}, int tier = 0, const char* carried = "-1") {
  ArmRow r;
  r.nation = nation, r.domain = domain, r.type = type, r.name = name, r.shortName = shortName, r.picture = picture;
  r.devCost = devCost, r.costMoney = costMoney, r.costIndustry = costIndustry, r.move = move, r.defence = defence;
  r.evasion = evasion, r.attack = attack, r.maxStrength = maxStrength, r.productionTurns = productionTurns;
  r.devTurns = devTurns, r.prerequisite = prerequisite, r.tier = tier, r.carried = carried;
  // Copies at most five conversion targets; a sixth would be dropped without a message. Unfilled
  // places keep the value ArmRow gives them, and CheckWorldData accepts there just "-1" or the
  // name of an existing type.
  for (size_t i = 0; i < convert.size() && i < 5; ++i) r.convert[i] = convert[i];
  return r;
}

// The arms of the nations. Undeveloped types (development cost above 0) open in tiers, each after
// its prerequisite.
std::vector<ArmRow> NationArms() {
  // Economies compares these strings with the map's camp names to hand out products, so a spelling
  // that differs by one byte leaves a nation without its types. The last one, 各国, marks rows
  // shared by the small nations.
  const char* de = "ドイツ";
  const char* uk = "イギリス";
  const char* su = "ソ連";
  const char* fr = "フランス";
  const char* it = "イタリア";
  const char* us = "アメリカ合衆国";
  const char* all = "各国";
  // Prerequisites and conversions are separate links: KV-1 needs T-26, yet T-26 converts to T-34
  // alone. A developed type's tier must lie above its prerequisite's, with gaps allowed: Bf109 is
  // tier 0, Fw190 tier 1 and Me262 tier 3. Carrier rows name their aircraft in the last argument,
  // and that aircraft needs a row of type 載.
  return {
      // Germany.
      Arm(de, "陸", "兵", "歩兵師団", "歩兵師団", "inf", 0, 100, 50, 1, 3, 0, {2, 20, 10, 0, 0}, 10, 1, 0, "-1", {"装甲擲弾兵師団"}),
      Arm(de, "陸", "兵", "装甲擲弾兵師団", "装甲擲弾兵", "inf", 200, 180, 120, 1, 5, 0, {4, 32, 15, 2, 0}, 10, 2, 3, "歩兵師団", {}, 1),
      Arm(de, "陸", "装", "Ⅲ号戦車", "Ⅲ号戦車", "tank", 0, 300, 200, 1, 7, 0, {2, 50, 20, 5, 0}, 10, 2, 0, "-1", {"Ⅳ号戦車"}),
      Arm(de, "陸", "装", "Ⅳ号戦車", "Ⅳ号戦車", "tank", 300, 350, 250, 1, 8, 0, {2, 62, 25, 5, 0}, 10, 2, 4, "Ⅲ号戦車", {"パンター"}, 1),
      Arm(de, "陸", "装", "パンター", "パンター", "tank2", 600, 450, 350, 1, 10, 0, {2, 78, 25, 6, 0}, 10, 2, 5, "Ⅳ号戦車", {}, 2),
      Arm(de, "陸", "突", "Ⅲ号突撃砲", "Ⅲ号突撃砲", "td", 0, 250, 180, 1, 8, 0, {0, 55, 15, 5, 0}, 10, 2, 0),
      Arm(de, "陸", "対", "88mm高射砲", "88mm高射砲", "aa", 0, 150, 100, 1, 3, 0, {40, 20, 5, 0, 0}, 10, 1, 0),
      Arm(de, "陸", "砲", "105mm榴弾砲", "105mm榴弾砲", "art", 0, 180, 120, 1, 2, 0, {0, 45, 30, 5, 0}, 10, 1, 0),
      Arm(de, "陸", "ロ", "ネーベルヴェルファー", "ﾈｰﾍﾞﾙｳﾞｪﾙﾌｧｰ", "rocket", 250, 200, 150, 1, 1, 0, {0, 60, 40, 0, 0}, 10, 2, 3, "105mm榴弾砲", {}, 1),
      Arm(de, "空", "戦", "Bf109", "Bf109", "fighter", 0, 250, 150, 2, 2, 40, {60, 10, 5, 5, 0}, 10, 2, 0, "-1", {"Fw190"}),
      Arm(de, "空", "戦", "Fw190", "Fw190", "fighter", 400, 300, 200, 2, 3, 45, {72, 15, 10, 5, 0}, 10, 2, 4, "Bf109", {}, 1),
      Arm(de, "空", "戦", "Me262", "Me262", "jet", 900, 500, 350, 3, 3, 60, {95, 15, 10, 5, 0}, 10, 3, 6, "Fw190", {}, 3),
      Arm(de, "空", "攻", "Ju87", "Ju87", "attacker", 0, 220, 150, 2, 2, 20, {20, 40, 30, 20, 5}, 10, 2, 0),
      Arm(de, "空", "爆", "He111", "He111", "bomber", 0, 400, 250, 3, 3, 10, {10, 30, 60, 30, 0}, 10, 2, 0),
      Arm(de, "空", "ミ", "V1号", "V1号", "missile", 500, 300, 300, 4, 1, 30, {0, 40, 80, 0, 0}, 10, 2, 5, "He111", {}, 2),
      Arm(de, "空", "ミ", "V2号", "V2号", "missile", 800, 450, 400, 5, 1, 80, {0, 50, 110, 0, 0}, 10, 3, 6, "V1号", {}, 3),
      Arm(de, "海", "駆", "Z級駆逐艦", "Z級駆逐艦", "destroyer", 0, 300, 300, 3, 10, 30, {20, 5, 5, 30, 40}, 5, 2, 0),
      Arm(de, "海", "艦", "シャルンホルスト級", "ｼｬﾙﾝﾎﾙｽﾄ級", "battleship", 0, 1000, 900, 3, 35, 10, {20, 35, 35, 70, 5}, 8, 3, 0),
      Arm(de, "海", "艦", "ビスマルク級", "ビスマルク級", "battleship", 500, 1300, 1100, 3, 45, 10, {25, 45, 40, 85, 5}, 8, 4, 5, "シャルンホルスト級", {}, 2),
      Arm(de, "海", "母", "グラーフ・ツェッペリン", "ｸﾞﾗｰﾌ･ﾂｪｯﾍﾟﾘﾝ", "carrier", 700, 1000, 800, 3, 25, 10, {10, 0, 0, 10, 0}, 6, 3, 5, "Z級駆逐艦", {}, 2, "Bf109T"),
      Arm(de, "海", "潜", "UボートVII型", "UボートVII型", "submarine", 0, 250, 200, 3, 5, 60, {0, 0, 0, 50, 10}, 4, 2, 0, "-1", {"UボートXXI型"}),
      Arm(de, "海", "潜", "UボートXXI型", "UボートXXI型", "submarine", 500, 350, 300, 4, 7, 70, {0, 0, 0, 70, 15}, 4, 2, 5, "UボートVII型", {}, 2),
      Arm(de, "空", "載", "Bf109T", "Bf109T", "fighter", 0, 0, 0, 2, 2, 40, {55, 15, 10, 35, 5}, 6, 1, 0),
      // Britain.
      Arm(uk, "陸", "兵", "英国歩兵師団", "英国歩兵師団", "inf", 0, 100, 50, 1, 3, 0, {2, 20, 10, 0, 0}, 10, 1, 0),
      Arm(uk, "陸", "装", "マチルダⅡ", "マチルダⅡ", "tank", 0, 300, 220, 1, 9, 0, {2, 40, 15, 5, 0}, 10, 2, 0, "-1", {"クルセーダー"}),
      Arm(uk, "陸", "装", "クルセーダー", "クルセーダー", "tank", 250, 320, 230, 1, 7, 0, {2, 52, 20, 5, 0}, 10, 2, 3, "マチルダⅡ", {"チャーチル"}, 1),
      Arm(uk, "陸", "装", "チャーチル", "チャーチル", "tank2", 500, 420, 330, 1, 11, 0, {2, 62, 30, 6, 0}, 10, 2, 5, "クルセーダー", {}, 2),
      Arm(uk, "陸", "装", "シャーマンMk.2", "ｼｬｰﾏﾝMk.2", "tank2", 400, 380, 280, 1, 9, 0, {2, 66, 25, 6, 0}, 10, 2, 4, "M4A1_ｼｬｰﾏﾝ中戦車", {}, 2),
      Arm(uk, "陸", "対", "ボフォース40mm", "ﾎﾞﾌｫｰｽ40mm", "aa", 0, 150, 100, 1, 3, 0, {38, 15, 5, 0, 0}, 10, 1, 0),
      Arm(uk, "陸", "砲", "25ポンド砲", "25ポンド砲", "art", 0, 180, 120, 1, 2, 0, {0, 45, 30, 5, 0}, 10, 1, 0),
      Arm(uk, "陸", "ロ", "ランドマットレス", "ﾗﾝﾄﾞﾏｯﾄﾚｽ", "rocket", 300, 200, 150, 1, 1, 0, {0, 58, 40, 0, 0}, 10, 2, 3, "25ポンド砲", {}, 1),
      Arm(uk, "空", "戦", "ハリケーン", "ハリケーン", "fighter", 0, 230, 140, 2, 2, 35, {55, 12, 5, 5, 0}, 10, 2, 0, "-1", {"スピットファイア"}),
      Arm(uk, "空", "戦", "スピットファイア", "ｽﾋﾟｯﾄﾌｧｲｱ", "fighter", 300, 300, 200, 2, 3, 50, {72, 10, 5, 5, 0}, 10, 2, 4, "ハリケーン", {}, 1),
      Arm(uk, "空", "攻", "タイフーン", "タイフーン", "attacker", 400, 300, 200, 2, 3, 30, {35, 50, 35, 25, 5}, 10, 2, 4, "ハリケーン", {}, 1),
      Arm(uk, "空", "爆", "ウェリントン", "ウェリントン", "bomber", 0, 400, 250, 3, 3, 10, {10, 30, 60, 30, 0}, 10, 2, 0, "-1", {"ランカスター"}),
      Arm(uk, "空", "爆", "ランカスター", "ランカスター", "bomber", 600, 550, 350, 4, 4, 10, {12, 40, 90, 35, 0}, 10, 3, 5, "ウェリントン", {}, 2),
      Arm(uk, "海", "駆", "トライバル級駆逐艦", "トライバル級", "destroyer", 0, 300, 300, 3, 10, 30, {22, 5, 5, 30, 45}, 5, 2, 0),
      Arm(uk, "海", "艦", "ネルソン級", "ネルソン級", "battleship", 0, 1100, 1000, 3, 40, 10, {25, 45, 40, 80, 5}, 8, 3, 0),
      Arm(uk, "海", "艦", "キング・ジョージ5世級", "KGⅤ級", "battleship", 500, 1300, 1100, 3, 45, 10, {30, 45, 40, 85, 5}, 8, 4, 5, "ネルソン級", {}, 2),
      Arm(uk, "海", "母", "イラストリアス級", "ｲﾗｽﾄﾘｱｽ級", "carrier", 0, 1000, 800, 3, 30, 10, {12, 0, 0, 10, 0}, 6, 3, 0, "-1", {}, 0, "ソードフィッシュ"),
      Arm(uk, "海", "潜", "U級潜水艦", "U級潜水艦", "submarine", 0, 250, 200, 3, 5, 60, {0, 0, 0, 45, 10}, 4, 2, 0),
      Arm(uk, "空", "載", "ソードフィッシュ", "ｿｰﾄﾞﾌｨｯｼｭ", "attacker", 0, 0, 0, 2, 2, 20, {10, 20, 20, 50, 15}, 6, 1, 0),
      // The Soviet Union.
      Arm(su, "陸", "兵", "狙撃兵師団", "狙撃兵師団", "inf", 0, 90, 50, 1, 3, 0, {2, 20, 10, 0, 0}, 12, 1, 0, "-1", {"親衛狙撃兵師団"}),
      Arm(su, "陸", "兵", "親衛狙撃兵師団", "親衛狙撃兵", "inf", 250, 160, 100, 1, 5, 0, {3, 30, 15, 0, 0}, 12, 2, 3, "狙撃兵師団", {}, 1),
      Arm(su, "陸", "装", "T-26", "T-26", "tank", 0, 250, 180, 1, 5, 0, {2, 40, 15, 5, 0}, 10, 2, 0, "-1", {"T-34"}),
      Arm(su, "陸", "装", "T-34", "T-34", "tank2", 300, 320, 240, 1, 9, 0, {2, 65, 25, 5, 0}, 10, 2, 4, "T-26", {"IS-2"}, 1),
      Arm(su, "陸", "装", "KV-1", "KV-1", "tank2", 350, 400, 320, 1, 12, 0, {2, 60, 25, 5, 0}, 10, 2, 4, "T-26", {}, 1),
      Arm(su, "陸", "装", "IS-2", "IS-2", "tank2", 800, 500, 400, 1, 13, 0, {2, 85, 35, 6, 0}, 10, 3, 6, "T-34", {}, 3),
      Arm(su, "陸", "突", "SU-76", "SU-76", "td", 300, 220, 160, 1, 6, 0, {0, 52, 15, 5, 0}, 10, 2, 3, "T-26", {}, 1),
      Arm(su, "陸", "対", "37mm高射砲", "37mm高射砲", "aa", 0, 140, 90, 1, 3, 0, {35, 15, 5, 0, 0}, 10, 1, 0),
      Arm(su, "陸", "砲", "76mm野砲", "76mm野砲", "art", 0, 160, 110, 1, 2, 0, {0, 42, 28, 5, 0}, 10, 1, 0),
      Arm(su, "陸", "ロ", "カチューシャ", "カチューシャ", "rocket", 0, 200, 150, 1, 1, 0, {0, 60, 40, 0, 0}, 10, 2, 0),
      Arm(su, "空", "戦", "I-16", "I-16", "fighter", 0, 200, 120, 2, 2, 30, {50, 10, 5, 5, 0}, 10, 2, 0, "-1", {"Yak-1"}),
      Arm(su, "空", "戦", "Yak-1", "Yak-1", "fighter", 300, 260, 170, 2, 3, 40, {65, 12, 5, 5, 0}, 10, 2, 4, "I-16", {"La-5"}, 1),
      Arm(su, "空", "戦", "La-5", "La-5", "fighter", 600, 300, 200, 2, 3, 45, {75, 15, 5, 5, 0}, 10, 2, 5, "Yak-1", {}, 2),
      Arm(su, "空", "攻", "Il-2", "Il-2", "attacker", 350, 260, 180, 2, 6, 20, {15, 55, 35, 20, 5}, 10, 2, 4, "I-16", {}, 1),
      Arm(su, "空", "爆", "SB-2", "SB-2", "bomber", 0, 350, 220, 3, 2, 10, {8, 28, 55, 25, 0}, 10, 2, 0, "-1", {"Pe-2"}),
      Arm(su, "空", "爆", "Pe-2", "Pe-2", "bomber", 400, 420, 280, 3, 3, 25, {15, 40, 65, 30, 0}, 10, 2, 4, "SB-2", {}, 1),
      Arm(su, "海", "駆", "7型駆逐艦", "7型駆逐艦", "destroyer", 0, 280, 280, 3, 9, 30, {20, 5, 5, 28, 38}, 5, 2, 0),
      Arm(su, "海", "艦", "ガングート級", "ガングート級", "battleship", 0, 1000, 900, 3, 30, 10, {20, 40, 35, 70, 5}, 8, 3, 0),
      Arm(su, "海", "潜", "Shch級潜水艦", "Shch級潜水艦", "submarine", 0, 230, 190, 3, 5, 55, {0, 0, 0, 45, 10}, 4, 2, 0),
      // France.
      Arm(fr, "陸", "兵", "仏歩兵師団", "仏歩兵師団", "inf", 0, 100, 50, 1, 3, 0, {2, 20, 10, 0, 0}, 10, 1, 0),
      Arm(fr, "陸", "装", "ソミュアS35", "ソミュアS35", "tank", 0, 300, 220, 1, 8, 0, {2, 48, 20, 5, 0}, 10, 2, 0),
      Arm(fr, "陸", "装", "シャールB1", "シャールB1", "tank2", 300, 400, 300, 1, 11, 0, {2, 58, 30, 5, 0}, 10, 2, 4, "ソミュアS35", {}, 1),
      Arm(fr, "陸", "砲", "75mm野砲", "75mm野砲", "art", 0, 160, 110, 1, 2, 0, {0, 42, 28, 5, 0}, 10, 1, 0),
      Arm(fr, "空", "戦", "MS406", "MS406", "fighter", 0, 220, 140, 2, 2, 30, {50, 10, 5, 5, 0}, 10, 2, 0),
      Arm(fr, "空", "戦", "D.520", "D.520", "fighter", 300, 270, 170, 2, 3, 40, {63, 12, 5, 5, 0}, 10, 2, 4, "MS406", {}, 1),
      Arm(fr, "海", "駆", "ル・ファンタスク級", "ﾙ･ﾌｧﾝﾀｽｸ級", "destroyer", 0, 300, 300, 3, 10, 35, {20, 5, 5, 32, 38}, 5, 2, 0),
      Arm(fr, "海", "艦", "ダンケルク級", "ダンケルク級", "battleship", 0, 1000, 900, 3, 35, 10, {20, 35, 35, 72, 5}, 8, 3, 0),
      // Italy.
      Arm(it, "陸", "兵", "伊歩兵師団", "伊歩兵師団", "inf", 0, 90, 50, 1, 3, 0, {2, 18, 10, 0, 0}, 10, 1, 0),
      Arm(it, "陸", "装", "M13%40", "M13%40", "tank", 0, 260, 190, 1, 6, 0, {2, 42, 15, 5, 0}, 10, 2, 0),
      Arm(it, "陸", "砲", "伊75mm砲", "伊75mm砲", "art", 0, 160, 110, 1, 2, 0, {0, 40, 28, 5, 0}, 10, 1, 0),
      Arm(it, "空", "戦", "MC.200", "MC.200", "fighter", 0, 220, 140, 2, 2, 30, {50, 10, 5, 5, 0}, 10, 2, 0),
      Arm(it, "空", "爆", "SM.79", "SM.79", "bomber", 0, 380, 240, 3, 3, 15, {10, 28, 55, 40, 0}, 10, 2, 0),
      Arm(it, "海", "駆", "ソルダティ級", "ソルダティ級", "destroyer", 0, 300, 300, 3, 10, 30, {20, 5, 5, 30, 35}, 5, 2, 0),
      Arm(it, "海", "艦", "リットリオ級", "リットリオ級", "battleship", 0, 1200, 1000, 3, 40, 10, {25, 40, 40, 80, 5}, 8, 3, 0),
      Arm(it, "海", "潜", "マルコーニ級", "マルコーニ級", "submarine", 0, 240, 190, 3, 5, 55, {0, 0, 0, 45, 10}, 4, 2, 0),
      // The United States.
      Arm(us, "陸", "兵", "米歩兵師団", "米歩兵師団", "inf", 0, 110, 60, 1, 3, 0, {3, 22, 10, 0, 0}, 10, 1, 0),
      Arm(us, "陸", "装", "M4A1_ｼｬｰﾏﾝ中戦車", "M4A1", "tank2", 400, 380, 280, 1, 9, 0, {2, 64, 25, 6, 0}, 10, 2, 4, "-1", {}, 1),
      Arm(us, "空", "戦", "P-51", "P-51", "fighter", 400, 300, 200, 3, 3, 50, {78, 15, 5, 5, 0}, 10, 2, 4, "-1", {}, 1),
      Arm(us, "空", "爆", "B-17", "B-17", "bomber", 0, 600, 400, 4, 6, 10, {25, 35, 90, 30, 0}, 10, 3, 0),
      Arm(us, "海", "駆", "フレッチャー級", "フレッチャー級", "destroyer", 0, 300, 300, 3, 11, 35, {25, 6, 5, 32, 45}, 5, 2, 0),
      Arm(us, "海", "艦", "アイオワ級", "アイオワ級", "battleship", 800, 1500, 1300, 3, 50, 15, {35, 50, 45, 95, 5}, 8, 4, 6, "-1", {}, 2),
      Arm(us, "海", "母", "エセックス級", "エセックス級", "carrier", 0, 1100, 900, 3, 35, 15, {20, 0, 0, 10, 0}, 6, 3, 0, "-1", {}, 0, "F6F_ヘルキャット"),
      Arm(us, "海", "潜", "ガトー級", "ガトー級", "submarine", 0, 260, 210, 4, 6, 60, {0, 0, 0, 55, 12}, 4, 2, 0),
      Arm(us, "空", "載", "F6F_ヘルキャット", "F6F", "fighter", 0, 0, 0, 2, 3, 45, {70, 20, 15, 40, 10}, 6, 1, 0),
      // Types every small nation may produce.
      Arm(all, "陸", "兵", "民兵師団", "民兵師団", "inf", 0, 70, 30, 1, 2, 0, {1, 15, 8, 0, 0}, 10, 1, 0),
      Arm(all, "陸", "装", "軽戦車", "軽戦車", "tank", 0, 220, 150, 1, 4, 0, {2, 32, 12, 3, 0}, 10, 2, 0),
      Arm(all, "陸", "砲", "野砲", "野砲", "art", 0, 140, 100, 1, 2, 0, {0, 36, 25, 4, 0}, 10, 1, 0),
      Arm(all, "空", "戦", "複葉戦闘機", "複葉戦闘機", "fighter", 0, 150, 100, 2, 1, 20, {35, 8, 4, 3, 0}, 10, 2, 0),
      Arm(all, "海", "駆", "水雷艇", "水雷艇", "destroyer", 0, 200, 200, 3, 6, 30, {10, 3, 3, 22, 25}, 5, 2, 0),
  };
}

// The camps' economies and product lists (the map data holds names, colours and capitals).
std::array<CampEconomy, CampTotal> Economies(const std::vector<ArmRow>& arms, const WorldMap& map) {
  // Value-initialised, so members this function does not set, such as reservePercent and
  // targetPercent, hold CampEconomy's defaults or zero.
  std::array<CampEconomy, CampTotal> e{};
  // money, industry, development, alliance, treaty
  struct Row {
    // The last two are bit masks: two camps belong together when their masks share a bit. Rows 4
    // and 6 both have alliance bit 2, and rows 3 and 5 both have treaty bit 4.
    int money, industry, development, alliance, treaty;
  };
  // Indexed by camp number, so the order must follow the camp constants. The first three rows stay
  // zero because those camps have no economy of their own.
  const Row rows[CampTotal] = {
      {0, 0, 0, 0, 0},          {0, 0, 0, 0, 0},          {0, 0, 0, 0, 0},
      {3000, 2500, 600, 1, 4},  {3000, 2000, 500, 2, 0},  {2500, 2500, 400, 4, 4},
      {2000, 1500, 300, 2, 0},  {1500, 1200, 300, 1, 0},  {5000, 4000, 800, 0, 0},
      {800, 500, 100, 2, 0},
  };
  for (int c = 0; c < CampTotal; ++c) {
    // The table spells out ten camps; later ones share one modest economy without alliance or
    // treaty. The test on 10 must grow with the table, or an added row would be ignored.
    const Row r = c < 10 ? rows[c] : Row{500, 300, 50, 0, 0};
    e[c].money = r.money, e[c].industry = r.industry, e[c].development = r.development;
    e[c].allianceMask = r.alliance, e[c].treatyMask = r.treaty;
  }
  // These exceptions come after the loop, which assigns both masks for each camp and would
  // overwrite them.
  e[CampSlovakia].allianceMask = 1;
  // Attitudes treats a treaty mask of exactly 8 as neutrality towards everybody, not just as a bit
  // shared with another camp.
  e[CampSwitzerland].treatyMask = 8;
  e[CampSweden].treatyMask = 8;
  // A nation produces its own types (never a carried aircraft: it comes with its carrier); the small
  // nations their own infantry and the shared types; Britain also the American tank it may be given.
  for (int c = CampGermany; c < CampTotal; ++c) {
    // Matches by nation name and keeps the order of the arms table. The arms list must already
    // contain the small nations' infantry, which is why BuildData calls AllArms first.
    for (const ArmRow& a : arms)
      if (a.nation == map.camps[c].name && a.type != "載" && a.type != "輸") e[c].products.push_back(a.name);
    // Camps after CampAmerica get the shared types on top of the single infantry type that AllArms
    // adds for them.
    if (c > CampAmerica) {
      for (const ArmRow& a : arms)
        if (a.nation == "各国") e[c].products.push_back(a.name);
    }
  }
  // Its row belongs to the American nation, so the loop above cannot give it to Britain. It is
  // also the prerequisite of Britain's own シャーマンMk.2, which could not be reached without it.
  e[CampBritain].products.push_back("M4A1_ｼｬｰﾏﾝ中戦車");
  // Assigns the whole list, replacing anything already there, so the neutral camp offers one type.
  e[CampNeutral].products = {"民兵師団"};
  return e;
}

// Builds the full arms table in three stages: the nations' types and small nations' infantry, then
// filler rows, then the transport. The filler makes the transport land at index TransportRow
// however many real types there are. Adding a real type therefore uses up one reserve row and
// moves no fixed index.
std::vector<ArmRow> AllArms(const WorldMap& map) {
  std::vector<ArmRow> arms = NationArms();
  // The small nations' own infantry.
  for (int c = CampAmerica + 1; c < CampTotal; ++c) {
    // The infantry's name is the camp's name plus 歩兵, for example ポーランド歩兵. Units builds the same
    // name again for the starting divisions, so both places must agree.
    const std::string& n = map.camps[c].name;
    // The joined name is a temporary that lives until the end of this statement; that is enough
    // because the row copies it into its own string.
    arms.push_back(Arm(n.c_str(), "陸", "兵", (n + "歩兵").c_str(), "歩兵師団", "inf", 0, 80, 40, 1, 3, 0, {1, 18, 8, 0, 0}, 10, 1, 0));
  }
  // Exactly TransportRow rows are still accepted: the reserve loop then adds nothing and the
  // transport follows directly. One more would push the transport off its fixed row.
  if (arms.size() > static_cast<size_t>(TransportRow)) throw std::runtime_error("world data: more arms types than rows before the transport");
  // Reserve rows up to the transport: of no camp, never developed, never offered.
  for (int i = static_cast<int>(arms.size()); i < TransportRow; ++i) {
    // The row number in the name keeps the reserve names distinct, as the uniqueness check
    // demands. The buffer is ample for the prefix, three digits and the terminator.
    char name[32];
    std::snprintf(name, sizeof name, "予備兵器%03d", i);
    // The nation 予備 keeps these rows out of the product lists, and the high development cost keeps
    // them from counting as developed. CheckWorldData reports a reserve row whose development cost
    // is 0.
    arms.push_back(Arm("予備", "陸", "兵", name, "予備", "inf", 9999, 100, 100, 1, 1, 0, {0, 1, 0, 0, 0}, 1, 1, 1));
  }
  // Row 231: the transport land units turn into at sea; its name starts with the byte 0x97 ("輸").
  arms.push_back(Arm("輸送", "海", "輸", "輸送船", "輸送船", "transport", 0, 200, 150, 2, 3, 10, {0, 0, 0, 0, 0}, 20, 1, 0));
  return arms;
}

// Gives each area five facility slots according to whether it is sea, a capital or held by a major
// nation. A slot is written as a type, optionally followed by a colon and a name of its own, such
// as 都市:ベルリン. "-1" stands for a slot with no facility, while 空き地 is a site that can be built on.
std::array<std::array<std::string, 5>, AreaTotal> Slots(const WorldMap& map) {
  std::array<std::array<std::string, 5>, AreaTotal> slots;
  // Marked once beforehand, so that the area loop need not search the camps for each area. Camps
  // without a capital have a negative index and are passed over.
  std::array<bool, AreaTotal> capital{};
  for (int c = CampGermany; c < CampTotal; ++c)
    if (map.camps[c].capital >= 0) capital[map.camps[c].capital] = true;
  for (int a = 0; a < AreaTotal; ++a) {
    const AreaGeometry& g = map.areas[a];
    auto& s = slots[a];
    if (g.sea) {
      // Slot 0 must be 海 in sea zones and nowhere else; CheckWorldData reports either mismatch.
      s = {"海", "-1", "-1", "-1", "-1"};
      continue;
    }
    // Major means owned by a camp from CampGermany to CampAmerica, a wider range than the three
    // playable camps.
    const bool major = g.owner >= CampGermany && g.owner <= CampAmerica;
    // The city carries the area's name after the colon; readers of the slot have to cut it off
    // before looking up the type.
    s[0] = "都市:" + g.name;
    // A port belongs in slot 1 exactly where the map has one. Moving it to another slot, or
    // starting with a 軍港 instead, would make CheckWorldData report the area.
    s[1] = g.hasPort ? "港" : "空き地";
    if (capital[a]) {
      // Both choices hold six aircraft, but the factory can also produce them, so a small nation's
      // capital has an air base and no aircraft production at the start.
      s[2] = major ? "航空工場" : "飛行場";
      s[3] = major ? "研究所" : "工場";
      s[4] = major ? "工場" : "空き地";
    } else if (major) {
      // Other areas of a major nation still get an airfield, so aircraft can start outside the
      // capital, as in ポンメルン.
      s[2] = "飛行場";
      s[3] = "工場";
      s[4] = "空き地";
    } else {
      s[2] = "空き地";
      s[3] = "-1";
      s[4] = "-1";
    }
  }
  return slots;
}

// Linear search returning the first match, so area names must be unique. An unknown name throws
// rather than returning a marker, which stops a misspelt starting area from becoming a bad index.
int AreaNo(const WorldMap& map, const std::string& name) {
  for (int a = 0; a < AreaTotal; ++a)
    if (map.areas[a].name == name) return a;
  throw std::runtime_error("world data: no area " + name);
}

// Lists the units each camp starts with. Arms and areas are given by name: a wrong area throws
// here through AreaNo, while a wrong arms name passes and is first reported by CheckWorldData.
// Unit names must be unique within a camp but may recur in another, as 第1歩兵師団 does.
std::vector<StartUnit> Units(const WorldMap& map) {
  std::vector<StartUnit> u;
  // The helper takes camp and area first for reading, while StartUnit is filled in the order arms,
  // name, camp, area index.
  auto add = [&](int camp, const char* area, const char* arms, const char* name) { u.push_back({arms, name, camp, AreaNo(map, area)}); };
  // Germany.
  add(CampGermany, "ベルリン", "歩兵師団", "第1歩兵師団");
  add(CampGermany, "ベルリン", "歩兵師団", "第2歩兵師団");
  add(CampGermany, "ベルリン", "Ⅲ号戦車", "第1装甲師団");
  add(CampGermany, "ベルリン", "Bf109", "第2戦闘航空団");
  add(CampGermany, "ベルリン", "He111", "第1爆撃航空団");
  add(CampGermany, "ベルリン", "Ju87", "第1急降下爆撃航空団");
  add(CampGermany, "ポンメルン", "歩兵師団", "第3歩兵師団");
  add(CampGermany, "ポンメルン", "Ⅲ号戦車", "第2装甲師団");
  add(CampGermany, "ポンメルン", "Bf109", "第3戦闘航空団");
  add(CampGermany, "東プロイセン", "歩兵師団", "第4歩兵師団");
  add(CampGermany, "ラインラント", "歩兵師団", "第5歩兵師団");
  add(CampGermany, "ラインラント", "Ⅲ号突撃砲", "第1突撃砲大隊");
  add(CampGermany, "バイエルン", "歩兵師団", "第6歩兵師団");
  add(CampGermany, "ウィーン", "歩兵師団", "第7歩兵師団");
  add(CampGermany, "プラハ", "105mm榴弾砲", "第1砲兵連隊");
  add(CampGermany, "ハンブルク", "歩兵師団", "第8歩兵師団");
  add(CampGermany, "ハンブルク", "Z級駆逐艦", "第1駆逐隊");
  add(CampGermany, "ハンブルク", "UボートVII型", "第1潜水隊");
  add(CampGermany, "ハンブルク", "シャルンホルスト級", "シャルンホルスト");
  // Britain.
  add(CampBritain, "ロンドン", "英国歩兵師団", "近衛歩兵師団");
  add(CampBritain, "ロンドン", "英国歩兵師団", "第1歩兵師団");
  add(CampBritain, "ロンドン", "スピットファイア", "第11戦闘機群");
  add(CampBritain, "ロンドン", "ハリケーン", "第12戦闘機群");
  add(CampBritain, "ロンドン", "ウェリントン", "第3爆撃機群");
  add(CampBritain, "イングランド北部", "英国歩兵師団", "第2歩兵師団");
  add(CampBritain, "イングランド北部", "マチルダⅡ", "第1戦車旅団");
  add(CampBritain, "北アイルランド", "英国歩兵師団", "第3歩兵師団");
  add(CampBritain, "スコットランド", "英国歩兵師団", "第51歩兵師団");
  add(CampBritain, "スコットランド", "ネルソン級", "ロドネー");
  add(CampBritain, "スコットランド", "トライバル級駆逐艦", "第4駆逐艦隊");
  // A carrier's own aircraft is not listed: it comes with the ship, and CheckWorldData rejects a
  // starting unit of a carried type.
  add(CampBritain, "スコットランド", "イラストリアス級", "イラストリアス");
  add(CampBritain, "スコットランド", "U級潜水艦", "第3潜水艦隊");
  // The Soviet Union.
  add(CampSoviet, "モスクワ", "狙撃兵師団", "第1狙撃兵師団");
  add(CampSoviet, "モスクワ", "狙撃兵師団", "第2狙撃兵師団");
  add(CampSoviet, "モスクワ", "T-26", "第1戦車旅団");
  add(CampSoviet, "モスクワ", "I-16", "第1戦闘機連隊");
  add(CampSoviet, "モスクワ", "SB-2", "第1爆撃機連隊");
  add(CampSoviet, "ミンスク", "狙撃兵師団", "第3狙撃兵師団");
  add(CampSoviet, "ミンスク", "T-26", "第2戦車旅団");
  add(CampSoviet, "キエフ", "狙撃兵師団", "第4狙撃兵師団");
  add(CampSoviet, "キエフ", "カチューシャ", "第1ロケット砲連隊");
  add(CampSoviet, "レニングラード", "狙撃兵師団", "第5狙撃兵師団");
  add(CampSoviet, "ノヴゴロド", "狙撃兵師団", "第6狙撃兵師団");
  add(CampSoviet, "ハリコフ", "狙撃兵師団", "第7狙撃兵師団");
  add(CampSoviet, "クリミア", "狙撃兵師団", "第8狙撃兵師団");
  add(CampSoviet, "クリミア", "ガングート級", "セヴァストーポリ");
  add(CampSoviet, "クリミア", "7型駆逐艦", "第1駆逐艦隊");
  add(CampSoviet, "クリミア", "Shch級潜水艦", "第1潜水艦隊");
  // France and Italy.
  add(CampFrance, "パリ", "仏歩兵師団", "第1歩兵師団");
  add(CampFrance, "パリ", "ソミュアS35", "第1軽機械化師団");
  add(CampFrance, "パリ", "MS406", "第1戦闘機群");
  add(CampFrance, "アルザス", "仏歩兵師団", "第2歩兵師団");
  add(CampFrance, "アルザス", "75mm野砲", "第1砲兵連隊");
  add(CampFrance, "マルセイユ", "ル・ファンタスク級", "第1駆逐隊");
  add(CampFrance, "マルセイユ", "ダンケルク級", "ダンケルク");
  add(CampItaly, "ローマ", "伊歩兵師団", "第1歩兵師団");
  add(CampItaly, "ローマ", "M13%40", "アリエテ師団");
  add(CampItaly, "ローマ", "MC.200", "第1戦闘航空団");
  add(CampItaly, "ミラノ", "伊歩兵師団", "第2歩兵師団");
  add(CampItaly, "ナポリ", "リットリオ級", "リットリオ");
  add(CampItaly, "ナポリ", "ソルダティ級", "第1駆逐隊");
  add(CampAmerica, "アメリカ", "米歩兵師団", "第1歩兵師団");
  // Poland, then one infantry division in every small nation's capital.
  add(CampPoland, "ワルシャワ", "軽戦車", "第1機甲旅団");
  // Called the second division because the loop below also covers Poland and gives it a 第1歩兵師団;
  // the same name twice in one camp would be a fault.
  add(CampPoland, "ポズナニ", "ポーランド歩兵", "第2歩兵師団");
  for (int c = CampPoland; c < CampTotal; ++c) {
    const int cap = map.camps[c].capital;
    // The capital is already an area index, so this bypasses the helper and its lookup by name.
    // The arms name must equal the one AllArms composed for that camp.
    u.push_back({map.camps[c].name + "歩兵", "第1歩兵師団", c, cap});
  }
  return u;
}

// Fills the table of how camp a regards camp b, from 100 for itself down to 30 for a rival, with
// 50 when no rule applies. The masks come from Economies, so that must run first.
std::array<std::array<int, CampTotal>, CampTotal> Attitudes(const std::array<CampEconomy, CampTotal>& e) {
  std::array<std::array<int, CampTotal>, CampTotal> t{};
  for (int a = 0; a < CampTotal; ++a) {
    for (int b = 0; b < CampTotal; ++b) {
      int v = 50;
      // The first rule that fits wins, so an alliance outranks a treaty and both outrank rivalry.
      // Camps 4 and 6 share alliance bit 2 and get 90; camps 3 and 5 have alliance masks 1 and 4,
      // which share nothing, but both have treaty bit 4 and get 70. The rivalry rule covers
      // different ranges for a and b, so the table need not be symmetric.
      if (a == b) v = 100;
      else if (e[a].allianceMask & e[b].allianceMask) v = 90;
      else if ((e[a].treatyMask & e[b].treatyMask) || e[a].treatyMask == 8 || e[b].treatyMask == 8) v = 70;
      else if (a >= CampGermany && a <= CampSoviet && b >= CampGermany && b <= CampItaly) v = 30;
      t[a][b] = v;
    }
  }
  return t;
}

// The order is binding for the first steps: Economies picks products out of the finished arms, and
// Attitudes reads the masks Economies set. Units and Slots depend on the map alone.
WorldData BuildData() {
  const WorldMap& map = DemoWorldMap();
  WorldData d;
  d.instTypes = InstTypes();
  d.arms = AllArms(map);
  d.economies = Economies(d.arms, map);
  d.attitude = Attitudes(d.economies);
  d.units = Units(map);
  d.slots = Slots(map);
  return d;
}

// ---- Writing the tables ----

class Csv {
 public:
  // Puts a comma before each field but the first of a row. Fields are written as they are, without
  // quoting or escaping, so a comma or quote inside one would shift the columns; CheckWorldData
  // rejects such names.
  Csv& operator<<(const std::string& field) {
    if (!first_) line_ += ',';
    line_ += field;
    first_ = false;
    return *this;
  }
  // Small integer types and bool convert to int and end up here, while string literals take the
  // std::string overload.
  Csv& operator<<(int v) { return *this << std::to_string(v); }
  // Writes straight to the finished text and not to the row being built, so the previous row must
  // have been closed with Row first.
  void Section(const std::string& keyword) { text_ += keyword + "\n"; }
  // The marker closes a section, which is why CheckWorldData refuses names containing #END in
  // upper or lower case.
  void End() { text_ += "#END\n\n"; }
  // Moves the pending line into the text and resets the comma state. Without the reset the next
  // row would begin with a comma.
  void Row() {
    text_ += line_ + "\n";
    line_.clear();
    first_ = true;
  }
  void Comment(const std::string& c) { text_ += c + "\n"; }
  // Returns finished rows; fields added since the last Row are not included.
  std::string Text() const { return text_; }

 private:
  std::string text_, line_;
  bool first_ = true;
};

// Takes red, green, blue but prints them reversed: 0x12, 0x34, 0x56 gives "563412".
std::string Hex6(uint8_t r, uint8_t g, uint8_t b) {
  // Six digits and the terminator fit, since each argument is a single byte and prints as exactly
  // two digits.
  char s[8];
  std::snprintf(s, sizeof s, "%02X%02X%02X", b, g, r);  // a Windows colour: red in the low byte
  return s;
}

// Writes four sections: the areas with their slots, the movement links, the distance matrix and
// the plain land neighbours. Rows follow the area index in each of them. Owners and neighbours are
// stored as indexes and written as names, so they must be valid indexes into the map.
std::string AreaData(const WorldMap& map, const WorldData& data) {
  Csv c;
  c.Comment("demo world areas: rows 0-19 sea zones, 20-87 land, 88 off the map");
  c.Section("#AREAINFO");
  for (int a = 0; a < AreaTotal; ++a) {
    const AreaGeometry& g = map.areas[a];
    c << g.name << map.camps[g.owner].name << g.map.x << g.map.y << g.mini.x << g.mini.y << g.port.x << g.port.y << 0 << 0
      << (g.cold ? 1 : 0);
    for (const std::string& s : data.slots[a]) c << s;
    c.Row();
  }
  c.End();
  c.Section("#AREACONNECT");
  for (int a = 0; a < AreaTotal; ++a) {
    const AreaGeometry& g = map.areas[a];
    // Collects the linked areas in an order that carries meaning: sea zones before coasts for a
    // sea zone, the sea exit at the end for a land area.
    std::vector<int> entries;
    // Counts the leading entries that are sea zones. It stays 0 for land, even when the last entry
    // is a sea exit.
    int seaCount = 0;
    if (g.sea) {
      // Sea zones first (the computer sends ships among them), then the coasts that reach the sea
      // here, ports first.
      entries = g.neighbours;
      seaCount = static_cast<int>(entries.size());
      // Two passes over the coasts, first those with a port and then the rest. When a zone reaches
      // MaxNeighbours, the coasts left out are thus the portless ones first.
      for (int port = 1; port >= 0; --port)
        for (int l = SeaZoneCount; l < AreaTotal; ++l)
          if (map.areas[l].seaExit == a && map.areas[l].hasPort == (port == 1) && entries.size() < MaxNeighbours) entries.push_back(l);
    } else {
      entries = g.neighbours;
      if (g.seaExit >= 0) entries.push_back(g.seaExit);  // the last entry is the sea exit
    }
    const int n = static_cast<int>(entries.size());
    // The number of links is written twice, followed by the sea count. A land area with three
    // neighbours and a sea exit gives 4, 4, 0, and the exit is its fourth link.
    c << g.name << n << n << seaCount;
    // Each link takes two columns, a name and a 1. Unused places are filled with "-1" and 0, which
    // keeps the rows equally wide.
    for (int k = 0; k < MaxNeighbours; ++k) {
      if (k < n) c << map.areas[entries[k]].name << 1;
      else c << "-1" << 0;
    }
    c.Row();
  }
  c.End();
  c.Section("#AREADIST");
  for (int a = 0; a < AreaTotal; ++a) {
    c << map.areas[a].name;
    // Column b follows the area index just as the rows do, so the matrix can be read by position
    // without names in a header.
    for (int b = 0; b < AreaTotal; ++b) c << map.distance[a][b];
    c.Row();
  }
  c.End();
  c.Section("#LANDCONNECT");
  for (int a = 0; a < AreaTotal; ++a) {
    const AreaGeometry& g = map.areas[a];
    c << g.name;
    // Unlike the links above, this leaves out the sea exit, and a sea zone's row is filled with
    // "-1" throughout.
    for (int k = 0; k < MaxNeighbours; ++k) c << (!g.sea && k < static_cast<int>(g.neighbours.size()) ? map.areas[g.neighbours[k]].name : std::string("-1"));
    c.Row();
  }
  c.End();
  return c.Text();
}

// Writes economies, alliance and treaty masks, product lists and attitudes, in the camps' index
// order in each section. The geometry and colours come from the map, the rest from the data, and
// both arrays must use the same camp numbers.
std::string CampData(const WorldMap& map, const WorldData& data) {
  Csv c;
  c.Comment("demo world camps: 0 the -auto watcher, 1 neutral, 2 the high seas, 3-5 playable");
  c.Section("#CAMPINFO");
  for (int i = 0; i < CampTotal; ++i) {
    const CampGeometry& g = map.camps[i];
    const CampEconomy& e = data.economies[i];
    // A camp without a capital gets "-1" in the last column, where others have the area's name.
    c << g.name << e.money << e.industry << e.development << e.reservePercent << e.targetPercent << 1 << 1 << 1 << Hex6(g.r, g.g, g.b)
      << (g.capital >= 0 ? map.areas[g.capital].name : std::string("-1"));
    c.Row();
  }
  c.End();
  c.Section("#CAMPNEGO");
  for (int i = 0; i < CampTotal; ++i) {
    c << map.camps[i].name << data.economies[i].allianceMask << data.economies[i].treatyMask;
    c.Row();
  }
  c.End();
  c.Section("#CAMPPRODUCT");
  for (int i = 0; i < CampTotal; ++i) {
    c << map.camps[i].name;
    // Product lists differ in length and end with "-1", so an arms type of that name would cut a
    // list short.
    for (const std::string& p : data.economies[i].products) c << p;
    c << "-1";
    c.Row();
  }
  c.End();
  c.Section("#CAMPRELATION");
  for (int i = 0; i < CampTotal; ++i) {
    c << map.camps[i].name;
    // Row i holds the attitudes of camp i towards camp j; swapping the indexes would change the
    // result where the table is not symmetric.
    for (int j = 0; j < CampTotal; ++j) c << data.attitude[i][j];
    c.Row();
  }
  c.End();
  return c.Text();
}

std::string InstData(const WorldData& data) {
  Csv c;
  c.Comment("demo world facility types: row 0 is what an emptied slot becomes, row 1 the empty slot");
  c.Section("#INSTINFO");
  for (const InstType& t : data.instTypes) {
    // The type's name appears twice, in the first column and again after the type it is built
    // from, and a constant 0 stands before the text.
    c << t.name << t.classKind << t.yieldMoney << t.yieldIndustry << t.yieldDevelopment << t.capacity << t.defence << t.flags
      << t.domainMask << t.costMoney << t.costIndustry << t.buildTurns << t.builtFrom << t.name << t.maxHp << 0 << t.text;
    c.Row();
  }
  c.End();
  return c.Text();
}

// One row per type in table order, so a row's position equals its index in the arms list and the
// transport stays on its fixed row.
std::string ArmsData(const WorldData& data) {
  Csv c;
  c.Comment("demo world arms types: row 231 is the transport");
  c.Section("#ARMINFO");
  for (const ArmRow& a : data.arms) {
    c << a.nation << a.domain << a.type << a.name << a.shortName << a.picture << a.devCost << a.costMoney << a.costIndustry << a.move
      << a.defence << a.evasion;
    for (int v : a.attack) c << v;
    // The carried aircraft is written before the prerequisite, the reverse of their order in Arm;
    // mixing them up would give a ship a prerequisite as its cargo.
    c << a.maxStrength << a.productionTurns << a.devTurns << a.carried << a.prerequisite;
    for (const std::string& t : a.convert) c << t;
    c << a.tier;
    c.Row();
  }
  c.End();
  return c.Text();
}

std::string ButaiData(const WorldMap& map, const WorldData& data) {
  Csv c;
  c.Comment("demo world starting units: every one in slot 0 of a land area");
  c.Section("#BUTAIINFO");
  for (const StartUnit& u : data.units) {
    // The four placeholders and the arms name fill columns 0 to 4.
    c << "x" << "-1" << "-1" << u.arms << "x";
    // Twelve fillers for columns 5 to 16, which puts the unit's name in column 17. Changing the
    // bounds would shift the name, camp, area and the two zeros behind it.
    for (int k = 5; k <= 16; ++k) c << "-1";
    c << u.name << map.camps[u.camp].name << map.areas[u.area].name << 0 << 0;
    c.Row();
  }
  c.End();
  return c.Text();
}

}  // namespace

// Built on the first call and shared from then on, so the reference stays valid for the rest of
// the program. If building throws, for example on an unknown area name, nothing is stored and the
// next call tries again.
const WorldData& DemoWorldData() {
  static const WorldData d = BuildData();
  return d;
}

// Lists each picture name once, in the order of first use. The set serves to recognise repeats;
// the vector keeps the order, which the sorted set would lose. For example, "inf" is used by many
// divisions but appears once, at the front.
std::vector<std::string> ArmPictures() {
  std::vector<std::string> pictures;
  std::set<std::string> seen;
  for (const ArmRow& a : DemoWorldData().arms)
    if (seen.insert(a.picture).second) pictures.push_back(a.picture);
  return pictures;
}

WorldTables WriteWorldTables(const WorldMap& map, const WorldData& data) {
  // The results fill WorldTables by position, so this order must match the order of its members.
  return {AreaData(map, data), CampData(map, data), InstData(data), ArmsData(data), ButaiData(map, data)};
}

}  // namespace demo::world

namespace demo::world {

// Checks map and data against the rules the tables rely on and gathers the faults instead of
// stopping at the first; an empty result means none was found. The camp and area numbers inside
// the units and capitals are used directly as indexes, so they must already be within range.
std::vector<std::string> CheckWorldData(const WorldMap& map, const WorldData& data) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  // A CSV field: no blank or control byte, comma or quote, no "#END" in any case, within its bytes.
  auto field = [&](const std::string& table, const std::string& s, size_t limit) {
    if (s.empty()) fault(table + ": an empty name");
    // The limit counts bytes, not characters. A full-width character takes two here, so the 15
    // bytes of an arms type's short name leave room for seven of them.
    if (s.size() > limit) fault(table + ": \"" + s + "\" is longer than " + std::to_string(limit) + " bytes");
    // The bytes are read as unsigned because, where char is signed, the bytes of Japanese text
    // would be negative and count as blanks.
    for (unsigned char ch : s)
      if (ch <= 32 || ch == ',' || ch == '"') fault(table + ": \"" + s + "\" holds a blank, comma or quote");
    std::string upper = s;
    // Changes ASCII letters alone. The second byte of a Japanese character may fall in that range
    // and be altered too, which does no harm in this copy used for the search.
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (upper.find("#END") != std::string::npos) fault(table + ": \"" + s + "\" holds #END");
  };
  // Reports repeated and reserved names, since a lookup by name would find just the first of two
  // equal rows. "-1" is allowed for facility types because their row 1 has that name.
  auto unique = [&](const std::string& table, const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& n : names) {
      if (n == "-1" && table != "facility types") fault(table + ": a row named -1");
      if (n == "無所属" || n == "A_EXIT") fault(table + ": the reserved name " + n);
      if (!seen.insert(n).second) fault(table + ": \"" + n + "\" twice");
    }
  };
  // Filled in row order, so a position in one of these lists is also the index of the row it came
  // from; the arms lookup depends on that.
  std::vector<std::string> areaNames, campNames, typeNames, armNames;
  for (const AreaGeometry& g : map.areas) field("areas", g.name, 32), areaNames.push_back(g.name);
  for (const CampGeometry& c : map.camps) field("camps", c.name, 32), campNames.push_back(c.name);
  for (const InstType& t : data.instTypes) field("facility types", t.name, 32), field("facility types", t.builtFrom, 32), field("facility types", t.text, 40), typeNames.push_back(t.name);
  for (const ArmRow& a : data.arms) field("arms", a.name, 32), field("arms", a.shortName, 15), field("arms", a.nation, 32), field("arms", a.picture, 32), armNames.push_back(a.name);
  unique("areas", areaNames);
  unique("camps", campNames);
  unique("facility types", typeNames);
  unique("arms", armNames);
  auto has = [](const std::vector<std::string>& names, const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  // The row of an arms name, nullptr when none has it.
  auto row = [&](const std::string& n) -> const ArmRow* {
    // The position among the names is used as index into the arms. "-1" is not expected to match a
    // row and gives nullptr, which ends the prerequisite chains.
    const auto it = std::find(armNames.begin(), armNames.end(), n);
    return it == armNames.end() ? nullptr : &data.arms[static_cast<size_t>(it - armNames.begin())];
  };

  // Facility types.
  if (data.instTypes.size() > 30 || data.instTypes.size() < 3 || typeNames[0] != "空き地" || typeNames[1] != "-1")
    fault("facility types: row 0 must be \"空き地\", row 1 \"-1\", at most 30 rows");
  for (const InstType& t : data.instTypes) {
    // The empty slot is exempt because its 0 hit points would count as a fault.
    if (t.name == "-1") continue;
    if (has(typeNames, t.builtFrom) && t.builtFrom == "-1") fault("facility types: " + t.name + " is built from the empty slot");
    if (t.domainMask != 0 && t.capacity < 2) fault("facility types: " + t.name + " produces but holds fewer than 2");
    if (t.maxHp < 1) fault("facility types: " + t.name + " has no hit points");
  }
  if (!has(typeNames, "海") || !has(typeNames, "航空工場")) fault("facility types: \"海\" or \"航空工場\" missing");
  for (const InstType& t : data.instTypes)
    if (t.name == "航空工場" && t.builtFrom != "空き地") fault("facility types: 航空工場 is not built on a vacant site");
  // Counts how many types are built from each type. The vacant site already has five (飛行場, 航空工場,
  // 工場, 研究所, 要塞), so a sixth building for it would be reported.
  for (const std::string& b : typeNames) {
    int n = 0;
    for (const InstType& t : data.instTypes) n += t.builtFrom == b;
    if (n > 5) fault("facility types: more than five upgrades of " + b);
  }
  for (int a = 0; a < AreaTotal; ++a) {
    for (int k = 0; k < 5; ++k) {
      const std::string& spec = data.slots[a][k];
      field("slot specs", spec, 32);
      // Takes the part before the colon: 都市:ベルリン gives 都市. Without a colon the whole text is the
      // type.
      const std::string type = spec.substr(0, spec.find(':'));
      if (!has(typeNames, type)) fault("area " + map.areas[a].name + ": slot " + std::to_string(k) + " names no facility type");
      if (k == 0 && (type == "海") != map.areas[a].sea) fault("area " + map.areas[a].name + ": slot 0 is \"海\" exactly in the sea zones");
      const bool port = type == "港";
      // Compares two conditions that must agree: the slot is a 港, and it is slot 1 of an area with
      // a port. This catches a missing port as well as one in the wrong slot.
      if (port != (k > 0 && map.areas[a].hasPort && k == 1)) fault("area " + map.areas[a].name + ": a port where the map has none, or none where it has one");
    }
  }

  // Arms.
  if (static_cast<int>(data.arms.size()) != ArmsRowCount) fault("arms: not " + std::to_string(ArmsRowCount) + " rows");
  // Two bytes per letter, so a letter's position in this string is an even byte offset; 爆, the
  // third, is at 4.
  const std::string letters = "戦攻爆装突対砲兵駆艦母潜輸載ミロ";
  for (size_t i = 0; i < data.arms.size(); ++i) {
    const ArmRow& a = data.arms[i];
    const size_t pos = letters.find(a.type);
    // An odd offset means the two bytes matched the end of one letter and the start of the next,
    // which is no letter at all.
    if (a.type.size() != 2 || pos == std::string::npos || pos % 2) fault("arms: " + a.name + " has no type letter");
    if (a.domain != "陸" && a.domain != "海" && a.domain != "空") fault("arms: " + a.name + " has no domain letter");
    if (a.maxStrength < 1 || a.defence < 0) fault("arms: " + a.name + " has no strength or a negative defence");
    if (a.prerequisite != "-1" && !has(armNames, a.prerequisite)) fault("arms: " + a.name + "'s prerequisite is no arms type");
    if (a.carried != "-1" && !has(armNames, a.carried)) fault("arms: " + a.name + " carries no arms type");
    for (const std::string& t : a.convert)
      if (t != "-1" && !has(armNames, t)) fault("arms: " + a.name + " converts to no arms type");
    // False for the shared, reserve and transport rows, whose nation is no camp; the tier rule
    // further down then leaves them alone.
    const bool ofCamp = has(campNames, a.nation);
    if (a.type == "母" && (!row(a.carried) || row(a.carried)->type != "載")) fault("arms: carrier " + a.name + " carries no 載 type");
    if (a.type == "輸" && i != static_cast<size_t>(TransportRow)) fault("arms: a transport other than row 231");
    if (!ofCamp && a.devCost == 0 && a.nation == "予備") fault("arms: the reserve row " + a.name + " is developed");
    // The development chain must end within the eleven summing passes.
    int links = 0;
    // Follows the prerequisites and counts the steps: Me262 leads to Fw190 and Bf109, which makes
    // 2. The bound on the count stops a cycle from running for ever; it leaves the loop at 12 and
    // is reported by the next line, while 10 steps still pass.
    for (const ArmRow* p = row(a.prerequisite); p && links <= 11; p = row(p->prerequisite)) ++links;
    if (links > 10) fault("arms: " + a.name + "'s development chain is too long or a cycle");
    // The tier must be strictly higher, not equal. Types without a known prerequisite are skipped
    // because there is nothing to compare with.
    if (a.devCost > 0 && ofCamp && row(a.prerequisite) && a.tier <= row(a.prerequisite)->tier) fault("arms: " + a.name + "'s tier is not above its prerequisite's");
  }
  if (data.arms.size() > static_cast<size_t>(TransportRow)) {
    const ArmRow& t = data.arms[TransportRow];
    // The cast matters: where char is signed, the first byte would be negative and could not equal
    // 0x97.
    if (t.type != "輸" || t.domain != "海" || static_cast<unsigned char>(t.name[0]) != 0x97 || has(campNames, t.nation)) fault("arms: row 231 is not the transport");
  }

  // Camps.
  for (int c = 0; c < CampTotal; ++c) {
    const CampEconomy& e = data.economies[c];
    if (e.products.size() > 100) fault("camps: " + map.camps[c].name + " offers more than 100 types");
    for (const std::string& p : e.products) {
      const ArmRow* a = row(p);
      // Reports the unknown name and moves on, since the type test below reads through the
      // pointer.
      if (!a) { fault("camps: " + map.camps[c].name + " offers an unknown type " + p); continue; }
      if (a->type == "輸" || a->type == "載") fault("camps: " + map.camps[c].name + " offers a transport or carried aircraft");
    }
    if (c >= 3 && map.camps[c].capital < 0) fault("camps: " + map.camps[c].name + " has no capital");
    // Tests the index first, as a negative one cannot be looked up among the areas; the missing
    // capital was reported just above.
    if (c >= 3 && map.camps[c].capital >= 0 && map.areas[map.camps[c].capital].owner != c) fault("camps: " + map.camps[c].name + "'s capital is not its own");
    // The watcher owns no area, as the ownership check below demands, so its capital has to be a
    // place belonging to another camp.
    if (c == 0 && map.camps[c].capital < 0) fault("camps: the watcher has no capital to look at");
  }
  for (int c = 3; c <= 5; ++c) {
    int kinds = 0;
    // Each playable camp must offer one type of each of these four letters that needs no
    // development. Leaving the inner loop at the first match counts a letter once, so a full set
    // gives exactly 4.
    for (const char* type : {"兵", "装", "戦", "駆"}) {
      for (const std::string& p : data.economies[c].products) {
        if (row(p) && row(p)->type == type && row(p)->devCost == 0) { ++kinds; break; }
      }
    }
    bool develops = false;
    for (const std::string& p : data.economies[c].products) {
      const ArmRow* a = row(p);
      // Counts a camp's own undeveloped type with a prerequisite. The American tank offered to
      // Britain does not count, while シャーマンMk.2, which builds on it, does.
      develops = develops || (a && a->devCost > 0 && a->nation == map.camps[c].name && a->prerequisite != "-1");
    }
    if (kinds != 4 || !develops) fault("camps: " + map.camps[c].name + " lacks infantry, tanks, fighters, destroyers or a development");
  }
  // Stops before the off-map area, which is exempt from the ownership rule. Sea zones must belong
  // to camp 2 and no area to the watcher.
  for (int a = 0; a < OffMapArea; ++a)
    if (map.areas[a].owner == 0 || (map.areas[a].sea && map.areas[a].owner != 2)) fault("areas: " + map.areas[a].name + " has the wrong owner");

  // Starting units: land areas, slot 0, the camp owns or is allied with the area, air units on an
  // airfield and ships in a port, within their capacities.
  std::map<std::pair<int, int>, int> count;  // (area, domain) -> units
  // Keyed by camp and name together, so two camps may each have a 第1歩兵師団.
  std::set<std::pair<int, std::string>> unitNames;
  for (const StartUnit& u : data.units) {
    const std::string where = "units: " + u.name + " (" + map.camps[u.camp].name + ")";
    if (!unitNames.insert({u.camp, u.name}).second) fault(where + " twice in its camp");
    field("units", u.name, 32);
    // The checks after this need the arms row, so a unit of an unknown type is reported once and
    // left out of the counts.
    if (!row(u.arms)) { fault(where + ": no arms type " + u.arms); continue; }
    const ArmRow& a = *row(u.arms);
    if (a.type == "輸" || a.type == "載") fault(where + ": a transport or a carried aircraft");
    if (map.areas[u.area].sea) fault(where + ": at sea");
    // The area must belong to the unit's own camp; land held by an ally is reported as foreign.
    if (map.areas[u.area].owner != u.camp) fault(where + ": in a foreign area");
    // Numbers the domains 0 for land, 1 for sea and 2 for air; the capacity check below uses the
    // same numbers.
    const int domain = a.domain == "陸" ? 0 : a.domain == "海" ? 1 : 2;
    ++count[{u.area, domain}];
    if (a.type == "母") ++count[{u.area, 3}];  // its aircraft comes along
  }
  for (const auto& [key, n] : count) {
    const auto [area, domain] = key;
    // Land units have no limit per area, and a carrier's aircraft, counted under 3, take no room
    // on an airfield.
    if (domain == 0 || domain == 3) continue;
    // Adds up the slots whose flags fit the domain, so two airfields in an area count together.
    // The three ships that start in ハンブルク fit its one port, which holds six.
    int capacity = 0;
    for (const std::string& spec : data.slots[area]) {
      const std::string type = spec.substr(0, spec.find(':'));
      for (const InstType& t : data.instTypes)
        if (t.name == type && (t.flags & (domain == 1 ? 2 : 4))) capacity += t.capacity;
    }
    if (n > capacity) fault("units: more " + std::string(domain == 1 ? "ships" : "aircraft") + " in " + map.areas[area].name + " than it holds");
  }
  return faults;
}

}  // namespace demo::world
