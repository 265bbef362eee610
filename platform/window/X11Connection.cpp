#include "platform/window/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace platform::window {

namespace {

// Xlib reports protocol errors to one process-wide handler whose default ends
// the process. Errors on our own connections are counted and ignored; errors on
// the host's connections go to whatever handler the host had.
std::mutex gErrorMutex;
std::map<Display*, int> gErrorCounts;
XErrorHandler gPreviousHandler = nullptr;
bool gHandlerInstalled = false;

int OnXError(Display* display, XErrorEvent* error) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(gErrorMutex);
        auto it = gErrorCounts.find(display);
        if (it != gErrorCounts.end()) {
            ++it->second;
            return 0;
        }
        previous = gPreviousHandler;
    }
    return previous ? previous(display, error) : 0;
}

// A broken connection goes first to the process-wide I/O error handler, whose
// default ends the process, and then to the display's exit handler. For our
// connections both return (X11Connection::OnLost marks the loss); the host's
// connections keep whatever handler the host had.
XIOErrorHandler gPreviousIOHandler = nullptr;
bool gIOHandlerInstalled = false;

int OnXIOError(Display* display) {
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(gErrorMutex);
        if (gErrorCounts.count(display)) {
            std::fprintf(stderr, "the editor's X connection broke; the editor shows no more\n");
            return 0;
        }
        previous = gPreviousIOHandler;
    }
    return previous ? previous(display) : 0;
}

// Installs handler in place of the process-wide one when it is not installed.
template <typename Handler, typename Set>
void Install(Set set, Handler ours, Handler& previous, bool& installed) {
    if (installed) return;
    previous = set(ours);
    installed = true;
}

// Gives the process-wide handler back, only when nobody has replaced ours
// meanwhile.
template <typename Handler, typename Set>
void Uninstall(Set set, Handler ours, Handler& previous, bool& installed) {
    if (!installed) return;
    Handler current = set(previous);
    if (current != ours) set(current);
    installed = current != ours;
    if (!installed) previous = nullptr;
}

void RegisterDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(gErrorMutex);
    gErrorCounts[display] = 0;
    Install(XSetErrorHandler, &OnXError, gPreviousHandler, gHandlerInstalled);
    Install(XSetIOErrorHandler, &OnXIOError, gPreviousIOHandler, gIOHandlerInstalled);
}

void UnregisterDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(gErrorMutex);
    gErrorCounts.erase(display);
    if (!gErrorCounts.empty()) return;
    Uninstall(XSetErrorHandler, &OnXError, gPreviousHandler, gHandlerInstalled);
    Uninstall(XSetIOErrorHandler, &OnXIOError, gPreviousIOHandler, gIOHandlerInstalled);
}

