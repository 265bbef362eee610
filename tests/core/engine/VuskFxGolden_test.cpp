// Guards refactors of the processing chain: the engine's output for a table
// of settings, mono and stereo, against a stored fixture of what it computed
// before. Deviations of float rounding pass; anything that changes what the
// chain computes does not.
//
// The fixture holds, per case and channel, every 128th output sample and the
// energy of each 128-sample block (so that every sample counts). To regenerate
// it after an intended change of the sound, run the test with
//   ORVAT_WRITE_GOLDEN=1 build/tests/core/orvat_core_tests --gtest_filter='VuskFxGolden.*'
// which rewrites tests/core/engine/data/VuskFxGolden.bin from the current code.
// CTest runs it twice: on the processor's own loops and, with ORVAT_SIMD=sse2,
// on the fallback's.

#include "core/engine/VuskFx.h"

#include "core/dsp/SimdPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifndef ORVAT_TEST_DATA_DIR
#error "ORVAT_TEST_DATA_DIR must name tests/core"
#endif

namespace {

constexpr float kRate = 48000.0f;
constexpr int kFrames = 96000; // two seconds
constexpr int kStride = 128;   // one summary point per 128 samples and channel
using P = VuskFx::EParam;

const char* FixturePath() {
    return ORVAT_TEST_DATA_DIR "/engine/data/VuskFxGolden.bin";
}
// Renders kept from before changes that could not be exact, to show that
// each stays within the chain's rounding floor: from before the dynamics'
// power moved from std::pow to the lanes' power in double (within an ulp of
// it), and from before that power moved to float (within two ulps).
struct EarlierRenders {
    const char* path;
    const char* change;
};
const EarlierRenders kEarlierRenders[] = {
    {ORVAT_TEST_DATA_DIR "/engine/data/VuskFxGoldenBeforeLanePow.bin", "the lane power"},
    {ORVAT_TEST_DATA_DIR "/engine/data/VuskFxGoldenBeforeFloatPow.bin", "the power in float"},
};

struct Setting {
    int param;
    float value;
};

struct Case {
    const char* name;
    std::vector<Setting> settings;
    int block;     // frames per ProcessBlock call
    bool automate; // every continuous parameter moves once per 64 samples
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"defaults", {}, 64, false},
        {"flux", {{P::kFlux, 50}}, 512, false},
        {"heavy amp",
         {{P::kDrive, 40},
          {P::kFold, 80},
          {P::kRectify, 60},
          {P::kBias, 40},
          {P::kDynBias, 50},
          {P::kHardClip, 90},
          {P::kDynamics, 50},
          {P::kSmoothing, 20},
          {P::kEmphasisGain, 12},
          {P::kAutoGain, 2},
          {P::kAmpAmount, 1.5f}},
         100,
         false},
        {"extreme speaker",
         {{P::kSize, 10},
          {P::kFidelity, 0},
          {P::kPresence, 100},
          {P::kBassReflex, 99},
          {P::kMidGain, 24},
          {P::kMidPos, 10},
          {P::kSpeakerAmount, 2},
          {P::kReflection, 99},
          {P::kDamping, 0},
          {P::kXScale, 99},
          {P::kYScatter, 99},
          {P::kZLeak, 99},
          {P::kXLeak, 99},
          {P::kFlux, 30}},
         64,
         false},
        {"small speaker",
         {{P::kSize, 0.1f}, {P::kFidelity, 100}, {P::kMidGain, -24}, {P::kDamping, 99}},
         256,
         false},
        {"cuts and residue",
         {{P::kLowCutoff, 200},
          {P::kLowSlope, 48},
          {P::kLowPeak, 12},
          {P::kHighCutoff, 2000},
          {P::kHighSlope, 30},
          {P::kHighPeak, -6},
          {P::kResidueMix, 50},
          {P::kWetMix, 70}},
         64,
         false},
        {"mid/side and flux",
         {{P::kChannelMode, 1},
          {P::kBalance, 50},
          {P::kFlux, 100},
          {P::kFluxChaos, 70},
          {P::kFluxStereo, 80},
          {P::kFluxRate, 5}},
         64,
         false},
        {"automation", {{P::kFlux, 50}}, 64, true},
        {"automation long blocks", {{P::kFlux, 50}, {P::kChannelMode, 1}}, 512, true},
    };
    return cases;
}

