// A game saved and loaded into a fresh world: the layout, the round trip of every block, the files
// refused before anything changes, the Format-0 camp rows, and the atomic write.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/storage.h"
#include "platform/files.h"
#include "slg/save_file.h"
#include "tests/frame/work_folder.h"
#include "tests/slg/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Copies a block's raw bytes, padding included, so two blocks compare equal only when every byte
// matches. T has to be a flat block: a pointer or container inside it would be copied as an
// address, not as its contents.
template <class T>
std::vector<uint8_t> Bytes(const T& block) {
  const auto* p = reinterpret_cast<const uint8_t*>(&block);
  return std::vector<uint8_t>(p, p + sizeof(T));
}
// memcpy works at any alignment, which a cast pointer into the byte vector would not. Nothing
// checks the range, so offset + sizeof(T) must lie within the image.
template <class T>
T At(const std::vector<uint8_t>& image, size_t offset) {
  T v;
  std::memcpy(&v, image.data() + offset, sizeof(T));
  return v;
}
// The width written is sizeof(T). The callers that patch a number name int32_t themselves, so
// exactly four bytes change whatever the argument's type; a whole TButaiRecord overwrites one
// unit's 292 bytes.
template <class T>
void PutAt(std::vector<uint8_t>& image, size_t offset, const T& v) {
  std::memcpy(image.data() + offset, &v, sizeof(T));
}

// A fixed time keeps the image repeatable. tm_year counts from 1900 and tm_mon from 0, so 125 and
// 4 print as 2025 and 05, and the differing values make swapped fields show up in the saved text.
std::tm SomeTime() {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 4;
  t.tm_mday = 6;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  return t;
}

// Everything a load may change, to tell a refused file left the game as it was.
struct GameSnapshot {
  // The first eight vectors copy global tables, which belong to whichever world was started or
  // loaded last. A snapshot is therefore only meaningful if taken before the next world starts.
  std::vector<uint8_t> state, scene, vars, areas, camps, arms, cond, owner;
  std::vector<std::vector<uint8_t>> insts, units;
  explicit GameSnapshot(const TSLGWorld& w)
      : state(Bytes(ScriptStateBlock)),
        scene(Bytes(SceneState)),
        vars(Bytes(ScriptVars)),
        areas(Bytes(AreaInfoTable)),
        camps(Bytes(CampInfoTable)),
        arms(Bytes(ArmInfoTable)),
        cond(Bytes(CondResultSave)),
        owner(Bytes(IfOwnerSave)) {
    // Facilities and units are kept one vector each, in list order, so a changed count or order
    // makes two snapshots differ just as changed contents do.
    for (const TInst* f : w.AllInsts) insts.push_back(Bytes(f->Info));
    for (const TButai* b : w.AllButai) units.push_back(Bytes(b->Record()));
  }
  bool operator==(const GameSnapshot&) const = default;
};

