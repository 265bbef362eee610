#include "ui/toolkit/designmap/Barycentric.h"

#include <algorithm>
#include <cmath>
#include <limits>

using iplug::igraphics::IVec2;

namespace {

// Twice the signed area and the two numerators of the weights of b and c.
struct Terms {
    double den, u, v;
};

Terms WeightTerms(IVec2 a, IVec2 b, IVec2 c, IVec2 p) {
    const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
    const double cx = double(c.x) - a.x, cy = double(c.y) - a.y;
    const double px = double(p.x) - a.x, py = double(p.y) - a.y;
    return {cy * bx - cx * by, cy * px - cx * py, bx * py - by * px};
}

} // namespace

IVec2 BarycentricWeights(IVec2 a, IVec2 b, IVec2 c, IVec2 p, float w[3]) {
    Terms t = WeightTerms(a, b, c, p);
    // Only an area term too small to divide by is lifted; a fixed offset
    // would take weight off a design at its own point in a dense map.
    if (std::fabs(t.den) < 1e-9) t.den = t.den >= 0.0 ? 1e-9 : -1e-9;
    const double u = t.u / t.den, v = t.v / t.den, s = 1.0 - u - v;
    w[0] = static_cast<float>(std::max(s, 0.0));
    w[1] = static_cast<float>(std::max(u, 0.0));
    w[2] = static_cast<float>(std::max(v, 0.0));
    return {static_cast<float>(a.x * s + b.x * u + c.x * v),
            static_cast<float>(a.y * s + b.y * u + c.y * v)};
}

float MinBarycentric(IVec2 p, IVec2 a, IVec2 b, IVec2 c) {
    const Terms t = WeightTerms(a, b, c, p);
    if (t.den == 0.0) return -std::numeric_limits<float>::infinity();
    const double u = t.u / t.den, v = t.v / t.den;
    return static_cast<float>(std::min({1.0 - u - v, u, v}));
}
