/*
 * Tests the translation between a host's key events and the window's own KeyInput, in both
 * directions. TranslateHostKey takes a character, a key code and modifier bits, and HostKeyCodeOf
 * turns a key back into a code.
 */
#include "platform/window/HostKeys.h"

#include <gtest/gtest.h>

namespace {

using platform::window::HostKeyCodeOf;
using platform::window::KeyInput;
using platform::window::TranslateHostKey;
using K = KeyInput::Key;

TEST(HostKeys, CodesModifiersAndCharactersFromTheHost) {
    struct Case {
        char16_t key;
        vst3::int16 code;
        // In these cases bit value 1 is shift and 8 is ctrl.
        vst3::int16 modifiers;
        K expected;
        // Set for Char alone; every other key leaves it zero.
        char32_t ch;
        bool shift, ctrl;
    } cases[] = {
        {0, 1, 0, K::Backspace, 0, false, false},
        {0, 2, 1, K::Tab, 0, true, false},
        {0, 4, 0, K::Enter, 0, false, false},
        {0, 19, 0, K::Enter, 0, false, false}, // the keypad's Enter
        {0, 6, 0, K::Escape, 0, false, false},
        {0, 9, 0, K::End, 0, false, false},
        {0, 10, 1, K::Home, 0, true, false},
        {0, 11, 0, K::Left, 0, false, false},
        {0, 12, 0, K::Up, 0, false, false},
        {0, 13, 8, K::Right, 0, false, true},
        {0, 14, 0, K::Down, 0, false, false},
        {0, 15, 0, K::PageUp, 0, false, false},
        {0, 16, 0, K::PageDown, 0, false, false},
        {0, 22, 0, K::Delete, 0, false, false},
        {0, 7, 0, K::Char, U' ', false, false}, // space by its code alone
        {u'c', 0, 8, K::Char, U'c', false, true},
        {u'\u20AC', 0, 0, K::Char, U'\u20AC', false, false},
        {0xD83D, 0, 0, K::Other, 0, false, false}, // half a surrogate pair
        {0x1B, 0, 0, K::Other, 0, false, false},   // a control code
        {0, 3, 0, K::Other, 0, false, false},      // a code outside the table
    };
    for (const Case& c : cases) {
        const KeyInput in = TranslateHostKey(c.key, c.code, c.modifiers);
        // The cast prints the character as a number, which also works for half a surrogate pair.
        EXPECT_EQ(in.key, c.expected) << "code " << c.code << " key " << int(c.key);
        EXPECT_EQ(in.ch, c.ch) << "code " << c.code;
        EXPECT_EQ(in.shift, c.shift) << "code " << c.code;
        EXPECT_EQ(in.ctrl, c.ctrl) << "code " << c.code;
    }
}

TEST(HostKeys, EveryKeyOfTheTableGoesBackToACodeThatMeansIt) {
    // The round trip starts from the key, because Enter has two codes, 4 and 19, and just one of
    // them can come back.
    for (K key : {K::Backspace, K::Delete, K::Left, K::Right, K::Home, K::End, K::Up, K::Down,
                  K::PageUp, K::PageDown, K::Enter, K::Escape, K::Tab}) {
        const vst3::int16 code = HostKeyCodeOf(key);
        ASSERT_NE(code, 0) << int(key);
        EXPECT_EQ(TranslateHostKey(0, code, 0).key, key) << int(key);
    }
    // Zero stands for "no code": neither a character nor an unknown key can be named by a code
    // from the table.
    EXPECT_EQ(HostKeyCodeOf(K::Char), 0);
    EXPECT_EQ(HostKeyCodeOf(K::Other), 0);
}

} // namespace
