// The game menu and the settings screen: their panels, the menu's five item buttons, the on/off
// toggles, the slider arrows and thumb (the gallery's page buttons are the same arrows) and OK.
#include <string>

#include "tools/mkdemo/demo.h"

namespace {

using demo::Canvas;
using demo::Rgb;

constexpr Rgb Gold{214, 180, 96};
constexpr Rgb Paper{236, 230, 214};
constexpr Rgb Navy{26, 34, 58};

// A dark panel with a gold double frame and its caption centred at captionY.
Canvas Panel(int w, int h, const std::string& caption, int captionY, int captionSize) {
  Canvas c(w, h);
  c.VGradient(0, 0, w, h, demo::Lighter(Navy, 16), demo::Darker(Navy, 12));
  c.Grain(3, 41);
  c.Frame(0, 0, w, h, 2, Gold);
  c.Frame(5, 5, w - 10, h - 10, 1, demo::Darker(Gold, 60));
  const Rgb shadow{0, 0, 0};
  c.Label(w / 2, captionY, caption, captionSize, Gold, Canvas::Centred, &shadow);
  return c;
}

// The five items, one row of the sheet each (normal, hover, pressed, disabled).
Canvas MenuItems() {
  const char* labels[5] = {"セーブ", "ロード", "設定", "閉じる", "タイトルへ"};
  const Rgb faces[5] = {{58, 86, 132}, {58, 86, 132}, {70, 104, 92}, {84, 84, 96}, {128, 62, 54}};
  constexpr int cw = 176, ch = 30;
  Canvas sheet(cw * 4, ch * 5);
  for (int k = 0; k < 5; ++k) sheet.Blit(demo::ButtonStrip(cw, ch, faces[k], labels[k]), 0, ch * k);
  return sheet;
}

// The settings panel: a label for every row, and the grooves the two thumbs slide in. Rows are
// placed from the panel's top-left corner as the screen places its buttons.
Canvas ConfigPanel() {
  // The first row starts 30 pixels down: the caption stays small above it.
  Canvas c = Panel(330, 350, "設定", 16, 14);
  const struct {
    int y;
    const char* label;
  } rows[] = {{30, "音声"}, {60, "音楽"}, {90, "効果音"}, {121, "音量"}, {151, "文字の速さ"},
              {180, "音声を待つ"}, {210, "画面効果"}, {240, "全画面表示"}, {270, "既読を飛ばす"}};
  for (const auto& r : rows) c.Label(28, r.y + 4, r.label, 16, Paper);
  c.Line(28, 118, 302, 118, 1, demo::Darker(Gold, 70));
  c.Line(28, 176, 302, 176, 1, demo::Darker(Gold, 70));
  // The grooves between the arrows (arrows at x 176 and 296, 20 wide, rows 20 high).
  for (int y : {131, 161}) {
    c.Rect(196, y - 2, 100, 4, Rgb{10, 12, 20});
    c.Line(196, y + 2, 296, y + 2, 1, demo::Darker(Gold, 50));
  }
  return c;
}

// A toggle's four looks with its word.
Canvas Toggle(Rgb base, const char* word) { return demo::ButtonStrip(72, 26, base, word); }

// Four cells of a small arrow button pointing left or right.
Canvas Arrow(bool right) {
  constexpr int s = 20;
  Canvas c(s * 4, s);
  const Rgb faces[4] = {Rgb{92, 100, 128}, Rgb{130, 140, 176}, Rgb{60, 66, 88}, Rgb{96, 96, 96}};
  for (int i = 0; i < 4; ++i) {
    const int x = i * s;
    c.VGradient(x, 0, s, s, demo::Lighter(faces[i], 30), demo::Darker(faces[i], 20));
    c.Bevel(x, 0, s, s, 2, demo::Lighter(faces[i], 70), demo::Darker(faces[i], 60), i == 2);
    const Rgb ink = i == 3 ? Rgb{150, 150, 150} : Paper;
    if (right) {
      c.Polygon({x + 7, 5, x + 15, 10, x + 7, 15}, ink);
    } else {
      c.Polygon({x + 13, 5, x + 5, 10, x + 13, 15}, ink);
    }
  }
  return c;
}

// Four cells of the slider's thumb.
Canvas Thumb() {
  constexpr int w = 16, h = 10;
  Canvas c(w * 4, h);
  const Rgb faces[4] = {Gold, demo::Lighter(Gold, 30), demo::Darker(Gold, 40), Rgb{120, 120, 120}};
  for (int i = 0; i < 4; ++i) {
    c.VGradient(i * w, 0, w, h, demo::Lighter(faces[i], 30), demo::Darker(faces[i], 30));
    c.Bevel(i * w, 0, w, h, 1, demo::Lighter(faces[i], 60), demo::Darker(faces[i], 70), i == 2);
    c.Line(i * w + 8, 2, i * w + 8, h - 3, 1, demo::Darker(faces[i], 80));
  }
  return c;
}

}  // namespace

DEMO_ASSET(game_menu) {
  // The items start 50 pixels down, 32 apart.
  Canvas panel = Panel(330, 240, "メニュー", 24, 20);
  panel.Line(24, 42, 306, 42, 1, demo::Darker(Gold, 40));
  out.Picture(demo::Graph, "Dlg_Menu.jpg", panel);
  out.Picture(demo::Graph, "Btn_MenuItem.jpg", MenuItems());
}

DEMO_ASSET(settings) {
  out.Picture(demo::Graph, "Dlg_Config.jpg", ConfigPanel());
  out.Picture(demo::Graph, "Btn_Cfg01.jpg", Toggle(Rgb{52, 120, 80}, "オン"));
  out.Picture(demo::Graph, "Btn_Cfg00.jpg", Toggle(Rgb{96, 72, 72}, "オフ"));
  out.Picture(demo::Graph, "ScBtn_Lf.png", Arrow(false));
  out.Picture(demo::Graph, "ScBtn_Rt.png", Arrow(true));
  out.Picture(demo::Graph, "ScBtn_HSlider.png", Thumb());
  out.Picture(demo::Graph, "Btn_Cfg_Ok.jpg", demo::ButtonStrip(160, 32, Rgb{58, 86, 132}, "ＯＫ"));
}
