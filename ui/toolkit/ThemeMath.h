#pragma once
// Conversions of theme numbers at the widgets' integer steps. Theme numbers
// can be anything a text can say (huge, infinite, NaN from arithmetic on
// them), so every conversion to a colour channel saturates instead of
// overflowing.

#include "platform/graphics/IGraphicsStructs.h"

#include <algorithm>
#include <cmath>

// trunc(v × 255) limited to 0..255; NaN gives 0.
inline int UnitToByte(float v) {
    const float a = v * 255.f;
    if (!(a > 0.f)) return 0; // NaN and everything at or below 0
    if (a >= 255.f) return 255;
    return static_cast<int>(a);
}

// v when finite, else the fallback.
inline float FiniteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// A theme corner radius for a box. The drawing layer limits radii to half the
// shorter side, so an infinite radius means that; NaN means square.
inline float UsableCorner(float corner, const iplug::igraphics::IRECT& box) {
    if (std::isnan(corner)) return 0.f;
    if (std::isinf(corner)) return corner > 0 ? 0.5f * std::min(box.W(), box.H()) : 0.f;
    return corner;
}

// A theme stroke or band width: 0 (none) unless above 0, and at most limit.
// Wider than what it strokes looks the same as that wide, and the drawing
// layer must never be handed a stroke of astronomic width.
inline float UsableWidth(float width, float limit) {
    return width > 0.f ? std::min(width, limit) : 0.f;
}
