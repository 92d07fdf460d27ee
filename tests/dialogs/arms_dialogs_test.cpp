// The development, production, conversion and upgrade dialogs and the arms detail sheet on the
// headless main window, over the small world: what a start changes and pays, what the start button
// allows, the carried unit of a carrier, the choice column, and the cancels that change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/custom_dlg_mode.h"
#include "dialogs/develop_dlg_mode.h"
#include "dialogs/product_dlg_mode.h"
#include "dialogs_fixture.h"
#include "frame/button_sprite.h"
#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/text.h"
#include "platform/events.h"
#include "tests/slg/world_fixture.h"

namespace dialogs_test {
namespace {

using screens_test::PicturePixel;

// Pixels of the red digit strip ("Mj14r.png") in a box of a picture.
bool HasRedInk(const TABitmap& pic, int x0, int y0, int w, int h) {
  // The box is clipped at the right and bottom edges of the picture, but x0 and y0 are used as
  // given, so callers must pass coordinates that are not negative.
  for (int y = y0; y < y0 + h && y < pic.Height(); ++y)
    for (int x = x0; x < x0 + w && x < pic.Width(); ++x) {
      const uint32_t p = PicturePixel(pic, x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // A pixel such as (220, 60, 60) counts as red. White and grey digits fail because their
      // green and blue are as high as their red.
      if (r > 180 && g < 120 && b < 120) return true;
    }
  return false;
}

// Fixture for the dialog tests: a started small world, short cuts to one camp, its purse and one
// city, and a byte copy of the global arms table. The tests reshape that table freely, so a test
// that checks for an unchanged table must call Remember after its own Shape calls.
class ArmsDialogsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    w.Start();
    // Taken after w.Start(), so whatever the start writes into the table belongs to the reference
    // state and is not reported as a change.
    std::memcpy(savedArms_.data(), ArmInfoTable, sizeof ArmInfoTable);
  }
  // First of the rows the tests overwrite. The chart test goes up to Spare + 11, so rows 10 to 21
  // must exist in the table and must not be rows a test needs intact.
  static constexpr int Spare = 10;
  TMiniWorld w;
  TCamp& Germany() { return *w.Camp(TMiniWorld::CampGermany); }
  CampInfo& Purse() { return *Germany().Info; }
  TInst& City() { return *w.Slot(TMiniWorld::LandA, 0); }
  static ArmInfo& Row(int i) { return ArmInfoTable[i]; }
  // Writes just the fields listed here. CostIndustry and ArmType keep what the row held before, so
  // a test that depends on them sets them itself. It also clears the conversion targets, so
  // targets have to be assigned after this call.
  static void Shape(int i, const std::string& name, int devState, int money, int devCost, const std::string& prerequisite = "-1") {
    ArmInfo& r = Row(i);
    r.Name.Assign(name);
    r.Nation.Assign("ドイツ");
    r.DevState = devState;
    r.CostMoney = money;
    r.DevCost = devCost;
    r.DevTurns = 7;
    r.Prerequisite.Assign(prerequisite);
    r.Picture.Assign("inf");  // a picture of the demo set
    for (auto& t : r.ConvertTargets) t.Assign("-1");
  }
  // Clears the whole list first, so names from an earlier call cannot linger. There is no bounds
  // check: names must not be longer than the camp's product array.
  static void Products(CampInfo& camp, const std::vector<std::string>& names) {
    for (auto& p : camp.Products) p.Assign("-1");
    for (size_t i = 0; i < names.size(); ++i) camp.Products[i].Assign(names[i]);
  }
  // Hands a press and a release straight to the form, without an event queue. The same event
  // object serves for both, so the release keeps the button and the position of the press.
  void RightClick() {
    platform::Event e;
    e.kind = platform::EventKind::MouseDown;
    e.button = MouseButton::Right;
    e.x = 790;
    e.y = 590;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
    e.kind = platform::EventKind::MouseUp;
    static_cast<platform::LoopClient&>(*form).HandleEvent(e);
  }
  // Compares the raw bytes of the whole table, so a change to a row the test never mentions is
  // noticed too.
  bool ArmsTableUnchanged() const { return std::memcmp(savedArms_.data(), ArmInfoTable, sizeof ArmInfoTable) == 0; }
  void Remember() { std::memcpy(savedArms_.data(), ArmInfoTable, sizeof ArmInfoTable); }

