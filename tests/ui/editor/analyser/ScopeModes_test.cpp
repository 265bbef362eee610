// The four display modes against what their pixels and state must show:
// the spectrum's 1 kHz column at every rate, the wave lock, the X-Y traces,
// silence, broken samples, no processing yet, the legend and the fade.

#include "AnalyserFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvat::test {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

float Zero(int, int64_t) {
    return 0.f;
}

// Pixels of the output trace of channel 0 (reddish: red well above green).
bool IsLeftTrace(const IColor& c) {
    return c.R - c.G > 60 && c.R > 80;
}

// Every pixel of the screen, window coordinates.
template <typename F> void ForEachPixel(const AnalyserScene& s, F&& f) {
    const IRECT r = ScreenRect().GetScaled(s.scale);
    for (int y = int(r.T) + 2; y < int(r.B) - 2; ++y)
        for (int x = int(r.L) + 2; x < int(r.R) - 2; ++x) f(x, y, s.off.Pixel(x, y));
}

bool SamePixels(const AnalyserScene& a, const AnalyserScene& b) {
    int differ = 0;
    ForEachPixel(a, [&](int x, int y, const IColor& c) { differ += c != b.off.Pixel(x, y); });
    return differ == 0;
}

// The screen's pixels, so that scenes can be compared after each has run
// alone (each offscreen context drives the process clock while it lives).
std::vector<IColor> Snapshot(const AnalyserScene& s) {
    std::vector<IColor> px;
    ForEachPixel(s, [&](int, int, const IColor& c) { px.push_back(c); });
    return px;
}

bool StateIsFinite(const ScopeWidget& w) {
    bool ok = std::isfinite(w.mXYLevel) && std::isfinite(w.mTopDb) && std::isfinite(w.mFade) &&
              std::isfinite(w.mAmpLevel) && std::isfinite(w.mCabinetZoom);
    for (const auto& band : w.mBands)
        for (float v : band) ok = ok && std::isfinite(v);
    return ok;
}

TEST(ScopeSpectrum, A1kHzSinePeaksOnThe1kHzColumnAtEveryRate) {
    struct Case {
        float rate, scale;
    } cases[] = {{8000, 1},  {44100, 1}, {48000, 1},  {48000, 2},
                 {96000, 1}, {96000, 2}, {192000, 1}, {384000, 1}};
    for (const Case& k : cases) {
        AnalyserScene s(k.scale, k.rate);
        s.scope->mMode = 1;
        const double rate = k.rate;
        for (int frame = 0; frame < 30; ++frame) {
            s.Write(Zero, int(rate / 60), 1,
                    [&](int, int64_t t) { return Sine(1000, rate, t, 0.5); });
            s.Frame();
        }
        int top = 1 << 30;
        double sumX = 0;
        int count = 0;
        ForEachPixel(s, [&](int x, int y, const IColor& c) {
            if (!IsLeftTrace(c)) return;
            if (y < top) top = y, sumX = 0, count = 0;
            if (y == top) sumX += x, ++count;
        });
        ASSERT_GT(count, 0) << k.rate;
        const double expected = (ScreenRect().L + 185.75) * k.scale;
        // Up to 96 kHz within 2 px (at 100 %); above, bands are a bin apart
        // around 1 kHz, so within that spacing.
        const double binHz = rate / 4096.0;
        const double bin = std::floor(1000.0 / binHz);
        const double spacing = 328.0 / std::log(1000.0) * std::log((bin + 1) / bin);
        const double tol = (k.rate <= 96000 ? 2.0 : std::max(2.0, spacing + 1.0)) * k.scale;
        EXPECT_NEAR(sumX / count, expected, tol) << "rate " << k.rate << " scale " << k.scale;
    }
}

TEST(ScopeSpectrum, AWindowAcrossTheRingsEndDrawsTheSame) {
    AnalyserScene inside, across;
    for (AnalyserScene* s : {&inside, &across}) s->scope->mMode = 1;
    const int nInside = 6000, nAcross = VuskPlugin::kScopeRingLength + 1000;
    inside.Write([&](int c, int64_t t) { return Sine(700 + 300 * c, 48000, t - nInside, 0.4); },
                 nInside);
    across.Write([&](int c, int64_t t) { return Sine(700 + 300 * c, 48000, t - nAcross, 0.4); },
                 nAcross);
    inside.Frame();
    across.Frame();
    EXPECT_TRUE(SamePixels(inside, across));
}

