/*
 * Checks three controls by pressing them and by sampling pixels of a drawn frame: a card that
 * opens with its height, a plate that lets clicks through and a line that joins two points. Where
 * clicks matter, a PressTarget is attached first, so that it lies underneath and counts what the
 * control above lets pass. Several pixel tests load strong or transparent theme colours before
 * drawing, so that a single sample tells which shape covers a point.
 */
#include "ui/toolkit/CatOverlay.h"
#include "ui/toolkit/ConnectorUI.h"
#include "ui/toolkit/DesignCard.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orvat::test;

TEST(DesignCard, FiresOnThePressAndAnAllZeroCardIsNeverHit) {
    ToolkitScene scene;
    auto* below = scene.Attach(new PressTarget(IRECT(0, 0, 300, 300)));
    auto* card = scene.Attach(new DesignCard(IRECT(), "AMP", "highlightAmp"));
    int fired = 0;
    card->SetActionFunction([&](IControl*) { ++fired; });
    // The empty rectangle sits at this very point, yet the click has to reach the target below.
    scene.off.Click(0, 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(below->presses, 1);

    card->SetTargetAndDrawRECTs(IRECT(20, 100, 220, 120));
    card->mTargetRECT = IRECT(); // the draw rectangle is what counts
    scene.off.AdvanceTime(1);
    scene.off.MouseDown(30, 110);
    EXPECT_EQ(fired, 1); // on the press
    scene.off.MouseUp(30, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(below->presses, 1);
}

TEST(DesignCard, OpennessFollowsTheHeight) {
    // Openness runs from 0 at height 20 to 1 at height 80 and is clamped beyond: 50 gives (50 -
    // 20) / 60 = 0.5.
    EXPECT_FLOAT_EQ(DesignCard::Openness(20), 0);
    EXPECT_FLOAT_EQ(DesignCard::Openness(10), 0);
    EXPECT_FLOAT_EQ(DesignCard::Openness(50), 0.5f);
    EXPECT_FLOAT_EQ(DesignCard::Openness(80), 1);
    EXPECT_FLOAT_EQ(DesignCard::Openness(200), 1);
}

// The arrow is filled in red; transparent titles keep the outline out of it.
const char* kArrowTheme = "color_hl: #ff0000\nvalue_designCard_arrow_highlight_mix: 1\n"
                          "color_designCard_title_off: #0000\ncolor_designCard_title_on: #0000";

TEST(DesignCard, ArrowPointsRightWhenClosedAndDownWhenOpen) {
    struct Case {
        const char* name;
        IRECT card;
        float cx, cy;                               // the arrow's centre
        float insideX, insideY, outsideX, outsideY; // offsets from the centre
    };
    // Closed: centre (31.7, 110); open (t = 1): the title box drops to 204..228.
    const Case cases[] = {
        {"closed", IRECT(20, 100, 220, 120), 31.7f, 110, 2.2f, 0, 0, 3},
        {"open", IRECT(20, 200, 220, 290), 31.7f, 216, 0, 2.2f, 3, 0},
    };
    for (const float scale : {1.f, 2.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            ToolkitScene scene(scale, Theme::Empty);
            scene.D().LoadTheme(kArrowTheme, true);
            scene.Attach(new DesignCard(c.card, "AMP", "hl"));
            scene.Frame();
            // The open case swaps the offsets of the closed one. Closed, the point towards the tip
            // (33.9, 110) is red, while (31.7, 113) below and (27, 107.5) behind stay clear.
            EXPECT_GT(scene.At(c.cx + c.insideX, c.cy + c.insideY).A, 200);
            EXPECT_EQ(scene.At(c.cx + c.outsideX, c.cy + c.outsideY).A, 0);
            EXPECT_EQ(scene.At(c.cx - c.insideX - 2.5f, c.cy - c.insideY - 2.5f).A, 0);
        }
    }
}

TEST(DesignCard, HalfOpenCardBlendsFillAndOutlinesAnUnfilledArrow) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("color_designCard_bg_off: #000000\ncolor_designCard_bg_on: #ffffff\n"
                        "color_designCard_title_off: #000\ncolor_designCard_title_on: #000",
                        true);
    // Height 50 is openness 0.5, so the black and white fills meet at 127.5, drawn as 128.
    scene.Attach(new DesignCard(IRECT(20, 100, 220, 150), "MIX", "highlightMix"));
    scene.Frame();
    EXPECT_EQ(scene.At(210, 140), IColor(255, 128, 128, 128)); // halfway, rounded half up
    // Without "designCard_arrow_highlight_mix" the arrow is only outlined:
    // its centre shows the fill.
    EXPECT_EQ(scene.At(31.2f, 112), IColor(255, 128, 128, 128));
}

TEST(CatOverlay, DrawsAPlateAndPassesClicksOn) {
    ToolkitScene scene;
    auto* below = scene.Attach(new PressTarget(IRECT(0, 0, 300, 300)));
    auto* plate = scene.Attach(new CatOverlay(IRECT(10, 10, 110, 60)));
    // Set before the first frame, since the colours checked below belong to this key.
    plate->mStyleKey = "deviceOffOverlay";
    scene.Frame();
    const IColor c = scene.At(60, 35); // straight colour back from premultiplied pixels
    EXPECT_EQ(c.A, 0x90);
    EXPECT_NEAR(c.R, 0xc0, 1);
    EXPECT_NEAR(c.B, 0xc5, 1);
    // With radius 6 the corner arc is centred on (16, 16); this point is about 8.1 away.
    EXPECT_EQ(scene.At(10.3f, 10.3f).A, 0); // corner 6 of the theme
    scene.off.Click(60, 35);
    EXPECT_EQ(below->presses, 1);
}

TEST(ConnectorUI, SpansItsPointsAndDrawsAnElbow) {
    ConnectorUI c(IVec2(18, 149), IVec2(25, 168));
    // Two units of margin surround the points: 18 - 2 = 16 and 168 + 2 = 170.
    EXPECT_EQ(c.mRECT, IRECT(16, 147, 27, 170));

    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        ToolkitScene scene(scale, Theme::Empty);
        scene.D().LoadTheme("color_connector: #ff0000\nvalue_connectorWidth: 2", true);
        scene.Attach(new ConnectorUI(IVec2(18, 149), IVec2(25, 168)));
        scene.Attach(new ConnectorUI(IVec2(40, 150), IVec2(40, 170))); // straight down
        scene.Frame();
        // The path goes down from (18, 149) and then right along y = 168. At width 2 it covers x
        // 17 to 19 and y 167 to 169, so a square corner would ink (17.5, 168.5).
        EXPECT_GT(scene.At(18, 155).A, 200);     // the vertical run
        EXPECT_GT(scene.At(24, 168).A, 200);     // the horizontal run
        EXPECT_EQ(scene.At(21, 158).A, 0);       // inside the elbow
        EXPECT_EQ(scene.At(17.5f, 168.5f).A, 0); // the corner is rounded off
        EXPECT_GT(scene.At(40, 160).A, 200);
        EXPECT_EQ(scene.At(43, 169).A, 0);
    }
}

} // namespace
