// Orvat's editor as a Windows host shows it: the built bundle loaded through
// the host library, its view attached to a host's top-level window at 100,
// 150 and 200 % (the size setting in the data folder), and driven by the
// system's input: clicks and drags, the menus by their keys, the typed-value
// field, the product information box, open/close cycles that leave nothing
// behind.

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "platform/vst3/abi/PlugView.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kind = vst3host::ComponentHandler::Kind;

vst3::Uid OrvatClassId() {
    return vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));
}

std::string Bundle() {
    std::string path = ORVAT_BUNDLE;
    if (!path.empty() && path[0] == '/') path = "Z:" + path; // wine's view of the build
    return path;
}

// Runs the thread's messages until done() holds; the deadline only keeps a
// fault from hanging the run.
bool PumpUntil(const std::function<bool()>& done, DWORD guardMs = 5000) {
    const ULONGLONG end = GetTickCount64() + guardMs;
    while (!done()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) break;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// The host's frame: records the sizes asked for and gives them at once,
// resizing its window and calling onSize, as most Windows hosts do.
class HostFrame final : public vst3::IPlugFrame {
public:
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        if (!obj) return vst3::kInvalidArgument;
        if (vst3::FUnknown::iid.Matches(iid) || vst3::IPlugFrame::iid.Matches(iid)) {
            *obj = this;
            return vst3::kResultOk;
        }
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return 2; }
    vst3::uint32 ORVAT_VST3_CALL release() override { return 1; }
    vst3::tresult ORVAT_VST3_CALL resizeView(vst3::IPlugView* view,
                                             vst3::ViewRect* newSize) override {
        requests.push_back(*newSize);
        if (host) {
            RECT r{0, 0, newSize->getWidth(), newSize->getHeight()};
            AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
            SetWindowPos(host, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return view->onSize(newSize);
    }
    HWND host = nullptr;
    std::vector<vst3::ViewRect> requests;
};

// A modal window of the test's thread, found from another thread.
HWND WaitForWindow(const wchar_t* cls, const wchar_t* title, DWORD guardMs = 5000) {
    const ULONGLONG end = GetTickCount64() + guardMs;
    while (GetTickCount64() < end) {
        if (HWND w = FindWindowW(cls, title); w && IsWindowVisible(w)) return w;
        Sleep(20);
    }
    return nullptr;
}

// Plays the user of a menu or dialog that the main thread's next action
// opens (its modal loop holds the main thread meanwhile).
class ModalUser {
public:
    explicit ModalUser(std::function<void()> act) : mThread([act] { act(); }) {}
    ~ModalUser() { mThread.join(); }

private:
    std::thread mThread;
};

// The menu's keys, posted to it as the keyboard would send them.
void MenuKeys(const std::vector<WPARAM>& keys, bool* opened) {
    HWND menu = WaitForWindow(L"#32768", nullptr);
    *opened = menu != nullptr;
    if (!menu) return;
    for (WPARAM vk : keys) {
        Sleep(60);
        PostMessageW(menu, WM_KEYDOWN, vk, 0);
        PostMessageW(menu, WM_KEYUP, vk, 0xC0000001);
    }
}

class OrvatWin32Window : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = vst3host::Module::Load(Bundle(), &error);
        ASSERT_NE(module, nullptr) << error;
        const char* programData = std::getenv("ProgramData");
        ASSERT_NE(programData, nullptr);
        settings =
            std::filesystem::path(programData) / "Brellin42" / "Orvat Data" / "userSettings.dat";
        std::ifstream old(settings, std::ios::binary);
        if (old) {
            std::stringstream all;
            all << old.rdbuf();
            oldSettings = all.str();
            hadSettings = true;
        }
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvatTestHostWindow";
        RegisterClassW(&wc);
    }
    void TearDown() override {
        plugin.reset();
        module.reset();
        if (host) DestroyWindow(host);
        // The data folder as the test found it.
        std::error_code ec;
        if (hadSettings)
            std::ofstream(settings, std::ios::binary) << oldSettings;
        else
            std::filesystem::remove(settings, ec);
    }
    void MakePlugin(int percent) {
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream(settings, std::ios::binary)
            << "ui_size_percent\n" + std::to_string(percent) + "\nui_theme\nDefault.txt\n";
        plugin.reset();
        std::string error;
        plugin = vst3host::Plugin::Create(*module, OrvatClassId().bytes, &error);
        ASSERT_NE(plugin, nullptr) << error;
        ASSERT_TRUE(plugin->SetChannels(2));
        ASSERT_TRUE(plugin->Prepare(48000.0, 256));
    }
    // The host's window, its client area w x h, at the screen's top left.
    void MakeHost(int w, int h) {
        if (host) DestroyWindow(host);
        RECT r{0, 0, w, h};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        host = CreateWindowExW(0, L"OrvatTestHostWindow", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr) << "no window: wine needs a display (DISPLAY, an Xvfb)";
        frame.host = host;
        SetForegroundWindow(host);
        PumpFor(100);
    }
    // A new view with the frame, attached to the host's window; null (noted)
    // when it would not open.
    vst3::IPlugView* OpenView() {
        vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
        if (!view) {
            ADD_FAILURE() << "the editor gave no view";
            return nullptr;
        }
        EXPECT_EQ(view->isPlatformTypeSupported("HWND"), vst3::kResultTrue);
        view->setFrame(&frame);
        if (view->attached(host, "HWND") != vst3::kResultOk) {
            ADD_FAILURE() << "the view would not attach";
            view->setFrame(nullptr);
            view->release();
            return nullptr;
        }
        return view;
    }
    static void CloseView(vst3::IPlugView* view) {
        EXPECT_EQ(view->removed(), vst3::kResultOk);
        view->setFrame(nullptr);
        view->release();
    }
    HWND Editor() const { return FindWindowExW(host, nullptr, nullptr, nullptr); }

    // The editor's pixel at a window point, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const {
        HDC dc = GetDC(Editor());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(Editor(), dc);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    // The editor's window as a BMP file, for a person to look at.
    void Screenshot(const std::string& name) const {
        RECT r;
        GetClientRect(Editor(), &r);
        const int w = r.right, h = r.bottom;
        HDC dc = GetDC(Editor());
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = w;
        info.biHeight = h; // bottom-up, as BMP files keep them
        info.biPlanes = 1;
        info.biBitCount = 32;
        info.biCompression = BI_RGB;
        std::vector<char> pixels(static_cast<size_t>(w) * h * 4);
        GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(Editor(), dc);
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
        std::ofstream out(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    }

    // The pointer to a point of the editor's window.
    void MoveTo(int x, int y) {
        POINT p{x, y};
        ClientToScreen(Editor(), &p);
        SetCursorPos(p.x, p.y);
        PumpFor(30);
    }
    void Button(DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof in);
        PumpFor(40);
    }
    void Click(int x, int y) {
        PumpFor(450); // never a double click with the one before
        MoveTo(x, y);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
    }
    void DragUp(int x, int y, int steps) {
        PumpFor(450);
        MoveTo(x, y);
        Button(MOUSEEVENTF_LEFTDOWN);
        for (int i = 0; i < steps; ++i) {
            POINT p;
            GetCursorPos(&p);
            SetCursorPos(p.x, p.y - 5); // the locked cursor comes back each time
            PumpFor(30);
        }
        Button(MOUSEEVENTF_LEFTUP);
    }
    vst3::ParamID IdOf(const std::string& title) const {
        for (const auto& p : plugin->Parameters())
            if (p.title == title) return p.id;
        ADD_FAILURE() << "no parameter " << title;
        return 0;
    }

    std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::Plugin> plugin;
    HostFrame frame;
    HWND host = nullptr;
    std::filesystem::path settings;
    std::string oldSettings;
    bool hadSettings = false;
};

