/*
 * Tests the speaker in two halves: the filter sections, judged by their power response, and the
 * cabinet network of three delay lines, judged by its targets, its output and the contents of its
 * rings. A rig supplies default parameters and zero flux offsets; a test changes a few, then has
 * the sections designed or the targets computed. Targets must be computed before audio is
 * processed, and tests that need exact samples also remove the glide towards them. Other tests
 * hold the sample loops of different processor builds to identical results and load the network
 * with long noise at extreme settings.
 */
#include "core/dsp/SpeakerStage.h"

#include "core/dsp/SimdPath.h"

#include "core/engine/VuskFx.h"
#include "tests/core/dsp/DspTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace dsptest;

namespace {

constexpr float kRate = 48000.0f;

// The sections and the network are independent here: Design touches only the three sections,
// Targets only the network. Parameters 31 to 39 come in threes, one per line: scale at 31 + 3a,
// scatter at 32 + 3a and leak at 33 + 3a.
struct SpeakerRig {
    VuskFx fx; // for the parameter definitions and defaults
    float P[54] = {};
    float F[54] = {};
    FilterSection low = FreshSection(), high = FreshSection(), mid = FreshSection();
    CabinetNetwork cab;

    SpeakerRig() {
        for (int i = 0; i < 54; ++i) P[i] = fx.params[static_cast<size_t>(i)].defaultValue;
        // The length is 0.05 s in whole samples, 2400 at 48 kHz.
        cab.Init(3, static_cast<float>(static_cast<int>(0.05f * kRate)));
    }
    void Design() { DesignSpeakerSections(low, high, mid, P, kRate, true); }
    void Targets(float amount) {
        ComputeCabinetTargets(cab, {P, F, P, fx.params.data(), amount, kRate});
    }
};

TEST(SpeakerSections, AmountZeroIsFlat) {
    for (bool switchOff : {false, true}) {
        SpeakerRig r;
        if (switchOff)
            r.P[52] = 0;
        else
            r.P[28] = 0;
        // With a gain of 12 dB set, a mid band that ignored the amount or the switch would show up
        // as a peak.
        r.P[26] = 12; // mid gain follows the amount
        r.Design();
        for (float hz : {20.0f, 100.0f, 1000.0f, 5000.0f, 15000.0f}) {
            const float F = hz / kRate;
            const double g =
                TransferPower(r.low, F) * TransferPower(r.mid, F) * TransferPower(r.high, F);
            EXPECT_NEAR(Db(g), 0.0, 0.05) << hz;
        }
    }
}

TEST(SpeakerSections, CornersFollowSizeAndFidelity) {
    struct Case {
        float size, fidelity, fLowHz, fHighHz;
    };
    // fL = 80/size + 20; fH = (4·fL + 5000)·F + 1.5·fL + 50 + 15000·F³.
    const Case cases[] = {{10.0f, 0.0f, 28.0f, 92.0f},
                          {0.1f, 0.0f, 820.0f, 1280.0f},
                          {1.0f, 100.0f, 100.0f, 20550.0f}};
    for (const Case& c : cases) {
        SpeakerRig r;
        r.P[21] = c.size;
        r.P[22] = c.fidelity;
        r.Design();
        // Sections hold their frequency as a fraction of the sample rate, hence the factor kRate.
        EXPECT_NEAR(r.low.freq * kRate, c.fLowHz, 0.01f * c.fLowHz);
        EXPECT_NEAR(r.high.freq * kRate, c.fHighHz, 0.01f * c.fHighHz);
        // Mid Pos 50 %: the mid band at the geometric centre.
        EXPECT_NEAR(r.mid.freq * kRate, std::sqrt(c.fLowHz * c.fHighHz),
                    0.01f * std::sqrt(c.fLowHz * c.fHighHz));
    }
}

TEST(SpeakerSections, BandIsNearUnityAtItsCentre) {
    SpeakerRig r;
    r.Design();
    const float fl = r.low.freq, fh = r.high.freq;
    const float fc = std::sqrt(fl * fh);
    const double g = TransferPower(r.low, fc) * TransferPower(r.high, fc);
    // Scaled to 1/max(1, (qH·qL)^0.2) of unity at the centre.
    EXPECT_NEAR(Db(g), 0.0, 1.0);
    // The lower probe lies three octaves below the low corner, the upper one two octaves above the
    // high corner, capped at 0.49 to stay below half the sample rate.
    EXPECT_LT(Db(TransferPower(r.low, fl / 8) * TransferPower(r.high, fl / 8)), -12.0);
    EXPECT_LT(Db(TransferPower(r.low, std::min(0.49f, fh * 4)) *
                 TransferPower(r.high, std::min(0.49f, fh * 4))),
              -6.0);
}

TEST(CabinetTargets, DampingSetsTheLineLowpassCorner) {
    struct Case {
        float damping, cornerHz, tolHz;
    };
    // More damping means a lower corner. At 48 kHz, 80 Hz corresponds to a coefficient of about
    // 0.0104 and 20000 Hz to about 0.927, which the test turns back into hertz.
    const Case cases[] = {{99.0f, 80.0f, 10.0f}, {0.0f, 20000.0f, 2500.0f}};
    for (const Case& c : cases) {
        SpeakerRig r;
        r.P[30] = c.damping;
        r.Targets(1.0f);
        const double coef = r.cab.targets[1];
        // One-pole corner: coef = 1 − exp(−2π·fc/rate).
        const double corner = -std::log(1.0 - coef) * kRate / (2.0 * kPi);
        EXPECT_NEAR(corner, c.cornerHz, c.tolHz) << c.damping;
    }
}

TEST(CabinetTargets, DelaysStayInsideTheRingsAndAboveTwoSamples) {
    SpeakerRig r;
    // Scale, scatter, size, flux and amount are all pushed up together to ask for the longest
    // delays.
    for (int a = 0; a < 3; ++a) r.P[31 + 3 * a] = 99;
    for (int a = 0; a < 3; ++a) r.P[32 + 3 * a] = 99;
    r.P[21] = 10;
    for (int a = 0; a < 3; ++a) r.F[31 + 3 * a] = 5.0f; // flux cannot push beyond the range
    r.Targets(2.0f);
    const float L = static_cast<float>(r.cab.RingLength());
    for (int l = 0; l < 3; ++l) {
        // For line l, entry 2 + 3l is the main delay and 3 + 3l the diffuser delay. A cubic spline
        // read needs points on both sides of its position, two of them ahead, so a delay must stay
        // above two samples.
        EXPECT_GE(r.cab.targets[2 + 3 * l], 2.001f);
        EXPECT_GE(r.cab.targets[3 + 3 * l], 2.001f);
        // The limit applies to the sum of a line's two delays, as each could fit the ring while
        // both together would not.
        EXPECT_LT(r.cab.targets[2 + 3 * l] + r.cab.targets[3 + 3 * l], L - 3);
    }
}

TEST(CabinetNetwork, NoLeakPassesTheDirectPathUnchanged) {
    SpeakerRig r;
    for (int a = 0; a < 3; ++a) r.P[33 + 3 * a] = 0;
    r.Targets(1.0f);
    EXPECT_EQ(r.cab.gainTarget, 1.0f);
    // At rate 1 the smoothed values take their targets at once; a glide in the gain would break
    // the exact comparison in the first samples.
    r.cab.rate = 1.0f;
    std::vector<float> x(2000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.1f * static_cast<float>(i));
    std::vector<float> y(x.size());
    r.cab.Process(x.data(), y.data(), static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], x[i]) << i;
}

