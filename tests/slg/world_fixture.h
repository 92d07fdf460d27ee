#pragma once
// A small strategy world for tests, written as the five CSV files and loaded through the real
// loader: two sea zones, three land areas ("アメリカ" among them), camps 0-5, seven facility types and
// 232 arms rows (row 231 the transport). Tests change rows before Start() or the tables after it.
//
//   TMiniWorld w;                       // the files as text, nothing loaded yet
//   w.Row("ButaiData.csv", "#BUTAIINFO", 0) = "...";  // optional changes
//   w.Start();                          // LoadMasterData + BuildWorld + RelinkButai
//   TArea* landA = w.World.AreaAt(TMiniWorld::LandA);
//
// TSavedWorld takes what a save file keeps of a world (tables, facility copies, unit records, area
// owners in ScriptVars) and gives it back along the load path.
//
// Areas: 0 "海域A" and 1 "海域B" (sea zones, distance 1), 2 "陸A" (ドイツ, capital, port lent to 海域A,
// airfield in slot 3), 3 "陸B" (イギリス, capital, cold, slot 0 written ":都市", port lent to 海域B), 4 "アメリカ" (中立, port
// never lent). Camps: 0 "自動", 1 "中立", 2 "特別", 3 "ドイツ" (alliance 1), 4 "イギリス" (alliance 2),
// 5 "ソ連" (alliance 4). Facility types: 0 "空き地", 1 "-1", 2 "海", 3 "都市", 4 "港" (flags 3),
// 5 "飛行場", 6 "航空工場" (from 空き地). Arms: 0 "歩兵師団", 1 "戦車師団", 2 "駆逐艦隊", 3 "空母",
// 4 "艦上機" (type 載), 5 "戦闘機隊", 6 "重巡", 7.. fillers, 231 "輸送船".
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame/string_list.h"
#include "slg/world.h"
#include "story/story_globals.h"

class TMiniWorld {
 public:
  enum { SeaA = 0, SeaB = 1, LandA = 2, LandB = 3, America = 4 };
  enum { CampAuto = 0, CampNeutral = 1, CampSpecial = 2, CampGermany = 3, CampBritain = 4, CampSoviet = 5 };
  enum { ArmsInfantry = 0, ArmsTank = 1, ArmsDestroyer = 2, ArmsCarrier = 3, ArmsCarried = 4, ArmsFighter = 5, ArmsCruiser = 6 };
  enum { InstVacant = 0, InstEmpty = 1, InstSea = 2, InstCity = 3, InstPort = 4, InstAirfield = 5, InstAirFactory = 6 };

  struct TSection {
    std::string Keyword;
    std::vector<std::string> Rows;
  };
  struct TFile {
    std::vector<TSection> Sections;
    bool Present = true;
  };
  std::map<std::string, TFile> Files;
  std::map<std::string, std::string> Raw;  // a file's whole text, in place of its sections
  TSLGWorld World;

