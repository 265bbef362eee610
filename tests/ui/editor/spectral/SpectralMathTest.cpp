/*
 * Checks the numeric helpers for ring reads, peak finding, split spectra, sine and rotation,
 * mostly on small arrays whose results can be worked out by hand. Spectra are held split, with n/2
 * real parts followed by n/2 imaginary parts. When packed, the first imaginary slot carries the
 * Nyquist value, so bin 0 needs separate handling in both the power and the product functions.
 */
#include "ui/editor/spectral/SpectralMath.h"

#include "ui/editor/spectral/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(ReadRing, WrapsCountsBackAndWindows) {
    const float ring[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        int64_t start, n;
        std::vector<float> expected;
    } cases[] = {
        {-2, 4, {6, 7, 0, 1}},
        {5, 20, {5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0}},
        {(int64_t(1) << 40) + 3, 3, {3, 4, 5}}, // 2^40 is a multiple of 8
        {-17, 2, {7, 0}},
    };
    // The position is reduced to a true modulo, also below zero: -17 in a ring of 8 is index 7,
    // where C++'s % alone would give -1. Filling the output with -1 first exposes any element left
    // unwritten.
    for (const auto& c : cases) {
        std::vector<float> out(size_t(c.n), -1.f);
        ReadRing(ring, 8, c.start, out.data(), c.n, nullptr);
        EXPECT_EQ(out, c.expected) << "start " << c.start;
    }
    const float window[4] = {0.5f, 2.f, 0.f, 1.f};
    float out[4];
    // Reads 6, 7, 0, 1 and multiplies by the window, which is indexed from the start of the output
    // and not by ring position.
    ReadRing(ring, 8, 6, out, 4, window);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{3.f, 14.f, 0.f, 1.f}));
    // A ring of length 0 is never read.
    ReadRing(static_cast<const float*>(nullptr), 0, 3, out, 4, nullptr);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST(ReadRing, CleansSamplesABrokenHostPassed) {
    const float inf = std::numeric_limits<float>::infinity();
    const float ring[6] = {std::nanf(""), inf, -inf, 1e30f, -1e30f, 0.25f};
    float out[6];
    ReadRing(ring, 6, 0, out, 6, nullptr);
    EXPECT_EQ(std::vector<float>(out, out + 6),
              (std::vector<float>{0.f, 0.f, 0.f, 1000.f, -1000.f, 0.25f}));
    // Single reads follow the same wrapping and cleaning: -6 lands on index 0, the NaN, and 11 on
    // index 5.
    EXPECT_EQ(RingAt(ring, 6, -6), 0.f);
    EXPECT_EQ(RingAt(ring, 6, 11), 0.25f);
    EXPECT_EQ(RingAt(ring, 0, 11), 0.f);
}

TEST(SpectralMath, PeaksAndMaxima) {
    const float a[] = {1, 3, 1}, b[] = {0, 2, 2};
    float peak = 0.f;
    // The pointer goes to the middle sample, since the neighbours on both sides are read.
    EXPECT_FLOAT_EQ(ParabolicPeak(a + 1, &peak), 0.f);
    EXPECT_FLOAT_EQ(peak, 3.f);
    // For 0, 2, 2 the parabola's vertex lies 0.5 * (0 - 2) / (0 - 4 + 2) = 0.5 samples to the
    // right, at a height of 2.25.
    EXPECT_FLOAT_EQ(ParabolicPeak(b + 1, &peak), 0.5f);
    EXPECT_FLOAT_EQ(peak, 2.25f);

    const float m[] = {1, 5, 5, 2};
    int at = -1;
    EXPECT_EQ(FindMax(m, 4, &at), 5.f);
    // Of equal maxima the first one wins.
    EXPECT_EQ(at, 1);
    EXPECT_EQ(FindMax(m, 1, &at), 1.f);
    EXPECT_EQ(at, 0);
    at = 7;
    EXPECT_EQ(FindMax(nullptr, 0, &at), 0.f); // reads nothing
    EXPECT_EQ(at, 0);
}

TEST(SpectralMath, SplitPowerKeepsOrTakesOutTheNyquistValue) {
    // n = 8: re 0..3, im 0..3 with im[0] the Nyquist value 5.
    float s[8] = {1, 2, 3, 4, 5, 1, 1, 1};
    float p[5] = {};
    // This call has to come first, as the one with true clears s[4]. Here bin 0 takes both slots:
    // 1² + 5² = 26.
    EXPECT_EQ(SplitPower(s, p, 8, false), 4);
    EXPECT_EQ(std::vector<float>(p, p + 4), (std::vector<float>{26, 5, 10, 17}));
    // With the Nyquist value taken out, bin 0 is 1² alone and 5² becomes a fifth value, so the
    // output needs n/2 + 1 places.
    EXPECT_EQ(SplitPower(s, p, 8, true), 5);
    EXPECT_EQ(std::vector<float>(p, p + 5), (std::vector<float>{1, 5, 10, 17, 25}));
    EXPECT_EQ(s[4], 0.f);
}

