#pragma once
// Path builders and the rating bar of the analyser's displays. The builders
// add to the current path; the caller strokes it. Tangents are one third of
// the Catmull–Rom tangent, T(i) = (P(i+1) − P(i−1))/6, as cubic Bézier
// control points need. [ui thread], inside Draw.

#include "platform/graphics/IGraphics.h"

#include <initializer_list>
#include <span>

// An open smooth curve through (xs[i], ys[i]) from the second point to the
// last but one; the end points only shape the end tangents. n < 2 adds
// nothing; n of 2 or 3 only moves to the second point.
void DrawSmoothCurve(iplug::igraphics::IGraphics& g, const float* xs, const float* ys, long n);

// The same curve, but where a stretch of it stays within tolerance (user
// units) of a straight line, that line instead of its cubics. Many short,
// nearly straight cubics cost a stroke more than their few pixels warrant;
// with a tolerance below the rasteriser's own flattening the pixels stay.
void DrawSmoothCurveWithin(iplug::igraphics::IGraphics& g, const float* xs, const float* ys, long n,
                           float tolerance);

// The same for n interleaved (x, y) pairs; closed (n cubics back to the start)
// when open is false. n < 2 adds nothing.
void DrawSmoothClosedCurve(iplug::igraphics::IGraphics& g, const float* pts, long n, bool open);

// A polyline through the pairs of pts that indices picks, in order. An empty
// list adds nothing.
void DrawIndexedPolyline(iplug::igraphics::IGraphics& g, const float* pts,
                         std::span<const int> indices);
void DrawIndexedPolyline(iplug::igraphics::IGraphics& g, const float* pts,
                         std::initializer_list<int> indices);

// How the wave traces are stroked: coarser edge sampling, which costs a
// fraction of the default on a dense 512-point trace and looks the same.
const iplug::igraphics::IStrokeOptions& TraceStrokeOptions();

// A caption (font "mainFont" 12, left-aligned in (x, y, x + 116, y + 16)) over
// five 20 × 8 boxes 24 apart from y + 16, filled from the left in proportion
// to value (0 … 1), and outlined.
void DrawRatingBar(iplug::igraphics::IGraphics& g, const char* label, float x, float y, float value,
                   const iplug::igraphics::IColor& colour);
