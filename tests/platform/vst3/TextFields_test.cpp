// Text fields of the ABI records: cut to fit, terminated, zero after the text.

#include "platform/vst3/abi/TextFields.h"

#include <gtest/gtest.h>

#include <string>

using vst3::char16;
using vst3::char8;

TEST(Vst3TextFields, Utf16FieldsAreCutTerminatedAndZeroFilled) {
    struct Case {
        const char* text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"Gain", u"Gain"},
        {"", u""},
        {"exactly7", u"exactly"},      // 8 characters into 8 units: cut to 7 + NUL
        {"caf\xC3\xA9", u"caf\u00E9"}, // two-byte UTF-8
        {"\xE2\x82\xAC"
         "5",
         u"\u20AC5"},
        {"ab\xF0\x9F\x8E\xB8xy", u"ab\U0001F3B8xy"}, // surrogate pair
        {"abcdef\xF0\x9F\x8E\xB8", u"abcdef"},       // the pair would not fit: left out whole
        {"a\xFF"
         "b",
         u"a\uFFFDb"}, // malformed byte
    };
    for (const Case& c : cases) {
        char16 field[8];
        for (char16& u : field) u = 0x7777;
        vst3::CopyText(field, c.text);
        EXPECT_EQ(std::u16string(field), c.expected) << c.text;
        for (std::size_t i = c.expected.size(); i < 8; ++i) EXPECT_EQ(field[i], 0) << c.text;
    }
}

TEST(Vst3TextFields, ByteFieldsNeverSplitACharacter) {
    char8 field[6];
    for (char8& b : field) b = 'x';
    vst3::CopyText(field, "abcd\xC3\xA9"); // the two-byte character would need bytes 4 and 5
    EXPECT_EQ(std::string(field), "abcd");
    EXPECT_EQ(field[5], '\0');

    vst3::CopyText(field, nullptr);
    for (char8 b : field) EXPECT_EQ(b, '\0');

    vst3::CopyText(field, "Fx");
    EXPECT_EQ(std::string(field), "Fx");
}

TEST(Vst3TextFields, Utf16ReadsBackAsUtf8) {
    const char* texts[] = {"Main", "caf\xC3\xA9", "\xE2\x82\xAC", "ab\xF0\x9F\x8E\xB8"};
    for (const char* text : texts) {
        vst3::String128 field;
        vst3::CopyText(field, text);
        EXPECT_EQ(vst3::ToUtf8(field), text);
    }
    const char16 unpaired[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(vst3::ToUtf8(unpaired, 4), "a\xEF\xBF\xBD"
                                         "b");
    const char16 unterminated[] = {u'x', u'y', u'z'};
    EXPECT_EQ(vst3::ToUtf8(unterminated, 2), "xy");
}