bool Near(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) -
                     static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(OrvatWin32Window, OpensAtEachScaleWithTheEditorsPixels) {
    for (int percent : {100, 150, 200}) {
        SCOPED_TRACE(percent);
        MakePlugin(percent);
        const float s = static_cast<float>(percent) / 100.f;
        const int w = static_cast<int>(644 * s), h = static_cast<int>(486 * s);
        MakeHost(w, h);
        vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        vst3::ViewRect size{};
        ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
        EXPECT_EQ(size.getWidth(), w);
        EXPECT_EQ(size.getHeight(), h);
        ASSERT_EQ(view->attached(host, "HWND"), vst3::kResultOk);
        PumpFor(500);
        HWND editor = Editor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & WS_CHILD);
        RECT r;
        GetClientRect(editor, &r);
        EXPECT_EQ(r.right, w);
        EXPECT_EQ(r.bottom, h);
        Screenshot("orvat-win32-window-" + std::to_string(percent) + ".bmp");
        auto at = [&](float x, float y) {
            return Pixel(static_cast<int>(x * s), static_cast<int>(y * s));
        };
        EXPECT_TRUE(Near(at(200, 3), 0xD0D0D5, 3)) << std::hex << at(200, 3);    // background
        EXPECT_TRUE(Near(at(150, 60), 0xE7E7EB, 10)) << std::hex << at(150, 60); // row panel
        int dark = 0;
        for (float x = 8; x < 80; x += 2)
            for (float y = 8; y < 28; y += 2) dark += (at(x, y) & 0xFF) < 0x80 ? 1 : 0;
        EXPECT_GT(dark, 12) << "the logo's letters";
        CloseView(view);
        EXPECT_EQ(Editor(), nullptr) << "a window was left behind";
    }
}

