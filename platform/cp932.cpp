/*
 * Converts text through iconv with two long-lived converters, one per direction, each opened on
 * first use. The four public functions differ only in which converter they pick and whether Run
 * replaces bad bytes or stops at them.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

// iconv descriptors are costly to open and not thread-safe: one per direction, under a lock.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
    // A throw here skips the destructor, so the invalid descriptor is never closed, and the next
    // call tries to open it again.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv_open failed: ") + from + " -> " + to);
  }
  ~Converter() { iconv_close(cd); }

  // Converts; with lenient, bad bytes become "?" and conversion goes on.
  bool Run(std::string_view in, std::string& out, bool lenient) {
    std::lock_guard<std::mutex> g(lock);
    // Clears any state left by an earlier conversion that stopped midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[512];
    bool ok = true;
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd, &src, &left, &dst, &room);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1)) {
        // The 512-byte buffer is full. iconv has already advanced src and left, so the loop
        // resumes with an empty buffer.
        if (errno == E2BIG) continue;
        ok = false;
        // out keeps the part converted so far.
        if (!lenient) return false;
        out.push_back('?');
        // Skips exactly one byte: UTF-8 input 'a', FF, 'b' gives "a?b".
        ++src;
        --left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, dst - buf);
    return ok;
  }
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  ToUtf8().Run(cp932, out, true);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  ToCp932().Run(utf8, out, true);
  return out;
}

bool TryCp932ToUtf8(std::string_view cp932, std::string& out) { return ToUtf8().Run(cp932, out, false); }
bool TryUtf8ToCp932(std::string_view utf8, std::string& out) { return ToCp932().Run(utf8, out, false); }

}  // namespace platform
