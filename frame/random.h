#pragma once
// The one process-wide random generator, seeded from the clock at start and seedable by tests so
// that a fixed seed replays the same battle or plan. The engine is std::mt19937 (exactly specified)
// and no <random> distribution is used (theirs differ between standard libraries, in results and in
// the number of draws), so a seed gives the same stream everywhere.
#include <cstdint>

// Uniform over 0..n-1: one engine draw x mapped as (x * n) >> 32. n <= 0 gives 0 without drawing.
int Random(int n);
// Uniform in [0, 1): one engine draw / 2^32.
double RandomFloat();
// Restarts the stream from seed (tests, the self-play harness, a replay).
void RandSeed(uint32_t seed);
// Seeds from the clock (start-up) and returns the seed used, so a run can be replayed.
uint32_t Randomize();
