// The control model: frame loop, dirty handling, hit testing and mouse dispatch.

#include "TestControls.h"

#include "platform/graphics/IContainerBase.h"
#include "platform/graphics/OffscreenGraphics.h"

#include <gtest/gtest.h>

namespace orvat::test {
namespace {

// Drives an IGraphics through OffscreenGraphics, which supplies frames, mouse events, a clock the
// test moves by hand and a presenter that plays the window system. Controls made by the fixture
// append what happens to them to one shared log, and this delegate appends what the host is told
// to its own list. Where order matters the lists are compared whole, so a missing, extra or
// reordered call fails. Lists are cleared before the step under test, because earlier steps may
// write to them too. The resize and clock tests use contexts of their own instead of the fixture.
struct HostDelegate : iplug::IEditorDelegate {
    std::vector<std::string> calls;
    void BeginInformHostOfParamChangeFromUI(int idx) override {
        calls.push_back("begin " + std::to_string(idx));
    }
    void SendParameterValueFromUI(int idx, double v) override {
        calls.push_back("send " + std::to_string(idx) + " " + std::to_string(v));
    }
    void EndInformHostOfParamChangeFromUI(int idx) override {
        calls.push_back("end " + std::to_string(idx));
    }
    int NParams() const override { return 0; }
    iplug::IParam* GetParam(int) override { return nullptr; }
};

class Dispatch : public ::testing::Test {
protected:
    // off takes the address of host and g refers into off, so the three must stay in this order.
    // log comes last and is destroyed first, so nothing that runs while off is torn down may write
    // to it.
    HostDelegate host;
    OffscreenGraphics off{200, 100, 1.f, &host};
    IGraphics& g = off.Graphics();
    std::vector<std::string> log;

    // Attaching numbers the controls from 0, so the second Add of a test is g.GetControl(1). The
    // downcast needs MakeFilled to build a RecordingControl. Later controls lie above earlier
    // ones.
    RecordingControl* Add(const IRECT& r, const std::string& name) {
        return static_cast<RecordingControl*>(
            g.AttachControl(MakeFilled(r, COLOR_RED, &log, name)));
    }
};

TEST_F(Dispatch, FrameRunsTickFirstThenRedrawsDirtyControlsInAttachOrder) {
    Add(IRECT(0, 0, 50, 50), "a");
    Add(IRECT(40, 0, 90, 50), "b");
    g.SetDisplayTickFunction([&] { log.push_back("tick"); });
    log.clear();
    EXPECT_TRUE(off.Frame());
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "a draw", "b draw"}));

    log.clear();
    EXPECT_FALSE(off.Frame()) << "an idle frame redraws nothing";
    EXPECT_EQ(log, std::vector<std::string>{"tick"});

    // Dirtying b repaints a as well where they overlap, below b.
    log.clear();
    // GetControl(1) is b, which shares the strip from x = 40 to 50 with a. False asks for a redraw
    // only, without the action or a message to the host.
    g.GetControl(1)->SetDirty(false);
    EXPECT_TRUE(off.Frame());
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "a draw", "b draw"}));

    // A dirty control elsewhere leaves the others alone.
    Add(IRECT(150, 60, 190, 90), "c");
    off.Frame();
    log.clear();
    g.GetControl(2)->SetDirty(false);
    off.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "c draw"}));
}

TEST_F(Dispatch, MovedOrHiddenControlLeavesNoTrace) {
    RecordingControl* c = Add(IRECT(10, 10, 30, 30), "c");
    off.Frame();
    EXPECT_EQ(off.Pixel(20, 20), COLOR_RED);

    // mRECT is written directly and is already the new place when SetDirty runs, so clearing the
    // old place depends on the graphics remembering where the control was last drawn.
    c->mRECT = IRECT(100, 10, 120, 30);
    c->SetDirty(false);
    off.Frame();
    EXPECT_EQ(off.Pixel(20, 20).A, 0) << "old place cleared";
    EXPECT_EQ(off.Pixel(110, 20), COLOR_RED);

    // No SetDirty follows, so Hide has to mark the area for redrawing itself.
    c->Hide(true);
    off.Frame();
    EXPECT_EQ(off.Pixel(110, 20).A, 0);
    EXPECT_TRUE(c->IsHidden());
}

