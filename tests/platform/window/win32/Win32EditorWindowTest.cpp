/*
 * Drives a real editor window inside a host window and checks what it reports and paints. The
 * fixture creates the host, and Open adds the editor window and waits for its first paint and idle
 * tick. Input comes from the real pointer or as posted messages; the pump helpers dispatch it on
 * the test thread, and the window passes it to a recording client that logs it as text lines. The
 * tests compare those lines, and check painting through paint counts, painted rectangles and
 * pixels read back from the screen. Nothing reaches the client from the queue unless a test pumps.
 */
#include "platform/window/win32/Win32EditorWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using iplug::igraphics::IMouseMod;
using platform::window::EditorPixels;
using platform::window::FrameUpdate;
using platform::window::IEditorWindowClient;
using platform::window::KeyInput;
using platform::window::PixelRect;
using platform::window::Win32EditorWindow;

constexpr int kW = 200, kH = 100;

// Records what the window hands over, as short lines; its pixels are a pattern
// that tells every position apart.
class RecordingClient final : public IEditorWindowClient {
public:
    RecordingClient() : mPixels(static_cast<size_t>(kW) * kH * 4) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Four bytes per pixel, top row first. Pixel (123, 45) is stored as 123, 90, 132,
                // 255 and should read back as RGB(132, 90, 123). With x up to 199 and y * 2 up to
                // 198 no channel wraps.
                std::uint8_t* p = &mPixels[(static_cast<size_t>(y) * kW + x) * 4];
                p[0] = static_cast<std::uint8_t>(x);       // blue
                p[1] = static_cast<std::uint8_t>(y * 2);   // green
                p[2] = static_cast<std::uint8_t>(255 - x); // red
                p[3] = 255;
            }
    }
    void OnDisplayTick() override { ++displayTicks; }
    void OnIdleTick() override { ++idleTicks; }
    // Hands out a pointer into mPixels, which keeps its size after construction, so the pointer
    // holds as long as the client lives.
    EditorPixels Pixels() override { return {mPixels.data(), kW, kH, kW * 4}; }
    void OnMouseDown(float x, float y, const IMouseMod& mod) override {
        Log("down " + Xy(x, y) + (mod.L ? " L" : "") + (mod.R ? " R" : ""));
        // The hook runs after the line is logged, so events the hook itself causes, such as a lost
        // capture, are listed after the press.
        if (onDown) onDown();
    }
    void OnMouseUp(float x, float y, const IMouseMod&) override {
        Log("up " + Xy(x, y));
        if (onUp) onUp();
    }
    void OnMouseDrag(float x, float y, float dx, float dy, const IMouseMod&) override {
        Log("drag " + Xy(x, y) + " " + Xy(dx, dy));
    }
    void OnMouseOver(float x, float y, const IMouseMod&) override { Log("over " + Xy(x, y)); }
    void OnMouseOut() override { Log("out"); }
    void OnMouseWheel(float x, float y, const IMouseMod&, float delta) override {
        Log("wheel " + Xy(x, y) + " " + std::to_string(static_cast<int>(delta)));
    }
    bool OnKey(const KeyInput& key) override {
        Log("key " + std::to_string(static_cast<int>(key.key)) + " " +
            std::to_string(static_cast<unsigned>(key.ch)));
        return true;
    }

    static COLORREF Expected(int x, int y) { return RGB(255 - x, (y * 2) & 255, x); }

    std::vector<std::string> events;
    int displayTicks = 0, idleTicks = 0;
    std::function<void()> onDown, onUp;

private:
    // Fractions are cut toward zero, so a logged position can hide an offset of less than one
    // pixel.
    static std::string Xy(float x, float y) {
        return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    }
    void Log(const std::string& line) { events.push_back(line); }
    std::vector<std::uint8_t> mPixels;
};