 private:
  std::vector<uint8_t> savedArms_ = std::vector<uint8_t>(sizeof ArmInfoTable);
};

// ---- development ----

TEST_F(ArmsDialogsTest, DevelopmentStartPaysAndMarksTheRowAndTheFacilityOnce) {
  // The row costs 500 money and 200 development. Exactly 500 and 200 is enough, while one less of
  // either alone must switch the start off.
  const struct {
    int32_t money, development;
    bool enabled;
  } cases[] = {{500, 200, true}, {499, 200, false}, {500, 199, false}, {9000, 9000, true}};
  for (const auto& c : cases) {
    // Shaped anew in each pass, because a successful start leaves DevState at 2 and the row would
    // no longer be a candidate.
    Shape(Spare, "新型", 0, 500, 200);
    Products(Purse(), {"新型"});
    Purse().Money = c.money;
    Purse().Development = c.development;
    // The city's activity and the owner's result outlive a dialog, so both are reset here;
    // otherwise the checks below could pass on values from the pass before.
    City().Activity() = 0;
    owner->Result = -1;
    TDevelopDlgMode* d = OpenDevelopDialog(owner, &Germany(), TMiniWorld::LandA, 0);
    // The dialog has to run one frame before it stands in State 2 and can be clicked.
    Frame();
    ASSERT_EQ(d->State, 2);
    ASSERT_EQ(d->Candidates, std::vector<int>{Spare});
    EXPECT_EQ(d->List.Rows[0].Button->Id, Spare);
    // List rows without a candidate carry the id -1.
    EXPECT_EQ(d->List.Rows[1].Button->Id, -1);
    ClickOn(d->List.Rows[0].Button);
    EXPECT_EQ(d->StartButton->Enabled != 0, c.enabled) << c.money << " " << c.development;
    // The two boxes are the money line at y 320 and the development line at y 338. Each turns red
    // for its own shortage: with 499 and 200 the upper one is red and the lower one is not.
    EXPECT_EQ(HasRedInk(*d->DetailPanel->Image, 134, 320, 72, 14), c.money < 500) << c.money;
    EXPECT_EQ(HasRedInk(*d->DetailPanel->Image, 134, 338, 72, 14), c.development < 200) << c.development;
    if (!c.enabled) {
      // Called directly, past the disabled button: the handler must refuse by itself and leave the
      // row and the purse alone.
      d->StartClick(d->StartButton);
      EXPECT_EQ(Row(Spare).DevState, 0);
      EXPECT_EQ(Purse().Money, c.money);
      // The refused dialog is still open. It is cancelled and given a frame before the next pass
      // opens another one.
      RightClick();
      Frame();
      continue;
    }
    ClickOn(d->StartButton);
    EXPECT_EQ(Row(Spare).DevState, 2);
    EXPECT_EQ(Row(Spare).DevTurnsLeft, 7);
    EXPECT_EQ(Row(Spare).DevArea, TMiniWorld::LandA);
    EXPECT_EQ(Row(Spare).DevSlot, 0);
    // The facility's activity holds the kind of work in its upper part and the arms row in its
    // lower part: 0x10000 + 10 for development of row 10. Production shows 0x20000.
    EXPECT_EQ(City().Activity(), 0x10000 + Spare);
    EXPECT_EQ(Purse().Money, c.money - 500);
    EXPECT_EQ(Purse().Development, c.development - 200);
    EXPECT_EQ(owner->Result, dkDevelop);
    EXPECT_EQ(d->State, 99);
    // A second press before the dialog is freed charges nothing.
    d->StartClick(d->StartButton);
    EXPECT_EQ(Purse().Money, c.money - 500);
    Frame();
  }
}

TEST_F(ArmsDialogsTest, DevelopmentChartShowsItsIconsAndTheScrollListMovesByOne) {
  // X has P as its prerequisite and is itself the prerequisite of S1 to S7, so one chart has
  // successors, conversion targets and a predecessor at once.
  Shape(Spare, "X", 1, 10, 10, "P");
  Shape(Spare + 1, "P", 1, 10, 10);
  for (int i = 0; i < 7; ++i) Shape(Spare + 2 + i, "S" + std::to_string(i + 1), 0, 10, 10, "X");
  const char* targets[5] = {"S2", "-1", "P", "unknown", "-1"};
  // Assigned after all Shape calls, since Shape would set the targets back to "-1".
  for (int k = 0; k < 5; ++k) Row(Spare).ConvertTargets[k].Assign(targets[k]);
  // Ten candidates: S1..S7 and three more.
  for (int i = 0; i < 3; ++i) Shape(Spare + 9 + i, "T" + std::to_string(i), 0, 10, 10);
  // Ten candidates are one more than the list shows at a time, so TopRow has just the two
  // positions 0 and 1.
  std::vector<std::string> names = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "T0", "T1", "T2"};
  Products(Purse(), names);
  TDevelopDlgMode* d = OpenDevelopDialog(owner, &Germany(), TMiniWorld::LandA, 0);
  Frame();
  ASSERT_EQ(d->Candidates.size(), 10u);
  // Drawn directly, because X is already developed and not in the product list, so there is no row
  // to click for it.
  d->DrawEvolutionChart(Spare);
  // Icons 0 to 4 are the successors: S1 and S3 to S6, as S2 is shown among the conversions and S7
  // finds no place.
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(d->ChartIcons[n].Button->Visible) << n;
  // Icons 5 to 9 match the five conversion slots and leave gaps. Slot 0 (S2) and slot 2 (P) name
  // rows; slots 1, 3 and 4 hold "-1" or an unknown name, so icons 6, 8 and 9 stay hidden. Icon 10
  // is the prerequisite P.
  EXPECT_TRUE(d->ChartIcons[5].Button->Visible);
  EXPECT_FALSE(d->ChartIcons[6].Button->Visible);
  EXPECT_TRUE(d->ChartIcons[7].Button->Visible);
  EXPECT_FALSE(d->ChartIcons[8].Button->Visible);
  EXPECT_FALSE(d->ChartIcons[9].Button->Visible);
  EXPECT_TRUE(d->ChartIcons[10].Button->Visible);
  // The half-size icon: the small icon is half the arms icon's cell (40 x 40 in the demo set).
  EXPECT_EQ(d->ChartIcons[0].Button->Image->Width(), 20);
  EXPECT_EQ(d->ChartIcons[0].Button->Image->Height(), 20);
  const int clicksBefore = Clicks();
  // The list is already at its top: nothing moves, yet the click is counted.
  ClickOn(d->List.UpButton);
  EXPECT_EQ(d->List.State.TopRow, 0);
  EXPECT_EQ(Clicks(), clicksBefore + 1);
  ClickOn(d->List.DownButton);
  EXPECT_EQ(d->List.State.TopRow, 1);
  // Row 1 is the last possible top row of ten, so one step takes the thumb from one end of its
  // track to the other.
  EXPECT_EQ(d->List.Thumb->Y, d->List.State.SliderBottom);
  EXPECT_EQ(d->List.Rows[0].Button->Id, d->Candidates[1]);
  bool handled = false;
  d->MouseWheelUp(d, {}, {0, 0}, handled);
  EXPECT_EQ(d->List.State.TopRow, 0);
  EXPECT_EQ(d->List.Thumb->Y, d->List.State.SliderTop);
  // Up button, down button and mouse wheel have added one click each.
  EXPECT_EQ(Clicks(), clicksBefore + 3);
  ClickOn(d->List.Rows[0].Button);
  Frame();
  WriteShotIfAsked("develop_dialog");
}

