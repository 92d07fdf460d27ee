/*
 * Lists the saves in eight panels and saves over, loads or deletes the picked one. Entries holds
 * the list, TopIndex the entry shown in panel 0 and Selected a panel number, so the picked entry
 * is TopIndex + Selected. Scrolling, the end of a slider drag and a deletion change the list or
 * TopIndex and then call FillSlots, which redraws the panels and drops the pick. State runs from 1
 * (build on the next Update) through 2 (in use) to 99, set by Close after it has returned the
 * result. SaveLoadDirection must be set before the first Update, because Build reads it.
 */
#include "screens/save_load_mode.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_protocol.h"
#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "platform/files.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "story/screenshot.h"
#include "story/story_globals.h"


namespace {

constexpr int DialogZ = 100, ButtonZ = 101, ScrollZ = 106, LineZ = 105, BoxZ = 160, BoxButtonZ = 161;
constexpr int ButtonX = 23, ButtonY = 479, CloseX = 484;
constexpr int PanelX = 58, PanelY = 38, PanelPitchX = 289, PanelPitchY = 107;
constexpr int ScrollX = 650, UpY = 36, DownY = 422;
constexpr int BoxX = 240, BoxY = 268;
constexpr int ThumbX = 3, ThumbY = 3, TextX = 134;
constexpr int TextRows[4] = {4, 24, 44, 84};
constexpr int ClickSound = 102, RefusedSound = 110, ScrollSound = 114, PanelSound = 904;
constexpr int ResultClosed = 21, ResultLoaded = 20;
constexpr TColor Black = 0x000000, White = 0xFFFFFF;

TFont ScreenFont(int height, TColor colour) {
  TFont f;
  f.Name = DefaultMessageFontName;
  f.Height = height;
  f.Color = colour;
  return f;
}

// A button of four cells (normal, hover, pressed, disabled) from one sheet, colour-keyed.
TButtonSprite* FourCellButton(TMode& mode, const std::string& name, int x, int y, int z) {
  return AddDialogButton(mode, name, x, y, z, true, 0, nullptr);
}

}  // namespace

TSaveLoadMode::TSaveLoadMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "SaveLoadMode";
  TopIndex = 0;
}

// The previous mode may still point at this screen as its overlay; the pointer is cleared here so
// that it does not outlive the object.
TSaveLoadMode::~TSaveLoadMode() {
  if (Compositor) Compositor->Dirty = 1;
  if (PrevMode && PrevMode->Overlay == this) PrevMode->Overlay = nullptr;
}

// Close only sets State to 99; Release is called from here on a later Update, not inside the click
// handler that asked for the close.
void TSaveLoadMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  switch (State) {
    case 1:
      Selected = -1;
      Build();
      State = 2;
      break;
    case 99:
      Release();
      break;
    default:
      break;
  }
}

// The :: picks the free function; the bare name would find this method instead.
void TSaveLoadMode::ScanSaveFiles() { Entries = ::ScanSaveFiles(); }

