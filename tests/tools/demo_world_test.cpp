// The demo world's five master tables as the build generated them into game/Text.nsr, read the way the
// game's loader reads them (sections by keyword, rows split at commas and blanks), against the rules
// the strategy game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "frame/helpers.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "slg/world.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Opens the archives from inside the game directory and undoes both steps in reverse order.
// Section turns one part of a table into rows of fields, which the tests then address by fixed row
// and column numbers.
class DemoWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
    // After a skip old_ is still empty, and TearDown then leaves the current directory alone.
    if (!fs::exists(game / "Text.nsr")) GTEST_SKIP() << "no demo data in " << game;
    old_ = fs::current_path();
    fs::current_path(game);
    OpenGameArchives();
  }
  void TearDown() override {
    CloseGameArchives();
    if (!old_.empty()) fs::current_path(old_);
  }

  // The rows of a section: after the first line holding the keyword (any case), up to the first line
  // holding "#END"; each must be non-blank and have at least minFields fields.
  Rows Section(const std::string& file, const std::string& keyword, int minFields) {
    TStgStringList lines;
    EXPECT_TRUE(lines.LoadByName(file)) << file;
    // Folds only ASCII letters, and only in a copy used for the search. The second byte of a CP932
    // character can fall between a and z, so folding the line itself would damage names. The
    // keyword is not folded and must be passed in capitals.
    auto upper = [](std::string s) {
      for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      return s;
    };
    int i = 0;
    while (i < lines.Count() && upper(lines[i]).find(keyword) == std::string::npos) ++i;
    EXPECT_LT(i, lines.Count()) << file << ": no " << keyword;
    Rows rows;
    // Starts one past the keyword's line, so that line never becomes a row.
    for (++i; i < lines.Count() && upper(lines[i]).find("#END") == std::string::npos; ++i) {
      TStringList fields;
      const int n = SplitDelimited(lines[i], ',', fields);
      EXPECT_GE(n, minFields) << file << " " << keyword << " line " << i + 1 << " (a blank line gives 0)";
      // A blank line still adds an empty row, so the rows after it keep their numbers.
      rows.push_back(n > 0 ? fields.Items : std::vector<std::string>{});
    }
    // Reaching the end of the file means the closing line was not found.
    EXPECT_LT(i, lines.Count()) << file << ": " << keyword << " has no #END";
    return rows;
  }

 private:
  fs::path old_;
};

// Text that is no number reads as 0: checks for more than 0 reject it, checks for at least 0 let
// it pass.
int Int(const std::string& s) { return StrToIntDef(s, 0); }

// Returns the first row whose field equals the name exactly, or -1. Rows too short to have the
// column are passed over.
int Find(const Rows& rows, const std::string& name, int column = 0) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].size() > static_cast<size_t>(column) && rows[i][column] == name) return static_cast<int>(i);
  return -1;
}

// Gives the part before the first colon, or the whole text if there is none. Text that starts with
// a colon gives an empty string.
std::string TypeOf(const std::string& spec) { return spec.substr(0, spec.find(':')); }

