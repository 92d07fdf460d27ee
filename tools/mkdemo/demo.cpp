/*
 * Draws pictures into B, G, R, A canvases, synthesizes sounds, converts text to CP932 and writes
 * the results as files in staging folders. Canvas shapes reach their pixels mainly through Plot
 * for solid areas and Blend for soft edges, which do the bounds checks and lower the A byte. Every
 * write by Output goes through Claim, which validates the name and records its owner, and then
 * WriteOut; a failure at either step throws. Claim records the current topic, so that must be set
 * before a topic's function runs. Those functions come from Registry, filled by DemoAsset
 * constructors.
 */
#include "tools/mkdemo/demo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "frame/storage.h"
#include "frame/stg_bitmap.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/picture.h"

namespace fs = std::filesystem;

namespace demo {

// Bytes promote to int before the subtraction, so a channel can fall as well as rise: 70 to 225 at
// t 0.5 is 147.5, rounded to 148. Clamping t lets callers pass ratios beyond 1.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
// Each channel saturates instead of wrapping: 250 plus 40 gives 255. A negative amount darkens,
// which is how Darker works.
Rgb Lighter(Rgb c, int amount) {
  auto l = [amount](uint8_t x) { return static_cast<uint8_t>(std::clamp(x + amount, 0, 255)); };
  return {l(c.r), l(c.g), l(c.b)};
}
Rgb Darker(Rgb c, int amount) { return Lighter(c, -amount); }

// Pixels are stored B, G, R, A, row after row with no padding. The cast to size_t comes first so
// the multiplication is not done in int.
Canvas::Canvas(int w, int h, Rgb fill, uint8_t alpha) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.b;
    px_[i + 1] = fill.g;
    px_[i + 2] = fill.r;
    px_[i + 3] = alpha;
  }
}

void Canvas::Plot(int x, int y, Rgb c) {
  // Pixel itself checks nothing, so this test must come before the pointer is formed.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = Pixel(x, y);
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = Opaque;
}

// Coverage is the share of the pixel that the shape fills, from 0 to 1. Zero leaves the pixel
// untouched, including its A byte.
void Canvas::Blend(int x, int y, Rgb c, double coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  uint8_t* p = Pixel(x, y);
  Rgb under{p[2], p[1], p[0]};
  // A transparent pixel under an edge takes the colour itself, so masks give clean outlines.
  Rgb mixed = p[3] == Transparent ? c : Mix(under, c, coverage);
  p[0] = mixed.b;
  p[1] = mixed.g;
  p[2] = mixed.r;
  // A falls in proportion to coverage: a fully transparent pixel covered by 0.25 gets A 191, and
  // one already at 128 covered by 0.5 gets 64. Full coverage gives 0, opaque.
  if (p[3] == Transparent) {
    p[3] = static_cast<uint8_t>(std::lround(255 * (1 - std::min(coverage, 1.0))));
  } else {
    p[3] = static_cast<uint8_t>(std::lround(p[3] * (1 - std::min(coverage, 1.0))));
  }
}

void Canvas::Rect(int x, int y, int w, int h, Rgb c) {
  // Clipping once here keeps the loops short for rectangles that lie mostly outside. A zero or
  // negative width or height leaves an empty range and paints nothing.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) Plot(xx, yy, c);
}

