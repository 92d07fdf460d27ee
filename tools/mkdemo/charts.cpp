// The chart pictures the strategy screen topic does not draw: both chart headers with their column
// titles over the row texts' places, the unit chart's row and row frame, and the weapons offer's
// panel, list and buttons (its scroll line is the arms dialogs topic's "ScBtn_LinePrd.png").
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Brass{176, 150, 92};
constexpr Rgb Ink{230, 224, 204};

struct THead {
  int X;
  const char* Title;
};

// A chart header (800 x 192): a title band whose column titles stand over the row texts (the rows
// start at X 4), and a darker well where the nine rows lie.
Canvas ChartHeader(std::initializer_list<THead> heads, int width) {
  Canvas c(800, 192);
  c.VGradient(0, 0, 800, 192, Rgb{40, 46, 56}, Rgb{18, 20, 26});
  c.Bevel(0, 0, 800, 192, 2, Rgb{110, 118, 136}, Rgb{6, 6, 8});
  c.Rect(4, 27, width, 162, Rgb{14, 16, 20});
  for (const THead& h : heads) c.Label(4 + h.X, 8, h.Title, 12, Brass);
  c.Grain(2, 9);
  return c;
}

// A four-cell button sheet with a label.
Canvas Button(int w, int h, Rgb base, const char* label) { return demo::ButtonStrip(w, h, base, label); }

// The offer panel: the column titles over the list and its frame.
Canvas OfferPanel() {
  Canvas c(560, 290);
  c.VGradient(0, 0, 560, 290, Rgb{56, 64, 52}, Rgb{24, 28, 22});
  c.Bevel(0, 0, 560, 290, 2, Rgb{128, 140, 116}, Rgb{8, 10, 8});
  const THead heads[] = {{40, "種別"}, {92, "兵器名"}, {188, "空"}, {220, "地"}, {252, "施"}, {284, "艦"},
                         {316, "潜"},  {348, "防"},    {380, "回"}, {412, "移"}, {452, "価格"}};
  for (const THead& h : heads) c.Label(9 + h.X, 10, h.Title, 11, Ink);
  c.Frame(8, 25, 506, 218, 1, Rgb{90, 104, 84});
  c.Grain(2, 17);
  return c;
}

}  // namespace

DEMO_ASSET(charts) {
  using demo::Graph;
  out.Picture(Graph, "Chrt_Arms.jpg",
              ChartHeader({{0, "番号"}, {44, "種別"}, {96, "兵器名"}, {284, "開発"}, {349, "資金"}, {421, "工業"}, {466, "移"},
                           {506, "防"}, {532, "回"}, {564, "空"}, {596, "地"}, {628, "施"}, {660, "艦"}, {692, "潜"}, {724, "戦力"}},
                          768));
  out.Picture(Graph, "Chrt_Butai.jpg",
              ChartHeader({{2, "陣営"}, {82, "種別"}, {134, "状態"}, {190, "兵器名"}, {344, "地域"}, {472, "戦力"}}, 512));
  out.Picture(Graph, "Chrt_Pnl02.png", Canvas(512, 18, Rgb{30, 34, 42}));
  Canvas frame(512, 18, Rgb{}, demo::Transparent);
  frame.Frame(0, 0, 512, 18, 1, Rgb{230, 200, 120});
  out.Picture(Graph, "Chrt_Frm2.png", frame, demo::WithMask);
  out.Picture(Graph, "Dlg_License.jpg", OfferPanel());
  // Exactly nine rows of 24 pixels.
  Canvas list(504, 216, Rgb{20, 26, 20});
  for (int r = 1; r < 9; ++r) list.Rect(0, 24 * r, 504, 1, Rgb{40, 50, 40});
  out.Picture(Graph, "DlPnl_LicList.jpg", list);
  out.Picture(Graph, "Btn_LicOK.jpg", Button(150, 30, Rgb{70, 110, 70}, "購入する"));
  out.Picture(Graph, "Btn_LicClose.jpg", Button(150, 30, Rgb{110, 80, 64}, "見送る"));
}
