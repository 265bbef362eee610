#pragma once
// What the editor's view is in every window system: the reference count, the
// view's own reference during calls (the host may drop its last one inside
// them, so the end of a window waits for the outermost call), the graphics
// context made on first need, the size answers, the frame, and the editor
// opened without a window (IOffscreenEditor). A window system's view adds its
// window: the platform type, attached, removed, onSize, keys and the wheel.
//
// Sizes are physical pixels: the base size times the draw scale. The view has
// a fixed size (canResize is false); the only size changes are the editor's
// own scale changes, which come into force once the host agrees
// (ViewSizeHandshake). Every call is [ui thread].

#include "platform/vst3/abi/OffscreenEditor.h"
#include "platform/vst3/abi/PlugView.h"
#include "platform/window/EditorBinding.h"
#include "platform/window/ViewSize.h"

#include <atomic>
#include <memory>

namespace platform::window {

class PlugViewBase : public vst3::IPlugView, public vst3::IOffscreenEditor {
public:
    // FUnknown
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 ORVAT_VST3_CALL addRef() override;
    vst3::uint32 ORVAT_VST3_CALL release() override;

    // IPlugView: what needs no window.
    vst3::tresult ORVAT_VST3_CALL getSize(vst3::ViewRect* size) override;
    vst3::tresult ORVAT_VST3_CALL onSize(vst3::ViewRect* newSize) override;
    vst3::tresult ORVAT_VST3_CALL onFocus(vst3::TBool state) override;
    vst3::tresult ORVAT_VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult ORVAT_VST3_CALL canResize() override;
    vst3::tresult ORVAT_VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;

    // IOffscreenEditor
    vst3::tresult ORVAT_VST3_CALL openOffscreen(float scale) override;
    vst3::tresult ORVAT_VST3_CALL runFrame(vst3::TBool* redrawn) override;
    vst3::tresult ORVAT_VST3_CALL runIdle() override;
    vst3::tresult ORVAT_VST3_CALL mouseDown(float x, float y) override;
    vst3::tresult ORVAT_VST3_CALL mouseUp(float x, float y) override;
    vst3::tresult ORVAT_VST3_CALL mouseMove(float x, float y) override;
    vst3::tresult ORVAT_VST3_CALL getImage(vst3::OffscreenImage* image) override;
    vst3::tresult ORVAT_VST3_CALL closeOffscreen() override;

    // The editor (null when closed).
    iplug::igraphics::IGraphics* Graphics() const { return mGraphics.get(); }

protected:
    // The new view has one reference.
    explicit PlugViewBase(std::unique_ptr<IEditorBinding> binding);
    // The derived view calls EndView() in its own destructor, while its
    // window can still be torn down.
    virtual ~PlugViewBase();
    void EndView();

    // Whether the view shows its editor in a window now.
    virtual bool HasWindow() const = 0;
    // Closes the window and everything it started; the editor is gone after.
    virtual void CloseWindow() = 0;
    // The host gave the view this size: the window takes it and shows the
    // editor's pixels afresh.
    virtual void WindowTakesSize(int width, int height) = 0;

    bool EnsureGraphics();
    // Around every call that comes from the window system or the host's loop.
    void Enter();
    void Leave();
    // The window goes: at once, or when the outermost call returns.
    void TearDown();
    bool TearDownPending() const { return mTearDownPending; }
    bool IsOffscreen() const { return mOffscreen; }
    // The editor's size request (the presenter's RequestResize), through the
    // handshake with the host; true once it is in force.
    bool RequestSize(const iplug::igraphics::IResizeRequest& request);

    std::unique_ptr<IEditorBinding> mBinding;
    std::unique_ptr<iplug::igraphics::IGraphics> mGraphics;
    vst3::IPlugFrame* mFrame = nullptr;

private:
    ViewSizeHandshake::Sides SizeSides();
    void FinishTearDown();
    vst3::tresult OffscreenButton(float x, float y, bool down);

    ViewSizeHandshake mSize;
    std::atomic<vst3::uint32> mRefs{1};
    int mCallDepth = 0;
    bool mTearDownPending = false;
    bool mOffscreen = false;
    float mOffscreenX = 0.f, mOffscreenY = 0.f; // last pointer position, window pixels
};

} // namespace platform::window
