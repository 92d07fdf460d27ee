/*
 * Checks that debug lines and labels reach the shared DebugSink when DebugMode is 1 and not when
 * it is 0. A DebugCapture collects lines even at 0. Because the sink outlives each test, the
 * serial checks compare with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include "frame/debug_log.h"

namespace {

// Puts the old mode back on every way out of a test, including the early returns of GTEST_SKIP and
// ASSERT.
struct DebugModeScope {
  explicit DebugModeScope(uint8_t mode) : saved(DebugMode) { DebugMode = mode; }
  ~DebugModeScope() { DebugMode = saved; }
  uint8_t saved;
};

}  // namespace

TEST(DebugLog, NothingReachesTheSinkWithoutDebugMode) {
  DebugModeScope off(0);
  DebugSink& sink = DebugSink::Get();
  if (sink.mirrorToStderr) GTEST_SKIP() << "VORTAN_DEBUG_STDERR is set";
  const uint64_t before = sink.lineSerial;
  int heard = 0;
  sink.onLine = [&](const std::string&) { ++heard; };
  DebugLog("quiet");
  DebugLabel("Label9", "quiet");
  // The callback holds a reference to the local heard, so it must be gone from the sink before the
  // test returns.
  sink.onLine = nullptr;
  EXPECT_EQ(sink.lineSerial, before);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(sink.LabelText("Label9"), "");
}

TEST(DebugLog, LinesArriveInOrderAndLabelsByExactName) {
  DebugModeScope on(1);
  DebugSink& sink = DebugSink::Get();
  const uint64_t before = sink.lineSerial;
  DebugLog("first");
  DebugLog("二行目");
  ASSERT_EQ(sink.lineSerial, before + 2);
  ASSERT_GE(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[sink.lines.size() - 2], "first");
  // The same three characters in Shift-JIS, two bytes each.
  EXPECT_EQ(sink.lines.back(), "\x93\xf1\x8d\x73\x96\xda");

  DebugLabel("Label9", "TitleMode 4");
  DebugLabel("label9", "other");
  EXPECT_EQ(sink.LabelText("Label9"), "TitleMode 4");
  EXPECT_EQ(sink.LabelText("label9"), "other");
  DebugLabel("Label9", "TitleMode 5");
  EXPECT_EQ(sink.LabelText("Label9"), "TitleMode 5");
  EXPECT_EQ(sink.LabelText("label9"), "other");
}

TEST(DebugLog, CaptureCollectsWhateverTheModeAndNests) {
  DebugModeScope off(0);
  DebugCapture outer;
  DebugLog("a");
  {
    DebugCapture inner;
    DebugLog("b");
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"b"}));
  }
  DebugLog("c");
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(outer.Contains("b"));
  EXPECT_FALSE(outer.Contains("d"));
}

TEST(DebugLog, KeepsABoundedNumberOfLines) {
  DebugModeScope on(1);
  DebugSink& sink = DebugSink::Get();
  for (size_t i = 0; i < DebugSink::MaxLines + 10; ++i) DebugLog("line " + std::to_string(i));
  EXPECT_EQ(sink.lines.size(), DebugSink::MaxLines);
  // Numbering starts at 0, so the last of MaxLines + 10 lines is MaxLines + 9, and the newest line
  // must survive the limit.
  EXPECT_EQ(sink.lines.back(), "line " + std::to_string(DebugSink::MaxLines + 9));
}
