/*
 * Checks the relief renderer from three sides: the finished bytes of RenderRelief, the height
 * field of ReliefHeights, and the limits on contour count and colour bytes. The picture tests use
 * land and colours chosen so that a byte can be read back as a land level or a contour. The height
 * test takes SampleGrid as its reference, so the two must change together.
 */
#include "ui/toolkit/designmap/ReliefPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IVec2;

// IColor takes alpha first, while the picture's bytes run red, green, blue, alpha. Low is black,
// high pure blue and contour pure red, so blue measures the land level, red the contour, and green
// stays 0.
const IColor kLow(255, 0, 0, 0), kHigh(255, 0, 0, 255), kContour(255, 255, 0, 0);

// Land rising along x from 0 to 1: row u holds the cells with x index u.
LandGrid RampAlongX() {
    LandGrid land(32, std::vector<float>(32));
    for (size_t u = 0; u < 32; ++u)
        for (float& cell : land[u]) cell = float(u) / 31.0f;
    return land;
}

const uint8_t* Pixel(const std::vector<uint8_t>& px, int row, int column) {
    return &px[(size_t(row) * kReliefSize + size_t(column)) * 4];
}

TEST(ReliefPicture, FiveContoursGiveSixLevelsAndLinesAtOddTenths) {
    const std::vector<uint8_t> px = RenderRelief(RampAlongX(), kLow, kHigh, kContour, 5.0f);
    ASSERT_EQ(px.size(), size_t(kReliefSize) * kReliefSize * 4);
    const int row = 500;
    std::set<int> levels;
    std::vector<float> lines; // land value at the centre of every contour line
    for (int c = 0; c < kReliefSize; ++c) {
        const uint8_t* p = Pixel(px, row, c);
        EXPECT_EQ(p[3], 255);
        EXPECT_EQ(p[1], 0);
        if (p[0] == 0) levels.insert(p[2]);
        // The strict test on the left and the loose one on the right count a crest of two equal
        // pixels once, at its left pixel.
        const bool peak = p[0] > 200 && (c == 0 || Pixel(px, row, c - 1)[0] < p[0]) &&
                          (c + 1 == kReliefSize || Pixel(px, row, c + 1)[0] <= p[0]);
        if (peak) lines.push_back(float(c) * 32.0f / kReliefSize / 31.0f);
    }
    // The levels k / 5 of the land colour, its blue trunc(k / 5 x 255.5).
    EXPECT_EQ(levels, (std::set<int>{0, 51, 102, 153, 204, 255}));
    // By the height rule that the next test checks, land x count + 0.5, land 0..1 spans 0.5..5.5
    // here and crosses the whole numbers 1 to 5: land 0.1 gives 1, land 0.3 gives 2.
    ASSERT_EQ(lines.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(lines[size_t(k)], 0.1f + 0.2f * k, 0.003f);
    // Rows show the y index: the same along a column for land that varies only in x.
    for (int r = 100; r < kReliefSize; r += 211)
        for (int c = 0; c < kReliefSize; c += 97)
            EXPECT_EQ(Pixel(px, r, c)[2], Pixel(px, row, c)[2]) << r << ", " << c;
}

TEST(ReliefPicture, MatchesTheGridSamplingAtEveryPixel) {
    LandGrid land(32, std::vector<float>(32));
    for (size_t u = 0; u < 32; ++u)
        for (size_t v = 0; v < 32; ++v) land[u][v] = 0.5f + 0.5f * std::sin(0.3f * u + 0.7f * v);
    const std::vector<float> h = ReliefHeights(land, 12.0f);
    // Pixel row r and column c stand for the grid point x = r * s, y = c * s, so rows run over v
    // and columns over u. The unequal factors 0.3 and 0.7 make a swap of the axes show.
    const float s = 32.0f / kReliefSize;
    for (int r = 0; r < kReliefSize; r += 7)
        for (int c = 0; c < kReliefSize; c += 5)
            ASSERT_NEAR(h[size_t(r) * kReliefSize + size_t(c)],
                        SampleGrid(land, IVec2(r * s, c * s)) * 12.0f + 0.5f, 1e-4f)
                << r << ", " << c;
}

TEST(ReliefPicture, FlatAndBrokenInputGiveAFlatOrDefinedPicture) {
    const float inf = std::numeric_limits<float>::infinity();
    const IColor bg(255, 10, 20, 30);
    // No land grid, a uniform one and a bad contour count: one flat colour.
    for (const LandGrid& land : {LandGrid{}, LandGrid(32, std::vector<float>(32, 0.0f))})
        for (float n : {5.0f, 0.0f, -3.0f, NAN, inf}) {
            const std::vector<uint8_t> px = RenderRelief(land, bg, kHigh, kContour, n);
            // Zero land has height 0.5 whatever the limited count, midway between two contours, so
            // the low colour must come out unmixed.
            for (size_t i = 0; i < px.size(); i += 4 * 4099) {
                ASSERT_EQ(px[i], 10);
                ASSERT_EQ(px[i + 1], 20);
                ASSERT_EQ(px[i + 2], 30);
                ASSERT_EQ(px[i + 3], 255);
            }
        }
    // Colours outside 0..255 are limited before they are mixed.
    const std::vector<uint8_t> px =
        RenderRelief({}, IColor(255, 900, -40, 255), kHigh, kContour, 5.0f);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
}

TEST(ReliefPicture, ContourCountAndByteConversionsAreLimited) {
    struct Count {
        float theme, expected;
    };
    // NaN and the infinities fall back to 5, but a huge finite count is limited to 64, and 2.5
    // passes unrounded.
    for (Count c : {Count{5, 5}, Count{0, 1}, Count{-4, 1}, Count{12, 12}, Count{1e30f, 64},
                    Count{NAN, 5}, Count{INFINITY, 5}, Count{-INFINITY, 5}, Count{2.5f, 2.5f}})
        EXPECT_EQ(ReliefContourCount(c.theme), c.expected) << c.theme;
    struct Byte {
        float fraction;
        int expected;
    };
    for (Byte b : {Byte{0, 0}, Byte{1, 255}, Byte{0.5f, 127}, Byte{0.2f, 51}, Byte{-1, 0},
                   Byte{7, 255}, Byte{NAN, 0}, Byte{INFINITY, 255}, Byte{-INFINITY, 0}})
        EXPECT_EQ(ColorFractionByte(b.fraction), b.expected) << b.fraction;
}

} // namespace
