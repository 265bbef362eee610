/*
 * Checks themed boxes and labels by drawing them off screen and reading single pixels, and checks
 * their rectangles and mouse handling directly. A control's key, such as "box", selects its theme
 * entries: color_box_bg, value_box_border and so on. Most drawing tests start from an empty theme
 * and load just the entries under study, so whatever appears comes from those or from a built-in
 * fallback. The shadow follows one rule throughout: the box moved down by the offset and widened
 * by half the blur on each side.
 */
#include "ui/toolkit/StyledBox.h"
#include "ui/toolkit/StyledLabel.h"
#include "ui/toolkit/StyledRect.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvat::test;

// Stands for an unpainted pixel. Its colour channels carry no meaning, so the pixel test compares
// alpha alone where this is expected.
const IColor kNone(0, 0, 0, 0);
// The border colour used when a theme sets a border width but no colour for it.
const IColor kGrey(255, 150, 150, 150);

// One box (20, 20, 80, 60) under a theme, then pixels probed at unscaled
// points; every case runs at 100 % and 200 %.
struct PixelCase {
    const char* name;
    const char* theme;
    float shadowOffset, shadowBlur;
    struct Probe {
        float x, y;
        IColor expected;
        int tolerance; // per channel
    };
    std::vector<Probe> probes;
};

// Probes sit on either side of an edge. A border of 3 on a box starting at x = 20 covers 20 to 23,
// so 22.5 is grey and 24 is empty. Opacities become alpha by truncation: 0.5 * 255 = 127.5 gives
// 127, and 0.003 * 255 = 0.765 gives 0. With offset 2 and blur 6 the shadow starts at y = 20 + 2 -
// 3 = 19, so 17.5 stays empty.
const PixelCase kBoxCases[] = {
    {"fill only, square by default",
     "color_box_bg: #336699",
     0,
     0,
     {{20.2f, 20.2f, IColor(255, 0x33, 0x66, 0x99), 0},
      {50, 40, IColor(255, 0x33, 0x66, 0x99), 0},
      {79.8f, 59.8f, IColor(255, 0x33, 0x66, 0x99), 0},
      {19.5f, 40, kNone, 0},
      {50, 60.5f, kNone, 0}}},
    {"border number only: a grey ring of that width inside the box",
     "value_box_border: 3",
     0,
     0,
     {{20.5f, 40, kGrey, 0},
      {22.5f, 40, kGrey, 0},
      {50, 59.5f, kGrey, 0},
      {24, 40, kNone, 0},
      {50, 40, kNone, 0},
      {19.5f, 40, kNone, 0}}},
    {"shine 0.003 truncates to alpha 0: nothing",
     "value_box_shine: 0.003",
     0,
     0,
     {{50, 20.5f, kNone, 0}}},
    {"shine 0.5: alpha 127 along the top edge only",
     "value_box_shine: 0.5",
     0,
     0,
     {{50, 20.5f, IColor(127, 255, 255, 255), 2},
      {20.5f, 40, kNone, 0},
      {50, 59.5f, kNone, 0},
      {50, 22.5f, kNone, 0}}},
    {"shadow falls below the box, not above it",
     "value_box_shadow: 0.8",
     2,
     6,
     {{50, 17.5f, kNone, 0},
      {50, 40, IColor(204, 0, 0, 0), 3}, // under the box: full shadow opacity
      {50, 16, kNone, 0}}},
};

TEST(DrawStyledBox, PaintsOnlyWhatTheThemeAsksAtBothScales) {
    for (const float scale : {1.f, 2.f}) {
        for (const PixelCase& c : kBoxCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            ToolkitScene scene(scale, Theme::Empty);
            scene.D().LoadTheme(c.theme, true);
            scene.Attach(
                new StyledRect(IRECT(20, 20, 80, 60), "box", c.shadowOffset, c.shadowBlur));
            scene.Frame();
            for (const auto& p : c.probes) {
                SCOPED_TRACE("at " + std::to_string(p.x) + ", " + std::to_string(p.y));
                const IColor got = scene.At(p.x, p.y);
                EXPECT_NEAR(got.A, p.expected.A, p.tolerance);
                if (p.expected.A > 0) {
                    EXPECT_NEAR(got.R, p.expected.R, p.tolerance);
                    EXPECT_NEAR(got.G, p.expected.G, p.tolerance);
                    EXPECT_NEAR(got.B, p.expected.B, p.tolerance);
                }
            }
        }
    }
}

