#pragma once
// Small vector types and the fast sine of the analyser's drawings (the
// speaker cabinet, the rings of its drivers, the amp view's oscillators).

#include <cmath>

struct float2 {
    float x = 0.f, y = 0.f;
};

// Components x, y, z, also reached as [0], [1], [2].
struct float3 {
    float x = 0.f, y = 0.f, z = 0.f;
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

// sin(2π·x) for x in turns, within 1e-3, period 1 exactly.
inline float FastSin(float x) {
    const float f = x - std::floor(x);
    const float q = (1.f - f) * f;
    return ((56.164032f * q + 35.870132f) * q + 12.638167f) * (0.5f - f) * q;
}

// Rotates v in place by turns in the plane of its components a and b (both
// from the old values) and returns a copy of the result in out.
inline float3& Rotate2D(float3& out, float3& v, int a, int b, float turns) {
    const float c = FastSin(turns + 0.25f), s = FastSin(turns);
    const float va = v[a], vb = v[b];
    v[a] = c * va - s * vb;
    v[b] = c * vb + s * va;
    out = v;
    return out;
}