// A game under way on the small world: a carrier with its aircraft, an upgrade in progress, money
// spent, story variables and script state set.
class SaveWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slot and the global blocks outlive each test, so they are cleared before the world
    // starts. The slot also matters to saving: BuildSaveImage stores a different script position
    // while it is set.
    LoadedSaveSlot = 0;
    std::memset(ScriptVars, 0, sizeof ScriptVars);
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    std::memset(&SceneState, 0, sizeof SceneState);
    std::memset(IfOwnerSave, 0, sizeof IfOwnerSave);
    std::memset(CondResultSave, 0, sizeof CondResultSave);
    game = std::make_unique<TMiniWorld>();
    game->Start();
    TSLGWorld& w = game->World;
    // The starting units of the small world's data, made here whatever the data gives.
    w.DeleteAllButai();
    // The order of creation is relied on by index later: 0 infantry, 1 tank, 2 infantry, 3
    // destroyer, 4 carrier, 5 the carried aircraft. Adding or moving a unit here means adjusting
    // the checks on AllButai[4], AllButai[5] and the count of six.
    w.NewButai(game->Slot(TMiniWorld::LandA, 0), TMiniWorld::ArmsInfantry)->Name.Set("第1歩兵");
    w.NewButai(game->Slot(TMiniWorld::LandA, 0), TMiniWorld::ArmsTank)->State = 4;
    w.NewButai(game->Slot(TMiniWorld::LandB, 0), TMiniWorld::ArmsInfantry)->Strength = 3;
    w.NewButai(game->Slot(TMiniWorld::SeaB, 0), TMiniWorld::ArmsDestroyer);
    carrier = w.NewButai(game->Slot(TMiniWorld::SeaB, 0), TMiniWorld::ArmsCarrier);
    carrier->Name.Set("英空母");
    w.NewChildButai(carrier, TMiniWorld::ArmsCarried);
    game->Slot(TMiniWorld::LandA, 2)->StartBuild(TMiniWorld::InstAirFactory);
    // Changes the tables away from their starting values, so a load that skipped a block could not
    // pass by finding the same data in a newly started world.
    CampInfoTable[TMiniWorld::CampGermany].Money -= 123;
    ArmInfoTable[TMiniWorld::ArmsTank].DevState = 2;
    // Variable 1000 is the player's camp, 1001 the turn and 1002 the phase; the save's summary
    // text is built from these three.
    ScriptVars[1000] = TMiniWorld::CampBritain;
    ScriptVars[1001] = 9;
    ScriptVars[1002] = 3;
    ScriptVars[1299] = -5;
    ScriptStateBlock.PC = 57;
    ScriptStateBlock.SerifIndex = 4;
    ScriptStateBlock.AddedFiles[0].Set("add01.txt");
    ScriptStateBlock.SwitchValue = 2;
    ScriptStateBlock.ColdWave = 1;
    SceneState.Bg = 12;
    SceneState.Std[0] = 7001;
    SceneState.Bgm = 4;
    IfOwnerSave[5] = 3;
    // 12999 is the last index: the file holds 13000 entries of each of these two tables. Setting
    // an entry near the front and the last one shows a block that is cut short or shifted.
    IfOwnerSave[12999] = 12000;
    CondResultSave[3] = 1;
    CondResultSave[12999] = 1;
  }
  void TearDown() override { LoadedSaveSlot = 0; }

  // The save of the game as it is now.
  std::vector<uint8_t> Save() { return BuildSaveImage(game->World, SomeTime()); }
  // A new world from the same data, as the load paths build it.
  TMiniWorld& Fresh() {
    // A second call destroys the world of the first, so a reference returned earlier must not be
    // used after it. The original game stays alive beside the fresh one for comparison.
    fresh = std::make_unique<TMiniWorld>();
    // Set before Start, so the world starts as one being loaded. It stays set afterwards, and a
    // test that wants the state of a resumed game has to clear it itself.
    LoadedSaveSlot = 1;
    fresh->Start();
    return *fresh;
  }

  std::unique_ptr<TMiniWorld> game, fresh;
  TButai* carrier = nullptr;
};