void TSaveLoadMode::Build() {
  ScanSaveFiles();
  const bool saving = SaveLoadDirection == 1;
  Dimmer = AddSprite(new TModeSprite, AddImage("Pic00000.jpg"), 0, 0, 0, 128, false, true);
  Dialog = AddSprite(new TModeSprite, AddImage(saving ? "Dlg_Save.jpg" : "Dlg_Load.jpg"), DialogX, DialogY, DialogZ, 255,
                     false, true);
  if (Dialog->Image) Dialog->Image->Font = ScreenFont(16, White);

  // The save and delete buttons share one spot. Both are created in either direction, and the one
  // that does not apply is hidden below.
  SaveButton = FourCellButton(*this, "Btn_SVSave.jpg", DialogX + ButtonX, DialogY + ButtonY, ButtonZ);
  SaveButton->OnClick = [this](TModeSprite* s) { SaveNewClick(s); };
  OkButton = FourCellButton(*this, "Btn_SVClose.jpg", DialogX + CloseX, DialogY + ButtonY, ButtonZ);
  // The first cell is remembered so that SlotClick can swap the sheet behind this button from the
  // close picture to the OK picture.
  OkImage = OkButton->ImageIndex;
  OkButton->OnClick = [this](TModeSprite* s) { OkClick(s); };
  DeleteButton = FourCellButton(*this, "Btn_SVDel.jpg", DialogX + ButtonX, DialogY + ButtonY, ButtonZ);
  DeleteButton->OnClick = [this](TModeSprite* s) { DeleteClick(s); };
  (saving ? DeleteButton : SaveButton)->SetVisible(false);

  // This copy of the sheet is never drawn on. FillSlots restores the panels from it before it
  // writes new text.
  blankPanel_ = AddImage("Pnl_SVSlot.jpg", 2, 1);
  for (int k = 0; k < SlotCount; ++k) {
    // Each panel asks for its own two cells, because FillSlots draws that panel's thumbnail and
    // text straight into them. Panel 5 is column 1, row 2: x = 53 + 58 + 289 = 400, y = 38 + 38 +
    // 214 = 290.
    const int index = AddImage("Pnl_SVSlot.jpg", 2, 1);
    auto* p = new TButtonSprite;
    AddSprite(p, index, DialogX + PanelX + PanelPitchX * (k % 2), DialogY + PanelY + PanelPitchY * (k / 2), ButtonZ, 255,
              false, true);
    p->AltImage = Images->GetItem(index + 1);
    p->Kind = 2;
    p->Id = k;
    for (TABitmap* pic : {p->NormalImage, p->AltImage}) {
      if (pic) pic->Font = ScreenFont(20, Black);
    }
    p->OnClick = [this](TModeSprite* s) { SlotClick(s); };
    p->OnMouseLeave = [this](TModeSprite* s) { SlotLeave(s); };
    Panels[k] = p;
  }

  UpButton = FourCellButton(*this, "ScBtn_UP.png", DialogX + ScrollX, DialogY + UpY, ScrollZ);
  UpButton->OnClick = [this](TModeSprite* s) { ScrollUp(s); };
  DownButton = FourCellButton(*this, "ScBtn_DW.png", DialogX + ScrollX, DialogY + DownY, ScrollZ);
  DownButton->OnClick = [this](TModeSprite* s) { ScrollDown(s); };
  for (TButtonSprite* b : {UpButton, DownButton}) {
    b->OnMouseLeave = [](TModeSprite* s) {
      auto* button = static_cast<TButtonSprite*>(s);
      if (button->Enabled) button->SetImage(button->NormalImage);
    };
  }
  const int upHeight = UpButton->Image ? UpButton->Image->Height() : 0;
  SliderThumb = FourCellButton(*this, "ScBtn_Slider.png", UpButton->X, UpButton->Y + upHeight, ScrollZ);
  // DragY has to be set when the drag starts, since MouseMove moves the thumb by the difference
  // from it.
  SliderThumb->OnMouseDown = [this](TObject*, MouseButton, ShiftState, int, int Y) {
    DragY = Y;
    SliderDown(SliderThumb);
  };
  SliderLine = AddSprite(new TModeSprite, AddImage("ScBtn_LineSV.png"), UpButton->X + 10, UpButton->Y + upHeight, LineZ,
                         255, true, true);
  SliderLine->HitTestable = 0;
  const int thumbHeight = SliderThumb->Image ? SliderThumb->Image->Height() : 0;
  // SliderTop and SliderBottom limit the thumb's own Y, so the thumb's height is taken off at the
  // lower end. With an up button 20 high and a thumb 30 high they are 74 + 20 - 2 = 92 and 460 -
  // 30 - 2 = 428.
  SliderTop = UpButton->Y + upHeight - 2;
  SliderBottom = DownButton->Y - thumbHeight - 2;

  // This has to follow the panels and the slider limits: FillSlots draws into the former, and
  // SnapSlider reads the latter when there are more than eight saves.
  FillSlots();

  ConfirmBox = AddSprite(new TModeSprite, AddImage("Dlg_ConfirmYN.jpg"), BoxX, BoxY, BoxZ, 255, false, false);
  // The font height is worked out in whole numbers: -14 * 96 / 72 = -1344 / 72 = -18.
  if (ConfirmBox->Image) DrawTextSmooth(*ConfirmBox->Image, 6, 12, ScreenFont(-14 * 96 / 72, Black), "削除しますか？");
  YesButton = FourCellButton(*this, "Btn_Yes.jpg", BoxX + 25, BoxY + 46, BoxButtonZ);
  NoButton = FourCellButton(*this, "Btn_No.jpg", BoxX + 214, BoxY + 46, BoxButtonZ);
  YesButton->Id = 1;
  NoButton->Id = 2;
  for (TButtonSprite* b : {YesButton, NoButton}) {
    b->SetVisible(false);
    b->OnClick = [this](TModeSprite* s) { DeleteConfirmClick(s); };
  }

  OldDataBox = AddSprite(new TModeSprite, AddImage("Dlg_Confirm.jpg"), BoxX, BoxY, BoxZ, 255, false, false);
  if (OldDataBox->Image) {
    const TFont f = ScreenFont(16, White);
    DrawTextStyled(1, 6, 5, "古いデータが含まれているため", f, Black, *OldDataBox->Image);
    DrawTextStyled(1, 6, 23, "ロードできません", f, Black, *OldDataBox->Image);
  }
  OldDataOk = FourCellButton(*this, "Btn_dl000.jpg", BoxX + 123, BoxY + 46, BoxButtonZ);
  OldDataOk->SetVisible(false);
  OldDataOk->OnClick = [this](TModeSprite* s) { OldDataOkClick(s); };
}

