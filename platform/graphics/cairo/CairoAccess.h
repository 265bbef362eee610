#pragma once
// Private to platform/graphics, Cairo engine only: the Cairo objects behind a
// Canvas and a Surface, for the one reader that renders through Cairo itself.

#include "platform/graphics/Canvas.h"

#include <cairo.h>

namespace iplug::igraphics::engine {

cairo_t* CairoOf(Canvas& canvas);
cairo_surface_t* CairoOf(const Surface& surface);
// A surface that takes over a Cairo image surface (its reference).
std::unique_ptr<Surface> AdoptCairoSurface(cairo_surface_t* surface);
cairo_operator_t ToCairo(Operator op);
// Strokes (and clears) the current path when the source is a translucent
// solid colour, the operator OVER and the target an unclipped image, through
// an alpha-only scratch surface of the target's size that it keeps in
// scratch; false, and nothing done, where that would not pay.
bool StrokeThroughCoverage(cairo_t* cr, cairo_surface_t*& scratch);

} // namespace iplug::igraphics::engine
