/*
 * Checks the whole map layout: building it from browser entries and looking up which designs weigh
 * in at a position. BuildLayout turns the entries into points, adds four far corners and
 * triangulates them; FindTriangle then turns a position into three indices and weights. Lists()
 * supplies ordinary and awkward inputs, which one test runs through geometric checks and another
 * compares with a plain recomputation. Point indices tie it together: designs come first in list
 * order, corners last.
 */
#include "ui/toolkit/designmap/DesignMapLayout.h"

#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "tests/ui/toolkit/designmap/ReferenceLayout.h"
#include "ui/toolkit/designmap/Barycentric.h"
#include "ui/toolkit/designmap/DesignEmbedding.h"
#include "ui/toolkit/designmap/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using iplug::igraphics::IVec2;

struct ListCase {
    const char* what;
    std::vector<DevicePresetEntry> entries;
    // Clear for lists whose places may line up or share a circle; the exact triangle count is then
    // not checked.
    bool generalPosition; // 2n + 2 triangles for n triangulated points
    bool spread;          // the designs reach 0.15 and 0.85 on both axes
};

std::vector<DevicePresetEntry> Values(std::vector<std::vector<float>> rows) {
    std::vector<DevicePresetEntry> list;
    // The rows are this function's own copy, so each can be moved out; the names become v0, v1 and
    // so on.
    for (size_t i = 0; i < rows.size(); ++i) list.push_back(Design("v", i, std::move(rows[i])));
    return list;
}

std::vector<DevicePresetEntry> Circle(int n) {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        rows.push_back({0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a)});
    }
    return Values(rows);
}

std::vector<DevicePresetEntry> Grid3() {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rows.push_back({0.5f * float(i), 0.5f * float(j), 0.3f});
    return Values(rows);
}

std::vector<ListCase> Lists() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each list ends with its two flags. Two equal designs count as one triangulated point, which
    // keeps the first flag set, but both sit at the centre and so reach neither end of the range.
    return {
        {"1 design", Values({{0.2f, 0.4f, 0.6f}}), true, false},
        {"2 designs", Values({{0.1f, 0.2f, 0.9f}, {0.8f, 0.7f, 0.2f}}), true, true},
        {"3 collinear", Values({{0.0f}, {0.5f}, {1.0f}}), false, true},
        {"4 on a circle", Circle(4), false, true},
        {"3 x 3 grid", Grid3(), false, true},
        {"duplicates",
         Values({{0.1f, 0.9f, 0.3f},
                 {0.7f, 0.2f, 0.5f},
                 {0.1f, 0.9f, 0.3f},
                 {0.4f, 0.4f, 0.9f},
                 {0.7f, 0.2f, 0.5f}}),
         true, true},
        {"two equal designs only", Values({{0.3f, 0.6f}, {0.3f, 0.6f}}), true, false},
        {"zero extent", Values({{0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {0.3f, 0.3f}}), false,
         false},
        {"NaN, infinite, short and out-of-range values",
         Values({{nan, 0.5f, 0.2f},
                 {0.3f, inf, -inf},
                 {0.9f},
                 {2.0f, -1.0f, 0.5f},
                 {0.6f, 0.1f, 0.8f, 0.7f}}),
         true, true},
        {"10 random", RandomDesigns(10, 11, 1u), true, true},
        {"40 random", RandomDesigns(40, 11, 2u), true, true},
        {"133 random", RandomDesigns(133, 19, 3u), true, true},
        {"300 random", RandomDesigns(300, 11, 4u), true, true},
    };
}

// The layout's points that the triangulation uses: the first of every group of
// equal designs, and the corners.
std::vector<bool> Triangulated(const DesignMapLayout& layout) {
    // Read from the triangles themselves: a later copy of an equal design is in no triangle and
    // stays false.
    std::vector<bool> used(layout.mPoints.size(), false);
    for (int32_t i : layout.mTriangles) used[size_t(i)] = true;
    return used;
}

