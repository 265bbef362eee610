/*
 * Feeds short theme texts to a StyleOwner and compares what comes out with exact colours and
 * numbers. A line's prefix (color_, value_ or var_) decides where its entry goes, and the lookups
 * then take the key without that prefix. Text enters through LoadTheme, or through ParseTheme
 * where a test needs to control the length. The StyleOwner tests build their own stores because
 * variables outlive a clearing load and would leak from one check into the next. The ThemeText
 * tests at the end cover the colour arithmetic and string helpers without a store.
 */
#include "plugin/theme/DefaultTheme.h"
#include "plugin/theme/StyleOwner.h"

#include "core/util/Random.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// IColor takes alpha first, then red, green and blue. Grey is what GetColor returns for an absent
// key.
const IColor kGrey(255, 150, 150, 150);
// Red is the result for a value that is neither a # colour nor a known variable, so an unresolved
// reference differs from a missing key (grey).
const IColor kRed(255, 255, 0, 0);
// Black is the result for a # colour with an unsupported number of digits.
const IColor kBlack(255, 0, 0, 0);

struct ColorCase {
    const char* text; // theme text
    // The lookup key, without the color_ prefix that the text carries.
    const char* key;
    IColor expected;
};

TEST(StyleOwner, ParsesColourNotationsAndVariables) {
    // Short forms double each digit and alpha comes last in the text: #f808 gives ff, 88, 00 and
    // alpha 88, which is IColor(136, 255, 136, 0). In #zz9 the two bad digits count as 0 and the 9
    // becomes 0x99, 153.
    const ColorCase cases[] = {
        {"color_a: #f80", "a", IColor(255, 255, 136, 0)},
        {"color_a: #f808", "a", IColor(136, 255, 136, 0)},
        {"color_a: #ff8800", "a", IColor(255, 255, 136, 0)},
        {"color_a: #FF880040", "a", IColor(64, 255, 136, 0)},
        {"color_b: #12345", "b", kBlack},
        {"color_b: #", "b", kBlack},
        {"color_b: #zz9", "b", IColor(255, 0, 0, 153)}, // non-digits count as 0
        {"var_x: #123\ncolor_c: var_x", "c", IColor(255, 17, 34, 51)},
        {"var_x: #123\nvar_y: var_x\ncolor_c: var_y", "c", IColor(255, 17, 34, 51)},
        {"color_d: var_y", "d", kRed},
        {"color_d: rgb(1,2,3)", "d", kRed},
        {"   color_e   :   #fff   ", "e", IColor(255, 255, 255, 255)},
        {"color_f: #000", "f", kBlack},
        {"color_g: #fff: extra", "g", IColor(255, 255, 255, 255)},
        {"\r\n\n  color_h:#0f0\r\n", "h", IColor(255, 0, 255, 0)},
    };
    for (const ColorCase& c : cases) {
        // A fresh store for each case matters: an earlier case defines var_y, and with a shared
        // store "color_d: var_y" would resolve instead of giving red.
        StyleOwner store;
        store.LoadTheme(c.text, false);
        EXPECT_EQ(store.GetColor(c.key), c.expected) << c.text;
    }
}

TEST(StyleOwner, IgnoresCommentsForeignKeysAndLinesWithoutValue) {
    StyleOwner store;
    // One reason for rejection per line: a comment, a foreign prefix, no colon, nothing after the
    // colon, no key, a leading tab, and a capital letter in the prefix. Only value_v is stored.
    store.LoadTheme("# color_a: #fff\ncolour_b: #fff\ncolor_c\ncolor_d:\n:#fff\n"
                    "\tcolor_t: #fff\nColor_u: #fff\nvalue_v: 3",
                    false);
    EXPECT_EQ(store.Colors().size(), 0u);
    EXPECT_EQ(store.Values().size(), 1u);
    // A tab is not skipped before a line: the key keeps it and matches no prefix.
    EXPECT_EQ(store.GetColor("t"), kGrey);
}

TEST(StyleOwner, ZeroByteEndsTheText) {
    // The zero byte sits inside the array, and sizeof - 1 drops only the literal's own terminator.
    // The length passed on thus covers color_b as well, and it is the parser that has to stop at
    // the zero.
    const char text[] = "color_a: #fff\0color_b: #fff\n";
    StyleOwner store;
    store.ParseTheme(text, sizeof(text) - 1, false);
    EXPECT_EQ(store.GetColor("a"), IColor(255, 255, 255, 255));
    EXPECT_EQ(store.GetColor("b"), kGrey);
}

