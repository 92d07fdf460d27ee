#include "frame/random.h"

#include "platform/clock.h"

#include <random>

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(std::uniform_int_distribution<uint32_t>(0, static_cast<uint32_t>(n) - 1)(Generator()));
}

double RandomFloat() { return Generator()() * (1.0 / 4294967296.0); }

void RandSeed(uint32_t seed) { Generator().seed(seed); }

void Randomize() {
  RandSeed(platform::TickCount() ^ (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Generator())) >> 4));
}
