/*
 * Draws level meters, value bars and engraved grid lines into an offscreen scene and checks single
 * pixels, the levels shown and whether a frame redrew anything. A test loads a theme of pure
 * colours, writes levels or values straight into what the widget reads, moves the clock and calls
 * Frame, which returns true when something was drawn. Falling levels depend on the time between
 * frames, so the clock has to be advanced before the frame that should show the fall. Probes use
 * unscaled coordinates, so the same numbers serve at scale 1 and 2.
 */
#include "ui/toolkit/GridUI.h"
#include "ui/toolkit/LevelMeterUI.h"
#include "ui/toolkit/MeterUI.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace orvat::test;

// Alpha comes first. Pure red and pure blue let a pixel show which part of a widget painted it,
// and a blend of both reveals a fade.
const IColor kOn(255, 255, 0, 0);
const IColor kBg(255, 0, 0, 255);
const IColor kNone(0, 0, 0, 0);
// The middle part of each key, "lm", is the style name handed to the meter; the colours have to
// stay equal to kOn and kBg.
const char* kMeterTheme = "color_lm_on: #ff0000\ncolor_lm_bg: #0000ff";

// A horizontal 96 x 12 meter, two channels 4 apart, settled on its levels.
struct LevelScene {
    // The meter is given the levels array itself and reads it again at later frames, so a test
    // changes a level by writing to levels. Two frames are needed: a rise from silence is first
    // drawn as a fade, and only the next drawing has the sharp edges the probes expect.
    explicit LevelScene(float scale, float level) : scene(scale, Theme::Empty) {
        scene.D().LoadTheme(kMeterTheme, true);
        levels[0] = levels[1] = level;
        meter = scene.Attach(new LevelMeterUI(IRECT(0, 0, 96, 12), levels, 2, "lm"));
        meter->mChannelGap = 4;
        scene.Frame();
        scene.off.AdvanceTime(0.02);
        scene.Frame();
    }
    ToolkitScene scene;
    float levels[2] = {0, 0};
    LevelMeterUI* meter;
};

TEST(LevelMeterUI, SegmentsAndBarsAtBothScales) {
    struct Case {
        float level;
        IColor seg0Start, seg0End, seg1;
    };
    // The lit length follows the square root of the level. Level 1 fills the first segment of 76
    // pixels, 0.5 reaches only 0.707 of it, and the second segment lights above full scale,
    // completely at 4.
    const Case cases[] = {
        {0.f, kBg, kBg, kBg},
        {0.5f, kOn, kBg, kBg},
        {1.f, kOn, kOn, kBg},
        {4.f, kOn, kOn, kOn},
    };
    for (const float scale : {1.f, 2.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(scale));
            LevelScene s(scale, c.level);
            for (const float y : {2.f, 10.f}) { // bars at 0..4 and 8..12
                EXPECT_EQ(s.scene.At(1, y), c.seg0Start);
                EXPECT_EQ(s.scene.At(74.5f, y), c.seg0End);
                EXPECT_EQ(s.scene.At(76.5f, y), kNone); // the gap between the segments
                EXPECT_EQ(s.scene.At(77.2f, y), c.seg1);
                EXPECT_EQ(s.scene.At(95.5f, y), c.seg1);
            }
            EXPECT_EQ(s.scene.At(50, 4.2f), kNone); // between the bars
            EXPECT_EQ(s.scene.At(50, 7.8f), kNone);
        }
    }
    LevelScene half(1.f, 0.5f); // √0.5 of 76 pixels
    // √0.5 × 76 is 53.7, yet both probes are pure colours: the edge falls between whole pixels and
    // is not blended.
    EXPECT_EQ(half.scene.At(53, 2), kOn);
    EXPECT_EQ(half.scene.At(54.5f, 2), kBg);
}

