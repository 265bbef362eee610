/*
 * Turns the speaker parameters into filter designs and cabinet targets, along two separate paths.
 * For the filters, the plan works out corners, Qs and the mid peak, the three designs run
 * together, and the finish levels the band and applies the jump; the plan holds pointers to the
 * sections, so they must outlive it. For the cabinet, one overload writes the targets into the
 * network and the other skips that work when a memo shows nothing has changed.
 */
#include "core/dsp/SpeakerStage.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/ParamIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using enum ParamIndex::EParam;

int PlanSpeakerSections(FilterSection& low, FilterSection& high, FilterSection& mid, const float* P,
                        float sampleRate, SpeakerPlan& plan,
                        FilterSection::Matched* designs) noexcept {
    const float size = P[kSize];
    // A larger cabinet rolls off lower: 0.1 m gives 820 Hz, 1 m 100 Hz and 10 m 28 Hz.
    const float fL = 80.0f / size + 20.0f;
    // With the switch off A is 0, so both Qs become 1 and the mid peak and its base become unity
    // gain.
    const float A = (P[kSpeakerOn] > 0.0f ? 1.0f : 0.0f) * P[kSpeakerAmount];
    const float qL = std::pow(P[kBassReflex] / 100.0f + 0.6f, 4.0f * A);
    const float qH = std::pow(P[kPresence] / 100.0f + 0.6f, 4.0f * A);
    const float F = P[kFidelity] / 100.0f;
    // Even at fidelity 0 this is 1.5 fL + 50, so fH stays above fL and oct is positive. With fL
    // 100 and fidelity 80 it is 12200 Hz.
    const float fH = (4.0f * fL + 5000.0f) * F + 1.5f * fL + 50.0f + 15000.0f * F * F * F;
    plan = {&low, &high, &mid, fL, fH, qL, qH, sampleRate, false};

    designs[0] = low.RolloffDesign(fL / sampleRate, qL, 2.0f, A);
    designs[1] = high.RolloffDesign(fH / sampleRate, qH, 0.0f, A);

    const float oct = std::log2(fH / fL);
    const float pos = P[kMidPos] * 0.5f / 100.0f + 0.25f;
    const float fM = fL * std::exp2(pos * oct);
    const float gDb = P[kMidGain] * A;
    const float w = (1.0f - 1.5f * std::fabs(pos - 0.5f)) * (P[kMidWidth] * 0.5f / 100.0f);
    const float Q = QFromOctaves(w * oct);
    // The base moves against the peak: at w 0.25, +12 dB lowers it by about 6.7 dB, while -12 dB
    // raises it by only half as much.
    const float base = std::exp(kDbToGain * (-gDb * w / (w + 0.2f)) * (gDb < 0.0f ? 0.5f : 1.0f));
    const float peak = std::exp(gDb * kDbToGain);
    designs[2] = mid.PeakDesign(fM / sampleRate, peak, Q, base, plan.midCut);
    return 3;
}

void FinishSpeakerSections(const SpeakerPlan& plan, bool jump) noexcept {
    // Level at the centre of the band back to about unity.
    const float fc = std::sqrt(plan.fH * plan.fL) / plan.sampleRate;
    float g = std::max(1.0f, std::pow(plan.qH * plan.qL, 0.2f));
    plan.low->ApplyMagnitude(&fc, &g, 1, false);
    plan.high->ApplyMagnitude(&fc, &g, 1, false);
    // The square root turns a power into an amplitude: a g of 4 scales the section by 0.5.
    plan.high->ScaleGain(std::sqrt(1.0f / g), jump);
    // The designs ran without jumping, so the low section needs its own jump; the other two get
    // the flag through their calls.
    if (jump) plan.low->JumpToTargets();
    plan.mid->FinishPeak(plan.midCut, 0.0f, jump);
}

void DesignSpeakerSections(FilterSection& low, FilterSection& high, FilterSection& mid,
                           const float* P, float sampleRate, bool jump) noexcept {
    SpeakerPlan plan;
    FilterSection::Matched designs[kSpeakerDesigns];
    const int n = PlanSpeakerSections(low, high, mid, P, sampleRate, plan, designs);
    FilterSection::DesignMatchedInLanes(designs, n, false);
    FinishSpeakerSections(plan, jump);
}

