// The arms chart and the unit chart on the strategy screen: opening, drawing the rows, sorting by a
// header column, scrolling, the row actions and closing. The rows' texts and the sort keys are the
// headless rules of slg/charts.h.
#include <cstdio>
#include <string>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "slg/charts.h"
#include "slg/slg_mode.h"

namespace {

constexpr int SoundClick = 102, SoundScroll = 124;
constexpr int ArmsButtonsX = 775, ButaiButtonsX = 520;

// Pads the area number to at least two digits: area 7 gives "mask07.jpg" and area 112 gives
// "mask112.jpg". The longest int needs 20 bytes with its terminator, so the buffer is large
// enough.
std::string MaskName(int area) {
  char name[24];
  std::snprintf(name, sizeof name, "mask%.2d.jpg", area);
  return name;
}

}  // namespace

// This is more than a getter. For the unit chart it first passes ChartButai through DropEnded, so
// the list itself may shrink. Call it before indexing or resolving ChartButai, and take the count
// again after anything that can end a unit.
int TSLGMode::ChartCount() {
  if (ChartKind == 0) return ChartArms.Count();
  if (World) charts::DropEnded(*World, ChartButai);
  return static_cast<int>(ChartButai.size());
}

int TSLGMode::ChartRowOf(const TModeSprite* Sprite) const {
  for (int i = 0; i < 9; ++i) {
    // The test on Sprite keeps a null sender from matching a row slot that is itself null.
    if (Sprite && ChartRows[i] == Sprite) return i;
  }
  return -1;
}

// Header, frame and the chart's buttons at x; rows 0 to 6 shown (the drawing shows the rest).
static void ShowChartPanel(TSLGMode& m, const char* header, const char* frame, int x) {
  if (m.ChartHeader) m.LoadSpriteImage(m.ChartHeader, header, -1, -1, -1, 255, false, true);
  if (m.ChartFrame) m.LoadSpriteImage(m.ChartFrame, frame, -1, -1, -1, 255, false, false);
  // The casts give the braced list one element type, which a range-for over mixed button classes
  // needs.
  for (TModeSprite* s : {static_cast<TModeSprite*>(m.ChartUpButton), static_cast<TModeSprite*>(m.ChartDownButton),
                         static_cast<TModeSprite*>(m.ChartSlider), static_cast<TModeSprite*>(m.ChartCloseButton)}) {
    if (!s) continue;
    s->SetX(x);
    s->SetVisible(true);
  }
  if (m.ChartLine && m.ChartUpButton) {
    // Reads the button's X, so it has to follow the loop that moves the buttons: 775 for the arms
    // chart puts the line at 785.
    m.ChartLine->SetX(m.ChartUpButton->X + 10);
    m.ChartLine->SetVisible(true);
  }
  for (int i = 0; i < 7; ++i) {
    if (m.ChartRows[i]) m.ChartRows[i]->SetVisible(true);
  }
  m.ChartTop = 0;
  if (m.ChartSlider) m.ChartSlider->SetY(m.SliderTop);
  m.ChartShown = true;
}

void TSLGMode::OpenArmsChart(TModeSprite*) {
  ScreenPlaySE(SoundClick);
  ShowChartPanel(*this, "Chrt_Arms.jpg", "Chrt_Frm.png", ArmsButtonsX);
  // DrawChart and ChartCount branch on ChartKind, so it is set before either of them runs.
  ChartKind = 0;
  ChartArms.Clear();
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    // Entries without a name are skipped, so a position in the chart can differ from the index in
    // ArmInfoTable. DrawChart therefore keeps the type's own Index in the row's Id.
    if (!ArmInfoTable[i].Name.Empty()) ChartArms.Add(&ArmInfoTable[i]);
  }
  // SortChart passes the x of a header click here; on opening there is no click, so -1 goes in
  // instead.
  charts::SortArms(ChartArms.Items, -1);
  DrawChart();
}

