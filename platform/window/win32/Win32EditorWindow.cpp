/*
 * Runs the editor's child window: Windows messages come in through one window procedure and go out
 * as calls on the client. Create stores the object's pointer in the window's user data, the
 * procedure finds it there, and Handle sorts the messages into timers, painting, mouse and keys.
 * Pixels go the other way: Show marks an area as changed and Paint asks the client for its pixels
 * at that moment. The mouse methods share a count of held buttons, which decides between hovering
 * and dragging and gives one press and one release to each gesture. Much of the order below
 * matters because ReleaseCapture, UpdateWindow and DestroyWindow send messages back into the
 * procedure before they return.
 */
#include "platform/window/win32/Win32EditorWindow.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

namespace platform::window {

using iplug::igraphics::IMouseMod;

namespace {

// Timer ids belong to the window they are set on, so several editor windows can use the same
// numbers.
constexpr UINT_PTR kDisplayTimer = 1;
constexpr UINT_PTR kIdleTimer = 2;
constexpr UINT kIdleMs = 20;

HINSTANCE ThisModule();

// The window class, registered the first time a window is made and
// unregistered when the module unloads (its static objects end then). Its
// name carries the module's address: two modules built from this code may be
// loaded into one host.
class WindowClass {
public:
    // The first call registers the class and the result is kept: after a failed registration every
    // later call returns null too, without another try.
    static const wchar_t* Name() {
        static WindowClass theClass;
        return theClass.mAtom ? theClass.mName.c_str() : nullptr;
    }
    ~WindowClass() {
        if (mAtom) UnregisterClassW(mName.c_str(), mInstance);
    }

private:
    WindowClass() : mInstance(ThisModule()) {
        mName = L"OrvatEditor" + std::to_wstring(reinterpret_cast<std::uintptr_t>(mInstance));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Procedure;
        wc.hInstance = mInstance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = mName.c_str();
        mAtom = RegisterClassExW(&wc);
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE mInstance;
    std::wstring mName;
    ATOM mAtom = 0;
};

// Only the address of this function is used: it lies inside this module, which is how ThisModule
// finds the right handle.
void Anchor() {}

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    // In a plug-in the process's own handle would be the host's, so the module is looked up by an
    // address in it. The reference count stays as it was; a counted handle would need a matching
    // FreeLibrary or keep the module loaded.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Anchor), &module);
    return module;
}

// Messages that come before WM_NCCREATE find no pointer in the user data and take the default
// path. WM_NCDESTROY is the last message, so the pointer is cleared there.
LRESULT CALLBACK WindowClass::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!window || message == WM_NCCREATE || message == WM_NCDESTROY)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return static_cast<LRESULT>(window->Handle(message, wParam, lParam));
}

// The message carries the state of the buttons, Shift and Ctrl but not of Alt, which is asked for
// separately; a negative GetKeyState means the key is down.
IMouseMod ModFromKeys(WPARAM keys) {
    IMouseMod mod;
    mod.L = keys & MK_LBUTTON;
    mod.R = keys & MK_RBUTTON;
    mod.S = keys & MK_SHIFT;
    mod.C = keys & MK_CONTROL;
    mod.A = GetKeyState(VK_MENU) < 0;
    return mod;
}

double Seconds(long long frequency) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency);
}

} // namespace

Win32EditorWindow::Win32EditorWindow(IEditorWindowClient& client, int fps)
    : mClient(client), mPacer(fps) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Seconds divides by this, so it is kept at 1 or more.
    mClockFrequency = std::max<long long>(1, frequency.QuadPart);
}

