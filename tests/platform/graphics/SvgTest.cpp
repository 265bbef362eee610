// SVG documents: drawn scaled into their rectangle, in an override colour, and
// cached by name; a document that does not parse is an empty ISVG.

#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvat::test {
namespace {

// A 16x16 document with a filled square from 4 to 12 and a stroked frame.
const char* kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<rect x=\"4\" y=\"4\" width=\"8\" height=\"8\" fill=\"#000\"/>"
    "<rect x=\"1\" y=\"1\" width=\"14\" height=\"14\" fill=\"none\" stroke=\"#0f0\" "
    "stroke-width=\"1\"/></svg>";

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
    g.AttachControl(
        new RecordingControl(IRECT(0, 0, 100, 100), [&](IGraphics& gg, RecordingControl&) {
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
            gg.DrawSVG(svg, IRECT(20, 20, 52, 52), nullptr, &stroke, &fill);
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(36, 36), COLOR_RED);
    EXPECT_EQ(off.Pixel(22, 36), COLOR_BLUE);
    EXPECT_EQ(off.Pixel(26, 36).A, 0) << "a fill of none stays empty";
}

TEST(Svg, SizeComesFromTheViewBoxWithoutWidthAndHeight) {
    OffscreenGraphics off(40, 40, 1.f);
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
    const ISVG b = Load(off.Graphics(), "icon",
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"8\"/>");
    EXPECT_FLOAT_EQ(b.W(), a.W());
}

TEST(Svg, UnparsableDocumentIsEmptyAndDrawsNothing) {
    OffscreenGraphics off(50, 50, 1.f);
    IGraphics& g = off.Graphics();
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
            gg.DrawSVG(empty, IRECT(0, 0, 50, 50), nullptr, &red, &red);
            gg.DrawSVG(ISVG(), IRECT(0, 0, 50, 50));
        }));
    off.Frame();
    EXPECT_EQ(off.Pixel(25, 25).A, 0);
}

} // namespace
} // namespace orvat::test
