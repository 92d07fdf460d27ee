// The strategy screen's right-hand column: the header panel (an area or one facility), the facility
// icons, the unit cards with their scroll buttons and counts line, the detail panel of one unit, and
// the tool buttons switched on where their action is allowed.
#include "slg/slg_panels.h"

#include <exception>
#include <memory>
#include <string>
#include <unordered_map>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/canvas_ops.h"
#include "frame/colour_effects.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "slg/selection.h"
#include "slg/slg_mode.h"
#include "story/story_globals.h"

// SetFont reads this at the moment of drawing, so a new name shows only on what is drawn
// afterwards; text already painted into a panel keeps its old face.
std::string PanelFontName = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // "ＭＳ ゴシック"

namespace {

// Four cells in a row like the real tool sheets, so ReplaceSheet can swap one for the other over
// the same four images.
constexpr const char* BlankTool = "Btn_tl000.jpg";
// In these hints the title is filled up with full-width spaces to ten characters before the
// explanation starts; keep that width when adding one.
constexpr const char* HintBuild = "建設　　　　　　　　建物をアップグレード";
constexpr const char* HintProduce = "生産　　　　　　　　部隊を生産します";
constexpr const char* HintDevelop = "開発　　　　　　　　新兵器を開発します";
constexpr const char* HintSelectAll = "全選択　　　　　　　部隊を全て選びます";
constexpr const char* HintSupply = "補充　　　　　　　　選択部隊を補充します";
constexpr const char* HintCustom = "改造　　　　　　　　部隊を改造します";
// Rows in Campname_s.jpg. A camp numbered outside 0 to 29 gets no strip on its card.
constexpr int CampStripRows = 30;
// Must agree with the fifteen cards BuildScreen creates: they sit in PanelButtons[5] to [19], and
// their tags in UnitTags[0] to [14].
constexpr int Cards = 15;
constexpr TColor Black = 0, White = 0xFFFFFF, ColdWaveColour = 0xFF4040;  // $00BBGGRR: red 64, green 64, blue 255

// Changes the canvas's own font, so the settings last for later drawing on it. With face false the
// font name is left as it was; only height and colour change.
void SetFont(TABitmap& canvas, int height, TColor colour, bool face) {
  if (face) canvas.Font.Name = PanelFontName;
  canvas.Font.Height = height;
  canvas.Font.Color = colour;
}

// An area's units hang on the facility in slot 0, whichever slot is selected. Null when there is
// no area or its slot 0 is empty.
TButaiList* SlotZeroList(TArea* area) { return area && area->Slots[0] ? &area->Slots[0]->Butai : nullptr; }

}  // namespace

void DrawImageCell(TABitmap& dest, int x, int y, const std::string& fileName, int columns, int rows, int index) {
  // A negative index means no cell, so the sheet is not even loaded.
  if (index < 0) return;
  TStgBitmap sheet;
  try {
    sheet.LoadFromName(fileName);
  } catch (const std::exception& e) {
    DebugLog(e.what());
    return;
  }
  // The counts are divisors below, so zero or less becomes one.
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  const int w = sheet.Width() / columns, h = sheet.Height() / rows;
  // Cells count along the row first: with 4 columns and 2 rows, index 6 is column 2 of row 1. The
  // index is not compared with the number of cells.
  sheet.DrawPixelAlpha(x, y, w, h, (index % columns) * w, (index / columns) * h, dest);
}

namespace {

// The cards' pictures, decoded once: a refresh draws up to fifteen cards from a handful of pictures
// that do not change while the game runs. A picture that cannot be loaded is kept empty.
const TABitmap& CardPicture(const std::string& name) {
  static std::unordered_map<std::string, std::unique_ptr<TStgBitmap>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return *it->second;
  // Emptying the cache destroys its pictures, so a returned reference holds only until the next
  // call. The callers here use it up within the same statement; do not keep one across another
  // CardPicture.
  if (cache.size() >= 512) cache.clear();
  auto picture = std::make_unique<TStgBitmap>();
  try {
    picture->LoadFromName(name);
  } catch (const std::exception& e) {
    DebugLog(e.what());
    // The empty picture is stored too, so a missing file is tried and logged once rather than at
    // each redraw.
    picture->SetSize(0, 0);
  }
  return *cache.emplace(name, std::move(picture)).first->second;
}

}  // namespace

