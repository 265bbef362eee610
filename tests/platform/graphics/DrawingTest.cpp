// Rendered pixels of the drawing calls, the path and clip rules, blends, layers
// and the NanoVG-style calls.

#include "TestControls.h"

#include "platform/graphics/NanoVGSurface.h"
#include "platform/graphics/OffscreenGraphics.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace orvat::test {
namespace {

// Draws one function into a fresh context and returns it after one frame.
struct Canvas {
    // Draws once while constructing, so what draw captures must exist before the Canvas does. The
    // control fills the canvas and has index 0. w and h are unscaled units, while At takes window
    // pixels: at scale 2, unit 20 is pixel 40.
    explicit Canvas(RecordingControl::DrawFunc draw, float scale = 1.f, int w = 100, int h = 100)
        : off(w, h, scale) {
        control = static_cast<RecordingControl*>(
            off.Graphics().AttachControl(new RecordingControl(IRECT(0, 0, w, h), std::move(draw))));
        off.Frame();
    }
    IColor At(int x, int y) const { return off.Pixel(x, y); }
    OffscreenGraphics off;
    RecordingControl* control;
};

// Compares the channels one by one, alpha included, so a difference in one cannot be made up by
// another. The tolerance of 2 leaves room for rounding in blends.
bool Near(const IColor& a, const IColor& b, int tolerance = 2) {
    return std::abs(a.A - b.A) <= tolerance && std::abs(a.R - b.R) <= tolerance &&
           std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

TEST(Drawing, FilledRectangleCoversItsPixelsAtEveryScale) {
    const IRECT box(10, 20, 30, 30);
    struct Case {
        float scale;
        IRECT rect;
        int x, y, alpha;
    } cases[] = {
        {1.f, box, 10, 20, 255},
        {1.f, box, 9, 20, 0},
        {1.f, box, 29, 29, 255},
        {1.f, box, 30, 29, 0},
        {1.f, box, 29, 30, 0}, // right and bottom are outside
        {1.5f, box, 15, 30, 255},
        {1.5f, box, 14, 30, 0}, // 10 * 1.5 = 15
        {1.5f, box, 44, 44, 255},
        {1.5f, box, 45, 44, 0},                       // 30 * 1.5 = 45
        {1.5f, IRECT(10.5f, 20, 30, 30), 15, 35, 64}, // edge at 15.75: a quarter covered
    };
    for (const Case& k : cases) {
        const IRECT r = k.rect;
        Canvas c([r](IGraphics& g, RecordingControl&) { g.FillRect(COLOR_GREEN, r); }, k.scale);
        const IColor p = c.At(k.x, k.y);
        // A pixel that is a quarter covered gets 255 / 4, about 64. Colour is checked only where
        // the pixel is opaque; elsewhere alpha alone is compared.
        EXPECT_NEAR(p.A, k.alpha, 2) << "scale " << k.scale << " at " << k.x << "," << k.y;
        if (p.A == 255) {
            EXPECT_EQ(p, COLOR_GREEN);
        }
    }
}

TEST(Drawing, DrawCallsClipToTheControlRectangle) {
    OffscreenGraphics off(100, 100, 1.f);
    off.Graphics().AttachControl(
        new RecordingControl(IRECT(20, 20, 40, 40), [](IGraphics& g, RecordingControl&) {
            // The fill asks for the whole canvas, and the control's rectangle cuts it to 20 to 40.
            // Pixel 40 is already outside, since the right edge is not part of it.
            g.FillRect(COLOR_RED, IRECT(0, 0, 100, 100));
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(30, 30), COLOR_RED);
    EXPECT_EQ(off.Pixel(19, 30).A, 0);
    EXPECT_EQ(off.Pixel(40, 30).A, 0);
}

TEST(Drawing, ClipRegionKeepsThePathForAnotherStroke) {
    // One path, stroked once clipped to the left half, once to the right half.
    Canvas c([](IGraphics& g, RecordingControl&) {
        // The path is built before the clip is set, so a clip change that dropped the path would
        // leave both strokes empty.
        g.PathClear();
        g.PathMoveTo(10, 50);
        g.PathLineTo(90, 50);
        g.PathClipRegion(IRECT(0, 0, 50, 100));
        g.PathStroke(IPattern(COLOR_RED), 4, IStrokeOptions(true));
        g.PathClipRegion(IRECT(50, 0, 100, 100));
        g.PathStroke(IPattern(COLOR_BLUE), 4, IStrokeOptions(false));
        // Opens the clip to the whole canvas again, so that the used-up path is the only thing
        // that can keep green from showing.
        g.PathClipRegion(IRECT(0, 0, 100, 100));
        g.PathStroke(IPattern(COLOR_GREEN), 4); // consumed: draws nothing
    });
    EXPECT_EQ(c.At(30, 50), COLOR_RED);
    EXPECT_EQ(c.At(70, 50), COLOR_BLUE);
    // The line is 4 wide around y = 50 and so reaches from 48 to 52; row 45 stays empty.
    EXPECT_EQ(c.At(30, 45).A, 0);
}

// Fast edge smoothing covers the same line, and holds for that stroke only:
// a circle filled after it has the same pixels as one filled on its own.
TEST(Drawing, FastAntialiasedStrokeCoversTheLineAndEndsWithIt) {
    auto scene = [](bool stroke, EAntialias aa) {
        return [=](IGraphics& g, RecordingControl&) {
            if (stroke) {
                IStrokeOptions o;
                o.mAntialias = aa;
                g.PathClear();
                g.PathMoveTo(10, 20.3f);
                g.PathLineTo(90, 27.7f);
                g.PathStroke(IPattern(COLOR_RED), 3, o);
            }
            g.FillCircle(COLOR_BLUE, 50, 65, 20.4f);
        };
    };
    Canvas plain(scene(true, EAntialias::Default)), fast(scene(true, EAntialias::Fast)),
        circle(scene(false, EAntialias::Default));
    int ink[2] = {0, 0};
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The stroke stays above row 40 (its line ends at y = 27.7) and the circle below it
            // (its top is at 65 - 20.4 = 44.6), so the rows can be judged apart: total ink for the
            // stroke, exact pixels for the circle.
            if (y < 40) {
                ink[0] += plain.At(x, y).A, ink[1] += fast.At(x, y).A;
            } else {
                EXPECT_EQ(fast.At(x, y), circle.At(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(fast.At(50, 24), COLOR_RED);
    // The two modes may differ pixel by pixel along the edges, but the sum of their alpha must
    // agree within 2 percent.
    EXPECT_NEAR(ink[1], ink[0], ink[0] / 50);
}

TEST(Drawing, EmptyClipDrawsNothing) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        // An empty rectangle means that nothing may be drawn. Reading it as no clip at all would
        // let all three calls through.
        g.PathClipRegion(IRECT());
        g.FillRect(COLOR_RED, IRECT(0, 0, 100, 100));
        g.DrawText(IText(14), "Hello", IRECT(0, 0, 100, 100));
        g.FillCircle(COLOR_RED, 50, 50, 30);
    });
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7) ASSERT_EQ(c.At(x, y).A, 0) << x << "," << y;
}

TEST(Drawing, ClipRegionStaysInsideTheControl) {
    OffscreenGraphics off(100, 100, 1.f);
    off.Graphics().AttachControl(
        new RecordingControl(IRECT(20, 20, 40, 40), [](IGraphics& g, RecordingControl&) {
            // The requested clip contains the control, so the clip in force is the control's own
            // rectangle. Were the request taken as it is, pixel (50, 30) would be red.
            g.PathClipRegion(IRECT(0, 0, 2000, 2000));
            g.FillRect(COLOR_RED, IRECT(0, 0, 100, 100));
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(30, 30), COLOR_RED);
    EXPECT_EQ(off.Pixel(50, 30).A, 0);
}

TEST(Drawing, AddBlendSumsTheChannels) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.FillRect(IColor(255, 100, 50, 0), IRECT(0, 0, 100, 100));
        const IBlend add(EBlend::Add, 1);
        // A line of width 1 centred at y = 50.5 covers exactly pixel row 50. There the channels
        // add up to 100 + 100, 50 + 100 and 0 + 100; row 40 keeps the background.
        g.DrawLine(IColor(255, 100, 100, 100), 0, 50.5f, 100, 50.5f, &add, 1);
    });
    EXPECT_TRUE(Near(c.At(10, 50), IColor(255, 200, 150, 100))) << c.At(10, 50).R;
    EXPECT_TRUE(Near(c.At(10, 40), IColor(255, 100, 50, 0)));
}

// A translucent stroke in a layer that builds up over frames, as the
// analyser's traces do, gives the same bytes whether the stroke keeps its path
// or not (the two take different routes through the rasteriser): long and
// short, straight and curved, both antialiasing modes, joins, caps, dashes,
// thin and wide, blend weights, paths that leave the layer, scales, and the
// same path stroked again in other colours.
TEST(Drawing, TranslucentStrokesInALayerAreTheSameWithOrWithoutTheirPath) {
    struct Case {
        const char* name;
        float scale, width;
        IColor colour;
        EAntialias aa;
        ELineJoin join;
        ELineCap cap;
        // outside raises the wave from 35 to 60 units around y = 50, so it leaves the layer, which
        // spans 10 to 90.
        bool dashed, curved, outside;
        float weight;
        int repeats; // strokes of the same path, each in the next colour
    };
    const IColor red(150, 255, 80, 60), grey(60, 200, 200, 200);
    const Case cases[] = {
        {"trace", 1.f, 1.5f, red, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt, false, false,
         false, 1.f, 1},
        {"trace 200 %", 2.f, 1.5f, red, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt, false,
         false, false, 1.f, 1},
        {"trace 150 %", 1.5f, 1.5f, grey, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt, false,
         false, false, 1.f, 1},
        {"smooth curve", 1.f, 1.5f, grey, EAntialias::Default, ELineJoin::Miter, ELineCap::Butt,
         false, true, false, 1.f, 1},
        {"round, wide", 2.f, 7.f, red, EAntialias::Default, ELineJoin::Round, ELineCap::Round,
         false, false, false, 1.f, 1},
        {"bevel, square", 1.f, 3.f, red, EAntialias::Fast, ELineJoin::Bevel, ELineCap::Square,
         false, true, false, 1.f, 1},
        {"dashed", 1.f, 2.f, grey, EAntialias::Default, ELineJoin::Miter, ELineCap::Butt, true,
         false, false, 1.f, 1},
        {"leaves the layer", 2.f, 1.5f, red, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt,
         false, true, true, 1.f, 1},
        {"blend weight", 1.f, 1.5f, COLOR_RED, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt,
         false, false, false, 0.4f, 1},
        {"the same path again", 1.f, 1.5f, red, EAntialias::Fast, ELineJoin::Miter, ELineCap::Butt,
         false, false, false, 1.f, 3},
        {"the same curve again", 2.f, 1.5f, grey, EAntialias::Default, ELineJoin::Miter,
         ELineCap::Butt, false, true, false, 1.f, 2},
    };
    for (const Case& k : cases) {
        // Renders six frames of one case and returns the pixels of the whole window. The two calls
        // differ only in mPreserve, so a differing byte comes from that alone.
        auto picture = [&k](bool preserve) {
            OffscreenGraphics off(120, 100, k.scale);
            ILayerPtr layer;
            off.Graphics().AttachControl(new RecordingControl(
                IRECT(10, 10, 110, 90), [&](IGraphics& g, RecordingControl& c) {
                    if (!g.CheckLayer(layer))
                        g.StartLayer(&c, c.mRECT);
                    else
                        g.ResumeLayer(layer);
                    const IBlend erase(EBlend::DstOut, 1);
                    // Fades the older frames by 40 / 255 and does not clear them, so each frame's
                    // strokes land on the remains of the earlier ones and small differences would
                    // build up.
                    g.FillRect(IColor(40, 0, 0, 0), c.mRECT, &erase);
                    IStrokeOptions o;
                    o.mAntialias = k.aa;
                    o.mJoinOption = k.join;
                    o.mCapOption = k.cap;
                    o.mPreserve = preserve;
                    if (k.dashed) o.mDash = {6.f, 3.f};
                    // The clock moves 0.1 s a frame, which shifts the wave by 0.3 radians, so
                    // strokes of successive frames cross and do not coincide.
                    const float reach = k.outside ? 60.f : 35.f, t = float(off.Now());
                    for (int r = 0; r < k.repeats; ++r) {
                        g.PathClear();
                        for (int i = 0; i <= 64; ++i) {
                            const float x = 12.f + 96.f * float(i) / 64.f;
                            const float y = 50.f + reach * std::sin(0.37f * float(i) + 3.f * t);
                            if (i == 0)
                                g.PathMoveTo(x, y);
                            else if (k.curved)
                                g.PathCubicBezierTo(x - 1.f, y + 9.f, x - 0.5f, y - 9.f, x, y);
                            else
                                g.PathLineTo(x, y);
                        }
                        const IBlend over(EBlend::SrcOver, k.weight);
                        // Each repeat moves the colour on and wraps at 256: with red, green goes
                        // 80, 170, 260 - 256 = 4. The same shape in a new colour shows whether a
                        // reused path carries old paint with it.
                        const IColor c(k.colour.A, k.colour.R, (k.colour.G + 90 * r) % 256,
                                       (k.colour.B + 40 * r) % 256);
                        g.PathStroke(IPattern(c), k.width, o, &over);
                        // With mPreserve the path is still there after the stroke; clearing it
                        // keeps it out of what is drawn next.
                        g.PathClear();
                    }
                    layer = g.EndLayer();
                    g.DrawLayer(layer);
                }));
            std::vector<std::uint8_t> bytes;
            for (int frame = 0; frame < 6; ++frame) {
                off.AdvanceTime(0.1);
                // Nothing in the control changes by itself, so without this only the first frame
                // would draw.
                off.Graphics().SetAllControlsDirty();
                off.Frame();
            }
            const IGraphicsImage image = off.Graphics().GetImage();
            // Rows are copied one by one, because the stride may be longer than the width times 4
            // and the padding would be compared too.
            for (int y = 0; y < image.height; ++y)
                bytes.insert(bytes.end(), image.data + y * image.stride,
                             image.data + y * image.stride + image.width * 4);
            return bytes;
        };
        const std::vector<std::uint8_t> kept = picture(true), cleared = picture(false);
        ASSERT_EQ(kept.size(), cleared.size()) << k.name;
        size_t differing = 0, inked = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            differing += kept[i] != cleared[i];
            inked += kept[i] != 0;
        }
        EXPECT_EQ(differing, 0u) << k.name;
        // Two empty pictures would be equal as well, so more than 2 percent of the bytes must be
        // non-zero.
        EXPECT_GT(inked, kept.size() / 50) << k.name; // the strokes drew
    }
}

TEST(Drawing, BlendWeightScalesTheSourceAlpha) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        const IBlend half(EBlend::SrcOver, 0.5f);
        g.FillRect(COLOR_WHITE, IRECT(0, 0, 100, 100), &half);
    });
    // 255 · 0.5 = 127.5, and the background is empty, so the weight shows directly as alpha.
    EXPECT_NEAR(c.At(50, 50).A, 128, 1);
}