TEST_F(SaveWorldTest, TheFileHasTheFormatsLayout) {
  const std::vector<uint8_t> image = Save();
  const size_t F = game->World.AllInsts.Count(), B = game->World.AllButai.Count();
  ASSERT_EQ(B, 6u);
  // 522464 is the 457464 bytes before the records plus the two script tables after them: 13000
  // single bytes and 13000 four-byte numbers, 65000 together. Each facility adds 536 bytes and
  // each unit 292, so the six units take 1752.
  EXPECT_EQ(image.size(), 522464 + 536 * F + 292 * B);
  EXPECT_EQ(At<int32_t>(image, 72), 2);
  EXPECT_EQ(At<int32_t>(image, 76), 1);
  // Offset 80 holds the format number, 10 for a current file. The damage table and the Format-0
  // test patch this same place.
  EXPECT_EQ(At<int32_t>(image, 80), 10);
  EXPECT_EQ(image[70], 0);
  EXPECT_EQ(image[71], 0);
  // The header is 136 bytes long and its tail is zero; the script block follows directly, with its
  // PC as the first number.
  for (size_t i = 84; i < 136; ++i) ASSERT_EQ(image[i], 0) << i;
  // "イギリス　,1940年 1月上旬　　,作戦" and the saving time.
  const auto header = At<TSaveHeader>(image, 0);
  EXPECT_EQ(header.Summary.Str(), BuildSummary("イギリス", 9, 3));
  // The size is in bytes: 13 full-width characters of two bytes and 8 single-byte ones give 34.
  // Byte 0 is the length, so the text fills bytes 1 to 34 and the rest of the field must be zero.
  EXPECT_EQ(header.Summary.Size(), 34u);
  for (size_t i = 1 + 34; i < 37; ++i) EXPECT_EQ(image[i], 0) << "past the summary";
  EXPECT_EQ(header.SavedAt.Str(), "2025/05/06 07:08:09");
  // The unit and facility counts lie inside the script block, at 240 and 244 from its start. They
  // fix where everything after the facility records is found.
  EXPECT_EQ(At<int32_t>(image, 136 + 240), static_cast<int32_t>(B));
  EXPECT_EQ(At<int32_t>(image, 136 + 244), static_cast<int32_t>(F));
  EXPECT_EQ(image[SaveVersionOffset], 0x97);
  // The records begin with the first facility's copy, then the units in list order.
  EXPECT_EQ(At<InstInfo>(image, 457464).Name.Str(), game->World.AllInsts[0]->Info.Name.Str());
  EXPECT_EQ(At<TButaiRecord>(image, 457464 + 536 * F).Id, game->World.AllButai[0]->Id);
  EXPECT_EQ(At<TButaiRecord>(image, 457464 + 536 * F + 292 * (B - 1)).ParentId, carrier->Id);
  // The byte table comes first after the units and the four-byte table 13000 bytes later. These
  // are the entries 3 and 5 that SetUp filled.
  EXPECT_EQ(At<uint8_t>(image, 457464 + 536 * F + 292 * B + 3), 1);
  EXPECT_EQ(At<int32_t>(image, 457464 + 536 * F + 292 * B + 13000 + 5 * 4), 3);
}

TEST_F(SaveWorldTest, ALoadedGameHasEveryBlockOfTheSavedOne) {
  const std::vector<uint8_t> image = Save();
  const GameSnapshot saved(game->World);
  const int32_t savedNextId = ScriptStateBlock.NextButaiId;
  TMiniWorld& w = Fresh();
  // These globals still hold the saved game's values. Without clearing them the comparison below
  // would pass even if the load never wrote them.
  std::memset(ScriptVars, 0, sizeof ScriptVars);
  std::memset(IfOwnerSave, 0, sizeof IfOwnerSave);
  const TLoadResult r = ApplySaveImage(image.data(), image.size(), w.World);
  ASSERT_TRUE(r.Ok) << r.Message;
  // The links are rebuilt first and the units relinked after, as in the demo test. The snapshot
  // and the pointer checks below read the state after both calls.
  w.World.RebuildLinks();
  w.World.RelinkButai();

  const GameSnapshot loaded(w.World);
  EXPECT_EQ(loaded.areas, saved.areas);
  EXPECT_EQ(loaded.camps, saved.camps);
  EXPECT_EQ(loaded.arms, saved.arms);
  EXPECT_EQ(loaded.vars, saved.vars);
  EXPECT_EQ(loaded.scene, saved.scene);
  EXPECT_EQ(loaded.cond, saved.cond);
  EXPECT_EQ(loaded.owner, saved.owner);
  EXPECT_EQ(loaded.insts, saved.insts);
  // The script block: PC one back, the unit ids go on after the restored units.
  EXPECT_EQ(ScriptStateBlock.PC, 56);
  EXPECT_EQ(ScriptStateBlock.AddedFiles[0].Str(), "add01.txt");
  EXPECT_EQ(ScriptStateBlock.SwitchValue, 2);
  EXPECT_EQ(ScriptStateBlock.ColdWave, 1);
  // The counter ends six past its saved value, one for each restored unit, although the units
  // themselves keep the ids from the file.
  EXPECT_EQ(ScriptStateBlock.NextButaiId, savedNextId + 6);
  // The units field by field; the carried aircraft stands with its carrier.
  ASSERT_EQ(loaded.units.size(), saved.units.size());
  // The loop stops before the last unit, the carried aircraft, which is checked below by its id,
  // area and links instead of byte for byte.
  for (size_t i = 0; i + 1 < saved.units.size(); ++i) EXPECT_EQ(loaded.units[i], saved.units[i]) << "unit " << i;
  TButai* c = w.World.AllButai[4];
  TButai* child = w.World.AllButai[5];
  EXPECT_EQ(c->Name.Str(), "英空母");
  EXPECT_EQ(c->Carried, child);
  EXPECT_EQ(child->Carrier, c);
  EXPECT_EQ(child->Id, At<TButaiRecord>(saved.units[5], 0).Id);
  EXPECT_EQ(child->Area, c->Area);
  EXPECT_EQ(w.World.AllInsts[2]->Info.BuildType, game->World.AllInsts[2]->Info.BuildType);
}

