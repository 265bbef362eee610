#pragma once
// Delaunay triangulation of a small point set by the empty-circle rule: every
// triple i < j < k whose circumcircle holds no other point strictly inside is
// a triangle, in lexicographic (i, j, k) order. Points on a common circle (a
// regular grid, say) therefore give overlapping triangles, all of them kept.
// A triple whose points are collinear, coincident or so nearly collinear that
// the squared circumradius exceeds 1e25 is never a triangle, so every
// triangle has a positive area. The geometry is worked out in double.
//
// The rule is decided for each triple exactly as EmptyCircleTriangles does,
// but only the triples that can pass are tried: the triangles of an
// incremental Delaunay triangulation built with exact predicates, and every
// triple of a group of points that lie on one circle up to rounding (or on
// one hull line), so that the ties the rule keeps are all found. The points
// that can lie inside a circle are found on a grid. Sets that the exact
// predicates cannot hold (coordinates too far apart in scale, coincident
// points) are decided by trying every triple, with the same result.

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

// The empty-circle rule tried on every triple, in order, with every other
// point: the definition of the triangulation (n^4 in the worst case), three
// indices per triangle.
std::vector<int32_t> EmptyCircleTriangles(const float* points, int32_t n);

// The same triangles from the candidate triples only. False, with `out`
// unspecified, for a set that the exact predicates cannot hold; then only
// EmptyCircleTriangles decides it.
bool CandidateTriangles(const float* points, int32_t n, std::vector<int32_t>& out);