TEST(ScopeSpectrum, AFullScaleSquarePeaksAtItsOddHarmonics) {
    AnalyserScene s;
    s.scope->mMode = 1;
    auto square = [](int, int64_t t) { return (t / 48) % 2 ? -1.f : 1.f; }; // 500 Hz at 48 kHz
    for (int frame = 0; frame < 30; ++frame) {
        s.Write(square, 800);
        s.Frame();
    }
    const std::vector<float>& out0 = s.scope->mBands[4 + 2]; // output, channel 0, stage two
    const float binHz = 48000.f / 4096.f;
    for (float hz : {500.f, 1500.f, 2500.f}) {
        int nearest = 0;
        for (int b = 0; b < s.scope->mBandLayout.Count(); ++b)
            if (std::fabs(s.scope->mBandLayout.Centre(b) * binHz - hz) <
                std::fabs(s.scope->mBandLayout.Centre(nearest) * binHz - hz))
                nearest = b;
        // The band's peak lies within one band of the harmonic.
        int peak = nearest;
        for (int b = nearest - 1; b <= nearest + 1; ++b)
            if (out0[size_t(b)] > out0[size_t(peak)]) peak = b;
        EXPECT_GT(out0[size_t(peak)], out0[size_t(peak - 2)]) << hz;
        EXPECT_GT(out0[size_t(peak)], out0[size_t(peak + 2)]) << hz;
        EXPECT_GT(out0[size_t(peak)], 0.05f) << hz;
    }
    // The X-Y level follows the square to about 1.
    s.scope->mMode = 2;
    for (int frame = 0; frame < 30; ++frame) {
        s.Write(square, 800);
        s.Frame();
    }
    EXPECT_NEAR(s.scope->mXYLevel, 1.f, 0.05f);
}

TEST(ScopeSpectrum, SilenceSettlesTheScaleAtItsFloor) {
    AnalyserScene s;
    s.scope->mMode = 1;
    s.Write(Zero, 8000);
    s.Frame();
    EXPECT_EQ(s.scope->mTopDb, -54.f); // the first frame's full step
    for (int i = 0; i < 20; ++i) {
        s.Write(Zero, 800);
        s.Frame();
        EXPECT_EQ(s.scope->mTopDb, -54.f);
    }
    EXPECT_TRUE(StateIsFinite(*s.scope));
    bool trace = false;
    ForEachPixel(s, [&](int, int, const IColor& c) { trace = trace || IsLeftTrace(c); });
    EXPECT_FALSE(trace); // below the visible range
}

TEST(ScopeWave, A440HzTraceStaysLockedBetweenFrames) {
    AnalyserScene s;
    s.scope->mMode = 0;
    const double period = 48000.0 / 440.0;
    s.Write([&](int, int64_t t) { return Sine(440, 48000, t, 0.6); }, 8000);
    s.Frame();
    int64_t last = s.scope->mReadPos;
    // One pixel is 511/328 samples.
    const double pxSamples = 511.0 / 328.0;
    for (int frame = 0; frame < 20; ++frame) {
        s.Write([&](int, int64_t t) { return Sine(440, 48000, t, 0.6); }, 800);
        s.Frame();
        const double periods = double(s.scope->mReadPos - last) / period;
        EXPECT_NEAR((periods - std::round(periods)) * period, 0.0, pxSamples) << frame;
        last = s.scope->mReadPos;
    }
    // Silence keeps the newest window.
    s.Write(Zero, 8000);
    s.Frame();
    EXPECT_EQ(s.scope->mReadPos, s.plugin->mScopeWritePos - 512);
}

TEST(ScopeXY, WetMixZeroLiesOnTheDiagonalAndEqualChannelsOnTheCentreColumn) {
    for (int mode : {2, 3}) {
        // Grid and background alone: what every pixel off the trace shows.
        std::vector<IColor> reference;
        {
            AnalyserScene r;
            r.scope->mMode = mode;
            r.Frame();
            reference = Snapshot(r);
        }
        AnalyserScene s;
        s.scope->mMode = mode;
        s.plugin->mFx.params[VuskFx::kWetMix].SetValue(0.f);
        // The same on both channels, as a mono bus feeds them.
        auto signal = [](int, int64_t t) {
            return Sine(220, 48000, t, 0.5) + Sine(1370, 48000, t, 0.2);
        };
        for (int frame = 0; frame < 30; ++frame) {
            s.Process(signal, 800);
            s.Frame();
        }
        s.WritePNG(mode == 2 ? "scope_inout_dry.png" : "scope_midside_mono.png");
        const float cx = ScreenRect().MW(), cy = ScreenRect().MH();
        int lit = 0, off = 0;
        size_t i = 0;
        ForEachPixel(s, [&](int x, int y, const IColor& c) {
            const IColor& r = reference[i++];
            if (std::abs(c.R - r.R) + std::abs(c.G - r.G) + std::abs(c.B - r.B) < 24) return;
            ++lit;
            const float ux = float(x) + 0.5f - cx, uy = float(y) + 0.5f - cy;
            // In/Out: output = input is the rising diagonal; Mid/Side: side 0.
            const float d = mode == 2 ? std::fabs(ux + uy) / std::sqrt(2.f) : std::fabs(ux);
            off += d > 2.f;
        });
        EXPECT_GT(lit, 20) << mode;
        EXPECT_EQ(off, 0) << mode;
    }
}