void ExpectTriangulationSound(const DesignMapLayout& layout, const ListCase& c) {
    const std::vector<IVec2>& pts = layout.mPoints;
    const size_t count = layout.mTriangles.size() / 3;
    ASSERT_EQ(layout.mTriangles.size() % 3, 0u);
    const std::vector<bool> used = Triangulated(layout);
    for (size_t t = 0; t < count; ++t) {
        const int32_t* tri = &layout.mTriangles[3 * t];
        // Ascending indices inside a triangle and ascending triangles in the list give each
        // triangulation one written form, so layouts can be compared directly. A repeated triangle
        // fails the strict comparison below.
        ASSERT_TRUE(tri[0] >= 0 && tri[0] < tri[1] && tri[1] < tri[2] &&
                    size_t(tri[2]) < pts.size());
        if (t > 0) {
            EXPECT_TRUE(std::lexicographical_compare(tri - 3, tri, tri, tri + 3));
        }
        const IVec2 a = pts[size_t(tri[0])], b = pts[size_t(tri[1])], cc = pts[size_t(tri[2])];
        // Coordinates relative to a, in double: float products would lose digits needed to tell a
        // point on the circle from one inside it.
        const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
        const double cx = double(cc.x) - a.x, cy = double(cc.y) - a.y;
        const double area = 0.5 * std::fabs(bx * cy - by * cx);
        EXPECT_GT(area, 0.0) << "triangle " << t;
        // Circumcentre, then no other triangulated point strictly inside.
        const double d = 2 * (cy * bx - cx * by);
        // For b = (1, 0) and c = (0, 1) as seen from a, d is 2, the centre is (0.5, 0.5) and r2 is
        // 0.5.
        const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
        const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
        const double r2 = ux * ux + uy * uy;
        for (size_t m = 0; m < pts.size(); ++m) {
            if (!used[m] || int32_t(m) == tri[0] || int32_t(m) == tri[1] || int32_t(m) == tri[2])
                continue;
            const double dx = pts[m].x - a.x - ux, dy = pts[m].y - a.y - uy;
            // The slack of 1e-7 is relative to the squared radius and lets points on the circle
            // through, as happens where four points share one.
            EXPECT_GE(dx * dx + dy * dy, r2 * (1 - 1e-7)) << "point " << m << " in " << t;
        }
    }
    size_t triangulated = 0;
    // Only designs are counted, as the last points are the corners. Adding the corner count on the
    // left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + DesignMapLayout::kCornerCount < pts.size(); ++i)
        triangulated += used[i] ? 1 : 0;
    if (c.generalPosition) {
        // With n points inside the square of the four corners, a full triangulation has 2(n + 4) -
        // 2 - 4 = 2n + 2 triangles; one design gives 4.
        EXPECT_EQ(count, 2 * triangulated + 2);
    }
}

// The triangle lookup at p: a triangle that holds p, three indices, weights
// on design points only, adding up to 1.
void ExpectLookupSound(const DesignMapLayout& layout, IVec2 p) {
    int32_t idx[3];
    float w[3];
    const int32_t t = layout.FindTriangle(p, idx, w);
    // Checked before t is used as an index, since a failed lookup gives -1.
    ASSERT_GE(t, 0);
    const int32_t* tri = &layout.mTriangles[3 * size_t(t)];
    const std::vector<IVec2>& pts = layout.mPoints;
    EXPECT_GE(MinBarycentric(p, pts[size_t(tri[0])], pts[size_t(tri[1])], pts[size_t(tri[2])]),
              -1e-6f)
        << "at (" << p.x << ", " << p.y << ")";
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(idx[k], tri[k]);
        EXPECT_GE(w[k], 0.0f);
        // Indices from DesignCount() on are corners, which have no values to blend. Their share
        // goes to the designs in the triangle, so the sum below is still 1.
        if (idx[k] >= layout.DesignCount()) {
            EXPECT_EQ(w[k], 0.0f);
        }
        sum += w[k];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << "at (" << p.x << ", " << p.y << ")";
}

float WeightOf(const DesignMapLayout& layout, IVec2 p, int32_t point) {
    int32_t idx[3];
    float w[3];
    // The returned triangle number is not needed: on failure the indices are -1 and match no
    // point, so the weight is 0.
    layout.FindTriangle(p, idx, w);
    float weight = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (idx[k] == point) weight += w[k];
    return weight;
}

