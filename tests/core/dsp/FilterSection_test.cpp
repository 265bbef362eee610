/*
 * Tests the design, the magnitude evaluation and the sample processing of FilterSection. Designs
 * pairs each design call with its analog formula; the design tests compare that formula with
 * AnalogPower, with the z-domain TransferPower and, through it, with DigitalPower and a measured
 * sine. The processing tests run two routes over identical input and demand equal samples, so both
 * routes must start from sections in the same state. A design called with a final true puts the
 * coefficients at their targets at once; with false they glide there during processing, which
 * several tests use on purpose.
 */
#include "core/dsp/FilterSection.h"

#include "tests/core/dsp/DspTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace dsptest;

namespace {

// Magnitude squared of the peak prototype: base² at DC and Nyquist, (gain·base)² at w = 1.
double PeakPrototype(double w, double gain, double Q, double base) {
    // w is the frequency divided by the corner. At w = 1 the numerator shrinks to base²·gain/Q²
    // and the denominator to 1/(gain·Q²), which leaves (gain·base)². The form is used here for
    // boosts; cuts take its reciprocal.
    const double w2 = w * w;
    const double num = base * base * (1.0 + (gain / (Q * Q) - 2.0) * w2 + w2 * w2);
    const double den = (1.0 - w2) * (1.0 - w2) + w2 / (gain * Q * Q);
    return num / den;
}

// Power of a general second-order section with numerator c0, c1, c2 in powers of w². At w = 1 it
// is Q²·(c0 + c1 + c2): with Q 3 and numerator 1, 0, 0 that is 9, or about +9.5 dB.
double SecondOrder(double w, double Q, double c0, double c1, double c2) {
    const double w2 = w * w;
    return (c0 + c1 * w2 + c2 * w2 * w2) / ((1.0 - w2) * (1.0 - w2) + w2 / (Q * Q));
}

// The design function receives the corner as a fraction of the sample rate, while the prototype
// sees only the ratio to that corner, so one formula serves every corner tested.
struct DesignCase {
    std::string name;
    std::function<void(FilterSection&, float f)> design;
    std::function<double(double w)> prototype; // analog |Ha|² at w = F/f
};

// A cut is expected to be the reciprocal of the opposite boost. The cut x0.25 on base 2 is
// therefore 1 / PeakPrototype with gain 4 and base 0.5: at the corner 1 / (4·0.5)² = 0.25, which
// equals (0.25·2)².
std::vector<DesignCase> Designs() {
    return {
        {"butterworth low-pass",
         [](FilterSection& s, float f) { s.DesignRolloff(f, 0.70710678f, 0, 1, true); },
         [=](double w) { return 1.0 / (1.0 + w * w * w * w); }},
        {"butterworth high-pass",
         [](FilterSection& s, float f) { s.DesignRolloff(f, 0.70710678f, 2, 1, true); },
         [=](double w) { return w * w * w * w / (1.0 + w * w * w * w); }},
        {"resonant low-pass Q 3",
         [](FilterSection& s, float f) { s.DesignRolloff(f, 3, 0, 1, true); },
         [](double w) { return SecondOrder(w, 3, 1, 0, 0); }},
        {"half roll-off", [](FilterSection& s, float f) { s.DesignRolloff(f, 1, 0, 0.5f, true); },
         // amount 0.5 below-Nyquist side: numerator (1, 1, 0), Q divided by √2
         [](double w) { return SecondOrder(w, 1.0 / std::sqrt(2.0), 1, 1, 0); }},
        {"flat roll-off", [](FilterSection& s, float f) { s.DesignRolloff(f, 1, 2, 0, true); },
         [](double) { return 1.0; }},
        {"peak +9 dB Q 2",
         [](FilterSection& s, float f) {
             // 9 dB is an amplitude factor of about 2.818, hence the division by 20 and not by 10.
             s.DesignPeak(f, std::pow(10.0f, 9.0f / 20), 2, 1, 0, true);
         },
         [](double w) { return PeakPrototype(w, std::pow(10.0, 9.0 / 20), 2, 1); }},
        {"peak -9 dB Q 2",
         [](FilterSection& s, float f) {
             s.DesignPeak(f, std::pow(10.0f, -9.0f / 20), 2, 1, 0, true);
         },
         [](double w) { return 1.0 / PeakPrototype(w, std::pow(10.0, 9.0 / 20), 2, 1); }},
        {"peak x2 on base 0.5, 3 octaves",
         [](FilterSection& s, float f) { s.DesignPeak(f, 2, QFromOctaves(3), 0.5f, 0, true); },
         [](double w) { return PeakPrototype(w, 2, QFromOctaves(3), 0.5); }},
        {"cut x0.25 on base 2",
         [](FilterSection& s, float f) { s.DesignPeak(f, 0.25f, 1.5f, 2, 0, true); },
         [](double w) { return 1.0 / PeakPrototype(w, 4, 1.5, 0.5); }},
    };
}

// Corners as used by the chain at 48 kHz, and the frequencies around them.
const float kCorners[] = {200.0f / 48000, 1000.0f / 48000, 5000.0f / 48000};
const double kRatios[] = {0.125, 0.5, 0.8, 1.0, 1.25, 2.0, 8.0};

TEST(FilterSectionDesign, AnalogMagnitudeIsThePrototype) {
    for (const DesignCase& d : Designs())
        for (float f : kCorners)
            for (double ratio : kRatios) {
                const float F = static_cast<float>(f * ratio);
                // The highest corner times 8 is 40 kHz at a 48 kHz rate, beyond Nyquist, where
                // there is nothing to compare.
                if (F >= 0.5f) continue;
                FilterSection s = FreshSection();
                d.design(s, f);
                const double expected = d.prototype(ratio);
                EXPECT_NEAR(Db(AnalogPower(s, F)), Db(expected), 0.01)
                    << d.name << " f=" << f << " F/f=" << ratio;
            }
}

TEST(FilterSectionDesign, DigitalSectionMatchesThePrototype) {
    // The matched design fits the prototype at DC, at the corner and toward
    // Nyquist; below a quarter of the sample rate it stays within a fraction
    // of a decibel, and the evaluated magnitude is the section's own.
    for (const DesignCase& d : Designs())
        for (float f : kCorners)
            for (double ratio : kRatios) {
                const float F = static_cast<float>(f * ratio);
                // Keeps the 5 kHz corner up to a ratio of 2 (F about 0.208) and drops its ratio of
                // 8.
                if (F > 0.25f) continue;
                FilterSection s = FreshSection();
                d.design(s, f);
                const double proto = d.prototype(ratio);
                // Computed from the target coefficients by complex arithmetic, so it does not
                // depend on the section's own magnitude code, which is checked against it below.
                const double exact = TransferPower(s, F);
                const std::string where =
                    d.name + " f=" + std::to_string(f) + " F/f=" + std::to_string(ratio);
                // Close to the corner and below it the fit is tight; above a
                // tenth of the sample rate the section's warping shows.
                const double tolDb = F <= 0.05f ? 0.25 : 1.0;
                // Decibels of a power near zero would magnify tiny absolute errors, so the
                // comparison in decibels is limited to levels above -60 dB.
                if (proto > 1e-6) {
                    EXPECT_NEAR(Db(exact), Db(proto), tolDb) << where;
                }
                // sin² comes from a polynomial: a few tenths of a percent.
                EXPECT_NEAR(DigitalPower(s, F), exact, 5e-3 * exact + 1e-7) << where;
            }
}

TEST(FilterSectionDesign, ProcessingRealisesTheTransferFunction) {
    for (const DesignCase& d : Designs())
        for (double ratio : {0.5, 1.0, 2.0}) {
            // With this corner the ratios give 500, 1000 and 2000 cycles in the 48000 measured
            // samples. Whole cycles keep the phase shift of the filter from biasing the ratio of
            // input and output energy.
            const float f = 1000.0f / 48000;
            FilterSection s = FreshSection();
            d.design(s, f);
            const double F = f * ratio;
            EXPECT_NEAR(Db(MeasuredPower(s, F)), Db(TransferPower(s, F)), 0.02)
                << d.name << " F/f=" << ratio;
        }
}

TEST(FilterSectionDesign, PeakOfUnityGainIsFlatAtBase) {
    FilterSection s = FreshSection();
    // With gain 1 the numerator of the peak is base² times its denominator, so Q and the corner
    // drop out and the power is 0.5² = 0.25 everywhere.
    s.DesignPeak(0.02f, 1.0f, 2.0f, 0.5f, 0, true);
    for (float F : {0.0005f, 0.01f, 0.02f, 0.1f, 0.45f}) {
        EXPECT_NEAR(AnalogPower(s, F), 0.25f, 1e-5f) << F;
        EXPECT_NEAR(DigitalPower(s, F), 0.25f, 2e-3f) << F;
    }
}

TEST(FilterSectionDesign, CutIsTheExactInverseOfTheBoost) {
    FilterSection boost = FreshSection(), cut = FreshSection();
    boost.DesignPeak(0.03f, 3.0f, 1.2f, 1.5f, 0, true);
    // Gain and base are both inverted, with the same Q. At the corner the boost has amplitude
    // 3·1.5 = 4.5 and the cut 1/4.5, so their powers multiply to 1.
    cut.DesignPeak(0.03f, 1.0f / 3.0f, 1.2f, 1.0f / 1.5f, 0, true);
    for (float F : {0.001f, 0.01f, 0.03f, 0.05f, 0.2f, 0.49f}) {
        EXPECT_NEAR(TransferPower(boost, F) * TransferPower(cut, F), 1.0, 1e-4) << F;
        EXPECT_NEAR(AnalogPower(boost, F) * AnalogPower(cut, F), 1.0, 1e-4) << F;
    }
}

// The designs in lanes against DesignMatched one at a time, bit for bit:
// corners from the bass to beyond the matched range, damped and resonant Q
// (poles on both sides of the case split), the numerators of roll-offs and
// peaks, and every group length including short last groups.
TEST(FilterSectionDesign, DesignsInLanesMatchOneAtATimeBitForBit) {
    // The arguments of DesignMatched without the jump flag: corner, Q, and the numerator in powers
    // of w² as in SecondOrder.
    struct Args {
        float f, Q, c0, c1, c2;
    };
    std::vector<Args> cases;
    for (float f : {0.0004f, 0.003f, 0.02f, 0.11f, 0.3f, 0.45f})
        for (float Q : {0.3f, 0.5f, 0.70710678f, 1.3f, 4.0f, 12.0f}) {
            for (float amount : {0.0f, 0.4f, 1.0f})
                for (float shape : {0.0f, 2.0f}) {
                    const RolloffNumerator r = MakeRolloffNumerator(amount, shape);
                    // Dividing Q by the root of the sum matches the "half roll-off" in Designs,
                    // where the numerator 1, 1, 0 goes with Q over √2. The power at the corner
                    // stays Q², since Q²/2 · 2 = Q².
                    cases.push_back({f, Q / std::sqrt(r.sum), r.c0, r.c1, r.c2});
                }
            // The peak of PeakPrototype written as a plain second-order section: B2 is base², and
            // the denominator term w²/(G·Q²) means that the section's Q is √G·Q.
            const float B2 = 0.7f * 0.7f, G = 3.5f;
            cases.push_back({f, std::sqrt(G) * Q, B2, (G / (Q * Q) - 2.0f) * B2, B2});
        }
    // Collects the designed values in one contiguous array of floats, so that memcmp can compare
    // bits. Comparing with == would accept 0 and -0 as equal.
    auto fields = [](const FilterSection& s) {
        std::vector<float> v(std::begin(s.coef), std::end(s.coef));
        v.insert(v.end(), std::begin(s.target), std::end(s.target));
        v.insert(v.end(), {s.freq, s.q, s.analogNum[0], s.analogNum[1], s.analogNum[2]});
        return v;
    };
    for (int count : {1, 2, 3, 4, 5, 7, static_cast<int>(cases.size())})
        for (bool jump : {false, true}) {
            // Both vectors get their full size here and must not grow afterwards: designs keeps
            // pointers to the elements of lanes, and a reallocation would leave them dangling.
            std::vector<FilterSection> one(count, FreshSection()), lanes(count, FreshSection());
            std::vector<FilterSection::Matched> designs;
            for (int i = 0; i < count; ++i) {
                const Args& a = cases[static_cast<size_t>((i * 7 + count) % cases.size())];
                one[i].DesignMatched(a.f, a.Q, a.c0, a.c1, a.c2, jump);
                designs.push_back({&lanes[i], a.f, a.Q, a.c0, a.c1, a.c2});
            }
            FilterSection::DesignMatchedInLanes(designs.data(), count, jump);
            for (int i = 0; i < count; ++i) {
                const std::vector<float> a = fields(one[i]), b = fields(lanes[i]);
                ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * a.size()), 0)
                    << "count " << count << " design " << i << " jump " << jump;
            }
        }
}

