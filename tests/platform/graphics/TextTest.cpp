// Text: the font size convention, alignment, measuring against the drawn glyphs,
// tabular digits, kerning, fallbacks and UTF-8.

#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

#include <gtest/gtest.h>

namespace orvat::test {
namespace {

class Text : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test measures with a font
    // that did not load.
    void SetUp() override {
        using namespace orvat::resources;
        for (auto [id, font] :
             {std::pair{"mainFont", ManropeRegularTabular()},
              std::pair{"boldFont", ManropeSemiBold()}, std::pair{"bigFont", ManropeExtraBold()}})
            ASSERT_TRUE(g.LoadFont(id, font.data, static_cast<int>(font.size))) << id;
    }
    // Measures from an empty rectangle and drops the rewritten one; only the returned width
    // matters.
    float Width(const char* font, const char* str, float size = 14) {
        IRECT r;
        return g.MeasureText(IText(size, COLOR_BLACK, font), str, r);
    }
    // Bounds of the pixels that the text inked, in window pixels.
    IRECT InkOf(const IText& style, const char* str, const IRECT& where) {
        // A canvas of its own for each call keeps ink from earlier texts out of the bounds. Only
        // "mainFont" is loaded on it, so the style has to name that font to be drawn as it was
        // measured.
        OffscreenGraphics canvas(300, 100, 1.f);
        canvas.Graphics().LoadFont("mainFont", resources::ManropeRegularTabular().data,
                                   static_cast<int>(resources::ManropeRegularTabular().size));
        canvas.Graphics().AttachControl(
            new RecordingControl(IRECT(0, 0, 300, 100), [&](IGraphics& gg, RecordingControl&) {
                gg.DrawText(style, str, where);
            }));
        canvas.Frame();
        // Starts inside out, so the first inked pixel sets all four sides. Without ink it stays
        // that way and its width and height are negative, which fails the size checks in the
        // tests.
        IRECT ink(1e9f, 1e9f, -1e9f, -1e9f);
        // Pixels with an alpha of 40 or less count as faint edges and are left out.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                if (canvas.Pixel(x, y).A > 40) {
                    ink.L = std::min<float>(ink.L, x);
                    ink.T = std::min<float>(ink.T, y);
                    // Right and bottom are exclusive: a single pixel at x 12 gives bounds from 12
                    // to 13.
                    ink.R = std::max<float>(ink.R, x + 1);
                    ink.B = std::max<float>(ink.B, y + 1);
                }
        return ink;
    }
    OffscreenGraphics off{300, 100, 1.f};
    // Must stay below off, as members are initialised in the order of their declaration and this
    // reference is taken from it.
    IGraphics& g = off.Graphics();
};

TEST_F(Text, TabularFontGivesEveryDigitTheSameAdvance) {
    const float zero = Width("mainFont", "0");
    EXPECT_GT(zero, 0.f);
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
        EXPECT_FLOAT_EQ(Width("mainFont", digit), zero) << digit;
    // A run of four digits also shows that no pair adjustment creeps in between them.
    EXPECT_FLOAT_EQ(Width("mainFont", "1111"), Width("mainFont", "0000"));
    // The other weights keep proportional digits, so the mapping is what made the difference.
    EXPECT_NE(Width("boldFont", "1"), Width("boldFont", "0"));
}

TEST_F(Text, SizeIsThePixelHeightFromAscentToDescent) {
    // Capital letters and descenders stay inside the box MeasureText gives.
    IRECT box(10, 10, 290, 90);
    const IText style(40, COLOR_BLACK, "mainFont", EAlign::Near, EVAlign::Top);
    // Rewrites box: aligned to the top, it keeps T at 10 and becomes 40 high, ending at 50 instead
    // of 90.
    const float width = g.MeasureText(style, "Hgpq", box);
    EXPECT_FLOAT_EQ(box.H(), 40.f);
    EXPECT_FLOAT_EQ(box.T, 10.f);
    EXPECT_FLOAT_EQ(box.W(), width);
    const IRECT ink = InkOf(style, "Hgpq", IRECT(10, 10, 290, 90));
    EXPECT_GE(ink.T, box.T);
    EXPECT_LE(ink.B, box.B + 1);
    EXPECT_GT(ink.H(), 0.6f * 40.f) << "cap height plus descender fill most of the box";
}

