#pragma once
// The editor's view inside a Windows host: a child window (Win32EditorWindow)
// in the HWND the host gives, showing the graphics context's pixels, with the
// presenter for menus, the typed-value field, dialogs and the shell.
//
// Call order (see platform/vst3/abi/PlugView.h):
//  1. setFrame(frame), getSize: the graphics context is created early when the
//     host wants the size before attaching.
//  2. attached(parent, "HWND"): the child window, its display timer (the
//     context's frame rate) and 20 ms idle timer on the host's user-interface
//     thread, the editor laid out (LayoutUI) and its first frame shown.
//  3. onSize / checkSizeConstraint / key calls while open; IGraphics::Resize
//     asks the host through IPlugFrame::resizeView.
//  4. removed(): the window and everything it started go; the editor is
//     destroyed.
//
// Instead of 2-4 the view can open offscreen (IOffscreenEditor, PlugViewBase).

#include "platform/window/PlugViewBase.h"
#include "platform/window/win32/Win32EditorWindow.h"
#include "platform/window/win32/Win32Presenter.h"

#include <memory>

namespace platform::window {

class Win32PlugView final : public PlugViewBase,
                            private IEditorWindowClient,
                            private IWin32ViewServices {
public:
    explicit Win32PlugView(std::unique_ptr<IEditorBinding> binding);

    // IPlugView: the window's part.
    vst3::tresult ORVAT_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult ORVAT_VST3_CALL removed() override;
    vst3::tresult ORVAT_VST3_CALL onWheel(float distance) override;
    vst3::tresult ORVAT_VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                            vst3::int16 modifiers) override;
    vst3::tresult ORVAT_VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode,
                                          vst3::int16 modifiers) override;

    // For tests and diagnostics: the child window (null when not attached),
    // how often pixels were put on it, the text entry.
    HWND__* Window() const { return mWindow ? mWindow->Handle() : nullptr; }
    long PresentCount() const { return mWindow ? mWindow->PaintCount() : 0; }
    bool IsTextEntryOpen() const;
    std::string TextEntryText() const;

private:
    ~Win32PlugView() override;

    bool HasWindow() const override { return mWindow != nullptr; }
    void CloseWindow() override;
    void WindowTakesSize(int width, int height) override;

    // IEditorWindowClient
    void OnDisplayTick() override;
    void OnIdleTick() override;
    EditorPixels Pixels() override;
    void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY,
                     const iplug::igraphics::IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod,
                      float delta) override;
    bool OnKey(const KeyInput& key) override;
    void* OnEditColour(void* dc, HWND__* control) override;

    // IWin32ViewServices
    bool RequestResize(const iplug::igraphics::IResizeRequest& request) override;
    void HideCursor(bool hide, bool lock) override;

    std::unique_ptr<Win32EditorWindow> mWindow;
    Win32Presenter* mPresenter = nullptr; // owned by the graphics context
    bool mNeedFullPresent = true;
};

} // namespace platform::window
