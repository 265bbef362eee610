/*
 * Checks the path from design values to places on the map, from the bottom up. Squared distances
 * go into KernelSpread, CalibrateBandwidth finds the lambda that brings the spread to a target,
 * and EmbedDesigns turns whole rows into points between 0.15 and 0.85 on both axes. The last test
 * compares each step's cost and each final position with a plain reference, bit for bit, so a
 * change in the order of the sums shows up here even when the picture looks the same.
 */
#include "ui/toolkit/designmap/DesignEmbedding.h"

#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "tests/ui/toolkit/designmap/ReferenceLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using iplug::igraphics::IVec2;

// Squared distances from design i to every design (its own 0 included).
std::vector<float> DistanceRow(const std::vector<DevicePresetEntry>& list, size_t i) {
    std::vector<float> row;
    for (const DevicePresetEntry& other : list) {
        float s = 0.0f;
        // Reads list[i] at the length of the other entry, so the entries must have equally many
        // values.
        for (size_t k = 0; k < other.values.size(); ++k) {
            const float d = list[i].values[k] - other.values[k];
            s += d * d;
        }
        row.push_back(s);
    }
    return row;
}

TEST(KernelSpread, StartsAtTheLogOfTheCountAndFallsBelowZero) {
    const std::vector<float> row = {0.0f, 0.4f, 1.3f, 2.2f, 0.9f};
    EXPECT_NEAR(KernelSpread(row, 1e-9f), std::log(5.0f), 1e-6f);
    EXPECT_LT(KernelSpread(row, 1.0f), std::log(5.0f));
    // The loop doubles lambda from 0.1 to about 839000, 24 values in all, to catch the dip below
    // zero; by 1e12 the spread is close to zero again.
    float lowest = 1.0f;
    for (float lambda = 0.1f; lambda < 1e6f; lambda *= 2.0f)
        lowest = std::min(lowest, KernelSpread(row, lambda));
    EXPECT_LT(lowest, 0.0f);
    EXPECT_NEAR(KernelSpread(row, 1e12f), 0.0f, 1e-3f);
}

TEST(CalibrateBandwidth, ReachesTheTargetOnOrdinaryRows) {
    for (int n : {4, 10, 40, 133, 300}) {
        const std::vector<DevicePresetEntry> list = RandomDesigns(n, 11, 17u + n);
        // n / 2 is a whole-number division. For 4, 10 and 40 designs the target is ln 2, ln 5 and
        // ln 20 = 2.996; for 133 and 300 it is capped at 3.
        const float target = std::min(std::log(float(n / 2)), 3.0f);
        for (size_t i = 0; i < list.size(); i += 7) {
            SCOPED_TRACE(testing::Message() << n << " designs, row " << i);
            const std::vector<float> row = DistanceRow(list, i);
            const float lambda = CalibrateBandwidth(row, target, 0.001f);
            ASSERT_TRUE(std::isfinite(lambda));
            EXPECT_NEAR(KernelSpread(row, lambda), target, 0.001f);
        }
    }
    // Two designs: the target is ln 1 = 0.
    const std::vector<float> pair = {0.0f, 0.8f};
    EXPECT_NEAR(KernelSpread(pair, CalibrateBandwidth(pair, 0.0f, 0.001f)), 0.0f, 0.001f);
}

TEST(CalibrateBandwidth, DegenerateRowsGiveAFiniteLambda) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> rows = {
        {},                     // nothing to weigh
        {0.0f},                 // a design on its own
        {0.0f, 0.0f, 0.0f},     // equal to every other: ln of 3 / 0
        {0.0f, 1e-30f, 1e-30f}, // nearly so
        {0.0f, 1e30f, 1e30f},   // far apart
        {0.0f, inf, 1.0f},      // an infinite distance
        {0.0f, nan, 1.0f},      // a NaN distance
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Minus infinity is ln 0, which the target formula gives for a single design, since 1 / 2
        // is 0.
        for (float target : {0.0f, 1.0f, 3.0f, -inf}) {
            const float lambda = CalibrateBandwidth(rows[i], target, 0.001f);
            EXPECT_TRUE(std::isfinite(lambda));
            EXPECT_GT(lambda, 0.0f);
        }
    }
    // Two equal designs leave no distance to scale; the result is then exactly 1.
    EXPECT_EQ(CalibrateBandwidth({0.0f, 0.0f}, 0.0f, 0.001f), 1.0f);
}

