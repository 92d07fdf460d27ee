// The compositor's flags, the composition of the mode stack, the blit chosen per sprite, and sheet
// cutting in the image list.
#include <gtest/gtest.h>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/picture_source.h"
#include "frame/stg_bitmap.h"
#include "frame_fixture.h"
#include "platform/picture.h"
#include "work_folder.h"

namespace {

struct FlagCase {
  uint8_t enabled, alwaysRedraw, dirty, animating;
  bool presented;
};

class CompositorFlags : public FrameTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CompositorFlags, PresentOnlyWhenAFlagAsks) {
  const FlagCase& c = GetParam();
  TABmpSprite& comp = *form->Compositor;
  form->RootMode->NewSprite(AddSolid(form->RootMode, 10, 10, 0xFFFFFF), 0, 0, 1, 255, false, true);
  comp.Enabled = c.enabled;
  comp.AlwaysRedraw = c.alwaysRedraw;
  comp.Dirty = c.dirty;
  comp.Animating = c.animating;
  const int before = backend->presentCount;
  EXPECT_EQ(comp.Present(), c.presented);
  EXPECT_EQ(backend->presentCount - before, c.presented ? 1 : 0);
  if (c.presented) {
    EXPECT_EQ(comp.Dirty, 0);
    EXPECT_EQ(backend->PixelAt(5, 5), 0xFFFFFFu);
  } else {
    EXPECT_EQ(comp.Dirty, c.dirty);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CompositorFlags,
                         ::testing::Values(FlagCase{1, 0, 0, 0, false}, FlagCase{1, 1, 0, 0, true}, FlagCase{1, 0, 1, 0, true},
                                           FlagCase{1, 0, 0, 1, true}, FlagCase{0, 1, 1, 1, false}));

TEST_F(FrameTest, ADialogOverADialogShowsTheFirstButNotTheMapWithTheRootOnTop) {
  TMode* root = form->RootMode;
  auto* map = new LogMode(root, &log, "map");
  map->NewSprite(AddSolid(map, 800, 600, 0x0000FF), 0, 0, 0, 255, false, true);  // red everywhere
  auto* first = new LogMode(map, &log, "first");
  first->NewSprite(AddSolid(first, 100, 100, 0x00FF00), 100, 100, 0, 255, false, true);
  map->ShowOver(first);
  auto* second = new LogMode(first, &log, "second");
  second->NewSprite(AddSolid(second, 100, 100, 0xFF0000), 150, 150, 0, 255, false, true);
  first->ShowOver(second);
  root->NewSprite(AddSolid(root, 20, 20, 0x00FFFF), 160, 160, 0, 255, false, true);
  form->Compositor->BackColour = 0x202020;
  ASSERT_TRUE(form->Compositor->Present());
  EXPECT_EQ(backend->PixelAt(5, 5), 0x202020u);      // the map is not drawn
  EXPECT_EQ(backend->PixelAt(110, 110), 0x00FF00u);  // the first dialog is
  EXPECT_EQ(backend->PixelAt(190, 190), 0x0000FFu);  // the second over it
  EXPECT_EQ(backend->PixelAt(165, 165), 0xFFFF00u);  // the root's sprites over everything
  // Without DrawBelow only the dialog (and the root) are drawn.
  second->DrawBelow = 0;
  form->Compositor->Dirty = 1;
  form->Compositor->Present();
  EXPECT_EQ(backend->PixelAt(110, 110), 0x202020u);
  // Hidden shows the back colour only; the offsets move the picture.
  form->Compositor->Hidden = 1;
  form->Compositor->Dirty = 1;
  form->Compositor->Present();
  EXPECT_EQ(backend->PixelAt(190, 190), 0x202020u);
  form->Compositor->Hidden = 0;
  form->Compositor->OffsetX = 10;
  form->Compositor->Dirty = 1;
  form->Compositor->Present();
  EXPECT_EQ(backend->PixelAt(5, 155), 0x000000u);  // the uncovered strip is black
  EXPECT_EQ(backend->PixelAt(165, 155), 0x0000FFu);
}

TEST_F(FrameTest, EachSpriteIsDrawnWithTheBlitItsSettingsAsk) {
  TMode* root = form->RootMode;
  auto* mode = new LogMode(root, &log);
  mode->NewSprite(AddSolid(mode, 800, 600, 0xFFFFFF), 0, 0, 0, 255, false, true);  // white ground
  // Keyed, half alpha: key-coloured pixels left out, the others blended at half strength.
  TABitmap* keyed = AddSolid(mode, 10, 10, 0x000000);
  SetPixel(*keyed, 0, 0, 0, 255, 0, 0);
  mode->NewSprite(keyed, 10, 10, 1, 128, true, true);
  // Plain copy, even of the key colour when keying is off.
  TABitmap* plain = AddSolid(mode, 10, 10, 0x00FF00);
  mode->NewSprite(plain, 30, 10, 1, 255, false, true);
  // A loaded picture with per-pixel transparency: drawn by its transparency byte.
  auto perPixel = NewPicture();
  perPixel->SetSize(10, 10);
  perPixel->Fill(0x000000, 255);
  SetPixel(*perPixel, 1, 1, 0, 0, 0, 0);
  SetPictureHasAlpha(*perPixel, true);
  mode->NewSprite(perPixel.get(), 50, 10, 1, 255, false, true);
  ASSERT_TRUE(form->Compositor->Present());
  EXPECT_EQ(backend->PixelAt(10, 10), 0xFFFFFFu);  // key colour left out
  const uint32_t half = backend->PixelAt(12, 12);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
  EXPECT_EQ(backend->PixelAt(30, 10), 0x00FF00u);
  EXPECT_EQ(backend->PixelAt(51, 51 - 40), 0x000000u);  // opaque pixel of the per-pixel picture
  EXPECT_EQ(backend->PixelAt(55, 15), 0xFFFFFFu);       // transparent pixels show the ground
}

TEST_F(FrameTest, AnimatingStaysSetWhileAnyDrawnSpriteStillAnimates) {
  auto* mode = new LogMode(form->RootMode, &log);
  TModeSprite* quick = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 0, 0, 1, 255, false, true);
  TModeSprite* slow = mode->NewSprite(AddSolid(mode, 10, 10, 0xFF), 20, 0, 2, 255, false, true);
  TABmpSprite& comp = *form->Compositor;
  comp.AlwaysRedraw = 0;
  slow->FadeAlpha(0, 255, 1000);
  quick->FadeAlpha(0, 255, 100);
  comp.Dirty = 1;
  ASSERT_TRUE(comp.Present());
  EXPECT_EQ(comp.Animating, 1);
  clock.Advance(200);  // the quick fade ends and clears the flag; the slow one keeps it
  ASSERT_TRUE(comp.Present());
  EXPECT_EQ(quick->Fading, 0);
  EXPECT_EQ(comp.Animating, 1);
  clock.Advance(300);
  ASSERT_TRUE(comp.Present());
  EXPECT_EQ(slow->Alpha, 127);
  clock.Advance(501);
  ASSERT_TRUE(comp.Present());
  EXPECT_EQ(comp.Animating, 0);
  EXPECT_FALSE(comp.Present());  // nothing asks any more
}

