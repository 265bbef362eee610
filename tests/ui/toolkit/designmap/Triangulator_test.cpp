#include "ui/toolkit/designmap/Triangulator.h"

#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The empty-circle rule tested for every point of every triple, in order:
// what the triangulator must give, however it gets there.
std::vector<int32_t> BruteForce(const std::vector<float>& xy) {
    const int n = static_cast<int>(xy.size() / 2);
    std::vector<int32_t> out;
    auto x = [&](int i) { return double(xy[2 * size_t(i)]); };
    auto y = [&](int i) { return double(xy[2 * size_t(i) + 1]); };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const double ax = x(j) - x(i), ay = y(j) - y(i), bx = x(k) - x(i), by = y(k) - y(i);
                const double d = 2 * (by * ax - bx * ay);
                const double ux = (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / d;
                const double uy = (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / d;
                const double r2 = ux * ux + uy * uy;
                if (!std::isfinite(r2) || r2 > 1e25) continue;
                bool empty = true;
                for (int m = 0; m < n; ++m) {
                    if (m == i || m == j || m == k) continue;
                    const double dx = x(m) - x(i) - ux, dy = y(m) - y(i) - uy;
                    if (r2 > dx * dx + dy * dy) empty = false;
                }
                if (empty) out.insert(out.end(), {i, j, k});
            }
    return out;
}

std::vector<float> Corners() {
    return {-2, -2, -2, 3, 3, -2, 3, 3};
}

TEST(Triangulator, SameTrianglesAsTheEmptyCircleRuleOnRandomSets) {
    for (int n : {1, 2, 3, 5, 12, 30, 60}) {
        SCOPED_TRACE(n);
        TestRandom random(static_cast<uint32_t>(n) * 7u + 1u);
        std::vector<float> xy;
        for (int i = 0; i < n; ++i) {
            xy.push_back(0.15f + 0.7f * random.Next());
            xy.push_back(0.15f + 0.7f * random.Next());
        }
        const std::vector<float> corners = Corners();
        xy.insert(xy.end(), corners.begin(), corners.end());
        Triangulator t;
        const int32_t count = t.Triangulate(xy.data(), static_cast<int32_t>(xy.size() / 2));
        EXPECT_EQ(t.Triangles(), BruteForce(xy));
        EXPECT_EQ(count, t.Count());
        EXPECT_EQ(t.Triangles().size(), 3u * static_cast<size_t>(count));
        // n points in general position inside the four corners.
        EXPECT_EQ(count, 2 * n + 2);
    }
}

TEST(Triangulator, DegenerateSetsGiveOnlyProperTriangles) {
    struct Case {
        const char* what;
        std::vector<float> xy;
        int32_t expected;
    };
    const Case cases[] = {
        {"no points", {}, 0},
        {"two points", {0, 0, 1, 1}, 0},
        {"three on a line", {0, 0, 0.5f, 0.5f, 1, 1}, 0},
        {"three on a vertical line", {0.5f, 0.1f, 0.5f, 0.4f, 0.5f, 0.9f}, 0},
        {"two coincident and one", {0, 0, 0, 0, 1, 0}, 0},
        {"a triangle", {0, 0, 1, 0, 0, 1}, 1},
        {"four on a circle: all four triples", {0, 0, 1, 0, 0, 1, 1, 1}, 4},
        {"three on a line and one beside", {0, 0, 1, 0, 2, 0, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Triangulator t;
        EXPECT_EQ(t.Triangulate(c.xy.empty() ? nullptr : c.xy.data(),
                                static_cast<int32_t>(c.xy.size() / 2)),
                  c.expected);
        EXPECT_EQ(t.Triangles(), BruteForce(c.xy));
    }
}

TEST(Triangulator, ARegularGridKeepsEveryTriangleOfItsCocircularSquares) {
    std::vector<float> xy;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) xy.insert(xy.end(), {float(i), float(j)});
    Triangulator t;
    t.Triangulate(xy.data(), 16);
    // Nine squares, each with four points on one circle: four triangles each.
    EXPECT_EQ(t.Count(), 36);
    EXPECT_EQ(t.Triangles(), BruteForce(xy));
    // A second run on the same object starts afresh.
    const float three[] = {0, 0, 1, 0, 0, 1};
    EXPECT_EQ(t.Triangulate(three, 3), 1);
    EXPECT_EQ(t.Triangles(), (std::vector<int32_t>{0, 1, 2}));
}

} // namespace
