/*
 * Shows the gallery of pictures and story scenes as two tabs of paged thumbnails. State drives it:
 * 1 builds, 2 browses, 4 shows a picture full size, 5 asks for a replay and 99 leaves. Clicks
 * change Tab, Page, Entry or State; DrawHeader and DrawThumbnails then repaint from the gallery
 * tables and seen flags, while replays are started from Update. Setting 8 is held at 0 from
 * construction to destruction.
 */
#include "screens/gallery_mode.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/helpers.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/picture_source.h"
#include "frame/sprite.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "screens/front_end.h"
#include "story/adv.h"
#include "story/data_name.h"
#include "story/screenshot.h"
#include "story/story_globals.h"

namespace {

constexpr int SkipReadElement = 8;
constexpr int TabX[TGalleryMode::TabCount] = {330, 550}, TabY = 9;
constexpr int PageLeftId = 4, PageRightId = 5;
constexpr int PageLeftX = 586, PageRightX = 694, PageButtonY = 558;
constexpr int ThumbX = 86, ThumbY = 96, ThumbPitchX = 214, ThumbPitchY = 242, ThumbColumns = 3;
constexpr int ThumbAlpha = 254;
constexpr int PictureX = 6, PictureY = 6, CaptionX = 8, CaptionY = 166;
constexpr int PageTextX = 636, PercentTextX = 392, HeaderTextY = 561;
constexpr int BuildFontHeight = 24, HeaderFontHeight = 16;
constexpr TColor HeaderColour = 0xFFFFFF;
constexpr int ViewerZ = 10;
constexpr int ClickSound = 102, PageSound = 107;
constexpr int ImageCells = 10;
constexpr const char* FrameName = "GrlyNull.jpg";

// The text "-1" marks a cell without a picture.
bool CellUsed(const ShortString<32>& cell) { return cell.View() != "-1"; }

bool FileExists(const std::filesystem::path& p) {
  std::error_code ec;
  // The error_code form makes a path that cannot be examined count as absent instead of throwing.
  return std::filesystem::is_regular_file(p, ec);
}

// "Save\SSS" + name + suffix, when the name may become a file name and the file is there.
std::optional<std::filesystem::path> ExistingScreenshot(std::string_view name, std::string_view suffix) {
  auto path = SaveFolderFile("SSS", name, suffix, "Gallery screenshot");
  if (!path || !FileExists(*path)) return std::nullopt;
  return path;
}

}  // namespace

TGalleryMode::TGalleryMode(TMode* owner) : TMode(owner) {
  State = 1;
  Name = "gALLERYMode";
  // The + 1 gives even an empty table one page, so the page count is never 0.
  PageCount[0] = RowCount(0) / ThumbCount + 1;
  PageCount[1] = RowCount(1) / ThumbCount + 1;
  PageCount[2] = 1;
  // Replays never skip text; the settings file keeps the player's choice meanwhile.
  SavedSkipRead = GameSettings[SkipReadElement];
  // Must come after SavedSkipRead is read, since the hold puts 0 in force.
  HoldSetting(SkipReadElement, 0);
  OnClick = [this](TMode*, TModeSprite*) { ViewerClick(); };
  WorkBitmap = std::make_unique<TABitmap>();
}

TGalleryMode::~TGalleryMode() {
  // Back to SavedSkipRead, unless the player chose anew meanwhile (the settings screen of a replay):
  // the last choice stays.
  ReleaseSetting(SkipReadElement);
}

// The counts are cut to the table capacities, so loops up to RowCount stay inside the tables and
// their flag arrays. A tab other than 0 and 1 has no rows.
int TGalleryMode::RowCount(int tab) {
  if (tab == 0) return std::clamp(GalleryCgCount, 0, GalleryCgCapacity);
  if (tab == 1) return std::clamp(GalleryEventCount, 0, GalleryEventCapacity);
  return 0;
}

std::string TGalleryMode::SeenPercentText(int tab) {
  int seen = 0, all = 0;
  if (tab == 0) {
    // Only picture cells count, on both sides of the ratio: a flag on an empty cell is not a picture.
    for (int r = 0; r < RowCount(0); ++r)
      for (int c = 0; c < ImageCells; ++c) {
        if (!CellUsed(GalleryCgTable[r].Cells[c])) continue;
        ++all;
        if (CgSeenFlags[r][c] != 0) ++seen;
      }
  } else {
    all = RowCount(1);
    for (int i = 0; i < all; ++i)
      if (EventSeenFlags[i] != 0) ++seen;
  }
  // Tested before the equality below, where 0 of 0 would pass as 100%. One seen of three gives
  // "33.33%"; the cast to double keeps the division from truncating to 0.
  if (all == 0) return "0.00%";
  if (seen == all) return "100%";
  return Format("%2.2f", {static_cast<double>(seen) / all * 100.0}) + "%";
}

