// A plug-in module's editor as a Linux host opens it: the host library loads
// the bundle across the module boundary, asks the controller for its view,
// and this harness gives it a parent window, a frame and a run loop, opens and
// closes it, clicks into it and keeps a screenshot. The test plug-in's editor
// is one bar for its Level parameter; the same steps serve any bundle whose
// controller offers a view.

#include "tests/support/window/TestHost.h"
#include "tests/support/window/XUser.h"

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "tests/testplugin/TestGain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with C++ names.
#include <X11/Xlib.h>

using namespace windowtest;

namespace {

vst3::Uid TestGainCid() {
    return vst3::Uid::FromWords(kTestGainCid[0], kTestGainCid[1], kTestGainCid[2], kTestGainCid[3]);
}

TEST(HostedView, TheModulesEditorOpensInAHostWindow) {
    std::string error;
    auto module = vst3host::Module::Load(ORVAT_TESTPLUGIN_BUNDLE, &error);
    ASSERT_NE(module, nullptr) << error;
    auto plugin = vst3host::Plugin::Create(*module, TestGainCid().bytes, &error);
    ASSERT_NE(plugin, nullptr) << error;
    vst3::IPlugView* view = plugin->Controller()->createView("editor");
    if (!view) GTEST_SKIP() << "the plug-in offers no editor view";

    const char* display = UseTestDisplay();
    if (!display) {
        view->release();
        GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
    }
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());

    TestRunLoop loop;
    TestFrame frame(loop);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), vst3::kResultTrue);
    view->setFrame(&frame);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    ASSERT_GT(size.getWidth(), 0);
    ASSERT_EQ(view->attached(parent.Handle(), "X11EmbedWindowID"), vst3::kResultOk);
    loop.RunFor(300);
    {
        // Level starts at 1 of 0..2 on a square-law curve: the bar is filled to
        // sqrt(0.5) of its width.
        XUser look;
        const Screenshot shot = look.Grab(0, 0, size.getWidth(), size.getHeight());
        shot.WritePNG(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/hosted-editor.png");
        EXPECT_EQ(shot.At(40, 40), 0xF0A028u);
        EXPECT_EQ(shot.At(170, 40), 0x1E1E28u);
    }
    std::atomic<bool> done{false};
    std::thread user([&] {
        XUser u;
        if (u.Ok()) u.Click(size.getWidth() / 2, size.getHeight() / 2);
        done = true;
    });
    loop.RunUntil([&] { return done.load(); });
    user.join();
    loop.RunFor(100);

    // The click in the middle of the bar is one host edit of Level to 0.5.
    using Kind = vst3host::ComponentHandler::Kind;
    const auto& calls = plugin->Handler().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, Kind::Begin);
    EXPECT_EQ(calls.back().kind, Kind::End);
    bool performed = false;
    for (const auto& call : calls) {
        EXPECT_EQ(call.id, static_cast<vst3::ParamID>(TestGain::kLevel));
        if (call.kind == Kind::Perform) {
            EXPECT_NEAR(call.value, 0.5, 0.01);
            performed = true;
        }
    }
    EXPECT_TRUE(performed);
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    view->setFrame(nullptr);
    view->release();
    EXPECT_EQ(loop.Timers(), 0);
    EXPECT_EQ(parent.Children(), 0u) << "a window was left behind";
}

