/*
 * Lets the player fill the six places of a battle line-up from a grid of eighteen unit cards and
 * confirm it with OK. The choices and their rules live in Selection; the mode passes clicks,
 * scrolling and dragging to it and then redraws from its answers. Update makes Selection and the
 * screen in State 1, waits in State 2 and releases the mode in State 99. Most handlers end in
 * DrawGrid, which also renews the line-up icons and the OK button, so a handler that changes the
 * choice has to reach it. The result is put in PrevMode before the mode closes.
 */
#include "dialogs/select_butai_dlg_mode.h"

#include <algorithm>
#include <cstdio>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/colour_effects.h"
#include "frame/compositor.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "platform/events.h"
#include "screens/front_end.h"
#include "slg/master_data.h"
#include "slg/slg_panels.h"

namespace {
constexpr int PanelX = 0, PanelY = 80;
constexpr int Z = DialogPanelZ;
constexpr TColor Black = 0x000000, White = 0xFFFFFF;
constexpr int PlaceSound = 105;
// Black outside handle and body is the tabs' key (their pictures are JPEG, which keeps pure black).
constexpr TColor TabKey = 0x000000;

// Cells run left to right, then down, in three columns: n = 7 is column 1 of row 2, at x 251 + 80
// = 331 and y 80 + 46 + 104 = 230.
TPoint CellAt(int n) { return {PanelX + 251 + 80 * (n % 3), PanelY + 46 + 52 * (n / 3)}; }
TPoint SlotAt(int k) { return {PanelX + 11 + 44 * (k % 3), PanelY + 198 + 56 * (k / 3)}; }
// The second row goes up instead of down: places 0 to 2 lie at y 172 and places 3 to 5 at y 116.
// The player's rows lie at 278 and 334, so the two first rows face each other.
TPoint EnemyAt(int k) { return {PanelX + 12 + 44 * (k % 3), PanelY + 92 - 56 * (k / 3)}; }
std::string IconName(const TButai& b) { return "ic_a" + (b.Arms ? b.Arms->Picture.Str() : std::string()) + ".png"; }

// The sheet's four cells get consecutive image indexes: normal, hover, alternative, disabled. The
// index of the first is handed back through first, for callers that later replace or paint over
// the cells; the others pass a scratch variable.
TButtonSprite* SheetButton(TMode& mode, const std::string& sheet, int x, int y, int z, bool key, int* first) {
  *first = mode.AddImage(sheet, 4, 1);
  auto* b = new TButtonSprite;
  mode.AddSprite(b, *first, x, y, z, 255, key, true);
  b->HoverImage = mode.Images->GetItem(*first + 1);
  b->AltImage = mode.Images->GetItem(*first + 2);
  b->DisabledImage = mode.Images->GetItem(*first + 3);
  b->HoverEffect = 1;
  return b;
}

void SetFont(TABitmap& bitmap, int height, TColor colour) {
  bitmap.Font.Name = PanelFontName;
  bitmap.Font.Height = height;
  bitmap.Font.Color = colour;
}
}  // namespace

TSelectButaiDlgMode::TSelectButaiDlgMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "InfoDlg";
  if (Compositor) Compositor->Animating = 0;
}

TSelectButaiDlgMode::~TSelectButaiDlgMode() {
  if (Compositor) Compositor->Dirty = 1;
  // The mode beneath must not be left pointing at a deleted overlay.
  if (PrevMode) PrevMode->Overlay = nullptr;
}

void TSelectButaiDlgMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 1:
      if (!CombatInfo) {
        // Nothing to choose for: give the owner its result rather than wait for ever.
        if (PrevMode) PrevMode->Result = ResultBase + SubCode;
        State = 99;
        break;
      }
      // Made before BuildScreen, which takes the layout, side and domain from it.
      Selection = std::make_unique<TButaiSelection>(*CombatInfo, PlayerCamp);
      BuildScreen();
      DrawGrid(true);
      State = 2;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