void TGalleryMode::Build() {
  // 1.
  Background = AddSprite(new TModeSprite, AddImage("Glry.jpg"), 0, 0, 0, 255, false, true);
  // 2. Tabs: normal, hover, pressed; the open tab keeps its pressed look (Checked).
  for (int t = 0; t < TabCount; ++t) {
    const int first = AddImage(t == 0 ? "Glry_Tag01.jpg" : "Glry_Tag02.jpg", 4, 1);
    auto* b = new TButtonSprite;
    AddSprite(b, first, TabX[t], TabY, 1, 255, false, true);
    b->HoverImage = Images->GetItem(first + 1);
    b->AltImage = Images->GetItem(first + 2);
    b->HoverEffect = 1;
    b->Id = t + 1;
    b->OnClick = [this](TModeSprite* s) { TabClick(s); };
    TabButtons[t] = b;
  }
  // 3.
  for (int i = 0; i < 2; ++i) {
    const int first = AddImage(i == 0 ? "ScBtn_Lf.png" : "ScBtn_Rt.png", 4, 1);
    auto* b = new TButtonSprite;
    AddSprite(b, first, i == 0 ? PageLeftX : PageRightX, PageButtonY, 2, 255, false, true);
    b->HoverImage = Images->GetItem(first + 1);
    b->AltImage = Images->GetItem(first + 2);
    b->DisabledImage = Images->GetItem(first + 3);
    b->HoverEffect = 1;
    b->Id = i == 0 ? PageLeftId : PageRightId;
    b->OnClick = [this](TModeSprite* s) { PageClick(s); };
    PageButtons[i] = b;
  }
  // 4.
  for (int i = 0; i < ThumbCount; ++i) {
    // The picture list takes ownership of the bitmap and Thumbs keeps a plain pointer to it, so
    // the pointer is good only as long as the list holds the picture. DrawThumbnails repaints
    // these same bitmaps on each page change.
    auto face = NewPicture();
    Thumbs[i] = face.get();
    Images->AddBitmap(std::move(face));
    LoadPictureByName(*Thumbs[i], FrameName);
    auto* b = new TButtonSprite;
    // Fills rows from left to right, three to a row: index 4 would be second in the second row, at
    // 86 + 214 = 300 and 96 + 242 = 338.
    AddBitmapSprite(b, Thumbs[i], ThumbX + ThumbPitchX * (i % ThumbColumns), ThumbY + ThumbPitchY * (i / ThumbColumns), 1, ThumbAlpha, true, true);
    b->Id = FirstThumbId + i;
    b->OnClick = [this](TModeSprite* s) { ThumbnailClick(s); };
    ThumbButtons[i] = b;
  }
  // 5.
  Viewer = AddSprite(new TModeSprite, AddImage("pic00000.jpg"), 0, 0, ViewerZ, 255, false, false);
  Viewer->OnClick = [this](TModeSprite*) { ViewerClick(); };
  // 6.
  if (Background->Image) {
    Background->Image->Font.Color = HeaderColour;
    Background->Image->Font.Height = BuildFontHeight;
  }
  // 7.
  DrawHeader();
  DrawThumbnails();
}

void TGalleryMode::ShowTabLooks() {
  for (TButtonSprite* b : TabButtons) {
    if (!b) continue;
    b->Checked = b->Id - 1 == Tab ? 1 : 0;
    b->SetImage(b->Checked ? b->AltImage : b->Hovered ? b->HoverImage : b->NormalImage);
  }
}

// Writes the page and percent texts into the background bitmap itself, not onto sprites of their
// own. Page counts from 0 and is shown from 1, so the first of three pages reads "1/3".
void TGalleryMode::DrawHeader() {
  const int tab = std::clamp(Tab, 0, TabCount - 1);
  PageText = IntToStr(Page[tab] + 1) + "/" + IntToStr(PageCount[tab]);
  PercentText = SeenPercentText(tab);
  ShowTabLooks();
  if (Background && Background->Image) {
    TABitmap& bg = *Background->Image;
    // The clean picture again: the old texts go with it.
    LoadPictureByName(bg, "GLRY.jpg");
    bg.Font.Height = HeaderFontHeight;
    DrawTextSmooth(bg, PageTextX, HeaderTextY, bg.Font, PageText);
    DrawTextSmooth(bg, PercentTextX, HeaderTextY, bg.Font, PercentText);
  }
  if (Compositor) Compositor->Dirty = 1;
}

