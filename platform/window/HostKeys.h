#pragma once
// The one key table of the editor's windows: the format's virtual key codes
// (what a host passes to IPlugView::onKeyDown) and the keys a text field acts
// on. Every window system reaches it: the host's key calls directly, Windows'
// own key messages through their virtual keys (win32/Win32Keys.h).
//
// [any thread]

#include "platform/vst3/abi/Types.h"
#include "platform/window/LineEdit.h"

namespace platform::window {

// The format's virtual key codes (the ones a text field cares about).
enum HostKeyCode : vst3::int16 {
    kHostKeyBack = 1,
    kHostKeyTab = 2,
    kHostKeyReturn = 4,
    kHostKeyEscape = 6,
    kHostKeySpace = 7,
    kHostKeyEnd = 9,
    kHostKeyHome = 10,
    kHostKeyLeft = 11,
    kHostKeyUp = 12,
    kHostKeyRight = 13,
    kHostKeyDown = 14,
    kHostKeyPageUp = 15,
    kHostKeyPageDown = 16,
    kHostKeyEnter = 19,
    kHostKeyDelete = 22,
};
// The format's modifier bits.
enum HostModifier : vst3::int16 { kHostShiftKey = 1 << 0, kHostControlKey = 1 << 3 };

// A key from the host: a key code from the table, else the character typed.
KeyInput TranslateHostKey(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers);
// The key code for a key of the table (0 for characters and other keys).
vst3::int16 HostKeyCodeOf(KeyInput::Key key);

} // namespace platform::window
