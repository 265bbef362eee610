/*
 * Holds the triangulator to the empty-circle rule: a triple of points is a triangle when no other
 * point lies strictly inside its circle. Small sets are compared with BruteForce, written out
 * here; larger and harder ones with the toolkit's EmptyCircleTriangles, against both
 * CandidateTriangles and Triangulator. Results are compared as whole index lists, so order counts
 * as well as content. The helpers build the point sets as flat lists of x, y pairs, the random
 * ones from fixed seeds.
 */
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
                // The centre (ux, uy) is relative to point i, and d is four times the signed area.
                // For (0,0), (1,0), (0,1): d = 2, centre (0.5, 0.5), r2 = 0.5.
                const double ax = x(j) - x(i), ay = y(j) - y(i), bx = x(k) - x(i), by = y(k) - y(i);
                const double d = 2 * (by * ax - bx * ay);
                const double ux = (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / d;
                const double uy = (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / d;
                const double r2 = ux * ux + uy * uy;
                // Where points on one line, or two equal ones, make d zero, the quotients are
                // infinite or NaN and the triple drops out here; nearly flat triples go by the
                // 1e25 limit.
                if (!std::isfinite(r2) || r2 > 1e25) continue;
                bool empty = true;
                for (int m = 0; m < n; ++m) {
                    if (m == i || m == j || m == k) continue;
                    const double dx = x(m) - x(i) - ux, dy = y(m) - y(i) - uy;
                    // Strict, so a point exactly on the circle does not reject the triple: (1,1)
                    // lies at squared distance 0.5 from the centre (0.5, 0.5) of the unit right
                    // triangle, which therefore stays.
                    if (r2 > dx * dx + dy * dy) empty = false;
                }
                if (empty) out.insert(out.end(), {i, j, k});
            }
    return out;
}

// A square far outside the 0.15..0.85 range of the random points, so that these all lie inside the
// hull.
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
        // Euler's formula gives 2V - 2 - H triangles for V points with H on the hull. Here V = n +
        // 4 and H = 4, hence the 2n + 2 below: one inner point gives 4.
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
    // In the last set, (0,0), (1,0), (2,0), (1,1), the triple 0, 2, 3 has its centre at (1,0),
    // where point 1 sits, and so drops out; 0, 1, 3 and 1, 2, 3 remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Triangulator t;
        // The empty set goes in as a null pointer with count 0, which must not be read.
        EXPECT_EQ(t.Triangulate(c.xy.empty() ? nullptr : c.xy.data(),
                                static_cast<int32_t>(c.xy.size() / 2)),
                  c.expected);
        EXPECT_EQ(t.Triangles(), BruteForce(c.xy));
    }
}

// Cocircular points give overlapping triangles, not a tiling: the four triples of a unit square
// cover it twice. Code that uses the result cannot assume that a place lies in one triangle only.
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

// Point sets where the rule has many ties or comes down to rounding, and
// plain random ones up to a few hundred points: the triangles found from
// the candidates must be exactly the rule's, tie for tie.
std::vector<float> Jittered(std::vector<float> xy, uint32_t seed, int ulps) {
    TestRandom random(seed);
    // Moves each value by a whole number of float steps from -ulps to +ulps: with ulps 2, a draw
    // of 0.9 gives int(4.5) - 2 = 2 steps up. The targets of 10 and -10 only set the direction, so
    // values must stay between them.
    for (float& v : xy)
        for (int u = int(random.Next() * float(2 * ulps + 1)) - ulps; u != 0; u += u > 0 ? -1 : 1)
            v = std::nextafter(v, u > 0 ? 10.f : -10.f);
    return xy;
}

std::vector<float> RandomSet(int n, uint32_t seed, bool corners) {
    TestRandom random(seed);
    std::vector<float> xy;
    for (int i = 0; i < 2 * n; ++i) xy.push_back(0.15f + 0.7f * random.Next());
    if (corners) {
        const std::vector<float> c = Corners();
        xy.insert(xy.end(), c.begin(), c.end());
    }
    return xy;
}

// Points go in with x fixed and y running, so (i, j) has index i * side + j. With step 1 the
// squares are exactly cocircular; with a step such as 0.07 rounding decides which corners count as
// on the circle.
std::vector<float> Lattice(int side, float step, float origin, bool corners) {
    std::vector<float> xy;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) xy.insert(xy.end(), {origin + step * i, origin + step * j});
    if (corners) {
        const std::vector<float> c = Corners();
        xy.insert(xy.end(), c.begin(), c.end());
    }
    return xy;
}

// Each coordinate is rounded to float, so the points lie only close to the circle, and the sign of
// each tiny miss decides which triples pass.
std::vector<float> OnACircle(int n, float r) {
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        xy.push_back(0.5f + r * float(std::cos(a)));
        xy.push_back(0.5f + r * float(std::sin(a)));
    }
    return xy;
}