TEST(FilterSectionMagnitude, AboveNyquistReadsAsNyquistAndNeverNegative) {
    FilterSection s = FreshSection();
    s.DesignRolloff(0.1f, 0.7f, 0, 1, true);
    const float atNyquist = DigitalPower(s, 0.5f);
    // Frequencies past 0.5 must give exactly the value at 0.5, without folding back as the
    // periodic z-domain response would.
    EXPECT_EQ(DigitalPower(s, 0.7f), atNyquist);
    EXPECT_EQ(DigitalPower(s, 3.0f), atNyquist);

    // A numerator that is zero at DC may round below zero: it reads as 0.
    FilterSection hp = FreshSection();
    hp.DesignRolloff(0.01f, 0.7f, 2, 1, true);
    EXPECT_GE(DigitalPower(hp, 0.0f), 0.0f);
    EXPECT_LT(DigitalPower(hp, 0.0f), 1e-6f);
}

TEST(FilterSectionProcessing, MonoAndStereoAgreeOnChannelZero) {
    FilterSection mono = FreshSection();
    // This design jumps to its targets, which gives the next one a starting point that differs
    // from its own targets.
    mono.DesignPeak(0.05f, 4.0f, 3.0f, 1.0f, 0, true);
    // Leave a glide pending so that the ramps are compared too.
    mono.DesignRolloff(0.01f, 0.9f, 2, 1, false);
    // Copied after both designs and before any processing, so the two sections share the same
    // pending glide and the same state.
    FilterSection stereo = mono;
    std::vector<float> a(1000), b(1000), c(1000);
    for (size_t i = 0; i < a.size(); ++i) {
        // The extra 1 at the fourth sample adds a click to the sine. The second channel gets a
        // different signal, so any leak between the channels would show up in the first.
        a[i] = b[i] = std::sin(0.37f * static_cast<float>(i)) + (i == 3 ? 1.0f : 0.0f);
        c[i] = std::cos(0.11f * static_cast<float>(i));
    }
    for (size_t pos = 0; pos < a.size(); pos += 50) {
        mono.ProcessMono(a.data() + pos, a.data() + pos, 50);
        stereo.ProcessStereo(b.data() + pos, c.data() + pos, 50);
    }
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
    for (int j = 0; j < 6; ++j) EXPECT_EQ(mono.coef[j], stereo.coef[j]);
}