TEST_F(ArmsDialogsTest, RightClickCancelsEveryDialogWithoutAResultOrAChange) {
  Shape(Spare, "新型", 0, 10, 10);
  Products(Purse(), {"新型"});
  // The reference copy must include the row shaped above, or the comparison would fail before any
  // dialog has opened.
  Remember();
  const int32_t money = Purse().Money;
  TButai* unit = w.World.NewButai(&City(), TMiniWorld::ArmsTank);
  ASSERT_NE(unit, nullptr);
  // Counted after the unit for the conversion dialog was made, so that unit belongs to the
  // expected total.
  const int units = w.World.AllButai.Count();
  // Takes a freshly opened dialog and sees it through to its end; the last frame lets it go before
  // the next one opens. An ASSERT in here leaves only the lambda, so the remaining dialogs are
  // still tried after a failure.
  auto check = [&](TMode* d) {
    Frame();
    ASSERT_EQ(d->State, 2);
    RightClick();
    EXPECT_EQ(d->State, 99);
    Frame();
    EXPECT_EQ(owner->Result, -1);
    EXPECT_TRUE(ArmsTableUnchanged());
    EXPECT_EQ(Purse().Money, money);
    EXPECT_EQ(w.World.AllButai.Count(), units);
  };
  check(OpenDevelopDialog(owner, &Germany(), TMiniWorld::LandA, 0));
  check(OpenCustomDialog(owner, unit, &Germany()));
  check(OpenBuildDialog(owner, w.Slot(TMiniWorld::LandA, 3), &Germany()));
  EXPECT_EQ(unit->State, 0);
}

