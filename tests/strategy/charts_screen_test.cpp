// The two charts on the strategy screen of a small world: opening, the rows drawn, scrolling with
// the slider, sorting by a header release, the row clicks (the arms sheet, the map centred on a
// unit's area), units that ended or left the map while listed, and closing.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "dialogs/license_dlg_mode.h"
#include "dialogs/product_dlg_mode.h"
#include "frame/abitmap.h"
#include "frame/main_form.h"
#include "platform/picture.h"
#include "frame/button_sprite.h"
#include "frame/sprite.h"
#include "slg/charts.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

using ::testing::ElementsAre;

class ChartsScreenTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    SlgChildren.CreateArmsDetail = [this](TSLGMode&, int armsIndex) -> TMode* {
      sheets.push_back(armsIndex);
      return nullptr;
    };
  }
  // Rows of the visible chart rows that show data: their Ids.
  std::vector<int> RowIds(int rows = 8) const {
    std::vector<int> ids;
    for (int i = 0; i < rows; ++i) ids.push_back(slg->ChartRows[i]->Id);
    return ids;
  }
  // The player's units (ドイツ), to 12 of them in 陸A.
  void MoreUnits(int total) {
    TInst* inst = slg->World->AreaAt(TMiniWorld::LandA)->Slots[0];
    while (static_cast<int>(slg->ChartButai.size()) < total && inst) {
      slg->World->NewButai(inst, TMiniWorld::ArmsInfantry);
      slg->OpenButaiChart(nullptr);
    }
  }
  std::vector<int> sheets;
};

