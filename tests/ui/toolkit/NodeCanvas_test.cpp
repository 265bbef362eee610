/*
 * Runs a 644 by 486 NodeCanvas in an off-screen scene and checks where its marker, view and blend
 * weights end up, then what it paints. Tests send mouse input or write the map's fields directly,
 * run display frames, and read the fields back; travel, gliding and the blend counter advance with
 * those frames. Positions come in two forms, points of the unit square and widget pixels. PixelOf
 * and MapPointOf convert between them through mView, the map point at the widget's top left, and
 * mScale, the pixels per unit.
 */
#include "ui/toolkit/NodeCanvas.h"

#include "tests/ui/toolkit/ToolkitFixture.h"
#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "ui/toolkit/designmap/ReliefPicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orvat::test;

// Frame counts below are therefore times: 120 frames are two seconds, 240 are four.
constexpr double kFrame = 1.0 / 60.0;

float Distance(IVec2 a, IVec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A map over the whole editor with the amp map's theme and a list of designs.
struct MapScene {
    explicit MapScene(int designs = 12, float scale = 1.f, Theme theme = Theme::Default)
        : scene(scale, theme) {
        map = scene.Attach(new NodeCanvas(IRECT(0, 0, 644, 486)));
        map->mStyleKey = "mapAmp";
        if (designs > 0) map->SetNodes(RandomDesigns(designs, 11, 21u));
    }
    // n display frames, the clock moving on by one frame before each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.off.AdvanceTime(kFrame);
            scene.Frame();
        }
    }
    // Adds up all three corners of the blend instead of stopping at the first match, so a point
    // that fills more than one slot still reports its full share. A point outside the blend gives
    // 0.
    float WeightOf(int32_t point) const {
        float w = 0.f;
        for (int k = 0; k < 3; ++k)
            if (map->mBlendNodes[k] == point) w += map->mBlendWeights[k];
        return w;
    }
    ToolkitScene scene;
    NodeCanvas* map = nullptr;
};

TEST(NodeCanvas, StartsCentredWithNothingToBlend) {
    MapScene s(0);
    NodeCanvas& m = *s.map;
    EXPECT_EQ(m.mScale, 1000.f);
    // The middle of the square sits in the middle of the widget: half of 644 is 322 pixels, or
    // 0.322 at 1000 pixels per unit, so the left edge shows map x 0.178.
    EXPECT_FLOAT_EQ(m.mView.x, 0.5f - 322.f / 1000.f);
    EXPECT_FLOAT_EQ(m.mView.y, 0.5f - 243.f / 1000.f);
    EXPECT_TRUE(m.mMarker == IVec2(0.5f, 0.5f));
    EXPECT_TRUE(m.mPointer == m.PixelOf(m.mMarker));
    // -1 stands for no travel; a travel that has arrived leaves 0 instead.
    EXPECT_EQ(m.mTravel, -1.f);
    EXPECT_EQ(m.mBlendNodes[0], -1);
    EXPECT_EQ(m.mStyleKey, "mapAmp");
    // A map that was never filled: frames, clicks and drags are safe.
    m.SetNodes({});
    EXPECT_TRUE(m.mPoints.empty());
    s.Frames(3);
    s.scene.off.MouseDown(100, 100);
    s.scene.off.MouseDrag(600, 300);
    s.scene.off.MouseUp(600, 300);
    s.Frames(3);
    EXPECT_EQ(m.mTriangle, -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.mBlendNodes[k], -1);
        EXPECT_EQ(m.mBlendWeights[k], 0.f);
    }
    EXPECT_EQ(m.mScale, 1000.f); // the empty list changed nothing
}