TEST_F(FrameTest, HandlersFiredWhileDrawingMayAddAndRemoveSprites) {
  auto* mode = new LogMode(form->RootMode, &log);
  TABitmap* pic = AddSolid(mode, 10, 10, 0xFF);
  TModeSprite* a = mode->NewSprite(pic, 0, 0, 1, 255, false, true);
  TModeSprite* b = mode->NewSprite(pic, 20, 0, 2, 255, false, true);
  TModeSprite* c = mode->NewSprite(pic, 40, 0, 3, 255, false, true);
  int cUpdates = 0;
  c->OnUpdate = [&](TModeSprite*) { ++cUpdates; };
  a->OnUpdate = [&](TModeSprite*) {
    mode->RemoveSprite(b);
    mode->NewSprite(pic, 60, 0, 0, 255, false, true);
  };
  b->OnUpdate = [&](TModeSprite*) { ADD_FAILURE() << "a removed sprite was visited"; };
  ASSERT_TRUE(form->Compositor->Present());
  EXPECT_EQ(cUpdates, 1);
  EXPECT_EQ(mode->Sprites.size(), 3u);
  EXPECT_EQ(backend->PixelAt(25, 5), 0u);  // b is gone
  // c removes itself in its own step: it is neither drawn nor touched again.
  c->OnUpdate = [&](TModeSprite* self) { mode->RemoveSprite(self); };
  a->OnUpdate = nullptr;
  form->Compositor->Dirty = 1;
  ASSERT_TRUE(form->Compositor->Present());
  EXPECT_EQ(backend->PixelAt(45, 5), 0u);
}

