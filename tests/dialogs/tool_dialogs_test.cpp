// The tool dialogs opened from the strategy map as the tool buttons open them, on a new game of the
// small world: each comes up over the map with the mode's facility, camp or unit, and the map takes
// its result (production, a conversion) or waits on after a cancel.
#include <gtest/gtest.h>

#include "dialogs/arms_tool_dialogs.h"
#include "dialogs/custom_dlg_mode.h"
#include "dialogs/develop_dlg_mode.h"
#include "dialogs/product_dlg_mode.h"
#include "frame/button_sprite.h"
#include "frame/main_form.h"
#include "tests/strategy/strategy_fixture.h"

namespace strategy_test {
namespace {

using W = TMiniWorld;

// Both helpers go through the main form's mouse routing, so a dialog is driven by the path a real
// press takes instead of by direct calls to its handlers.
class ToolDialogsTest : public StrategyTest {
 protected:
  // Sends press and release at (790, 590). In the tests below this is the cancel that brings the
  // map back after the next frames.
  void RightClick() {
    form->RouteMouseDown(MouseButton::Right, 0, 790, 590);
    form->RouteMouseUp(MouseButton::Right, 0, 790, 590);
  }
  void ClickOn(const TModeSprite* s) {
    const int x = s->X + 2, y = s->Y + 2;
    form->RouteMouseMove(0, x, y);
    form->RouteMouseDown(MouseButton::Left, 0, x, y);
    form->RouteMouseUp(MouseButton::Left, 0, x, y);
  }
};

TEST_F(ToolDialogsTest, TheToolButtonsOpenTheirDialogsOverTheMapWithItsFields) {
  ASSERT_TRUE(NewGame());
  ASSERT_NE(slg->CurrentInst, nullptr);
  ASSERT_NE(slg->PlayerCamp, nullptr);
  TInst* city = slg->CurrentInst;

  // The handler is called directly with no sender. The dialog must be the current mode as soon as
  // the call returns, before a frame has run.
  slg->ProductButtonClick(nullptr);
  auto* product = dynamic_cast<TProductDlgMode*>(form->CurrentMode);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->OwnerMode, slg);
  EXPECT_EQ(product->Inst, city);
  EXPECT_EQ(product->Camp, slg->PlayerCamp);
  EXPECT_EQ(slg->UiState, usChildOpen);
  Frame();
  // One infantry division, bought by a double click on its row.
  ArmInfoTable[W::ArmsInfantry].DevState = 1;
  TButtonSprite* row = nullptr;
  // DevState changed after the dialog had opened, so the candidates, the row count and the drawn
  // rows are rebuilt by hand in that order. Only then can a row button carry the infantry's Id.
  product->Candidates = arms_rules::ProductCandidates(*city);
  product->List.SetCount(static_cast<int>(product->Candidates.size()));
  product->DrawRows();
  for (const auto& r : product->List.Rows)
    if (r.Button->Id == W::ArmsInfantry) row = r.Button;
  ASSERT_NE(row, nullptr);
  const int before = city->Butai.Count();
  // Two clicks on the same row make the double click, and together they add one unit, not two.
  product->RowClick(row);
  product->RowClick(row);
  EXPECT_EQ(city->Butai.Count(), before + 1);
  RightClick();
  Frame();
  Frame();
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_EQ(slg->UiState, usIdle);

  slg->DevelopButtonClick(nullptr);
  auto* develop = dynamic_cast<TDevelopDlgMode*>(form->CurrentMode);
  ASSERT_NE(develop, nullptr);
  EXPECT_EQ(develop->Camp, slg->PlayerCamp);
  // The develop dialog has no Inst to compare here; it identifies the facility by area number and
  // slot.
  EXPECT_EQ(develop->AreaNumber, city->AreaNumber);
  EXPECT_EQ(develop->Slot, city->Slot);
  Frame();
  RightClick();
  Frame();
  Frame();
  EXPECT_EQ(form->CurrentMode, slg);

  slg->BuildButtonClick(nullptr);
  auto* build = dynamic_cast<TBuildDlgMode*>(form->CurrentMode);
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->Inst, city);
  Frame();
  RightClick();
  Frame();
  Frame();

  // Index 0 is valid because the purchase above left at least one unit in the city. The custom
  // dialog takes its unit from DetailObject, so that has to be set before the button handler runs.
  TButai* unit = city->Butai[0];
  slg->DetailObject = unit;
  slg->CustomButtonClick(nullptr);
  auto* custom = dynamic_cast<TCustomDlgMode*>(form->CurrentMode);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->Butai, unit);
  Frame();
  RightClick();
  Frame();
  Frame();
  EXPECT_EQ(form->CurrentMode, slg);
}

TEST_F(ToolDialogsTest, NoDialogWithoutWhatItWorksOn) {
  ASSERT_TRUE(NewGame());
  TInst* inst = slg->CurrentInst;
  slg->CurrentInst = nullptr;
  // Build, product and develop all need CurrentInst, so with none selected the factory returns
  // null.
  for (int32_t kind : {dkBuild, dkProduct, dkDevelop}) EXPECT_EQ(CreateArmsToolDialog(*slg, kind), nullptr) << kind;
  slg->CurrentInst = inst;
  // An area is not a unit, so the custom dialog is refused. The facility is back by now, so dkInfo
  // is refused for its kind and not for a missing facility.
  slg->DetailObject = slg->CurrentArea;
  EXPECT_EQ(CreateArmsToolDialog(*slg, dkCustom), nullptr);
  EXPECT_EQ(CreateArmsToolDialog(*slg, dkInfo), nullptr);
  EXPECT_EQ(form->CurrentMode, slg);
}

}  // namespace
}  // namespace strategy_test
