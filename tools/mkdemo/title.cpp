// The front end's pictures: the studio logo, the notice and date cards of the logo sequence, the
// title picture with its menu buttons, the side selection's previews and side buttons, and the
// opening scene's background and narrator.
#include <cmath>
#include <string>
#include <vector>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Gold{214, 180, 96};
constexpr Rgb Paper{236, 230, 214};

// The studio's mark: a quill over a ring, with the studio's name below.
Canvas StudioLogo() {
  Canvas c(800, 600, Rgb{250, 248, 242});
  c.RadialGradient(400, 250, 420, Rgb{255, 255, 252}, Rgb{222, 218, 206});
  c.Ring(400, 240, 96, 6, Rgb{46, 84, 70});
  c.Disc(400, 240, 84, Rgb{66, 118, 96});
  // The quill: a long feather vane and its shaft.
  c.Polygon({352, 318, 440, 150, 458, 140, 452, 166, 372, 314}, Rgb{244, 240, 226});
  c.Line(352, 322, 452, 146, 3, Rgb{120, 92, 52});
  for (int i = 0; i < 7; ++i) c.Line(370 + i * 11, 292 - i * 20, 384 + i * 11, 288 - i * 20, 1, Rgb{170, 160, 140});
  c.Label(400, 392, "JUNIPER QUILL", 44, Rgb{40, 64, 56}, Canvas::Centred);
  c.Label(400, 436, "G A M E S", 22, Rgb{96, 120, 108}, Canvas::Centred);
  c.Line(260, 462, 540, 462, 1, Rgb{160, 170, 160});
  return c;
}

// The notice card before the opening.
Canvas NoticeCard() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 600, Rgb{10, 14, 26}, Rgb{4, 6, 12});
  c.Line(200, 236, 600, 236, 1, Rgb{90, 96, 120});
  c.Line(200, 364, 600, 364, 1, Rgb{90, 96, 120});
  c.Label(400, 276, "この物語はフィクションです。", 24, Paper, Canvas::Centred);
  c.Label(400, 322, "実在の人物・団体・事件とは関係ありません。", 18, Rgb{176, 176, 186}, Canvas::Centred);
  return c;
}

// The date card the opening scene starts from.
Canvas DateCard() {
  Canvas c(800, 600, Rgb{6, 6, 8});
  for (int x = 40; x < 800; x += 80) c.Line(x, 0, x, 600, 1, Rgb{16, 18, 22});
  for (int y = 20; y < 600; y += 80) c.Line(0, y, 800, y, 1, Rgb{16, 18, 22});
  c.Label(400, 280, "一九三九年　夏", 40, Rgb{220, 210, 190}, Canvas::Centred);
  c.Label(400, 336, "ヨーロッパ", 20, Rgb{140, 132, 120}, Canvas::Centred);
  return c;
}

// The title: a stormy dawn over a fortified ridge, the product title large, and a dark panel on
// the right where the menu buttons sit.
Canvas TitlePicture() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 420, Rgb{24, 30, 54}, Rgb{168, 96, 64});
  c.Disc(180, 400, 70, Rgb{246, 190, 120});
  c.VGradient(0, 420, 800, 180, Rgb{36, 30, 34}, Rgb{12, 10, 14});
  // Clouds.
  for (int i = 0; i < 6; ++i) c.RoundRect(40 + i * 130, 120 + (i % 3) * 40, 180, 26, 13, demo::Lighter(Rgb{60, 52, 70}, i * 5));
  // The ridge with its fortress and searchlight beams.
  c.Polygon({0, 470, 140, 420, 300, 446, 460, 400, 640, 438, 800, 410, 800, 600, 0, 600}, Rgb{22, 20, 26});
  c.Rect(420, 360, 90, 50, Rgb{20, 18, 24});
  c.Rect(440, 330, 20, 30, Rgb{20, 18, 24});
  c.Polygon({450, 332, 330, 60, 360, 56}, Rgb{120, 110, 100});
  c.Polygon({452, 332, 610, 40, 640, 48}, Rgb{110, 100, 96});
  // Aircraft in formation.
  for (int i = 0; i < 3; ++i) {
    const int x = 560 + i * 40, y = 180 + i * 18;
    c.Line(x - 14, y, x + 14, y, 2, Rgb{18, 16, 22});
    c.Line(x, y - 5, x, y + 5, 2, Rgb{18, 16, 22});
  }
  c.Grain(3, 21);
  // The product title.
  const Rgb shadow{10, 8, 12};
  c.Label(300, 120, "ヴォルタン", 112, Rgb{236, 222, 180}, Canvas::Centred, &shadow);
  c.Line(90, 196, 510, 196, 2, Gold);
  c.Label(300, 222, "VORTAN  ―欧州戦記 一九三九―", 24, Paper, Canvas::Centred, &shadow);
  // The menu panel.
  c.RoundRect(584, 338, 192, 212, 10, Rgb{40, 36, 30});
  c.RoundRect(588, 342, 184, 204, 8, Rgb{18, 20, 30});
  c.Label(16, 578, "(C) Juniper Quill Games  demo", 14, Rgb{150, 140, 130});
  return c;
}