TEST_F(Dispatch, HitTestingTakesTopMostVisibleControlThatTakesTheMouse) {
    RecordingControl* bottom = Add(IRECT(0, 0, 100, 100), "bottom");
    RecordingControl* middle = Add(IRECT(0, 0, 100, 100), "middle");
    RecordingControl* top = Add(IRECT(0, 0, 100, 100), "top");
    struct Case {
        bool hideTop, ignoreTop, hideMiddle;
        IControl* expected;
    } cases[] = {
        {false, false, false, top},
        {true, false, false, middle},
        {false, true, false, middle},
        {true, false, true, bottom},
    };
    for (const Case& k : cases) {
        top->Hide(k.hideTop);
        top->SetIgnoreMouse(k.ignoreTop);
        middle->Hide(k.hideMiddle);
        EXPECT_EQ(g.GetMouseControl(50, 50), k.expected);
    }
    // A control's own hit test rules: one that never takes the mouse lets it through.
    struct NeverHit : RecordingControl {
        using RecordingControl::RecordingControl;
        bool IsHit(float, float) const override { return false; }
    };
    top->Hide(false);
    top->SetIgnoreMouse(false);
    middle->Hide(false);
    // Attached last, so it lies above top, is visible and does not ignore the mouse; its IsHit is
    // the only thing that lets the point through.
    auto* cover = g.AttachControl(new NeverHit(IRECT(0, 0, 100, 100)));
    EXPECT_EQ(g.GetMouseControl(50, 50), top);
    cover->Hide(true);

    // Half-open: the right and bottom edges are outside.
    top->Hide(false);
    top->SetIgnoreMouse(false);
    EXPECT_EQ(g.GetMouseControl(100, 50), nullptr);
    EXPECT_EQ(g.GetMouseControl(99.9f, 99.9f), top);
}

TEST_F(Dispatch, DragAndReleaseGoToTheControlThatTookThePress) {
    RecordingControl* a = Add(IRECT(0, 0, 50, 50), "a");
    Add(IRECT(50, 0, 100, 50), "b");
    log.clear();
    off.MouseDown(10, 10);
    // (80, 20) lies over b and (150, 90) over no control, yet both go to a, because the press
    // captured the mouse.
    off.MouseDrag(80, 20);
    off.MouseDrag(150, 90);
    off.MouseUp(150, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "a drag", "a drag", "a up"}));
    // Deltas count from the previous event, not from the press: 150 - 80 = 70 and 90 - 20 = 70.
    // Measured from the press they would be 140 and 80.
    EXPECT_FLOAT_EQ(a->lastDX, 70.f);
    EXPECT_FLOAT_EQ(a->lastDY, 70.f);
    EXPECT_FALSE(g.IsMouseDown());
    float x, y;
    g.GetMouseDownPoint(x, y);
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_FLOAT_EQ(y, 10.f);
}

TEST_F(Dispatch, MouseAndDrawingAreScaled) {
    OffscreenGraphics big(200, 100, 2.f);
    auto* c = static_cast<RecordingControl*>(
        big.Graphics().AttachControl(MakeFilled(IRECT(50, 20, 60, 30), COLOR_BLUE)));
    big.Frame();
    EXPECT_EQ(big.Graphics().WindowWidth(), 400);
    EXPECT_EQ(big.Pixel(101, 41), COLOR_BLUE);
    EXPECT_EQ(big.Pixel(99, 41).A, 0);
    // Window pixels in, unscaled coordinates out.
    big.Graphics().OnMouseDown(110.f, 50.f, IMouseMod(true));
    // 110 / 2 = 55 and 50 / 2 = 25, a point inside the control; without the division the press
    // would miss it.
    EXPECT_FLOAT_EQ(c->lastX, 55.f);
    EXPECT_FLOAT_EQ(c->lastY, 25.f);
    float mx, my;
    big.Graphics().GetMouseLocation(mx, my);
    EXPECT_FLOAT_EQ(mx, 55.f);
}

TEST_F(Dispatch, QuickSecondPressIsDoubleClickUnlessDblAsSingleClick) {
    RecordingControl* c = Add(IRECT(0, 0, 50, 50), "c");
    log.clear();
    off.Click(10, 10);
    off.AdvanceTime(0.1);
    // 0.1 s later and one pixel to the side is still near enough for a double click, which
    // replaces the down but keeps the up.
    off.Click(11, 10);
    off.AdvanceTime(0.1);
    off.Click(11, 10); // a third press starts a new click
    off.AdvanceTime(1.0);
    off.Click(11, 10); // too late for a double click
    EXPECT_EQ(log, (std::vector<std::string>{"c down", "c up", "c dbl", "c up", "c down", "c up",
                                             "c down", "c up"}));

    // The flag may be set during the first press.
    log.clear();
    off.AdvanceTime(1.0);
    // The flag is set while the first press is being handled, so the graphics must read it when
    // the second press arrives and not before the first.
    c->onDown = [c] { c->mDblAsSingleClick = true; };
    off.Click(10, 10);
    off.AdvanceTime(0.1);
    off.Click(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"c down", "c up", "c down", "c up"}));
}