TEST(CabinetNetwork, NoReflectionFeedsEachLineTheDrySampleAlone) {
    SpeakerRig r;
    r.P[29] = 0;
    r.Targets(1.0f);
    r.cab.rate = 1.0f;
    std::vector<float> x(500);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.07f * static_cast<float>(i));
    std::vector<float> y(x.size());
    r.cab.Process(x.data(), y.data(), static_cast<int>(x.size()));
    // The ring length is a power of two, so the mask also wraps a negative index back into the
    // ring.
    const int mask = r.cab.RingLength() - 1;
    // The slot just before writeIndex holds the newest sample, so back = 1 matches x[499] and back
    // = 400 matches x[100], the same in all three lines.
    for (int back = 1; back <= 400; ++back)
        for (int l = 0; l < 3; ++l)
            ASSERT_EQ(r.cab.delayLines[l][static_cast<size_t>((r.cab.writeIndex - back) & mask)],
                      x[x.size() - static_cast<size_t>(back)]);
}

// Reads near the end of a ring take their last samples from the copies of
// its start kept behind it; a copy that lags the ring reads stale samples.
TEST(CabinetNetwork, GuardCopiesBehindEachRingFollowItsStartAcrossWraps) {
    SpeakerRig r;
    r.Targets(1.0f);
    r.cab.rate = 1.0f;
    const int L = r.cab.RingLength();
    ASSERT_EQ(L & (L - 1), 0);
    // One sample more than the ring makes each call pass the wrap and end one slot further on than
    // it began, so the calls stop at different places near the start of the ring.
    std::vector<float> x(static_cast<size_t>(L) + 1);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.013f * static_cast<float>(i));
    for (int call = 0; call < 5; ++call) {
        r.cab.Process(x.data(), x.data(), static_cast<int>(x.size()));
        for (const auto* rings : {&r.cab.delayLines, &r.cab.diffuserLines})
            for (const std::vector<float>& ring : *rings) {
                ASSERT_EQ(static_cast<int>(ring.size()), L + CabinetNetwork::kGuard);
                for (int k = 0; k < CabinetNetwork::kGuard; ++k)
                    ASSERT_EQ(ring[static_cast<size_t>(L + k)], ring[static_cast<size_t>(k)])
                        << call << " " << k;
            }
    }
}

