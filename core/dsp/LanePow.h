#pragma once
// A power for lanes: base^y for positive normal bases, two or four lanes at
// once, for the per-sample power of the amp's dynamics. std::pow is a call
// per value; this is a short run of vector arithmetic with the same result
// to within one float ulp (and mostly equal to it), the same in every build
// of the lanes.

#include "core/dsp/SimdLanes.h"

// Always inlined: no four-double vector crosses a call, so the note on its
// calling convention without AVX does not apply.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// x^y for positive normal x, lane by lane, evaluated in double and rounded
// once to float: log2 x from the exponent and the series of atanh for the
// mantissa, 2^t from its nearest integer and the exponential series of the
// rest. The error before the rounding is some 1e-12, so the result is within
// an ulp of std::pow (and mostly equal to it).
template <typename DV> ORVAT_ALWAYS_INLINE DV PowInDouble(DV m, DV e, DV y) noexcept {
    const DV s = (m - 1.0) / (m + 1.0); // |s| ≤ 0.172
    const DV s2 = s * s;
    // Terms to s^13 and g^10 (each series' error near 1e-12, far below the
    // half ulp of the float result), summed in pairs and powers (Estrin) so
    // that the chain of dependent operations stays short.
    const DV s4 = s2 * s2;
    const DV series = ((1.0 + s2 * (1.0 / 3.0)) + s4 * ((1.0 / 5.0) + s2 * (1.0 / 7.0))) +
                      (s4 * s4) * (((1.0 / 9.0) + s2 * (1.0 / 11.0)) + s4 * (1.0 / 13.0));
    const DV t = y * (e + 2.0 * s * series * 1.4426950408889634);
    // Nearest integer by the 1.5·2^52 shift; the rest lies within ±½.
    const DV shifted = t + 6755399441055744.0;
    const DV g = (t - (shifted - 6755399441055744.0)) * 0.6931471805599453;
    const DV g2 = g * g, g4 = g2 * g2;
    // 1/k! for k = 0 to 10.
    const DV low = (1.0 + g) + g2 * (0.5 + g * 0.16666666666666666);
    const DV mid = (0.041666666666666664 + g * 0.008333333333333333) +
                   g2 * (0.001388888888888889 + g * 0.0001984126984126984);
    const DV high =
        (2.48015873015873e-05 + g * 2.7557319223985893e-06) + g2 * 2.755731922398589e-07;
    const DV r = low + g4 * mid + (g4 * g4) * high;
    return ScaleByPow2(r, shifted);
}

// base^y on lanes 0 and 1 (repeated in lanes 2 and 3).
ORVAT_ALWAYS_INLINE F4 PowBothLanes(F4 base, F4 y) noexcept {
    F4 m, e;
    SplitExponent(base, m, e);
    return DoubleToLow(PowInDouble(LowToDouble(m), LowToDouble(e), LowToDouble(y)));
}

// The same on all four lanes.
ORVAT_ALWAYS_INLINE F4 PowFourLanes(F4 base, F4 y) noexcept {
    F4 m, e;
    SplitExponent(base, m, e);
    return ToFloat4(PowInDouble(ToDouble4(m), ToDouble4(e), ToDouble4(y)));
}

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
