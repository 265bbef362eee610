// The per-frame refresh: meters from the captured audio, overlays, hover help,
// host-change marks, the Out Gain mark, and capture following the editor.
#include "tests/ui/editor/EditorFixture.h"

#include "core/util/Clock.h"
#include "resources/HelpTexts.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/toolkit/CatOverlay.h"
#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/MeterUI.h"
#include "ui/toolkit/StyledLabel.h"
#include "ui/toolkit/TextBox.h"

#include <cmath>
#include <functional>

namespace {

using EditorRefresh = EditorFixture;

// The test stands in for the audio thread: samples straight into the rings.
void WriteOutput(VuskPlugin& p, float value, int n) {
    // The position is a running sample count that is not wrapped; only the index into the ring is.
    // It is stored after the loop, so a reader that goes by the position finds the new samples
    // already in place.
    const int64_t w = p.mScopeWritePos;
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>((w + i) % VuskPlugin::kScopeRingLength);
        // Alternating the sign keeps the peak at |value| while the mean stays near zero, so a
        // meter that ignored negative samples or averaged the signal would not read the expected
        // level.
        const float v = (i % 2 ? -value : value);
        p.mScopeOut[0][at] = v;
        p.mScopeOut[1][at] = v;
    }
    p.mScopeWritePos = w + n;
}

TEST_F(EditorRefresh, OutputLevelRisesAtOnceFallsWithItsTimeConstantAndRestartsAfterAStall) {
    Open();
    plugin->mNumChannels = 2;
    WriteOutput(*plugin, 1.f, 800);
    off->Frame();
    EXPECT_FLOAT_EQ(gui->mOutLevels[0], 1.f);
    EXPECT_FLOAT_EQ(gui->mOutLevels[1], 1.f);
    // 800 samples of silence: one stretch of t = 1/60 s, a = t / (t + 0.1).
    WriteOutput(*plugin, 0.f, 800);
    off->Frame();
    const float t = 800.f / 48000.f;
    // With t = 0.016667 the step is 0.016667 / 0.116667 = 0.142857, so the level falls from 1 to
    // about 0.857. The expected time comes from the number of samples written, not from a clock.
    EXPECT_NEAR(gui->mOutLevels[0], 1.f - t / (t + 0.1f), 1e-5);
    // A stall of more than three quarters of a ring: silence from there on.
    WriteOutput(*plugin, 1.f, 800);
    // This frame brings the level back to 1 first, so the fall that follows starts from a known
    // height.
    off->Frame();
    WriteOutput(*plugin, 0.f, 20000);
    off->Frame();
    EXPECT_EQ(gui->mOutReadPos, plugin->mScopeWritePos);
    // An ordinary fall over 20000 samples (0.417 s) would leave far more: about 0.19 in one step,
    // or about 0.02 in 25 steps of 800. A value below 1e-6 therefore shows that the level was
    // restarted, not just decayed.
    EXPECT_LT(gui->mOutLevels[0], 1e-6f);
    // Non-finite samples never reach the meter's state.
    WriteOutput(*plugin, NAN, 100);
    off->Frame();
    // The level carries over from frame to frame, so a single NaN let into it would spoil the
    // readings after it too.
    EXPECT_TRUE(std::isfinite(gui->mOutLevels[0]));
}

TEST_F(EditorRefresh, LoudnessAndDistortionOfTheAmpShaper) {
    struct Case {
        float outGain; // output = input times this
        float loudness, distortion;
    };
    // Equal input and output read 0.5, the same place as the zero mark; 24 dB is a factor of about
    // 15.85 and must read 1. Both cases only scale the signal, so distortion has to stay at 0:
    // gain alone must not count as distortion.
    const Case cases[] = {{1.f, 0.5f, 0.f}, {std::pow(10.f, 24.f / 20.f), 1.f, 0.f}};
    for (const Case& c : cases) {
        Open();
        plugin->mNumChannels = 2;
        VuskFx& fx = plugin->mFx;
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < VuskFx::kCaptureLength; ++i) {
                // 1 kHz at 48 kHz repeats after 48 samples. In the loud case the output peaks near
                // 0.3 * 15.85 = 4.75, and the capture holds it unclipped, which keeps the shape
                // identical to the input.
                const float x = 0.3f * std::sin(2.f * 3.14159265f * 1000.f * float(i) / 48000.f);
                fx.ampInCapture[ch][i] = x;
                fx.ampOutCapture[ch][i] = x * c.outGain;
            }
        // This must come after Open(), because opening an editor sets the capture position back to
        // 0.
        fx.captureWritePos = 6000;
        // Three seconds let the meters settle before their values are compared with the
        // steady-state numbers.
        Run(3.0);
        EXPECT_NEAR(gui->mLoudnessMeter->mValues[0], c.loudness, 0.01) << c.outGain;
        EXPECT_NEAR(gui->mDistortionMeter->mValues[0], c.distortion, 0.02) << c.outGain;
        EXPECT_EQ(gui->mLoudnessMeter->mZero, 0.5f);
        Close();
    }
}