TEST_F(DemoWorldTest, TablesHaveTheShapeTheFixedNumbersExpect) {
  const Rows areas = Section("AreaData.csv", "#AREAINFO", 16);
  const Rows camps = Section("CampData.csv", "#CAMPINFO", 11);
  const Rows types = Section("InstData.csv", "#INSTINFO", 17);
  const Rows arms = Section("ArmsData.csv", "#ARMINFO", 28);
  // These sizes are asserted, not just expected, because the code below indexes up to area 88,
  // camp 30 and arms row 231.
  ASSERT_EQ(areas.size(), 89u);
  ASSERT_EQ(camps.size(), 31u);
  ASSERT_GE(arms.size(), 232u);
  ASSERT_LE(types.size(), 30u);

  // Names: unique, not reserved, within 32 bytes; "-1" only as the empty facility type.
  for (const Rows* table : {&areas, &camps, &types, &arms}) {
    // The arms table keeps its names in column 3, the other three in column 0.
    const int column = table == &arms ? 3 : 0;
    std::set<std::string> seen;
    for (const auto& row : *table) {
      const std::string& n = row[column];
      EXPECT_TRUE(seen.insert(n).second) << n << " twice";
      EXPECT_FALSE(n.empty() || n.size() > 32 || n == "無所属" || n == "A_EXIT") << n;
      if (table != &types) { EXPECT_NE(n, "-1"); }
    }
  }
  EXPECT_EQ(camps[3][0], "ドイツ");
  EXPECT_EQ(camps[4][0], "イギリス");
  EXPECT_EQ(camps[5][0], "ソ連");
  EXPECT_EQ(types[0][0], "空き地");
  EXPECT_GE(Int(types[0][14]), 1) << "a vacant site needs hit points to be built on";
  EXPECT_EQ(types[1][0], "-1");
  // Row 1 is itself named "-1", so a "-1" in its column 12 would find row 1. The field has to hold
  // some text that names no type at all.
  EXPECT_EQ(Find(types, types[1][12]), -1) << "nothing upgrades to row 1, and it upgrades from nothing";
  const int sea = Find(types, "海"), factory = Find(types, "航空工場");
  ASSERT_GE(sea, 0);
  // Tests one bit: 2, 3 or 6 passes, 1 or 4 does not.
  EXPECT_TRUE(Int(types[sea][7]) & 2);
  EXPECT_GE(Int(types[sea][14]), 1);
  ASSERT_GE(factory, 0);
  EXPECT_EQ(types[factory][12], "空き地");
  for (const auto& t : types)
    if (Int(t[8]) != 0) { EXPECT_GE(Int(t[5]), 2) << t[0] << " produces, so it holds at least two"; }

  // Areas: 0-19 sea, 20-87 land on the map, 88 "アメリカ" off it; owners are camps, slots are types.
  for (int a = 0; a < 89; ++a) {
    const auto& r = areas[a];
    EXPECT_GE(Find(camps, r[1]), 0) << r[0];
    // Works both ways: areas 0 to 19 must have 海 in their first slot, and the others must not.
    EXPECT_EQ(TypeOf(r[11]) == "海", a < 20) << r[0];
    for (int k = 11; k <= 15; ++k) {
      // A slot with nothing before its colon is looked up by what follows the colon, so ":X" is
      // checked as X.
      EXPECT_GE(Find(types, TypeOf(r[k]).empty() ? r[k].substr(1) : TypeOf(r[k])), 0) << r[0] << " " << r[k];
      EXPECT_LE(r[k].size(), 32u);
    }
    if (a < 88) {
      EXPECT_GE(Int(r[2]), 0) << r[0];
      EXPECT_GE(Int(r[4]), 0) << r[0];
    }
  }
  EXPECT_EQ(areas[88][0], "アメリカ");
  EXPECT_EQ(Int(areas[88][2]), -1);

  // Camps 3 and up name a capital they own; 1 and 2 have none; colours are never the map's keys.
  for (int c = 0; c < 31; ++c) {
    const std::string& capital = camps[c][10];
    if (c == 1 || c == 2) {
      EXPECT_EQ(capital, "-1");
    } else {
      const int a = Find(areas, capital);
      ASSERT_GE(a, 0) << camps[c][0];
      // Camp 0 must name an existing area as its capital but need not own it.
      if (c >= 3) { EXPECT_EQ(areas[a][1], camps[c][0]) << camps[c][0]; }
    }
    EXPECT_NE(camps[c][9], "00FF00");
    EXPECT_NE(camps[c][9], "010101");
  }

  // Arms row 231: the transport, its name beginning with the byte the save check looks for.
  const auto& t = arms[231];
  // 0x97 is the first byte of 輸 in CP932. The cast is needed because a signed char would hold it
  // as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(t[3][0]), 0x97);
  EXPECT_EQ(t[1], "海");
  EXPECT_EQ(t[2], "輸");
  EXPECT_EQ(Find(camps, t[0]), -1);
  EXPECT_GT(Int(t[17]), 0);
  for (size_t i = 0; i < arms.size(); ++i) {
    const auto& r = arms[i];
    if (i != 231) { EXPECT_NE(r[2], "輸") << r[3]; }
    EXPECT_GT(Int(r[17]), 0) << r[3];
    EXPECT_GE(Int(r[10]), 0) << r[3];
    EXPECT_LE(r[4].size(), 15u) << r[4];
    // Each of these columns holds "-1" or the name of another arms row, found by column 3.
    for (int k : {20, 21, 22, 23, 24, 25, 26})
      if (r[k] != "-1") { EXPECT_GE(Find(arms, r[k], 3), 0) << r[3] << " names " << r[k]; }
    if (r[2] == "母") { EXPECT_EQ(arms[Find(arms, r[20], 3)][2], "載") << r[3]; }
  }
}

