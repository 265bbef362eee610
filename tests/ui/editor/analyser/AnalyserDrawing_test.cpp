// The analyser's path builders and rating bar, drawn on their own.

#include "tests/ui/editor/analyser/AnalyserFixture.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"
#include "ui/editor/analyser/AnalyserDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvat::test {
namespace {

// Draws once into a 140 × 100 context on black and keeps the pixels.
struct Picture {
    explicit Picture(RecordingControl::DrawFunc draw) : off(140, 100, 1.f) {
        const auto f = orvat::resources::ManropeRegularTabular();
        off.Graphics().LoadFont("mainFont", f.data, int(f.size));
        off.Graphics().AttachControl(
            new RecordingControl(IRECT(0, 0, 140, 100), [draw](IGraphics& g, RecordingControl& c) {
                g.FillRect(COLOR_BLACK, c.mRECT);
                draw(g, c);
            }));
        off.Frame();
    }
    bool Lit(float x, float y) const { return off.Pixel(int(x), int(y)).G > 60; }
    int LitCount() const {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 140; ++x) n += Lit(float(x), float(y));
        return n;
    }
    OffscreenGraphics off;
};

void Stroke(IGraphics& g) {
    g.PathStroke(IPattern(COLOR_GREEN), 2.f);
}

TEST(AnalyserDrawing, SmoothCurveRunsFromTheSecondPointToTheLastButOne) {
    const float xs[4] = {5, 30, 60, 95}, ys[4] = {50, 50, 50, 50};
    Picture four([&](IGraphics& g, RecordingControl&) {
        g.PathClear();
        DrawSmoothCurve(g, xs, ys, 4);
        Stroke(g);
    });
    EXPECT_TRUE(four.Lit(45, 50));
    EXPECT_FALSE(four.Lit(20, 50));
    EXPECT_FALSE(four.Lit(75, 50));
    // Fewer points draw nothing, and read no point past n.
    for (long n : {0L, 1L, 2L, 3L}) {
        std::vector<float> x(xs, xs + n), y(ys, ys + n);
        Picture few([&](IGraphics& g, RecordingControl&) {
            g.PathClear();
            DrawSmoothCurve(g, x.data(), y.data(), n);
            Stroke(g);
        });
        EXPECT_EQ(few.LitCount(), 0) << n;
    }
}

TEST(AnalyserDrawing, ClosedCurveOfSixteenPointsIsALoop) {
    const double pi = std::acos(-1.0);
    float pts[32];
    for (int i = 0; i < 16; ++i) {
        pts[2 * i] = float(50 + 30 * std::cos(2 * pi * i / 16));
        pts[2 * i + 1] = float(50 + 30 * std::sin(2 * pi * i / 16));
    }
    for (bool open : {false, true}) {
        Picture p([&](IGraphics& g, RecordingControl&) {
            g.PathClear();
            DrawSmoothClosedCurve(g, pts, 16, open);
            Stroke(g);
        });
        // Every arc between two points, the one back to the start only when closed.
        for (int i = 0; i < 16; ++i) {
            const double a = 2 * pi * (i + 0.5) / 16;
            const bool lit = p.Lit(float(50 + 30 * std::cos(a)), float(50 + 30 * std::sin(a)));
            const bool drawn = !open || (i >= 1 && i <= 13);
            EXPECT_EQ(lit, drawn) << (open ? "open " : "closed ") << i;
        }
        EXPECT_FALSE(p.Lit(50, 50));
    }
    Picture none([&](IGraphics& g, RecordingControl&) {
        g.PathClear();
        DrawSmoothClosedCurve(g, pts, 1, false);
        DrawSmoothClosedCurve(g, pts, 0, false);
        Stroke(g);
    });
    EXPECT_EQ(none.LitCount(), 0);
}

TEST(AnalyserDrawing, IndexedPolylineFollowsItsList) {
    const float pts[8] = {20, 20, 80, 20, 80, 80, 20, 80};
    Picture p([&](IGraphics& g, RecordingControl&) {
        g.PathClear();
        DrawIndexedPolyline(g, pts, {0, 1, 2});
        const std::vector<int> none;
        DrawIndexedPolyline(g, pts, std::span<const int>(none));
        Stroke(g);
    });
    EXPECT_TRUE(p.Lit(50, 20));
    EXPECT_TRUE(p.Lit(80, 50));
    EXPECT_FALSE(p.Lit(50, 80));
    EXPECT_FALSE(p.Lit(20, 50));
}

