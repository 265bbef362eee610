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
// The alpha-only scratch surface of StrokeThroughCoverage, of its target's
// size, and the stroke whose coverage it holds (kept until another stroke
// needs the scratch, so that a stroke of the same path reuses it).
struct CoverageScratch {
    struct Stroke {
        cairo_matrix_t matrix{};
        double width = 0, miter = 0, tolerance = 0;
        int cap = 0, join = 0, antialias = 0;
        bool dashed = false;
    };
    cairo_surface_t* surface = nullptr;
    cairo_path_t* path = nullptr; // of the stroke it holds
    Stroke stroke;
    int box[4] = {0, 0, 0, 0}; // device pixels that may hold coverage
    bool holds = false;
    ~CoverageScratch();
    void Clear();
};
// Strokes (and clears) the current path when the source is a translucent
// solid colour, the operator OVER and the target an unclipped image, through
// the scratch; false, and nothing done, where that would not pay.
bool StrokeThroughCoverage(cairo_t* cr, CoverageScratch& scratch);

} // namespace iplug::igraphics::engine
