#pragma once
// The one millisecond clock that drives every wait and animation. Tests replace it with a clock they
// advance by hand. Values wrap at 2^32: take differences with Elapsed, never compare raw ticks.
#include <cstdint>
#include <functional>

namespace platform {

uint32_t TickCount();

// Milliseconds from then to now, correct across the 32-bit wrap.
constexpr uint32_t Elapsed(uint32_t now, uint32_t then) { return now - then; }

// Replaces the clock; an empty function restores the real one.
void SetClockSource(std::function<uint32_t()> source);

// A clock that only moves when told; installs itself for its lifetime.
class TestClock {
 public:
  explicit TestClock(uint32_t start = 1000);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  uint32_t Now() const { return now_; }

 private:
  uint32_t now_;
};

// Sleeps the calling thread (real time, whatever the clock source).
void SleepMs(uint32_t ms);

}  // namespace platform
