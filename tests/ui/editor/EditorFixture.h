#pragma once
// One plug-in with its data folder in a temporary folder, and its editor in an
// offscreen context opened the way the plug-in's window glue opens it:
// CreateGraphics at the stored scale, then LayoutUI attaching the editor under
// tag 0. The context's clock is the process clock while it lives.

#include "platform/graphics/OffscreenGraphics.h"
#include "plugin/shell/EditorFactory.h"
#include "plugin/shell/VuskPlugin.h"
#include "tests/plugin/support/ScopedDataHome.h"
#include "tests/support/TempDir.h"
#include "ui/editor/VuskGUI.h"
#include "ui/toolkit/KnobWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() : home(tmp.Sub("data")) { SetEditorFactory(&MakeVuskEditor); }
    ~EditorFixture() override {
        Close();
        SetEditorFactory(nullptr);
    }

    // The plug-in (after the test has put any files in place), set up for
    // 48 kHz stereo.
    VuskPlugin& Make() {
        plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
        plugin->WrapperSetupProcessing(48000.0, 512);
        return *plugin;
    }

    // Opens the editor at a scale and runs its first frame.
    VuskGUI& Open(float scale = 1.f) {
        if (!plugin) Make();
        off = std::make_unique<iplug::igraphics::OffscreenGraphics>(644, 486, scale, plugin.get());
        plugin->SetUI(&off->Graphics());
        plugin->LayoutUI(&off->Graphics());
        gui = dynamic_cast<VuskGUI*>(off->Graphics().GetControlWithTag(0));
        EXPECT_NE(gui, nullptr);
        off->Frame();
        return *gui;
    }
    void Close() {
        if (!off) return;
        plugin->SetUI(nullptr);
        gui = nullptr;
        off.reset();
    }
    // Frames over `seconds` of the context's clock at 60 a second.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            off->AdvanceTime(1.0 / 60.0);
            off->Frame();
        }
    }
    // Host index of an engine parameter.
    int HostIndex(int param) const {
        return plugin->mFx.params[static_cast<size_t>(param)].hostIndex;
    }
    // The knob among the context's controls bound to an engine parameter.
    KnobWidget* KnobOf(int param) const;
    std::string Output(const std::string& name) const {
        return std::string(ORVAT_EDITOR_TEST_OUTPUT) + "/" + name;
    }

    TempDir tmp;
    ScopedDataHome home;
    std::unique_ptr<VuskPlugin> plugin;
    std::unique_ptr<iplug::igraphics::OffscreenGraphics> off;
    VuskGUI* gui = nullptr;
};

inline KnobWidget* EditorFixture::KnobOf(int param) const {
    IGraphics& g = off->Graphics();
    for (int i = 0; i < g.NControls(); ++i) {
        auto* knob = dynamic_cast<KnobWidget*>(g.GetControl(i));
        if (knob && knob->mParam && knob->mParam->index == param) return knob;
    }
    return nullptr;
}
