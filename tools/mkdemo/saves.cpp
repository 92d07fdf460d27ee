// The save/load screen's pictures: the two dialogs, its buttons, the slot panel (normal and
// selected), the slider track and the delete confirmation with Yes and No.
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Steel{44, 58, 78};
constexpr Rgb Brass{186, 156, 92};
constexpr Rgb Parchment{232, 224, 204};

// 694x524: a riveted steel plate with a brass title plate, a sunken well behind the eight panels
// and the scroll track, and a footer bar for the buttons.
Canvas SaveLoadDialog(const std::string& title, Rgb accent) {
  Canvas c(694, 524);
  c.VGradient(0, 0, 694, 524, demo::Lighter(Steel, 18), demo::Darker(Steel, 14));
  c.Grain(4, 23);
  c.Bevel(0, 0, 694, 524, 3, demo::Lighter(Steel, 70), demo::Darker(Steel, 40));
  for (int x : {10, 680}) {
    for (int y : {10, 510}) c.Disc(x + 2, y + 2, 4, demo::Lighter(Steel, 50));
  }
  // The title plate above the panels.
  c.RoundRect(58, 6, 220, 28, 6, demo::Darker(Brass, 40));
  c.RoundRect(60, 8, 216, 24, 5, Brass);
  c.Label(168, 20, title, 18, Rgb{40, 30, 16}, Canvas::Centred);
  c.Line(290, 20, 640, 20, 2, accent);
  // The well behind the panels and the track.
  c.Rect(54, 34, 640 - 54 + 36, 432, demo::Darker(Steel, 35));
  c.Bevel(54, 34, 640 - 54 + 36, 432, 2, demo::Darker(Steel, 50), demo::Lighter(Steel, 30), true);
  // The footer.
  c.Rect(8, 472, 678, 44, demo::Darker(Steel, 20));
  c.Line(8, 472, 686, 472, 1, demo::Lighter(Steel, 45));
  return c;
}

// Two cells side by side, 287x104 each (the saving time needs 152 pixels from x 134): normal and selected. The thumbnail goes at (3, 3), the
// text at x 134.
Canvas SlotPanel() {
  Canvas c(2 * 287, 104);
  for (int i = 0; i < 2; ++i) {
    const int x = i * 287;
    const Rgb face = i == 0 ? Parchment : Rgb{250, 226, 150};
    c.VGradient(x, 0, 287, 104, demo::Lighter(face, 10), demo::Darker(face, 16));
    c.Frame(x, 0, 287, 104, 1, demo::Darker(face, 120));
    c.Bevel(x + 1, 1, 285, 102, 1, demo::Lighter(face, 40), demo::Darker(face, 60), i == 1);
    // The thumbnail's frame (an empty slot shows it bare).
    c.Rect(x + 2, 2, 132, 102, demo::Darker(face, 70));
    c.Rect(x + 3, 3, 130, 100, demo::Darker(face, 40));
    // Ruled lines under the four text rows.
    for (int y : {22, 42, 62, 102}) c.Line(x + 134, y, x + 283, y, 1, demo::Darker(face, 30));
    if (i == 1) c.Frame(x + 1, 1, 285, 102, 2, Rgb{196, 120, 30});
  }
  return c;
}

Canvas ConfirmBox() {
  Canvas c(310, 80);
  c.VGradient(0, 0, 310, 80, Parchment, demo::Darker(Parchment, 24));
  c.Frame(0, 0, 310, 80, 2, demo::Darker(Brass, 60));
  c.Line(6, 40, 304, 40, 1, demo::Darker(Parchment, 50));
  return c;
}

// The slider's track between the scroll buttons: a groove 4 pixels wide.
Canvas SliderTrack() {
  Canvas c(4, 362, Rgb{20, 26, 36});
  c.Line(0, 0, 0, 361, 1, Rgb{10, 12, 18});
  c.Line(3, 0, 3, 361, 1, Rgb{90, 104, 124});
  return c;
}

}  // namespace

DEMO_ASSET(save_load_screen) {
  out.Picture(demo::Graph, "Dlg_Save.jpg", SaveLoadDialog("セーブ", Rgb{196, 120, 30}));
  out.Picture(demo::Graph, "Dlg_Load.jpg", SaveLoadDialog("ロード", Rgb{80, 150, 200}));
  out.Picture(demo::Graph, "Btn_SVSave.jpg", demo::ButtonStrip(128, 32, Rgb{70, 110, 70}, "新規セーブ"));
  out.Picture(demo::Graph, "Btn_SVDel.jpg", demo::ButtonStrip(128, 32, Rgb{130, 56, 50}, "削除"));
  out.Picture(demo::Graph, "Btn_SVClose.jpg", demo::ButtonStrip(128, 32, Rgb{80, 84, 96}, "閉じる"));
  out.Picture(demo::Graph, "Btn_SVOK.jpg", demo::ButtonStrip(128, 32, Rgb{150, 120, 60}, "決定"));
  out.Picture(demo::Graph, "Pnl_SVSlot.jpg", SlotPanel());
  out.Picture(demo::Graph, "ScBtn_LineSV.png", SliderTrack());
  out.Picture(demo::Graph, "Dlg_ConfirmYN.jpg", ConfirmBox());
  out.Picture(demo::Graph, "Btn_Yes.jpg", demo::ButtonStrip(72, 26, Rgb{70, 110, 70}, "はい"));
  out.Picture(demo::Graph, "Btn_No.jpg", demo::ButtonStrip(72, 26, Rgb{110, 70, 64}, "いいえ"));
}
