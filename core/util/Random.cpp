#include "core/util/Random.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

uint32_t InitialSeed() {
    return SeedFromClockCount(
        static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::atomic<uint32_t> gRandState{InitialSeed()};

} // namespace

uint32_t SeedFromClockCount(int64_t count) {
    return static_cast<uint32_t>(static_cast<uint64_t>(count) * 2654435761u);
}

int Rand() {
    // A linear congruential step taken atomically, so two threads never draw
    // the same state; the top 15 of the upper bits are the result.
    uint32_t state = gRandState.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = state * 1103515245u + 12345u;
    } while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & static_cast<uint32_t>(kRandMax));
}

void SeedRand(unsigned int seed) {
    gRandState.store(seed, std::memory_order_relaxed);
}
