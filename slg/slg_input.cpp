// The strategy map's input: dragging and clicking the map, the unit cards and facility icons, the
// wheel, the shortcut keys, the tool buttons and the openers of the settings and save/load screens.
#include <algorithm>
#include <cmath>

#include "dialogs/dialog_protocol.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "screens/front_end.h"
#include "slg/selection.h"
#include "slg/slg_panels.h"
#include "slg/slg_mode.h"

namespace {

constexpr int ClickSound = 102, CardSound = 105, RefuseSound = 110;
constexpr int ChartVisibleRows = 8;

void HideTooltip() {
  if (MainForm && MainForm->TooltipSprite) MainForm->TooltipSprite->SetVisible(false);
}

// The unit cards and orders in this file work on the units in slot 0 of the area, whichever
// facility is selected. Null means no area or no slot 0, and callers stop or skip on it.
TButaiList* SlotZeroList(TArea* area) { return area && area->Slots[0] ? &area->Slots[0]->Butai : nullptr; }

// A missing button counts as disabled, so the wheel and the shortcut keys need no null test of
// their own.
bool Enabled(const TButtonSprite* b) { return b && b->Enabled; }

// Nearest-neighbour copy of the whole of src onto the whole of dest.
void StretchCopy(const TABitmap& src, TABitmap& dest) {
  if (!src.IsValid() || !dest.IsValid()) return;
  for (int y = 0; y < dest.Height(); ++y) {
    // The product is formed in 64 bits so that it cannot overflow before the division. From 600
    // rows to 150, row 10 reads source row 40; as y stays below the target height, the source row
    // stays in range too.
    const uint8_t* s = src.ScanLine(static_cast<int>(static_cast<int64_t>(y) * src.Height() / dest.Height()));
    uint8_t* d = dest.ScanLine(y);
    for (int x = 0; x < dest.Width(); ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * src.Width() / dest.Width());
      std::copy_n(s + sx * 4, 4, d + x * 4);
    }
  }
}

}  // namespace

void TSLGMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  DebugLabel("Label2", IntToStr(X) + " " + IntToStr(Y));
  if (MapDragging) {
    // Adds just the movement since the last event, which is why DragX and DragY are moved on each
    // time. They also serve as the click point that MapClick reads after the button is released.
    MapScrollX += X - DragX;
    MapScrollY += Y - DragY;
    DragX = X;
    DragY = Y;
    ClampMapScroll();
    PlaceMap();
    // The mask was placed for the old map position, so it is hidden instead of being left behind
    // by the drag.
    if (MaskSprite) MaskSprite->SetVisible(false);
    if (Compositor) Compositor->Dirty = 1;
  }
  // The unit chart's rows come with the chart; only the arms chart has rows to drag over here.
  const int rows = ChartKind == 0 ? ArmsCount : 0;
  // More rows than fit and a slider track longer than zero are both needed: they keep the
  // divisions here and in MouseUp from having a zero divisor.
  if (SliderDragging && ChartSlider && rows > ChartVisibleRows && SliderBottom > SliderTop) {
    ChartSlider->SetY(std::clamp(ChartSlider->Y + (Y - DragY), SliderTop, SliderBottom));
    DragY = Y;
    // Maps the slider's place on its track to the first row. With 48 rows there are 40 steps; a
    // slider 50 pixels down a 200 pixel track gives row 10. The rows are not redrawn here; MouseUp
    // does that once the drag ends.
    ChartTop = static_cast<int32_t>(std::lround(static_cast<double>(rows - ChartVisibleRows) * (ChartSlider->Y - SliderTop) /
                                                (SliderBottom - SliderTop)));
    if (Compositor) Compositor->Dirty = 1;
  }
  TMode::MouseMove(Sender, Shift, X, Y);
}

void TSLGMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  if (SliderDragging) {
    const int rows = ChartKind == 0 ? ArmsCount : 0;
    if (ChartSlider && rows > ChartVisibleRows) {
      // The reverse of the sum in MouseMove, which snaps the slider to a whole row: 52 pixels down
      // a 200 pixel track with 40 steps rounds to row 10, and the slider settles at 50.
      ChartSlider->SetY(SliderTop + static_cast<int>(std::lround(static_cast<double>(SliderBottom - SliderTop) * ChartTop /
                                                                 (rows - ChartVisibleRows))));
    }
    DrawChart();
  }
  // Both drags end on the release of whichever button, before the base class handles the event.
  SliderDragging = false;
  MapDragging = false;
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TSLGMode::MouseWheelUp(TObject*, ShiftState, TPoint, bool& Handled) {
  // An open chart takes the wheel first; otherwise it pages the unit cards, provided their button
  // is enabled.
  if (ChartShown) {
    ChartScrollUp(nullptr);
  } else if (Enabled(ButaiListUpButton)) {
    ButaiListUp(ButaiListUpButton);
  }
  Handled = true;
}

