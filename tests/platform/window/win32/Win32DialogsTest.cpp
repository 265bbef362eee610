/*
 * Opens real modal dialogs on the test thread and answers them from inside. The dialog call blocks
 * until the dialog closes, so a test first declares a DialogUser, whose timer is served by the
 * dialog's own message loop, and then makes the call. The tick finds the dialog, gathers its texts
 * and runs the test's action, which posts a button or types into the field. Once the call returns,
 * the test compares the result and the gathered texts. One user exists at a time, since the timer
 * callback reaches it through a shared static pointer.
 */
#include "platform/window/win32/Win32Dialogs.h"

#include "platform/window/win32/Win32Shell.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using iplug::igraphics::EMsgBoxResult;
using iplug::igraphics::EMsgBoxType;
using platform::window::Narrow;
using platform::window::Widen;

// Plays the user of the next modal dialog of this thread: once it is up,
// act(dialog) runs from a timer of the dialog's own message loop.
class DialogUser {
public:
    // act(dialog) runs on each tick while it returns false.
    explicit DialogUser(std::function<bool(HWND)> act) : mAct(std::move(act)) {
        // A timer callback gets no pointer of the caller's, so Tick finds its object here. A
        // second DialogUser alive at the same time would take over the first one's ticks.
        sUser = this;
        // Without a window the system ignores the id passed in and returns a new one, which
        // KillTimer needs later.
        mTimer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~DialogUser() {
        KillTimer(nullptr, mTimer);
        sUser = nullptr;
    }
    std::wstring seenText; // the dialog's static texts, joined

private:
    // Ticks before the dialog is visible do nothing. The one that finds it stores the handle,
    // reads the texts and calls mAct; later ones go straight to mAct until it returns true.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!sUser || sUser->mDone) return;
        if (sUser->mDialog) {
            sUser->mDone = sUser->mAct(sUser->mDialog);
            return;
        }
        HWND dialog = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM found) {
                wchar_t cls[16];
                if (IsWindowVisible(w) && GetClassNameW(w, cls, 16) &&
                    std::wstring(cls) == L"#32770") {
                    *reinterpret_cast<HWND*>(found) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        sUser->mDialog = dialog;
        // Read once, before mAct can close the dialog. Each text ends in "|", so a search for
        // ".orvat|" matches the end of a static text, not its middle.
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM text) {
                wchar_t cls[16], buffer[512];
                if (GetClassNameW(child, cls, 16) && std::wstring(cls) == L"Static" &&
                    GetWindowTextW(child, buffer, 512) > 0)
                    *reinterpret_cast<std::wstring*>(text) += buffer + std::wstring(L"|");
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&sUser->seenText));
        sUser->mDone = sUser->mAct(dialog);
    }
    static inline DialogUser* sUser = nullptr;
    std::function<bool(HWND)> mAct;
    HWND mDialog = nullptr;
    UINT_PTR mTimer = 0;
    bool mDone = false;
};

HWND FieldOf(HWND dialog) {
    return FindWindowExW(dialog, nullptr, L"Edit", nullptr);
}