TEST(SpectralMath, MultiplySpectraPlainConjugateAndAliased) {
    // n = 8, split, Nyquist values in im[0]: a's 2, b's 3.
    const float a0[8] = {1, 2, 0, 1, 2, 1, 1, -2};
    const float b0[8] = {2, 1, 1, 3, 3, 2, -1, 1};
    struct Case {
        bool conj;
        std::vector<float> expected;
    } cases[] = {
        // bin j: (ar·br ∓ ai·bi, ar·bi ± ai·br); bin 0 real; im[0] = 2·3.
        {false, {2, 0, 1, 5, 6, 5, 1, -5}},
        {true, {2, 4, -1, 1, 6, 3, -1, 7}},
    };
    // The conjugate applies to a. Bin 1 is (2 + i)(1 + 2i) = 5i plain, and (2 - i)(1 + 2i) = 4 +
    // 3i conjugated.
    for (const auto& c : cases) {
        float a[8], b[8], out[8];
        std::copy(a0, a0 + 8, a), std::copy(b0, b0 + 8, b);
        MultiplySpectra(a, b, out, 8, c.conj, true);
        EXPECT_EQ(std::vector<float>(out, out + 8), c.expected);
        EXPECT_EQ(a[4], 2.f);
        EXPECT_EQ(b[4], 3.f);
        // Into a, and into b.
        MultiplySpectra(a, b, a, 8, c.conj, true);
        EXPECT_EQ(std::vector<float>(a, a + 8), c.expected);
        // Only a needs restoring, because b has been read but not yet written. Writing into an
        // input works only if both parts of a bin are read before either is stored.
        std::copy(a0, a0 + 8, a);
        MultiplySpectra(a, b, b, 8, c.conj, true);
        EXPECT_EQ(std::vector<float>(b, b + 8), c.expected);
    }
    // Without packing, im[0] is bin 0's imaginary part like any other.
    float a[8], b[8], out[8];
    std::copy(a0, a0 + 8, a), std::copy(b0, b0 + 8, b);
    MultiplySpectra(a, b, out, 8, false, false);
    EXPECT_EQ(out[0], 1.f * 2 - 2.f * 3);
    EXPECT_EQ(out[4], 1.f * 3 + 2.f * 2);
}

TEST(SpectralMath, InterleaveAndSumSquares) {
    const float re[2] = {1, 2}, im[2] = {3, 4};
    float out[4];
    // The last argument counts output floats, not pairs.
    InterleaveSplit(re, im, out, 4);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 3, 2, 4}));
    const float a[] = {1, 2, 3, 4};
    // Two elements at a stride of 2: 1² + 3² = 10. A stride of 0 sums nothing instead of repeating
    // the first element.
    EXPECT_EQ(SumSquares(a, 2, 2), 10.f);
    EXPECT_EQ(SumSquares(a, 4, 1), 30.f);
    EXPECT_EQ(SumSquares(a, 0, 1), 0.f);
    EXPECT_EQ(SumSquares(a, 3, 0), 0.f);
}

TEST(FastSin, FollowsSineOverSeveralTurns) {
    const double pi = std::acos(-1.0);
    for (int i = -4000; i <= 4000; ++i) {
        // The argument is in turns, not radians, so 1 is a full period.
        const float x = i / 1000.f;
        ASSERT_NEAR(FastSin(x), std::sin(2 * pi * x), 1e-3) << x;
    }
    EXPECT_EQ(FastSin(0.f), 0.f);
    EXPECT_EQ(FastSin(0.5f), 0.f);
    EXPECT_NEAR(FastSin(0.25f), 1.f, 1e-3);
    EXPECT_NEAR(FastSin(0.75f), -1.f, 1e-3);
    // The subtraction is exact in float, so both arguments have the same fraction and the results
    // must match bit for bit.
    EXPECT_EQ(FastSin(3.3f), FastSin(3.3f - 3.f));
}

TEST(Rotate2D, TurnsInThePlaneOfTwoComponents) {
    struct Case {
        int a, b;
        float turns;
        float3 expected;
    } cases[] = {
        {0, 1, 0.25f, {-2, 1, 3}}, // x toward y by a quarter turn
        {0, 2, 0.5f, {-1, 2, -3}},
        {1, 2, 0.f, {1, 2, 3}},
        {1, 2, -0.25f, {1, 3, -2}},
    };
    for (const auto& c : cases) {
        float3 v{1, 2, 3}, out;
        // The vector is turned in place, and out receives a copy of the result. A quarter turn
        // from x toward y takes (1, 2) to (-2, 1) and leaves z alone.
        Rotate2D(out, v, c.a, c.b, c.turns);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(v[k], c.expected[k], 3e-3f) << c.a << c.b << c.turns;
            EXPECT_EQ(out[k], v[k]);
        }
    }
}
