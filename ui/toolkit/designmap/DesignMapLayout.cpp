#include "ui/toolkit/designmap/DesignMapLayout.h"

#include "ui/toolkit/designmap/Barycentric.h"
#include "ui/toolkit/designmap/DesignEmbedding.h"
#include "ui/toolkit/designmap/Triangulator.h"

#include <algorithm>
#include <cmath>

using iplug::igraphics::IVec2;

namespace {

// Far outside the square, so that every map point falls inside some triangle.
IVec2 CornerPoint(int c) {
    return IVec2(static_cast<float>((c / 2) * 5 - 2), static_cast<float>((c % 2) * 5 - 2));
}

float Distance(IVec2 a, IVec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Land values of every cell: how much the blended design changes towards
// the cell's lower neighbours on both axes, rescaled so that the steepest
// cells reach 1 and the flattest 0; a uniform grid is 0 throughout.
LandGrid ComputeLand(const DesignMapLayout& layout, const std::vector<std::vector<float>>& rows) {
    const size_t cells = kLandCells;
    const size_t dim = rows.empty() ? 0 : rows[0].size();
    LandGrid land(cells, std::vector<float>(cells, 0.0f));
    std::vector<std::vector<float>> previous(cells, std::vector<float>(dim, 0.0f));
    std::vector<std::vector<float>> current = previous;
    float smallest = 1e9f, largest = 0.0f;
    for (size_t u = 0; u < cells; ++u) {
        for (size_t v = 0; v < cells; ++v) {
            int32_t idx[3];
            float w[3];
            const float scale = 1.0f / static_cast<float>(cells - 1);
            layout.FindTriangle(IVec2(u * scale, v * scale), idx, w);
            std::vector<float>& blend = current[v];
            std::fill(blend.begin(), blend.end(), 0.0f);
            for (int t = 0; t < 3; ++t) {
                if (idx[t] < 0 || static_cast<size_t>(idx[t]) >= rows.size()) continue;
                const std::vector<float>& design = rows[static_cast<size_t>(idx[t])];
                for (size_t k = 0; k < dim; ++k) blend[k] += w[t] * design[k];
            }
            if (u == 0 || v == 0) continue;
            float sum = 0.0f;
            for (size_t k = 0; k < dim; ++k) {
                const float across = blend[k] - current[v - 1][k];
                const float down = blend[k] - previous[v][k];
                sum += across * across + down * down;
            }
            land[u][v] = std::sqrt(sum);
            smallest = std::min(smallest, land[u][v]);
            largest = std::max(largest, land[u][v]);
        }
        std::swap(previous, current);
    }
    const float range = largest - smallest;
    for (std::vector<float>& row : land) {
        for (float& cell : row) {
            const float t = range > 0.0f ? (cell - smallest) / range * 1.5f - 0.25f : 0.0f;
            cell = std::max(std::min(t, 1.0f), 0.0f);
        }
    }
    return land;
}

} // namespace

std::vector<std::vector<float>> LayoutRows(const std::vector<DevicePresetEntry>& entries) {
    const size_t dim = entries.empty() ? 0 : entries[0].values.size();
    std::vector<std::vector<float>> rows(entries.size(), std::vector<float>(dim, 0.0f));
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<float>& values = entries[i].values;
        for (size_t k = 0; k < dim && k < values.size(); ++k)
            rows[i][k] = std::isfinite(values[k]) ? std::clamp(values[k], 0.0f, 1.0f) : 0.0f;
    }
    return rows;
}

void SeparateClosePoints(std::vector<IVec2>& points, const std::vector<size_t>& first,
                         float minDistance, float lo, float hi) {
    // A little more than the minimum, so that the rounding of the moved
    // point cannot leave it just short.
    const float apart = minDistance * 1.001f;
    auto inside = [&](IVec2 p) { return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi; };
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (size_t b = 0; b < points.size(); ++b) {
            if (first[b] != b) continue;
            for (size_t a = 0; a < b; ++a) {
                if (first[a] != a || Distance(points[a], points[b]) >= minDistance) continue;
                const float d = Distance(points[a], points[b]);
                IVec2 dir = d > 0.0f ? (points[b] - points[a]) * (1.0f / d) : IVec2(1.0f, 0.0f);
                IVec2 away = points[a] + dir * apart;
                if (!inside(away)) away = points[a] - dir * apart;
                points[b] = away;
                moved = true;
            }
        }
        if (!moved) break;
    }
    for (size_t i = 0; i < points.size(); ++i) points[i] = points[first[i]];
}

