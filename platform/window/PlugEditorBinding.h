#pragma once
// The window's link to the plug-in base: the editor comes from the plug-in's
// CreateGraphics (the context is ours from then on) and LayoutUI, after which
// the linked controls take the parameters' current values; the base
// learns of the open context (SetUI, and SetEditorView so that host-side
// parameter changes reach the linked controls), and the base's idle work runs
// on the view's 20 ms timer.
//
// CreateEditorView is the module's vst3::EditorViewFactory (registered by
// RegisterEditorView.cpp), which PlugComponent::createView calls.
//
// Everything here is [ui thread].

#include "platform/plug/IEditorDelegate.h"
#include "platform/vst3/EditorViewFactory.h"
#include "platform/window/EditorBinding.h"

#include <functional>

namespace platform::window {

class PlugEditorBinding final : public IEditorBinding, private iplug::IEditorView {
public:
    // hostContext (may be empty) gives the instance's host context when the
    // view looks for a run loop. plug must outlive the binding: with an owner
    // (the object that owns plug, may be null) the binding holds a reference
    // on it until its end, so the plug-in outlives its editor whatever order
    // the host releases them in. onEnd runs last before that reference goes.
    PlugEditorBinding(iplug::IEditorDelegate& plug, vst3::HostContextSource hostContext,
                      std::function<void()> onIdle, vst3::FUnknown* owner = nullptr,
                      std::function<void()> onEnd = nullptr);
    ~PlugEditorBinding() override;

    std::unique_ptr<iplug::igraphics::IGraphics> CreateGraphics() override;
    void LayoutUI(iplug::igraphics::IGraphics& graphics) override;
    void CloseUI(iplug::igraphics::IGraphics& graphics) override;
    void OnIdle() override;
    vst3::FUnknown* HostContext() override { return mHostContext ? mHostContext() : nullptr; }

private:
    void UpdateLinkedControls(int paramIdx, double normalizedValue) override;

    iplug::IEditorDelegate& mPlug;
    vst3::HostContextSource mHostContext;
    std::function<void()> mOnIdle;
    vst3::FUnknown* mOwner;
    std::function<void()> mOnEnd;
    iplug::igraphics::IGraphics* mOpen = nullptr;
};

// The view for IEditController::createView, with one reference. A plug-in whose
// CreateGraphics gives no context shows no editor: getSize and attached fail.
// owner and onEnd: see PlugEditorBinding (onEnd runs when the view is gone).
vst3::IPlugView* CreateEditorView(iplug::IEditorDelegate& plug, vst3::HostContextSource hostContext,
                                  std::function<void()> onIdle, vst3::FUnknown* owner = nullptr,
                                  std::function<void()> onEnd = nullptr);

} // namespace platform::window