TEST(AnalyserDrawing, RatingBarFillsInProportion) {
    struct Case {
        float value;
        int fullBoxes;
        float partEnd; // fill of the next box ends here (relative to x)
    } cases[] = {{0.f, 0, 0.f}, {0.5f, 2, 58.f}, {1.f, 5, 0.f}, {std::nanf(""), 0, 0.f}};
    const float x = 10, y = 40;
    for (const Case& c : cases) {
        Picture p([&](IGraphics& g, RecordingControl&) {
            DrawRatingBar(g, "ODD", x, y, c.value, COLOR_GREEN);
        });
        for (int i = 0; i < 5; ++i) {
            // The centre of box i: filled, or only outlined.
            const bool filled = i < c.fullBoxes;
            EXPECT_EQ(p.Lit(x + 24 * i + 10, y + 20), filled) << c.value << " box " << i;
            EXPECT_TRUE(p.Lit(x + 24 * i + 10, y + 16)) << c.value << " outline " << i; // top edge
        }
        if (c.partEnd > 0) {
            EXPECT_TRUE(p.Lit(x + c.partEnd - 2, y + 20));
            EXPECT_FALSE(p.Lit(x + c.partEnd + 2, y + 20));
        }
        EXPECT_TRUE(p.LitCount() > 0);
    }
}

// What the analyser strokes with TraceStrokeOptions, on the screen's
// rectangle (328 × 168): four translucent 512-point wave traces, plain or with
// a 3.1 kHz tone at 48 kHz (each step then climbs many pixels); or X-Y
// strokes, short smooth curves along a Lissajous figure that retraces itself.
enum class TraceScene { Plain, Dense, XY, XYHighRate };
const IColor kTraceBackground(255, 24, 26, 30);

// Written as a PNG for a person to compare.
// flatWithin > 0 draws the X-Y curves with DrawSmoothCurveWithin.
std::vector<IColor> Traces(float scale, TraceScene scene, const IStrokeOptions& options,
                           const std::string& name, float flatWithin = 0.f) {
    OffscreenGraphics off(344, 184, scale);
    off.Graphics().AttachControl(
        new RecordingControl(IRECT(0, 0, 344, 184), [&](IGraphics& g, RecordingControl& c) {
            g.FillRect(kTraceBackground, c.mRECT);
            const IColor colours[4] = {IColor(150, 200, 200, 200), IColor(150, 200, 200, 200),
                                       IColor(230, 80, 200, 255), IColor(230, 255, 140, 60)};
            const double pi = std::acos(-1.0);
            if (scene == TraceScene::XY || scene == TraceScene::XYHighRate) {
                const double rate = scene == TraceScene::XY ? 48000 : 384000;
                float xs[12], ys[12];
                for (int s = 0; s < 300; ++s) {
                    for (int k = 0; k < 12; ++k) {
                        const double t = (s * 9 + k) / rate;
                        xs[k] = float(172 + 70 * std::sin(2 * pi * 220 * t));
                        ys[k] = float(92 - 60 * std::sin(2 * pi * 330 * t + 0.3));
                    }
                    g.PathClear();
                    if (flatWithin > 0.f)
                        DrawSmoothCurveWithin(g, xs, ys, 12, flatWithin);
                    else
                        DrawSmoothCurve(g, xs, ys, 12);
                    g.PathStroke(IPattern(IColor(60 + s / 5, colours[2 + s % 2].R,
                                                 colours[2 + s % 2].G, colours[2 + s % 2].B)),
                                 1.5f, options);
                }
                return;
            }
            for (int trace = 0; trace < 4; ++trace) {
                g.PathClear();
                for (int k = 0; k < 512; ++k) {
                    const double t = k + 37 * trace;
                    double v = 0.5 * std::sin(2 * pi * (220 + 110 * (trace % 2)) * t / 48000);
                    if (scene == TraceScene::Dense) v += 0.2 * std::sin(2 * pi * 3100 * t / 48000);
                    const float x = 8.f + float(k) * 328.f / 511.f, y = float(92 - 84 * v);
                    if (k == 0)
                        g.PathMoveTo(x, y);
                    else
                        g.PathLineTo(x, y);
                }
                g.PathStroke(IPattern(colours[trace]), 1.5f, options);
            }
        }));
    off.Frame();
    off.WritePNG(AnalyserOutput(name));
    const int w = int(344 * scale), h = int(184 * scale);
    std::vector<IColor> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(off.Pixel(x, y));
    return px;
}