// Call orders a careless or hostile host uses on the module's view. Each must
// leave the process sound (under the sanitizers too) and the view releasable.
TEST(HostedView, HostileCallOrdersAreSurvived) {
    const char* display = UseTestDisplay();
    if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
    DisplayLock lock(display);
    std::string error;
    auto module = vst3host::Module::Load(ORVAT_TESTPLUGIN_BUNDLE, &error);
    ASSERT_NE(module, nullptr) << error;
    HostParentWindow parent(800, 600);
    ASSERT_TRUE(parent.Ok());

    struct Host {
        std::unique_ptr<vst3host::Plugin> plugin;
        vst3::IPlugView* view;
        TestFrame& frame;
        const HostParentWindow& parent;
        vst3::tresult Attach() const { return view->attached(parent.Handle(), "X11EmbedWindowID"); }
    };
    const struct Case {
        const char* what;
        std::function<void(Host&)> steps;
    } cases[] = {
        {"attached after the instance is terminated and released, no run loop in the frame",
         [](Host& h) {
             h.frame.offerRunLoop = false;
             h.view->setFrame(&h.frame);
             h.plugin.reset(); // terminate and release: the host context goes
             EXPECT_NE(h.Attach(), vst3::kResultOk);
             EXPECT_EQ(h.view->removed(), vst3::kResultFalse);
         }},
        {"onSize and checkSizeConstraint with rectangles no window can have",
         [](Host& h) {
             h.view->setFrame(&h.frame);
             vst3::ViewRect before{};
             ASSERT_EQ(h.view->getSize(&before), vst3::kResultTrue);
             for (bool attached : {false, true}) {
                 if (attached) {
                     ASSERT_EQ(h.Attach(), vst3::kResultOk);
                 }
                 for (vst3::ViewRect r :
                      {vst3::ViewRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                       vst3::ViewRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                       vst3::ViewRect{10, 10, 10, 300}, vst3::ViewRect{100, 100, 0, 0},
                       vst3::ViewRect{0, 0, 40000, 300}}) {
                     EXPECT_EQ(h.view->onSize(&r), vst3::kResultFalse);
                     vst3::ViewRect size{};
                     EXPECT_EQ(h.view->getSize(&size), vst3::kResultTrue);
                     EXPECT_EQ(size.getWidth(), before.getWidth());
                     EXPECT_EQ(size.getHeight(), before.getHeight());
                 }
                 vst3::ViewRect far{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
                 EXPECT_EQ(h.view->checkSizeConstraint(&far), vst3::kResultFalse);
                 EXPECT_EQ(h.view->onSize(nullptr), vst3::kInvalidArgument);
             }
             EXPECT_EQ(h.view->removed(), vst3::kResultOk);
         }},
        {"removed before attached, attached twice, released without removed",
         [](Host& h) {
             h.view->setFrame(&h.frame);
             EXPECT_EQ(h.view->removed(), vst3::kResultFalse);
             ASSERT_EQ(h.Attach(), vst3::kResultOk);
             EXPECT_NE(h.Attach(), vst3::kResultOk);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRunLoop loop;
        TestFrame frame(loop);
        auto plugin = vst3host::Plugin::Create(*module, TestGainCid().bytes, &error);
        ASSERT_NE(plugin, nullptr) << error;
        vst3::IPlugView* view = plugin->Controller()->createView("editor");
        ASSERT_NE(view, nullptr);
        Host host{std::move(plugin), view, frame, parent};
        c.steps(host);
        loop.RunFor(50);
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
        EXPECT_EQ(loop.Timers(), 0);
        EXPECT_EQ(parent.Children(), 0u) << "a window was left behind";
        EXPECT_EQ(frame.References(), 0u);
    }
}

// The user kills the editor's window (xkill), or its display connection
// drops: the host process lives on, its audio goes on, and it can close the
// view and open a new one.
TEST(HostedView, AKilledEditorConnectionLeavesTheHostRunning) {
    const char* display = UseTestDisplay();
    if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
    DisplayLock lock(display);
    std::string error;
    auto module = vst3host::Module::Load(ORVAT_TESTPLUGIN_BUNDLE, &error);
    ASSERT_NE(module, nullptr) << error;
    auto plugin = vst3host::Plugin::Create(*module, TestGainCid().bytes, &error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(plugin->SetChannels(2));
    ASSERT_TRUE(plugin->Prepare(48000.0, 256));
    const auto process = [&] {
        std::vector<float> l(256, 0.25f), r(256, -0.25f), ol(256), orr(256);
        const float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        EXPECT_EQ(plugin->Process(in, out, 256, nullptr), vst3::kResultOk);
        return ol[200];
    };
    const float before = process();
    HostParentWindow parent(800, 600);
    ASSERT_TRUE(parent.Ok());
    TestRunLoop loop;
    TestFrame frame(loop);
    const auto open = [&] {
        vst3::IPlugView* view = plugin->Controller()->createView("editor");
        if (!view) return view;
        view->setFrame(&frame);
        EXPECT_EQ(view->attached(parent.Handle(), "X11EmbedWindowID"), vst3::kResultOk);
        loop.RunFor(200);
        return view;
    };
    const auto close = [&](vst3::IPlugView* view) {
        EXPECT_EQ(view->removed(), vst3::kResultOk);
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
        EXPECT_EQ(parent.Children(), 0u) << "a window was left behind";
    };

    vst3::IPlugView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(loop.Timers(), 2);
    {
        XUser u;
        ASSERT_TRUE(u.Ok());
        Window root = 0, up = 0, *children = nullptr;
        unsigned n = 0;
        XQueryTree(u.Display(), reinterpret_cast<Window>(parent.Handle()), &root, &up, &children,
                   &n);
        ASSERT_EQ(n, 1u);
        XKillClient(u.Display(), children[0]);
        XFree(children);
        u.Sync();
    }
    loop.RunFor(300);
    EXPECT_EQ(loop.Timers(), 0);
    EXPECT_EQ(loop.Handlers(), 0);
    EXPECT_EQ(process(), before);
    // The host goes on calling the view as it would.
    vst3::ViewRect size{};
    EXPECT_EQ(view->getSize(&size), vst3::kResultTrue);
    vst3::ViewRect bigger{0, 0, size.getWidth() + 10, size.getHeight() + 10};
    view->onSize(&bigger);
    view->onWheel(1.f);
    view->onKeyDown('a', 0, 0);
    close(view);

    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(loop.Timers(), 2);
    {
        XUser look;
        EXPECT_EQ(look.Grab(0, 0, 200, 80).At(40, 40), 0xF0A028u); // the Level bar again
    }
    EXPECT_EQ(process(), before);
    close(view);
    EXPECT_EQ(loop.Timers(), 0);
}

} // namespace
