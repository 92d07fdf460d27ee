#pragma once
// Debug output: lines and named labels for the debug window. Without the "-debug" switch nothing is
// kept, unless a test (or the VORTAN_DEBUG_STDERR environment variable) asks for the lines.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Set by the "-debug" switch.
extern uint8_t DebugMode;
// The developer window's battle switch: the battle screen gives the enemy side no strength.
extern bool DebugCombatFlag;

// Appends a line (CP932) to the debug window's log.
void DebugLog(const std::string& line);
// Sets the text of a named label of the debug window ("Label9", "Label17").
void DebugLabel(const std::string& name, const std::string& text);

class DebugSink {
 public:
  static DebugSink& Get();
  void Log(const std::string& line);
  void Label(const std::string& name, const std::string& text);
  bool Active() const;

  // Text of a label; empty when it was never set.
  std::string LabelText(const std::string& name) const;

  // Held while lines, labels or the listener change; a reader on another thread takes it too.
  mutable std::recursive_mutex mutex;
  std::deque<std::string> lines;           // newest last, at most MaxLines
  uint64_t lineSerial = 0;                 // lines ever kept (a reader's "what is new" mark)
  std::map<std::string, std::string> labels;  // by exact name: "label9" is not "Label9"
  std::function<void(const std::string&)> onLine;  // the debug window's listener
  std::atomic<int> captureDepth{0};        // > 0 while a DebugCapture lives
  bool mirrorToStderr = false;
  static constexpr size_t MaxLines = 5000;

 private:
  DebugSink();
};

// Collects every DebugLog line for its lifetime, whatever DebugMode says.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> previous_;
};
