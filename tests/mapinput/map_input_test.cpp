// The strategy map's input and side panels through the headless main window on the small world:
// area clicks through a tiny colour map, the cards and their flags, paging, the shortcut keys, the
// first input before any area is selected, the panels' pixels, and a whole order in the Command phase.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/colour_effects.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "slg/selection.h"
#include "slg/slg_panels.h"
#include "tests/strategy/strategy_fixture.h"

namespace strategy_test {
namespace {

using W = TMiniWorld;

// A 64x64 colour map of 8x8 blocks: block i (row-major) holds colour value values[i].
std::unique_ptr<TABitmap> ColourMap(const std::vector<uint32_t>& values) {
  auto m = std::make_unique<TABitmap>(64, 64);
  for (int y = 0; y < 64; ++y) {
    uint8_t* row = m->ScanLine(y);
    for (int x = 0; x < 64; ++x) {
      const size_t i = static_cast<size_t>((y / 8) * 8 + x / 8);
      const uint32_t c = i < values.size() ? values[i] : 0;
      row[x * 4 + 0] = static_cast<uint8_t>(c >> 16);
      row[x * 4 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 4 + 2] = static_cast<uint8_t>(c);
      row[x * 4 + 3] = 0;
    }
  }
  return m;
}
// The screen point of block i.
int BlockX(int i) { return (i % 8) * 8 + 4; }
int BlockY(int i) { return (i / 8) * 8 + 4; }

class MapInputTest : public StrategyTest {
 protected:
  // The game up to the phase, with the boxes answered by Caps Lock.
  void RunToPhase(int phase) {
    backend->keyToggled[platform::VK_CAPITAL] = true;
    for (int frame = 0; frame < 400; ++frame) {
      RunPosted();
      if (form->CurrentMode == slg && slg->UiState == usIdle && slg->Phase == phase) break;
      if (form->CurrentMode == slg && slg->UiState == usIdle && (slg->Phase == phPrepare || slg->Phase == phCommand)) PressE();
      Frame();
    }
    backend->keyToggled[platform::VK_CAPITAL] = false;
    ASSERT_EQ(slg->Phase, phase);
  }
  // The map at the view's corner over a colour map of the given blocks.
  void UseColourMap(const std::vector<uint32_t>& values) {
    slg->AreaColourMap = ColourMap(values);
    slg->MapScrollX = slg->MapScrollY = 0;
    slg->PlaceMap();
  }
  void ClickAt(int x, int y, ShiftState shift = 0) {
    form->RouteMouseMove(shift, x, y);
    form->RouteMouseDown(MouseButton::Left, shift, x, y);
    form->RouteMouseUp(MouseButton::Left, shift, x, y);
  }
  void Key(uint16_t key) { form->RouteKeyDown(key, 0); }
  TButtonSprite* Card(int k) const { return slg->PanelButtons[5 + k]; }
  void ClickCard(int k, ShiftState shift = 0) { ClickAt(Card(k)->X + 40, Card(k)->Y + 26, shift); }
  TButaiList& List(int area) const { return slg->World->AreaAt(area)->Slots[0]->Butai; }
  // n more units of the player in area, arms row arms.
  void AddUnits(int area, int n, int arms = W::ArmsInfantry) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(slg->World->NewButai(slg->World->AreaAt(area)->Slots[0], arms));
  }
  int VisibleCards() const {
    int n = 0;
    for (int k = 0; k < 15; ++k) n += Card(k)->Visible ? 1 : 0;
    return n;
  }
};

TEST_F(MapInputTest, ANewGameSelectsTheCapitalWithItsIconsCardsAndTools) {
  ASSERT_TRUE(NewGame());
  ASSERT_EQ(slg->CurrentAreaNumber(), W::LandA);
  EXPECT_EQ(slg->CurrentInst, slg->World->AreaAt(W::LandA)->Slots[0]);
  // Slots 0-3 used, slot 4 "-1".
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(slg->PanelButtons[i]->Visible) << i;
    EXPECT_EQ(slg->PanelButtons[i]->Id, 0x2000 + W::LandA * 6 + i);
  }
  EXPECT_FALSE(slg->PanelButtons[4]->Visible);
  EXPECT_EQ(VisibleCards(), List(W::LandA).Count());
  EXPECT_EQ(Card(0)->Id, 0x300);
  EXPECT_EQ(Card(0)->Data, List(W::LandA)[0]);
  EXPECT_TRUE(slg->SelectAllButton->Enabled);
  EXPECT_EQ(slg->SelectAllButton->Id, W::LandA);
  EXPECT_FALSE(slg->CustomButton->Enabled);
  EXPECT_FALSE(slg->ButaiListUpButton->Enabled);
  EXPECT_EQ(slg->DetailObject, slg->World->AreaAt(W::LandA));
}

