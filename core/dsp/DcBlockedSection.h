#pragma once
// One channel's DC blocker followed by one settled filter section, a sample
// at a time: the blocker (a += (g − a)·glide, y = x − dc·a, dc += y·c), then
// the section's step as its sample loop takes it. Held apart from both so
// that a later stage's loop can take its input through it sample by sample
// (the recurrences of the two then overlap instead of running one after the
// other).

#include "core/dsp/SimdLanes.h"

struct DcBlockedSection {
    float k[6];          // the section's coefficients
    float st, vb;        // its integrator and band value
    float amount, level; // the blocker's amount and its DC estimate
    float g, glide, c;   // the amount's target and glide, the estimate's coefficient

    ORVAT_ALWAYS_INLINE float operator()(float x) noexcept {
        amount += (g - amount) * glide;
        const float in = x - level * amount;
        level += in * c;
        const float v0 = vb;
        const float v = k[1] * v0 + (in - st);
        st += k[0] * v;
        vb = v;
        return k[3] * st + k[4] * v + k[5] * v0;
    }
};
