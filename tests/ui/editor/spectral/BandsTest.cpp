/*
 * Checks how the bands of a 4096-point spectrum are laid out, and that a windowed sine passed
 * through RealFft::PowerSpectrum and then BandLayout::Magnitudes reads half its amplitude.
 */
#include "ui/editor/spectral/Bands.h"

#include "ui/editor/spectral/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(Bands, CentresOfTheAnalyserSpectrum) {
    BandLayout bands(4096);
    ASSERT_EQ(bands.Count(), 237);
    ASSERT_EQ(bands.Edges().size(), 239u);
    EXPECT_EQ(bands.Centre(0), 0.f);
    for (int i = 1; i <= 51; ++i) EXPECT_EQ(bands.Centre(i), float(i));
    EXPECT_NEAR(bands.Centre(52), 52.02f, 1e-4f);
    // Index 238 is two past the last band, 236; it goes with the last of the 239 edges.
    EXPECT_EQ(bands.Centre(238), 2048.5f);
    EXPECT_EQ(bands.HighestBin(), 2028);
    // Every band has bins of positive weight: a unit power everywhere gives 1.
    std::vector<float> ones(2049, 1.f), out(237);
    bands.Magnitudes(ones.data(), out.data(), true);
    for (int b = 0; b < 237; ++b) EXPECT_NEAR(out[size_t(b)], 1.f, 1e-5f) << b;
}

TEST(Bands, ASineAtABinCentreReadsHalfItsAmplitudeInAOneBinBand) {
    const double pi = std::acos(-1.0);
    const int n = 4096;
    std::vector<float> x(n), window(n), p(n / 2 + 1), out(237);
    // The weights add up to 1, so a sine on bin 40 has magnitude amp / 2 there and, through the
    // window, amp / 4 in bins 39 and 41.
    for (int i = 0; i < n; ++i) window[size_t(i)] = float((1 - std::cos(2 * pi * i / n)) / n);
    RealFft fft(12, 2);
    BandLayout bands(n);
    for (float amp : {1.f, 0.1f}) {
        for (int i = 0; i < n; ++i)
            x[size_t(i)] = amp * float(std::sin(2 * pi * 40 * i / n)) * window[size_t(i)];
        fft.PowerSpectrum(x.data(), p.data(), -1, true);
        EXPECT_NEAR(p[40], amp * amp / 4, amp * amp * 1e-4);
        EXPECT_NEAR(p[41], amp * amp / 16, amp * amp * 1e-4);
        bands.Magnitudes(p.data(), out.data(), true);
        // The root of bin 40's power alone: for amp 1, √(1/4) = 0.5. Any share of bin 41's 1/16
        // would pull it lower.
        EXPECT_NEAR(out[40], amp / 2, amp * 1e-3) << amp;
        // Not averaged: the sum over weights that add up to less than one.
        bands.Magnitudes(p.data(), out.data(), false);
        EXPECT_GT(out[40], 0.f);
    }
}