TEST_F(EditorRefresh, MeterZeroMarksAreSetBeforeAnyAudio) {
    for (int channels : {0, 2}) {
        Open();
        plugin->mNumChannels = channels;
        // 0.25 is neither of the expected marks, so the checks below pass only if the frame itself
        // writes them, even with no channels.
        gui->mLoudnessMeter->mZero = 0.25f;
        gui->mDistortionMeter->mZero = 0.25f;
        off->Frame();
        EXPECT_EQ(gui->mLoudnessMeter->mZero, 0.5f) << channels;
        EXPECT_EQ(gui->mDistortionMeter->mZero, 0.f) << channels;
        Close();
    }
}

TEST_F(EditorRefresh, SelectorsShowTheCurrentNamesAndMarks) {
    Open();
    plugin->mPresetName = "Warm";
    plugin->mPresetChangeCount = 0;
    plugin->mDevicePresetNames[2] = "Boxy";
    plugin->mDeviceChangeCount[2] = 3;
    off->Frame();
    EXPECT_EQ(gui->mPresetMenu->mCurrentName, "Warm");
    EXPECT_FALSE(gui->mPresetMenu->mModified);
    EXPECT_EQ(gui->mSectionPresetMenus[2]->mCurrentName, "Boxy");
    EXPECT_TRUE(gui->mSectionPresetMenus[2]->mModified);
    // Section 1 was given no name, so it shows the initial text; this also proves that the name
    // set for section 2 does not leak into its neighbour.
    EXPECT_EQ(gui->mSectionPresetMenus[1]->mCurrentName, "Preset");
    plugin->mPresetChangeCount = 1;
    off->Frame();
    EXPECT_TRUE(gui->mPresetMenu->mModified);
    // A host restore emptied the name: the initial text again.
    plugin->mPresetName.clear();
    off->Frame();
    EXPECT_EQ(gui->mPresetMenu->mCurrentName, "Preset");
    // The change count is still 1 here, so an empty name takes precedence over the count: a
    // selector without a preset name shows no modified mark.
    EXPECT_FALSE(gui->mPresetMenu->mModified);
}

TEST_F(EditorRefresh, OverlaysFollowThePowerSwitches) {
    Open();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(gui->mOffOverlays[static_cast<size_t>(i)]->IsHidden());
    // The value is set directly on the parameter without any notification, so the overlay can only
    // follow if the refresh reads the parameter itself.
    plugin->mFx.params[VuskFx::kAmpOn].SetValue(0.f);
    off->Frame();
    EXPECT_FALSE(gui->mOffOverlays[1]->IsHidden());
    EXPECT_TRUE(gui->mOffOverlays[0]->IsHidden());
    plugin->mFx.params[VuskFx::kAmpOn].SetValue(1.f);
    off->Frame();
    EXPECT_TRUE(gui->mOffOverlays[1]->IsHidden());
}

TEST_F(EditorRefresh, HelpAfterASecondsRestHiddenByEveryPress) {
    Open();
    const float qx = 58, qy = 224; // on Drive
    off->MouseMove(qx, qy);
    // The two runs straddle the one-second delay: 0.9 s is still too short, and 0.9 + 0.3 = 1.2 s
    // is past it.
    Run(0.9);
    EXPECT_TRUE(gui->mHelpBox->IsHidden());
    Run(0.3);
    ASSERT_FALSE(gui->mHelpBox->IsHidden());
    EXPECT_EQ(gui->mHelpBox->mText, gHelpTexts.at("Drive"));
    EXPECT_EQ(gui->mStyleHelp->mText, "knob");
    // A press hides it, and resting on the same knob does not bring it back.
    off->Click(qx, qy);
    off->Frame();
    EXPECT_TRUE(gui->mHelpBox->IsHidden());
    // This is longer than the delay that first showed the help, so staying hidden is due to the
    // press and not to a timer still running.
    Run(1.5);
    EXPECT_TRUE(gui->mHelpBox->IsHidden());
    // Away and back onto the pixel of that press: the help returns; a quick
    // click on the same pixel between two frames hides it again.
    off->MouseMove(150, 100);
    off->Frame();
    off->MouseMove(qx, qy);
    Run(1.2);
    ASSERT_FALSE(gui->mHelpBox->IsHidden());
    // The button is already up again when the next frame runs, so a refresh that only looked at
    // the current button state would miss this press.
    off->Click(qx, qy);
    off->Frame();
    EXPECT_TRUE(gui->mHelpBox->IsHidden());
}

