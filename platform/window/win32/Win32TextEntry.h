#pragma once
// The typed-value field on Windows: the system's own edit control over the
// editor at the rectangle the control asked for, in its text size, so typing,
// the caret, selection, the clipboard and input methods are the ones the user
// knows. It takes the keyboard focus while open and gives it back after.
//
// Enter confirms; Escape and the loss of the focus cancel, as on Linux. Keys
// the host forwards to the view reach it through HandleKey. The field
// reports through done(confirmed); the presenter then closes it.
//
// [ui thread]

#include "platform/graphics/IGraphicsStructs.h"
#include "platform/window/LineEdit.h"

#include <functional>
#include <string>

struct HWND__;
struct HFONT__;
struct HBRUSH__;

namespace platform::window {

class Win32TextEntry {
public:
    Win32TextEntry(HWND__* parent, const iplug::igraphics::IRECT& windowRect,
                   const iplug::igraphics::IText& style, float scale, const std::string& text,
                   std::function<void(bool confirmed)> done);
    ~Win32TextEntry();
    Win32TextEntry(const Win32TextEntry&) = delete;
    Win32TextEntry& operator=(const Win32TextEntry&) = delete;

    bool IsOpen() const { return mEdit != nullptr && !mClosed; }
    // The text typed so far, UTF-8.
    std::string Text() const;
    // A key from the host's key calls.
    void HandleKey(const KeyInput& key);
    // Hides the field and gives the focus back; the window goes with the object.
    void Close();
    // True when window pixel (x, y) of the parent lies inside the field.
    bool Contains(int x, int y) const;
    HWND__* Handle() const { return mEdit; }

    // The edit control's messages, before the control's own handling.
    bool Intercept(unsigned message, unsigned long long wParam);
    // The colours for the parent's WM_CTLCOLOREDIT: the brush to return.
    HBRUSH__* Colour(void* dc) const;

private:
    void Finish(bool confirmed);

    HWND__* mEdit = nullptr;
    HWND__* mPreviousFocus = nullptr;
    HFONT__* mFont = nullptr;
    HBRUSH__* mBackground = nullptr;
    unsigned long mTextColour = 0, mBackColour = 0;
    int mX, mY, mW, mH;
    std::function<void(bool)> mDone;
    bool mClosed = false;
    bool mFinished = false;
};

} // namespace platform::window
