#pragma once
// One connection to the X server for one editor view: the display, the atoms it
// uses, the extensions it found, the windows that want its events, a nested
// event loop for modal menus and dialogs, and the CLIPBOARD it may own.
//
// Xlib itself stays in the .cpp files; its types appear here only as the
// incomplete structs that Xlib's own typedefs name.
//
// Everything here is [ui thread].

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace platform::window {

using XId = unsigned long; // an X window, atom or cursor id

class X11EventSink {
public:
    virtual void HandleXEvent(const _XEvent& event) = 0;

protected:
    ~X11EventSink() = default;
};

class X11Connection {
public:
    // Connects to $DISPLAY; null when there is no server to talk to.
    static std::unique_ptr<X11Connection> Open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* Dpy() const { return mDisplay; }
    // The server went away or dropped this connection (the user killed our
    // window, the server ended). Xlib would end the process; it tells us
    // instead, and from then on nothing may touch the display: every user of
    // the connection checks this before its next Xlib call, and the
    // connection is let go without closing it.
    bool IsLost() const { return mLost; }
    // A GC whose owner ends after the connection was lost: XFreeGC would be a
    // call on the lost display, so the connection keeps it until the end of
    // the process instead.
    void KeepAfterLoss(void* gc);
    int Fd() const;
    XId Root() const;
    bool HasShm() const { return mHasShm; }
    bool HasXFixes() const { return mHasXFixes; }
    XId Intern(const char* name);

    // Events for window go to sink until it is removed.
    void AddSink(XId window, X11EventSink* sink);
    void RemoveSink(XId window);

    // Handles every event that has arrived.
    void DispatchPending();
    // A nested loop for modal menus and dialogs: waits for and handles events
    // until done() holds. Returns false when the connection broke.
    bool RunModal(const std::function<bool()>& done);
    bool InModalLoop() const { return mModalDepth > 0; }
    // How many modal loops have begun so far.
    int ModalCount() const { return mModalCount; }

    // Makes text the CLIPBOARD's content, served from window (which must live as
    // long as the connection does) until another client takes the clipboard.
    bool SetClipboardText(const std::string& utf8, XId window, unsigned long time);
    const std::string& ClipboardText() const { return mClipboard; }
    // The CLIPBOARD's text as UTF-8, for a paste into window: ours at once,
    // another client's asked for and waited on for at most timeoutMs. Empty when
    // there is none, or it is too large to come in one piece.
    std::string RequestClipboardText(XId window, int timeoutMs = 500);
    // A clipboard manager, where the desktop runs one, keeps our CLIPBOARD text
    // once we are gone. Called before the owner window is destroyed.
    void HandClipboardToManager(int timeoutMs = 1000);

    // The server time of the last event seen, for grabs and selections.
    unsigned long LastEventTime() const { return mLastTime; }
    // Counts the protocol errors on this connection (a host may destroy our
    // parent window at any moment; such errors must never end the process).
    int ErrorCount() const;

    // Answers another client's request for our CLIPBOARD (also done by the
    // event dispatch).
    void ServeSelectionRequest(_XEvent& event);

private:
    explicit X11Connection(_XDisplay* display);
    static void OnLost(_XDisplay* display, void* self);
    void Dispatch(_XEvent& event);
    void AnswerSelectionRequest(const _XEvent& event);

    _XDisplay* mDisplay;
    bool mLost = false;
    std::vector<void*> mKeptGcs;
    bool mHasShm = false;
    bool mHasXFixes = false;
    int mModalDepth = 0;
    int mModalCount = 0;
    unsigned long mLastTime = 0;
    std::map<XId, X11EventSink*> mSinks;
    std::map<std::string, XId> mAtoms;
    std::string mClipboard;
    XId mClipboardOwner = 0;
};

} // namespace platform::window
