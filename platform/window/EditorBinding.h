#pragma once
// What the window asks of the editor it shows: the plug-in's two editor hooks,
// the end of the editor, and the plug-in's idle work. PlugEditorBinding serves
// them from an IEditorDelegate (the plug-in base); a test may bring its own.
//
// Everything here is [ui thread].

#include "platform/graphics/IGraphics.h"
#include "platform/vst3/abi/FUnknown.h"
#include "platform/vst3/abi/PlugView.h"

#include <memory>

namespace platform::window {

class IEditorBinding {
public:
    virtual ~IEditorBinding() = default;

    // The editor's graphics context at its base size and stored scale (the
    // plug-in's CreateGraphics); null when there is no editor. Asked when the
    // view opens, or earlier when the host wants the size before that.
    virtual std::unique_ptr<iplug::igraphics::IGraphics> CreateGraphics() = 0;
    // The window is open and shows graphics: attach the controls (LayoutUI).
    virtual void LayoutUI(iplug::igraphics::IGraphics& graphics) = 0;
    // The window closes; graphics is destroyed right after this returns.
    virtual void CloseUI(iplug::igraphics::IGraphics& graphics) { (void)graphics; }
    // Every 20 ms while the view is open.
    virtual void OnIdle() {}
    // The host context the instance holds now (null once it is terminated),
    // when the host offers its run loop there rather than through the plug-in
    // frame. Not owned: used at once, never kept.
    virtual vst3::FUnknown* HostContext() { return nullptr; }
};

// The window system's view for the editor that binding serves (X11 on Linux,
// Win32 on Windows), with one reference; the caller hands it to the host from
// IEditController::createView.
vst3::IPlugView* CreatePlugView(std::unique_ptr<IEditorBinding> binding);

} // namespace platform::window
