#include "core/util/CaptureRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Writes land where a plain ring written one sample at a time puts them:
// wrapping at the end, positions counted back from it when negative, and a
// block longer than the ring leaving its last samples.
TEST(CaptureRing, WriteMatchesASampleBySampleRing) {
    constexpr int64_t kLength = 8;
    const struct {
        int64_t pos, n;
    } cases[] = {
        {0, 3}, {6, 4}, {13, 8}, {-3, 5}, {5, 19}, {-21, 17}, {2, 0}, {2, -4},
    };
    for (const auto& c : cases) {
        CaptureRing ring(kLength);
        std::vector<float> model(kLength, -1.f), src;
        for (size_t i = 0; i < size_t(kLength); ++i) ring[i] = -1.f;
        for (int64_t k = 0; k < c.n; ++k) {
            src.push_back(float(k + 1));
            model[size_t(((c.pos + k) % kLength + kLength) % kLength)] = float(k + 1);
        }
        ring.Write(c.pos, src.data(), c.n);
        for (size_t i = 0; i < size_t(kLength); ++i)
            EXPECT_EQ(LoadSample(ring[i]), model[i]) << c.pos << " " << c.n << " at " << i;
    }
}

TEST(CaptureRing, StartsAtZeroAndClears) {
    CaptureRing ring(5);
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(LoadSample(ring[i]), 0.f);
    const float src[] = {1, 2, 3};
    ring.Write(4, src, 3);
    EXPECT_EQ(LoadSample(ring[0]), 2.f);
    ring.Clear();
    CaptureRing none;
    none.Write(0, src, 3); // nothing to write into
    EXPECT_TRUE(none.empty());
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(LoadSample(ring[i]), 0.f);
}
