#include "platform/window/HostKeys.h"

namespace platform::window {

namespace {

struct KeyRow {
    vst3::int16 code;
    KeyInput::Key key;
};

using K = KeyInput::Key;
// Return and the keypad's Enter both confirm; the first row of a key is the
// code it is sent back as.
constexpr KeyRow kKeyTable[] = {
    {kHostKeyBack, K::Backspace},    {kHostKeyTab, K::Tab},       {kHostKeyReturn, K::Enter},
    {kHostKeyEnter, K::Enter},       {kHostKeyEscape, K::Escape}, {kHostKeyEnd, K::End},
    {kHostKeyHome, K::Home},         {kHostKeyLeft, K::Left},     {kHostKeyUp, K::Up},
    {kHostKeyRight, K::Right},       {kHostKeyDown, K::Down},     {kHostKeyPageUp, K::PageUp},
    {kHostKeyPageDown, K::PageDown}, {kHostKeyDelete, K::Delete},
};

} // namespace

KeyInput TranslateHostKey(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) {
    KeyInput in;
    in.shift = modifiers & kHostShiftKey;
    in.ctrl = modifiers & kHostControlKey;
    for (const KeyRow& row : kKeyTable)
        if (row.code == keyCode) {
            in.key = row.key;
            return in;
        }
    if (keyCode == kHostKeySpace) key = u' ';
    // Surrogate halves cannot stand alone; anything else is the character typed.
    if (key >= 0x20 && !(key >= 0xD800 && key <= 0xDFFF)) {
        in.key = K::Char;
        in.ch = key;
    }
    return in;
}

vst3::int16 HostKeyCodeOf(KeyInput::Key key) {
    for (const KeyRow& row : kKeyTable)
        if (row.key == key) return row.code;
    return 0;
}

} // namespace platform::window
