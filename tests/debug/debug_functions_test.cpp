// The developer window's functions on the demo world, as the window's buttons call them: each
// changes the world as its control says, and does nothing with another mode current, with a shown
// object of another kind, or with a number outside its table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "debug/debug_functions.h"
#include "dialogs/combat_dlg_mode.h"
#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "platform/picture.h"
#include "story/adv.h"
#include "tests/strategy/strategy_fixture.h"

namespace {

using namespace debugwin;

// Starts a new game on the demo world for each test. The strategy mode owns the world, so the
// world pointer is good only as long as that mode lives. The helpers search the loaded data for an
// area or arms row with the wanted properties, so no test depends on where the demo world puts its
// units; each returns null or -1 when nothing fits, and the caller asserts on that.
class DebugFunctionsTest : public strategy_test::StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    SlgChildren.WorldSource = {};  // the demo world of the build's archives
    ASSERT_NE(NewGame(), nullptr);
    world = slg->World.get();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(slg->PlayerCamp, nullptr);
  }
  void TearDown() override {
    // Both switches are globals that outlive the fixture. They are put back before the base tears
    // down, so a test that set one cannot change the next.
    DebugSkipMessages = false;
    DebugCombatFlag = false;
    StrategyTest::TearDown();
  }
  // A land area of another camp than the player's, with units in its first facility.
  TArea* ForeignAreaWithUnits() const {
    // Starts at the first land area, and takes an area only if its first facility exists and holds
    // a unit, because callers go straight to Slots[0]->Butai[0].
    for (int a = FirstLandArea; a < AreaCount; ++a) {
      TArea* area = world->AreaAt(a);
      if (area && area->Owner != slg->PlayerCamp && area->Slots[0] && area->Slots[0]->Butai.Count() > 0) return area;
    }
    return nullptr;
  }
  TArea* PlayerArea() const {
    for (int a = FirstLandArea; a < AreaCount; ++a) {
      TArea* area = world->AreaAt(a);
      if (area && area->Owner == slg->PlayerCamp) return area;
    }
    return nullptr;
  }
  // First arms row of the type whose carried arms name is itself a row of the table. A row with an
  // unknown name is passed over, since a unit made from it could not show a carried unit.
  int ArmsOfType(int type) const {
    for (int i = 0; i < ArmsCount; ++i)
      if (ArmInfoTable[i].ArmType == type && ArmsIndexByName(ArmInfoTable[i].CarriedArms.View()) >= 0) return i;
    return -1;
  }
  TSLGWorld* world = nullptr;
};

// The world's state that the functions change, to see that one changed nothing.
struct WorldPrint {
  std::vector<std::string> owners;
  std::vector<int32_t> hp, ids;
  int32_t money = 0, industry = 0;
  // Member by member; the vectors compare by length and order too, so a unit added, removed or
  // moved within the list makes two prints differ.
  bool operator==(const WorldPrint&) const = default;
};
// Each area gives one owner and five hit point entries even when it or a slot is absent, so
// entries of two prints line up. An absent slot is -1, which keeps it apart from a destroyed
// facility at 0.
WorldPrint Print(const TSLGWorld& world, const TCamp& player) {
  WorldPrint p;
  for (int a = 0; a < AreaCount; ++a) {
    const TArea* area = world.AreaAt(a);
    p.owners.push_back(area && area->Owner ? std::string(area->Owner->Name()) : "");
    for (int k = 0; k < 5; ++k) p.hp.push_back(area && area->Slots[k] ? area->Slots[k]->HP() : -1);
  }
  // Id and camp in one number: unit 12 of camp 3 gives 12003, and 12004 after a change to camp 4.
  // This stays unambiguous while camp numbers are below 1000.
  for (const TButai* b : world.AllButai) p.ids.push_back(b->Id * 1000 + b->Camp->Number);
  p.money = player.Info->Money;
  p.industry = player.Info->Industry;
  return p;
}