// Redraws all eight panels for the current TopIndex. A panel starts out disabled, blank and
// released, and is enabled again only if an entry falls on it; with 9 entries and TopIndex 2,
// panels 0 to 6 show entries 2 to 8 and panel 7 stays blank. Callers must have brought Entries and
// TopIndex up to date first.
void TSaveLoadMode::FillSlots() {
  const TABitmap* blank[2] = {Images->GetItem(blankPanel_), Images->GetItem(blankPanel_ + 1)};
  const TFont font = ScreenFont(16, Black);
  for (int k = 0; k < SlotCount; ++k) {
    TButtonSprite* p = Panels[k];
    if (!p) continue;
    p->SetEnabled(false);
    TABitmap* pics[2] = {p->NormalImage, p->AltImage};
    for (int c = 0; c < 2; ++c) {
      if (pics[c] && blank[c]) {
        // Without the copy from the blank cells, the new text would be drawn over the previous
        // entry's. The panel's font is put back after Assign.
        const TFont keep = pics[c]->Font;
        pics[c]->Assign(*blank[c]);
        pics[c]->Font = keep;
      }
    }
    p->Checked = 0;
    p->SetImage(p->NormalImage);
    const int e = TopIndex + k;
    if (e >= Count()) continue;
    const TSaveSummary& entry = Entries[static_cast<size_t>(e)];
    // A missing or unreadable thumbnail leaves the panel without one.
    TABitmap thumb;
    const auto thumbPath = platform::ResolveExisting(SaveThumbnailName(entry.FileName));
    const bool haveThumb = thumbPath && thumb.LoadFromFile(thumbPath->string());
    const std::string lines[4] = {SaveSummaryField(entry.Summary, 0), SaveSummaryField(entry.Summary, 1),
                                  SaveSummaryField(entry.Summary, 2) + "フェイズ", entry.SavedAt};
    // Both the normal and the pressed picture get the same content, so the text stays when the
    // panel is picked.
    for (TABitmap* pic : pics) {
      if (!pic) continue;
      if (haveThumb) {
        thumb.DrawCopy(ThumbX, ThumbY, std::min(thumb.Width(), SaveThumbnailWidth),
                       std::min(thumb.Height(), SaveThumbnailHeight), 0, 0, *pic);
      }
      for (int i = 0; i < 4; ++i) DrawTextSmooth(*pic, TextX, TextRows[i], font, lines[i]);
    }
    p->SetEnabled(true);
    p->Checked = 0;
  }
  if (Count() > SlotCount) SnapSlider();
  Selected = -1;
  if (Compositor) Compositor->Dirty = 1;
}

