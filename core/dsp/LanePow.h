#pragma once
// A power for lanes: base^y for positive normal bases, four or eight lanes at
// once, for the per-sample power of the amp's dynamics. std::pow is a call
// per value; this is a short run of float arithmetic, within two float ulps
// of the exact power (and equal to its rounding two times in three), the
// same in every build of the lanes and lane by lane the same as the scalar
// form.

#include "core/dsp/SimdLanes.h"

#include <bit>
#include <cstdint>

// Always inlined: no eight-lane vector crosses a call, so the note on its
// calling convention without AVX does not apply.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// The bit moves the power needs, for one float (the form every build has)
// and for the vector types of GCC and Clang.
struct ScalarPowLanes {
    using V = float;
    using IV = int32_t;
    static IV Bits(V v) noexcept { return std::bit_cast<IV>(v); }
    static V FromBits(IV b) noexcept { return std::bit_cast<V>(b); }
    static V Convert(IV i) noexcept { return static_cast<V>(i); }
    static IV Mask(bool b) noexcept { return b ? -1 : 0; }
};
#if defined(__GNUC__) || defined(__clang__)
template <typename Vec, typename IVec> struct VectorPowLanes {
    using V = Vec;
    using IV = IVec;
    ORVAT_ALWAYS_INLINE static IV Bits(V v) noexcept { return reinterpret_cast<IV>(v); }
    ORVAT_ALWAYS_INLINE static V FromBits(IV b) noexcept { return reinterpret_cast<V>(b); }
    ORVAT_ALWAYS_INLINE static V Convert(IV i) noexcept { return __builtin_convertvector(i, V); }
    ORVAT_ALWAYS_INLINE static IV Mask(IV m) noexcept { return m; }
};
#endif

// x^y for positive normal x, lane by lane, in float: log2 x from the
// exponent and the series of atanh for the mantissa, 2^t from its nearest
// integer and the exponential series of the rest. y·e is taken exactly (from
// y's upper twelve bits, e having at most eight), so that a large exponent
// loses nothing to rounding and the result stays within two ulps for every
// base and exponent the dynamics use.
template <typename L>
ORVAT_ALWAYS_INLINE typename L::V PowInFloat(typename L::V x, typename L::V y) noexcept {
    using V = typename L::V;
    using IV = typename L::IV;
    // x = m · 2^e with √½ ≤ m < √2.
    const IV bits = L::Bits(x);
    V m = L::FromBits((bits & 0x7fffff) | 0x3f800000);
    const IV big = L::Mask(m > 1.41421356f);
    m = big ? m * 0.5f : m;
    const V e = L::Convert(((bits >> 23) - 127) + (big & 1));
    // log2 m = 2/ln 2 · atanh s with s = (m − 1)/(m + 1), |s| ≤ 0.172: terms
    // to s^9 (the next is below 2e-9), summed in pairs and powers.
    const V s = (m - 1.0f) / (m + 1.0f);
    const V s2 = s * s, s4 = s2 * s2;
    const V log2m =
        s * ((2.8853900817779268f + s2 * 0.9617966939259756f) +
             s4 * ((0.5770780163555854f + s2 * 0.41219858311113244f) + s4 * 0.3205988979753252f));
    const V yHigh = L::FromBits(L::Bits(y) & -4096);
    const V ye = yHigh * e; // exact
    const V rest = (y - yHigh) * e + y * log2m;
    // Nearest integer k by the 1.5·2^23 shift; g = (t − k)·ln 2 within ±0.35.
    const V shifted = (ye + rest) + 12582912.0f;
    const V g = ((ye - (shifted - 12582912.0f)) + rest) * 0.6931471805599453f;
    const V g2 = g * g, g4 = g2 * g2;
    // 1/k! for k = 0 to 7.
    const V low = (1.0f + g) + g2 * (0.5f + g * 0.16666666666666666f);
    const V high = (0.041666666666666664f + g * 0.008333333333333333f) +
                   g2 * (0.001388888888888889f + g * 0.0001984126984126984f);
    const IV k = L::Bits(shifted) - 0x4b400000;
    return (low + g4 * high) * L::FromBits((k + 127) << 23);
}

#if defined(__GNUC__) || defined(__clang__)

// base^y on four lanes, or on eight.
ORVAT_ALWAYS_INLINE F4 PowFourLanes(F4 base, F4 y) noexcept {
    return PowInFloat<VectorPowLanes<F4, I4>>(base, y);
}
ORVAT_ALWAYS_INLINE F8 PowEightLanes(F8 base, F8 y) noexcept {
    return PowInFloat<VectorPowLanes<F8, I8>>(base, y);
}

#else

ORVAT_ALWAYS_INLINE F4 PowFourLanes(F4 base, F4 y) noexcept {
    for (int i = 0; i < 4; ++i) base[i] = PowInFloat<ScalarPowLanes>(base[i], y[i]);
    return base;
}
ORVAT_ALWAYS_INLINE F8 PowEightLanes(F8 base, F8 y) noexcept {
    for (int i = 0; i < 8; ++i) base[i] = PowInFloat<ScalarPowLanes>(base[i], y[i]);
    return base;
}

#endif

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
