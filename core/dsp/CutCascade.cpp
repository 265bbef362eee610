/*
 * Turns a cut of fractional order into a chain of filter sections whose resonances together give a
 * requested peak. Planning picks each section's Q from a Butterworth table built at start-up,
 * shapes it by the peak and parks unused sections. The designs are then matched in one batch. The
 * magnitude query reads the sections afterwards, so it needs a planned cascade.
 */
#include "core/dsp/CutCascade.h"

#include "core/dsp/DspMath.h"

#include <algorithm>
#include <cmath>

namespace {

std::array<std::array<float, 8>, 8> MakeSlopeQTable() {
    std::array<std::array<float, 8>, 8> t{};
    for (int n = 1; n <= 8; ++n)
        for (int j = 0; j < 8; ++j) {
            // Entries past the row's own sections clamp to angle 0, Q 0.5 or -6.02 dB, so blending
            // can read them. Row 2 starts 2.32, -5.33.
            const float angle =
                std::max((static_cast<float>(n - j) - 0.5f) / static_cast<float>(n), 0.0f) *
                1.5707964f;
            t[n - 1][j] = -20.0f * std::log10(2.0f * std::cos(angle));
        }
    return t;
}

} // namespace

const std::array<std::array<float, 8>, 8> kSlopeQTable = MakeSlopeQTable();

// order must not exceed 8 or kMaxCutSections, and designs needs room for ceil(order) entries, at
// least one.
int PlanCutCascade(float f, float peakDb, float shape, float order, CutCascade& cascade,
                   int maxSections, bool jump, FilterSection::Matched* designs) noexcept {
    const float x = order;
    const int n = std::max(1, static_cast<int>(std::ceil(x)));
    const float xm = std::max(x, 1.0f);
    float frac = x - static_cast<float>(n - 1);
    // Scales each Q's distance from -3 dB: 1 at a -3 dB peak, 1.5 from 9 dB up.
    const float k = 1.0f + std::clamp((peakDb + 3.0f) / 24.0f, -0.5f, 0.5f);
    const float P = peakDb + 3.0103f;
    const auto& T = kSlopeQTable;

    // Q of each section in dB: Butterworth rows blended by the fractional
    // order, raised by the peak (mostly on the first sections) and widened by k.
    float qDb[kMaxCutSections] = {};
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float blend = frac * T[n - 1][i] + (1.0f - frac) * T[std::max(n - 2, 0)][i];
        const float peakShare = std::min(x - fi + 1e-9f, 1.0f) / (x + 1e-9f) * P;
        qDb[i] = ((blend + peakShare + 3.0f) * k - 3.0f) * std::min(xm - fi, 1.0f);
        sum += qDb[i];
    }
    // The section weights add up to xm (1, 1, 0.5 at order 2.5), so this correction makes the dB
    // gains total peakDb.
    const float corr = (peakDb - sum) / xm;

    // Below order 0.5 the amount rises steeply from 0 and meets 0.5: order 0.25 gives 0.469. The Q
    // blend above has already used the plain fraction.
    if (n == 1 && frac < 0.5f) {
        const float t = 1.0f - 2.0f * frac;
        frac = 0.5f - t * t * t * t * 0.5f;
    }
    for (int i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float gDb = std::min(xm - fi, 1.0f) * corr + qDb[i];
        const float gLin = std::exp(gDb * kDbToGain);
        const float amount = i < n - 1 ? 1.0f : frac;
        designs[i] = cascade.sections[i].RolloffDesign(f, gLin, shape, amount);
    }
    for (int i = n; i < maxSections && i < kMaxCutSections; ++i) {
        FilterSection& s = cascade.sections[i];
        s.target[0] = 1.0f;
        s.target[1] = 0.0f;
        s.target[3] = 1.0f;
        s.target[4] = 0.0f;
        s.target[5] = 0.0f;
        s.q = 0.5f;
        s.analogNum[0] = 1.0f;
        s.analogNum[1] = 2.0f;
        s.analogNum[2] = 1.0f;
        if (jump) s.JumpToTargets();
    }
    return n;
}

void DesignCutCascade(float f, float peakDb, float shape, float order, CutCascade& cascade,
                      int maxSections, bool jump) noexcept {
    FilterSection::Matched designs[kMaxCutSections];
    // Only the first n designs are filled; parked sections already have their targets.
    const int n = PlanCutCascade(f, peakDb, shape, order, cascade, maxSections, jump, designs);
    FilterSection::DesignMatchedInLanes(designs, n, jump);
}

float CascadeGainAt(const CutCascade& cascade, float order, float F) noexcept {
    // Order 0 visits no section and returns 1.
    const int n = std::min(static_cast<int>(std::ceil(order)), kMaxCutSections);
    float g = 1.0f;
    for (int i = 0; i < n; ++i) cascade.sections[i].ApplyAnalogMagnitude(&F, &g, 1);
    return g;
}