void Canvas::Frame(int x, int y, int w, int h, int t, Rgb c) {
  Rect(x, y, w, t, c);
  Rect(x, y + h - t, w, t, c);
  // The side bars start below the top bar and stop above the bottom one, hence the height less 2 *
  // t.
  Rect(x, y + t, t, h - 2 * t, c);
  Rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::Bevel(int x, int y, int w, int h, int t, Rgb light, Rgb dark, bool sunken) {
  // The colours are by-value copies, so swapping them turns a raised edge into a pressed one
  // without touching the caller's.
  if (sunken) std::swap(light, dark);
  for (int i = 0; i < t; ++i) {
    Rect(x + i, y + i, w - 2 * i, 1, light);
    Rect(x + i, y + i, 1, h - 2 * i, light);
    // The order decides the corners. The dark bottom row overwrites the bottom-left pixel of the
    // light column, while the right column starts one pixel lower and leaves the top-right corner
    // light.
    Rect(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
    Rect(x + w - 1 - i, y + i + 1, 1, h - 2 * i - 1, dark);
  }
}

void Canvas::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  // Dividing by h - 1 makes the last row exactly the bottom colour: with h 380, row 379 gives 1. A
  // single row takes the top colour, which avoids dividing by zero.
  for (int yy = 0; yy < h; ++yy) Rect(x, y + yy, w, 1, Mix(top, bottom, h > 1 ? double(yy) / (h - 1) : 0));
}

void Canvas::HGradient(int x, int y, int w, int h, Rgb left, Rgb right) {
  // Works like VGradient but by columns, so the last column is exactly the right colour.
  for (int xx = 0; xx < w; ++xx) Rect(x + xx, y, 1, h, Mix(left, right, w > 1 ? double(xx) / (w - 1) : 0));
}

void Canvas::RadialGradient(int cx, int cy, int radius, Rgb inner, Rgb outer) {
  // Beyond the radius the ratio exceeds 1 and Mix clamps it, so the rest of the canvas gets the
  // outer colour. The minimum of 1 prevents a division by zero.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Plot(x, y, Mix(inner, outer, std::hypot(x - cx, y - cy) / std::max(radius, 1)));
}

void Canvas::Disc(int cx, int cy, int r, Rgb c) {
  for (int y = cy - r - 1; y <= cy + r + 1; ++y)
    for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
      double d = std::hypot(x + 0.5 - (cx + 0.5), y + 0.5 - (cy + 0.5));
      // The edge fades over one pixel. With r 12, a distance of 11.5 or less is fully covered, 12
      // is half covered and 12.5 is untouched; the loops reach one pixel past r to include that
      // fade.
      Blend(x, y, c, std::clamp(r + 0.5 - d, 0.0, 1.0));
    }
}

void Canvas::Ring(int cx, int cy, int r, int t, Rgb c) {
  for (int y = cy - r - 1; y <= cy + r + 1; ++y)
    for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
      double d = std::hypot(x - cx, y - cy);
      // The smaller of the outer and inner edge coverage wins. With r 10 and t 3, pixels at
      // distances 7.5 to 9.5 are solid, and those at 7 and 10 are half covered.
      double cover = std::min(std::clamp(r + 0.5 - d, 0.0, 1.0), std::clamp(d - (r - t) + 0.5, 0.0, 1.0));
      Blend(x, y, c, cover);
    }
}

void Canvas::RoundRect(int x, int y, int w, int h, int r, Rgb c) {
  // Limiting r to half of each side keeps the corner squares from overlapping and the rectangle
  // sizes below from going negative.
  r = std::min({r, w / 2, h / 2});
  Rect(x + r, y, w - 2 * r, h, c);
  Rect(x, y + r, r, h - 2 * r, c);
  Rect(x + w - r, y + r, r, h - 2 * r, c);
  // The three rectangles leave four r by r corner squares. Coverage is worked out for the top-left
  // one and mirrored to the others; with r 8 its outermost pixel lies about 10.6 from the arc's
  // centre, so it stays as it was.
  for (int yy = 0; yy < r; ++yy)
    for (int xx = 0; xx < r; ++xx) {
      double d = std::hypot(r - xx - 0.5, r - yy - 0.5);
      double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
      Blend(x + xx, y + yy, c, cover);
      Blend(x + w - 1 - xx, y + yy, c, cover);
      Blend(x + xx, y + h - 1 - yy, c, cover);
      Blend(x + w - 1 - xx, y + h - 1 - yy, c, cover);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int t, Rgb c) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double half = t / 2.0;
  const int minX = std::min(x0, x1) - t - 1, maxX = std::max(x0, x1) + t + 1;
  const int minY = std::min(y0, y1) - t - 1, maxY = std::max(y0, y1) + t + 1;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      double px = x - x0, py = y - y0, d;
      // With both ends equal there is no direction to project on, and dividing by the length would
      // fail, so the line becomes a round dot.
      if (len == 0) {
        d = std::hypot(px, py);
      } else {
        // u is the position along the segment of the point nearest to this pixel. Clamping it to
        // 0..1 measures from an end point beyond the ends, which gives round caps.
        double u = std::clamp((px * (x1 - x0) + py * (y1 - y0)) / (len * len), 0.0, 1.0);
        d = std::hypot(px - u * (x1 - x0), py - u * (y1 - y0));
      }
      // With t 1, a pixel on the line is fully covered, one at distance 0.5 is half covered and
      // one at distance 1 gets nothing.
      Blend(x, y, c, std::clamp(half + 0.5 - d, 0.0, 1.0));
    }
}