// Tries three sources in order: the archive's thumbnail, the small screenshot ending in "s.jpg",
// then the full one. UsedScreenshot becomes true only when a screenshot was loaded and drawn, and
// ThumbnailClick relies on that. With no usable source the slot keeps the plain frame that
// DrawThumbnails loaded beforehand.
void TGalleryMode::DrawSceneThumbnail(int slot, int row) {
  const EventEntry& e = GalleryEventTable[row];
  const std::string name(e.Name.View());
  UsedScreenshot[slot] = false;
  ScreenshotPath[slot].clear();
  // A thumbnail of the scene's own is looked for in the main picture archive only.
  if (GraphArchive.HasEntry("Thm" + name + ".jpg")) {
    DrawImageFile(*Thumbs[slot], PictureX, PictureY, "Thm" + name + ".jpg");
    return;
  }
  auto path = ExistingScreenshot(name, "s.jpg");
  if (!path) path = ExistingScreenshot(name, ".jpg");
  if (!path) return;
  ScreenshotPath[slot] = path->string();
  if (!WorkBitmap->LoadFromFile(ScreenshotPath[slot])) {
    DebugLog("Gallery: unreadable screenshot " + ScreenshotPath[slot]);
    return;
  }
  TABitmap scaled;
  // Scales to the thumbnail size first, then copies the result 6 pixels in from the frame's left
  // and top edges, where archive thumbnails go too.
  BoxFilter(*WorkBitmap, ThumbnailWidth, ThumbnailHeight, scaled);
  scaled.DrawCopy(PictureX, PictureY, ThumbnailWidth, ThumbnailHeight, 0, 0, *Thumbs[slot]);
  UsedScreenshot[slot] = true;
}

void TGalleryMode::DrawThumbnails() {
  const int tab = std::clamp(Tab, 0, TabCount - 1);
  const int rows = RowCount(tab);
  for (int i = 0; i < ThumbCount; ++i) {
    TButtonSprite* b = ThumbButtons[i];
    if (!b || !Thumbs[i]) continue;
    // The table row behind a slot; ThumbnailClick uses the same sum to get from a click back to
    // the row, so the two must agree.
    const int n = Page[tab] * ThumbCount + i;
    UsedScreenshot[i] = false;
    ScreenshotPath[i].clear();
    // Slots beyond the last row are hidden, and their screenshot state was cleared just above so
    // that none is left over from another page.
    if (n >= rows) {
      b->SetVisible(false);
      continue;
    }
    b->SetVisible(true);
    // Reloading the frame wipes the picture and caption of the entry shown here before; without it
    // a locked entry would still show them.
    LoadPictureByName(*Thumbs[i], FrameName);
    bool unlocked = false;
    std::string caption;
    if (tab == 0) {
      const CgEntry& row = GalleryCgTable[n];
      // The first cell's flag alone unlocks a picture entry; the flags of the other cells count
      // only towards the percentage.
      unlocked = CgSeenFlags[n][0] != 0;
      if (unlocked) DrawImageFile(*Thumbs[i], PictureX, PictureY, "Thm" + std::string(row.Cells[0].View()) + ".jpg");
      caption = row.Caption().View();
    } else {
      unlocked = EventSeenFlags[n] != 0;
      if (unlocked) DrawSceneThumbnail(i, n);
      caption = GalleryEventTable[n].Caption.View();
    }
    DrawTextPlain(*Thumbs[i], CaptionX, CaptionY, Thumbs[i]->Font, caption);
    // There is no disabled picture: a locked entry keeps the plain frame.
    b->SetEnabled(unlocked);
    b->SetImage(Thumbs[i]);
  }
  if (Compositor) Compositor->Dirty = 1;
}

void TGalleryMode::TabClick(TModeSprite* Sender) {
  if (!Sender || Sender->Id < 1 || Sender->Id > TabCount) return;
  ScreenPlaySE(ClickSound);
  // Undoes the Id given in Build (tab + 1). Page is kept for each tab, so coming back to a tab
  // reopens the page it was left on.
  Tab = Sender->Id - 1;
  for (TButtonSprite* b : PageButtons)
    if (b) b->SetVisible(true);
  ScreenPlayBGM(0);
  DrawHeader();
  DrawThumbnails();
}

void TGalleryMode::PageClick(TModeSprite* Sender) {
  if (!Sender) return;
  ScreenPlaySE(PageSound);
  const int tab = std::clamp(Tab, 0, TabCount - 1);
  const int count = std::max(PageCount[tab], 1);
  if (Sender->Id == PageLeftId) {
    // Paging wraps round: with three pages, left from the first goes to index 2, and right from
    // index 2 goes to 0.
    Page[tab] = Page[tab] <= 0 ? count - 1 : Page[tab] - 1;
  } else if (Sender->Id == PageRightId) {
    Page[tab] = Page[tab] >= count - 1 ? 0 : Page[tab] + 1;
  }
  for (TButtonSprite* b : PageButtons)
    if (b) b->SetVisible(true);
  DrawHeader();
  DrawThumbnails();
}