TEST(DrawStyledBox, ShadowIsDarkestBelowAndReachesBeyondTheSides) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("value_box_shadow: 1", true);
    scene.Attach(new StyledRect(IRECT(20, 20, 80, 60), "box", 3, 6));
    scene.Frame();
    // Half the blur is 3, so the shadow spans x from 17 to 83 and y from 20 to 66. The probes at
    // 61.5 and 18.5 lie inside that area, those at 19.5 and 15.5 just outside it.
    EXPECT_GT(scene.At(50, 61.5f).A, 100); // below the bottom edge
    EXPECT_GT(scene.At(18.5f, 40).A, 0);   // a little beyond the left
    EXPECT_EQ(scene.At(50, 19.5f).A, 0);   // offset 3 equals half the blur: nothing above
    EXPECT_EQ(scene.At(15.5f, 40).A, 0);   // beyond half the blur
}

TEST(DrawStyledBox, HostileThemeNumbersDrawWithoutHangingOrOverflowing) {
    // Numbers of 39 digits parse as infinity; NaN cannot be written but
    // arises from arithmetic on them.
    const std::string inf(40, '9');
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("color_box_bg: #336699\nvalue_box_corner: " + inf + "\nvalue_box_border: " +
                            inf + "\nvalue_box_shine: " + inf + "\nvalue_box_shadow: " + inf,
                        true);
    scene.Attach(new StyledRect(IRECT(20, 20, 80, 60), "box", 2, 6));
    auto* after = scene.Attach(new StyledRect(IRECT(100, 20, 140, 60), "next", 0, 0));
    // Passing false keeps the entries already loaded, which the first box still needs. The entry
    // arrives after its control was attached but before the frame that draws it.
    scene.D().LoadTheme("color_next_bg: #ff0000", false);
    scene.Frame();
    // A border as wide as half the box or wider covers all of it.
    EXPECT_EQ(scene.At(50, 40), IColor(255, 150, 150, 150));
    EXPECT_EQ(scene.At(120, 40), IColor(255, 255, 0, 0)); // the next control still draws
    (void)after;
}

// Paints one styled box with the given shadow arguments.
class BoxProbe : public IControl {
public:
    // The control's rectangle is 10 pixels larger than the box on each side, because drawing is
    // clipped to it and a shadow reaching past the box would be cut off.
    BoxProbe(const IRECT& box, float offset, float blur)
        : IControl(box.GetPadded(10)), mBox(box), mOffset(offset), mBlur(blur) {}
    void Draw(IGraphics& g) override {
        DrawStyledBox(ThemeOf(g), g, "box", mBox, 0, mOffset, mBlur);
    }

private:
    IRECT mBox;
    float mOffset, mBlur;
};

TEST(DrawStyledBox, BlurOfMinusOneIsTwiceTheOffset) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("value_box_shadow: 1", true);
    scene.Attach(new BoxProbe(IRECT(20, 20, 80, 60), 3, -1));
    scene.Frame();
    // A blur of 6 adds 3 on each side, and the offset moves the result down by 3, so the shadow
    // covers (17, 20) to (83, 66). Each edge is probed half a pixel away.
    EXPECT_GT(scene.At(17.5f, 45).A, 0); // 3 wider than the box on each side
    EXPECT_GT(scene.At(82.5f, 45).A, 0);
    EXPECT_EQ(scene.At(16.5f, 45).A, 0);
    EXPECT_EQ(scene.At(83.5f, 45).A, 0);
    EXPECT_GT(scene.At(50, 65.5f).A, 0); // shifted 3 down: reaches 6 below
    EXPECT_EQ(scene.At(50, 66.5f).A, 0);
    EXPECT_EQ(scene.At(50, 19.5f).A, 0); // and nothing above
}

TEST(ShadowedBounds, HoldsTheBoxAndItsShadow) {
    const IRECT box(10, 10, 50, 30);
    // Sides grow by half the blur, 3. The top moves by offset minus half the blur, 10 + 1 - 3 = 8,
    // and the bottom by their sum, 30 + 1 + 3 = 34.
    EXPECT_EQ(ShadowedBounds(box, 1, 6), IRECT(7, 8, 53, 34));  // reaches above by 2
    EXPECT_EQ(ShadowedBounds(box, 3, 6), IRECT(7, 10, 53, 36)); // top stays
    EXPECT_EQ(ShadowedBounds(box, 0, 0), box);
}

