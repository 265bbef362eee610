/*
 * Pins down how sampled transfer curves and impulse responses become ratings, and how plain
 * numbers become code characters or a level from 0 to 1. The amp cases sample a function into a
 * Curve and rate it in one call. The speaker cases take two steps: the response is measured into a
 * shape, and that shape is then rated together with the control values. Inputs that could divide
 * by zero or carry NaN have fixed expected results.
 */
#include "ui/editor/spectral/SectionMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A 64-point curve over x in (−1, 1), as the amp view samples it.
struct Curve {
    float x[64], y[64];
    explicit Curve(const std::function<float(float)>& f) {
        for (int k = 0; k < 64; ++k) {
            // Takes the middles of 64 equal cells, so x runs from -63/64 to 63/64 and skips 0.
            // Each point has a mirror point of opposite sign, so uneven sampling adds no false odd
            // or even part.
            x[k] = (2.f * k + 1.f) / 64.f - 1.f;
            y[k] = f(x[k]);
        }
    }
};

} // namespace

TEST(AmpRatings, EdgeCasesOfTheTransferCurve) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float amount, gainDb, compensate;
        float coloration, odd, even; // negative: only "greater than 0.3"
    } cases[] = {
        {"linear", [](float x) { return 0.8f * x; }, 1, 0, 0, 0, 0, 0},
        {"zero", [](float) { return 0.f; }, 1, 6, 100, 0, 0, 0},
        {"amount 0", [](float x) { return std::tanh(3 * x); }, 0, 12, 0, 0, 0, 0},
        {"odd", [](float x) { return std::tanh(3 * x); }, 1, 0, 0, 0, -1, 0},
        {"even", [](float x) { return x * x; }, 1, 0, 0, 0, 0, -1},
    };
    // The zero row has an emphasis of |6/20| = 0.3, but a compensation of 100 takes all of it
    // back, so its coloration stays 0. The tanh row with amount 0 must rate like a straight line.
    for (const auto& c : cases) {
        const Curve curve(c.f);
        const AmpRatings r =
            RateAmpCurve(curve.x, curve.y, 64, 0.f, c.amount, c.gainDb, c.compensate);
        for (float v : {r.coloration, r.odd, r.even, r.nonlin, r.oddShare}) {
            EXPECT_TRUE(std::isfinite(v)) << c.name;
            EXPECT_GE(v, 0.f) << c.name;
            EXPECT_LE(v, 1.f) << c.name;
        }
        auto check = [&](float got, float want, const char* what) {
            if (want < 0)
                EXPECT_GT(got, 0.3f) << c.name << " " << what;
            else
                EXPECT_NEAR(got, want, 1e-3f) << c.name << " " << what;
        };
        check(r.coloration, c.coloration, "coloration");
        check(r.odd, c.odd, "odd");
        check(r.even, c.even, "even");
    }
    // Emphasis alone colours: e = |gain/20|, less what the compensation takes back.
    const Curve line([](float x) { return x; });
    EXPECT_NEAR(RateAmpCurve(line.x, line.y, 64, 0, 1, 10, 0).coloration, 0.5f, 1e-6f);
    EXPECT_NEAR(RateAmpCurve(line.x, line.y, 64, 0, 1, 10, 50).coloration, 0.25f, 1e-6f);
    // Without gain there is nothing to take back, so compensation alone must not move the result
    // off 0.
    EXPECT_NEAR(RateAmpCurve(line.x, line.y, 64, 0, 1, 0, 50).coloration, 0.f, 1e-6f);
    // Smoothing lowers the non-linearity.
    const Curve odd([](float x) { return std::tanh(3 * x); });
    EXPECT_LT(RateAmpCurve(odd.x, odd.y, 64, 100, 1, 0, 0).nonlin,
              RateAmpCurve(odd.x, odd.y, 64, 0, 1, 0, 0).nonlin);
}