TEST(LevelMeterUI, RisesAtOnceFallsByTheElapsedFractionAndThenRests) {
    LevelScene s(1.f, 1.f);
    EXPECT_FLOAT_EQ(s.meter->mShown[0], 1);
    EXPECT_FALSE(s.scene.Frame()); // settled: nothing to redraw

    s.levels[0] = 0.5f;
    // In a fall the shown level covers the fraction dt of its distance to the new one: 1 + (0.5 -
    // 1) × 0.5 = 0.75, and the next half second gives 0.625.
    s.scene.off.AdvanceTime(0.5);
    EXPECT_TRUE(s.scene.Frame());
    EXPECT_FLOAT_EQ(s.meter->mShown[0], 0.75f); // halfway at dt = 0.5
    EXPECT_FLOAT_EQ(s.meter->mShown[1], 1.f);
    s.scene.off.AdvanceTime(0.5);
    EXPECT_TRUE(s.scene.Frame()); // the fall goes on without a new level
    EXPECT_FLOAT_EQ(s.meter->mShown[0], 0.625f);
    // From a distance of 0.125, seven more halvings come below 0.001, where the level snaps;
    // thirty leave ample room. Without the snap the meter would keep redrawing for changes nobody
    // can see.
    for (int i = 0; i < 30; ++i) {
        s.scene.off.AdvanceTime(0.5);
        s.scene.Frame();
    }
    EXPECT_EQ(s.meter->mShown[0], 0.5f); // snapped once within 0.001
    EXPECT_FALSE(s.scene.Frame());
    EXPECT_TRUE(s.scene.G().GetDirtyRegion().empty());

    s.levels[1] = 2.f; // a rise is taken at once
    // The clock has not moved since the last frame, so the rise cannot depend on elapsed time.
    s.scene.Frame();
    EXPECT_EQ(s.meter->mShown[1], 2.f);
}

TEST(LevelMeterUI, ARiseIsDrawnAsAFadeFromTheShownLevelOnce) {
    LevelScene s(1.f, 0.25f);
    s.levels[0] = 1.f;
    s.scene.off.AdvanceTime(0.02);
    s.scene.Frame();
    // From √0.25 − 0.003 (37.8 px) in the on colour to 1 (76 px) in the
    // background colour.
    EXPECT_EQ(s.scene.At(36.5f, 2), kOn);
    // 57 is midway between 37.8 and 76, so red and blue are each near half of 255.
    const IColor mid = s.scene.At(57, 2);
    EXPECT_NEAR(mid.R, 128, 12);
    EXPECT_NEAR(mid.B, 128, 12);
    EXPECT_GT(s.scene.At(75.5f, 2).B, 240);
    EXPECT_EQ(s.scene.At(36.5f, 10), kOn); // the other channel still at 0.25: 38 px
    EXPECT_EQ(s.scene.At(39.5f, 10), kBg);
    // The next drawing has the shown level at 1: a sharp edge at the end.
    s.scene.off.AdvanceTime(0.02);
    EXPECT_TRUE(s.scene.Frame());
    EXPECT_EQ(s.scene.At(74.5f, 2), kOn);
}

TEST(LevelMeterUI, NonFiniteOrMissingLevelsCountAsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LevelScene s(1.f, 0.5f);
    s.levels[0] = nan;
    s.levels[1] = inf;
    // Both bars start from 0.5 and halve at each frame, so they snap to 0 after about nine. The
    // infinite level must not be taken as a rise.
    for (int i = 0; i < 40; ++i) {
        s.scene.off.AdvanceTime(0.5);
        s.scene.Frame();
    }
    EXPECT_EQ(s.meter->mShown[0], 0.f);
    EXPECT_EQ(s.meter->mShown[1], 0.f);
    EXPECT_FALSE(s.scene.Frame()); // no endless redrawing after a NaN
    EXPECT_EQ(s.scene.At(1, 2), kBg);

    // With no array at all, the meter has to draw empty bars without reading through the pointer
    // or past the second channel.
    s.meter->mLevels = nullptr;
    s.meter->mChannels = 7; // limited to two bars
    s.meter->SetDirty(false);
    EXPECT_TRUE(s.scene.Frame());
    EXPECT_EQ(s.scene.At(1, 10), kBg);
    EXPECT_FALSE(s.scene.Frame());
    EXPECT_EQ(s.meter->Level(5), 0.f);
}