TEST(Win32Dialogs, MessageBoxAnswersAsTheButtonPressed) {
    struct Case {
        EMsgBoxType type;
        WPARAM press;
        EMsgBoxResult result;
    } cases[] = {
        {EMsgBoxType::OK, IDOK, EMsgBoxResult::OK},
        {EMsgBoxType::OKCancel, IDCANCEL, EMsgBoxResult::Cancel},
        {EMsgBoxType::YesNo, IDYES, EMsgBoxResult::Yes},
        {EMsgBoxType::YesNo, IDNO, EMsgBoxResult::No},
        {EMsgBoxType::YesNoCancel, IDNO, EMsgBoxResult::No},
        {EMsgBoxType::YesNoCancel, IDCANCEL, EMsgBoxResult::Cancel},
    };
    for (const Case& c : cases) {
        // Posted, not sent: the box handles the command in its loop after the tick has returned. A
        // failed post gives false and is tried again on the next tick.
        DialogUser user([&](HWND box) { return PostMessageW(box, WM_COMMAND, c.press, 0) != 0; });
        EXPECT_EQ(
            platform::window::RunMessageBox(nullptr, "Replace Warm.orvat?", "Replace File", c.type),
            c.result)
            << c.press;
    }
    // The product information's lines, each as its own line, non-ASCII intact;
    // Ctrl+C (the box's copy) puts them on the clipboard as Unicode text.
    std::wstring copied;
    // Counts the ticks: the first sends the keys, the second reads the clipboard and closes the
    // box.
    int step = 0;
    DialogUser user([&](HWND box) {
        if (step++ == 0) {
            platform::window::SetClipboardText(L"before"); // a copy that did nothing shows
            INPUT keys[4] = {};
            const WORD vks[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
            for (int i = 0; i < 4; ++i) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = vks[i];
                // Entries 0 and 1 press Ctrl and C, 2 and 3 release C and then Ctrl, so C goes
                // down while Ctrl is held.
                keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
            }
            SendInput(4, keys, sizeof(INPUT));
            return false; // the keys arrive through the box's loop
        }
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
                if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                    // The locked memory belongs to the clipboard, so the text is copied before
                    // unlocking and closing.
                    copied = text;
                    GlobalUnlock(data);
                }
            CloseClipboard();
        }
        // Runs even when the clipboard could not be read; otherwise RunMessageBox would never
        // return.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    // The literal is split before "e" because a hex escape takes every hex digit that follows:
    // "\x9Fe" would be one escape.
    platform::window::RunMessageBox(nullptr,
                                    "Host: C:\\Gr\xC3\xBC\xC3\x9F"
                                    "e\\h.exe\r\nOS: Windows 10.0",
                                    "Product Info", EMsgBoxType::OK);
    EXPECT_NE(user.seenText.find(L"Host: C:\\Gr\u00FC\u00DFe\\h.exe\r\nOS: Windows 10.0"),
              std::wstring::npos)
        << Narrow(user.seenText);
    EXPECT_EQ(copied, L"Host: C:\\Gr\u00FC\u00DFe\\h.exe\r\nOS: Windows 10.0")
        << "the text as it stands";
}

TEST(Win32Dialogs, NamePromptGivesTheTypedNameOrNothing) {
    {
        DialogUser user([](HWND dialog) {
            HWND field = FieldOf(dialog);
            // The first text is selected: typing replaces it.
            SendMessageW(field, WM_CHAR, L'\u00DC', 0);
            // Sent, so the field holds both characters before the OK command is posted.
            SendMessageW(field, WM_CHAR, L'b', 0);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
        const auto r = platform::window::RunNamePrompt(nullptr, "Save", "Save in C:\\Presets",
                                                       "Old name", ".orvat");
        EXPECT_TRUE(r.confirmed);
        EXPECT_EQ(r.name, "\xC3\x9C"
                          "b");
        EXPECT_NE(user.seenText.find(L"Save in C:\\Presets|"), std::wstring::npos);
        EXPECT_NE(user.seenText.find(L".orvat|"), std::wstring::npos);
    }
    // 0 is no command here; it picks the WM_CLOSE branch.
    for (WPARAM cancel : {WPARAM(IDCANCEL), WPARAM(0)}) {
        DialogUser user([cancel](HWND dialog) {
            if (cancel)
                PostMessageW(dialog, WM_COMMAND, cancel, 0);
            else
                PostMessageW(dialog, WM_CLOSE, 0, 0); // the close box
            return true;
        });
        const auto r = platform::window::RunNamePrompt(nullptr, "Save", "", "Warm", ".orvat");
        EXPECT_FALSE(r.confirmed) << cancel;
    }
}

} // namespace
