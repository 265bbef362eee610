// KnobWidget: gestures and what the host hears of them, text entry, the
// two-state click, and the pixels of the knob at 100 % and 200 %.

#include "ui/toolkit/KnobWidget.h"

#include "core/params/Param.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvat::test;
using iplug::igraphics::IColor;

// The text has to match the recording delegate's own log line character for character, because
// tests compare whole strings. The %g format keeps six significant digits and drops trailing
// zeros: host 3 at 1.0 gives "send 3 1", and two values that differ only in the seventh digit
// usually give the same line.
std::string Send(int host, double n) {
    char text[64];
    std::snprintf(text, sizeof text, "send %d %g", host, n);
    return text;
}

// Every send lies between a begin and an end of its own parameter.
void ExpectSendsInsideGestures(const std::vector<std::string>& log) {
    // A list and not a single slot, because gestures of different parameters may nest: begin 4,
    // begin 7, end 7, end 4 is in order. sscanf returns 1 only when the literal word and a number
    // both matched, so a line takes one branch at most.
    std::vector<int> open;
    for (const std::string& line : log) {
        int idx = -1;
        if (std::sscanf(line.c_str(), "begin %d", &idx) == 1) {
            open.push_back(idx);
        } else if (std::sscanf(line.c_str(), "end %d", &idx) == 1) {
            auto it = std::find(open.begin(), open.end(), idx);
            ASSERT_NE(it, open.end()) << "end without begin: " << line;
            // Removes one entry only, so a parameter begun twice also has to be ended twice. The
            // assertion before it keeps erase from being given end(); it returns from this helper
            // alone, and the calling test goes on.
            open.erase(it);
        } else if (std::sscanf(line.c_str(), "send %d", &idx) == 1) {
            EXPECT_NE(std::find(open.begin(), open.end(), idx), open.end())
                << "send outside a gesture: " << line;
        }
    }
    EXPECT_TRUE(open.empty()) << "a gesture was left open";
}

// The scene's mouse events and clock drive a knob, while d.log and d.lastSent show what the host
// heard of it. d refers into scene, so scene has to stay declared first.
class Knob : public ::testing::Test {
protected:
    ToolkitScene scene{1.f, Theme::Default, 300, 200};
    RecordingDelegate& d = scene.D();

    // The frame lays the knob out, so mValueRECT is set before a test relies on it, and the log is
    // cleared so that its first entry belongs to the test's own gesture. The default bounds have
    // their centre at (50, 60), where Drag presses.
    KnobWidget* Make(VuskFx::EParam which, KnobWidget::Type type = KnobWidget::Knob,
                     IRECT r = IRECT(10, 10, 90, 110)) {
        auto* k = scene.Attach(new KnobWidget(r, &d.P(which), type, "knob", nullptr));
        scene.Frame();
        d.log.clear();
        return k;
    }
    // Ask again after ExposeAllParams: before that call a parameter may not be a host parameter
    // yet.
    int Host(VuskFx::EParam which) { return d.P(which).hostIndex; }
    float N(VuskFx::EParam which) { return d.P(which).ToNormalized(d.P(which).value); }

    // A drag from (50, 60) by dx, dy in `steps` events, `seconds` apart.
    void Drag(float dx, float dy, int steps, double seconds) {
        // The clock moves before each step because the knob's gain depends on the pointer's speed.
        // The last step lands on the release point, so the release adds no motion of its own: dy =
        // -20 in 20 steps passes y = 59, 58 and so on down to 40.
        auto& off = scene.off;
        off.MouseDown(50, 60);
        for (int i = 1; i <= steps; ++i) {
            off.AdvanceTime(seconds);
            off.MouseDrag(50 + dx * i / steps, 60 + dy * i / steps);
        }
        off.MouseUp(50 + dx, 60 + dy);
        off.AdvanceTime(1.0); // no double click with the next press
    }
};

