/*
 * Draws all numbers from one shared engine, which starts from a fixed seed until RandSeed or
 * Randomize restarts it.
 */
#include "frame/random.h"

#include <time.h>

#include <random>

#include "platform/clock.h"

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  const uint64_t x = Generator()();
  // For n = 6, a draw of 3000000000 gives 18000000000 >> 32 = 4. The 64-bit product cannot
  // overflow.
  return static_cast<int>((x * static_cast<uint64_t>(n)) >> 32);
}

double RandomFloat() { return Generator()() * (1.0 / 4294967296.0); }

void RandSeed(uint32_t seed) { Generator().seed(seed); }

uint32_t Randomize() {
  // The wall clock's nanoseconds: two starts in the same millisecond still differ.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const uint64_t t = static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
  const uint32_t seed = static_cast<uint32_t>(t ^ (t >> 32)) ^ (platform::TickCount() * 2654435761u);
  RandSeed(seed);
  return seed;
}
