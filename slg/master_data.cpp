// The CSV loader of the master data. Every index that comes from a file is checked before it is
// used; malformed data is refused whole with a message naming the file, the section and the line.
#include <cstring>
#include <string>
#include <vector>

#include "frame/helpers.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "slg/master_data.h"
#include "story/story_globals.h"

// Reads five CSV files through a caller-supplied text source into the global area, camp, facility,
// arms and distance tables, and returns the unit seeds built from the last one. A one-use loader
// empties the tables, cuts each file into keyword sections of split rows and fills the tables in a
// fixed order. Rows refer to each other by name, and some names point into a table loaded later,
// so the source lines of those rows are kept and the names checked once that table is filled. A
// refusal travels as an exception, and the tables are emptied again on the way out. The by-name
// text fetch leaves the caller's list untouched when it fails.
bool LoadGameTextFile(const std::string& name, TStringList& lines) {
  TStgStringList list;
  if (!list.LoadByName(name)) return false;
  lines.Items = std::move(list.Items);
  return true;
}

namespace {

struct TRow {
  int Line;  // 1-based line number in its file
  TStringList Fields;
  const std::string& operator[](int i) const { return Fields[i]; }
  // Text that is not a number reads as 0 and is not refused, so a caller that needs a range has to
  // check the result itself.
  int32_t Int(int i) const { return StrToIntDef(Fields[i], 0); }
  int Count() const { return Fields.Count(); }
};

[[noreturn]] void Refuse(const std::string& file, std::string_view section, int line, const std::string& what) {
  std::string msg = file;
  if (!section.empty()) msg += ", " + std::string(section);
  if (line > 0) msg += ", line " + std::to_string(line);
  throw EMasterDataError(msg + ": " + what);
}

// One CSV file as a list of lines with its sections.
class TCsvFile {
 public:
  // Keeps two parallel copies of the lines: the upper-cased one serves the keyword search, while
  // fields are split from the untouched one so that names keep their case. An empty source is
  // refused like a file that cannot be found.
  TCsvFile(const TTextSource& source, std::string name) : name_(std::move(name)) {
    TStringList lines;
    if (!source || !source(name_, lines)) Refuse(name_, "", 0, "file not found");
    lines_ = std::move(lines.Items);
    upper_.reserve(lines_.size());
    for (const std::string& l : lines_) upper_.push_back(UpperCaseSjis(l));
  }
  const std::string& Name() const { return name_; }