TEST_F(Knob, DragUpOrRightIncreasesInsideOneGestureAndHidesTheCursor) {
    struct Case {
        const char* what;
        float dx, dy;
        bool up;
    } cases[] = {{"up", 0, -20, true},
                 {"right", 40, 0, true},
                 {"down", 0, 20, false},
                 {"left", -40, 0, false}};
    // One knob serves all four cases. The value is put back to 25, the middle of 0..50, so that
    // either direction has room to move.
    KnobWidget* k = Make(VuskFx::kDrive);
    for (const Case& c : cases) {
        d.P(VuskFx::kDrive).SetValue(25);
        d.log.clear();
        scene.off.MouseDown(50, 60);
        EXPECT_TRUE(scene.G().IsCursorHidden()) << c.what;
        EXPECT_TRUE(k->mDragging);
        for (int i = 1; i <= 10; ++i) {
            scene.off.AdvanceTime(0.01);
            scene.off.MouseDrag(50 + c.dx * i / 10, 60 + c.dy * i / 10);
        }
        scene.off.MouseUp(50 + c.dx, 60 + c.dy);
        scene.off.AdvanceTime(1.0);
        EXPECT_FALSE(scene.G().IsCursorHidden()) << c.what;
        EXPECT_EQ(d.P(VuskFx::kDrive).value > 25.f, c.up) << c.what;
        // front() and back() are undefined on an empty log, so this check has to end the test.
        ASSERT_FALSE(d.log.empty());
        EXPECT_EQ(d.log.front(), "begin " + std::to_string(Host(VuskFx::kDrive)));
        EXPECT_EQ(d.log.back(), "end " + std::to_string(Host(VuskFx::kDrive)));
        ExpectSendsInsideGestures(d.log);
        EXPECT_FLOAT_EQ(static_cast<float>(d.lastSent), N(VuskFx::kDrive)) << c.what;
    }
}

TEST_F(Knob, SlowDragsMoveHalfAsFarPerPixelAsFastOnes) {
    Make(VuskFx::kLowCutoff);
    // 15 is the bottom of the range, normalised 0, so the normalised value after a drag divided by
    // its 20 pixels is the movement per pixel.
    d.P(VuskFx::kLowCutoff).SetValue(15);
    Drag(0, -20, 20, 0.02); // 1 px every 20 ms: 50 px/s
    const float slow = N(VuskFx::kLowCutoff) / 20.f;
    d.P(VuskFx::kLowCutoff).SetValue(15);
    Drag(0, -20, 1, 0.001); // 20 px at once: 2000 px/s
    const float fast = N(VuskFx::kLowCutoff) / 20.f;
    // The expected gain at speed v is v / (v + 50), on top of 1/70 of the range per pixel. 50 px/s
    // gives 0.5 and 2000 px/s gives 0.976, a ratio of 0.5125. The fast drag moves about 0.0139 per
    // pixel, 0.279 in all, well short of the upper end, where clamping would spoil the figure.
    EXPECT_NEAR(slow / fast, 0.5 / (2000.0 / 2050.0), 0.01);
    EXPECT_NEAR(fast, 1.f / 70.f * 2000.f / 2050.f, 1e-4f);
}

