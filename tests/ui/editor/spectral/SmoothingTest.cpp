/*
 * Checks the per-frame and per-sample smoothing steps against closed formulas written out in the
 * tests. A frame step is first made from two clock readings; the other steps take a state, a
 * target and a time step and return or update the state. The last test feeds them NaN and
 * infinity, because a state computed from its own last value would otherwise never recover.
 */
#include "ui/editor/spectral/Smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST(Smoothing, FrameStepFloorsAtFiveMillisecondsAndCapsAtOne) {
    struct Case {
        double now, last, dt;
        float step;
    } cases[] = {{100.0, 100.0 - 1.0 / 60, 1.0 / 60, 0.05f},
                 {100.0, 99.999, 0.005, 0.015f},
                 {100.0, 101.0, 0.005, 0.015f}, // the clock never runs back
                 {100.0, -1000.0, 1100.0, 1.f},
                 {100.0, 99.8, 0.2, 0.6f}};
    // Expected values follow dt = max(now - last, 0.005) and step = min(3 * dt, 1): 0.2 s gives
    // 0.6, and 1100 s is capped at 1. The third field, a, is the square root of the step.
    for (const auto& c : cases) {
        const FrameStep f = MakeFrameStep(c.now, c.last);
        EXPECT_NEAR(f.dt, c.dt, 1e-9);
        EXPECT_NEAR(f.step, c.step, 1e-6f);
        EXPECT_NEAR(f.a, std::sqrt(c.step), 1e-6f);
    }
}

TEST(Smoothing, StepsFollowTheirFormulasOverATableOfTimeSteps) {
    for (float dt : {0.005f, 1.f / 60, 0.1f, 2.f}) {
        const float q = dt / (dt + 0.02f), r = dt / (dt + 0.1f);
        // Bands: attack up, release down, the second stage behind the first.
        float a = 0.f, b = 0.f;
        StepBand(a, b, 1.f, dt);
        EXPECT_FLOAT_EQ(a, q);
        // The second stage moves toward the first stage's new value, not its old one, which would
        // leave b at 0 here. With dt = 0.1 the attack gives a = 0.833 and b = 0.694, and the
        // release below gives 0.5 and 0.75.
        EXPECT_FLOAT_EQ(b, q * q);
        float a2 = 1.f, b2 = 1.f;
        StepBand(a2, b2, 0.f, dt);
        EXPECT_FLOAT_EQ(a2, 1.f - r);
        EXPECT_FLOAT_EQ(b2, 1.f - r * r);

        // The target is 3 dB above the level passed in: -10 aims at -7, which is 13 above -20, and
        // -40 aims at -37, which is 17 below. Rising is 51 times as fast as falling, and -54 is
        // the floor.
        EXPECT_FLOAT_EQ(StepTopDb(-20.f, -10.f, dt), -20.f + std::min(5.1f * dt, 1.f) * 13.f);
        EXPECT_FLOAT_EQ(StepTopDb(-20.f, -40.f, dt), -20.f + std::min(0.1f * dt, 1.f) * -17.f);
        EXPECT_EQ(StepTopDb(-54.f, -200.f, dt), -54.f);
        EXPECT_FLOAT_EQ(StepFade(0.5f, true, dt), std::min(0.5f + 3 * dt, 1.f));
        EXPECT_FLOAT_EQ(StepFade(0.5f, false, dt), std::max(0.5f - 3 * dt, 0.f));
        EXPECT_FLOAT_EQ(StepAmpLevel(1.f, 2.f, dt), 1.f + dt / (dt + 0.08f));
        EXPECT_FLOAT_EQ(StepAmpLevel(1.f, 0.f, dt), 1.f - dt / (dt + 0.3f));
        EXPECT_FLOAT_EQ(StepCabinetZoom(1.f, 2.f, dt), 1.f + std::min(12 * dt, 1.f));
    }
}

TEST(Smoothing, XYLevelRisesIn30msAndFallsIn6s) {
    for (float rate : {8000.f, 48000.f, 384000.f}) {
        const XYLevelRates r = MakeXYLevelRates(rate);
        float level = 0.001f;
        // After one time constant the level has covered 1 - 1/e, or 0.632, of its way. Running the
        // same seconds at three sample rates shows that the rates scale with the sample rate.
        for (int i = 0; i < int(0.03f * rate); ++i) level = StepXYLevel(level, 1.f, r);
        EXPECT_NEAR(level, 1.f - std::exp(-1.f), 0.01f) << rate;
        level = 1.f;
        for (int i = 0; i < int(6.f * rate); ++i) level = StepXYLevel(level, 0.f, r);
        EXPECT_NEAR(level, 0.001f + 0.999f * std::exp(-1.f), 0.01f) << rate;
    }
    // Silence keeps the floor.
    EXPECT_EQ(StepXYLevel(0.001f, 0.f, MakeXYLevelRates(48000.f)), 0.001f);
}

TEST(Smoothing, StateThatIsNotFiniteReturnsToItsStart) {
    float a = kNaN, b = kInf;
    StepBand(a, b, 0.f, 0.1f);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
    const XYLevelRates r = MakeXYLevelRates(48000.f);
    EXPECT_TRUE(std::isfinite(StepXYLevel(kNaN, 0.5f, r)));
    EXPECT_TRUE(std::isfinite(StepTopDb(kNaN, -10.f, 0.1f)));
    // A bad target must not get into the state either.
    EXPECT_TRUE(std::isfinite(StepTopDb(0.f, kNaN, 0.1f)));
    EXPECT_TRUE(std::isfinite(StepFade(kNaN, true, 0.1f)));
    EXPECT_TRUE(std::isfinite(StepAmpLevel(kNaN, kInf, 0.1f)));
    EXPECT_TRUE(std::isfinite(StepCabinetZoom(kNaN, 1.f, 0.1f)));
}
