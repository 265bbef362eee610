/*
 * Plays both sides of a window test on an X display: the host's parent window, and a person whose
 * pointer and key events enter through the XTest extension. HostParentWindow and XUser each open
 * their own connection to whatever $DISPLAY names, so UseTestDisplay has to run first. Windows are
 * found by polling the root window's children, and the clipboard calls exchange selection events
 * through short-lived unmapped windows. Input calls sync with the server before they return, so
 * that their order holds for the other connections too.
 */
#include "tests/support/window/XUser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace windowtest {

namespace {
using Clock = std::chrono::steady_clock;

// Calls f for each viewable direct child of the root window, from the bottom of the stack to the
// top. Deeper windows are not visited, so a window that a window manager has moved into a frame is
// not seen here. Because the parent is the root, the x and y in the attributes are root
// coordinates.
template <typename F> void ForEachMappedChild(Display* dpy, F f) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
        f(children[i], a);
    }
    if (children) XFree(children);
}

// A connection of its own to the test display. The server may turn a
// connection away for a moment after many in a row (the open/close cycles of
// the window tests), so it is tried a few times.
Display* OpenTestConnection() {
    Display* display = nullptr;
    for (int attempt = 0; attempt < 10 && !display; ++attempt) {
        // The division binds tighter than the shift, so the pauses are 20 ms before attempts 1 and
        // 2, 40 ms before 3 to 5, 80 ms before 6 to 8 and 160 ms before 9: about 560 ms in all
        // before null is returned.
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 << attempt / 3));
        display = XOpenDisplay(nullptr);
    }
    return display;
}

// An unmapped 1x1 window: the end of a selection transfer.
Window SelectionWindow(Display* dpy) {
    return XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
}

// Waits until end for the next request for a selection that w owns.
bool NextSelectionRequest(Display* dpy, Window w, Clock::time_point end,
                          XSelectionRequestEvent& request) {
    while (Clock::now() < end) {
        XEvent ev;
        // Polling, rather than blocking for the next event, keeps the deadline. Only a request
        // addressed to w leaves the queue, so two selection windows can be in use on one
        // connection without taking each other's events.
        if (XCheckTypedWindowEvent(dpy, w, SelectionRequest, &ev)) {
            request = ev.xselectionrequest;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Tells a requestor that its selection request is done: the answer stands in
// property, or None for a refusal.
void SendSelectionNotify(Display* dpy, const XSelectionRequestEvent& r, Atom property) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    // The requestor matches the answer to its request by these fields, so they are copied back
    // unchanged.
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = property;
    XEvent out;
    out.xselection = reply;
    // With an empty event mask the event goes to the client that created the requestor window.
    XSendEvent(dpy, r.requestor, False, NoEventMask, &out);
    XSync(dpy, False);
}

} // namespace

const char* UseTestDisplay() {
    const char* display = std::getenv("ORVAT_TEST_DISPLAY");
    if (!display || !*display) return nullptr;
    // XOpenDisplay(nullptr) reads $DISPLAY, so this must come before the first connection, and
    // before threads that read the environment. An existing value is overwritten.
    setenv("DISPLAY", display, 1);
    return display;
}

// If the connection fails, mWindow stays 0 and Ok() is false; the other methods check for that and
// do nothing or report zero.
HostParentWindow::HostParentWindow(int width, int height) : mDisplay(OpenTestConnection()) {
    if (!mDisplay) return;
    mWindow =
        XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(mDisplay, mWindow);
    // The view uses the window's id over another connection. Without this round trip the id could
    // reach the server there before the window exists.
    XSync(mDisplay, False);
}

HostParentWindow::~HostParentWindow() {
    if (!mDisplay) return;
    // This also destroys whatever windows are still inside it, so Children() has to be asked
    // before.
    if (mWindow) XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
}

unsigned HostParentWindow::Children() const {
    if (!mDisplay || !mWindow) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    // Asks the server, so windows that other connections created are counted as well.
    XQueryTree(mDisplay, mWindow, &root, &parent, &children, &n);
    if (children) XFree(children);
    return n;
}

void HostParentWindow::Resize(int width, int height) {
    if (!mDisplay || !mWindow) return;
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // After the sync, Size() and the view's own connection see the new size.
    XSync(mDisplay, False);
}

void HostParentWindow::Size(int& width, int& height) const {
    // Zeroed first, so that a host without a window reports 0 by 0.
    XWindowAttributes a{};
    if (mDisplay && mWindow) XGetWindowAttributes(mDisplay, mWindow, &a);
    width = a.width;
    height = a.height;
}

DisplayLock::DisplayLock(const char* display) {
    // The lock file is named after the display: ":99" gives /tmp/orvat-window-test99.lock. Tests
    // on different displays therefore do not wait for each other.
    const std::string path = std::string("/tmp/orvat-window-test") +
                             (display[0] == ':' ? display + 1 : display) + ".lock";
    // Close-on-exec keeps a program started by the test from inheriting the descriptor and holding
    // the lock after the test has ended.
    mFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Blocks until the process that holds the lock lets go of it.
    if (mFd >= 0) flock(mFd, LOCK_EX);
}

DisplayLock::~DisplayLock() {
    // Closing the descriptor drops the lock, as does the end of the process. The file itself stays
    // for the next test.
    if (mFd >= 0) close(mFd);
}

bool Screenshot::WritePNG(const std::string& path) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo chooses the row length in bytes, so rows are copied one at a time. Both sides use 32
    // bits per pixel with the top byte unused, so the pixels need no conversion.
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &pixels[static_cast<size_t>(y) * width],
                    static_cast<size_t>(width) * 4);
    // Cairo has to be told that its pixels were written directly, before it reads them again.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