TEST_F(Knob, SlowDragThroughTheDetentStopsThereUntilPulledFree) {
    Make(VuskFx::kAmpAmount);
    Param& p = d.P(VuskFx::kAmpAmount);
    p.SetValue(0.9f);
    const int host = Host(VuskFx::kAmpAmount);
    scene.off.MouseDown(50, 60);
    std::vector<float> values;
    std::vector<size_t> sends;
    // One pixel every 20 ms is 50 px/s, where a pixel is worth 0.5 / 70, about 0.0071 of the
    // range. The steps have to be enough to reach the detent, use up the pull and leave again.
    for (int i = 1; i <= 60; ++i) {
        scene.off.AdvanceTime(0.02);
        scene.off.MouseDrag(50, 60 - i);
        values.push_back(p.value);
        // Counts the sends of the present value so far. While the knob is held, the searched line
        // stays the same, so a repeated send would raise the count.
        sends.push_back(std::count(d.log.begin(), d.log.end(), Send(host, N(VuskFx::kAmpAmount))));
    }
    // It arrives at exactly 1.0, stays for several steps and then leaves upward.
    const auto first = std::find(values.begin(), values.end(), 1.0f);
    // The search is for exactly 1.0f, so a drag that stepped across the detent without landing on
    // it fails here.
    ASSERT_NE(first, values.end());
    const auto last = std::find_if(first, values.end(), [](float v) { return v != 1.0f; });
    ASSERT_NE(last, values.end()) << "never left the detent";
    // At 0.0071 a step, a pull of 0.05 lasts about seven steps; asking for four leaves a margin.
    EXPECT_GE(last - first, 4) << "held for a pull of 0.05";
    EXPECT_GT(*last, 1.0f);
    // The bound works out to about 1.033: the pull used up at the detent must not come out as a
    // jump when the knob breaks free.
    EXPECT_LT(*last, 1.0f + 2.f * (0.001f + 0.5f / 70.f) * 2.f) << "breaks free just past it";
    // Held steps change nothing and send nothing.
    const size_t heldFrom = static_cast<size_t>(first - values.begin());
    // last is the first step off the detent, so the one before it is the last held step. The count
    // at heldFrom already includes the send of the arrival.
    const size_t heldTo = static_cast<size_t>(last - values.begin()) - 1;
    EXPECT_EQ(sends[heldTo], sends[heldFrom]);
    scene.off.MouseUp(50, 0);
    ExpectSendsInsideGestures(d.log);
}

TEST_F(Knob, APullHeldAtTheDetentDoesNotCarryIntoTheNextGesture) {
    Make(VuskFx::kAmpAmount);
    Param& p = d.P(VuskFx::kAmpAmount);
    p.SetValue(1.0f);
    // Four pixels at 50 px/s pull 4 × 0.0071 = 0.029, less than the 0.05 that frees the knob.
    Drag(0, -4, 4, 0.02); // held at the detent, pulling up
    ASSERT_EQ(p.value, 1.0f);
    p.SetValue(0.5f); // a preset moves it elsewhere
    // One slow pixel down is worth 0.0071. If the 0.029 upward were still stored, the sum would be
    // 0.021 upward and the value would rise.
    Drag(0, 1, 1, 0.02);
    EXPECT_LT(p.value, 0.5f) << "a slow drag down must go down";
    EXPECT_GT(p.value, 0.45f);
}

TEST_F(Knob, EndsOfTheRangeSendNothing) {
    Make(VuskFx::kDrive);
    d.P(VuskFx::kDrive).SetValue(50);
    scene.off.MouseDown(50, 60);
    // Drops the begin logged by the press, so that the log holds only what the drags add.
    d.log.clear();
    for (int i = 1; i <= 5; ++i) {
        scene.off.AdvanceTime(0.02);
        scene.off.MouseDrag(50, 60 - 5 * i);
    }
    EXPECT_TRUE(d.log.empty());
    // Released only after the check, since the release logs the end of the gesture.
    scene.off.MouseUp(50, 35);
    EXPECT_EQ(d.P(VuskFx::kDrive).value, 50.f);
}

