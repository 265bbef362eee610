/*
 * Checks how Win32 keyboard input becomes the program's own key events and characters. One test
 * sends virtual-key codes through TranslateVirtualKey, where a key that types text without Ctrl
 * must come back as Other with no character. The other feeds UTF-16 units one at a time to
 * Utf16Chars, which joins surrogate halves. Both run tables of cases, so a new rule is a new row.
 */
#include "platform/window/win32/Win32Keys.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using platform::window::KeyInput;
using platform::window::TranslateVirtualKey;
using platform::window::Utf16Chars;
using K = KeyInput::Key;

// Shift and Ctrl must come back as passed in, for Other too. With Ctrl, Shift picks the letter's
// case: 'C' alone gives c, 'V' with Shift gives V.
TEST(Win32Keys, VirtualKeysMeetTheSharedTable) {
    struct Case {
        unsigned vk;
        bool shift, ctrl;
        K key;
        char32_t ch;
    } cases[] = {
        {VK_BACK, false, false, K::Backspace, 0},
        {VK_DELETE, false, false, K::Delete, 0},
        {VK_LEFT, true, false, K::Left, 0},
        {VK_RIGHT, false, false, K::Right, 0},
        {VK_UP, false, false, K::Up, 0},
        {VK_DOWN, false, false, K::Down, 0},
        {VK_PRIOR, false, false, K::PageUp, 0},
        {VK_NEXT, false, false, K::PageDown, 0},
        {VK_HOME, false, false, K::Home, 0},
        {VK_END, false, true, K::End, 0},
        {VK_RETURN, false, false, K::Enter, 0},
        {VK_ESCAPE, false, false, K::Escape, 0},
        {VK_TAB, false, false, K::Tab, 0},
        // Ctrl with a letter: the letter (WM_CHAR would bring a control code).
        {'C', false, true, K::Char, U'c'},
        {'V', true, true, K::Char, U'V'},
        // Characters come through WM_CHAR.
        {'C', false, false, K::Other, 0},
        {VK_SPACE, false, false, K::Other, 0},
        {VK_F5, false, false, K::Other, 0},
    };
    for (const Case& c : cases) {
        const KeyInput in = TranslateVirtualKey(c.vk, c.shift, c.ctrl);
        EXPECT_EQ(in.key, c.key) << "vk " << c.vk;
        EXPECT_EQ(in.ch, c.ch) << "vk " << c.vk;
        EXPECT_EQ(in.shift, c.shift) << "vk " << c.vk;
        EXPECT_EQ(in.ctrl, c.ctrl) << "vk " << c.vk;
    }
    // Converting to a host key code and back must lose nothing.
    for (unsigned vk : {VK_BACK, VK_DELETE, VK_LEFT, VK_HOME, VK_NEXT, VK_RETURN, VK_ESCAPE})
        EXPECT_EQ(platform::window::VirtualKeyFromHostKeyCode(
                      platform::window::HostKeyCodeFromVirtualKey(vk)),
                  vk);
}

TEST(Win32Keys, Utf16UnitsBecomeCharacters) {
    struct Case {
        const char* what;
        std::u16string units;
        std::u32string chars;
    } cases[] = {
        {"plain letters", u"a\u00DC\u20AC", U"a\u00DC\u20AC"},
        {"a surrogate pair is one character", u"\xD83D\xDE00x", U"\U0001F600x"},
        {"a lone low half is dropped", u"\xDE00x", U"x"},
        {"a high half before a plain unit is dropped", u"\xD83Dx", U"x"},
        {"control codes are no characters", u"\x03\x08\x1B\x7F", U""},
    };
    for (const Case& c : cases) {
        // A fresh object per case, because Add remembers a high half between calls. For D83D DE00
        // the first call returns 0 and the second U+1F600; 0 means there is nothing to append yet.
        Utf16Chars chars;
        std::u32string got;
        for (char16_t u : c.units)
            if (const char32_t ch = chars.Add(static_cast<wchar_t>(u))) got += ch;
        EXPECT_EQ(got, c.chars) << c.what;
    }
}

} // namespace