TEST(EmbedDesigns, FillsTheSquareFromOneFifteenthToEightyFiveHundredths) {
    for (int n : {2, 3, 10, 40}) {
        SCOPED_TRACE(n);
        const std::vector<DevicePresetEntry> list = RandomDesigns(n, 11, 99u + n);
        DesignRows rows;
        for (const DevicePresetEntry& e : list) rows.push_back(e.values);
        const std::vector<IVec2> points = EmbedDesigns(rows);
        ASSERT_EQ(points.size(), size_t(n));
        // The start values lie beyond the opposite ends of the range, so the first point replaces
        // them.
        float lo[2] = {1, 1}, hi[2] = {0, 0};
        for (IVec2 p : points) {
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        for (int axis = 0; axis < 2; ++axis) {
            // Both axes must reach both ends, even with two designs, so neither may be scaled by
            // the extent of the other.
            EXPECT_NEAR(lo[axis], 0.15f, 1e-6f);
            EXPECT_NEAR(hi[axis], 0.85f, 1e-6f);
        }
        // Deterministic.
        const std::vector<IVec2> again = EmbedDesigns(rows);
        EXPECT_TRUE(again == points);
    }
}

TEST(EmbedDesigns, ClustersOfSimilarDesignsStayTogether) {
    // One generator feeds the centres first and the jitter after, so changing the order or number
    // of draws changes the whole list.
    TestRandom random(5u);
    DesignRows rows;
    std::vector<int> cluster;
    std::vector<std::vector<float>> centres(3);
    for (std::vector<float>& c : centres)
        for (int k = 0; k < 11; ++k) c.push_back(0.1f + 0.8f * random.Next());
    for (int i = 0; i < 24; ++i) {
        std::vector<float> v = centres[size_t(i % 3)];
        // Each value moves by at most 0.02 from its centre, while the centres are drawn from 0.1
        // to 0.9.
        for (float& x : v) x += 0.04f * (random.Next() - 0.5f);
        rows.push_back(v);
        cluster.push_back(i % 3);
    }
    const std::vector<IVec2> points = EmbedDesigns(rows);
    // The widest pair inside a cluster is set against the closest pair across clusters. The start
    // values 0 and 1e9 give way to the first real distances.
    float within = 0.0f, between = 1e9f;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const float d = std::hypot(points[i].x - points[j].x, points[i].y - points[j].y);
            if (cluster[i] == cluster[j])
                within = std::max(within, d);
            else
                between = std::min(between, d);
        }
    EXPECT_LT(within, between);
}

