#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
std::function<uint32_t()>& Source() {
  static std::function<uint32_t()> source;
  return source;
}
uint32_t RealTicks() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  // Start well away from 0 so that code which treats 0 as "never" is not fooled at start-up.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 100000u;
}
}  // namespace

uint32_t TickCount() {
  auto& s = Source();
  return s ? s() : RealTicks();
}

void SetClockSource(std::function<uint32_t()> source) { Source() = std::move(source); }

TestClock::TestClock(uint32_t start) : now_(start) {
  SetClockSource([this] { return now_; });
}
TestClock::~TestClock() { SetClockSource({}); }

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
