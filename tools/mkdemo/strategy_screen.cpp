// The strategy screen's own pictures: the right column's panels, the bottom bar, the tool, scroll,
// bar and phase buttons, the unit cards and tags, the arms chart's rows and frame (the headers and
// the unit chart's pictures are the charts topic's), the digit strips, the hatch tiles
// and the port symbol. The map pictures come from the demo world's geometry (strategy_map.cpp), the
// hidden highlight "Mask01.jpg" among them (area 1's).
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Key{0, 255, 0};  // colour-keyed pictures are transparent where pure green
constexpr Rgb Steel{58, 66, 78};
constexpr Rgb Brass{176, 150, 92};
constexpr Rgb Ink{230, 224, 204};
// Light plates for the panels the game writes black text on.
constexpr Rgb Paper{206, 204, 192};
// The unit card's face, a middle tone: the side panel writes black on it, the battle screen white.
constexpr Rgb CardFace{150, 150, 134};

// A column panel: a dark steel plate with a bevel, a title band and a little rivet in each corner.
Canvas Panel(int w, int h, const char* title, Rgb tint = Steel) {
  Canvas c(w, h);
  c.VGradient(0, 0, w, h, demo::Lighter(tint, 12), demo::Darker(tint, 30));
  c.Bevel(0, 0, w, h, 2, demo::Lighter(tint, 70), demo::Darker(tint, 50));
  if (title && *title) {
    c.Rect(4, 3, w - 8, 14, demo::Darker(tint, 35));
    c.Label(9, 4, title, 12, Brass);
  }
  for (int x : {5, w - 6})
    for (int y : {h - 6}) c.Disc(x, y, 2, demo::Lighter(tint, 40));
  c.Grain(2, static_cast<uint32_t>(w * 31 + h));
  return c;
}

// The panels' colour where the keyed buttons and icons stand.
Rgb PanelGround(Rgb tint = Steel) { return demo::Mix(demo::Lighter(tint, 12), demo::Darker(tint, 30), 0.3); }

// Four cells side by side on a pure green ground, each drawn by cell(canvas, x0, look) with look 0
// normal, 1 hover, 2 pressed, 3 disabled. The cells are drawn over the panel colour they stand on and
// only the untouched ground becomes the key, so anti-aliased edges blend into the panel, not into green.
template <class Draw>
Canvas KeyedSheet(int cellW, int cellH, Draw cell, Rgb ground = PanelGround()) {
  Canvas c(cellW * 4, cellH, ground);
  for (int look = 0; look < 4; ++look) cell(c, look * cellW, look);
  demo::KeyGround(c, ground, Key);
  return c;
}

Rgb LookOf(Rgb base, int look) {
  switch (look) {
    case 1: return demo::Lighter(base, 40);
    case 2: return demo::Darker(base, 40);
    case 3: return Rgb{96, 96, 96};
    default: return base;
  }
}

// A triangle arrow button (up or down) on a rounded plate.
Canvas ArrowButton(int w, int h, bool up) {
  return KeyedSheet(w, h, [&](Canvas& c, int x0, int look) {
    const Rgb plate = LookOf(Rgb{70, 84, 104}, look);
    c.RoundRect(x0 + 1, 1, w - 2, h - 2, 3, plate);
    const int cx = x0 + w / 2, top = h / 4, bottom = h - h / 4;
    const Rgb arrow = look == 3 ? Rgb{140, 140, 140} : Ink;
    if (up) {
      c.Polygon({cx, top, x0 + w - 6, bottom, x0 + 6, bottom}, arrow);
    } else {
      c.Polygon({x0 + 6, top, x0 + w - 6, top, cx, bottom}, arrow);
    }
  });
}