TEST_F(Dispatch, GestureOnLinkedControlIsBracketedByBeginAndEnd) {
    RecordingControl* c = Add(IRECT(0, 0, 50, 50), "c");
    c->SetParamIdx(7);
    off.MouseDown(10, 10);
    off.MouseDrag(20, 10);
    off.MouseUp(20, 10);
    // The control changes no value while it is dragged, so no send stands between the two calls;
    // the pair comes from the press and release alone.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin 7", "end 7"}));

    host.calls.clear();
    Add(IRECT(100, 0, 150, 50), "unlinked");
    off.AdvanceTime(1.0);
    off.Click(120, 10);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Dispatch, SetDirtyWithActionSendsOnceAndUpdatesPeers) {
    RecordingControl* a = Add(IRECT(0, 0, 50, 50), "a");
    RecordingControl* b = Add(IRECT(50, 0, 100, 50), "b");
    RecordingControl* other = Add(IRECT(100, 0, 150, 50), "other");
    a->SetParamIdx(3);
    b->SetParamIdx(3);
    other->SetParamIdx(4);
    int actions = 0;
    a->SetActionFunction([&](IControl* caller) {
        EXPECT_EQ(caller, a);
        ++actions;
    });
    // Clears the dirty flags that attaching left, so IsDirty below speaks only of the change made
    // to a.
    off.Frame();

    a->SetValue(0.25);
    // One call sends the value to the host, runs the action and copies 0.25 to b, the other
    // control on parameter 3. b must follow without sending again, or the host would get the value
    // twice.
    a->SetDirty(true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"send 3 0.250000"}));
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(b->GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(other->GetValue(), 0.0);
    EXPECT_TRUE(b->IsDirty());
    EXPECT_FALSE(other->IsDirty());

    // Without action: redraw only.
    host.calls.clear();
    a->SetDirty(false);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(actions, 1);

    // Host -> editor, through the delegate's editor view: every control on the
    // parameter follows, nothing is sent back.
    static_cast<iplug::IEditorView&>(g).UpdateLinkedControls(3, 0.75);
    EXPECT_DOUBLE_EQ(a->GetValue(), 0.75);
    EXPECT_DOUBLE_EQ(b->GetValue(), 0.75);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(actions, 1);
}

class Panel : public IContainerBase {
public:
    using IContainerBase::IContainerBase;
    // Must point to a list before the panel is attached, since OnAttached writes through it.
    std::vector<std::string>* log = nullptr;
    void OnAttached() override {
        log->push_back("panel attached with " + std::to_string(GetUI()->NControls()));
        AddChildControl(MakeFilled(IRECT(10, 10, 20, 20), COLOR_GREEN, log, "late"));
    }
};

TEST_F(Dispatch, ContainerChildrenJoinTheFlatListAndHideWithIt) {
    auto* panel = new Panel(IRECT(0, 0, 100, 100));
    panel->log = &log;
    panel->SetIgnoreMouse(true);
    panel->AddChildControl(MakeFilled(IRECT(0, 0, 50, 50), COLOR_RED, &log, "early"));
    // The 0 is the tag that GetControlWithTag looks up. The list then holds the panel, early and
    // late, in that order, since early was added before attaching and late during it.
    g.AttachControl(panel, 0);
    ASSERT_EQ(g.NControls(), 3);
    EXPECT_EQ(g.GetControl(0), panel);
    EXPECT_EQ(g.GetControlWithTag(0), panel);
    EXPECT_EQ(panel->NChildren(), 2);
    EXPECT_EQ(g.GetControl(1), panel->GetChild(0));
    EXPECT_EQ(g.GetControl(2), panel->GetChild(1));
    EXPECT_EQ(panel->GetChild(0)->GetUI(), &g);
    EXPECT_EQ(panel->GetChild(0)->GetDelegate(), &host);

    // The container ignores the mouse; its children still take it.
    EXPECT_EQ(g.GetMouseControl(30, 30), panel->GetChild(0));
    EXPECT_EQ(g.GetMouseControl(70, 70), nullptr);

    off.Frame();
    EXPECT_EQ(off.Pixel(15, 15), COLOR_GREEN);
    panel->Hide(true);
    EXPECT_TRUE(panel->GetChild(0)->IsHidden());
    EXPECT_TRUE(panel->GetChild(1)->IsHidden());
    off.Frame();
    EXPECT_EQ(off.Pixel(15, 15).A, 0);
    EXPECT_EQ(off.Pixel(40, 40).A, 0);
    EXPECT_EQ(g.GetMouseControl(30, 30), nullptr);
    panel->Hide(false);
    off.Frame();
    EXPECT_EQ(off.Pixel(40, 40), COLOR_RED);
}