// Erases with destination-out inside a layer that persists between frames.
class FadingLayer : public IControl {
public:
    using IControl::IControl;
    // Takes up the kept layer, or starts one when CheckLayer rejects it, then erases, paints and
    // stores the ended layer for the next frame. The erase comes before the white strip, so the
    // strip stands at full alpha after the first draw and is halved only by later ones.
    void Draw(IGraphics& g) override {
        if (!g.CheckLayer(mLayer)) {
            ++layersMade;
            g.StartLayer(this, mRECT);
        } else {
            g.ResumeLayer(mLayer);
        }
        const IBlend erase(EBlend::DstOut, 1);
        g.FillRect(IColor(128, 0, 0, 0), mRECT, &erase);
        if (paint) g.FillRect(COLOR_WHITE, IRECT(mRECT.L, mRECT.T, mRECT.L + 10, mRECT.B));
        paint = false;
        mLayer = g.EndLayer();
        g.DrawLayer(mLayer);
    }
    ILayerPtr mLayer;
    bool paint = true;
    // Goes up whenever no usable layer was at hand, so tests can tell a fade from a fresh start.
    int layersMade = 0;
};

TEST(Drawing, DestinationOutFadesAPersistentLayer) {
    OffscreenGraphics off(100, 100, 1.f);
    auto* c = static_cast<FadingLayer*>(
        off.Graphics().AttachControl(new FadingLayer(IRECT(20, 20, 60, 60))));
    off.Frame();
    EXPECT_EQ(off.Pixel(25, 30), COLOR_WHITE);
    // Every later frame halves what the layer kept: the layer survived.
    int expected = 255;
    for (int frame = 0; frame < 3; ++frame) {
        c->SetDirty(false);
        off.Frame();
        // An erase of alpha 128 leaves 127 / 255: 255 becomes 127, then 63, then 31. A layer that
        // was made anew would hold no white at all, since paint is off by then.
        expected = expected * 127 / 255;
        EXPECT_NEAR(off.Pixel(25, 30).A, expected, 2) << frame;
    }
    EXPECT_EQ(c->layersMade, 1);

    // A moved control or a new scale needs a new layer.
    c->mRECT = IRECT(30, 20, 70, 60);
    c->SetDirty(false);
    off.Frame();
    EXPECT_EQ(c->layersMade, 2);
    // No SetDirty follows, so Resize must cause the redraw itself.
    off.Graphics().Resize(100, 100, 2.f, false);
    off.Frame();
    EXPECT_EQ(c->layersMade, 3);
}

