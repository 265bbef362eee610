#pragma once
// What the widget tests share: a delegate that records every host edit the
// widgets make ("begin i", "send i v", "end i", i the host index) and holds a
// theme store and a real engine's parameters, and an offscreen context with
// the editor's fonts, at 100 % or 200 %, with the default theme, an empty
// theme or no delegate at all. The offscreen context drives the process clock
// while it lives, so AdvanceTime moves every widget timing.

#include "core/engine/VuskFx.h"
#include "platform/graphics/OffscreenGraphics.h"
#include "platform/plug/IEditorDelegate.h"
#include "plugin/theme/DefaultTheme.h"
#include "plugin/theme/StyleOwner.h"
#include "tests/platform/graphics/EditorFonts.h"
#include "ui/toolkit/Widget.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace iplug::igraphics {
// Readable colours and rectangles in test failures.
inline void PrintTo(const IColor& c, std::ostream* os) {
    *os << "IColor(" << c.A << ", " << c.R << ", " << c.G << ", " << c.B << ")";
}
inline void PrintTo(const IRECT& r, std::ostream* os) {
    *os << "IRECT(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
}
} // namespace iplug::igraphics

namespace orvat::test {

using iplug::igraphics::IColor;
using iplug::igraphics::OffscreenGraphics;

// The editor delegate of the tests: the plug-in's two faces that widgets see
// (IEditorDelegate for host edits, StyleOwner for the theme) over the
// parameters of a real engine.
class RecordingDelegate : public iplug::IEditorDelegate, public StyleOwner {
public:
    void SendParameterValueFromUI(int paramIdx, double normalizedValue) override {
        char text[64];
        std::snprintf(text, sizeof text, "send %d %g", paramIdx, normalizedValue);
        log.emplace_back(text);
        lastSent = normalizedValue;
    }
    void BeginInformHostOfParamChangeFromUI(int paramIdx) override {
        log.push_back("begin " + std::to_string(paramIdx));
    }
    void EndInformHostOfParamChangeFromUI(int paramIdx) override {
        log.push_back("end " + std::to_string(paramIdx));
    }
    int NParams() const override { return static_cast<int>(fx.hostParams.size()); }
    iplug::IParam* GetParam(int) override { return nullptr; }

    Param& P(VuskFx::EParam which) { return fx.params[which]; }

    VuskFx fx;
    std::vector<std::string> log;
    double lastSent = -1;
};

enum class Theme { Default, Empty, NoDelegate };

inline const char* ThemeName(Theme t) {
    switch (t) {
    case Theme::Default:
        return "default";
    case Theme::Empty:
        return "empty";
    case Theme::NoDelegate:
        return "none";
    }
    return "";
}

// An offscreen editor-sized context with the fonts loaded, its delegate and
// theme as asked.
class ToolkitScene {
public:
    explicit ToolkitScene(float scale = 1.f, Theme theme = Theme::Default, int width = 644,
                          int height = 486)
        : delegate(std::make_unique<RecordingDelegate>()),
          off(width, height, scale, theme == Theme::NoDelegate ? nullptr : delegate.get()),
          scale(scale) {
        if (theme == Theme::Default) delegate->LoadTheme(std::string(DefaultThemeText()), true);
        LoadEditorFonts(off.Graphics());
    }

    IGraphics& G() { return off.Graphics(); }
    RecordingDelegate& D() { return *delegate; }
    // Attaches and returns the widget with its own type.
    template <class T> T* Attach(T* control) {
        off.Graphics().AttachControl(control);
        return control;
    }
    // One display frame of the editor: every widget's UpdateFrame, then the redraw.
    bool Frame() {
        UpdateWidgetFrames(off.Graphics());
        return off.Frame();
    }
    // Pixel at unscaled (x, y), whatever the scale.
    IColor At(float x, float y) const {
        return off.Pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }

    std::unique_ptr<RecordingDelegate> delegate; // outlives the context
    OffscreenGraphics off;
    float scale;
};

// Fills its rectangle and counts the presses that reach it: something for
// click-through tests to land on.
class PressTarget : public Widget {
public:
    explicit PressTarget(const IRECT& r) : Widget(r, nullptr) {}
    void Draw(IGraphics&) override {}
    void OnMouseDown(float, float, const IMouseMod&) override { ++presses; }
    int presses = 0;
};

// Directory where tests leave pictures for a person to look at.
inline std::string OutputPath(const std::string& name) {
#ifdef ORVAT_TOOLKIT_TEST_OUTPUT
    return std::string(ORVAT_TOOLKIT_TEST_OUTPUT) + "/" + name;
#else
    return name;
#endif
}

} // namespace orvat::test