TEST(StyleOwner, LengthBoundsTheParse) {
    // The parse never reads past `length`, even without a line end or NUL.
    const std::string text = "color_a: #fff\ncolor_b: #abc";
    StyleOwner store;
    // Cutting three characters leaves a bare "#", which gives black. A parser that read on would
    // find #abc and store IColor(255, 170, 187, 204) instead.
    store.ParseTheme(text.data(), static_cast<int>(text.size()) - 3, false); // "color_b: #"
    EXPECT_EQ(store.GetColor("a"), IColor(255, 255, 255, 255));
    EXPECT_EQ(store.GetColor("b"), kBlack);
    // A zero length and a null pointer with a positive length both add nothing, and the two
    // colours stored before remain.
    store.ParseTheme(text.data(), 0, false);
    store.ParseTheme(nullptr, 10, false);
    EXPECT_EQ(store.Colors().size(), 2u);
}

TEST(StyleOwner, ParsesNumbers) {
    struct Case {
        const char* text;
        float expected;
    };
    // Digits are not validated: "5x" gives 5 * 10 + ('x' - '0') = 50 + 72 = 122. An empty number
    // and a lone minus sign read as 0.
    const Case cases[] = {
        {"-.2", -0.2f},      {".7", 0.7f},   {"12", 12.0f}, {"1.5", 1.5f},
        {"  -3.25", -3.25f}, {"5x", 122.0f}, {"", 0.0f},    {"-", 0.0f},
    };
    for (const Case& c : cases) {
        StyleOwner store;
        store.LoadTheme(std::string("value_k: ") + c.text, false);
        // The fallback of -99 is no expected result, so a key that was not stored cannot pass for
        // a parsed 0.
        EXPECT_NEAR(store.GetValueOr("k", -99.0f), c.expected, 1e-6f) << c.text;
    }
}

TEST(StyleOwner, NumbersReadTheSameUnderACommaLocale) {
    // The guard has to live until the numbers are parsed. A conversion that follows the C locale
    // would stop at the point here and read 0.5 as 0.
    ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    StyleOwner store;
    store.LoadTheme("value_half: 0.5\nvalue_shine: .7\nvalue_neg: -1.25\n", false);
    EXPECT_FLOAT_EQ(store.GetValueOr("half", -1), 0.5f);
    EXPECT_FLOAT_EQ(store.GetValueOr("shine", -1), 0.7f);
    EXPECT_FLOAT_EQ(store.GetValueOr("neg", -1), -1.25f);
}

TEST(StyleOwner, LookupsFallBackAndNeverInsert) {
    StyleOwner store;
    EXPECT_EQ(store.GetColor("missing"), kGrey);
    EXPECT_EQ(store.GetColorOr("missing", kRed), kRed);
    EXPECT_EQ(store.GetValue("missing"), 0.0f);
    EXPECT_EQ(store.GetValueOr("missing", 4.5f), 4.5f);
    // The lookups above must leave both maps empty; reading through a map's operator[] would have
    // added the missing keys.
    EXPECT_TRUE(store.Colors().empty());
    EXPECT_TRUE(store.Values().empty());
}

TEST(StyleOwner, ClearFirstEmptiesColoursAndValuesButKeepsVariables) {
    StyleOwner store;
    store.LoadTheme("var_z: #123\ncolor_h: #fff\nvalue_n: 2", false);
    store.LoadTheme("color_i: #000", false);
    EXPECT_EQ(store.GetColor("h"), IColor(255, 255, 255, 255)); // kept without clearFirst

    const std::string_view theme = DefaultThemeText();
    // The clearing load replaces colours and values, so "h" and "n" from the first text are gone
    // afterwards.
    store.ParseTheme(theme.data(), static_cast<int>(theme.size()), true);
    EXPECT_EQ(store.GetColor("h"), kGrey);
    EXPECT_EQ(store.GetValueOr("n", -1.0f), -1.0f);
    // var_z comes from the first text, before the clearing load. That it still resolves to 0x11,
    // 0x22, 0x33 shows that variables were kept.
    store.LoadTheme("color_j: var_z", false);
    EXPECT_EQ(store.GetColor("j"), IColor(255, 17, 34, 51));
}