struct GuardCase {
  const char* name;
  // Calls the function with fixed arguments; the result is true only when the function did its
  // work.
  std::function<bool(TMainForm&)> call;
};
// The numbers passed here lie inside their tables, so a refusal cannot come from a range check. A
// new function that works on the strategy mode belongs in this list.
const GuardCase kWorldFunctions[] = {
    {"サレンダ", [](TMainForm& f) { return SurrenderArea(f, 57); }},
    {"変更", [](TMainForm& f) { return ChangeFacility(f, 1); }},
    {"DistCHK", [](TMainForm& f) { return DistanceCheck(f, 26); }},
    {"$", [](TMainForm& f) { return AddMoney(f); }},
    {"福", [](TMainForm& f) { return OfferWait(f); }},
    {"Crt", [](TMainForm& f) { return CreateUnit(f, 1); }},
    {"Crt camp", [](TMainForm& f) { return CreateUnit(f, 1, 3); }},
    {"破 area", [](TMainForm& f) { return DestroyAreaFacilities(f); }},
    {"破 facility", [](TMainForm& f) { return DestroyFacility(f); }},
    {"変 area", [](TMainForm& f) { return HandOverShownArea(f, 3); }},
    {"変 unit", [](TMainForm& f) { return ChangeUnitCamp(f, 3); }},
    {"滅 unit", [](TMainForm& f) { return DisbandUnit(f); }},
    {"滅 area", [](TMainForm& f) { return DisbandAreaUnits(f); }},
    {"統", [](TMainForm& f) { return UnifyMap(f); }},
    {"強攻", [](TMainForm& f) { return ForcedAttack(f, 3, 57); }},
    {"W", [](TMainForm& f) { return WinBattle(f); }},
};

// Shows an area, a unit and a facility in turn, so each function that needs a certain kind of
// object meets it at least once. What then remains as the reason to refuse is the other mode on
// top.
TEST_F(DebugFunctionsTest, WithAnotherModeCurrentNothingChanges) {
  for (TSLGObj* shown : std::initializer_list<TSLGObj*>{ForeignAreaWithUnits(), world->AllButai[0], world->AllInsts[0]}) {
    slg->DetailObject = shown;
    // Created over the strategy mode, which is then no longer the current one although its shown
    // object stays set.
    auto* other = new TMode(slg);
    other->Name = "OtherMode";
    for (const GuardCase& c : kWorldFunctions) {
      const WorldPrint before = Print(*world, *slg->PlayerCamp);
      // The offer wait lives in a script variable, which the world print does not hold, so it is
      // compared on its own.
      const int32_t offer = ScriptVars[1150 + slg->PlayerCamp->Number];
      EXPECT_FALSE(c.call(*form)) << c.name;
      EXPECT_TRUE(Print(*world, *slg->PlayerCamp) == before) << c.name;
      EXPECT_EQ(ScriptVars[1150 + slg->PlayerCamp->Number], offer) << c.name;
    }
    // The extra mode has to be gone before the next shown object, or the modes would pile up over
    // the strategy mode.
    TMode::Free(other);
    form->FreeReleasedModes();
  }
  // SE111 is the sound of a successful AddMoney. No sound at all is also right here, hence the
  // test for empty first.
  EXPECT_TRUE(sounds.empty() || sounds.back() != "SE111");
}

