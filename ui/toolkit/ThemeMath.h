#pragma once
// Conversions of theme numbers at the widgets' integer steps. Theme numbers
// can be anything a text can say (huge, infinite, NaN from arithmetic on
// them), so every conversion to a colour channel saturates instead of
// overflowing.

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
