// The strategy mode keeps the map's pictures and skips a repaint that would change nothing: every
// repaint must still show what a paint from freshly loaded pictures shows.
#include "frame/sprite.h"
#include "frame/stg_bitmap.h"
#include "slg/map_paint.h"
#include "strategy_fixture.h"

namespace strategy_test {
namespace {

TStgBitmap Loaded(const char* name) {
  TStgBitmap p;
  p.LoadFromName(name);
  return p;
}

// The political map of the world as it stands, from pictures loaded now.
std::vector<uint8_t> FreshPoliticalMap(const TSLGMode& slg) {
  TStgBitmap map = Loaded("EuropeMap.bmp");
  PaintPolitical(map, Loaded("EuropeMap_I.bmp"), Loaded("tile01.png"), Loaded("tile02.png"), Loaded("MK_port.png"), slg.AreaPaintTable());
  return std::vector<uint8_t>(map.ScanLine(0), map.ScanLine(0) + static_cast<size_t>(map.Width()) * map.Height() * 4);
}

std::vector<uint8_t> Shown(const TSLGMode& slg) {
  const TABitmap& m = *slg.MapSprite->Image;
  return std::vector<uint8_t>(m.ScanLine(0), m.ScanLine(0) + static_cast<size_t>(m.Width()) * m.Height() * 4);
}

TEST_F(StrategyTest, RepaintsShowTheWorldAfterHandOversAndTheDistanceView) {
  SlgChildren.WorldSource = LoadGameTextFile;  // the demo world, drawn on the demo map
  ASSERT_TRUE(NewGame(1));
  slg->PaintPoliticalMap();
  ASSERT_EQ(Shown(*slg), FreshPoliticalMap(*slg));
  // A land area changes hands: its colour (and hatching) must follow at once.
  TArea* area = nullptr;
  for (int a = MapFirstLandArea; !area && slg->World->AreaAt(a); ++a) {
    if (slg->World->AreaAt(a)->Owner) area = slg->World->AreaAt(a);
  }
  ASSERT_TRUE(area);
  TCamp* other = nullptr;
  for (int c = 0; c < 8 && !other; ++c) {
    TCamp* camp = slg->World->CampAt(c);
    if (camp && camp != area->Owner && camp->Info && camp->Info->Color != area->Owner->Info->Color) other = camp;
  }
  ASSERT_TRUE(other);
  const std::vector<uint8_t> before = Shown(*slg);
  area->SetOwner(other);
  slg->PaintPoliticalMap();
  EXPECT_NE(Shown(*slg), before);
  EXPECT_EQ(Shown(*slg), FreshPoliticalMap(*slg));
  // The developer's distance view paints over the same picture; the political map comes back.
  slg->PaintDistanceMap(MapFirstLandArea);
  slg->PaintPoliticalMap();
  EXPECT_EQ(Shown(*slg), FreshPoliticalMap(*slg));
}

}  // namespace
}  // namespace strategy_test
