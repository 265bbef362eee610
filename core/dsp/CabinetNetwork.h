#pragma once
// The cabinet: a small feedback delay network per channel whose lines stand
// for the axes of the box. Each line is a main delay read with a cubic
// B-spline, an allpass diffuser and a one-pole damping low-pass; the lines
// feed back through −sum/√lines scaled by the reflection amount, and each
// leaks its share into the output beside the direct path. Delays in samples.

#include "core/dsp/DcBlockedSection.h"

#include <cstdint>
#include <vector>

struct CabinetNetwork {
    static constexpr int kMaxLines = 8;

    // Parameter vectors, 3·lines + 2 entries: [0] reflection, [1] damping
    // coefficient, then per line l: [2 + 3l] main delay, [3 + 3l] diffuser
    // delay, [4 + 3l] leak gain.
    std::vector<float> current;
    std::vector<float> targets;
    std::vector<float> lineLowpass;
    float gainTarget = 0.0f;
    float diffusionTarget[kMaxLines] = {};
    float rate = 0.001f; // per-sample glide fraction
    float gain = 0.0f;   // direct-path gain
    float diffusion[kMaxLines] = {};
    // Power-of-two rings of RingLength() samples, each followed by kGuard
    // copies of its first samples, so that the four samples of any read lie
    // side by side in memory.
    static constexpr int kGuard = 3;
    std::vector<std::vector<float>> delayLines;
    std::vector<std::vector<float>> diffuserLines;
    int32_t writeIndex = 0;

    // Allocates `lines` (1 to 8) rings long enough for `maxDelay` samples.
    void Init(int lines, float maxDelay);
    // Clears the rings, the line low-passes and the write position; the
    // parameters and their glide survive.
    void ClearState() noexcept;
    // Whether the line low-passes hold numbers only. Every sample read from a
    // ring passes through its line's low-pass, so a ring value that is not a
    // number shows here at the latest one delay after it was written.
    bool StateIsFinite() const noexcept;
    // [audio thread] n samples; in and out may be the same buffer. Without
    // rings (never initialised) the input passes unchanged.
    void Process(const float* in, float* out, int n) noexcept;
    // [audio thread] Two networks (the two channels) on their buffers in
    // place, as Process on each computes; side by side where the build and
    // their shapes allow.
    static void ProcessPair(CabinetNetwork& a, CabinetNetwork& b, float* xa, float* xb,
                            int n) noexcept;
    // [audio thread] One channel's buffer in place through `pre` sample by
    // sample and then the network, as running pre over it and then Process
    // computes; in one loop where the network runs two samples at a time.
    void ProcessAfter(DcBlockedSection& pre, float* x, int n) noexcept;
    // Every gliding parameter where its next glide step leaves it.
    bool ParametersSettled() const noexcept;

    int Lines() const noexcept { return static_cast<int>(delayLines.size()); }
    // Samples in each ring (a power of two), guard copies not counted; 0
    // before Init.
    int RingLength() const noexcept {
        return delayLines.empty() ? 0 : static_cast<int>(delayLines[0].size()) - kGuard;
    }
};

// Uniform cubic B-spline through the four ring samples around pos (which may
// be negative: positions wrap through the mask).
float ReadCubicBSpline(const float* ring, int mask, float pos) noexcept;