// A layer keeps only the pixels inside the window (a huge rectangle would ask
// for more memory than there is): one cut by the window edge is remade when the
// window grows, one wholly inside survives it.
TEST(Drawing, LayerCutByTheWindowIsRemadeWhenTheWindowGrows) {
    OffscreenGraphics off(100, 100, 1.f);
    auto* cut = static_cast<FadingLayer*>(
        off.Graphics().AttachControl(new FadingLayer(IRECT(80, 20, 120, 60))));
    auto* inside = static_cast<FadingLayer*>(
        off.Graphics().AttachControl(new FadingLayer(IRECT(20, 20, 60, 60))));
    off.Frame();
    EXPECT_EQ(off.Pixel(85, 30), COLOR_WHITE);
    // The first layer held only x = 80 to 100 of its 80 to 120 and now needs the rest. The second,
    // from 20 to 60, already held all of its area, and remaking it would lose what it had built
    // up.
    off.Graphics().Resize(150, 100, 1.f, false);
    off.Frame();
    EXPECT_EQ(cut->layersMade, 2);
    EXPECT_EQ(inside->layersMade, 1);
}

// A small repeated erase (a persistence fade at 60 frames a second) empties
// the layer in a bounded number of frames, at every scale and alpha: each
// non-zero channel loses at least one unit a frame.
TEST(Drawing, RepeatedSmallEraseEmptiesALayer) {
    // Rounding down with alpha 12, 255 becomes 243, 231, 220 and so on; from 20 down each frame
    // takes one unit, and 0 is reached at frame 64. With alpha 1, one unit a frame needs 255
    // frames.
    struct Case {
        float scale;
        int alpha, maxFrames;
    } cases[] = {{1.f, 12, 64}, {2.f, 12, 64}, {1.f, 3, 256}, {1.f, 1, 256}};
    for (const Case& k : cases) {
        ILayerPtr layer;
        OffscreenGraphics off(100, 100, k.scale);
        int frame = 0;
        off.Graphics().AttachControl(
            new RecordingControl(IRECT(20, 20, 60, 60), [&](IGraphics& g, RecordingControl& c) {
                // Frame 0 has no layer yet, so the short circuit starts one without asking
                // CheckLayer; later frames start one only if the kept layer no longer fits.
                if (frame == 0 || !g.CheckLayer(layer))
                    g.StartLayer(&c, c.mRECT);
                else
                    g.ResumeLayer(layer);
                const IBlend erase(EBlend::DstOut, 1);
                g.FillRect(IColor(k.alpha, 0, 0, 0), c.mRECT, &erase);
                // Painted after the erase and in frame 0 only, so the colour starts out unfaded.
                // The callback sees frame by reference, and the loop below counts it on from 1.
                if (frame == 0) g.FillRect(IColor(255, 200, 100, 50), IRECT(20, 20, 30, 60));
                layer = g.EndLayer();
                g.DrawLayer(layer);
            }));
        auto* control = off.Graphics().GetControl(0);
        off.Frame();
        // Picks unit (25, 30), which lies in the painted strip from 20 to 30 at either scale.
        const int px = int(25 * k.scale), py = int(30 * k.scale);
        IColor last = off.Pixel(px, py);
        ASSERT_EQ(last, IColor(255, 200, 100, 50));
        for (frame = 1; frame <= k.maxFrames; ++frame) {
            control->SetDirty(false);
            off.Frame();
            const IColor now = off.Pixel(px, py);
            // At zero there is nothing left to lose, so the strict fall is asked for only before
            // that.
            if (last.A > 0) {
                ASSERT_LT(now.A, last.A) << "alpha " << k.alpha << " frame " << frame;
            }
            last = now;
        }
        EXPECT_EQ(last.A, 0) << "alpha " << k.alpha << " scale " << k.scale;
    }
}