TEST(StyledRect, GrowsItsDrawRectangleForTheShadowAndTakesNoMouse) {
    StyledRect flat(IRECT(10, 10, 50, 30), "main", 0, 0);
    EXPECT_EQ(flat.mRECT, IRECT(10, 10, 50, 30));
    EXPECT_EQ(flat.mDefaultCorner, -1);
    StyledRect panel(IRECT(10, 10, 50, 30), "device", 2, 6);
    // Just the draw rectangle grows for the shadow; the target rectangle and the painted box keep
    // the size passed in.
    EXPECT_EQ(panel.mRECT, IRECT(7, 9, 53, 35));
    EXPECT_EQ(panel.mTargetRECT, IRECT(10, 10, 50, 30));
    EXPECT_EQ(panel.mBoxRECT, IRECT(10, 10, 50, 30));

    ToolkitScene scene;
    // Attached first, so it lies underneath, and a press reaches it only if the control above lets
    // the mouse through.
    auto* below = scene.Attach(new PressTarget(IRECT(0, 0, 100, 100)));
    scene.Attach(new StyledRect(IRECT(10, 10, 50, 30), "device", 2, 6));
    scene.off.Click(20, 20);
    EXPECT_EQ(below->presses, 1);
}

TEST(StyledLabel, ClickableLabelFiresOnThePressOthersPassClicksOn) {
    ToolkitScene scene;
    auto* below = scene.Attach(new PressTarget(IRECT(0, 0, 200, 100)));
    auto* label = scene.Attach(new StyledLabel(IRECT(10, 10, 90, 30), "PRESET", "label", 14,
                                               EAlign::Near, EVAlign::Middle, 4, ""));
    EXPECT_EQ(label->mFont, "mainFont");
    int fired = 0;
    label->SetActionFunction([&](IControl*) { ++fired; });

    scene.off.Click(20, 20); // not clickable: the control below gets it
    EXPECT_EQ(below->presses, 1);
    EXPECT_EQ(fired, 0);

    label->mClickable = true;
    scene.off.MouseDown(20, 20);
    EXPECT_EQ(fired, 1); // on the press, before the release
    scene.off.MouseUp(20, 20);
    EXPECT_EQ(fired, 1);
    // The count from the first click is unchanged, so a clickable label keeps the press to itself.
    EXPECT_EQ(below->presses, 1);

    // The point (0, 0) lies on the corner of an all-zero rectangle, which makes it the one place
    // where a plain bounds test could still report a hit.
    label->mRECT = label->mTargetRECT = IRECT(); // an all-zero label is never hit
    scene.off.AdvanceTime(1);
    scene.off.Click(0, 0);
    EXPECT_EQ(fired, 1);
}

TEST(StyledLabel, DrawsTextOnlyInAThemedColourAndSizesByHeight) {
    ToolkitScene scene(1.f, Theme::Empty);
    auto* label = scene.Attach(new StyledLabel(IRECT(10, 10, 110, 30), "MMMM", "tag", -1,
                                               EAlign::Near, EVAlign::Middle, 0, ""));
    scene.Frame();
    // The theme gives this label no background, so a pixel with alpha above 0 must belong to the
    // text. Steps of half a unit keep thin strokes from slipping between samples.
    auto anyInk = [&] {
        for (float x = 10; x < 60; x += 0.5f)
            for (float y = 12; y < 28; y += 0.5f)
                if (scene.At(x, y).A > 0) return true;
        return false;
    };
    EXPECT_FALSE(anyInk()); // no "tag_text": no text
    scene.D().LoadTheme("color_tag_text: #000", true);
    label->SetText("MMMM");
    scene.Frame();
    EXPECT_TRUE(anyInk());

    // Size rule: -1 means 0.8 of the height (16 for 20 pixels).
    const IRECT measured = label->MeasureText();
    EXPECT_FLOAT_EQ(measured.H(), 16);
    EXPECT_FLOAT_EQ(measured.L, 10);
    EXPECT_GT(measured.W(), 0);
}

TEST(StyledLabel, MeasureTextBeforeAttachmentIsAnEmptyInsetRectangle) {
    StyledLabel label(IRECT(4, 0, 84, 36), "ORVAT", "logo", 28, EAlign::Near, EVAlign::Middle, 4,
                      "bigFont");
    // Without graphics there is nothing to measure with, so the width is 0: left and right both
    // lie at 4 plus the inset of 4, and the height is the label's own.
    EXPECT_EQ(label.MeasureText(), IRECT(8, 0, 8, 36));
    ToolkitScene scene;
    // A second label on the heap is needed, since the graphics context deletes the controls
    // attached to it and must not be handed one from the stack.
    scene.G().AttachControl(new StyledLabel(label.mRECT, "ORVAT", "logo", 28, EAlign::Near,
                                            EVAlign::Middle, 4, "bigFont"));
    const auto* attached = static_cast<StyledLabel*>(scene.G().GetControl(0));
    const IRECT r = attached->MeasureText();
    EXPECT_FLOAT_EQ(r.L, 8);
    // With the left edge at 8, the two bounds ask for a text between 32 and 72 pixels wide.
    EXPECT_GT(r.R, 40); // five capitals at 28 px
    EXPECT_LT(r.R, 80);
}

} // namespace
