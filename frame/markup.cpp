#include "frame/markup.h"

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "frame/text.h"
#include "platform/sjis.h"

int MarkupIndex = 0;
int MarkupX = 38;
int MarkupY = 18;
int MarkupLineHeight = 0;
std::string MarkupRubyText;
int MarkupRubyX = 0;
bool MarkupRubyPending = false;
bool MarkupFlag = false;
bool BacklogShown = false;
TMarkupVarReader MarkupScriptVar = nullptr;

// Byte escapes: these must be the exact CP932 pairs, whatever the compiler's character set.
const std::string_view KinsokuRunTable[5] = {
    "\x81\x5C",  // "―" (CP932's horizontal bar, not Shift-JIS's em dash)
    "\x81\x63",  // "…"
    "\x81\x49",  // "！"
    "\x81\x48",  // "？"
    "\x81\x99",  // "☆"
};

const std::string_view KinsokuHeadTable[34] = {
    "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x5B", "\x81\x7C", "\x81\x6A",  // 、。，．ー－）
    "\x81\x76", "\x81\x45", "\x81\x78",                                                  // 」・』
    "\x82\x9F", "\x82\xA1", "\x82\xA3", "\x82\xA5", "\x82\xA7", "\x82\xC1", "\x82\xE1",  // ぁぃぅぇぉっゃ
    "\x82\xE3", "\x82\xE5", "\x82\xEC", "\x83\x95", "\x82\xF1",                          // ゅょゎヵん
    "\x83\x40", "\x83\x42", "\x83\x44", "\x83\x46", "\x83\x48", "\x83\x62", "\x83\x83",  // ァィゥェォッャ
    "\x83\x85", "\x83\x87", "\x83\x8E", "\x83\x96", "\x83\x93",                          // ュョヮヶン
};

