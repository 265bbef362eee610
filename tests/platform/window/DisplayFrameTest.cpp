/*
 * Tests the steps between a timer tick and the pixels put on a window, with no window involved.
 * FramePacer decides whether a tick is due for a frame, RunDisplayFrame runs the editor's frame
 * and says what to put, and BoundsOfRegion reduces the redrawn rectangles to one pixel rectangle.
 * A fake context supplies the drawing result, region and image size.
 */
#include "platform/window/DisplayFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using iplug::igraphics::IRECT;
using platform::window::BoundsOfRegion;
using platform::window::FramePacer;
using platform::window::FrameUpdate;
using platform::window::PixelRect;
using platform::window::RunDisplayFrame;

TEST(DisplayFrame, RegionBoundsCoverEveryRectangleInWholePixelsInsideTheWindow) {
    struct Case {
        const char* what;
        std::vector<IRECT> region;
        // Position, then width and height. For the fractional case the edges 10.5 and 30.1 become
        // 10 and 31, hence a width of 21.
        PixelRect bounds;
    } cases[] = {
        {"nothing redrawn", {}, {}},
        {"one rectangle", {IRECT(10, 20, 30, 40)}, {10, 20, 20, 20}},
        {"fractions round outwards", {IRECT(10.5f, 20.2f, 30.1f, 39.9f)}, {10, 20, 21, 20}},
        {"two apart", {IRECT(0, 0, 5, 5), IRECT(90, 40, 100, 50)}, {0, 0, 100, 50}},
        {"clipped to the window", {IRECT(-4, -3, 120, 70)}, {0, 0, 100, 50}},
        {"wholly outside", {IRECT(150, 60, 160, 70)}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BoundsOfRegion(c.region, 100, 50), c.bounds) << c.what;
}

// The part of a context that a display frame uses.
struct FakeGraphics {
    struct Image {
        const std::uint8_t* data = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    bool drew = false;
    std::vector<IRECT> region;
    int frames = 0;
    bool RunFrame() {
        ++frames;
        return drew;
    }
    const std::vector<IRECT>& GetDirtyRegion() const { return region; }
    Image GetImage() const { return {nullptr, 644, 486, 644 * 4}; }
};

TEST(DisplayFrame, PutsEverythingOnceThenOnlyWhatWasRedrawnAndNothingWhenIdle) {
    FakeGraphics g;
    // Passed by reference: the first frame clears it, and it alone causes the full update, as
    // `drew` is still false.
    bool needFull = true;
    FrameUpdate u = RunDisplayFrame(g, needFull);
    EXPECT_TRUE(u.all);
    EXPECT_EQ(u.rect, (PixelRect{0, 0, 644, 486}));
    EXPECT_FALSE(needFull);

    u = RunDisplayFrame(g, needFull);
    EXPECT_FALSE(u.Any()) << "an idle editor puts nothing on the window";

    g.drew = true;
    g.region = {IRECT(100, 100, 120, 110), IRECT(130, 100, 140, 130)};
    u = RunDisplayFrame(g, needFull);
    EXPECT_FALSE(u.all);
    // The union spans 100 to 140 across and 100 to 130 down, so 40 by 30.
    EXPECT_EQ(u.rect, (PixelRect{100, 100, 40, 30}));
    EXPECT_EQ(g.frames, 3) << "every tick runs the editor's frame";
}

TEST(DisplayFrame, PacerKeepsTheRateOnACoarseTimerAndRestartsAfterAStall) {
    // A timer of about 15.6 ms, as Windows' default grain gives, for one second.
    FramePacer pacer(60);
    EXPECT_LE(pacer.TimerIntervalMs(), 1000 / 60);
    int frames = 0;
    for (int tick = 0; tick <= 64; ++tick) frames += pacer.Due(tick * 0.015625) ? 1 : 0;
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);

    // Half a second without ticks (a modal menu): one frame, then the rate again.
    FramePacer stalled(60);
    EXPECT_TRUE(stalled.Due(0.0));
    EXPECT_TRUE(stalled.Due(0.5));
    // The next frame is timed from the late one, at about 0.517; the missed frames are not made
    // up.
    EXPECT_FALSE(stalled.Due(0.51));
    EXPECT_TRUE(stalled.Due(0.5 + 1.0 / 60));
}

} // namespace
