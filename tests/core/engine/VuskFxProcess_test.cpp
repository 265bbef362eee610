/*
 * Runs generated sines and noise through the engine and checks both the output samples and
 * internal state such as smoothed values, filter designs and counters. A small wrapper initialises
 * an engine and feeds it signals in blocks through ProcessBlock. State carries over from one run
 * to the next, and the tests of glides, fades and decay depend on that. Where one stage is under
 * test the others are usually switched off. Several comparisons are exact, so even a change in
 * rounding can break them.
 */
#include "core/engine/VuskFx.h"

#include "core/dsp/SimdPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
using P = VuskFx::EParam;

// A headless engine with buffers for one or two channels.
struct Engine {
    std::unique_ptr<VuskFx> fx = std::make_unique<VuskFx>();
    int channels;

    // Init runs here, so settings made with Set come after it but before the first Run. The first
    // stretch then takes them at once instead of gliding to them.
    explicit Engine(int nChannels = 2) : channels(nChannels) { fx->Init(kRate, nChannels); }

    Engine& Set(int param, float value) {
        fx->params[static_cast<size_t>(param)].SetValue(value);
        return *this;
    }
    float Get(int param) const { return fx->params[static_cast<size_t>(param)].value; }

    // Processes each channel's signal in blocks of `block` frames and returns the output.
    std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& in, int block = 64) {
        // Processing is done in place on a copy, so the caller's input stays intact for
        // comparison.
        std::vector<std::vector<float>> out = in;
        const int n = static_cast<int>(in[0].size());
        for (int pos = 0; pos < n; pos += block) {
            const int len = std::min(block, n - pos);
            // With one channel both pointers name the same buffer, and ProcessBlock is told to use
            // one. Any further signal in the input is then returned unprocessed.
            float* io[2] = {out[0].data() + pos, out[channels - 1].data() + pos};
            fx->ProcessBlock(io, io, channels, len);
        }
        return out;
    }
};

std::vector<float> Sine(int n, float hz, float amp = 0.5f, float phase = 0.0f) {
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] =
            amp * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate + phase);
    return x;
}

std::vector<float> Noise(int n, uint32_t seed, float amp = 1.0f) {
    std::vector<float> x(static_cast<size_t>(n));
    for (float& v : x) {
        // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same sequence on every
        // run.
        seed = seed * 1664525u + 1013904223u;
        // The factor is about 2^-31, which maps the 32-bit range to roughly -1 to 1 before amp is
        // applied.
        v = amp * (static_cast<float>(seed) * 4.6566e-10f - 1.0f);
    }
    return x;
}

void ExpectAllFinite(const std::vector<std::vector<float>>& out) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    for (const auto& ch : out)
        for (float v : ch) ASSERT_TRUE(std::isfinite(v));
}

TEST(VuskFxProcess, WetMixZeroPassesInputExactly) {
    Engine e;
    e.Set(P::kWetMix, 0);
    const std::vector<std::vector<float>> in = {Noise(4096, 1), Noise(4096, 2)};
    const auto out = e.Run(in);
    // Exact equality: at zero wet mix the input must come through without even a rounding error.
    EXPECT_EQ(out, in);
    // Wet Mix 0 with Global On off: fully wet.
    e.Set(P::kGlobalOn, 0);
    const auto wet = e.Run(in);
    EXPECT_NE(wet, in);
}

TEST(VuskFxProcess, AmpSkippedEntirelyAtAmountZero) {
    // Amount 0 and switch 0 must both lead to the same skip. The value 1 set further down is a
    // normal "on" for either parameter.
    for (int param : {int(P::kAmpAmount), int(P::kAmpOn)}) {
        Engine e;
        e.Set(P::kFilterOn, 0).Set(P::kSpeakerOn, 0).Set(param, 0);
        e.fx->captureEnabled = 1;
        const std::vector<std::vector<float>> in = {Noise(3000, 3), Noise(3000, 4)};
        EXPECT_EQ(e.Run(in), in) << param;
        // The write position moves only when the amp runs, so 0 shows that the stage was skipped
        // and did not merely leave the signal unchanged.
        EXPECT_EQ(e.fx->captureWritePos.load(), 0) << param;
        // With the amp on, the counter moves and the signal changes.
        e.Set(param, 1);
        EXPECT_NE(e.Run(in), in);
        // Counts frames, not samples: two channels of 3000 frames advance it by 3000.
        EXPECT_EQ(e.fx->captureWritePos.load(), 3000);
    }
}