std::unique_ptr<Win32EditorWindow> Win32EditorWindow::Create(HWND parent, int width, int height,
                                                             int fps, IEditorWindowClient& client) {
    if (!parent || !IsWindow(parent) || width <= 0 || height <= 0) return nullptr;
    const wchar_t* className = WindowClass::Name();
    if (!className) return nullptr;
    std::unique_ptr<Win32EditorWindow> window(new Win32EditorWindow(client, fps));
    // WS_CLIPCHILDREN keeps Paint from drawing over child controls such as an edit field. The last
    // argument is what the procedure receives as lpCreateParams in WM_NCCREATE.
    window->mWindow =
        CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                        height, parent, nullptr, ThisModule(), window.get());
    if (!window->mWindow) return nullptr;
    if (!SetTimer(window->mWindow, kDisplayTimer,
                  static_cast<UINT>(window->mPacer.TimerIntervalMs()), nullptr) ||
        !SetTimer(window->mWindow, kIdleTimer, kIdleMs, nullptr))
        return nullptr; // nothing would drive the editor; the window goes
    return window;
}

Win32EditorWindow::~Win32EditorWindow() {
    if (!mWindow) return;
    // Comes first because it needs the window to turn the lock point into screen coordinates, and
    // because a cursor hidden by ShowCursor would otherwise stay hidden after the editor is gone.
    HideCursor(false, false);
    KillTimer(mWindow, kDisplayTimer);
    KillTimer(mWindow, kIdleTimer);
    if (GetCapture() == mWindow) {
        mButtonsDown = 0; // no gesture ends: the editor is going
        ReleaseCapture();
    }
    // No more calls into the client from here on, whatever DestroyWindow sends.
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
    DestroyWindow(mWindow);
}

// Paint runs inside this call and fetches the pixels itself, so the client must have finished
// drawing them before it calls Show. Areas already waiting to be painted are put on the window
// along with this one.
void Win32EditorWindow::Show(const FrameUpdate& update) {
    if (!mWindow || !update.Any()) return;
    if (update.all) {
        InvalidateRect(mWindow, nullptr, FALSE);
    } else {
        // RECT's right and bottom are exclusive: x 10 with w 5 gives 10 to 15, which covers pixels
        // 10 to 14.
        const RECT r{update.rect.x, update.rect.y, update.rect.x + update.rect.w,
                     update.rect.y + update.rect.h};
        InvalidateRect(mWindow, &r, FALSE);
    }
    // In this tick, not whenever the queue next runs dry.
    UpdateWindow(mWindow);
}

void Win32EditorWindow::ResizeTo(int width, int height) {
    if (!mWindow || width <= 0 || height <= 0) return;
    RECT r;
    GetClientRect(mWindow, &r);
    // A client rectangle starts at 0, 0, so right and bottom are the size. The window has no
    // border, so this is also the outer size that SetWindowPos takes.
    if (r.right == width && r.bottom == height) return;
    SetWindowPos(mWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(mWindow, nullptr, FALSE);
}

void Win32EditorWindow::HideCursor(bool hide, bool lock) {
    // ShowCursor keeps a display count rather than a switch, so each hide needs exactly one show.
    // Ignoring a repeated request keeps the two balanced; it also means that lock cannot be
    // changed while the cursor is already hidden.
    if (!mWindow || hide == mCursorHidden) return;
    mCursorHidden = hide;
    if (hide) {
        ShowCursor(FALSE);
        mPointer.Begin(lock);
        return;
    }
    ShowCursor(TRUE);
    if (mPointer.End()) {
        POINT p{mPointer.LockX(), mPointer.LockY()};
        ClientToScreen(mWindow, &p);
        SetCursorPos(p.x, p.y);
    }
}

// BeginPaint marks the area as painted, which stops Windows from sending WM_PAINT for it again.
// The area is cut to the editor's pixels; when the client has none, both limits become 0, nothing
// is copied and the window is filled with black.
void Win32EditorWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(mWindow, &ps);
    if (!dc) return;
    const EditorPixels px = mClient.Pixels();
    RECT client;
    GetClientRect(mWindow, &client);
    const int x0 = std::max<int>(ps.rcPaint.left, 0), y0 = std::max<int>(ps.rcPaint.top, 0);
    const int x1 = std::min<int>(ps.rcPaint.right, px.data ? px.width : 0);
    const int y1 = std::min<int>(ps.rcPaint.bottom, px.data ? px.height : 0);
    if (x1 > x0 && y1 > y0) {
        // A top-down bitmap of exactly the rows to put, so no start row or
        // source row of the call depends on which way the rows run.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        // The width is that of a whole row in memory, at 4 bytes a pixel, so rows with padding
        // still line up: a stride of 1600 gives 400. For rows 10 to 29 the height is -20 and the
        // data pointer starts at row 10, which is why the source row in the call is 0 while the
        // source column stays x0.
        info.bmiHeader.biWidth = px.stride / 4;
        info.bmiHeader.biHeight = -(y1 - y0);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, x0, y0, static_cast<DWORD>(x1 - x0), static_cast<DWORD>(y1 - y0), x0,
                          0, 0, static_cast<UINT>(y1 - y0),
                          px.data + static_cast<std::ptrdiff_t>(y0) * px.stride, &info,
                          DIB_RGB_COLORS);
        ++mPaints;
        mLastPainted = {x0, y0, x1 - x0, y1 - y0};
    }
    // A window larger than the editor (a host that sized it so) is black beyond.
    const int w = px.data ? px.width : 0, h = px.data ? px.height : 0;
    // The two strips do not overlap. With an 800 x 600 window and a 640 x 480 editor, the right
    // one covers x 640 to 800 at full height and the lower one x 0 to 640, y 480 to 600.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (client.right > w) {
        const RECT right{w, 0, client.right, client.bottom};
        FillRect(dc, &right, black);
    }
    if (client.bottom > h) {
        const RECT below{0, h, std::min<int>(w, client.right), client.bottom};
        FillRect(dc, &below, black);
    }
    EndPaint(mWindow, &ps);
}