TEST(StyleOwner, DefaultThemeHasItsShapeAndResolvesItsVariables) {
    const std::string_view theme = DefaultThemeText();
    EXPECT_EQ(theme.size(), 4521u);
    EXPECT_EQ(std::count(theme.begin(), theme.end(), '\n'), 182);
    EXPECT_EQ(theme.back(), '\n');
    EXPECT_EQ(theme.substr(0, 56), "#### accepted color formats: RGB, RGBA, RRGGBB, RRGGBBAA");

    StyleOwner store;
    store.ParseTheme(theme.data(), static_cast<int>(theme.size()), true);
    // The sum over the three maps changes when a line of the theme is no longer recognised or when
    // two lines share a key.
    EXPECT_EQ(store.Colors().size() + store.Values().size() + store.Variables().size(), 142u);
    EXPECT_EQ(store.Variables().size(), 3u);
    EXPECT_EQ(store.GetColor("main_bg"), IColor(255, 0xd0, 0xd0, 0xd5));
    EXPECT_EQ(store.GetColor("deviceOffOverlay"), IColor(0x90, 0xc0, 0xc0, 0xc5));
    EXPECT_EQ(store.GetColor("preset_text"), IColor(255, 17, 17, 17)); // var_text_color
    EXPECT_NEAR(store.GetValue("preset_bg_shine"), 0.7f, 1e-6f);       // var_numbox_shine
    EXPECT_NEAR(store.GetValue("designParam_value_to_bg"), -0.2f, 1e-6f);
    EXPECT_EQ(store.GetValue("mapCab_numContours"), 12.0f);
    EXPECT_EQ(store.GetColor("styleHelp_text"), IColor(0, 0xaa, 0, 0));
    // No entry of the default theme falls back to red (an unresolved reference).
    for (const auto& [key, color] : store.Colors()) EXPECT_NE(color, kRed) << key;
}

TEST(StyleOwner, InvertAndRandomizeChangeEveryColourInPlace) {
    StyleOwner store;
    store.LoadTheme("color_a: #102030\ncolor_b: #ffffff40", false);
    // Each colour channel becomes 255 minus itself (0x10 gives 0xef), while alpha stays as it was.
    store.InvertColors();
    EXPECT_EQ(store.GetColor("a"), IColor(255, 0xef, 0xdf, 0xcf));
    EXPECT_EQ(store.GetColor("b"), IColor(0x40, 0, 0, 0));

    SeedRand(7);
    // Replays the draws expected for the first colour, in the order blue, green, red, alpha.
    // Separate declarators run from left to right, whereas the order of calls within one argument
    // list is not fixed.
    const int b = Rand() % 255, g = Rand() % 255, r = Rand() % 255, a = Rand() % 127 + 128;
    SeedRand(7);
    store.RandomizeColors();
    EXPECT_EQ(store.GetColor("a"), IColor(a, r, g, b)); // "a" comes first in key order
    for (const auto& [key, color] : store.Colors()) {
        // Alpha is drawn as % 127 + 128, which gives 128 to 254; the other channels are drawn as %
        // 255 and so never reach 255.
        EXPECT_GE(color.A, 128);
        EXPECT_LE(color.A, 254);
        EXPECT_LE(std::max({color.R, color.G, color.B}), 254);
    }
}