TEST_F(MapInputTest, AreaClicksThroughTheColourMap) {
  ASSERT_TRUE(NewGame());
  // Blocks: 0 border, 15 (Q 0), 16 and 31 (area 0), area 3, 16*88 (area 87: past the world's five),
  // 16*89 (Q 89).
  UseColourMap({0, 15, 16, 31, 16 * 4 + 9, 16 * 88, 16 * 89});
  const struct {
    const char* what;
    int x, y;
    int area;  // -1: the current area stays
  } cases[] = {
      {"border", BlockX(0), BlockY(0), -1},      {"Q 0", BlockX(1), BlockY(1), -1},
      {"area 0 at 16", BlockX(2), BlockY(2), 0}, {"area 0 at 31", BlockX(3), BlockY(3), 0},
      {"area 3", BlockX(4), BlockY(4), 3},       {"area 87 is past AreaCount", BlockX(5), BlockY(5), -1},
      {"Q 89", BlockX(6), BlockY(6), -1},        {"outside the colour map", 300, 300, -1},
  };
  for (const auto& c : cases) {
    slg->SelectAreaInst(W::LandA, 0);
    slg->MaskSprite->SetVisible(false);  // the last area's highlight would take the click
    ClickAt(c.x, c.y);
    EXPECT_EQ(slg->CurrentAreaNumber(), c.area < 0 ? W::LandA : c.area) << c.what;
  }
  // The overlay without a selection does nothing; the map sprite selects.
  slg->SelectAreaInst(W::LandA, 0);
  slg->DragX = BlockX(4);
  slg->DragY = BlockY(4);
  slg->MapClick(slg->OverlaySprite);
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
  slg->MapClick(slg->MapSprite);
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandB);
  EXPECT_EQ(slg->ButaiListTop, 0);
}

TEST_F(MapInputTest, DraggingTheMapScrollsItWithinItsLimitsAndHidesTheHighlight) {
  ASSERT_TRUE(NewGame());
  slg->MapScrollX = -300;
  slg->MapScrollY = -200;
  slg->PlaceMap();
  form->RouteMouseMove(0, 200, 200);
  form->RouteMouseDown(MouseButton::Left, 0, 200, 200);
  ASSERT_TRUE(slg->MapDragging);
  slg->MaskSprite->SetVisible(true);
  form->RouteMouseMove(0, 180, 230);
  EXPECT_EQ(slg->MapScrollX, -320);
  EXPECT_EQ(slg->MapScrollY, -170);
  EXPECT_EQ(slg->MapSprite->X, -320);
  EXPECT_EQ(slg->OverlaySprite->Y, -170);
  EXPECT_FALSE(slg->MaskSprite->Visible);
  form->RouteMouseMove(0, 900, 900);  // far past the corner: held at 0
  EXPECT_EQ(slg->MapScrollX, 0);
  EXPECT_EQ(slg->MapScrollY, 0);
  form->RouteMouseUp(MouseButton::Left, 0, 900, 900);
  EXPECT_FALSE(slg->MapDragging);
  form->RouteMouseMove(0, 100, 100);
  EXPECT_EQ(slg->MapScrollX, 0);
}

