// The pictures of the dialogs that develop, produce, convert and upgrade: their panels with the
// labels of the values and costs, the list rows, the start buttons, the evolution chart's arrows
// and empty icons, the production slot's empty look, and the choice captions. The arms
// icons and illustrations, the digit strips and the scroll buttons are the strategy screen's, and
// the busy label "Lb_Product.png" the side panels', the sheet's OK "Btn_CmbOK.jpg" the battle screen's.
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Key{0, 255, 0};
constexpr Rgb Plate{50, 56, 68};
constexpr Rgb Ink{230, 224, 204};
constexpr Rgb Brass{176, 150, 92};
constexpr Rgb Paper{214, 206, 180};

const char* const ValueLabels[8] = {"対空", "対地", "対施設", "対艦", "対潜", "防御", "回避", "移動"};

Canvas Plated(int w, int h, Rgb base = Plate) {
  Canvas c(w, h);
  c.VGradient(0, 0, w, h, demo::Lighter(base, 12), demo::Darker(base, 24));
  c.Bevel(0, 0, w, h, 3, demo::Lighter(base, 60), demo::Darker(base, 40));
  c.Grain(2, static_cast<uint32_t>(w * 7 + h));
  return c;
}

// A detail panel: a frame for the illustration, the eight value rows from valueY, the three costs.
Canvas DetailPanel(int w, int h, int valueY, int costY, const char* const costs[3]) {
  Canvas c = Plated(w, h);
  c.Rect(8, 30, w - 16, 1, Brass);
  for (int r = 0; r < 8; ++r) {
    const int y = valueY + 18 * r;
    if (r % 2 == 0) c.Rect(8, y - 2, w - 16, 18, demo::Darker(Plate, 20));
    c.Label(14, y, ValueLabels[r], 13, Ink);
  }
  for (int r = 0; r < 3; ++r) c.Label(14, costY + 18 * r, costs[r], 13, Brass);
  return c;
}

// Four looks of a list row on a light plate (the row text is black).
Canvas RowSheet(int w, int h) {
  Canvas c(w * 4, h, Key);
  for (int look = 0; look < 4; ++look) {
    const Rgb face = look == 1 ? Rgb{236, 226, 190} : look == 2 ? Rgb{196, 180, 130} : look == 3 ? Rgb{150, 150, 150} : Paper;
    c.RoundRect(look * w + 1, 1, w - 2, h - 2, 3, face);
  }
  return c;
}

// An arrow on a transparent ground, along x (right) or y (down).
Canvas Arrow(int w, int h, bool down) {
  Canvas c(w, h, Rgb{}, 255);
  const Rgb ink{236, 200, 90};
  if (down) {
    c.Rect(w / 2 - 2, 0, 4, h - 8, ink);
    c.Polygon({0, h - 9, w, h - 9, w / 2, h}, ink);
  } else {
    c.Rect(0, h / 2 - 2, w - 8, 4, ink);
    c.Polygon({w - 9, 0, w - 9, h, w, h / 2}, ink);
  }
  return c;
}

// A diagonal arrow down to the right.
Canvas SlantArrow(int w, int h) {
  Canvas c(w, h, Rgb{}, 255);
  const Rgb ink{236, 200, 90};
  c.Line(0, 2, w - 6, h - 6, 3, ink);
  c.Polygon({w - 12, h - 2, w, h, w - 2, h - 12}, ink);
  return c;
}

// An empty icon slot: four looks of a frame on a dark ground.
Canvas EmptyIcons(int w, int h) {
  Canvas c(w * 4, h, Rgb{34, 38, 46});
  for (int look = 0; look < 4; ++look) {
    const Rgb edge = look == 1 ? Rgb{200, 190, 150} : Rgb{110, 110, 110};
    c.Frame(look * w + 2, 2, w - 4, h - 4, 1, edge);
  }
  return c;
}

// A label over an icon: a band with a word, transparent elsewhere.
Canvas IconLabel(const char* word, Rgb band) {
  Canvas c(48, 32, Rgb{}, 255);
  c.Rect(0, 20, 48, 12, band);
  c.Label(24, 26, word, 11, Ink, Canvas::Centred);
  return c;
}

// A choice caption: the band to the right of the choice icon (its text at y 12, or 46 for the later
// ones). A later caption starts 27 pixels below the top of the one before: its top is transparent
// (by its mask) but for the branch down from the choice above.
Canvas Caption(bool later) {
  const int top = later ? 37 : 3, h = top + 42;
  Canvas c(290, h, Plate);
  if (later) c.Clear(0, 0, 290, top);
  c.RoundRect(30, top, 256, h - top - 2, 6, demo::Darker(Plate, 20));
  c.Frame(30, top, 256, h - top - 2, 1, Brass);
  if (later) c.Rect(60, 0, 3, top + 2, Brass);
  return c;
}

}  // namespace

