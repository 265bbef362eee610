/*
 * Averages the cells around a point with weights that fade to zero two cells away: GridCellRange
 * bounds the cells on each axis, SampleGrid sums and normalises them.
 */
#include "ui/toolkit/designmap/LandGrid.h"

#include <algorithm>
#include <cmath>

using iplug::igraphics::IVec2;

void GridCellRange(float p, int cells, int& lo, int& hi) {
    // Limited before the conversion, so a far-off point cannot overflow it.
    lo = std::max(static_cast<int>(std::clamp(std::trunc(p - 0.999f), -1e6f, 1e6f)), 0);
    // For p = 3.2 this gives 2 and 6, so cells 2..5, the farthest 1.8 away.
    hi = std::min(static_cast<int>(std::clamp(std::trunc(p + 2.999f), -1e6f, 1e6f)), cells);
}

float SampleGrid(const LandGrid& grid, IVec2 p) {
    if (grid.empty() || grid[0].empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return 0.0f;
    int r0, r1, c0, c1;
    GridCellRange(p.y, static_cast<int>(grid.size()), r0, r1);
    GridCellRange(p.x, static_cast<int>(grid[0].size()), c0, c1);
    float sum = 0.0f, weights = 0.0f;
    for (int r = r0; r < r1; ++r) {
        const std::vector<float>& row = grid[static_cast<size_t>(r)];
        const float kr = LandKernel(static_cast<float>(r) - p.y);
        const int end = std::min(c1, static_cast<int>(row.size()));
        for (int c = c0; c < end; ++c) {
            const float w = LandKernel(static_cast<float>(c) - p.x) * kr;
            sum += w * row[static_cast<size_t>(c)];
            weights += w;
        }
    }
    // Dividing by the weight sum keeps edge values level; the tiny term makes 0 / 0 come out as 0.
    return sum / (1e-30f + weights);
}
