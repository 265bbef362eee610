/*
 * Checks the weights that place a point within a triangle, and the smallest of them, which tells
 * inside from outside. One function fills clamped weights and returns the point rebuilt from the
 * unclamped ones; the other returns the minimum. Both are tried on ordinary and on flat triangles.
 */
#include "ui/toolkit/designmap/Barycentric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using iplug::igraphics::IVec2;

// In this triangle the weights can be read off a point: b is x, c is y and a is 1 - x - y.
const IVec2 kA(0.0f, 0.0f), kB(1.0f, 0.0f), kC(0.0f, 1.0f);

TEST(Barycentric, WeightsOfTheCornersForPointsInAndAroundATriangle) {
    struct Case {
        IVec2 p;
        float wa, wb, wc; // clamped weights
        float min;        // the smallest unclamped weight
    };
    const Case cases[] = {
        {kA, 1, 0, 0, 0},
        {kB, 0, 1, 0, 0},
        {kC, 0, 0, 1, 0},
        {IVec2(1 / 3.0f, 1 / 3.0f), 1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f},
        {IVec2(0.5f, 0.5f), 0, 0.5f, 0.5f, 0},         // on the edge b-c
        {IVec2(0.25f, 0.0f), 0.75f, 0.25f, 0, 0},      // on the edge a-b
        {IVec2(1.0f, 1.0f), 0, 1, 1, -1},              // outside beyond b-c: a's -1 clamped
        {IVec2(-0.5f, 0.25f), 1.25f, 0, 0.25f, -0.5f}, // outside beyond a-c
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p = (" << c.p.x << ", " << c.p.y << ")");
        float w[3];
        const IVec2 back = BarycentricWeights(kA, kB, kC, c.p, w);
        // Clamping does not rescale: at (1, 1) the weights -1, 1, 1 become 0, 1, 1 and add up to
        // 2.
        EXPECT_NEAR(w[0], c.wa, 1e-6f);
        EXPECT_NEAR(w[1], c.wb, 1e-6f);
        EXPECT_NEAR(w[2], c.wc, 1e-6f);
        // The unclamped weights give the point back.
        EXPECT_NEAR(back.x, c.p.x, 1e-6f);
        EXPECT_NEAR(back.y, c.p.y, 1e-6f);
        EXPECT_NEAR(MinBarycentric(c.p, kA, kB, kC), c.min, 1e-6f);
    }
}

TEST(Barycentric, CornerOrderDoesNotChangeTheWeights) {
    float w[3];
    BarycentricWeights(kC, kA, kB, IVec2(0.2f, 0.3f), w); // clockwise
    // Each weight follows its corner's place in the call: c is y = 0.3, a is 1 - 0.2 - 0.3 = 0.5,
    // b is x = 0.2.
    EXPECT_NEAR(w[0], 0.3f, 1e-6f);
    EXPECT_NEAR(w[1], 0.5f, 1e-6f);
    EXPECT_NEAR(w[2], 0.2f, 1e-6f);
    EXPECT_NEAR(MinBarycentric(IVec2(0.2f, 0.3f), kC, kA, kB), 0.2f, 1e-6f);
}

TEST(Barycentric, DegenerateTrianglesHoldNoPointAndGiveFiniteWeights) {
    const IVec2 p(0.5f, 0.5f);
    const IVec2 line[3] = {IVec2(0, 0), IVec2(1, 1), IVec2(2, 2)};
    // The point lies on the line itself and is still refused; minus infinity fails any finite
    // threshold.
    EXPECT_EQ(MinBarycentric(p, line[0], line[1], line[2]), -INFINITY);
    EXPECT_EQ(MinBarycentric(p, kA, kA, kB), -INFINITY);
    float w[3];
    BarycentricWeights(line[0], line[1], line[2], IVec2(0.3f, 0.7f), w);
    for (float v : w) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.0f);
    }
}

} // namespace