DEMO_ASSET(arms_dialogs) {
  using demo::Graph;
  // Development.
  // The panels whose text is black are light.
  constexpr Rgb Light{178, 170, 140};
  Canvas develop = Plated(320, 420, Light);
  constexpr Rgb Umber{92, 70, 40};
  develop.Rect(8, 174, 280, 1, Umber);
  out.Picture(Graph, "Dlg_Develop.jpg", develop);
  const char* const devCosts[3] = {"資金", "開発", "期間"};
  out.Picture(Graph, "Dlg_ArmsDetail.jpg", DetailPanel(240, 420, 171, 320, devCosts));
  out.Picture(Graph, "IC_ANullmini.png", EmptyIcons(20, 20));
  out.Picture(Graph, "Btn_DevStart.jpg", demo::ButtonStrip(160, 30, Rgb{150, 126, 70}, "開発開始"));
  out.Picture(Graph, "DlPnl_ArmsItem2.png", RowSheet(280, 24));
  out.Picture(Graph, "ScBtn_LineDvl.png", Canvas(4, 173, Rgb{70, 76, 90}));
  out.Picture(Graph, "Dlg_Arr0.png", Arrow(14, 28, true), demo::WithMask);
  out.Picture(Graph, "Dlg_Arr1.png", Arrow(150, 14, false), demo::WithMask);
  out.Picture(Graph, "Dlg_Arr2.png", Arrow(34, 14, false), demo::WithMask);
  out.Picture(Graph, "Dlg_Arr3.png", SlantArrow(90, 16), demo::WithMask);
  out.Picture(Graph, "Dlg_Arr4.png", Arrow(14, 86, true), demo::WithMask);
  out.Picture(Graph, "Dlg_Arr5.png", Arrow(14, 42, true), demo::WithMask);
  // Production.
  Canvas product = Plated(540, 330, Light);
  product.Rect(314, 66, 186, 1, Umber);
  product.Label(318, 52, "生産可能な兵器", 12, Umber);
  out.Picture(Graph, "Dlg_Product.jpg", product);
  Canvas slots(300, 220, Rgb{136, 126, 98});
  slots.Rect(0, 34, 300, 2, Brass);
  const char* const productCosts[2] = {"資金", "工業"};
  for (int r = 0; r < 2; ++r) slots.Label(6, 180 + 20 * r, productCosts[r], 13, Rgb{60, 50, 30});
  slots.Label(160, 200, "期間", 13, Rgb{60, 50, 30});
  // Each label left of its value: air, land, facility, ship, submarine, defence, evasion, move.
  const int slotValueAt[8][2] = {{168, 92}, {244, 92}, {168, 111}, {244, 111}, {168, 130}, {168, 149}, {244, 149}, {168, 168}};
  for (int r = 0; r < 8; ++r) slots.Label(slotValueAt[r][0] - 34, slotValueAt[r][1] + 1, ValueLabels[r], 11, Rgb{40, 32, 20});
  out.Picture(Graph, "DlPnl_Butai.png", slots);
  // "Ic_ANull.png", the empty arms icon in the arms icons' cell size, is the unit selection's.
  out.Picture(Graph, "Btn_PrdStart.jpg", demo::ButtonStrip(100, 28, Rgb{150, 126, 70}, "生産"));
  out.Picture(Graph, "DlPnl_ArmsItem.png", RowSheet(186, 18));
  out.Picture(Graph, "ScBtn_LinePrd.png", Canvas(4, 197, Rgb{70, 76, 90}));
  // The arms detail sheet.
  Canvas sheet = Plated(300, 330);
  const int sheetValueAt[8][2] = {{172, 66}, {252, 66}, {172, 84}, {252, 84}, {172, 102}, {172, 120}, {252, 120}, {172, 138}};
  for (int r = 0; r < 8; ++r) sheet.Label(sheetValueAt[r][0] - 36, sheetValueAt[r][1] + 1, ValueLabels[r], 11, Ink);
  const char* const sheetCosts[3] = {"資金", "開発", "工業"};
  for (int r = 0; r < 3; ++r) sheet.Label(10, 198 + 18 * r, sheetCosts[r], 13, Brass);
  sheet.Label(140, 214, "開発期間", 11, Brass);
  sheet.Label(140, 232, "生産期間", 11, Brass);
  out.Picture(Graph, "Dlg_Detail.jpg", sheet);
  // Conversion.
  Canvas custom = Plated(320, 420);
  custom.Label(64, 24, "改造先", 16, Brass);
  out.Picture(Graph, "Dlg_Custom00.jpg", custom);
  const char* const customCosts[3] = {"資金", "工業", "期間"};
  out.Picture(Graph, "Dlg_ArmsDetailC.jpg", DetailPanel(240, 420, 171, 320, customCosts));
  out.Picture(Graph, "Btn_CusStart.jpg", demo::ButtonStrip(160, 30, Rgb{150, 126, 70}, "改造開始"));
  out.Picture(Graph, "Lb_unDevelop.png", IconLabel("未開発", Rgb{90, 90, 90}), demo::WithMask);
  out.Picture(Graph, "Dlg_Custom01.jpg", Caption(false));
  out.Picture(Graph, "Dlg_Custom02.jpg", Caption(true), demo::WithMask);
  // Facility upgrade.
  Canvas built = Plated(320, 360);
  out.Picture(Graph, "Dlg_Built.jpg", built);
  Canvas inst = Plated(240, 250);
  const char* const instRows[5] = {"資金", "工業", "開発", "防御", "収容"};
  for (int r = 0; r < 5; ++r) inst.Label(14, 40 + 18 * r, instRows[r], 13, Ink);
  const char* const instCosts[3] = {"資金", "工業", "期間"};
  for (int r = 0; r < 3; ++r) inst.Label(14, 154 + 18 * r, instCosts[r], 13, Brass);
  out.Picture(Graph, "Dlg_InstDetail.jpg", inst);
  out.Picture(Graph, "Btn_BldStart.jpg", demo::ButtonStrip(160, 30, Rgb{150, 126, 70}, "改築開始"));
}