// Forces the fallback build of the sample loops, or lets the processor choose.
SimdPath ChooseSimdPath(bool fallback) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, the counterpart of unsetenv below.
    _putenv_s("ORVAT_SIMD", fallback ? "sse2" : "");
#else
    if (fallback)
        setenv("ORVAT_SIMD", "sse2", 1);
    else
        unsetenv("ORVAT_SIMD");
#endif
    // The path is selected after the variable has been changed, so that the choice takes it into
    // account.
    return SelectSimdPath();
}

// The wide build runs a settled network two samples at a time where its
// delays keep the later sample's reads clear of the earlier one's writes:
// delays on both sides of that limit, odd and even calls and wraps of the
// ring give what the fallback gives, bit for bit.
TEST(CabinetNetwork, SettledNetworkIsTheSameOnEveryBuild) {
    // The values crowd around 3.5 from both sides, in this list and in the main delays, and 2.001
    // is the shortest delay the targets allow.
    const float diffuserDelays[] = {2.001f, 3.0f, 3.4f, 3.5f, 3.6f, 4.0f, 4.9f, 37.25f};
    const float mainDelays[] = {2.001f, 3.49f, 3.51f, 180.3f};
    // Odd lengths leave a single sample over when samples are taken in pairs. Together the calls
    // make 4355 samples per build, with the state carried from one call to the next.
    const int calls[] = {63, 64, 1, 2, 130, 2048, 2047};
    for (const float dd : diffuserDelays)
        for (const float md : mainDelays) {
            std::vector<float> out[2];
            CabinetNetwork after[2];
            for (int build = 0; build < 2; ++build) {
                const SimdPath path = ChooseSimdPath(build == 0);
                // Skipping happens only after the variable has been cleared and the path chosen
                // again, so the fallback is not left forced for later tests.
                if (build == 1 && path != SimdPath::kAvx2) GTEST_SKIP() << "no wider build here";
                SpeakerRig r;
                r.Targets(1.0f);
                r.cab.targets[2] = md;
                r.cab.targets[3] = dd;
                // Entry 6 is the diffuser delay of the second line, set one sample longer so that
                // the lines do not all share one delay.
                r.cab.targets[6] = dd + 1.0f;
                // Copying delays, gain and diffusion from their targets settles the network before
                // the first sample; any value still gliding would keep it from counting as
                // settled.
                r.cab.current = r.cab.targets;
                r.cab.gain = r.cab.gainTarget;
                for (int l = 0; l < 3; ++l) r.cab.diffusion[l] = r.cab.diffusionTarget[l];
                // The seed restarts for each build, so both get the same noise.
                uint32_t seed = 5;
                for (const int n : calls) {
                    std::vector<float> x(static_cast<size_t>(n));
                    for (float& v : x) {
                        seed = seed * 1664525u + 1013904223u;
                        // The factor is close to 2^-31, which maps the 32-bit range onto about −1
                        // to 1. The multiplication above wraps modulo 2^32, as unsigned arithmetic
                        // does.
                        v = static_cast<float>(seed) * 4.6566e-10f - 1.0f;
                    }
                    r.cab.Process(x.data(), x.data(), n);
                    out[build].insert(out[build].end(), x.begin(), x.end());
                }
                after[build] = r.cab;
            }
            ChooseSimdPath(false);
            SCOPED_TRACE(testing::Message() << "delays " << md << ", " << dd);
            ASSERT_EQ(out[0], out[1]);
            // Equal output alone could hide a difference still travelling in the lines, so the
            // stored state is compared as well.
            EXPECT_EQ(after[0].delayLines, after[1].delayLines);
            EXPECT_EQ(after[0].diffuserLines, after[1].diffuserLines);
            EXPECT_EQ(after[0].lineLowpass, after[1].lineLowpass);
            EXPECT_EQ(after[0].current, after[1].current);
            EXPECT_EQ(after[0].writeIndex, after[1].writeIndex);
        }
}