// Works in layers: the 40 by 40 icon is finished on its own bitmap and then copied onto the card,
// followed by the camp strip and the texts. It does not erase the old card, so the caller must
// first restore a clean background, as SelectAreaRows does.
void DrawButaiCard(TModeSprite& sprite, TButai& butai, int flags, const TCamp* player) {
  // Set before the picture test, so the sprite names its unit even when there is nothing to draw
  // on.
  sprite.Data = &butai;
  if (!sprite.Image) return;
  TABitmap& canvas = *sprite.Image;
  SetFont(canvas, 11, Black, false);
  const bool own = player && butai.Camp == player;

  TABitmap icon(40, 40);
  if (butai.Arms) {
    const std::string_view part = butai.Arms->Picture.View();
    // The name comes from game data and becomes part of a file name, hence the check. A refused
    // one leaves the icon without a picture, but the rest of the card is still drawn.
    if (DataNamePartOk(part)) {
      CardPicture("Ic_A" + std::string(part) + ".png").DrawCopy(0, 0, 40, 40, 0, 0, icon);
    } else {
      DebugLog("refused picture name part " + std::string(part));
    }
  }
  // Toning comes before the frame and the label, so those keep their colours. With no player, own
  // is false and the icon is grey.
  if (!own) ToneBitmap(icon, 128, 128, 128);
  // InBattle serves here as the mark of a selected card.
  if ((flags & 1) && butai.InBattle && own) DrawFrameRect(icon, 0, 0, 39, 39, White);
  if (flags & 1) {
    // Other states carry no label.
    const char* label = butai.State == 1 ? "Lb_Custom.png" : butai.State == 3 ? "Lb_Product.png" : butai.State == 4 ? "Lb_end.png" : nullptr;
    if (label) DrawBitmapAt(icon, 0, 0, CardPicture(label));
  }
  DrawBitmapAt(canvas, 3, 1, icon);

  if (butai.Camp && butai.Camp->Number >= 0 && butai.Camp->Number < CampStripRows) {
    TABitmap cell;
    CutSheetCell(CardPicture("Campname_s.jpg"), cell, 1, CampStripRows, butai.Camp->Number);
    DrawBitmapAt(canvas, 44, 2, cell);
  }
  if ((flags & 2) && butai.Arms) {
    // Domain 1 shows a ship's condition as a word worked out from strength and full strength; the
    // rest show a count, so strength 12 reads "x12".
    const std::string strength =
        butai.Arms->Domain == 1 ? std::string(ShipDamageWord(butai.Strength, butai.MaxStrength)) : "x" + IntToStr(butai.Strength);
    DrawTextToAlpha(canvas, 56, 14, canvas.Font, strength);
  }
  if (butai.Carried) DrawTextToAlpha(canvas, 44, 26, canvas.Font, "載x" + IntToStr(butai.Carried->Strength));
  if (butai.Arms) DrawTextToAlpha(canvas, 4, 41, canvas.Font, UnescapeName(butai.Arms->ShortName.View()));
}

namespace {

// A tool button switched off: the blank sheet, disabled, no hint.
void ToolOff(TSLGMode& slg, TButtonSprite* button, int firstImage) {
  if (!button) return;
  // firstImage is the first of four consecutive list entries: normal, hover, pressed and disabled.
  // The sheet is replaced in the list itself, so the number must be the one belonging to this
  // button.
  slg.Images->ReplaceSheet(firstImage, BlankTool, 4, 1);
  button->SetEnabled(false);
  button->Hint.clear();
}

// The reverse of ToolOff. It also replaces the click handler, so one button can serve different
// actions, as InstToolButton2 does for production and development.
void ToolOn(TSLGMode& slg, TButtonSprite* button, int firstImage, const char* sheet, const char* hint, TSpriteNotifyEvent click) {
  if (!button) return;
  slg.Images->ReplaceSheet(firstImage, sheet, 4, 1);
  button->SetEnabled(true);
  button->OnClick = std::move(click);
  button->Hint = hint;
}

}  // namespace