TEST(NodeCanvas, SelectingADesignPutsTheWholeWeightOnItAtOnce) {
    MapScene s;
    NodeCanvas& m = *s.map;
    EXPECT_EQ(m.mScale, 1200.f);
    for (int32_t design : {0, 5, 11}) {
        SCOPED_TRACE(design);
        m.SelectNode(design, true);
        EXPECT_TRUE(m.mMarker == m.mPoints[size_t(design)]);
        EXPECT_EQ(m.mSnapNode, design);
        EXPECT_NEAR(s.WeightOf(design), 1.f, 1e-5f);
        // The view centres the design as far as the square allows.
        EXPECT_GE(m.mView.x, 0.f);
        // At 1200 pixels per unit the widget spans 644 / 1200 = 0.537 of the square, so its left
        // edge can go no further than 0.463; the height leaves 0.595. The extra 1e-6 absorbs float
        // rounding.
        EXPECT_LE(m.mView.x, 1.f - 644.f / 1200.f + 1e-6f);
        EXPECT_GE(m.mView.y, 0.f);
        EXPECT_LE(m.mView.y, 1.f - 486.f / 1200.f + 1e-6f);
        // Later frames keep it there.
        s.Frames(10);
        EXPECT_TRUE(m.mMarker == m.mPoints[size_t(design)]);
        EXPECT_NEAR(s.WeightOf(design), 1.f, 1e-5f);
    }
    const IVec2 before = m.mMarker;
    m.SelectNode(-1, true); // not a point: ignored
    m.SelectNode(int32_t(m.mPoints.size()), false);
    EXPECT_TRUE(m.mMarker == before);
}

// A pixel of the widget at least `clearance` pixels from every design.
IVec2 OpenPixel(const NodeCanvas& m, float clearance) {
    // Scans a 7 pixel grid row by row, well inside the widget's edges, and returns the first pixel
    // that qualifies. A design has the same index in mNames and mPoints. The result (-1, -1) means
    // that no grid pixel was free, which a caller can tell from a negative x.
    for (float y = 60; y < 440; y += 7)
        for (float x = 60; x < 600; x += 7) {
            bool clear = true;
            for (size_t i = 0; i < m.mNames.size(); ++i)
                clear = clear && Distance(m.PixelOf(m.mPoints[i]), IVec2(x, y)) > clearance;
            if (clear) return IVec2(x, y);
        }
    return IVec2(-1, -1);
}

TEST(NodeCanvas, AClickSettlesOnTheClickedPointOrOnADesignWithinFifteenPixels) {
    MapScene s;
    NodeCanvas& m = *s.map;
    m.SelectNode(0, true);
    // 30 pixels is twice the snap distance, so no design can pull the marker away from the clicked
    // pixel.
    const IVec2 open = OpenPixel(m, 30.f);
    ASSERT_GE(open.x, 0.f);
    s.scene.off.Click(open.x, open.y);
    s.Frames(120);
    EXPECT_LT(Distance(m.PixelOf(m.mMarker), open), 1e-3f);
    EXPECT_EQ(m.mSnapNode, -1);

    // 12 pixels beside a design in view: the marker lands exactly on it.
    int32_t design = -1;
    for (size_t i = 0; i < m.mNames.size() && design < 0; ++i) {
        const IVec2 q = m.PixelOf(m.mPoints[i]);
        if (i != 0 && q.x > 40 && q.x < 600 && q.y > 40 && q.y < 440) design = int32_t(i);
    }
    ASSERT_GE(design, 0);
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the offset (7.2, 9.6) is
    // 12 pixels long, within the snap distance of 15.
    const IVec2 near = m.PixelOf(m.mPoints[size_t(design)]) + IVec2(12.f * 0.6f, 12.f * 0.8f);
    s.scene.off.Click(near.x, near.y);
    s.Frames(120);
    EXPECT_TRUE(m.mMarker == m.mPoints[size_t(design)]);
    EXPECT_EQ(m.mSnapNode, design);
    EXPECT_NEAR(s.WeightOf(design), 1.f, 1e-5f);
}

