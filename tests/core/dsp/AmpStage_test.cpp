#include "core/dsp/AmpStage.h"

#include "core/dsp/ParamIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Stage slots the shaper reads.
constexpr int kHardness = ParamIndex::kHardClip, kFold2 = ParamIndex::kFold,
              kRectify = ParamIndex::kRectify;

struct Curve {
    const char* name;
    float hardness; // stage value, 0 to 0.99
    float fold2;
    float rectify;
};

const Curve kCurves[] = {
    {"soft", 0.0f, 0.0f, 0.0f},         {"half clip", 0.495f, 0.0f, 0.0f},
    {"hard clip", 0.99f, 0.0f, 0.0f},   {"fold", 0.0f, 1.0f, 0.0f},
    {"half fold", 0.5f, 0.25f, 0.0f},   {"rectify", 0.0f, 0.0f, 1.0f},
    {"half rectify", 0.3f, 0.0f, 0.5f},
};

std::vector<float> Stage(const Curve& c) {
    std::vector<float> s(54, 0.0f);
    s[kHardness] = c.hardness;
    s[kFold2] = c.fold2;
    s[kRectify] = c.rectify;
    return s;
}

// The static curve itself: a kernel far narrower than any bend.
float CurveAt(const std::vector<float>& s, float x) {
    return EvalAmpShaper(x, std::fabs(x) * 0.01f + 1e-3f, s.data());
}

TEST(AmpShaper, LinearWithSlopeOneNearZero) {
    for (const Curve& c : kCurves) {
        if (c.rectify != 0.0f) continue;
        const auto s = Stage(c);
        for (float x : {0.001f, 0.01f, 0.05f, -0.03f})
            EXPECT_NEAR(CurveAt(s, x), x, 0.05f * std::fabs(x)) << c.name << " x=" << x;
    }
    // Full rectification is even and smooth: it rises from 0 on both sides.
    const auto rect = Stage(kCurves[5]);
    EXPECT_NEAR(CurveAt(rect, 0.0f), 0.0f, 1e-6f);
    EXPECT_GT(CurveAt(rect, 0.05f), 0.0f);
    EXPECT_LT(CurveAt(rect, 0.05f), CurveAt(rect, 0.5f));
    EXPECT_GT(CurveAt(rect, 0.5f), 0.1f);
}

TEST(AmpShaper, SymmetryFollowsRectify) {
    for (const Curve& c : kCurves) {
        const auto s = Stage(c);
        for (float x : {0.2f, 0.7f, 1.3f, 3.0f}) {
            const float pos = CurveAt(s, x), neg = CurveAt(s, -x);
            // rect 0: odd; rect 1: even (full-wave rectified).
            if (c.rectify == 0.0f) {
                EXPECT_NEAR(neg, -pos, 1e-4f) << c.name << " x=" << x;
            } else if (c.rectify == 1.0f) {
                EXPECT_NEAR(neg, pos, 1e-4f) << c.name << " x=" << x;
            }
        }
    }
}

TEST(AmpShaper, ClipBendsTowardACeilingThatHardensWithHardness) {
    const auto soft = Stage(kCurves[0]);
    const auto hard = Stage(kCurves[2]);
    // Monotonic and bounded without fold.
    for (const auto* s : {&soft, &hard}) {
        float last = 0.0f;
        for (float x = 0.05f; x < 20.0f; x *= 1.2f) {
            const float y = CurveAt(*s, x);
            EXPECT_GE(y, last - 1e-5f) << x;
            last = y;
        }
        EXPECT_LT(last, 3.0f);
    }
    // Hard: nearly straight up to 1, then nearly flat.
    EXPECT_NEAR(CurveAt(hard, 0.9f), 0.9f, 0.05f);
    EXPECT_NEAR(CurveAt(hard, 4.0f), CurveAt(hard, 1.5f), 0.05f * CurveAt(hard, 1.5f));
    // Soft bends earlier and keeps rising longer.
    EXPECT_LT(CurveAt(soft, 0.9f), CurveAt(hard, 0.9f));
    EXPECT_GT(CurveAt(soft, 4.0f) - CurveAt(soft, 1.5f), CurveAt(hard, 4.0f) - CurveAt(hard, 1.5f));
}

TEST(AmpShaper, FoldTurnsTheCurveBackDownBeyondOne) {
    const auto fold = Stage(kCurves[3]);
    const auto none = Stage(kCurves[0]);
    EXPECT_LT(CurveAt(fold, 3.0f), CurveAt(fold, 1.2f));
    EXPECT_LT(CurveAt(fold, 3.0f), CurveAt(none, 3.0f));
    // Below 1 fold changes nothing.
    EXPECT_NEAR(CurveAt(fold, 0.5f), CurveAt(none, 0.5f), 1e-5f);
}

