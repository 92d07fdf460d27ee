/*
 * Takes the main window through creation, its loop and its destruction, and turns error texts into
 * UTF-8 with plain line feeds for output.
 */
#include "frame/program_start.h"

#include <cstdio>
#include <exception>

#include "frame/main_form.h"
#include "platform/backend.h"
#include "platform/cp932.h"
#include "platform/loop.h"

namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xE3 gives 3, while a stray continuation byte such
    // as 0x80 gives 0 and is rejected.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += n;
  }
  return true;
}

// CP932 is tried first, so a text valid in both encodings is read as CP932.
std::string ToUtf8(const std::string& text) {
  std::string out;
  if (platform::TryCp932ToUtf8(text, out)) return out;
  if (ValidUtf8(text)) return text;
  return platform::Cp932ToUtf8(text);
}

// The game's texts end their lines with CR LF.
std::string UnixLines(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a CR directly before LF is dropped; a lone CR stays.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

void ReportStartupFailure(const std::string& message) {
  const std::string text = UnixLines(ToUtf8(message));
  std::fprintf(stderr, "vortan: %s\n", text.c_str());
  std::fflush(stderr);
  platform::CurrentBackend().ShowErrorBox(platform::Cp932ToUtf8(ProductTitle), text);
}

int RunMainWindow(const std::vector<std::string>& args) {
  int status = 0;
  TMainForm form(args);
  platform::IdleLoop loop(form);
  bool started = false;
  try {
    form.FormCreate();
    form.FormShow();
    started = true;
  } catch (const std::exception& e) {
    ReportStartupFailure(e.what());
    status = 1;
  }
  if (started) loop.Run();
  try {
    // Runs even after a failed start. An exception here is only printed and leaves the status
    // unchanged.
    form.FormDestroy();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vortan: %s\n", UnixLines(ToUtf8(e.what())).c_str());
  }
  return status;
}
