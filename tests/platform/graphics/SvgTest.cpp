// SVG documents: drawn scaled into their rectangle, in an override colour, and
// cached by name; a document that does not parse is an empty ISVG. (The reader
// itself is tested without pixels in SvgReaderTest.cpp.)

#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orvat::test {
namespace {

// A 16x16 document with a filled square from 4 to 12 and a stroked frame.
const char* kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<rect x=\"4\" y=\"4\" width=\"8\" height=\"8\" fill=\"#000\"/>"
    "<rect x=\"1\" y=\"1\" width=\"14\" height=\"14\" fill=\"none\" stroke=\"#0f0\" "
    "stroke-width=\"1\"/></svg>";

// The byte count excludes the terminating zero. The name is the cache key, so on one graphics
// object a second call with the same name gives the first document, whatever text is passed.
ISVG Load(IGraphics& g, const char* name, const char* text) {
    return g.LoadSVG(name, text, static_cast<int>(std::strlen(text)));
}

TEST(Svg, DrawnInTheOverrideColourInsideItsRectangle) {
    OffscreenGraphics off(100, 100, 1.f);
    IGraphics& g = off.Graphics();
    const ISVG svg = Load(g, "square", kSquare);
    ASSERT_TRUE(svg.IsValid());
    EXPECT_FLOAT_EQ(svg.W(), 16.f);
    EXPECT_FLOAT_EQ(svg.H(), 16.f);
    const IColor red = COLOR_RED;
    // The lambda holds svg and red by reference and runs inside off.Frame(), so both must still
    // exist at that call. No frame may run after they go out of scope.
    g.AttachControl(
        new RecordingControl(IRECT(0, 0, 100, 100), [&](IGraphics& gg, RecordingControl&) {
            // The rectangle is 32 wide for a 16 unit document, so a document x lands at 20 + 2x.
            // The filled square from 4 to 12 covers 28 to 44, and the frame line around 1, one
            // unit thick, covers 21 to 23. Pixel 26 therefore falls in the gap between them.
            gg.DrawSVG(svg, IRECT(20, 20, 52, 52), nullptr, &red, &red); // scale 2
            gg.DrawSVG(svg, IRECT(60, 20, 92, 52));                      // own colours
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(36, 36), COLOR_RED); // the filled square
    EXPECT_EQ(off.Pixel(22, 36), COLOR_RED); // the stroke, in the same colour
    EXPECT_EQ(off.Pixel(26, 36).A, 0);       // between frame and square
    EXPECT_EQ(off.Pixel(19, 36).A, 0);       // outside the rectangle
    EXPECT_EQ(off.Pixel(53, 36).A, 0);
    EXPECT_EQ(off.Pixel(76, 36), COLOR_BLACK);
    EXPECT_EQ(off.Pixel(62, 36), COLOR_GREEN);
}

TEST(Svg, DistinctStrokeAndFillColoursPaintTheirOwnParts) {
    OffscreenGraphics off(60, 60, 1.f);
    IGraphics& g = off.Graphics();
    const ISVG svg = Load(g, "square", kSquare);
    const IColor stroke = COLOR_BLUE, fill = COLOR_RED;
    g.AttachControl(
        new RecordingControl(IRECT(0, 0, 60, 60), [&](IGraphics& gg, RecordingControl&) {
            // The stroke colour comes before the fill colour. Passing one colour for both could
            // not show the two being swapped; two different ones do.
            gg.DrawSVG(svg, IRECT(20, 20, 52, 52), nullptr, &stroke, &fill);
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(36, 36), COLOR_RED);
    EXPECT_EQ(off.Pixel(22, 36), COLOR_BLUE);
    EXPECT_EQ(off.Pixel(26, 36).A, 0) << "a fill of none stays empty";
}

TEST(Svg, SizeComesFromTheViewBoxWithoutWidthAndHeight) {
    OffscreenGraphics off(40, 40, 1.f);
    // The size must be the last two numbers of the viewBox, 16 and 12. They differ, so a mixed-up
    // width and height would show.
    const ISVG svg = Load(off.Graphics(), "arrowLeft",
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 12\">"
                          "<path d=\"M0 0H16V12H0Z\"/></svg>");
    ASSERT_TRUE(svg.IsValid());
    EXPECT_FLOAT_EQ(svg.W(), 16.f);
    EXPECT_FLOAT_EQ(svg.H(), 12.f);
}

TEST(Svg, SameNameGivesTheCachedDocument) {
    OffscreenGraphics off(10, 10, 1.f);
    const ISVG a = Load(off.Graphics(), "icon", kSquare);
    // The second text is 40 wide. Getting 16, the width of the first, shows that the name decided
    // and the new text was not used.
    const ISVG b = Load(off.Graphics(), "icon",
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"8\"/>");
    EXPECT_FLOAT_EQ(b.W(), a.W());
}

TEST(Svg, UnparsableDocumentIsEmptyAndDrawsNothing) {
    OffscreenGraphics off(50, 50, 1.f);
    IGraphics& g = off.Graphics();
    // Each bad text serves as its own name, so no pass is answered from what an earlier one left
    // under the same name. The results are not checked: the loop only requires that every load
    // returns.
    for (const char* bad :
         {"", "not xml at all", "<svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M"}) {
        const ISVG svg = g.LoadSVG(bad, bad, static_cast<int>(std::strlen(bad)));
        (void)svg;
    }
    const ISVG empty = Load(g, "broken", "<svg><rect");
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.W(), 0.f);
    const IColor red = COLOR_RED;
    g.AttachControl(
        new RecordingControl(IRECT(0, 0, 50, 50), [&](IGraphics& gg, RecordingControl&) {
            // Two kinds of empty document are drawn, one from a failed load and one default
            // constructed. Both span the whole canvas, so anything painted by a full-size fill
            // would reach the probed centre pixel.
            gg.DrawSVG(empty, IRECT(0, 0, 50, 50), nullptr, &red, &red);
            gg.DrawSVG(ISVG(), IRECT(0, 0, 50, 50));
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(25, 25).A, 0);
}

// Each document drawn into a 64 x 64 rectangle (a 16 x 16 document at four
// times its size), with the alpha that given pixels must have.
TEST(Svg, FillRulesCapsJoinsOverlapsAndProportionsShowInThePixels) {
    // Positions are window pixels, four to a document unit, and both alpha limits are inclusive.
    // Equal limits demand an exact value; a small range leaves room for rounding.
    struct Probe {
        int x, y, minAlpha, maxAlpha;
    };
    struct Case {
        const char* name;
        const char* body; // inside a 16 x 16 <svg>
        // One colour serves for both stroke and fill. Left empty, it becomes a null pointer and
        // the document keeps its own colours; an empty blend likewise becomes null.
        std::optional<IColor> colour;
        std::optional<IBlend> blend;
        std::vector<Probe> probes;
    };
    // Alpha comes first, so this is red at about half opacity.
    const IColor half(128, 255, 0, 0);
    // Probes are document positions times 4. The capped line ends at 12, pixel 48: a butt cap
    // leaves pixel 50 empty, while a round one of radius 4 reaches 52 but misses the corner at
    // (51, 28). The joins meet at (32, 16): the miter tip rises to about y 8, the round join stops
    // at 12 and the bevel near 14. In the translucent case (24, 24) lies under both fill and
    // stroke; painting them separately would give about 192 instead of 128. The 32 by 16 view box
    // shrinks to 64 by 32 pixels, centred from y 16 to 48.
    const Case cases[] = {
        {"even-odd ring leaves its hole",
         R"(<path fill-rule="evenodd" d="M2 2H14V14H2ZM6 6H10V10H6Z"/>)",
         {},
         {},
         {{16, 16, 255, 255}, {32, 32, 0, 0}}},
        {"non-zero ring of one direction fills its hole",
         R"(<path d="M2 2H14V14H2ZM6 6H10V10H6Z"/>)",
         {},
         {},
         {{32, 32, 255, 255}}},
        {"non-zero hole that runs the other way",
         R"(<path d="M2 2H14V14H2ZM6 6V10H10V6Z"/>)",
         {},
         {},
         {{32, 32, 0, 0}}},
        {"butt cap ends at the end point",
         R"(<path fill="none" stroke="#000" stroke-width="2" d="M4 8H12"/>)",
         {},
         {},
         {{40, 32, 255, 255}, {50, 32, 0, 0}, {14, 32, 0, 0}}},
        {"round cap reaches half the width beyond it",
         R"(<path fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" d="M4 8H12"/>)",
         {},
         {},
         {{50, 32, 255, 255}, {51, 28, 0, 0}, {14, 32, 255, 255}}},
        {"square cap covers the corner too",
         R"(<path fill="none" stroke="#000" stroke-width="2" stroke-linecap="square" d="M4 8H12"/>)",
         {},
         {},
         {{50, 32, 255, 255}, {50, 29, 255, 255}}},
        {"miter join comes to a point",
         R"(<path fill="none" stroke="#000" stroke-width="2" d="M2 14L8 4L14 14"/>)",
         {},
         {},
         {{32, 10, 255, 255}, {32, 13, 255, 255}}},
        {"round join stays within half the width",
         R"(<path fill="none" stroke="#000" stroke-width="2" stroke-linejoin="round" d="M2 14L8 4L14 14"/>)",
         {},
         {},
         {{32, 10, 0, 0}, {32, 14, 255, 255}}},
        {"bevel join is cut straight",
         R"(<path fill="none" stroke="#000" stroke-width="2" stroke-linejoin="bevel" d="M2 14L8 4L14 14"/>)",
         {},
         {},
         {{32, 12, 0, 0}, {32, 17, 255, 255}}},
        // A translucent override colour paints the document as one shape.
        {"overlaps do not add up in a translucent colour",
         R"(<rect x="2" y="2" width="8" height="8"/><rect x="6" y="6" width="8" height="8" fill="none" stroke="#0f0" stroke-width="2"/>)",
         half,
         {},
         {{16, 16, 127, 129}, {28, 28, 127, 129}, {24, 24, 127, 129}, {48, 48, 0, 0}}},
        {"a blend weight lays the document down once",
         R"(<rect x="2" y="2" width="8" height="8"/><rect x="6" y="6" width="8" height="8" fill="#00f"/>)",
         {},
         IBlend(EBlend::SrcOver, 0.5f),
         {{16, 16, 126, 129}, {32, 32, 126, 129}}},
        {"a blend weight of zero draws nothing",
         R"(<rect x="2" y="2" width="8" height="8"/>)",
         half,
         IBlend(EBlend::SrcOver, 0.f),
         {{16, 16, 0, 0}}},
        {"a wide view box keeps its proportions, centred",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 32 16"><rect width="32" height="16"/></svg>)",
         {},
         {},
         {{2, 14, 0, 0}, {2, 18, 255, 255}, {62, 46, 255, 255}, {62, 50, 0, 0}}},
        {"content beyond the view box still shows, as in the document's colours",
         R"(<rect x="-4" y="6" width="24" height="4"/>)",
         COLOR_RED,
         {},
         {{2, 32, 255, 255}}},
    };
    for (const Case& c : cases) {
        // The trace adds the case name to every failure below, as all cases share the same
        // assertions.
        SCOPED_TRACE(c.name);
        const std::string body = c.body;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the body is already a whole document. Such a body is used as it is, which lets a case
        // set its own viewBox; any other is wrapped in a 16 x 16 root.
        const std::string text =
            body.rfind("<svg", 0) == 0
                ? body
                : "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">" + body +
                      "</svg>";
        // Each case needs its own graphics object. All documents are loaded as "doc", so a shared
        // one would keep returning the first case's document from the cache.
        OffscreenGraphics off(64, 64, 1.f);
        IGraphics& g = off.Graphics();
        const ISVG svg = Load(g, "doc", text.c_str());
        // A failure here leaves the whole test, skipping the remaining cases, whereas a failed
        // probe below lets them go on.
        ASSERT_TRUE(svg.IsValid());
        // The control reaches 8 pixels past the canvas on every side, so its own bounds cannot be
        // what cuts the drawing off at an edge.
        g.AttachControl(
            new RecordingControl(IRECT(-8, -8, 72, 72), [&](IGraphics& gg, RecordingControl&) {
                // The pointer leads into the optional held by the case table, which outlives the
                // frame.
                const IColor* colour = c.colour ? &*c.colour : nullptr;
                gg.DrawSVG(svg, IRECT(0, 0, 64, 64), c.blend ? &*c.blend : nullptr, colour, colour);
            }));
        off.Frame();
        for (const Probe& p : c.probes) {
            const int a = off.Pixel(p.x, p.y).A;
            EXPECT_GE(a, p.minAlpha) << p.x << "," << p.y;
            EXPECT_LE(a, p.maxAlpha) << p.x << "," << p.y;
        }
    }
}

} // namespace
} // namespace orvat::test