// One erase step of a known pixel, against the rounded-down product.
TEST(Drawing, EraseRoundsEachChannelDown) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        // 10 · 243/255 = 9.53: nearest would keep 10.
        g.FillRect(IColor(10, 0, 0, 0), IRECT(0, 0, 50, 50));
        const IBlend erase(EBlend::DstOut, 1);
        g.FillRect(IColor(12, 0, 0, 0), IRECT(0, 0, 50, 50), &erase);
        // Not pixel-aligned: Cairo's own coverage applies at the edge.
        g.FillRect(IColor(255, 255, 255, 255), IRECT(60, 0, 100, 50));
        // The edge at 60.5 covers half of pixel 60, so the erase takes half of 128 there: 255 - 64
        // = 191. Fully covered pixels keep 255 - 128 = 127.
        g.FillRect(IColor(128, 0, 0, 0), IRECT(60.5f, 0, 100, 50), &erase);
    });
    EXPECT_EQ(c.At(10, 10).A, 9);
    EXPECT_EQ(c.At(80, 10).A, 255 * 127 / 255);
    EXPECT_NEAR(c.At(60, 10).A, 191, 2); // half covered
}

TEST(Drawing, LayersAndNanoVGCallsShareTheScaledTransform) {
    // At scale 2, a layer over (20, 20, 60, 60) holds an IGraphics fill and a
    // NanoVG fill; both land where they would without the layer.
    Canvas c(
        [](IGraphics& g, RecordingControl&) {
            g.StartLayer(nullptr, IRECT(20, 20, 60, 60));
            g.FillRect(COLOR_RED, IRECT(20, 20, 30, 30));
            NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
            nvgBeginPath(vg);
            // nvgRect takes a width and height, not edges: units 40 to 50, which are pixels 80 to
            // 100 at scale 2. The red square from 20 to 30 becomes pixels 40 to 60.
            nvgRect(vg, 40, 40, 10, 10);
            nvgFillColor(vg, nvgRGBA(0, 0, 255, 255));
            nvgFill(vg);
            ILayerPtr layer = g.EndLayer();
            ASSERT_TRUE(layer);
            g.DrawLayer(layer);
        },
        2.f);
    EXPECT_EQ(c.At(40, 40), COLOR_RED);
    EXPECT_EQ(c.At(59, 59), COLOR_RED);
    EXPECT_EQ(c.At(60, 60).A, 0);
    EXPECT_EQ(c.At(80, 80), COLOR_BLUE);
    EXPECT_EQ(c.At(99, 99), COLOR_BLUE);
    EXPECT_EQ(c.At(100, 100).A, 0);
}

TEST(Drawing, RoundRectRadiusRules) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.FillRoundRect(COLOR_RED, IRECT(0, 0, 40, 40), 0);    // square corners
        g.FillRoundRect(COLOR_RED, IRECT(50, 0, 90, 20), 100); // limited to a half-height pill
        g.FillRoundRect(COLOR_RED, IRECT(0, 50, 40, 90), 10);
    });
    EXPECT_EQ(c.At(0, 0), COLOR_RED);
    EXPECT_EQ(c.At(70, 10), COLOR_RED);
    // The radius 100 is cut to half the height, 10. The centre of this pixel is 8.5 across and 8.5
    // up from the centre of the corner's circle, about 12 away, so it lies outside. Pixel (1, 51)
    // is placed the same way in the third shape.
    EXPECT_EQ(c.At(51, 1).A, 0); // pill end
    EXPECT_EQ(c.At(60, 10), COLOR_RED);
    EXPECT_EQ(c.At(1, 51).A, 0); // rounded corner
    EXPECT_EQ(c.At(20, 51), COLOR_RED);
}

TEST(Drawing, ArcAnglesStartUpAndRunClockwise) {
    // A quarter arc from 0 (up) to 90 (right).
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.DrawArc(COLOR_RED, 50, 50, 30, 0, 90, nullptr, 4);
    });
    // 30 · sin 45° is about 21.2, so 21 to the right and 21 up lies on the ring, which is 4 wide.
    EXPECT_GT(c.At(50 + 21, 50 - 21).A, 200); // at 45 degrees
    EXPECT_EQ(c.At(50 - 21, 50 - 21).A, 0);   // -45 degrees is not drawn
    EXPECT_EQ(c.At(50 + 21, 50 + 21).A, 0);   // 135 degrees is not drawn
}

TEST(Drawing, ArcSpanBeyondOneTurnIsOneCircle) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.DrawArc(COLOR_RED, 50, 50, 30, 0, 1e7f, nullptr, 4);   // far beyond a turn
        // 90 to -990 is three whole turns backwards. The rings reach from 28 to 32 and from 8 to
        // 12, so neither can paint over the other's test points.
        g.DrawArc(COLOR_BLUE, 50, 50, 10, 90, -990, nullptr, 4); // the other way
    });
    for (auto [x, y] : {std::pair{50, 20}, {80, 50}, {50, 80}, {20, 50}})
        EXPECT_EQ(c.At(x, y), COLOR_RED) << x << "," << y;
    for (auto [x, y] : {std::pair{50, 40}, {60, 50}, {50, 60}, {40, 50}})
        EXPECT_EQ(c.At(x, y), COLOR_BLUE) << x << "," << y;
}

