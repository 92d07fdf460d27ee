// The strategy screen's sprites, the map's place, the bottom bar's resources and the date.
#include <string>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "slg/map_paint.h"
#include "slg/slg_mode.h"
#include "story/story_globals.h"

namespace {

// The right-hand panels begin at this x, so the two must change together.
constexpr int ViewWidth = 544;       // the map's part of the screen
constexpr int ViewHeight = 563;      // down to the bar (its top edge is overlapped)
// One less than the chart header's y of 372.
constexpr int ChartViewHeight = 371;  // down to the chart panel while it is shown

}  // namespace

// A button from a sheet of four cells in a row: normal, hover, pressed, disabled.
static TButtonSprite* AddSheetButton(TMode& mode, const std::string& sheet, int x, int y, int z, bool key, bool visible, bool hover,
                                     int* firstIndex = nullptr) {
  // The four cells get consecutive numbers, which the +1, +2 and +3 below rely on. firstIndex
  // hands the first one out for buttons whose sheet is replaced later.
  const int first = mode.AddImage(sheet, 4, 1);
  if (firstIndex) *firstIndex = first;
  auto* b = new TButtonSprite;
  mode.AddSprite(b, first, x, y, z, 255, key, visible);
  b->HoverImage = mode.Images->GetItem(first + 1);
  b->AltImage = mode.Images->GetItem(first + 2);
  b->DisabledImage = mode.Images->GetItem(first + 3);
  // Separate from the hover picture, which is assigned either way.
  b->HoverEffect = hover ? 1 : 0;
  return b;
}

static TModeSprite* AddPicture(TMode& mode, const std::string& name, int x, int y, int z, bool key, bool visible,
                               int* index = nullptr) {
  const int i = mode.AddImage(name);
  if (index) *index = i;
  return mode.AddSprite(new TModeSprite, i, x, y, z, 255, key, visible);
}

