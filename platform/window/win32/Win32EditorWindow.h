#pragma once
// The editor's child window inside a Windows host: a window class of our own
// (registered once per module, with double clicks, and unregistered when the
// module unloads), the window found again from its handle through its user
// data, the display and idle timers of the window's own thread, the editor's
// pixels put on the window where they changed, and the mouse and keys handed
// to the client in window pixels.
//
// Mouse: the first button pressed captures the mouse until the last one is
// released; a capture taken away meanwhile (a menu, a dialog, the system)
// ends the gesture with a release at the last position, after the press has
// been handled when it happens inside it. Leaving the window is tracked and
// reported once no button is held. While the cursor is hidden with lock, it
// stays at the press point and the client sees the distance moved.
//
// Everything here is [ui thread]: the thread that made the window.

#include "platform/graphics/IGraphicsStructs.h"
#include "platform/window/DisplayFrame.h"
#include "platform/window/LineEdit.h"
#include "platform/window/PointerLock.h"
#include "platform/window/win32/Win32Keys.h"

#include <cstdint>
#include <memory>

struct HWND__;

namespace platform::window {

// The editor's pixels: premultiplied, blue-green-red-alpha bytes, top row first.
struct EditorPixels {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

class IEditorWindowClient {
public:
    // About fps times a second (the window paces its timer).
    virtual void OnDisplayTick() = 0;
    // Every 20 ms.
    virtual void OnIdleTick() = 0;
    virtual EditorPixels Pixels() = 0;
    virtual void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) = 0;
    virtual void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) = 0;
    virtual void OnMouseDrag(float x, float y, float dX, float dY,
                             const iplug::igraphics::IMouseMod& mod) = 0;
    virtual void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) = 0;
    virtual void OnMouseOut() = 0;
    virtual void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod,
                              float delta) = 0;
    // A key while the window has the focus; true when it was used.
    virtual bool OnKey(const KeyInput& key) = 0;
    // The brush (and colours set in dc) for an edit control of the window
    // (WM_CTLCOLOREDIT); null for the system's.
    virtual void* OnEditColour(void* dc, HWND__* control) {
        (void)dc;
        (void)control;
        return nullptr;
    }

protected:
    ~IEditorWindowClient() = default;
};

class Win32EditorWindow {
public:
    // A visible child window of parent at (0, 0), width x height pixels, its
    // timers running; null when the window cannot be made (parent is no window).
    static std::unique_ptr<Win32EditorWindow> Create(HWND__* parent, int width, int height, int fps,
                                                     IEditorWindowClient& client);
    // Shows the cursor again, stops the timers and destroys the window.
    ~Win32EditorWindow();
    Win32EditorWindow(const Win32EditorWindow&) = delete;
    Win32EditorWindow& operator=(const Win32EditorWindow&) = delete;

    HWND__* Handle() const { return mWindow; }
    // The pixels of rect (or all) are new: they are put on the window now.
    void Show(const FrameUpdate& update);
    void ResizeTo(int width, int height);
    void HideCursor(bool hide, bool lock);
    bool IsCursorHidden() const { return mCursorHidden; }
    // How often pixels were put on the window, and the last rectangle put.
    long PaintCount() const { return mPaints; }
    PixelRect LastPainted() const { return mLastPainted; }

    // The window procedure's work (public for the procedure only).
    long long Handle(unsigned message, unsigned long long wParam, long long lParam);

private:
    Win32EditorWindow(IEditorWindowClient& client, int fps);
    void Paint();
    void ButtonDown(int x, int y, const iplug::igraphics::IMouseMod& mod);
    void ButtonUp(int x, int y, const iplug::igraphics::IMouseMod& mod);
    void Move(int x, int y, const iplug::igraphics::IMouseMod& mod);
    void EndGesture();

    IEditorWindowClient& mClient;
    HWND__* mWindow = nullptr;
    FramePacer mPacer;
    long long mClockFrequency = 1;
    long mPaints = 0;
    PixelRect mLastPainted;
    int mButtonsDown = 0;
    int mInPress = 0;
    bool mGestureLost = false;
    bool mTrackingLeave = false;
    bool mCursorHidden = false;
    PointerLock mPointer;
    Utf16Chars mChars;
};

} // namespace platform::window