// Sets the thumb from TopIndex, the reverse of the sum in MouseMove. With 17 entries there are 9
// rows, so TopIndex 6 (row 3) puts the thumb 3/7 of the way down: 150 pixels on a travel of 350.
// The test on rows also keeps the divisor above zero.
void TSaveLoadMode::SnapSlider() {
  const int rows = (Count() + 1) / 2;
  if (!SliderThumb || rows <= 2) return;
  SliderThumb->SetY(SliderTop + static_cast<int>(std::trunc(static_cast<double>(TopIndex / 2) *
                                                            (SliderBottom - SliderTop) / (rows - 2))));
}

void TSaveLoadMode::SlotClick(TModeSprite* Sender) {
  ScreenPlaySE(PanelSound);
  int k = -1;
  for (int i = 0; i < SlotCount; ++i) {
    if (Panels[i] == Sender) k = i;
  }
  if (k < 0) return;
  // The release has already flipped the clicked panel; the others are released.
  for (int i = 0; i < SlotCount; ++i) {
    if (i != k && Panels[i]->Checked) Panels[i]->SetDown(false);
  }
  // A panel still down after the click has just been picked. One that came up was clicked a second
  // time, which counts as OK; Selected still holds it from the first click, so OkClick finds its
  // entry.
  if (Panels[k]->Checked) {
    Panels[k]->SetImage(Panels[k]->AltImage);
    Images->ReplaceSheet(OkImage, "Btn_SVOK.jpg", 4, 1);
    Selected = k;
  } else {
    Panels[k]->SetImage(Panels[k]->NormalImage);
    OkClick(OkButton);
  }
  if (Compositor) Compositor->Dirty = 1;
}

// Puts a panel that shows its pressed picture without being the pick back to normal when the
// pointer leaves it.
void TSaveLoadMode::SlotLeave(TModeSprite* Sender) {
  auto* p = static_cast<TButtonSprite*>(Sender);
  if (!p || p->Id == Selected || p->Image != p->AltImage) return;
  p->Checked = 0;
  p->SetImage(p->NormalImage);
}

void TSaveLoadMode::Close(int Code) {
  ReturnResult(TModeResult{this, PrevMode, Code});
  State = 99;
}

// World must be set for a save. Only ESaveWriteError is caught here, so other exceptions reach the
// caller. On false the callers skip Close and the player can try again.
bool TSaveLoadMode::WriteGame(const std::string& FileName) {
  if (!World) {
    DebugLog("Save: no game to save");
    ScreenPlaySE(RefusedSound);
    return false;
  }
  try {
    WriteSaveFile(FileName, *World, Story, Thumbnail ? Thumbnail : SaveThumbnail);
  } catch (const ESaveWriteError& e) {
    DebugLog(std::string("Save: ") + e.what());
    ScreenPlaySE(RefusedSound);
    return false;
  }
  return true;
}

// With nothing picked the button acts as a plain close and returns 21. Otherwise it writes over
// the picked file or hands it over for loading, depending on SaveLoadDirection.
void TSaveLoadMode::OkClick(TModeSprite*) {
  ScreenPlaySE(ClickSound);
  const int entry = Selected < 0 ? -1 : TopIndex + Selected;
  if (entry < 0 || entry >= Count()) {
    ScreenPlaySE(RefusedSound);
    Close(ResultClosed);
    return;
  }
  const std::string& file = Entries[static_cast<size_t>(entry)].FileName;
  if (SaveLoadDirection == 1) {
    if (WriteGame(file)) Close(ResultClosed);
    return;
  }
  // A save that fails the version test returns no result. The notice box comes up with the other
  // controls disabled, and the screen stays open until OldDataOkClick.
  if (!IsCurrentData(file)) {
    ScreenPlaySE(RefusedSound);
    SetControlsEnabled(false);
    OldDataBox->SetVisible(true);
    OldDataOk->SetVisible(true);
    OldDataOk->SetEnabled(true);
    return;
  }
  // The slot number counts from 1 over the whole list: TopIndex 2 and panel 3 give entry 5 and
  // slot 6. Both globals are set before Close, so they are ready when the opener gets result 20.
  LoadedSaveSlot = entry + 1;
  LoadFileName = file;
  Close(ResultLoaded);
}