  TMiniWorld() {
    LoadedSaveSlot = 0;
    ScriptStateBlock.NextButaiId = 0;
    ScriptStateBlock.ColdWave = 0;
    const std::string none11 = Repeat(",-1,0", 11);
    Files["AreaData.csv"].Sections = {
        {"#AREAINFO",
         {"海域A,特別,-1,-1,0,0,-1,-1,0,0,0,海,-1,-1,-1,-1", "海域B,特別,-1,-1,0,0,-1,-1,0,0,0,海,-1,-1,-1,-1",
          "陸A,ドイツ,400,300,120,90,410,310,7,8,0,都市:首都A,港:A港,空き地,飛行場,-1",
          "陸B,イギリス,500,320,130,95,-1,-1,0,0,1,:都市,港,-1,-1,空き地", "アメリカ,中立,-1,-1,0,0,-1,-1,0,0,0,都市,港,-1,-1,-1"}},
        {"#AREACONNECT",
         {"海域A,1,1,1,海域B,0" + Repeat(",-1,0", 10), "海域B,1,1,1,海域A,0" + Repeat(",-1,0", 10),
          "陸A,2,2,0,陸B,5,海域A,6" + Repeat(",-1,0", 9), "陸B,2,2,0,陸A,0,海域B,0" + Repeat(",-1,0", 9),
          "アメリカ,1,1,0,海域B,0" + Repeat(",-1,0", 10)}},
        {"#AREADIST",
         {"海域A,0,1,1,2,2", "海域B,1,0,2,1,1", "陸A,1,2,0,1,9999", "陸B,2,1,1,0,9999", "アメリカ,2,1,9999,9999,0"}},
        {"#LANDCONNECT", {"陸A,陸B" + Repeat(",-1", 10), "陸B,陸A" + Repeat(",-1", 10)}},
    };
    Files["CampData.csv"].Sections = {
        {"#CAMPINFO",
         {"自動,0,0,0,0,0,0,0,0,000000,-1", "中立,0,0,0,0,0,0,0,0,808080,-1", "特別,0,0,0,0,0,0,0,0,404040,-1",
          "ドイツ,3000,2000,500,30,120,1,1,1,FF8000,陸A", "イギリス,2500,1500,400,30,120,1,1,1,0000FF,陸B",
          "ソ連,2000,2500,300,30,120,1,1,1,00FF00,-1"}},
        {"#CAMPNEGO", {"ドイツ,1,0", "イギリス,2,0", "ソ連,4,0"}},
        {"#CAMPPRODUCT",
         {"自動,-1", "中立,-1", "特別,-1", "ドイツ,歩兵師団,戦車師団,戦闘機隊,駆逐艦隊,-1", "イギリス,歩兵師団,駆逐艦隊,空母,-1",
          "ソ連,歩兵師団,戦車師団,-1"}},
        {"#CAMPRELATION",
         {"自動,0,0,0,0,0,0", "中立,0,0,0,0,0,0", "特別,0,0,0,0,0,0", "ドイツ,0,0,0,0,-20,5", "イギリス,0,0,0,-30,0,10",
          "ソ連,0,0,0,5,10,0"}},
    };
    Files["InstData.csv"].Sections = {
        {"#INSTINFO",
         {"空き地,0,0,0,0,0,0,0,0,0,0,0,-1,空き地,10,0,何もない土地", "-1,0,0,0,0,0,0,0,0,0,0,0,なし,-1,0,0,-1",
          "海,0,0,0,0,99,0,2,2,0,0,0,-1,海,10,0,海域", "都市,0,100,50,10,4,5,1,1,500,300,3,-1,都市,100,0,都市",
          "港,0,20,0,0,3,2,3,2,300,100,2,空き地,港,50,0,港湾施設", "飛行場,0,0,0,0,2,1,4,4,200,100,2,空き地,飛行場,30,0,飛行場",
          "航空工場,0,0,30,0,2,0,0,4,100,50,1,空き地,航空工場,40,0,航空機工場"}},
    };
    std::vector<std::string> arms = {
        Arm("ドイツ,陸,兵,歩兵師団,歩兵,inf01,0,100,50,1,3,1,0,80,5,0,0,10,1,0,-1,-1,-1,-1,-1,-1,-1,1"),
        Arm("ドイツ,陸,装,戦車師団,戦車,tank01,0,300,200,2,5,1,10,120,20,10,0,10,2,0,-1,-1,戦車師団改,-1,-1,-1,-1,1"),
        Arm("イギリス,海,駆,駆逐艦隊,駆逐,dd01,0,300,100,3,2,3,25,9,7,30,5,2,2,0,-1,-1,-1,-1,-1,-1,-1,1"),
        Arm("イギリス,海,母,空母,空母,cv01,0,800,400,3,4,1,10,0,0,10,0,4,4,0,艦上機,-1,-1,-1,-1,-1,-1,2"),
        Arm("イギリス,空,載,艦上機,艦上,cvw01,0,100,50,4,1,5,30,20,20,40,10,6,1,0,-1,-1,-1,-1,-1,-1,-1,2"),
        Arm("ドイツ,空,戦,戦闘機隊,戦闘,ftr01,0,150,100,4,1,8,60,10,5,5,0,12,1,0,-1,-1,-1,-1,-1,-1,-1,1"),
        Arm("ドイツ,海,艦,重巡,重巡,ca01,200,401,250,3,6,2,20,40,30,60,10,5,3,4,-1,-1,-1,-1,-1,-1,-1,2"),
        Arm("ドイツ,陸,装,戦車師団改,戦車改,tank02,100,250,150,2,6,1,12,130,25,12,0,10,2,3,-1,戦車師団,-1,-1,-1,-1,-1,2"),
    };
    for (int i = static_cast<int>(arms.size()); i < TransportArms; ++i) {
      arms.push_back("無し,陸,兵,予備" + std::to_string(i) + ",予備,none,1,1,1,1,0,0,0,0,0,0,0,1,1,1,-1,-1,-1,-1,-1,-1,-1,0");
    }
    arms.push_back("無し,海,輸,輸送船,輸送,tr01,0,100,50,2,1,1,0,0,0,0,0,20,1,0,-1,-1,-1,-1,-1,-1,-1,0");
    Files["ArmsData.csv"].Sections = {{"#ARMINFO", arms}};
    Files["ButaiData.csv"].Sections = {
        {"#BUTAIINFO",
         {Unit("歩兵師団", "第1歩兵", "ドイツ", "陸A"), Unit("戦車師団", "第1戦車", "ドイツ", "陸A"),
          Unit("歩兵師団", "英第1歩兵", "イギリス", "陸B"), Unit("駆逐艦隊", "英第1駆逐", "イギリス", "海域B")}},
    };
  }

  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  static std::string Arm(const std::string& row) { return row; }
  // A "#BUTAIINFO" row that overrides nothing.
  static std::string Unit(const std::string& arms, const std::string& name, const std::string& camp, const std::string& area,
                          int slot = 0) {
    return "x,-1,-1," + arms + ",x" + Repeat(",-1", 12) + "," + name + "," + camp + "," + area + "," + std::to_string(slot) + ",0";
  }