// Here the strategy mode is current, so each case is refused for its object or its number alone.
TEST_F(DebugFunctionsTest, AShownObjectOfAnotherKindOrNumbersOutsideTheTablesChangeNothing) {
  TArea* area = ForeignAreaWithUnits();
  ASSERT_NE(area, nullptr);
  TButai* unit = area->Slots[0]->Butai[0];
  struct Case {
    const char* name;
    TSLGObj* shown;
    std::function<bool(TMainForm&)> call;
  };
  // The count constants are the first numbers past the end of their tables, and -1 is the last one
  // before the start, so both edges are tried. Cases with a null object either take their target
  // by number or need an object and find none.
  const Case cases[] = {
      {"変更 on an area", area, [](TMainForm& f) { return ChangeFacility(f, 1); }},
      {"変更 type outside", area->Slots[1], [](TMainForm& f) { return ChangeFacility(f, InstTypeCount); }},
      {"Crt on a unit", unit, [](TMainForm& f) { return CreateUnit(f, 1); }},
      {"Crt arms outside", area, [](TMainForm& f) { return CreateUnit(f, ArmsCount); }},
      {"Crt camp outside", area, [](TMainForm& f) { return CreateUnit(f, 1, CampCount); }},
      {"破 area on a unit", unit, [](TMainForm& f) { return DestroyAreaFacilities(f); }},
      {"破 facility on an area", area, [](TMainForm& f) { return DestroyFacility(f); }},
      {"変 area camp outside", area, [](TMainForm& f) { return HandOverShownArea(f, -1); }},
      {"変 unit on an area", area, [](TMainForm& f) { return ChangeUnitCamp(f, 3); }},
      {"滅 unit on an area", area, [](TMainForm& f) { return DisbandUnit(f); }},
      {"滅 area on a unit", unit, [](TMainForm& f) { return DisbandAreaUnits(f); }},
      {"強攻 on a unit", unit, [](TMainForm& f) { return ForcedAttack(f, 3, 57); }},
      {"強攻 to an area outside", area, [](TMainForm& f) { return ForcedAttack(f, 3, AreaCount); }},
      {"サレンダ area outside", nullptr, [](TMainForm& f) { return SurrenderArea(f, AreaCount); }},
      {"DistCHK area outside", nullptr, [](TMainForm& f) { return DistanceCheck(f, -1); }},
      {"nothing shown", nullptr, [](TMainForm& f) { return DisbandUnit(f); }},
  };
  for (const Case& c : cases) {
    slg->DetailObject = c.shown;
    const WorldPrint before = Print(*world, *slg->PlayerCamp);
    EXPECT_FALSE(c.call(*form)) << c.name;
    EXPECT_TRUE(Print(*world, *slg->PlayerCamp) == before) << c.name;
  }
  // Develop takes no form and looks at no shown object, so it does not fit the case table.
  EXPECT_FALSE(Develop(-1));
  EXPECT_FALSE(Develop(ArmsCount));
}

TEST_F(DebugFunctionsTest, MoneyAddsTenThousandOfEachAndPlaysItsSound) {
  // A reference to the live record, so the later reads see what the call changed; the old values
  // have to be copied first.
  CampInfo& camp = *slg->PlayerCamp->Info;
  const int32_t money = camp.Money, industry = camp.Industry;
  ASSERT_TRUE(AddMoney(*form));
  EXPECT_EQ(camp.Money, money + 10000);
  EXPECT_EQ(camp.Industry, industry + 10000);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "SE111");
}

TEST_F(DebugFunctionsTest, ArmsSuggestionLogsThePlannersChoiceForTheCamp) {
  // The capture must exist before the call, because the log text is the only effect checked here.
  DebugCapture log;
  ASSERT_TRUE(SuggestArms(*form, 3));
  EXPECT_TRUE(log.Contains("生産検討"));
  EXPECT_FALSE(SuggestArms(*form, CampCount));
}

TEST_F(DebugFunctionsTest, DevelopAndOfferWaitWriteTheirValues) {
  // Cleared first, so that the 1 below can only come from Develop.
  ArmInfoTable[5].DevState = 0;
  ASSERT_TRUE(Develop(5));
  EXPECT_EQ(ArmInfoTable[5].DevState, 1);
  ASSERT_TRUE(OfferWait(*form));
  EXPECT_EQ(ScriptVars[1150 + slg->PlayerCamp->Number], 24);
}

TEST_F(DebugFunctionsTest, UnifyLeavesATreatyPartnersAreaAndNoUnit) {
  TArea* kept = ForeignAreaWithUnits();
  ASSERT_NE(kept, nullptr);
  TCamp* partner = kept->Owner;
  // Set on the partner's side only, and before the expected owners are worked out, since those
  // depend on the relation.
  partner->Info->NonAggressionMask |= 8;  // a treaty with everyone: relation exactly 2
  std::vector<TCamp*> expected;
  int taken = 0;
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = world->AreaAt(a);
    // The relation is a bit mask, of which bit 2 marks the treaty. It has to be read before
    // UnifyMap runs, because that call changes the owners it is computed from.
    const bool treaty = (TSLGWorld::Relation(slg->PlayerCamp, area->Owner) & 2) != 0;
    // Areas below the first land area and those of treaty partners keep their owner; the others go
    // to the player.
    expected.push_back(a < FirstLandArea || treaty ? area->Owner : slg->PlayerCamp);
    taken += expected.back() != area->Owner;
  }
  // Without at least one area due to change hands, the owner comparison below would pass even if
  // UnifyMap did nothing.
  EXPECT_GT(taken, 0);
  ASSERT_TRUE(UnifyMap(*form));
  EXPECT_EQ(kept->Owner, partner);
  for (int a = 0; a < AreaCount; ++a) EXPECT_EQ(world->AreaAt(a)->Owner, expected[static_cast<size_t>(a)]) << a;
  // Units go everywhere, also in the area that the partner keeps.
  EXPECT_TRUE(world->AllButai.Empty());
}