TEST_F(SaveWorldTest, SavingALoadedGameBeforeItResumesKeepsTheScriptPosition) {
  std::vector<uint8_t> image = Save();
  TMiniWorld& w = Fresh();
  ASSERT_TRUE(ApplySaveImage(image.data(), image.size(), w.World).Ok);
  // Loading steps PC back by one, from 57 to 56. Saving again with the slot still set adds that
  // one back; otherwise each load and save before resuming would move the script a line backwards.
  // With the slot at 0 the 56 is stored as it stands.
  EXPECT_EQ(ScriptStateBlock.PC, 56);
  // Still restoring (LoadedSaveSlot set): the file gets the position it had.
  const std::vector<uint8_t> again = BuildSaveImage(w.World, SomeTime());
  EXPECT_EQ(At<int32_t>(again, 136), 57);
  LoadedSaveSlot = 0;
  EXPECT_EQ(At<int32_t>(BuildSaveImage(w.World, SomeTime()), 136), 56);

  // A save made at the first line loads there, never before it.
  PutAt<int32_t>(image, 136, 0);
  ASSERT_TRUE(ApplySaveImage(image.data(), image.size(), Fresh().World).Ok);
  EXPECT_EQ(ScriptStateBlock.PC, 0);
}

TEST_F(SaveWorldTest, ASaveWithoutUnitsHasTheScriptBlocksRightAfterTheFacilities) {
  game->World.DeleteAllButai();
  const std::vector<uint8_t> image = Save();
  const size_t F = game->World.AllInsts.Count();
  EXPECT_EQ(image.size(), 522464 + 536 * F);
  // With no units the 292 * B term drops out, so entry 3 of the byte table lies 3 bytes after the
  // last facility record.
  EXPECT_EQ(At<uint8_t>(image, 457464 + 536 * F + 3), 1);
  TMiniWorld& w = Fresh();
  ASSERT_TRUE(ApplySaveImage(image.data(), image.size(), w.World).Ok);
  EXPECT_EQ(w.World.AllButai.Count(), 0);
}

struct DamageCase {
  const char* name;
  // unitsAt is the offset of the first unit record in the undamaged image; a case that needs the
  // second record adds 292.
  std::function<void(std::vector<uint8_t>&, size_t unitsAt)> damage;
  // The expected TLoadResult::OldData: true where the format, size, counts or facilities do not
  // fit, false where the layout fits but a unit or the player's camp holds a value that cannot be
  // used.
  bool oldData;
};