TEST(AmpShaper, CurveIsContinuousThroughTheKnee) {
    for (const Curve& c : kCurves) {
        const auto s = Stage(c);
        const float below = CurveAt(s, 0.999f), above = CurveAt(s, 1.001f);
        EXPECT_NEAR(below, above, 0.01f) << c.name;
    }
}

// The wide kernel averages the narrow curve under a triangle of half-width h.
TEST(AmpShaper, WideKernelIsTheTriangularAverageOfTheCurve) {
    for (const Curve& c : kCurves) {
        const auto s = Stage(c);
        for (float x : {-1.5f, -0.4f, 0.3f, 1.0f, 2.5f})
            for (float h : {0.1f, 0.5f, 1.0f}) {
                const int steps = 2000;
                double sum = 0.0, weight = 0.0;
                for (int i = -steps; i <= steps; ++i) {
                    const double t = static_cast<double>(i) / steps;
                    const double w = 1.0 - std::fabs(t);
                    sum += w * CurveAt(s, x + static_cast<float>(t) * h);
                    weight += w;
                }
                EXPECT_NEAR(EvalAmpShaper(x, h, s.data()), sum / weight, 2e-3)
                    << c.name << " x=" << x << " h=" << h;
            }
    }
}

// A stage whose targets are its values (glide 1), for the audio step.
struct AmpFixture {
    float S[54] = {}, F[54] = {}, P[54] = {}, T[54] = {}, ST[54] = {};
    AmpState state{};
    float autoGain = 0.0f;

    AmpFixture() {
        S[7] = 0;    // Drive dB
        S[8] = 0;    // Out Gain dB
        S[9] = 0;    // Auto Gain
        S[10] = 1;   // Amount
        S[17] = 800; // Emphasis centre Hz
        S[19] = 3;   // Emphasis width
        P[51] = 1;   // Amp On
        P[53] = 1;   // Global On
        T[16] = 1;   // no smoothing
    }
    float Targets(int channel = 0, int nChannels = 1) {
        const float dc =
            ComputeAmpTargets({S, F, P, 48000.0f, channel, nChannels}, state, T, &autoGain);
        for (int i = 0; i < 54; ++i) ST[i] = T[i];
        return dc;
    }
    std::vector<float> Run(std::vector<float> x) {
        const float dc = Targets();
        ShapeAmpChannel(state, ST, T, dc, {1.0f, 0.001f, 0.01f}, x.data(),
                        static_cast<int>(x.size()));
        return x;
    }
};

TEST(AmpStage, NeutralSettingsDoubleASmallSignal) {
    AmpFixture f;
    f.Targets();
    EXPECT_FLOAT_EQ(f.T[7], 2.0f);
    EXPECT_FLOAT_EQ(f.T[8], 1.0f);
    std::vector<float> x(400);
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.001f * std::sin(0.05f * static_cast<float>(i));
    AmpFixture g;
    const auto y = g.Run(x);
    for (size_t i = 100; i < x.size(); ++i) EXPECT_NEAR(y[i], 2.0f * x[i], 2e-5f) << i;
}

TEST(AmpStage, AmountTwoExtrapolatesPastTheShapedSignal) {
    std::vector<float> x(300);
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.8f * std::sin(0.03f * static_cast<float>(i));
    AmpFixture one;
    one.S[7] = 12;
    AmpFixture two = one;
    two.S[10] = 2;
    const auto y1 = one.Run(x), y2 = two.Run(x);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y2[i], 2.0f * y1[i] - x[i], 1e-5f) << i;
}

TEST(AmpStage, AutoGainTwoDividesByTheDrive) {
    AmpFixture none, full;
    none.S[7] = full.S[7] = 20;
    full.S[9] = 2;
    none.Targets();
    full.Targets();
    EXPECT_NEAR(full.T[8] / none.T[8], 0.1f, 1e-5f);
    EXPECT_NEAR(full.autoGain, 0.1f, 1e-6f);
}

TEST(AmpStage, BalanceTakesTheAmpFromOneChannel) {
    AmpFixture f;
    f.S[49] = 100;
    f.Targets(0, 2);
    EXPECT_EQ(f.T[10], 0.0f);
    f.Targets(1, 2);
    EXPECT_EQ(f.T[10], 1.0f);
    f.Targets(0, 1); // mono ignores Balance
    EXPECT_EQ(f.T[10], 1.0f);
    f.P[51] = 0; // Amp On off
    f.Targets(0, 1);
    EXPECT_EQ(f.T[10], 0.0f);
}