TEST_F(DemoWorldTest, CampsProduceWhatTheyMayAndUnitsStandOnLand) {
  const Rows areas = Section("AreaData.csv", "#AREAINFO", 16);
  const Rows camps = Section("CampData.csv", "#CAMPINFO", 11);
  const Rows products = Section("CampData.csv", "#CAMPPRODUCT", 2);
  const Rows relation = Section("CampData.csv", "#CAMPRELATION", 32);
  const Rows nego = Section("CampData.csv", "#CAMPNEGO", 3);
  const Rows arms = Section("ArmsData.csv", "#ARMINFO", 28);
  const Rows units = Section("ButaiData.csv", "#BUTAIINFO", 22);
  EXPECT_EQ(relation.size(), 31u);
  EXPECT_EQ(nego.size(), 31u);
  ASSERT_EQ(products.size(), 31u);
  for (const auto& r : products) {
    const int c = Find(camps, r[0]);
    ASSERT_GE(c, 0);
    // 102 fields are the camp's name, up to 100 products and the closing "-1".
    ASSERT_LE(r.size(), 102u);
    EXPECT_EQ(r.back(), "-1") << r[0];
    std::set<std::string> kinds;
    bool develops = false;
    // Leaves out the name at the front and the "-1" at the back: a row of four fields is read at 1
    // and 2.
    for (size_t k = 1; k + 1 < r.size(); ++k) {
      const int a = Find(arms, r[k], 3);
      ASSERT_GE(a, 0) << r[0] << " offers " << r[k];
      EXPECT_NE(arms[a][2], "輸") << r[0];
      EXPECT_NE(arms[a][2], "載") << r[0];
      // Only arms with 0 in column 6 count towards the kinds, while develops needs a value above
      // 0, the camp's own name in column 0 and a column 21 other than "-1". One arms type can
      // never serve both.
      if (Int(arms[a][6]) == 0) kinds.insert(arms[a][2]);
      develops = develops || (Int(arms[a][6]) > 0 && arms[a][0] == r[0] && arms[a][21] != "-1");
    }
    if (c >= 3 && c <= 5) {
      for (const char* kind : {"兵", "装", "戦", "爆", "駆", "艦", "潜"}) { EXPECT_TRUE(kinds.count(kind)) << r[0] << " " << kind; }
      EXPECT_TRUE(develops) << r[0];
    }
  }
  std::set<int> campsWithUnits;
  for (const auto& u : units) {
    const int a = Find(arms, u[3], 3), area = Find(areas, u[19]), camp = Find(camps, u[18]);
    ASSERT_GE(a, 0) << u[3];
    // One bound covers two errors: sea areas are 0 to 19, and an unknown area name gives -1.
    ASSERT_GE(area, 20) << u[17] << " stands at sea or nowhere";
    ASSERT_GE(camp, 0) << u[18];
    EXPECT_NE(arms[a][2], "輸");
    EXPECT_EQ(u[20], "0");
    // Column 3 is the arms name looked up above. It and column 4 are the only ones from 1 to 16
    // that may differ from "-1".
    for (int k = 1; k <= 16; ++k)
      if (k != 3 && k != 4) { EXPECT_EQ(u[k], "-1") << "a starting unit changes no arms row"; }
    campsWithUnits.insert(camp);
  }
  for (int c : {3, 4, 5}) { EXPECT_TRUE(campsWithUnits.count(c)) << c; }
  EXPECT_FALSE(campsWithUnits.count(0));
}

// The game's own start: the loader finds the five files in Text.nsr and the world builds.
TEST_F(DemoWorldTest, TheGameStartsOnTheDemoWorld) {
  TSLGWorld world;
  ASSERT_NO_THROW(world.StartGame());
  EXPECT_EQ(AreaCount, 89);
  EXPECT_EQ(CampCount, 31);
  // Stricter than the table test, which accepts 232 rows or more: here the transport's row 231
  // must be the last.
  EXPECT_EQ(ArmsCount, 232);
  // Without at least one unit the loop below would pass without checking anything.
  ASSERT_GT(world.AllButai.Count(), 0);
  for (const TButai* b : world.AllButai) {
    ASSERT_TRUE(b->Area && b->Inst && b->Camp) << b->Name.Str();
    EXPECT_TRUE(b->Area->IsLand()) << b->Name.Str();
  }
  for (int c : {3, 4, 5}) {
    const TArea* capital = world.AreaAt(AreaIndexByName(world.CampAt(c)->Info->CapitalName.View()));
    ASSERT_NE(capital, nullptr);
    // The garrison must stand in the capital's first slot; units in its other slots do not count.
    EXPECT_GT(capital->Slots[0]->Butai.Count(), 0) << "a garrison in the capital of camp " << c;
  }
  world.FreeWorld();
}

}  // namespace
