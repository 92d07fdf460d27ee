#pragma once
// The idle loop: every pending window event and every posted message (first in, first out, with the
// messages posted by the handlers themselves) is handled before the next frame tick; frame ticks run
// while the application is active and its frame timer is on, paced to a steady rate.
#include <cstdint>
#include <exception>

#include "platform/events.h"

namespace platform {

struct PostedMessage {
  uint32_t msg = 0;
  intptr_t wparam = 0;
  intptr_t lparam = 0;
};

// Posts a message to the main window; it is handled by the loop after the events already queued.
void PostMessage(uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
bool TakePostedMessage(PostedMessage& out);
void ClearPostedMessages();
size_t PostedMessageCount();

class LoopClient {
 public:
  virtual ~LoopClient() = default;
  virtual void HandleEvent(const Event& e) = 0;
  virtual void HandleMessage(const PostedMessage& m) = 0;
  virtual void FrameTick() = 0;
  // An exception escaped one handler; the loop goes on. The default writes it to standard error.
  virtual void ReportError(const char* where, const std::exception& e);
};

class IdleLoop {
 public:
  explicit IdleLoop(LoopClient& client);
  ~IdleLoop();
  IdleLoop(const IdleLoop&) = delete;
  IdleLoop& operator=(const IdleLoop&) = delete;

  // One pass: all pending events and posted messages, then at most one frame tick.
  // Returns false once quitting was asked for.
  bool Step();
  // Steps until quitting, pacing frame ticks to FramesPerSecond (0: no pacing).
  void Run();

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  bool active = true;        // the application has the focus (frames run only then)
  bool timerEnabled = true;  // the frame timer is on
  int framesPerSecond = 60;

 private:
  void DrainInput();
  LoopClient& client_;
  bool quit_ = false;
};

// The loop that runs the main window, while one exists.
IdleLoop* CurrentLoop();

}  // namespace platform