TEST_F(Text, MeasuredWidthAgreesWithTheDrawnGlyphs) {
    struct Case {
        EAlign align;
        const char* str;
    } cases[] = {
        {EAlign::Near, "Hamburg"}, {EAlign::Center, "Amp Drive"}, {EAlign::Far, "1234 Hz"}};
    for (const Case& k : cases) {
        const IRECT where(20, 10, 280, 90);
        const IText style(36, COLOR_BLACK, "mainFont", k.align, EVAlign::Middle);
        // Measuring works on a copy, because the drawing below needs the full rectangle to align
        // in.
        IRECT box = where;
        g.MeasureText(style, k.str, box);
        const IRECT ink = InkOf(style, k.str, where);
        SCOPED_TRACE(k.str);
        // Glyph ink lies within the advance box, short of it only by the side bearings.
        EXPECT_GE(ink.L, box.L - 1);
        EXPECT_LE(ink.R, box.R + 1);
        // Catches a measured box that is much too wide, which the two edge checks above would let
        // through.
        EXPECT_GT(ink.W(), 0.85f * box.W());
        EXPECT_NEAR(0.5f * (box.T + box.B), 50.f, 0.01f);
    }
}

TEST_F(Text, MeasureTextRewritesTheRectangleByTheAlignment) {
    const float w = Width("mainFont", "Pp", 20);
    struct Case {
        EAlign align;
        EVAlign valign;
        IRECT expected;
    } cases[] = {
        {EAlign::Near, EVAlign::Top, IRECT(0, 0, w, 20)},
        {EAlign::Center, EVAlign::Middle, IRECT(50 - w / 2, 20, 50 + w / 2, 40)},
        {EAlign::Far, EVAlign::Bottom, IRECT(100 - w, 40, 100, 60)},
    };
    for (const Case& k : cases) {
        // The case expected at 0 starts from an empty rectangle, which must grow to w by 20 from
        // its origin. The other two need real space to align in.
        IRECT r = k.expected.L == 0 ? IRECT() : IRECT(0, 0, 100, 60);
        g.MeasureText(IText(20, COLOR_BLACK, "mainFont", k.align, k.valign), "Pp", r);
        EXPECT_NEAR(r.L, k.expected.L, 1e-3);
        EXPECT_NEAR(r.T, k.expected.T, 1e-3);
        EXPECT_NEAR(r.R, k.expected.R, 1e-3);
        EXPECT_NEAR(r.B, k.expected.B, 1e-3);
    }
}

TEST_F(Text, KerningComesFromTheFont) {
    // Letters measured one at a time have no neighbour, so only an adjustment for the pair can
    // make "AV" narrower than the sum.
    EXPECT_LT(Width("mainFont", "AV", 40), Width("mainFont", "A", 40) + Width("mainFont", "V", 40));
}

TEST_F(Text, FailedLoadFallsBackToTheBuiltInFont) {
    const unsigned char junk[64] = {1, 2, 3};
    EXPECT_FALSE(g.LoadFont("broken", junk, sizeof junk));
    EXPECT_FALSE(g.LoadFont("null", nullptr, 0));
    EXPECT_GT(Width("broken", "Drive"), 0.f);
    // A failed load must leave the name behaving like one that was never loaded.
    EXPECT_FLOAT_EQ(Width("broken", "Drive"), Width("never loaded", "Drive"));
    EXPECT_FLOAT_EQ(Width("broken", "Drive"), Width("mainFont", "Drive"))
        << "the fallback is the regular font";
}

TEST_F(Text, Utf8IsDecodedAndMalformedBytesAreSafe) {
    EXPECT_FLOAT_EQ(Width("mainFont", "\xC3\x84"), Width("mainFont", "\xC3\x84"));
    EXPECT_GT(Width("mainFont", "\xC3\x84"), 0.f);
    EXPECT_LT(Width("mainFont", "\xC3\x84"), 2 * Width("mainFont", "A")) << "two bytes, one glyph";
    // Broken sequences must still measure wider than zero instead of making the text vanish. In
    // the string that begins with a, that letter alone would be enough.
    for (const char* bad : {"\xFF", "\xC3", "\xE2\x82", "a\xF0\x9F\x98", "\xED\xA0\x80"})
        EXPECT_GT(Width("mainFont", bad), 0.f);
    EXPECT_EQ(Width("mainFont", ""), 0.f);
}

} // namespace
} // namespace orvat::test