TEST_F(DebugFunctionsTest, CreateUnitsInTheShownAreasFirstFacility) {
  TArea* area = ForeignAreaWithUnits();
  ASSERT_NE(area, nullptr);
  slg->DetailObject = area;
  TInst* first = area->Slots[0];
  // Both counts are taken before the first creation, because the checks below use them as the list
  // positions of the new units.
  const int before = first->Butai.Count(), all = world->AllButai.Count();
  ASSERT_TRUE(CreateUnit(*form, 1));
  ASSERT_EQ(first->Butai.Count(), before + 1);
  EXPECT_EQ(first->Butai[before]->ArmsIndex, 1);
  // With no camp given, the unit belongs to the owner of the shown area.
  EXPECT_EQ(first->Butai[before]->Camp, area->Owner);

  // A carrier brings its carried unit; the second "Crt" gives the new unit the chosen camp.
  const int carrier = ArmsOfType(ArmTypeCarrier);
  ASSERT_GE(carrier, 0) << "the demo data has a carrier";
  // The player's camp differs from the area's owner, so the result shows that the camp argument
  // was used and not the default.
  TCamp* camp = world->CampAt(slg->PlayerCamp->Number);
  ASSERT_TRUE(CreateUnit(*form, carrier, camp->Number));
  // One plain unit, then a carrier and its load. If the list began with 40 units, the plain one is
  // at 40, the carrier at 41 and its load at 42, which makes 43.
  ASSERT_EQ(world->AllButai.Count(), all + 3);
  TButai* made = world->AllButai[all + 1];
  EXPECT_EQ(made->ArmsIndex, carrier);
  EXPECT_EQ(made->Camp, camp);
  ASSERT_NE(made->Carried, nullptr);
  EXPECT_EQ(made->Carried->ArmsIndex, ArmsIndexByName(ArmInfoTable[carrier].CarriedArms.View()));
}

TEST_F(DebugFunctionsTest, DisbandHandOverAndChangeCamp) {
  TArea* area = ForeignAreaWithUnits();
  ASSERT_NE(area, nullptr);
  TButai* unit = area->Slots[0]->Butai[0];
  // Kept apart because the unit is gone after DisbandUnit and its pointer must not be read; the
  // lookup by id then has to find nothing.
  const int32_t id = unit->Id;

  slg->DetailObject = unit;
  ASSERT_TRUE(ChangeUnitCamp(*form, slg->PlayerCamp->Number));
  EXPECT_EQ(unit->Camp, slg->PlayerCamp);
  // Both start at -1, so a box that still holds -1 shows that the object was not of its kind. A
  // unit fills the first with its list index, an area fills the second with its number.
  int unitBox = -1, areaBox = -1;
  ASSERT_TRUE(LoadFromObject(*form, unitBox, areaBox));
  EXPECT_EQ(unitBox, unit->ListIndex);
  EXPECT_EQ(areaBox, -1);
  ASSERT_TRUE(DisbandUnit(*form));
  EXPECT_EQ(world->ButaiById(id), nullptr);
  slg->DetailObject = nullptr;  // the panel would have dropped it through the world's unlink

  slg->DetailObject = area;
  ASSERT_TRUE(LoadFromObject(*form, unitBox, areaBox));
  EXPECT_EQ(areaBox, area->Number);
  ASSERT_TRUE(HandOverShownArea(*form, slg->PlayerCamp->Number));
  EXPECT_EQ(area->Owner, slg->PlayerCamp);
  ASSERT_TRUE(DisbandAreaUnits(*form));
  EXPECT_EQ(area->Slots[0]->Butai.Count(), 0);
}

