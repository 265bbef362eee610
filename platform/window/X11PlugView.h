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

#include "platform/vst3/abi/RunLoop.h"
#include "platform/window/PlugViewBase.h"

#include <memory>
#include <string>

namespace platform::window {

class X11Connection;
class X11Image;
class X11Presenter;
class RunLoopTimer;
class RunLoopFdWatch;
class ViewEvents;

class X11PlugView final : public PlugViewBase {
public:
    // The new view has one reference.
    explicit X11PlugView(std::unique_ptr<IEditorBinding> binding);

    // IPlugView: the window's part.
    vst3::tresult ORVAT_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL removed() override;
    vst3::tresult ORVAT_VST3_CALL onWheel(float distance) override;
    vst3::tresult ORVAT_VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                            vst3::int16 modifiers) override;
    vst3::tresult ORVAT_VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode,
                                          vst3::int16 modifiers) override;

    // For tests and diagnostics: the child window (0 when not attached) and
    // whether images go through shared memory.
    unsigned long WindowId() const;
    bool UsesSharedMemory() const;
    // How often pixels were put into the window (idle frames put none).
    long PresentCount() const;
    bool IsTextEntryOpen() const;
    std::string TextEntryText() const;

private:
    friend class ViewEvents;
    ~X11PlugView() override;

    bool HasWindow() const override { return mEvents != nullptr; }
    void CloseWindow() override;
    void WindowTakesSize(int width, int height) override;
    bool ConnectionLost();
    void OnDisplayTick();
    void OnIdleTick();
    void OnConnectionReadable();

    vst3::IRunLoop* mRunLoop = nullptr;
    std::unique_ptr<ViewEvents> mEvents; // the window and its input, while attached
};

} // namespace platform::window