// The pick is dropped first, as this path writes to a new number and not to a listed file. A
// negative number means that none is free, and the screen stays open.
void TSaveLoadMode::SaveNewClick(TModeSprite*) {
  ScreenPlaySE(ClickSound);
  Selected = -1;
  const int number = FirstFreeSaveNumber();
  if (number < 0) {
    DebugLog("Save: every save number is taken");
    ScreenPlaySE(RefusedSound);
    return;
  }
  if (WriteGame(SaveFileName(number))) Close(ResultClosed);
}

// Locks the screen while a box is up and unlocks it afterwards. Disabling a panel changes only its
// flag and not its picture, so the pick stays visible behind the box. Enabling skips the panels
// past the end of the list, which have no entry to click.
void TSaveLoadMode::SetControlsEnabled(bool Enabled) {
  for (TButtonSprite* b : {DeleteButton, UpButton, DownButton, OkButton, SliderThumb, SaveButton}) {
    if (b) b->SetEnabled(Enabled);
  }
  for (int k = 0; k < SlotCount; ++k) {
    TButtonSprite* p = Panels[k];
    if (!p) continue;
    if (!Enabled) {
      p->Enabled = 0;
    } else if (TopIndex + k < Count()) {
      p->Enabled = 1;
      p->SetImage(p->Checked ? p->AltImage : p->NormalImage);
    }
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TSaveLoadMode::DeleteClick(TModeSprite*) {
  if (Selected < 0) {
    ScreenPlaySE(RefusedSound);
    return;
  }
  ScreenPlaySE(ClickSound);
  SetControlsEnabled(false);
  ConfirmBox->SetVisible(true);
  for (TButtonSprite* b : {YesButton, NoButton}) {
    b->SetVisible(true);
    b->SetEnabled(true);
  }
}

// Handles both answers; only Id 1 (yes) deletes. After a deletion FillSlots enables the panels
// again, while after a no or a failed deletion the loop at the end does it and the pick is kept.
void TSaveLoadMode::DeleteConfirmClick(TModeSprite* Sender) {
  ConfirmBox->SetVisible(false);
  YesButton->SetVisible(false);
  NoButton->SetVisible(false);
  ScreenPlaySE(ClickSound);
  // The save button is left as it is.
  for (TButtonSprite* b : {DeleteButton, UpButton, DownButton, OkButton, SliderThumb}) b->SetEnabled(true);
  const int entry = Selected < 0 ? -1 : TopIndex + Selected;
  if (Sender && Sender->Id == 1 && entry >= 0 && entry < Count()) {
    if (DeleteSaveFile(Entries[static_cast<size_t>(entry)].FileName)) {
      // The entry has to leave the list before FillSlots reads it. If TopIndex is 6 and the list
      // shrinks from 7 entries to 6, TopIndex goes back to 4.
      Entries.erase(Entries.begin() + entry);
      // The last row may have emptied: keep the top row on the list.
      while (TopIndex > 0 && TopIndex >= Count()) TopIndex -= 2;
      FillSlots();
      return;
    }
    ScreenPlaySE(RefusedSound);
  }
  for (int k = 0; k < SlotCount; ++k) {
    TButtonSprite* p = Panels[k];
    if (!p || TopIndex + k >= Count()) continue;
    p->Enabled = 1;
    p->SetImage(p->Checked ? p->AltImage : p->NormalImage);
  }
}

void TSaveLoadMode::OldDataOkClick(TModeSprite*) {
  SetControlsEnabled(true);
  OldDataBox->SetVisible(false);
  OldDataOk->SetVisible(false);
}

void TSaveLoadMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  // Ignores right clicks before Build has run and after Close. State is still 2 while a box is up,
  // so a right click then closes the whole screen.
  if (State != 2) return;
  Close(ResultClosed);
}

void TSaveLoadMode::ScrollUp(TModeSprite*) {
  if (TopIndex <= 0) return;
  ScreenPlaySE(ScrollSound);
  TopIndex -= 2;
  FillSlots();
}

void TSaveLoadMode::ScrollDown(TModeSprite*) {
  // Scrolls only while an entry lies below the last panel. With 9 entries, TopIndex 0 passes (8 <
  // 8 is false) and becomes 2; the next click stops, as 8 < 10.
  if (Count() - 1 < TopIndex + SlotCount) return;
  ScreenPlaySE(ScrollSound);
  TopIndex += 2;
  FillSlots();
}

void TSaveLoadMode::SliderDown(TModeSprite*) { Dragging = 1; }

// Moves the thumb and works out TopIndex, but leaves the panels alone until MouseUp. With 17
// entries and the thumb halfway down, 7 * 0.5 = 3.5 is cut to row 3, which gives TopIndex 6;
// doubling the row keeps TopIndex even, as the two columns need. The test on the slider limits
// prevents a division by zero.
void TSaveLoadMode::MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) {
  TMode::MouseMove(Sender, Shift, X, Y);
  if (!Dragging || Count() <= SlotCount || !SliderThumb || SliderBottom <= SliderTop) return;
  const int rows = (Count() + 1) / 2;
  const int y = std::clamp(SliderThumb->Y + Y - DragY, SliderTop, SliderBottom);
  // DragY follows the pointer even when the thumb is held at a limit, so the thumb moves again as
  // soon as the pointer turns back.
  DragY = Y;
  SliderThumb->SetY(y);
  TopIndex = static_cast<int>(std::trunc(static_cast<double>(rows - 2) * (y - SliderTop) / (SliderBottom - SliderTop))) * 2;
  if (Compositor) Compositor->Dirty = 1;
}