// Numbers that Cairo cannot take (a NaN angle aborted, infinite angles and
// huge radii never returned) draw nothing, and the next control and the next
// frame draw as usual.
TEST(Drawing, NonFiniteNumbersDrawNothingAndLeaveTheContextUsable) {
    const float inf = INFINITY, nan = NAN;
    using Draw = std::function<void(IGraphics&)>;
    const IColor k = COLOR_RED;
    // Several strokes are 40 wide, so that they would cover (20, 20) if the bad number were merely
    // replaced by a harmless one. That point is checked for being empty.
    struct Case {
        const char* what;
        Draw draw;
    } cases[] = {
        {"arc NaN angle", [=](IGraphics& g) { g.DrawArc(k, 20, 20, 10, 0, nan, nullptr, 40); }},
        {"arc infinite angle", [=](IGraphics& g) { g.DrawArc(k, 20, 20, 10, -inf, inf); }},
        {"arc radius 1e30", [=](IGraphics& g) { g.DrawArc(k, 20, 20, 1e30f, 0, 90); }},
        {"arc NaN centre", [=](IGraphics& g) { g.FillArc(k, nan, 20, 30, 0, 360); }},
        {"circle infinite radius", [=](IGraphics& g) { g.FillCircle(k, 20, 20, inf); }},
        {"circle NaN radius", [=](IGraphics& g) { g.DrawCircle(k, 20, 20, nan, nullptr, 40); }},
        {"round rect infinite",
         [=](IGraphics& g) {
             g.FillRoundRect(k, {0, 0, inf, inf}, inf);
         }},
        {"round rect NaN corner",
         [=](IGraphics& g) {
             g.FillRoundRect(k, {0, 0, 40, 40}, nan);
         }},
        {"rect NaN edge",
         [=](IGraphics& g) {
             g.FillRect(k, {0, 0, nan, 40});
         }},
        {"line NaN end", [=](IGraphics& g) { g.DrawLine(k, 0, 20, nan, 20, nullptr, 40); }},
        {"line infinite width", [=](IGraphics& g) { g.DrawLine(k, 0, 20, 40, 20, nullptr, inf); }},
        {"bezier NaN control",
         [=](IGraphics& g) {
             g.PathMoveTo(0, 0);
             // Only one control point is bad, and the good points around it must not be filled as
             // a smaller shape.
             g.PathCubicBezierTo(nan, 0, 40, 40, 0, 40);
             g.PathFill(IPattern(k));
         }},
        {"gradient NaN end",
         [=](IGraphics& g) {
             g.PathRect({0, 0, 40, 40});
             // Both stops are red, so the fill would show wherever the gradient was evaluated.
             g.PathFill(IPattern::CreateLinearGradient(0, 0, 0, nan, {{k, 0.f}, {k, 1.f}}));
         }},
        {"negative dash",
         [=](IGraphics& g) {
             IStrokeOptions o;
             // Cairo answers a negative dash with an error that stays on its context and blocks
             // all later drawing, so the value must not get that far.
             o.mDash = {-1.f, 2.f};
             g.PathRect({10, 10, 30, 30});
             g.PathStroke(IPattern(k), 40, o);
         }},
        {"NaN blend weight",
         [=](IGraphics& g) {
             const IBlend b(EBlend::SrcOver, nan);
             g.FillRect(k, {0, 0, 40, 40}, &b);
         }},
        {"text NaN size",
         [=](IGraphics& g) {
             g.DrawText(IText(nan, k), "8888", {0, 0, 40, 40});
         }},
        {"text infinite box",
         [=](IGraphics& g) {
             g.DrawText(IText(30, k), "88", {0, 0, inf, 40});
         }},
        {"clip NaN then fill",
         [=](IGraphics& g) {
             // The fill is sound; the clip before it is not. An unusable clip has to count as
             // empty and not as absent.
             g.PathClipRegion({nan, 0, 40, 40});
             g.FillRect(k, {0, 0, 40, 40});
         }},
        {"box gradient NaN",
         [=](IGraphics& g) {
             NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
             nvgBeginPath(vg);
             nvgRect(vg, 0, 0, 40, 40);
             nvgFillPaint(vg, nvgBoxGradient(vg, 0, 0, nan, 40, 4, 8, nvgRGBA(255, 0, 0, 255),
                                             nvgRGBA(255, 0, 0, 0)));
             nvgFill(vg);
         }},
    };
    for (const Case& k : cases) {
        OffscreenGraphics off(100, 50, 2.f);
        // Inside this loop k is the case and hides the colour of the same name. Both frames run
        // k.draw before the green control, so an error left on the context would show there.
        auto* bad = new RecordingControl(IRECT(0, 0, 40, 40),
                                         [&](IGraphics& g, RecordingControl&) { k.draw(g); });
        off.Graphics().AttachControl(bad);
        off.Graphics().AttachControl(MakeFilled(IRECT(50, 0, 90, 40), COLOR_GREEN));
        off.Frame();
        EXPECT_EQ(off.Pixel(40, 40).A, 0) << k.what << ": drew something";
        EXPECT_EQ(off.Pixel(140, 40), COLOR_GREEN) << k.what << ": the next control";
        off.Graphics().SetAllControlsDirty();
        off.Frame();
        EXPECT_EQ(off.Pixel(140, 40), COLOR_GREEN) << k.what << ": the next frame";
        // Two draws prove that the bad call ran in both frames, and that the green pixels did not
        // survive merely because nothing was redrawn.
        EXPECT_EQ(bad->draws, 2);
    }
}