TEST_F(Knob, ClickOpensTheTextEntryLaterAndATypedValueIsOneGesture) {
    KnobWidget* k = Make(VuskFx::kLowCutoff, KnobWidget::RowValueRight, IRECT(10, 10, 170, 34));
    const int host = Host(VuskFx::kLowCutoff);
    scene.off.Click(120, 20);
    // The delay leaves time for a second click, which resets the value instead of opening the
    // entry.
    scene.off.AdvanceTime(0.29);
    scene.Frame();
    EXPECT_FALSE(scene.off.Presenter().IsTextEntryOpen()) << "not before 0.3 s";
    scene.off.AdvanceTime(0.02);
    scene.Frame();
    ASSERT_TRUE(scene.off.Presenter().IsTextEntryOpen());
    EXPECT_EQ(scene.off.Presenter().TextEntryInitialText(), "15 Hz");
    EXPECT_EQ(scene.off.Presenter().TextEntryRect(), k->mValueRECT);
    EXPECT_EQ(k->mValueRECT, IRECT(90, 10, 170, 34));

    // The cases run in order, each from the value the one before left: "2.50 kHz" and "2500" send
    // nothing only because "2,5e3" has already set 2500. A comma counts as the decimal point, 0x10
    // is read as hexadecimal 16, and -inf ends at the lower limit of 15, while 1e999, too large
    // for a double, leaves the value alone.
    struct Case {
        const char* typed;
        float value;
        bool sends;
    } cases[] = {{"1.5 kHz", 1500.f, true},   {"1000", 1000.f, true},  {"2,5e3", 2500.f, true},
                 {"2.50 kHz", 2500.f, false}, {"2500", 2500.f, false}, {"abc", 2500.f, false},
                 {"", 2500.f, false},         {"nan", 2500.f, false},  {"1e999", 2500.f, false},
                 {"0x10", 16.f, true},        {"-inf", 15.f, true}};
    for (const Case& c : cases) {
        d.log.clear();
        // Opens the entry directly, so neither the 0.3 s delay nor the 0.5 s block after an entry
        // gets in the way of the table.
        scene.G().CreateTextEntry(*k, IText(14), k->mValueRECT, "", iplug::kNoValIdx);
        scene.G().CompleteTextEntry(c.typed);
        EXPECT_FLOAT_EQ(d.P(VuskFx::kLowCutoff).value, c.value) << c.typed;
        if (c.sends) {
            // A begin, at least one send and an end make three lines, and the line just before the
            // end must carry the final value.
            ASSERT_GE(d.log.size(), 3u) << c.typed;
            EXPECT_EQ(d.log.front(), "begin " + std::to_string(host));
            EXPECT_EQ(d.log.back(), "end " + std::to_string(host));
            EXPECT_EQ(d.log[d.log.size() - 2], Send(host, N(VuskFx::kLowCutoff)));
        } else {
            EXPECT_TRUE(d.log.empty()) << c.typed << ": a text that changes nothing is no gesture";
        }
        // The time is stamped even when the text is refused or changes nothing; the click test
        // below counts from it.
        EXPECT_DOUBLE_EQ(k->mLastTextEntryTime, scene.off.Now()) << c.typed;
    }

    // A click within 0.5 s of the last entry opens none.
    scene.G().RemoveTextEntryControl();
    // The click comes 0.1 s after the last entry, inside the block. The further 0.4 s is longer
    // than the opening delay, so an entry scheduled by that click would be open by the time of the
    // check.
    scene.off.AdvanceTime(0.1);
    scene.off.Click(120, 20);
    scene.off.AdvanceTime(0.4);
    scene.Frame();
    EXPECT_FALSE(scene.off.Presenter().IsTextEntryOpen());
}