TEST(NodeCanvas, DraggingOutwardsNearAnEdgePansAndGlidesToAStop) {
    MapScene s;
    NodeCanvas& m = *s.map;
    m.SelectNode(0, true);
    // Written after SelectNode, which moves the view itself. From x = 0 there is room to pan right
    // up to the limit of 0.463.
    m.mView = IVec2(0.f, 0.f);
    s.Frames(2);
    const float limit = 1.f - 644.f / 1200.f;

    // A press without moving, and a drag towards the middle: no pan.
    s.scene.off.MouseDown(600, 240);
    s.Frames(10);
    EXPECT_EQ(m.mView.x, 0.f);
    for (float x = 600; x > 330; x -= 10) {
        s.scene.off.MouseDrag(x, 240);
        s.Frames(1);
    }
    EXPECT_EQ(m.mView.x, 0.f);
    s.scene.off.MouseUp(330, 240);
    s.Frames(5);

    // Outwards near the right edge: the view follows to the right.
    s.scene.off.MouseDown(400, 240);
    for (float x = 400; x < 640; x += 8) {
        s.scene.off.MouseDrag(x, 240);
        s.Frames(1);
    }
    EXPECT_GT(m.mView.x, 0.f);
    EXPECT_LE(m.mView.x, limit);
    // The pointer halts: the pan slows and stops.
    float last = m.mView.x, step = 1.f;
    for (int i = 0; i < 120; ++i) {
        s.Frames(1);
        step = m.mView.x - last;
        last = m.mView.x;
    }
    EXPECT_LT(std::fabs(step), 1e-6f);
    // Pushing on and on never goes beyond the edge of the square.
    for (int i = 0; i < 200; ++i) {
        // Swinging between 630 and 640 keeps the pointer moving; held still, it would let the pan
        // die away as above before the view is pushed against the limit.
        s.scene.off.MouseDrag(630.f + float(i % 2) * 10.f, 240);
        s.Frames(1);
        ASSERT_LE(m.mView.x, limit);
    }
    EXPECT_FLOAT_EQ(m.mView.x, limit);
    s.scene.off.MouseUp(640, 240);
    EXPECT_EQ(m.mTravel, -1.f);
}

TEST(NodeCanvas, TheMarkerNeverLeavesTheSquareAndTheCounterGrowsEveryFrame) {
    MapScene s;
    NodeCanvas& m = *s.map;
    m.mView = IVec2(-0.5f, -0.5f); // the square's corner well inside the widget
    // Each pixel asks for a point outside the square. At 1200 pixels per unit (640, 480) is map
    // point (0.033, -0.1), so y has to be held at 0.
    const IVec2 far[] = {IVec2(1, 1), IVec2(640, 480), IVec2(1, 480), IVec2(640, 1)};
    for (IVec2 p : far) {
        m.OnMouseDown(p.x, p.y, IMouseMod());
        // Read after the press, so from here on the counter may change by exactly one per frame.
        int32_t counter = m.mBlendCounter;
        for (int i = 0; i < 60; ++i) {
            s.Frames(1);
            ASSERT_GE(std::min(m.mMarker.x, m.mMarker.y), 0.f);
            ASSERT_LE(std::max(m.mMarker.x, m.mMarker.y), 1.f);
            ASSERT_EQ(m.mBlendCounter, ++counter);
        }
    }
}

TEST(NodeCanvas, AnIdleMapRedrawsNothingWhileTheCounterGoesOn) {
    MapScene s;
    NodeCanvas& m = *s.map;
    m.SelectNode(4, true);
    s.Frames(5);
    const int32_t counter = m.mBlendCounter;
    for (int i = 0; i < 5; ++i) {
        s.scene.off.AdvanceTime(kFrame);
        EXPECT_FALSE(s.scene.Frame());
        EXPECT_TRUE(s.scene.off.Graphics().GetDirtyRegion().empty());
    }
    EXPECT_EQ(m.mBlendCounter, counter + 5);
    // A change of the fade is drawn.
    m.mFadeStartY = 36.f;
    m.mFadeEndY = 36.f * 0.7f;
    m.mFadeAlpha = 0.2f;
    s.scene.off.AdvanceTime(kFrame);
    EXPECT_TRUE(s.scene.Frame());
}

TEST(NodeCanvas, ARescanToFewerDesignsDropsTheOldIndices) {
    MapScene s;
    NodeCanvas& m = *s.map;
    // Indices 10 and 11 belong to the old list of 12; kept across SetNodes they would name other
    // points or none.
    m.SelectNode(10, true);
    m.mTargetNode = 11; // a travel under way
    m.mSnapNode = -1;
    s.Frames(2);
    const IVec2 marker = m.mMarker;
    m.SetNodes(RandomDesigns(3, 11, 5u));
    EXPECT_EQ(m.mSnapNode, -1);
    EXPECT_EQ(m.mTargetNode, -1);
    EXPECT_EQ(m.mTriangle, -1);
    EXPECT_EQ(m.mBlendWeights[0] + m.mBlendWeights[1] + m.mBlendWeights[2], 0.f);
    // Unlike an index, a position stays meaningful when the list changes, so the marker keeps its
    // place and the next frames find its triangle among the new points.
    EXPECT_TRUE(m.mMarker == marker);
    s.Frames(3);
    EXPECT_GE(m.mTriangle, 0);
    // The cast turns -1 into a huge value, so one comparison rules out both an unset corner and
    // one beyond the list.
    for (int k = 0; k < 3; ++k) EXPECT_LT(size_t(m.mBlendNodes[k]), m.mPoints.size());
    // An editor that sends the marker to a point that no longer exists.
    m.mTargetNode = 40;
    s.Frames(2);
    EXPECT_EQ(m.mTargetNode, -1);
}