// Creates the sprites in a fixed order. Panels come before the buttons placed relative to them,
// and the tool buttons of one group directly after each other, because later code finds their
// images by adding 4 or 8 to the group's first number. Painting comes last, when the panels and
// digit strips exist.
void TSLGMode::BuildScreen() {
  auto mapDown = [this](TObject* s, MouseButton b, ShiftState sh, int x, int y) { MapMouseDown(s, b, sh, x, y); };
  auto mapUp = [this](TObject* s, MouseButton b, ShiftState sh, int x, int y) { MapMouseUp(s, b, sh, x, y); };
  auto mapClick = [this](TModeSprite* s) { MapClick(s); };

  // 1-6: the map, its overlay, the mini map, the highlight and the two lookup pictures.
  MapSprite = AddPicture(*this, "EuropeMap.bmp", 0, 0, 0, true, true);
  MapSprite->Id = 0;
  OverlaySprite = AddPicture(*this, "EuropeMap_I.bmp", 0, 0, 1, true, false);
  // 96 of 255, a little over a third, so the map stays visible beneath.
  OverlaySprite->Alpha = 96;
  OverlaySprite->Id = 1;
  // The overlay lies above the map and would otherwise swallow the mouse, so both answer in the
  // same way.
  for (TModeSprite* s : {MapSprite, OverlaySprite}) {
    s->OnMouseDown = mapDown;
    s->OnMouseUp = mapUp;
    s->OnClick = mapClick;
  }
  MiniMapSprite = AddPicture(*this, "EuropeMapMini_o.bmp", 0, 0, 1, false, false);
  MaskSprite = AddPicture(*this, "Mask01.jpg", 0, 0, 1, false, false);
  {
    TStgBitmap colours;
    // Loaded without a mask because this picture is for looking up colours, not for showing; only
    // the copy in AreaColourMap is kept.
    colours.LoadFromNameNoMask("EuropeMap_C.png");
    AreaColourMap->Assign(colours);
  }
  AreaTemplate->LoadFromName("EuropeMap_I.bmp");

  // 7-9: the right column's upper panels.
  TopPanel = AddPicture(*this, "Pnl_Top.jpg", 544, 0, 2, false, true);
  AreaPanel = AddPicture(*this, "Pnl_Area.jpg", 544, 49, 2, false, true);
  InstPanel = AddPicture(*this, "Pnl_Inst.jpg", 544, 114, 2, false, true);
  // 10: the five facility icons.
  for (int i = 0; i < 5; ++i) {
    // Hidden until an area is selected.
    TButtonSprite* b = AddSheetButton(*this, "Ic_B空き地.png", InstPanel->X + 19 + 44 * i, InstPanel->Y + 3, 3, true, false, true);
    // A starting value; SelectAreaRows replaces it with one that holds area and slot.
    b->Id = i;
    b->OnClick = [this](TModeSprite* s) { InstClick(s); };
    PanelButtons[i] = b;
  }
  // 11-12: the facility tools.
  InstToolButton1 = AddSheetButton(*this, "Btn_tl000.jpg", InstPanel->X + 19, InstPanel->Y + 46, 4, false, true, true, &InstToolImage);
  // Only the first handler: ToolOn puts the action's own in its place when it switches the button
  // on.
  InstToolButton1->OnClick = [this](TModeSprite* s) { ToolButtonClick(s); };
  // Its images must directly follow those of the first tool, since the panels address them as
  // InstToolImage + 4. Add no image between the two.
  InstToolButton2 = AddSheetButton(*this, "Btn_tl000.jpg", InstPanel->X + 55, InstPanel->Y + 46, 4, false, true, true);
  // 13-16: the unit panel, its fifteen cards and their tags.
  ButaiPanel = AddPicture(*this, "Pnl_Bti_pp.jpg", 544, 180, 2, false, true, &ButaiPanelImage);
  for (int i = 0; i < 15; ++i) {
    // Three cards to a row: card 7 is column 1 of row 2, at x = 544 + 6 + 82 = 632 and y = 180 +
    // 20 + 108 = 308.
    const int x = ButaiPanel->X + 6 + 82 * (i % 3), y = ButaiPanel->Y + 20 + 54 * (i / 3);
    TButtonSprite* card = AddSheetButton(*this, "Pnl_ButaiTag.jpg", x, y, 3, true, false, true);
    card->OnClick = [this](TModeSprite* s) { ButaiTagClick(s); };
    card->OnRightClick = [this](TModeSprite* s) { ButaiTagRightClick(s); };
    // The first five entries are the facility icons, so card i sits at 5 + i.
    PanelButtons[5 + i] = card;
    TButtonSprite* tag = AddSheetButton(*this, "Pnl_Tag0.jpg", x, y, ButaiPanel->Z + 20, true, false, false);
    // The tag covers its card exactly and lies above it, so it must let the mouse through for the
    // card to receive clicks.
    tag->HitTestable = 0;
    card->LinkedTag = tag;
    UnitTags[i] = tag;
  }
  // Taken before a unit is drawn on a tag; SelectAreaRows restores each tag from this copy before
  // drawing.
  if (UnitTags[0] && UnitTags[0]->NormalImage) SlgBitmaps[0]->Assign(*UnitTags[0]->NormalImage);
  // 17-21: the unit tools and the list's scroll buttons.
  SelectAllButton = AddSheetButton(*this, "Btn_tl000.jpg", ButaiPanel->X + 174, ButaiPanel->Y - 18, 3, false, true, true, &ButaiToolImage);
  // Supply and Custom must be created right after SelectAll, in this order: their images are
  // addressed as ButaiToolImage + 4 and + 8.
  SupplyButton = AddSheetButton(*this, "Btn_tl000.jpg", ButaiPanel->X + 210, ButaiPanel->Y - 18, 3, false, true, true);
  CustomButton = AddSheetButton(*this, "Btn_tl000.jpg", ButaiPanel->X + 138, ButaiPanel->Y - 18, 3, false, true, true);
  // The tools act on the selected area: off until there is one.
  for (TButtonSprite* b : {InstToolButton1, InstToolButton2, SelectAllButton, SupplyButton, CustomButton}) b->SetEnabled(false);
  ButaiListUpButton = AddSheetButton(*this, "ScBtn_UP.png", ButaiPanel->X + 192, ButaiPanel->Y + 295, 4, true, true, false);
  // SelectAreaRows enables the pair when the list has more than fifteen entries.
  ButaiListUpButton->SetEnabled(false);
  ButaiListUpButton->OnClick = [this](TModeSprite* s) { ButaiListUp(s); };
  ButaiListDownButton = AddSheetButton(*this, "ScBtn_DW.png", ButaiPanel->X + 219, ButaiPanel->Y + 295, 4, true, true, false);
  ButaiListDownButton->SetEnabled(false);
  ButaiListDownButton->OnClick = [this](TModeSprite* s) { ButaiListDown(s); };
  // 22-27: the detail panel, the bar and its buttons.
  DetailPanel = AddPicture(*this, "Pnl_Detail.jpg", 544, 490, 2, false, true);
  // Far above the panels and the map in depth, so it covers the map's lower edge.
  BarPanel = AddPicture(*this, "Pnl_Bar.jpg", 0, 535, 110, false, true);
  MenuButton = AddSheetButton(*this, "Btn_Menu.jpg", BarPanel->X + 7, BarPanel->Y + 7, 111, false, true, true);
  MenuButton->OnClick = [this](TModeSprite*) { MenuButtonClick(); };
  ArmsChartButton = AddSheetButton(*this, "Btn_Bar01.jpg", BarPanel->X + 90, BarPanel->Y + 8, 111, false, true, true);
  ArmsChartButton->OnClick = [this](TModeSprite* s) { OpenArmsChart(s); };
  ButaiChartButton = AddSheetButton(*this, "Btn_Bar02.jpg", BarPanel->X + 147, BarPanel->Y + 8, 111, false, true, true);
  ButaiChartButton->OnClick = [this](TModeSprite* s) { OpenButaiChart(s); };
  PhaseButton = AddSheetButton(*this, "Btn_Phase_pp.jpg", BarPanel->X + 622, BarPanel->Y + 17, 111, false, true, true, &PhaseButtonImage);
  PhaseButton->OnClick = [this](TModeSprite*) { PhaseButtonClick(); };
  // Only the player's phases enable it.
  PhaseButton->SetEnabled(false);
  // 28-35: the chart panel, hidden until a chart opens.
  ChartHeader = AddPicture(*this, "Chrt_Arms.jpg", 0, 372, 109, false, false);
  ChartHeader->OnMouseUp = [this](TObject* s, MouseButton b, ShiftState sh, int x, int y) { SortChart(s, b, sh, x, y); };
  // Rows are 18 pixels apart, the last at y = 372 + 27 + 144 = 543.
  for (int i = 0; i < 9; ++i) {
    TModeSprite* row = AddPicture(*this, "Chrt_Pnl01.png", ChartHeader->X + 4, ChartHeader->Y + 27 + 18 * i, 110, true, false);
    // Black is the transparent colour of these rows.
    row->KeyColour = 0;
    row->Id = i;
    if (row->Image) {
      row->Image->Font.Height = 12;
      row->Image->Font.Color = 0xFFFFFF;
    }
    // The ninth row gets no handlers, so it reacts to neither hover nor click.
    if (i < 8) {
      row->OnMouseEnter = [this](TModeSprite* s) { ChartRowHover(s); };
      row->OnClick = [this](TModeSprite* s) { ChartRowClick(s); };
    }
    ChartRows[i] = row;
  }
  ChartFrame = AddPicture(*this, "Chrt_Frm.png", ChartHeader->X + 4, ChartHeader->Y + 27, 111, false, false);
  ChartUpButton = AddSheetButton(*this, "ScBtn_UP.png", ChartHeader->X + 775, ChartHeader->Y + 26, 111, true, false, true);
  ChartUpButton->OnClick = [this](TModeSprite* s) { ChartScrollUp(s); };
  ChartDownButton = AddSheetButton(*this, "ScBtn_DW.png", ChartHeader->X + 775, ChartHeader->Y + 167, 111, true, false, true);
  ChartDownButton->OnClick = [this](TModeSprite* s) { ChartScrollDown(s); };
  // Zero if the picture is missing, which puts the slider at the up button's own top.
  const int upHeight = ChartUpButton->Image ? ChartUpButton->Image->Height() : 0;
  ChartSlider = AddSheetButton(*this, "ScBtn_Slider.png", ChartHeader->X + 775, ChartUpButton->Y + upHeight, 111, true, false, false);
  ChartSlider->OnMouseDown = [this](TObject* s, MouseButton b, ShiftState sh, int x, int y) { SliderMouseDown(s, b, sh, x, y); };
  ChartLine = AddPicture(*this, "ScBtn_Line.png", ChartUpButton->X + 10, ChartHeader->Y + 40, 110, false, false);
  ChartCloseButton = AddSheetButton(*this, "Btn_Close.png", ChartHeader->X + 775, ChartHeader->Y, 110, true, false, true);
  ChartCloseButton->OnClick = [this](TModeSprite*) { CloseChart(); };
  SliderTop = ChartUpButton->Y + upHeight;
  // SliderTop and SliderBottom bound the slider's top edge, so its height is taken off here: at
  // SliderBottom its lower edge just meets the down button. With a slider 20 high and the button
  // at y 539, that is 519.
  SliderBottom = ChartDownButton->Y - (ChartSlider->Image ? ChartSlider->Image->Height() : 0);
  // Must be loaded before PaintStatusBar below, which draws the resources with it.
  DigitStrip14 = AddImage("Mj14.png");
  DigitStrip12 = AddImage("Mj12.png");
  PaintStatusBar();
  if (Compositor) Compositor->Dirty = 1;
}

