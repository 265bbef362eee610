/*
 * Checks the drift generators behind the parameter offsets by stepping them through a small rig
 * and reading back offsets, phases and the noise state. Each step derives its call values from the
 * rig's parameters, advances one generator per channel and parameter, and writes the offsets to L
 * and R. All generators of a rig draw from its one noise word, so results depend on the number and
 * order of steps. Tests therefore compare rigs stepped equally often, or rebuild the expected
 * value from a generator's phase and points.
 */
#include "core/dsp/FluxModulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The engine's list: the amp group, then the speaker group.
const std::vector<int32_t> kParams = {10, 11, 12, 13, 15, 18, 17, 19, 21, 22, 23, 24, 25, 26,
                                      27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// Offsets and generators are indexed by parameter number, not by position in kParams. The first
// eight entries form group 1, scaled by P[43], the rest group 2, scaled by P[44].
struct FluxRig {
    std::vector<int32_t> groups;
    FluxState gen[2][54] = {};
    float P[54] = {};
    float L[54] = {}, R[54] = {};
    uint32_t noise = 1;

    FluxRig() {
        for (size_t j = 0; j < kParams.size(); ++j) groups.push_back(j < 8 ? 1 : 2);
        P[40] = 100; // Flux
        P[43] = 1;   // scale amp
        P[44] = 0.5f;
        P[45] = 2;  // rate Hz
        P[46] = 50; // chaos
        P[47] = 25; // stereo
        P[53] = 1;
        // Channel 0 starts at phase 0 and channel 1 at phase 1, a quarter of the 4-unit cycle
        // apart, so the two waves differ from the first step.
        for (int c = 0; c < 2; ++c)
            for (auto& g : gen[c]) g.phase = static_cast<float>(c);
    }
    // The call values are computed anew on each step, so a test may change P between steps.
    void Step(int nChannels, int frames = 64) {
        FluxState* g[2] = {gen[0], gen[1]};
        RunFluxStep(ComputeFluxCallValues(P, frames, 48000.0f), kParams.data(), groups.data(),
                    static_cast<int>(kParams.size()), g, nChannels, noise, L, R);
    }
};

// From state 1, 1 ^ (1 << 5) gives 33, and 33 >> 7 is 0, so that shift changes nothing yet. The
// value returned is also the next state.
TEST(FluxNoise, XorShiftSequence) {
    uint32_t s = 1;
    EXPECT_EQ(NextFluxNoise(s), 33u);
    EXPECT_EQ(NextFluxNoise(s), 1033u); // 33 ^ 1056 = 1025; 1025 ^ (1025 >> 7) = 1033
    EXPECT_EQ(s, 1033u);
}

TEST(Flux, SameNoiseStateGivesTheSameOffsets) {
    FluxRig a, b, c;
    c.noise = 12345;
    for (int i = 0; i < 3000; ++i) {
        a.Step(2);
        b.Step(2);
        c.Step(2);
    }
    bool differs = false;
    for (int p : kParams) {
        EXPECT_EQ(a.L[p], b.L[p]);
        EXPECT_EQ(a.R[p], b.R[p]);
        differs = differs || a.L[p] != c.L[p];
    }
    EXPECT_EQ(a.noise, b.noise);
    EXPECT_TRUE(differs);
}

TEST(Flux, ZeroDepthZeroesTheOffsetsWhileGeneratorsRun) {
    // Either parameter at zero is enough to silence the offsets, so each is tried alone with the
    // other at its rig value.
    for (int which : {40, 53}) {
        FluxRig r;
        r.P[which] = 0;
        for (int i = 0; i < 2000; ++i) r.Step(2);
        for (int p : kParams) {
            EXPECT_EQ(r.L[p], 0.0f);
            EXPECT_EQ(r.R[p], 0.0f);
        }
        EXPECT_NE(r.noise, 1u); // noise was drawn
    }
}

// The phases and random points move on at zero depth exactly as with the
// drift audible, so that turning Flux up resumes the same drift.
TEST(Flux, DriftResumesWhereItWouldHaveBeenAfterZeroDepth) {
    FluxRig held, audible;
    held.P[40] = 0;
    for (int i = 0; i < 700; ++i) {
        // The switch comes before step 600, so the last 100 steps run at full depth in both rigs
        // and their offsets must agree exactly.
        if (i == 600) held.P[40] = audible.P[40];
        held.Step(2);
        audible.Step(2);
    }
    EXPECT_EQ(held.noise, audible.noise);
    for (int p : kParams) {
        EXPECT_EQ(held.L[p], audible.L[p]);
        EXPECT_EQ(held.R[p], audible.R[p]);
        for (int c = 0; c < 2; ++c) EXPECT_EQ(held.gen[c][p].phase, audible.gen[c][p].phase);
    }
}

// Chaos 0 leaves the pure wave ((4 − φ)·φ)²/8 − 1 of the phase, times the scale.
TEST(Flux, ChaosZeroIsThePureWave) {
    FluxRig r;
    r.P[46] = 0;
    r.P[47] = 0;
    const float depth = 1.0f; // Flux 100 %: (0.9 + 0.1)·1
    for (int i = 0; i < 777; ++i) r.Step(1);
    for (size_t j = 0; j < kParams.size(); ++j) {
        const int p = kParams[j];
        const float phi = r.gen[0][p].phase;
        // The wave runs from −1 at phase 0 through 0.125 at phase 1 to its peak of 1 at phase 2,
        // then falls back the same way towards phase 4.
        const float wave = ((4 - phi) * phi) * ((4 - phi) * phi) * 0.125f - 1.0f;
        const float scale = (j < 8 ? 1.0f : 0.5f) * depth;
        EXPECT_NEAR(r.L[p], wave * scale, 1e-5f) << p;
        EXPECT_GE(phi, 0.0f);
        EXPECT_LT(phi, 4.0f);
    }
}

TEST(Flux, ChaosFullIsThePureNoise) {
    FluxRig r;
    r.P[46] = 100;
    for (int i = 0; i < 500; ++i) r.Step(1);
    for (int p : kParams) {
        const FluxState& g = r.gen[0][p];
        const float t = g.phase - std::floor(g.phase), u = 1 - t;
        // The three weights sum to (t + u)² + 1 = 2, so the output can reach twice the largest
        // point. At t = 0.5 they are 1.5, 0.25 and 0.25.
        const float noise =
            (2 * t * u + 1) * g.points[1] + t * t * g.points[2] + u * u * g.points[0];
        EXPECT_NEAR(g.out, noise, 1e-6f);
        EXPECT_LE(std::fabs(g.out), 1.6f);
    }
}

TEST(Flux, StereoSetsHowDifferentlyTheChannelsDrift) {
    FluxRig same;
    same.P[47] = 0;
    for (int i = 0; i < 300; ++i) same.Step(2);
    for (int p : kParams) {
        EXPECT_EQ(same.L[p], same.R[p]);
        const float v0 = same.gen[0][p].out, v1 = same.gen[1][p].out;
        // Group 1 has no parameter number above 19 and group 2 starts at 21, so the number alone
        // tells the scale.
        const float scale = p <= 19 ? 1.0f : 0.5f;
        EXPECT_NEAR(same.L[p], (v0 + v1) * scale * 0.5f, 1e-6f);
    }
    FluxRig opposite;
    opposite.P[47] = 100;
    for (int i = 0; i < 300; ++i) opposite.Step(2);
    for (int p : kParams) EXPECT_NEAR(opposite.L[p], -opposite.R[p], 1e-6f);
}

TEST(Flux, RateSetsTheWaveFrequency) {
    // With 64-frame stretches at 2 Hz, one cycle (4 units) takes 375 stretches
    // times the generator's spread (first generator: (0 − 0.5)·0.1 + 1 = 0.95).
    FluxRig r;
    r.P[46] = 0;
    // One step is about 0.010133 units, so 100 steps from phase 0 end near 1.0133, before the
    // first wrap.
    const float step = 4.0f * 64.0f * 2.0f / 48000.0f * 0.95f;
    for (int i = 0; i < 100; ++i) r.Step(1);
    EXPECT_NEAR(r.gen[0][10].phase, std::fmod(100 * step, 4.0f), 1e-4f);
}

} // namespace