// Noise, a gliding sine and bursts, so that envelopes and dynamics move.
std::vector<float> TestSignal(int channel) {
    std::vector<float> x(kFrames);
    uint32_t seed = 17u + static_cast<uint32_t>(channel);
    double phase = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed) * 4.6566e-10f - 1.0f;
        phase += 2.0 * 3.14159265358979 * (80.0 + 4000.0 * i / kFrames) / kRate;
        const float burst = (i / 6000) % 2 == 0 ? 1.0f : 0.1f;
        x[static_cast<size_t>(i)] =
            burst * (0.3f * noise + 0.5f * static_cast<float>(std::sin(phase + channel)));
    }
    return x;
}

// The summary of one render: every kStride-th sample, then each block's energy.
std::vector<float> Render(const Case& c, int channels) {
    auto fx = std::make_unique<VuskFx>();
    fx->Init(kRate, channels);
    for (const Setting& s : c.settings) fx->params[static_cast<size_t>(s.param)].SetValue(s.value);
    std::vector<float> base(VuskFx::kNumParams);
    for (int i = 0; i < VuskFx::kNumParams; ++i)
        base[static_cast<size_t>(i)] = fx->params[static_cast<size_t>(i)].value;

    std::vector<float> in[2] = {TestSignal(0), TestSignal(1)};
    std::vector<float> out[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
    int tick = 0;
    for (int pos = 0; pos < kFrames; pos += c.block) {
        const int n = std::min(c.block, kFrames - pos);
        for (int sub = 0; sub < n; sub += 64) {
            const int m = c.automate ? std::min(64, n - sub) : n;
            if (c.automate) {
                for (int i = 0; i < VuskFx::kNumParams; ++i) {
                    Param& p = fx->params[static_cast<size_t>(i)];
                    if (p.shape == ParamShape::kStepped) continue;
                    const float norm =
                        p.ToNormalized(base[static_cast<size_t>(i)]) +
                        0.05f * std::sin(0.05f * static_cast<float>(tick) + static_cast<float>(i));
                    p.SetValue(p.FromNormalized(std::clamp(norm, 0.0f, 1.0f)));
                }
                ++tick;
            }
            float* src[2] = {in[0].data() + pos + sub, in[1].data() + pos + sub};
            float* dst[2] = {out[0].data() + pos + sub, out[1].data() + pos + sub};
            fx->ProcessBlock(src, dst, channels, m);
            if (!c.automate) break;
        }
    }

    std::vector<float> summary;
    for (int ch = 0; ch < channels; ++ch) {
        const std::vector<float>& y = out[ch];
        for (int i = kStride - 1; i < kFrames; i += kStride)
            summary.push_back(y[static_cast<size_t>(i)]);
        for (int i = 0; i < kFrames; i += kStride) {
            double e = 0.0;
            for (int j = i; j < i + kStride; ++j)
                e += static_cast<double>(y[static_cast<size_t>(j)]) * y[static_cast<size_t>(j)];
            summary.push_back(static_cast<float>(e));
        }
    }
    return summary;
}

bool ReadFixture(std::vector<float>& values, const char* path = FixturePath()) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t b[4];
    while (std::fread(b, 1, 4, f) == 4) {
        const uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        float v;
        std::memcpy(&v, &u, 4);
        values.push_back(v);
    }
    std::fclose(f);
    return true;
}

bool WriteFixture(const std::vector<float>& values) {
    FILE* f = std::fopen(FixturePath(), "wb");
    if (!f) return false;
    for (float v : values) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
        std::fwrite(b, 1, 4, f);
    }
    return std::fclose(f) == 0;
}

// Every case's summary, mono then stereo, one after another; labels[k] names
// the one that starts at starts[k] (starts has one more entry: the end).
void RenderAll(std::vector<float>& current, std::vector<std::string>& labels,
               std::vector<size_t>& starts) {
    for (const Case& c : Cases())
        for (int channels : {1, 2}) {
            starts.push_back(current.size());
            labels.push_back(std::string(c.name) + (channels == 1 ? ", mono" : ", stereo"));
            const std::vector<float> s = Render(c, channels);
            current.insert(current.end(), s.begin(), s.end());
        }
    starts.push_back(current.size());
}

