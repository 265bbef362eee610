#pragma once
// Barycentric coordinates of a map point in a triangle of map points. The
// arithmetic runs in double, so that the thin triangles of a dense map keep
// their sign; the results are floats like the points.

#include "platform/graphics/types/IGraphicsTypes.h"

// The weights of a, b and c for p, written to w[0..2] with negative weights
// raised to 0 (not renormalised). An area term below 1e-9 in size is taken
// as 1e-9 (with its sign), so a degenerate triangle gives large but finite
// weights while a proper one keeps exact weights at its corners. Returns the point of
// the unclamped weights (p itself for a proper triangle).
iplug::igraphics::IVec2 BarycentricWeights(iplug::igraphics::IVec2 a, iplug::igraphics::IVec2 b,
                                           iplug::igraphics::IVec2 c, iplug::igraphics::IVec2 p,
                                           float w[3]);

// The smallest of p's three weights in (a, b, c): above 0 strictly inside, 0 on
// an edge, negative outside. A triangle of zero area holds no point: -infinity.
float MinBarycentric(iplug::igraphics::IVec2 p, iplug::igraphics::IVec2 a,
                     iplug::igraphics::IVec2 b, iplug::igraphics::IVec2 c);
