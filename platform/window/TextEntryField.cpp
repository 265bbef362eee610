/*
 * Runs a one-line text editor in its own X child window. X events and keys passed in by the owner
 * meet in HandleKey, where LineEdit changes the text and its result decides whether to redraw, use
 * the clipboard or report the end through mDone. The canvas callback draws text, selection and
 * caret from the current state, and OffsetAt reverses that layout for the mouse, so both have to
 * use the same padding and scroll. A nonzero mWindow marks the field as open.
 */
#include "platform/window/TextEntryField.h"

#include "platform/window/PanelCanvas.h"
#include "platform/window/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

namespace platform::window {

using namespace iplug::igraphics;

TextEntryField::TextEntryField(X11Connection& connection, XId parent, const IRECT& rect,
                               const IText& style, const std::string& text,
                               std::function<void(bool)> done)
    : mConnection(connection), mParent(parent), mStyle(style), mEdit(text), mDone(std::move(done)) {
    mX = static_cast<int>(std::floor(rect.L));
    mY = static_cast<int>(std::floor(rect.T));
    // Left and top round down, right and bottom round up, so the window covers the whole
    // rectangle: L = 10.6 and R = 50.2 give mX = 10 and mW = 41. The minimum also keeps the size
    // above zero, which X refuses for a window.
    mW = std::max(8, static_cast<int>(std::ceil(rect.R)) - mX);
    mH = std::max(8, static_cast<int>(std::ceil(rect.B)) - mY);
    Display* dpy = mConnection.Dpy();
    XSetWindowAttributes attrs{};
    attrs.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | FocusChangeMask | StructureNotifyMask;
    attrs.background_pixel = 0;
    mWindow = XCreateWindow(dpy, parent, mX, mY, static_cast<unsigned>(mW),
                            static_cast<unsigned>(mH), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWEventMask | CWBackPixel, &attrs);
    mConnection.AddSink(mWindow, this);
    XMapRaised(dpy, mWindow);
    XSync(dpy, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    // Has to be read before the field takes the focus, or Close would have nothing to give back.
    mPreviousFocus = focus;
    XSetInputFocus(dpy, mWindow, RevertToParent, CurrentTime);
    // The field draws in window pixels: the style's size is already scaled.
    mCanvas =
        std::make_unique<PanelCanvas>(mConnection, mWindow, mW, mH, 1.f, [this](IGraphics& g) {
            const IRECT all(0.f, 0.f, static_cast<float>(mW), static_cast<float>(mH));
            g.FillRect(mStyle.mTextEntryBGColor, all);
            IText t = mStyle;
            t.mFGColor = mStyle.mTextEntryFGColor;
            t.mAlign = EAlign::Near;
            t.mVAlign = EVAlign::Middle;
            const float pad = 3.f;
            const std::string& s = mEdit.Text();
            // Turns a byte offset into a distance from the start of the text by measuring
            // everything before it.
            auto xOf = [&](int offset) {
                const std::string part = s.substr(0, static_cast<size_t>(offset));
                IRECT r;
                return part.empty() ? 0.f : g.MeasureText(t, part.c_str(), r);
            };
            const float caretX = xOf(mEdit.Caret());
            const float room = mW - 2 * pad;
            // Scrolls just enough to keep the caret in view. With mW = 100 the room is 94: a caret
            // at 120 sets mScroll to 26 and is drawn at x = 97; moving it back to 10 sets mScroll
            // to 10 and draws it at the left padding.
            if (caretX - mScroll > room) mScroll = caretX - room;
            if (caretX < mScroll) mScroll = caretX;
            const float x0 = pad - mScroll;
            if (mEdit.HasSelection()) {
                const float a = xOf(mEdit.SelectionStart());
                const float b = xOf(mEdit.SelectionEnd());
                g.FillRect(IColor(255, 120, 160, 230), IRECT(x0 + a, 2.f, x0 + b, mH - 2.f));
            }
            g.DrawText(t, s.c_str(), IRECT(x0, 0.f, x0 + 100000.f, static_cast<float>(mH)));
            g.FillRect(t.mFGColor, IRECT(x0 + caretX, 3.f, x0 + caretX + 1.f, mH - 3.f));
            g.DrawRect(t.mFGColor, all.GetPadded(-0.5f));
        });
    Redraw();
}

TextEntryField::~TextEntryField() {
    Close();
}

void TextEntryField::Redraw() {
    if (mCanvas && mWindow) mCanvas->Redraw();
}

bool TextEntryField::Contains(int x, int y) const {
    return mWindow && x >= mX && x < mX + mW && y >= mY && y < mY + mH;
}

// Can be called repeatedly: the first call clears mWindow, so a later one, such as the
// destructor's, returns at once.
void TextEntryField::Close() {
    if (!mWindow) return;
    if (mConnection.IsLost()) { // the server took the window with the connection
        mConnection.RemoveSink(mWindow);
        mCanvas.reset();
        mWindow = 0;
        return;
    }
    Display* dpy = mConnection.Dpy();
    Window focus = 0;
    int revert = 0;
    // Asked while the window still exists, because destroying it makes the server move the focus
    // to the parent and the comparison with mWindow below would then fail.
    XGetInputFocus(dpy, &focus, &revert);
    mConnection.RemoveSink(mWindow);
    mCanvas.reset();
    XDestroyWindow(dpy, mWindow);
    // Give the focus back to whoever had it, unless it has moved on meanwhile.
    if (focus == mWindow && mPreviousFocus && mPreviousFocus != PointerRoot)
        XSetInputFocus(dpy, mPreviousFocus, RevertToParent, CurrentTime);
    XFlush(dpy);
    mWindow = 0;
}

// Finds the character boundary nearest to window position x by measuring each prefix of the text.
// Positions left of the text give 0, those past its end give the full length, and a tie keeps the
// earlier boundary.
int TextEntryField::OffsetAt(float x) {
    if (!mCanvas) return 0;
    IGraphics& g = mCanvas->Graphics();
    IText t = mStyle;
    const std::string& s = mEdit.Text();
    // Undoes the drawing offset: with mScroll = 26, a click at x = 50 lies 73 pixels into the
    // text.
    const float target = x - 3.f + mScroll;
    int best = 0;
    float bestDist = std::fabs(target);
    for (size_t i = 1; i <= s.size(); ++i) {
        // Skips UTF-8 continuation bytes, so the caret cannot land inside a character: for a
        // two-byte letter at the start, offset 1 is passed over and 2 is measured.
        if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        IRECT r;
        const float w = g.MeasureText(t, s.substr(0, i).c_str(), r);
        if (std::fabs(target - w) < bestDist) {
            bestDist = std::fabs(target - w);
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TextEntryField::HandleKey(const KeyInput& key) {
    if (!mWindow) return;
    switch (mEdit.HandleKey(key)) {
    case LineEdit::Result::Confirm:
        // The callback may come back to Close this field, so nothing here touches the window after
        // it.
        if (mDone) mDone(true);
        return;
    case LineEdit::Result::Cancel:
        if (mDone) mDone(false);
        return;
    case LineEdit::Result::Copy:
        mConnection.SetClipboardText(mEdit.SelectedText(), mParent, mConnection.LastEventTime());
        return;
    case LineEdit::Result::Paste:
        mEdit.Insert(mConnection.RequestClipboardText(mWindow));
        Redraw();
        return;
    default:
        Redraw();
        return;
    }
}

void TextEntryField::HandleXEvent(const _XEvent& ev) {
    switch (ev.type) {
    case Expose:
        // The count says how many Expose events are still to follow; only the last of a batch
        // presents.
        if (ev.xexpose.count == 0 && mCanvas) mCanvas->Present();
        break;
    case KeyPress:
        HandleKey(TranslateKeyEvent(ev));
        break;
    case ButtonPress:
        if (ev.xbutton.button == Button1) {
            mSelecting = true;
            // Shift extends the selection from where it stands; a plain press moves the caret, and
            // the drag that follows selects from there.
            mEdit.SetCaret(OffsetAt(static_cast<float>(ev.xbutton.x)),
                           (ev.xbutton.state & ShiftMask) != 0);
            Redraw();
        }
        break;
    case MotionNotify:
        if (mSelecting) {
            mEdit.SetCaret(OffsetAt(static_cast<float>(ev.xmotion.x)), true);
            Redraw();
        }
        break;
    case ButtonRelease:
        mSelecting = false;
        break;
    case FocusOut:
        // A grab (a menu) or the pointer's own focus games are no real loss.
        if (ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyInferior &&
            ev.xfocus.detail != NotifyPointer && mDone)
            mDone(false);
        break;
    // The window can go without Close, for instance together with its parent. Clearing mWindow
    // keeps Close from destroying it a second time.
    case DestroyNotify:
        if (ev.xdestroywindow.window == mWindow) {
            mConnection.RemoveSink(mWindow);
            mWindow = 0;
        }
        break;
    default:
        break;
    }
}

} // namespace platform::window