TEST_F(OrvatWin32Window, ClicksDragsTypedValuesMenusAndTheProductInformation) {
    MakePlugin(100);
    MakeHost(644, 486);
    vst3::IPlugView* view = OpenView();
    ASSERT_NE(view, nullptr);
    PumpFor(400);
    auto& calls = plugin->Handler().calls;

    // The Amp's power button.
    const vst3::ParamID ampOn = IdOf("Amp On");
    calls.clear();
    Click(18, 142);
    PumpFor(100);
    int edits = 0;
    for (const auto& call : calls)
        if (call.kind == Kind::Perform && call.id == ampOn) {
            ++edits;
            EXPECT_EQ(call.value, 0.0);
        }
    EXPECT_EQ(edits, 1) << "the Amp turned off";

    // A drag up on Drive: one gesture, rising values.
    const vst3::ParamID drive = IdOf("Amp Drive");
    calls.clear();
    DragUp(58, 224, 8);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, Kind::Begin);
    EXPECT_EQ(calls.front().id, drive);
    EXPECT_EQ(calls.back().kind, Kind::End);
    double last = -1;
    for (const auto& call : calls)
        if (call.kind == Kind::Perform && call.id == drive) {
            EXPECT_GE(call.value, last);
            last = call.value;
        }
    EXPECT_GT(last, 0.0);
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    ASSERT_TRUE(GetCursorInfo(&cursor));
    EXPECT_TRUE(cursor.flags & CURSOR_SHOWING) << "the cursor shows again after the drag";

    // A click on Drive opens the field; a value typed and confirmed reaches
    // the parameter, one cancelled does not. Keys come to the field itself,
    // or from a host that forwards them to the view (the format's key codes:
    // 4 Return, 6 Escape, 1 Backspace).
    struct Typing {
        const char* what;
        std::function<void(HWND field)> type;
        double value; // dB that must reach the host
        bool confirmed;
    } typings[] = {
        {"the field's own keys",
         [](HWND field) {
             for (wchar_t c : std::wstring(L"20")) PostMessageW(field, WM_CHAR, c, 0);
             PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
         },
         20.0, true},
        {"keys the host forwards",
         [&](HWND) {
             for (char16_t c : std::u16string(u"125")) view->onKeyDown(c, 0, 0);
             view->onKeyDown(0, 1, 0); // Backspace: 12
             view->onKeyDown(0, 4, 0);
         },
         12.0, true},
        {"Escape cancels",
         [](HWND field) {
             for (wchar_t c : std::wstring(L"30")) PostMessageW(field, WM_CHAR, c, 0);
             PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
         },
         30.0, false},
        {"a click elsewhere cancels",
         [&](HWND field) {
             for (wchar_t c : std::wstring(L"30")) PostMessageW(field, WM_CHAR, c, 0);
             PumpFor(50);
             Click(200, 3);
         },
         30.0, false},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.what);
        calls.clear();
        Click(58, 224);
        HWND field = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            return (field = FindWindowExW(Editor(), nullptr, L"Edit", nullptr)) &&
                   IsWindowVisible(field);
        })) << "the typed-value field opened";
        t.type(field);
        PumpFor(200);
        bool reached = false;
        for (const auto& call : calls)
            if (call.kind == Kind::Perform && call.id == drive)
                reached =
                    reached || std::fabs(call.value - plugin->ToNormalized(drive, t.value)) < 1e-4;
        EXPECT_EQ(reached, t.confirmed);
        EXPECT_FALSE(IsWindowVisible(field)) << "the field closed";
    }

    // The gear menu, Escape: nothing asked of the host.
    bool opened = false;
    {
        ModalUser user([&] { MenuKeys({VK_ESCAPE}, &opened); });
        Click(624, 18);
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(frame.requests.empty());

    // Resize UI, 150 %: the host is asked for 966 x 729 and the editor takes it.
    {
        ModalUser user([&] {
            MenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
                     &opened);
        });
        Click(624, 18);
    }
    EXPECT_TRUE(opened);
    ASSERT_FALSE(frame.requests.empty());
    EXPECT_EQ(frame.requests.back().getWidth(), 966);
    EXPECT_EQ(frame.requests.back().getHeight(), 729);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.getWidth(), 966);
    EXPECT_EQ(size.getHeight(), 729);
    PumpFor(300);
    RECT r;
    GetClientRect(Editor(), &r);
    EXPECT_EQ(r.right, 966);
    EXPECT_EQ(r.bottom, 729);
    Screenshot("orvat-win32-window-resized-150.bmp");

    // The product information opens in a message box and closes.
    std::wstring info;
    bool boxSeen = false;
    {
        ModalUser user([&] {
            MenuKeys({VK_DOWN, VK_DOWN, VK_RETURN}, &opened);
            HWND box = WaitForWindow(L"#32770", L"Product Info");
            boxSeen = box != nullptr;
            if (!box) return;
            wchar_t text[2048] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 2048);
            info = text;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        Click(static_cast<int>(624 * 1.5f), static_cast<int>(18 * 1.5f));
    }
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(FindWindowW(L"#32770", L"Product Info"), nullptr) << "the box closed";
    EXPECT_NE(info.find(L"Product: Orvat"), std::wstring::npos);
    EXPECT_NE(info.find(L"OS: Windows "), std::wstring::npos);
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_NE(info.find(L"Host: " + std::wstring(exe)), std::wstring::npos);
    CloseView(view);
}

TEST_F(OrvatWin32Window, OpenCloseCyclesLeaveNoWindowTimerOrSystemObjectBehind) {
    MakePlugin(100);
    MakeHost(644, 486);
    auto cycle = [&] {
        vst3::IPlugView* view = OpenView();
        if (!view) return;
        PumpFor(50);
        CloseView(view);
        PumpFor(20);
    };
    cycle(); // the first opening loads what stays: fonts, the window class
    // Wine counts no GDI or USER objects (both read 0 there), so the windows
    // of the thread are counted too.
    const auto threadWindows = [] {
        int n = 0;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND, LPARAM count) {
                ++*reinterpret_cast<int*>(count);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
        return n;
    };
    const int windows = threadWindows();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(threadWindows(), windows);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    // Without a window no timer of the editor fires: the thread's queue holds
    // no timer message for long.
    PumpFor(100);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

} // namespace