// Theme numbers are finite but may be huge (1e30 where a file has 31 digits).
// Every drawing call takes them and returns; the context then still draws the
// rest of the control, the next control and the next frame. Shapes that reach
// over the whole control cover it, as they would on any window (a coordinate
// that wrapped round in the rasteriser's fixed point would not).
TEST(Drawing, HugeFiniteNumbersReturnAndLeaveTheContextUsable) {
    using Draw = std::function<void(IGraphics&, float)>;
    const IColor k = COLOR_RED;
    const char* square = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                         "<rect x=\"4\" y=\"4\" width=\"8\" height=\"8\" stroke=\"#0f0\"/></svg>";
    auto svg = [square](IGraphics& g) {
        return g.LoadSVG("square", square, static_cast<int>(std::strlen(square)));
    };
    auto vg = [](IGraphics& g) { return static_cast<NVGcontext*>(g.GetDrawContext()); };
    auto image = [](NVGcontext* ctx) {
        const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
        return nvgCreateImageRGBA(ctx, 2, 2, 0, px);
    };
    // The line is 2v long and nearly level, so it crosses the control at about y = 20.5 for every
    // v.
    auto dashedLine = [k](IGraphics& g, float v, const IStrokeOptions& o) {
        g.PathMoveTo(-v, 20);
        g.PathLineTo(v, 21);
        g.PathStroke(IPattern(k), 3, o);
    };
    // WhenPositive leaves out -FLT_MAX, which turns a rectangle from 0 to v, or from -v to v,
    // inside out. Unchecked cases only have to return and leave the rest of the drawing right.
    enum Covers { Unchecked, WhenPositive, Always }; // the control's point (20, 20)
    struct Case {
        const char* what;
        Draw draw;
        Covers covers = Unchecked;
    } cases[] = {
        {"rect to v",
         [=](IGraphics& g, float v) {
             g.FillRect(k, {0, 0, v, v});
         },
         WhenPositive},
        {"rect -v to v",
         [=](IGraphics& g, float v) {
             // For v = -FLT_MAX the left edge lies to the right of the right one, and the plain
             // fill still has to cover the control.
             g.FillRect(k, {-v, -v, v, v});
         },
         Always},
        {"rect erased",
         [=](IGraphics& g, float v) {
             const IBlend b(EBlend::DstOut, 1.f);
             g.FillRect(k, {-v, -v, v, v}, &b);
         }},
        {"rect frame",
         [=](IGraphics& g, float v) {
             g.DrawRect(k, {-v, 10, v, 30}, nullptr, 3);
         }},
        {"rect frame width v",
         [=](IGraphics& g, float v) {
             g.DrawRect(k, {v, v, v, v}, nullptr, v);
         }},
        {"round rect",
         [=](IGraphics& g, float v) {
             g.FillRoundRect(k, {-v, -v, v, v}, v);
         },
         WhenPositive},
        {"round rect corner v",
         [=](IGraphics& g, float v) {
             g.FillRoundRect(k, {0, 0, 40, 40}, v);
         }},
        {"round rect frame",
         [=](IGraphics& g, float v) {
             g.DrawRoundRect(k, {0, 0, v, v}, 5, nullptr, v);
         }},
        {"circle radius v", [=](IGraphics& g, float v) { g.FillCircle(k, 20, 20, v); }},
        {"circle centre v", [=](IGraphics& g, float v) { g.FillCircle(k, v, -v, 10); }},
        {"circle frame", [=](IGraphics& g, float v) { g.DrawCircle(k, v, 20, 1e5f, nullptr, v); }},
        {"line to v", [=](IGraphics& g, float v) { g.DrawLine(k, 0, 20, v, 20, nullptr, 3); }},
        {"line -v to v", [=](IGraphics& g, float v) { g.DrawLine(k, -v, -v, v, v, nullptr, 3); }},
        {"line width v", [=](IGraphics& g, float v) { g.DrawLine(k, 0, 20, 40, 20, nullptr, v); }},
        {"arc radius v",
         [=](IGraphics& g, float v) { g.DrawArc(k, 20, 20, v, 0, 90, nullptr, 3); }},
        {"arc angle v",
         [=](IGraphics& g, float v) { g.DrawArc(k, 20, 20, 10, -v, v, nullptr, 3); }},
        {"arc from v", [=](IGraphics& g, float v) { g.FillArc(k, 20, 20, 10, v, 90); }},
        {"arc centre v", [=](IGraphics& g, float v) { g.FillArc(k, v, v, 1e6f, 0, 90); }},
        {"cubic",
         [=](IGraphics& g, float v) {
             g.PathMoveTo(0, 0);
             g.PathCubicBezierTo(v, 0, -v, v, 40, 40);
             g.PathFill(IPattern(k));
         }},
        {"cubic stroke",
         [=](IGraphics& g, float v) {
             g.PathMoveTo(-v, 0);
             g.PathCubicBezierTo(v, v, -v, -v, v, 40);
             g.PathStroke(IPattern(k), 2);
         }},
        {"quadratic",
         [=](IGraphics& g, float v) {
             g.PathMoveTo(0, 0);
             g.PathQuadraticBezierTo(v, -v, 40, 40);
             g.PathClose();
             g.PathFill(IPattern(k), IFillOptions(false, EFillRule::EvenOdd));
         }},
        {"path pieces",
         [=](IGraphics& g, float v) {
             g.PathRect({-v, -v, v, v});
             g.PathRoundRect({-v, 0, 40, v}, v);
             g.PathCircle(v, v, v);
             g.PathArc(-v, v, 1e6f, 0, 270);
             g.PathLineTo(v, -v);
             g.PathFill(IPattern(k));
         }},
        {"dash",
         [=](IGraphics& g, float v) {
             IStrokeOptions o;
             o.mDash = {v, 1.f};
             o.mDashOffset = v;
             dashedLine(g, v, o);
         }},
        {"short dash on a long line",
         [=](IGraphics& g, float v) {
             IStrokeOptions o;
             // One unit on and one off along a line of 2v units makes v dashes, 1e30 for the third
             // value, so the dashes cannot be walked from end to end.
             o.mDash = {1.f, 1.f};
             o.mMiterLimit = v;
             dashedLine(g, v, o);
         }},
        {"linear gradient",
         [=](IGraphics& g, float v) {
             g.PathRect({0, 0, 40, 40});
             // The gradient is 2v long, which overflows a float at FLT_MAX although both ends are
             // finite.
             g.PathFill(IPattern::CreateLinearGradient(-v, 0, v, 0, {{k, 0.f}, {COLOR_BLUE, 1.f}}));
         }},
        {"gradient band",
         [=](IGraphics& g, float v) {
             g.PathRect({-v, -v, v, v});
             g.PathFill(
                 IPattern::CreateLinearGradient(0, v, 0, -v, {{k, 0.f}, {COLOR_TRANSPARENT, 1.f}}));
         }},
        {"radial gradient",
         [=](IGraphics& g, float v) {
             g.PathRect({0, 0, 40, 40});
             // The second stop lies at v, far beyond the usual range of 0 to 1.
             g.PathFill(IPattern::CreateRadialGradient(v, -v, v, {{k, 0.f}, {COLOR_BLUE, v}}));
         }},
        {"text size v",
         [=](IGraphics& g, float v) {
             g.DrawText(IText(v, k), "8888", {0, 0, 40, 40});
         }},
        {"text box v",
         [=](IGraphics& g, float v) {
             g.DrawText(IText(30, k), "88", {-v, -v, v, v});
         }},
        {"text at v",
         [=](IGraphics& g, float v) {
             IText t(30, k);
             t.mAlign = EAlign::Far;
             t.mVAlign = EVAlign::Bottom;
             g.DrawText(t, "88", {v, v, v, v});
         }},
        {"text measured",
         [=](IGraphics& g, float v) {
             IRECT r(-v, 0, v, 40);
             g.MeasureText(IText(v, k), "88", r);
             // Uses whatever box MeasureText left in r, so a bad measurement would carry over into
             // this drawing.
             g.DrawText(IText(30, k), "88", r);
         }},
        {"svg scaled",
         [=](IGraphics& g, float v) {
             g.DrawSVG(svg(g), {-v, -v, v, v});
         }},
        {"svg coloured",
         [=](IGraphics& g, float v) {
             g.DrawSVG(svg(g), {0, 0, v, v}, nullptr, &k, &k);
         }},
        {"svg coloured far",
         [=](IGraphics& g, float v) {
             // The side is a millionth of v, because a fixed size would vanish in rounding: a
             // float near 1e10 moves in steps of 1024.
             g.DrawSVG(svg(g), {v, v, v + std::fabs(v) * 1e-6f, v + std::fabs(v) * 1e-6f}, nullptr,
                       &k);
         }},
        {"clip",
         [=](IGraphics& g, float v) {
             g.PathClipRegion({-v, -v, v, v});
             g.FillRect(k, {-v, -v, v, v});
         },
         WhenPositive},
        {"clip far",
         [=](IGraphics& g, float v) {
             // For positive v the clip starts at v, for -FLT_MAX it ends at 0; either way it holds
             // no part of the control.
             g.PathClipRegion({v, v, v + std::fabs(v), v + std::fabs(v)});
             g.FillRect(k, {-v, -v, v, v});
         }},
        {"layer",
         [=](IGraphics& g, float v) {
             g.StartLayer(nullptr, {-v, -v, v, v});
             g.FillRect(k, {-v, -v, v, v});
             ILayerPtr layer = g.EndLayer();
             g.DrawLayer(layer);
         },
         WhenPositive},
        {"layer far",
         [=](IGraphics& g, float v) {
             // From 1e10 on, v + 10 rounds back to v, so the layer has no size. Starting, ending,
             // resuming and drawing it must still work.
             g.StartLayer(nullptr, {v, v, v + 10, v + 10});
             g.FillRect(k, {0, 0, 40, 40});
             ILayerPtr layer = g.EndLayer();
             g.ResumeLayer(layer);
             layer = g.EndLayer();
             g.DrawLayer(layer);
         }},
        {"nvg rect",
         [=](IGraphics& g, float v) {
             NVGcontext* c = vg(g);
             nvgBeginPath(c);
             // The last two numbers are a size, so for positive v this rectangle ends at 0 and
             // does not reach into the control.
             nvgRect(c, -v, -v, v, v);
             nvgFillColor(c, nvgRGBA(255, 0, 0, 255));
             nvgFill(c);
         }},
        {"box gradient size v",
         [=](IGraphics& g, float v) {
             NVGcontext* c = vg(g);
             nvgBeginPath(c);
             nvgRect(c, 0, 0, 40, 40);
             nvgFillPaint(c, nvgBoxGradient(c, 0, 0, v, v, v, v, nvgRGBA(255, 0, 0, 255),
                                            nvgRGBA(255, 0, 0, 0)));
             nvgFill(c);
         }},
        {"box gradient at v",
         [=](IGraphics& g, float v) {
             NVGcontext* c = vg(g);
             nvgBeginPath(c);
             nvgRect(c, -v, -v, v, v);
             nvgFillPaint(c, nvgBoxGradient(c, v, -v, 40, 40, 4, v, nvgRGBA(255, 0, 0, 255),
                                            nvgRGBA(0, 0, 255, 0)));
             nvgFill(c);
         }},
        {"image pattern",
         [=](IGraphics& g, float v) {
             NVGcontext* c = vg(g);
             nvgBeginPath(c);
             nvgRect(c, 0, 0, 40, 40);
             // The angle is v as well, so its sine and cosine are taken of a huge number.
             nvgFillPaint(c, nvgImagePattern(c, -v, v, v, v, v, image(c), 1.f));
             nvgFill(c);
         }},
        {"image pattern squeezed",
         [=](IGraphics& g, float v) {
             NVGcontext* c = vg(g);
             nvgBeginPath(c);
             nvgRect(c, -v, -v, v, v);
             // 1 / v is almost zero, so the image is squeezed to nearly nothing in width and
             // mapping back from pixels to image needs a factor near v.
             nvgFillPaint(c, nvgImagePattern(c, 0, 0, 1.f / v, v, 0, image(c), 0.5f));
             nvgFill(c);
         }},
    };
    for (const float scale : {1.f, 2.f}) {
        for (const float v : {1e7f, 1e10f, 1e30f, FLT_MAX, -FLT_MAX}) {
            for (const Case& c : cases) {
                OffscreenGraphics off(100, 50, scale);
                auto* bad = new RecordingControl(IRECT(0, 0, 40, 40),
                                                 [&](IGraphics& g, RecordingControl& self) {
                                                     c.draw(g, v);
                                                     // The case may have left a clip of its own, so the
                                                     // clip goes back to the whole control before the
                                                     // blue square tests what still draws.
                                                     g.PathClipRegion(self.mRECT);
                                                     g.FillRect(COLOR_BLUE, {30, 30, 40, 40});
                                                 });
                off.Graphics().AttachControl(bad);
                off.Graphics().AttachControl(MakeFilled(IRECT(50, 0, 90, 40), COLOR_GREEN));
                off.Frame();
                const int s = static_cast<int>(scale);
                // Built only when a check fails, since the streamed text of a passing check is not
                // evaluated.
                const auto where = [&] {
                    return std::string(c.what) + " with " + std::to_string(v) + " at scale " +
                           std::to_string(s);
                };
                EXPECT_EQ(off.Pixel(35 * s, 35 * s), COLOR_BLUE)
                    << where() << ": the rest of the control";
                // Only -FLT_MAX is negative, so WhenPositive is checked for four of the five
                // values at each scale.
                if (c.covers == Always || (c.covers == WhenPositive && v > 0)) {
                    EXPECT_EQ(off.Pixel(20 * s, 20 * s), COLOR_RED) << where() << ": not covered";
                }
                EXPECT_EQ(off.Pixel(70 * s, 20 * s), COLOR_GREEN)
                    << where() << ": the next control";
                off.Graphics().SetAllControlsDirty();
                off.Frame();
                EXPECT_EQ(off.Pixel(70 * s, 20 * s), COLOR_GREEN) << where() << ": the next frame";
                EXPECT_EQ(off.Pixel(35 * s, 35 * s), COLOR_BLUE) << where() << ": the next frame";
                EXPECT_EQ(bad->draws, 2) << where();
            }
        }
    }
}