TEST_F(ChartsScreenTest, TheArmsChartOpensScrollsSortsAndOpensTheSheetOfARowWithData) {
  ASSERT_TRUE(NewGame(1));
  sounds.clear();
  slg->OpenArmsChart(slg->ArmsChartButton);
  EXPECT_THAT(sounds, ElementsAre("SE102"));
  EXPECT_TRUE(slg->ChartShown);
  EXPECT_TRUE(slg->ChartHeader->Visible);
  EXPECT_EQ(slg->ChartKind, 0);
  EXPECT_EQ(slg->ChartArms.Count(), ArmsCount);  // every row of the mini world has a name
  EXPECT_EQ(slg->ChartUpButton->X, 775);
  EXPECT_EQ(slg->ChartLine->X, 785);
  EXPECT_THAT(RowIds(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(slg->ChartRows[i]->Visible) << i;
  // One row down: the slider moves by round half to even of 1 / (N - 8) of its track.
  sounds.clear();
  slg->ChartScrollDown(slg->ChartDownButton);
  EXPECT_THAT(sounds, ElementsAre("SE124"));
  EXPECT_EQ(slg->ChartTop, 1);
  EXPECT_EQ(slg->ChartSlider->Y, charts::SliderY(1, ArmsCount, slg->SliderTop, slg->SliderBottom));
  EXPECT_EQ(slg->ChartRows[0]->Id, 1);
  slg->ChartScrollUp(nullptr);  // the wheel without a sender: silent
  slg->ChartScrollUp(nullptr);
  EXPECT_EQ(slg->ChartTop, 0);
  EXPECT_EQ(slg->ChartSlider->Y, slg->SliderTop);
  // A release at X 600 sorts by attack against land, highest first (戦車師団改 130, 戦車師団 120).
  slg->SortChart(slg->ChartHeader, MouseButton::Left, 0, 600, 380);
  EXPECT_EQ(slg->ChartRows[0]->Id, 7);
  EXPECT_EQ(slg->ChartRows[1]->Id, 1);
  slg->SortChart(slg->ChartHeader, MouseButton::Left, 0, 44, 380);  // a boundary: back to the index order
  EXPECT_THAT(RowIds(3), ElementsAre(0, 1, 2));
  slg->ChartRowClick(slg->ChartRows[2]);
  EXPECT_THAT(sheets, ElementsAre(2));
  // A row's text is drawn into its own picture.
  const TABitmap* row = slg->ChartRows[0]->Image;
  ASSERT_TRUE(row);
  bool ink = false;
  for (int x = 100; x < 200 && !ink; ++x)
    for (int y = 2; y < 16 && !ink; ++y) ink = row->ScanLine(y)[x * 4 + 1] > 200;
  EXPECT_TRUE(ink);
}

TEST_F(ChartsScreenTest, ArmsRowsWithoutDataAndAShortListDoNothing) {
  ASSERT_TRUE(NewGame(1));
  for (int k = 3; k < ArmsCount; ++k) ArmInfoTable[k].Name.Clear();
  slg->OpenArmsChart(nullptr);
  EXPECT_EQ(slg->ChartArms.Count(), 3);
  slg->ChartScrollDown(nullptr);
  EXPECT_EQ(slg->ChartTop, 0);
  EXPECT_EQ(slg->ChartSlider->Y, slg->SliderTop);
  slg->ChartRowClick(slg->ChartRows[5]);
  slg->ChartRowClick(slg->ChartRows[8]);
  EXPECT_TRUE(sheets.empty());
  EXPECT_NE(slg->UiState, usChildOpen);
}

TEST_F(ChartsScreenTest, TheUnitChartListsThePlayersUnitsAndCentresTheMapOnAClickedRow) {
  ASSERT_TRUE(NewGame(1));
  slg->OpenButaiChart(slg->ButaiChartButton);
  EXPECT_EQ(slg->ChartKind, 1);
  EXPECT_EQ(slg->ChartUpButton->X, 520);
  ASSERT_EQ(slg->ChartButai.size(), 2u);  // 第1歩兵 and 第1戦車 of ドイツ
  for (int32_t id : slg->ChartButai) EXPECT_EQ(slg->World->ButaiById(id)->Camp, slg->PlayerCamp);
  slg->MapScrollX = slg->MapScrollY = 0;
  slg->ChartRowClick(slg->ChartRows[1]);
  const AreaInfo& landA = AreaInfoTable[TMiniWorld::LandA];
  int32_t wantX = 0, wantY = 0;
  charts::CentreScroll(landA.MapX, landA.MapY, slg->MapSprite->Image->Width(), slg->MapSprite->Image->Height(), true, wantX, wantY);
  EXPECT_EQ(slg->MapScrollX, wantX);
  EXPECT_EQ(slg->MapScrollY, wantY);
  EXPECT_EQ(slg->MapSprite->X, wantX);
  EXPECT_EQ(slg->MaskSprite->Id, TMiniWorld::LandA);
  EXPECT_EQ(slg->MaskSprite->X, AreaMarkX[TMiniWorld::LandA] + slg->MapSprite->X);
  EXPECT_TRUE(slg->MaskSprite->Visible);
  EXPECT_TRUE(slg->ChartShown);  // the chart stays open
  // Sorting by strength, ascending.
  slg->World->ButaiById(slg->ChartButai[0])->Strength = 50;
  slg->World->ButaiById(slg->ChartButai[1])->Strength = 7;
  const int32_t weaker = slg->ChartButai[1];
  slg->SortChart(slg->ChartHeader, MouseButton::Left, 0, 500, 380);
  EXPECT_EQ(slg->ChartButai[0], weaker);
  // Closing shows the area's highlight again.
  slg->CloseChart();
  EXPECT_FALSE(slg->ChartShown);
  EXPECT_FALSE(slg->ChartHeader->Visible);
  EXPECT_EQ(slg->ChartTop, 0);
  EXPECT_TRUE(slg->MaskSprite->Visible);
  EXPECT_EQ(slg->MaskSprite->Id, TMiniWorld::LandA);
  // Closing with the map at its lowest: the map's bottom edge goes to 600.
  slg->OpenButaiChart(nullptr);
  const int h = slg->MapSprite->Image->Height();
  slg->MapScrollY = 371 - h;
  slg->CloseChart();
  EXPECT_EQ(slg->MapScrollY, 600 - h);
  EXPECT_EQ(slg->MapSprite->Y, 600 - h);
  EXPECT_EQ(slg->OverlaySprite->Y, 600 - h);
  for (TModeSprite* row : slg->ChartRows) EXPECT_FALSE(row->Visible);
}

TEST_F(ChartsScreenTest, UnitsThatEndOrLeaveTheMapWhileListedAreNeverTouched) {
  ASSERT_TRUE(NewGame(1));
  MoreUnits(12);
  ASSERT_EQ(slg->ChartButai.size(), 12u);
  for (int i = 0; i < 4; ++i) slg->ChartScrollDown(nullptr);
  EXPECT_EQ(slg->ChartTop, 4);
  // The move phase ends three listed units; the Info phase redraws (ASan sees any stale pointer).
  for (int i = 0; i < 3; ++i) slg->World->DeleteButai(slg->World->ButaiById(slg->ChartButai[static_cast<size_t>(5 + i)]));
  slg->DrawChart();
  EXPECT_EQ(slg->ChartButai.size(), 9u);
  slg->SortChart(slg->ChartHeader, MouseButton::Left, 0, 200, 380);
  slg->ChartRowClick(slg->ChartRows[7]);  // Id 4 + 7 = 11 is beyond the 9 left
  slg->ChartScrollDown(nullptr);
  EXPECT_EQ(slg->ChartTop, 4);  // 4 + 8 is not below 9
  // A unit that left the map shows no area, sorts first by area, and its row does nothing.
  TButai* off = slg->World->ButaiById(slg->ChartButai[0]);
  off->SetArea(nullptr);
  slg->SortChart(slg->ChartHeader, MouseButton::Left, 0, 400, 380);
  EXPECT_EQ(slg->ChartButai[0], off->Id);
  slg->ChartTop = 0;
  slg->DrawChart();
  slg->MapScrollX = slg->MapScrollY = -5;
  slg->MaskSprite->Id = 0;
  slg->ChartRowClick(slg->ChartRows[0]);
  EXPECT_EQ(slg->MapScrollX, -5);
  EXPECT_EQ(slg->MaskSprite->Id, 0);
  // Every listed unit ends: an empty chart draws, scrolls and ignores clicks.
  for (int32_t id : std::vector<int32_t>(slg->ChartButai)) slg->World->DeleteButai(slg->World->ButaiById(id));
  slg->DrawChart();
  slg->ChartScrollDown(nullptr);
  slg->ChartRowClick(slg->ChartRows[0]);
  EXPECT_TRUE(slg->ChartButai.empty());
  EXPECT_EQ(slg->ChartSlider->Y, slg->SliderTop);
}

// A row of the arms chart opens the real arms detail sheet of its arms row over the map; the sheet's
// result 0 has no arm in the map's dispatch, so the map keeps waiting as a child left it (-1).
TEST_F(StrategyTest, AnArmsChartRowOpensTheArmsDetailSheet) {
  ASSERT_TRUE(NewGame(1));
  for (int i = 0; i < 20 && form->CurrentMode != slg; ++i) {
    slg->Result = dkInfo + subInfoReport;  // the report box of the turn start, read
    Frame();
  }
  slg->OpenArmsChart(nullptr);
  slg->ChartScrollDown(nullptr);
  slg->ChartRowClick(slg->ChartRows[2]);
  auto* sheet = dynamic_cast<TArmsDetailDlgMode*>(form->CurrentMode);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->ArmsIndex, 3);
  EXPECT_EQ(slg->UiState, usChildOpen);
  Frame();
  sheet->OKClick(sheet->OKButton);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(form->CurrentMode, slg);
  EXPECT_EQ(slg->UiState, usChildOpen);
  EXPECT_TRUE(slg->ChartShown);
}

// The weapons offer on the demo pictures over the map, as the player sees it after the notice's OK
// and a click on the second offer (with VORTAN_DIALOG_SHOTS naming a folder, the frame goes there
// as license_offer.png).
TEST_F(ChartsScreenTest, TheWeaponsOfferOnTheDemoPictures) {
  ASSERT_TRUE(NewGame(1));
  OfferList.Clear();
  for (const char* name : {"戦車師団", "戦闘機隊", "駆逐艦隊", "重巡"}) OfferList.Add(name);
  auto* dlg = new TLicenseDlgMode(slg);
  dlg->World = slg->World.get();
  dlg->Player = slg->PlayerCamp;
  slg->ShowOver(dlg);
  slg->UiState = usChildOpen;
  Frame();
  ASSERT_EQ(form->CurrentMode, dlg);
  ASSERT_TRUE(dlg->Notice->Image && dlg->Notice->Image->Width() > 0);
  dlg->ShowList();
  ASSERT_TRUE(dlg->List->Image);
  EXPECT_EQ(dlg->List->Image->Height(), 9 * TLicenseDlgMode::RowPitch);
  // The list and the scroll bar lie inside the panel.
  EXPECT_LE(dlg->List->X + dlg->List->Image->Width(), dlg->UpButton->X);
  EXPECT_LE(dlg->BuyButton->Y + dlg->BuyButton->Image->Height(), dlg->Panel->Y + dlg->Panel->Image->Height());
  dlg->ListClick(dlg->List->Y + TLicenseDlgMode::RowPitch + 4);
  EXPECT_EQ(dlg->Selected, TMiniWorld::ArmsFighter);
  Frame();
  if (const char* folder = std::getenv("VORTAN_DIALOG_SHOTS")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(backend->frame.data(), backend->frameW, backend->frameH, backend->frameW * 4, png));
    FILE* f = std::fopen((std::string(folder) + "/license_offer.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  dlg->CloseClick();
  Frame();
  OfferList.Clear();
}

}  // namespace
}  // namespace strategy_test
