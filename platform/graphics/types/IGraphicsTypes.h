#pragma once
// The plain value types that drawing and the data beneath it share:
// rectangles, points and straight colours. Header-only and free of any
// drawing library, so the theme store, layout maths and the graphics layer
// all speak the same types. Coordinates are floats in the unscaled editor
// space.

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

// Axis-aligned rectangle, left/top inclusive, right/bottom exclusive.
struct IRECT {
    float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

    IRECT() = default;
    IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

    float W() const { return R - L; }
    float H() const { return B - T; }
    float MW() const { return 0.5f * (L + R); }
    float MH() const { return 0.5f * (T + B); }
    float Area() const { return W() * H(); }

    // True when the rectangle covers no area (includes the all-zero rectangle).
    bool Empty() const { return !(R > L && B > T); }

    // Half-open test, so an all-zero rectangle contains nothing.
    bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
    bool Contains(const IRECT& r) const {
        return !r.Empty() && r.L >= L && r.R <= R && r.T >= T && r.B <= B;
    }
    bool Intersects(const IRECT& r) const {
        return !Empty() && !r.Empty() && r.L < R && r.R > L && r.T < B && r.B > T;
    }

    // Common area; an empty rectangle when they do not overlap.
    IRECT Intersect(const IRECT& r) const {
        if (!Intersects(r)) return IRECT();
        return IRECT(std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B));
    }
    // Smallest rectangle holding both; an empty operand is ignored.
    IRECT Union(const IRECT& r) const { return Union(*this, r); }
    static IRECT Union(const IRECT& a, const IRECT& b) {
        if (a.Empty()) return b;
        if (b.Empty()) return a;
        return IRECT(std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R),
                     std::max(a.B, b.B));
    }

    bool operator==(const IRECT& r) const { return L == r.L && T == r.T && R == r.R && B == r.B; }
    bool operator!=(const IRECT& r) const { return !(*this == r); }

    // Positive padding grows the rectangle, negative padding shrinks it.
    IRECT GetPadded(float p) const { return IRECT(L - p, T - p, R + p, B + p); }
    IRECT GetPadded(float l, float t, float r, float b) const {
        return IRECT(L + l, T + t, R + r, B + b);
    }
    IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }
    IRECT GetScaled(float s) const { return IRECT(L * s, T * s, R * s, B * s); }
    IRECT GetFromTop(float h) const { return IRECT(L, T, R, T + h); }
    IRECT GetFromBottom(float h) const { return IRECT(L, B - h, R, B); }
    IRECT GetFromLeft(float w) const { return IRECT(L, T, L + w, B); }
    IRECT GetFromRight(float w) const { return IRECT(R - w, T, R, B); }
    IRECT GetReducedFromTop(float h) const { return IRECT(L, T + h, R, B); }
    IRECT GetReducedFromBottom(float h) const { return IRECT(L, T, R, B - h); }
    IRECT GetReducedFromLeft(float w) const { return IRECT(L + w, T, R, B); }
    IRECT GetReducedFromRight(float w) const { return IRECT(L, T, R - w, B); }
    IRECT GetCentredInside(float w, float h) const {
        const float x = MW() - 0.5f * w, y = MH() - 0.5f * h;
        return IRECT(x, y, x + w, y + h);
    }
    // Each edge to the nearest whole unit, floor(v + 0.5).
    IRECT GetRounded() const {
        return IRECT(std::floor(L + 0.5f), std::floor(T + 0.5f), std::floor(R + 0.5f),
                     std::floor(B + 0.5f));
    }
    // Grown outwards to whole units.
    IRECT GetPixelAligned() const {
        return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B));
    }
    // Edges swapped where needed so that L <= R and T <= B.
    IRECT GetNormalized() const {
        return IRECT(std::min(L, R), std::min(T, B), std::max(L, R), std::max(T, B));
    }
};

struct IVec2 {
    float x = 0.f, y = 0.f;
    IVec2() = default;
    IVec2(float x_, float y_) : x(x_), y(y_) {}
    IVec2 operator+(const IVec2& o) const { return {x + o.x, y + o.y}; }
    IVec2 operator-(const IVec2& o) const { return {x - o.x, y - o.y}; }
    IVec2 operator*(float s) const { return {x * s, y * s}; }
    // Division by 0 gives the IEEE result (inf or NaN), as for a float.
    IVec2 operator/(float s) const { return {x / s, y / s}; }
    float Dot(const IVec2& o) const { return x * o.x + y * o.y; }
    float Length() const { return std::hypot(x, y); }
    bool operator==(const IVec2& o) const { return x == o.x && y == o.y; }
};

// Straight (not premultiplied) colour, each channel 0-255.
struct IColor {
    int A = 255, R = 0, G = 0, B = 0;
    IColor() = default;
    IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
    bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
    bool operator!=(const IColor& o) const { return !(*this == o); }
    // Channels limited to 0-255, as the drawing code expects.
    IColor Clamped() const {
        auto c = [](int v) { return std::clamp(v, 0, 255); };
        return IColor(c(A), c(R), c(G), c(B));
    }
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_WHITE(255, 255, 255, 255);
const IColor COLOR_GRAY(255, 128, 128, 128);
const IColor COLOR_RED(255, 255, 0, 0);
const IColor COLOR_GREEN(255, 0, 255, 0);
const IColor COLOR_BLUE(255, 0, 0, 255);

} // namespace iplug::igraphics
