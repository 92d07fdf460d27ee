// The story scene's pictures: the placeholders the story mode starts from, the message window with
// its four buttons, a background of a border town and an officer in two moods.
#include <cmath>
#include <string>
#include <vector>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr int StdWidth = 400, StdHeight = 600;

// An evening over a border town: a graded sky, a low sun, hills, roofs and a watchtower.
Canvas BorderTownAtDusk() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 360, Rgb{38, 44, 86}, Rgb{214, 132, 84});
  c.Disc(610, 330, 46, Rgb{250, 210, 140});
  c.VGradient(0, 360, 800, 240, Rgb{70, 62, 58}, Rgb{30, 26, 24});
  // Far hills.
  c.Polygon({0, 372, 120, 330, 260, 356, 400, 318, 560, 350, 700, 322, 800, 344, 800, 380, 0, 380}, Rgb{64, 58, 74});
  // Roofs of the town.
  for (int i = 0; i < 9; ++i) {
    int x = 30 + i * 86, w = 70 + (i % 3) * 8, h = 40 + (i * 37) % 30;
    c.Rect(x, 420 - h, w, h + 60, Rgb{46, 40, 38});
    c.Polygon({x - 6, 420 - h, x + w / 2, 392 - h, x + w + 6, 420 - h}, Rgb{88, 52, 40});
    c.Rect(x + 12, 432 - h, 10, 12, Rgb{240, 196, 110});  // a lit window
  }
  // The watchtower with its flag.
  c.Rect(140, 250, 26, 200, Rgb{36, 30, 30});
  c.Polygon({128, 250, 153, 222, 178, 250}, Rgb{60, 36, 30});
  c.Line(153, 222, 153, 190, 2, Rgb{30, 26, 24});
  c.Polygon({154, 190, 190, 198, 154, 206}, Rgb{170, 30, 30});
  c.Grain(4, 11);
  return c;
}

// A standing officer in a long coat, his picture opaque only where he is (the mask is the A byte).
Canvas Officer(Rgb coat, Rgb band, bool stern) {
  Canvas c(StdWidth, StdHeight, Rgb{}, demo::Transparent);
  const int cx = StdWidth / 2;
  // Coat and shoulders.
  c.Polygon({cx - 120, 600, cx - 104, 330, cx - 70, 250, cx + 70, 250, cx + 104, 330, cx + 120, 600}, coat);
  c.Polygon({cx - 16, 250, cx, 320, cx + 16, 250}, Rgb{220, 216, 206});  // collar and shirt
  c.Line(cx, 320, cx, 600, 2, demo::Darker(coat, 30));
  for (int y = 350; y < 580; y += 48) c.Disc(cx + 26, y, 5, Rgb{200, 170, 80});  // buttons
  c.Rect(cx - 98, 300, 34, 8, band);                                              // shoulder boards
  c.Rect(cx + 64, 300, 34, 8, band);
  // Head, cap and face.
  c.Rect(cx - 18, 214, 36, 40, Rgb{214, 176, 146});
  c.Disc(cx, 180, 52, Rgb{226, 190, 160});
  c.RoundRect(cx - 62, 112, 124, 34, 12, demo::Darker(coat, 20));
  c.Rect(cx - 58, 140, 116, 10, band);
  c.Rect(cx - 48, 150, 96, 6, Rgb{24, 22, 20});  // visor
  c.Disc(cx - 20, 182, 5, Rgb{30, 24, 20});
  c.Disc(cx + 20, 182, 5, Rgb{30, 24, 20});
  if (stern) {
    c.Line(cx - 30, 168, cx - 10, 174, 3, Rgb{60, 40, 30});  // knitted brows
    c.Line(cx + 10, 174, cx + 30, 168, 3, Rgb{60, 40, 30});
    c.Line(cx - 14, 210, cx + 14, 210, 3, Rgb{120, 60, 50});
  } else {
    c.Line(cx - 30, 170, cx - 10, 168, 2, Rgb{60, 40, 30});
    c.Line(cx + 10, 168, cx + 30, 170, 2, Rgb{60, 40, 30});
    c.Line(cx - 14, 206, cx, 212, 2, Rgb{140, 70, 60});
    c.Line(cx, 212, cx + 14, 206, 2, Rgb{140, 70, 60});
  }
  return c;
}

// The message window: a deep blue panel with a brass rim, slightly lighter at the top.
Canvas MessageFrame() {
  Canvas c(800, 128, Rgb{8, 10, 18});
  c.RoundRect(2, 2, 796, 124, 10, Rgb{150, 120, 60});
  c.RoundRect(5, 5, 790, 118, 8, Rgb{20, 28, 56});
  c.VGradient(8, 8, 784, 112, Rgb{34, 46, 88}, Rgb{14, 20, 44});
  return c;
}

}  // namespace

DEMO_ASSET(story) {
  // The story mode's placeholders: an empty screen and an invisible standing picture.
  out.Picture(demo::Graph2, "pic00999.jpg", Canvas(800, 600, Rgb{0, 0, 0}));
  Canvas none(StdWidth, StdHeight, Rgb{255, 255, 255}, demo::Transparent);
  out.Picture(demo::Graph, "Std00000.jpg", none, demo::WithMask);

  out.Picture(demo::Graph2, "pic00002.jpg", BorderTownAtDusk());
  out.Picture(demo::Graph, "std01001.jpg", Officer(Rgb{78, 84, 62}, Rgb{170, 40, 40}, false), demo::WithMask);
  out.Picture(demo::Graph, "std01002.jpg", Officer(Rgb{78, 84, 62}, Rgb{170, 40, 40}, true), demo::WithMask);

  out.Picture(demo::Graph, "MWFrm.jpg", MessageFrame());
  const Rgb button{52, 70, 120};
  out.Picture(demo::Graph, "msg_Btn_b.jpg", demo::ButtonStrip(44, 30, button, "ログ"));
  out.Picture(demo::Graph, "msg_Btn_x.jpg", demo::ButtonStrip(64, 30, button, "消す"));
  out.Picture(demo::Graph, "msg_Btn_f.jpg", demo::ButtonStrip(80, 30, Rgb{110, 60, 50}, "早送り"));
  out.Picture(demo::Graph, "msg_Btn_c.jpg", demo::ButtonStrip(32, 32, button, "設"));
}