TEST_F(DebugFunctionsTest, FacilitiesLoseTheirHitPointsAndChangeType) {
  TArea* area = PlayerArea();
  ASSERT_NE(area, nullptr);
  // Takes the area by number, so no object has to be shown yet.
  ASSERT_TRUE(SurrenderArea(*form, area->Number));
  for (int k = 0; k < 5; ++k)
    if (TInst* f = area->UsedSlot(k)) {
      EXPECT_EQ(f->HP(), 0) << k;
    }

  TArea* other = ForeignAreaWithUnits();
  slg->DetailObject = other;
  ASSERT_TRUE(DestroyAreaFacilities(*form));
  for (int k = 0; k < 5; ++k)
    if (TInst* f = other->UsedSlot(k)) {
      EXPECT_EQ(f->HP(), 0) << k;
    }

  TInst* site = nullptr;
  for (TInst* f : world->AllInsts)
    if (f->Area && !f->Used() && f->Info.BuildType <= 0) site = site ? site : f;
  ASSERT_NE(site, nullptr);
  slg->DetailObject = site;
  int type = -1;
  // First type from index 2 up that has a real name; rows with the empty name are spare and could
  // not be told apart by the TypeName check.
  for (int t = 2; t < InstTypeCount && type < 0; ++t)
    if (InstInfoTable[t].Name.View() != EmptyName) type = t;
  ASSERT_GE(type, 0);
  ASSERT_TRUE(ChangeFacility(*form, type));
  EXPECT_EQ(site->TypeName(), InstInfoTable[type].Name.View()) << "one turn of building completes it";
  // Shown again, so that DestroyFacility works on this site whatever the change left as the shown
  // object.
  slg->DetailObject = site;
  ASSERT_TRUE(DestroyFacility(*form));
  EXPECT_EQ(site->HP(), 0);
}

TEST_F(DebugFunctionsTest, ForcedAttackOrdersTheCampsUnitsOfEveryDomain) {
  TArea* from = ForeignAreaWithUnits();
  ASSERT_NE(from, nullptr);
  TCamp* camp = from->Owner;
  // The target is the first land area other than the origin, so the order never points at the area
  // the units stand in.
  int to = -1;
  for (int a = FirstLandArea; a < AreaCount && to < 0; ++a)
    if (a != from->Number) to = a;
  slg->DetailObject = from;
  ASSERT_TRUE(ForcedAttack(*form, camp->Number, to));
  int ordered = 0;
  // Only units of the ordered camp count. One is enough, as which of them can take the order
  // depends on the demo data.
  for (const TButai* b : from->Slots[0]->Butai)
    if (b->Camp == camp && b->CommandFlag == 1) ++ordered;
  EXPECT_GT(ordered, 0);
}

TEST_F(DebugFunctionsTest, BattleWinTakesTheOtherSidesStrength) {
  ASSERT_GE(world->AllButai.Count(), 4);
  // The dialog is never run; it only has to be the current mode with its rows filled by hand. Rows
  // 0 to 5 are the player's side and 6 to 11 the other, so 6 and 11 try both ends of the losing
  // half. The row decides the side here, not the unit's camp.
  auto* battle = new TCombatDlgMode(slg);
  TButai* own = world->AllButai[0];
  battle->Rows[0] = own;
  battle->Rows[6] = world->AllButai[1];
  battle->Rows[11] = world->AllButai[2];
  const int32_t ownStrength = own->Strength;
  ASSERT_GT(battle->Rows[6]->Strength, 0);
  ASSERT_TRUE(WinBattle(*form));
  EXPECT_EQ(battle->Rows[6]->Strength, 0);
  EXPECT_EQ(battle->Rows[11]->Strength, 0);
  EXPECT_EQ(own->Strength, ownStrength) << "the player's side keeps its strength";
  // The units belong to the world, so the dialog lets go of them before it is freed.
  for (int k = 0; k < 12; ++k) battle->Rows[k] = nullptr;
  TMode::Free(battle);
}