TEST(LevelMeterUI, VerticalBarsGrowUpward) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme(kMeterTheme, true);
    float levels[1] = {1};
    scene.Attach(new LevelMeterUI(IRECT(0, 0, 10, 100), levels, 1, "lm"));
    // The first frame draws the rise to 1 as a fade, the second with a sharp edge. No direction is
    // passed: bounds of 10 x 100 give a vertical meter.
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(scene.At(5, 99), kOn);
    EXPECT_EQ(scene.At(5, 21), kOn); // up to 80 from the bottom
    EXPECT_EQ(scene.At(5, 10), kBg); // the segment above full scale
}

TEST(MeterUI, BarsRunFromTheZeroPointClampedToTheRange) {
    // The inner rectangle is 80 wide, so a normalised v lies at 12 + 80 v. A bar from zero point
    // 0.5 to value 0.25 thus covers 32..52, and one to 0.75 covers 52..72. An onX of -1 means that
    // no lit pixel is expected.
    struct Case {
        const char* name;
        float zero, value;
        float onX, offX1, offX2; // unscaled x of probes
    };
    // Inner rectangle 12..92 (pad 2 of 10..94).
    const Case cases[] = {
        {"0.25 from the centre: 40 back to 20", 0.5f, 0.25f, 40, 30, 55},
        {"0.75 from the centre", 0.5f, 0.75f, 65, 50.5f, 73},
        {"from the left", 0.f, 0.5f, 20, 60, 91},
        {"above 1 is full", 0.f, 1.5f, 91, 11, 93},
        {"NaN is 0", 0.f, std::nanf(""), -1, 13, 50},
    };
    for (const float scale : {1.f, 2.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            ToolkitScene scene(scale, Theme::Empty);
            scene.D().LoadTheme("color_m_on: #ff0000\ncolor_m_bg: #0000ff\nvalue_m_pad: 2", true);
            auto* m = scene.Attach(new MeterUI(IRECT(10, 10, 94, 20), "m"));
            m->mZero = c.zero;
            m->mValues[0] = c.value;
            scene.Frame();
            if (c.onX >= 0) {
                EXPECT_EQ(scene.At(c.onX, 15), kOn);
            }
            EXPECT_EQ(scene.At(c.offX1, 15), kBg);
            EXPECT_EQ(scene.At(c.offX2, 15), kBg);
        }
    }
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("color_m_on: #ff0000\ncolor_m_bg: #0000ff\nvalue_m_pad: 2", true);
    auto* m = scene.Attach(new MeterUI(IRECT(10, 10, 94, 20), "m"));
    m->mZero = 0.5f;
    m->mValues[0] = 0.25f;
    scene.Frame();
    // These probes stand half a pixel to either side of each end, so a bar shifted or widened by
    // one pixel fails.
    EXPECT_EQ(scene.At(32.5f, 15), kOn); // from 32 (12 + 20) ...
    EXPECT_EQ(scene.At(31.5f, 15), kBg);
    EXPECT_EQ(scene.At(51.5f, 15), kOn); // ... to 52 (12 + 40)
    EXPECT_EQ(scene.At(52.5f, 15), kBg);
}

