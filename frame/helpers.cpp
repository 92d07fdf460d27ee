/*
 * Holds the rectangle intersection and the text rules for data files: blanks and slashes restored
 * in names, one field taken by index, and a whole line cut into a list. The functions share no
 * state.
 */
#include "frame/helpers.h"

#include "frame/sysutils.h"
#include "platform/sjis.h"

// Overwrites a even when the result is false: 0..10 against 20..30 leaves Left 20 and Right 10, so
// a is then no usable rectangle.
bool IntersectRects(TRect& a, const TRect& b) {
  a.Left = IntMax(a.Left, b.Left);
  a.Top = IntMax(a.Top, b.Top);
  a.Right = IntMin(a.Right, b.Right);
  a.Bottom = IntMin(a.Bottom, b.Bottom);
  return a.Left < a.Right && a.Top < a.Bottom;
}

std::string UnescapeName(std::string_view name) {
  std::string out(name);
  // Positions come from name while out is changed; each replacement is one byte for one byte, so
  // they stay valid in both.
  sjis::ForEachChar(name, [&](size_t p, size_t n) {
    if (n != 1) return;
    if (out[p] == '_') {
      out[p] = ' ';
    } else if (out[p] == '%') {
      out[p] = '/';
    }
  });
  return out;
}

void NthField(std::string_view separator, std::string_view text, int index, std::string& field) {
  std::string work;
  if (separator == " ") {
    work.reserve(text.size());
    for (char c : text) {
      if (c == ' ' && !work.empty() && work.back() == ' ') continue;
      work.push_back(c);
    }
    work = Trim(work);
  } else {
    work = Trim(text);
  }
  // Each turn cuts one field off the front of work. Index 5 of "a,b" gives "a", then "b" on every
  // later turn, as no separator is left. A negative index skips the loop and leaves field
  // untouched.
  for (int i = 0; i <= index; ++i) {
    const int at = separator.empty() ? 0 : Pos(separator, work);
    if (at > 0) {
      field = work.substr(0, static_cast<size_t>(at - 1));
      // The rest continues after the separator's first byte, as the original did.
      work.erase(0, static_cast<size_t>(at));
    } else {
      field = work;
    }
  }
}

std::string NthField(std::string_view separator, std::string_view text, int index) {
  std::string field;
  NthField(separator, text, index, field);
  return field;
}

int SplitDelimited(std::string_view text, char delimiter, TStringList& list) {
  if (text.empty() || delimiter == '\0') return 0;
  list.Clear();
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  const size_t n = text.size();
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32; };
  size_t p = 0;
  auto skipBlanks = [&] {
    while (p < n && isBlank(text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string field;
    if (text[p] == '"') {
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            field.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        const size_t len = sjis::CharLen(text, p);
        field.append(text.substr(p, len));
        p += len;
      }
    } else {
      // Stepping by whole characters keeps a double-byte trail byte from being taken for the
      // delimiter. Nothing is consumed when p is already at a delimiter, so "a,,b" gives "a", ""
      // and "b".
      const size_t start = p;
      while (p < n && text[p] != delimiter && !isBlank(text[p])) p += sjis::CharLen(text, p);
      field.assign(text.substr(start, p - start));
    }
    list.Add(std::move(field));
    skipBlanks();
    if (p < n && text[p] == delimiter) {
      // A delimiter as the last byte ends the loop, so the empty field after it is added here:
      // "a," gives "a" and "".
      if (p == n - 1) list.Add(std::string());
      ++p;
      skipBlanks();
    }
  }
  return list.Count();
}