// A chain computes what its sections one after another compute, bit for bit:
// settled and gliding sections mixed, every chain length, one and two
// channels, calls shorter than the chain (the sections run side by side in
// the processing).
TEST(FilterSectionProcessing, ChainsMatchTheirSectionsInTurn) {
    for (bool gliding : {false, true})
        for (int channels : {1, 2})
            for (int count = 1; count <= FilterSection::kMaxChain; ++count)
                for (int block : {1, 2, 3, 50}) {
                    // Rebuilt for every combination, because processing changes the filter state
                    // and, while gliding, the coefficients.
                    FilterSection chain[FilterSection::kMaxChain];
                    for (int s = 0; s < count; ++s) {
                        chain[s] = FreshSection();
                        chain[s].DesignPeak(0.01f * static_cast<float>(s + 1), 3.0f, 2.0f, 1.2f, 0,
                                            true);
                        // All settled, or the fifth section still gliding toward a new design.
                        if (gliding && s == 4) chain[s].DesignRolloff(0.05f, 0.8f, 2, 1, false);
                        // A zero coefficient of either sign settles the same way.
                        if (s == 1) chain[s].coef[5] = chain[s].target[5] = -0.0f;
                    }
                    FilterSection single[FilterSection::kMaxChain];
                    FilterSection* sections[FilterSection::kMaxChain];
                    for (int s = 0; s < count; ++s) {
                        // The copy must come after the designs and before ProcessChain runs, since
                        // both routes have to begin with the same coefficients and state.
                        single[s] = chain[s];
                        sections[s] = &chain[s];
                    }
                    std::vector<float> a[2], b[2];
                    for (int c = 0; c < 2; ++c) {
                        a[c].resize(200);
                        // Channel 1 is the same sine seven samples ahead, so swapped or mixed
                        // channels do not go unnoticed.
                        for (size_t i = 0; i < a[c].size(); ++i)
                            a[c][i] = std::sin(0.37f * static_cast<float>(i + 7 * c)) +
                                      (i == 3 ? 1.0f : 0.0f);
                        b[c] = a[c];
                    }
                    for (int pos = 0; pos < 200; pos += block) {
                        // The last call may be shorter: blocks of 3 make 66 full calls and leave
                        // one of 2 samples.
                        const int n = std::min(block, 200 - pos);
                        float* pa[2] = {a[0].data() + pos, a[1].data() + pos};
                        float* pb[2] = {b[0].data() + pos, b[1].data() + pos};
                        // Both routes work in place on their own buffers. The reference finishes
                        // one section over the whole block before it starts the next, which is the
                        // order of results that the chain has to reproduce.
                        FilterSection::ProcessChain(sections, count, pa, channels, n);
                        for (int s = 0; s < count; ++s) single[s].Process(pb, channels, n);
                    }
                    for (int c = 0; c < channels; ++c)
                        for (size_t i = 0; i < a[c].size(); ++i)
                            ASSERT_EQ(a[c][i], b[c][i])
                                << channels << " channels, " << count << " sections, block "
                                << block << ", " << i;
                    // Equal samples alone do not show that a glide has advanced by the same
                    // amount, so the coefficients are compared as well.
                    for (int s = 0; s < count; ++s)
                        for (int j = 0; j < 6; ++j) ASSERT_EQ(chain[s].coef[j], single[s].coef[j]);
                }
}