TEST_F(DebugFunctionsTest, NamesOfTheCommBoxes) {
  EXPECT_EQ(AreaName(57), std::string(AreaInfoTable[57].Name.View()));
  EXPECT_EQ(CampName(3), std::string(CampInfoTable[3].Name.View()));
  EXPECT_EQ(ArmsShortName(1), std::string(ArmInfoTable[1].ShortName.View()));
  EXPECT_EQ(FacilityTypeName(0), std::string(InstInfoTable[0].Name.View()));
  // The number is a position in the world's unit list, not an arms index, which is why this one
  // needs the form.
  EXPECT_EQ(UnitArmsName(*form, 0), std::string(world->AllButai[0]->Arms->ShortName.View()));
  // One number below and one far above the size of each table; the answer is an empty string, so a
  // box with any number typed in can be shown.
  for (int n : {-1, 100000}) {
    EXPECT_EQ(AreaName(n), "");
    EXPECT_EQ(CampName(n), "");
    EXPECT_EQ(ArmsShortName(n), "");
    EXPECT_EQ(FacilityTypeName(n), "");
    EXPECT_EQ(UnitArmsName(*form, n), "");
  }
}

}  // namespace

namespace {

using namespace debugwin;

// Works on plain modes over the root mode, without a game. The debug mode is a global, so it is
// switched on for each test and off again afterwards.
class DebugWindowStateTest : public strategy_test::StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    DebugMode = 1;
  }
  void TearDown() override {
    DebugMode = 0;
    StrategyTest::TearDown();
  }
  // A mode over the root with one 30x20 sprite at (5, 6, 7).
  TMode* ModeWithSprite() {
    auto* m = new TMode(form->RootMode);
    m->Name = "Probe";
    // The image list takes over the bitmap, and the sprite refers to it by list item. The sprite's
    // size, 30x20 in the view, comes from this picture.
    const int i = m->Images->AddBitmap(std::make_unique<TABitmap>(30, 20));
    m->NewSprite(m->Images->GetItem(i), 5, 6, 7, 255, false, true);
    return m;
  }
};

// An inspected sprite remembers its mode across calls, while that mode may close at any time.
// Every edit therefore resolves it against the form again and reports false when the mode is no
// longer there.
TEST_F(DebugWindowStateTest, TheInspectedSpriteIsEditedAndForgottenWithItsMode) {
  TMode* m = ModeWithSprite();
  TInspectedSprite inspected;
  TSpriteView view;
  EXPECT_FALSE(InspectSprite(*form, inspected, 1, view)) << "the mode has one sprite";
  // A failed lookup must leave nothing behind that a later edit could resolve.
  EXPECT_EQ(inspected.Mode, nullptr);
  ASSERT_TRUE(InspectSprite(*form, inspected, 0, view));
  EXPECT_EQ(view.Size, "30x20");
  EXPECT_EQ(view.X, 5);
  EXPECT_EQ(view.Y, 6);
  EXPECT_EQ(view.Z, 7);
  EXPECT_TRUE(view.Visible);
  // Cleared by hand, so that the 1 below proves that hiding the sprite asked for a redraw.
  form->Compositor->Dirty = 0;
  ASSERT_TRUE(SetInspectedVisible(*form, inspected, false));
  EXPECT_EQ(m->SpriteAt(0)->Visible, 0);
  EXPECT_EQ(form->Compositor->Dirty, 1);
  ASSERT_TRUE(SetInspectedPosition(*form, inspected, 40, 50, 9));
  EXPECT_EQ(m->SpriteAt(0)->X, 40);
  EXPECT_EQ(m->SpriteAt(0)->Z, 9);

  // Closed: no longer resolved, even before the frame frees it; freed: never touched (asan).
  m->Release();
  EXPECT_EQ(inspected.Resolve(*form), nullptr);
  form->FreeReleasedModes();
  EXPECT_FALSE(SetInspectedVisible(*form, inspected, true));
  EXPECT_FALSE(SetInspectedPosition(*form, inspected, 1, 2, 3));
}