TEST(VuskFxProcess, NeutralAmpDoublesASmallSignal) {
    Engine e(1);
    e.Set(P::kFilterOn, 0).Set(P::kSpeakerOn, 0);
    e.Set(P::kHardClip, 0).Set(P::kDrive, 0).Set(P::kAutoGain, 0).Set(P::kOutGain, 0);
    // The amplitude is tiny so that the shaper stays in its nearly linear region, where the gain
    // can be read off directly.
    const std::vector<std::vector<float>> in = {Sine(9600, 1000, 0.001f)};
    const auto out = e.Run(in);
    // The first 4800 samples (0.1 s) are left out as settling time. The tolerance is 1 % of the
    // expected peak of 0.002.
    for (size_t i = 4800; i < in[0].size(); ++i) ASSERT_NEAR(out[0][i], 2 * in[0][i], 2e-5f) << i;
}

TEST(VuskFxProcess, RectifyDoublesTheFrequency) {
    Engine e(1);
    e.Set(P::kFilterOn, 0).Set(P::kSpeakerOn, 0).Set(P::kRectify, 100).Set(P::kHardClip, 0);
    const int n = 48000;
    const auto out = e.Run({Sine(n, 500, 0.5f)});
    // Correlates the output with a cosine and a sine at one frequency. The second half lasts 0.5 s
    // and so holds whole cycles, 250 at 500 Hz and 500 at 1000 Hz, which keeps one tone from
    // leaking into the other's result.
    auto power = [&](float hz) {
        double re = 0, im = 0;
        for (int i = n / 2; i < n; ++i) {
            const double w = 2 * 3.14159265358979 * hz * i / kRate;
            re += out[0][static_cast<size_t>(i)] * std::cos(w);
            im += out[0][static_cast<size_t>(i)] * std::sin(w);
        }
        return re * re + im * im;
    };
    // A fully rectified sine repeats twice per input cycle, so the input frequency should nearly
    // vanish. A factor of 100 in power is 20 dB.
    EXPECT_GT(power(1000), 100 * power(500));
    // The DC blocker removes the rectified mean.
    double mean = 0;
    // For scale, a rectified sine of amplitude 0.5 has a mean of about 0.32 before any amp gain.
    for (int i = n / 2; i < n; ++i) mean += out[0][static_cast<size_t>(i)];
    EXPECT_LT(std::fabs(mean / (n / 2)), 0.01);
}

TEST(VuskFxProcess, BalanceTakesTheAmpFromOneChannel) {
    Engine e;
    e.Set(P::kFilterOn, 0).Set(P::kSpeakerOn, 0).Set(P::kBalance, 100).Set(P::kDrive, 30);
    const std::vector<std::vector<float>> in = {Sine(4800, 300), Sine(4800, 300)};
    const auto out = e.Run(in);
    double diffL = 0, diffR = 0;
    for (size_t i = 0; i < in[0].size(); ++i) {
        diffL = std::max(diffL, double(std::fabs(out[0][i] - in[0][i])));
        diffR = std::max(diffR, double(std::fabs(out[1][i] - in[1][i])));
    }
    // At balance 100 the left channel must come through nearly unchanged while the right one is
    // plainly driven; both carry the same input, so the difference comes from the balance alone.
    EXPECT_LT(diffL, 1e-4);
    EXPECT_GT(diffR, 0.1);
}

TEST(VuskFxProcess, MonoMatchesEachChannelOfStereo) {
    Engine mono(1), stereo(2);
    for (Engine* e : {&mono, &stereo}) e->Set(P::kDrive, 25).Set(P::kEmphasisGain, 9);
    const auto x = Noise(5000, 11, 0.7f);
    const auto m = mono.Run({x});
    const auto s = stereo.Run({x, x});
    // Exact equality, so the one-channel and two-channel paths may not differ even in rounding.
    EXPECT_EQ(m[0], s[0]);
    EXPECT_EQ(m[0], s[1]);
}