  // The rows of the first section whose keyword line holds keyword (in any case, anywhere), up to the
  // first line holding "#END"; each row has at least minFields fields.
  std::vector<TRow> Section(std::string_view keyword, int minFields) const {
    // The search starts at the top for every call, so the sections of a file may stand in any
    // order. The keyword itself must be upper case, since it is compared with upper-cased lines.
    size_t start = 0;
    while (start < upper_.size() && upper_[start].find(keyword) == std::string::npos) ++start;
    if (start == upper_.size()) Refuse(name_, keyword, 0, "section missing");
    std::vector<TRow> rows;
    for (size_t i = start + 1;; ++i) {
      // This test has to come before the line is read, as the loop has no other bound. The line
      // reported is the keyword's, because the end of the file would not tell which section is
      // open.
      if (i == upper_.size()) Refuse(name_, keyword, static_cast<int>(start + 1), "no #END after the section");
      if (upper_[i].find("#END") != std::string::npos) break;
      TRow row;
      row.Line = static_cast<int>(i + 1);
      if (SplitDelimited(lines_[i], ',', row.Fields) == 0) Refuse(name_, keyword, row.Line, "blank line inside the section");
      // Callers pass the highest fixed field index they read plus one, so they can index fields
      // without further checks. Longer rows are accepted.
      if (row.Count() < minFields) {
        Refuse(name_, keyword, row.Line,
               "too few fields (" + std::to_string(row.Count()) + " of " + std::to_string(minFields) + ")");
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  [[noreturn]] void Fail(std::string_view section, const TRow& row, const std::string& what) const {
    Refuse(name_, section, row.Line, what);
  }
  void CheckRowCount(std::string_view section, const std::vector<TRow>& rows, int capacity) const {
    // Must run before the rows are written into a fixed-size table. The row named is the first
    // that does not fit: with a capacity of 3 and 5 rows it is rows[3], the fourth.
    if (static_cast<int>(rows.size()) > capacity) {
      Fail(section, rows[static_cast<size_t>(capacity)], "more rows than the table holds (" + std::to_string(capacity) + ")");
    }
  }

 private:
  std::string name_;
  std::vector<std::string> lines_;
  std::vector<std::string> upper_;
};

// Where a loaded value came from, for errors found once a later table is loaded.
struct TOrigin {
  // Points at a file object local to TLoader::Load, so an origin is usable only until Load
  // returns.
  const TCsvFile* File;
  std::string_view Section;
  int Line;
  [[noreturn]] void Fail(const std::string& what) const { Refuse(File->Name(), Section, Line, what); }
};

constexpr std::string_view kAreaInfo = "#AREAINFO", kAreaConnect = "#AREACONNECT", kAreaDist = "#AREADIST",
                           kLandConnect = "#LANDCONNECT", kCampInfo = "#CAMPINFO", kCampNego = "#CAMPNEGO",
                           kCampProduct = "#CAMPPRODUCT", kCampRelation = "#CAMPRELATION", kInstInfo = "#INSTINFO",
                           kArmInfo = "#ARMINFO", kButaiInfo = "#BUTAIINFO";

// The type part of a slot spec: before the first colon; the whole spec without one; the name when
// the type part is empty.
std::string_view SlotType(std::string_view spec) {
  // "fort:2" and ":fort" both give "fort"; ":a:b" gives "a:b", as only the first colon counts. The
  // result is a view into spec and must not outlive it.
  const size_t colon = spec.find(':');
  if (colon == std::string_view::npos) return spec;
  if (colon == 0) return spec.substr(1);
  return spec.substr(0, colon);
}

class TLoader {
 public:
  explicit TLoader(const TTextSource& source) : source_(source) {}

  // Neither areaLines_ nor products_ is emptied here, so one object serves one load.
  std::vector<TButaiSeed> Run() {
    Clear();
    try {
      return Load();
    } catch (...) {
      Clear();  // nothing of refused data looks loaded
      throw;
    }
  }

 private:
  // Zeroing whole tables matters because the loaders write only the rows they find: an area
  // without a connection row, for example, keeps counts of 0.
  static void Clear() {
    std::memset(AreaInfoTable, 0, sizeof AreaInfoTable);
    std::memset(CampInfoTable, 0, sizeof CampInfoTable);
    std::memset(InstInfoTable, 0, sizeof InstInfoTable);
    std::memset(ArmInfoTable, 0, sizeof ArmInfoTable);
    std::memset(DistanceTable, 0, sizeof DistanceTable);
    AreaCount = CampCount = InstTypeCount = ArmsCount = 0;
  }

  std::vector<TButaiSeed> Load() {

    // The order is binding. Capitals are looked up among the areas, area owners among the camps,
    // area slots among the facility types and camp products among the arms, and a unit row needs
    // arms, camps and areas. The file objects stay alive to the end because the stored origins
    // point at them.
    TCsvFile areas(source_, "AreaData.csv");
    LoadAreas(areas);
    TCsvFile camps(source_, "CampData.csv");
    LoadCamps(camps);
    TCsvFile insts(source_, "InstData.csv");
    LoadInsts(insts);
    TCsvFile arms(source_, "ArmsData.csv");
    LoadArms(arms);
    TCsvFile butai(source_, "ButaiData.csv");
    return LoadButai(butai);
  }

  // Turns the name in field 0 into a table index, so later sections may list their rows in any
  // order. A second row for the same area overwrites what the first one set.
  int AreaRow(const TCsvFile& f, std::string_view section, const TRow& row) const {
    const int a = AreaIndexByName(row[0]);
    if (a < 0) f.Fail(section, row, "unknown area \"" + row[0] + "\"");
    return a;
  }
  int CampRow(const TCsvFile& f, std::string_view section, const TRow& row) const {
    const int c = CampIndexByName(row[0]);
    if (c < 0) f.Fail(section, row, "unknown camp \"" + row[0] + "\"");
    return c;
  }

  void LoadAreas(const TCsvFile& f) {
    const auto info = f.Section(kAreaInfo, 16);
    f.CheckRowCount(kAreaInfo, info, MaxAreas);
    for (size_t r = 0; r < info.size(); ++r) {
      const TRow& row = info[r];
      AreaInfo& a = AreaInfoTable[r];
      a.Name = row[0];
      a.OwnerName = row[1];
      a.MapX = row.Int(2);
      a.MapY = row.Int(3);
      a.MiniX = row.Int(4);
      a.MiniY = row.Int(5);
      a.PortX = row.Int(6);
      a.PortY = row.Int(7);
      a.Reserved1044[0] = row.Int(8);
      a.Reserved1044[1] = row.Int(9);
      a.Cold = row.Int(10);
      for (int k = 0; k < 5; ++k) a.SlotSpec[k] = row[11 + k];
      // Pushed once per row, so areaLines_[a] is the origin of AreaInfoTable[a]; the owner and
      // slot checks depend on that match.
      areaLines_.push_back({&f, kAreaInfo, row.Line});
    }
    // Has to be set before the distance section, whose row width and column loop are taken from
    // it.
    AreaCount = static_cast<int32_t>(info.size());

    for (const TRow& row : f.Section(kAreaConnect, 26)) {
      AreaInfo& a = AreaInfoTable[AreaRow(f, kAreaConnect, row)];
      a.ConnectCount = row.Int(1);
      a.Connect2 = row.Int(2);
      a.SeaConnectCount = row.Int(3);
      // ConnectCount serves as an array index below, so the range is enforced first.
      for (int32_t v : {a.ConnectCount, a.Connect2, a.SeaConnectCount}) {
        if (v < 0 || v > MaxNeighbours) f.Fail(kAreaConnect, row, "neighbour count " + std::to_string(v) + " outside 0..11");
      }
      // Names and values alternate from field 4 on: k = 0 reads fields 4 and 5, k = 10 reads 24
      // and 25, hence the minimum of 26 fields.
      for (int k = 0; k < MaxNeighbours; ++k) {
        a.Neighbours[k] = row[4 + 2 * k];
        a.NeighbourValues[k] = row.Int(5 + 2 * k);
      }
      // A count of 3 looks up Neighbours[2]. A count of 0 skips the test and so avoids index -1.
      if (a.ConnectCount > 0 && AreaIndexByName(a.Neighbours[a.ConnectCount - 1].View()) < 0) {
        f.Fail(kAreaConnect, row, "last neighbour \"" + a.Neighbours[a.ConnectCount - 1].Str() + "\" names no area");
      }
    }
    for (const TRow& row : f.Section(kAreaDist, AreaCount + 1)) {
      const int from = AreaRow(f, kAreaDist, row);
      // Columns follow the row order of the area section: field j + 1 is the distance to area j.
      // The cast keeps 16 bits, so -1 is stored as 65535.
      for (int j = 0; j < AreaCount; ++j) DistanceTable[from][j] = static_cast<uint16_t>(row.Int(j + 1));
    }
    for (const TRow& row : f.Section(kLandConnect, 12)) {
      AreaInfo& a = AreaInfoTable[AreaRow(f, kLandConnect, row)];
      for (int k = 0; k < MaxNeighbours; ++k) a.LandNeighbours[k] = row[1 + k];
    }
  }

  void LoadCamps(const TCsvFile& f) {
    const auto info = f.Section(kCampInfo, 11);
    f.CheckRowCount(kCampInfo, info, MaxCamps);
    for (size_t r = 0; r < info.size(); ++r) {
      const TRow& row = info[r];
      CampInfo& c = CampInfoTable[r];
      c.Index = static_cast<int32_t>(r);
      c.Name = row[0];
      c.Money = row.Int(1);
      c.Industry = row.Int(2);
      c.Development = row.Int(3);
      c.ReservePercent = row.Int(4);
      c.TargetPercent = row.Int(5);
      for (int k = 0; k < 3; ++k) c.IncomeRatio[k] = row.Int(6 + k);
      // The file gives the colour as bare hexadecimal digits; the "$" prefix makes the conversion
      // read them as such, so "FF" becomes 255.
      c.Color = StrToIntDef("$" + row[9], 0);
      c.CapitalName = row[10];
    }
    CampCount = static_cast<int32_t>(info.size());
    for (size_t r = 0; r < info.size(); ++r) {
      const CampInfo& c = CampInfoTable[r];
      // Camps below FirstMajorCamp may carry any capital text; from there on it must be EmptyName
      // or a known area.
      if (static_cast<int>(r) >= FirstMajorCamp && c.CapitalName.View() != EmptyName && AreaIndexByName(c.CapitalName.View()) < 0) {
        f.Fail(kCampInfo, info[r], "capital \"" + c.CapitalName.Str() + "\" names no area");
      }
    }
    // Owners could not be checked while the areas were loaded, as there were no camps yet. The
    // error still names the area's own line in its own file.
    for (int a = 0; a < AreaCount; ++a) {
      if (CampIndexByName(AreaInfoTable[a].OwnerName.View()) < 0) {
        areaLines_[static_cast<size_t>(a)].Fail("owner \"" + AreaInfoTable[a].OwnerName.Str() + "\" names no camp");
      }
    }

    for (const TRow& row : f.Section(kCampNego, 3)) {
      CampInfo& c = CampInfoTable[CampRow(f, kCampNego, row)];
      c.AllianceMask = row.Int(1);
      c.NonAggressionMask = row.Int(2);
    }
    for (const TRow& row : f.Section(kCampProduct, 2)) {
      const int camp = CampRow(f, kCampProduct, row);
      CampInfo& c = CampInfoTable[camp];
      // For the row "X,a,b,-1,c" the loop stops at k = 3, so n = 3 and the products become a, b
      // and "-1"; c is dropped. The terminator is stored on purpose: LoadArms stops at it when it
      // checks the list.
      int n = row.Count() - 1;  // entries up to and with the first "-1", else every field
      for (int k = 1; k < row.Count(); ++k) {
        if (row[k] == EmptyName) {
          n = k;
          break;
        }
      }
      if (n > MaxProducts) f.Fail(kCampProduct, row, "more than 101 product entries");
      // Clears the whole list first, so a second row for the same camp leaves no tail of a longer
      // earlier one.
      for (int k = 0; k < MaxProducts; ++k) c.Products[k].Clear();
      for (int k = 0; k < n; ++k) c.Products[k] = row[k + 1];
      // The names can be verified only after the arms are loaded, so the camp and its line are
      // kept until then.
      products_.push_back({camp, {&f, kCampProduct, row.Line}});
    }
    for (const TRow& row : f.Section(kCampRelation, CampCount + 1)) {
      CampInfo& c = CampInfoTable[CampRow(f, kCampRelation, row)];
      for (int j = 0; j < CampCount; ++j) c.Attitude[j] = row.Int(j + 1);
    }
  }

  void LoadInsts(const TCsvFile& f) {
    const auto info = f.Section(kInstInfo, 17);
    f.CheckRowCount(kInstInfo, info, MaxInstTypes);
    for (size_t r = 0; r < info.size(); ++r) {
      const TRow& row = info[r];
      InstInfo& t = InstInfoTable[r];
      t.Name = row[0];
      t.Class = row.Int(1);
      t.YieldMoney = row.Int(2);
      t.YieldIndustry = row.Int(3);
      t.YieldDevelopment = row.Int(4);
      t.Capacity = row.Int(5);
      t.Defence = row.Int(6);
      t.Flags = row.Int(7);
      t.DomainMask = row.Int(8);
      t.CostMoney = row.Int(9);
      t.CostIndustry = row.Int(10);
      t.BuildTurns = row.Int(11);
      t.BuiltFrom = row[12];
      t.DisplayName = row[13];
      t.MaxHP = row.Int(14);
      t.Value352 = row.Int(15);
      t.Text = row[16];
      // Filled by the pass below, which needs the names of all types.
      for (auto& u : t.Upgrades) u.Clear();
      t.Value416 = 100;
      t.HP = t.MaxHP;
    }
    InstTypeCount = static_cast<int32_t>(info.size());
    // Turns BuiltFrom round: if B and C are both built from A, A gets the upgrades B and C, in
    // table order. It is a separate pass because a type may be built from one in a later row. Five
    // names at most are kept.
    for (int i = 0; i < InstTypeCount; ++i) {
      int filled = 0;
      for (int j = 0; j < InstTypeCount && filled < 5; ++j) {
        if (InstInfoTable[j].BuiltFrom.View() == InstInfoTable[i].Name.View()) InstInfoTable[i].Upgrades[filled++] = InstInfoTable[j].Name.View();
      }
    }
    for (int a = 0; a < AreaCount; ++a) {
      for (const auto& spec : AreaInfoTable[a].SlotSpec) {
        if (InstTypeIndexByName(SlotType(spec.View())) < 0) {
          areaLines_[static_cast<size_t>(a)].Fail("slot \"" + spec.Str() + "\" names no facility type");
        }
      }
    }
  }

  void LoadArms(const TCsvFile& f) {
    const auto info = f.Section(kArmInfo, 28);
    f.CheckRowCount(kArmInfo, info, MaxArms);
    for (size_t r = 0; r < info.size(); ++r) {
      const TRow& row = info[r];
      ArmInfo& a = ArmInfoTable[r];
      a.Index = static_cast<int32_t>(r);
      a.Nation = row[0];
      a.Domain = DomainFromLetter(row[1]);
      a.ArmType = ArmTypeFromLetter(row[2]);
      // Taken from the same letter as ArmType, so one field decides both.
      a.IndirectFire = IndirectFireFromLetter(row[2]);
      a.Name = row[3];
      a.ShortName = row[4];
      a.Picture = row[5];
      a.DevCost = row.Int(6);
      a.CostMoney = row.Int(7);
      a.CostIndustry = row.Int(8);
      a.Move = row.Int(9);
      a.Defence = row.Int(10);
      a.Evasion = row.Int(11);
      for (int k = 0; k < 5; ++k) a.Attack[k] = row.Int(12 + k);
      a.MaxStrength = row.Int(17);
      a.ProductionTurns = row.Int(18);
      a.DevTurns = row.Int(19);
      // Marks the total as not yet worked out; the passes below test for this value.
      a.TotalDevCost = -1;
      a.CarriedArms = row[20];
      a.Prerequisite = row[21];
      for (int k = 0; k < 5; ++k) a.ConvertTargets[k] = row[22 + k];
      a.DevTier = row.Int(27);
      a.DevState = a.DevCost == 0 ? 1 : 0;
    }
    ArmsCount = static_cast<int32_t>(info.size());
    // Names are resolved to indices once, so the repeated passes need no lookups; -1 means no
    // prerequisite.
    std::vector<int> prerequisite(static_cast<size_t>(ArmsCount), -1);
    for (int r = 0; r < ArmsCount; ++r) {
      const ArmInfo& a = ArmInfoTable[r];
      if (a.Prerequisite.View() != EmptyName) {
        prerequisite[static_cast<size_t>(r)] = ArmsIndexByName(a.Prerequisite.View());
        if (prerequisite[static_cast<size_t>(r)] < 0) {
          f.Fail(kArmInfo, info[static_cast<size_t>(r)], "prerequisite \"" + a.Prerequisite.Str() + "\" names no arms type");
        }
      }
      if (a.ArmType == ArmTypeCarrier && ArmsIndexByName(a.CarriedArms.View()) < 0) {
        f.Fail(kArmInfo, info[static_cast<size_t>(r)], "carried type \"" + a.CarriedArms.Str() + "\" names no arms type");
      }
    }
    // A chain longer than eleven links, or a cycle, keeps -1.
    for (int pass = 0; pass < 11; ++pass) {
      for (int r = 0; r < ArmsCount; ++r) {
        ArmInfo& a = ArmInfoTable[r];
        if (a.TotalDevCost != -1) continue;
        const int pre = prerequisite[static_cast<size_t>(r)];
        if (pre < 0) {
          a.TotalDevCost = a.DevCost;
        } else {
          const int32_t preCost = ArmInfoTable[pre].TotalDevCost;
          if (preCost != -1) a.TotalDevCost = WrapAdd(preCost, a.DevCost);
        }
      }
    }
    for (const auto& [camp, origin] : products_) {
      for (const auto& p : CampInfoTable[camp].Products) {
        // Nothing after the terminator counts. A list without one ends in cleared entries, which
        // the next test passes over.
        if (p.View() == EmptyName) break;
        if (p.Empty()) continue;
        if (ArmsIndexByName(p.View()) < 0) origin.Fail("product \"" + p.Str() + "\" names no arms type");
      }
    }
  }

  std::vector<TButaiSeed> LoadButai(const TCsvFile& f) {
    std::vector<TButaiSeed> seeds;
    // Counts on a local copy that is written back only after the last row, so a refused file uses
    // up no ids.
    int32_t nextId = ScriptStateBlock.NextButaiId;
    for (const TRow& row : f.Section(kButaiInfo, 22)) {
      const int a = ArmsIndexByName(row[3]);
      if (a < 0) f.Fail(kButaiInfo, row, "unknown arms type \"" + row[3] + "\"");
      ArmInfo& arms = ArmInfoTable[a];
      // A field equal to EmptyName keeps the value from the arms file; other text replaces it, and
      // text that is not a number sets 0. The change goes to the shared arms row, so it also holds
      // for later units of that type, while seeds already made keep the strength they copied.
      auto overwrite = [&](int field, int32_t& target) {
        if (row[field] != EmptyName) target = row.Int(field);
      };
      if (row[1] != EmptyName) arms.Domain = DomainFromLetter(row[1]);
      if (row[2] != EmptyName) arms.ArmType = ArmTypeFromLetter(row[2]);
      overwrite(5, arms.DevCost);
      overwrite(6, arms.CostMoney);
      overwrite(7, arms.CostIndustry);
      overwrite(8, arms.Move);
      overwrite(9, arms.Defence);
      overwrite(10, arms.Evasion);
      for (int k = 0; k < 5; ++k) overwrite(11 + k, arms.Attack[k]);
      overwrite(16, arms.MaxStrength);
      // NoCampName is accepted as a unit without a camp; other names must exist.
      if (row[18] != NoCampName && CampIndexByName(row[18]) < 0) f.Fail(kButaiInfo, row, "unknown camp \"" + row[18] + "\"");
      if (AreaIndexByName(row[19]) < 0) f.Fail(kButaiInfo, row, "unknown area \"" + row[19] + "\"");
      const int32_t slot = row.Int(20);
      if (slot < 0 || slot > 4) f.Fail(kButaiInfo, row, "slot " + row[20] + " outside 0..4");

      TButaiSeed seed;
      TButaiRecord& u = seed.Record;
      u = NewButaiRecord();
      u.ArmsIndex = a;
      u.Name = row[17];
      u.CampName = row[18];
      u.AreaName = row[19];
      u.Slot = slot;
      u.SpareValue = row.Int(21);
      // Comes after the overrides, so a MaxStrength given in this very row already applies.
      u.Strength = u.MaxStrength = arms.MaxStrength;
      u.Id = nextId++;
      seeds.push_back(seed);
      // A carrier yields two seeds, itself and the unit it carries. With nextId at 10 the carrier
      // gets id 10 and the child id 11 with ParentId 10.
      if (arms.ArmType == ArmTypeCarrier) {
        const int c = ArmsIndexByName(arms.CarriedArms.View());
        // Looked up again although LoadArms checks carriers, because field 2 of a unit row can
        // turn a type into a carrier after that check.
        if (c < 0) f.Fail(kButaiInfo, row, "carried type \"" + arms.CarriedArms.Str() + "\" names no arms type");
        TButaiSeed child;
        TButaiRecord& k = child.Record;
        // Copies camp, area, slot and spare value from the carrier; the lines below replace what
        // differs. Here u still refers to the local seed, not to the vector's element, so growth
        // of the vector does not affect it.
        k = u;
        k.ArmsIndex = c;
        k.Name = arms.Name.View();
        k.Strength = k.MaxStrength = ArmInfoTable[c].MaxStrength;
        k.Id = nextId++;
        k.ParentId = u.Id;
        // The carrier was pushed last and the child is not in the list yet, so size - 1 is the
        // carrier's index: 0 for a carrier that is the first seed, with the child following at 1.
        child.CarrierSeed = static_cast<int>(seeds.size()) - 1;
        seeds.push_back(child);
      }
    }
    ScriptStateBlock.NextButaiId = nextId;
    return seeds;
  }

  // Held by reference, so the source must outlive the loader; LoadMasterData ensures this by using
  // a temporary loader within one statement.
  const TTextSource& source_;
  std::vector<TOrigin> areaLines_;
  std::vector<std::pair<int, TOrigin>> products_;
};

}  // namespace

std::vector<TButaiSeed> LoadMasterData(const TTextSource& source) { return TLoader(source).Run(); }