// A finite but huge stroke width (a theme number of many digits) is as wide
// as the drawing needs, not a width the rasteriser overflows on: the stroke
// covers what it can reach and the next frame draws as usual.
TEST(Drawing, HugeStrokeWidthsCoverTheirSurroundingsAndReturn) {
    // 3e38 still fits a float, but twice that, as scale 2 asks for, does not.
    for (const float width : {1e8f, 3e38f}) {
        OffscreenGraphics off(100, 50, 2.f);
        off.Graphics().AttachControl(
            new RecordingControl(IRECT(0, 0, 40, 40), [width](IGraphics& g, RecordingControl&) {
                g.DrawRect(COLOR_RED, IRECT(10, 10, 30, 30), nullptr, width);
                g.DrawLine(COLOR_RED, 0, 5, 40, 5, nullptr, width);
                g.DrawCircle(COLOR_RED, 20, 20, 5, nullptr, width);
            }));
        off.Graphics().AttachControl(MakeFilled(IRECT(50, 0, 90, 40), COLOR_GREEN));
        off.Frame();
        // Pixel (40, 40) is unit (20, 20). At small widths none of the three shapes touches it, so
        // red there comes from the width.
        EXPECT_EQ(off.Pixel(40, 40), COLOR_RED) << width;
        EXPECT_EQ(off.Pixel(140, 40), COLOR_GREEN) << width;
        off.Graphics().SetAllControlsDirty();
        off.Frame();
        EXPECT_EQ(off.Pixel(140, 40), COLOR_GREEN) << width;
    }
}

TEST(Drawing, LinearGradientPadsBeyondItsEnds) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.PathRect(IRECT(0, 0, 100, 100));
        g.PathFill(IPattern::CreateLinearGradient(
            0, 40, 0, 60, {IColorStop(COLOR_WHITE, 0), IColorStop(COLOR_BLACK, 1)}));
    });
    EXPECT_EQ(c.At(50, 10), COLOR_WHITE);
    EXPECT_EQ(c.At(50, 90), COLOR_BLACK);
    // Row 50 has its centre at 50.5, so it is 10.5 / 20 along the gradient: 255 · 0.475 is about
    // 121, within 8 of 128.
    EXPECT_NEAR(c.At(50, 50).R, 128, 8);

    // Fading to transparent: the opaque side pads, the transparent side is empty.
    Canvas fade([](IGraphics& g, RecordingControl&) {
        g.PathRect(IRECT(0, 0, 100, 100));
        // A stroke 200 wide along the border covers the whole square, which shows that strokes
        // take gradients the same way as fills.
        g.PathStroke(
            IPattern::CreateLinearGradient(
                0, 40, 0, 60, {IColorStop(COLOR_WHITE, 0), IColorStop(COLOR_TRANSPARENT, 1)}),
            200);
    });
    EXPECT_EQ(fade.At(50, 10), COLOR_WHITE);
    EXPECT_NEAR(fade.At(50, 50).A, 128, 8);
    EXPECT_NEAR(fade.At(50, 41).A, 242, 8);
    EXPECT_EQ(fade.At(50, 70).A, 0);
}