// How two pictures of the same size differ, on the colour channels: the mean
// difference, the worst of a pixel and the worst of a 3 × 3 neighbourhood's
// mean (what an eye takes in), and the ratio of their light above the
// background.
struct Difference {
    double mean = 0, worstPixel = 0, worstLocal = 0, light = 1;
};
Difference Compare(const std::vector<IColor>& a, const std::vector<IColor>& b, int w, int h) {
    Difference d;
    double sum = 0, lightA = 0, lightB = 0;
    for (int ch = 0; ch < 3; ++ch) {
        auto value = [ch](const IColor& c) { return ch == 0 ? c.R : ch == 1 ? c.G : c.B; };
        const int bg = value(kTraceBackground);
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                const size_t i = size_t(y * w + x);
                const int diff = std::abs(value(a[i]) - value(b[i]));
                sum += diff;
                d.worstPixel = std::max(d.worstPixel, double(diff));
                lightA += value(a[i]) - bg;
                lightB += value(b[i]) - bg;
                int local = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const size_t j = size_t((y + dy) * w + x + dx);
                        local += value(a[j]) - value(b[j]);
                    }
                d.worstLocal = std::max(d.worstLocal, std::abs(local) / 9.0);
            }
        }
    }
    d.mean = sum / (3.0 * w * h);
    d.light = lightB / lightA;
    return d;
}

// The traces' cheaper stroke may move single pixels' edge shading, but what
// an eye takes in stays the same, and so does the light of the picture.
TEST(AnalyserDrawing, TraceStrokeLooksLikeTheDefaultStroke) {
    struct Case {
        TraceScene scene;
        const char* name;
        double meanBound; // busier scenes have more edges that may shade apart
    } cases[] = {{TraceScene::Plain, "plain", 2.0},
                 {TraceScene::Dense, "dense", 8.0},
                 {TraceScene::XY, "xy", 2.0}};
    for (float scale : {1.f, 2.f}) {
        for (const Case& k : cases) {
            const std::string what = std::to_string(int(scale * 100)) + "_" + k.name;
            const std::vector<IColor> a =
                Traces(scale, k.scene, IStrokeOptions(), "trace_default_stroke_" + what + ".png");
            const std::vector<IColor> b =
                Traces(scale, k.scene, TraceStrokeOptions(), "trace_fast_stroke_" + what + ".png");
            ASSERT_EQ(a.size(), b.size());
            const Difference d = Compare(a, b, int(344 * scale), int(184 * scale));
            EXPECT_LT(d.mean, k.meanBound) << what;
            EXPECT_LT(d.worstLocal, 40.0) << what;
            EXPECT_NEAR(d.light, 1.0, 0.01) << what;
        }
    }
}

// Straight lines for the flat stretches of X-Y strokes leave the pixels as
// the cubics drew them, with points 0.2 px apart (384 kHz, where nearly
// every stroke is one line) and 1.6 px apart (48 kHz, where the curves bend).
TEST(AnalyserDrawing, FlatStretchesDrawAsTheirCurves) {
    // tiny-skia's edge coverage comes in steps of a sixteenth (4 x 4 samples a
    // pixel), so a line and the curve along it may part by a few such steps
    // where Cairo's exact areas part by less.
#ifdef ORVAT_TEST_ENGINE_SKIA
    constexpr double kWorstPixelBound = 48.0, kWorstLocalBound = 12.0;
#else
    constexpr double kWorstPixelBound = 20.0, kWorstLocalBound = 6.0;
#endif
    for (float scale : {1.f, 2.f}) {
        for (TraceScene scene : {TraceScene::XY, TraceScene::XYHighRate}) {
            const std::string what =
                std::to_string(int(scale * 100)) + (scene == TraceScene::XY ? "_48k" : "_384k");
            const std::vector<IColor> a =
                Traces(scale, scene, IStrokeOptions(), "xy_curves_" + what + ".png");
            const std::vector<IColor> b =
                Traces(scale, scene, IStrokeOptions(), "xy_within_" + what + ".png", 0.05f / scale);
            ASSERT_EQ(a.size(), b.size());
            const Difference d = Compare(a, b, int(344 * scale), int(184 * scale));
            EXPECT_LT(d.mean, 0.2) << what;
            EXPECT_LT(d.worstPixel, kWorstPixelBound) << what;
            EXPECT_LT(d.worstLocal, kWorstLocalBound) << what;
            EXPECT_NEAR(d.light, 1.0, 0.005) << what;
        }
    }
}

} // namespace
} // namespace orvat::test
