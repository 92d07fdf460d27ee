// The gallery's pictures: its background with the header bar, the two tabs, the empty thumbnail
// frame, and the thumbnail of the first picture row ("Thm" + the row's first picture cell + ".jpg",
// 200x150; the other rows' thumbnails are made beside their backgrounds).
#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Gold{214, 180, 96};
constexpr Rgb Paper{236, 230, 214};

// The background: a dark green cloth, the title, and the bar along the bottom where the seen
// percentage (x 392) and the page (x 636, between the page buttons at 586 and 694) are written.
Canvas GalleryBackground() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 600, Rgb{34, 52, 44}, Rgb{14, 22, 18});
  c.Grain(4, 57);
  const Rgb shadow{0, 0, 0};
  c.Label(24, 10, "ギャラリー", 28, Gold, Canvas::Left, &shadow);
  c.Line(0, 48, 800, 48, 2, demo::Darker(Gold, 30));
  c.Rect(0, 548, 800, 52, Rgb{10, 14, 12});
  c.Line(0, 548, 800, 548, 2, demo::Darker(Gold, 30));
  c.Label(24, 562, "右クリックで戻る", 14, Rgb{170, 170, 160});
  c.Label(300, 561, "閲覧率", 16, Rgb{200, 196, 180});
  c.Label(524, 561, "ページ", 16, Rgb{200, 196, 180});
  return c;
}

// The empty frame: a dark picture well with a padlock, and the paper strip for the caption below.
Canvas ThumbnailFrame() {
  Canvas c(212, 190, Rgb{96, 70, 40});
  c.Bevel(0, 0, 212, 190, 3, Rgb{150, 116, 70}, Rgb{52, 36, 20});
  c.Rect(6, 6, 200, 150, Rgb{28, 30, 34});
  c.Frame(5, 5, 202, 152, 1, Rgb{40, 28, 16});
  // The padlock.
  c.Ring(106, 68, 18, 5, Rgb{120, 124, 132});
  c.RoundRect(84, 72, 44, 36, 5, Rgb{140, 144, 152});
  c.Disc(106, 86, 5, Rgb{40, 42, 48});
  c.Rect(104, 88, 4, 10, Rgb{40, 42, 48});
  c.Rect(4, 160, 204, 26, Paper);
  return c;
}

}  // namespace

DEMO_ASSET(gallery) {
  out.Picture(demo::Graph, "Glry.jpg", GalleryBackground());
  out.Picture(demo::Graph, "Glry_Tag01.jpg", demo::ButtonStrip(200, 34, Rgb{92, 70, 44}, "一枚絵"));
  out.Picture(demo::Graph, "Glry_Tag02.jpg", demo::ButtonStrip(200, 34, Rgb{92, 70, 44}, "場面回想"));
  out.Picture(demo::Graph, "GrlyNull.jpg", ThumbnailFrame());
  out.Picture(demo::Graph, "Thm00001.jpg", demo::Thumbnail(demo::EveningHill()));
}
