// Pictures of the knobs, drop-downs and the filter strip in their states, at
// 100 % and 200 %, for a person to look at (written into the build tree).

#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/DualFilterUI.h"
#include "ui/toolkit/KnobWidget.h"

#include "core/params/Param.h"
#include "tests/support/TempDir.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orvat::test;

// Fills the scene with widgets whose drawn state is set straight on their fields, so no mouse
// press has to be simulated. The delegate exists even for Theme::NoDelegate, where only the
// context is given null, so the parameters can be reached either way.
void Scene(ToolkitScene& s, const TempDir& dir) {
    RecordingDelegate& d = s.D();
    d.fx.ExposeAllParams();
    auto knob = [&](IRECT r, VuskFx::EParam p, KnobWidget::Type t, const char* key,
                    const char* accent) {
        auto* k = s.Attach(new KnobWidget(r, &d.P(p), t, key, nullptr));
        k->mAccentKey = accent;
        return k;
    };
    d.P(VuskFx::kDrive).SetValue(30);
    d.P(VuskFx::kOutGain).SetValue(-6);
    d.P(VuskFx::kFlux).SetValue(0.6f);
    knob(IRECT(10, 10, 90, 100), VuskFx::kDrive, KnobWidget::Knob, "knob", "highlightAmp");
    knob(IRECT(100, 10, 180, 100), VuskFx::kOutGain, KnobWidget::Knob, "knob", "highlightAmp");
    auto* marked =
        knob(IRECT(190, 10, 270, 100), VuskFx::kFlux, KnobWidget::Knob, "knob", "highlightMix");
    marked->mMark = 0.35f;
    auto* dragging =
        knob(IRECT(280, 10, 360, 100), VuskFx::kBias, KnobWidget::Knob, "knob", "highlightAmp");
    // Stands in for a drag in progress, during which the value takes the label's place.
    dragging->mDragging = true;
    knob(IRECT(370, 30, 450, 54), VuskFx::kAmpAmount, KnobWidget::NumBox, "numbox", "");
    knob(IRECT(370, 60, 450, 84), VuskFx::kChannelMode, KnobWidget::NumBox, "numbox", "");
    knob(IRECT(10, 110, 200, 134), VuskFx::kHardClip, KnobWidget::RowValueRight, "designParam", "");
    knob(IRECT(10, 138, 200, 162), VuskFx::kLowCutoff, KnobWidget::RowValueRight, "designParam",
         "");

    // held is the arrow drawn as pressed, with -1 for neither.
    auto drop = [&](IRECT r, const char* name, bool modified, int held) {
        auto* b = s.Attach(new DirDropDown(r, "preset", nullptr, DirDropDown::Sides));
        b->SetDirectory(dir.path().generic_string() + "/", ".orvat");
        b->SetCurrentName(name);
        b->mModified = modified;
        b->mPressedArrow = held;
        return b;
    };
    drop(IRECT(220, 110, 450, 132), "Factory/Warm Glow", false, -1);
    // Unlike the first name, this one matches no file in dir; it only has to be too long for the
    // box.
    drop(IRECT(220, 138, 450, 160), "A very long preset name that is clipped by its box", true, 1);

    // Defaults, crossed and hovered.
    Param& low = d.P(VuskFx::kLowCutoff);
    Param& high = d.P(VuskFx::kHighCutoff);
    // Shares the low cutoff with the row above; neither cutoff is set here, so both handles start
    // from the engine's values.
    s.Attach(new DualFilterUI(IRECT(10, 170, 450, 230), "dragFilter", &low, &high));
}

// Writes four pictures, two scales by two themes. Only the writing is checked, not the pixels, and
// a failed write doesn't stop the others.
TEST(ValueWidgetPictures, WrittenAt100And200Percent) {
    TempDir dir;
    dir.Put("Factory/Warm Glow.orvat", "x");
    for (float scale : {1.f, 2.f}) {
        for (Theme theme : {Theme::Default, Theme::NoDelegate}) {
            // The widgets end at x 450 and y 230, which leaves a margin of 10.
            ToolkitScene s(scale, theme, 460, 240);
            Scene(s, dir);
            s.G().EnableMouseOver(true);
            // (200, 200) lies inside the filter strip, 10 to 450 by 170 to 230, so the strip is
            // the hovered widget. Hovering is enabled first so that this move counts.
            s.off.MouseMove(200, 200);
            s.Frame();
            // Scale 2 without a delegate gives value_widgets_none_200.png.
            const std::string name = std::string("value_widgets_") + ThemeName(theme) + "_" +
                                     std::to_string(static_cast<int>(scale * 100)) + ".png";
            EXPECT_TRUE(s.off.WritePNG(OutputPath(name)));
        }
    }
}

} // namespace
