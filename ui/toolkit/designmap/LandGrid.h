#pragma once
// The land grid of a design map: how fast the blended design changes across
// the map, on 32 x 32 cells from 0 (flat) to 1 (steepest), and its smooth
// sampling between cells.

#include "platform/graphics/types/IGraphicsTypes.h"

#include <algorithm>
#include <vector>

// Rows of cells; row u holds the cells with x index u, column v those with y index v.
using LandGrid = std::vector<std::vector<float>>;

constexpr int kLandCells = 32;

// A smoothed value of the grid at p, in cells: rows indexed by p.y, columns
// by p.x, each cell weighted by k(column - p.x) k(row - p.y) with
// k(d) = max(1 - d^2 / 4, 0)^3, so the cells within 2 of p contribute. A grid
// without rows or columns, or a p with no cell near it, gives 0. Rows shorter
// than the first count as missing their last cells.
float SampleGrid(const LandGrid& grid, iplug::igraphics::IVec2 p);

// The cells lo .. hi - 1 of an axis of `cells` that reach a point at p (in
// cells): from trunc(p - 0.999) up to, not including, trunc(p + 2.999),
// within the grid. Empty (hi <= lo) when none does.
void GridCellRange(float p, int cells, int& lo, int& hi);

// The kernel weight of a cell at distance d (in cells) from the sampled point.
inline float LandKernel(float d) {
    const float k = std::max(1.0f - d * d / 4.0f, 0.0f);
    return k * k * k;
}
