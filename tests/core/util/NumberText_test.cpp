/*
 * Checks number formatting and parsing that must not depend on the C locale. Formatting fills the
 * first number conversion of a printf-style format and copies the rest; parsing reads the longest
 * number at the start of a text, with a dot or a comma as decimal sign. The last test repeats both
 * under a comma locale and also compares the value texts of all engine parameters.
 */
#include "core/util/NumberText.h"

#include "core/engine/VuskFx.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// size may be smaller than the buffer, to test cutting, but must not exceed its 64 bytes.
std::string Formatted(const char* format, double v, std::size_t size = 64) {
    char text[64];
    FormatNumber(text, size, format, v);
    return text;
}

TEST(NumberText, FormatsTheFirstConversionOfAPrintfFormat) {
    struct Case {
        const char* format;
        double v;
        const char* expected;
    } cases[] = {
        {"%.2f kHz", 1.5, "1.50 kHz"},  {"x%.2f", 2, "x2.00"},
        {"%.0f%%", 50, "50%"},          {"%+.1f dB", -0.26, "-0.3 dB"},
        {"%6.1f|", 3.14159, "   3.1|"}, {"%g", 0.25, "0.25"},
        {"no number", 1, "no number"},  {"%.1f %.1f", 1, "1.0 %.1f"},
        {"%d %s", 1, "%d %s"},          {"50%", 1, "50%"},
    };
    for (const Case& k : cases) EXPECT_EQ(Formatted(k.format, k.v), k.expected) << k.format;
    // The size includes the terminator: 5 leaves room for the four characters "1.50", and 1 for
    // none.
    EXPECT_EQ(Formatted("%.2f kHz", 1.5, 5), "1.50") << "cut to the buffer and terminated";
    EXPECT_EQ(Formatted("%.2f", 1.5, 1), "");
}

TEST(NumberText, ReadsTheLongestLeadingNumberWithDotOrComma) {
    // The hexadecimal cases follow the same rule: -0x1.8p1 is -1.5 times 2, and 0xg yields the 0
    // before the x.
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1.5 kHz", true, 1.5f}, {"  -2,25dB", true, -2.25f},
        {"+3", true, 3.f},       {"1e3", true, 1000.f},
        {".5", true, 0.5f},      {"1,5,7", true, 1.5f},
        {"12abc", true, 12.f},   {"", false, 0},
        {"   ", false, 0},       {"abc", false, 0},
        {"nan", false, 0},       {"inf", false, 0},
        {"-inf", false, 0},      {"1e999", false, 0},
        {"1e39", false, 0},      {"+-1", false, 0},
        {"-", false, 0},         {",", false, 0},
        {"0x10", true, 16.f},    {"-0x1.8p1", true, -3.f},
        {"0xg", true, 0.f},      {"0x-5", true, 0.f},
        {"0,5x", true, 0.5f},
    };
    for (const Case& k : cases) {
        // A failed parse must leave the output alone, which 42 makes visible.
        float v = 42.f;
        EXPECT_EQ(ParseLeadingNumber(k.text, v), k.ok) << '"' << k.text << '"';
        EXPECT_FLOAT_EQ(v, k.ok ? k.value : 42.f) << '"' << k.text << '"';
    }
    const std::string digits(1000, '7');
    float v = 0;
    EXPECT_FALSE(ParseLeadingNumber(digits.c_str(), v)) << "1000 digits are beyond float";
    EXPECT_TRUE(ParseLeadingNumber(("1" + std::string(999, ' ')).c_str(), v));
    EXPECT_FALSE(ParseLeadingNumber(nullptr, v));
}

// Every value text of the engine's parameters, at a few positions each.
std::vector<std::string> AllValueTexts() {
    VuskFx fx;
    std::vector<std::string> texts;
    for (const Param& p : fx.params)
        for (float n : {0.f, 0.123f, 0.5f, 0.777f, 1.f}) {
            char text[64];
            p.GetDisplayTextFor(text, sizeof text, p.FromNormalized(n));
            texts.emplace_back(text);
        }
    return texts;
}

TEST(NumberText, TextsAreTheSameUnderACommaLocale) {
    // Has to be taken before the locale changes; otherwise both lists would be made under the
    // comma locale and agree even if wrong.
    const std::vector<std::string> plain = AllValueTexts();
    ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    EXPECT_EQ(AllValueTexts(), plain);
    EXPECT_EQ(Formatted("%.2f kHz", 1.5), "1.50 kHz");
    float v = 0;
    EXPECT_TRUE(ParseLeadingNumber("0.5", v));
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(ParseLeadingNumber("0,25", v));
    EXPECT_FLOAT_EQ(v, 0.25f);
}

} // namespace