bool DesignMapLayout::BuildLayout(const std::vector<DevicePresetEntry>& entries) {
    if (entries.empty()) return false;
    const std::vector<std::vector<float>> rows = LayoutRows(entries);
    const std::vector<size_t> first = FirstEqualRows(rows);
    std::vector<IVec2> points = EmbedDesigns(rows);
    SeparateClosePoints(points, first, 1e-4f, 0.15f, 0.85f);

    mPoints = points;
    for (int c = 0; c < kCornerCount; ++c) mPoints.push_back(CornerPoint(c));
    mNames.clear();
    mPaths.clear();
    for (const DevicePresetEntry& entry : entries) {
        mNames.push_back(entry.name);
        mPaths.push_back(entry.path);
    }

    // Only the first of equal designs is triangulated; the triangulator's
    // indices are mapped back to map points, which keeps their order.
    std::vector<float> xy;
    std::vector<int32_t> pointOf;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        if (i < first.size() && first[i] != i) continue;
        xy.push_back(mPoints[i].x);
        xy.push_back(mPoints[i].y);
        pointOf.push_back(static_cast<int32_t>(i));
    }
    Triangulator triangulator;
    triangulator.Triangulate(xy.data(), static_cast<int32_t>(pointOf.size()));
    mTriangles.clear();
    for (int32_t t : triangulator.Triangles())
        mTriangles.push_back(pointOf[static_cast<size_t>(t)]);

    mLand = ComputeLand(*this, rows);
    return true;
}

int32_t DesignMapLayout::FindTriangle(IVec2 p, int32_t idx[3], float w[3]) const {
    for (int t = 0; t < 3; ++t) {
        idx[t] = -1;
        w[t] = 0.0f;
    }
    const size_t pointCount = mPoints.size();
    const size_t designs = pointCount > kCornerCount ? pointCount - kCornerCount : 0;
    auto valid = [&](size_t t) {
        for (size_t c = 0; c < 3; ++c) {
            const int32_t i = mTriangles[3 * t + c];
            if (i < 0 || static_cast<size_t>(i) >= pointCount) return false;
        }
        return true;
    };
    auto corner = [&](size_t t, size_t c) { return mPoints[size_t(mTriangles[3 * t + c])]; };

    float best = -1e30f;
    int32_t kept = -1;
    for (size_t t = 0; t < mTriangles.size() / 3; ++t) {
        if (!valid(t)) continue;
        const float m = MinBarycentric(p, corner(t, 0), corner(t, 1), corner(t, 2));
        if (!(m > best)) continue;
        best = m;
        kept = static_cast<int32_t>(t);
        if (m > 0.0f) break;
    }
    if (kept < 0) return -1;

    const size_t t = static_cast<size_t>(kept);
    BarycentricWeights(corner(t, 0), corner(t, 1), corner(t, 2), p, w);
    float sum = 0.0f;
    for (size_t c = 0; c < 3; ++c) {
        idx[c] = mTriangles[3 * t + c];
        if (static_cast<size_t>(idx[c]) >= designs) w[c] = 0.0f;
        sum += w[c];
    }
    bool finite = true;
    for (size_t c = 0; c < 3; ++c) {
        w[c] /= sum + 1e-30f;
        finite = finite && std::isfinite(w[c]);
    }
    if (!finite) std::fill(w, w + 3, 0.0f);
    return kept;
}

int32_t DesignMapLayout::FindNode(const std::string& path) const {
    if (path.empty()) return -1;
    const std::string wanted = WithSlashes(path);
    for (size_t i = 0; i < mPaths.size(); ++i)
        if (WithSlashes(mPaths[i]) == wanted) return static_cast<int32_t>(i);
    return -1;
}
