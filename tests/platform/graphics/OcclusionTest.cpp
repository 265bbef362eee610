// Controls wholly under a later control's opaque area are not drawn, and the
// picture is the same as when everything is drawn: at whole and fractional
// scales, with the opaque area over part of a control, over all of it, and
// with a hidden or partly transparent control on top.

#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvat::test {
namespace {

// Paints its rectangle with a gradient and an antialiased circle; reports
// `opaque` as fully painted (the gradient is opaque there).
class OpaqueControl : public RecordingControl {
public:
    OpaqueControl(const IRECT& r, const IRECT& opaque, IColor colour)
        : RecordingControl(r,
                           [this, colour](IGraphics& g, RecordingControl&) {
                               g.FillRect(colour, mRECT);
                               g.FillCircle(COLOR_WHITE, mRECT.MW(), mRECT.MH(), mRECT.W() / 3.f);
                           }),
          mOpaque(opaque) {}
    IRECT GetOpaqueRECT() const override { return mOpaque; }

private:
    IRECT mOpaque;
};

// Something busy underneath: a half-transparent fill, lines and text.
RecordingControl* MakeBusy(const IRECT& r) {
    return new RecordingControl(r, [](IGraphics& g, RecordingControl& self) {
        g.FillRect(IColor(128, 20, 200, 40), self.mRECT);
        for (float x = self.mRECT.L; x < self.mRECT.R; x += 7.3f)
            g.DrawLine(COLOR_BLACK, x, self.mRECT.T, x + 11.f, self.mRECT.B, nullptr, 1.7f);
        g.DrawText(IText(14.f), "under", self.mRECT);
    });
}

struct Scene {
    Scene(float scale, bool skip) : off(120, 90, scale) {
        IGraphics& g = off.Graphics();
        g.SetOcclusionSkip(skip);
        back = static_cast<RecordingControl*>(g.AttachControl(MakeBusy(IRECT(0, 0, 120, 90))));
        under = static_cast<RecordingControl*>(
            g.AttachControl(MakeBusy(IRECT(30.3f, 20.6f, 70.2f, 60.1f))));
        partly = static_cast<RecordingControl*>(
            g.AttachControl(MakeBusy(IRECT(80.f, 10.f, 118.f, 80.f))));
        // Opaque over 20..100 x 10..70, less a margin that it does not paint
        // opaque (the antialiased circle edge stays inside it).
        top = static_cast<OpaqueControl*>(g.AttachControl(
            new OpaqueControl(IRECT(20.f, 10.f, 100.f, 70.f), IRECT(20.f, 10.f, 100.f, 70.f),
                              IColor(255, 60, 70, 200))));
    }
    std::vector<uint8_t> Pixels() {
        const IGraphicsImage image = off.Graphics().GetImage();
        const uint8_t* start = image.data;
        return std::vector<uint8_t>(start, start + image.stride * image.height);
    }
    OffscreenGraphics off;
    RecordingControl *back, *under, *partly;
    OpaqueControl* top;
};

TEST(Occlusion, SkippedControlsLeaveThePictureUnchanged) {
    for (float scale : {1.f, 1.5f, 2.f, 1.25f}) {
        Scene skipping(scale, true), drawing(scale, false);
        for (Scene* s : {&skipping, &drawing}) {
            s->off.Frame();
            // Only the opaque control changes: its dirty area is under it.
            s->top->SetDirty(false);
            s->off.Frame();
        }
        const std::vector<uint8_t> a = skipping.Pixels(), b = drawing.Pixels();
        ASSERT_EQ(a.size(), b.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            if (std::memcmp(&a[i], &b[i], 4) != 0 && differing++ < 3)
                ADD_FAILURE() << "pixel "
                              << (i / 4) %
                                     static_cast<size_t>(skipping.off.Graphics().WindowWidth())
                              << ", "
                              << (i / 4) /
                                     static_cast<size_t>(skipping.off.Graphics().WindowWidth())
                              << " at " << scale;
        EXPECT_EQ(differing, 0u) << scale;
        // Wholly under the opaque area from the first frame on: never drawn.
        EXPECT_EQ(skipping.under->draws, 0) << scale;
        EXPECT_EQ(drawing.under->draws, 2) << scale;
        // The second frame redraws the top's area only. Where its edges fall
        // on whole pixels, nothing below shows there; at 1.25 its top edge
        // cuts a pixel row, which the controls below share.
        const int below = scale == 1.25f ? 2 : 1;
        EXPECT_EQ(skipping.back->draws, below) << scale;
        EXPECT_EQ(skipping.partly->draws, below) << scale;
        EXPECT_EQ(skipping.top->draws, 2) << scale;
        EXPECT_EQ(drawing.back->draws, 2) << scale;
        skipping.off.WritePNG(std::string(ORVAT_GRAPHICS_TEST_OUTPUT) + "/occlusion-" +
                              std::to_string(static_cast<int>(scale * 100)) + ".png");
    }
}

TEST(Occlusion, ControlInsideTheOpaqueAreaRedrawsOnlyWhenVisible) {
    Scene s(1.5f, true);
    s.off.Frame();
    // The control under the opaque area changes: nothing of it shows.
    s.under->SetDirty(false);
    s.off.Frame();
    EXPECT_EQ(s.under->draws, 0);
    EXPECT_EQ(s.top->draws, 2);
    // With the top hidden it shows again.
    s.top->Hide(true);
    s.off.Frame();
    EXPECT_EQ(s.under->draws, 1);
    s.top->Hide(false);
    s.off.Frame();
    EXPECT_EQ(s.under->draws, 1);
    // A top that reports nothing opaque hides nothing.
    Scene plain(1.f, true);
    plain.top->Hide(true);
    plain.off.Graphics().AttachControl(MakeBusy(IRECT(20.f, 10.f, 100.f, 70.f)));
    plain.off.Frame();
    EXPECT_EQ(plain.under->draws, 1);
    plain.under->SetDirty(false);
    plain.off.Frame();
    EXPECT_EQ(plain.under->draws, 2);
}

} // namespace
} // namespace orvat::test