// A glyph strip of the 16 cells " 0123456789+-x/:", ink colour on transparent ground (its mask).
Canvas DigitStrip(int cellW, int cellH, Rgb ink) {
  const char* glyphs = " 0123456789+-x/:";
  Canvas c(cellW * 16, cellH, Rgb{});
  for (int i = 1; i < 16; ++i) {
    const std::string g(1, glyphs[i]);
    c.Label(i * cellW + cellW / 2, cellH / 2, g, cellH, Rgb{255, 255, 255}, Canvas::Centred);
  }
  // The drawn grey is the coverage: the colour becomes the ink, the coverage the opacity.
  for (int y = 0; y < cellH; ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      uint8_t* p = c.Pixel(x, y);
      const int cover = p[1];
      p[0] = ink.b;
      p[1] = ink.g;
      p[2] = ink.r;
      p[3] = static_cast<uint8_t>(255 - cover);
    }
  }
  return c;
}

// An 8x8 hatch tile: white (255) lines on black.
Canvas HatchTile(bool diagonal) {
  Canvas c(8, 8, Rgb{});
  for (int i = 0; i < 8; ++i) {
    if (diagonal) {
      c.Plot(i, (i + 0) % 8, Rgb{255, 255, 255});
      c.Plot(i, (i + 4) % 8, Rgb{255, 255, 255});
    } else {
      c.Plot(i, 0, Rgb{255, 255, 255});
      c.Plot(0, i, Rgb{255, 255, 255});
    }
  }
  return c;
}

// The port symbol: an anchor on a pale disc, transparent around it.
Canvas PortSymbol() {
  Canvas c(16, 16, Rgb{}, demo::Transparent);
  c.Disc(8, 8, 7, Rgb{236, 236, 244});
  c.Ring(8, 8, 7, 1, Rgb{20, 30, 70});
  c.Line(8, 3, 8, 12, 2, Rgb{20, 30, 70});
  c.Line(5, 5, 11, 5, 1, Rgb{20, 30, 70});
  c.Line(4, 10, 8, 13, 1, Rgb{20, 30, 70});
  c.Line(12, 10, 8, 13, 1, Rgb{20, 30, 70});
  return c;
}

// A button sheet with its label at a size that fits the cell.
Canvas LabelledStrip(int cellW, int cellH, Rgb base, const char* label, int size) {
  Canvas c = demo::ButtonStrip(cellW, cellH, base);
  for (int look = 0; look < 4; ++look) {
    const int shift = look == 2 ? 1 : 0;
    const Rgb ink = look == 3 ? Rgb{170, 170, 170} : Rgb{250, 250, 240};
    const Rgb shade = demo::Darker(base, 70);
    c.Label(look * cellW + cellW / 2 + shift, cellH / 2 + shift, label, size, ink, Canvas::Centred, look == 3 ? nullptr : &shade);
  }
  return c;
}

// A panel the game writes black text on: a pale plate with the same bevel and rivets.
Canvas LightPanel(int w, int h) {
  Canvas c(w, h);
  c.VGradient(0, 0, w, h, demo::Lighter(Paper, 14), demo::Darker(Paper, 22));
  c.Bevel(0, 0, w, h, 2, Rgb{240, 240, 232}, Rgb{96, 100, 108});
  for (int x : {5, w - 6}) c.Disc(x, h - 6, 2, demo::Darker(Paper, 50));
  c.Grain(2, static_cast<uint32_t>(w * 17 + h));
  return c;
}

// The bar's plate starts 28 pixels below its top (the map shows down to y 563, the detail panel's
// second row and the chart's last row through the strip above it); tabs rise from the plate behind
// the resource names. The strip is transparent through the picture's mask.
constexpr int BarPlateTop = 28;
Canvas BarPanel() {
  Canvas c(800, 65, Rgb{30, 27, 22}, demo::Transparent);
  // The three resources, their numbers drawn at y 39 from x 266, 392 and 518 (eight cells each).
  const char* labels[] = {"資金", "開発力", "工業力"};
  const int xs[] = {266, 392, 518};
  for (int x : xs) {
    c.RoundRect(x - 10, 11, 8 * 12 + 20, BarPlateTop - 11 + 6, 5, Rgb{70, 63, 50});
    c.Rect(x - 9, 12, 8 * 12 + 18, 1, Rgb{140, 124, 88});
  }
  c.VGradient(0, BarPlateTop, 800, 65 - BarPlateTop, Rgb{64, 58, 46}, Rgb{30, 27, 22});
  c.Bevel(0, BarPlateTop, 800, 65 - BarPlateTop, 2, Rgb{140, 124, 88}, Rgb{12, 10, 8});
  for (int i = 0; i < 3; ++i) {
    c.Rect(xs[i] - 4, 35, 8 * 12 + 8, 22, Rgb{18, 16, 12});
    c.Frame(xs[i] - 4, 35, 8 * 12 + 8, 22, 1, Rgb{110, 96, 66});
    c.Label(xs[i], 14, labels[i], 12, Brass);
  }
  c.Grain(2, 5);
  return c;
}