TEST(NodeCanvas, TravelToATargetEndsOnIt) {
    MapScene s;
    NodeCanvas& m = *s.map;
    m.SelectNode(0, true);
    m.mTargetNode = 7;
    m.mSnapNode = -1;
    s.Frames(1);
    EXPECT_GE(m.mTravel, 1.f);
    s.Frames(240);
    EXPECT_EQ(m.mTargetNode, -1);
    EXPECT_EQ(m.mTravel, 0.f);
    EXPECT_EQ(m.mSnapNode, 7);
    EXPECT_TRUE(m.mMarker == m.mPoints[7]);
    EXPECT_NEAR(s.WeightOf(7), 1.f, 1e-5f);
}

TEST(NodeCanvas, DotsFadeTowardsTheTop) {
    NodeCanvas m(IRECT(0, 0, 644, 486));
    EXPECT_EQ(m.DotOpacity(0.f), 1.f); // equal bounds: no fade
    m.mFadeStartY = 36.f;
    m.mFadeEndY = 36.f * 0.7f;
    m.mFadeAlpha = 0.2f;
    struct Case {
        float y, opacity;
    };
    // The fade is linear between 25.2 and 36: y = 30.6 is halfway, so the opacity is 0.2 + 0.5 *
    // 0.8 = 0.6. Smaller y keeps mFadeAlpha, larger y full opacity.
    for (Case c : {Case{0, 0.2f}, Case{25.2f, 0.2f}, Case{30.6f, 0.6f}, Case{36, 1}, Case{300, 1}})
        EXPECT_NEAR(m.DotOpacity(c.y), c.opacity, 1e-5f) << c.y;
    m.mFadeAlpha = 1e30f; // limited to full opacity
    EXPECT_EQ(m.DotOpacity(0.f), 1.f);
    m.mFadeAlpha = -3.f;
    EXPECT_EQ(m.DotOpacity(0.f), 0.f);
    m.mFadeEndY = NAN;
    EXPECT_EQ(m.DotOpacity(10.f), 1.f);
}

// A map whose relief image cannot be made the first `failures` times.
class FailingReliefMap : public NodeCanvas {
public:
    FailingReliefMap(const IRECT& r, int failures) : NodeCanvas(r), mFailures(failures) {}
    int attempts = 0;

protected:
    // Counts the call before deciding, so successful calls count too. With 1 failure the second
    // call reaches the real method; with 5 neither of the two calls expected by the test gets that
    // far.
    bool CreateReliefImage(IGraphics& g) override {
        ++attempts;
        if (attempts <= mFailures) return false;
        return NodeCanvas::CreateReliefImage(g);
    }

private:
    int mFailures;
};

TEST(NodeCanvas, AFailedReliefShowsTheBackgroundAndIsTriedOnceMore) {
    for (int failures : {1, 5}) {
        SCOPED_TRACE(failures);
        ToolkitScene scene;
        auto* m = scene.Attach(new FailingReliefMap(IRECT(0, 0, 644, 486), failures));
        m->mStyleKey = "mapAmp";
        m->SetNodes(RandomDesigns(12, 11, 21u));
        m->SelectNode(0, true);
        scene.Frame();
        EXPECT_EQ(m->attempts, 1);
        const IVec2 open = OpenPixel(*m, 40.f);
        const IColor bg = scene.D().GetColor("mapAmp_bg");
        EXPECT_EQ(scene.At(open.x + 3, open.y + 3), bg); // not white
        for (int i = 0; i < 3; ++i) {
            scene.off.AdvanceTime(kFrame);
            // Asks for a redraw without running the control's action. An idle map would not be
            // drawn, and an unchanged count would then prove nothing.
            m->SetDirty(false);
            scene.Frame();
        }
        EXPECT_EQ(m->attempts, 1); // not tried on every frame
        // A new list, even an equal one, permits the second attempt. It succeeds with 1 failure
        // and leaves the image invalid with 5.
        m->SetNodes(RandomDesigns(12, 11, 21u));
        scene.off.AdvanceTime(kFrame);
        scene.Frame();
        EXPECT_EQ(m->attempts, 2);
        EXPECT_EQ(m->mImage.Valid(), failures == 1);
        m->SetNodes(RandomDesigns(12, 11, 21u));
        scene.off.AdvanceTime(kFrame);
        scene.Frame();
        EXPECT_EQ(m->attempts, 2); // only once more
    }
}