// Applies the scroll position as it stands, without limiting it, so call ClampMapScroll first
// after changing it.
void TSLGMode::PlaceMap() {
  if (!MapSprite) return;
  MapSprite->SetX(MapScrollX);
  MapSprite->SetY(MapScrollY);
  if (OverlaySprite) {
    // The overlay takes the map's position, which keeps the highlight over its area.
    OverlaySprite->SetX(MapSprite->X);
    OverlaySprite->SetY(MapSprite->Y);
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::ClampMapScroll() {
  // With no picture the map counts as exactly the size of the view, so the scroll ends at zero.
  const int w = MapSprite && MapSprite->Image ? MapSprite->Image->Width() : ViewWidth;
  const int h = MapSprite && MapSprite->Image ? MapSprite->Image->Height() : ViewHeight;
  // Scroll values are zero or negative: a map 1000 wide may go from 0 down to 544 - 1000 = -456. A
  // map 400 wide would give 144 here, which the last step brings back to 0.
  MapScrollX = IntMax(IntMin(MapScrollX, 0), ViewWidth - w);
  // An open chart shortens the view, so the map may scroll further up: at a height of 800 the
  // limit is -429 instead of -237. Clamp again when the chart opens or closes.
  MapScrollY = IntMax(IntMin(MapScrollY, 0), (ChartShown ? ChartViewHeight : ViewHeight) - h);
  // A map smaller than the view stays at the corner.
  MapScrollX = IntMin(MapScrollX, 0);
  MapScrollY = IntMin(MapScrollY, 0);
}

void TSLGMode::ShowPhasePictures(int32_t phase) {
  // Other phases leave the last pictures in place.
  if (phase != phPrepare && phase != phCommand) return;
  const bool prepare = phase == phPrepare;
  if (PhaseButton) Images->ReplaceSheet(PhaseButtonImage, prepare ? "Btn_Phase_pp.jpg" : "Btn_Phase_cm.jpg", 4, 1);
  // The fresh background also loses the unit counts line, until DisplayArea draws it again.
  if (ButaiPanel) LoadSpriteImage(ButaiPanel, prepare ? "Pnl_Bti_pp.jpg" : "Pnl_Bti_cm.jpg", -1, -1, -1, 255, false, true);
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::EnablePhaseButtons(bool on) {
  for (TButtonSprite* b : {PhaseButton, MenuButton, ArmsChartButton, ButaiChartButton}) {
    if (b) b->SetEnabled(on);
  }
}

// Reloads the bar so the new digits do not fall on the old ones, then repaints the date as well.
void TSLGMode::PaintStatusBar() {
  if (!BarPanel) return;
  LoadSpriteImage(BarPanel, "Pnl_Bar.jpg", -1, -1, -1, 255, false, true);
  int money = 0, development = 0, industry = 0;
  PlayerResources(money, development, industry);
  if (const TABitmap* strip = Images->GetItem(DigitStrip14); strip && BarPanel->Image) {
    // Padded to eight places, so the last digits line up: 1234 gets four leading spaces. Without
    // the strip or the picture the numbers are skipped, but the date is still painted.
    DrawNumberText(*BarPanel->Image, 266, 39, *strip, Format("%8d", {int64_t(money)}));
    DrawNumberText(*BarPanel->Image, 392, 39, *strip, Format("%8d", {int64_t(development)}));
    DrawNumberText(*BarPanel->Image, 518, 39, *strip, Format("%8d", {int64_t(industry)}));
  }
  PaintDate();
}

void TSLGMode::PaintDate() {
  if (!TopPanel) return;
  // Clears the old date first.
  LoadSpriteImage(TopPanel, "Pnl_Top.jpg", -1, -1, -1, 255, false, true);
  if (!TopPanel->Image) return;
  const DateText date = TurnDateText(ScriptVars[svTurn]);
  // A reference, so size and slant stay set on the picture's own font.
  TFont& font = TopPanel->Image->Font;
  font.Height = 16;
  font.Italic = true;
  DrawTextStyledAt(1, 0xFFFFFF, *TopPanel->Image, 102, 5, font, date.Year);
  DrawTextStyledAt(1, 0xFFFFFF, *TopPanel->Image, 94, 28, font, date.Half);
  if (Compositor) Compositor->Dirty = 1;
}

// Only sets the state; leaving is up to the code that acts on UiState.
void TSLGMode::EndMovieClick() { UiState = usLeave; }
