#pragma once
// The program's one pseudo-random source for choices the user sees (a random
// start preset, random browser entries): whole numbers from 0 to kRandMax,
// the range that code written against the C runtime's rand() expects on
// every system.

#include <cstdint>

constexpr int kRandMax = 32767;

// [any thread] The next number, 0..kRandMax.
int Rand();
// [any thread] Restarts the sequence (tests use it for repeatable draws).
void SeedRand(unsigned int seed);
// The seed drawn at load from a clock count of any sign and size: the count
// times 2654435761, in unsigned arithmetic modulo 2^32 (a signed product
// would overflow once the clock has run for a few seconds).
uint32_t SeedFromClockCount(int64_t count);