TEST(EmbedDesigns, DegenerateListsGetDefinedPlaces) {
    struct Case {
        const char* what;
        DesignRows rows;
        std::vector<IVec2> expected; // empty: only the checks below
    };
    const Case cases[] = {
        {"one design", {{0.3f, 0.7f}}, {IVec2(0.5f, 0.5f)}},
        {"two equal designs", {{0.3f, 0.7f}, {0.3f, 0.7f}}, {IVec2(0.5f, 0.5f), IVec2(0.5f, 0.5f)}},
        {"no values", {{}, {}, {}}, {IVec2(0.5f, 0.5f), IVec2(0.5f, 0.5f), IVec2(0.5f, 0.5f)}},
        // Equal first and last values: the ramp across is 0 for all, so x has no extent.
        {"zero extent across", {{0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}}, {}},
        {"one value each", {{0.0f}, {0.5f}, {1.0f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<IVec2> points = EmbedDesigns(c.rows);
        ASSERT_EQ(points.size(), c.rows.size());
        for (IVec2 p : points) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(std::min(p.x, p.y), 0.15f);
            EXPECT_LE(std::max(p.x, p.y), 0.85f);
        }
        if (!c.expected.empty()) {
            EXPECT_TRUE(points == c.expected);
        }
    }
    // The indices 3 and 4 used from here on depend on the order of the table. An axis without
    // extent cannot be stretched, so its points go to the middle, 0.5.
    const std::vector<IVec2> across = EmbedDesigns(cases[3].rows);
    for (IVec2 p : across) EXPECT_EQ(p.x, 0.5f);
    // One value each: the start and every step lie on the diagonal, so the
    // designs end exactly collinear (the triangulation must cope).
    for (IVec2 p : EmbedDesigns(cases[4].rows)) EXPECT_EQ(p.x, p.y);
    // Designs with equal values share their place exactly.
    const std::vector<IVec2> dup = EmbedDesigns({{0.1f, 0.9f}, {0.6f, 0.2f}, {0.1f, 0.9f}});
    EXPECT_TRUE(dup[0] == dup[2]);
    EXPECT_FALSE(dup[0] == dup[1]);
}

TEST(FirstEqualRows, PointsEveryRowAtTheFirstEqualOne) {
    const DesignRows rows = {{1, 2}, {3, 4}, {1, 2}, {3, 4}, {1, 2}, {5, 6}};
    // Row 4 points at 0, not at the nearer equal row 2, and a row without an earlier twin points
    // at itself. So first[i] == i picks exactly one row of each group.
    EXPECT_EQ(FirstEqualRows(rows), (std::vector<size_t>{0, 1, 0, 1, 0, 5}));
}

// The embedding runs its sums four designs at a time; every position must
// still be bit for bit the plain pair-by-pair sum's, on random lists of all
// sizes (the last rows beyond a multiple of four included) and on lists
// where many distances tie.
TEST(EmbedDesigns, PositionsAreExactlyThoseOfThePlainSums) {
    struct Case {
        const char* what;
        DesignRows rows;
    };
    auto random = [](int n, int dim, uint32_t seed) {
        DesignRows rows;
        for (const DevicePresetEntry& e : RandomDesigns(n, dim, seed)) rows.push_back(e.values);
        return rows;
    };
    // The remainders after groups of four are all covered: 0 with 40 designs, 1 with 5, 9 and 513,
    // 2 with 302, 3 with 103.
    std::vector<Case> cases = {
        {"two", random(2, 11, 1u)},
        {"five", random(5, 11, 2u)},
        {"nine, one value each", random(9, 1, 3u)},
        {"forty", random(40, 11, 4u)},
        {"a hundred and three", random(103, 19, 5u)},
        {"three hundred and two", random(302, 11, 6u)},
        {"five hundred and thirteen, over several threads", random(513, 11, 7u)},
    };
    DesignRows lattice, repeated, collinear;
    // Large enough for the four-at-a-time sums (and the lattice for the threads).
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) lattice.push_back({i / 23.0f, j / 23.0f, 0.5f});
    // Repeated rows give many distances of exactly 0.
    for (int i = 0; i < 120; ++i) repeated.push_back({float(i % 3) * 0.5f, 0.25f, float(i % 2)});
    for (int i = 0; i < 101; ++i) collinear.push_back({i / 100.0f, i / 100.0f, i / 100.0f});
    cases.push_back({"a lattice of 576 designs", lattice});
    cases.push_back({"three designs, each forty times", repeated});
    cases.push_back({"designs along a line", collinear});
    cases.push_back({"eleven, summed plainly", random(11, 11, 8u)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run fills in one cost per step; the step counts must agree before the values are
        // compared.
        std::vector<double> fastCosts, plainCosts;
        const std::vector<IVec2> fast = EmbedDesigns(c.rows, &fastCosts);
        const std::vector<IVec2> plain = reference::ReferenceEmbedDesigns(c.rows, &plainCosts);
        // Every step's cost to the last bit: the error sum's order shows here
        // first, long before it moves a point.
        ASSERT_EQ(fastCosts.size(), plainCosts.size());
        // memcmp rather than ==, so 0 and -0 count as different and equal NaN bits as the same.
        // The first differing step ends the test, as the later ones build on it.
        for (size_t i = 0; i < fastCosts.size(); ++i)
            ASSERT_EQ(std::memcmp(&fastCosts[i], &plainCosts[i], sizeof(double)), 0)
                << "step " << i << ": " << fastCosts[i] << " against " << plainCosts[i];
        ASSERT_EQ(fast.size(), plain.size());
        // Here the loop goes on after a mismatch, so that every moved point is listed.
        for (size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(std::memcmp(&fast[i], &plain[i], sizeof(IVec2)), 0)
                << i << ": " << fast[i].x << ", " << fast[i].y << " against " << plain[i].x << ", "
                << plain[i].y;
        }
    }
}

} // namespace