void TGalleryMode::ThumbnailClick(TModeSprite* Sender) {
  // Thumbnails react only while browsing, so a click cannot change Entry under an open picture or
  // a requested replay.
  if (!Sender || State != 2) return;
  const int slot = Sender->Id - FirstThumbId;
  const int tab = std::clamp(Tab, 0, TabCount - 1);
  if (slot < 0 || slot >= ThumbCount) return;
  const int n = slot + Page[tab] * ThumbCount;
  if (n >= RowCount(tab)) return;
  Entry = n;
  if (tab == 0) {
    const CgEntry& row = GalleryCgTable[n];
    // The viewer opens only on a picture it can show.
    if (CgSeenFlags[n][0] == 0 || !CellUsed(row.Cells[0])) return;
    State = 4;
    ImageIndex = 0;
    ShowImage(n);
    return;
  }
  if (EventSeenFlags[n] == 0) return;
  // The replay starts over the scene's full screenshot when there is one; the thumbnail's own file
  // may be the small one only.
  if (UsedScreenshot[slot] && Viewer && Viewer->Image) {
    if (auto full = ExistingScreenshot(GalleryEventTable[n].Name.View(), ".jpg")) {
      if (WorkBitmap->LoadFromFile(full->string())) {
        Viewer->Image->Assign(*WorkBitmap);
        Viewer->SetImage(Viewer->Image);
        Viewer->SetVisible(true);
      } else {
        DebugLog("Gallery: unreadable screenshot " + full->string());
      }
    }
  }
  // Only requests the replay; Update starts it, so the story mode is not created inside this click
  // handler.
  State = 5;
}

// An index out of range or an unused cell returns early and leaves the viewer as it is.
void TGalleryMode::ShowImage(int n) {
  if (!Viewer || n < 0 || n >= RowCount(0) || ImageIndex < 0 || ImageIndex >= ImageCells) return;
  const ShortString<32>& cell = GalleryCgTable[n].Cells[ImageIndex];
  if (!CellUsed(cell)) return;
  LoadSpriteImage(Viewer, "pic" + std::string(cell.View()) + ".jpg", 0, 0, ViewerZ, 255, false, true);
  if (Compositor) Compositor->Dirty = 1;
}

// Also the way back when a replay cannot start: it hides a screenshot already put in the viewer
// and returns to browsing.
void TGalleryMode::CloseViewer() {
  State = 2;
  if (Viewer) Viewer->SetVisible(false);
  Entry = 0;
  if (Compositor) Compositor->Dirty = 1;
}

void TGalleryMode::ViewerClick() {
  if (State != 4) return;
  // Steps through the entry's cells and closes at the first unused one or after the tenth. With
  // two pictures followed by "-1", the first click shows the second picture and the next click
  // closes. The index is tested before the cell is read, so the tenth picture does not look beyond
  // the row.
  if (Entry >= 0 && Entry < RowCount(0) && ImageIndex + 1 < ImageCells && CellUsed(GalleryCgTable[Entry].Cells[ImageIndex + 1])) {
    ++ImageIndex;
    ShowImage(Entry);
  } else {
    CloseViewer();
  }
}

void TGalleryMode::RightClick(TModeSprite* Sprite) {
  TMode::RightClick(Sprite);
  // With a picture open, a right click closes only that picture; it takes another one to leave the
  // gallery.
  if (State == 4) {
    CloseViewer();
    return;
  }
  if (State == 99) return;
  ReturnResult(TModeResult{this, OwnerMode, mrClosed});
  ScreenPlayBGM(0);
  State = 99;
}

void TGalleryMode::StartReplay() {
  if (Entry < 0 || Entry >= RowCount(1)) {
    CloseViewer();
    return;
  }
  const EventEntry& e = GalleryEventTable[Entry];
  // These three must be set before the story mode is created, because the replay takes its script,
  // text file and start label from them.
  ScriptFileName = e.ScriptFile.View();
  SerifFileName = e.SerifFile.View();
  StartLabel = e.StartLabel.View();
  // A scene that cannot start leaves the gallery browsing.
  if (!StartStoryMode(FrontEndScreens.CreateReplay, this, "Gallery: the scene cannot start")) CloseViewer();
}

void TGalleryMode::Update(TObject* Sender, int LagCount) {
  TMode::Update(Sender, LagCount);
  if (ScreenBuildOrClose(*this, [this] {
        ScreenPlayBGM(0);
        Build();
      }))
    return;
  switch (State) {
    case 5:
      StartReplay();
      break;
    case -1:
      if (Compositor) Compositor->Dirty = 1;
      // Only these two results bring the gallery back to browsing, with its music restarted.
      // Another value leaves State at -1, and the next Update looks at Result again.
      if (Result == mrStrategyEnded || Result == dkStory) {
        ScreenPlayBGM(0);
        if (Result == dkStory && Viewer) Viewer->SetVisible(false);
        State = 2;
      }
      break;
    default:
      break;
  }
}
