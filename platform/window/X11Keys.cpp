/*
 * Turns an X KeyPress into the KeyInput that text entry understands. Editing and navigation keys
 * are matched by keysym and returned at once; whatever remains is reduced to one character, or
 * leaves the key at its default.
 */
#include "platform/window/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform::window {

namespace {

// X keysyms for Unicode characters: 0x01000000 + code point; Latin-1 as is.
char32_t KeysymToChar(KeySym sym) {
    // The gap from 0x7F to 0x9F holds control codes and is left out; 0 means no character.
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return static_cast<char32_t>(sym);
    // For example 0x010020AC gives 0x20AC, the euro sign.
    if ((sym & 0xFF000000) == 0x01000000) return static_cast<char32_t>(sym & 0x00FFFFFF);
    return 0;
}

} // namespace

KeyInput TranslateKeyEvent(const _XEvent& event) {
    KeyInput in;
    if (event.type != KeyPress) return in;
    // XLookupString takes a non-const event, hence the copy.
    XKeyEvent key = event.xkey;
    char buffer[32];
    KeySym sym = NoSymbol;
    const int n = XLookupString(&key, buffer, sizeof buffer, &sym, nullptr);
    in.shift = key.state & ShiftMask;
    in.ctrl = key.state & ControlMask;
    using K = KeyInput::Key;
    switch (sym) {
    case XK_BackSpace:
        in.key = K::Backspace;
        return in;
    case XK_Delete:
    case XK_KP_Delete:
        in.key = K::Delete;
        return in;
    case XK_Left:
    case XK_KP_Left:
        in.key = K::Left;
        return in;
    case XK_Right:
    case XK_KP_Right:
        in.key = K::Right;
        return in;
    case XK_Up:
    case XK_KP_Up:
        in.key = K::Up;
        return in;
    case XK_Down:
    case XK_KP_Down:
        in.key = K::Down;
        return in;
    case XK_Home:
    case XK_KP_Home:
        in.key = K::Home;
        return in;
    case XK_End:
    case XK_KP_End:
        in.key = K::End;
        return in;
    case XK_Page_Up:
        in.key = K::PageUp;
        return in;
    case XK_Page_Down:
        in.key = K::PageDown;
        return in;
    case XK_Return:
    case XK_KP_Enter:
        in.key = K::Enter;
        return in;
    case XK_Escape:
        in.key = K::Escape;
        return in;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        in.key = K::Tab;
        return in;
    default:
        break;
    }
    // With Ctrl held, XLookupString gives a control code: the keysym holds the letter.
    char32_t ch = KeysymToChar(XLookupKeysym(&key, 0));
    // With Ctrl, index 0 above gives the unshifted letter, so Ctrl+Shift+A arrives as 'a' with
    // both flags set. Without it the shifted keysym wins, and the buffer helps where the keysym is
    // outside both ranges: keypad 5 (0xFFB5) yields "5".
    if (!in.ctrl) {
        const char32_t fromSym = KeysymToChar(sym);
        if (fromSym)
            ch = fromSym;
        else if (n == 1 && static_cast<unsigned char>(buffer[0]) >= 0x20)
            ch = static_cast<unsigned char>(buffer[0]);
        else
            ch = 0;
    }
    // Otherwise only the modifier flags are filled in.
    if (ch) {
        in.key = K::Char;
        in.ch = ch;
    }
    return in;
}

} // namespace platform::window