// ---- production ----

class ProductionTest : public ArmsDialogsTest {
 protected:
  void SetUp() override {
    ArmsDialogsTest::SetUp();
    // Removes the units the world starts with in this city, so the tests can count from zero. The
    // loop runs over a snapshot of ids because units are deleted on the way, and an id that no
    // longer finds a unit is skipped.
    for (int id : w.World.SnapshotIds())
      if (TButai* b = w.World.ButaiById(id); b && b->Inst == &City()) w.World.DeleteButai(b);
    City().Info.Capacity = 10;  // five slots on land
    // Land and sea together, so that both the infantry and the carrier are offered. The lowest
    // bit, land, decides the slot limit.
    City().Info.DomainMask = 1 | 2;
    ArmInfo& inf = Row(TMiniWorld::ArmsInfantry);
    inf.DevState = 1;
    inf.CostMoney = 100;
    inf.CostIndustry = 50;
    inf.ProductionTurns = 3;
    Products(Purse(), {"歩兵師団", "空母"});
    Row(TMiniWorld::ArmsCarrier).DevState = 1;
    inf.Picture.Assign("inf");  // pictures of the demo set
    Row(TMiniWorld::ArmsCarrier).Picture.Assign("tank");
  }
  TProductDlgMode* Open() {
    TProductDlgMode* d = OpenProductDialog(owner, &City(), &Germany());
    Frame();
    return d;
  }
  // Finds the list row by its arms index, so the tests do not depend on the order of the list.
  // Returns null when no row shows these arms.
  static TButtonSprite* RowOf(TProductDlgMode* d, int arms) {
    for (const auto& r : d->List.Rows)
      if (r.Button->Id == arms) return r.Button;
    return nullptr;
  }
};

