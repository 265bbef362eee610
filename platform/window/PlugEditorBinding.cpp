/*
 * Connects the plug-in's editor hooks to the window that shows the editor. mOpen points to the
 * graphics context from LayoutUI to CloseUI and is null otherwise; parameter updates are forwarded
 * only while it is set. The owner reference, when an owner is given, is held from construction to
 * the end of the destructor.
 */
#include "platform/window/PlugEditorBinding.h"

#include "platform/plug/IParam.h"

namespace platform::window {

using iplug::igraphics::IGraphics;

PlugEditorBinding::PlugEditorBinding(iplug::IEditorDelegate& plug,
                                     vst3::HostContextSource hostContext,
                                     std::function<void()> onIdle, vst3::FUnknown* owner,
                                     std::function<void()> onEnd)
    : mPlug(plug), mHostContext(std::move(hostContext)), mOnIdle(std::move(onIdle)), mOwner(owner),
      mOnEnd(std::move(onEnd)) {
    if (mOwner) mOwner->addRef();
}

PlugEditorBinding::~PlugEditorBinding() {
    // Still set only if CloseUI did not run for this context; the plug-in must not keep pointers
    // to this object or its graphics.
    if (mOpen) {
        mPlug.SetEditorView(nullptr);
        mPlug.SetUI(nullptr);
    }
    // Runs while the owner reference is still held, so the callback comes before any destruction
    // the release causes.
    if (mOnEnd) mOnEnd();
    // Last: this may destroy the plug-in.
    if (mOwner) mOwner->release();
}

std::unique_ptr<IGraphics> PlugEditorBinding::CreateGraphics() {
    return std::unique_ptr<IGraphics>(mPlug.CreateGraphics());
}

void PlugEditorBinding::LayoutUI(IGraphics& graphics) {
    // Set before the plug-in's LayoutUI, so that updates arriving during layout already reach the
    // graphics.
    mOpen = &graphics;
    mPlug.SetUI(&graphics);
    mPlug.SetEditorView(this);
    mPlug.LayoutUI(&graphics);
    // Linked controls open showing the parameters as they are now.
    for (int i = 0; i < mPlug.NParams(); ++i)
        if (const iplug::IParam* p = mPlug.GetParam(i))
            graphics.SetControlValueFromDelegate(i, p->GetNormalized());
}

void PlugEditorBinding::CloseUI(IGraphics& graphics) {
    // A context other than the open one leaves the plug-in's view and UI as they are.
    if (mOpen != &graphics) return;
    mPlug.SetEditorView(nullptr);
    mPlug.SetUI(nullptr);
    mOpen = nullptr;
}

void PlugEditorBinding::OnIdle() {
    if (mOnIdle) mOnIdle();
}

void PlugEditorBinding::UpdateLinkedControls(int paramIdx, double normalizedValue) {
    if (mOpen) mOpen->SetControlValueFromDelegate(paramIdx, normalizedValue);
}

vst3::IPlugView* CreateEditorView(iplug::IEditorDelegate& plug, vst3::HostContextSource hostContext,
                                  std::function<void()> onIdle, vst3::FUnknown* owner,
                                  std::function<void()> onEnd) {
    return CreatePlugView(std::make_unique<PlugEditorBinding>(
        plug, std::move(hostContext), std::move(onIdle), owner, std::move(onEnd)));
}

} // namespace platform::window