TEST(MeterUI, RedrawsOnlyWhenItsPictureWouldChange) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("color_m_on: #ff0000", true);
    auto* m = scene.Attach(new MeterUI(IRECT(10, 10, 94, 20), "m"));
    m->mCount = 2;
    EXPECT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame()); // nothing changed: nothing drawn
    m->mValues[1] = 0.3f;
    EXPECT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame());
    // Change is judged by value, so a caller may write the same number before each frame at no
    // cost.
    m->mValues[1] = 0.3f; // the same value written again
    EXPECT_FALSE(scene.Frame());
    scene.D().LoadTheme("color_m_on: #00ff00", true); // a new theme
    EXPECT_TRUE(scene.Frame());
    // (20, 17) lies in the lower lane, the one that holds 0.3.
    EXPECT_EQ(scene.At(20, 17), IColor(255, 0, 255, 0));
    m->mCount = 9; // clamped to two lanes
    EXPECT_FALSE(scene.Frame());
    m->Hide(true);
    // Takes up any redraw that hiding itself causes, so that the next frame tests the new value
    // alone.
    scene.Frame();
    m->mValues[0] = 1;
    EXPECT_FALSE(scene.Frame()); // hidden: no updates
}

TEST(GridUI, AddLineGrowsTheRectangleEdgeByEdge) {
    GridUI grid{IRECT()};
    // A line is x, y and length, and the rectangle ends 2 past it: 414 + 2 = 416 across and 376 +
    // 72 + 2 = 450 down. The left and top edges stay at 0.
    grid.AddLine({414, 376, 72}, true);
    EXPECT_EQ(grid.mRECT, IRECT(0, 0, 416, 450));
    grid.AddLine({418, 376, 72}, true);
    EXPECT_EQ(grid.mRECT, IRECT(0, 0, 420, 450));
    // This line ends at x = 40, inside the present width, so only the bottom grows, to 500 + 2.
    grid.AddLine({10, 500, 30}, false);
    EXPECT_EQ(grid.mRECT, IRECT(0, 0, 420, 502));
    // The mouse area stays empty while the drawing area grows, so the grid takes no clicks from
    // controls under it.
    EXPECT_EQ(grid.mTargetRECT, IRECT());
    EXPECT_EQ(grid.mVertical.size(), 2u);
    EXPECT_EQ(grid.mHorizontal.size(), 1u);
}

TEST(GridUI, EngravesDarkAboveAndLightBelow) {
    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        ToolkitScene plain(scale, Theme::Empty);
        auto* g0 = plain.Attach(new GridUI(IRECT()));
        g0->mStyleKey = "designGrid";
        g0->AddLine({10, 50, 50}, false);
        plain.Frame();
        EXPECT_EQ(plain.At(30, 49.5f).A, 0); // no theme: nothing visible
        EXPECT_EQ(plain.At(30, 50.5f).A, 0);

        ToolkitScene scene(scale, Theme::Empty);
        scene.D().LoadTheme("value_designGrid_dark: 1\nvalue_designGrid_light: 0.5\n"
                            "value_designGrid_bulb_x: 4\nvalue_designGrid_shine: 1",
                            true);
        // The grid starts with empty bounds, so the lines have to be added before the frame, or
        // there is no area to draw in.
        auto* g = scene.Attach(new GridUI(IRECT()));
        g->mStyleKey = "designGrid";
        g->AddLine({10, 50, 50}, false);
        g->AddLine({100, 10, 50}, true);
        scene.Frame();
        EXPECT_EQ(scene.At(30, 49.5f), IColor(255, 0, 0, 0));
        const IColor light = scene.At(30, 50.5f);
        // A light of 0.5 is an alpha of about 127 in 255, and the shine beneath can only add to
        // it.
        EXPECT_GE(light.A, 127); // the light edge over the shine's start
        EXPECT_EQ(light.R, 255);
        EXPECT_GT(scene.At(30, 52.5f).A, 0);                  // the shine fades below ...
        EXPECT_EQ(scene.At(30, 54.5f).A, 0);                  // ... within 4 pixels
        EXPECT_EQ(scene.At(30, 47.5f).A, 0);                  // no shadow without "_shadow"
        EXPECT_EQ(scene.At(99.5f, 30), IColor(255, 0, 0, 0)); // vertical: dark on the left
        EXPECT_EQ(scene.At(100.5f, 30).R, 255);
    }
}

} // namespace