// The header panel: the owner's flag at (12, 12), names from x 82, the rate at (130, 48), all black.
Canvas AreaPanel() {
  Canvas c = LightPanel(256, 65);
  c.Frame(10, 10, 64, 44, 1, demo::Darker(Paper, 60));
  return c;
}

// The detail panel: the unit's name at (5, 4), then two rows of four values (light digits in dark
// wells at x 29, 86, 143, 199 and y 25, 43, their black labels 23 pixels to the left). It reaches
// down to the bar's plate, its second row showing through the bar's upper strip.
Canvas DetailPanel() {
  Canvas c = LightPanel(256, 73);
  c.Rect(3, 3, 250, 15, demo::Lighter(Paper, 24));
  for (int y : {25, 43})
    for (int x : {29, 86, 143, 199}) {
      c.Rect(x + 1, y - 1, 3 * 9 + 1, 14, Rgb{34, 38, 46});
      c.Frame(x + 1, y - 1, 3 * 9 + 1, 14, 1, Rgb{96, 100, 108});
    }
  return c;
}

Canvas UnitPanel(bool command) {
  Canvas c = Panel(256, 310, command ? "部隊（命令）" : "部隊（準備）", command ? Rgb{78, 60, 56} : Steel);
  // The fifteen card places, three by five from (6, 20), 82 by 54 apart.
  for (int i = 0; i < 15; ++i) {
    const int x = 6 + 82 * (i % 3), y = 20 + 54 * (i / 3);
    c.Frame(x, y, 80, 52, 1, demo::Darker(Steel, 20));
  }
  // The unit counts line at (10, 296) is black on the colour of (9, 296).
  c.Rect(8, 294, 184, 14, Paper);
  return c;
}

// A unit card: a rounded plate the tag is drawn over, transparent around it (its mask: a JPEG
// cannot keep an exact key colour).
Canvas CardSheet() {
  const Rgb ground = PanelGround();
  Canvas c(80 * 4, 52, ground, demo::Transparent);
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * 80;
    const Rgb base = look == 1 ? demo::Lighter(CardFace, 30) : look == 2 ? Rgb{196, 168, 104} : look == 3 ? Rgb{128, 128, 128} : CardFace;
    c.RoundRect(x0 + 1, 1, 78, 50, 5, demo::Darker(base, 60));
    c.RoundRect(x0 + 2, 2, 76, 48, 4, base);
    c.Rect(x0 + 3, 40, 74, 1, demo::Darker(base, 25));
  }
  return c;
}

// The clean tag: all transparent (its mask), so the card's look shows through; the unit's icon,
// camp strip and texts are drawn into it and become opaque there.
Canvas TagSheet() { return Canvas(80 * 4, 52, CardFace, demo::Transparent); }

// The vacant-site icon: four cells of an empty lot.
Canvas VacantIcon() {
  return KeyedSheet(40, 40, [](Canvas& c, int x0, int look) {
    const Rgb ground = LookOf(Rgb{120, 106, 72}, look);
    c.RoundRect(x0 + 2, 2, 36, 36, 6, ground);
    c.Frame(x0 + 8, 10, 24, 20, 1, demo::Darker(ground, 50));
    c.Line(x0 + 8, 10, x0 + 32, 30, 1, demo::Darker(ground, 50));
  });
}

