/*
 * Turns sampled points into segments of the current path and paints a captioned bar of five boxes.
 * The smooth curves emit one cubic per stretch between neighbouring points through a shared
 * helper; the tolerance variant first tests whether a straight line can stand in for a run of
 * them. The path builders neither clear nor stroke, so a caller clears the path before and strokes
 * it after.
 */
#include "ui/editor/analyser/AnalyserDrawing.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

namespace {

// One cubic from P(i) to P(j), with P(h) before and P(k) after, by Catmull–Rom.
void CatmullRomTo(IGraphics& g, float xh, float yh, float xi, float yi, float xj, float yj,
                  float xk, float yk) {
    // With x at 0, 6, 12 and 18 the control points fall at 8 and 10. Adjoining cubics use the same
    // tangent at their common point, so the joint has no kink.
    g.PathCubicBezierTo(xi + (xj - xh) / 6.f, yi + (yj - yh) / 6.f, xj - (xk - xi) / 6.f,
                        yj - (yk - yi) / 6.f, xj, yj);
}

// Whether the cubics of the open curve from P(s) to P(e) keep every control
// and end point within tolerance of the chord P(s)P(e); a cubic lies inside
// the hull of its control points, so the chord then draws it as closely.
bool RunIsFlat(const float* xs, const float* ys, long s, long e, float tolerance) {
    const float ax = xs[s], ay = ys[s], dx = xs[e] - ax, dy = ys[e] - ay;
    const float len = std::sqrt(dx * dx + dy * dy);
    auto near = [&](float x, float y) {
        // Perpendicular distance from the chord's line; a chord no longer than tolerance gives no
        // usable direction, so distance from its start counts instead.
        const float d = len > tolerance ? std::fabs(dx * (y - ay) - dy * (x - ax)) / len
                                        : std::hypot(x - ax, y - ay);
        return d <= tolerance; // false for NaN
    };
    // Reads points s - 1 to e + 1, so callers need s >= 1 and e + 1 < n.
    for (long i = s; i < e; ++i) {
        if (!near(xs[i] + (xs[i + 1] - xs[i - 1]) / 6.f, ys[i] + (ys[i + 1] - ys[i - 1]) / 6.f) ||
            !near(xs[i + 1] - (xs[i + 2] - xs[i]) / 6.f, ys[i + 1] - (ys[i + 2] - ys[i]) / 6.f) ||
            !near(xs[i + 1], ys[i + 1]))
            return false;
    }
    return true;
}

} // namespace

void DrawSmoothCurve(IGraphics& g, const float* xs, const float* ys, long n) {
    if (n < 2) return;
    g.PathMoveTo(xs[1], ys[1]);
    for (long i = 1; i + 2 < n; ++i)
        CatmullRomTo(g, xs[i - 1], ys[i - 1], xs[i], ys[i], xs[i + 1], ys[i + 1], xs[i + 2],
                     ys[i + 2]);
}

void DrawSmoothCurveWithin(IGraphics& g, const float* xs, const float* ys, long n,
                           float tolerance) {
    if (n < 2) return;
    g.PathMoveTo(xs[1], ys[1]);
    long s = 1; // the point the path has reached
    while (s + 2 < n) {
        // Extends the run while it stays flat. Every extension retests from s, because moving the
        // end turns the chord. If even the first stretch bends, e stays at s and one cubic is
        // drawn.
        long e = s;
        while (e + 2 < n && RunIsFlat(xs, ys, s, e + 1, tolerance)) ++e;
        if (e > s) {
            g.PathLineTo(xs[e], ys[e]);
        } else {
            CatmullRomTo(g, xs[s - 1], ys[s - 1], xs[s], ys[s], xs[s + 1], ys[s + 1], xs[s + 2],
                         ys[s + 2]);
            e = s + 1;
        }
        s = e;
    }
}

void DrawSmoothClosedCurve(IGraphics& g, const float* pts, long n, bool open) {
    if (n < 2) return;
    const long s = open ? 1 : 0;
    auto at = [&](long i, int k) { return pts[2 * (((i % n) + n) % n) + k]; };
    g.PathMoveTo(at(s, 0), at(s, 1));
    // For n = 4, closed runs i = 0 to 3 and wraps its neighbours; open runs only i = 1, touching
    // points 0 to 3 without wrapping.
    for (long i = s; i <= n - 2 * s - 1; ++i)
        CatmullRomTo(g, at(i - 1, 0), at(i - 1, 1), at(i, 0), at(i, 1), at(i + 1, 0), at(i + 1, 1),
                     at(i + 2, 0), at(i + 2, 1));
}

void DrawIndexedPolyline(IGraphics& g, const float* pts, std::span<const int> indices) {
    bool first = true;
    for (int idx : indices) {
        const float x = pts[2 * idx], y = pts[2 * idx + 1];
        if (first)
            g.PathMoveTo(x, y);
        else
            g.PathLineTo(x, y);
        first = false;
    }
}

void DrawIndexedPolyline(IGraphics& g, const float* pts, std::initializer_list<int> indices) {
    DrawIndexedPolyline(g, pts, std::span<const int>(indices.begin(), indices.size()));
}

const IStrokeOptions& TraceStrokeOptions() {
    static const IStrokeOptions options = [] {
        IStrokeOptions o;
        o.mAntialias = EAntialias::Fast;
        return o;
    }();
    return options;
}

void DrawRatingBar(IGraphics& g, const char* label, float x, float y, float value,
                   const IColor& colour) {
    const float v = std::isfinite(value) ? value : 0.f;
    const IRECT clipAll(0, 0, 2000, 2000);
    for (int i = 0; i < 5; ++i) {
        const IRECT box = IRECT(x + 24.f * i, y + 16.f, x + 24.f * i + 20.f, y + 24.f).GetRounded();
        // A value of 0.5 clips at x + 58, which fills two boxes and half of the third.
        const float spanR = std::clamp(x + 116.f * v, x, x + 116.f);
        g.PathClipRegion(IRECT(x, box.T, spanR, box.B));
        g.FillRoundRect(colour, box, 2.f);
        // Widened again so that unfilled boxes still get a whole outline; this clip also remains
        // set on return.
        g.PathClipRegion(clipAll);
        g.DrawRoundRect(colour, box, 2.f, nullptr, 1.f);
    }
    g.DrawText(IText(12.f, colour, "mainFont", EAlign::Near, EVAlign::Middle), label,
               IRECT(x, y, x + 116.f, y + 16.f).GetRounded());
}
