// The rectangle arithmetic that widgets lean on.

#include "platform/graphics/IGraphicsStructs.h"

#include <gtest/gtest.h>

namespace orvat::test {
namespace {

using namespace iplug::igraphics;

// Compares the value types with literal results: rectangles given as left, top, right, bottom,
// two-component vectors, and patterns with a limited number of colour stops. Each test builds its
// own constants and shares nothing with the others, so their order is free. Equality is exact
// except for vector lengths and dot products, which get the float tolerance.
TEST(Rect, ContainsIsHalfOpenAndFalseForTheZeroRectangle) {
    const IRECT r(10, 20, 30, 40);
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{10, 20, true},
                 {29.99f, 39.99f, true},
                 {30, 25, false},
                 {15, 40, false},
                 {9.99f, 25, false}};
    // Left and top edges belong to the rectangle, right and bottom do not: (30, 25) fails on x
    // alone, (15, 40) on y alone.
    for (const Case& k : cases) EXPECT_EQ(r.Contains(k.x, k.y), k.inside) << k.x << "," << k.y;
    EXPECT_FALSE(IRECT().Contains(0, 0));
}

TEST(Rect, UnionIgnoresEmptyOperandsAndIntersectCanBeEmpty) {
    const IRECT a(0, 0, 10, 10), b(5, 5, 20, 15);
    EXPECT_EQ(IRECT::Union(a, b), IRECT(0, 0, 20, 15));
    // Merging an empty operand as a point at the origin would stretch b to (0, 0, 20, 15).
    EXPECT_EQ(IRECT::Union(IRECT(), b), b);
    EXPECT_EQ(a.Union(IRECT()), a);
    EXPECT_EQ(a.Intersect(b), IRECT(5, 5, 10, 10));
    EXPECT_TRUE(a.Intersect(IRECT(10, 0, 20, 10)).Empty()) << "touching is not overlapping";
}

TEST(Rect, Helpers) {
    const IRECT r(10, 20, 50, 40);
    EXPECT_EQ(r.GetPadded(-2), IRECT(12, 22, 48, 38));
    // The centre is (30, 30), so 10 by 4 reaches 5 sideways and 2 up and down.
    EXPECT_EQ(r.GetCentredInside(10, 4), IRECT(25, 28, 35, 32));
    EXPECT_EQ(r.GetFromTop(5), IRECT(10, 20, 50, 25));
    EXPECT_EQ(r.GetFromRight(5), IRECT(45, 20, 50, 40));
    // Halves go up, not away from zero: -0.5 becomes 0, where std::round would give -1.
    EXPECT_EQ(IRECT(0.5f, 1.49f, -0.5f, 2.5f).GetRounded(), IRECT(1, 1, 0, 3));
    EXPECT_EQ(IRECT(5, 5, 1, 1).GetNormalized(), IRECT(1, 1, 5, 5));
}

TEST(Vec2, DivisionLengthAndDot) {
    const IVec2 v(3, -4);
    EXPECT_EQ(v / 2.f, IVec2(1.5f, -2.f));
    EXPECT_FLOAT_EQ(v.Length(), 5.f);
    EXPECT_FLOAT_EQ(v.Dot(IVec2(2, 1)), 2.f);
    // Squaring 1e30 as a float would overflow, since floats end near 3.4e38.
    EXPECT_FLOAT_EQ(IVec2(1e30f, 1e30f).Length(), 1.41421356e30f) << "no overflow on the way";
}

TEST(Pattern, StopsAreHeldInlineUpToTheirCapacity) {
    const IPattern solid(COLOR_RED);
    EXPECT_EQ(solid.NStops(), 1);
    EXPECT_EQ(solid.GetStopColor(0), COLOR_RED);
    const IPattern g = IPattern::CreateLinearGradient(
        0, 0, 0, 10, {IColorStop(COLOR_RED, 0.f), IColorStop(COLOR_BLUE, 1.f)});
    ASSERT_EQ(g.NStops(), 2);
    EXPECT_EQ(g.GetStopColor(1), COLOR_BLUE);
    EXPECT_EQ(g.mStops.back().mOffset, 1.f);
    // More stops than fit: the first ones are kept.
    const IPattern many = IPattern::CreateRadialGradient(
        0, 0, 5,
        {IColorStop(COLOR_RED, 0.f), IColorStop(COLOR_GREEN, 0.2f), IColorStop(COLOR_BLUE, 0.4f),
         IColorStop(COLOR_WHITE, 0.6f), IColorStop(COLOR_BLACK, 1.f)});
    EXPECT_EQ(many.NStops(), IColorStops::kMaxStops);
    // White at index 3 is the last stop kept; black, the fifth, is dropped.
    EXPECT_EQ(many.GetStopColor(3), COLOR_WHITE);
}

} // namespace
} // namespace orvat::test
