/*
 * Drives two button controls on an off-screen scene and checks what they write, send and paint.
 * Apart from a help key check, a control is attached to a ToolkitScene, a value or theme is set, a
 * click or Frame() follows, and the outcome is read from the control's fields, the delegate's log
 * or At() pixels. Points given to At() are layout units, so they stay the same at scale 1 and 2.
 */
#include "ui/toolkit/OnButton.h"
#include "ui/toolkit/SvgButton.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvat::test;
using Log = std::vector<std::string>;

// Just the middle square, 6..10 by 4..8, is inked, so the icon's centre shows its colour while the
// rest of its box lets the button's fill through.
const char* kIcon16x12 = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\" "
                         "viewBox=\"0 0 16 12\"><rect x=\"6\" y=\"4\" width=\"4\" height=\"4\"/>"
                         "</svg>";

ISVG LoadIcon(IGraphics& g, const char* name, const char* text) {
    return g.LoadSVG(name, text, static_cast<int>(std::strlen(text)));
}

TEST(OnButton, EachPressTogglesAndTellsTheHostInsideThePressGesture) {
    ToolkitScene scene;
    Param& on = scene.D().P(VuskFx::kFilterOn);
    const std::string h = std::to_string(on.hostIndex);
    auto* b =
        scene.Attach(new SynthWidget::OnButton(IRECT(10, 10, 22, 22), &on, "highlightFilter"));
    EXPECT_EQ(b->GetParamIdx(), on.hostIndex);
    EXPECT_TRUE(b->mDblAsSingleClick);
    ASSERT_EQ(on.value, 1.f);

    struct Step {
        const char* what;
        float valueBefore;
        double wait; // seconds since the previous press
        float valueAfter;
        Log log;
    };
    // Each row sets its own starting value, so rows don't lean on earlier results. The whole log
    // is compared, so a missing, extra or reordered message fails: the send has to lie between
    // begin and end.
    const Step steps[] = {
        {"on to off", 1.f, 1.0, 0.f, {"begin " + h, "send " + h + " 0", "end " + h}},
        {"off to on", 0.f, 1.0, 1.f, {"begin " + h, "send " + h + " 1", "end " + h}},
        {"not exactly 0 counts as on",
         0.5f,
         1.0,
         0.f,
         {"begin " + h, "send " + h + " 0", "end " + h}},
        // A quick second press at the same place is a press, not a double click.
        {"double click, first", 0.f, 1.0, 1.f, {"begin " + h, "send " + h + " 1", "end " + h}},
        {"double click, second", 1.f, 0.1, 0.f, {"begin " + h, "send " + h + " 0", "end " + h}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        on.value = s.valueBefore;
        scene.D().log.clear();
        // A wait of 1.0 keeps a press from pairing with the one before; 0.1 makes the last two
        // rows a real double click.
        scene.off.AdvanceTime(s.wait);
        scene.off.Click(16, 16);
        EXPECT_EQ(on.value.load(), s.valueAfter);
        EXPECT_EQ(b->GetValue(), s.valueAfter);
        EXPECT_EQ(scene.D().log, s.log);
    }
}

TEST(OnButton, WithoutAHostIndexItChangesTheParamAndSendsNothing) {
    ToolkitScene scene;
    Param& on = scene.D().P(VuskFx::kAmpOn);
    // Set before the button is built, because GetParamIdx() is expected to give kNoParameter right
    // after construction.
    on.hostIndex = -1; // this test's own engine
    auto* b = scene.Attach(new SynthWidget::OnButton(IRECT(10, 10, 22, 22), &on, "highlightAmp"));
    EXPECT_EQ(b->GetParamIdx(), iplug::kNoParameter);
    // Uses up the first paint, so that the true from the last Frame() comes from the click.
    scene.Frame();
    scene.off.Click(16, 16);
    EXPECT_EQ(on.value.load(), 0.f);
    EXPECT_TRUE(scene.D().log.empty());
    EXPECT_TRUE(scene.Frame()); // redrawn all the same
}

TEST(OnButton, LampColourFollowsTheParamAndTheTheme) {
    struct Case {
        Theme theme;
        float value;
        IColor centre;
    };
    // The last two rows have no theme colour to find and fall back to the same grey, 150.
    const Case cases[] = {
        {Theme::Default, 1.f, IColor(255, 0xff, 0xbb, 0x00)}, // highlightFilter
        {Theme::Default, 0.f, IColor(255, 0x55, 0x55, 0x55)}, // powerButton_off
        {Theme::Empty, 0.f, IColor(255, 150, 150, 150)},
        {Theme::NoDelegate, 1.f, IColor(255, 150, 150, 150)},
    };
    for (const float scale : {1.f, 2.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ThemeName(c.theme)) + " " + std::to_string(c.value));
            ToolkitScene scene(scale, c.theme);
            Param& on = scene.D().P(VuskFx::kFilterOn);
            on.value = c.value;
            auto* b = scene.Attach(
                new SynthWidget::OnButton(IRECT(10, 10, 22, 22), &on, "highlightFilter"));
            scene.Frame();
            EXPECT_EQ(scene.At(16, 16), c.centre);
            // The ring: the same colour at 75 % brightness.
            const IColor ring = scene.At(16, 10.6f);
            // A lamp of 255 gives a ring of 191.25, so 152 to 231 passes and the undimmed 255 does
            // not.
            EXPECT_NEAR(ring.R, c.centre.R * 0.75, 40);
            EXPECT_EQ(scene.At(10.2f, 10.2f).A, 0); // outside the circle
            EXPECT_EQ(b->GetHelpKey(), "Filter On");
        }
    }
}

