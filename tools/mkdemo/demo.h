#pragma once
// mkdemo: the generator of the game's own demo data set. Nothing in it comes from any other game:
// pictures are drawn by code, texts come from data/demo/.
//
// Adding assets (no other file needs to change):
//   1. Make tools/mkdemo/<topic>.cpp (one per screen or concern) and write, at namespace scope:
//
//        #include "tools/mkdemo/demo.h"
//        DEMO_ASSET(title) {                      // the topic's name, unique among topics
//          demo::Canvas bg(800, 600);
//          bg.VGradient(0, 0, 800, 600, demo::Rgb{20, 30, 60}, demo::Rgb{90, 60, 40});
//          out.Picture(demo::Graph, "title.jpg", bg);          // kind by extension: .jpg .png .bmp
//          auto strip = demo::ButtonStrip(120, 32, demo::Rgb{60, 90, 150}, "はじめる");
//          out.Picture(demo::Graph, "Btn_Start.png", strip);   // four cells side by side
//          demo::Canvas icon(32, 32, demo::Rgb{}, demo::Transparent);
//          icon.Disc(16, 16, 12, demo::Rgb{200, 40, 40});       // drawing makes pixels opaque
//          out.Picture(demo::Graph, "ic_mark.png", icon, demo::WithMask);  // + "ic_mark_m.PNG"
//        }
//
//      The body runs with `demo::Output& out`. Folders: demo::Graph ("Graph.nsr"), demo::Graph2
//      ("Graph2.nsr", which wins over Graph), demo::Sound ("Sound.nsr"), demo::Text ("Text.nsr").
//   2. Tables, scripts and dialogue go into data/demo/ (or data/demo/text/) as UTF-8 (LF or CR LF):
//      every file there is packed into "Text.nsr" converted to CP932 with CR LF (".txt", ".csv",
//      ".tsv"; other files are copied as they are; README files and dot files are skipped).
//      data/demo/graph/, graph2/ and sound/ are copied into their archives the same way; any other
//      subfolder is an error. A topic can also write text itself: out.Text(demo::Text, "x.txt", "line 1\nline 2").
//   3. Raw files (sounds): out.Bytes(demo::Sound, "SE007.wav", bytes).
//
// Strings in topic sources are CP932, as in all game code (this tool is compiled with the game's
// charset): names, labels and texts written as literals are CP932 bytes. Files in data/demo/ are
// UTF-8 and are converted.
//
// Rules the loaders impose, checked here (mkdemo stops with the topic's name on a breach): names
// are at most 51 bytes in CP932; no two names of one folder may be equal under ASCII case folding
// (every byte, trail bytes too); a name written by two topics is an error. Masks have the picture's
// size and kind ("x.png" -> "x_m.PNG"; grey 0 opaque, 255 transparent: the canvas's A byte). PNGs
// carry no alpha channel; BMPs are 24-bit. Names containing "pic" are drawn opaque without a mask.
// Big backgrounds are cheaper as JPEG than PNG: keep the whole run at a few seconds ("mkdemo OUT
// --verbose" prints each topic's time). By custom
// UI pictures go into Graph and story backgrounds ("pic" + five digits + ".jpg") into Graph2.
#include <cstdint>
#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace demo {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, double t);  // t 0 gives a, 1 gives b
Rgb Lighter(Rgb c, int amount);
Rgb Darker(Rgb c, int amount);

inline constexpr uint8_t Opaque = 0;
inline constexpr uint8_t Transparent = 255;