TEST(NodeCanvas, DrawsTheReliefDotsMarkerAndConnectors) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        MapScene s(12, scale);
        NodeCanvas& m = *s.map;
        m.SelectNode(2, true);
        s.Frames(2);
        ASSERT_TRUE(m.mImage.Valid());
        const StyleOwner& theme = s.scene.D();
        const IColor node = theme.GetColor("mapAmp_node");
        const IColor marker = theme.GetColor("mapAmp_marker");
        // The design under the marker: weight 1, radius 10; the ring at 16.
        const IVec2 p = m.PixelOf(m.mPoints[2]);
        // Probes go left from the centre: 8 falls inside the dot, 12 in the gap between dot and
        // ring, 16 on the ring. Positions are unscaled, so the same numbers hold at scale 2.
        EXPECT_EQ(s.scene.At(p.x - 8.f, p.y), node);
        EXPECT_EQ(s.scene.At(p.x - 16.f, p.y), marker);
        EXPECT_NE(s.scene.At(p.x - 12.f, p.y), node);
        // Another design away from the triangle: radius 3.
        for (size_t i = 0; i < m.mNames.size(); ++i) {
            const IVec2 q = m.PixelOf(m.mPoints[i]);
            if (i == 2 || Distance(q, p) < 60.f || q.x < 20 || q.y < 20 || q.x > 620 || q.y > 460)
                continue;
            bool alone = true;
            for (size_t j = 0; j < m.mNames.size(); ++j)
                alone = alone && (j == i || Distance(m.PixelOf(m.mPoints[j]), q) > 40.f);
            if (!alone) continue;
            EXPECT_EQ(s.scene.At(q.x - 1.f, q.y), node) << i;
            EXPECT_NE(s.scene.At(q.x - 6.f, q.y), node) << i;
        }
        // Away from dots and lines, the square shows the relief picture.
        const IVec2 open = OpenPixel(m, 40.f);
        // Rendered afresh from the map's land and the same three colours, so the screen is
        // compared with an independent copy of the picture.
        const std::vector<uint8_t> relief =
            RenderRelief(m.mLand, theme.GetColor("mapAmp_bg"), theme.GetColor("mapAmp_land"),
                         theme.GetColor("mapAmp_contour"), 12.f);
        const IVec2 mp = m.MapPointOf(open + IVec2(3, 3));
        // Four bytes per pixel, row after row. Row and column are each cut to whole numbers before
        // they are combined; a fractional row times the width would shift the column.
        const size_t px =
            (size_t(mp.y * kReliefSize) * kReliefSize + size_t(mp.x * kReliefSize)) * 4;
        const IColor shown = s.scene.At(open.x + 3, open.y + 3);
        EXPECT_NEAR(shown.R, relief[px], 40);
        EXPECT_NEAR(shown.G, relief[px + 1], 40);
        EXPECT_NEAR(shown.B, relief[px + 2], 40);
        s.scene.off.WritePNG(
            OutputPath(scale == 1.f ? "node_canvas_100.png" : "node_canvas_200.png"));
    }
}

TEST(NodeCanvas, DrawsWithoutATheme) {
    for (Theme theme : {Theme::Empty, Theme::NoDelegate}) {
        SCOPED_TRACE(ThemeName(theme));
        MapScene s(5, 1.f, theme);
        s.map->SelectNode(1, true);
        s.Frames(3);
        EXPECT_TRUE(s.map->mImage.Valid());
        // An opaque pixel near the corner shows that the map covers its area even when the theme
        // supplies no colours.
        EXPECT_EQ(s.scene.At(2, 2).A, 255);
    }
}

} // namespace
