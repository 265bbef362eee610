#include "core/util/Random.h"

#include <gtest/gtest.h>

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