TEST_F(Dispatch, MouseOverTracksTheHoveredControl) {
    RecordingControl* a = Add(IRECT(0, 0, 50, 50), "a");
    Add(IRECT(50, 0, 100, 50), "b");
    log.clear();
    off.MouseMove(10, 10);
    EXPECT_TRUE(log.empty()) << "tracking is off until enabled";
    g.EnableMouseOver(true);
    off.MouseMove(10, 10);
    off.MouseMove(20, 10);
    EXPECT_EQ(g.GetMouseOver(), 0);
    EXPECT_TRUE(a->mMouseIsOver);
    off.MouseMove(60, 10);
    EXPECT_EQ(g.GetMouseOver(), 1);
    EXPECT_FALSE(a->mMouseIsOver);
    off.MouseMove(150, 80);
    EXPECT_EQ(g.GetMouseOver(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"a over", "a out", "b over", "b out"}));

    // Leaving the window ends the hover.
    off.MouseMove(10, 10);
    g.OnMouseOut();
    EXPECT_EQ(g.GetMouseOver(), -1);
    EXPECT_FALSE(a->mMouseIsOver);

    // Dragging out of a control does not move the hover until the release.
    off.MouseMove(10, 10);
    log.clear();
    off.MouseDown(10, 10);
    // (60, 10) is over b, but a holds the press, so index 0 stays hovered. The release then looks
    // again at the same point and finds b.
    off.MouseDrag(60, 10);
    EXPECT_EQ(g.GetMouseOver(), 0);
    off.MouseUp(60, 10);
    EXPECT_EQ(g.GetMouseOver(), 1);
}

TEST_F(Dispatch, PopupMenuIsModalAndCallsTheMenuThatHoldsTheChoice) {
    RecordingControl* c = Add(IRECT(0, 0, 50, 50), "c");
    IPopupMenu menu;
    std::vector<std::string> chosen;
    auto func = [&](IPopupMenu* m) { chosen.push_back(m->GetChosenItem()->GetText()); };
    menu.SetFunction(func);
    menu.AddItem("Save Preset");
    auto* sub = new IPopupMenu();
    sub->SetFunction(func);
    sub->AddItem("Dark", -1, 5);
    menu.AddItem("Theme", sub);

    // Queued before the press, because the menu opens and closes inside CreatePopupMenu and leaves
    // no moment to answer it later.
    off.Presenter().QueueMenuChoice({"Theme", "Dark"});
    c->onDown = [&] { g.CreatePopupMenu(*c, menu, c->mRECT); };
    off.MouseDown(10, 10);
    // The choice was made before OnMouseDown returned.
    EXPECT_EQ(chosen, std::vector<std::string>{"Dark"});
    EXPECT_EQ(sub->GetChosenItem()->GetTag(), 5);
    // The choice belongs to the submenu, so the parent records none. Reading the choice from the
    // parent after a submenu pick would find nothing.
    EXPECT_EQ(menu.GetChosenItemIdx(), -1);
    EXPECT_EQ(off.Presenter().LastMenu(),
              (std::vector<std::string>{"Save Preset", "Theme/", "  Dark"}));
    off.MouseUp(10, 10);

    // Cancelled: nobody is called.
    off.AdvanceTime(1.0);
    chosen.clear();
    // The queue is empty now, and the presenter answers a menu without a queued choice as
    // cancelled. The second of waiting keeps this click from being a double click.
    off.Click(10, 10);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Dispatch, TextEntryHandsTheTypedTextToTheControl) {
    RecordingControl* c = Add(IRECT(0, 0, 50, 50), "c");
    log.clear();
    g.CreateTextEntry(*c, IText(12), IRECT(0, 0, 40, 20), "1.5 dB", -1);
    EXPECT_TRUE(off.Presenter().IsTextEntryOpen());
    EXPECT_EQ(off.Presenter().TextEntryInitialText(), "1.5 dB");
    // Unlike the menu, a text entry does not block: it stays open after CreateTextEntry returns,
    // until it is completed or removed.
    g.CompleteTextEntry("3");
    EXPECT_FALSE(off.Presenter().IsTextEntryOpen());
    EXPECT_EQ(log, std::vector<std::string>{"c text 3 -1"});

    g.CreateTextEntry(*c, IText(12), IRECT(0, 0, 40, 20), "x", -1);
    g.RemoveTextEntryControl();
    // The entry was removed, so this late text has no receiver and must not reach the control.
    g.CompleteTextEntry("ignored");
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(host.calls.empty()) << "an unlinked control edits no host parameter";
}