// Displays whose connection was lost, with what their users could not free:
// never closed (that would be a call on them), kept here so they stay
// reachable for the rest of the process. A few kilobytes per lost connection.
struct LostDisplay {
    Display* display;
    std::vector<void*> gcs;
};
std::vector<LostDisplay>& LostDisplays() {
    static auto* lost = new std::vector<LostDisplay>();
    return *lost;
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::Open() {
    // A busy server may turn a connection away for a moment (seen with many
    // editors opened and closed in a row): a few more tries cost little.
    Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && !display; ++attempt) {
        if (attempt > 0) {
            struct timespec pause {
                0, 20 * 1000 * 1000
            };
            nanosleep(&pause, nullptr);
        }
        display = XOpenDisplay(nullptr);
    }
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(_XDisplay* display) : mDisplay(display) {
    RegisterDisplay(mDisplay);
    // Xlib's default on a broken connection is to end the process: the host's,
    // with the user's unsaved work. Returning from this handler instead is
    // allowed once the display is never used again.
    XSetIOErrorExitHandler(mDisplay, &X11Connection::OnLost, this);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    mHasShm = XShmQueryExtension(mDisplay) && XShmQueryVersion(mDisplay, &major, &minor, &pixmaps);
    int eventBase = 0, errorBase = 0;
    mHasXFixes = XFixesQueryExtension(mDisplay, &eventBase, &errorBase);
    if (mHasXFixes) {
        major = 4;
        minor = 0;
        XFixesQueryVersion(mDisplay, &major, &minor);
        mHasXFixes = major >= 4; // cursor hiding came with version 4
    }
}

X11Connection::~X11Connection() {
    if (mLost) {
        // The descriptor is ours to give back; nothing reads it again.
        close(ConnectionNumber(mDisplay));
        LostDisplays().push_back({mDisplay, std::move(mKeptGcs)});
    } else {
        XSync(mDisplay, False);
        XCloseDisplay(mDisplay);
    }
    UnregisterDisplay(mDisplay);
}

void X11Connection::OnLost(_XDisplay*, void* self) {
    static_cast<X11Connection*>(self)->mLost = true;
}

void X11Connection::KeepAfterLoss(void* gc) {
    if (gc) mKeptGcs.push_back(gc);
}

int X11Connection::Fd() const {
    return ConnectionNumber(mDisplay);
}

XId X11Connection::Root() const {
    return DefaultRootWindow(mDisplay);
}

XId X11Connection::Intern(const char* name) {
    auto it = mAtoms.find(name);
    if (it != mAtoms.end()) return it->second;
    if (mLost) return 0;
    const XId atom = XInternAtom(mDisplay, name, False);
    mAtoms.emplace(name, atom);
    return atom;
}

int X11Connection::ErrorCount() const {
    std::lock_guard<std::mutex> lock(gErrorMutex);
    auto it = gErrorCounts.find(mDisplay);
    return it == gErrorCounts.end() ? 0 : it->second;
}

void X11Connection::AddSink(XId window, X11EventSink* sink) {
    mSinks[window] = sink;
}

void X11Connection::RemoveSink(XId window) {
    mSinks.erase(window);
}

void X11Connection::DispatchPending() {
    while (!mLost && XPending(mDisplay) > 0) {
        XEvent event;
        XNextEvent(mDisplay, &event);
        Dispatch(event);
    }
}

bool X11Connection::RunModal(const std::function<bool()>& done) {
    ++mModalDepth;
    ++mModalCount;
    bool ok = true;
    while (!done()) {
        if (mLost) {
            ok = false;
            break;
        }
        if (XPending(mDisplay) > 0) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            Dispatch(event);
            continue;
        }
        pollfd p{Fd(), POLLIN, 0};
        const int r = poll(&p, 1, 100);
        if (r < 0 && errno != EINTR) {
            ok = false;
            break;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLHUP))) {
            ok = false;
            break;
        }
    }
    --mModalDepth;
    return ok;
}

void X11Connection::Dispatch(_XEvent& event) {
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        mLastTime = event.xkey.time;
        break;
    case ButtonPress:
    case ButtonRelease:
        mLastTime = event.xbutton.time;
        break;
    case MotionNotify:
        mLastTime = event.xmotion.time;
        break;
    case EnterNotify:
    case LeaveNotify:
        mLastTime = event.xcrossing.time;
        break;
    case PropertyNotify:
        mLastTime = event.xproperty.time;
        break;
    case SelectionRequest:
        AnswerSelectionRequest(event);
        return;
    case SelectionClear:
        if (event.xselectionclear.selection == Intern("CLIPBOARD")) {
            mClipboard.clear();
            mClipboardOwner = 0;
        }
        return;
    default:
        break;
    }
    auto it = mSinks.find(event.xany.window);
    if (it != mSinks.end()) it->second->HandleXEvent(event);
}

bool X11Connection::SetClipboardText(const std::string& utf8, XId window, unsigned long time) {
    if (mLost) return false;
    const XId clipboard = Intern("CLIPBOARD");
    XSetSelectionOwner(mDisplay, clipboard, window, time ? time : CurrentTime);
    if (XGetSelectionOwner(mDisplay, clipboard) != window) return false;
    mClipboard = utf8;
    mClipboardOwner = window;
    return true;
}