TEST(OnButton, HelpKeyPrefersItsOwn) {
    // A null parameter is allowed here: without one, and without a key of its own, the help key is
    // the empty string.
    SynthWidget::OnButton none(IRECT(0, 0, 12, 12), nullptr, "highlightMix");
    EXPECT_EQ(none.GetHelpKey(), "");
    none.SetHelpKey("Power");
    EXPECT_EQ(none.GetHelpKey(), "Power");
}

TEST(SvgButton, FitsItsIconAndFiresOnThePress) {
    ToolkitScene scene;
    const ISVG icon = LoadIcon(scene.G(), "icon", kIcon16x12);
    ASSERT_TRUE(icon.IsValid());
    int fired = 0;
    auto* b = scene.Attach(
        new SvgButton(IRECT(100, 100, 124, 124), icon, "settings", [&](IControl*) { ++fired; }));
    EXPECT_EQ(b->mBoxRECT, IRECT(100, 100, 124, 124));
    // The 16 x 12 icon fits the 24 unit box by its width, 24 / 16 = 1.5, then shrinks by the
    // default 0.8 to 19.2. With scale 1 it is 24 x 18, centred with 3 units above and below: 103
    // to 121.
    EXPECT_FLOAT_EQ(b->mIconRECT.W(), 16 * 1.5f * 0.8f);
    b->SetIconScale(1);
    EXPECT_EQ(b->mIconRECT, IRECT(100, 103, 124, 121));

    scene.off.MouseDown(110, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(b->mPressed);
    scene.off.MouseUp(110, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(b->mPressed);
}

TEST(SvgButton, ColoursFollowValueAndPress) {
    const char* theme = "color_b_bg_off: #c86400\ncolor_b_bg_on: #00ff00\n"
                        "color_b_icon_off: #ffffff\ncolor_b_icon_on: #ffffff\n"
                        "color_b_border_off: #000000\ncolor_b_border_on: #000000\n"
                        "color_b_bare: #0000ff";
    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        ToolkitScene scene(scale, Theme::Empty);
        scene.D().LoadTheme(theme, true);
        const ISVG icon = LoadIcon(scene.G(), "icon", kIcon16x12);
        auto* b = scene.Attach(new SvgButton(IRECT(100, 100, 124, 124), icon, "b", nullptr));
        auto* bare =
            scene.Attach(new SvgButton(IRECT(130, 100, 154, 124), icon, "b_bare", nullptr));
        // With this look the button paints just the icon, in the colour stored under its bare
        // style key, without fill or border.
        bare->mLook = 1;
        scene.Frame();
        // The icon box starts at x 102.4 and y 104.8, so this point shows plain fill, while 112 is
        // the middle of the icon's square.
        EXPECT_EQ(scene.At(102, 102), IColor(255, 200, 100, 0));   // fill, off
        EXPECT_EQ(scene.At(112, 112), IColor(255, 255, 255, 255)); // icon
        EXPECT_EQ(scene.At(100.2f, 112), IColor(255, 0, 0, 0));    // border
        EXPECT_EQ(scene.At(142, 112), IColor(255, 0, 0, 255));     // bare icon
        EXPECT_EQ(scene.At(131, 101).A, 0);                        // and nothing else

        scene.off.MouseDown(102, 102);
        scene.Frame();
        EXPECT_EQ(scene.At(102, 102), IColor(255, 140, 70, 0)); // pressed: 70 %
        EXPECT_EQ(scene.At(100.2f, 112), IColor(255, 0, 0, 0)); // the border is not dimmed
        scene.off.MouseUp(102, 102);

        b->SetValue(0.5); // above 0: the "on" colours
        scene.Frame();
        EXPECT_EQ(scene.At(102, 102), IColor(255, 0, 255, 0));
        // mLastValue holds 0 after painting 0.5, so it is no exact copy of the value, and a plain
        // comparison of the two would report a change on each frame.
        EXPECT_EQ(b->mLastValue, 0);
    }
}

TEST(SvgButton, RedrawsOnlyWhenItsValueChanged) {
    ToolkitScene scene;
    const ISVG icon = LoadIcon(scene.G(), "icon", kIcon16x12);
    auto* b = scene.Attach(new SvgButton(IRECT(10, 10, 34, 34), icon, "settings", nullptr));
    EXPECT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame());
    b->SetValue(1);
    EXPECT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame());
    b->SetValue(0.5); // between steps: drawn once, not on every frame
    EXPECT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame());
    EXPECT_TRUE(scene.G().GetDirtyRegion().empty());
}

TEST(SvgButton, AnIconThatDidNotParseLeavesTheBox) {
    ToolkitScene scene(1.f, Theme::Empty);
    scene.D().LoadTheme("color_b_bg_off: #c86400", true);
    const ISVG broken = LoadIcon(scene.G(), "broken", "<svg");
    EXPECT_FALSE(broken.IsValid());
    auto* b = scene.Attach(new SvgButton(IRECT(10, 10, 34, 34), broken, "b", nullptr));
    EXPECT_EQ(b->mIconRECT, b->mRECT);
    scene.Frame();
    EXPECT_EQ(scene.At(22, 22), IColor(255, 200, 100, 0));

    // 0.2 x 0.2 is 0.04 square pixels. mLastValue keeps -1, which stands for a button not yet
    // drawn, although a value was set.
    auto* tiny = scene.Attach(new SvgButton(IRECT(40, 40, 40.2f, 40.2f), broken, "b", nullptr));
    tiny->SetValue(1);
    scene.Frame();
    EXPECT_EQ(tiny->mLastValue, -1); // under 0.1 square pixels: not drawn at all
}

} // namespace