TEST(DesignMapLayout, EveryListGivesASoundTriangulationAndLookup) {
    for (const ListCase& c : Lists()) {
        SCOPED_TRACE(c.what);
        DesignMapLayout layout;
        ASSERT_TRUE(layout.BuildLayout(c.entries));
        const size_t n = c.entries.size();
        ASSERT_EQ(layout.mPoints.size(), n + 4);
        ASSERT_EQ(layout.mNames.size(), n);
        EXPECT_EQ(layout.mNames.back(), c.entries.back().name);
        // The corners stand far outside the unit square, so the triangles cover all of it, borders
        // included.
        EXPECT_TRUE(layout.mPoints[n] == IVec2(-2, -2) && layout.mPoints[n + 1] == IVec2(-2, 3) &&
                    layout.mPoints[n + 2] == IVec2(3, -2) && layout.mPoints[n + 3] == IVec2(3, 3));

        float lo[2] = {1, 1}, hi[2] = {0, 0};
        for (size_t i = 0; i < n; ++i) {
            const IVec2 p = layout.mPoints[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(std::min(p.x, p.y), 0.15f);
            EXPECT_LE(std::max(p.x, p.y), 0.85f);
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        if (c.spread) {
            for (int axis = 0; axis < 2; ++axis) {
                // Wider than the 1e-6 of the bare embedding, because points closer than 1e-4 are
                // moved apart afterwards.
                EXPECT_NEAR(lo[axis], 0.15f, 2e-4f);
                EXPECT_NEAR(hi[axis], 0.85f, 2e-4f);
            }
        }
        ExpectTriangulationSound(layout, c);
        // An ASSERT in the helper only leaves the helper, so the test has to stop itself here
        // before it uses broken triangles.
        if (HasFatalFailure()) return;

        for (int i = 0; i <= 100; ++i)
            for (int j = 0; j <= 100; ++j) ExpectLookupSound(layout, IVec2(i / 100.0f, j / 100.0f));
        for (size_t t = 0; t < layout.mTriangles.size(); ++t) {
            const IVec2 a = layout.mPoints[size_t(layout.mTriangles[t])];
            // Pairs each index with the next in its triangle, wrapping round: t = 5 gives 3 + 3 %
            // 3 = 3, the edge from the third corner to the first. Midpoints sit on the border
            // between triangles, where rounding could make both neighbours refuse them.
            const IVec2 b = layout.mPoints[size_t(layout.mTriangles[t - t % 3 + (t % 3 + 1) % 3])];
            const IVec2 mid = (a + b) * 0.5f;
            if (mid.x >= 0 && mid.x <= 1 && mid.y >= 0 && mid.y <= 1)
                ExpectLookupSound(layout, mid);
        }
        // At a design point, its design (the first of equal ones) has the whole weight.
        const std::vector<size_t> firstEqual = FirstEqualRows(LayoutRows(c.entries));
        for (size_t i = 0; i < n; ++i) {
            ExpectLookupSound(layout, layout.mPoints[i]);
            const size_t first = firstEqual[i]; // equal designs share the first one's place
            ASSERT_TRUE(layout.mPoints[first] == layout.mPoints[i]);
            EXPECT_NEAR(WeightOf(layout, layout.mPoints[i], int32_t(first)), 1.0f, 1e-5f);
        }

        // The land grid: row and column 0 at 0, the steepest cell 1 and the
        // flattest 0 (a uniform grid is 0 throughout).
        ASSERT_EQ(layout.mLand.size(), 32u);
        float lowest = 1.0f, highest = 0.0f;
        for (size_t u = 0; u < 32; ++u) {
            ASSERT_EQ(layout.mLand[u].size(), 32u);
            EXPECT_EQ(layout.mLand[u][0], 0.0f);
            EXPECT_EQ(layout.mLand[0][u], 0.0f);
            for (float cell : layout.mLand[u]) {
                EXPECT_TRUE(cell >= 0.0f && cell <= 1.0f);
                lowest = std::min(lowest, cell), highest = std::max(highest, cell);
            }
        }
        EXPECT_EQ(lowest, 0.0f);
        if (c.spread) {
            EXPECT_EQ(highest, 1.0f);
        }

        // The same list gives the same layout.
        DesignMapLayout again;
        again.BuildLayout(c.entries);
        EXPECT_TRUE(again.mPoints == layout.mPoints);
        EXPECT_EQ(again.mTriangles, layout.mTriangles);
        EXPECT_EQ(again.mLand, layout.mLand);
    }
}

TEST(DesignMapLayout, OneDesignSitsAtTheCentreWithTheWholeWeightEverywhere) {
    DesignMapLayout layout;
    ASSERT_TRUE(layout.BuildLayout(Values({{0.2f, 0.9f}})));
    EXPECT_TRUE(layout.mPoints[0] == IVec2(0.5f, 0.5f));
    EXPECT_EQ(layout.mTriangles.size(), 12u);
    // Two of the three points in each triangle are corners and get 0, which leaves the design
    // everything, however far away it is.
    for (IVec2 p : {IVec2(0, 0), IVec2(1, 1), IVec2(0.5f, 0.5f), IVec2(0.9f, 0.1f)})
        EXPECT_NEAR(WeightOf(layout, p, 0), 1.0f, 1e-6f);
    for (const std::vector<float>& row : layout.mLand)
        for (float cell : row) EXPECT_EQ(cell, 0.0f);
}

TEST(DesignMapLayout, TwoDesignsSitAtOppositeCornersAndShareTheLineBetween) {
    DesignMapLayout layout;
    ASSERT_TRUE(layout.BuildLayout(Values({{0.1f, 0.2f, 0.9f}, {0.8f, 0.7f, 0.2f}})));
    const IVec2 a = layout.mPoints[0], b = layout.mPoints[1];
    // 0.7 is 0.85 - 0.15. Which design goes to which end is left open.
    EXPECT_NEAR(std::fabs(a.x - b.x), 0.7f, 1e-6f);
    EXPECT_NEAR(std::fabs(a.y - b.y), 0.7f, 1e-6f);
    for (float t : {0.25f, 0.5f, 0.9f}) {
        const IVec2 p = a + (b - a) * t;
        EXPECT_NEAR(WeightOf(layout, p, 0), 1.0f - t, 1e-5f);
        EXPECT_NEAR(WeightOf(layout, p, 1), t, 1e-5f);
    }
}

TEST(DesignMapLayout, AnEmptyListLeavesTheLayoutAsItWas) {
    DesignMapLayout layout;
    // Filled with 7 so that a lookup which leaves them untouched is noticed.
    int32_t idx[3] = {7, 7, 7};
    float w[3] = {7, 7, 7};
    EXPECT_FALSE(layout.BuildLayout({}));
    EXPECT_EQ(layout.FindTriangle(IVec2(0.5f, 0.5f), idx, w), -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(idx[k], -1);
        EXPECT_EQ(w[k], 0.0f);
    }
    layout.BuildLayout(RandomDesigns(5, 4, 8u));
    const DesignMapLayout before = layout;
    EXPECT_FALSE(layout.BuildLayout({}));
    EXPECT_TRUE(layout.mPoints == before.mPoints);
    EXPECT_EQ(layout.mNames, before.mNames);
    EXPECT_EQ(layout.mTriangles, before.mTriangles);
}

TEST(DesignMapLayout, LookupSkipsBrokenTrianglesAndPointsThatAreNotFinite) {
    DesignMapLayout layout;
    layout.BuildLayout(RandomDesigns(6, 4, 9u));
    int32_t idx[3];
    float w[3];
    EXPECT_EQ(layout.FindTriangle(IVec2(NAN, 0.5f), idx, w), -1);
    EXPECT_EQ(idx[0], -1);
    EXPECT_EQ(w[0], 0.0f);
    // A triangle naming points that do not exist is never chosen.
    layout.mTriangles.insert(layout.mTriangles.begin(), {0, 1, 99});
    // Six designs and four corners make ten points, so 99 is out of range. The broken triangle
    // sits at place 0, which is why t must be above 0.
    const int32_t t = layout.FindTriangle(IVec2(0.5f, 0.5f), idx, w);
    EXPECT_GT(t, 0);
    EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
    // Only corner weight: all weights 0.
    layout.mTriangles = {6, 7, 8};
    // Points 6, 7 and 8 are corners and their triangle holds (-1.9, -1), so there is no design
    // weight to divide by; a 0 / 0 would fail the sum below as NaN.
    layout.FindTriangle(IVec2(-1.9f, -1.0f), idx, w);
    EXPECT_EQ(w[0] + w[1] + w[2], 0.0f);
}

TEST(DesignMapLayout, FindNodeMatchesTheFilePathBelowTheFolder) {
    std::vector<DevicePresetEntry> list = RandomDesigns(4, 3, 10u);
    list[0].name = list[1].name = "Warm";
    list[0].path = "Factory/Warm.amp";
    list[1].path = "User/Warm.amp";
    list[2].path = "Cold.amp";
    list[3].name = "init"; // no path
    DesignMapLayout layout;
    layout.BuildLayout(list);
    EXPECT_EQ(layout.FindNode("User/Warm.amp"), 1);
    EXPECT_EQ(layout.FindNode("User\\Warm.amp"), 1);
    EXPECT_EQ(layout.FindNode("Factory/Warm.amp"), 0);
    EXPECT_EQ(layout.FindNode("Cold.amp"), 2);
    EXPECT_EQ(layout.FindNode("cold.amp"), -1); // the browser list's exact bytes
    EXPECT_EQ(layout.FindNode("Warm.amp"), -1);
    // Entry 3 has an empty path, and asking for one must still not find it.
    EXPECT_EQ(layout.FindNode(""), -1);
}

// The whole layout against the plain arithmetic: the embedding summed pair
// by pair, the close points moved apart, and the empty-circle rule tried on
// every triple of the triangulated points. Points bit for bit, triangles
// one for one, ties included.
TEST(DesignMapLayout, PointsAndTrianglesAreThoseOfThePlainArithmetic) {
    std::vector<ListCase> lists = Lists();
    std::vector<std::vector<float>> lattice;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) lattice.push_back({i / 11.0f, j / 11.0f});
    lists.push_back({"a lattice of 144 designs", Values(lattice), false, true});
    std::vector<DevicePresetEntry> twice = RandomDesigns(120, 11, 9u);
    const std::vector<DevicePresetEntry> again = twice;
    twice.insert(twice.end(), again.begin(), again.end());
    lists.push_back({"120 designs, each twice", twice, true, true});
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.what);
        DesignMapLayout layout;
        ASSERT_TRUE(layout.BuildLayout(c.entries));

        const std::vector<std::vector<float>> rows = LayoutRows(c.entries);
        const std::vector<size_t> first = FirstEqualRows(rows);
        std::vector<IVec2> points = reference::ReferenceEmbedDesigns(rows);
        // Comes after the embedding and before the triangles, with the spacing and limits the
        // layout uses; different numbers here would break the bitwise match for lists with close
        // points.
        SeparateClosePoints(points, first, 1e-4f, 0.15f, 0.85f);
        ASSERT_EQ(layout.mPoints.size(), points.size() + DesignMapLayout::kCornerCount);
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(std::memcmp(&layout.mPoints[i], &points[i], sizeof(IVec2)), 0) << i;

        std::vector<float> xy;
        std::vector<int32_t> pointOf;
        for (size_t i = 0; i < layout.mPoints.size(); ++i) {
            // Later copies are left out; the bounds test comes first because corners lie past the
            // end of first. In the "duplicates" list first is 0, 1, 0, 3, 1, so pointOf becomes 0,
            // 1, 3, 5, 6, 7, 8 and triangle index 2 means point 3.
            if (i < first.size() && first[i] != i) continue;
            xy.insert(xy.end(), {layout.mPoints[i].x, layout.mPoints[i].y});
            pointOf.push_back(static_cast<int32_t>(i));
        }
        std::vector<int32_t> triangles;
        for (int32_t t : EmptyCircleTriangles(xy.data(), static_cast<int32_t>(pointOf.size())))
            triangles.push_back(pointOf[size_t(t)]);
        // pointOf ascends, so translating the indices keeps the sorted order and the two lists can
        // be compared as they are.
        EXPECT_EQ(layout.mTriangles, triangles);
    }
}

