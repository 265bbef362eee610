// The window with the plug-in base behind it: the view made by
// CreateEditorView opens the editor through the plug-in's CreateGraphics and
// LayoutUI, gestures on a linked control reach the plug-in bracketed, host
// changes reach the control, the base's idle work runs, and closing the view
// tells the base that the editor is gone. The run loop comes from the host
// context here, as with hosts that offer it there rather than on the frame.

#include "tests/support/window/TestHost.h"
#include "tests/support/window/XUser.h"

#include "platform/graphics/IControl.h"
#include "platform/graphics/IGraphics.h"
#include "platform/plug/IPlugVST3.h"
#include "platform/window/PlugEditorBinding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

using namespace iplug;
using namespace iplug::igraphics;
using namespace windowtest;

namespace {

class Slider final : public IControl {
public:
    explicit Slider(const IRECT& r) : IControl(r, 0) {}
    void Draw(IGraphics& g) override {
        g.FillRect(COLOR_GRAY, mRECT);
        g.FillRect(COLOR_WHITE, IRECT(mRECT.L, mRECT.T, mRECT.L + mRECT.W() * GetValue(), mRECT.B));
    }
    void OnMouseDown(float, float, const IMouseMod&) override {
        SetValue(0.25);
        SetDirty(true);
    }
};

class EditorPlug final : public IPlugVST3 {
public:
    EditorPlug()
        : IPlugVST3(InstanceInfo{}, Config{.nParams = 1,
                                           .pluginName = "EditorPlug",
                                           .plugHasUI = true,
                                           .plugWidth = 200,
                                           .plugHeight = 100}) {
        GetParam(0)->InitDouble("Gain", 0.5, 0.0, 1.0, 0.01);
    }
    void ProcessBlock(sample**, sample**, int) override {}
    IGraphics* CreateGraphics() override {
        ++creates;
        return MakeGraphics(*this, 200, 100, 60, 1.5f).release();
    }
    void LayoutUI(IGraphics* g) override {
        ++layouts;
        g->AttachControl(new Slider(IRECT(20, 20, 180, 80)));
    }
    void BeginInformHostOfParamChangeFromUI(int i) override {
        ++begins;
        IPlugVST3::BeginInformHostOfParamChangeFromUI(i);
    }
    void EndInformHostOfParamChangeFromUI(int i) override {
        ++ends;
        IPlugVST3::EndInformHostOfParamChangeFromUI(i);
    }
    void SendParameterValueFromUI(int i, double v) override {
        ++sends;
        lastSent = v;
        IPlugVST3::SendParameterValueFromUI(i, v);
    }
    int creates = 0, layouts = 0, begins = 0, ends = 0, sends = 0;
    double lastSent = -1.0;
};

TEST(PlugEditor, OpensThePlugInsEditorAndConnectsItBothWays) {
    const char* display = UseTestDisplay();
    if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
    DisplayLock lock(display);
    Display* dpy = nullptr;
    for (int attempt = 0; attempt < 10 && !dpy; ++attempt) {
        if (attempt > 0) XUser::Sleep(20);
        dpy = XOpenDisplay(nullptr);
    }
    ASSERT_NE(dpy, nullptr);
    const Window parent = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(dpy, parent);
    XSync(dpy, False);

    TestRunLoop loop;
    TestFrame frame(loop);
    frame.offerRunLoop = false; // found through the host context instead
    EditorPlug plug;
    plug.WrapperInitialize();
    int idles = 0;
    vst3::IPlugView* view = platform::window::CreateEditorView(
        plug, [&]() -> vst3::FUnknown* { return &loop; }, [&] { ++idles; });
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.getWidth(), 300);
    EXPECT_EQ(size.getHeight(), 150);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), "X11EmbedWindowID"), vst3::kResultOk);
    EXPECT_EQ(plug.creates, 1) << "the context made for getSize is the one shown";
    EXPECT_EQ(plug.layouts, 1);
    ASSERT_NE(plug.GetUI(), nullptr);
    EXPECT_NEAR(plug.GetUI()->GetControl(0)->GetValue(), 0.5, 1e-9) << "shows the value at open";
    loop.RunFor(100);
    EXPECT_GE(idles, 3);

    // A press on the linked control: one gesture, its value sent to the plug-in.
    std::atomic<bool> done{false};
    std::thread user([&] {
        XUser u;
        if (u.Ok()) u.Click(150, 75);
        done = true;
    });
    loop.RunUntil([&] { return done.load(); });
    user.join();
    loop.RunFor(50);
    EXPECT_EQ(plug.begins, 1);
    EXPECT_EQ(plug.ends, 1);
    EXPECT_GE(plug.sends, 1);
    EXPECT_DOUBLE_EQ(plug.lastSent, 0.25);
    EXPECT_NEAR(plug.GetParam(0)->GetNormalized(), 0.25, 1e-9);

    // The host sets the parameter: the linked control follows.
    plug.WrapperSetParameterFromHostUI(0, 0.9);
    IControl* slider = plug.GetUI()->GetControl(0);
    EXPECT_NEAR(slider->GetValue(), 0.9, 1e-9);

    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_EQ(plug.GetUI(), nullptr);
    plug.WrapperSetParameterFromHostUI(0, 0.1); // no editor: nothing to update
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(loop.Timers(), 0);
    XDestroyWindow(dpy, parent);
    XCloseDisplay(dpy);
}

} // namespace