namespace {

constexpr std::string_view kComma = "\x81\x41";   // "、"
constexpr std::string_view kPeriod = "\x81\x42";  // "。"
constexpr int kLineStartX = 38;
constexpr int kBrokenLineHeight = 24;
constexpr TColor kBacklogColour = 0x0000C0;  // RGB(192, 0, 0)
constexpr size_t kMaxRubyBytes = 64;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The two bytes at pos, or empty when fewer remain.
std::string_view PairAt(const std::string& text, int pos) {
  if (pos < 0 || static_cast<size_t>(pos) + 2 > text.size()) return {};
  return std::string_view(text).substr(static_cast<size_t>(pos), 2);
}

void NewLine() {
  MarkupX = kLineStartX;
  MarkupY += MarkupLineHeight + 8;
  MarkupLineHeight = kBrokenLineHeight;
}

// The ruby over the span from MarkupRubyX to the pen, or, when the span was broken onto a new line,
// over its start on the line before.
void DrawRuby(TABitmap& bitmap) {
  TFont& font = bitmap.Font;
  const int saved = font.Height;
  font.SetSize(MarkupLineHeight / 3);
  const int rh = font.Height;
  const int w = TextWidth(font, MarkupRubyText);
  int x, y;
  if (MarkupRubyX < MarkupX) {
    x = (MarkupRubyX + MarkupX) / 2 - w / 2;
    y = MarkupY - saved - rh + 4;
  } else {
    x = MarkupRubyX - w / 2;
    y = MarkupY - saved - rh + 4 - MarkupLineHeight - 8;
  }
  if (x < 0) x = 0;
  DrawMarkupGlyph(bitmap, x, y, rh, MarkupRubyText);
  font.Height = saved;
}

// A glyph drawn past the line's limit on the current line, at the pen.
void PullUp(TABitmap& bitmap, std::string_view glyph, int height, int off) {
  DrawMarkupGlyph(bitmap, MarkupX, MarkupY + off, height, glyph);
  MarkupX += TextWidth(bitmap.Font, glyph);
  MarkupIndex += 2;
}

// The automatic line end after prev reached the limit: a run character never begins a line (a
// doubled one stays whole), one character that may not begin a line is pulled up, an explicit
// break right after is absorbed.
void AutoLineEnd(TABitmap& bitmap, const std::string& text, std::string_view prev, int height, int off) {
  const std::string next(PairAt(text, MarkupIndex));
  if (!next.empty()) {
    for (std::string_view r : KinsokuRunTable) {
      if (next != r) continue;
      PullUp(bitmap, next, height, off);
      if (next == prev) return NewLine();
      const std::string_view next2 = PairAt(text, MarkupIndex);
      if (next2.empty()) return NewLine();
      if (next2 == next) {
        PullUp(bitmap, next, height, off);
        return NewLine();
      }
      break;
    }
    for (std::string_view h : KinsokuHeadTable) {
      if (next == h) {
        PullUp(bitmap, next, height, off);
        break;
      }
    }
  }
  if (PairAt(text, MarkupIndex) == "&N") MarkupIndex += 2;
  NewLine();
}

void DrawGlyph(TABitmap& bitmap, const std::string& text, std::string_view glyph) {
  const int height = bitmap.Font.Height;
  if (height > MarkupLineHeight) MarkupLineHeight = height;
  const int off = (MarkupLineHeight - height) / 2;
  DrawMarkupGlyph(bitmap, MarkupX, MarkupY + off, height, glyph);
  if (MarkupRubyPending) {
    DrawRuby(bitmap);
    MarkupRubyPending = false;
  }
  MarkupX += TextWidth(bitmap.Font, glyph);
  if (MarkupX > bitmap.Width() - 3 * bitmap.Font.Height - 40) AutoLineEnd(bitmap, text, glyph, bitmap.Font.Height, off);
}

// The number argument of "#", "$" and "V" (the bytes after the command byte); false, after one
// DebugLog line, when it is not a number.
bool ReadArgument(const std::string& text, std::string_view prefix, size_t digits, int32_t& value) {
  const std::string arg = text.substr(static_cast<size_t>(MarkupIndex) + 1, digits);
  if (TryStrToInt(std::string(prefix) + arg, value)) return true;
  DebugLog("DrawMarkupStep: \"&" + text.substr(static_cast<size_t>(MarkupIndex), 1) + arg + "\" in \"" + text +
           "\" is not a number; skipped");
  return false;
}

void Skip(const std::string& text, size_t n) {
  MarkupIndex = static_cast<int>(std::min(text.size(), static_cast<size_t>(MarkupIndex) + n));
}

// Carries out the command at MarkupIndex (the byte after "&"). A byte that names no command is
// left for the next call, which draws it.
void RunCommand(TABitmap& bitmap, const std::string& text) {
  if (static_cast<size_t>(MarkupIndex) >= text.size()) return;  // "&" as the last byte: no command
  TFont& font = bitmap.Font;
  switch (text[static_cast<size_t>(MarkupIndex)]) {
    case '+':
      font.Height += 2;
      return Skip(text, 1);
    case '-':
      font.Height -= 6;
      return Skip(text, 1);
    case 'B':
      font.Bold = true;
      font.Italic = font.Underline = false;
      return Skip(text, 1);
    case 'F':
      font.Bold = font.Italic = font.Underline = false;
      return Skip(text, 1);
    case 'U':
      font.Underline = true;
      font.Bold = font.Italic = false;
      return Skip(text, 1);
    case '#': {
      int32_t colour;
      if (ReadArgument(text, "$", 6, colour)) font.Color = static_cast<TColor>(colour);
      return Skip(text, 7);
    }
    case '$': {
      int32_t number;
      if (ReadArgument(text, "", 2, number)) {
        DrawMarkupIcon(bitmap, MarkupX, MarkupY, number);
        MarkupX += 22;
      }
      return Skip(text, 3);
    }
    case 'V': {
      int32_t n;
      if (!ReadArgument(text, "", 2, n)) return Skip(text, 3);
      const int index = 1100 + n;
      Skip(text, 3);
      if (index < 0 || index >= 1300) {
        DebugLog("DrawMarkupStep: \"&V\" names ScriptVars element " + IntToStr(index) + ", outside the table; skipped");
        return;
      }
      return DrawGlyph(bitmap, text, IntToStr(MarkupScriptVar ? MarkupScriptVar(index) : 0));
    }
    case 'N':
      if (MarkupX != 100) NewLine();
      return Skip(text, 1);
    case '(':
      if (!BacklogShown) MarkupFlag = true;
      return Skip(text, 1);
    case ')':
      MarkupFlag = false;
      return Skip(text, 1);
    case '{':
      MarkupRubyX = MarkupX;
      MarkupIndex = ReadRubyText(text, MarkupIndex + 2) - 1;
      return;
    case ']':
      MarkupRubyPending = true;
      return Skip(text, 1);
    default:
      return;
  }
}

}  // namespace