TEST(SpeakerRatings, ShapeOfImpulseResponses) {
    std::vector<float> h(1024, 0.f);
    // Silence: no decay to rate (no 0/0), and no transient peak.
    ImpulseShape s = MeasureImpulse(h.data(), 1024);
    SpeakerRatings r = RateSpeaker(s, 0, 100, 1, 1);
    EXPECT_EQ(r.decay, 0.f);
    EXPECT_EQ(r.transient, 1.f);
    // A bare impulse peaks at once and has its energy at t = 0.
    h[0] = 1.f;
    s = MeasureImpulse(h.data(), 1024);
    EXPECT_FLOAT_EQ(s.energy, 1.f);
    EXPECT_EQ(s.moment, 0.f);
    EXPECT_EQ(s.peakTime, 0.f);
    r = RateSpeaker(s, 0, 100, 1, 1);
    EXPECT_EQ(r.transient, 1.f);
    EXPECT_EQ(r.decay, 0.f);
    // A late burst: late peak, slow decay.
    std::fill(h.begin(), h.end(), 0.f);
    // The tolerance on the peak time admits peaks from about sample 515 to 670. The first loud
    // sample, 500, gives sqrt(500/1023) = 0.699 and would fail, so the peak has to come from
    // energy that builds up within the burst.
    for (int i = 500; i < 600; ++i) h[size_t(i)] = (i & 1) ? 0.5f : -0.5f;
    s = MeasureImpulse(h.data(), 1024);
    r = RateSpeaker(s, 0, 100, 1, 1);
    EXPECT_NEAR(s.peakTime, std::sqrt(590.f / 1023.f), 0.05f);
    EXPECT_EQ(r.transient, 0.f);
    EXPECT_GT(r.decay, 0.9f);
    // Character: no reflection and full damping leave 0.2 of the leak term.
    EXPECT_NEAR(RateSpeaker(s, 100, 0, 0.2f, 1).character, 0.2f * std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(RateSpeaker(s, 0, 100, 0, 1).character, 0.f);
    // A 0 in either of the last two arguments brings the character to 0, even with the other one
    // at 3.
    EXPECT_EQ(RateSpeaker(s, 0, 100, 3, 0).character, 0.f);
}

TEST(SpeakerRatings, TailFadeKeepsTheFirstHalf) {
    std::vector<float> h(1024, 1.f);
    FadeImpulseTail(h.data(), 1024);
    EXPECT_EQ(h[511], 1.f);
    EXPECT_EQ(h[512], 1.f);
    // The input is all ones, so each output is the fade gain itself. Here it is (1 - 0.4999²)² =
    // 0.563; at the last sample it is about 2e-5, small but not zero.
    EXPECT_NEAR(h[768], std::pow(1.f - std::pow(256.f / 512.1f, 2.f), 2.f), 1e-6f);
    EXPECT_LT(h[1023], 1e-4f);
}

TEST(DesignCode, LettersAndDigitsOverTheRange) {
    struct Case {
        float v;
        char letter, digit;
    } cases[] = {{0.f, 'A', '1'},  {1.f, 'Z', '9'}, {0.5f, 'M', '5'},         {0.999f, 'Y', '8'},
                 {-1.f, 'A', '1'}, {2.f, 'Z', '9'}, {std::nanf(""), 'A', '1'}};
    // The rows fit a truncated v * 25 for letters and v * 8 for digits: 0.5 gives 12 (M) and 4
    // (5), 0.999 gives 24 (Y) and 7 (8). Z and 9 therefore need the full 1.
    for (const auto& c : cases) {
        EXPECT_EQ(DesignLetter(c.v), c.letter) << c.v;
        EXPECT_EQ(DesignDigit(c.v), c.digit) << c.v;
    }
    // Six characters and the terminating zero.
    char code[7];
    MakeDesignCode(code, 0.f, 1.f, 0.f, 0.5f, 1.f);
    EXPECT_STREQ(code, "AZ-159");
}

TEST(LevelToUnit, MapsMinus60To0Decibels) {
    EXPECT_EQ(LevelToUnit(0.0, 100), 0.f);
    EXPECT_EQ(LevelToUnit(1.0, 0), 0.f);
    EXPECT_NEAR(LevelToUnit(100.0, 100), 1.f, 1e-6f);
    // The ratio is one of power: 10 * log10(1e-3) = -30 dB, halfway up the 60 dB range. Read as an
    // amplitude it would be -60 dB and give 0.
    EXPECT_NEAR(LevelToUnit(100.0 * 1e-3, 100), 0.5f, 1e-6f);
    EXPECT_EQ(LevelToUnit(1e9, 1), 1.f);
    EXPECT_EQ(LevelToUnit(std::nan(""), 1), 0.f);
}
