// Drawing calls that a per-frame display makes (shapes, strokes, gradient
// fills, text, layers) allocate nothing once their caches are warm. Its own
// executable: it replaces the global allocator.

#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace orvat::test {
namespace {

// Draws three frames through one control and counts the allocations made inside its draw function,
// then counts a fourth frame from outside, so that the work around the drawing is included. The
// draw function shares the layer, the frame number and the result with the test through captured
// references. Frame 0 fills the caches, so its count is left out.
TEST(DrawingAllocation, AWarmFrameOfDrawingCallsAllocatesNothing) {
    ILayerPtr layer;
    long counted = -1;
    int frame = 0;
    bool countInside = true;
    OffscreenGraphics off(200, 100, 2.f);
    const auto font = ::orvat::resources::ManropeRegularTabular();
    off.Graphics().LoadFont("mainFont", font.data, int(font.size));
    off.Graphics().AttachControl(
        new RecordingControl(IRECT(0, 0, 200, 100), [&](IGraphics& g, RecordingControl& c) {
            if (countInside) {
                testsupport::ResetCounts();
                testsupport::ResumeCounting();
            }
            g.PathClipRegion(c.mRECT);
            g.FillRoundRect(IColor(255, 20, 20, 20), c.mRECT, 4.f);
            g.DrawRoundRect(IColor(255, 90, 90, 90), c.mRECT.GetPadded(-0.5f), 4.f, nullptr, 1.f);
            g.DrawLine(COLOR_GRAY, 0, 50, 200, 50);
            if (!g.CheckLayer(layer))
                g.StartLayer(&c, c.mRECT);
            else
                g.ResumeLayer(layer);
            const IBlend erase(EBlend::DstOut, 1);
            g.FillRect(IColor(12, 0, 0, 0), c.mRECT, &erase);
            g.PathClear();
            g.PathMoveTo(10, 50);
            for (int i = 1; i < 40; ++i)
                g.PathCubicBezierTo(i * 5.f - 3, 40, i * 5.f - 1, 60, i * 5.f, 50 + (i % 3));
            g.PathStroke(IPattern(COLOR_RED), 1.5f, IStrokeOptions(), nullptr);
            g.PathMoveTo(0, 90);
            g.PathLineTo(200, 90);
            g.PathLineTo(200, 100);
            g.PathClose();
            g.PathFill(IPattern::CreateLinearGradient(
                0, 50, 0, 94, {IColorStop(COLOR_WHITE, 0.f), IColorStop(COLOR_TRANSPARENT, 1.f)}));
            g.FillCircle(COLOR_GREEN, 100, 50, 8);
            g.DrawText(IText(14.f, COLOR_WHITE, "mainFont", EAlign::Near), "-12",
                       IRECT(2, 10, 34, 26));
            layer = g.EndLayer();
            g.DrawLayer(layer);
            if (countInside) {
                testsupport::PauseCounting();
                // Frame 2 overwrites the count of frame 1, so the value checked is that of the
                // last frame. counted starts at -1, so a draw function that never ran fails the
                // test as well.
                if (frame > 0) counted = testsupport::AllocationCount();
            }
        }));
    for (frame = 0; frame < 3; ++frame) {
        off.Graphics().GetControl(0)->SetDirty(false);
        off.Frame();
    }
    EXPECT_EQ(counted, 0);
    // The whole frame too: collecting the dirty region and drawing it.
    countInside = false;
    off.Graphics().GetControl(0)->SetDirty(false);
    long frameAllocations = -1;
    {
        testsupport::CountingScope scope;
        off.Frame();
        // Read inside the scope, before anything the check itself does could be counted.
        frameAllocations = testsupport::AllocationCount();
    }
    EXPECT_EQ(frameAllocations, 0);
}

} // namespace
} // namespace orvat::test