void Win32EditorWindow::ButtonDown(int x, int y, const IMouseMod& mod) {
    mPointer.Track(x, y);
    if (mButtonsDown++ > 0) return; // a second button during a gesture
    SetCapture(mWindow);
    mGestureLost = false;
    // The client may run a menu or dialog inside OnMouseDown, and its message loop calls Handle
    // again. While this is above 0, a lost capture is only noted in mGestureLost, so the client
    // does not get OnMouseUp before its OnMouseDown has returned.
    ++mInPress;
    mClient.OnMouseDown(static_cast<float>(x), static_cast<float>(y), mod);
    --mInPress;
    // A menu or dialog opened by the press took the capture, and with it the
    // release: the gesture ends here.
    if (mGestureLost && mWindow) EndGesture();
}

void Win32EditorWindow::ButtonUp(int x, int y, const IMouseMod& mod) {
    // A release without a press is ignored, as is one that leaves another button held. With left
    // down, right down, left up, right up, the client hears of the first press and the last
    // release only.
    if (mButtonsDown == 0 || --mButtonsDown > 0) return;
    mPointer.Release(x, y);
    // The position comes from mPointer rather than from x and y, because a locked cursor stays at
    // the press point while the client follows the distance moved.
    const float ux = mPointer.CurrentX(), uy = mPointer.CurrentY();
    if (GetCapture() == mWindow) ReleaseCapture(); // mButtonsDown is 0: no gesture ends twice
    mClient.OnMouseUp(ux, uy, mod);
}

void Win32EditorWindow::EndGesture() {
    mGestureLost = false;
    if (mButtonsDown == 0) return;
    // Set to 0 before ReleaseCapture, whose WM_CAPTURECHANGED arrives at once and would otherwise
    // end the same gesture again. If the release already came during the press, the check above
    // has returned and no second one is sent.
    mButtonsDown = 0;
    if (GetCapture() == mWindow) ReleaseCapture();
    mClient.OnMouseUp(mPointer.CurrentX(), mPointer.CurrentY(), IMouseMod());
}

