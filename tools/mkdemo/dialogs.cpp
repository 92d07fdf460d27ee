// The strategy dialogs' pictures: the start-of-turn report panels (one per playable side), the
// message box panel and their OK buttons.
#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Ink{226, 220, 200};
constexpr Rgb Rule{120, 112, 92};

// What the seven numbers of the report stand for, in their order.
const char* const ReportLabels[] = {
    "今ターンの資金収入", "開発力の増加", "工業力の増加", "完成した施設", "完成・改装した部隊", "完成した新兵器", "交戦中のエリア",
};

// A report panel in a side's colours: a title band, the seven labelled rows (the numbers are drawn
// at x 232 from y 72, 14 pixels apart) and room for the OK button at the bottom right.
Canvas ReportPanel(Rgb base) {
  Canvas c(488, 215);
  c.VGradient(0, 0, 488, 215, demo::Darker(base, 30), demo::Darker(base, 90));
  c.Bevel(0, 0, 488, 215, 3, demo::Lighter(base, 60), demo::Darker(base, 120));
  c.Rect(12, 12, 464, 40, demo::Darker(base, 110));
  c.Label(24, 18, "戦況報告", 26, Ink);
  for (int i = 0; i < 7; ++i) {
    const int y = 72 + 14 * i;
    if (i % 2 == 0) c.Rect(20, y - 1, 300, 14, demo::Darker(base, 70));
    c.Label(28, y, ReportLabels[i], 12, Ink);
  }
  c.Line(20, 64, 320, 64, 1, Rule);
  c.Line(20, 172, 320, 172, 1, Rule);
  c.Grain(2, 11);
  return c;
}

// The message box: a long dark plate with room for two lines and the OK button below them.
Canvas ConfirmPanel() {
  Canvas c(310, 80);
  c.VGradient(0, 0, 310, 80, Rgb{52, 58, 72}, Rgb{22, 24, 32});
  c.Bevel(0, 0, 310, 80, 2, Rgb{130, 138, 156}, Rgb{8, 8, 12});
  c.Line(8, 42, 302, 42, 1, Rgb{84, 90, 108});
  c.Grain(2, 12);
  return c;
}

}  // namespace

DEMO_ASSET(dialogs) {
  // Pictures 01, 02 and 03 for the three playable sides.
  out.Picture(demo::Graph, "dlg_rep01.jpg", ReportPanel(Rgb{70, 84, 120}));
  out.Picture(demo::Graph, "dlg_rep02.jpg", ReportPanel(Rgb{120, 62, 56}));
  out.Picture(demo::Graph, "dlg_rep03.jpg", ReportPanel(Rgb{84, 100, 60}));
  out.Picture(demo::Graph, "Btn_DlRep.jpg", demo::ButtonStrip(150, 30, Rgb{150, 126, 70}, "確認"));
  out.Picture(demo::Graph, "Dlg_Confirm.jpg", ConfirmPanel());
  out.Picture(demo::Graph, "Btn_dl000.jpg", demo::ButtonStrip(64, 24, Rgb{150, 126, 70}, "OK"));
}
