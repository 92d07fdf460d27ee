/*
 * Feeds window events and posted messages to a LoopClient, then gives it paced frame ticks.
 * DrainInput empties both sources before Step or Run may tick, and quit_ is tested after each
 * handler so that a quit takes effect at once. Handlers answer by posting to one process-wide
 * queue or by changing the loop's public flags. Neither that queue nor the current-loop pointer
 * has a lock, so posting and pumping belong on one thread.
 */
#include "platform/loop.h"

#include <chrono>
#include <cstdio>
#include <deque>

#include "platform/backend.h"
#include "platform/debug_window.h"

namespace platform {
namespace {
std::deque<PostedMessage>& Queue() {
  static std::deque<PostedMessage> q;
  return q;
}
IdleLoop*& Current() {
  static IdleLoop* loop = nullptr;
  return loop;
}

template <typename F>
void Guarded(LoopClient& client, const char* where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    client.ReportError(where, e);
  } catch (...) {
    // ReportError takes a std::exception, so anything else thrown is wrapped in one.
    std::runtime_error unknown("unknown exception");
    client.ReportError(where, unknown);
  }
}
}  // namespace

void PostMessage(uint32_t msg, intptr_t wparam, intptr_t lparam) { Queue().push_back({msg, wparam, lparam}); }

bool TakePostedMessage(PostedMessage& out) {
  auto& q = Queue();
  if (q.empty()) return false;
  out = q.front();
  q.pop_front();
  return true;
}

void ClearPostedMessages() { Queue().clear(); }
size_t PostedMessageCount() { return Queue().size(); }

void LoopClient::ReportError(const char* where, const std::exception& e) {
  std::fprintf(stderr, "vortan: exception in %s: %s\n", where, e.what());
}

IdleLoop::IdleLoop(LoopClient& client) : client_(client) { Current() = this; }
IdleLoop::~IdleLoop() {
  // A newer loop may have taken the slot already; destroying the older one must not clear it.
  if (Current() == this) Current() = nullptr;
}

IdleLoop* CurrentLoop() { return Current(); }

void IdleLoop::DrainInput() {
  Backend& backend = CurrentBackend();
  for (;;) {
    Event e;
    if (backend.PollEvent(e)) {
      if (e.kind == EventKind::FocusGained) active = true;
      if (e.kind == EventKind::FocusLost) active = false;
      Guarded(client_, "input event", [&] { client_.HandleEvent(e); });
      // Set after the handler has run, and nothing sets quit_ back, so the client can react to
      // Close but not cancel it.
      if (e.kind == EventKind::Close) quit_ = true;
      if (quit_) return;
      continue;
    }
    PostedMessage m;
    if (TakePostedMessage(m)) {
      Guarded(client_, "posted message", [&] { client_.HandleMessage(m); });
      if (quit_) return;
      continue;
    }
    return;
  }
}

bool IdleLoop::Step() {
  if (quit_) return false;
  DrainInput();
  if (quit_) return false;
  if (active && timerEnabled) Guarded(client_, "frame tick", [&] { client_.FrameTick(); });
  return !quit_;
}

void IdleLoop::Run() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!quit_) {
    DrainInput();
    if (quit_) break;
    // The developer window draws on its own: it stays live while the game's frames are stopped.
    DrawDebugWindow();
    auto now = clock::now();
    if (!active || !timerEnabled) {
      CurrentBackend().WaitEvent(50);
      next = clock::now();
      continue;
    }
    if (framesPerSecond > 0 && now < next) {
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
      CurrentBackend().WaitEvent(static_cast<uint32_t>(wait > 0 ? wait : 0));
      if (clock::now() < next) continue;
    }
    Guarded(client_, "frame tick", [&] { client_.FrameTick(); });
    if (framesPerSecond > 0) {
      // Counting from the slot rather than from now keeps lateness from adding up; 60 frames a
      // second gives 1000000 / 60 = 16666 microseconds.
      next += std::chrono::microseconds(1000000 / framesPerSecond);
      // After a long stall, start the schedule again instead of running a burst of frames.
      if (clock::now() - next > std::chrono::milliseconds(100)) next = clock::now();
    }
  }
}

}  // namespace platform
