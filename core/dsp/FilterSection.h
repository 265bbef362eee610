#pragma once
// One second-order section of every filter in the chain: a two-integrator
// structure whose six coefficients glide toward their targets per sample, so
// that parameter changes never click. With the level follower at rest,
//   H(z) = (k0·k3 + k4 + (k5 − k4)·z⁻¹ − k5·z⁻²) / (1 + (k0 − 1 − k1)·z⁻¹ + k1·z⁻²).
// Designed by matching the magnitude of an analog prototype
//   |Ha|² = (c0 + c1·w² + c2·w⁴) / ((1 − w²)² + w²/q²),  w = F/freq,
// which the section keeps beside its coefficients. Frequencies are normalised
// (cycles per sample, 0.5 = Nyquist); gains given to the designers are linear.

#include "core/dsp/DcBlockedSection.h"

struct FilterSection {
    float coef[6];      // current k0..k5, used by the processing
    float target[6];    // targets t0..t5, written by the designers
    float rampLimit;    // largest fraction of the distance to a target covered per sample
    float freq;         // corner of the analog prototype, cycles per sample
    float q;            // Q of the analog prototype
    float analogNum[3]; // c0, c1, c2: prototype numerator of w⁰, w², w⁴
    float state[2][3];  // per channel: integrator s, band value v, level follower l

    // Coefficients and targets (1, 0, 0, 0, 0, 0), prototype (1, 2, 1) at 0.1
    // with Q 0.5, state cleared: a section that outputs silence until designed.
    void Clear() noexcept;
    void ClearState() noexcept;
    // Whether the state of both channels holds numbers only (no NaN or infinity).
    bool StateIsFinite() const noexcept;

    // [audio thread] n samples in place; one channel uses channel 0's state.
    void Process(float** buf, int nChannels, int n) noexcept;
    void ProcessMono(const float* in, float* out, int n) noexcept;
    // One channel through a DC blocker and then this section, as the
    // blocker's loop (per sample: a += (g − a)·glide, y = x − dc·a,
    // dc += y·c) followed by ProcessMono computes; with the coefficients
    // settled and no level follower in one loop, so that the two recurrences
    // overlap instead of running one after the other.
    void ProcessMonoAfterDcBlock(float* x, int n, float& dc, float& a, float g, float glide,
                                 float c) noexcept;
    // The same blocker and section as a step that another stage's loop
    // takes its input through, for a call of n samples: false, with nothing
    // changed, where the coefficients move or the level follower is on (then
    // ProcessMonoAfterDcBlock is the way). After the n steps EndAfterDcBlock
    // stores the state back, as ProcessMonoAfterDcBlock would have left it.
    bool BeginAfterDcBlock(int n, float dc, float a, float g, float glide, float c,
                           DcBlockedSection& step) const noexcept;
    void EndAfterDcBlock(const DcBlockedSection& step, float& dc, float& a) noexcept;
    void ProcessStereo(float* left, float* right, int n) noexcept;
    // Channel 0 through pair[0], channel 1 through pair[1], each with its own
    // coefficients and with channel 0's state of its own section.
    static void ProcessPair(float** buf, int nChannels, int n, FilterSection* pair[2]) noexcept;
    // The first `count` sections one after another on the same channels, as
    // Process on each in turn computes; in stereo they run together sample by
    // sample (up to kMaxChain of them).
    static constexpr int kMaxChain = 8;
    static void ProcessChain(FilterSection* const* sections, int count, float** buf, int nChannels,
                             int n) noexcept;

    // gains[i] *= the magnitude squared at freqs[i]: the analog prototype's, or
    // the digital section's from the target coefficients.
    void ApplyMagnitude(const float* freqs, float* gains, int n, bool analog) const noexcept;
    void ApplyAnalogMagnitude(const float* freqs, float* gains, int n) const noexcept;

    // Scales the output taps by g (the prototype by g²); jump takes the targets at once.
    void ScaleGain(float g, bool jump) noexcept;
    // Matches the analog prototype (c0, c1, c2; f, Q).
    void DesignMatched(float f, float Q, float c0, float c1, float c2, bool jump) noexcept;
    // Linear `gain` at f on top of the broadband linear gain `base`; a gain
    // below 1 is built as the exact inverse of the boost by 1/gain.
    void DesignPeak(float f, float gain, float Q, float base, float levelDamping,
                    bool jump) noexcept;
    // Second-order roll-off: shape 0 above f, shape 2 below f; amount 0 flat
    // (with Q 1), amount 1 the full roll-off.
    void DesignRolloff(float f, float Q, float shape, float amount, bool jump) noexcept;

    // The arguments of one DesignMatched call.
    struct Matched {
        FilterSection* section;
        float f, Q, c0, c1, c2;
    };
    // Each as section->DesignMatched(f, Q, c0, c1, c2, jump) designs it, bit
    // for bit, four at a time in lanes: a design is one long chain of
    // divisions and roots, and side by side those chains overlap.
    static void DesignMatchedInLanes(const Matched* designs, int count, bool jump) noexcept;
    // DesignPeak in two steps around its matched design: the design's
    // arguments (and whether the peak is a cut), then, once the design has
    // run without jumping, the rest.
    Matched PeakDesign(float f, float gain, float Q, float base, bool& cut) noexcept;
    void FinishPeak(bool cut, float levelDamping, bool jump) noexcept;
    // DesignRolloff's matched design.
    Matched RolloffDesign(float f, float Q, float shape, float amount) noexcept;

    void JumpToTargets() noexcept;
};

// Prototype numerator (c0, c1, c2) of a roll-off of `amount` and `shape`, and
// the sum λ0 + λ1 + λ2 that scales its Q.
struct RolloffNumerator {
    float c0, c1, c2, sum;
};
RolloffNumerator MakeRolloffNumerator(float amount, float shape) noexcept;

// Q of a band `octaves` wide: t = 2^(octaves/2), Q = t/(t² − 1).
float QFromOctaves(float octaves) noexcept;
