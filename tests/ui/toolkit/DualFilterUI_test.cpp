// DualFilterUI: the two cutoff handles, their gestures as the host hears
// them, and the strip's pixels at 100 % and 200 %.

#include "ui/toolkit/DualFilterUI.h"

#include "core/params/Param.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvat::test;
using iplug::igraphics::IColor;

// 372 wide: each handle travels 300 px.
class DualFilter : public ::testing::Test {
protected:
    ToolkitScene scene{1.f, Theme::Default, 400, 100};
    // These references are bound from scene, so scene must be declared before them.
    RecordingDelegate& d = scene.D();
    Param& low = d.P(VuskFx::kLowCutoff);
    Param& high = d.P(VuskFx::kHighCutoff);
    int actions = 0;
    DualFilterUI* strip = nullptr;

    void SetUp() override {
        strip = scene.Attach(new DualFilterUI(IRECT(0, 0, 372, 60), "dragFilter", &low, &high));
        strip->SetActionFunction([this](IControl*) { ++actions; });
        // The first paint is done here, so tests can read later Frame() results as changes.
        scene.Frame();
    }
    float N(const Param& p) const { return p.ToNormalized(p.value); }
    // Each step is measured from the press point, so rounding doesn't add up, and the last one
    // lands on x0 + dx. The pause at the end keeps the next press from forming a double click.
    void Drag(float x0, float dx, int steps) {
        scene.off.MouseDown(x0, 30);
        for (int i = 1; i <= steps; ++i) scene.off.MouseDrag(x0 + dx * i / steps, 30);
        scene.off.MouseUp(x0 + dx, 30);
        scene.off.AdvanceTime(1.0);
    }
    std::string Tag(const char* what, const Param& p) const {
        return std::string(what) + " " + std::to_string(p.hostIndex);
    }
};

TEST_F(DualFilter, DraggingLowPastHighPushesItInAGestureOfItsOwn) {
    // The press at 18 holds the middle of the low handle. In steps of 10 px it meets the high one
    // at 150 px, or 0.5, and pushes it from step 16 on; 200 px end at 200 / 300.
    high.SetNormalized(0.5f);
    d.log.clear();
    Drag(18, 200, 20);
    EXPECT_NEAR(N(low), 200.f / 300.f, 1e-4f);
    EXPECT_EQ(N(low), N(high)) << "both end on the same value";
    // Begin of the held handle at the press, of the pushed one at its first push,
    // both ended at the release; every value sent inside its own gesture.
    ASSERT_FALSE(d.log.empty());
    EXPECT_EQ(d.log.front(), Tag("begin", low));
    const auto pushBegin = std::find(d.log.begin(), d.log.end(), Tag("begin", high));
    ASSERT_NE(pushBegin, d.log.end());
    // The sent value follows the index in the log line, so the search compares just the beginning.
    const std::string sendHigh = "send " + std::to_string(high.hostIndex);
    const auto firstHighSend = std::find_if(d.log.begin(), d.log.end(), [&](const std::string& l) {
        return l.rfind(sendHigh, 0) == 0;
    });
    EXPECT_LT(pushBegin, firstHighSend);
    // Gestures end in the order they began, the held handle first.
    EXPECT_EQ(d.log[d.log.size() - 2], Tag("end", low));
    EXPECT_EQ(d.log.back(), Tag("end", high));
    EXPECT_EQ(actions, 20) << "the action runs on every drag event";
}

TEST_F(DualFilter, HandlesStopAtTheEndsAndAPressBetweenThemMovesNothing) {
    struct Case {
        float x0, dx;
        float low, high;
    } cases[] = {
        {18, -100, 0.f, 1.f}, // low already at 0
        {18, 900, 1.f, 1.f},  // low to the far right pushes high to 1
        {354, -900, 0.f, 0.f},
    };
    // Each row starts with the range fully open, where 18 and 354 are the middles of the two
    // handles. In the last row the high handle is pulled to the left end and pushes low to 0.
    for (const Case& c : cases) {
        low.SetNormalized(0.f);
        high.SetNormalized(1.f);
        if (c.x0 > 300) low.SetNormalized(0.f);
        Drag(c.x0, c.dx, 30);
        EXPECT_EQ(N(low), c.low) << c.x0 << " " << c.dx;
        EXPECT_EQ(N(high), c.high) << c.x0 << " " << c.dx;
    }

    low.SetNormalized(0.f);
    high.SetNormalized(1.f);
    d.log.clear();
    actions = 0;
    // 180 lies between the handles, which cover 0 to 36 and 336 to 372. The action still runs for
    // the six drag events, though no gesture begins.
    Drag(180, 60, 6);
    EXPECT_EQ(N(low), 0.f);
    EXPECT_EQ(N(high), 1.f);
    EXPECT_TRUE(d.log.empty());
    EXPECT_EQ(actions, 6);
    EXPECT_EQ(strip->mDragState, 0);
}

TEST_F(DualFilter, FrameCheckAsksForARedrawOnlyWhenACutoffMoved) {
    scene.off.AdvanceTime(0.02);
    EXPECT_FALSE(scene.Frame());
    const float n = N(low);
    // The change is measured against the position last drawn. The next one starts from n again,
    // and its 0.01 is well over the limit.
    low.SetNormalized(n + 0.00009f);
    EXPECT_FALSE(scene.Frame()) << "0.0001 or less is no change";
    low.SetNormalized(n + 0.01f);
    EXPECT_TRUE(scene.Frame());
    EXPECT_NEAR(strip->mHandlePos[0], n + 0.01f, 1e-6f);
    EXPECT_FALSE(scene.Frame());
}

