/*
 * Embeds the editor in a host's X11 window and drives it from the host's run loop. attached opens
 * a private connection, creates a child window and hands both to ViewEvents, which receives the
 * window's events, puts the editor's pixels on it and owns the timers. The display tick dispatches
 * queued events, renders a frame and presents what changed, while the descriptor watch handles
 * events as they arrive. Handlers can end the view or find the connection broken, so mEvents,
 * mGraphics and the loss flag are tested again after such calls. On closing, the graphics context
 * goes first, then ViewEvents with its connection, and the run loop last.
 */
#include "platform/window/X11PlugView.h"

#include "platform/window/DisplayFrame.h"
#include "platform/window/PointerLock.h"
#include "platform/window/RunLoop.h"
#include "platform/window/X11Connection.h"
#include "platform/window/X11Image.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11Presenter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::window {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;

namespace {

// In a ButtonPress, state describes the buttons just before the event, so a first left press
// arrives without Button1Mask. The pressed button is passed separately to make up for that.
IMouseMod ModFromState(unsigned state, unsigned pressed = 0) {
    IMouseMod mod;
    mod.L = (state & Button1Mask) || pressed == Button1;
    mod.R = (state & Button3Mask) || pressed == Button3;
    mod.S = state & ShiftMask;
    mod.C = state & ControlMask;
    mod.A = state & Mod1Mask;
    return mod;
}

// HandleXEvent depends on these: StructureNotifyMask, for one, brings both ConfigureNotify and
// DestroyNotify.
constexpr long kEditorEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
    LeaveWindowMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;

} // namespace

// The window of an attached view: its X connection, the child window, the image
// that carries the editor's pixels, the input translation and the timers.
class ViewEvents final : public X11EventSink, public IViewServices {
public:
    // The connection stores this as a plain pointer, so the sink has to be removed before the
    // object ends.
    ViewEvents(X11PlugView& view, std::unique_ptr<X11Connection> connection, Window window)
        : mView(view), mConnection(std::move(connection)), mWindow(window) {
        mConnection->AddSink(mWindow, this);
    }

    ~ViewEvents() {
        // The callbacks use this object and the view, so they stop before anything is taken apart.
        StopTimers();
        // The image detaches its segment and frees its GC through mConnection, so it goes before
        // the connection on both paths below.
        mImage.reset();
        if (Lost()) { // the server has taken the window and cursor with the connection
            mConnection->RemoveSink(mWindow);
            mConnection.reset();
            return;
        }
        if (mWindow && !mWindowGone) {
            // The window is still the clipboard's owner and receives the manager's answer, so it
            // is destroyed only after the hand-over.
            mConnection->HandClipboardToManager();
            mConnection->RemoveSink(mWindow);
            XDestroyWindow(Dpy(), mWindow);
        }
        if (mInvisibleCursor) XFreeCursor(Dpy(), mInvisibleCursor);
        mConnection.reset();
    }

    Display* Dpy() const { return mConnection->Dpy(); }
    // The connection broke: nothing here touches the display any more.
    bool Lost() const { return mConnection->IsLost(); }
    X11Connection& Connection() { return *mConnection; }
    Window Win() const { return mWindow; }

    void StartTimers(vst3::IRunLoop& loop, int fps) {
        // Whole milliseconds, at least 1: 60 fps gives 16, 2000 fps would give 0 and becomes 1,
        // and fps of 0 or less counts as 1, one tick a second.
        const unsigned frameMs = static_cast<unsigned>(std::max(1, 1000 / std::max(fps, 1)));
        mTimers.push_back(std::make_unique<RunLoopTimer>(loop, frameMs, [this] {
            mView.Enter();
            mView.OnDisplayTick();
            mView.Leave();
        }));
        mTimers.push_back(std::make_unique<RunLoopTimer>(loop, 20, [this] {
            mView.Enter();
            mView.OnIdleTick();
            mView.Leave();
        }));
        // Wakes the view when the server sends something, so input need not wait for the next
        // display tick.
        mWatch = std::make_unique<RunLoopFdWatch>(loop, mConnection->Fd(), [this] {
            mView.Enter();
            mView.OnConnectionReadable();
            mView.Leave();
        });
    }

