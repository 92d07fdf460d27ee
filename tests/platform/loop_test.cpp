/*
 * Runs IdleLoop one Step at a time on the headless backend and checks what reaches the client, and
 * in what order. Events pushed into the backend and messages sent with PostMessage become entries
 * in a Recorder's log. The loop is handed only the client, so each loop test installs a fresh
 * backend before it steps. The remaining tests cover the headless backend, the tick clock and the
 * instance lock by themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/loop.h"

namespace {
struct Recorder : platform::LoopClient {
  std::vector<std::string> log;
  std::vector<std::string> errors;
  bool chain = false;
  void HandleEvent(const platform::Event& e) override {
    // The kind is logged as its number, so "event0" and "event7" in the tests depend on the order
    // of EventKind.
    log.push_back("event" + std::to_string(static_cast<int>(e.kind)));
    // Thrown after the entry is logged, so a failing key appears in both log and errors.
    if (e.kind == platform::EventKind::KeyDown && e.key == 'X') throw std::runtime_error("boom");
  }
  void HandleMessage(const platform::PostedMessage& m) override {
    log.push_back("msg" + std::to_string(m.msg));
    // A step that posts the next step: the chain runs before any frame.
    if (chain && m.msg < 3) platform::PostMessage(m.msg + 1);
  }
  void FrameTick() override { log.push_back("frame"); }
  void ReportError(const char* where, const std::exception& e) override { errors.push_back(std::string(where) + ": " + e.what()); }
};
}  // namespace

TEST(IdleLoop, HandlesEventsAndMessageChainsBeforeTheFrame) {
  auto& backend = platform::InstallHeadless();
  // Messages left over from an earlier test would otherwise turn up in this log.
  platform::ClearPostedMessages();
  Recorder r;
  r.chain = true;
  platform::IdleLoop loop(r);
  backend.MouseMove(1, 2);
  platform::PostMessage(1);
  ASSERT_TRUE(loop.Step());
  // Message 1 posts 2 and 2 posts 3, where the chain stops; all three run within the one Step.
  EXPECT_EQ(r.log, (std::vector<std::string>{"event0", "msg1", "msg2", "msg3", "frame"}));
}

TEST(IdleLoop, NoFramesWhileInactiveOrStopped) {
  auto& backend = platform::InstallHeadless();
  Recorder r;
  platform::IdleLoop loop(r);
  platform::Event lost;
  lost.kind = platform::EventKind::FocusLost;
  backend.Push(lost);
  loop.Step();
  // The last entry being the event itself shows that no frame followed it.
  EXPECT_EQ(r.log.back(), "event7");
  platform::Event gained;
  gained.kind = platform::EventKind::FocusGained;
  backend.Push(gained);
  loop.Step();
  EXPECT_EQ(r.log.back(), "frame");
  // The window is active again, so only the disabled timer can hold the frame back.
  loop.timerEnabled = false;
  r.log.clear();
  loop.Step();
  EXPECT_TRUE(r.log.empty());
}

TEST(IdleLoop, AnExceptionInOneHandlerIsReportedAndTheLoopGoesOn) {
  auto& backend = platform::InstallHeadless();
  Recorder r;
  platform::IdleLoop loop(r);
  backend.KeyDown('X');
  backend.KeyDown('Y');
  // The exception from 'X' costs neither the 'Y' behind it nor the frame, and Step still returns
  // true.
  EXPECT_TRUE(loop.Step());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "input event: boom");
  EXPECT_EQ(r.log.back(), "frame");
}

TEST(IdleLoop, CloseEndsTheLoop) {
  auto& backend = platform::InstallHeadless();
  Recorder r;
  platform::IdleLoop loop(r);
  backend.Close();
  EXPECT_FALSE(loop.Step());
  EXPECT_TRUE(loop.QuitRequested());
}

TEST(HeadlessBackend, CapsLockTogglesAndPresentKeepsTheFrame) {
  auto& backend = platform::InstallHeadless();
  backend.OpenWindow("t", 4, 2);
  backend.PressKey(platform::VK_CAPITAL);
  EXPECT_TRUE(backend.IsKeyToggled(platform::VK_CAPITAL));
  backend.PressKey(platform::VK_CAPITAL);
  EXPECT_FALSE(backend.IsKeyToggled(platform::VK_CAPITAL));
  std::vector<uint8_t> px(4 * 2 * 4, 0xFF);
  backend.Present(px.data(), 4, 2, 16, 1, 0);  // shifted one pixel right: column 0 is black
  EXPECT_EQ(backend.PixelAt(0, 0), 0u);
  EXPECT_EQ(backend.PixelAt(1, 0), 0xFFFFFFu);
}

TEST(HeadlessBackend, ScreenPointsLandOnTheClientPixel) {
  auto& backend = platform::InstallHeadless();
  int left, top;
  backend.GetWindowOrigin(left, top);
  // In a window the client area starts inside the border and below the caption, so both are added
  // to reach client pixel (10, 20). In fullscreen, below, screen and client points are the same.
  backend.SetCursorPosScreen(left + platform::FrameBorder + 10, top + platform::CaptionHeight + platform::FrameBorder + 20);
  EXPECT_EQ(backend.pointerX, 10);
  EXPECT_EQ(backend.pointerY, 20);
  backend.SetFullscreen(true);
  backend.SetCursorPosScreen(30, 40);
  EXPECT_EQ(backend.pointerX, 30);
  EXPECT_EQ(backend.pointerY, 40);
}

TEST(Clock, TestClockDrivesTickCountAndElapsedWraps) {
  {
    // Starts 16 ticks before the 32-bit wrap: advancing by 0x20 leaves the count at 0x10, and the
    // elapsed time must still be 0x20.
    platform::TestClock clock(0xFFFFFFF0u);
    EXPECT_EQ(platform::TickCount(), 0xFFFFFFF0u);
    uint32_t start = platform::TickCount();
    clock.Advance(0x20);
    EXPECT_EQ(platform::Elapsed(platform::TickCount(), start), 0x20u);
  }
  // The test clock has gone out of scope, so the count must no longer be its last value.
  EXPECT_NE(platform::TickCount(), 0xFFFFFFF0u + 0x20u);
}

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstEnds) {
  // The process id keeps test runs going on at the same time from refusing each other.
  const std::string name = "vortan_test_lock_" + std::to_string(::getpid());
  auto first = platform::InstanceLock::TryAcquire(name);
  ASSERT_TRUE(first);
  EXPECT_FALSE(platform::InstanceLock::TryAcquire(name));
  first.reset();
  EXPECT_TRUE(platform::InstanceLock::TryAcquire(name));
}
