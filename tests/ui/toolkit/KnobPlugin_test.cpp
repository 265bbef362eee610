// A knob with the real plug-in as its editor delegate: what it does reaches
// the host and, through the plug-in's event list, the engine.

#include "ui/toolkit/KnobWidget.h"

#include "platform/plug/IHostConnection.h"
#include "tests/plugin/support/PluginFixture.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct RecordingHost : iplug::IHostConnection {
    void BeginEdit(int idx) override { log.push_back("begin " + std::to_string(idx)); }
    void PerformEdit(int idx, double v) override {
        log.push_back("perform " + std::to_string(idx));
        last = v;
    }
    void EndEdit(int idx) override { log.push_back("end " + std::to_string(idx)); }
    std::vector<std::string> log;
    double last = -1;
};

using iplug::igraphics::OffscreenGraphics;

class KnobOnPlugin : public PluginFixture {
protected:
    // Runs body with the plug-in built and connected to host, and an
    // offscreen editor context over it; the host is let go whatever body does.
    void WithEditor(const std::function<void(VuskPlugin&, OffscreenGraphics&)>& body) {
        VuskPlugin& p = Make();
        p.WrapperSetHost(&host);
        {
            OffscreenGraphics off(200, 150, 1.f, &p);
            body(p, off);
        }
        p.WrapperSetHost(nullptr);
    }

    RecordingHost host;
};

TEST_F(KnobOnPlugin, DragReachesTheHostAndTheEngine) {
    WithEditor([&](VuskPlugin& p, OffscreenGraphics& off) {
        Param& drive = p.mFx.params[VuskFx::kDrive];
        off.Graphics().AttachControl(
            new KnobWidget(IRECT(10, 10, 90, 110), &drive, KnobWidget::Knob, "knob", nullptr));
        off.Frame();
        off.MouseDown(50, 60);
        for (int i = 1; i <= 10; ++i) {
            off.AdvanceTime(0.02);
            off.MouseDrag(50, 60 - 2 * i);
        }
        off.MouseUp(50, 40);
        const float dragged = drive.value;
        EXPECT_GT(dragged, 10.f);
        const std::string id = std::to_string(drive.hostIndex);
        ASSERT_GE(host.log.size(), 3u);
        EXPECT_EQ(host.log.front(), "begin " + id);
        EXPECT_EQ(host.log.back(), "end " + id);
        EXPECT_DOUBLE_EQ(host.last, drive.ToNormalized(dragged));

        Process(64);
        EXPECT_FLOAT_EQ(drive.value, dragged);
        EXPECT_FLOAT_EQ(p.GetParam(drive.hostIndex)->GetNormalized(), drive.ToNormalized(dragged));
    });
}

// The plug-in resets Balance when Channel Mode flips; the host hears both, so
// its automation lanes and the engine agree.
TEST_F(KnobOnPlugin, ChannelModeClickTellsTheHostTheModeAndTheResetBalance) {
    WithEditor([&](VuskPlugin& p, OffscreenGraphics& off) {
        Param& mode = p.mFx.params[VuskFx::kChannelMode];
        Param& balance = p.mFx.params[VuskFx::kBalance];
        balance.SetValue(30);
        auto* k =
            new KnobWidget(IRECT(10, 10, 90, 34), &mode, KnobWidget::NumBox, "numbox", nullptr);
        k->mCoupledParams = {&balance};
        off.Graphics().AttachControl(k);
        off.Frame();
        host.log.clear();
        off.Click(50, 20);
        EXPECT_EQ(mode.value, 1.f);
        EXPECT_EQ(balance.value, 0.f);
        const std::string m = std::to_string(mode.hostIndex), b = std::to_string(balance.hostIndex);
        EXPECT_EQ(host.log, (std::vector<std::string>{"begin " + m, "perform " + m, "begin " + b,
                                                      "perform " + b, "end " + b, "end " + m}));
        EXPECT_DOUBLE_EQ(p.GetParam(balance.hostIndex)->GetNormalized(), 0.5);
        Process(64);
        EXPECT_EQ(mode.value, 1.f);
        EXPECT_EQ(balance.value, 0.f);
    });
}

} // namespace