TEST_F(ProductionTest, DoubleClickStartsOneUnitAndTheButtonNeverBuysWhatTheCampCannotPay) {
  // One infantry unit costs 100 money and 50 industry. Industry is plentiful, so money is what
  // runs out.
  Purse().Money = 200;  // money for two
  Purse().Industry = 1000;
  TProductDlgMode* d = Open();
  ASSERT_EQ(d->State, 2);
  EXPECT_EQ(d->SlotCount, 5);
  ASSERT_EQ(d->SlotIcons.size(), 5u);
  TButtonSprite* row = RowOf(d, TMiniWorld::ArmsInfantry);
  ASSERT_NE(row, nullptr);
  ClickOn(row);  // the first click only shows
  EXPECT_EQ(City().Butai.Count(), 0);
  EXPECT_EQ(d->SelectedArms, TMiniWorld::ArmsInfantry);
  ClickOn(row);  // the second starts one
  ASSERT_EQ(City().Butai.Count(), 1);
  // The double-click clears the selection, but the start button still works for the same arms, as
  // the click on it below shows.
  EXPECT_EQ(d->SelectedArms, -1);
  TButai* u = City().Butai[0];
  EXPECT_EQ(u->State, 3);
  EXPECT_EQ(u->Turns, 3);
  EXPECT_EQ(City().Activity(), 0x20000);
  EXPECT_EQ(Purse().Money, 100);
  EXPECT_EQ(Purse().Industry, 950);
  ASSERT_TRUE(d->StartButton->Enabled);
  ClickOn(d->StartButton);  // the second unit: the money is gone now
  EXPECT_EQ(City().Butai.Count(), 2);
  EXPECT_EQ(Purse().Money, 0);
  EXPECT_FALSE(d->StartButton->Enabled);
  // First through the disabled button, then straight into the handler: neither may add a unit or
  // take the money below zero.
  ClickOn(d->StartButton);
  d->StartClick(d->StartButton);
  EXPECT_EQ(City().Butai.Count(), 2);
  EXPECT_EQ(Purse().Money, 0);
  // A click on another row after a double-click only shows it.
  ClickOn(RowOf(d, TMiniWorld::ArmsCarrier));
  EXPECT_EQ(City().Butai.Count(), 2);
  // The busy slots show the arms icon under the busy label; the rest stay empty.
  const TABitmap* busy = d->Images->GetItem(d->SlotIcons[0].FirstImage);
  const TABitmap* empty = d->Images->GetItem(d->SlotIcons[2].FirstImage);
  ASSERT_TRUE(busy && empty);
  EXPECT_NE(PicturePixel(*busy, 24, 16), PicturePixel(*empty, 24, 16));
  Frame();
  WriteShotIfAsked("product_dialog");
  RightClick();
  Frame();
  // Leaving this dialog by right click reports dkProduct, unlike the cancels above that leave -1:
  // the units already started stay.
  EXPECT_EQ(owner->Result, dkProduct);
}

TEST_F(ProductionTest, TheStartButtonStaysOffWithAllSlotsBusyOrNoSlots) {
  // Money and industry are far more than two units cost, so the number of slots is the limit under
  // test.
  Purse().Money = 100000;
  Purse().Industry = 100000;
  City().Info.Capacity = 4;  // two slots
  TProductDlgMode* d = Open();
  EXPECT_EQ(d->SlotCount, 2);
  TButtonSprite* row = RowOf(d, TMiniWorld::ArmsInfantry);
  ClickOn(row);
  ClickOn(d->StartButton);
  ClickOn(d->StartButton);
  EXPECT_EQ(City().Butai.Count(), 2);
  EXPECT_FALSE(d->StartButton->Enabled);
  // Selecting the row again must not switch the button back on while both slots are busy.
  ClickOn(row);
  EXPECT_FALSE(d->StartButton->Enabled);
  RightClick();
  Frame();
  // Without capacity there are no slot icons at all, and the rows can still be selected without
  // enabling the start.
  City().Info.Capacity = 0;
  d = Open();
  EXPECT_EQ(d->SlotCount, 0);
  EXPECT_TRUE(d->SlotIcons.empty());
  ClickOn(RowOf(d, TMiniWorld::ArmsInfantry));
  EXPECT_FALSE(d->StartButton->Enabled);
  RightClick();
  Frame();
  EXPECT_EQ(owner->Result, dkProduct);
}

TEST_F(ProductionTest, ACarrierComesWithItsCarriedUnitAndTakesOneSlot) {
  Purse().Money = 100000;
  Purse().Industry = 100000;
  TProductDlgMode* d = Open();
  TButtonSprite* row = RowOf(d, TMiniWorld::ArmsCarrier);
  ASSERT_NE(row, nullptr);
  ClickOn(row);
  ClickOn(d->StartButton);
  // One start makes two units, the carrier first and its carried unit after it. Both are in
  // production and linked in both directions.
  ASSERT_EQ(City().Butai.Count(), 2);
  TButai* carrier = City().Butai[0];
  TButai* child = carrier->Carried;
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(carrier->State, 3);
  EXPECT_EQ(child->State, 3);
  EXPECT_EQ(child->Carrier, carrier);
  EXPECT_EQ(child->ArmsIndex, TMiniWorld::ArmsCarried);
  // The carried unit is left out of the units in production, which is why the pair takes one slot.
  EXPECT_EQ(arms_rules::UnitsInProduction(City()).size(), 1u);
  // A carrier whose carried arms name no row cannot be started.
  Row(TMiniWorld::ArmsCarrier).CarriedArms.Assign("どこにもない");
  // The capture must exist before the click, since the missing name is logged while the click is
  // handled. Four of the five slots are still free, so they are not what keeps the button off.
  DebugCapture log;
  ClickOn(row);
  EXPECT_FALSE(d->StartButton->Enabled);
  EXPECT_TRUE(log.Contains("どこにもない"));
  RightClick();
  Frame();
}