TEST_F(EditorRefresh, LeavingTheWindowForgetsThePointer) {
    struct Case {
        const char* what;
        float x, y;                                     // where the pointer rests, unscaled
        double seconds;                                 // how long
        std::function<bool(VuskGUI&, IControl*)> shown; // given the control under the pointer
    };
    const Case cases[] = {
        {"analyser labels and legend", 470, 200, 0.2,
         [](VuskGUI& g, IControl*) {
             return g.mScope->mShowLegend && !g.mScopeModeLabels.empty() &&
                    !g.mScopeModeLabels[0]->IsHidden();
         }},
        {"help text", 58, 224, 1.2, [](VuskGUI& g, IControl*) { return !g.mHelpBox->IsHidden(); }},
        {"hover state", 58, 224, 0.1, [](VuskGUI&, IControl* c) { return c && c->mMouseIsOver; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        off->MouseMove(c.x, c.y);
        Run(c.seconds);
        // The control is looked up before the pointer leaves. Afterwards the lookup gives null,
        // and the hover case would then report "not shown" without testing anything.
        IControl* under = off->Graphics().GetMouseControl(c.x, c.y);
        // The state has to be on first; otherwise the matching check after MouseOut() would pass
        // for nothing.
        ASSERT_TRUE(c.shown(*gui, under));
        off->MouseOut();
        Run(0.2);
        EXPECT_FALSE(c.shown(*gui, under));
        float x = 0.f, y = 0.f;
        off->Graphics().GetMouseLocation(x, y);
        EXPECT_EQ(off->Graphics().GetMouseControl(x, y), nullptr);
        Close();
    }
}

TEST_F(EditorRefresh, HelpBoxPlacement) {
    struct Case {
        float x, y;       // where the pointer rests
        const char* text; // the help shown
        bool above;       // the box sits above the widget
        bool atRightEdge; // the box ends 2 pixels inside the editor
    };
    // The text pointers refer to strings owned by gHelpTexts, so they stay valid only while its
    // entries are left unchanged.
    const Case cases[] = {
        {58, 224, gHelpTexts.at("Drive").c_str(), false, false},
        {226, 444, gHelpTexts.at("Wet Mix").c_str(), true, false},
        {624, 18, gHelpTexts.at("Settings Icon").c_str(), false, true},
    };
    for (const Case& c : cases) {
        Open();
        off->MouseMove(c.x, c.y);
        Run(1.2);
        ASSERT_FALSE(gui->mHelpBox->IsHidden()) << c.text;
        EXPECT_EQ(gui->mHelpBox->mText, c.text);
        const IRECT box = gui->mHelpBox->GetRECT();
        IControl* w = off->Graphics().GetControl(gui->mHelpShownIdx);
        // Y grows downwards, so a box above the widget has its bottom on the widget's top edge,
        // and a box below has its top on the widget's bottom edge. Exact equality means no gap is
        // allowed.
        if (c.above) {
            EXPECT_EQ(box.B, w->GetRECT().T) << c.text;
        } else {
            EXPECT_EQ(box.T, w->GetRECT().B) << c.text;
        }
        if (c.atRightEdge) {
            EXPECT_FLOAT_EQ(box.R, 642.f) << c.text;
        }
        Close();
    }
}

TEST_F(EditorRefresh, HelpOfAKeyWithoutTextShowsTheKey) {
    Open();
    gui->ShowBrowserPage(2);
    off->MouseMove(322, 18);
    Run(1.2);
    ASSERT_FALSE(gui->mHelpBox->IsHidden());
    EXPECT_EQ(gui->mHelpBox->mText, "Cab Preset: (empty)");
}

TEST_F(EditorRefresh, HostChangesMarkTheMainKnobsOnly) {
    Open();
    KnobWidget* drive = KnobOf(VuskFx::kDrive);
    KnobWidget* bias = KnobOf(VuskFx::kBias);
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(bias, nullptr);
    plugin->OnParamChangeUI(HostIndex(VuskFx::kDrive), iplug::kHost);
    plugin->OnParamChangeUI(HostIndex(VuskFx::kBias), iplug::kHost);
    // A negative mChangeTime means the knob has not been marked. Both knobs get the same host
    // change, but only Drive takes the mark.
    EXPECT_GE(drive->mChangeTime, 0.0);
    EXPECT_LT(bias->mChangeTime, 0.0);
    // The editor's own drag marks nothing.
    KnobWidget* size = KnobOf(VuskFx::kSize);
    off->MouseDown(154, 352);
    off->MouseDrag(154, 330);
    // The frame runs while the button is still held, since the view is expected to switch during
    // the drag and not on release.
    off->Frame();
    // Dragging shows the Speaker section's view stressing Size.
    EXPECT_EQ(gui->mScope->mSection, 2);
    EXPECT_EQ(gui->mScope->mActive, 1);
    EXPECT_EQ(gui->mScope->mParamIdx, VuskFx::kSize);
    off->MouseUp(154, 330);
    EXPECT_LT(size->mChangeTime, 0.0);
}

TEST_F(EditorRefresh, HostAutomationRedrawsOnlyTheControlsShowingIt) {
    Open();
    Run(3.0);
    // Frame() returning false shows that nothing is left to redraw. Without this, leftovers from
    // opening or animation would land in the dirty region checked below.
    ASSERT_FALSE(off->Frame());
    const int drive = HostIndex(VuskFx::kDrive);
    plugin->WrapperSetParameterFromHostUI(drive, 0.8);
    off->AdvanceTime(1.0 / 60.0);
    EXPECT_TRUE(off->Frame());
    const IRECT knob = KnobOf(VuskFx::kDrive)->GetRECT();
    // One pixel of slack around the knob is accepted; a dirty rectangle reaching further means
    // another control was redrawn as well.
    for (const IRECT& r : off->Graphics().GetDirtyRegion())
        EXPECT_TRUE(knob.GetPadded(1).Contains(r))
            << r.L << ", " << r.T << ", " << r.R << ", " << r.B;
}

TEST_F(EditorRefresh, SectionViewFollowsDragsAndHovers) {
    Open();
    gui->SelectTab(1, true);
    Run(0.3);
    // Dragging Drive shows the Amp view stressing Drive.
    off->MouseDown(58, 224);
    off->MouseDrag(58, 210);
    Run(0.3);
    off->MouseUp(58, 210);
    EXPECT_EQ(gui->mScope->mSection, 1);
    EXPECT_EQ(gui->mScope->mActive, 1);
    EXPECT_EQ(gui->mScope->mParamIdx, VuskFx::kDrive);
    // On to the Fold row while the view shows: the view stays, now on Fold.
    off->MouseMove(358, 394);
    // A single frame is enough here: once the view is showing, moving to another parameter's
    // control changes the stressed parameter without a new wait.
    off->Frame();
    EXPECT_EQ(gui->mScope->mActive, 1);
    EXPECT_EQ(gui->mScope->mParamIdx, VuskFx::kFold);
    // The dual filter editor, or anything else, switches it off.
    off->MouseMove(150, 104);
    off->Frame();
    EXPECT_EQ(gui->mScope->mActive, 0);
    EXPECT_EQ(gui->mScope->mParamIdx, -1);
}

TEST_F(EditorRefresh, OutGainMarkFollowsTheAutomaticLevel) {
    Open();
    KnobWidget* out = gui->mOutGainKnob;
    const Param& p = plugin->mFx.params[VuskFx::kOutGain];
    plugin->mFx.autoGain[0] = 1.f;
    off->Frame();
    // A gain of 1 is 0 dB, so the mark sits at the knob's own position, within about a hundredth
    // of its range.
    EXPECT_NEAR(out->mMark, p.ToNormalized(p.value), 0.011);
    plugin->mFx.autoGain[0] = 0.5f;
    off->Frame();
    // A gain of 0.5 is 20 * log10(0.5) = -6.02 dB, so the mark lies that far below the knob's
    // value. If that falls under the bottom of the range, the mark stops at 0.
    EXPECT_NEAR(out->mMark, std::max(p.ToNormalized(p.value + 20.f * std::log10(0.5f)), 0.f),
                0.011);
}

TEST_F(EditorRefresh, CaptureRunsWhileAnEditorIsOpen) {
    Open();
    EXPECT_EQ(plugin->mFx.captureEnabled, 1);
    std::vector<float> l(256, 0.1f), r(256, 0.1f), ol(256), orr(256);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    plugin->ProcessBlock(in, out, 256);
    EXPECT_EQ(plugin->mScopeWritePos, 256);
    Close();
    EXPECT_EQ(plugin->mFx.captureEnabled, 0);
    EXPECT_FALSE(plugin->mScopeCapture);
    // The capture position is compared with its value just before the block, so the check does not
    // depend on how far the first block moved it.
    const int64_t before = plugin->mFx.captureWritePos;
    plugin->ProcessBlock(in, out, 256);
    // Closing stops the count but keeps it: the second block adds nothing to the 256. The reset to
    // 0 happens at the next Open().
    EXPECT_EQ(plugin->mScopeWritePos, 256);
    EXPECT_EQ(plugin->mFx.captureWritePos, before);
    Open();
    EXPECT_EQ(plugin->mScopeWritePos, 0);
    EXPECT_EQ(plugin->mFx.captureWritePos, 0);
}

} // namespace