void TSLGMode::MouseWheelDown(TObject*, ShiftState, TPoint, bool& Handled) {
  if (ChartShown) {
    ChartScrollDown(nullptr);
  } else if (Enabled(ButaiListDownButton)) {
    ButaiListDown(ButaiListDownButton);
  }
  Handled = true;
}

void TSLGMode::KeyUp(TObject*, uint16_t&, ShiftState) {}

void TSLGMode::ShortcutKey(uint16_t Key) {
  // The cases compare with capital letters because the key code of a letter key is its capital.
  // Actions that have a button here obey that button's enabled state.
  switch (Key) {
    case 'A':
      if (Enabled(SelectAllButton)) SelectAllButtonClick(SelectAllButton);
      break;
    case 'C': OpenConfig(); break;
    case 'F':
    case 'L': OpenLoad(); break;
    case 'R':
      if (Enabled(SupplyButton)) SupplyButtonClick(SupplyButton);
      break;
    case 'S': OpenSave(); break;
    case 'X':
      // X and Z close whichever chart is open, so going from one chart to the other takes two
      // presses.
      if (Enabled(ButaiChartButton)) ChartShown ? CloseChart() : OpenButaiChart(ButaiChartButton);
      break;
    case 'Z':
      if (Enabled(ArmsChartButton)) ChartShown ? CloseChart() : OpenArmsChart(ArmsChartButton);
      break;
    default: break;
  }
}

void TSLGMode::RightClick(TModeSprite* Sprite) {
  // Without a selected facility nothing is cancelled and the base class does not see the click
  // either.
  if (!CurrentInst) return;
  const bool used = CurrentInst->Used();
  if (used) ClearCurrentCardSelection();
  // The sums describe the flagged cards, so they are reset along with the flags and the reach
  // overlay. SelectAreaInst then rebuilds the panel from the cleared state.
  SelectionMinMove = 0;
  SelectionDomainMask = 0;
  if (OverlaySprite) OverlaySprite->SetVisible(false);
  if (used && CurrentArea) SelectAreaInst(CurrentAreaNumber(), CurrentInstSlot());
  TMode::RightClick(Sprite);
}

void TSLGMode::MapMouseDown(TObject*, MouseButton, ShiftState, int X, int Y) {
  MapDragging = true;
  DragX = X;
  DragY = Y;
}

void TSLGMode::MapMouseUp(TObject*, MouseButton, ShiftState, int, int) { MapDragging = false; }

void TSLGMode::MapClick(TModeSprite* Sender) {
  // Subtracting the scroll turns the screen point into a map point: x 300 with a scroll of -220 is
  // map x 520. A point on no area gives -1, which the range test below rejects.
  const int t = AreaAtMapPoint(DragX - MapScrollX, DragY - MapScrollY);
  TArea* target = t >= 0 && t < AreaCount ? World->AreaAt(t) : nullptr;
  if (!target) return;
  TButaiList* list = SlotZeroList(CurrentArea);
  // InBattle serves here as the mark of a selected card: ButaiTagClick toggles it and this method
  // clears it. With a marked unit in the command phase, a map click is a move order; otherwise it
  // selects an area.
  const bool selection = list && std::any_of(list->begin(), list->end(), [](const TButai* b) { return b->InBattle; });
  if (selection && Phase == phCommand) {
    // A refused target leaves the marks in place, so the player can click another area straight
    // away.
    if (!CanMoveTo(CurrentAreaNumber(), t) || !SelectionCanMove) {
      ScreenPlaySE(RefuseSound);
      return;
    }
    target->Recount();
    if (!OrderAccepted(*CurrentArea, *target, SelectionDomainMask, PlayerCamp)) return;
    for (TButai* b : *list) {
      if (!b->InBattle) continue;
      b->OrderMove(t, 0);
      // The mark goes once the order is given; with no unit marked, the next map click selects an
      // area again.
      b->InBattle = false;
    }
    SelectionMinMove = 0;
    SelectionDomainMask = 0;
    ScreenPlaySE(ClickSound);
    SelectAreaInst(CurrentAreaNumber(), 0);
    return;
  }
  if (!Sender || Sender->Id != 0) return;
  // Another area has its own list, so paging starts again at its first card.
  ButaiListTop = 0;
  int x = 0, y = 0;
  if (MaskSprite && AreaMarkPoint(t, x, y)) {
    LoadSpriteImage(MaskSprite, Format("mask%0.2d.jpg", {int64_t(t)}), x + MapSprite->X, y + MapSprite->Y, -1, 255, false, true);
    MaskSprite->Id = t;
  }
  SelectAreaInst(t, 0);
}