void Canvas::Polygon(const std::vector<int>& xy, Rgb c) {
  const size_t n = xy.size() / 2;
  if (n < 3) return;
  for (int y = 0; y < h_; ++y) {
    // Sampling at the middle of the row keeps the scan line off the integer corner points.
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      double ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // An edge counts only if its ends lie on different sides of the scan line. Horizontal edges
      // therefore never count, by - ay is never zero, and the crossings of the closed outline come
      // in pairs.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // The right end is exclusive: crossings at 10 and 13 paint pixels 10, 11 and 12, so shapes
      // sharing an edge do not overlap there.
      int from = static_cast<int>(std::lround(xs[i])), to = static_cast<int>(std::lround(xs[i + 1]));
      Rect(from, y, to - from, 1, c);
    }
  }
}

void Canvas::Grain(int amount, uint32_t seed) {
  // The added 1 gives seed 0 a non-zero state; the xorshift steps below can never leave zero.
  uint32_t s = seed * 2654435761u + 1;
  for (size_t i = 0; i < px_.size(); i += 4) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // With amount 4 the remainder is 0 to 8, so d runs from -4 to 4. One d serves all three colour
    // bytes, which shifts brightness rather than hue, and A is left alone.
    int d = static_cast<int>(s % static_cast<uint32_t>(2 * amount + 1)) - amount;
    for (int k = 0; k < 3; ++k) px_[i + k] = static_cast<uint8_t>(std::clamp(px_[i + k] + d, 0, 255));
  }
}

void Canvas::Clear(int x, int y, int w, int h) {
  // The old colour stays in the bytes, but a later Blend ignores it because the pixel is fully
  // transparent.
  for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) Pixel(xx, yy)[3] = Transparent;
}

void Canvas::Blit(const Canvas& src, int x, int y) {
  for (int yy = 0; yy < src.Height(); ++yy) {
    if (y + yy < 0 || y + yy >= h_) continue;
    for (int xx = 0; xx < src.Width(); ++xx) {
      if (x + xx < 0 || x + xx >= w_) continue;
      // All four bytes replace the target's, so transparent source pixels make holes here rather
      // than letting the picture underneath show.
      std::copy_n(src.Pixel(xx, yy), 4, Pixel(x + xx, y + yy));
    }
  }
}

void Canvas::Label(int x, int y, const std::string& text, int size, Rgb c, Align align, const Rgb* shadow) {
  if (text.empty() || w_ <= 0) return;
  TFont font;
  font.Height = size;
  const TTextExtent extent = TextExtent(font, text);
  if (align == Centred) {
    x -= extent.cx / 2;
    y -= extent.cy / 2;
  }
  // Draw into a copy of the covered box, then take back its colours where this canvas is opaque.
  const int bw = extent.cx + 2, bh = extent.cy + 2;
  TABitmap box(bw, bh);
  for (int yy = 0; yy < bh; ++yy)
    for (int xx = 0; xx < bw; ++xx) {
      if (x + xx < 0 || y + yy < 0 || x + xx >= w_ || y + yy >= h_) continue;
      std::copy_n(Pixel(x + xx, y + yy), 4, box.ScanLine(yy) + xx * 4);
    }
  // TColor keeps red in its low byte, the reverse of the canvas's byte order.
  auto colour = [](Rgb k) { return static_cast<TColor>(k.r | (k.g << 8) | (k.b << 16)); };
  if (shadow) {
    font.Color = colour(*shadow);
    DrawTextSmooth(box, 1, 1, font, text);
  }
  font.Color = colour(c);
  DrawTextSmooth(box, 0, 0, font, text);
  for (int yy = 0; yy < bh; ++yy)
    for (int xx = 0; xx < bw; ++xx) {
      if (x + xx < 0 || y + yy < 0 || x + xx >= w_ || y + yy >= h_) continue;
      uint8_t* p = Pixel(x + xx, y + yy);
      // Only the three colour bytes go back, so A is unchanged and fully transparent pixels
      // receive no ink.
      if (p[3] != Transparent) std::copy_n(box.ScanLine(yy) + xx * 4, 3, p);
    }
}

Canvas Thumbnail(const Canvas& src) {
  // Integer division drops up to three leftover columns and rows, so every 4x4 block read below
  // lies inside the source.
  Canvas out(src.Width() / 4, src.Height() / 4);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const uint8_t* p = src.Pixel(x * 4 + dx, y * 4 + dy);
          // Sixteen bytes add up to at most 4080, and dividing by 16 brings that back to 255. A is
          // not averaged; Plot makes the result opaque.
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      // Pixels are B, G, R, A.
      out.Plot(x, y, Rgb{static_cast<uint8_t>(sum[2] / 16), static_cast<uint8_t>(sum[1] / 16), static_cast<uint8_t>(sum[0] / 16)});
    }
  return out;
}

