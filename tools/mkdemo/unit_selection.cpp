// The unit-selection dialog's pictures: the facility picker's backing, the rank and facility labels,
// the three domain tabs, the empty line-up slot, the selection frame and the short slider line. The
// panel, tags, facility icons, scroll buttons and OK come from the battle and strategy screens.
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Key{0, 255, 0};  // keyed pictures are transparent where pure green
// The tabs are JPEG: pure black survives its rounding where pure green does not.
constexpr Rgb TabKey{0, 0, 0};
constexpr Rgb Ink{226, 220, 200};
constexpr Rgb DarkInk{24, 24, 30};

// A label on a transparent ground (drawn into the panel through its mask).
Canvas Label(int w, const std::string& text, Rgb plate) {
  Canvas c(w, 18, Rgb{}, demo::Transparent);
  c.RoundRect(0, 0, w, 18, 4, plate);
  c.Label(w / 2, 9, text, 12, Ink, Canvas::Centred);
  return c;
}

// 232 x 92 behind the five facility buttons and their hit points.
Canvas PickerBacking() {
  Canvas c(232, 92, Rgb{38, 44, 40});
  c.Bevel(0, 0, 232, 92, 2, Rgb{120, 128, 110}, Rgb{10, 12, 10}, true);
  c.Grain(2, 31);
  return c;
}

// Tab t: a body of 280 x 330 on the right and its handle in the left column, one handle below the
// other so that every tab's handle shows whichever body is in front. Black (their key) elsewhere.
constexpr int TabW = 350, TabH = 330, HandleW = 66, BodyX = 68;
Canvas Tab(int t) {
  static const char* const names[3] = {"空軍", "海軍", "陸軍"};
  // Light enough that a darkened (-128) tab stays off the black key.
  static const Rgb colours[3] = {Rgb{150, 172, 206}, Rgb{136, 170, 186}, Rgb{176, 172, 130}};
  Canvas c(TabW * 4, TabH, TabKey);
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * TabW;
    Rgb face = colours[t];
    if (look == 1) face = demo::Lighter(face, 30);
    if (look == 2) face = demo::Darker(face, 20);
    if (look == 3) face = demo::Mix(Rgb{110, 110, 110}, face, 0.3);
    const int hy = 150 + 52 * t;
    c.RoundRect(x0 + 2, hy, HandleW + 8, 46, 6, face);
    c.Rect(x0 + BodyX, 0, TabW - BodyX, TabH, face);
    c.Frame(x0 + BodyX, 0, TabW - BodyX, TabH, 2, demo::Darker(face, 40));
    c.Label(x0 + 2 + HandleW / 2, hy + 23, names[t], 14, DarkInk, Canvas::Centred);
  }
  return c;
}

// An empty slot: a dashed square in four looks.
Canvas EmptySlot() {
  Canvas c(160, 40, Key);
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * 40;
    const Rgb face = look == 1 ? Rgb{84, 90, 104} : look == 3 ? Rgb{60, 60, 60} : Rgb{56, 62, 74};
    c.Rect(x0 + 1, 1, 38, 38, face);
    c.Frame(x0 + 1, 1, 38, 38, 1, Rgb{150, 150, 130});
    c.Label(x0 + 20, 20, "＋", 16, Rgb{170, 170, 150}, Canvas::Centred);
  }
  return c;
}

// The selection frame: a yellow square ring on white (the key colour).
Canvas SelectionFrame() {
  Canvas c(44, 44, Rgb{255, 255, 255});
  c.Frame(0, 0, 44, 44, 2, Rgb{250, 210, 40});
  return c;
}

}  // namespace

DEMO_ASSET(unit_selection) {
  using demo::Graph;
  out.Picture(Graph, "Pnl_cp_TGI.jpg", PickerBacking());
  out.Picture(Graph, "Pnl_cb_Pl_Van.png", Label(36, "前衛", Rgb{58, 74, 124}), demo::WithMask);
  out.Picture(Graph, "Pnl_cb_Pl_Rear.png", Label(36, "後衛", Rgb{58, 74, 124}), demo::WithMask);
  out.Picture(Graph, "Pnl_cb_En_Van.png", Label(36, "敵前", Rgb{124, 58, 54}), demo::WithMask);
  out.Picture(Graph, "Pnl_cb_En_Rear.png", Label(36, "敵後", Rgb{124, 58, 54}), demo::WithMask);
  out.Picture(Graph, "Pnl_cb_DefInst.png", Label(48, "防衛", Rgb{90, 84, 50}), demo::WithMask);
  for (int t = 0; t < 3; ++t) out.Picture(Graph, "Pnl_cp_tag" + std::to_string(t) + ".jpg", Tab(t), demo::NoMask, 100);
  out.Picture(Graph, "Ic_ANull.png", EmptySlot());
  out.Picture(Graph, "DlPnl_BuFrm.png", SelectionFrame());
  out.Picture(Graph, "ScBtn_Line_CP.png", Canvas(4, 250, Rgb{70, 76, 90}));
}