TEST_F(DebugWindowStateTest, PictureZeroOfTheCurrentModeIsWrittenAsABmp) {
  TMode* m = ModeWithSprite();
  const auto file = folder.Path() / "tet2.bmp";
  ASSERT_TRUE(SaveModePicture(*form, file.string()));
  // Sized from the written file, so this has to come after the save; the whole file then goes
  // through the decoder, which checks the format as well as the dimensions.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(file)));
  FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  platform::DecodedPicture pic;
  ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), pic));
  EXPECT_EQ(pic.width, 30);
  EXPECT_EQ(pic.height, 20);
  TMode::Free(m);
  auto* empty = new TMode(form->RootMode);
  // Only the result can tell here, because the file already exists from the first save.
  EXPECT_FALSE(SaveModePicture(*form, file.string())) << "a mode without pictures";
  TMode::Free(empty);
}

// Needs no fixture, as the functions work on global variables alone.
TEST(DebugFlags, PagesSetsAndSwitches) {
  // Each variable holds its own index, so a value in the grid tells which variable it was read
  // from.
  for (int i = 0; i < ScriptVarCount; ++i) ScriptVars[i] = i;
  struct Case {
    int page;
    bool shown;
    int32_t first, last;
  };
  // A page covers 100 variables, so page 12 ends at 1299, the last one, and pages 13 and -1 are
  // refused.
  for (const Case& c : {Case{12, true, 1200, 1299}, Case{10, true, 1000, 1099}, Case{0, true, 0, 99}, Case{13, false, 0, 0},
                        Case{-1, false, 0, 0}}) {
    // Zeroed for each case, so a refused page must show 0 in both corners, as it may not write to
    // the grid.
    TFlagGrid grid{};
    EXPECT_EQ(LoadFlagPage(c.page, grid), c.shown) << c.page;
    EXPECT_EQ(grid[0][0], c.first) << c.page;
    EXPECT_EQ(grid[9][9], c.last) << c.page;
    if (c.shown) {
      // Row first, then column: row 3, column 4 is the 34th variable after the page's start, so
      // page 12 gives 1234.
      EXPECT_EQ(grid[3][4], 100 * c.page + 34);
    }
  }
  EXPECT_TRUE(FlagSet(1299, -5));
  EXPECT_EQ(ScriptVars[1299], -5);
  EXPECT_FALSE(FlagSet(1300, 1));
  EXPECT_FALSE(FlagSet(-1, 1));
  EXPECT_TRUE(DaySet(77));
  // The day is script variable 2.
  EXPECT_EQ(ScriptVars[2], 77);
  SetSkipMessages(true);
  SetCombatFlag(true);
  EXPECT_TRUE(DebugSkipMessages);
  EXPECT_TRUE(DebugCombatFlag);
  SetSkipMessages(false);
  SetCombatFlag(false);
  // The variables are shared by the whole test program, so the index values must not remain for
  // later tests.
  std::fill(std::begin(ScriptVars), std::end(ScriptVars), 0);
}

}  // namespace

namespace {

// Same setup as the base fixture, under a suite name of its own.
class DebugSaveLoadTest : public DebugFunctionsTest {};

TEST_F(DebugSaveLoadTest, SAndLOpenTheSaveAndTheLoadScreenOfTheStrategyMode) {
  std::vector<bool> opened;
  // Puts a plain mode in place of the real screen and records which of the two was asked for.
  SlgChildren.CreateSaveLoad = [&](TSLGMode& s, bool save) -> TMode* {
    opened.push_back(save);
    return new TMode(&s);
  };
  for (bool save : {true, false}) {
    ASSERT_TRUE(save ? debugwin::OpenSave(*form) : debugwin::OpenLoad(*form));
    EXPECT_EQ(slg->UiState, usChildOpen);
    TMode* screen = form->CurrentMode;
    // Has to stop the test on failure, because the mode is freed below and that must not be the
    // strategy mode.
    ASSERT_NE(screen, slg);
    // With the screen current the buttons do nothing.
    EXPECT_FALSE(debugwin::OpenSave(*form));
    TMode::Free(screen);
    // The plain mode reports nothing back, so the state is set by hand and the second pass starts
    // like the first.
    slg->UiState = usIdle;
  }
  // Exactly two entries: the refused OpenSave calls never reached the factory, or there would be
  // more.
  EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

}  // namespace
