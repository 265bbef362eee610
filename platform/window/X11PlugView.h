#pragma once
// The editor's view inside a Linux VST3 host: an X11 child window (XEmbed-
// capable) in the window the host gives, showing the graphics context's image.
//
// Call order (see platform/vst3/abi/PlugView.h):
//  1. setFrame(frame), getSize: the graphics context is created early when the
//     host wants the size before attaching.
//  2. attached(parent, "X11EmbedWindowID"): opens an X connection, creates the
//     child window, finds the host's run loop (plug-in frame first, then the
//     host context), lays out the editor (LayoutUI) and starts the display
//     timer (the context's frame rate), the 20 ms idle timer and the watch on
//     the connection's descriptor.
//  3. onSize / checkSizeConstraint / key calls while open; IGraphics::Resize
//     asks the host through IPlugFrame::resizeView, and the new size comes
//     into force once the host agrees (ViewSizeHandshake).
//  4. removed(): everything above is torn down; the editor is destroyed.
// A connection that breaks while attached (the user kills the window, the
// server goes) stops the timers and the drawing; the host process lives on,
// removed() tidies up without touching the lost display, and a later
// attached() opens a new connection.
//
// Instead of 2-4 the view can open offscreen (IOffscreenEditor): the editor
// is made and laid out without a window, and its caller runs the frames, the
// idle work and the mouse.
//
// Sizes are physical pixels: the base size times the draw scale. The view has
// a fixed size (canResize is false); the only size changes are the editor's
// own scale changes. No thread of our own touches the editor: every call comes
// from the host's user-interface thread.

#include "platform/vst3/abi/OffscreenEditor.h"
#include "platform/vst3/abi/PlugView.h"
#include "platform/vst3/abi/RunLoop.h"
#include "platform/window/EditorBinding.h"
#include "platform/window/ViewSize.h"

#include <atomic>
#include <memory>

namespace platform::window {

class X11Connection;
class X11Image;
class X11Presenter;
class RunLoopTimer;
class RunLoopFdWatch;
class ViewEvents;

class X11PlugView final : public vst3::IPlugView, public vst3::IOffscreenEditor {
public:
    // The new view has one reference.
    explicit X11PlugView(std::unique_ptr<IEditorBinding> binding);

    // FUnknown
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 ORVAT_VST3_CALL addRef() override;
    vst3::uint32 ORVAT_VST3_CALL release() override;

    // IPlugView
    vst3::tresult ORVAT_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL removed() override;
    vst3::tresult ORVAT_VST3_CALL onWheel(float distance) override;
    vst3::tresult ORVAT_VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                            vst3::int16 modifiers) override;
    vst3::tresult ORVAT_VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode,
                                          vst3::int16 modifiers) override;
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

    // For tests and diagnostics: the child window (0 when not attached), the
    // editor (null when closed), and whether images go through shared memory.
    unsigned long WindowId() const;
    iplug::igraphics::IGraphics* Graphics() const { return mGraphics.get(); }
    bool UsesSharedMemory() const;
    // How often pixels were put into the window (idle frames put none).
    long PresentCount() const;
    bool IsTextEntryOpen() const;
    std::string TextEntryText() const;

private:
    friend class ViewEvents;
    ~X11PlugView();

    bool EnsureGraphics();
    vst3::tresult OffscreenButton(float x, float y, bool down);
    bool ConnectionLost();
    ViewSizeHandshake::Sides SizeSides();
    void OnDisplayTick();
    void OnIdleTick();
    void OnConnectionReadable();
    void TearDown();
    void FinishTearDown();
    void Enter();
    void Leave();

    std::atomic<vst3::uint32> mRefs{1};
    std::unique_ptr<IEditorBinding> mBinding;
    std::unique_ptr<iplug::igraphics::IGraphics> mGraphics;
    vst3::IPlugFrame* mFrame = nullptr;
    vst3::IRunLoop* mRunLoop = nullptr;
    std::unique_ptr<ViewEvents> mEvents; // the window and its input, while attached
    ViewSizeHandshake mSize;
    int mCallDepth = 0;
    bool mTearDownPending = false;
    bool mOffscreen = false;
    float mOffscreenX = 0.f, mOffscreenY = 0.f; // last pointer position, window pixels
};

// A view for the editor that binding serves, with one reference; the caller
// hands it to the host from IEditController::createView.
vst3::IPlugView* CreatePlugView(std::unique_ptr<IEditorBinding> binding);

} // namespace platform::window