TEST_F(Dispatch, TypedValueOfALinkedControlIsAGestureOfItsOwn) {
    RecordingControl* c = Add(IRECT(0, 0, 50, 50), "c");
    c->SetParamIdx(5);
    c->SetActionFunction([&](IControl*) { host.calls.push_back("action"); });
    bool changes = false;
    c->onText = [&] {
        if (changes) c->SetValueFromUserInput(0.5);
    };
    // A text the control refuses, or one that changes nothing, tells the host nothing.
    g.CreateTextEntry(*c, IText(12), IRECT(0, 0, 40, 20), "", -1);
    // changes is false, so onText leaves the value alone. Not even an empty begin and end pair may
    // appear, so the gesture can only open once a value is set.
    g.CompleteTextEntry("same");
    EXPECT_TRUE(host.calls.empty());
    changes = true;
    g.CreateTextEntry(*c, IText(12), IRECT(0, 0, 40, 20), "", -1);
    g.CompleteTextEntry("3");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"begin 5", "send 5 0.500000", "action", "end 5"}));

    // While a press on the same parameter is open, the press's gesture covers it.
    host.calls.clear();
    off.MouseDown(10, 10);
    g.CreateTextEntry(*c, IText(12), IRECT(0, 0, 40, 20), "", -1);
    g.CompleteTextEntry("4");
    off.MouseUp(10, 10);
    // The list equals the one above, but begin now comes from the press and end from the release.
    // A typed value that opened a gesture of its own here would show a second begin.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"begin 5", "send 5 0.500000", "action", "end 5"}));
}

TEST_F(Dispatch, OffscreenMouseOutEndsTheHover) {
    RecordingControl* a = Add(IRECT(0, 0, 50, 50), "a");
    g.EnableMouseOver(true);
    off.MouseMove(10, 10);
    EXPECT_TRUE(a->mMouseIsOver);
    off.MouseOut();
    EXPECT_FALSE(a->mMouseIsOver);
    EXPECT_EQ(g.GetMouseOver(), -1);
}

TEST_F(Dispatch, ModalServicesReturnBeforeTheCallerContinues) {
    std::string file, dir = "/presets/";
    std::string got;
    off.Presenter().QueueFileChoice("/presets/My Sound.orvat");
    g.PromptForFile(file, dir, EFileAction::Save, "orvat",
                    [&](const std::string& f, const std::string&) { got = f; });
    EXPECT_EQ(got, "/presets/My Sound.orvat");
    EXPECT_EQ(dir, "/presets/");

    got.clear();
    // The one queued path was used up above, so this prompt counts as cancelled and the callback
    // never runs; got was cleared to show that.
    g.PromptForFile(file, dir, EFileAction::Save, "orvat",
                    [&](const std::string& f, const std::string&) { got = f; });
    EXPECT_TRUE(got.empty()) << "cancelled: no completion";

    WDL_String wfile, wdir("/presets/");
    off.Presenter().QueueFileChoice("/presets/Other.orvat");
    g.PromptForFile(wfile, wdir, EFileAction::Save, "orvat",
                    [&](const WDL_String& f, const WDL_String&) { got = f.Get(); });
    EXPECT_EQ(got, "/presets/Other.orvat");

    EXPECT_EQ(g.ShowMessageBox("(hit ctrl+c to copy this)", "Product Info", EMsgBoxType::OK),
              EMsgBoxResult::OK);
    EXPECT_TRUE(g.OpenURL("https://example.org/manual"));
    EXPECT_TRUE(g.RevealPathInExplorerOrFinder("C:\\data", false));
    g.HideMouseCursor(true, true);
    EXPECT_TRUE(off.Presenter().IsCursorHidden());
    g.HideMouseCursor(false, true);
    g.Resize(200, 100, 1.5f, true);
    EXPECT_EQ(off.Presenter().Log(),
              (std::vector<std::string>{
                  "file save orvat /presets/", "file save orvat /presets/",
                  "file save orvat /presets/", "message Product Info: (hit ctrl+c to copy this)",
                  "url https://example.org/manual", "reveal C:\\data 0", "cursor hide=1 lock=1",
                  "cursor hide=0 lock=1", "resize 300x150"}));
}