// Makes the area and facility current and rebuilds the icons, cards and unit tools. It returns
// false, with nothing changed, during the faction phase or when the slot is out of range, empty or
// unused; SelectAreaInst draws the header only after true.
bool TSLGMode::SelectAreaRows(int AreaNumber, int Slot, bool KeepSelection) {
  if (Phase == phFaction) return false;
  TArea* a = World ? World->AreaAt(AreaNumber) : nullptr;
  TInst* f = a && Slot >= 0 && Slot < 5 ? a->Slots[Slot] : nullptr;
  // The panels and the current area stay as they were, so the cards keep naming the list they show.
  if (!f || !f->Used()) {
    DebugLog("Inst is nil");
    return false;
  }
  // Has to run while CurrentArea still names the area being left. KeepSelection does not prevent
  // it: a selection does not survive a change of area.
  if (CurrentArea && CurrentArea != a) ClearCurrentCardSelection();
  CurrentArea = a;
  CurrentInst = f;

  for (int i = 0; i < 5; ++i) {
    TButtonSprite* icon = PanelButtons[i];
    if (!icon) continue;
    icon->Hint.clear();
    TInst* fi = a->Slots[i];
    if (!fi || !fi->Used()) {
      icon->SetVisible(false);
      continue;
    }
    if (DataNamePartOk(fi->TypeName())) {
      // Loading the sheet afresh also removes the marks painted on these images for the previous
      // area, so it must come before the overlays below.
      Images->ReplaceSheet(icon->ImageIndex, "Ic_B" + std::string(fi->TypeName()) + ".png", 4, 1);
    } else {
      DebugLog("refused picture name part " + std::string(fi->TypeName()));
    }
    if (PlayerCamp && a->Owner == PlayerCamp) icon->Hint = std::string(fi->Info.Text.View());
    if (fi->Info.BuildTurnsLeft != 0) Images->OverlayOnFour(icon->ImageIndex, "Lb_Built.png");
    if (a->BorrowedSlot[i]) {
      for (int n = 0; n < 4; ++n) {
        if (TABitmap* p = Images->GetItem(icon->ImageIndex + n)) DrawImageFile(*p, 0, 26, "ss_Mkr.png");
      }
    }
    // A facility with no HP left shows as broken even if the activity bit is also set.
    const char* mark = fi->Info.HP == 0 ? "Ic_Break.png" : (fi->Info.Activity & 0x10000) ? "Lb_Develop.png" : nullptr;
    if (mark) {
      // The mark goes on the normal, hover and pressed pictures, so it stays visible while the
      // mouse is over the icon.
      for (TABitmap* p : {icon->Image, icon->HoverImage, icon->AltImage}) {
        if (p) DrawImageFile(*p, 0, 0, mark);
      }
    }
    icon->SetVisible(true);
    // Packs area and slot into one number, six per area: area 3, slot 2 gives 0x2000 + 20 =
    // 0x2014. Code that takes the number apart must use the same six.
    icon->Id = 0x2000 + a->Number * 6 + i;
  }

  // Hide the whole set first; the loop below shows only as many as there are units, so a shorter
  // list leaves no old cards behind.
  for (int k = 0; k < Cards; ++k) {
    if (PanelButtons[5 + k]) PanelButtons[5 + k]->SetVisible(false);
    if (UnitTags[k]) UnitTags[k]->SetVisible(false);
  }
  TButaiList& list = a->Slots[0]->Butai;
  // Sorting moves units to other positions, so it must come before the card Ids are given out
  // below.
  SortButaiList(list, PlayerCamp);
  if (!KeepSelection) {
    // Starting values for an empty selection: a high figure that a selected unit's move can lower,
    // and no domains. CanMoveTo passes both on to the reach test.
    SelectionMinMove = 9999;
    SelectionDomainMask = 0;
    if (OverlaySprite) OverlaySprite->SetVisible(false);
  }
  if (ButaiListTop < 0) ButaiListTop = 0;
  int k = 0;
  // p walks the list and k the cards, and they drift apart when a unit has no card: from top 0, if
  // list[1] is skipped, list[2] lands on card 1.
  for (int p = ButaiListTop; p < list.Count() && k < Cards; ++p) {
    TButai* u = list[p];
    if (!HasCard(*u)) continue;
    TButtonSprite* card = PanelButtons[5 + k];
    TButtonSprite* tag = UnitTags[k];
    if (!card || !tag) break;
    // Holds the position in the list, not the card's place on screen, so it stays right when the
    // list is scrolled.
    card->Id = 0x300 + p;
    // DrawButaiCard paints over the tag's picture, so the blank copy BuildScreen kept is put back
    // first; otherwise old texts would show through.
    if (tag->NormalImage && SlgBitmaps[0]) tag->NormalImage->Assign(*SlgBitmaps[0]);
    tag->SetImage(tag->NormalImage);
    // 3 adds the selection frame and state label for the player's own units; 2 shows only the
    // strength for the others.
    DrawButaiCard(*tag, *u, PlayerCamp && u->Camp == PlayerCamp ? 3 : 2, PlayerCamp);
    card->Data = u;
    card->SetVisible(true);
    tag->SetVisible(true);
    ++k;
  }
  // Counts the whole list, including units without a card: 15 entries leave the buttons off, 16
  // switch them on.
  const bool scroll = list.Count() > Cards;
  if (ButaiListUpButton) ButaiListUpButton->SetEnabled(scroll);
  if (ButaiListDownButton) ButaiListDownButton->SetEnabled(scroll);

  // Off first, so nothing allowed for the previous area stays lit. Custom remains off until
  // DisplayButaiDetail finds a unit that may be converted.
  ToolOff(*this, SupplyButton, ButaiToolImage + 4);
  ToolOff(*this, CustomButton, ButaiToolImage + 8);
  if (SelectAllButton) {
    SelectAllButton->SetEnabled(false);
    SelectAllButton->Hint.clear();
  }
  ToolOn(*this, SelectAllButton, ButaiToolImage, "Btn_tl_Sel.jpg", HintSelectAll, [this](TModeSprite* s) { SelectAllButtonClick(s); });
  // The Id carries the area number along with the button.
  if (SelectAllButton) SelectAllButton->Id = AreaNumber;
  if (SupplyAllowed(*a, PlayerCamp, Phase, SupplyMoney, SupplyIndustry)) {
    ToolOn(*this, SupplyButton, ButaiToolImage + 4, "Btn_tl_Sply.jpg", HintSupply, [this](TModeSprite* s) { SupplyButtonClick(s); });
    SupplyButton->Id = AreaNumber;
  }
  if (Compositor) Compositor->Dirty = 1;
  return true;
}