std::string TextBefore(std::string_view separator, std::string_view text) {
  const int p = Pos(separator, text);
  return p > 0 ? std::string(text.substr(0, static_cast<size_t>(p) - 1)) : std::string();
}

std::string TextAfter(std::string_view separator, std::string_view text) {
  const int p = Pos(separator, text);
  return p > 0 ? std::string(text.substr(static_cast<size_t>(p))) : std::string(text);
}

void WrapLines(TStringList& list, int width) {
  if (width < 2) width = 2;  // narrower pieces could not hold a double-byte character
  const size_t w = static_cast<size_t>(width);
  TStringList out;
  for (const std::string& original : list.Items) {
    std::string line = original;
    std::string rest;
    do {
      const size_t b = std::min(w, line.size());
      // The b-th byte is a lead byte when a character starts there and takes two bytes, found by
      // walking the piece from its start (a trail byte can look like a lead byte).
      const bool leadAtLimit = b > 0 && sjis::IsLeadAt(line, b - 1);
      const size_t n = std::min(leadAtLimit ? w - 1 : w, line.size());
      std::string head = line.substr(0, n);
      rest = line.substr(n);
      if (StartsWith(rest, kComma)) {
        head += rest.substr(0, 2);
        rest.erase(0, 2);
      }
      if (StartsWith(rest, kPeriod)) {
        head += rest.substr(0, 2);
        rest.erase(0, 2);
      }
      if (!head.empty()) out.Add(head);
      line = rest;
    } while (line.size() >= w);
    if (!rest.empty()) out.Add(rest);
  }
  list.Items = std::move(out.Items);
}

void DrawMarkupStep(TABitmap& bitmap, const std::string& text) {
  if (MarkupIndex <= 0) {
    // A new message: a ruby of the one before is not carried over.
    MarkupIndex = 0;
    MarkupRubyText.clear();
    MarkupRubyPending = false;
  }
  if (static_cast<size_t>(MarkupIndex) >= text.size()) return;
  const auto b = static_cast<unsigned char>(text[static_cast<size_t>(MarkupIndex)]);
  if (b == '&') {
    ++MarkupIndex;
    RunCommand(bitmap, text);
  } else if (sjis::IsLeadByte(b)) {
    if (static_cast<size_t>(MarkupIndex) + 1 >= text.size()) {
      ++MarkupIndex;  // a lead byte as the last byte: no character
    } else {
      const std::string glyph = text.substr(static_cast<size_t>(MarkupIndex), 2);
      MarkupIndex += 2;
      DrawGlyph(bitmap, text, glyph);
    }
  } else {
    const std::string glyph(1, static_cast<char>(b));
    ++MarkupIndex;
    DrawGlyph(bitmap, text, glyph);
  }
  // A ruby still waiting when the message is over goes above its word now.
  if (MarkupRubyPending && static_cast<size_t>(MarkupIndex) >= text.size()) {
    DrawRuby(bitmap);
    MarkupRubyPending = false;
  }
}

void DrawMarkupGlyph(TABitmap& bitmap, int x, int y, int height, std::string_view glyph) {
  bitmap.Font.Height = height;
  if (BacklogShown) bitmap.Font.Color = kBacklogColour;
  DrawTextStyled(1, x, y, glyph, bitmap.Font, 0, bitmap);
}

int ReadRubyText(const std::string& text, int from) {
  MarkupRubyText.clear();
  size_t p = from > 1 ? static_cast<size_t>(from) - 1 : 0;
  while (p < text.size()) {
    if (text[p] == '}') return static_cast<int>(p) + 2;
    const std::string_view pair = std::string_view(text).substr(p, 2);
    for (char c : pair) {
      if (MarkupRubyText.size() < kMaxRubyBytes) MarkupRubyText.push_back(c);
    }
    p += 2;
  }
  return static_cast<int>(text.size()) + 1;
}

void DrawMarkupIcon(TABitmap&, int, int, int) {}
