// The side panel's tool buttons (build, produce, develop, select all, supply, convert) and the marks
// drawn over facility icons and unit cards: construction, development, destroyed, lent port and the
// three unit states.
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

// A 40x40 mark, transparent but for a band with a word (a label over a 40x40 icon).
Canvas StateLabel(const char* word, Rgb band, int y) {
  Canvas c(40, 40, Rgb{}, demo::Transparent);
  c.Rect(0, y, 40, 13, band);
  c.Label(20, y + 6, word, 11, Rgb{255, 255, 255}, Canvas::Centred);
  return c;
}

// A red cross over the whole icon: the facility is destroyed.
Canvas BrokenMark() {
  Canvas c(40, 40, Rgb{}, demo::Transparent);
  c.Line(4, 4, 35, 35, 4, Rgb{200, 30, 24});
  c.Line(35, 4, 4, 35, 4, Rgb{200, 30, 24});
  return c;
}

// A small anchor plate at the icon's foot: the port is lent to the neighbouring sea zone.
Canvas LentPortMark() {
  Canvas c(40, 14, Rgb{}, demo::Transparent);
  c.RoundRect(1, 1, 38, 12, 3, Rgb{30, 60, 120});
  c.Label(20, 7, "貸港", 10, Rgb{240, 232, 200}, Canvas::Centred);
  return c;
}

}  // namespace

DEMO_ASSET(side_panels) {
  using demo::Graph;
  out.Picture(Graph, "Btn_tl_Blt.jpg", demo::ButtonStrip(36, 18, Rgb{120, 96, 60}, "建設"));
  out.Picture(Graph, "Btn_tl_Prod.jpg", demo::ButtonStrip(36, 18, Rgb{60, 104, 70}, "生産"));
  out.Picture(Graph, "Btn_tl_Devl.jpg", demo::ButtonStrip(36, 18, Rgb{70, 80, 130}, "開発"));
  out.Picture(Graph, "Btn_tl_Sel.jpg", demo::ButtonStrip(36, 18, Rgb{80, 96, 120}, "全選"));
  out.Picture(Graph, "Btn_tl_Sply.jpg", demo::ButtonStrip(36, 18, Rgb{110, 90, 50}, "補充"));
  out.Picture(Graph, "Btn_tl_Cust.jpg", demo::ButtonStrip(36, 18, Rgb{100, 70, 110}, "改造"));
  out.Picture(Graph, "Lb_Built.png", StateLabel("建設中", Rgb{150, 110, 30}, 14), demo::WithMask);
  out.Picture(Graph, "Lb_Develop.png", StateLabel("開発中", Rgb{60, 80, 160}, 14), demo::WithMask);
  out.Picture(Graph, "Ic_Break.png", BrokenMark(), demo::WithMask);
  out.Picture(Graph, "ss_Mkr.png", LentPortMark(), demo::WithMask);
  out.Picture(Graph, "Lb_Custom.png", StateLabel("改造", Rgb{110, 60, 130}, 27), demo::WithMask);
  out.Picture(Graph, "Lb_Product.png", StateLabel("生産", Rgb{50, 110, 60}, 27), demo::WithMask);
  out.Picture(Graph, "Lb_end.png", StateLabel("移動", Rgb{150, 50, 40}, 27), demo::WithMask);
}