void TSLGMode::SelectAreaInst(int AreaNumber, int Slot, bool KeepSelection) {
  if (SelectAreaRows(AreaNumber, Slot, KeepSelection)) DisplayArea(AreaNumber);
}

// The header panel keeps the facility view the icon click drew.
void TSLGMode::RefreshAreaInst(int AreaNumber, int Slot, bool KeepSelection) { SelectAreaRows(AreaNumber, Slot, KeepSelection); }

// Draws the area view of the header and the unit counts line. It makes the area the DetailObject
// and switches both facility tools off, since they belong to a single facility.
void TSLGMode::DisplayArea(int AreaNumber) {
  TArea* a = World ? World->AreaAt(AreaNumber) : nullptr;
  if (!a || !AreaPanel) return;
  const TCamp* o = a->Owner;
  DetailObject = a;
  // Reloading the background wipes the text of the previous view.
  LoadSpriteImage(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
  if (AreaPanel->Image) {
    TABitmap& canvas = *AreaPanel->Image;
    if (DataNamePartOk(a->Info->OwnerName.View())) {
      DrawImageCell(canvas, 12, 12, "IC_N" + std::string(a->Info->OwnerName.View()) + ".png", 4, 1, 0);
    }
    for (TButtonSprite* b : {InstToolButton1, InstToolButton2}) {
      if (b) b->SetEnabled(false);
    }
    SetFont(canvas, 12, Black, false);
    if (o && o->Info) DrawTextPlain(canvas, 82, 4, canvas.Font, o->Info->Name.View());
    // Shown only while a cold wave is running and the area itself is marked cold.
    if (ScriptStateBlock.ColdWave > 0 && a->Info->Cold > 0) {
      // A copy, so the small coloured font does not carry over to the texts drawn after it.
      TFont cold = canvas.Font;
      cold.Height = 10;
      cold.Color = ColdWaveColour;
      DrawTextPlain(canvas, 204, 4, cold, "*寒波*");
    }
    std::string name(a->Name());
    if (o && o->Info && name == o->Info->CapitalName.View()) name += "  [首都]";
    SetFont(canvas, 12, Black, true);
    DrawTextPlain(canvas, 82, 17, canvas.Font, name);
    // Sea areas have no control rate to show.
    if (!InstIsType(a->Slots[0], SeaInstName)) DrawTextPlain(canvas, 130, 48, canvas.Font, ControlRateText(a->ControlPercent()));
  }
  // Done before the counts line below, so that line is built from fresh figures.
  a->Recount();
  if (ButaiPanel && ButaiPanel->Image) {
    TABitmap& panel = *ButaiPanel->Image;
    TColor background = 0;
    // The unit panel is not reloaded here, so the old line is painted over in the colour of the
    // pixel just left of it. The size test keeps the sampled point inside the picture; if it
    // fails, the fill is black.
    if (panel.Width() > 9 && panel.Height() > 296) GetPixelColor(panel, 9, 296, background);
    FillRectColour(panel, 10, 296, 180, 12, background);
    TFont font = panel.Font;
    font.Height = 10;
    font.Color = Black;
    DrawTextPlain(panel, 10, 296, font, UnitCountsLine(*a));
  }
  ToolOff(*this, InstToolButton1, InstToolImage);
  ToolOff(*this, InstToolButton2, InstToolImage + 4);
  if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::DisplayInstInfo(int AreaNumber, int Slot) {
  DebugLog("DisplayInstInfo " + Format("%d %d", {int64_t(AreaNumber), int64_t(Slot)}));
  TArea* a = World ? World->AreaAt(AreaNumber) : nullptr;
  const TInst* f = a && Slot >= 0 && Slot < 5 ? a->Slots[Slot] : nullptr;
  // The guard for unused facilities: DisplayInstDetail by itself only requires that the slot is
  // filled.
  if (f && f->Used()) {
    DisplayInstDetail(AreaNumber, Slot);
  } else {
    DebugLog("Inst is nil");
  }
}

void TSLGMode::DisplayInstDetail(int AreaNumber, int Slot) {
  DebugLog("DisplayInstDetail " + Format("%d %d", {int64_t(AreaNumber), int64_t(Slot)}));
  TArea* a = World ? World->AreaAt(AreaNumber) : nullptr;
  TInst* f = a && Slot >= 0 && Slot < 5 ? a->Slots[Slot] : nullptr;
  if (!f) {
    DebugLog("Inst is nil");
    return;
  }
  const TCamp* o = a->Owner;
  DetailObject = f;
  CurrentInst = f;
  // Tools are settled before the panel is tested, so they are right even if there is no header to
  // draw.
  ToolOff(*this, InstToolButton1, InstToolImage);
  ToolOff(*this, InstToolButton2, InstToolImage + 4);
  // Building is decided separately from the second tool, which is production, development or
  // neither, so both buttons can be on together.
  const TInstTools tools = InstToolsAllowed(*a, *f, PlayerCamp, Phase);
  if (tools.Build) ToolOn(*this, InstToolButton1, InstToolImage, "Btn_tl_Blt.jpg", HintBuild, [this](TModeSprite* s) { BuildButtonClick(s); });
  if (tools.Second == TSecondTool::Produce) {
    ToolOn(*this, InstToolButton2, InstToolImage + 4, "Btn_tl_Prod.jpg", HintProduce, [this](TModeSprite* s) { ProductButtonClick(s); });
  } else if (tools.Second == TSecondTool::Develop) {
    ToolOn(*this, InstToolButton2, InstToolImage + 4, "Btn_tl_Devl.jpg", HintDevelop, [this](TModeSprite* s) { DevelopButtonClick(s); });
  }
  if (!AreaPanel) return;
  LoadSpriteImage(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
  if (!AreaPanel->Image) return;
  TABitmap& canvas = *AreaPanel->Image;
  if (DataNamePartOk(a->Info->OwnerName.View())) {
    DrawImageCell(canvas, 12, 12, "IC_N" + std::string(a->Info->OwnerName.View()) + ".png", 4, 1, 0);
  }
  SetFont(canvas, 12, Black, false);
  if (o && o->Info) DrawTextPlain(canvas, 82, 3, canvas.Font, o->Info->Name.View());
  SetFont(canvas, 12, Black, true);
  if (f->Area && f->Area->Info) DrawTextPlain(canvas, 82, 16, canvas.Font, f->Area->Name());
  // HP appears only once construction is finished; 50 of 100 reads " 50/100".
  if (f->Info.BuildTurnsLeft == 0) {
    DrawTextPlain(canvas, 136, 48, canvas.Font, Format("%3d/%3d", {int64_t(f->Info.HP), int64_t(f->Info.MaxHP)}));
  }
  std::string turns;
  // Returns the facility's line and fills turns as well; turns stays empty when there is no second
  // text to draw.
  DrawTextPlain(canvas, 82, 29, canvas.Font, InstLineText(*f, turns));
  if (!turns.empty()) {
    TFont small = canvas.Font;
    small.Height = 11;
    DrawTextPlain(canvas, 125, 49, small, turns);
  }
  if (Compositor) Compositor->Dirty = 1;
}

// Position is an index into the current area's unit list, the same number the card Ids carry above
// 0x300. An index outside the list, or no current area, leaves the panel as it was.
void TSLGMode::DisplayButaiDetail(int Position) {
  DebugLog("DisplayButaiDetail " + Format("%d", {int64_t(Position)}));
  TButaiList* list = SlotZeroList(CurrentArea);
  if (!list || Position < 0 || Position >= list->Count()) return;
  TButai* u = (*list)[Position];
  DetailObject = u;
  if (DetailPanel) {
    LoadSpriteImage(DetailPanel, "Pnl_Detail.jpg", -1, -1, -1, 255, false, true);
  }
  if (DetailPanel && DetailPanel->Image && u->Arms) {
    TABitmap& canvas = *DetailPanel->Image;
    SetFont(canvas, 12, Black, true);
    std::string name = UnescapeName(u->Arms->Name.View());
    // This type also names the unit stored in SavedArms, in brackets after its own name. The index
    // is range-checked first, and one outside the table adds nothing.
    if (u->Arms->ArmType == 12) {
      const ArmInfo* carried = u->SavedArms >= 0 && u->SavedArms < ArmsCount ? ArmInfoAt(u->SavedArms) : nullptr;
      if (carried) name += "(" + UnescapeName(carried->ShortName.View()) + ")";
    }
    DrawTextPlain(canvas, 5, 4, canvas.Font, name);
    const ArmInfo& r = *u->Arms;
    struct TValue {
      int X, Y;
      const char* Label;
      int32_t Value;
    };
    // Positions are given in screen coordinates and made relative to the panel below: with the
    // panel at (544, 490), (573, 515) becomes (29, 25), and its label starts 23 pixels further
    // left, at 6.
    const TValue values[] = {{573, 515, "対空", r.Attack[0]}, {630, 515, "対陸", r.Attack[1]}, {687, 515, "施設", r.Attack[2]},
                             {743, 515, "対艦", r.Attack[3]}, {573, 533, "対潜", r.Attack[4]}, {630, 533, "防御", r.Defence},
                             {687, 533, "回避", r.Evasion},   {743, 533, "移動", r.Move}};
    const TABitmap* strip = Images->GetItem(DigitStrip12);
    for (const TValue& v : values) {
      const int x = v.X - DetailPanel->X, y = v.Y - DetailPanel->Y;
      // Without the digit strip the numbers are left out but the labels still appear.
      if (strip) DrawNumberText(canvas, x, y, *strip, Format("%3d", {int64_t(v.Value)}));
      DrawTextPlain(canvas, x - 23, y, canvas.Font, v.Label);
    }
  }
  for (TButtonSprite* b : {InstToolButton1, InstToolButton2}) {
    if (b) b->SetEnabled(false);
  }
  // A unit is on show now, so the facility tools go blank.
  Images->ReplaceSheet(InstToolImage, BlankTool, 4, 1);
  Images->ReplaceSheet(InstToolImage + 4, BlankTool, 4, 1);
  if (CustomButton) CustomButton->SetEnabled(false);
  // Depends on the unit, the phase and how many units are selected, so it is asked again each time
  // a unit is shown.
  if (ConvertAllowed(*u, PlayerCamp, Phase, SelectedButaiCount)) {
    ToolOn(*this, CustomButton, ButaiToolImage + 8, "Btn_tl_Cust.jpg", HintCustom, [this](TModeSprite* s) { CustomButtonClick(s); });
  }
  if (Compositor) Compositor->Dirty = 1;
}
