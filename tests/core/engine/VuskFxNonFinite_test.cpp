// One bad sample (NaN, an infinity, or a finite value far beyond any real
// signal) must not latch the engine: the output is finite again a bounded
// number of samples after it, in every section and in mono and stereo. A
// stage whose state has become non-finite by other means is cleared at the
// end of its stretch.

#include "core/engine/VuskFx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
using P = VuskFx::EParam;

std::vector<float> Tone(int n, int channel) {
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] =
            0.5f * std::sin(0.031f * static_cast<float>(i) * static_cast<float>(channel + 1)) +
            0.2f * std::sin(0.4f * static_cast<float>(i));
    return x;
}

struct Settings {
    const char* name;
    std::function<void(VuskFx&)> apply;
};

void Set(VuskFx& fx, int param, float value) {
    fx.params[static_cast<size_t>(param)].SetValue(value);
}

void SectionsOnly(VuskFx& fx, bool filter, bool amp, bool speaker) {
    Set(fx, P::kFilterOn, filter ? 1.0f : 0.0f);
    Set(fx, P::kAmpOn, amp ? 1.0f : 0.0f);
    Set(fx, P::kSpeakerOn, speaker ? 1.0f : 0.0f);
    if (filter) {
        Set(fx, P::kLowCutoff, 200.0f);
        Set(fx, P::kHighCutoff, 5000.0f);
        Set(fx, P::kLowPeak, 6.0f);
    }
}

const std::vector<Settings>& AllSettings() {
    static const std::vector<Settings> setups = {
        {"defaults", [](VuskFx&) {}},
        {"global off", [](VuskFx& fx) { Set(fx, P::kGlobalOn, 0.0f); }},
        {"filter only", [](VuskFx& fx) { SectionsOnly(fx, true, false, false); }},
        {"amp only", [](VuskFx& fx) { SectionsOnly(fx, false, true, false); }},
        {"speaker only", [](VuskFx& fx) { SectionsOnly(fx, false, false, true); }},
        {"everything at its top",
         [](VuskFx& fx) {
             for (Param& p : fx.params) p.SetValue(p.FromNormalized(1.0f));
         }},
        {"everything at its bottom, switches on",
         [](VuskFx& fx) {
             for (Param& p : fx.params) p.SetValue(p.FromNormalized(0.0f));
             SectionsOnly(fx, true, true, true);
             Set(fx, P::kGlobalOn, 1.0f);
             Set(fx, P::kAmpAmount, 2.0f);
             Set(fx, P::kSpeakerAmount, 2.0f);
         }},
    };
    return setups;
}

// Runs 0.1 s of tone, then the tone with one bad sample on channel 0, in
// blocks of 512; returns the index (from the bad sample) of the last
// non-finite output sample, or -1 when there was none.
long LastNonFiniteAfter(const Settings& settings, int nChannels, float bad) {
    auto fx = std::make_unique<VuskFx>();
    fx->Init(kRate, nChannels);
    settings.apply(*fx);
    constexpr int kLead = 4800, kAfter = 48000, kBadAt = kLead + 100;
    std::vector<float> x[2] = {Tone(kLead + kAfter, 0), Tone(kLead + kAfter, 1)};
    x[0][kBadAt] = bad;
    long last = -1;
    for (int pos = 0; pos < kLead + kAfter; pos += 512) {
        const int n = std::min(512, kLead + kAfter - pos);
        float* io[2] = {x[0].data() + pos, x[1].data() + pos};
        fx->ProcessBlock(io, io, nChannels, n);
        for (int c = 0; c < nChannels; ++c)
            for (int i = 0; i < n; ++i)
                if (!std::isfinite(io[c][i])) last = pos + i - kBadAt;
    }
    return last;
}

TEST(VuskFxNonFinite, OneBadInputSampleNeverReachesTheOutput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float bads[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e19f};
    for (const Settings& settings : AllSettings())
        for (const int nChannels : {1, 2})
            for (const float bad : bads)
                EXPECT_EQ(LastNonFiniteAfter(settings, nChannels, bad), -1)
                    << settings.name << ", " << nChannels << " channel(s), bad sample " << bad;
}

// A stage's state made non-finite by hand between two blocks (as nothing but
// a fault could): the stretch after it may be lost, the next one is finite.
TEST(VuskFxNonFinite, AStageWhoseStateIsNotFiniteIsClearedAtTheEndOfItsStretch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Poison {
        const char* name;
        std::function<void(VuskFx&)> apply;
        int bound; // samples after the poisoning that may still be non-finite
    };
    const Poison poisons[] = {
        {"cut section", [&](VuskFx& fx) { fx.channels[0].lowCut.sections[0].state[1][0] = nan; },
         VuskFx::kStretch},
        {"amp envelope", [&](VuskFx& fx) { fx.channels[0].amp.envSlow = inf; }, VuskFx::kStretch},
        {"emphasis", [&](VuskFx& fx) { fx.channels[1].emphasisPost.state[0][1] = -inf; },
         VuskFx::kStretch},
        {"speaker section", [&](VuskFx& fx) { fx.channels[0].speakerMid.state[1][1] = nan; },
         VuskFx::kStretch},
        {"cabinet low-pass", [&](VuskFx& fx) { fx.channels[1].cabinet.lineLowpass[2] = nan; },
         VuskFx::kStretch},
        // A ring value shows only when it is read, one delay later.
        {"cabinet ring",
         [&](VuskFx& fx) {
             for (float& v : fx.channels[0].cabinet.delayLines[1]) v = nan;
         },
         0},
    };
    for (const Poison& poison : poisons) {
        for (const int nChannels : {1, 2}) {
            auto fx = std::make_unique<VuskFx>();
            fx->Init(kRate, 2); // as the plug-in does, whatever it then runs
            SectionsOnly(*fx, true, true, true);
            constexpr int kLength = 256 * 188;
            std::vector<float> x[2] = {Tone(kLength, 0), Tone(kLength, 1)};
            const int ringOut = fx->channels[0].cabinet.RingLength() + VuskFx::kStretch;
            const int bound = poison.bound > 0 ? poison.bound : ringOut;
            long last = -1;
            for (int pos = 0; pos < kLength; pos += 256) {
                if (pos == 4864) poison.apply(*fx);
                float* io[2] = {x[0].data() + pos, x[1].data() + pos};
                fx->ProcessBlock(io, io, nChannels, 256);
                for (int c = 0; c < nChannels; ++c)
                    for (int i = 0; i < 256; ++i)
                        if (!std::isfinite(io[c][i])) last = pos + i - 4864;
            }
            // (Mono never runs what belongs to channel 1 alone.)
            if (nChannels == 2) {
                EXPECT_GE(last, 0) << poison.name << ": the poison should show";
            }
            EXPECT_LT(last, bound) << poison.name << ", " << nChannels << " channel(s)";
        }
    }
}

} // namespace