// The DC blocker and a section in one loop against the blocker's loop and
// ProcessMono one after the other, bit for bit: a settled section, one whose
// coefficients still ramp and one with a level follower, over several calls.
TEST(FilterSectionProcessing, DcBlockThenSectionMatchesTheTwoInTurn) {
    struct Case {
        const char* name;
        std::function<void(FilterSection&)> design;
    };
    const Case cases[] = {
        {"settled peak", [](FilterSection& s) { s.DesignPeak(0.02f, 2.0f, 1.5f, 1.0f, 0, true); }},
        {"ramping roll-off",
         [](FilterSection& s) {
             s.DesignRolloff(0.01f, 0.9f, 2, 1, true);
             s.DesignRolloff(0.05f, 0.7f, 2, 1, false);
         }},
        {"level follower",
         [](FilterSection& s) { s.DesignPeak(0.03f, 3.0f, 2.0f, 1.0f, 0.5f, true); }},
    };
    for (const Case& c : cases) {
        FilterSection fused = FreshSection(), apart = FreshSection();
        c.design(fused);
        c.design(apart);
        // The running DC estimate and the blocker's amount, one pair for each route. They start
        // away from zero, so the very first sample is already corrected.
        float dcF = 0.1f, aF = 0.2f, dcA = dcF, aA = aF;
        uint32_t seed = 5;
        for (int call = 0; call < 6; ++call) {
            // One call of 17 samples among those of 64 checks an odd length and that the state
            // carries over into the calls after it.
            const int n = call == 3 ? 17 : 64;
            std::vector<float> x(static_cast<size_t>(n));
            for (float& v : x) {
                // The unsigned arithmetic wraps at 2^32 by definition, so the noise is the same in
                // every run; the scaling below maps it to about -0.5 to 0.5.
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed) * 2.3283e-10f - 0.5f;
            }
            std::vector<float> y = x;
            const float g = 0.8f, glide = 0.05f, k = 0.0013f;
            fused.ProcessMonoAfterDcBlock(x.data(), n, dcF, aF, g, glide, k);
            // Reference for the blocker, whose order of steps matters for equal bits: the amount
            // moves first, the old estimate is subtracted, and the estimate then learns from the
            // result. In the first sample the amount goes from 0.2 to 0.2 + 0.6·0.05 = 0.23, and
            // 0.1·0.23 = 0.023 is subtracted.
            for (int i = 0; i < n; ++i) {
                aA += (g - aA) * glide;
                const float v = y[static_cast<size_t>(i)] - dcA * aA;
                dcA += v * k;
                y[static_cast<size_t>(i)] = v;
            }
            apart.ProcessMono(y.data(), y.data(), n);
            ASSERT_EQ(std::memcmp(x.data(), y.data(), sizeof(float) * x.size()), 0)
                << c.name << ", call " << call;
            // Compares the whole objects, so the internal state has to agree after each call, not
            // just the samples.
            ASSERT_EQ(std::memcmp(&fused, &apart, sizeof fused), 0) << c.name << ", call " << call;
            ASSERT_EQ(std::memcmp(&dcF, &dcA, sizeof dcF), 0) << c.name;
            ASSERT_EQ(std::memcmp(&aF, &aA, sizeof aF), 0) << c.name;
        }
    }
}

