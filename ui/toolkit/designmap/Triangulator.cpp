#include "ui/toolkit/designmap/Triangulator.h"

#include <cmath>

int32_t Triangulator::Triangulate(const float* points, int32_t n) {
    mTriangles.clear();
    mCount = 0;
    if (points == nullptr || n < 3) return 0;
    const size_t count = static_cast<size_t>(n);
    std::vector<double> px(count), py(count);
    for (size_t i = 0; i < count; ++i) {
        px[i] = points[2 * i];
        py[i] = points[2 * i + 1];
    }

    // The point that rejected the last triple is tested first: neighbouring
    // triples have overlapping circles, so it nearly always rejects the next
    // one too, and the walk over every point is left to the few triples that
    // are kept. The set of triangles is the same as with any order of tests.
    size_t lastRejecter = 0;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            const double ax = px[j] - px[i], ay = py[j] - py[i];
            const double a2 = ax * ax + ay * ay;
            for (size_t k = j + 1; k < count; ++k) {
                const double bx = px[k] - px[i], by = py[k] - py[i];
                const double b2 = bx * bx + by * by;
                const double d = 2.0 * (by * ax - bx * ay);
                const double ux = (by * a2 - ay * b2) / d;
                const double uy = (ax * b2 - bx * a2) / d;
                const double r2 = ux * ux + uy * uy;
                // Also false for the NaN and infinity of a collinear triple.
                if (!(r2 <= 1e25)) continue;
                const double cx = px[i] + ux, cy = py[i] + uy;
                auto strictlyInside = [&](size_t m) {
                    const double dx = px[m] - cx, dy = py[m] - cy;
                    return r2 > dx * dx + dy * dy;
                };
                auto isCorner = [&](size_t m) { return m == i || m == j || m == k; };
                if (!isCorner(lastRejecter) && strictlyInside(lastRejecter)) continue;
                bool empty = true;
                for (size_t m = 0; m < count && empty; ++m) {
                    if (isCorner(m) || !strictlyInside(m)) continue;
                    lastRejecter = m;
                    empty = false;
                }
                if (!empty) continue;
                mTriangles.push_back(static_cast<int32_t>(i));
                mTriangles.push_back(static_cast<int32_t>(j));
                mTriangles.push_back(static_cast<int32_t>(k));
                ++mCount;
            }
        }
    }
    return mCount;
}
