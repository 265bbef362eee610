/*
 * Picks the SSE2 or AVX2 loops once and keeps the choice in an atomic that other threads can read.
 */
#include "core/dsp/SimdPath.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<int> gPath{static_cast<int>(SimdPath::kSse2)};
} // namespace

SimdPath SelectSimdPath() noexcept {
    SimdPath path = SimdPath::kSse2;
#ifdef ORVAT_SIMD_AVX2
    const char* forced = std::getenv("ORVAT_SIMD");
    // Only the exact text sse2 forces the fallback; an unset variable leaves the choice to the
    // processor.
    const bool fallback = forced && std::strcmp(forced, "sse2") == 0;
    if (!fallback && __builtin_cpu_supports("avx2")) path = SimdPath::kAvx2;
#endif
    gPath.store(static_cast<int>(path), std::memory_order_relaxed);
    return path;
}

SimdPath ActiveSimdPath() noexcept {
    return static_cast<SimdPath>(gPath.load(std::memory_order_relaxed));
}
