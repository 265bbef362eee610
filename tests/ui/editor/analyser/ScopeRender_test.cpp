// Pictures of the analyser's four modes and four section views, at 100 % and
// 200 %, for a person to look at; and the frame rules every display shares.

#include "AnalyserFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvat::test {
namespace {

// The channels differ only in their strongest tone, 220 against 330 Hz, so Mid/Side has a side
// signal to show. The amplitudes sum to at most 0.85, below full scale.
float Music(int c, int64_t t) {
    return 0.5f * Sine(c == 0 ? 220.0 : 330.0, 48000.0, t) + 0.25f * Sine(3100.0, 48000.0, t) +
           0.1f * Sine(55.0, 48000.0, t);
}

// A section of -1 shows the plain display mode; 0 or more also sets mActive.
struct Shot {
    const char* name;
    int mode, section;
};
const Shot kShots[] = {{"wave", 0, -1},  {"spectrum", 1, -1}, {"inout", 2, -1},  {"midside", 3, -1},
                       {"filter", 0, 0}, {"amp", 0, 1},       {"speaker", 0, 2}, {"mix", 0, 3}};

TEST(ScopeRender, EveryModeAndViewAtBothScales) {
    for (float scale : {1.f, 2.f}) {
        for (const Shot& s : kShots) {
            // A new scene per picture, so no fading trace or sample count carries over.
            AnalyserScene scene(scale);
            ScopeWidget& w = *scene.scope;
            w.mMode = s.mode;
            w.mSection = s.section;
            w.mActive = s.section >= 0;
            w.mShowLegend = true;
            auto& fx = scene.plugin->mFx;
            fx.params[VuskFx::kLowCutoff].SetValue(120.f);
            fx.params[VuskFx::kHighCutoff].SetValue(6000.f);
            fx.params[VuskFx::kResidueMix].SetValue(40.f);
            fx.params[VuskFx::kDrive].SetValue(12.f);
            fx.params[VuskFx::kEmphasisGain].SetValue(6.f);
            fx.params[VuskFx::kFlux].SetValue(60.f);
            for (int frame = 0; frame < 30; ++frame) {
                // 800 samples at 48 kHz last 1/60 s, the step Frame() advances the clock by; 30
                // rounds make half a second.
                scene.Process(Music, 800);
                scene.Frame();
            }
            const std::string name =
                std::string("scope_") + s.name + (scale > 1.f ? "_200.png" : "_100.png");
            EXPECT_TRUE(scene.WritePNG(name)) << name;
            // Something besides the background was drawn inside the screen.
            int lit = 0;
            const IColor bg = scene.At(170, 30);
            // At() multiplies by the scale, so both sizes test the same 80 by 160 points: (12, 12)
            // reads pixel (24, 24) at 200 %.
            for (int y = 12; y < 172; y += 2)
                for (int x = 12; x < 332; x += 2) lit += scene.At(float(x), float(y)) != bg;
            EXPECT_GT(lit, 50) << name;
        }
    }
}

} // namespace
} // namespace orvat::test
