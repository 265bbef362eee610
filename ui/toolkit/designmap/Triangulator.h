#pragma once
// Delaunay triangulation of a small point set by the empty-circle rule: every
// triple i < j < k whose circumcircle holds no other point strictly inside is
// a triangle, in lexicographic (i, j, k) order. Points on a common circle (a
// regular grid, say) therefore give overlapping triangles, all of them kept.
// A triple whose points are collinear, coincident or so nearly collinear that
// the squared circumradius exceeds 1e25 is never a triangle, so every
// triangle has a positive area. The geometry is worked out in double.

#include <cstdint>
#include <vector>

class Triangulator {
public:
    Triangulator() = default;
    virtual ~Triangulator() = default;

    // Triangulates n points given as x, y float pairs and returns the number of
    // triangles; fewer than 3 points (or no points) give none.
    int32_t Triangulate(const float* points, int32_t n);

    // Three point indices per triangle, mCount triangles.
    const std::vector<int32_t>& Triangles() const { return mTriangles; }
    int32_t Count() const { return mCount; }

private:
    std::vector<int32_t> mTriangles;
    int32_t mCount = 0;
};