// Enter on the text a field opens with, for every parameter with a field and
// a table of positions: the value stays exactly where it was, the host hears
// nothing.
TEST_F(Knob, EnterOnTheShownTextLeavesEveryValueWhereItWas) {
    // A shown text may hold fewer digits than the value, so parsing it can give a nearby number.
    // Both ends and uneven fractions such as 0.33 and 0.71 are tried for that reason.
    const float positions[] = {0.f, 0.02f, 0.1f, 0.33f, 0.5f, 0.71f, 0.96f, 1.f};
    // Counted so that the test fails if the skip below ever drops all parameters and the loops
    // check nothing.
    int fields = 0;
    for (float mode : {0.f, 1.f}) {
        for (int i = 0; i < VuskFx::kNumParams; ++i) {
            const auto which = static_cast<VuskFx::EParam>(i);
            Param& p = d.P(which);
            // Only a stepped range of exactly 0 to 1 is two-state; a stepped parameter with a
            // wider range has a field and is tested.
            const bool twoState =
                p.shape == ParamShape::kStepped && p.minValue == 0.f && p.maxValue == 1.f;
            if (twoState) continue; // a click flips it: no field
            KnobWidget* k = Make(which, KnobWidget::RowValueRight, IRECT(10, 10, 170, 34));
            for (float n : positions) {
                d.P(VuskFx::kChannelMode).SetValue(mode);
                p.SetValue(p.FromNormalized(n));
                // Read back after SetValue, so the comparison is with what the parameter really
                // holds and not with the requested position.
                const float before = p.value;
                // One second outlasts both the double-click time and the block after the previous
                // entry; otherwise this click might not open the field.
                scene.off.AdvanceTime(1.0);
                scene.off.Click(120, 20);
                scene.off.AdvanceTime(0.31);
                scene.Frame();
                ASSERT_TRUE(scene.off.Presenter().IsTextEntryOpen()) << p.name;
                const std::string shown = scene.off.Presenter().TextEntryInitialText();
                // Drops whatever the click logged, so that only Enter is judged.
                d.log.clear();
                scene.G().CompleteTextEntry(shown.c_str());
                EXPECT_EQ(p.value, before) << p.name << " \"" << shown << "\" mode " << mode;
                EXPECT_TRUE(d.log.empty()) << p.name << " \"" << shown << "\"";
                ++fields;
            }
            k->Hide(true); // the next parameter's knob takes the clicks
        }
    }
    EXPECT_GT(fields, 0);
}

TEST_F(Knob, DoubleClickResetsToTheDefaultWithoutAnEntry) {
    KnobWidget* k = Make(VuskFx::kDrive);
    d.P(VuskFx::kDrive).SetValue(40);
    scene.off.Click(50, 60);
    // The first click has scheduled a text entry for 0.3 s later. The second, 0.1 s on, has to
    // cancel it as well as reset the value.
    scene.off.AdvanceTime(0.1);
    scene.off.Click(50, 60);
    EXPECT_FLOAT_EQ(d.P(VuskFx::kDrive).value, 10.f);
    EXPECT_EQ(d.lastSent, N(VuskFx::kDrive));
    scene.off.AdvanceTime(1.0);
    scene.Frame();
    EXPECT_FALSE(scene.off.Presenter().IsTextEntryOpen());
    // A negative time stands for no entry pending.
    EXPECT_LT(k->mTextEntryTime, 0);
    ExpectSendsInsideGestures(d.log);
}