// Most cases change one thing, so a refusal points at one check. The huge unit count asks for
// 0x7FFFFFFF * 292 bytes, far beyond 32 bits, so the size test must not wrap round. Camp 77 lies
// past the table's 50 rows.
const DamageCase DamageCases[] = {
    {"FormatFive", [](auto& f, size_t) { PutAt<int32_t>(f, 80, 5); }, true},
    {"FacilityCountOffByOne", [](auto& f, size_t) { PutAt<int32_t>(f, 136 + 244, At<int32_t>(f, 136 + 244) + 1); }, true},
    {"FacilityRecordMissing",
     [](auto& f, size_t) {
       // The count is lowered together with the data, so the file's size still agrees with its own
       // counts. Only a comparison with the facilities of the running world can refuse it.
       PutAt<int32_t>(f, 136 + 244, At<int32_t>(f, 136 + 244) - 1);
       f.erase(f.begin() + 457464, f.begin() + 457464 + 536);
     },
     true},
    {"FacilityOfAnotherPlace", [](auto& f, size_t) { PutAt<int32_t>(f, 457464 + 536 * 2 + 432, 4); }, true},
    {"FacilityOfAnotherArea", [](auto& f, size_t) { PutAt<int32_t>(f, 457464 + 536 * 3 + 428, 1); }, true},
    {"TruncatedInTheUnitBlock", [](auto& f, size_t at) { f.resize(at + 292 + 100); }, true},
    {"OneByteLonger", [](auto& f, size_t) { f.push_back(0); }, true},
    {"NegativeUnitCount", [](auto& f, size_t) { PutAt<int32_t>(f, 136 + 240, -1); }, true},
    {"HugeUnitCount", [](auto& f, size_t) { PutAt<int32_t>(f, 136 + 240, 0x7FFFFFFF); }, true},
    {"ShorterThanTheHeader", [](auto& f, size_t) { f.resize(100); }, true},
    {"Empty", [](auto& f, size_t) { f.clear(); }, true},
    {"ArmsIndex999", [](auto& f, size_t at) { PutAt<int32_t>(f, at + 4, 999); }, false},
    {"NegativeArmsIndex", [](auto& f, size_t at) { PutAt<int32_t>(f, at + 292 + 4, -1); }, false},
    {"PlayerCamp77", [](auto& f, size_t) { PutAt<int32_t>(f, 1464 + 4000, 77); }, false},
    {"NegativePlayerCamp", [](auto& f, size_t) { PutAt<int32_t>(f, 1464 + 4000, -1); }, false},
    {"UnknownCamp", [](auto& f, size_t at) { f[at + 101] = 4, std::memcpy(&f[at + 102], "nope", 4); }, false},
    {"SlotOutOfRange", [](auto& f, size_t at) { PutAt<int32_t>(f, at + 168, 7); }, false},
    {"SlotWithoutFacility", [](auto& f, size_t at) { PutAt<int32_t>(f, at + 168, -1); }, false},
};