TEST(Triangulator, CandidateTrianglesAreExactlyTheRulesOnHardSets) {
    struct Case {
        const char* what;
        std::vector<float> xy;
        bool exact; // the exact predicates take the set
    };
    std::vector<Case> cases = {
        {"random 150 in the corners", RandomSet(150, 11u, true), true},
        {"random 300 in the corners", RandomSet(300, 12u, true), true},
        {"random 200 without corners", RandomSet(200, 13u, false), true},
        {"integer lattice 12 x 12", Lattice(12, 1.f, 0.f, false), true},
        {"lattice 9 x 9 in the map square", Lattice(9, 0.0875f, 0.15f, true), true},
        {"lattice 10 x 10 moved by an ulp or two", Jittered(Lattice(10, 0.07f, 0.15f, true), 5u, 2),
         true},
        {"lattice 8 x 8 moved by up to 50 ulps", Jittered(Lattice(8, 0.1f, 0.15f, true), 6u, 50),
         true},
        {"one exact circle of twelve",
         {5, 0, -5, 0, 0, 5, 0, -5, 3, 4, -3, 4, 3, -4, -3, -4, 4, 3, -4, 3, 4, -3, -4, -3},
         true},
        {"a rounded circle of 40 and its centre",
         [] {
             std::vector<float> xy = OnACircle(40, 0.3f);
             xy.insert(xy.end(), {0.5f, 0.5f});
             return xy;
         }(),
         true},
        {"two rounded circles in the corners",
         [] {
             std::vector<float> xy = OnACircle(24, 0.3f), inner = OnACircle(12, 0.1f);
             xy.insert(xy.end(), inner.begin(), inner.end());
             const std::vector<float> c = Corners();
             xy.insert(xy.end(), c.begin(), c.end());
             return xy;
         }(),
         true},
        {"twenty on a line and three beside",
         [] {
             std::vector<float> xy;
             for (int i = 0; i < 20; ++i) xy.insert(xy.end(), {0.15f + 0.035f * i, 0.4f});
             xy.insert(xy.end(), {0.3f, 0.7f, 0.6f, 0.2f, 0.5f, 0.41f});
             return xy;
         }(),
         true},
        {"a hull that is nearly a line",
         [] {
             std::vector<float> xy;
             for (int i = 0; i < 30; ++i) {
                 const float x = 0.15f + 0.02f * i;
                 // The bend lifts the ends by at most 9e-8, some six float steps at 0.2, so the
                 // orientation of neighbouring triples hangs on the last bits.
                 xy.insert(xy.end(), {x, 0.2f + 1e-6f * (x - 0.45f) * (x - 0.45f)});
             }
             xy.insert(xy.end(), {0.4f, 0.8f, 0.5f, 0.6f});
             return xy;
         }(),
         true},
        {"coincident points", {0.2f, 0.2f, 0.8f, 0.2f, 0.5f, 0.8f, 0.2f, 0.2f, 0.5f, 0.4f}, false},
        {"scales too far apart", {1e-12f, 0, 1, 0, 0, 1, 1, 1, 0.5f, 0.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t n = static_cast<int32_t>(c.xy.size() / 2);
        const std::vector<int32_t> rule = EmptyCircleTriangles(c.xy.data(), n);
        std::vector<int32_t> found;
        // False means that CandidateTriangles declines the set, as for coincident points; found is
        // then not compared, yet Triangulator must still give the rule's triangles.
        EXPECT_EQ(CandidateTriangles(c.xy.data(), n, found), c.exact);
        if (c.exact) {
            EXPECT_EQ(found, rule);
        }
        Triangulator t;
        EXPECT_EQ(t.Triangulate(c.xy.data(), n), static_cast<int32_t>(rule.size() / 3));
        EXPECT_EQ(t.Triangles(), rule);
    }
}

TEST(Triangulator, CandidateTrianglesMatchTheRuleOnManyRandomSets) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 3 + static_cast<int>(seed * 37u % 200u);
        std::vector<float> xy = RandomSet(n, seed * 101u, seed % 2 == 0);
        // Every fourth set on a coarse grid, where cocircular quads abound.
        if (seed % 4 == 1)
            for (float& v : xy) v = std::round(v * 16.f) / 16.f;
        // Rounding to sixteenths can make points coincide, and CandidateTriangles declines such
        // sets, so only the first of equal points is kept.
        std::vector<float> unique;
        for (size_t i = 0; i < xy.size(); i += 2) {
            bool seen = false;
            for (size_t j = 0; j < unique.size(); j += 2)
                seen = seen || (unique[j] == xy[i] && unique[j + 1] == xy[i + 1]);
            if (!seen) unique.insert(unique.end(), {xy[i], xy[i + 1]});
        }
        const int32_t count = static_cast<int32_t>(unique.size() / 2);
        std::vector<int32_t> found;
        ASSERT_TRUE(CandidateTriangles(unique.data(), count, found));
        EXPECT_EQ(found, EmptyCircleTriangles(unique.data(), count));
    }
}

} // namespace