TEST_F(Knob, TwoStateClickFlipsAndTellsTheHostButDragsDoNothing) {
    // Not a host parameter: the Param flips, the host hears nothing.
    KnobWidget* hidden = Make(VuskFx::kChannelMode, KnobWidget::NumBox, IRECT(10, 40, 90, 64));
    scene.off.Click(50, 50);
    EXPECT_EQ(d.P(VuskFx::kChannelMode).value, 1.f);
    EXPECT_TRUE(d.log.empty());
    scene.off.AdvanceTime(1.0);
    // Flips the mode back to 0, so the exposed knob below starts from the same state.
    scene.off.Click(50, 50);
    hidden->Hide(true);

    d.fx.ExposeAllParams(); // as the plug-in does
    KnobWidget* k = Make(VuskFx::kChannelMode, KnobWidget::NumBox, IRECT(10, 10, 90, 34));
    const int host = Host(VuskFx::kChannelMode);
    scene.off.AdvanceTime(1.0);
    scene.off.Click(50, 20);
    EXPECT_EQ(d.P(VuskFx::kChannelMode).value, 1.f);
    // The whole log is compared, so a second send or a stray gesture fails as well. The upper of
    // the two states normalises to 1.
    EXPECT_EQ(d.log, (std::vector<std::string>{"begin " + std::to_string(host), Send(host, 1),
                                               "end " + std::to_string(host)}));
    scene.off.AdvanceTime(0.1);
    scene.off.AdvanceTime(1.0);
    // From 1 the two clicks give 0 and then 1. If the second press were swallowed, the value would
    // end at 0.
    scene.off.Click(50, 20); // a double click flips twice
    scene.off.AdvanceTime(0.1);
    scene.off.Click(50, 20);
    EXPECT_EQ(d.P(VuskFx::kChannelMode).value, 1.f);

    d.log.clear();
    scene.off.AdvanceTime(1.0);
    scene.off.MouseDown(50, 20); // flips once, at the press
    scene.off.MouseDrag(50, 0);
    scene.off.MouseDrag(90, 0);
    scene.off.MouseUp(90, 0);
    // The press took the value from 1 to 0; the drag up and to the right and the release leave it
    // there.
    EXPECT_EQ(d.P(VuskFx::kChannelMode).value, 0.f);
    EXPECT_FALSE(k->mDragging);
    scene.off.AdvanceTime(1.0);
    scene.Frame();
    EXPECT_FALSE(scene.off.Presenter().IsTextEntryOpen());
    ExpectSendsInsideGestures(d.log);
}

// ---- pixels ----

// The most opaque pixel within 1.5 units of (x, y).
IColor Ink(ToolkitScene& s, float x, float y) {
    // The search covers 7 x 7 points half a unit apart, so a thin or antialiased line is found
    // even when the computed position is off by a fraction. It starts from transparent with a
    // strict comparison, so a bare spot returns alpha 0.
    IColor best(0, 0, 0, 0);
    for (float dy = -1.5f; dy <= 1.5f; dy += 0.5f)
        for (float dx = -1.5f; dx <= 1.5f; dx += 0.5f) {
            const IColor c = s.At(x + dx, y + dy);
            if (c.A > best.A) best = c;
        }
    return best;
}

// Theme of the pixel tests: a pure red value arc, nothing else but the label.
const char* kArcTheme = "color_t_track_on: #f00\ncolor_t_label: #00f\n";

// Draws one knob a single time with the arc theme and keeps it for probing; a mark of -1 means
// none.
struct ArcScene {
    explicit ArcScene(float scale, VuskFx::EParam which, float value, float mark = -1.f,
                      IRECT r = IRECT(0, 0, 80, 100))
        : scene(scale, Theme::Empty, 100, 120) {
        // Theme, value and mark are all in place before the only frame. The value is set before
        // the knob exists so that the arc starts out there; after a later jump it would glide and
        // be caught midway.
        scene.D().LoadTheme(kArcTheme, true);
        scene.D().P(which).SetValue(value);
        knob = scene.Attach(new KnobWidget(r, &scene.D().P(which), KnobWidget::Knob, "t", nullptr));
        knob->mMark = mark;
        scene.Frame();
    }
    // The arc's pixel at normalised position t: radius 39 around (40, 45.36).
    IColor At(float t) {
        // The arc spans 270 degrees clockwise from -135 at t = 0, with 0 at the top, and y takes
        // the negative cosine because it grows downward. t = 0.5 gives (40, 6.36) and t = 0 about
        // (12.4, 72.9). The centre and radius fit the default bounds only.
        const float a = (270.f * t - 135.f) * 3.14159265f / 180.f;
        return Ink(scene, 40.f + 39.f * std::sin(a), 84.f * 0.54f - 39.f * std::cos(a));
    }
    ToolkitScene scene;
    KnobWidget* knob;
};