void ComputeCabinetTargets(CabinetNetwork& cab, const CabinetTargetInput& in) noexcept {
    const float* S = in.smoothed;
    const float* F = in.flux;
    const Param* defs = in.defs;
    const float amt = in.amount;
    const int lines = std::min(cab.Lines(), 3);
    if (lines == 0) return;

    float scale[3], scatter[3], leak[3], cum[3];
    float scaleSum = 0.0f, sumLeak2 = 0.0f;
    auto moved = [&](int p, float offset) {
        const float n = std::clamp(defs[p].ToNormalized(S[p]) + offset, 0.0f, 1.0f);
        return defs[p].FromNormalized(n);
    };
    // All three axes count towards the sums even when fewer lines run. Scales of 30, 55 and 80
    // give running lengths of 10.01, 28.34 and 55.01 percent.
    for (int a = 0; a < 3; ++a) {
        const int p = kXScale + 3 * a;
        scale[a] = moved(p, 0.33f * F[p]);
        scatter[a] = moved(p + 1, F[p + 1]);
        leak[a] = moved(p + 2, F[p + 2]);
        scaleSum += scale[a];
        cum[a] = 0.01f + scaleSum / 3.0f;
        sumLeak2 += leak[a] * leak[a];
    }

    const float refl = S[kReflection] / 100.0f;
    const float damp = S[kDamping] / 100.0f;
    cab.targets[0] = refl;
    // Reflection of at most 99 keeps r at 0.1 or more, so the division below stays finite.
    const float r = std::sqrt(1.0f - (1.0f - 0.7f * damp * damp * damp) * refl);
    // 9801 is 99 squared, which brings the leaks to 0..1.
    const float k = std::sqrt(sumLeak2 / 9801.0f) * amt / r;
    const float h = 1.0f / (0.2f * k + 1.0f);
    const float k2 = h * k;
    cab.gainTarget = 1.0f / (0.5f * k2 * (k2 + 1.0f) + 1.0f);

    const float D = in.sampleRate * in.params[kSize] / 343.0f;
    const float e = 1.0f - 0.85f * damp;
    cab.targets[1] = 1.0f - std::exp(e * e * e * 40000.0f * (-3.14f) / in.sampleRate);

    for (int a = 0; a < lines; ++a) {
        const float len = cum[a] / 100.0f * D;
        const float sd = scatter[a] * 0.7f / 100.0f * len;
        // The scattered part is taken out of the line's length, with a floor of 2.001 samples. At
        // scatter 0 the floor still holds, but the diffusion target is 0.
        const float dd = std::max(2.001f, sd);
        cab.diffusionTarget[a] = std::min(1.0f, 0.5f * sd) * 0.618f;
        cab.targets[static_cast<size_t>(2 + 3 * a)] = std::max(2.001f, len - dd);
        cab.targets[static_cast<size_t>(3 + 3 * a)] = dd;
        cab.targets[static_cast<size_t>(4 + 3 * a)] = leak[a] / 99.0f * amt * h;
    }
}

namespace {

// What ComputeCabinetTargets writes, in one row (unused lines as zeros).
void CabinetResults(const CabinetNetwork& cab, float* r) noexcept {
    for (int k = 0; k < CabinetTargetMemo::kResults; ++k) r[k] = 0.0f;
    const int lines = std::min(cab.Lines(), 3);
    if (lines == 0) return; // no rings, no targets
    // Three lines fill entries 0 to 10, which is why the gain sits at 11 and the diffusion from
    // 12.
    for (int k = 0; k < 3 * lines + 2; ++k) r[k] = cab.targets[static_cast<size_t>(k)];
    r[11] = cab.gainTarget;
    for (int a = 0; a < lines; ++a) r[12 + a] = cab.diffusionTarget[a];
}

} // namespace

void ComputeCabinetTargets(CabinetNetwork& cab, const CabinetTargetInput& in,
                           CabinetTargetMemo& memo) noexcept {
    // Everything the computation reads (the parameter ranges are fixed after Init).
    float inputs[CabinetTargetMemo::kInputs];
    int k = 0;
    inputs[k++] = in.smoothed[kReflection];
    inputs[k++] = in.smoothed[kDamping];
    for (int p = kXScale; p <= kZLeak; ++p) {
        inputs[k++] = in.smoothed[p];
        inputs[k++] = in.flux[p];
    }
    inputs[k++] = in.params[kSize];
    inputs[k++] = in.amount;
    inputs[k++] = in.sampleRate;
    inputs[k++] = static_cast<float>(cab.Lines());
    float results[CabinetTargetMemo::kResults];
    CabinetResults(cab, results);
    // Comparing the results too catches a network whose targets were changed since the last call,
    // even if the inputs are the same.
    if (memo.valid && std::memcmp(inputs, memo.inputs, sizeof inputs) == 0 &&
        std::memcmp(results, memo.results, sizeof results) == 0)
        return;
    ComputeCabinetTargets(cab, in);
    std::memcpy(memo.inputs, inputs, sizeof inputs);
    CabinetResults(cab, memo.results);
    memo.valid = true;
}