TEST(CabinetNetwork, StableAndFiniteUnderTenSecondsOfFullScaleNoise) {
    struct Extreme {
        float size, reflection, damping, scatter, leak, scale;
    };
    // Columns follow the struct: size, reflection, damping, scatter, leak, scale. Both ends of
    // size and damping are paired with near-full reflection, where the feedback decays slowest.
    const Extreme cases[] = {{10, 99, 0, 99, 99, 99},
                             {0.1f, 99, 0, 0, 99, 10},
                             {10, 99, 99, 99, 99, 10},
                             {0.1f, 99, 99, 0, 0, 99}};
    for (const Extreme& e : cases) {
        SpeakerRig r;
        r.P[21] = e.size;
        r.P[29] = e.reflection;
        r.P[30] = e.damping;
        for (int a = 0; a < 3; ++a) {
            r.P[31 + 3 * a] = e.scale;
            r.P[32 + 3 * a] = e.scatter;
            r.P[33 + 3 * a] = e.leak;
        }
        r.Targets(2.0f);
        r.cab.rate = 1.0f;
        std::vector<float> buf(64);
        uint32_t seed = 99;
        float peak = 0.0f;
        // Ten seconds make 480000 / 64 = 7500 blocks. Processing is in place, so the buffer is
        // filled with new noise each time.
        for (int block = 0; block < static_cast<int>(10 * kRate) / 64; ++block) {
            for (float& v : buf) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed) * 4.6566e-10f - 1.0f;
            }
            r.cab.Process(buf.data(), buf.data(), 64);
            for (float v : buf) {
                // The peak alone would miss a NaN: std::max(peak, NaN) keeps peak, because the
                // comparison is false.
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, std::fabs(v));
            }
        }
        EXPECT_LT(peak, 50.0f) << "size " << e.size << " damping " << e.damping;
    }
}

// Negative positions must round down, not towards zero: −7.5 has the whole part −8, which the mask
// 15 turns into index 8, and the fraction 0.5, just like 8.5.
TEST(CubicBSpline, ReproducesLinesAndWrapsNegativePositions) {
    std::vector<float> ring(16);
    for (int i = 0; i < 16; ++i) ring[static_cast<size_t>(i)] = static_cast<float>(i);
    // Away from the wrap a B-spline reproduces a straight line (scaled by 6·0.166666).
    for (float pos : {3.0f, 3.25f, 7.5f, 11.9f})
        EXPECT_NEAR(ReadCubicBSpline(ring.data(), 15, pos), pos * 0.999996f, 1e-4f) << pos;
    // A constant ring reads the same across the wrap, where the straight line would jump from 15
    // to 0.
    std::vector<float> constant(16, 2.0f);
    EXPECT_NEAR(ReadCubicBSpline(constant.data(), 15, -5.3f), 2.0f, 1e-4f);
    // −16 + 8.5 reads the same as 8.5.
    EXPECT_EQ(ReadCubicBSpline(ring.data(), 15, -7.5f), ReadCubicBSpline(ring.data(), 15, 8.5f));
}

// Targets skipped for unchanged inputs are the targets computed anew; a
// moved input or a network initialised again computes them again.
TEST(CabinetTargets, SkippedTargetsAreTheTargetsComputedAnew) {
    SpeakerRig r;
    CabinetTargetMemo memo;
    // Collects everything the target computation is checked for, so that one comparison covers
    // delays, coefficients, gain and diffusion.
    auto row = [](const CabinetNetwork& c) {
        std::vector<float> v = c.targets;
        v.push_back(c.gainTarget);
        for (float d : c.diffusionTarget) v.push_back(d);
        return v;
    };
    // The first pass starts with an empty memo. Later changes add up, each altering one thing, so
    // a memo that overlooked it would leave old targets in place.
    for (int change = 0; change < 4; ++change) {
        if (change == 1) r.F[31] = 0.2f; // a flux offset of X Scale
        if (change == 2) r.P[21] = 2.0f; // Size
        // The inputs are the same as in the pass before; only the initialisation tells the memo
        // that its targets no longer stand.
        if (change == 3) r.cab.Init(3, static_cast<float>(static_cast<int>(0.05f * kRate)));
        ComputeCabinetTargets(r.cab, {r.P, r.F, r.P, r.fx.params.data(), 1.0f, kRate}, memo);
        // The full computation runs on a copy, so it cannot repair targets in r.cab that the memo
        // wrongly skipped.
        CabinetNetwork anew = r.cab;
        ComputeCabinetTargets(anew, {r.P, r.F, r.P, r.fx.params.data(), 1.0f, kRate});
        EXPECT_EQ(row(r.cab), row(anew)) << change;
    }
}

} // namespace