TEST(VuskFxGolden, OutputMatchesTheStoredRenders) {
    std::vector<float> current;
    std::vector<std::string> labels;
    std::vector<size_t> starts;
    RenderAll(current, labels, starts);

    if (std::getenv("ORVAT_WRITE_GOLDEN")) {
        ASSERT_TRUE(WriteFixture(current)) << FixturePath();
        GTEST_SKIP() << "fixture written: " << FixturePath();
    }
    std::vector<float> stored;
    ASSERT_TRUE(ReadFixture(stored)) << FixturePath();
    ASSERT_EQ(stored.size(), current.size());

    // Rounding in a chain with feedback and a shaper leaves differences of
    // about a part in a million of full scale (a changed weight of one ulp
    // in the cabinet's spline: 9e-7); a changed computation leaves far larger
    // ones (a smoothing constant 2 % off: 3e-4). The fixture comes from a
    // glibc build; another C runtime's exp, pow and log round differently in
    // the last bit, which the chain's feedback grows to some 6e-5.
#ifdef _WIN32
    constexpr double kTolerance = 2e-4;
#else
    constexpr double kTolerance = 2e-5;
#endif
    double worstAll = 0.0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        double worst = 0.0;
        size_t at = starts[k];
        for (size_t i = starts[k]; i < starts[k + 1]; ++i) {
            ASSERT_TRUE(std::isfinite(current[i])) << labels[k];
            const double d = std::fabs(static_cast<double>(current[i]) - stored[i]) /
                             std::max(1.0, std::fabs(static_cast<double>(stored[i])));
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        std::printf("%-32s largest deviation %.3g\n", labels[k].c_str(), worst);
        EXPECT_LE(worst, kTolerance) << labels[k] << ": value " << at - starts[k] << " is "
                                     << current[at] << ", stored " << stored[at];
        worstAll = std::max(worstAll, worst);
    }
    RecordProperty("max_deviation", std::to_string(worstAll));
    std::printf("largest deviation from the stored renders: %.3g (%s loops)\n", worstAll,
                ActiveSimdPath() == SimdPath::kAvx2 ? "AVX2" : "SSE2");
}

// A change that cannot be exact keeps the output within the chain's own
// rounding floor (one float ulp at the input moves the output by some
// -105 dB RMS of full scale): against the renders from before it, the
// stored samples differ by at most -100 dB RMS and 1e-4 at most.
TEST(VuskFxGolden, StaysWithinTheRoundingFloorOfEarlierRenders) {
    std::vector<float> current;
    std::vector<std::string> labels;
    std::vector<size_t> starts;
    RenderAll(current, labels, starts);
    for (const EarlierRenders& earlier : kEarlierRenders) {
        SCOPED_TRACE(earlier.change);
        std::vector<float> before;
        ASSERT_TRUE(ReadFixture(before, earlier.path)) << earlier.path;
        ASSERT_EQ(before.size(), current.size());
        constexpr size_t kPoints = kFrames / kStride; // samples, then as many energies, per channel
        double sum = 0.0, worst = 0.0;
        size_t count = 0;
        for (size_t k = 0; k + 1 < starts.size(); ++k)
            for (size_t ch = starts[k]; ch < starts[k + 1]; ch += 2 * kPoints)
                for (size_t i = ch; i < ch + kPoints; ++i) {
                    const double d = static_cast<double>(current[i]) - before[i];
                    sum += d * d;
                    worst = std::max(worst, std::fabs(d));
                    ++count;
                }
        const double rmsDb = 10.0 * std::log10(std::max(sum / static_cast<double>(count), 1e-30));
        std::printf("against the renders before %s: %.1f dB RMS, largest %.3g\n", earlier.change,
                    rmsDb, worst);
        EXPECT_LE(rmsDb, -100.0);
        EXPECT_LE(worst, 1e-4);
    }
}

} // namespace