Canvas ButtonStrip(int cw, int ch, Rgb base, const std::string& label) {
  Canvas strip(cw * 4, ch);
  const Rgb grey = Mix(Rgb{128, 128, 128}, base, 0.2);
  const Rgb faces[4] = {base, Lighter(base, 40), Darker(base, 30), grey};
  for (int i = 0; i < 4; ++i) {
    const int x = i * cw;
    const Rgb face = faces[i];
    strip.VGradient(x, 0, cw, ch, Lighter(face, 25), Darker(face, 25));
    strip.Frame(x, 0, cw, ch, 1, Darker(face, 90));
    strip.Bevel(x + 1, 1, cw - 2, ch - 2, 2, Lighter(face, 60), Darker(face, 60), i == 2);
    // The pressed cell moves its label one pixel down and right to match the sunken bevel.
    const int shift = i == 2 ? 1 : 0;
    const Rgb ink = i == 3 ? Lighter(grey, 50) : Rgb{250, 250, 240};
    const Rgb shade = Darker(face, 70);
    // The text height is 11/20 of the cell but at least 10: a cell 32 high gives 17. The disabled
    // cell passes no shadow, so its label looks flat.
    strip.Label(x + cw / 2 + shift, ch / 2 + shift, label, std::max(ch * 11 / 20, 10), ink, Canvas::Centred, i == 3 ? nullptr : &shade);
  }
  return strip;
}

const char* FolderName(Folder f) {
  switch (f) {
    case Graph: return "graph";
    case Graph2: return "graph2";
    case Sound: return "sound";
    // Text leaves the switch for the final return, so the function returns a name for any value.
    case Text: break;
  }
  return "text";
}

Output::Output(fs::path stage, fs::path data) : stage_(std::move(stage)), data_(std::move(data)) {
  // The demo:: prefix is needed for Text, because inside this class the plain name means the
  // member function.
  for (Folder f : {demo::Graph, demo::Graph2, demo::Sound, demo::Text}) fs::create_directories(stage_ / FolderName(f));
}

fs::path Output::Claim(Folder f, const std::string& name) {
  // Always throws, so nothing after a failed check runs.
  auto fail = [&](const std::string& why) { throw std::runtime_error(std::string(FolderName(f)) + "\\" + platform::Cp932ToUtf8(name) + ": " + why); };
  if (name.empty() || name.size() > NsrMaxNameLength) fail("a name must be 1 to 51 bytes in CP932");
  std::string utf8, back;
  // The name must survive the trip to UTF-8 and back byte for byte, because the staged file
  // carries the UTF-8 form of a CP932 name.
  if (!platform::TryCp932ToUtf8(name, utf8) || !platform::TryUtf8ToCp932(utf8, back) || back != name)
    fail("the name has characters without one CP932 form");
  std::vector<std::string> parts;
  if (!platform::SplitGameName(name, parts)) fail("not a file name inside its folder");
  std::string key = UpperCase(name);  // the archive's folding: every byte
  // Names are recorded per folder, so Graph and Graph2 may hold the same one. If the key exists,
  // emplace keeps the first owner, which the error then names.
  auto [it, fresh] = owners_[f].emplace(key, topic);
  if (!fresh) fail("already written by topic \"" + it->second + "\" (names equal without regard to case)");
  fs::path path = stage_ / FolderName(f);
  for (const auto& part : parts) path /= platform::Cp932ToUtf8(part);
  // A name may contain subfolders, so the parent folder has to exist before the caller writes.
  fs::create_directories(path.parent_path());
  ++filesWritten;
  return path;
}

namespace {
void WriteOut(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size())) throw std::runtime_error("cannot write " + path.string());
}
}  // namespace

// Encoding comes before Claim, so a picture that cannot be encoded takes no name. The mask is
// claimed as a separate file and counts in filesWritten too.
void Output::Picture(Folder f, const std::string& name, const Canvas& c, MaskOption mask, int quality) {
  const auto kind = PictureKindOfName(name);
  auto encode = [&](const Canvas& pic, std::vector<uint8_t>& out) {
    bool ok = false;
    switch (kind) {
      case platform::PictureKind::Png: ok = platform::EncodePng(pic.Bytes().data(), pic.Width(), pic.Height(), pic.Width() * 4, out); break;
      case platform::PictureKind::Jpeg:
        ok = platform::EncodeJpeg(pic.Bytes().data(), pic.Width(), pic.Height(), pic.Width() * 4, quality, out);
        break;
      case platform::PictureKind::Bmp:
        ok = platform::EncodeBmp(pic.Bytes().data(), pic.Width(), pic.Height(), pic.Width() * 4, out, false);
        break;
    }
    if (!ok) throw std::runtime_error(platform::Cp932ToUtf8(name) + ": cannot encode");
  };
  if (c.Width() <= 0 || c.Height() <= 0) throw std::runtime_error(platform::Cp932ToUtf8(name) + ": empty picture");
  std::vector<uint8_t> bytes;
  encode(c, bytes);
  WriteOut(Claim(f, name), bytes);
  if (mask == WithMask) {
    Canvas m(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        uint8_t a = c.Pixel(x, y)[3];
        // A is copied to all three channels, so opaque pixels become black and fully transparent
        // ones white.
        m.Plot(x, y, Rgb{a, a, a});
      }
    encode(m, bytes);
    // The loader looks for the mask by the picture's file-name part only, at the top of the folder.
    WriteOut(Claim(f, MaskNameOf(name)), bytes);
  }
}

