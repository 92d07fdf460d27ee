#pragma once
// The one process-wide random generator, seeded from the clock at start and seedable by tests so
// that a fixed seed replays the same battle or plan.
#include <cstdint>

// Uniform over 0..n-1; 0 for n <= 0.
int Random(int n);
// Uniform in [0, 1).
double RandomFloat();
void RandSeed(uint32_t seed);
// Seeds from the clock (start-up).
void Randomize();