TEST(VuskFxProcess, BlocksAreCutIntoStretchesOfAtMost64) {
    // 65 frames run as 33 + 32, and 1000 frames as fifteen of 63 and one of 55:
    // the same as calls of those lengths.
    struct Case {
        int frames;
        std::vector<int> stretches;
    };
    // The lengths follow from rounding up twice: 1000 / 64 gives 16 stretches and 1000 / 16 gives
    // 63 frames each. Fifteen of those make 945, which leaves 55 for the last.
    std::vector<int> of1000(15, 63);
    of1000.push_back(55);
    const Case cases[] = {{65, {33, 32}}, {64, {64}}, {1000, of1000}};
    for (const Case& c : cases) {
        // Both engines are new, so they start from the same state and differ only in how the
        // frames are handed over.
        Engine whole, parts;
        const std::vector<std::vector<float>> in = {Noise(c.frames, 5), Noise(c.frames, 6)};
        auto a = in, b = in;
        float* ioA[2] = {a[0].data(), a[1].data()};
        whole.fx->ProcessBlock(ioA, ioA, 2, c.frames);
        int pos = 0;
        for (int len : c.stretches) {
            float* ioB[2] = {b[0].data() + pos, b[1].data() + pos};
            parts.fx->ProcessBlock(ioB, ioB, 2, len);
            pos += len;
        }
        EXPECT_EQ(a, b) << c.frames;
    }
}

TEST(VuskFxProcess, FirstStretchAfterInitTakesTargetsAtOnce) {
    Engine e;
    e.Set(P::kLowCutoff, 400).Set(P::kDrive, 30).Set(P::kWetMix, 40);
    // 64 frames are exactly one stretch, so the checks below see the state after a single update.
    e.Run({Noise(64, 1), Noise(64, 2)});
    for (int i = 0; i < VuskFx::kNumParams; ++i) EXPECT_EQ(e.fx->smoothed[i], e.Get(i)) << i;
    // A reference, so the check at the end of the test sees the coefficients as they are then.
    const FilterSection& s = e.fx->channels[0].lowCut.sections[0];
    for (int j = 0; j < 6; ++j) EXPECT_EQ(s.coef[j], s.target[j]);
    EXPECT_EQ(e.fx->jumpToTargets, 0);
    EXPECT_EQ(e.fx->noSmoothing, 0);
    // Later changes glide.
    e.Set(P::kDrive, 0);
    e.Run({Noise(64, 1), Noise(64, 2)});
    // After one stretch the value must have left 30 without arriving at 0.
    EXPECT_GT(e.fx->smoothed[P::kDrive], 1.0f);
    EXPECT_LT(e.fx->smoothed[P::kDrive], 30.0f);
    // Reset(false) keeps the smoothing but jumps the designs.
    e.fx->Reset(false);
    e.Set(P::kLowCutoff, 2000);
    const float before = e.fx->smoothed[P::kLowCutoff];
    e.Run({Noise(64, 1), Noise(64, 2)});
    // The smoothed cutoff is only on its way from 400 to 2000, yet the coefficients below already
    // equal their targets: the two kinds of gliding are reset separately.
    EXPECT_NE(e.fx->smoothed[P::kLowCutoff], 2000.0f);
    EXPECT_GT(e.fx->smoothed[P::kLowCutoff], before);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(s.coef[j], s.target[j]);
}

TEST(VuskFxProcess, ZeroFramesRefreshesTheDesignsOnly) {
    Engine e(1);
    e.Set(P::kHighCutoff, 3000);
    // With zero frames no sample is touched, so null buffers are allowed.
    e.fx->ProcessBlock(nullptr, nullptr, 1, 0);
    // A section stores its frequency as a fraction of the sample rate: 3000 Hz is 0.0625 at 48
    // kHz.
    EXPECT_NEAR(e.fx->channels[0].highCut.sections[0].freq * kRate, 3000.0f, 1.0f);
    EXPECT_EQ(e.fx->smoothed[P::kHighCutoff], 0.0f); // no stretch ran
}