void Output::Bytes(Folder f, const std::string& name, const std::vector<uint8_t>& bytes) { WriteOut(Claim(f, name), bytes); }

void Output::Text(Folder f, const std::string& name, const std::string& text) {
  // The text is taken as CP932 already; only its line ends change.
  std::string t = WithCrLf(text);
  WriteOut(Claim(f, name), std::vector<uint8_t>(t.begin(), t.end()));
}

void Output::DataText(Folder f, const std::string& name, const fs::path& rel) {
  std::vector<uint8_t> raw;
  if (!platform::ReadWholeFile(data_ / rel, raw)) throw std::runtime_error("cannot read " + (data_ / rel).string());
  // The full path is passed along so that a conversion error names the source file.
  std::string t = ToCp932Text(std::string(raw.begin(), raw.end()), (data_ / rel).string());
  WriteOut(Claim(f, name), std::vector<uint8_t>(t.begin(), t.end()));
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // Working byte by byte cannot split a character, since CP932 trail bytes are never CR or LF. For
  // example, "a\n\nb" becomes "a\r\n\r\nb\r\n".
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  // Every break written above ends in LF, so checking the last byte is enough. Empty text stays
  // empty.
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::string ToCp932Text(const std::string& utf8, const std::string& what) {
  std::string_view body(utf8);
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  std::string out;
  size_t line = 1;
  size_t start = 0;
  // Converting line by line lets the error give a line number. The condition allows start to equal
  // the size, so text ending in LF yields one last empty piece and then stops.
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    std::string_view l = body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string converted;
    if (!platform::TryUtf8ToCp932(l, converted))
      throw std::runtime_error(what + ":" + std::to_string(line) + ": a character that CP932 cannot hold");
    out += converted;
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
    ++line;
  }
  // A CR before LF went through the conversion as part of its line; WithCrLf now joins the two
  // into one line end.
  return WithCrLf(out);
}

DemoAsset::DemoAsset(const char* topic, AssetMaker make) { Registry().push_back({topic, make}); }

std::vector<RegisteredAsset>& Registry() {
  // A static inside the function is built on first use, so registrations made during start-up from
  // other source files find it ready whatever their order.
  static std::vector<RegisteredAsset> assets;
  return assets;
}

double Noise(double t) {
  // The time becomes a sample number, which is then scrambled; no state is kept, so equal times
  // give equal noise.
  uint32_t x = static_cast<uint32_t>(t * SynthRate) * 2654435761u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  // The low 16 bits map 0 to -1 and 65535 to 1.
  return (x & 0xFFFF) / 32767.5 - 1.0;
}

std::vector<uint8_t> SynthWave(double seconds, const std::function<double(double)>& f) {
  const int frames = static_cast<int>(seconds * SynthRate);
  // Each frame takes 4 bytes, two channels of 16 bits. For example, 1764 frames make 7056 data
  // bytes and a RIFF size of 7092.
  const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
  std::vector<uint8_t> w;
  auto put = [&w](uint32_t v, int n) {
    // Writes the lowest byte first, as RIFF requires, whatever the machine's own byte order.
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(SynthRate, 4);
  put(SynthRate * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / SynthRate;
    // A few milliseconds of fade at both ends keep the edges from clicking.
    const double edge = std::min({1.0, t / 0.003, (seconds - t) / 0.005});
    const double v = std::clamp(f(t) * edge, -1.0, 1.0);
    // A peak of 30000 stays within 16 bits. The step through int16_t keeps the sign pattern, so
    // -30000 is stored as 35536.
    const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 30000)));
    // The same sample goes to the left and the right channel.
    put(s, 2);
    put(s, 2);
  }
  return w;
}

}  // namespace demo