// The drag flag is cleared before the count is tested, so a short list cannot leave it set. The
// thumb then settles on the exact place of its row, and the panels catch up with TopIndex.
void TSaveLoadMode::MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) {
  TMode::MouseUp(Sender, Button, Shift, X, Y);
  if (!Dragging) return;
  Dragging = 0;
  if (Count() <= SlotCount) return;
  SnapSlider();
  FillSlots();
}

// Only creates the screen; unlike OpenSaveLoadScreen, it leaves the showing to the caller.
TMode* CreateLoadScreen(TMode* owner) {
  SaveLoadDirection = 0;
  return new TSaveLoadMode(owner);
}

TSaveLoadMode* OpenSaveLoadScreen(TMode* owner, bool save, const TSLGWorld* world, const TAdvMode* story,
                                  const TABitmap* mapPicture) {
  SaveLoadDirection = save ? 1 : 0;
  // Without a valid map picture SaveThumbnail keeps what it held before, and WriteGame will use
  // that.
  if (save && mapPicture && mapPicture->IsValid() && SaveThumbnail) {
    BoxFilter(*mapPicture, SaveThumbnailWidth, SaveThumbnailHeight, *SaveThumbnail);
  }
  auto* screen = new TSaveLoadMode(owner);
  // The screen keeps plain pointers to the world and the story and does not own them, so both must
  // live until it has closed.
  if (save) {
    screen->World = world;
    screen->Story = story;
  }
  if (owner) owner->ShowOver(screen);
  return screen;
}

void InstallSaveLoadScreens() {
  FrontEndScreens.CreateLoadScreen = CreateLoadScreen;
  // The strategy mode's save and load screens (S, F, L and the game menu) and its load paths.
  SlgChildren.CreateSaveLoad = [](TSLGMode& slg, bool save) -> TMode* {
    return OpenSaveLoadScreen(&slg, save, save ? slg.World.get() : nullptr, save ? slg.Story() : nullptr,
                              save && slg.MapSprite ? slg.MapSprite->Image : nullptr);
  };
  // The error text is written only on failure; on success the caller's string is left untouched.
  SlgChildren.LoadSavedGame = [](TSLGMode& slg, std::string& error) {
    if (!slg.World) {
      error = "no world to load into";
      return false;
    }
    const TLoadResult r = LoadSavedGame(LoadFileName, *slg.World);
    if (!r.Ok) error = r.Message;
    return r.Ok;
  };
}