TEST_F(FrameTest, ASnapshotRequestCopiesTheNextDrawnFrame) {
  TStgBitmap snapshot;
  snapshot.SetSize(800, 600);
  TStgBitmap* saved = SnapshotBitmap;
  SnapshotBitmap = &snapshot;
  auto* mode = new LogMode(form->RootMode, &log);
  mode->NewSprite(AddSolid(mode, 10, 10, 0xFF00), 0, 0, 1, 255, false, true);
  mode->SnapshotRequest = 1;
  form->Compositor->Present();
  SnapshotBitmap = saved;
  EXPECT_EQ(mode->SnapshotRequest, 0);
  EXPECT_EQ(BufferPixel(snapshot, 5, 5), 0x00FF00u);
}

// ---- Sheets ----------------------------------------------------------------------------------

// A sheet whose pixel (x, y) is (B = x, G = y, R = 7).
std::unique_ptr<TABitmap> Gradient(int w, int h) {
  auto p = std::make_unique<TABitmap>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(*p, x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 0);
  }
  return p;
}

TEST(SheetCells, CellsAreNumberedRowByRowAndTheRemainderIsDropped) {
  auto sheet = Gradient(210, 50);
  TABitmap cell;
  CutSheetCell(*sheet, cell, 4, 2, 5);  // row 1, column 1; cells 52 x 25
  ASSERT_EQ(cell.Width(), 52);
  ASSERT_EQ(cell.Height(), 25);
  EXPECT_EQ(BufferPixel(cell, 0, 0), 0x071934u);  // (52, 25)
  CutSheetCell(*sheet, cell, 0, 0, 0);            // 0 counts as 1: the whole picture
  EXPECT_EQ(cell.Width(), 210);
}

TEST(SheetCells, ACellOutsideTheSheetIsBlankAndLogged) {
  auto sheet = Gradient(40, 10);
  TABitmap cell;
  DebugCapture capture;
  CutSheetCell(*sheet, cell, 4, 1, 4);
  EXPECT_EQ(cell.Width(), 10);
  EXPECT_EQ(BufferPixel(cell, 3, 3), 0u);
  EXPECT_FALSE(capture.Lines().empty());
  CutSheetCell(*sheet, cell, 4, 1, -1);
  EXPECT_EQ(BufferPixel(cell, 3, 3), 0u);
}

TEST(SheetCells, ReplaceSheetKeepsThePictureObjectsAndSkipsMissingOnes) {
  TSprImageList list;
  for (int i = 0; i < 6; ++i) list.AddBitmap(std::make_unique<TABitmap>(1, 1));
  TABitmap* third = list.GetItem(2);
  auto sheet = Gradient(30, 20);
  DebugCapture capture;
  EXPECT_EQ(list.ReplaceSheetFrom(0, *sheet, 3, 2), 6);
  EXPECT_EQ(list.GetItem(2), third);
  EXPECT_EQ(third->Width(), 10);
  EXPECT_EQ(BufferPixel(*third, 0, 0), 0x070014u);  // cell 2: (20, 0)
  EXPECT_EQ(BufferPixel(*list.GetItem(3), 0, 0), 0x070A00u);  // cell 3: (0, 10)
  EXPECT_EQ(list.ReplaceSheetFrom(4, *sheet, 3, 2), 6);       // 4 cells past the end
  EXPECT_TRUE(capture.Contains("outside"));
  EXPECT_EQ(list.GetItem(6), nullptr);
}