TEST(ThemeText, ColourArithmetic) {
    // 1 * 0.1 would round down to 0, but a positive alpha scaled by a positive factor is held at 1
    // or more, so it does not vanish entirely.
    EXPECT_EQ(ColorScaleAlpha(IColor(1, 9, 9, 9), 0.1f).A, 1);
    EXPECT_EQ(ColorScaleAlpha(IColor(0, 9, 9, 9), 0.5f).A, 0);
    EXPECT_EQ(ColorScaleAlpha(IColor(200, 9, 9, 9), 0.0f).A, 0);
    EXPECT_EQ(ColorScaleAlpha(IColor(200, 9, 9, 9), 2.0f), IColor(255, 9, 9, 9));
    EXPECT_EQ(ColorScaleAlpha(IColor(100, 9, 9, 9), 0.5f).A, 50);

    // Channels round and clamp one by one: 200 * 1.5 = 300 becomes 255, and 3 * 1.5 = 4.5 becomes
    // 5. Alpha is untouched.
    EXPECT_EQ(ColorScaleRGB(IColor(7, 100, 200, 3), 1.5f), IColor(7, 150, 255, 5));
    EXPECT_EQ(ColorScaleRGB(IColor(7, 100, 200, 3), -1.0f), IColor(7, 0, 0, 0));
    EXPECT_EQ(ColorAddBrightness(IColor(7, 10, 250, 128), 10), IColor(7, 20, 255, 138));
    EXPECT_EQ(ColorAddBrightness(IColor(7, 10, 250, 128), -20), IColor(7, 0, 230, 108));

    // Alpha is interpolated too: 127.5 plus the rounding 0.5 gives 128.
    EXPECT_EQ(LerpColor(IColor(0, 0, 100, 255), IColor(255, 100, 0, 255), 0.5f),
              IColor(128, 50, 50, 255));
    // Not clamped: the callers' t stays within 0..1, beyond it the channels run on.
    EXPECT_EQ(LerpColor(IColor(0, 0, 0, 0), IColor(200, 200, 200, 200), 1.5f).R, 300);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);

    EXPECT_EQ(Trim("  a b  "), "a b");
    // Trim removes spaces only, so the leading tab stays.
    EXPECT_EQ(Trim("\ta "), "\ta");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change; the bytes of é pass through.
    EXPECT_EQ(ToUpper("Amp drive é"), "AMP DRIVE é");
}

// Factors come from theme numbers: "1e40" parses to infinity, and arithmetic
// on it gives NaN. The conversions saturate (NaN counts as 0) where a plain
// float-to-int conversion would be undefined.
TEST(ThemeText, ColourArithmeticSaturatesNonFiniteAndHugeFactors) {
    const float inf = INFINITY, nan = NAN;
    // Blue is 0 on purpose: 0 times infinity is NaN, so blue stays 0 even where red and green
    // saturate at 255.
    const IColor c(200, 100, 50, 0);
    struct Case {
        float f;
        IColor alpha, rgb;
    } cases[] = {
        {inf, IColor(255, 100, 50, 0), IColor(200, 255, 255, 0)},
        {-inf, IColor(0, 100, 50, 0), IColor(200, 0, 0, 0)},
        {nan, IColor(0, 100, 50, 0), IColor(200, 0, 0, 0)},
        {1e20f, IColor(255, 100, 50, 0), IColor(200, 255, 255, 0)},
        {-1e20f, IColor(0, 100, 50, 0), IColor(200, 0, 0, 0)},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ColorScaleAlpha(c, k.f), k.alpha) << k.f;
        EXPECT_EQ(ColorScaleRGB(c, k.f), k.rgb) << k.f;
    }
    const IColor a(0, 0, 0, 0), b(255, 255, 255, 255);
    EXPECT_EQ(LerpColor(a, b, nan), IColor(0, 0, 0, 0));
    EXPECT_EQ(LerpColor(a, b, inf), IColor(0, 0, 0, 0)) << "-inf + inf is NaN";
    // LerpColor saturates at the limits of int, not at 0 and 255 as the scaling functions do.
    EXPECT_EQ(LerpColor(a, b, 1e20f).R, std::numeric_limits<int>::max());
    EXPECT_EQ(LerpColor(a, b, -1e20f).R, std::numeric_limits<int>::min());

    // In range, the results are those of the plain conversion, bit for bit.
    for (int i = 0; i < 2000; ++i) {
        // t runs from about -2 to 2, so both extrapolation and the normal range are covered while
        // the products still fit an int.
        const float t = -2.0f + 0.002f * static_cast<float>(i) + 1e-4f;
        // 37 is odd, so x takes all 256 channel values in every 256 steps.
        const int x = (i * 37) % 256;
        const IColor got = LerpColor(IColor(x, x, 0, 255), IColor(255 - x, 7, 255, 0), t);
        EXPECT_EQ(got.A, static_cast<int>((1.0f - t) * float(x) + t * float(255 - x) + 0.5f));
        EXPECT_EQ(ColorScaleAlpha(IColor(x, 0, 0, 0), t).A,
                  std::clamp(static_cast<int>(float(x) * t + 0.7f), (x > 0 && t > 0) ? 1 : 0, 255));
    }
}

} // namespace