// Combines the fixture with the parameter, so every case runs SetUp again and damages an image of
// its own.
class SaveDamageTable : public SaveWorldTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveDamageTable, IsRefusedWithTheGameUnchanged) {
  std::vector<uint8_t> image = Save();
  const size_t unitsAt = 457464 + 536 * game->World.AllInsts.Count();
  GetParam().damage(image, unitsAt);
  TMiniWorld& w = Fresh();
  // Taken from the fresh world after it started, because that is the game a refused load must
  // leave alone. The earlier game's globals have been replaced by then.
  const GameSnapshot before(w.World);
  const TLoadResult r = ApplySaveImage(image.data(), image.size(), w.World);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.OldData, GetParam().oldData);
  EXPECT_FALSE(r.Message.empty());
  EXPECT_TRUE(GameSnapshot(w.World) == before);
  EXPECT_EQ(w.World.AllButai.Count(), static_cast<int>(before.units.size()));
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDamageTable, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An area name that is not on the map is no reason to refuse a file: the unit is still created,
// with a null Area. This differs from an unknown camp name, which refuses the whole load.
TEST_F(SaveWorldTest, UnitsOffTheMapAndUnknownAreasLoadOffTheMap) {
  std::vector<uint8_t> image = Save();
  const size_t at = 457464 + 536 * game->World.AllInsts.Count();
  TButaiRecord r = At<TButaiRecord>(image, at);
  r.AreaName.Set("A_EXIT");
  PutAt(image, at, r);
  r = At<TButaiRecord>(image, at + 292);
  r.AreaName.Set("どこでもない");
  PutAt(image, at + 292, r);
  TMiniWorld& w = Fresh();
  ASSERT_TRUE(ApplySaveImage(image.data(), image.size(), w.World).Ok);
  EXPECT_EQ(w.World.AllButai.Count(), 6);
  EXPECT_EQ(w.World.AllButai[0]->Area, nullptr);
  EXPECT_EQ(w.World.AllButai[1]->Area, nullptr);
}

TEST_F(SaveWorldTest, AFormatZeroFileHasItsCampRowsConverted) {
  const std::vector<uint8_t> current = Save();
  // The current camp block: 50 rows of 3728 bytes, 186400 in all, from 119064 up to the arms table
  // at 305464.
  const std::vector<uint8_t> camps(current.begin() + 119064, current.begin() + 305464);
  // The old file: the camp block as 50 rows of 2144 bytes, everything after it 79200 bytes earlier.
  std::vector<uint8_t> old(current.begin(), current.begin() + 119064);
  PutAt<int32_t>(old, 80, 0);
  for (int c = 0; c < 50; ++c) {
    const uint8_t* row = camps.data() + 3728 * c;
    std::vector<uint8_t> o(2144, 0);
    // Both rows begin with 88 bytes and then product names of 33 bytes each. The old row has 53
    // names and ends them at 88 + 1749 = 1837; the current one has 101 and ends them at 88 + 3333
    // = 3421. Hence the different offsets for the same fields below.
    std::memcpy(o.data(), row, 88 + 53 * 33);
    std::memcpy(o.data() + 1837, row + 3421, 33);
    std::memcpy(o.data() + 1872, row + 3456, 200);
    o[2072] = row[3656];
    std::memcpy(o.data() + 2076, row + 3660, 4 + 64);
    old.insert(old.end(), o.begin(), o.end());
  }
  old.insert(old.end(), current.begin() + 305464, current.end());
  // Each row is 3728 - 2144 = 1584 bytes shorter, and 50 rows make 79200.
  ASSERT_EQ(old.size(), current.size() - 79200);
  // Only an old file that passes the version test by chance is ever picked: the layout decides.
  const CampInfo germanyBefore = CampInfoTable[TMiniWorld::CampGermany];
  TMiniWorld& w = Fresh();
  // The old row has no names for products 53 to 100, so these must keep what the fresh world
  // started with. That can only be copied between the start and the load, while germanyBefore had
  // to be copied before the start.
  const CampInfo freshGermany = CampInfoTable[TMiniWorld::CampGermany];
  const TLoadResult r = ApplySaveImage(old.data(), old.size(), w.World);
  ASSERT_TRUE(r.Ok) << r.Message;
  const CampInfo& g = CampInfoTable[TMiniWorld::CampGermany];
  EXPECT_EQ(g.Name.Str(), "ドイツ");
  EXPECT_EQ(g.Money, germanyBefore.Money);
  EXPECT_EQ(g.CapitalName.Str(), germanyBefore.CapitalName.Str());
  EXPECT_EQ(g.Attitude[4], germanyBefore.Attitude[4]);
  EXPECT_EQ(g.AllianceMask, germanyBefore.AllianceMask);
  for (int p = 0; p < 53; ++p) EXPECT_EQ(g.Products[p].Str(), germanyBefore.Products[p].Str()) << p;
  for (int p = 53; p < 101; ++p) EXPECT_EQ(g.Products[p].Str(), freshGermany.Products[p].Str()) << p;
  // The rest of the file is read from its shifted place.
  EXPECT_EQ(std::memcmp(ArmInfoTable, current.data() + 305464, sizeof ArmInfoTable), 0);
  EXPECT_EQ(w.World.AllButai.Count(), 6);
  EXPECT_EQ(ScriptStateBlock.PC, 56);
}