// The menu sheet: 4 columns (normal, hover, pressed, disabled) x 5 rows (new game, load, gallery,
// settings, exit) of 160x36 cells, transparent around rounded buttons (mask and green key).
Canvas TitleButtons() {
  constexpr int W = 160, H = 36;
  const char* labels[5] = {"はじめから", "つづきから", "ギャラリー", "設定", "終了"};
  Canvas c(W * 4, H * 5, Rgb{0, 255, 0}, demo::Transparent);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int x = col * W, y = row * H;
      Rgb rim = Gold, top{58, 66, 96}, bottom{24, 28, 46}, ink = Paper;
      if (col == 1) {
        rim = Rgb{255, 226, 140};
        top = Rgb{96, 104, 150};
        bottom = Rgb{44, 50, 84};
        ink = Rgb{255, 248, 220};
      } else if (col == 2) {
        rim = Rgb{150, 120, 60};
        top = Rgb{18, 20, 36};
        bottom = Rgb{40, 46, 72};
      } else if (col == 3) {
        rim = Rgb{104, 104, 104};
        top = Rgb{70, 70, 74};
        bottom = Rgb{50, 50, 54};
        ink = Rgb{128, 128, 132};
      }
      c.RoundRect(x + 2, y + 2, W - 4, H - 4, 10, rim);
      Canvas face(W - 8, H - 8);
      face.VGradient(0, 0, W - 8, H - 8, top, bottom);
      for (int yy = 0; yy < H - 8; ++yy)
        for (int xx = 0; xx < W - 8; ++xx) {
          // Rounded inner face: skip the corners.
          const int cx = xx < 8 ? 8 - xx : xx > W - 17 ? xx - (W - 17) : 0;
          const int cy = yy < 8 ? 8 - yy : yy > H - 17 ? yy - (H - 17) : 0;
          if (cx * cx + cy * cy > 64) continue;
          const uint8_t* p = face.Pixel(xx, yy);
          c.Plot(x + 4 + xx, y + 4 + yy, Rgb{p[2], p[1], p[0]});
        }
      const int shift = col == 2 ? 1 : 0;
      const Rgb shade{8, 8, 12};
      c.Label(x + W / 2 + shift, y + H / 2 + shift, labels[row], 20, ink, Canvas::Centred, col == 3 ? nullptr : &shade);
    }
  }
  return c;
}

struct Side {
  const char* name;
  const char* mark;
  const char* lead;
  const char* strengths[3];
  Rgb colour;
  int homeX, homeY;  // where its home land lies on the preview map
};

const Side Sides[3] = {
    {"ドイツ", "独", "中欧の工業国。精強な陸軍と空軍で短期決戦を狙う。",
     {"陸軍　■■■■□", "海軍　■■□□□", "空軍　■■■■□"}, Rgb{96, 100, 110}, 520, 300},
    {"イギリス", "英", "海に守られた島国。世界最大の艦隊で海を制す。",
     {"陸軍　■■□□□", "海軍　■■■■■", "空軍　■■■□□"}, Rgb{58, 82, 130}, 420, 240},
    {"ソ連", "ソ", "広大な東の大国。尽きぬ兵力で敵を押し返す。",
     {"陸軍　■■■■■", "海軍　■□□□□", "空軍　■■■□□"}, Rgb{140, 50, 44}, 680, 250},
};

// A side's preview: its name and strengths on the left, a sketch map of Europe on the right with its
// home land lit, and the strip along the bottom where the three side buttons sit.
Canvas SidePreview(const Side& s) {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 600, demo::Darker(s.colour, 40), Rgb{12, 12, 16});
  // The sea and a few land masses.
  c.RoundRect(360, 90, 420, 400, 18, Rgb{28, 44, 70});
  const Rgb land{86, 92, 70};
  c.Polygon({400, 220, 440, 200, 452, 250, 430, 290, 404, 270}, land);                            // the isles
  c.Polygon({470, 330, 520, 250, 600, 230, 760, 200, 760, 420, 600, 440, 520, 470, 470, 420}, land);  // the continent
  c.Polygon({380, 440, 440, 400, 470, 430, 450, 480, 390, 480}, land);                            // the south-west
  c.Disc(s.homeX, s.homeY, 34, demo::Lighter(s.colour, 60));
  c.Ring(s.homeX, s.homeY, 44, 3, Gold);
  c.Label(s.homeX, s.homeY, s.name, 18, Paper, Canvas::Centred);
  c.Frame(360, 90, 420, 400, 2, Rgb{120, 110, 80});
  // The side's name and strengths.
  const Rgb shadow{0, 0, 0};
  c.Label(40, 40, "陣営選択", 22, Gold, Canvas::Left, &shadow);
  c.Label(40, 100, s.name, 64, Paper, Canvas::Left, &shadow);
  c.Line(40, 178, 330, 178, 2, Gold);
  c.Label(40, 196, s.lead, 13, Rgb{220, 216, 204});
  for (int i = 0; i < 3; ++i) c.Label(56, 250 + i * 34, s.strengths[i], 20, Paper);
  // The buttons' strip.
  c.Rect(0, 530, 800, 70, Rgb{16, 16, 22});
  c.Line(0, 530, 800, 530, 2, Gold);
  c.Label(230, 560, "左クリックで決定　右クリックで戻る", 16, Rgb{200, 196, 180});
  return c;
}