XUser::XUser() : mDisplay(OpenTestConnection()) {}

XUser::~XUser() {
    if (mDisplay) XCloseDisplay(mDisplay);
}

void XUser::Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void XUser::Sync() {
    XSync(mDisplay, False);
}

void XUser::MoveTo(int x, int y) {
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), x, y, CurrentTime);
    Sync();
}

void XUser::MoveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(mDisplay, dx, dy, CurrentTime);
    Sync();
}

void XUser::Press(int button) {
    XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void XUser::Release(int button) {
    XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void XUser::Click(int x, int y, int button) {
    MoveTo(x, y);
    // The pauses give the window under the pointer time to handle the motion before the press, and
    // the press before the release.
    Sleep(30);
    Press(button);
    Sleep(30);
    Release(button);
}

void XUser::Drag(int x, int y, int dx, int dy, int steps, int stepMs) {
    MoveTo(x, y);
    Press();
    // The offsets are per step, not for the whole way: dx = 5 with 4 steps of 30 ms ends 20 pixels
    // to the right after about 120 ms.
    for (int i = 0; i < steps; ++i) {
        MoveBy(dx, dy);
        Sleep(stepMs);
    }
    Release();
}

void XUser::Key(const char* name, bool control, bool shift) {
    // XTest sends physical keys, not characters, so each name goes through the server's keyboard
    // map to a key code.
    const KeyCode ctrl = XKeysymToKeycode(mDisplay, XK_Control_L);
    const KeyCode shiftKey = XKeysymToKeycode(mDisplay, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(mDisplay, XStringToKeysym(name));
    // Modifiers go down before the key and come up after it, in reverse order. One left down would
    // change every later key and click on the display.
    if (control) XTestFakeKeyEvent(mDisplay, ctrl, True, CurrentTime);
    if (shift) XTestFakeKeyEvent(mDisplay, shiftKey, True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(mDisplay, shiftKey, False, CurrentTime);
    if (control) XTestFakeKeyEvent(mDisplay, ctrl, False, CurrentTime);
    Sync();
    Sleep(20);
}

void XUser::Type(const std::string& ascii) {
    for (char c : ascii) {
        // A capital is its lower-case key with Shift held: 'Q' becomes "q" and shift = true.
        const bool upper = c >= 'A' && c <= 'Z';
        const char name[2] = {upper ? static_cast<char>(c - 'A' + 'a') : c, 0};
        const char* keysym = name;
        // Letters and digits are their own keysym names; these four characters have names that
        // must be spelt out.
        if (c == '.') keysym = "period";
        if (c == ' ') keysym = "space";
        if (c == '-') keysym = "minus";
        if (c == '/') keysym = "slash";
        Key(keysym, false, upper);
    }
}

void XUser::PointerAt(int& x, int& y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    // x and y receive the position on the root window; the position relative to the queried window
    // is the same here and is dropped.
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &x, &y, &wx, &wy, &mask);
}

size_t XUser::CountPopups() {
    size_t n = 0;
    ForEachMappedChild(mDisplay, [&](Window, const XWindowAttributes& a) {
        // Override-redirect marks windows that bypass the window manager, as menus and other
        // popups do.
        if (a.override_redirect) ++n;
    });
    return n;
}

std::vector<Geometry> XUser::WaitForPopups(size_t n, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        std::vector<Geometry> found;
        ForEachMappedChild(mDisplay, [&](Window, const XWindowAttributes& a) {
            if (a.override_redirect) found.push_back({a.x, a.y, a.width, a.height});
        });
        // The scan comes before the clock is checked, so there is at least one even with a timeout
        // of 0. On a timeout the result may hold fewer than n entries; callers must check its
        // size.
        if (found.size() >= n || Clock::now() > end) return found;
        Sleep(20);
    }
}

bool XUser::WaitForTitled(const std::string& title, Geometry& where, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        bool found = false;
        // Runs through the whole stack, so among several windows of this title the topmost one
        // ends up in where. Without a match where is left as it was.
        ForEachMappedChild(mDisplay, [&](Window w, const XWindowAttributes& a) {
            char* name = nullptr;
            if (XFetchName(mDisplay, w, &name) && name) {
                if (title == name) {
                    where = {a.x, a.y, a.width, a.height};
                    found = true;
                }
                XFree(name);
            }
        });
        if (found) return true;
        Sleep(20);
    }
    return false;
}

bool XUser::WaitForDialog(const std::string& title, Geometry& where, int timeoutMs) {
    if (!WaitForTitled(title, where, timeoutMs)) return false;
    Sleep(100);
    return true;
}

bool XUser::WaitForNoTitled(const std::string& title, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        Geometry g;
        if (!WaitForTitled(title, g, 0)) return true;
        Sleep(20);
    }
    return false;
}