// A B, G, R, A picture being drawn. A is transparency as in the game (0 opaque, 255 transparent):
// every drawing operation makes the pixels it paints opaque, and WithMask writes A as the mask.
class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, Rgb fill = {}, uint8_t alpha = Opaque);
  int Width() const { return w_; }
  int Height() const { return h_; }
  uint8_t* Pixel(int x, int y) { return px_.data() + (static_cast<size_t>(y) * w_ + x) * 4; }
  const uint8_t* Pixel(int x, int y) const { return px_.data() + (static_cast<size_t>(y) * w_ + x) * 4; }
  const std::vector<uint8_t>& Bytes() const { return px_; }

  // Everything clips to the canvas.
  void Plot(int x, int y, Rgb c);
  void Blend(int x, int y, Rgb c, double coverage);  // mixes c over the pixel and makes it opaque
  void Rect(int x, int y, int w, int h, Rgb c);
  void Frame(int x, int y, int w, int h, int thickness, Rgb c);
  // A raised (or, with sunken, pressed-in) panel edge: light top-left, dark bottom-right.
  void Bevel(int x, int y, int w, int h, int thickness, Rgb light, Rgb dark, bool sunken = false);
  void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  void HGradient(int x, int y, int w, int h, Rgb left, Rgb right);
  void RadialGradient(int cx, int cy, int radius, Rgb inner, Rgb outer);  // over the whole canvas
  void Disc(int cx, int cy, int radius, Rgb c);                           // anti-aliased edge
  void Ring(int cx, int cy, int radius, int thickness, Rgb c);
  void RoundRect(int x, int y, int w, int h, int radius, Rgb c);
  void Line(int x0, int y0, int x1, int y1, int thickness, Rgb c);
  // A filled polygon (even-odd rule), points as x0, y0, x1, y1, ...
  void Polygon(const std::vector<int>& xy, Rgb c);
  // Adds a fixed pseudo-random grain of +-amount to every colour byte (paper, cloth, terrain).
  void Grain(int amount, uint32_t seed = 1);
  // Makes a rectangle transparent (A 255) without changing its colour.
  void Clear(int x, int y, int w, int h);
  // Copies src onto this canvas at (x, y), colour and A.
  void Blit(const Canvas& src, int x, int y);
  // Anti-aliased text (CP932) in the game's own text drawing and default font, size the cell height
  // in pixels; (x, y) is the top-left corner, or with Centred the middle of the text. shadow draws
  // it first in that colour one pixel down and right. Ink only falls on opaque pixels.
  enum Align { Left, Centred };
  void Label(int x, int y, const std::string& cp932, int size, Rgb c, Align align = Left, const Rgb* shadow = nullptr);

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;
};

// A quarter-size copy (an 800x600 scene gives the gallery's 200x150 thumbnail): every 4x4 block
// averaged.
Canvas Thumbnail(const Canvas& src);

// A button sheet of four cells side by side: normal, hover (lighter), pressed (darker, sunken),
// disabled (greyed).
Canvas ButtonStrip(int cellWidth, int cellHeight, Rgb base, const std::string& cp932Label = "");

enum Folder { Graph, Graph2, Sound, Text };
const char* FolderName(Folder f);  // "graph", "graph2", "sound", "text"
enum MaskOption { NoMask, WithMask };

// Where a topic writes its files: the staging folders that become the four archives.
class Output {
 public:
  Output(std::filesystem::path stage, std::filesystem::path data);
  // A picture by the kind its extension names (".png", ".jpg", ".bmp"); with WithMask also its mask
  // "name_m" + the kind's upper-case extension, from the canvas's A bytes.
  void Picture(Folder f, const std::string& name, const Canvas& c, MaskOption mask = NoMask, int jpegQuality = 90);
  void Bytes(Folder f, const std::string& name, const std::vector<uint8_t>& bytes);
  // CP932 text with its lines (LF, CR LF or CR) ended by CR LF.
  void Text(Folder f, const std::string& name, const std::string& cp932Text);
  // A UTF-8 file of data/demo/ (path relative to it), converted to CP932 with CR LF.
  void DataText(Folder f, const std::string& name, const std::filesystem::path& relativePath);
  // The demo sources folder (data/demo).
  const std::filesystem::path& Data() const { return data_; }

  // Used by the driver: the topic now writing, and the files written per folder.
  std::string topic;
  size_t filesWritten = 0;

 private:
  std::filesystem::path Claim(Folder f, const std::string& name);
  std::filesystem::path stage_, data_;
  std::map<std::string, std::string> owners_[4];  // folded CP932 name -> topic
};

// Ends every line (LF, CR LF or CR) with CR LF; a last line without an end gets one.
std::string WithCrLf(const std::string& text);
// Converts UTF-8 text to CP932 with CR LF; throws std::runtime_error naming the line of a character
// CP932 cannot hold. A leading byte-order mark is dropped.
std::string ToCp932Text(const std::string& utf8, const std::string& what);

// A RIFF WAVE file, 44100 Hz stereo 16-bit PCM, of the mono signal f(t) in -1..1 over the given
// seconds; a few milliseconds of fade at both ends keep the edges from clicking.
std::vector<uint8_t> SynthWave(double seconds, const std::function<double(double)>& f);
// Deterministic white noise in -1..1 by sample time (the same sample at the same t).
double Noise(double t);
constexpr int SynthRate = 44100;

// The evening hill under a low sun: story background 1, and the gallery's thumbnail of it.
Canvas EveningHill();

using AssetMaker = void (*)(Output&);
struct DemoAsset {
  DemoAsset(const char* topic, AssetMaker make);
};
struct RegisteredAsset {
  std::string topic;
  AssetMaker make;
};
std::vector<RegisteredAsset>& Registry();

}  // namespace demo

#define DEMO_ASSET(topic)                                                  \
  static void DemoMake_##topic(demo::Output& out);                         \
  static const demo::DemoAsset DemoRegister_##topic(#topic, DemoMake_##topic); \
  static void DemoMake_##topic([[maybe_unused]] demo::Output& out)