TEST(VuskFxProcess, FilterOffCrossfadesToDry) {
    Engine e;
    e.Set(P::kAmpOn, 0).Set(P::kSpeakerOn, 0).Set(P::kLowCutoff, 2000);
    const std::vector<std::vector<float>> in = {Noise(4800, 8), Noise(4800, 9)};
    EXPECT_NE(e.Run(in), in);
    e.Set(P::kFilterOn, 0);
    auto fade = e.Run(in);
    // No step at the switch: the first samples after it still follow the filter.
    for (int i = 0; i < 20000 / 64; ++i) fade = e.Run(in);
    // The loop has run 312 passes of 4800 frames, about 31 s of signal, so that the smoothed
    // switch can fall this low. The exact comparison after it needs the filtered share to be gone
    // altogether.
    EXPECT_LE(e.fx->smoothed[P::kFilterOn], 1e-9f);
    EXPECT_EQ(e.Run(in), in);
}

TEST(VuskFxProcess, ResidueReturnsWhatTheFiltersRemoved) {
    Engine e;
    // At 100 % the part the filters took out is added back: filtered + (input - filtered) = input,
    // whatever the cutoffs and slopes. Only rounding remains, hence the small tolerance in the
    // check.
    e.Set(P::kAmpOn, 0).Set(P::kSpeakerOn, 0).Set(P::kResidueMix, 100);
    e.Set(P::kLowCutoff, 500).Set(P::kHighCutoff, 4000).Set(P::kLowSlope, 36);
    const std::vector<std::vector<float>> in = {Noise(9600, 12), Noise(9600, 13)};
    const auto out = e.Run(in);
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < in[0].size(); ++i)
            ASSERT_NEAR(out[c][i], in[c][i], 1e-5f) << c << " " << i;
}

TEST(VuskFxProcess, CrossedCornersMeetAtTheirGeometricMean) {
    Engine e;
    e.Set(P::kLowCutoff, 4000).Set(P::kHighCutoff, 1000);
    e.Run({Noise(64, 1), Noise(64, 2)});
    const float lo = e.fx->channels[0].lowCut.sections[0].freq;
    const float hi = e.fx->channels[0].highCut.sections[0].freq;
    EXPECT_FLOAT_EQ(lo, hi);
    // The low cut lies above the high cut here, so both move to sqrt(4000 * 1000) = 2000 Hz.
    EXPECT_NEAR(lo * kRate, 2000.0f, 1.0f);
}

TEST(VuskFxProcess, MidSideMatricesGlideAndMonoIgnoresThem) {
    Engine lr, ms;
    ms.Set(P::kChannelMode, 1);
    // Drive and an off-centre balance make the two modes audibly different; if both channels got
    // the same linear treatment, encoding and decoding would cancel out.
    for (Engine* e : {&lr, &ms}) e->Set(P::kDrive, 20).Set(P::kBalance, 60);
    const std::vector<std::vector<float>> in = {Sine(4800, 200), Sine(4800, 330)};
    EXPECT_NE(lr.Run(in), ms.Run(in));
    const float s = 0.70710677f;
    // The factor is 1 / sqrt(2). The minus sign sits at entry 2 for encoding and at entry 1 for
    // decoding, mirrored places in a 2 x 2 matrix, so that one undoes the other. The tolerance
    // allows for a glide that has not quite ended.
    EXPECT_NEAR(ms.fx->encodeMatrix.current[0], s, 1e-4f);
    EXPECT_NEAR(ms.fx->encodeMatrix.current[2], -s, 1e-4f);
    EXPECT_NEAR(ms.fx->decodeMatrix.current[1], -s, 1e-4f);

    Engine monoLr(1), monoMs(1);
    monoMs.Set(P::kChannelMode, 1);
    const auto x = Noise(3000, 21);
    EXPECT_EQ(monoLr.Run({x}), monoMs.Run({x}));
}

