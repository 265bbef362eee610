#pragma once
// The layout of a design map, built from a section's browser list: one map
// point per design (the visible map square is 0..1 on both axes), four far
// corner points that enclose them, the triangulation of all points and the
// land grid. Any map point then lies in some triangle, whose design corners
// give the blend weights of that point. User-interface thread only.
//
// Design values are read for the layout only: values missing from a shorter
// entry count as 0, non-finite ones as 0, the rest are limited to 0..1.
// Designs with equal values share one map point; only the first of them is
// triangulated (the others keep their dots and names at the same place), and
// points closer than 1e-4 are moved apart to 1e-4 (a tenth of a pixel), so
// no triangle is degenerate and no weight is ever NaN.

#include "platform/graphics/types/IGraphicsTypes.h"
#include "plugin/state/DesignFile.h"
#include "ui/toolkit/designmap/LandGrid.h"

#include <cstdint>
#include <string>
#include <vector>

class DesignMapLayout {
public:
    static constexpr int kCornerCount = 4;

    // Rebuilds the whole layout from the entries; an empty list leaves the
    // layout as it was and returns false.
    bool BuildLayout(const std::vector<DevicePresetEntry>& entries);

    // The triangle chosen for map point p: the first that holds it, else the
    // nearest to holding it. idx gets its three point indices, w their
    // weights with the corner points' weights 0 and the rest adding up to 1
    // (all 0 when only corner points carry weight). Without triangles, or for
    // a p that is not finite, returns -1 with indices -1 and weights 0.
    int32_t FindTriangle(iplug::igraphics::IVec2 p, int32_t idx[3], float w[3]) const;

    // The first design point whose entry has the file path `path` below its
    // folder (slashes and backslashes alike), or -1. An empty path matches
    // nothing, as "init" and the random entries have none.
    int32_t FindNode(const std::string& path) const;

    // Number of design points (map points without the corners).
    int32_t DesignCount() const { return static_cast<int32_t>(mNames.size()); }

    // Map points: first one per design in list order, then the corner points
    // (-2, -2), (-2, 3), (3, -2), (3, 3), which never carry weight.
    std::vector<iplug::igraphics::IVec2> mPoints;
    std::vector<std::string> mNames; // one per design point
    std::vector<std::string> mPaths; // one per design point, as in the entries
    std::vector<int32_t> mTriangles; // three point indices per triangle
    LandGrid mLand;                  // kLandCells rows of kLandCells cells, 0..1
};

// The values of the entries as the layout reads them: as many per row as the
// first entry has, each finite and within 0..1.
std::vector<std::vector<float>> LayoutRows(const std::vector<DevicePresetEntry>& entries);

// Moves apart the points closer than `minDistance`, keeping them inside
// lo..hi where it can; points whose `first` index is not their own follow
// their first (they are not separated from it).
void SeparateClosePoints(std::vector<iplug::igraphics::IVec2>& points,
                         const std::vector<size_t>& first, float minDistance, float lo, float hi);