class SaveFileWriteTest : public SaveWorldTest {
 protected:
  void TearDown() override {
    // The limit is a global. Setting it back here keeps a test that ends early from making the
    // writes of later tests fail.
    platform::AtomicWriteFaultAfter = SIZE_MAX;
    SaveWorldTest::TearDown();
  }
  // A member, so it exists before SetUp runs and lasts until after TearDown. The tests reach their
  // files by paths relative to it.
  WorkFolder folder;
};

TEST_F(SaveFileWriteTest, WritesTheSaveAndItsThumbnailMakingTheFolder) {
  TABitmap thumb(130, 100);
  thumb.Fill(0x2080C0);
  ASSERT_FALSE(fs::exists("Save"));
  WriteSaveFile(3, game->World, nullptr, &thumb);
  const std::vector<uint8_t> bytes = WorkFolder::Read("Save/Vortan003.sav");
  EXPECT_EQ(bytes.size(), 522464 + 536 * game->World.AllInsts.Count() + 292 * 6);
  EXPECT_TRUE(IsCurrentData(SaveFileName(3)));
  TABitmap back;
  ASSERT_TRUE(back.LoadFromFile("Save/Vortan003.jpg"));
  EXPECT_EQ(back.Width(), 130);
  EXPECT_EQ(back.Height(), 100);
  // A thumbnail of another size is scaled to 130x100.
  TABitmap big(800, 600);
  WriteSaveFile(4, game->World, nullptr, &big);
  ASSERT_TRUE(back.LoadFromFile("Save/Vortan004.jpg"));
  EXPECT_EQ(back.Width(), 130);

  // The file loads back into a fresh world.
  TMiniWorld& w = Fresh();
  const TLoadResult r = LoadSavedGame(SaveFileName(3), w.World);
  EXPECT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(w.World.AllButai.Count(), 6);
  EXPECT_FALSE(LoadSavedGame(SaveFileName(9), w.World).Ok) << "a missing file";
  // Only save names are written.
  WorkFolder::Write("Save/config.sav", std::string("keep"));
  // Refused are a name of another pattern, a path that climbs out of the folder, and number 1000,
  // which does not fit the three digits of a save name. Writing reports failure by exception,
  // whereas loading returns it in TLoadResult.
  EXPECT_THROW(WriteSaveFile("Save\\config.sav", w.World, nullptr, nullptr), ESaveWriteError);
  EXPECT_THROW(WriteSaveFile("Save\\..\\Vortan000.sav", w.World, nullptr, nullptr), ESaveWriteError);
  EXPECT_THROW(WriteSaveFile(1000, w.World, nullptr, nullptr), ESaveWriteError);
  EXPECT_EQ(WorkFolder::Read("Save/config.sav").size(), 4u);
}