// The tabs share one position and overlap, so their depth alone decides which is in front. TabZ
// gives the depth of tab t while tab top is the chosen one.
void TSelectButaiDlgMode::SetTabOrder(int top) {
  for (int t = 0; t < 3; ++t) {
    if (Tabs[t]) Tabs[t]->SetZ(Z + TButaiSelection::TabZ(top, t));
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TSelectButaiDlgMode::BuildScreen() {
  TButaiSelection& s = *Selection;
  const TArea* area = s.Area();
  Dimmer = AddDialogDimmer(*this);
  Panel = AddDialogPanel(*this, "Dlg_Combat.jpg", PanelX, PanelY, false);
  TABitmap* panel = Panel->Image;
  // The picker layout uses the upper left of the panel for the area's facilities; the other layout
  // has the enemy's two rows there.
  const bool picker = s.PickerLayout();
  if (panel) {
    if (picker) {
      DrawImageFile(*panel, 7, 37, "Pnl_cp_TGI.jpg");
      DrawImageFile(*panel, 11, 180, "Pnl_cb_Pl_Van.png");
      DrawImageFile(*panel, 11, 236, "Pnl_cb_Pl_Rear.png");
    } else {
      DrawImageFile(*panel, 11, 80, "Pnl_cb_En_Rear.png");
      DrawImageFile(*panel, 11, 134, "Pnl_cb_En_Van.png");
      DrawImageFile(*panel, 11, 186, "Pnl_cb_Pl_Van.png");
      DrawImageFile(*panel, 11, 242, "Pnl_cb_Pl_Rear.png");
      const TInst* f = CombatInfo->DefInst;
      if (s.Side == 1 && s.OwnerAllied() && f) {
        DrawImageFile(*panel, 53, 296, "Pnl_cb_DefInst.png");
        SetFont(*panel, 10, White);
        const std::string line = std::string(f->TypeName()) + "  " + std::to_string(f->HP()) + "/" + std::to_string(f->MaxHP());
        // Centres the line on x 76: a text 40 pixels wide starts at 56. The font is set first
        // because TextWidth measures with it.
        DrawTextPlain(*panel, 76 - TextWidth(panel->Font, line) / 2, 354, panel->Font, line);
      }
    }
    SetFont(*panel, 20, Black);
    DrawTextPlain(*panel, 8, 4, panel->Font, std::string(area ? area->Name() : std::string_view()) + "戦の戦闘準備！");
  }
  // Tabs: tab t shows domain 2 - t.
  for (int t = 0; t < 3; ++t) {
    int first = 0;
    TButtonSprite* tab = SheetButton(*this, "Pnl_cp_tag" + std::to_string(t) + ".jpg", PanelX + 178, PanelY + 36, Z + 2 + t, true, &first);
    tab->HoverEffect = 0;
    tab->KeyColour = TabKey;
    tab->OnClick = [this, t](TModeSprite*) { TabClick(t); };
    if (s.TabDarkened(t)) {
      // All four cells are darkened, since the button may show any of them. This changes the
      // bitmaps themselves and is done only here, at the build, so the effect does not add up.
      for (int c = 0; c < 4; ++c) {
        if (TABitmap* cell = Images->GetItem(first + c)) BrightenBitmap(*cell, -128);
      }
    }
    tab->SetEnabled(s.TabEnabled(t));
    if (s.Side == 1 && t == 1 && !s.TabEnabled(t)) tab->Hint = "港ではないので、　　海軍は出撃できません";
    Tabs[t] = tab;
  }
  // Tabs count against the domains, so domain 0 brings tab 2 to the front. This replaces the
  // depths given when the tabs were made.
  SetTabOrder(2 - s.Domain);
  // The facility picker, or the defended facility.
  if (picker) {
    for (int k = 0; k < 5; ++k) {
      const TInst* f = area->UsedSlot(k);
      // An unused slot leaves its button null and its place empty; the others do not move up. Slot
      // 3 is at x 10 + 138 = 148 whether or not slot 2 is used.
      if (!f) continue;
      InstButtons[k] = SheetButton(*this, "Ic_B" + std::string(f->TypeName()) + ".png", PanelX + 10 + 46 * k, PanelY + 49, Z + 10, true, &instImage_[k]);
      InstButtons[k]->OnClick = [this, k](TModeSprite*) { InstClick(k); };
      // Vacant land is the one type listed without hit points.
      if (panel && f->TypeName() != "空き地") {
        char hp[32];
        std::snprintf(hp, sizeof hp, "%3d/%3d", f->HP(), f->MaxHP());
        SetFont(*panel, 10, White);
        DrawTextPlain(*panel, 10 + 46 * k, 111, panel->Font, hp);
      }
    }
    // The new buttons still lack their enabled state, broken mark and target frame.
    DrawInstButtons();
  } else if (CombatInfo->DefInst) {
    int first = 0;
    DefInstButton = SheetButton(*this, "Ic_B" + std::string(CombatInfo->DefInst->TypeName()) + ".png", PanelX + 55, PanelY + 310, Z + 10, true, &first);
    DefInstButton->SetVisible(s.Side == 1);
  }
  // The grid: tags to click under frames that carry the cards.
  for (int n = 0; n < 18; ++n) {
    const TPoint p = CellAt(n);
    int first = 0;
    GridTags[n] = SheetButton(*this, "Pnl_ButaiTag.jpg", p.X, p.Y, Z + 200, true, &first);
    GridTags[n]->OnClick = [this](TModeSprite* tag) { TagClick(tag); };
    GridTags[n]->SetVisible(false);
    frameImage_[n] = AddImage("Pnl_Tag0.jpg", 4, 1);
    // The frame lies above the tag, at 250 against 200, but takes no hits, so a click on the card
    // reaches the tag beneath.
    GridFrames[n] = AddSprite(new TModeSprite, frameImage_[n], p.X, p.Y, Z + 250, 255, true, false);
    GridFrames[n]->HitTestable = 0;
  }
  for (int k = 0; k < 6; ++k) {
    const TPoint p = SlotAt(k);
    Slots[k] = SheetButton(*this, "Ic_ANull.png", p.X, p.Y, Z + 10, true, &slotImage_[k]);
    Slots[k]->OnClick = [this, k](TModeSprite*) { SlotClick(k); };
    Slots[k]->OnRightClick = [this, k](TModeSprite*) { SlotRightClick(k); };
  }
  // The other side's line-up, when it is known already.
  TButai* const* enemy = s.Side == 1 ? CombatInfo->AttackerLineup : (picker ? nullptr : CombatInfo->DefenderLineup);
  // A null line-up ends the loop at once and leaves the enemy's places without icons.
  for (int k = 0; enemy && k < 6; ++k) {
    if (!enemy[k]) continue;
    const int first = AddImage(IconName(*enemy[k]), 4, 1);
    const TPoint p = EnemyAt(k);
    EnemyIcons[k] = AddSprite(new TModeSprite, first, p.X, p.Y, Z + 10, 255, true, true);
  }
  const TPoint s0 = SlotAt(0);
  // Marks the current place. It starts 2 pixels outside the icon, white is its transparent colour,
  // and it takes no hits, so the slot under it can still be clicked.
  Frame = AddSprite(new TModeSprite, AddImage("DlPnl_BuFrm.png"), s0.X - 2, s0.Y - 2, Z + 12, 255, true, true);
  Frame->KeyColour = White;
  Frame->HitTestable = 0;
  int first = 0;
  OKButton = SheetButton(*this, "Btn_CmbOK.jpg", PanelX + 200, PanelY + 371, Z + 1, false, &first);
  OKButton->OnClick = [this](TModeSprite*) {
    if (OKEnabled) OKClick();
  };
  UpButton = SheetButton(*this, "ScBtn_UP.png", PanelX + 501, PanelY + 48, Z + 321, true, &first);
  UpButton->OnClick = [this](TModeSprite*) { ScrollUp(); };
  DownButton = SheetButton(*this, "ScBtn_DW.png", PanelX + 501, PanelY + 328, Z + 321, true, &first);
  DownButton->OnClick = [this](TModeSprite*) { ScrollDown(); };
  const int upH = UpButton->Image ? UpButton->Image->Height() : 0;
  Thumb = SheetButton(*this, "ScBtn_Slider.png", UpButton->X, UpButton->Y + upH, Z + 321, true, &first);
  // DragY holds the last pointer position, from which MouseMove works out each step. When the
  // selection allows no dragging the press is ignored.
  Thumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int, int y) {
    if (!Selection->CanDrag()) return;
    DragY = y;
    Dragging = true;
  };
  SliderLine = AddSprite(new TModeSprite, AddImage("ScBtn_Line_CP.png"), UpButton->X + 10, UpButton->Y + upH, Z + 320, 255, true, true);
  SliderLine->HitTestable = 0;
  SliderTop = UpButton->Y + upH;
  // The limits are for the thumb's upper edge, so its height comes off the lower one: the down
  // button is at y 408, and a thumb 20 pixels high could go down to 388.
  SliderBottom = DownButton->Y - (Thumb->Image ? Thumb->Image->Height() : 0);
  PlacePointerOnButton(OKButton, 20);
}

void TSelectButaiDlgMode::DrawInstButtons() {
  const TArea* area = Selection->Area();
  for (int k = 0; k < 5; ++k) {
    TButtonSprite* b = InstButtons[k];
    if (!b || !area) continue;
    const TInst* f = area->UsedSlot(k);
    if (!f) continue;
    // Loading the sheet afresh removes the white frame from a facility that was the target before.
    Images->ReplaceSheet(instImage_[k], "Ic_B" + std::string(f->TypeName()) + ".png", 4, 1);
    const TButaiSelection::TInstLook look = Selection->InstLook(k);
    // The reload wipes the broken mark: draw it again.
    if (look == TButaiSelection::ilBroken) {
      for (int c = 0; c < 4; ++c) {
        if (TABitmap* cell = Images->GetItem(instImage_[k] + c)) DrawImageFile(*cell, 0, 0, "Ic_Break.png");
      }
    }
    // The frame is drawn last, over a broken mark, and on all four cells so that it stays visible
    // when the button is hovered or disabled.
    if (k == Selection->TargetInstIndex) {
      for (int c = 0; c < 4; ++c) {
        if (TABitmap* cell = Images->GetItem(instImage_[k] + c)) DrawFrameRect(*cell, 0, 0, 39, 39, White);
      }
    }
    b->SetEnabled(look == TButaiSelection::ilEnabled);
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TSelectButaiDlgMode::PlaceFrame() {
  if (!Frame) return;
  const TPoint p = SlotAt(Selection->CurrentSlot);
  Frame->X = p.X - 2;
  Frame->Y = p.Y - 2;
  if (Compositor) Compositor->Dirty = 1;
}

// With redraw false a card is painted again only where the frame's Data is not the cell's unit;
// true repaints every occupied cell. Visibility, line-up icons and the OK button are renewed
// either way.
void TSelectButaiDlgMode::DrawGrid(bool redraw) {
  TButaiSelection& s = *Selection;
  const auto cells = s.Grid();
  for (int n = 0; n < 18; ++n) {
    TButtonSprite* tag = GridTags[n];
    TModeSprite* frame = GridFrames[n];
    if (!tag || !frame) continue;
    tag->SetVisible(false);
    frame->SetVisible(false);
    TButai* u = cells[n];
    if (!u) continue;
    if (redraw || frame->Data != u) {
      // A fresh tag picture goes in first, or the new card would be painted over the old one. The
      // frame is then given the replaced cell.
      Images->ReplaceCell(frameImage_[n], "Pnl_Tag0.jpg", 4, 1, 0);
      frame->SetImage(Images->GetItem(frameImage_[n]));
      DrawButaiCard(*frame, *u, 2, PlayerCamp);
      if (u->Arms) {
        char line[64];
        std::snprintf(line, sizeof line, " 防%3d 避%3d", u->Arms->Defence, u->Arms->Evasion);
        char atk[64];
        std::snprintf(atk, sizeof atk, "%3d/%3d/%3d/%3d/%3d", u->Arms->Attack[0], u->Arms->Attack[1], u->Arms->Attack[2],
                      u->Arms->Attack[3], u->Arms->Attack[4]);
        // The clamp keeps an odd type inside the name table: 20 would read entry 15.
        tag->Hint = std::string(ArmTypeNames[std::clamp<int>(u->Arms->ArmType, 0, 15)]) + line + atk;
      }
    }
    // The tag carries its unit to TagClick, which therefore needs no scroll position.
    tag->Data = u;
    tag->SetVisible(true);
    frame->SetVisible(true);
  }
  TButai* const* lineup = s.Lineup();
  for (int k = 0; k < 6; ++k) {
    if (!Slots[k]) continue;
    const TButai* u = lineup[k];
    // On side 1 a unit of another domain is drawn as an empty place. Only the local pointer is
    // cleared; the unit stays in the line-up and its icon shows again under its own tab.
    if (u && s.Side == 1 && u->Arms && u->Arms->Domain != s.Domain) u = nullptr;
    Images->ReplaceSheet(slotImage_[k], u ? IconName(*u) : "Ic_ANull.png", 4, 1);
  }
  OKEnabled = s.UpdateOK();
  if (OKButton) OKButton->SetEnabled(OKEnabled);
  if (Compositor) Compositor->Dirty = 1;
}

// The frame moves and the sound plays only when the selection accepts the unit; the grid is
// renewed in both cases.
void TSelectButaiDlgMode::TagClick(TModeSprite* tag) {
  if (!Selection || !tag) return;
  if (Selection->TagClick(static_cast<TButai*>(tag->Data))) {
    PlaceFrame();
    ScreenPlaySE(PlaceSound);
  }
  DrawGrid(false);
}

// The frame follows every click, while the grid is renewed only if the line-up changed.
void TSelectButaiDlgMode::SlotClick(int k) {
  if (!Selection) return;
  const bool changed = Selection->SlotClick(k);
  PlaceFrame();
  if (changed) DrawGrid(false);
}

void TSelectButaiDlgMode::SlotRightClick(int k) {
  if (!Selection) return;
  Selection->SlotRightClick(k);
  DrawGrid(false);
  PlaceFrame();
}

void TSelectButaiDlgMode::TabClick(int t) {
  if (!Selection) return;
  Selection->TabClick(t);
  SetTabOrder(t);
  DrawGrid(true);
}

// The facility buttons are reloaded only when the selection reports a change, but DrawGrid runs
// regardless and so tests OK again.
void TSelectButaiDlgMode::InstClick(int k) {
  if (!Selection) return;
  if (Selection->InstClick(k)) DrawInstButtons();
  DrawGrid(false);
}

// Confirm comes before the result, so the owner finds the choice complete when it sees the result.
// The State test stops a second confirmation before Update releases the mode.
void TSelectButaiDlgMode::OKClick() {
  if (State == 99 || !Selection) return;
  Selection->Confirm();
  ScreenPlaySE(DialogClickSound);
  OKEnabled = false;
  if (OKButton) OKButton->SetEnabled(false);
  if (PrevMode) PrevMode->Result = ResultBase + SubCode;
  State = 99;
}

void TSelectButaiDlgMode::ScrollUp() {
  ScreenPlaySE(DialogClickSound);
  if (!Selection || !Selection->ScrollUp()) return;
  // The thumb is moved by the code here because a button step, unlike a drag, does not move it.
  if (Thumb) Thumb->Y = Selection->ThumbAfterStep(SliderTop, SliderBottom);
  DrawGrid(true);
}

void TSelectButaiDlgMode::ScrollDown() {
  ScreenPlaySE(DialogClickSound);
  if (!Selection || !Selection->ScrollDown()) return;
  if (Thumb) Thumb->Y = Selection->ThumbAfterStep(SliderTop, SliderBottom);
  DrawGrid(true);
}

void TSelectButaiDlgMode::KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  // State 2 keeps Space from acting before the screen is built or while it closes.
  if (Key == platform::VK_SPACE && State == 2 && OKEnabled) OKClick();
}

void TSelectButaiDlgMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  TMode::MouseMove(Sender, Shift, X, Y);
  if (!Dragging || !Thumb || !Selection) return;
  // The thumb moves by the pointer's step since the last event: at 150, with the pointer going
  // from 160 to 170, DragTo is asked for 160. The cards are not redrawn until the button is
  // released.
  Thumb->Y = Selection->DragTo(Thumb->Y + (Y - DragY), SliderTop, SliderBottom);
  DragY = Y;
  if (Compositor) Compositor->Dirty = 1;
}

void TSelectButaiDlgMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  TMode::MouseUp(Sender, Button, Shift, X, Y);
  if (!Dragging || !Selection) return;
  Dragging = false;
  // The release takes the thumb's final place from the selection, and then the cards are painted
  // for the new position.
  if (Thumb) Thumb->Y = Selection->ThumbAfterDrag(SliderTop, SliderBottom);
  DrawGrid(true);
}