namespace {

// Latin-1 (the STRING type) to UTF-8.
std::string Latin1ToUtf8(const unsigned char* s, unsigned long n) {
    std::string out;
    for (unsigned long i = 0; i < n; ++i) {
        if (s[i] < 0x80) {
            out += static_cast<char>(s[i]);
        } else {
            out += static_cast<char>(0xC0 | (s[i] >> 6));
            out += static_cast<char>(0x80 | (s[i] & 0x3F));
        }
    }
    return out;
}

// Waits for the SelectionNotify sent to window, handling selection requests to
// us meanwhile (a manager asks for our text while we wait for its answer).
bool WaitForSelectionNotify(X11Connection& c, Window window, XEvent& out, int timeoutMs) {
    Display* dpy = c.Dpy();
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        if (c.IsLost()) return false;
        if (XCheckTypedWindowEvent(dpy, window, SelectionNotify, &out)) return true;
        XEvent req;
        while (XCheckTypedEvent(dpy, SelectionRequest, &req)) c.ServeSelectionRequest(req);
        pollfd p{c.Fd(), POLLIN, 0};
        poll(&p, 1, 10);
        XEventsQueued(dpy, QueuedAfterReading);
    }
    return false;
}

} // namespace

void X11Connection::ServeSelectionRequest(_XEvent& event) {
    AnswerSelectionRequest(event);
}

std::string X11Connection::RequestClipboardText(XId window, int timeoutMs) {
    if (mLost) return "";
    const XId clipboard = Intern("CLIPBOARD");
    const Window owner = XGetSelectionOwner(mDisplay, clipboard);
    if (owner == None) return "";
    if (mClipboardOwner != 0 && owner == mClipboardOwner) return mClipboard;
    const XId property = Intern("ORVAT_PASTE");
    for (XId target : {Intern("UTF8_STRING"), static_cast<XId>(XA_STRING)}) {
        XConvertSelection(mDisplay, clipboard, target, property, window,
                          mLastTime ? mLastTime : CurrentTime);
        XFlush(mDisplay);
        XEvent ev;
        if (!WaitForSelectionNotify(*this, window, ev, timeoutMs)) return "";
        if (ev.xselection.property == None) continue; // that type is not offered
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(mDisplay, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
                               &format, &n, &after, &data) == Success &&
            data) {
            if (type == Intern("INCR"))
                text.clear(); // pieces of a large text: not taken
            else if (type == XA_STRING)
                text = Latin1ToUtf8(data, n);
            else if (format == 8)
                text.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        return text;
    }
    return "";
}

void X11Connection::HandClipboardToManager(int timeoutMs) {
    if (mLost) return;
    const XId clipboard = Intern("CLIPBOARD");
    if (mClipboardOwner == 0 || XGetSelectionOwner(mDisplay, clipboard) != mClipboardOwner) return;
    const XId manager = Intern("CLIPBOARD_MANAGER");
    if (XGetSelectionOwner(mDisplay, manager) == None) return;
    XConvertSelection(mDisplay, manager, Intern("SAVE_TARGETS"), Intern("ORVAT_SAVED"),
                      mClipboardOwner, mLastTime ? mLastTime : CurrentTime);
    XFlush(mDisplay);
    XEvent ev;
    WaitForSelectionNotify(*this, mClipboardOwner, ev, timeoutMs);
}

void X11Connection::AnswerSelectionRequest(const _XEvent& event) {
    if (mLost) return;
    const XSelectionRequestEvent& req = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = req.display;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    // Old clients ask with property None: answer on the target's name.
    const XId property = req.property != None ? req.property : req.target;
    reply.property = None;

    const XId utf8 = Intern("UTF8_STRING");
    const XId targets = Intern("TARGETS");
    if (req.selection == Intern("CLIPBOARD") && mClipboardOwner != 0 &&
        req.owner == mClipboardOwner) {
        if (req.target == targets) {
            const XId list[] = {targets, utf8, XA_STRING, Intern("TEXT"),
                                Intern("text/plain;charset=utf-8")};
            XChangeProperty(mDisplay, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list),
                            static_cast<int>(sizeof(list) / sizeof(list[0])));
            reply.property = property;
        } else if (req.target == utf8 || req.target == XA_STRING || req.target == Intern("TEXT") ||
                   req.target == Intern("text/plain;charset=utf-8")) {
            // The text is served whole; it is far below the request size limit.
            const XId type = req.target == XA_STRING ? XA_STRING : utf8;
            XChangeProperty(mDisplay, req.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(mClipboard.data()),
                            static_cast<int>(mClipboard.size()));
            reply.property = property;
        }
    }
    XEvent out;
    out.xselection = reply;
    XSendEvent(mDisplay, req.requestor, False, NoEventMask, &out);
    XFlush(mDisplay);
}

} // namespace platform::window