TEST(LayoutRows, ReadsEveryEntryAsFiniteValuesInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<DevicePresetEntry> list = Values(
        {{0.5f, 0.25f, 1.0f}, {nan, INFINITY, -INFINITY}, {0.7f}, {3.0f, -2.0f, 0.1f, 0.9f}});
    // Infinity reads as 0, not as the upper limit 1. Finite values are clamped to 0 to 1, the
    // short entry is filled up with 0 and the fourth value of the last one is dropped.
    const std::vector<std::vector<float>> rows = LayoutRows(list);
    const std::vector<std::vector<float>> expected = {
        {0.5f, 0.25f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.7f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.1f}};
    EXPECT_EQ(rows, expected);
}

TEST(SeparateClosePoints, MovesNearPointsApartAndKeepsEqualDesignsTogether) {
    std::vector<IVec2> points = {IVec2(0.5f, 0.5f), IVec2(0.5f, 0.5f), IVec2(0.50002f, 0.5f),
                                 IVec2(0.85f, 0.3f), IVec2(0.85f, 0.30001f)};
    // The second argument has the form FirstEqualRows returns: point 1 belongs to point 0 and must
    // stay with it, while point 2, only 0.00002 away, is another design and has to move off.
    // Points 3 and 4 start 0.00001 apart on the upper limit of x, which they may not cross.
    SeparateClosePoints(points, {0, 0, 2, 3, 4}, 1e-4f, 0.15f, 0.85f);
    EXPECT_TRUE(points[1] == points[0]);
    EXPECT_GE(std::hypot(points[2].x - points[0].x, points[2].y - points[0].y), 1e-4f);
    EXPECT_GE(std::hypot(points[4].x - points[3].x, points[4].y - points[3].y), 1e-4f);
    for (IVec2 p : points) EXPECT_LE(p.x, 0.85f);
}

} // namespace