  TSection& Section(const std::string& file, const std::string& keyword) {
    for (TSection& s : Files[file].Sections) {
      if (s.Keyword == keyword) return s;
    }
    Files[file].Sections.push_back({keyword, {}});
    return Files[file].Sections.back();
  }
  std::string& Row(const std::string& file, const std::string& keyword, int i) { return Section(file, keyword).Rows.at(static_cast<size_t>(i)); }

  // The text of one file as it would be on disk.
  std::string Text(const std::string& file) const {
    if (const auto raw = Raw.find(file); raw != Raw.end()) return raw->second;
    std::string out;
    const auto it = Files.find(file);
    if (it == Files.end()) return out;
    for (const TSection& s : it->second.Sections) {
      out += s.Keyword + "\r\n";
      for (const std::string& r : s.Rows) out += r + "\r\n";
      out += "#END\r\n";
    }
    return out;
  }

  TTextSource Source() const {
    return [this](const std::string& name, TStringList& lines) {
      const auto it = Files.find(name);
      if (!Raw.count(name) && (it == Files.end() || !it->second.Present)) return false;
      lines.SetText(Text(name));
      return true;
    };
  }

  // The whole start of a game on these files.
  void Start() { World.StartGame(Source()); }

  TArea* Area(int i) const { return World.AreaAt(i); }
  TCamp* Camp(int i) const { return World.CampAt(i); }
  TInst* Slot(int area, int k) const { return World.AreaAt(area)->Slots[k]; }
};

// What the save file keeps of a world, in its order.
struct TSavedWorld {
  std::vector<uint8_t> Areas, Camps, Arms;
  std::vector<InstInfo> Insts;
  std::vector<TButaiRecord> Units;
  std::vector<int32_t> Vars;
  void Take(const TSLGWorld& world) {
    auto copy = [](std::vector<uint8_t>& out, const void* p, size_t n) {
      out.resize(n);
      std::memcpy(out.data(), p, n);
    };
    copy(Areas, AreaInfoTable, sizeof AreaInfoTable);
    copy(Camps, CampInfoTable, sizeof CampInfoTable);
    copy(Arms, ArmInfoTable, sizeof ArmInfoTable);
    for (const TInst* f : world.AllInsts) Insts.push_back(f->Info);
    for (const TButai* b : world.AllButai) Units.push_back(b->Record());
    Vars.assign(ScriptVars, ScriptVars + 100);
  }
  // The load path: units deleted, blocks copied in, units restored, links made again.
  bool Restore(TSLGWorld& world) const {
    world.DeleteAllButai();
    std::memcpy(AreaInfoTable, Areas.data(), Areas.size());
    std::memcpy(CampInfoTable, Camps.data(), Camps.size());
    std::memcpy(ArmInfoTable, Arms.data(), Arms.size());
    if (world.AllInsts.Count() != static_cast<int>(Insts.size())) return false;
    for (size_t i = 0; i < Insts.size(); ++i) world.AllInsts[static_cast<int>(i)]->Info = Insts[i];
    for (const TButaiRecord& r : Units) {
      if (!world.RestoreButai(r)) return false;
    }
    world.RebuildLinks();
    world.RelinkButai();
    return true;
  }
};