TEST(VuskFxProcess, ExtremeSettingsStayFinite) {
    Engine e;
    e.Set(P::kDrive, 50).Set(P::kFold, 100).Set(P::kBias, 100).Set(P::kDynBias, 100);
    e.Set(P::kEmphasisGain, 24).Set(P::kEmphasisWidth, 0.1f).Set(P::kAmpAmount, 2);
    e.Set(P::kReflection, 99).Set(P::kDamping, 0).Set(P::kSpeakerAmount, 2);
    // 30000 Hz lies above half the sample rate (24000 Hz), so the filter design has to cope with a
    // cutoff that the signal cannot contain.
    e.Set(P::kLowPeak, 12).Set(P::kHighPeak, 12).Set(P::kLowCutoff, 30000);
    e.Set(P::kFlux, 100).Set(P::kFluxRate, 100).Set(P::kDynamics, 100).Set(P::kResidueMix, 100);
    const auto out = e.Run({Noise(48000, 31), Noise(48000, 32)}, 512);
    ExpectAllFinite(out);
}

TEST(VuskFxProcess, TailDecaysAfterSilence) {
    Engine e;
    e.Set(P::kFlux, 60);
    e.Run({Noise(4800, 1), Noise(4800, 2)});
    // Three seconds of silence follow the noise, and the checks look at the last 0.1 s.
    const std::vector<std::vector<float>> silence(2, std::vector<float>(48000 * 3, 0.0f));
    const auto out = e.Run(silence);
    for (int c = 0; c < 2; ++c)
        for (size_t i = out[c].size() - 4800; i < out[c].size(); ++i) {
            ASSERT_LT(std::fabs(out[c][i]), 1e-4f);
            // A sample must be exactly zero or well above the denormal range, which starts near
            // 1e-38; calculating with denormals can be very slow.
            ASSERT_TRUE(out[c][i] == 0.0f || std::fabs(out[c][i]) > 1e-30f); // no denormal soup
        }
}

TEST(VuskFxProcess, FluxDisabledFreezesGeneratorsAndOffsets) {
    Engine e;
    e.Set(P::kFlux, 100);
    e.Run({Noise(6400, 1), Noise(6400, 2)});
    // Turned off only after a run, so the generators have already moved. The snapshots below must
    // then stay the same: offsets are held, not returned to zero.
    e.fx->fluxEnabled = 0;
    const uint32_t noise = e.fx->fluxNoiseState;
    const float offset = e.fx->fluxOffsetL[VuskFx::kBias];
    const float phase = e.fx->channels[0].flux[VuskFx::kBias].phase;
    e.Run({Noise(6400, 1), Noise(6400, 2)});
    EXPECT_EQ(e.fx->fluxNoiseState, noise);
    EXPECT_EQ(e.fx->fluxOffsetL[VuskFx::kBias], offset);
    EXPECT_EQ(e.fx->channels[0].flux[VuskFx::kBias].phase, phase);
}

TEST(VuskFxProcess, ChangedSettingsRedesignAfterAQuietStretch) {
    Engine e(1);
    const std::vector<std::vector<float>> in = {Noise(6400, 4)};
    e.Run(in);
    const FilterSection& s = e.fx->channels[0].lowCut.sections[0];
    const float before = s.freq;
    e.Set(P::kLowCutoff, 800);
    e.Run(in);
    // The design follows the smoothed cutoff, and 6400 frames are enough to bring it within 0.5 Hz
    // of the new setting.
    EXPECT_NEAR(s.freq * kRate, 800.0f, 0.5f);
    EXPECT_NE(s.freq, before);
    // Unchanged calls keep gliding toward the design.
    const float distance = std::fabs(s.target[1] - s.coef[1]);
    e.Run(in);
    // Strictly smaller, so the coefficients must still be short of their target at this point; had
    // they arrived, this would compare 0 with 0 and fail.
    EXPECT_LT(std::fabs(s.target[1] - s.coef[1]), distance);
}