    // May be called repeatedly: ConnectionLost stops the timers early and the destructor does so
    // again.
    void StopTimers() {
        mTimers.clear();
        mWatch.reset();
    }

    // Pixels of the editor to the window (all of them, or the rectangle a
    // frame redrew), recreating the image after a resize.
    void Present(bool all, const PixelRect& rect = {}) {
        IGraphics* g = mView.mGraphics.get();
        if (!g || mWindowGone || Lost()) return;
        ++mPresents;
        const auto img = g->GetImage();
        // A new image holds none of the earlier pixels, so the whole frame is sent whatever the
        // caller asked for.
        if (!mImage || mImage->Width() != img.width || mImage->Height() != img.height) {
            mImage = std::make_unique<X11Image>(*mConnection, mWindow, img.width, img.height);
            all = true;
        }
        const ArgbPixels px{img.data, img.width, img.height, img.stride};
        if (all)
            mImage->PutAll(px);
        else if (!rect.Empty())
            PutRegion(*g, px, rect);
    }

    // The rectangles the frame redrew rather than their bounds: the meters at
    // the top and the analyser below leave most of the box between them as
    // it was.
    void PutRegion(const IGraphics& g, const ArgbPixels& px, const PixelRect& bounds) {
        const auto& region = g.GetDirtyRegion();
        mRects.clear();
        for (const auto& r : region) {
            // Rounds outwards so that partly covered pixels are included, then clips to bounds: L
            // = 10.4 and R = 20.2 become 10..21, a width of 11.
            const int x0 = std::max(bounds.x, static_cast<int>(std::floor(r.L)));
            const int y0 = std::max(bounds.y, static_cast<int>(std::floor(r.T)));
            const int x1 = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(r.R)));
            const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(r.B)));
            if (x1 > x0 && y1 > y0) mRects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        // If no rectangle overlaps the bounds, the whole box is sent rather than dropping the
        // update.
        if (mRects.empty()) mRects.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        mImage->PutEach(px, mRects);
    }

    void ResizeTo(int w, int h) {
        if (w <= 0 || h <= 0 || mWindowGone || Lost()) return;
        // NoteSize also records what ConfigureNotify reports, so a size the window already has
        // causes no further request.
        if (w == mWidth && h == mHeight) return;
        mWidth = w;
        mHeight = h;
        XResizeWindow(Dpy(), mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XFlush(Dpy());
    }
    void NoteSize(int w, int h) {
        mWidth = w;
        mHeight = h;
    }

    bool UsesShm() const { return mImage && mImage->UsesSharedMemory(); }
    X11Presenter* Presenter() const { return mPresenter; }
    void SetPresenter(X11Presenter* p) { mPresenter = p; }

    // ---- IViewServices ----
    bool RequestResize(const iplug::igraphics::IResizeRequest& request) override {
        return mView.RequestSize(request);
    }

    // The host gave the view this size: the window follows and shows the
    // editor's pixels afresh.
    void FollowHost(int w, int h) {
        ResizeTo(w, h);
        // The next display tick passes this flag to RunDisplayFrame; nothing is drawn here.
        mNeedFullPresent = true;
    }

    // Hides the cursor over the window and starts pointer tracking, or undoes both. XFixes is used
    // where present; otherwise an invisible cursor is defined for the window.
    void HideCursor(bool hide, bool lock) override {
        if (mWindowGone || Lost()) return;
        if (hide) {
            if (mConnection->HasXFixes()) {
                XFixesHideCursor(Dpy(), mWindow);
            } else {
                // Made on first use and kept until the destructor. The single zero bit serves as
                // shape and mask alike, so no pixel of the cursor is drawn.
                if (!mInvisibleCursor) {
                    static const char empty[1] = {0};
                    Pixmap bitmap = XCreateBitmapFromData(Dpy(), mWindow, empty, 1, 1);
                    XColor black{};
                    mInvisibleCursor =
                        XCreatePixmapCursor(Dpy(), bitmap, bitmap, &black, &black, 0, 0);
                    XFreePixmap(Dpy(), bitmap);
                }
                XDefineCursor(Dpy(), mWindow, mInvisibleCursor);
            }
            mPointer.Begin(lock);
        } else {
            if (mConnection->HasXFixes())
                XFixesShowCursor(Dpy(), mWindow);
            else
                XUndefineCursor(Dpy(), mWindow);
            // End tells whether the pointer has to return to the place where it was locked.
            if (mPointer.End())
                XWarpPointer(Dpy(), None, mWindow, 0, 0, 0, 0, mPointer.LockX(), mPointer.LockY());
        }
        XFlush(Dpy());
    }

    // Covers a release that reached some other window while a modal loop ran; the ButtonPress case
    // reads the flag when OnMouseDown returns.
    void NoteReleaseDuringModal() override { mReleaseDuringModal = true; }
    void RepaintEditor() override { Present(true); }

    // ---- X11EventSink ----
    void HandleXEvent(const _XEvent& ev) override {
        // Null once the graphics context is gone, so each case that uses it tests it first.
        IGraphics* g = mView.mGraphics.get();
        switch (ev.type) {
        case Expose:
            // count tells how many Expose events of the same series still follow; repainting at
            // the last one avoids sending the full image for each.
            if (ev.xexpose.count == 0) Present(true);
            break;
        case ConfigureNotify:
            NoteSize(ev.xconfigure.width, ev.xconfigure.height);
            break;
        case DestroyNotify:
            if (ev.xdestroywindow.window == mWindow) {
                // From here on, no request may name the window. Removing the sink inside its own
                // callback is fine because Dispatch does not use its iterator after the call.
                mWindowGone = true;
                mConnection->RemoveSink(mWindow);
            }
            break;
        case ButtonPress: {
            if (!g || mConnection->InModalLoop()) break;
            const auto& b = ev.xbutton;
            mPointer.Track(b.x, b.y);
            const IMouseMod mod = ModFromState(b.state, b.button);
            // X reports wheel steps as button presses: 4 and 6 count as +1, 5 and 7 as -1. They
            // leave before mButtonsDown is raised, so a wheel step never starts a gesture.
            if (b.button >= 4 && b.button <= 7) {
                const float d = (b.button == 4 || b.button == 6) ? 1.f : -1.f;
                g->OnMouseWheel(static_cast<float>(b.x), static_cast<float>(b.y), mod, d);
                break;
            }
            if (mPresenter) mPresenter->OnEditorPress(b.x, b.y);
            if (mButtonsDown++ > 0) break; // a second button during a gesture
            mReleaseDuringModal = false;
            // Read again because the presenter has run since the first read and the context may
            // have ended.
            g = mView.mGraphics.get();
            if (!g) break;
            // A modal loop that begins and ends within OnMouseDown leaves InModalLoop false before
            // and after. The running count still shows it, for example by going from 3 to 4.
            const int modalsBefore = mConnection->ModalCount();
            g->OnMouseDown(static_cast<float>(b.x), static_cast<float>(b.y), mod);
            // A menu or dialog opened by the press took the release (or the
            // release came while it was open): the gesture ends here.
            if (mView.mGraphics && mButtonsDown > 0 &&
                (mReleaseDuringModal ||
                 (mConnection->ModalCount() != modalsBefore && !ButtonsHeld()))) {
                mReleaseDuringModal = false;
                // With the count at 0, a ButtonRelease that arrives late is ignored instead of
                // producing a second OnMouseUp.
                mButtonsDown = 0;
                mView.mGraphics->OnMouseUp(static_cast<float>(mPointer.LastX()),
                                           static_cast<float>(mPointer.LastY()), IMouseMod());
            }
            break;
        }
        case ButtonRelease: {
            const auto& b = ev.xbutton;
            if (!g || b.button >= 4 || mButtonsDown == 0) break;
            if (mConnection->InModalLoop()) { // handled once the modal call returns
                mReleaseDuringModal = true;
                break;
            }
            // The gesture lasts until the last held button is up.
            if (--mButtonsDown > 0) break;
            mPointer.Release(b.x, b.y);
            // The state of a release event still contains the button being released, so the button
            // bits are cleared before the modifiers are built.
            g->OnMouseUp(mPointer.CurrentX(), mPointer.CurrentY(),
                         ModFromState(b.state & ~(Button1Mask | Button3Mask)));
            break;
        }
        case MotionNotify: {
            if (!g) break;
            // Only the newest position of a burst matters.
            XEvent newer;
            // A copy, since ev is const and newer events replace it.
            XMotionEvent m = ev.xmotion;
            while (XCheckTypedWindowEvent(Dpy(), mWindow, MotionNotify, &newer)) m = newer.xmotion;
            OnMotion(*g, m.x, m.y, m.state);
            break;
        }
        case EnterNotify:
            // Grabs beginning or ending also cause crossing events, with other modes, though the
            // pointer has not moved. During a gesture crossings are ignored, so a drag may leave
            // the window.
            if (g && mButtonsDown == 0 && ev.xcrossing.mode == NotifyNormal)
                g->OnMouseOver(static_cast<float>(ev.xcrossing.x),
                               static_cast<float>(ev.xcrossing.y), IMouseMod());
            break;
        case LeaveNotify:
            if (g && mButtonsDown == 0 && ev.xcrossing.mode == NotifyNormal) g->OnMouseOut();
            break;
        case KeyPress:
            // Keys matter only to an open text entry; others are dropped.
            if (mPresenter && mPresenter->IsTextEntryOpen())
                mPresenter->HandleKey(TranslateKeyEvent(ev));
            break;
        default:
            break;
        }
    }

    int mButtonsDown = 0;
    // Starts true so that the first frame covers the whole window.
    bool mNeedFullPresent = true;
    long mPresents = 0;

private:
    // Asks the server for the buttons as they are now, at the cost of a round trip, because the
    // queued events may not tell of a release that another window received.
    bool ButtonsHeld() const {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        XQueryPointer(Dpy(), mWindow, &root, &child, &rx, &ry, &wx, &wy, &mask);
        return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    }

    void OnMotion(IGraphics& g, int x, int y, unsigned state) {
        const bool dragging = mButtonsDown > 0;
        if (!dragging) {
            // Without a button down the position is only recorded and reported as hovering; from
            // the next branch on, mPointer decides what a drag reports.
            mPointer.Track(x, y);
            g.OnMouseOver(static_cast<float>(x), static_cast<float>(y), ModFromState(state));
            return;
        }
        const PointerLock::Drag d = mPointer.Move(x, y);
        // The pointer has to be put back at the lock position so that it cannot run into the
        // screen's edge during a locked drag.
        if (d.moveBack) {
            const int lx = mPointer.LockX(), ly = mPointer.LockY();
            XWarpPointer(Dpy(), None, mWindow, 0, 0, 0, 0, lx, ly);
            // A server that refuses to move the pointer (some nested or remote
            // ones) gets plain deltas from here on.
            Window root, child;
            // wx and wy start at the expected position, and a failed query is not taken as a
            // refusal to move.
            int rx, ry, wx = lx, wy = ly;
            unsigned mask;
            if (XQueryPointer(Dpy(), mWindow, &root, &child, &rx, &ry, &wx, &wy, &mask) &&
                (wx != lx || wy != ly))
                mPointer.MoveBackFailed(x, y);
        }
        if (d.send) g.OnMouseDrag(d.x, d.y, d.dx, d.dy, ModFromState(state));
    }

    X11PlugView& mView;
    // Outlives mImage and the watch, which use the connection or its descriptor.
    std::unique_ptr<X11Connection> mConnection;
    Window mWindow;
    bool mWindowGone = false;
    // Last size requested or reported, compared in ResizeTo.
    int mWidth = 0, mHeight = 0;
    std::unique_ptr<X11Image> mImage;
    std::vector<X11Image::Rect> mRects; // of the frame being put, kept for its capacity
    X11Presenter* mPresenter = nullptr; // owned by the graphics context
    std::vector<std::unique_ptr<RunLoopTimer>> mTimers;
    std::unique_ptr<RunLoopFdWatch> mWatch;
    Cursor mInvisibleCursor = 0;
    PointerLock mPointer;
    bool mReleaseDuringModal = false;
};

