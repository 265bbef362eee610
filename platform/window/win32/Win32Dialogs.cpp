/*
 * Puts text on the clipboard and runs two modal dialogs: the system message box and a prompt for a
 * file name. While the message box is open, a message filter on its thread turns Ctrl+C into a
 * call to the clipboard function. The prompt's layout is assembled as bytes in memory, and a small
 * state object carries the field's text into the dialog procedure and back out.
 */
#include "platform/window/win32/Win32Dialogs.h"

#include "platform/window/win32/Win32Shell.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform::window {

using iplug::igraphics::EMsgBoxResult;
using iplug::igraphics::EMsgBoxType;

bool SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    bool ok = false;
    if (EmptyClipboard()) {
        // CF_UNICODETEXT data ends in a null, so the terminator is counted and copied too: "abc"
        // takes 4 characters, 8 bytes.
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* p = GlobalLock(data)) {
                std::memcpy(p, text.c_str(), bytes);
                GlobalUnlock(data);
                ok = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
            }
            if (!ok) GlobalFree(data); // the clipboard owns it only once set
        }
    }
    CloseClipboard();
    return ok;
}

namespace {

// Ctrl+C in our message box copies its text as it stands (the system's own
// copy would add the caption and the buttons, framed by dashes). The box
// runs its own loop: a message filter of this thread sees its keys.
thread_local const std::wstring* tBoxText = nullptr;

LRESULT CALLBACK BoxKeys(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // GetKeyState is negative while a key is down. Alt has to be up, so AltGr+C, which reports
    // Ctrl and Alt together, is passed on.
    if (code == MSGF_DIALOGBOX && tBoxText && msg && msg->message == WM_KEYDOWN &&
        msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        SetClipboardText(*tBoxText);
        return 1; // handled: the box does not copy it again
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

EMsgBoxResult RunMessageBox(HWND owner, const std::string& text, const std::string& caption,
                            EMsgBoxType type) {
    UINT style = MB_OK;
    switch (type) {
    case EMsgBoxType::OK:
        style = MB_OK;
        break;
    case EMsgBoxType::OKCancel:
        style = MB_OKCANCEL;
        break;
    case EMsgBoxType::YesNo:
        style = MB_YESNO;
        break;
    case EMsgBoxType::YesNoCancel:
        style = MB_YESNOCANCEL;
        break;
    }
    // Line ends as the box shows them.
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each \r is dropped and each \n becomes \r\n, so "a\nb" and "a\r\nb" both show as
        // "a\r\nb". The copied text keeps the line ends it came with.
        if (text[i] == '\r') continue;
        if (text[i] == '\n') shown += '\r';
        shown += text[i];
    }
    const std::wstring copyText = Widen(text);
    const std::wstring* outerText = tBoxText; // a box opened from inside another
    // The filter reads copyText through this pointer, so the string has to live until the box has
    // closed and the outer pointer is back in place.
    tBoxText = &copyText;
    // If the hook cannot be set, the box still runs, with the system's own Ctrl+C.
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &BoxKeys, nullptr, GetCurrentThreadId());
    const int r = MessageBoxW(OwnerWindow(owner), Widen(shown).c_str(), Widen(caption).c_str(),
                              style | MB_TASKMODAL | MB_SETFOREGROUND);
    if (hook) UnhookWindowsHookEx(hook);
    tBoxText = outerText;
    // MessageBoxW returns 0 when it cannot show the box; that lands in the default branch, so a
    // failure reads like a dismissal.
    switch (r) {
    case IDOK:
        return EMsgBoxResult::OK;
    case IDYES:
        return EMsgBoxResult::Yes;
    case IDNO:
        return EMsgBoxResult::No;
    default:
        // Escape or the close box: the answer that does nothing.
        return type == EMsgBoxType::OK      ? EMsgBoxResult::OK
               : type == EMsgBoxType::YesNo ? EMsgBoxResult::No
                                            : EMsgBoxResult::Cancel;
    }
}

namespace {

enum ControlId : WORD { kIdText = 100, kIdField = 101, kIdSuffix = 102 };

// A dialog template in memory: the header, then each item, DWORD-aligned.
class Template {
public:
    // Writes the fields in the order and widths Windows reads them. The type given to Put sets the
    // byte count, so a WORD where a DWORD belongs would shift everything after it.
    Template(const std::wstring& caption, short w, short h) {
        Align(4);
        const DWORD style =
            DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        Put(style);
        Put(DWORD(0)); // extended style
        // Kept as an offset because later Puts can reallocate the vector. It is 8 here, just past
        // two DWORDs.
        mCountAt = mBytes.size();
        Put(WORD(0)); // items, filled in later
        Put(short(0));
        Put(short(0));
        Put(w);
        Put(h);
        Put(WORD(0)); // no menu
        Put(WORD(0)); // the standard class
        PutText(caption);
        Put(WORD(9)); // point size, then the face
        PutText(L"Segoe UI");
    }
    void Item(WORD id, WORD classAtom, DWORD style, short x, short y, short w, short h,
              const std::wstring& text) {
        // The strings before an item can end off a DWORD boundary: at 50 bytes, two zeros are
        // added and the item starts at 52.
        Align(4);
        Put(style | WS_CHILD | WS_VISIBLE);
        Put(DWORD(0));
        Put(x);
        Put(y);
        Put(w);
        Put(h);
        Put(id);
        Put(WORD(0xFFFF));
        Put(classAtom);
        PutText(text);
        Put(WORD(0)); // no creation data
        ++mItems;
        std::memcpy(&mBytes[mCountAt], &mItems, sizeof mItems);
    }
    // Points into mBytes, so adding another item afterwards may leave the pointer dangling.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(mBytes.data()); }

private:
    template <class T> void Put(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        mBytes.insert(mBytes.end(), p, p + sizeof value);
    }
    void PutText(const std::wstring& text) {
        for (wchar_t c : text) Put(static_cast<WORD>(c));
        Put(WORD(0));
    }
    void Align(size_t n) {
        while (mBytes.size() % n) mBytes.push_back(0);
    }
    std::vector<unsigned char> mBytes;
    size_t mCountAt = 0;
    WORD mItems = 0;
};

struct PromptState {
    std::wstring fieldText;
    bool confirmed = false;
};

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer; messages can arrive before that, hence the
    // check under WM_COMMAND.
    auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<PromptState*>(lParam);
        HWND field = GetDlgItem(dialog, kIdField);
        SetWindowTextW(field, state->fieldText.c_str());
        SendMessageW(field, EM_SETSEL, 0, -1);
        SetFocus(field);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (!state) break;
        // Enter arrives as IDOK, Escape and the close box as IDCANCEL, so they share this path
        // with the buttons.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            HWND field = GetDlgItem(dialog, kIdField);
            const int n = GetWindowTextLengthW(field);
            // The extra character holds the terminator GetWindowTextW writes. Its return value
            // leaves that out, so the resize trims it: for "kick", n is 4, the buffer 5 and the
            // result 4.
            std::wstring text(static_cast<size_t>(n) + 1, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), n + 1)));
            state->fieldText = text;
            state->confirmed = LOWORD(wParam) == IDOK;
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

