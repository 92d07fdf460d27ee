/*
 * Routes debug lines and labels through one shared DebugSink, built on first use. A line can go to
 * stderr, to the kept list and to the onLine listener, depending on DebugMode, the capture count
 * and the environment. DebugCapture hooks itself in as the listener and passes lines on to the one
 * it replaced, so nested captures both see them.
 */
#include "frame/debug_log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp932.h"

uint8_t DebugMode = 0;
bool DebugCombatFlag = false;

DebugSink::DebugSink() {
  const char* env = std::getenv("VORTAN_DEBUG_STDERR");
  // Unset, empty or starting with '0' leaves the mirror off.
  mirrorToStderr = env && *env && *env != '0';
}

DebugSink& DebugSink::Get() {
  static DebugSink sink;
  return sink;
}

bool DebugSink::Active() const { return DebugMode != 0 || captureDepth > 0 || mirrorToStderr; }

void DebugSink::Log(const std::string& line) {
  if (!Active()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (mirrorToStderr) std::fprintf(stderr, "[debug] %s\n", platform::Cp932ToUtf8(line).c_str());
  if (DebugMode != 0 || captureDepth > 0) {
    lines.push_back(line);
    ++lineSerial;
    while (lines.size() > MaxLines) lines.pop_front();
  }
  // Runs under the lock; the mutex is recursive, so a listener may log or set labels from here.
  if (onLine) onLine(line);
}

void DebugSink::Label(const std::string& name, const std::string& text) {
  if (DebugMode == 0 && captureDepth == 0) return;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  labels[name] = text;
}

std::string DebugSink::LabelText(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  const auto it = labels.find(name);
  return it == labels.end() ? std::string() : it->second;
}

void DebugLog(const std::string& line) { DebugSink::Get().Log(line); }
void DebugLabel(const std::string& name, const std::string& text) { DebugSink::Get().Label(name, text); }

DebugCapture::DebugCapture() {
  DebugSink& sink = DebugSink::Get();
  std::lock_guard<std::recursive_mutex> lock(sink.mutex);
  ++sink.captureDepth;
  previous_ = sink.onLine;
  sink.onLine = [this](const std::string& line) {
    lines_.push_back(line);
    if (previous_) previous_(line);
  };
}

// Captures must end in reverse order of creation: this puts back the listener found at
// construction, which would unhook a newer capture still alive.
DebugCapture::~DebugCapture() {
  DebugSink& sink = DebugSink::Get();
  std::lock_guard<std::recursive_mutex> lock(sink.mutex);
  --sink.captureDepth;
  sink.onLine = previous_;
}

bool DebugCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}