void Win32EditorWindow::Move(int x, int y, const IMouseMod& mod) {
    // Windows reports a leave once per request, so the request is renewed on the first move after
    // each WM_MOUSELEAVE. If it fails the flag stays false and the next move tries again.
    if (!mTrackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, mWindow, 0};
        mTrackingLeave = TrackMouseEvent(&track);
    }
    if (mButtonsDown == 0) {
        mPointer.Track(x, y);
        mClient.OnMouseOver(static_cast<float>(x), static_cast<float>(y), mod);
        return;
    }
    const PointerLock::Drag d = mPointer.Move(x, y);
    if (d.moveBack) {
        POINT p{mPointer.LockX(), mPointer.LockY()};
        ClientToScreen(mWindow, &p);
        // A session that refuses to move the cursor (remote ones may) gets
        // plain distances from here on.
        if (!SetCursorPos(p.x, p.y)) mPointer.MoveBackFailed(x, y);
    }
    if (d.send) mClient.OnMouseDrag(d.x, d.y, d.dx, d.dy, mod);
}

// A case that returns has dealt with the message; one that breaks passes it on to DefWindowProcW,
// as happens to keys the client did not use.
long long Win32EditorWindow::Handle(unsigned message, unsigned long long wParam, long long lParam) {
    HWND hwnd = mWindow;
    // The macros keep the sign: during a captured drag to the left of the window x can be -5,
    // which a plain LOWORD would turn into 65531.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_TIMER:
        if (wParam == kDisplayTimer) {
            // The timer only offers a chance to draw; the pacer decides from the precise clock
            // whether a frame is due, so some timer messages bring no display tick.
            if (mPacer.Due(Seconds(mClockFrequency))) mClient.OnDisplayTick();
            return 0;
        }
        if (wParam == kIdleTimer) {
            mClient.OnIdleTick();
            return 0;
        }
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted: no flicker through the background
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        // The second press of a double click is a press like the first: the
        // editor times double clicks itself.
        IMouseMod mod = ModFromKeys(wParam);
        ButtonDown(x, y, mod);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        IMouseMod mod = ModFromKeys(wParam);
        mod.L = mod.R = false;
        ButtonUp(x, y, mod);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture, so taking it again ourselves ends nothing.
        // Our own releases set mButtonsDown to 0 first and do not pass this test.
        if (mButtonsDown > 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            if (mInPress > 0)
                mGestureLost = true;
            else
                EndGesture();
        }
        return 0;
    case WM_MOUSEMOVE:
        Move(x, y, ModFromKeys(wParam));
        return 0;
    case WM_MOUSELEAVE:
        mTrackingLeave = false;
        // A leave during a drag is not passed on; the gesture goes on outside the window through
        // the capture.
        if (mButtonsDown == 0) mClient.OnMouseOut();
        return 0;
    case WM_MOUSEWHEEL: {
        POINT p{x, y}; // screen coordinates for the wheel
        ScreenToClient(hwnd, &p);
        // One notch is 120 and becomes 1.0; a finer wheel that sends 60 gives 0.5, and turning
        // towards the user gives negative values.
        const float delta = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        mClient.OnMouseWheel(static_cast<float>(p.x), static_cast<float>(p.y),
                             ModFromKeys(GET_KEYSTATE_WPARAM(wParam)), delta);
        return 0;
    }
    case WM_CTLCOLOREDIT:
        if (void* brush = mClient.OnEditColour(reinterpret_cast<void*>(wParam),
                                               reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS; // a host's dialog keeps no key from us
    case WM_KEYDOWN: {
        const KeyInput key = TranslateVirtualKey(
            static_cast<unsigned>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
        if (key.key != KeyInput::Key::Other && mClient.OnKey(key)) return 0;
        break;
    }
    case WM_CHAR: {
        // The first half of a surrogate pair gives 0, so the client gets one key for the pair when
        // its second half arrives.
        const char32_t ch = mChars.Add(static_cast<wchar_t>(wParam));
        if (ch && GetKeyState(VK_CONTROL) >= 0) {
            KeyInput key;
            key.key = KeyInput::Key::Char;
            key.ch = ch;
            key.shift = GetKeyState(VK_SHIFT) < 0;
            if (mClient.OnKey(key)) return 0;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

} // namespace platform::window
