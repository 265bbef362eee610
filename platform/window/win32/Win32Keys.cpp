/*
 * Turns Windows key input into the editor's KeyInput and key codes. One table serves both
 * directions between virtual keys and host key codes, and TranslateVirtualKey passes what it
 * recognises to TranslateHostKey, so native keys and the host's keys end in the same form. Typed
 * text goes through Utf16Chars instead, which holds half a surrogate pair between calls and so
 * needs the units in the order they arrive.
 */
#include "platform/window/win32/Win32Keys.h"

#include <windows.h>

namespace platform::window {

namespace {

struct VirtualKeyRow {
    unsigned vk;
    vst3::int16 code;
};

// The first row of a code is the key it is sent as.
constexpr VirtualKeyRow kVirtualKeys[] = {
    {VK_BACK, kHostKeyBack},     {VK_TAB, kHostKeyTab},       {VK_RETURN, kHostKeyReturn},
    {VK_ESCAPE, kHostKeyEscape}, {VK_SPACE, kHostKeySpace},   {VK_END, kHostKeyEnd},
    {VK_HOME, kHostKeyHome},     {VK_LEFT, kHostKeyLeft},     {VK_UP, kHostKeyUp},
    {VK_RIGHT, kHostKeyRight},   {VK_DOWN, kHostKeyDown},     {VK_PRIOR, kHostKeyPageUp},
    {VK_NEXT, kHostKeyPageDown}, {VK_DELETE, kHostKeyDelete}, {VK_RETURN, kHostKeyEnter},
};

} // namespace

// The first match wins, so VK_RETURN gives kHostKeyReturn and never kHostKeyEnter; in the other
// direction both codes give VK_RETURN.
vst3::int16 HostKeyCodeFromVirtualKey(unsigned virtualKey) {
    for (const VirtualKeyRow& row : kVirtualKeys)
        if (row.vk == virtualKey) return row.code;
    return 0;
}

unsigned VirtualKeyFromHostKeyCode(vst3::int16 code) {
    for (const VirtualKeyRow& row : kVirtualKeys)
        if (row.code == code) return row.vk;
    return 0;
}

KeyInput TranslateVirtualKey(unsigned virtualKey, bool shift, bool ctrl) {
    const vst3::int16 modifiers =
        static_cast<vst3::int16>((shift ? kHostShiftKey : 0) | (ctrl ? kHostControlKey : 0));
    // Space comes as a character through WM_CHAR, like every other one.
    const vst3::int16 code = HostKeyCodeFromVirtualKey(virtualKey);
    if (code != 0 && code != kHostKeySpace) return TranslateHostKey(0, code, modifiers);
    const bool letterOrDigit =
        (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    if (ctrl && letterOrDigit) {
        // Virtual keys of letters equal the capitals. Ctrl+C arrives as 0x43 and becomes 'c', with
        // Shift it stays 'C', and digits pass unchanged.
        const char16_t ch = static_cast<char16_t>(
            virtualKey >= 'A' && virtualKey <= 'Z' && !shift ? virtualKey - 'A' + 'a' : virtualKey);
        return TranslateHostKey(ch, 0, modifiers);
    }
    KeyInput other;
    other.shift = shift;
    other.ctrl = ctrl;
    return other;
}

char32_t Utf16Chars::Add(wchar_t unit) {
    const char16_t u = static_cast<char16_t>(unit);
    if (u >= 0xD800 && u <= 0xDBFF) {
        mHigh = u;
        return 0;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        const char16_t high = mHigh;
        // Cleared before use, so one high surrogate cannot join two low ones.
        mHigh = 0;
        if (!high) return 0;
        // For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00);
    }
    mHigh = 0;
    return u >= 0x20 && u != 0x7F ? static_cast<char32_t>(u) : 0;
}

} // namespace platform::window