// Runs the thread's messages until done() holds; a deadline keeps a fault
// from hanging the run (it is a guard, never what a test measures).
bool PumpUntil(const std::function<bool()>& done, DWORD guardMs = 5000) {
    // With a condition that never holds, this doubles as a timed wait that keeps messages moving:
    // Button passes 60 ms and ignores the false result.
    const ULONGLONG end = GetTickCount64() + guardMs;
    while (!done()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Asked again after the queue is drained, so a condition met by the last message returns
        // without another wait.
        if (done()) break;
        if (GetTickCount64() >= end) return false;
        // Wakes on new input or after 10 ms, so a condition that changes without a message is
        // still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The events without hovering: the system moves the pointer over the window
// again after a release (a capture ends, a locked cursor returns) whenever it
// gets to it.
std::vector<std::string> WithoutHover(const std::vector<std::string>& events) {
    std::vector<std::string> kept;
    for (const std::string& e : events)
        if (e.rfind("over", 0) != 0) kept.push_back(e);
    return kept;
}

// Handles what is queued, including messages posted by the handlers it runs, and returns as soon
// as the queue is empty. Events that arrive later need PumpUntil.
void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The host's window: a top-level window the editor's window lives in.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvatTestHost";
        // From the second test of a run on, the class is already registered and this call fails;
        // the window is then created from the existing class, so the check is on the window.
        RegisterClassW(&wc);
        host = CreateWindowExW(0, L"OrvatTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                               40, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr) << "no window: wine needs a display (DISPLAY, an Xvfb)";
        PumpPending();
        Park();
    }
    void TearDown() override {
        // The editor window goes first, because destroying the host destroys its child windows too
        // and would take the handle away from under the object.
        window.reset();
        // TearDown also runs after SetUp has failed, when there may be no host.
        if (host) DestroyWindow(host);
        PumpPending();
    }
    void Open() {
        window = Win32EditorWindow::Create(host, kW, kH, 60, client);
        ASSERT_NE(window, nullptr);
        // The first paint of a new window, and the timers running.
        ASSERT_TRUE(PumpUntil([&] { return window->PaintCount() > 0 && client.idleTicks > 0; }));
        // Drops whatever the opening logged, so a test's list starts with its own input.
        client.events.clear();
    }
    // Pixels count from the editor window's client area once it exists, before that from the
    // host's.
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window ? window->Handle() : host, &p);
        return p;
    }
    // The pointer away from every window of the test.
    void Park() {
        // The host covers 40 to 440 across and 40 to 340 down, so this point lies well outside it.
        SetCursorPos(1500, 1100);
        PumpPending();
    }
    // The real pointer to a window pixel; true once the window saw it.
    bool PointerTo(int x, int y) {
        const POINT p = Screen(x, y);
        // Any new event ends the wait, whatever its kind, so tests compare the logged text to know
        // where the pointer was seen.
        const size_t before = client.events.size();
        SetCursorPos(p.x, p.y);
        return PumpUntil([&] { return client.events.size() > before; }, 2000);
    }
    void Button(DWORD flags) {
        // The input carries no position: the button acts where the pointer stands, so PointerTo
        // has to come first.
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof in);
        PumpUntil([] { return false; }, 60); // let the input arrive
    }

    HWND host = nullptr;
    RecordingClient client;
    // Declared after client, so it is destroyed before the object it reports to.
    std::unique_ptr<Win32EditorWindow> window;
};

TEST_F(EditorWindowTest, AChildWindowOfItsOwnClassThatFindsItsObject) {
    Open();
    HWND h = window->Handle();
    EXPECT_EQ(GetParent(h), host);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD);
    // Without this class style the system sends a second plain press instead of WM_LBUTTONDBLCLK.
    EXPECT_TRUE(GetClassLongPtrW(h, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(window.get()));
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, kW);
    EXPECT_EQ(r.bottom, kH);
    window->ResizeTo(300, 150);
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 150);

    // One class for every window of the module.
    wchar_t className[256];
    ASSERT_GT(GetClassNameW(h, className, 256), 0);
    auto second = Win32EditorWindow::Create(host, kW, kH, 60, client);
    ASSERT_NE(second, nullptr);
    wchar_t secondName[256];
    GetClassNameW(second->Handle(), secondName, 256);
    EXPECT_EQ(std::wstring(className), std::wstring(secondName));

    // Both a missing parent and a value that is no window handle must give null rather than an
    // object without a window.
    EXPECT_EQ(Win32EditorWindow::Create(nullptr, kW, kH, 60, client), nullptr);
    EXPECT_EQ(Win32EditorWindow::Create(reinterpret_cast<HWND>(0x1234), kW, kH, 60, client),
              nullptr);
}