NamePromptResult RunNamePrompt(HWND owner, const std::string& caption, const std::string& text,
                               const std::string& fieldText, const std::string& suffix) {
    // Dialog units: about a quarter of the font's average width, an eighth of its height.
    Template t(Widen(caption), 260, 74);
    t.Item(kIdText, 0x0082, SS_LEFT | SS_NOPREFIX, 8, 8, 244, 20, Widen(text));
    t.Item(kIdField, 0x0081, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 32, 196, 13, L"");
    t.Item(kIdSuffix, 0x0082, SS_LEFT | SS_NOPREFIX, 208, 34, 44, 10, Widen(suffix));
    t.Item(IDOK, 0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 148, 54, 50, 14, L"Save");
    t.Item(IDCANCEL, 0x0080, BS_PUSHBUTTON | WS_TABSTOP, 202, 54, 50, 14, L"Cancel");
    PromptState state;
    state.fieldText = Widen(fieldText);
    const INT_PTR r =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), OwnerWindow(owner), &PromptProc,
                                reinterpret_cast<LPARAM>(&state));
    NamePromptResult result;
    // A dialog that could not be created does not return IDOK and so counts as cancelled. The name
    // is filled in regardless: after Cancel it is what was typed, so callers must look at
    // confirmed.
    result.confirmed = r == IDOK && state.confirmed;
    result.name = Narrow(state.fieldText);
    return result;
}

} // namespace platform::window