TEST(FilterSectionProcessing, CoefficientsGlideAndArriveWithinLongCalls) {
    FilterSection s = FreshSection();
    s.DesignRolloff(0.02f, 0.7f, 0, 1, true);
    const float before = s.coef[3];
    // Without the jump the coefficients stay where they are and only the targets change; the calls
    // below then move them.
    s.DesignPeak(0.02f, 8.0f, 2.0f, 2.0f, 0, false);
    std::vector<float> buf(64, 0.0f);
    s.ProcessMono(buf.data(), buf.data(), 64);
    // 64 samples cover 6.4 % of the way.
    EXPECT_NEAR(s.coef[3], before + (s.target[3] - before) * 0.064f, 1e-5f);
    // At a thousandth of the way per sample, as in the check above, 1000 samples are enough to
    // cover all that remains.
    std::vector<float> longBuf(1000, 0.0f);
    s.ProcessMono(longBuf.data(), longBuf.data(), 1000);
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(s.coef[j], s.target[j], 1e-4f * (1.0f + std::fabs(s.target[j])));
}

TEST(FilterSectionProcessing, TailDecaysToSilenceWithoutDenormals) {
    FilterSection s = FreshSection();
    s.DesignRolloff(0.001f, 8.0f, 0, 1, true); // a long, ringing tail
    std::vector<float> buf(64, 0.0f);
    buf[0] = 1.0f;
    float last = 0;
    // 15000 blocks of 64 samples are 20 seconds at 48 kHz. The envelope falls by a factor e in
    // about Q/(π·F) = 2546 samples, so without a cutoff the tail would shrink far below the
    // smallest float.
    for (int block = 0; block < 48000 / 64 * 20; ++block) {
        s.ProcessMono(buf.data(), buf.data(), 64);
        for (float v : buf) ASSERT_TRUE(std::isfinite(v));
        last = std::fabs(buf[63]);
        // The output was written over the input, so the buffer must be cleared or the next block
        // would feed the tail back into the filter.
        std::fill(buf.begin(), buf.end(), 0.0f);
    }
    EXPECT_LT(last, 1e-6f);
}

// The expected values follow Q = 2^(N/2) / (2^N - 1) for a width of N octaves: N = 1 gives √2 and
// N = 2 gives 2/3.
TEST(QFromOctaves, KnownBandwidths) {
    EXPECT_NEAR(QFromOctaves(1.0f), 1.4142f, 1e-3f);
    EXPECT_NEAR(QFromOctaves(2.0f), 0.6667f, 1e-3f);
    EXPECT_NEAR(QFromOctaves(1.0f / 3.0f), 4.318f, 1e-2f);
}

} // namespace