// The opening's background: a harbour at night, a lighthouse and a waiting ship.
Canvas HarbourAtNight() {
  Canvas c(800, 600);
  c.VGradient(0, 0, 800, 380, Rgb{8, 12, 32}, Rgb{36, 44, 80});
  for (int i = 0; i < 40; ++i) c.Plot((i * 173) % 800, (i * 97) % 300, Rgb{220, 220, 240});
  c.Disc(640, 90, 26, Rgb{230, 226, 200});
  c.VGradient(0, 380, 800, 220, Rgb{18, 26, 50}, Rgb{6, 8, 18});
  // The pier and the ship.
  c.Rect(0, 440, 300, 26, Rgb{30, 26, 24});
  c.Polygon({360, 410, 700, 410, 670, 450, 390, 450}, Rgb{26, 28, 34});
  c.Rect(470, 360, 120, 50, Rgb{32, 34, 40});
  c.Rect(520, 320, 24, 40, Rgb{38, 40, 46});
  for (int i = 0; i < 5; ++i) c.Rect(484 + i * 22, 378, 8, 6, Rgb{240, 200, 110});
  // The lighthouse and its beam.
  c.Rect(96, 300, 30, 140, Rgb{200, 196, 186});
  c.Polygon({111, 306, 380, 240, 380, 290}, Rgb{70, 74, 96});
  c.Disc(111, 300, 10, Rgb{255, 236, 160});
  for (int y = 470; y < 600; y += 12) c.Line(40 + (y * 7) % 200, y, 140 + (y * 7) % 200, y, 1, Rgb{40, 52, 90});
  c.Grain(3, 33);
  return c;
}

// The narrator: an old admiral in a dark coat, opaque only where he is.
Canvas Admiral() {
  Canvas c(400, 600, Rgb{}, demo::Transparent);
  const int cx = 200;
  const Rgb coat{28, 32, 52};
  c.Polygon({cx - 124, 600, cx - 110, 340, cx - 72, 256, cx + 72, 256, cx + 110, 340, cx + 124, 600}, coat);
  c.Polygon({cx - 18, 256, cx, 330, cx + 18, 256}, Rgb{226, 224, 218});
  for (int y = 360; y < 580; y += 44) {
    c.Disc(cx - 30, y, 5, Gold);
    c.Disc(cx + 30, y, 5, Gold);
  }
  c.Rect(cx - 104, 306, 36, 8, Gold);
  c.Rect(cx + 68, 306, 36, 8, Gold);
  c.Rect(cx - 18, 220, 36, 40, Rgb{206, 170, 140});
  c.Disc(cx, 184, 52, Rgb{218, 184, 154});
  c.RoundRect(cx - 56, 196, 112, 48, 20, Rgb{226, 226, 226});  // a white beard
  c.RoundRect(cx - 64, 114, 128, 36, 12, coat);
  c.Rect(cx - 60, 142, 120, 8, Gold);
  c.Rect(cx - 50, 150, 100, 6, Rgb{16, 16, 18});
  c.Disc(cx - 20, 180, 5, Rgb{30, 24, 20});
  c.Disc(cx + 20, 180, 5, Rgb{30, 24, 20});
  c.Line(cx - 32, 168, cx - 10, 170, 3, Rgb{236, 236, 236});
  c.Line(cx + 10, 170, cx + 32, 168, 3, Rgb{236, 236, 236});
  return c;
}

}  // namespace

DEMO_ASSET(title) {
  out.Picture(demo::Graph, "jqlogo.jpg", StudioLogo());
  out.Picture(demo::Graph, "pic00099.jpg", NoticeCard());
  out.Picture(demo::Graph, "pic99998.jpg", DateCard());
  out.Picture(demo::Graph, "title.jpg", TitlePicture());
  out.Picture(demo::Graph, "ttlbtn.png", TitleButtons(), demo::WithMask);
}

DEMO_ASSET(side_selection) {
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    out.Picture(demo::Graph, "PlSelBG0" + n + ".jpg", SidePreview(Sides[i]));
    out.Picture(demo::Graph, "PlSelBtn0" + n + ".jpg", demo::ButtonStrip(52, 52, Sides[i].colour, Sides[i].mark));
  }
}

DEMO_ASSET(opening) {
  const Canvas harbour = HarbourAtNight();
  out.Picture(demo::Graph2, "pic00030.jpg", harbour);
  out.Picture(demo::Graph, "Thm00030.jpg", demo::Thumbnail(harbour));  // its gallery thumbnail
  out.Picture(demo::Graph, "std07001.jpg", Admiral(), demo::WithMask);
}
