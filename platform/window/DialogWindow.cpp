/*
 * Shows a modal message window over the editor, with selectable text, an optional one-line field
 * and a row of buttons, drawn directly on X11. The constructor measures and lays out everything in
 * unscaled units, then creates the window in pixels. After that, the connection's modal loop feeds
 * X events to the dialog, which updates the selection or the field and redraws. A button, Enter,
 * Escape or the window manager's close request stores a result, which ends the loop. Text
 * positions are byte offsets into the whole UTF-8 text, so a selection can span lines and be
 * copied exactly as it was given.
 */
#include "platform/window/DialogWindow.h"

#include "platform/window/LineEdit.h"
#include "platform/window/PanelCanvas.h"
#include "platform/window/X11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::window {

using namespace iplug::igraphics;

namespace {

constexpr float kPad = 16.f, kLineH = 19.f, kFont = 14.f, kFieldH = 26.f, kButtonH = 28.f,
                kButtonMinW = 84.f, kGap = 8.f, kMinBodyW = 300.f;
const IColor kBg(255, 240, 240, 240), kText(255, 20, 20, 20), kSel(255, 150, 185, 235),
    kEdge(255, 150, 150, 150), kButtonBg(255, 225, 225, 225), kDefaultEdge(255, 58, 110, 200),
    kWhite(255, 255, 255, 255);

// One line of the body: where it starts in the whole text and its bytes.
struct Line {
    size_t start;
    std::string text;
};

// Keeps each line's offset in the original text, so dropped line breaks do not shift positions:
// "a\r\nb" gives {0, "a"} and {3, "b"}. Empty text still gives one empty line.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (true) {
        const size_t nl = text.find('\n', pos);
        std::string s = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back({pos, s});
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    // A final line break leaves no extra empty line.
    if (lines.size() > 1 && lines.back().text.empty()) lines.pop_back();
    return lines;
}

