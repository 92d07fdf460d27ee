/*
 * Turns CP932 text into pixel widths and one-bit ink by way of fontconfig and FreeType. A face
 * name is resolved to an open face, a signed height becomes a pixel size for that face, and a pen
 * walks along the decoded code points, adding each glyph's whole-pixel advance. Measure and Draw
 * take glyphs from the same cache and move the pen by the same rule, so a measured width agrees
 * with the drawn advance. Faces, caches and the scratch vector sit in one shared object without a
 * lock, so calls must not overlap between threads.
 */
#include "platform/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/sjis.h"

namespace platform {

void InkPlane::Reset(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  // assign overwrites the whole buffer, so a plane can be reused for the next text without old ink
  // showing through.
  bytes_.assign(static_cast<size_t>(width_) * height_, 255);
}

namespace {

// ---- CP932 to code points --------------------------------------------------------------------

// One entry per single byte (0..255) and per byte pair (256 + lead * 256 + trail): the code point,
// -1 when CP932 does not map it, -2 not asked yet. Filled through iconv on first use of each entry.
int32_t Utf8Single(const std::string& s) {
  if (s.empty()) return -1;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = 0;
  char32_t cp = 0;
  if (p[0] < 0x80) {
    cp = p[0];
    n = 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    cp = p[0] & 0x1F;
    n = 2;
  } else if ((p[0] & 0xF0) == 0xE0) {
    cp = p[0] & 0x0F;
    n = 3;
  } else if ((p[0] & 0xF8) == 0xF0) {
    cp = p[0] & 0x07;
    n = 4;
  } else {
    return -1;
  }
  if (s.size() != n) return -1;  // more than one code point: not one character
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    // For E3 81 82 the lead byte gives 3, the next makes 3 << 6 | 1 = 0xC1, and the last 0xC1 << 6
    // | 2 = 0x3042.
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  return static_cast<int32_t>(cp);
}

int32_t CodePointOf(const char* bytes, size_t n) {
  static std::vector<int32_t> table(256 + 65536, -2);
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  // Pairs start at 256, so a single byte and a pair never share a slot: 82 A0 lands at 256 + 130 *
  // 256 + 160 = 33696.
  size_t slot = n == 1 ? b0 : 256 + b0 * 256u + static_cast<unsigned char>(bytes[1]);
  int32_t& e = table[slot];
  // A failed conversion is stored as -1 as well, so an unmapped character is not converted again.
  if (e == -2) {
    std::string utf8;
    e = TryCp932ToUtf8(std::string_view(bytes, n), utf8) ? Utf8Single(utf8) : -1;
  }
  return e;
}

}  // namespace

void DecodeCp932(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (sjis::IsLeadByte(b)) {
      if (i + 1 >= text.size()) break;  // a lone lead byte at the end: no character
      int32_t cp = CodePointOf(text.data() + i, 2);
      if (cp >= 0) out.push_back(static_cast<char32_t>(cp));
      // Both bytes are consumed even when the pair has no mapping, so the trail byte is not read
      // as a character of its own.
      i += 2;
      continue;
    }
    if (b < 0x80) {
      out.push_back(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      // 0xB1, for example, becomes 0xFF61 + 0x10 = 0xFF71, with no table lookup.
      out.push_back(0xFF61 + (b - 0xA1));  // half-width katakana
    } else {
      int32_t cp = CodePointOf(text.data() + i, 1);
      if (cp >= 0) out.push_back(static_cast<char32_t>(cp));
    }
    ++i;
  }
}

namespace {

// ---- faces -----------------------------------------------------------------------------------

constexpr const char* kDefaultFamily = "IPAPGothic";
constexpr int kDefaultEm = 12;
// MetricsFor clamps sizes to 1..kMaxPpem, so a huge height cannot ask FreeType for huge bitmaps.
constexpr int kMaxPpem = 400;

// The game's face names (CP932) and the free faces with the same metrics.
struct Alias {
  std::string_view name;
  const char* family;
};
// LookUp compares these byte for byte, unlike the ASCII spellings, which it accepts in any case.
constexpr Alias kAliases[] = {
    {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", "IPAGothic"},                // MS Gothic
    {"\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", "IPAPGothic"},       // MS PGothic
};

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Family names compare as fontconfig does: without regard to ASCII case and blanks.
std::string FamilyKey(std::string_view s) {
  // "IPA P Gothic" and "IPAPGothic" both give "ipapgothic".
  std::string k;
  for (char c : s) {
    if (c == ' ') continue;
    k.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  }
  return k;
}

// A font file and the face inside it; a collection file holds several faces, told apart by index.
struct FaceFile {
  std::string path;
  int index = 0;
};

// Asks fontconfig for a Japanese face of the family; with exact set, only a face of that very
// family counts (fontconfig itself always answers with something).
bool MatchFamily(const std::string& familyUtf8, bool exact, FaceFile& out) {
  // Runs on the first call only; a failed start is remembered and not tried again.
  static const bool inited = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);  // frees fontconfig's configuration, which would otherwise outlive the program
    return true;
  }();
  if (!inited) return false;
  FcPattern* pat = FcPatternCreate();
  if (!familyUtf8.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
  // Both substitutions must come before FcFontMatch, which expects a pattern with the
  // configuration's rules and the defaults already filled in.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  bool ok = !exact;
  if (exact) {
    const std::string want = FamilyKey(familyUtf8);
    FcChar8* fam = nullptr;
    // A font can list several family names, for instance one per language, so each is compared.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (FamilyKey(reinterpret_cast<const char*>(fam)) == want) {
        ok = true;
        break;
      }
    }
  }
  FcChar8* file = nullptr;
  int index = 0;
  if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The string belongs to match, so it is copied before match is destroyed.
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
  } else {
    ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

// An open face with its design-unit figures, which MetricsFor scales. sizedPpem is the size last
// set on ft (-1 before the first); code that sets a size on ft must keep it in step, or glyphs are
// rendered at the wrong size.
struct Face {
  FT_Face ft = nullptr;
  int id = 0;
  int upem = 1;
  int cellAscent = 0, cellDescent = 0;
  int ulPosition = 0, ulThickness = 0;
  int sizedPpem = -1;
};

// A face's figures at one size, in whole pixels. ulTop counts rows down from the top of the cell,
// and the baseline lies ascent rows below that top.
struct Metrics {
  int ppem = 0;
  int ascent = 0;
  int descent = 0;
  int ulTop = 0;
  int ulThickness = 1;
};

// One rendered glyph: its advance, its placement against the pen and the baseline, and its ink
// (one byte per pixel, 1 = ink).
struct Glyph {
  int advance = 0;
  int left = 0, top = 0;
  int width = 0, rows = 0;
  std::vector<uint8_t> ink;
};

// faces_ owns the Face objects, while byFile_, byName_, lastFace_ and default_ hold plain pointers
// to them. These stay valid because no face kept in faces_ is closed before the destructor.
class FreeTypeText final : public TextRasterizer {
 public:
  FreeTypeText() {
    if (FT_Init_FreeType(&lib_) != 0) {
      // With lib_ null, LookUp finds no face, so Measure returns 0 by 0 and Draw leaves the plane
      // alone.
      lib_ = nullptr;
      std::fprintf(stderr, "text: FreeType does not start; no text is drawn\n");
    }
  }
  ~FreeTypeText() override {
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and
    // their handles would then be dead.
    for (auto& f : faces_) FT_Done_Face(f->ft);
    if (lib_) FT_Done_FreeType(lib_);
  }

  TextSize Measure(const FontSpec& font, std::string_view text) override {
    TextSize s;
    Face* f = FaceFor(font.face);
    if (!f) return s;
    // MetricsFor also sets the pixel size on the face, so it must run before glyphs are fetched.
    Metrics m = MetricsFor(f, font.height);
    s.cy = m.ascent + m.descent;
    DecodeCp932(text, cps_);
    TrimCache();
    // Bold widens each glyph by one pixel, the room Stamp's second ink column takes.
    for (char32_t cp : cps_) s.cx += GlyphFor(f, m, font.italic, cp).advance + (font.bold ? 1 : 0);
    return s;
  }

  void Draw(const FontSpec& font, std::string_view text, InkPlane& plane) override {
    Face* f = FaceFor(font.face);
    if (!f) return;
    Metrics m = MetricsFor(f, font.height);
    DecodeCp932(text, cps_);
    // Trimming happens before the loop and not inside it, since clearing the cache there would
    // leave the reference g dangling.
    TrimCache();
    int pen = 0;
    for (char32_t cp : cps_) {
      const Glyph& g = GlyphFor(f, m, font.italic, cp);
      // top is measured up from the baseline: with ascent 10 and top 9, the glyph's first row
      // lands on plane row 1.
      Stamp(plane, pen + g.left, m.ascent - g.top, g.width, g.rows, g.ink.data(), g.width, font.bold);
      pen += g.advance + (font.bold ? 1 : 0);
    }
    if (font.underline) Underline(plane, m, pen);
  }

  // Follows Draw step by step, but renders each glyph into a local Glyph. The face itself still
  // comes from FaceFor's tables.
  void DrawUncached(const FontSpec& font, std::string_view text, InkPlane& plane) {
    Face* f = FaceFor(font.face);
    if (!f) return;
    Metrics m = MetricsFor(f, font.height);
    DecodeCp932(text, cps_);
    int pen = 0;
    for (char32_t cp : cps_) {
      Glyph g;
      Render(f, font.italic, cp, g);
      Stamp(plane, pen + g.left, m.ascent - g.top, g.width, g.rows, g.ink.data(), g.width, font.bold);
      pen += g.advance + (font.bold ? 1 : 0);
    }
    if (font.underline) Underline(plane, m, pen);
  }

  std::string FileOf(std::string_view name) {
    Face* f = FaceFor(name);
    if (!f) return {};
    for (auto& [key, face] : byFile_) {
      // Open builds its keys as index, newline, path, so the path is what follows the first
      // newline.
      if (face == f) return key.substr(key.find('\n') + 1);
    }
    return {};
  }

  int PpemOf(std::string_view name, int height) {
    Face* f = FaceFor(name);
    return f ? MetricsFor(f, height).ppem : 0;
  }

 private:
  // The face a CP932 name stands for: the alias table, then fontconfig with Japanese as the
  // language, else the default face.
  Face* FaceFor(std::string_view name) {
    // A repeat of the previous name skips the map. haveLast_ is needed because lastName_ starts
    // empty, and an empty name would otherwise match it before any lookup.
    if (haveLast_ && name == lastName_) return lastFace_;
    auto it = byName_.find(std::string(name));
    Face* f;
    if (it != byName_.end()) {
      f = it->second;
    } else {
      f = LookUp(name);
      // A null result is kept too, so a name without a face is not searched again.
      byName_.emplace(std::string(name), f);
    }
    lastName_ = name;
    lastFace_ = f;
    haveLast_ = true;
    return f;
  }

  // Tries the alias family, or the name itself when it has no alias, and then the default face. A
  // name with an alias whose family is not installed goes straight to the default; its own name is
  // not put to fontconfig.
  Face* LookUp(std::string_view name) {
    if (!lib_) return nullptr;
    std::string family;
    for (const Alias& a : kAliases) {
      if (name == a.name) family = a.family;
    }
    if (family.empty() && AsciiEqualNoCase(name, "MS Gothic")) family = "IPAGothic";
    if (family.empty() && AsciiEqualNoCase(name, "MS PGothic")) family = "IPAPGothic";
    FaceFile file;
    if (!family.empty() && MatchFamily(family, true, file)) return Open(file);
    if (family.empty() && !name.empty()) {
      std::string utf8;
      if (TryCp932ToUtf8(name, utf8) && MatchFamily(utf8, true, file)) return Open(file);
    }
    return DefaultFace();
  }

  Face* DefaultFace() {
    if (defaultLooked_) return default_;
    // Set before the search, so a failure is final and its message is printed once.
    defaultLooked_ = true;
    FaceFile file;
    // If the preferred family is missing, the empty one lets fontconfig choose an outline face for
    // Japanese.
    if (MatchFamily(kDefaultFamily, true, file) || MatchFamily("", false, file)) default_ = Open(file);
    if (!default_) std::fprintf(stderr, "text: no Japanese face found (install fonts-ipafont-gothic); no text is drawn\n");
    return default_;
  }

  // Names that resolve to the same file and index share one Face, and so one set of cached glyphs.
  // A file that cannot be used is stored as null and not opened again.
  Face* Open(const FaceFile& file) {
    const std::string key = std::to_string(file.index) + "\n" + file.path;
    auto it = byFile_.find(key);
    if (it != byFile_.end()) return it->second;
    FT_Face ft = nullptr;
    Face* result = nullptr;
    if (FT_New_Face(lib_, file.path.c_str(), file.index, &ft) == 0 && FT_IS_SCALABLE(ft)) {
      auto f = std::make_unique<Face>();
      f->ft = ft;
      // Ids start at 1 and stay unique because faces_ never shrinks; GlyphFor builds them into its
      // keys.
      f->id = static_cast<int>(faces_.size()) + 1;
      f->upem = ft->units_per_EM > 0 ? ft->units_per_EM : 1;
      // The cell is the face's ascender plus descender (for the IPA faces, as for the faces the game
      // was made with, exactly the em; their win metrics are taller).
      f->cellAscent = ft->ascender;
      // FreeType gives the descender as a negative number below the baseline; here it is kept as a
      // positive depth.
      f->cellDescent = -ft->descender;
      if (f->cellAscent + f->cellDescent <= 0) {
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF.
        if (os2 && os2->version != 0xFFFF) {
          f->cellAscent = os2->usWinAscent;
          f->cellDescent = os2->usWinDescent;
        }
      }
      f->ulPosition = ft->underline_position;
      f->ulThickness = ft->underline_thickness;
      result = f.get();
      faces_.push_back(std::move(f));
    } else if (ft) {
      FT_Done_Face(ft);
    }
    byFile_.emplace(key, result);
    return result;
  }

  // Pixels per em: a positive height is the cell (ascent + descent), a negative one the em.
  Metrics MetricsFor(Face* f, int height) {
    Metrics m;
    // Falling back to the em keeps the divisor above zero for a face without usable vertical
    // metrics.
    const int cellUnits = f->cellAscent + f->cellDescent > 0 ? f->cellAscent + f->cellDescent : f->upem;
    if (height > 0) {
      // With 1000 units per em and a cell of 1200 units, height 24 gives 24 * 1000 / 1200 = 20
      // pixels per em.
      m.ppem = static_cast<int>(std::lround(static_cast<double>(height) * f->upem / cellUnits));
    } else if (height < 0) {
      // The limit is tested before the sign is turned, since negating the smallest int would
      // overflow.
      m.ppem = height < -kMaxPpem ? kMaxPpem : -height;
    } else {
      m.ppem = kDefaultEm;
    }
    // A small height can round to 0 in a face with a tall cell.
    if (m.ppem < 1) m.ppem = 1;
    if (m.ppem > kMaxPpem) m.ppem = kMaxPpem;
    const double scale = static_cast<double>(m.ppem) / f->upem;
    m.ascent = static_cast<int>(std::lround(f->cellAscent * scale));
    m.descent = static_cast<int>(std::lround(f->cellDescent * scale));
    m.ulThickness = std::max(1, static_cast<int>(std::lround(f->ulThickness * scale)));
    // The position is the centre of the line and negative below the baseline. With ascent 18,
    // position -2 and thickness 1 in pixels, the top is 18 + 2 - 0 = 20, before the clamp below.
    m.ulTop = m.ascent - static_cast<int>(std::lround(f->ulPosition * scale)) - m.ulThickness / 2;
    // The underline stays inside the cell, where the text's scratch can hold it.
    m.ulTop = std::max(0, std::min(m.ulTop, m.ascent + m.descent - m.ulThickness));
    // The size stays on the shared FreeType face, so it is set again only when another size was
    // used in between.
    if (f->sizedPpem != m.ppem) {
      FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(m.ppem));
      f->sizedPpem = m.ppem;
    }
    return m;
  }

  // Loads and renders one glyph (a missing one is the face's .notdef) in one bit per pixel.
  void Render(Face* f, bool italic, char32_t cp, Glyph& g) {
    FT_UInt gi = FT_Get_Char_Index(f->ft, cp);
    FT_GlyphSlot slot = f->ft->glyph;
    // Hints for one-bit output and ignores embedded bitmaps, so there is an outline to shear. On
    // failure g keeps its zero advance and empty ink.
    if (FT_Load_Glyph(f->ft, gi, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return;
    // Advances are in 1/64 pixel and round to the nearest: 672 (10.5 pixels) gives 704 >> 6 = 11.
    // Italic leaves the advance as it is.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // A point 10 pixels above the baseline moves 2 to the right, and one below it moves left.
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y, about the baseline
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.ink.assign(static_cast<size_t>(g.width) * g.rows, 0);
    for (int r = 0; r < g.rows; ++r) {
      // With a negative pitch the rows are read from the end of the buffer: of 3 rows, r = 0 takes
      // stored row 2.
      const unsigned char* src = bm.pitch >= 0 ? bm.buffer + r * bm.pitch : bm.buffer + (g.rows - 1 - r) * -bm.pitch;
      uint8_t* dst = g.ink.data() + static_cast<size_t>(r) * g.width;
      for (int c = 0; c < g.width; ++c) {
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
          // The highest bit is the leftmost pixel: c = 10 reads byte 1, shifted right by 5.
          dst[c] = (src[c >> 3] >> (7 - (c & 7))) & 1;
        } else {
          dst[c] = src[c] >= 128 ? 1 : 0;
        }
      }
    }
  }

  const Glyph& GlyphFor(Face* f, const Metrics& m, bool italic, char32_t cp) {
    // The code point fills the low 21 bits, italic is bit 21, the size starts at bit 22 and the
    // face id at bit 42. Bold and underline are left out because they are added at drawing time
    // and do not change the cached glyph.
    const uint64_t key = (static_cast<uint64_t>(f->id) << 42) | (static_cast<uint64_t>(m.ppem) << 22) |
                         (static_cast<uint64_t>(italic) << 21) | (cp & 0x1FFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // The entry exists before Render runs, so a glyph that fails to load stays cached as empty.
    // Later insertions do not move it, as unordered_map keeps its elements in place.
    Glyph& g = glyphs_[key];
    Render(f, italic, cp, g);
    return g;
  }

  // The glyph cache is cleared between calls once it grows past its bound.
  void TrimCache() {
    if (glyphs_.size() > 16384) glyphs_.clear();
  }

  // Only ever writes ink, so overlapping glyphs add up. The two columns of bold are clipped
  // separately: with x = -1 the first is cut, but the second still marks column 0.
  static void Stamp(InkPlane& plane, int x0, int y0, int w, int h, const uint8_t* ink, int stride, bool bold) {
    const int pw = plane.Width(), ph = plane.Height();
    for (int r = 0; r < h; ++r) {
      const int y = y0 + r;
      if (y < 0 || y >= ph) continue;
      uint8_t* row = plane.Row(y);
      const uint8_t* src = ink + static_cast<size_t>(r) * stride;
      for (int c = 0; c < w; ++c) {
        if (!src[c]) continue;
        const int x = x0 + c;
        if (x >= 0 && x < pw) row[x] = 0;
        if (bold && x + 1 >= 0 && x + 1 < pw) row[x + 1] = 0;  // simulated bold: ink again 1 px right
      }
    }
  }

  // width is the final pen position, so the line runs under blanks too; Ink cuts what falls
  // outside the plane.
  static void Underline(InkPlane& plane, const Metrics& m, int width) {
    for (int y = m.ulTop; y < m.ulTop + m.ulThickness; ++y) {
      for (int x = 0; x < width; ++x) plane.Ink(x, y);
    }
  }

  FT_Library lib_ = nullptr;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::string, Face*> byFile_;
  std::unordered_map<std::string, Face*> byName_;
  std::string lastName_;
  Face* lastFace_ = nullptr;
  bool haveLast_ = false;
  Face* default_ = nullptr;
  bool defaultLooked_ = false;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  // Scratch for the decoded text, refilled by each call that decodes and kept to reuse its memory.
  std::vector<char32_t> cps_;
};

FreeTypeText& TheFreeType() {
  static FreeTypeText t;
  return t;
}

TextRasterizer* installed = nullptr;

}  // namespace

TextRasterizer& FreeTypeRasterizer() { return TheFreeType(); }
// While another rasteriser is installed this does not touch TheFreeType, so it does not start
// FreeType.
TextRasterizer& Rasterizer() { return installed ? *installed : TheFreeType(); }
void SetRasterizer(TextRasterizer* r) { installed = r; }

// This and the two functions below go to FreeType directly, even when another rasteriser is
// installed.
std::string ResolveFaceFile(std::string_view cp932Name) { return TheFreeType().FileOf(cp932Name); }
int PixelsPerEm(std::string_view cp932Name, int height) { return TheFreeType().PpemOf(cp932Name, height); }

void DrawTextUncached(const FontSpec& font, std::string_view text, InkPlane& plane) {
  TheFreeType().DrawUncached(font, text, plane);
}

}  // namespace platform