TEST_F(SaveFileWriteTest, ASaveStoppedHalfWayKeepsTheOldOne) {
  TABitmap thumb(130, 100);
  WriteSaveFile(0, game->World, nullptr, &thumb);
  const std::vector<uint8_t> before = WorkFolder::Read("Save/Vortan000.sav");
  const std::vector<uint8_t> thumbBefore = WorkFolder::Read("Save/Vortan000.jpg");
  // Makes the second image differ from the first; with equal contents the comparison could not
  // tell whether the old file had been replaced.
  ScriptVars[1001] = 30;
  // The image is over 522464 bytes long, so a stop after 200000 falls in the middle of the save
  // file itself.
  platform::AtomicWriteFaultAfter = 200000;
  EXPECT_THROW(WriteSaveFile(0, game->World, nullptr, &thumb), ESaveWriteError);
  platform::AtomicWriteFaultAfter = SIZE_MAX;
  EXPECT_EQ(WorkFolder::Read("Save/Vortan000.sav"), before);
  EXPECT_EQ(WorkFolder::Read("Save/Vortan000.jpg"), thumbBefore);
  // Nothing else was left in the folder, and the listing is unchanged.
  int files = 0;
  for (const auto& e : fs::directory_iterator("Save")) files += e.is_regular_file();
  // The save and its thumbnail. A leftover partial file would make it three.
  EXPECT_EQ(files, 2);
  EXPECT_EQ(ScanSaveFiles().size(), 1u);
}

}  // namespace

namespace {

// The generated demo world as the game starts it, saved and loaded into a second start.
TEST(DemoWorldSave, LoadsBackWithEveryBlockAndUnit) {
  const fs::path game = fs::path(VORTAN_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game / "Text.nsr")) << "the build makes " << game;
  const fs::path old = fs::current_path();
  // The archives are opened relative to the current folder, so the change comes first, and the old
  // folder is restored only after they are closed.
  fs::current_path(game);
  OpenGameArchives();
  LoadedSaveSlot = 0;
  ResetGameState();
  TSLGWorld world;
  world.StartGame();
  ScriptVars[1000] = 3;
  ScriptVars[1001] = 20;
  ScriptVars[1002] = 1;
  ScriptStateBlock.PC = 10;
  ASSERT_GT(world.AllButai.Count(), 50);
  const std::vector<uint8_t> image = BuildSaveImage(world, SomeTime());
  EXPECT_EQ(image[SaveVersionOffset], SaveVersionByte);
  const GameSnapshot saved(world);

  // Set before the second start, as the fixture's Fresh does, so this world starts as one being
  // loaded.
  LoadedSaveSlot = 1;
  TSLGWorld again;
  again.StartGame();
  const TLoadResult r = ApplySaveImage(image.data(), image.size(), again);
  ASSERT_TRUE(r.Ok) << r.Message;
  const GameSnapshot loaded(again);
  EXPECT_EQ(loaded.areas, saved.areas);
  EXPECT_EQ(loaded.camps, saved.camps);
  EXPECT_EQ(loaded.arms, saved.arms);
  EXPECT_EQ(loaded.insts, saved.insts);
  ASSERT_EQ(loaded.units.size(), saved.units.size());
  for (size_t i = 0; i < saved.units.size(); ++i) {
    // Both sets of records were taken before any relinking, unlike in the fixture's round trip,
    // and are compared by identity, type, place and camp rather than byte for byte.
    TButaiRecord a = At<TButaiRecord>(saved.units[i], 0), b = At<TButaiRecord>(loaded.units[i], 0);
    EXPECT_EQ(a.Id, b.Id) << i;
    EXPECT_EQ(a.ArmsIndex, b.ArmsIndex) << i;
    EXPECT_EQ(a.AreaName.Str(), b.AreaName.Str()) << i;
    EXPECT_EQ(a.CampName.Str(), b.CampName.Str()) << i;
  }
  again.RebuildLinks();
  again.RelinkButai();
  for (int i = 0; i < again.AllButai.Count(); ++i) {
    // The two worlds own separate area objects, so the pointers themselves can never match; what
    // is compared is whether each unit is on the map or off it.
    EXPECT_EQ(again.AllButai[i]->Area == nullptr, world.AllButai[i]->Area == nullptr) << i;
  }
  // Saved as 10 with the slot at 0, then stepped back by one on loading.
  EXPECT_EQ(ScriptStateBlock.PC, 9);
  LoadedSaveSlot = 0;
  CloseGameArchives();
  fs::current_path(old);
}

}  // namespace
