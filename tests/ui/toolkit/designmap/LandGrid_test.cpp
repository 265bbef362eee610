#include "ui/toolkit/designmap/LandGrid.h"

#include <gtest/gtest.h>

namespace {

using iplug::igraphics::IVec2;

LandGrid Ramp(int rows, int columns) {
    LandGrid grid(size_t(rows), std::vector<float>(static_cast<size_t>(columns)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid[size_t(r)][size_t(c)] = float(r * 100 + c);
    return grid;
}

TEST(SampleGrid, AtACellBlendsItsNeighboursWithinOne) {
    const LandGrid grid = Ramp(8, 8);
    // Rows follow p.y, columns p.x; the cells at distance 2 weigh nothing.
    const float k1 = LandKernel(1.0f);
    EXPECT_EQ(LandKernel(2.0f), 0.0f);
    EXPECT_EQ(LandKernel(0.0f), 1.0f);
    float sum = 0, weights = 0;
    for (int r = 2; r <= 4; ++r)
        for (int c = 4; c <= 6; ++c) {
            const float w = (r == 3 ? 1 : k1) * (c == 5 ? 1 : k1);
            sum += w * grid[size_t(r)][size_t(c)];
            weights += w;
        }
    EXPECT_NEAR(SampleGrid(grid, IVec2(5, 3)), sum / weights, 1e-3f);
    // A symmetric blend of a linear ramp is the ramp itself.
    EXPECT_NEAR(SampleGrid(grid, IVec2(5, 3)), 305.0f, 1e-3f);
    EXPECT_NEAR(SampleGrid(grid, IVec2(4.5f, 2.5f)), 254.5f, 1e-3f);
}

TEST(SampleGrid, EdgesAndEmptyGrids) {
    EXPECT_EQ(SampleGrid({}, IVec2(1, 1)), 0.0f);
    EXPECT_EQ(SampleGrid(LandGrid(3), IVec2(1, 1)), 0.0f); // rows without cells
    const LandGrid grid = Ramp(4, 4);
    EXPECT_EQ(SampleGrid(grid, IVec2(20, 20)), 0.0f); // no cell within reach
    EXPECT_EQ(SampleGrid(grid, IVec2(NAN, 1)), 0.0f);
    // At the corner cell only the cells beside it inside the grid count.
    const float k1 = LandKernel(1.0f);
    const float expected = (0 + k1 * 1 + k1 * 100 + k1 * k1 * 101) / (1 + 2 * k1 + k1 * k1);
    EXPECT_NEAR(SampleGrid(grid, IVec2(0, 0)), expected, 1e-3f);
    // A uniform grid samples to its value everywhere.
    const LandGrid flat(5, std::vector<float>(5, 0.25f));
    for (float x : {0.0f, 1.5f, 3.9f, 4.0f})
        EXPECT_NEAR(SampleGrid(flat, IVec2(x, 2)), 0.25f, 1e-6f);
}

} // namespace