TEST_F(MapInputTest, CardFlagsByClickShiftClickSelectAllOrdersAndProduction) {
  ASSERT_TRUE(NewGame());
  RunToPhase(phPrepare);
  AddUnits(W::LandA, 2);
  slg->SelectAreaInst(W::LandA, 0);
  TButaiList& list = List(W::LandA);
  ASSERT_EQ(list.Count(), 4);
  TButai* first = static_cast<TButai*>(Card(0)->Data);
  ClickCard(0);
  EXPECT_TRUE(first->InBattle);
  EXPECT_EQ(SelectedButaiCount, 1);
  EXPECT_EQ(slg->DetailObject, first);
  EXPECT_THAT(sounds, ::testing::Contains("SE105"));
  ClickCard(0, platform::ssShift);
  EXPECT_FALSE(first->InBattle) << "a shift-click toggles like a click";
  EXPECT_EQ(SelectedButaiCount, 0);

  // Select-all: every player unit; once more: none.
  Key('A');
  EXPECT_EQ(FlaggedCount(list), 4);
  EXPECT_EQ(SelectedButaiCount, 4);
  Key('A');
  EXPECT_EQ(FlaggedCount(list), 0);

  // A unit in production gets no card, is flagged by select-all and keeps the selection from moving.
  TButai* producing = list[3];
  producing->State = 3;
  slg->SelectAreaInst(W::LandA, 0);
  EXPECT_EQ(VisibleCards(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_NE(Card(k)->Data, producing);
  Key('A');
  EXPECT_TRUE(producing->InBattle);
  ClickCard(0);  // a card click recomputes the sums over every flagged unit
  EXPECT_FALSE(slg->SelectionCanMove);
}

TEST_F(MapInputTest, ThreeHundredUnitsCardTwoSixtySelectsUnitTwoSixty) {
  ASSERT_TRUE(NewGame());
  AddUnits(W::LandA, 298);
  TButaiList& list = List(W::LandA);
  ASSERT_EQ(list.Count(), 300);
  slg->ButaiListTop = 255;
  slg->SelectAreaInst(W::LandA, 0, true);
  EXPECT_EQ(Card(5)->Id, 0x300 + 260);
  TButai* expected = list[260];
  ASSERT_EQ(Card(5)->Data, expected);
  slg->ButaiTagClick(Card(5));
  EXPECT_TRUE(expected->InBattle);
  EXPECT_EQ(slg->DetailObject, expected);
  EXPECT_EQ(FlaggedCount(list), 1);
  // Paging down from 285 stays: 300 units end on the page from 285.
  slg->ButaiListTop = 285;
  slg->ButaiListDown(slg->ButaiListDownButton);
  EXPECT_EQ(slg->ButaiListTop, 285);
}

TEST_F(MapInputTest, PagingAndScrollButtons) {
  ASSERT_TRUE(NewGame());
  AddUnits(W::LandA, 13);
  slg->SelectAreaInst(W::LandA, 0);
  ASSERT_EQ(List(W::LandA).Count(), 15);
  EXPECT_FALSE(slg->ButaiListUpButton->Enabled);
  EXPECT_FALSE(slg->ButaiListDownButton->Enabled);
  AddUnits(W::LandA, 1);
  List(W::LandA)[15]->State = 3;
  slg->SelectAreaInst(W::LandA, 0);
  EXPECT_TRUE(slg->ButaiListUpButton->Enabled) << "16 units, the 16th in production";
  EXPECT_TRUE(slg->ButaiListDownButton->Enabled);
  for (TButai* u : List(W::LandA)) u->State = 0;

  AddUnits(W::LandA, 15);
  slg->SelectAreaInst(W::LandA, 0);
  ASSERT_EQ(List(W::LandA).Count(), 31);
  bool handled = false;
  form->RouteWheelDown(0, TPoint{600, 300}, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(slg->ButaiListTop, 15);
  EXPECT_EQ(Card(0)->Id, 0x300 + 15);
  slg->ButaiListDown(nullptr);
  EXPECT_EQ(slg->ButaiListTop, 30);
  EXPECT_EQ(VisibleCards(), 1);
  slg->ButaiListDown(nullptr);
  EXPECT_EQ(slg->ButaiListTop, 30);
  form->RouteWheelUp(0, TPoint{600, 300}, handled);
  EXPECT_EQ(slg->ButaiListTop, 15);
  slg->ButaiListUp(nullptr);
  slg->ButaiListUp(nullptr);
  EXPECT_EQ(slg->ButaiListTop, 0);
}

TEST_F(MapInputTest, ASlotOfTypeMinusOneAndTheFactionPhaseChangeNothing) {
  ASSERT_TRUE(NewGame());
  TButai* unit = List(W::LandA)[0];
  unit->InBattle = true;
  TInst* britishCity = slg->World->AreaAt(W::LandB)->Slots[0];
  const auto savedName = britishCity->Info.Name;
  britishCity->Info.Name = "-1";
  slg->SelectAreaInst(W::LandB, 0);
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
  EXPECT_TRUE(unit->InBattle);
  EXPECT_EQ(Card(0)->Data, List(W::LandA)[0]);
  slg->ButaiTagClick(Card(0));  // the card still names the list it shows
  EXPECT_FALSE(unit->InBattle);
  britishCity->Info.Name = savedName;

  slg->Phase = phFaction;
  unit->InBattle = true;
  slg->SelectAreaInst(W::LandB, 0);
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
  EXPECT_TRUE(unit->InBattle);
  EXPECT_TRUE(Card(0)->Visible);
  slg->SelectAreaInst(W::SeaA, 7);  // no such slot
  slg->Phase = phPrepare;
  slg->SelectAreaInst(W::SeaA, 7);
  slg->SelectAreaInst(99, 0);
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
}

TEST_F(MapInputTest, ShortcutsInTheirPhaseAndOutsideIt) {
  ASSERT_TRUE(NewGame());
  std::vector<std::string> opened;
  SlgChildren.CreateSaveLoad = [&](TSLGMode&, bool save) -> TMode* {
    opened.push_back(save ? "save" : "load");
    return nullptr;
  };
  TButai* hurt = List(W::LandA)[0];
  hurt->Strength = hurt->MaxStrength / 2;
  // Phase 1 (the report): select-all works, supply is off.
  Key('A');
  EXPECT_EQ(FlaggedCount(List(W::LandA)), List(W::LandA).Count());
  Key('A');
  EXPECT_FALSE(slg->SupplyButton->Enabled);
  hurt->InBattle = true;
  Key('R');
  EXPECT_LT(hurt->Strength, hurt->MaxStrength);

  RunToPhase(phPrepare);
  EXPECT_TRUE(slg->SupplyButton->Enabled);
  // Select the hurt unit by its card, then R repairs it.
  for (int k = 0; k < 15; ++k) {
    if (Card(k)->Data == hurt) slg->ButaiTagClick(Card(k));
  }
  ASSERT_TRUE(hurt->InBattle);
  EXPECT_GT(slg->SupplyMoney, 0);
  const int money = CampInfoTable[W::CampGermany].Money;
  Key('R');
  EXPECT_EQ(hurt->Strength, hurt->MaxStrength);
  EXPECT_FALSE(hurt->InBattle);
  EXPECT_LT(CampInfoTable[W::CampGermany].Money, money);

  // The save key fills the thumbnail from the map; S, F and L open their screens in any phase.
  ASSERT_TRUE(SaveThumbnail);
  SaveThumbnail->Fill(0x123456);
  Key('S');
  Key('F');
  Key('L');
  EXPECT_THAT(opened, ::testing::ElementsAre("save", "load", "load"));
  TColor c = 0;
  GetPixelColor(*SaveThumbnail, 65, 50, c);
  EXPECT_NE(c, 0x123456u);

  // A disabled select-all button: A does nothing.
  slg->SelectAllButton->SetEnabled(false);
  Key('A');
  EXPECT_EQ(FlaggedCount(List(W::LandA)), 0);
}

TEST_F(MapInputTest, AKeyPressGivesHoveredButtonsTheirNormalLookButKeepsDisabledOnes) {
  ASSERT_TRUE(NewGame());
  TButtonSprite* hovered = slg->SelectAllButton;
  ASSERT_TRUE(hovered->Enabled);
  hovered->SetImage(hovered->HoverImage);
  hovered->Hovered = 1;
  TButtonSprite* disabled = slg->CustomButton;
  ASSERT_FALSE(disabled->Enabled);
  ASSERT_EQ(disabled->Image, disabled->DisabledImage);
  Key('Q');
  EXPECT_EQ(hovered->Image, hovered->NormalImage);
  EXPECT_EQ(hovered->Hovered, 0);
  EXPECT_EQ(disabled->Image, disabled->DisabledImage);
}

TEST_F(MapInputTest, TheFirstInputBeforeAnyAreaIsSelectedDoesNothing) {
  mini.Row("CampData.csv", "#CAMPINFO", 3) = "ドイツ,3000,2000,500,30,120,1,1,1,FF8000,-1";
  ASSERT_TRUE(NewGame());
  ASSERT_EQ(slg->CurrentArea, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(slg->PanelButtons[i]->Visible);
  for (TButtonSprite* b : {slg->InstToolButton1, slg->InstToolButton2, slg->SelectAllButton, slg->SupplyButton, slg->CustomButton})
    EXPECT_FALSE(b->Enabled);
  for (uint16_t k : {'A', 'R', 'X', 'Z'}) Key(k);
  slg->InstClick(slg->PanelButtons[0]);
  slg->ButaiTagClick(Card(0));
  slg->ButaiTagRightClick(Card(0));
  slg->RightClick(nullptr);
  slg->SupplyButtonClick(nullptr);
  slg->SelectAllButtonClick(nullptr);
  slg->ButaiListDown(nullptr);
  slg->ButaiListUp(nullptr);
  slg->DisplayButaiDetail(0);
  slg->DisplayButaiDetail(-1);
  slg->CustomButtonClick(nullptr);
  bool handled = false;
  form->RouteWheelDown(0, TPoint{600, 300}, handled);
  UseColourMap({16 * 3});
  slg->DragX = slg->DragY = 4;
  slg->MapClick(slg->OverlaySprite);
  EXPECT_EQ(slg->CurrentArea, nullptr);
  // The first click on the map selects.
  slg->MapClick(slg->MapSprite);
  EXPECT_EQ(slg->CurrentAreaNumber(), 2);
}

TEST_F(MapInputTest, AFacilityIconShowsItsFacilityAndTheHeaderKeepsIt) {
  ASSERT_TRUE(NewGame());
  RunToPhase(phPrepare);
  List(W::LandA)[0]->InBattle = true;
  DebugCapture capture;
  ClickAt(slg->PanelButtons[3]->X + 20, slg->PanelButtons[3]->Y + 20);  // the airfield
  EXPECT_EQ(slg->CurrentInst, slg->World->AreaAt(W::LandA)->Slots[3]);
  EXPECT_EQ(slg->DetailObject, slg->CurrentInst);
  EXPECT_EQ(FlaggedCount(List(W::LandA)), 0);
  EXPECT_THAT(capture.Lines(), ::testing::Contains("DisplayInstDetail 2 3"));
  // The vacant site: clicking it shows it (its type is not "-1").
  ClickAt(slg->PanelButtons[2]->X + 20, slg->PanelButtons[2]->Y + 20);
  EXPECT_EQ(slg->CurrentInst, slg->World->AreaAt(W::LandA)->Slots[2]);
  // A right click re-selects the current facility's slot and clears the selection.
  List(W::LandA)[0]->InBattle = true;
  form->RouteMouseDown(MouseButton::Right, 0, 300, 300);
  form->RouteMouseUp(MouseButton::Right, 0, 300, 300);
  EXPECT_EQ(FlaggedCount(List(W::LandA)), 0);
}

TEST_F(MapInputTest, TheHeaderShowsTheColdWaveOnlyInColdAreasWhileItRuns) {
  ASSERT_TRUE(NewGame());
  auto coldPixels = [&] {
    int n = 0;
    const TABitmap& p = *slg->AreaPanel->Image;
    for (int y = 0; y < 20 && y < p.Height(); ++y)
      for (int x = 200; x < p.Width(); ++x) {
        uint8_t r = 0, g = 0, b = 0;
        GetPixelBGR(p, x, y, r, g, b);
        n += (r == 64 && g == 64 && b == 255) ? 1 : 0;
      }
    return n;
  };
  slg->SelectAreaInst(W::LandB, 0);  // 陸B is cold
  EXPECT_EQ(coldPixels(), 0);
  ScriptStateBlock.ColdWave = 2;
  slg->SelectAreaInst(W::LandB, 0);
  EXPECT_GT(coldPixels(), 10);
  slg->SelectAreaInst(W::LandA, 0);
  EXPECT_EQ(coldPixels(), 0);
  ScriptStateBlock.ColdWave = 0;
}

TEST_F(MapInputTest, CardsToneOtherCampsFrameSelectedOwnUnitsAndPickTheCampStrip) {
  ASSERT_TRUE(NewGame());
  TButai* own = List(W::LandA)[0];
  TModeSprite sprite;
  TABitmap picture(80, 52);
  sprite.Image = &picture;
  auto pixel = [&](int x, int y) {
    TColor c = 0;
    GetPixelColor(picture, x, y, c);
    return c;
  };
  picture.Fill(0x202020);
  DrawButaiCard(sprite, *own, 2, slg->PlayerCamp);
  const TColor plain = pixel(23, 11);
  EXPECT_EQ(sprite.Data, own);
  picture.Fill(0x202020);
  DrawButaiCard(sprite, *own, 2, slg->World->CampAt(W::CampBritain));
  TABitmap one(1, 1);
  one.Fill(plain);
  ToneBitmap(one, 128, 128, 128);
  TColor toned = 0;
  GetPixelColor(one, 0, 0, toned);
  EXPECT_EQ(pixel(23, 11), toned) << "another camp's icon is toned";
  // A selected own unit: a white frame around the icon at (3,1)-(42,40), only with the own flag.
  own->InBattle = true;
  picture.Fill(0x202020);
  DrawButaiCard(sprite, *own, 2, slg->PlayerCamp);
  uint8_t r0 = 0, g0 = 0, b0 = 0;
  GetPixelBGR(picture, 3, 1, r0, g0, b0);
  EXPECT_FALSE(r0 > 250 && g0 > 250 && b0 > 250) << "no frame without the own flag";
  DrawButaiCard(sprite, *own, 3, slg->PlayerCamp);
  for (auto [x, y] : {std::pair{3, 1}, {42, 1}, {3, 40}, {42, 40}, {20, 1}}) {
    uint8_t r = 0, g = 0, b = 0;
    GetPixelBGR(picture, x, y, r, g, b);
    EXPECT_TRUE(r > 250 && g > 250 && b > 250) << x << "," << y;
  }
  // The camp strip is the camp's row.
  auto strip = [&] {
    std::vector<TColor> v;
    for (int x = 44; x < 80; ++x) v.push_back(pixel(x, 7));
    return v;
  };
  DrawButaiCard(sprite, *own, 2, slg->PlayerCamp);
  const auto germanStrip = strip();
  own->SetCamp(slg->World->CampAt(W::CampBritain));
  DrawButaiCard(sprite, *own, 2, slg->PlayerCamp);
  EXPECT_NE(strip(), germanStrip);
  own->Camp->Number = 40;  // past the 30 rows: no strip, no read outside the sheet
  picture.Fill(0x202020);
  DrawButaiCard(sprite, *own, 2, slg->PlayerCamp);
  EXPECT_EQ(pixel(60, 7), 0x202020u);
  own->Camp->Number = W::CampBritain;
  own->SetCamp(nullptr);
  DrawButaiCard(sprite, *own, 3, slg->PlayerCamp);
  sprite.Image = nullptr;
}

// A whole order: a new game, a click on the capital, two cards selected, the Command phase, a click
// on the neighbour; the cards then carry the order, and a right click on one cancels it.
TEST_F(MapInputTest, ANewGameAreaClickSelectionAndOrderInTheCommandPhase) {
  ASSERT_TRUE(NewGame());
  RunToPhase(phCommand);
  UseColourMap({16 * (W::LandA + 1), 16 * (W::LandB + 1)});
  ClickAt(BlockX(1), BlockY(1));
  ASSERT_EQ(slg->CurrentAreaNumber(), W::LandB);
  ClickAt(BlockX(0), BlockY(0));
  ASSERT_EQ(slg->CurrentAreaNumber(), W::LandA);
  ASSERT_GE(VisibleCards(), 2);
  TButai* a = static_cast<TButai*>(Card(0)->Data);
  TButai* b = static_cast<TButai*>(Card(1)->Data);
  ClickCard(0);
  ClickCard(1);
  ASSERT_TRUE(a->InBattle && b->InBattle);
  EXPECT_EQ(SelectedButaiCount, 2);
  EXPECT_EQ(SelectionDomainMask, 1);
  EXPECT_EQ(SelectionMinMove, std::min(a->Arms->Move, b->Arms->Move));
  sounds.clear();
  const bool reachable = slg->CanMoveTo(W::LandA, W::LandB);
  ClickAt(BlockX(1), BlockY(1));
  if (!reachable) {
    // The move test refuses: the refusal sound, the selection kept.
    EXPECT_THAT(sounds, ::testing::ElementsAre("SE110"));
    EXPECT_TRUE(a->InBattle && b->InBattle);
    EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
    return;
  }
  EXPECT_THAT(sounds, ::testing::ElementsAre("SE102"));
  for (TButai* u : {a, b}) {
    EXPECT_EQ(u->State, 4);
    EXPECT_EQ(u->TargetArea, W::LandB);
    EXPECT_FALSE(u->InBattle);
  }
  EXPECT_EQ(slg->CurrentAreaNumber(), W::LandA);
  // Ordered units list last among the player's; their cards show it.
  int ordered = 0;
  for (int k = 0; k < VisibleCards(); ++k) ordered += static_cast<TButai*>(Card(k)->Data)->State == 4 ? 1 : 0;
  EXPECT_EQ(ordered, 2);
  for (int k = 0; k < VisibleCards(); ++k) {
    if (Card(k)->Data != a) continue;
    form->RouteMouseMove(0, Card(k)->X + 40, Card(k)->Y + 26);
    form->RouteMouseDown(MouseButton::Right, 0, Card(k)->X + 40, Card(k)->Y + 26);
    form->RouteMouseUp(MouseButton::Right, 0, Card(k)->X + 40, Card(k)->Y + 26);
  }
  EXPECT_EQ(a->State, 0);
  EXPECT_EQ(a->TargetArea, -1);
  EXPECT_EQ(b->State, 4);
}

}  // namespace
}  // namespace strategy_test