TEST_F(ArmsDialogsTest, TheArmsSheetShowsOneRowAndItsOKReturnsZero) {
  Row(TMiniWorld::ArmsTank).Picture.Assign("tank");  // a picture of the demo set
  TArmsDetailDlgMode* d = OpenArmsDetailSheet(owner, TMiniWorld::ArmsTank);
  EXPECT_EQ(d->Name, "ProductDlgMode");
  Frame();
  ASSERT_EQ(d->State, 2);
  // Fixed places of the sheet and its button on the screen; a change of the layout has to be made
  // here too.
  EXPECT_EQ(d->Panel->X, 158);
  EXPECT_EQ(d->OKButton->X, 236);
  EXPECT_EQ(d->OKButton->Y, 292);
  Frame();
  WriteShotIfAsked("arms_sheet");
  const int clicks = Clicks();
  ClickOn(d->OKButton);
  EXPECT_EQ(Clicks(), clicks + 1);
  Frame();
  // OK gives 0, which is distinct from the -1 that stands for no result.
  EXPECT_EQ(owner->Result, 0);
  // An arms index outside the table shows the bare sheet.
  d = OpenArmsDetailSheet(owner, 99999);
  Frame();
  EXPECT_EQ(d->State, 2);
  RightClick();
  Frame();
}

// ---- conversion and upgrade ----

TEST_F(ArmsDialogsTest, ConversionChoicesSitInOrderAndTheStartPaysTheClampedHalves) {
  Shape(Spare, "X", 1, 401, 0);
  // Y is cheaper than the tank's 300: (250 - 300) / 2 = -25, which is clamped to 0 for the
  // payment.
  Shape(Spare + 1, "Y", 1, 250, 0);
  Row(Spare).ArmType = Row(TMiniWorld::ArmsTank).ArmType;
  Row(Spare + 1).ArmType = 7;
  // Shape leaves the industry costs alone, so they are cleared here. With no industry in the purse
  // any leftover cost would block the start for the wrong reason.
  Row(Spare).CostIndustry = Row(Spare + 1).CostIndustry = 0;
  ArmInfo& tank = Row(TMiniWorld::ArmsTank);
  tank.CostMoney = 300;
  tank.CostIndustry = 0;
  // Targets in slots 1 and 3 with gaps around them. The buttons close up, the second 59 pixels
  // below the first, but their ids keep the slot numbers 1 and 3.
  const char* targets[5] = {"-1", "X", "-1", "Y", "-1"};
  for (int k = 0; k < 5; ++k) tank.ConvertTargets[k].Assign(targets[k]);
  Products(Purse(), {"X", "Y"});
  Purse().Money = 49;
  Purse().Industry = 0;
  TButai* unit = w.World.NewButai(&City(), TMiniWorld::ArmsTank);
  ASSERT_NE(unit, nullptr);
  TCustomDlgMode* d = OpenCustomDialog(owner, unit, &Germany());
  EXPECT_EQ(d->Name, "ConfirmDlg");
  Frame();
  ASSERT_EQ(d->Choices.Buttons.size(), 2u);
  EXPECT_EQ(d->Choices.Buttons[0].Button->X, d->Panel->X + 57);
  EXPECT_EQ(d->Choices.Buttons[0].Button->Y, d->Panel->Y + 73);
  EXPECT_EQ(d->Choices.Buttons[1].Button->Y, d->Panel->Y + 132);
  EXPECT_EQ(d->Choices.Buttons[0].Button->Id, 1);
  EXPECT_EQ(d->Choices.Buttons[1].Button->Id, 3);
  EXPECT_EQ(TChoiceColumn::CaptionPicture(0), "Dlg_Custom01.jpg");
  EXPECT_EQ(TChoiceColumn::CaptionPicture(1), "Dlg_Custom02.jpg");
  // X costs (401 - 300) / 2 = 50: one short, shown in red, and the start stays off.
  ClickOn(d->Choices.Buttons[0].Button);
  EXPECT_FALSE(d->StartButton->Enabled);
  EXPECT_TRUE(HasRedInk(*d->DetailPanel->Image, 134, 320, 72, 14));
  // The Y and N keys do nothing here.
  Key('Y');
  Key('N');
  EXPECT_EQ(d->State, 2);
  EXPECT_EQ(owner->Result, -1);
  Frame();
  WriteShotIfAsked("custom_dialog");
  // Y is cheaper: it costs nothing.
  ClickOn(d->Choices.Buttons[1].Button);
  ASSERT_TRUE(d->StartButton->Enabled);
  EXPECT_FALSE(HasRedInk(*d->DetailPanel->Image, 134, 320, 72, 14));
  ClickOn(d->StartButton);
  // The result carries the slot of the target, 3, and not the place of the button in the column,
  // 1.
  EXPECT_EQ(owner->Result, dkCustom + 3);
  EXPECT_EQ(unit->State, 1);
  EXPECT_EQ(unit->NewArms, Spare + 1);
  EXPECT_EQ(unit->Turns, 1);
  // The negative half is not paid out: the money stays at 49 instead of rising to 74.
  EXPECT_EQ(Purse().Money, 49);
  Frame();
}

