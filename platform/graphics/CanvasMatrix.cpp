// The transform arithmetic both engines share.

#include "platform/graphics/Canvas.h"

#include <cmath>

namespace iplug::igraphics::engine {

// The order matters: Scaling(2, 2).Then(Translation(10, 0)) takes x = 1 to 12, the reverse order
// to 22.
Matrix Matrix::Then(const Matrix& b) const {
    Matrix r;
    r.xx = b.xx * xx + b.xy * yx;
    r.yx = b.yx * xx + b.yy * yx;
    r.xy = b.xx * xy + b.xy * yy;
    r.yy = b.yx * xy + b.yy * yy;
    r.x0 = b.xx * x0 + b.xy * y0 + b.x0;
    r.y0 = b.yx * x0 + b.yy * y0 + b.y0;
    return r;
}

bool Matrix::Invert(Matrix& out) const {
    const double det = xx * yy - xy * yx;
    if (!std::isfinite(det) || det == 0.0) return false;
    Matrix r;
    r.xx = yy / det;
    r.xy = -xy / det;
    r.yx = -yx / det;
    r.yy = xx / det;
    // The old offset goes back through the inverted linear part: scale 2 with x0 = 10 gives -5.
    r.x0 = -(r.xx * x0 + r.xy * y0);
    r.y0 = -(r.yx * x0 + r.yy * y0);
    // A tiny determinant can still overflow here; out is untouched on failure.
    if (!std::isfinite(r.x0) || !std::isfinite(r.y0)) return false;
    out = r;
    return true;
}

void Matrix::Apply(double& x, double& y) const {
    // Both results are computed before either is stored, because y needs the old x.
    const double nx = xx * x + xy * y + x0, ny = yx * x + yy * y + y0;
    x = nx;
    y = ny;
}

void Matrix::ApplyDistance(double& dx, double& dy) const {
    const double nx = xx * dx + xy * dy, ny = yx * dx + yy * dy;
    dx = nx;
    dy = ny;
}

} // namespace iplug::igraphics::engine