std::string XUser::ReadClipboard(int timeoutMs) {
    const Window w = SelectionWindow(mDisplay);
    const Atom clipboard = XInternAtom(mDisplay, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
    const Atom prop = XInternAtom(mDisplay, "ORVAT_TEST_PASTE", False);
    // Asks the owner to write the text into prop on w; a SelectionNotify then tells that it is
    // there.
    XConvertSelection(mDisplay, clipboard, utf8, prop, w, CurrentTime);
    XFlush(mDisplay);
    std::string text;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        XEvent ev;
        if (XCheckTypedWindowEvent(mDisplay, w, SelectionNotify, &ev)) {
            // None means that there is no owner or that it refused; the text then stays empty.
            if (ev.xselection.property != None) {
                Atom type = 0;
                int format = 0;
                unsigned long n = 0, after = 0;
                unsigned char* data = nullptr;
                // The length counts 32-bit units, so this asks for up to 4 MiB. True deletes the
                // property once it has been read to its end.
                XGetWindowProperty(mDisplay, w, prop, 0, 1 << 20, True, AnyPropertyType, &type,
                                   &format, &n, &after, &data);
                if (data) {
                    // For 8-bit data n is the length in bytes, so the text may contain zero bytes.
                    text.assign(reinterpret_cast<char*>(data), n);
                    XFree(data);
                }
            }
            break;
        }
        Sleep(10);
    }
    XDestroyWindow(mDisplay, w);
    Sync();
    return text;
}

void XUser::OfferClipboard(const std::string& text, int durationMs) {
    const Window w = SelectionWindow(mDisplay);
    const Atom clipboard = XInternAtom(mDisplay, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
    // Requests are sent to the owning window, so the loop below needs to look only at events for
    // w.
    XSetSelectionOwner(mDisplay, clipboard, w, CurrentTime);
    Sync();
    const auto end = Clock::now() + std::chrono::milliseconds(durationMs);
    XSelectionRequestEvent r{};
    while (NextSelectionRequest(mDisplay, w, end, r)) {
        Atom answer = None;
        // Only UTF8_STRING is served. Any other target, a query for the list of targets included,
        // is refused with None.
        if (r.target == utf8) {
            // The property must be in place before the notify goes out, because the requestor
            // reads it as soon as it is told.
            XChangeProperty(mDisplay, r.requestor, r.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
            answer = r.property;
        }
        SendSelectionNotify(mDisplay, r, answer);
    }
    // Destroying the window also gives up the selection, if w still owns it.
    XDestroyWindow(mDisplay, w);
    Sync();
}

std::string XUser::RunClipboardManager(std::atomic<bool>& ready, int timeoutMs) {
    const Window w = SelectionWindow(mDisplay);
    const Atom manager = XInternAtom(mDisplay, "CLIPBOARD_MANAGER", False);
    const Atom save = XInternAtom(mDisplay, "SAVE_TARGETS", False);
    XSetSelectionOwner(mDisplay, manager, w, CurrentTime);
    Sync();
    // Set only after the sync, so a thread that waits for it finds the manager already owning its
    // selection.
    ready = true;
    std::string saved;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    XSelectionRequestEvent r{};
    while (NextSelectionRequest(mDisplay, w, end, r)) {
        if (r.target != save) continue;
        // Take the text while its owner still waits for our answer.
        saved = ReadClipboard(timeoutMs);
        // This answer releases the clipboard's owner, which may exit right after it. ReadClipboard
        // has a timeout of its own, so the whole call can last almost twice timeoutMs.
        SendSelectionNotify(mDisplay, r, r.property);
        break;
    }
    XDestroyWindow(mDisplay, w);
    Sync();
    return saved;
}

Screenshot XUser::Grab(int x, int y, int w, int h) {
    Screenshot shot;
    // An image of the root window includes the windows visible over it, so popups and dialogs show
    // up in the shot.
    XImage* img = XGetImage(mDisplay, DefaultRootWindow(mDisplay), x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    // The shot is then empty, 0 by 0, and At() must not be called on it.
    if (!img) return shot;
    shot.width = w;
    shot.height = h;
    shot.pixels.resize(static_cast<size_t>(w) * h);
    // XGetPixel hides the image's byte order and row padding; the mask drops the unused top byte,
    // which leaves 0xRRGGBB on the usual 24-bit displays.
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            shot.pixels[static_cast<size_t>(yy) * w + xx] =
                static_cast<std::uint32_t>(XGetPixel(img, xx, yy) & 0xFFFFFF);
    // Frees the pixel data together with the image structure.
    XDestroyImage(img);
    return shot;
}

} // namespace windowtest