TEST_F(DualFilter, CrossedCutoffsLayBothHandlesAtTheirMidpoint) {
    low.SetNormalized(0.7f);
    high.SetNormalized(0.3f);
    // Both handles take (0.7 + 0.3) / 2 = 0.5, or 150 px. The high handle's travel starts 36 px
    // further right, so the two stand side by side instead of on top of each other. The rectangles
    // are current without a Frame() in between.
    EXPECT_EQ(strip->GetHandleRect(0), IRECT(150, 0, 186, 60));
    EXPECT_EQ(strip->GetHandleRect(1), IRECT(186, 0, 222, 60));
    low.SetNormalized(0.f);
    high.SetNormalized(1.f);
    EXPECT_EQ(strip->GetHandleRect(0), IRECT(0, 0, 36, 60));
    EXPECT_EQ(strip->GetHandleRect(1), IRECT(336, 0, 372, 60));
}

TEST(DualFilterNarrow, NarrowerThanTwoHandlesDrawsAndChangesNothing) {
    ToolkitScene scene(1.f, Theme::Default, 100, 60);
    Param& low = scene.D().P(VuskFx::kLowCutoff);
    Param& high = scene.D().P(VuskFx::kHighCutoff);
    // Two handles of 36 px need 72, so a width of 60 leaves no travel: 60 - 72 is negative.
    auto* strip = scene.Attach(new DualFilterUI(IRECT(0, 0, 60, 60), "dragFilter", &low, &high));
    scene.Frame();
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 3) EXPECT_EQ(scene.At(x, y).A, 0) << x << "," << y;
    scene.off.MouseDown(10, 30);
    scene.off.MouseDrag(50, 30);
    scene.off.MouseUp(50, 30);
    EXPECT_EQ(low.value, 15.f);
    EXPECT_EQ(high.value, 30000.f);
    EXPECT_LE(strip->mInnerWidth, 0.f);
}

// ---- pixels ----

const char* kStripTheme = "color_fGrid: #0f0\ncolor_fLabel: #00f\ncolor_fResponseLine: #0000\n"
                          "color_fResponseFill: #0000\ncolor_fResponseHandle: #0000\n"
                          "color_fDragFill: #f00\ncolor_fDragBorder: #0000\n";

TEST(DualFilterPixels, HandleColumnsGridLinesAndLabels) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        ToolkitScene scene(scale, Theme::Empty, 400, 100);
        scene.D().LoadTheme(kStripTheme, true);
        Param& low = scene.D().P(VuskFx::kLowCutoff);
        Param& high = scene.D().P(VuskFx::kHighCutoff);
        scene.Attach(new DualFilterUI(IRECT(0, 0, 372, 60), "f", &low, &high));
        scene.G().EnableMouseOver(true);
        scene.Frame();
        // Pixel() counts device pixels, so the row and the width are scaled by hand; At() takes
        // layout units.
        const int w = static_cast<int>(372 * scale), y = static_cast<int>(20 * scale);

        auto columns = [&](auto pick) {
            std::vector<int> runs; // first pixel of each run of picked pixels along the row
            bool in = false;
            for (int x = 0; x < w; ++x) {
                const bool on = pick(scene.off.Pixel(x, y));
                if (on && !in) runs.push_back(x);
                in = on;
            }
            return runs;
        };
        // Half-covered pixels of a thin line are dimmer than full green; a limit of 100 still
        // finds them.
        auto green = [](const IColor& c) { return c.G > 100 && c.R < 60; };
        auto red = [](const IColor& c) { return c.R > 200 && c.G < 60; };
        // Three grid lines at the axis positions of 100, 1000 and 10000 Hz.
        std::vector<int> expected;
        for (float f : {100.f, 1000.f, 10000.f}) {
            // Line positions are rounded to whole units, and the line is one unit wide around
            // them: for x = 100 it starts at pixel 99 at scale 1 and at 199 at scale 2.
            const float x = std::floor(36.f + low.ToNormalized(f) * 300.f + 0.5f);
            expected.push_back(static_cast<int>(std::floor((x - 0.5f) * scale)));
        }
        const std::vector<int> lines = columns(green);
        ASSERT_EQ(lines.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(lines[i], expected[i], 1) << i;
        // The top rule.
        EXPECT_TRUE(green(scene.At(200, 0.5f)));
        EXPECT_TRUE(columns(red).empty()) << "handles show only under the mouse";

        // Labels: blue ink right of each line in the bottom 16 pixels.
        for (int i = 0; i < 3; ++i) {
            int ink = 0;
            for (float x = 2; x < 30; x += 0.5f)
                for (float yy = 46; yy < 58; yy += 0.5f) {
                    // The line's pixel column is divided by the scale to get back to layout units.
                    // The half-unit grid takes 56 x 24 = 1344 samples per label.
                    const IColor c = scene.At(lines[i] / scale + x, yy);
                    ink += c.B > 100 && c.A > 100;
                }
            EXPECT_GT(ink, 10) << "label " << i;
        }

        // Hovering between the handles is enough to show both.
        scene.off.MouseMove(180, 30);
        scene.Frame();
        const std::vector<int> handles = columns(red);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles[0], 0);
        EXPECT_EQ(handles[1], static_cast<int>(336 * scale));
        EXPECT_TRUE(red(scene.At(35.5f, 20)));
        // The handle is 36 wide: 35.5 is still in it, 36.5 is past its edge.
        EXPECT_FALSE(red(scene.At(36.5f, 20)));
        scene.off.MouseOut();
        scene.Frame();
        EXPECT_TRUE(columns(red).empty());
    }
}

} // namespace