TEST(Resize, WindowIsTheBaseSizeTimesTheScale) {
    OffscreenGraphics off(644, 486, 1.f);
    IGraphics& g = off.Graphics();
    struct Case {
        float scale;
        int w, h;
    } cases[] = {{1.f, 644, 486}, {1.5f, 966, 729}, {1.25f, 805, 608}, {2.f, 1288, 972}};
    // The size is rounded to whole pixels: at 1.25, 486 gives 607.5 and so 608. The base size
    // stays at 644 while scale, window and image change together.
    for (const Case& k : cases) {
        g.Resize(644, 486, k.scale, true);
        EXPECT_EQ(g.Width(), 644);
        EXPECT_FLOAT_EQ(g.GetDrawScale(), k.scale);
        EXPECT_EQ(g.WindowWidth(), k.w);
        EXPECT_EQ(g.WindowHeight(), k.h);
        EXPECT_EQ(g.GetImage().width, k.w);
        EXPECT_EQ(off.Presenter().Log().back(),
                  "resize " + std::to_string(k.w) + "x" + std::to_string(k.h));
    }
}

TEST_F(Dispatch, DropsReachTheControlUnderTheMouseAsItsFirstPath) {
    Add(IRECT(0, 0, 50, 50), "c");
    log.clear();
    g.OnDrop({"/a.orvat", "/b.orvat"}, 10, 10);
    // (150, 90) is over no control, so this drop vanishes; the first one passes on only the first
    // of its two paths.
    g.OnDrop({"/c.orvat"}, 150, 90);
    EXPECT_EQ(log, std::vector<std::string>{"c drop /a.orvat"});
}

} // namespace
} // namespace orvat::test

TEST(OffscreenClock, TheContextsTimeIsTheProcessClockWhileItLives) {
    EXPECT_FALSE(platform::ClockIsScripted());
    {
        iplug::igraphics::OffscreenGraphics first(100, 100, 1.f);
        EXPECT_DOUBLE_EQ(platform::ClockNow(), first.Now());
        first.AdvanceTime(2.5);
        // Contexts nest: the newest one sets the process clock, and when it ends the clock goes
        // back to the one before, with the 2.5 seconds that one had advanced. Only when the last
        // is gone is the clock unscripted again.
        EXPECT_DOUBLE_EQ(platform::ClockNow(), first.Now());
        {
            iplug::igraphics::OffscreenGraphics second(100, 100, 1.f);
            EXPECT_DOUBLE_EQ(platform::ClockNow(), second.Now());
        }
        EXPECT_DOUBLE_EQ(platform::ClockNow(), first.Now());
    }
    EXPECT_FALSE(platform::ClockIsScripted());
}

namespace orvat::test {
namespace {

TEST_F(Dispatch, PressesAreCountedAsEventsEvenOnTheSamePixel) {
    Add(IRECT(0, 0, 200, 100), "back");
    EXPECT_EQ(g.GetMouseDownCount(), 0u);
    off.Click(20, 20);
    off.Frame();
    const uint64_t afterFirst = g.GetMouseDownCount();
    EXPECT_EQ(afterFirst, 1u);
    // Two quick clicks between frames on the pixel of the last press: the
    // point and the button state at the frame are as before, the count is not.
    off.Click(20, 20);
    off.AdvanceTime(1.0);
    off.Click(20, 20);
    float x = 0, y = 0;
    g.GetMouseDownPoint(x, y);
    EXPECT_EQ(x, 20.f);
    EXPECT_FALSE(g.IsMouseDown());
    EXPECT_EQ(g.GetMouseDownCount(), afterFirst + 2);
    // A press on no control counts too.
    Add(IRECT(0, 0, 10, 10), "corner")->Hide(true);
    off.Click(5, 5);
    EXPECT_EQ(g.GetMouseDownCount(), afterFirst + 3);
}

} // namespace
} // namespace orvat::test