TEST(KnobPixels, ArcAtEveryScale) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        // Drive at 25 of 0..50: the arc runs from the lower left to the top.
        ArcScene half(scale, VuskFx::kDrive, 25);
        // 25 of 50 is t = 0.5, so 0.05 and 0.45 lie on the arc and 0.7 beyond it. Full red tells
        // the arc from the blue label.
        EXPECT_GT(half.At(0.05f).A, 120);
        EXPECT_EQ(half.At(0.05f).R, 255);
        EXPECT_GT(half.At(0.45f).A, 120);
        EXPECT_EQ(half.At(0.7f).A, 0);

        // Bipolar Out Gain at its centre: a short arc around the top only.
        ArcScene bipolar(scale, VuskFx::kOutGain, 0);
        EXPECT_GT(bipolar.At(0.5f).A, 120);
        EXPECT_EQ(bipolar.At(0.1f).A, 0);
        EXPECT_EQ(bipolar.At(0.9f).A, 0);
        bipolar.knob->mBipolarDisplay = false;
        // The field is written directly, so the redraw has to be asked for.
        bipolar.knob->SetDirty(false);
        bipolar.scene.Frame();
        EXPECT_GT(bipolar.At(0.1f).A, 120) << "without bipolar display it starts lower left";

        // A mark below the value: solid up to it, faint beyond.
        ArcScene marked(scale, VuskFx::kDrive, 40, 0.3f);
        // The value 40 is t = 0.8 and the mark is at 0.3, so 0.1 lies in the solid part, 0.6 in
        // the faint part and 0.9 past both.
        const int solid = marked.At(0.1f).A, faint = marked.At(0.6f).A;
        EXPECT_GT(solid, 120);
        EXPECT_GT(faint, 10);
        EXPECT_LT(faint, solid / 2);
        EXPECT_EQ(marked.At(0.9f).A, 0);
        // A mark above the value: solid up to the mark.
        ArcScene above(scale, VuskFx::kDrive, 10, 0.6f);
        // The value 10 is t = 0.2, so the ink at 0.5 is there because of the mark alone.
        EXPECT_GT(above.At(0.5f).A, 120);

        // Non-finite marks are no mark, and nothing breaks.
        for (float bad : {NAN, INFINITY, -INFINITY}) {
            // With the mark ignored the picture is that of plain Drive at 25, hence the same two
            // probes as above.
            ArcScene odd(scale, VuskFx::kDrive, 25, bad);
            EXPECT_GT(odd.At(0.45f).A, 120);
            EXPECT_EQ(odd.At(0.7f).A, 0);
        }

        // Not taller than 2.5 label heights (16 px): only the label.
        ArcScene flat(scale, VuskFx::kDrive, 50, -1.f, IRECT(0, 0, 80, 40));
        // Drive is at its maximum, where the arc would be longest, so any arc would leave red
        // pixels. The height of 40 is exactly 2.5 × 16: the limit itself still counts as too flat.
        int arcInk = 0, labelInk = 0;
        for (float x = 0; x < 80; x += 1)
            for (float y = 0; y < 40; y += 1) {
                const IColor c = flat.scene.At(x, y);
                arcInk += c.R > 0 && c.A > 0;
                labelInk += c.B > 0 && c.A > 0;
            }
        EXPECT_EQ(arcInk, 0);
        EXPECT_GT(labelInk, 0);
    }
}