// A change of a cut setting redoes the cut designs, of a speaker setting the
// speaker designs; either way every design is the one a fresh engine makes.
TEST(VuskFxProcess, EachDesignFollowsItsOwnSettings) {
    const std::vector<std::vector<float>> in = {Noise(640, 4)};
    Engine e(1);
    e.Run(in);
    for (auto [param, value] : {std::pair{P::kSize, 3.0f}, std::pair{P::kLowSlope, 30.0f},
                                std::pair{P::kHighCutoff, 5000.0f}, std::pair{P::kMidGain, 9.0f}}) {
        e.Set(param, value);
        e.Run(in);
        Engine fresh(1);
        // Changes add up over the loop, so the new engine needs every current value and not just
        // the one set last.
        for (int i = 0; i < VuskFx::kNumParams; ++i) fresh.Set(i, e.Get(i));
        fresh.Run(in);
        const VuskFxChannel& a = e.fx->channels[0];
        const VuskFxChannel& b = fresh.fx->channels[0];
        auto same = [](const FilterSection& x, const FilterSection& y) {
            // Compares the targets and not the running coefficients, because the older engine is
            // still gliding while the new one has jumped.
            return std::memcmp(x.target, y.target, sizeof x.target) == 0;
        };
        EXPECT_TRUE(same(a.speakerLow, b.speakerLow) && same(a.speakerMid, b.speakerMid) &&
                    same(a.speakerHigh, b.speakerHigh))
            << param;
        for (int k = 0; k < kMaxCutSections; ++k)
            EXPECT_TRUE(same(a.lowCut.sections[k], b.lowCut.sections[k]) &&
                        same(a.highCut.sections[k], b.highCut.sections[k]))
                << param << ", section " << k;
    }
}

TEST(VuskFxProcess, CallsOutsideTheContractPassSafely) {
    // Without Init there is no rate: the input passes unchanged.
    VuskFx raw;
    std::vector<float> x = Noise(256, 9), y(256);
    float* in[1] = {x.data()};
    float* out[1] = {y.data()};
    raw.ProcessBlock(in, out, 1, 256);
    EXPECT_EQ(x, y);

    // Initialised for one channel, run with two: the second channel's cabinet
    // has no rings and passes; nothing is read or written out of bounds.
    Engine e(1);
    // Changes the wrapper's count alone; the engine itself was initialised for one channel.
    e.channels = 2;
    const auto result = e.Run({Noise(2048, 1), Noise(2048, 2)});
    ExpectAllFinite(result);
}

void SetSimdOverride(const char* value) {
#ifdef _WIN32
    // An empty value removes the variable on Windows, matching the unsetenv branch.
    _putenv_s("ORVAT_SIMD", value ? value : "");
#else
    if (value)
        setenv("ORVAT_SIMD", value, 1);
    else
        unsetenv("ORVAT_SIMD");
#endif
}

// The AVX2 build of the sample loops computes what the SSE2 build does, bit
// for bit, with every stage and every skipped-work variant in play.
TEST(VuskFxProcess, BothSimdPathsGiveTheSameSamples) {
    const char* was = std::getenv("ORVAT_SIMD");
    // Copied at once, since the pointer from getenv may become invalid when the variable is set.
    // After that, was only tells whether there was a value.
    const std::string saved = was ? was : "";
    auto render = [](int channels, const char* path) {
        // The override has to be in place before the engine is built and run, as render never
        // selects a path itself.
        SetSimdOverride(path);
        Engine e(channels);
        e.Set(P::kLowSlope, 48).Set(P::kHighSlope, 30).Set(P::kHighCutoff, 6000);
        e.Set(P::kFold, 40).Set(P::kRectify, 30).Set(P::kDynamics, 50).Set(P::kBias, 20);
        e.Set(P::kEmphasisGain, 9).Set(P::kResidueMix, 40).Set(P::kFlux, 60);
        e.Set(P::kChannelMode, channels == 2 ? 1.0f : 0.0f);
        std::vector<std::vector<float>> in = {Noise(24000, 5, 0.7f), Sine(24000, 220.0f)};
        // Blocks of 100 frames run as two stretches of 50 and the later blocks of 64 as one, so
        // two stretch lengths are covered.
        std::vector<std::vector<float>> out = e.Run(in, 100);
        // Then settled values (the glide-free loops), and a change that glides again.
        e.Set(P::kDrive, 30);
        std::vector<std::vector<float>> more = e.Run(in, 64);
        for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), more[c].begin(), more[c].end());
        return std::make_pair(out, ActiveSimdPath());
    };
    for (int channels : {1, 2}) {
        const auto [fallback, fallbackPath] = render(channels, "sse2");
        const auto [native, nativePath] = render(channels, nullptr);
        EXPECT_EQ(fallbackPath, SimdPath::kSse2);
        // Where AVX2 is not in use there is no second path to compare with, so the case is
        // skipped.
        if (nativePath != SimdPath::kAvx2) continue;
        // Only processed channels are compared; in mono the second signal is just the copied
        // input. memcmp is stricter than ==, as it also tells -0 from +0.
        for (int c = 0; c < channels; ++c) {
            ASSERT_EQ(fallback[c].size(), native[c].size());
            EXPECT_EQ(
                std::memcmp(fallback[c].data(), native[c].data(), sizeof(float) * native[c].size()),
                0)
                << channels << " channels, channel " << c;
        }
    }
    SetSimdOverride(was ? saved.c_str() : nullptr);
    // Selects again after the variable is restored, so that later tests in the same process do not
    // stay on a path forced here.
    SelectSimdPath();
}

