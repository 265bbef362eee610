/*
 * Checks how TextBox breaks text into lines and how its rectangles follow from them. WrapLines is
 * called directly with limits taken from measured text; the other tests go through SetText, which
 * wraps, can resize the box to its lines and returns the new draw rectangle, and through MoveTo,
 * which shifts the result. Wrapping needs graphics to measure with, so text set earlier waits
 * until the box is attached.
 */
#include "ui/toolkit/StyledBox.h"
#include "ui/toolkit/TextBox.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvat::test;
using Lines = std::vector<std::string>;

const IText kStyle(13, IColor(255, 0, 0, 0), "mainFont", EAlign::Near, EVAlign::Top, 0);

// Limits built from this follow the font in use instead of fixed pixel numbers. The rectangle is
// required by the call, but the returned width is what counts.
float Width(IGraphics& g, const std::string& s) {
    IRECT r;
    return g.MeasureText(kStyle, s.c_str(), r);
}

TEST(TextBoxWrap, BreaksAtBlanksAndLineFeedsAndDropsEmptyLines) {
    ToolkitScene scene;
    IGraphics& g = scene.G();
    const float twoWords = Width(g, "one two");
    const float all = Width(g, "one two three");
    // Both conditions keep the cases below meaningful: the limit for two words must not fit all
    // three, and the limit for "three" must not fit "one two", or that case would give two lines
    // instead of three.
    ASSERT_LT(twoWords + 1, all);
    ASSERT_GT(Width(g, "one two"), Width(g, "three") + 0.5f);
    struct Case {
        std::string text;
        float limit;
        Lines expected;
    };
    const Case cases[] = {
        {"one two three", twoWords + 0.5f, {"one two", "three"}},
        {"one two three", all + 1, {"one two three"}},
        {"a\n\nb", 100, {"a", "b"}},
        {"\nleading", 100, {"leading"}},
        {"", 100, {}},
        {"one two three", Width(g, "three") + 0.5f, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an old entry, so a WrapLines that appended without clearing would fail.
        Lines lines{"stale"};
        const float widest = TextBox::WrapLines(g, kStyle, c.text, IRECT(0, 0, c.limit, 0), lines);
        EXPECT_EQ(lines, c.expected);
        float expectedWidest = 0;
        for (const auto& l : c.expected) expectedWidest = std::max(expectedWidest, Width(g, l));
        EXPECT_FLOAT_EQ(widest, expectedWidest);
    }
}

TEST(TextBoxWrap, AWordWiderThanTheBoxBreaksOnCharacterBoundariesLosingNothing) {
    ToolkitScene scene;
    IGraphics& g = scene.G();
    const std::string word = "Überschallgeschwindigkeitsgrenzeäöü";
    struct Case {
        std::string text;
        float limit;
    };
    const Case cases[] = {
        {word, Width(g, "Übersch") + 0.5f},
        {"ab " + word + " cd", Width(g, "Übersch") + 0.5f},
        {word, 0.5f}, // narrower than any character: one character a line
        {"äöü äöü", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.limit));
        Lines lines;
        TextBox::WrapLines(g, kStyle, c.text, IRECT(0, 0, c.limit, 0), lines);
        std::string joined, expected;
        for (const auto& l : lines) {
            EXPECT_FALSE(l.empty());
            // Valid UTF-8 at both ends: no line starts on a continuation byte.
            EXPECT_NE(static_cast<unsigned char>(l.front()) & 0xC0, 0x80) << l;
            // A line may exceed the limit only if it holds no blank, as when a single character is
            // wider than the box.
            EXPECT_TRUE(Width(g, l) <= c.limit || l.find(' ') == std::string::npos) << l;
            joined += l;
        }
        // Blanks are removed from the expected text but not from the joined lines, so in these
        // cases no line may contain one.
        for (char ch : c.text)
            if (ch != ' ') expected += ch;
        EXPECT_EQ(joined, expected); // nothing lost, doubled or invented
        EXPECT_GT(lines.size(), 1u);
    }
}

