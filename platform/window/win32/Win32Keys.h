#pragma once
// Windows' key messages through the editor's one key table (HostKeys.h): a
// virtual key of WM_KEYDOWN becomes the format's key code, and WM_CHAR's
// UTF-16 units become characters (a surrogate pair is one character).
//
// [ui thread]

#include "platform/window/HostKeys.h"

namespace platform::window {

// The key for a WM_KEYDOWN virtual key. With Ctrl held a letter or digit is
// that character with ctrl set (WM_CHAR then brings only a control code);
// anything else that is no key of the table is Other (WM_CHAR brings it).
KeyInput TranslateVirtualKey(unsigned virtualKey, bool shift, bool ctrl);
// The format's key code for a virtual key (0: none).
vst3::int16 HostKeyCodeFromVirtualKey(unsigned virtualKey);
// The virtual key for a key of the table (0: none); a native control is fed
// the host's keys through it.
unsigned VirtualKeyFromHostKeyCode(vst3::int16 code);

// Joins WM_CHAR's UTF-16 units into characters.
class Utf16Chars {
public:
    // The character complete with this unit; 0 for a high surrogate (kept for
    // the next unit), a lone low surrogate or a control code.
    char32_t Add(wchar_t unit);

private:
    char16_t mHigh = 0;
};

} // namespace platform::window