TEST(Drawing, BoxGradientShadowFollowsTheRoundedBox) {
    // Box (20, 20, 60, 60), radius 10, feather 8: full inside, half at the edge,
    // nothing a half feather outside it.
    Canvas c([](IGraphics& g, RecordingControl&) {
        NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
        // nvgBoxGradient takes a width and height, so 40, 40 puts the far corner at 60. The filled
        // rectangle reaches 4 units past the box on every side, half of the feather of 8.
        NVGpaint p =
            nvgBoxGradient(vg, 20, 20, 40, 40, 10, 8, nvgRGBA(0, 0, 0, 255), nvgRGBA(0, 0, 0, 0));
        nvgBeginPath(vg);
        nvgRect(vg, 16, 16, 48, 48);
        nvgFillPaint(vg, p);
        nvgGlobalCompositeOperation(vg, NVG_SOURCE_OVER);
        nvgFill(vg);
        nvgBeginPath(vg);
    });
    EXPECT_EQ(c.At(40, 40).A, 255);
    EXPECT_NEAR(c.At(40, 20).A, 128, 20); // pixel centre 0.5 inside the edge
    // The square box is symmetric: the side edges fade like the top and bottom.
    for (int d = 14; d <= 26; ++d) {
        EXPECT_EQ(c.At(d, 40).A, c.At(40, d).A) << d;
        // The box is centred on 40, so pixel 79 - d mirrors pixel d: their centres, 79.5 - d and d
        // + 0.5, add up to 80.
        EXPECT_EQ(c.At(79 - d, 40).A, c.At(40, 79 - d).A) << d;
    }
    EXPECT_NEAR(c.At(40, 16).A, 0, 20);
    EXPECT_EQ(c.At(40, 10).A, 0); // outside the filled rectangle
    // The corner is rounder than the sides: at the box corner the shadow is fainter.
    EXPECT_LT(c.At(21, 21).A, c.At(40, 21).A);
}

TEST(Drawing, BoxGradientIsTheSameAtEveryPositionAndFrame) {
    // The cached picture must track where it is drawn.
    auto shadow = [](float x) {
        return [x](IGraphics& g, RecordingControl&) {
            NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
            nvgBeginPath(vg);
            nvgRect(vg, x - 4, 16, 48, 48);
            nvgFillPaint(vg, nvgBoxGradient(vg, x, 20, 40, 40, 6, 8, nvgRGBA(0, 0, 0, 200),
                                            nvgRGBA(0, 0, 0, 0)));
            nvgFill(vg);
        };
    };
    Canvas a(shadow(10), 1.f, 200, 100);
    Canvas b(shadow(110), 1.f, 200, 100);
    // The second shadow lies exactly 100 pixels to the right, so equal alpha and colour are
    // expected at x + 100. The samples span the filled area from 6 to 54 and some empty pixels
    // around it.
    for (int y = 14; y < 66; y += 3)
        for (int x = 4; x < 56; x += 3) ASSERT_EQ(a.At(x, y), b.At(x + 100, y)) << x << "," << y;
}

TEST(Drawing, ImagePatternStretchesAnRGBAImage) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
        // 2x1 image: red then blue.
        const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
        const int image = nvgCreateImageRGBA(vg, 2, 1, 0, rgba);
        ASSERT_GT(image, 0);
        nvgBeginPath(vg);
        nvgRect(vg, 0, 0, 100, 50);
        nvgFillPaint(vg, nvgImagePattern(vg, 0, 0, 100, 50, 0, image, 1));
        nvgFill(vg);
        const unsigned char green[] = {0, 255, 0, 255, 0, 255, 0, 255};
        // The first fill already used this image. It must keep its red and blue after the update,
        // while the next fill takes green.
        nvgUpdateImage(vg, image, green);
        nvgBeginPath(vg);
        nvgRect(vg, 0, 50, 100, 50);
        nvgFillPaint(vg, nvgImagePattern(vg, 0, 50, 100, 50, 0, image, 1));
        nvgFill(vg);
    });
    // The image is two pixels wide, each stretched over 50; the samples sit near the ends, away
    // from the middle where the two may mix.
    EXPECT_EQ(c.At(5, 25), COLOR_RED);
    EXPECT_EQ(c.At(95, 25), COLOR_BLUE);
    EXPECT_EQ(c.At(50, 75), COLOR_GREEN);
}

TEST(Drawing, ImagePatternOfAMissingImagePaintsNothing) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
        g.FillRect(COLOR_RED, IRECT(0, 0, 100, 100));
        const unsigned char blue[] = {0, 0, 255, 255};
        const int deleted = nvgCreateImageRGBA(vg, 1, 1, 0, blue);
        nvgDeleteImage(vg, deleted);
        const int failed = nvgCreateImageRGBA(vg, 0, 1024, 0, nullptr);
        EXPECT_EQ(failed, 0);
        // The ids are the 0 of a failed creation, one that was deleted, a negative one and one far
        // above those handed out. The red below them must stay.
        for (int image : {failed, deleted, -5, 12345}) {
            nvgBeginPath(vg);
            nvgRect(vg, 0, 0, 100, 50);
            nvgFillPaint(vg, nvgImagePattern(vg, 0, 0, 100, 50, 0, image, 1));
            nvgFill(vg);
        }
        // The next fill still draws.
        nvgBeginPath(vg);
        nvgRect(vg, 0, 50, 100, 50);
        nvgFillColor(vg, nvgRGBA(0, 255, 0, 255));
        nvgFill(vg);
    });
    EXPECT_EQ(c.At(50, 25), COLOR_RED);
    EXPECT_EQ(c.At(50, 75), COLOR_GREEN);
}

TEST(Drawing, NanoVGBeginPathClearsTheSharedPath) {
    Canvas c([](IGraphics& g, RecordingControl&) {
        g.PathRect(IRECT(0, 0, 50, 50));
        // The two interfaces build one path between them. Without this call the first square would
        // still be in it and the fill would paint it too.
        nvgBeginPath(static_cast<NVGcontext*>(g.GetDrawContext()));
        g.PathRect(IRECT(50, 50, 100, 100));
        g.PathFill(IPattern(COLOR_RED));
    });
    EXPECT_EQ(c.At(25, 25).A, 0);
    EXPECT_EQ(c.At(75, 75), COLOR_RED);
}

} // namespace
} // namespace orvat::test