// Climbs the window tree from w until the parent is the root, and returns that last window. A
// failed query or a zero w gives 0, which the caller takes as no top-level window.
Window TopLevelOf(Display* dpy, Window w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    while (w) {
        if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
    return 0;
}

class Dialog final : public X11EventSink {
public:
    // The order matters: Layout needs the button list filled and mMeasure ready, and Create needs
    // the size that Layout computes. A scale of zero or less counts as 1.
    Dialog(X11Connection& c, Window editor, const DialogSpec& spec, float scale)
        : mConn(c), mEditor(editor), mSpec(spec), mScale(scale > 0.f ? scale : 1.f),
          mLines(SplitLines(spec.text)), mField(spec.fieldText),
          mMeasure(std::make_unique<IGraphics>(nullptr, 1, 1, 60, 1.f)) {
        if (mSpec.buttons.empty()) mSpec.buttons = {"OK"};
        Layout();
        Create();
    }

    ~Dialog() {
        // The sink goes first, so that no event reaches a dialog being torn down, and the canvas
        // goes before the window it was made for. On a lost connection the Xlib calls are skipped.
        mConn.RemoveSink(mWin);
        mCanvas.reset();
        if (mConn.IsLost()) return;
        XDestroyWindow(mConn.Dpy(), mWin);
        XFlush(mConn.Dpy());
    }

    // A negative button means that the dialog is still open; Finish ends that state.
    bool Done() const { return mResult.button >= 0; }
    DialogResult Result() const { return mResult; }

    void HandleXEvent(const _XEvent& ev) override {
        switch (ev.type) {
        case Expose:
            // Expose events come in runs, and count tells how many still follow, so only the last
            // one presents.
            if (ev.xexpose.count == 0) mCanvas->Present();
            break;
        case MapNotify:
            // Focus waits for the map event because X raises an error for a window that is not
            // viewable.
            XSetInputFocus(mConn.Dpy(), mWin, RevertToParent, CurrentTime);
            break;
        case ClientMessage:
            if (static_cast<XId>(ev.xclient.data.l[0]) == mConn.Intern("WM_DELETE_WINDOW"))
                Finish(mSpec.cancelButton);
            break;
        case KeyPress:
            OnKey(TranslateKeyEvent(ev));
            break;
        case ButtonPress:
            // Events arrive in pixels while the layout is unscaled: at scale 2, pixel 100 is
            // position 50.
            OnPress(ev.xbutton.x / mScale, ev.xbutton.y / mScale, ev.xbutton.state);
            break;
        case MotionNotify:
            if (mDragging) {
                XEvent newer;
                XMotionEvent m = ev.xmotion;
                // Skips to the newest queued motion, since each step measures many text prefixes
                // and repaints; handling every event would let the selection lag behind the
                // pointer.
                while (XCheckTypedWindowEvent(mConn.Dpy(), mWin, MotionNotify, &newer))
                    m = newer.xmotion;
                mSelCaret = TextPosAt(m.x / mScale, m.y / mScale);
                Redraw();
            }
            break;
        case ButtonRelease:
            mDragging = false;
            break;
        default:
            break;
        }
    }

    // The selected part of the text, as it was given (line breaks included).
    std::string Selected() const {
        // The caret may lie before the anchor after a backward drag: anchor 7 and caret 3 select
        // bytes 3 to 6.
        const size_t a = std::min(mSelAnchor, mSelCaret), b = std::max(mSelAnchor, mSelCaret);
        return mSpec.text.substr(a, b - a);
    }

private:
    // Measures in unscaled units with the same font size that Paint uses, so layout, hit testing
    // and drawing agree.
    float TextW(const std::string& s) const {
        IText t(kFont);
        IRECT r;
        return s.empty() ? 0.f : mMeasure->MeasureText(t, s.c_str(), r);
    }

    // Finds the widths first, then places text, field and buttons from top to bottom. With one
    // short line, no field and one minimum-width button, the body is 300 wide, mW is 332, the
    // button spans x 232 to 316 and y 51 to 79, and mH is 95.
    void Layout() {
        float bodyW = kMinBodyW;
        for (const Line& l : mLines) bodyW = std::max(bodyW, TextW(l.text));
        float buttonsW = 0.f;
        for (const std::string& b : mSpec.buttons) {
            const float w = std::max(kButtonMinW, TextW(b) + 24.f);
            mButtonW.push_back(w);
            buttonsW += w + kGap;
        }
        bodyW = std::max(bodyW, buttonsW);
        mW = bodyW + 2 * kPad;
        float y = kPad + mLines.size() * kLineH;
        if (mSpec.hasField) {
            y += kGap;
            // The field gives up the suffix width plus 4, so the suffix that Paint draws from R +
            // 4 ends exactly at the right padding.
            mFieldRect = IRECT(kPad, y, kPad + bodyW - TextW(mSpec.fieldSuffix) - 4.f, y + kFieldH);
            y += kFieldH;
        }
        y += kPad;
        float x = mW - kPad;
        // Places buttons from the right edge leftwards, last one first. Inserting at the front
        // keeps mButtons in the same index order as mSpec.buttons.
        for (size_t i = mSpec.buttons.size(); i-- > 0;) {
            mButtons.insert(mButtons.begin(), IRECT(x - mButtonW[i], y, x, y + kButtonH));
            x -= mButtonW[i] + kGap;
        }
        mH = y + kButtonH + kPad;
    }

    void Create() {
        Display* dpy = mConn.Dpy();
        // Rounded up so that no fraction of the layout is cut off: a height of 95 at scale 1.25
        // gives 119 pixels.
        const int w = static_cast<int>(std::ceil(mW * mScale)),
                  h = static_cast<int>(std::ceil(mH * mScale));
        mPixW = w;
        mPixH = h;
        // Centred over the editor.
        int ex = 0, ey = 0;
        Window child = 0;
        XTranslateCoordinates(dpy, mEditor, mConn.Root(), 0, 0, &ex, &ey, &child);
        XWindowAttributes ea{};
        XGetWindowAttributes(dpy, mEditor, &ea);
        const int sw = DisplayWidth(dpy, DefaultScreen(dpy)),
                  sh = DisplayHeight(dpy, DefaultScreen(dpy));
        // Keeps the dialog on the screen. The inner max holds the upper bound at 0 when the dialog
        // is larger than the screen, because std::clamp needs a range that is not reversed.
        const int x = std::clamp(ex + (ea.width - w) / 2, 0, std::max(0, sw - w));
        const int y = std::clamp(ey + (ea.height - h) / 2, 0, std::max(0, sh - h));

        XSetWindowAttributes attrs{};
        attrs.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                           PointerMotionMask | StructureNotifyMask | FocusChangeMask;
        attrs.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
        mWin = XCreateWindow(dpy, mConn.Root(), x, y, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWEventMask | CWBackPixel, &attrs);
        // Registered before the window is mapped, so the first MapNotify and Expose events have a
        // receiver.
        mConn.AddSink(mWin, this);

        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        // Equal minimum and maximum sizes ask the window manager for a fixed size, as the layout
        // is computed only once.
        hints->min_width = hints->max_width = w;
        hints->min_height = hints->max_height = h;
        XSetWMNormalHints(dpy, mWin, hints);
        XFree(hints);
        XStoreName(dpy, mWin, mSpec.caption.c_str());
        const Atom utf8 = mConn.Intern("UTF8_STRING");
        XChangeProperty(dpy, mWin, mConn.Intern("_NET_WM_NAME"), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(mSpec.caption.data()),
                        static_cast<int>(mSpec.caption.size()));
        const Atom dialogType = mConn.Intern("_NET_WM_WINDOW_TYPE_DIALOG");
        XChangeProperty(dpy, mWin, mConn.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
        // Set before mapping, because the window manager reads the initial state from this
        // property when the window is mapped.
        const Atom modal = mConn.Intern("_NET_WM_STATE_MODAL");
        XChangeProperty(dpy, mWin, mConn.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&modal), 1);
        Atom del = mConn.Intern("WM_DELETE_WINDOW");
        // With this protocol the window manager sends a ClientMessage on close, which HandleXEvent
        // turns into a cancel, instead of cutting the connection.
        XSetWMProtocols(dpy, mWin, &del, 1);
        if (Window top = TopLevelOf(dpy, mEditor)) XSetTransientForHint(dpy, mWin, top);

        XMapRaised(dpy, mWin);
        // The paint callback captures this, so the canvas must not outlive the dialog.
        mCanvas = std::make_unique<PanelCanvas>(mConn, mWin, w, h, mScale,
                                                [this](IGraphics& g) { Paint(g); });
        mCanvas->Redraw();
        XFlush(dpy);
    }

    void Redraw() { mCanvas->Redraw(); }

    // Byte offset in the whole text nearest to the unscaled point.
    size_t TextPosAt(float x, float y) const {
        if (mLines.empty()) return 0;
        const int li = std::clamp(static_cast<int>(std::floor((y - kPad) / kLineH)), 0,
                                  static_cast<int>(mLines.size()) - 1);
        const Line& line = mLines[static_cast<size_t>(li)];
        if (y < kPad) return line.start;
        size_t best = 0;
        float bestD = std::fabs(x - kPad);
        for (size_t i = 1; i <= line.text.size(); ++i) {
            // Skips UTF-8 continuation bytes, so a position never falls inside a character; the
            // end of the line is still tried.
            if (i < line.text.size() && (static_cast<unsigned char>(line.text[i]) & 0xC0) == 0x80)
                continue;
            const float d = std::fabs(x - kPad - TextW(line.text.substr(0, i)));
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return line.start + best;
    }

    void Paint(IGraphics& g) {
        g.FillRect(kBg, IRECT(0.f, 0.f, mW, mH));
        const size_t a = std::min(mSelAnchor, mSelCaret), b = std::max(mSelAnchor, mSelCaret);
        IText t(kFont, kText, nullptr, EAlign::Near, EVAlign::Middle);
        for (size_t i = 0; i < mLines.size(); ++i) {
            const Line& l = mLines[i];
            const float top = kPad + i * kLineH;
            const size_t ls = l.start, le = l.start + l.text.size();
            // Compares half-open byte ranges. For "ab\ncd" with bytes 1 to 4 selected, the first
            // line highlights "b" plus the break and the second highlights "c". The a <= le test
            // also lets a selection that starts at the line break show.
            if (b > a && b > ls && a <= le) {
                const size_t s0 = std::max(a, ls) - ls, s1 = std::min(b, le) - ls;
                float x0 = kPad + TextW(l.text.substr(0, s0));
                float x1 = kPad + TextW(l.text.substr(0, s1));
                if (b > le) x1 += 4.f; // the line break is selected too
                g.FillRect(kSel, IRECT(x0, top, x1, top + kLineH));
            }
            g.DrawText(t, l.text.c_str(), IRECT(kPad, top, mW - kPad, top + kLineH));
        }
        if (mSpec.hasField) {
            g.FillRect(kWhite, mFieldRect);
            g.DrawRect(kDefaultEdge, mFieldRect);
            const IRECT inner(mFieldRect.L + 4.f, mFieldRect.T, mFieldRect.R - 4.f, mFieldRect.B);
            const std::string& s = mField.Text();
            // Selection and caret offsets are used as byte counts into the field text, and the
            // measured width of each prefix gives its x position.
            const float xs =
                inner.L + TextW(s.substr(0, static_cast<size_t>(mField.SelectionStart())));
            const float xe =
                inner.L + TextW(s.substr(0, static_cast<size_t>(mField.SelectionEnd())));
            if (mField.HasSelection())
                g.FillRect(kSel, IRECT(xs, inner.T + 3.f, xe, inner.B - 3.f));
            g.DrawText(t, s.c_str(), inner);
            const float xc = inner.L + TextW(s.substr(0, static_cast<size_t>(mField.Caret())));
            g.FillRect(kText, IRECT(xc, inner.T + 4.f, xc + 1.f, inner.B - 4.f));
            g.DrawText(t, mSpec.fieldSuffix.c_str(),
                       IRECT(mFieldRect.R + 4.f, mFieldRect.T, mW - kPad, mFieldRect.B));
        }
        IText bt(kFont, kText, nullptr, EAlign::Center, EVAlign::Middle);
        for (size_t i = 0; i < mButtons.size(); ++i) {
            g.FillRoundRect(kButtonBg, mButtons[i], 4.f);
            g.DrawRoundRect(static_cast<int>(i) == mSpec.defaultButton ? kDefaultEdge : kEdge,
                            mButtons[i].GetPadded(-0.5f), 4.f);
            g.DrawText(bt, mSpec.buttons[i].c_str(), mButtons[i]);
        }
    }

    void Copy() {
        // Without a selection the whole body text is copied.
        const std::string s = mSelAnchor != mSelCaret ? Selected() : mSpec.text;
        // The editor window is passed because mWin is destroyed with the dialog, and an X
        // selection ends when its owner window goes away.
        mConn.SetClipboardText(s, mEditor, mConn.LastEventTime());
    }

    void OnKey(const KeyInput& k) {
        using K = KeyInput::Key;
        // Enter and Escape are taken before the field sees the key, so they close the dialog in
        // both modes.
        if (k.key == K::Enter) return Finish(mSpec.defaultButton);
        if (k.key == K::Escape) return Finish(mSpec.cancelButton);
        if (mSpec.hasField) {
            const LineEdit::Result r = mField.HandleKey(k);
            // The field handles editing itself and reports clipboard requests, which are carried
            // out here where the connection is known. The return below keeps keys from also
            // reaching the body text shortcuts.
            if (r == LineEdit::Result::Copy)
                mConn.SetClipboardText(mField.SelectedText(), mEditor, mConn.LastEventTime());
            if (r == LineEdit::Result::Paste) mField.Insert(mConn.RequestClipboardText(mWin));
            Redraw();
            return;
        }
        if (k.key == K::Char && k.ctrl) {
            // Setting bit 0x20 folds ASCII letters to lower case, so 'C' (0x43) matches 'c' (0x63)
            // with Shift or Caps Lock.
            if ((k.ch | 0x20) == 'c') Copy();
            if ((k.ch | 0x20) == 'a') {
                mSelAnchor = 0;
                mSelCaret = mSpec.text.size();
                Redraw();
            }
        }
    }

    // Buttons act on the press itself and win over the field; a press elsewhere collapses the
    // selection to that point and starts a drag.
    void OnPress(float x, float y, unsigned) {
        for (size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i].Contains(x, y)) return Finish(static_cast<int>(i));
        if (mSpec.hasField && mFieldRect.Contains(x, y)) {
            const std::string& s = mField.Text();
            int best = 0;
            float bestD = 1e9f;
            for (size_t i = 0; i <= s.size(); ++i) {
                // The 4 matches the inset at which Paint draws the field text.
                const float d = std::fabs(x - mFieldRect.L - 4.f - TextW(s.substr(0, i)));
                if (d < bestD) {
                    bestD = d;
                    best = static_cast<int>(i);
                }
            }
            mField.SetCaret(best, false);
            Redraw();
            return;
        }
        mSelAnchor = mSelCaret = TextPosAt(x, y);
        mDragging = true;
        Redraw();
    }

    // Only records the outcome; the window stays until RunDialog destroys the dialog. A negative
    // index is stored as 0, because Done would otherwise keep reporting an open dialog.
    void Finish(int button) {
        mResult.button = std::max(button, 0);
        mResult.fieldText = mField.Text();
    }

    X11Connection& mConn;
    Window mEditor;
    // A copy, since the constructor fills in a missing button list.
    DialogSpec mSpec;
    float mScale;
    std::vector<Line> mLines;
    LineEdit mField;
    std::unique_ptr<IGraphics> mMeasure;
    float mW = 0.f, mH = 0.f;
    int mPixW = 0, mPixH = 0;
    IRECT mFieldRect;
    std::vector<float> mButtonW;
    std::vector<IRECT> mButtons;
    Window mWin = 0;
    std::unique_ptr<PanelCanvas> mCanvas;
    // Byte offsets into mSpec.text; equal values mean that nothing is selected.
    size_t mSelAnchor = 0, mSelCaret = 0;
    bool mDragging = false;
    DialogResult mResult;
};

} // namespace

// Blocks until the dialog is done. If the modal loop reports failure, the caller gets the cancel
// button and an empty field text, whatever had been typed.
DialogResult RunDialog(X11Connection& connection, XId editorWindow, const DialogSpec& spec,
                       float scale) {
    Dialog dialog(connection, editorWindow, spec, scale);
    if (!connection.RunModal([&] { return dialog.Done(); }))
        return DialogResult{spec.cancelButton, ""};
    return dialog.Result();
}

} // namespace platform::window