void TSLGMode::OpenButaiChart(TModeSprite*) {
  ScreenPlaySE(SoundClick);
  ShowChartPanel(*this, "Chrt_Butai.jpg", "Chrt_Frm2.png", ButaiButtonsX);
  ChartKind = 1;
  ChartButai.clear();
  if (World) {
    for (const TButai* b : World->AllButai) {
      // The list holds ids, not pointers, and the world turns them back into units at each use.
      // The first test matters when there is no player camp: without it, a unit with no camp would
      // match null against null.
      if (b->Camp && b->Camp == PlayerCamp) ChartButai.push_back(b->Id);
    }
  }
  DrawChart();
}

void TSLGMode::DrawChart() {
  if (ChartKind != 0 && ChartKind != 1) return;
  // The count comes before Resolve because it may drop ids from ChartButai; in the other order the
  // units and n could disagree.
  const int n = ChartCount();
  const char* picture = ChartKind == 0 ? "Chrt_Pnl01.png" : "Chrt_Pnl02.png";
  const std::vector<TButai*> units = ChartKind == 1 && World ? charts::Resolve(*World, ChartButai) : std::vector<TButai*>{};
  const std::string playerName = PlayerCamp && PlayerCamp->Info ? std::string(PlayerCamp->Name()) : std::string();
  // The texts are drawn straight into the row's picture, so the picture is loaded afresh each
  // time; otherwise the old text would stay under the new. The font is set on the newly loaded
  // image.
  auto reload = [this, picture](TModeSprite* row) {
    LoadSpriteImage(row, picture, -1, -1, -1, 255, false, true);
    if (row->Image) {
      row->Image->Font.Height = 12;
      row->Image->Font.Color = 0xFFFFFF;
    }
  };
  for (int i = 0; i < charts::VisibleRows; ++i) {
    TModeSprite* row = ChartRows[i];
    const int entry = ChartTop + i;
    // With ChartTop 3, row 2 shows entry 5. A row past the end of the list is left as it was.
    if (!row || entry < 0 || entry >= n) continue;
    reload(row);
    const std::vector<charts::TCell> cells =
        ChartKind == 0 ? charts::ArmsRowCells(*ChartArms.GetItem(entry), playerName) : charts::ButaiRowCells(*units[static_cast<size_t>(entry)]);
    if (row->Image) {
      for (const charts::TCell& c : cells) DrawTextPlain(*row->Image, c.X, 2, row->Image->Font, c.Text);
    }
    // The Id means different things in the two charts: the arms type's own Index, which
    // ChartRowClick hands to the detail sheet, or the position in ChartButai.
    row->Id = ChartKind == 0 ? ChartArms.GetItem(entry)->Index : entry;
  }
  if (ChartRows[8]) reload(ChartRows[8]);
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::SortChart(TObject*, MouseButton Button, ShiftState, int X, int) {
  if (Button != MouseButton::Left) return;
  if (ChartKind == 0) {
    charts::SortArms(ChartArms.Items, X);
  } else if (ChartKind == 1 && World) {
    // Called for its effect on ChartButai; the count itself is not needed.
    ChartCount();
    std::vector<TButai*> units = charts::Resolve(*World, ChartButai);
    charts::SortButai(units, X);
    // The sorted order is written back as ids. ChartTop stays, so the same positions now show
    // other entries.
    ChartButai.clear();
    for (const TButai* b : units) ChartButai.push_back(b->Id);
  }
  DrawChart();
}

// The slider at the first shown row, then the rows.
static void AfterScroll(TSLGMode& m) {
  if ((m.ChartKind == 0 || m.ChartKind == 1) && m.ChartSlider)
    m.ChartSlider->SetY(charts::SliderY(m.ChartTop, m.ChartCount(), m.SliderTop, m.SliderBottom));
  m.DrawChart();
}

void TSLGMode::ChartScrollUp(TModeSprite* Sender) {
  // The mouse wheel handlers pass null, so wheel scrolling is silent.
  if (Sender) ScreenPlaySE(SoundScroll);
  ChartTop = charts::ScrollUp(ChartTop);
  AfterScroll(*this);
}

void TSLGMode::ChartScrollDown(TModeSprite* Sender) {
  if (Sender) ScreenPlaySE(SoundScroll);
  ChartTop = charts::ScrollDown(ChartTop, ChartCount());
  AfterScroll(*this);
}

void TSLGMode::SliderMouseDown(TObject*, MouseButton, ShiftState, int, int Y) {
  // DragY is shared with map dragging. From here MouseMove moves the slider by the change in y,
  // until MouseUp ends the drag.
  DragY = Y;
  SliderDragging = true;
}

void TSLGMode::ChartRowHover(TModeSprite* Sender) {
  if (!ChartFrame || !Sender) return;
  ChartFrame->SetY(Sender->Y);
  ChartFrame->SetVisible(true);
}

void TSLGMode::ChartRowClick(TModeSprite* Sender) {
  const int row = ChartRowOf(Sender);
  if (row < 0 || row >= charts::VisibleRows) return;
  if (ChartKind == 0) {
    // A row below the list's end shows no arms type.
    if (ChartTop + row >= ChartArms.Count()) return;
    if (!SlgChildren.CreateArmsDetail) {
      DebugLog("ChartRowClick: no arms detail sheet");
      return;
    }
    // If the sheet cannot be made, no child will report a result, so the earlier state comes back;
    // otherwise the mode would wait in usChildOpen for nothing.
    const int32_t before = UiState;
    UiState = usChildOpen;
    if (!SlgChildren.CreateArmsDetail(*this, Sender->Id)) UiState = before;
    return;
  }
  if (ChartKind != 1 || !World) return;
  const int n = ChartCount();
  // The Id was stored when the row was drawn and ChartCount may have shortened the list since, so
  // it is checked against the fresh count.
  if (Sender->Id < 0 || Sender->Id >= n) return;
  TButai* u = World->ButaiById(ChartButai[static_cast<size_t>(Sender->Id)]);
  // A unit off the map (or without a facility) has no place to show.
  if (!u || !u->Area || !u->Inst || !u->Inst->Area || !u->Inst->Area->Info) return;
  const AreaInfo& where = *u->Inst->Area->Info;
  // Screen position is map position plus scroll: a MapX of 500 gives a scroll of -220, which shows
  // the place at x 280. Near the map's edge ClampMapScroll may shift the view away from that
  // point.
  MapScrollX = 280 - where.MapX;
  MapScrollY = 204 - where.MapY;
  ClampMapScroll();
  PlaceMap();
  const int t = u->Area->Number;
  int mx = 0, my = 0;
  if (MaskSprite && MapSprite && AreaMarkPoint(t, mx, my)) {
    // The mark is in map coordinates, so MapSprite's position is added, and PlaceMap has to run
    // first. The Id remembers the area so that CloseChart can place the mask again.
    LoadSpriteImageAt(MaskSprite, MaskName(t), mx + MapSprite->X, my + MapSprite->Y, -1, 255, false, true);
    MaskSprite->Id = t;
  }
  SelectAreaInst(t, u->Inst->Slot);
}

void TSLGMode::CloseChart() {
  for (TModeSprite* s : {ChartHeader, static_cast<TModeSprite*>(ChartUpButton), static_cast<TModeSprite*>(ChartDownButton),
                         static_cast<TModeSprite*>(ChartSlider), ChartLine, static_cast<TModeSprite*>(ChartCloseButton), ChartFrame}) {
    if (s) s->SetVisible(false);
  }
  for (TModeSprite* row : ChartRows) {
    if (row) row->SetVisible(false);
  }
  ChartShown = false;
  ChartTop = 0;
  if (ChartSlider) ChartSlider->SetY(SliderTop);
  if (MapSprite) {
    const int h = MapSprite->Image ? MapSprite->Image->Height() : 0;
    // The new scroll depends on the picture's height, or on 0 when no image is loaded. The overlay
    // then takes the map's Y, so the two stay aligned.
    MapScrollY = charts::ClosedScrollY(MapScrollY, h);
    MapSprite->SetY(MapScrollY);
    if (OverlaySprite) OverlaySprite->SetY(MapSprite->Y);
  }
  int mx = 0, my = 0;
  // The map may just have moved, so the mask is loaded again at its new place. An Id outside the
  // area marks makes AreaMarkPoint fail and the mask is left alone.
  if (MaskSprite && MapSprite && AreaMarkPoint(MaskSprite->Id, mx, my))
    LoadSpriteImageAt(MaskSprite, MaskName(MaskSprite->Id), mx + MapSprite->X, my + MapSprite->Y, -1, 255, false, true);
  if (Compositor) Compositor->Dirty = 1;
}