TEST(WriteCaptureRing, WrapsAtTheEnd) {
    std::vector<CaptureRing> rings;
    for (int c = 0; c < 2; ++c) {
        rings.emplace_back(8192);
        // The marker -1 does not occur in the data written below, so untouched places can be
        // recognised.
        for (size_t i = 0; i < 8192; ++i) rings.back()[i] = -1.0f;
    }
    std::vector<float> a(10), b(10);
    for (int i = 0; i < 10; ++i) a[static_cast<size_t>(i)] = static_cast<float>(i);
    float* bufs[2] = {a.data(), b.data()};
    WriteCaptureRing(rings, 8190, bufs, 1, 10);
    EXPECT_EQ(rings[0][8190], 0.0f);
    EXPECT_EQ(rings[0][8191], 1.0f);
    // Writing starts at 8190, so values 0 and 1 fill the last two places and the other eight wrap
    // around: value 2 lands at index 0 and value 9 at index 7.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rings[0][static_cast<size_t>(i)], i + 2.0f);
    EXPECT_EQ(rings[0][8], -1.0f);
    EXPECT_EQ(rings[1][8190], -1.0f); // a channel the stretch did not process keeps its contents
}

TEST(VuskFxResponse, IdentitySectionsContributeExactlyOne) {
    Engine e(1);
    e.Set(P::kLowCutoff, 100).Set(P::kHighCutoff, 8000);
    // A call with zero frames is enough to refresh the filter designs for the new cutoffs.
    e.fx->ProcessBlock(nullptr, nullptr, 1, 0);
    const float freqs[] = {0.0005f, 0.002f, 0.01f, 0.1f, 0.2f, 0.4f};
    float all[6], expected[6] = {1, 1, 1, 1, 1, 1};
    e.fx->GetFilterResponse(freqs, all, 6, 0, false, 0);
    const VuskFxChannel& ch = e.fx->channels[0];
    // The expected curve multiplies in just the first section of each cut. Exact equality then
    // shows that the remaining sections contribute a factor of one without rounding.
    ch.lowCut.sections[0].ApplyMagnitude(freqs, expected, 6, false);
    ch.highCut.sections[0].ApplyMagnitude(freqs, expected, 6, false);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i], expected[i]) << freqs[i];
    // Pass band near unity, corners cut.
    EXPECT_NEAR(10 * std::log10(all[2]), 0.0, 0.5);
    // The lowest frequency, 0.0005, is 24 Hz, two octaves below the 100 Hz corner; the highest,
    // 0.4, is 19200 Hz, above the 8000 Hz corner.
    EXPECT_LT(all[0], 0.5f);
    EXPECT_LT(all[5], 0.5f);

    // Emphasis queries: +12 dB before the shaper, its inverse after it at 100 %.
    e.Set(P::kEmphasisGain, 12).Set(P::kEmphasisCenter, 1000);
    e.Run({Noise(64, 1)});
    const float fc = 1000.0f / kRate;
    float pre = 0, post = 0;
    e.fx->GetFilterResponse(&fc, &pre, 1, 1, true, 0);
    e.fx->GetFilterResponse(&fc, &post, 1, 2, true, 0);
    // The response is a power ratio, so decibels are 10 * log10 and a gain and its inverse
    // multiply to 1.
    EXPECT_GT(10 * std::log10(pre), 6.0);
    EXPECT_NEAR(pre * post, 1.0f, 1e-3f);
}

} // namespace