void TSLGMode::ButaiTagClick(TModeSprite* Sender) {
  TButaiList* list = SlotZeroList(CurrentArea);
  if (!Sender || Sender->Id < 0x300 || !list) return;
  TButai* u = static_cast<TButai*>(Sender->Data);
  // The pointer kept on the card is looked up in the area's present list before the unit is read,
  // so a card whose unit has left the list does nothing.
  const int position = list->IndexOf(u);
  if (position < 0) return;
  // Only the player's own units can be marked; a click on another camp's card just shows its
  // details.
  if (PlayerCamp && u->Camp == PlayerCamp) {
    u->InBattle = !u->InBattle;
    // The sums are worked out anew over the whole list after each toggle instead of being
    // adjusted, so they cannot drift from the marks.
    const TSelectionSums sums = SumSelection(*list, true);
    SelectionMinMove = sums.MinMove;
    SelectionDomainMask = sums.DomainMask;
    SupplyMoney = sums.Money;
    SupplyIndustry = sums.Industry;
    SelectedButaiCount = sums.Count;
    SelectionCanMove = sums.CanMove;
    if (Phase == phCommand) {
      // A clicked unit in state 1 or 3 does not repaint the overlay. When other units are still
      // marked, the overlay stays as it was; it is hidden once the last mark is gone.
      if (sums.Count > 0 && u->State != 1 && u->State != 3) {
        ShowReachOverlay(CurrentAreaNumber());
      } else if (sums.Count == 0 && OverlaySprite) {
        OverlaySprite->SetVisible(false);
      }
    }
  }
  if (auto* tag = static_cast<TModeSprite*>(Sender->LinkedTag)) DrawButaiCard(*tag, *u, 3, PlayerCamp);
  Sender->Data = u;
  DisplayButaiDetail(position);
  ScreenPlaySE(CardSound);
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::ButaiTagRightClick(TModeSprite* Sender) {
  TButaiList* list = SlotZeroList(CurrentArea);
  if (!Sender || !list) return;
  TButai* u = static_cast<TButai*>(Sender->Data);
  if (list->IndexOf(u) < 0) return;
  // Puts a unit in state 4 back to state 0 with no target, but just for the player's own units in
  // the command phase. Rebuilding the panel afterwards shows the change.
  if (!PlayerCamp || u->Camp != PlayerCamp || Phase != phCommand || u->State != 4) return;
  u->TargetArea = -1;
  u->TargetSlot = -1;
  u->State = 0;
  SelectAreaInst(CurrentAreaNumber(), 0);
}

void TSLGMode::InstClick(TModeSprite* Sender) {
  if (!CurrentArea || !CurrentInst || !CurrentInst->Used()) return;
  DebugLog("InstOnClick");
  ClearCurrentCardSelection();
  SelectionMinMove = 0;
  SelectionDomainMask = 0;
  if (OverlaySprite) OverlaySprite->SetVisible(false);
  ButaiListTop = 0;
  ScreenPlaySE(CardSound);
  if (Sender && (Sender->Id & 0x2000)) {
    // The low 12 bits pack two numbers in base 6: an Id of 0x202D gives 45, so the call is
    // DisplayInstInfo(7, 3). The 0x2000 bit tells such icons from other senders.
    const int n = Sender->Id & 0xFFF;
    DisplayInstInfo(n / 6, n % 6);
  }
  if (TButaiList* list = SlotZeroList(CurrentArea)) {
    for (TButai* b : *list) {
      if (b->InBattle && (TSLGWorld::Relation(b->Camp, CurrentArea->Owner) & 1)) b->InBattle = false;
    }
  }
  RefreshAreaInst(CurrentAreaNumber(), CurrentInstSlot());
}

void TSLGMode::ButaiListUp(TModeSprite*) {
  if (!CurrentArea || !CurrentInst) return;
  const int top = ListPageUp(ButaiListTop);
  // An unchanged top means the list is already at its end, so the panel is not rebuilt.
  if (top == ButaiListTop) return;
  ButaiListTop = top;
  SelectAreaInst(CurrentAreaNumber(), CurrentInstSlot(), true);
}

void TSLGMode::ButaiListDown(TModeSprite*) {
  TButaiList* list = SlotZeroList(CurrentArea);
  if (!list || !CurrentInst) return;
  const int top = ListPageDown(ButaiListTop, list->Count());
  if (top == ButaiListTop) return;
  ButaiListTop = top;
  SelectAreaInst(CurrentAreaNumber(), CurrentInstSlot(), true);
}

namespace {
const char* ToolDialogName(int32_t kind) {
  switch (kind) {
    case dkBuild: return "TBuildDlgMode";
    case dkProduct: return "TProductDlgMode";
    case dkDevelop: return "TDevelopDlgMode";
    default: return "TCustomDlgMode";
  }
}
}  // namespace

// The four tool dialogs read their fields (facility, camp, area and slot, unit) from the mode.
static void OpenToolDialog(TSLGMode& slg, int32_t kind, bool ready) {
  HideTooltip();
  ScreenPlaySE(ClickSound);
  // A call that is not ready, a missing factory and a factory that returns null all end the same
  // way: a log line and an unchanged UiState. The state changes after the dialog is shown, because
  // usChildOpen waits for a result that only a real child gives.
  TMode* dialog = ready && SlgChildren.CreateToolDialog ? SlgChildren.CreateToolDialog(slg, kind) : nullptr;
  if (!dialog) {
    DebugLog(std::string(ToolDialogName(kind)) + " is not available");
    return;
  }
  slg.ShowOver(dialog);
  slg.UiState = usChildOpen;
}

void TSLGMode::BuildButtonClick(TModeSprite*) { OpenToolDialog(*this, dkBuild, CurrentInst != nullptr); }
void TSLGMode::ProductButtonClick(TModeSprite*) { OpenToolDialog(*this, dkProduct, CurrentInst != nullptr); }
void TSLGMode::DevelopButtonClick(TModeSprite*) { OpenToolDialog(*this, dkDevelop, CurrentInst != nullptr && PlayerCamp); }
void TSLGMode::CustomButtonClick(TModeSprite*) {
  // This dialog depends on the object in the detail panel, not on the selected facility, and that
  // object has to be a unit.
  OpenToolDialog(*this, dkCustom, DetailObject && DetailObject->Kind == TSLGObj::KindButai);
}

void TSLGMode::SupplyButtonClick(TModeSprite*) {
  if (!CurrentArea || !CurrentInst) return;
  HideTooltip();
  ScreenPlaySE(ClickSound);
  if (TButaiList* list = SlotZeroList(CurrentArea)) {
    for (TButai* b : *list) {
      // Repairs the marked units whose relation to the area's owner has bit 0 set, and then
      // unmarks them. Marked units without that bit keep their mark.
      if (!b->InBattle || !(TSLGWorld::Relation(b->Camp, CurrentArea->Owner) & 1)) continue;
      b->Repair();
      b->InBattle = false;
    }
  }
  SelectAreaInst(CurrentAreaNumber(), CurrentInstSlot());
  PaintStatusBar();
}

void TSLGMode::SelectAllButtonClick(TModeSprite*) {
  TButaiList* list = SlotZeroList(CurrentArea);
  if (!list) return;
  SelectedButaiCount = 0;
  const bool flagged = ToggleSelectAll(*list, PlayerCamp);
  // Counted after the toggle, because the same press can mark the cards or clear them; a count of
  // 0 hides the overlay below.
  SelectedButaiCount = FlaggedCount(*list);
  if (Phase == phCommand && flagged) {
    const TSelectionSums sums = SumSelection(*list, false);
    SelectionMinMove = sums.MinMove;
    SelectionDomainMask = sums.DomainMask;
    SelectionCanMove = sums.CanMove;
    // The reach is shown when the selection as a whole can move, the same flag MapClick checks
    // before it gives an order.
    if (SelectionCanMove) ShowReachOverlay(CurrentAreaNumber());
  }
  ScreenPlaySE(CardSound);
  if (SelectedButaiCount == 0 && OverlaySprite) OverlaySprite->SetVisible(false);
  SelectAreaInst(CurrentAreaNumber(), 0, true);
}

// The save/load screen over the map; the save direction first shrinks the map into the thumbnail.
static void OpenSaveLoad(TSLGMode& slg, bool save) {
  // The copy is made before the save screen is created, so the thumbnail is ready when it opens.
  // Without a map image or a thumbnail bitmap the copy is skipped and the screen still opens.
  if (save && slg.MapSprite && slg.MapSprite->Image && SaveThumbnail) StretchCopy(*slg.MapSprite->Image, *SaveThumbnail);
  TMode* screen = SlgChildren.CreateSaveLoad ? SlgChildren.CreateSaveLoad(slg, save) : nullptr;
  if (!screen) {
    DebugLog(save ? "The save screen is not available" : "The load screen is not available");
    return;
  }
  slg.UiState = usChildOpen;
}

void TSLGMode::OpenSave() { OpenSaveLoad(*this, true); }
void TSLGMode::OpenLoad() { OpenSaveLoad(*this, false); }

void TSLGMode::ResetButtonHover() {
  for (TModeSprite* s : Sprites) {
    auto* b = dynamic_cast<TButtonSprite*>(s);
    // A disabled button keeps its disabled look.
    if (!b || !b->HoverImage || !b->NormalImage || b->Image == b->NormalImage || b->Image == b->DisabledImage) continue;
    // Reached by buttons showing something other than their normal or disabled picture, such as
    // the hover one. Sprites that are not buttons, and buttons without a hover or normal picture,
    // were skipped above.
    b->SetImage(b->NormalImage);
    b->Hovered = 0;
  }
}
