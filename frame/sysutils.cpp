/*
 * Converts, searches, trims and formats CP932 byte strings. The integer conversions share one
 * parser, TryStrToInt, and differ only in how they report failure: an exception, a default or a
 * false result. Pos, UpperCaseSjis and the precision of "%s" rely on the sjis helpers because a
 * trail byte can have the same value as an ASCII letter. Format walks its pattern once and takes
 * the arguments strictly in order.
 */
#include "frame/sysutils.h"

#include <cstdio>
#include <limits>

#include "platform/sjis.h"

int32_t StrToInt(std::string_view s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

// Writes out only on success; on false the caller's variable keeps its value, or stays
// uninitialised as in StrToInt and StrToIntDef, which then do not read it.
bool TryStrToInt(std::string_view s, int32_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Rejects an empty string as well as a lone sign or prefix, such as "-", "$" or "0x".
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Testing after each digit keeps v within 32 bits, so the next multiplication cannot overflow
    // 64 bits however long the input is.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal covers all 32 bits and wraps into the sign: "$FFFFFFFF" gives -1, and "-$1" is
    // negated as unsigned and also gives -1.
    uint32_t u = static_cast<uint32_t>(v);
    if (neg) u = 0u - u;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (neg) {
    // The negative side reaches one further than the positive, so "-2147483648" is valid while
    // "2147483648" is not. Negating in 64 bits keeps that limit representable.
    if (v > 2147483648ull) return false;
    out = static_cast<int32_t>(-static_cast<int64_t>(v));
  } else {
    if (v > 2147483647ull) return false;
    out = static_cast<int32_t>(v);
  }
  return true;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty() || sub.size() > s.size()) return 0;
  // Steps by whole characters, so a match cannot begin on a trail byte. For "b" in "abc" the match
  // is at p = 1 and the result is 2; an empty sub gives 0.
  for (size_t p = 0; p + sub.size() <= s.size(); p += sjis::CharLen(s, p)) {
    if (s.compare(p, sub.size(), sub) == 0) return static_cast<int>(p) + 1;
  }
  return 0;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

std::string UpperCaseSjis(std::string_view s) {
  std::string out(s);
  sjis::ForEachChar(s, [&](size_t p, size_t n) {
    // Only single-byte characters are folded, since changing a trail byte would turn a double-byte
    // character into another one. The length never changes, so positions in s hold for out.
    if (n == 1 && out[p] >= 'a' && out[p] <= 'z') out[p] = static_cast<char>(out[p] - 32);
  });
  return out;
}

// The unsigned casts keep bytes from 0x80 up from comparing as negative, and so as blanks, where
// char is signed. A string of blanks only gives an empty result.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Too few arguments or one of the wrong type throws EConvertError; surplus arguments are ignored.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool left = false, zero = false;
    // Flags are consumed before the width, so in "%05d" the 0 is a flag and the width is 5.
    while (j < fmt.size() && (fmt[j] == '-' || fmt[j] == '0')) {
      if (fmt[j] == '-') left = true;
      if (fmt[j] == '0') zero = true;
      ++j;
    }
    int width = 0, prec = -1;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = width * 10 + (fmt[j++] - '0');
    if (j < fmt.size() && fmt[j] == '.') {
      // A point without digits means precision 0, which differs from -1, no precision given.
      prec = 0;
      ++j;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') prec = prec * 10 + (fmt[j++] - '0');
    }
    if (j >= fmt.size()) throw EConvertError("Format '" + std::string(fmt) + "' invalid");
    char conv = fmt[j];
    // Moves to the conversion letter; the loop's own increment then steps past it.
    i = j;
    if (arg == args.end()) throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
    const FormatArg& a = *arg++;
    std::string body;
    char buf[128];
    switch (conv) {
      case 'd':
      case 'u':
      case 'x':
      case 'X': {
        int64_t v;
        if (auto p = std::get_if<int64_t>(&a)) {
          v = *p;
        } else {
          throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
        }
        bool neg = v < 0 && (conv == 'd');
        // Adding 1 before negating avoids overflow for the lowest int64_t: -5 becomes 4, then 5.
        uint64_t mag = neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
        // Hexadecimal and "%u" keep only the low 32 bits, so -1 prints as "ffffffff" or
        // 4294967295.
        if (conv == 'x' || conv == 'X') mag = static_cast<uint32_t>(v);
        if (conv == 'u') mag = static_cast<uint32_t>(v);
        std::snprintf(buf, sizeof buf, conv == 'x' ? "%llx" : conv == 'X' ? "%llX" : "%llu", static_cast<unsigned long long>(mag));
        std::string digits = buf;
        // Precision gives the least number of digits, as the platform's "%0.3d".
        if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
        body = (neg ? "-" : "") + digits;
        // Zero fill goes between sign and digits: "%05d" with -42 gives "-0042". The "-" flag or a
        // precision turns it off, leaving any padding to the blanks below.
        if (zero && !left && prec < 0 && static_cast<int>(body.size()) < width) {
          body.insert(neg ? 1 : 0, width - body.size(), '0');
        }
        break;
      }
      case 'f':
      case 'e':
      case 'g': {
        double v;
        if (auto p = std::get_if<double>(&a)) {
          v = *p;
        } else if (auto q = std::get_if<int64_t>(&a)) {
          v = static_cast<double>(*q);
        } else {
          throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
        }
        int pr = prec < 0 ? (conv == 'f' ? 2 : 6) : prec;
        // Builds a pattern such as "%.*f", whose star takes the precision from the pr argument.
        char spec[8] = {'%', '.', '*', conv, 0};
        std::snprintf(buf, sizeof buf, spec, pr, v);
        body = buf;
        break;
      }
      case 's': {
        if (auto p = std::get_if<std::string>(&a)) {
          body = *p;
        } else {
          throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
        }
        if (prec >= 0 && static_cast<int>(body.size()) > prec) body.resize(sjis::CutLength(body, prec));
        break;
      }
      default:
        throw EConvertError("Format '" + std::string(fmt) + "' invalid");
    }
    // Width is a minimum counted in bytes and never shortens: "%5s" with "abc" puts two blanks in
    // front, "%-5s" puts them behind.
    if (static_cast<int>(body.size()) < width) {
      if (left) {
        body.append(width - body.size(), ' ');
      } else {
        body.insert(0, width - body.size(), ' ');
      }
    }
    out += body;
  }
  return out;
}