X11PlugView::X11PlugView(std::unique_ptr<IEditorBinding> binding)
    : PlugViewBase(std::move(binding)) {}

X11PlugView::~X11PlugView() {
    // Done here, while mEvents and the other members of this class still exist.
    EndView();
}

vst3::IPlugView* CreatePlugView(std::unique_ptr<IEditorBinding> binding) {
    if (!binding) return nullptr;
    return new X11PlugView(std::move(binding));
}

vst3::tresult X11PlugView::isPlatformTypeSupported(vst3::FIDString type) {
    return type && std::strcmp(type, vst3::kPlatformTypeX11EmbedWindowID) == 0 ? vst3::kResultTrue
                                                                               : vst3::kResultFalse;
}

// Builds the view in an order that lets each failure return early: run loop, connection, graphics,
// window. Only when the window is known to exist are the members set. A view that is already
// attached, is still being torn down or draws offscreen is refused.
vst3::tresult X11PlugView::attached(void* parent, vst3::FIDString type) {
    if (!parent || isPlatformTypeSupported(type) != vst3::kResultTrue)
        return vst3::kInvalidArgument;
    if (mEvents || TearDownPending() || IsOffscreen()) return vst3::kResultFalse;

    // The frame is asked first, then the host context. The loop comes with a reference, which each
    // failing path below must release.
    vst3::IRunLoop* loop = QueryRunLoop(mFrame);
    if (!loop && mBinding) loop = QueryRunLoop(mBinding->HostContext());
    if (!loop) return vst3::kResultFalse; // nothing would ever drive the editor

    auto connection = X11Connection::Open();
    if (!connection || !EnsureGraphics()) {
        loop->release();
        return vst3::kResultFalse;
    }
    Display* dpy = connection->Dpy();
    // The host passes the window's id as the pointer's value; it is not an address to read.
    const Window parentWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
    const int w = mGraphics->WindowWidth(), h = mGraphics->WindowHeight();

    XSetWindowAttributes attrs{};
    attrs.event_mask = kEditorEventMask;
    attrs.background_pixel = 0;
    attrs.border_pixel = 0;
    // Keeps the old pixels at the top left when the window is resized, instead of having the
    // server discard them.
    attrs.bit_gravity = NorthWestGravity;
    const int errorsBefore = connection->ErrorCount();
    // CopyFromParent visual and depth: the host's window decides the format.
    const Window window =
        XCreateWindow(dpy, parentWindow, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                      0, CopyFromParent, InputOutput, CopyFromParent,
                      CWEventMask | CWBackPixel | CWBorderPixel | CWBitGravity, &attrs);
    // XCreateWindow returns an id before the server has judged the request. Only after this round
    // trip does the error count tell whether the parent was accepted.
    XSync(dpy, False);
    if (!window || connection->ErrorCount() != errorsBefore) {
        loop->release();
        return vst3::kResultFalse; // the parent is not a window we can use
    }
    // XEmbed: protocol version 0, mapped.
    const long info[2] = {0, 1};
    const Atom xembed = connection->Intern("_XEMBED_INFO");
    // For format 32 Xlib reads an array of long, even where long has 64 bits, so info must not
    // become an array of 32-bit integers.
    XChangeProperty(dpy, window, xembed, xembed, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XMapWindow(dpy, window);
    XFlush(dpy);

    // The reference to the loop now belongs to the view, and CloseWindow releases it.
    mRunLoop = loop;
    mEvents = std::make_unique<ViewEvents>(*this, std::move(connection), window);
    mEvents->NoteSize(w, h);
    auto presenter = std::make_unique<X11Presenter>(mEvents->Connection(), window, *mEvents);
    presenter->SetGraphics(mGraphics.get());
    // ViewEvents keeps a plain pointer, while the graphics context owns the presenter.
    mEvents->SetPresenter(presenter.get());
    mGraphics->SetPresenter(std::move(presenter));

    Enter();
    mBinding->LayoutUI(*mGraphics);
    // LayoutUI runs the binding's code, so the members are tested again before the timers start.
    // The first tick follows at once rather than one interval later.
    if (mEvents) {
        mEvents->StartTimers(*mRunLoop, mGraphics ? mGraphics->FPS() : 60);
        OnDisplayTick();
    }
    Leave();
    return mEvents ? vst3::kResultOk : vst3::kResultFalse;
}

// Not a pure query: on a loss it also stops the timers. It returns false when there is no mEvents,
// so callers test that separately.
bool X11PlugView::ConnectionLost() {
    if (!mEvents || !mEvents->Lost()) return false;
    // The editor shows nothing more and its timers stop; the host's removed
    // tidies up, and a later attached opens a new connection.
    mEvents->StopTimers();
    return true;
}

void X11PlugView::OnDisplayTick() {
    if (!mEvents || ConnectionLost()) return;
    // Replies to our own requests may have queued events without waking the
    // descriptor watch.
    mEvents->Connection().DispatchPending();
    // Event handlers have just run and may have closed the view or found the connection broken.
    if (!mEvents || ConnectionLost() || !mGraphics) return;
    const FrameUpdate update = RunDisplayFrame(*mGraphics, mEvents->mNeedFullPresent);
    if (update.Any()) mEvents->Present(update.all, update.rect);
    // Presenting talks to the server, so a loss can first show there.
    if (ConnectionLost()) return;
    if (X11Presenter* p = mEvents->Presenter()) p->Collect();
}

void X11PlugView::OnIdleTick() {
    if (mBinding && mEvents && !ConnectionLost()) mBinding->OnIdle();
}

// Handles input and window events without rendering a frame; that is left to the display tick.
void X11PlugView::OnConnectionReadable() {
    if (!mEvents || ConnectionLost()) return;
    mEvents->Connection().DispatchPending();
    if (mEvents && !ConnectionLost())
        if (X11Presenter* p = mEvents->Presenter()) p->Collect();
}

void X11PlugView::CloseWindow() {
    // The context owns the presenter, whose windows live on the connection.
    mGraphics.reset();
    // Must come before the loop is released: this ends the timers and the descriptor watch, which
    // were set up on that loop.
    mEvents.reset();
    if (mRunLoop) {
        mRunLoop->release();
        mRunLoop = nullptr;
    }
}

void X11PlugView::WindowTakesSize(int width, int height) {
    if (mEvents) mEvents->FollowHost(width, height);
}

// Fails when nothing is attached, so a second call has no effect.
vst3::tresult X11PlugView::removed() {
    if (!mEvents) return vst3::kResultFalse;
    TearDown();
    return vst3::kResultOk;
}

vst3::tresult X11PlugView::onWheel(float distance) {
    if (!mGraphics || !mEvents || mEvents->Lost()) return vst3::kResultFalse;
    float x = 0.f, y = 0.f;
    mGraphics->GetMouseLocation(x, y);
    const float s = mGraphics->GetDrawScale();
    // The location is scaled up to window pixels, the unit HandleXEvent passes: at scale 2, (100,
    // 50) becomes (200, 100).
    mGraphics->OnMouseWheel(x * s, y * s, IMouseMod(), distance);
    return vst3::kResultTrue;
}

// Takes a key only while a text entry is open; in all other cases the false result tells the host
// that the key was not used.
vst3::tresult X11PlugView::onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) {
    if (!mEvents || mEvents->Lost() || !mEvents->Presenter() ||
        !mEvents->Presenter()->IsTextEntryOpen())
        return vst3::kResultFalse;
    Enter();
    mEvents->Presenter()->HandleKey(TranslateHostKey(key, keyCode, modifiers));
    Leave();
    return vst3::kResultTrue;
}

vst3::tresult X11PlugView::onKeyUp(vst3::char16, vst3::int16, vst3::int16) {
    // Claims the release as well, matching the key press taken by the open text entry.
    return IsTextEntryOpen() ? vst3::kResultTrue : vst3::kResultFalse;
}

unsigned long X11PlugView::WindowId() const {
    return mEvents ? mEvents->Win() : 0;
}

bool X11PlugView::UsesSharedMemory() const {
    return mEvents && mEvents->UsesShm();
}

// The counter lives in ViewEvents, so it starts at 0 again with each attachment.
long X11PlugView::PresentCount() const {
    return mEvents ? mEvents->mPresents : 0;
}

bool X11PlugView::IsTextEntryOpen() const {
    return mEvents && mEvents->Presenter() && mEvents->Presenter()->IsTextEntryOpen();
}

std::string X11PlugView::TextEntryText() const {
    return IsTextEntryOpen() ? mEvents->Presenter()->TextEntryText() : std::string();
}

} // namespace platform::window