TEST_F(EditorWindowTest, PutsThePixelsOfWhatChangedAndNothingWhenIdle) {
    Open();
    HWND h = window->Handle();
    const long paints = window->PaintCount();
    window->Show(FrameUpdate{true, {0, 0, kW, kH}});
    // No messages are pumped in between, so Show has to paint before it returns.
    EXPECT_EQ(window->PaintCount(), paints + 1);
    EXPECT_EQ(window->LastPainted(), (PixelRect{0, 0, kW, kH}));
    HDC dc = GetDC(h);
    // The corners tell mistakes apart: (0, 0) should be RGB(255, 0, 0) and (0, 99) RGB(255, 198,
    // 0), so flipped rows show in green and swapped colours in red and blue.
    for (POINT p : {POINT{0, 0}, POINT{199, 0}, POINT{0, 99}, POINT{123, 45}, POINT{199, 99}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RecordingClient::Expected(p.x, p.y))
            << p.x << "," << p.y << ": the rows upside down, or the colours swapped";
    ReleaseDC(h, dc);

    // A partial update: 15 by 10 pixels at (30, 20), and LastPainted must name just that part.
    window->Show(FrameUpdate{false, {30, 20, 15, 10}});
    EXPECT_EQ(window->PaintCount(), paints + 2);
    EXPECT_EQ(window->LastPainted(), (PixelRect{30, 20, 15, 10}));
    window->Show(FrameUpdate{});
    const int ticks = client.displayTicks;
    // Five more display ticks give a window that repaints on every tick the chance to raise the
    // count.
    ASSERT_TRUE(PumpUntil([&] { return client.displayTicks >= ticks + 5; }));
    EXPECT_EQ(window->PaintCount(), paints + 2) << "an idle editor copies nothing";
}

TEST_F(EditorWindowTest, ThePointerDrivesPressDragReleaseHoverAndLeave) {
    Open();
    ASSERT_TRUE(PointerTo(30, 40));
    EXPECT_EQ(client.events.back(), "over 30 40");
    Button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PointerTo(36, 50));
    Button(MOUSEEVENTF_LEFTUP);
    // The press captured the mouse: a drag beyond the window still reaches it.
    Button(MOUSEEVENTF_LEFTDOWN);
    // The window is 200 wide, so x = 250 lies outside. The step counts from the last position,
    // (36, 50), hence "214 10".
    ASSERT_TRUE(PointerTo(250, 60));
    Button(MOUSEEVENTF_LEFTUP);
    // Checked on its own because WithoutHover removes this line from the list below.
    EXPECT_EQ(client.events.front(), "over 30 40");
    EXPECT_EQ(WithoutHover(client.events),
              (std::vector<std::string>{"down 30 40 L", "drag 36 50 6 10", "up 36 50",
                                        "down 36 50 L", "drag 250 60 214 10", "up 250 60"}));
    client.events.clear();
    // Out of the window with no button held: the editor hears of it.
    ASSERT_TRUE(PointerTo(20, 20));
    Park();
    EXPECT_TRUE(PumpUntil([&] { return !client.events.empty() && client.events.back() == "out"; }));
}

TEST_F(EditorWindowTest, PostedButtonsWheelAndKeys) {
    Open();
    HWND h = window->Handle();
    const auto at = [](int x, int y) { return static_cast<LPARAM>(MAKELPARAM(x, y)); };
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages; the window has to turn
    // them back into 12, 13.
    const POINT wheelAt = Screen(12, 13);
    struct Step {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each case posts its steps and names the lines expected. The right button pressed during a
    // left gesture adds none, and the gesture ends with the left release at (7, 8). Two wheel
    // notches, 240 / 120, log as 2. The surrogates D83D and DE00 join to 0x1F600, logged as
    // 128512, and the backspace character 0x08 logs nothing.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> events;
    } cases[] = {
        {"a double click is two presses",
         {{WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6)},
          {WM_LBUTTONUP, 0, at(5, 6)},
          {WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 6)},
          {WM_LBUTTONUP, 0, at(5, 6)}},
         {"down 5 6 L", "up 5 6", "down 5 6 L", "up 5 6"}},
        {"a second button inside a gesture",
         {{WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6)},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at(5, 6)},
          {WM_RBUTTONUP, MK_LBUTTON, at(5, 6)},
          {WM_LBUTTONUP, 0, at(7, 8)}},
         {"down 5 6 L", "up 7 8"}},
        {"a right click",
         {{WM_RBUTTONDOWN, MK_RBUTTON, at(9, 9)}, {WM_RBUTTONUP, 0, at(9, 9)}},
         {"down 9 9 R", "up 9 9"}},
        {"a release without a press", {{WM_LBUTTONUP, 0, at(5, 6)}}, {}},
        {"the wheel at its screen point",
         {{WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(wheelAt.x, wheelAt.y)},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
           MAKELPARAM(wheelAt.x, wheelAt.y)}},
         {"wheel 12 13 2", "wheel 12 13 -1"}},
        {"keys of the table and characters, a surrogate pair as one",
         {{WM_KEYDOWN, VK_LEFT, 0},
          {WM_KEYDOWN, VK_RETURN, 0},
          {WM_CHAR, 0x00DC, 0},
          {WM_CHAR, 0xD83D, 0},
          {WM_CHAR, 0xDE00, 0},
          {WM_CHAR, 0x08, 0}},
         {"key 3 0", "key 11 0", "key 0 220", "key 0 128512"}},
    };
    for (const Case& c : cases) {
        client.events.clear();
        for (const Step& s : c.steps) PostMessageW(h, s.message, s.wParam, s.lParam);
        PumpPending();
        std::vector<std::string> got;
        // The real pointer is parked elsewhere and can add moves of its own while a posted press
        // holds the capture, so hover, drag and leave lines are left out.
        for (const std::string& e : client.events)
            if (e.rfind("over", 0) != 0 && e.rfind("drag", 0) != 0 && e != "out") got.push_back(e);
        EXPECT_EQ(got, c.events) << c.what;
    }
}