TEST(TextBox, SetTextWrapsResizesAndMoves) {
    ToolkitScene scene;
    auto* box = scene.Attach(new TextBox(IRECT(0, 0, 120, 60), "helpBox", 13, 4, 6));
    // Half the blur of 6 is also the shadow offset, 3: the sides grow by 3, the top stays at 0 and
    // the bottom becomes 60 + 3 + 3 = 66.
    EXPECT_EQ(box->mRECT, IRECT(-3, 0, 123, 66));
    EXPECT_EQ(box->mBoxRECT, box->mRECT);
    EXPECT_EQ(box->mTargetRECT, IRECT(0, 0, 120, 60));
    EXPECT_FLOAT_EQ(box->mWrapWidth, 120);
    EXPECT_FLOAT_EQ(box->mShadowOffset, 3);

    const IRECT r = box->SetText("", true, 0);
    EXPECT_TRUE(box->mLines.empty());
    EXPECT_FLOAT_EQ(box->mLineHeight, 13 * 1.15f);
    // An empty box: twice the inset each way, plus shadow and margin.
    EXPECT_FLOAT_EQ(box->mBoxRECT.W(), 8);
    EXPECT_FLOAT_EQ(box->mBoxRECT.H(), 8);
    EXPECT_EQ(r, ShadowedBounds(box->mBoxRECT, 3, 6).GetPadded(2));
    EXPECT_EQ(box->mRECT, r);

    box->SetText("The low cut removes rumble below its frequency, gently or steeply.", true, 0);
    EXPECT_GE(box->mLines.size(), 2u);
    EXPECT_LE(box->mBoxRECT.W(), 120 + 8);
    // Each line adds 13 * 1.15 = 14.95 and the inset of 4 counts twice, so two lines make 37.9.
    EXPECT_FLOAT_EQ(box->mBoxRECT.H(), box->mLines.size() * box->mLineHeight + 8);

    box->MoveTo(200, 100);
    const IRECT once = box->mRECT, boxOnce = box->mBoxRECT;
    // Repeating the move must change nothing, which a shift added to the current position would
    // not guarantee.
    box->MoveTo(200, 100);
    EXPECT_EQ(box->mRECT, once);
    EXPECT_EQ(box->mBoxRECT, boxOnce);
    EXPECT_FLOAT_EQ(once.L, 200);
    EXPECT_FLOAT_EQ(once.T, 100);
    EXPECT_EQ(box->mTargetRECT, IRECT(0, 0, 120, 60));

    // Anchored at the bottom the block grows upward from the corner.
    const float top = box->mRECT.T;
    // The top edge is saved first because SetText replaces mRECT. It was 100 after the move, so
    // the box has to end at 104.
    box->SetText("short", true, 2);
    EXPECT_FLOAT_EQ(box->mBoxRECT.B, top + 4);
}

TEST(TextBox, TextSetBeforeAttachmentIsWrappedOnceAttached) {
    auto* box = new TextBox(IRECT(0, 0, 120, 60), "helpBox", 13, 4, 6);
    // The lines stay empty, but the text and the wish to resize are remembered and carried out on
    // attachment.
    box->SetText("one two", true, 0);
    EXPECT_TRUE(box->mLines.empty());
    ToolkitScene scene;
    scene.Attach(box);
    EXPECT_EQ(box->mLines, Lines{"one two"});
    EXPECT_GT(box->mLineHeight, 0);
    EXPECT_LT(box->mBoxRECT.W(), 120); // the resize asked for ran too
}

TEST(TextBox, DrawsTheThemedBoxWithItsLines) {
    for (const float scale : {1.f, 2.f}) {
        ToolkitScene scene(scale, Theme::Empty);
        scene.D().LoadTheme("color_help_bg: #ffffff\ncolor_help_text: #000000", true);
        auto* box = scene.Attach(new TextBox(IRECT(0, 0, 200, 60), "help", 13, 4, 0));
        box->SetText("WWWW\nWWWW", true, 0);
        box->MoveTo(10, 10);
        scene.Frame();
        EXPECT_EQ(scene.At(box->mBoxRECT.R - 1, box->mBoxRECT.B - 1), IColor(255, 255, 255, 255));
        int dark = 0;
        // Walks down a column 8 pixels from the left, 4 past the inset. With blur 0 there is no
        // shadow, so dark samples on the white box are text.
        for (float y = box->mBoxRECT.T; y < box->mBoxRECT.B; y += 0.5f)
            if (scene.At(box->mBoxRECT.L + 8, y).R < 128) ++dark;
        EXPECT_GT(dark, 4); // ink of both lines in the first letter's column
    }
}

} // namespace
