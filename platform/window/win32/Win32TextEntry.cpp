/*
 * Runs a subclassed system edit control as a field that gives one answer. Keys reach it in two
 * ways, as window messages through EditProc and Intercept, or from the host through HandleKey, and
 * both end in Finish. Finish calls back to the owner, which closes the field. Close only hides it,
 * because it can run inside the control's own message; the destructor frees the window.
 */
#include "platform/window/win32/Win32TextEntry.h"

#include "platform/window/win32/Win32Keys.h"
#include "platform/window/win32/Win32Shell.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace platform::window {

using iplug::igraphics::EAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

namespace {

constexpr UINT_PTR kSubclassId = 1;

COLORREF ToColorRef(const IColor& c) {
    return RGB(c.R, c.G, c.B);
}

// The data is the field itself, so the subclass must be removed before the field dies. Asking for
// all keys keeps a dialog-style message loop from taking Enter, Escape or Tab.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
    auto* entry = reinterpret_cast<Win32TextEntry*>(data);
    if (entry && entry->Intercept(message, wParam)) return 0;
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

// The origin is rounded down and the size up, to at least one pixel: L 10.4 and W 50.2 give x 10
// and width 51.
Win32TextEntry::Win32TextEntry(HWND parent, const IRECT& windowRect, const IText& style,
                               float scale, const std::string& text, std::function<void(bool)> done)
    : mX(static_cast<int>(std::floor(windowRect.L))),
      mY(static_cast<int>(std::floor(windowRect.T))),
      mW(std::max(1, static_cast<int>(std::ceil(windowRect.W())))),
      mH(std::max(1, static_cast<int>(std::ceil(windowRect.H())))), mDone(std::move(done)) {
    mTextColour = ToColorRef(style.mTextEntryFGColor);
    mBackColour = ToColorRef(style.mTextEntryBGColor);
    mBackground = CreateSolidBrush(mBackColour);
    // A negative height asks for character height, not cell height: size 14 at scale 1.5 gives
    // -21. The minimum of 1 avoids 0, which would mean a default size.
    mFont =
        CreateFontW(-std::max(1, static_cast<int>(std::lround(style.mSize * scale))), 0, 0, 0,
                    FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
    const DWORD align = style.mAlign == EAlign::Near  ? ES_LEFT
                        : style.mAlign == EAlign::Far ? ES_RIGHT
                                                      : ES_CENTER;
    mEdit = CreateWindowExW(0, L"EDIT", Widen(text).c_str(),
                            WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | align, mX, mY, mW, mH, parent,
                            nullptr, nullptr, nullptr);
    // IsOpen then stays false, and the destructor still frees the font and brush.
    if (!mEdit) return;
    if (mFont) SendMessageW(mEdit, WM_SETFONT, reinterpret_cast<WPARAM>(mFont), FALSE);
    SetWindowSubclass(mEdit, &EditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // The whole text selected, so typing replaces it (as on Linux).
    SendMessageW(mEdit, EM_SETSEL, 0, -1);
    mPreviousFocus = SetFocus(mEdit);
}

// The subclass goes first: moving the focus or destroying the control sends WM_KILLFOCUS, which
// would otherwise call mDone from a dying object. The focus is given back only if the field still
// has it.
Win32TextEntry::~Win32TextEntry() {
    if (mEdit) {
        RemoveWindowSubclass(mEdit, &EditProc, kSubclassId);
        if (!mClosed && GetFocus() == mEdit && mPreviousFocus && IsWindow(mPreviousFocus))
            SetFocus(mPreviousFocus);
        DestroyWindow(mEdit);
    }
    if (mFont) DeleteObject(mFont);
    if (mBackground) DeleteObject(mBackground);
}

std::string Win32TextEntry::Text() const {
    if (!mEdit) return {};
    const int n = GetWindowTextLengthW(mEdit);
    // One more than the length, for the terminator: "abc" needs 4 units, and the copied count of 3
    // then trims it.
    std::wstring wide(static_cast<size_t>(std::max(0, n)) + 1, L'\0');
    const int got = GetWindowTextW(mEdit, wide.data(), n + 1);
    wide.resize(static_cast<size_t>(std::max(0, got)));
    return Narrow(wide);
}

void Win32TextEntry::Finish(bool confirmed) {
    if (mFinished || mClosed) return;
    // Set before the callback, since closing the field can bring WM_KILLFOCUS and a second
    // Finish(false). The first answer stands.
    mFinished = true;
    if (mDone) mDone(confirmed); // closes the field; this object may live on until collected
}

bool Win32TextEntry::Intercept(unsigned message, unsigned long long wParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            Finish(true);
            return true;
        }
        if (wParam == VK_ESCAPE) {
            Finish(false);
            return true;
        }
        return false;
    case WM_CHAR:
        // Enter and Escape were handled above; their characters would beep.
        return wParam == L'\r' || wParam == L'\n' || wParam == 0x1B;
    // False lets the control handle the focus loss itself as well.
    case WM_KILLFOCUS:
        if (!mClosed) Finish(false);
        return false;
    default:
        return false;
    }
}

void Win32TextEntry::HandleKey(const KeyInput& key) {
    if (!IsOpen()) return;
    using K = KeyInput::Key;
    if (key.key == K::Enter) return Finish(true);
    if (key.key == K::Escape) return Finish(false);
    if (key.key == K::Char) {
        if (key.ctrl) return; // the host's shortcuts, not text
        // A sent WM_KEYDOWN is not translated into WM_CHAR, so text goes in as characters. One
        // beyond U+FFFF takes two messages: U+1F600 is sent as D83D, then DE00.
        const std::wstring units = Widen(EncodeUtf8(key.ch));
        for (wchar_t u : units) SendMessageW(mEdit, WM_CHAR, u, 0);
        return;
    }
    // The edit control takes Backspace as a character, the other keys as keys.
    if (key.key == K::Backspace) {
        SendMessageW(mEdit, WM_CHAR, L'\b', 0);
        return;
    }
    // A key with no virtual key code gives 0 and is dropped.
    if (const unsigned vk = VirtualKeyFromHostKeyCode(HostKeyCodeOf(key.key))) {
        SendMessageW(mEdit, WM_KEYDOWN, vk, 0);
        SendMessageW(mEdit, WM_KEYUP, vk, 0);
    }
}

void Win32TextEntry::Close() {
    if (mClosed || !mEdit) return;
    // Set before hiding, so a focus loss caused here is not taken as a cancel.
    mClosed = true;
    ShowWindow(mEdit, SW_HIDE);
    if (GetFocus() == mEdit && mPreviousFocus && IsWindow(mPreviousFocus)) SetFocus(mPreviousFocus);
}

// The right and bottom edges lie outside: x 10 with width 51 covers 10 to 60.
bool Win32TextEntry::Contains(int x, int y) const {
    return x >= mX && x < mX + mW && y >= mY && y < mY + mH;
}

HBRUSH Win32TextEntry::Colour(void* dc) const {
    HDC hdc = static_cast<HDC>(dc);
    SetTextColor(hdc, mTextColour);
    SetBkColor(hdc, mBackColour);
    return mBackground;
}

} // namespace platform::window