TEST(AmpStage, OutputStaysFiniteAndBelowTheLimit) {
    AmpFixture f;
    f.S[7] = 50;
    f.S[14] = 100;
    f.S[15] = 60;
    f.S[11] = 80;
    f.S[12] = 100;
    f.S[41] = 100;
    f.S[16] = 0;
    std::vector<float> x(20000);
    uint32_t r = 7;
    for (float& v : x) {
        r = r * 1664525u + 1013904223u;
        v = static_cast<float>(r) * 4.6566e-10f - 1.0f;
    }
    const auto y = f.Run(x);
    for (float v : y) {
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_LT(std::fabs(v), 1e3f);
    }
}

// A design skipped for unchanged inputs is the design made anew; a changed
// input, a jump or a section changed from outside makes it again.
TEST(AmpEmphasis, SkippedDesignsAreTheDesignsMadeAnew) {
    std::vector<float> T(54, 0.0f), S(54, 0.0f);
    T[ParamIndex::kEmphasisGain] = 9;
    T[ParamIndex::kAmpAmount] = 1;
    T[ParamIndex::kEmphasisWidth] = 2;
    T[ParamIndex::kEmphasisCenter] = 0.02f;
    S[ParamIndex::kEmphasisCompensate] = 50;
    auto fresh = [] {
        FilterSection f;
        f.Clear();
        return f;
    };
    auto same = [](const FilterSection& a, const FilterSection& b) {
        return std::memcmp(a.target, b.target, sizeof a.target) == 0 &&
               std::memcmp(a.coef, b.coef, sizeof a.coef) == 0;
    };
    FilterSection pre = fresh(), post = fresh();
    AmpEmphasisMemo memo;
    DesignAmpEmphasis(pre, post, T.data(), S.data(), true, memo);
    for (int change = 0; change < 4; ++change) {
        if (change == 1) T[ParamIndex::kEmphasisCenter] = 0.03f;
        if (change == 2) S[ParamIndex::kEmphasisCompensate] = -20;
        if (change == 3) pre.Clear(); // a section reset from outside
        DesignAmpEmphasis(pre, post, T.data(), S.data(), false, memo);
        FilterSection pre2 = pre, post2 = post;
        AmpEmphasisMemo none;
        DesignAmpEmphasis(pre2, post2, T.data(), S.data(), false, none);
        EXPECT_TRUE(same(pre, pre2)) << change;
        EXPECT_TRUE(same(post, post2)) << change;
    }
}

} // namespace

#include "core/dsp/LanePow.h"

// The eight-float lanes are inlined here; their calling convention never matters.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

// The lanes' power against the exact power rounded to float, over the range
// the dynamics use (bases from 1e-9 up, exponents from -1 to 0) and beyond
// it (bases to 2^38, exponents to 1): never more than two ulps apart and
// mostly equal, the same on four lanes, on eight and in the scalar form.
TEST(LanePow, WithinTwoUlpsOfTheExactPower) {
    long total = 0, equal = 0;
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed) * 2.3283064e-10f;
    };
    for (int i = 0; i < 100000; ++i) {
        F8 b, e;
        for (int j = 0; j < 8; ++j) {
            b[j] = std::exp2(next() * 70.0f - 32.0f); // 2^-32 to 2^38
            e[j] = -next() + (j == 7 ? 1.0f : 0.0f);
        }
        const F8 eight = PowEightLanes(b, e);
        const F4 four = PowFourLanes(F4{b[4], b[5], b[6], b[7]}, F4{e[4], e[5], e[6], e[7]});
        for (int j = 0; j < 8; ++j) {
            const float ref = static_cast<float>(std::pow(static_cast<double>(b[j]), e[j]));
            int32_t ia, ib;
            std::memcpy(&ia, &eight[j], 4);
            std::memcpy(&ib, &ref, 4);
            ASSERT_LE(std::abs(ia - ib), 2) << b[j] << " ^ " << e[j];
            ASSERT_EQ(eight[j], PowInFloat<ScalarPowLanes>(b[j], e[j]));
            if (j >= 4) {
                ASSERT_EQ(eight[j], four[j - 4]);
            }
            ++total;
            equal += ia == ib;
        }
    }
    EXPECT_GT(equal, total * 6 / 10);
    EXPECT_EQ(PowFourLanes(Splat4(3.7f), Splat4(0.0f))[0], 1.0f); // exponent 0 gives exactly 1
}

} // namespace
