/*
 * Checks DesignCutCascade against closed-form Butterworth levels, at whole and fractional orders,
 * and checks that sections beyond the order do nothing. A cascade starts from Fresh, is designed,
 * and is then read in two ways: CascadeGainAt gives the level for an order at one frequency, while
 * TransferPower gives the response of a single section from its target coefficients. Both are
 * powers, so Db turns them into decibels with a factor of 10.
 */
#include "core/dsp/CutCascade.h"

#include "tests/core/dsp/DspTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;

namespace {

// Sections in series multiply their powers. Here n is a whole number of sections, so a fractional
// order has to be rounded up by the caller.
double CascadeDigital(const CutCascade& c, int n, float F) {
    double g = 1.0;
    for (int i = 0; i < n; ++i) g *= TransferPower(c.sections[i], F);
    return g;
}

CutCascade Fresh() {
    CutCascade c;
    for (FilterSection& s : c.sections) s.Clear();
    return c;
}

// Entries are 20·log10(Q), and the row index is the number of sections minus one. Row 0 begins
// with Q 0.7071, which is -3.0103 dB; the -6.0206 entries after the used sections are Q 0.5, the
// value that leaves a section flat.
TEST(SlopeQTable, ButterworthRows) {
    const float row1[] = {-3.0103f, -6.0206f, -6.0206f};
    const float row2[] = {2.3226f, -5.3329f, -6.0206f};
    const float row4[] = {8.1747f, -0.9154f, -4.4175f, -5.8521f, -6.0206f};
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(kSlopeQTable[0][j], row1[j], 1e-3f);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(kSlopeQTable[1][j], row2[j], 1e-3f);
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(kSlopeQTable[3][j], row4[j], 1e-3f);
}

// A slope of 12·n dB per octave with a −3 dB corner is a Butterworth
// filter of order 2n: an octave beyond the corner it is down by
// 10·log10(1 + 2^(4n)) dB.
TEST(CutCascade, ButterworthAttenuationAnOctaveBeyondTheCorner) {
    const float fc = 1000.0f / 48000;
    for (int n = 1; n <= 4; ++n) {
        // For n = 1 this is -10·log10(17), about -12.3 dB; for n = 2 it is -10·log10(257), about
        // -24.1 dB.
        const double expected = -10.0 * std::log10(1.0 + std::pow(2.0, 4.0 * n));
        for (float shape : {2.0f, 0.0f}) {
            CutCascade c = Fresh();
            DesignCutCascade(fc, -3.0103f, shape, static_cast<float>(n), c, 4, true);
            // Shape 2 cuts below the corner and shape 0 above it, so "beyond" is half the corner
            // for one and twice the corner for the other.
            const float F = shape > 1 ? fc * 0.5f : fc * 2.0f;
            EXPECT_NEAR(Db(CascadeGainAt(c, static_cast<float>(n), F)), expected, 0.05)
                << n * 12 << " dB shape " << shape;
            EXPECT_NEAR(Db(CascadeDigital(c, n, F)), expected, 0.5)
                << n * 12 << " dB shape " << shape;
            EXPECT_NEAR(Db(CascadeGainAt(c, static_cast<float>(n), fc)), -3.0103, 0.02);
            // Pass band: unity far from the corner.
            const float pass = shape > 1 ? fc * 16.0f : fc / 16.0f;
            EXPECT_NEAR(Db(CascadeDigital(c, n, pass)), 0.0, 0.05) << n * 12 << " dB";
        }
    }
}

TEST(CutCascade, CornerLevelIsThePeakForAnyOrder) {
    const float fc = 2000.0f / 48000;
    for (float order : {0.5f, 1.0f, 1.5f, 2.0f, 3.5f, 4.0f})
        for (float peakDb : {-12.0f, -3.0f, 0.0f, 6.0f, 12.0f}) {
            CutCascade c = Fresh();
            DesignCutCascade(fc, peakDb, 2, order, c, 4, true);
            EXPECT_NEAR(Db(CascadeGainAt(c, order, fc)), peakDb, 0.02)
                << "order " << order << " peak " << peakDb;
        }
}

TEST(CutCascade, OrderZeroIsOneFlatSectionThatDipsAtTheCorner) {
    const float fc = 500.0f / 48000;
    CutCascade c = Fresh();
    DesignCutCascade(fc, -3.0f, 2, 0.0f, c, 4, true);
    EXPECT_NEAR(Db(TransferPower(c.sections[0], fc)), -3.0, 0.1);
    EXPECT_NEAR(Db(TransferPower(c.sections[0], fc / 20)), 0.0, 0.05);
    EXPECT_NEAR(Db(TransferPower(c.sections[0], fc * 20)), 0.0, 0.05);
}

TEST(CutCascade, UnusedSectionsAreFlatIdentities) {
    CutCascade c = Fresh();
    // Sections 2 and 3 must hold real filters first, or the checks below could pass on values left
    // by Clear.
    DesignCutCascade(0.01f, 6.0f, 2, 4.0f, c, 4, true); // all four in use first
    DesignCutCascade(0.01f, -3.0f, 2, 2.0f, c, 4, true);
    for (int i = 2; i < 4; ++i) {
        // With Q 0.5 the denominator (1 - w²)² + 4w² equals (1 + w²)², the same as the numerator
        // 1, 2, 1, so the gain is 1 at every frequency.
        EXPECT_EQ(c.sections[i].q, 0.5f);
        EXPECT_EQ(c.sections[i].analogNum[0], 1.0f);
        EXPECT_EQ(c.sections[i].analogNum[1], 2.0f);
        EXPECT_EQ(c.sections[i].analogNum[2], 1.0f);
        for (float F : {0.0001f, 0.01f, 0.2f, 0.5f}) {
            EXPECT_NEAR(AnalogPower(c.sections[i], F), 1.0f, 1e-6f);
            EXPECT_EQ(DigitalPower(c.sections[i], F), 1.0f);
        }
        float x[4] = {0.5f, -1.0f, 0.25f, 0.0f};
        c.sections[i].ProcessMono(x, x, 4);
        EXPECT_EQ(x[0], 0.5f);
        EXPECT_EQ(x[1], -1.0f);
        EXPECT_EQ(x[2], 0.25f);
    }
}

TEST(CutCascade, FractionalOrderFallsBetweenItsNeighbours) {
    const float fc = 1000.0f / 48000;
    auto atOctave = [&](float order) {
        CutCascade c = Fresh();
        DesignCutCascade(fc, -3.0103f, 2, order, c, 4, true);
        return Db(CascadeGainAt(c, order, fc * 0.5f));
    };
    const double a3 = atOctave(3.0f), a35 = atOctave(3.5f), a4 = atOctave(4.0f);
    // Order 3 is about -36.1 dB here and order 4 about -48.2 dB, so order 3.5 must land between
    // -39.1 and -45.2 dB.
    EXPECT_LT(a35, a3 - 3.0);
    EXPECT_GT(a35, a4 + 3.0);
    EXPECT_EQ(CutSectionsToRun(3.5f), 4);
    EXPECT_EQ(CutSectionsToRun(0.0f), 1);
    EXPECT_EQ(CutSectionsToRun(2.0005f), 2); // the nearly flat third is designed, not run
    EXPECT_EQ(CutSectionsToRun(2.01f), 3);
    EXPECT_EQ(CutSectionsToRun(2.0f), 2);
}

TEST(CutCascade, GainOfNoSectionsIsOne) {
    CutCascade c = Fresh();
    DesignCutCascade(0.01f, 6.0f, 2, 2.0f, c, 4, true);
    // Order 0 reads as unity even though the cascade still holds two designed sections.
    EXPECT_EQ(CascadeGainAt(c, 0.0f, 0.01f), 1.0f);
}

} // namespace