TEST(KnobPixels, DegenerateBoundsAndThemesDrawNothingOrFallBack) {
    ToolkitScene scene(1.f, Theme::Empty, 100, 100);
    Param& drive = scene.D().P(VuskFx::kDrive);
    auto* tiny = scene.Attach(
        new KnobWidget(IRECT(10, 10, 10.05f, 90), &drive, KnobWidget::Knob, "knob", nullptr));
    // 1e40 is beyond the largest float, about 3.4e38, so as a float it is infinite. The theme is
    // loaded before the first frame, so both knobs are drawn with it.
    scene.D().LoadTheme("value_knob_corner: 1e40\nvalue_knob_border: 1e40\nvalue_knob_bg_shine: "
                        "1e40\nvalue_knob_shadow: 1e40\nvalue_knob_fade: 1e40\n"
                        "value_knob_value_to_bg: 1e40\ncolor_knob_fill: #fff\n",
                        true);
    auto* huge = scene.Attach(
        new KnobWidget(IRECT(20, 0, 100, 100), &drive, KnobWidget::Knob, "knob", nullptr));
    EXPECT_TRUE(scene.Frame());
    // x = 10 is where the 0.05 wide knob stands; the bounds of the other one begin at 20.
    EXPECT_EQ(scene.At(10, 50).A, 0);
    EXPECT_EQ(tiny->mValueRECT, IRECT()) << "not laid out: nothing drawn";
    // The next frame still draws (the context is not left broken).
    huge->mLabel = "x";
    huge->SetDirty(false);
    EXPECT_TRUE(scene.Frame());
}

TEST(KnobFrames, IdleKnobsRedrawNothingAndHostJumpsGlide) {
    ToolkitScene scene(1.f, Theme::Default, 100, 120);
    Param& drive = scene.D().P(VuskFx::kDrive);
    auto* k = scene.Attach(
        new KnobWidget(IRECT(0, 0, 80, 100), &drive, KnobWidget::Knob, "knob", nullptr));
    scene.Frame();
    scene.off.AdvanceTime(1.0 / 60);
    EXPECT_FALSE(scene.Frame()) << "a knob at rest redraws nothing";
    drive.SetValue(50); // a host-side jump
    scene.off.AdvanceTime(1.0 / 60);
    EXPECT_TRUE(scene.Frame());
    // One frame after the jump from 0.2 to 1 the display must still lag behind the value.
    EXPECT_LT(k->mDisplayValue, 1.f);
    double t = 0;
    // The limit of one second ends the loop even if the pointer never arrives, and the check after
    // it then fails where an open loop would hang. The frame already drawn after the jump is not
    // counted in t.
    while (k->mDisplayValue < 1.f && t < 1.0) {
        scene.off.AdvanceTime(1.0 / 60);
        t += 1.0 / 60;
        scene.Frame();
    }
    EXPECT_LE(t, 0.2) << "the pointer follows within 0.2 s";
    // One more frame may still draw something; the one after it must not.
    scene.off.AdvanceTime(1.0 / 60);
    scene.Frame();
    scene.off.AdvanceTime(1.0 / 60);
    EXPECT_FALSE(scene.Frame());
}

// Values written around SetValue (a raw write, a broken state) may be NaN or
// infinite: they count as 0, reach the layer as nothing non-finite and do not
// keep the widget redrawing.
TEST(KnobFrames, NonFiniteValuesCountAsZero) {
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        ToolkitScene scene(1.f, Theme::Default, 100, 120);
        Param& drive = scene.D().P(VuskFx::kDrive);
        auto* k = scene.Attach(
            new KnobWidget(IRECT(0, 0, 80, 100), &drive, KnobWidget::Knob, "knob", nullptr));
        drive.value = bad;
        scene.off.AdvanceTime(0.02);
        scene.Frame();
        scene.off.AdvanceTime(0.02);
        // NaN never equals itself, so a plain comparison of old and new value would ask for a
        // redraw at each frame. The second frame must find nothing to do.
        EXPECT_FALSE(scene.Frame()) << bad;
        EXPECT_EQ(k->mDisplayValue, 0.f) << bad;
        // A drag from the broken value has to count from 0; NaN plus a movement stays NaN and
        // would reach the host.
        scene.off.MouseDown(40, 50);
        scene.off.AdvanceTime(0.02);
        scene.off.MouseDrag(40, 40);
        scene.off.MouseUp(40, 40);
        EXPECT_TRUE(std::isfinite(drive.value)) << bad;
        EXPECT_TRUE(std::isfinite(scene.D().lastSent)) << bad;
    }
}

} // namespace