TEST_F(EditorWindowTest, ACaptureTakenAwayEndsTheGesture) {
    Open();
    HWND h = window->Handle();
    // A menu opened by the press takes the capture: the release comes after the press.
    client.onDown = [] { ReleaseCapture(); };
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    PumpPending();
    // No release was posted: "up 5 6" comes from the lost capture alone and uses the position of
    // the press.
    EXPECT_EQ(client.events, (std::vector<std::string>{"down 5 6 L", "up 5 6"}));
    EXPECT_NE(GetCapture(), h);
    // Taken later, by another window: the gesture ends then.
    client.onDown = nullptr;
    client.events.clear();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8));
    PumpPending();
    EXPECT_EQ(GetCapture(), h);
    // The window that loses the capture is told so at once, which ends the gesture; the button
    // release posted below must not log a second "up".
    SetCapture(host);
    PumpPending();
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
    PumpPending();
    // The host still holds the capture here and would keep the mouse for itself.
    ReleaseCapture();
    EXPECT_EQ(client.events, (std::vector<std::string>{"down 7 8 L", "up 7 8"}));
}

TEST_F(EditorWindowTest, AHiddenLockedCursorStaysAtThePressAndReturnsThere) {
    Open();
    // A knob hides the cursor on the press and shows it on the release.
    client.onDown = [&] { window->HideCursor(true, true); };
    client.onUp = [&] { window->HideCursor(false, true); };
    ASSERT_TRUE(PointerTo(50, 50));
    Button(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(window->IsCursorHidden());
    ASSERT_TRUE(PointerTo(60, 45));
    POINT p;
    GetCursorPos(&p);
    // The locked cursor is back on the press point although the move to (60, 45) was reported as a
    // drag of 10, -5.
    const POINT press = Screen(50, 50);
    EXPECT_EQ(p.x, press.x);
    EXPECT_EQ(p.y, press.y);
    // The cursor starts from (50, 50) again, so this is a step of 5, 0. The reported position adds
    // up the steps: 60 + 5 and 45 + 0 give "65 45", which is also where the release is logged.
    ASSERT_TRUE(PointerTo(55, 50));
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(window->IsCursorHidden());
    GetCursorPos(&p);
    EXPECT_EQ(p.x, press.x);
    EXPECT_EQ(p.y, press.y);
    EXPECT_EQ(WithoutHover(client.events),
              (std::vector<std::string>{"down 50 50 L", "drag 60 45 10 -5", "drag 65 45 5 0",
                                        "up 65 45"}));
}

TEST_F(EditorWindowTest, OpenAndCloseLeaveNoWindowOrSystemObjectBehind) {
    Open();
    // One window is opened and closed before counting, so objects created once and kept are
    // already in the baseline.
    window.reset();
    PumpPending();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // Repeated so that even one object left per window adds up to 20 at the end.
    for (int i = 0; i < 20; ++i) {
        window = Win32EditorWindow::Create(host, kW, kH, 60, client);
        ASSERT_NE(window, nullptr);
        const long paints = window->PaintCount();
        window->Show(FrameUpdate{true, {0, 0, kW, kH}});
        EXPECT_EQ(window->PaintCount(), paints + 1);
        // No release follows, so closing the window must itself bring the cursor back.
        window->HideCursor(true, true); // closed while a knob drags
        window.reset();
        // Clears messages left by the closed window before the next round and before the counts
        // are taken.
        PumpPending();
    }
    // With no class or title given, this finds any child of the host; null means none is left.
    EXPECT_EQ(FindWindowExW(host, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    ASSERT_TRUE(GetCursorInfo(&cursor));
    EXPECT_TRUE(cursor.flags & CURSOR_SHOWING) << "the cursor stayed hidden";
    // No timer of a closed window still calls the editor.
    const int ticks = client.displayTicks, idle = client.idleTicks;
    // Keeps dispatching for 100 ms, time for a surviving timer to fire; the tick counts must not
    // move.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(client.displayTicks, ticks);
    EXPECT_EQ(client.idleTicks, idle);
}

} // namespace
