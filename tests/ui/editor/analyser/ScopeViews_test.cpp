// The section views against what their pixels must show, and what running
// them leaves alone.

#include "AnalyserFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvat::test {
namespace {

float Zero(int, int64_t) {
    return 0.f;
}

void ShowSection(AnalyserScene& s, int section) {
    s.scope->mSection = section;
    s.scope->mActive = 1;
}

std::vector<IColor> Snapshot(const AnalyserScene& s) {
    std::vector<IColor> px;
    const IRECT r = ScreenRect().GetScaled(s.scale);
    for (int y = int(r.T); y < int(r.B); ++y)
        for (int x = int(r.L); x < int(r.R); ++x) px.push_back(s.off.Pixel(x, y));
    return px;
}

int Diff(const IColor& a, const IColor& b) {
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

TEST(ScopeFilterView, TheCurveFollowsTheResponseAndIsTheSameAtEveryRate) {
    std::vector<IColor> pictures[3];
    const float rates[3] = {44100, 48000, 96000};
    for (int k = 0; k < 3; ++k) {
        AnalyserScene s(1.f, rates[k]);
        auto& fx = s.plugin->mFx;
        fx.params[VuskFx::kLowCutoff].SetValue(1000.f);
        fx.params[VuskFx::kLowSlope].SetValue(24.f);
        fx.params[VuskFx::kLowPeak].SetValue(0.f);
        ShowSection(s, 0);
        for (int frame = 0; frame < 30; ++frame) s.Frame();
        pictures[k] = Snapshot(s);
        if (k != 0) continue;
        s.WritePNG("scope_filter_lowcut_1k.png");
        // Beside the 1 kHz grid column: the top of the stroke is the curve.
        const float L = ScreenRect().L, W = ScreenRect().W();
        const int col = int(L + 188.f);
        const float freq = ScopeWidget::XToFreq(float(col) - L, W) / 44100.f;
        float gain = 0.f;
        s.scope->mFx.GetFilterResponse(&freq, &gain, 1, 0, true, 0);
        const float cy = ScreenRect().MH(), pxPerDb = -ScreenRect().H() / 40.f;
        const float expected = cy + 10.f * std::log10(gain) * pxPerDb;
        int top = -1;
        for (int y = int(ScreenRect().T) + 2; y < int(ScreenRect().B) - 2 && top < 0; ++y)
            if (s.At(float(col), float(y)).B > 120) top = y;
        ASSERT_GE(top, 0);
        // The stroke is 1.5 px wide: its top edge lies 0.75 above the curve.
        EXPECT_NEAR(float(top) + 0.5f + 0.75f, expected, 1.f) << "gain " << gain;
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(pictures[0] == pictures[2]);
}

// The amp view runs the private engine alone: the plug-in's rate changes nothing.
TEST(ScopeAmpView, TheSameAtEveryRate) {
    std::vector<IColor> pictures[3];
    const float rates[3] = {44100, 48000, 96000};
    for (int k = 0; k < 3; ++k) {
        AnalyserScene s(1.f, rates[k]);
        s.plugin->mFx.params[VuskFx::kEmphasisGain].SetValue(9.f);
        ShowSection(s, 1);
        for (int frame = 0; frame < 20; ++frame) s.Frame();
        pictures[k] = Snapshot(s);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(pictures[0] == pictures[2]);
}

TEST(ScopeAmpView, AmpAmountZeroLeavesOnlyTheOutlines) {
    for (float amount : {0.f, 2.f}) {
        AnalyserScene s;
        auto& fx = s.plugin->mFx;
        fx.params[VuskFx::kAmpAmount].SetValue(amount);
        fx.params[VuskFx::kDrive].SetValue(24.f);
        fx.params[VuskFx::kBias].SetValue(30.f);
        fx.params[VuskFx::kEmphasisGain].SetValue(12.f);
        ShowSection(s, 1);
        for (int frame = 0; frame < 30; ++frame) s.Frame();
        // The first box of each bar, and the gap beside it.
        const float x0 = ScreenRect().R - 8 - 116, y0 = ScreenRect().T + 8;
        for (int bar = 0; bar < 3; ++bar) {
            const float y = y0 + 32 + 28 * bar + 20;
            const int d = Diff(s.At(x0 + 10, y), s.At(x0 + 22, y));
            if (amount == 0.f) {
                EXPECT_LT(d, 12) << "bar " << bar;
            } else if (bar < 2) { // coloration and odd harmonics of a biased, driven curve
                EXPECT_GT(d, 40) << "bar " << bar;
            }
        }
    }
}

TEST(ScopeSpeakerView, SpeakerAmountZeroIsFlatAtTheBoxCentre) {
    AnalyserScene s;
    s.plugin->mFx.params[VuskFx::kSpeakerAmount].SetValue(0.f);
    ShowSection(s, 2);
    for (int frame = 0; frame < 30; ++frame) {
        s.Write(Zero, 800);
        s.Frame();
    }
    s.WritePNG("scope_speaker_amount0.png");
    const float x0 = ScreenRect().R - 8 - 116, y0 = ScreenRect().T + 8;
    const float yb = y0 + 124, h = std::min(ScreenRect().B - 8 - yb, 116.f);
    const float cyBox = yb + h / 2;
    for (float x : {x0 + 6, x0 + 12}) {
        double sum = 0;
        int rows = 0;
        for (int y = int(yb) + 2; y < int(yb + h) - 1; ++y)
            if (s.At(x, float(y)).R > 160) sum += y + 0.5, ++rows;
        ASSERT_GT(rows, 0);
        EXPECT_NEAR(sum / rows, cyBox, 1.0) << x;
    }
}

// The view's cabinet, code and ratings come from its private engine's
// smoothed values: they follow a dragged Size knob within a quarter second,
// and after a pause they show the new value at once.
TEST(ScopeSpeakerView, FollowsASizeChangeWithinAQuarterSecond) {
    struct Case {
        double pause; // seconds without a frame after the change
        int frames;   // frames of 1/60 s after it
        float within; // of the change, in plain units
    } cases[] = {{0.0, 15, 0.1f}, {2.0, 1, 1e-6f}};
    for (const Case& c : cases) {
        AnalyserScene s;
        auto& size = s.plugin->mFx.params[VuskFx::kSize];
        size.SetValue(1.f);
        ShowSection(s, 2);
        for (int frame = 0; frame < 120; ++frame) s.Frame();
        ASSERT_NEAR(s.scope->mFx.smoothed[VuskFx::kSize], 1.f, 1e-3f);
        size.SetValue(4.f);
        if (c.pause > 0.0) s.off.AdvanceTime(c.pause);
        for (int frame = 0; frame < c.frames; ++frame) s.Frame();
        EXPECT_NEAR(s.scope->mFx.smoothed[VuskFx::kSize], 4.f, c.within * 3.f) << c.pause;
    }
}

TEST(ScopeMixView, SilenceAndFluxZeroPutTheDotsWhereTheValuesAre) {
    AnalyserScene s;
    s.plugin->mFx.params[VuskFx::kFlux].SetValue(0.f);
    ShowSection(s, 3);
    for (int frame = 0; frame < 30; ++frame) {
        s.Write(Zero, 800);
        s.Frame();
    }
    s.WritePNG("scope_mix_silence.png");
    const IRECT r = ScreenRect();
    const float boxH = std::min(std::floor(((r.B - 8) - (r.T + 8)) / 4 + 0.5f), 80.f);
    const float yTop = (r.B - 8) - 8 - boxH - 16;
    const float side = (yTop - 16) - (r.T + 24);
    const float sqL = std::floor((r.L + 8 + r.R - 8) / 2 - side / 2 + 0.5f);
    const float sqB = std::floor(r.T + 24 + side + 0.5f);
    const IColor bg = s.At(r.L + 4, r.T + 60);
    EXPECT_GT(Diff(s.At(sqL + 1, sqB - 1), bg), 150); // the level dot at the lower left
    // Each column's dots at the parameter's normalised value.
    const VuskFx& fx = s.plugin->mFx;
    int countA = 0, countS = 0;
    for (int g : fx.fluxGroups) countA += g == 1, countS += g == 2;
    const float pitch = ((r.R - 8) - (r.L + 8) - 16) / float(countA + countS);
    int k[3] = {0, 0, 0};
    for (size_t j = 0; j < fx.fluxParams.size(); ++j) {
        const int p = fx.fluxParams[j], g = fx.fluxGroups[j];
        const float xs = g == 1 ? r.L + 8 : r.L + 8 + 16 + countA * pitch;
        const Param& param = fx.params[size_t(p)];
        const float x = xs + (k[g]++ + 0.5f) * pitch;
        const float y = yTop + 16 + boxH - boxH * param.ToNormalized(param.value);
        EXPECT_GT(Diff(s.At(x, y), bg), 80) << param.name;
    }
}

TEST(ScopeViews, RunningEveryDisplayChangesNoPresetCount) {
    AnalyserScene s;
    const int before = s.plugin->mPresetChangeCount;
    for (int frame = 0; frame < 100; ++frame) {
        const int which = frame / 12; // modes 0 … 3, then the views 0 … 3
        s.scope->mMode = which % 4;
        s.scope->mSection = which >= 4 ? which % 4 : -1;
        s.scope->mActive = which >= 4;
        s.Process([](int c, int64_t t) { return Sine(200 + 100 * c, 48000, t, 0.4); }, 800);
        s.Frame();
    }
    EXPECT_EQ(s.plugin->mPresetChangeCount, before);
}

TEST(ScopeViews, NoModeTraceWhileAViewIsOn) {
    for (int section = 0; section < 4; ++section) {
        AnalyserScene s;
        s.scope->mMode = 2;
        s.scope->mShowLegend = true;
        ShowSection(s, section);
        s.Write([](int, int64_t t) { return Sine(300, 48000, t, 0.9); }, 800);
        s.Frame();
        // The X-Y trace would cross the screen's centre at full alpha.
        EXPECT_EQ(s.scope->mReadPos, 0) << section; // no mode ran
    }
}

} // namespace
} // namespace orvat::test