TEST_F(ArmsDialogsTest, AnUndevelopedTargetCanBeInspectedButNotStarted) {
  Shape(Spare, "X", 0, 300, 0);
  Row(TMiniWorld::ArmsTank).ConvertTargets[0].Assign("X");
  Products(Purse(), {"X"});
  Purse().Money = 100000;
  TButai* unit = w.World.NewButai(&City(), TMiniWorld::ArmsTank);
  TCustomDlgMode* d = OpenCustomDialog(owner, unit, &Germany());
  Frame();
  ASSERT_EQ(d->Choices.Buttons.size(), 1u);
  // A click on the caption selects the choice just as its button would.
  ClickOn(d->Choices.Captions[0]);
  EXPECT_FALSE(d->StartButton->Enabled);
  // The handler is called past the disabled button and must still refuse a target with DevState 0.
  d->StartClick(d->StartButton);
  EXPECT_EQ(unit->State, 0);
  RightClick();
  Frame();
}

TEST_F(ArmsDialogsTest, UpgradeStartsTheConstructionOnceAndReturnsBuild) {
  TInst& site = *w.Slot(TMiniWorld::LandA, 3);
  site.Info.Upgrades[0].Assign("港");
  // This name matches no loaded facility type. It gets no button, so the second button is the
  // airfield from the third entry.
  site.Info.Upgrades[1].Assign("消えた施設");
  site.Info.Upgrades[2].Assign("飛行場");
  Purse().Money = 100000;
  Purse().Industry = 100000;
  TBuildDlgMode* d = OpenBuildDialog(owner, &site, &Germany());
  EXPECT_EQ(d->Name, "ConfirmDlg");
  Frame();
  ASSERT_EQ(d->Choices.Buttons.size(), 2u);
  ClickOn(d->Choices.Buttons[1].Button);
  EXPECT_EQ(d->TargetType, TMiniWorld::InstAirfield);
  ASSERT_TRUE(d->StartButton->Enabled);
  Frame();
  WriteShotIfAsked("build_dialog");
  const int32_t money = Purse().Money;
  ClickOn(d->StartButton);
  // A second press right after the first must not charge again; the check below allows for one
  // payment of the airfield's price.
  d->StartClick(d->StartButton);
  EXPECT_EQ(owner->Result, dkBuild);
  EXPECT_EQ(site.BuildType(), TMiniWorld::InstAirfield);
  EXPECT_EQ(Purse().Money, money - InstInfoTable[TMiniWorld::InstAirfield].CostMoney);
  Frame();
}