TEST(SheetCells, AddSheetByNameCutsALoadedPictureAndKeepsItsTransparencyFlag) {
  WorkFolder folder;
  auto sheet = Gradient(200, 50);
  std::vector<uint8_t> png;
  ASSERT_TRUE(platform::EncodePng(sheet->Bits(), 200, 50, 800, png));
  WorkFolder::Write(folder.Path() / "graph" / "btn.png", png);
  std::vector<uint8_t> mask;
  auto grey = SolidPicture(200, 50, 0);
  ASSERT_TRUE(platform::EncodePng(grey->Bits(), 200, 50, 800, mask));
  WorkFolder::Write(folder.Path() / "graph" / "btn_m.png", mask);
  TSprImageList list;
  EXPECT_EQ(list.AddSheet("BTN.png", 4, 1), 0);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetItem(3)->Width(), 50);
  EXPECT_EQ(BufferPixel(*list.GetItem(3), 1, 2), 0x070297u);  // (151, 2)
  EXPECT_TRUE(PictureHasAlpha(*list.GetItem(3)));
  EXPECT_EQ(list.AddSheet("btn.png", 0, 1), 4);  // a whole picture as one cell
  EXPECT_EQ(list.GetItem(4)->Width(), 200);
}

}  // namespace

namespace {

TEST(SpriteImages, LoadSpriteImageKeepsMinusOneAndHidesAPictureOffTheScreen) {
  WorkFolder folder;
  auto pic = SolidPicture(40, 30, 0x00FF00);
  std::vector<uint8_t> png;
  ASSERT_TRUE(platform::EncodePng(pic->Bits(), 40, 30, 160, png));
  WorkFolder::Write(folder.Path() / "graph" / "card.png", png);
  platform::InstallHeadless();
  TModeForm form;
  auto* m = new TMode(form.RootMode);
  auto* s = new TModeSprite;
  m->AddBitmapSprite(s, nullptr, 10, 20, 5, 255, false, true);
  m->LoadSpriteImage(s, "card.png", -1, 100, -1, 200, true, true);
  ASSERT_NE(s->Image, nullptr);
  EXPECT_EQ(s->Image->Width(), 40);
  EXPECT_EQ(s->X, 10);
  EXPECT_EQ(s->Y, 100);
  EXPECT_EQ(s->Z, 5);
  EXPECT_EQ(s->Alpha, 200);
  EXPECT_EQ(s->Visible, 1);
  TABitmap* own = s->Image;
  m->LoadSpriteImageAt(s, "card.png", -40, 0, 2, 255, false, true);  // wholly left of the screen
  EXPECT_EQ(s->Image, own);  // loaded into the same picture
  EXPECT_EQ(s->X, -40);
  EXPECT_EQ(s->Visible, 0);
  // A symbol over four button looks.
  TSprImageList list;
  for (int i = 0; i < 4; ++i) list.AddBitmap(SolidPicture(50, 50, 0xFF0000));
  list.OverlayOnFour(0, "card.png");
  EXPECT_GE((BufferPixel(*list.GetItem(3), 5, 5) >> 8) & 0xFF, 0xFDu);  // the opaque symbol
  EXPECT_LE(BufferPixel(*list.GetItem(3), 5, 5) & 0xFF, 2u);
  EXPECT_EQ(BufferPixel(*list.GetItem(3), 45, 45), 0x0000FFu);
}

}  // namespace
