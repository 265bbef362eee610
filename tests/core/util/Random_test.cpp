#include "core/util/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

TEST(Random, StaysInRangeCoversItAndRepeatsAfterASeed) {
    SeedRand(42);
    std::vector<int> first;
    int lo = kRandMax, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandMax);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        if (i < 16) first.push_back(r);
    }
    EXPECT_LT(lo, 16);
    EXPECT_GT(hi, kRandMax - 16);
    SeedRand(42);
    for (int expected : first) EXPECT_EQ(Rand(), expected);
}

// The load-time seed takes any clock count, however long the machine has run
// (a signed product overflows here, which the sanitizer builds abort on).
TEST(Random, SeedFromAnyClockCountWrapsModulo2To32) {
    const struct {
        int64_t count;
        uint32_t seed;
    } cases[] = {
        {0, 0u},
        {1, 2654435761u},
        {5'000'000'000, 3682488832u},                       // five seconds in nanoseconds
        {std::numeric_limits<int64_t>::max(), 1640531535u}, // 2^63 - 1
        {-1, 1640531535u},                                  // 2^64 - 1
        {std::numeric_limits<int64_t>::min(), 0u},          // 2^63
    };
    for (const auto& c : cases) EXPECT_EQ(SeedFromClockCount(c.count), c.seed) << c.count;
}
