/*
 * Turns curves, impulse responses and engine settings into display ratings. RateAmpCurve works
 * straight from a sampled transfer curve, while the speaker takes two steps: MeasureImpulse
 * reduces the response to three numbers, which RateSpeaker combines with the settings. Ratings
 * pass through Unit last, so intermediate values may exceed 1. The functions keep no state between
 * calls.
 */
#include "ui/editor/spectral/SectionMeasures.h"

#include <algorithm>
#include <cmath>

namespace {

// Infinity gives 0 like NaN, not the upper limit.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
// Amounts run to 2; the ratings they scale are limited to 1 afterwards.
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(v, 0.f) : 0.f;
}

} // namespace

AmpRatings RateAmpCurve(const float* x, const float* y, int n, float smoothing, float ampAmount,
                        float emphasisGainDb, float emphasisCompensate) {
    AmpRatings r;
    if (n < 2) return r;
    double sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (int k = 0; k < n; ++k) {
        sy += y[k];
        sxx += double(x[k]) * x[k];
        sxy += double(x[k]) * y[k];
        syy += double(y[k]) * y[k];
    }
    const double mean = sy / n;
    const double varY = syy - 0.9999 * sy * sy / n;
    // x is symmetric about zero and sums to zero, so the least-squares slope needs no term for the
    // means.
    const double slope = sxx > 0 ? sxy / sxx : 0.0;
    double total = 0, odd = 0;
    for (int k = 0; k < n; ++k) {
        const double rk = y[k] - mean - slope * x[k];
        total += rk * rk;
    }
    // Splits the residual at mirrored points into odd and even parts. Residuals 3 and 1 have odd
    // part 1 and even part 2: odd gains 2·1² = 2 of the 3² + 1² = 10 in total. With odd n the
    // middle point is skipped, as its odd part is zero.
    for (int k = 0; k < n / 2; ++k) {
        const double rk = y[k] - mean - slope * x[k];
        const double rm = y[n - 1 - k] - mean - slope * x[n - 1 - k];
        odd += 2.0 * ((rk - rm) / 2) * ((rk - rm) / 2);
    }
    // A straight curve has no residual and a flat one no variance: neither
    // has harmonics, and both count as fully correlated.
    const double den = std::sqrt(std::max(varY, 0.0) * sxx);
    const double corr = den > 0 ? sxy / den : 1.0;
    r.oddShare = total > 0 ? Unit(float(std::sqrt(odd / total))) : 0.f;
    const float sm = smoothing / (smoothing + 2.f);
    // The absolute value rates an inverted curve like an upright one. Without smoothing, a
    // correlation of 0.99 gives 2·√0.01 = 0.2, and 0.75 or less gives 1; a smoothing of 2 halves
    // the result.
    r.nonlin = Unit(float(2.0 * std::sqrt(std::max(1.0 - std::fabs(corr), 0.0)) * (1.0 - sm)));
    const float e = std::fabs(emphasisGainDb / 20.f);
    const float amount = NonNegative(ampAmount);
    // Full compensation still leaves the e·nonlin part. With 10 dB, 50 % compensation, nonlin 0.8
    // and amount 1, the larger of 0.25 and 0.4 counts.
    r.coloration = Unit(
        std::max(std::fabs(e - e * emphasisCompensate / 100.f), std::fabs(e * r.nonlin)) * amount);
    r.odd = Unit(r.nonlin * r.oddShare * amount);
    r.even = Unit((1.f - r.oddShare) * r.nonlin * amount);
    return r;
}

ImpulseShape MeasureImpulse(const float* h, int n) {
    ImpulseShape s;
    if (n < 2) return s;
    double energy = 0, moment = 0;
    float env = 0.f, pk = 0.f;
    for (int i = 0; i < n - 1; ++i) {
        const float d = h[i] - 0.9f * h[i + 1];
        const float e = d * d;
        const float t = float(i) / float(n - 1);
        energy += e;
        moment += double(t) * e;
        env += (e - env) / 16.f;
        // Strictly greater, so the earliest of equal maxima counts and a silent response leaves
        // peakTime at 0.
        if (env > pk) {
            pk = env;
            s.peakTime = std::sqrt(t);
        }
    }
    s.energy = float(energy);
    s.moment = float(moment);
    return s;
}

void FadeImpulseTail(float* h, int n) {
    const int half = n / 2;
    for (int i = half; i < n; ++i) {
        // The 0.1 avoids 0/0 for n = 1 and keeps u below 1 for odd n, where i − half reaches half.
        const float u = float(i - half) / (float(half) + 0.1f);
        const float w = 1.f - u * u;
        h[i] *= w * w;
    }
}

SpeakerRatings RateSpeaker(const ImpulseShape& shape, float damping, float reflection, float leak2,
                           float amount) {
    SpeakerRatings r;
    const float refl = reflection / 100.f;
    // Zero leak makes the whole character rating 0, whatever the other settings; leak2 = 0.2 gives
    // √0.5, about 0.71.
    const float leak = leak2 > 0.f ? std::sqrt(leak2 / (leak2 + 0.2f)) : 0.f;
    r.character = Unit((std::sqrt(std::max((1.f - damping / 100.f) * refl, 0.f)) + 0.2f) * leak *
                       NonNegative(amount));
    // peakTime is already a square root: a peak at 1/64 of the response gives 1 − 4·0.125 = 0.5,
    // and one at 1/16 or later gives 0.
    r.transient = Unit(1.f - 4.f * shape.peakTime);
    // A silent response has no decay to rate.
    r.decay = shape.energy > 0.f ? Unit(std::sqrt(4.f * shape.moment / shape.energy)) : 0.f;
    return r;
}

// Z appears only at exactly 1, as the product is truncated: 0.5 gives 12.5, hence M.
char DesignLetter(float v) {
    return char('A' + int(25.f * Unit(v)));
}
char DesignDigit(float v) {
    return char('1' + int(8.f * Unit(v)));
}

void MakeDesignCode(char out[7], float l1, float l2, float d1, float d2, float d3) {
    out[0] = DesignLetter(l1);
    out[1] = DesignLetter(l2);
    out[2] = '-';
    out[3] = DesignDigit(d1);
    out[4] = DesignDigit(d2);
    out[5] = DesignDigit(d3);
    out[6] = '\0';
}

float LevelToUnit(double sumSquares, int64_t count) {
    if (count < 1 || !std::isfinite(sumSquares)) return 0.f;
    // The 1e-19 keeps the logarithm finite for silence, which then clamps to 0. A mean power of
    // 0.001 (−30 dB) gives −0.5 + 1 = 0.5.
    return Unit(float(std::log(sumSquares / double(count) + 1e-19) / std::log(1e6) + 1.0));
}