TEST(DrawStatChangeTest, NumbersFromTheStripAtTheirColumns) {
  // A strip whose every cell has its own colour: the glyph drawn tells itself by its colour.
  TABitmap strip(16 * 10, 10);
  for (int cell = 0; cell < 16; ++cell)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        uint8_t* p = strip.ScanLine(y) + (cell * 10 + x) * 4;
        // The cell number is coded in the first byte. The added 5 puts it mid-range, so the slight
        // loss in blending does not change the cell: 125 becomes 124, and 124 / 10 is still 12.
        p[0] = static_cast<uint8_t>(cell * 10 + 5);
        p[1] = 77;
        p[2] = 99;
        p[3] = 0;
      }
  auto glyphAt = [](const TABitmap& b, int x, int y) -> char {
    const uint8_t* p = b.ScanLine(y) + x * 4;
    // The strip is drawn with its per-pixel alpha: an opaque pixel keeps 127/128 of its colour.
    if (p[1] < 74 || p[1] > 77 || p[2] < 96 || p[2] > 99) return '?';
    return NumberStripGlyphs[static_cast<size_t>(p[0] / 10)];
  };
  // Numbers are three characters wide and aligned to the right. The difference is new minus old,
  // with a minus sign but no plus: 9 - 12 gives " -3", 12 - 9 gives "  3".
  const struct {
    int oldV, newV;
    const char* oldText;
    const char* newText;
    const char* diff;
  } cases[] = {{12, 9, " 12", "  9", " -3"}, {9, 12, "  9", " 12", "  3"}, {5, 5, "  5", "  5", "  0"}};
  for (const auto& c : cases) {
    TABitmap b(200, 20);
    b.Fill(0x000000, 0);
    DrawStatChange(b, 4, 2, &strip, c.oldV, c.newV);
    // The old value starts at x, the new one at x + 48 and the difference at x + 92. Glyphs are 10
    // pixels wide, and each is sampled near its middle: the second digit of the old value at 4 +
    // 10 + 5 = 19.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(glyphAt(b, 4 + 10 * i + 5, 7), c.oldText[i]) << c.oldV << " " << i;
      EXPECT_EQ(glyphAt(b, 4 + 48 + 10 * i + 5, 7), c.newText[i]) << c.newV << " " << i;
      EXPECT_EQ(glyphAt(b, 4 + 92 + 10 * i + 5, 7), c.diff[i]) << c.oldV << " " << i;
    }
  }
}

TEST(HalfSizeBitmapTest, AveragesTwoByTwoBlocksWithTheFourthByte) {
  TABitmap src(4, 2);
  // Two blocks side by side: 0, 100, 100, 200 average to 100, and 255, 255, 255, 0 give 765 / 4 =
  // 191, rounded down.
  const uint8_t values[2][4] = {{0, 100, 255, 255}, {100, 200, 255, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = src.ScanLine(y) + x * 4;
      p[0] = p[1] = p[2] = values[y][x];
      p[3] = static_cast<uint8_t>(x < 2 ? 0 : 255);
    }
  auto half = HalfSizeBitmap(src);
  ASSERT_EQ(half->Width(), 2);
  ASSERT_EQ(half->Height(), 1);
  EXPECT_EQ(half->ScanLine(0)[0], 100);
  EXPECT_EQ(half->ScanLine(0)[3], 0);
  // Byte 4 starts the second pixel of the result, and byte 7 is its fourth byte.
  EXPECT_EQ(half->ScanLine(0)[4], 191);
  EXPECT_EQ(half->ScanLine(0)[7], 255);
  // Half of one pixel is nothing: the result is an invalid bitmap and not a null pointer.
  TABitmap tiny(1, 1);
  EXPECT_FALSE(HalfSizeBitmap(tiny)->IsValid());
}

}  // namespace
}  // namespace dialogs_test