// The frame round the hovered chart row: a thin outline, transparent inside (its mask).
Canvas ChartFrame() {
  Canvas c(768, 18, Rgb{}, demo::Transparent);
  c.Frame(0, 0, 768, 18, 1, Rgb{230, 200, 120});
  return c;
}

}  // namespace

DEMO_ASSET(strategy_screen) {
  using demo::Graph;
  out.Picture(Graph, "Pnl_Top.jpg", Panel(256, 49, ""));
  out.Picture(Graph, "Pnl_Area.jpg", AreaPanel());
  out.Picture(Graph, "Pnl_Inst.jpg", Panel(256, 66, ""));
  out.Picture(Graph, "Pnl_Bti_pp.jpg", UnitPanel(false));
  out.Picture(Graph, "Pnl_Bti_cm.jpg", UnitPanel(true));
  out.Picture(Graph, "Pnl_Detail.jpg", DetailPanel());
  out.Picture(Graph, "Pnl_Bar.jpg", BarPanel(), demo::WithMask);
  out.Picture(Graph, "Ic_B空き地.png", VacantIcon());
  out.Picture(Graph, "Btn_tl000.jpg", demo::ButtonStrip(36, 18, Rgb{90, 100, 116}));
  out.Picture(Graph, "Pnl_ButaiTag.jpg", CardSheet(), demo::WithMask);
  out.Picture(Graph, "Pnl_Tag0.jpg", TagSheet(), demo::WithMask);
  out.Picture(Graph, "ScBtn_UP.png", ArrowButton(25, 15, true));
  out.Picture(Graph, "ScBtn_DW.png", ArrowButton(25, 15, false));
  out.Picture(Graph, "ScBtn_Slider.png", KeyedSheet(25, 20, [](Canvas& c, int x0, int look) {
                c.RoundRect(x0 + 3, 1, 19, 18, 4, LookOf(Rgb{150, 140, 110}, look));
              }));
  out.Picture(Graph, "ScBtn_Line.png", Canvas(4, 120, Rgb{70, 76, 90}));
  out.Picture(Graph, "Btn_Close.png", KeyedSheet(25, 25, [](Canvas& c, int x0, int look) {
                c.Disc(x0 + 12, 12, 11, LookOf(Rgb{140, 50, 44}, look));
                c.Line(x0 + 7, 7, x0 + 17, 17, 2, Ink);
                c.Line(x0 + 17, 7, x0 + 7, 17, 2, Ink);
              }));
  out.Picture(Graph, "Btn_Menu.jpg", LabelledStrip(80, 50, Rgb{96, 84, 60}, "メニュー", 17));
  out.Picture(Graph, "Btn_Bar01.jpg", LabelledStrip(54, 48, Rgb{70, 84, 104}, "兵器", 18));
  out.Picture(Graph, "Btn_Bar02.jpg", LabelledStrip(54, 48, Rgb{70, 84, 104}, "部隊", 18));
  out.Picture(Graph, "Btn_Phase_pp.jpg", LabelledStrip(170, 40, Rgb{60, 96, 70}, "準備フェイズ終了", 18));
  out.Picture(Graph, "Btn_Phase_cm.jpg", LabelledStrip(170, 40, Rgb{120, 70, 56}, "命令フェイズ終了", 18));
  out.Picture(Graph, "Chrt_Pnl01.png", Canvas(768, 18, Rgb{30, 34, 42}));
  out.Picture(Graph, "Chrt_Frm.png", ChartFrame(), demo::WithMask);
  out.Picture(Graph, "Mj14.png", DigitStrip(10, 14, Rgb{240, 232, 200}), demo::WithMask);
  out.Picture(Graph, "Mj14r.png", DigitStrip(10, 14, Rgb{236, 70, 60}), demo::WithMask);
  out.Picture(Graph, "Mj12.png", DigitStrip(9, 12, Rgb{240, 232, 200}), demo::WithMask);
  out.Picture(Graph, "tile01.png", HatchTile(true));
  out.Picture(Graph, "tile02.png", HatchTile(false));
  out.Picture(Graph, "MK_port.png", PortSymbol(), demo::WithMask);
}