TEST(ScopeXY, SilenceDrawsADotAtTheCentre) {
    AnalyserScene s;
    s.scope->mMode = 2;
    for (int frame = 0; frame < 5; ++frame) {
        s.Write(Zero, 800);
        s.Frame();
    }
    const float cx = ScreenRect().MW(), cy = ScreenRect().MH();
    const IColor bg = s.At(20, 150);
    EXPECT_NE(s.At(cx + 0.5f, cy - 0.5f), bg);
    EXPECT_EQ(s.At(cx + 20, cy - 20), bg);
    EXPECT_LT(s.scope->mXYLevel, 0.5f); // falling toward its floor, slowly
    EXPECT_EQ(s.scope->mReadPos, s.plugin->mScopeWritePos - 2);
}

// Broken samples: NaN and ±inf draw as 0 would; huge values are limited and
// leave every state finite.
TEST(ScopeBadInput, BrokenSamplesDrawAsZeroAndLeaveStateFinite) {
    auto music = [](int c, int64_t t) { return Sine(300 + 200 * c, 48000, t, 0.5); };
    auto bad = [&](int c, int64_t t) {
        const int k = int(t % 97);
        return k == 3 ? kNaN : k == 5 ? kInf : k == 7 ? -kInf : music(c, t);
    };
    auto good = [&](int c, int64_t t) {
        const int k = int(t % 97);
        return k == 3 || k == 5 || k == 7 ? 0.f : music(c, t);
    };
    auto huge = [](int c, int64_t t) { return (t + c) % 2 ? 1e30f : -1e30f; };
    // Modes 0 … 3, and the Mix (3) and Speaker (2) views, which read the rings too.
    for (int mode : {0, 1, 2, 3, -3, -2}) {
        std::vector<IColor> pictures[2];
        for (int run = 0; run < 3; ++run) {
            AnalyserScene s;
            s.scope->mMode = mode < 0 ? 0 : mode;
            s.scope->mSection = mode < 0 ? -mode : -1;
            s.scope->mActive = mode < 0;
            SeedRand(99); // the same X-Y stroke lengths and cone drive in every run
            for (int frame = 0; frame < 10; ++frame) {
                s.Write(run == 0   ? std::function<float(int, int64_t)>(bad)
                        : run == 1 ? std::function<float(int, int64_t)>(good)
                                   : std::function<float(int, int64_t)>(huge),
                        800);
                s.Frame();
            }
            EXPECT_TRUE(StateIsFinite(*s.scope)) << "mode " << mode << " run " << run;
            if (run < 2) pictures[run] = Snapshot(s);
            // And back to silence, still finite.
            s.Write(Zero, 8000);
            s.Frame();
            EXPECT_TRUE(StateIsFinite(*s.scope)) << "mode " << mode << " run " << run;
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "mode " << mode;
    }
}

TEST(ScopeBadInput, BeforeAnyProcessingOnlyBackgroundAndGridShow) {
    for (int mode = 0; mode < 4; ++mode) {
        AnalyserScene s(1.f, 0.f); // no processing set up: rate 0, no channels, W 0
        ASSERT_EQ(s.plugin->mNumChannels, -1);
        s.scope->mMode = mode;
        s.scope->mShowLegend = true;
        for (int frame = 0; frame < 3; ++frame) s.Frame();
        bool trace = false;
        ForEachPixel(s, [&](int, int, const IColor& c) {
            trace = trace || IsLeftTrace(c) || c.G - c.R > 60;
        });
        EXPECT_FALSE(trace) << mode;
        EXPECT_TRUE(StateIsFinite(*s.scope)) << mode;
    }
}

TEST(ScopeFrame, LegendOnlyForTwoChannelsOutsideMidSideAndViews) {
    struct Case {
        int mode, channels, active;
        bool shown;
    } cases[] = {{0, 2, 0, true},  {1, 2, 0, true},  {2, 2, 0, true},
                 {3, 2, 0, false}, {0, 1, 0, false}, {0, 2, 1, false}};
    for (const Case& k : cases) {
        AnalyserScene s;
        s.scope->mMode = k.mode;
        s.scope->mShowLegend = true;
        s.scope->mSection = k.active ? 3 : -1;
        s.scope->mActive = k.active;
        s.Write(Zero, 8000, k.channels);
        s.Frame();
        // The left circle's centre, drawn in the left channel's colour.
        const IColor c = s.At(ScreenRect().L + 46 - 3.2f - 4, ScreenRect().T + 16);
        EXPECT_EQ(IsLeftTrace(c), k.shown) << "mode " << k.mode << " channels " << k.channels;
    }
}

TEST(ScopeFrame, ATraceDrawnOnceFadesOutCompletely) {
    std::vector<IColor> first[2], last[2];
    for (int run = 0; run < 2; ++run) { // with a trace, and without
        AnalyserScene s;
        s.scope->mMode = 2;
        if (run == 0)
            s.Write([](int c, int64_t t) { return Sine(300, 48000, t, 0.8f - 0.3f * c); }, 800);
        s.Frame();
        first[run] = Snapshot(s);
        for (int frame = 0; frame < 90; ++frame) s.Frame(); // 1.5 s at 60 fps, nothing new
        last[run] = Snapshot(s);
    }
    EXPECT_FALSE(first[0] == first[1]);
    EXPECT_TRUE(last[0] == last[1]);
}

TEST(ScopeFrame, AFrameAfterOnResizeStartsWithAClearLayer) {
    std::vector<IColor> resized, fresh;
    {
        AnalyserScene s;
        s.scope->mMode = 2;
        s.Write([](int c, int64_t t) { return Sine(300, 48000, t, 0.8f - 0.3f * c); }, 800);
        s.Frame();
        s.scope->OnResize(); // as a slide animation step calls it
        s.Frame();           // nothing new: the traces must be gone at once
        resized = Snapshot(s);
    }
    {
        AnalyserScene s;
        s.scope->mMode = 2;
        s.Frame();
        s.Frame();
        fresh = Snapshot(s);
    }
    EXPECT_TRUE(resized == fresh);
}

// One channel (set directly; a mono bus feeds both): the second ring is never
// read, whatever it holds, and no legend shows.
TEST(ScopeFrame, OneChannelReadsNoSecondRing) {
    for (int mode = 0; mode < 4; ++mode) {
        std::vector<IColor> pictures[2];
        for (int run = 0; run < 2; ++run) {
            AnalyserScene s;
            s.scope->mMode = mode;
            s.scope->mShowLegend = true;
            SeedRand(3);
            for (int frame = 0; frame < 5; ++frame) {
                s.Write(
                    [&](int c, int64_t t) {
                        return c == 0 ? Sine(400, 48000, t, 0.5) : run == 0 ? 0.9f : -0.3f;
                    },
                    800, 1);
                s.Frame();
            }
            pictures[run] = Snapshot(s);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "mode " << mode;
    }
}

TEST(ScopeFrame, NextFrameCanDifferOnlyWhileSomethingMoves) {
    AnalyserScene s;
    ScopeWidget& w = *s.scope;
    EXPECT_TRUE(w.NextFrameCanDiffer()); // never drawn
    s.Write(Zero, 4000);
    s.Frame();
    EXPECT_TRUE(w.NextFrameCanDiffer()); // what it drew still fades
    for (int i = 0; i < 100; ++i) s.Frame();
    EXPECT_FALSE(w.NextFrameCanDiffer());
    s.Write(Zero, 100);
    EXPECT_TRUE(w.NextFrameCanDiffer()); // new samples
    s.Frame();
    for (int i = 0; i < 100; ++i) s.Frame();
    EXPECT_FALSE(w.NextFrameCanDiffer());
    for (auto change :
         {+[](ScopeWidget& x) { x.mMode = 1; }, +[](ScopeWidget& x) { x.mShowLegend = true; },
          +[](ScopeWidget& x) { x.mSection = 2; }, +[](ScopeWidget& x) { x.mParamIdx = 7; },
          +[](ScopeWidget& x) { x.SetTargetAndDrawRECTs(IRECT(8, 8, 300, 170)); }}) {
        change(w);
        EXPECT_TRUE(w.NextFrameCanDiffer());
        // Settles: the spectrum's scale sinks to its floor within ten seconds.
        int frames = 0;
        do {
            s.Frame();
        } while (w.NextFrameCanDiffer() && ++frames < 700);
        EXPECT_LT(frames, 700) << "mode " << w.mMode << " section " << w.mSection;
    }
    w.mActive = 1; // a section view animates
    EXPECT_TRUE(w.NextFrameCanDiffer());
    s.Frame();
    EXPECT_TRUE(w.NextFrameCanDiffer());
    w.mActive = 0;
    for (int i = 0; i < 200; ++i) s.Frame();
    EXPECT_FALSE(w.NextFrameCanDiffer()); // the tint has faded
    EXPECT_EQ(w.mFade, 0.f);
}

} // namespace
} // namespace orvat::test
