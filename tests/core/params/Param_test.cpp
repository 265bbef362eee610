/*
 * Builds parameters in memory and checks their scaling, clamping, texts and byte form against
 * fixed expected results. A small factory prepares most of them, and two wrappers turn the char
 * buffers filled by the display code into std::string, so texts compare by content. Change reports
 * go to a counting listener, which a test attaches after Init so that setup is not counted.
 * Warnings are checked by capturing standard output around the calls that print them.
 */
#include "core/params/Param.h"

#include "core/params/ValueFormatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct CountingListener : Param::Listener {
    int calls = 0;
    Param* last = nullptr;
    void OnParamChanged(Param* p) override {
        ++calls;
        last = p;
    }
};

// The fixed false leaves hostIndex at -1 and the trailing 0 becomes sinceVersion; tests that need
// other values call Init themselves or set the field afterwards.
Param Make(ParamShape shape, float min, float max, float exponent, float def,
           const char* format = "") {
    Param p;
    p.Init(shape, min, max, exponent, format, "Test", def, false, "Group", 0);
    return p;
}

// The size passed on may be smaller than the real buffer, which lets a test check cutting; keep it
// at 100 or below. Building the string relies on the text being terminated.
std::string Text(const Param& p, float v, int size = 64) {
    char text[100];
    p.GetDisplayTextFor(text, size, v);
    return text;
}

// The formatters get no buffer size, so any text passed through here must fit 16 bytes with its
// terminator.
std::string Format(void (*f)(float, char*), float v) {
    char text[16];
    f(v, text);
    return text;
}

} // namespace

// Each row is checked in both directions. Linear gives -24 + 0.25 * 48 = -12, the pow curve 200 *
// 0.5^6 = 3.125, and log 2 * ln(1 + 0.5 * 10) = 2 * ln 6.
TEST(Param, ShapesMapBothWaysAndInvert) {
    struct Case {
        const char* name;
        ParamShape shape;
        float min, max, exponent;
        float n, plain;
    };
    // Plain values computed by hand from each shape's formula.
    const Case cases[] = {
        {"linear", ParamShape::kLinear, -24, 24, 0, 0.25f, -12},
        {"pow curve", ParamShape::kPowCurve, 0, 200, 6, 0.5f, 200.0f / 64.0f},
        {"pow value", ParamShape::kPowValue, -2, 2, 3, 0.75f, 1.0f},
        {"exp", ParamShape::kExp, 15, 30000, 0, 0.5f, 15.0f * std::sqrt(2000.0f)},
        {"exp top", ParamShape::kExp, 15, 30000, 0, 1.0f, 30000},
        {"log", ParamShape::kLog, 1, 11, 2, 0.5f, 2.0f * std::log(6.0f)},
        {"stepped", ParamShape::kStepped, 0, 4, 0, 0.5f, 2},
    };
    for (const Case& c : cases) {
        Param p = Make(c.shape, c.min, c.max, c.exponent, c.min);
        // The tolerance grows with the value, about 0.3 at 30000, and the added 1e-5 keeps it
        // above zero for small results.
        EXPECT_NEAR(p.FromNormalized(c.n), c.plain, std::fabs(c.plain) * 1e-5f + 1e-5f) << c.name;
        EXPECT_NEAR(p.ToNormalized(c.plain), c.n, 1e-5f) << c.name;
    }
}

TEST(Param, SteppedRoundsHalvesUpAndHandlesZeroWidth) {
    Param p = Make(ParamShape::kStepped, 0, 1, 0, 0);
    EXPECT_EQ(p.FromNormalized(0.49f), 0.0f);
    EXPECT_EQ(p.FromNormalized(0.5f), 1.0f);
    EXPECT_EQ(p.ToNormalized(1.0f), 1.0f);
    // With both ends at 3 the width is 0, so the result is (5 - 3) / 1 = 2: ToNormalized does not
    // limit its result to 0..1 here.
    Param flat = Make(ParamShape::kStepped, 3, 3, 0, 3);
    EXPECT_EQ(flat.ToNormalized(5.0f), 2.0f); // divides by at least 1
}

TEST(Param, ImpossibleShapeWarnsAndGivesMinusOne) {
    Param p = Make(ParamShape::kLinear, 0, 1, 0, 0);
    // Init runs with a valid shape first; only then is the field overwritten with a number that
    // matches none of the shapes tested above.
    p.shape = static_cast<ParamShape>(9);
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.FromNormalized(0.5f), -1.0f);
    EXPECT_EQ(p.ToNormalized(0.5f), -1.0f);
    // Each of the two calls prints one line, and fetching the text also ends the capture.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: check is false!\nWarning: check is false!\n");
}

TEST(Param, SetValueClampsAndNotifiesOnlyOnChange) {
    CountingListener listener;
    Param p = Make(ParamShape::kLinear, 0, 100, 0, 50);
    p.listener = &listener;

    p.SetValue(50); // unchanged: nothing happens
    EXPECT_EQ(listener.calls, 0);
    // The argument is compared with the stored value before clamping. Here 150 differs from 50 and
    // is stored as 100; the repeated 150 then differs from 100, so the listener is told again
    // although the value stays put.
    p.SetValue(150);
    EXPECT_EQ(p.value, 100.0f);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, &p);
    p.SetValue(150); // above the range again: still a change of argument, still told
    EXPECT_EQ(p.value, 100.0f);
    EXPECT_EQ(listener.calls, 2);
    p.SetValue(-5);
    EXPECT_EQ(p.value, 0.0f);
    p.SetValue(NAN); // a NaN never gets stored
    EXPECT_EQ(p.value, 0.0f);

    // A range that runs downwards still clamps between its ends.
    Param down = Make(ParamShape::kLinear, 10, -10, 0, 0);
    down.SetValue(20);
    EXPECT_EQ(down.value, 10.0f);
}

TEST(Param, InitWithDefaultZeroStoresItUnclamped) {
    Param p;
    // A fresh parameter already holds 0, which is why a default of 0 counts as no change and stays
    // below the minimum of 5. The true flag gives hostIndex 0.
    p.Init(ParamShape::kLinear, 5, 10, 0, "", "Odd", 0, true, nullptr, 3);
    EXPECT_EQ(p.value, 0.0f); // SetValue saw no change, so no clamping
    EXPECT_EQ(p.hostIndex, 0);
    EXPECT_EQ(p.sinceVersion, 3);
    p.group = "Amp";
    // Running Init again on the same object resets hostIndex to -1 because the flag is now false.
    p.Init(ParamShape::kLinear, 0, 1, 0, "", "Odd", 0, false, nullptr, 0);
    EXPECT_STREQ(p.group, "Amp"); // a null group keeps the old one
    EXPECT_EQ(p.hostIndex, -1);
}

TEST(Param, SetNormalizedClampsWithAWarning) {
    Param p = Make(ParamShape::kLinear, -24, 24, 0, 0);
    testing::internal::CaptureStdout();
    // 1.5 is limited to 1 and returned as the plain value -24 + 1 * 48 = 24. The third call is in
    // range and prints nothing, so three calls leave two warnings.
    EXPECT_EQ(p.SetNormalized(1.5f), 24.0f);
    EXPECT_EQ(p.SetNormalized(-0.2f), -24.0f);
    EXPECT_EQ(p.SetNormalized(0.5f), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: check is false!\nWarning: check is false!\n");
}

TEST(Param, ValueTexts) {
    static const char* const kNames[] = {"L / R", "Mid|Side"};
    Param names = Make(ParamShape::kStepped, 0, 1, 0, 0);
    // Inside a name a bar is shown as a space, whereas in the format string of the next parameter
    // it separates the labels.
    names.SetValueNames(kNames, 2);
    Param labels = Make(ParamShape::kStepped, 0, 1, 0, 1, "off|on");
    Param percent = Make(ParamShape::kLinear, 0, 100, 0, 0, "%.0f%%");
    Param plain = Make(ParamShape::kLinear, 0, 1, 0, 0, nullptr);
    Param empty = Make(ParamShape::kLinear, 0, 1, 0, 0, "");

    struct Case {
        const Param* p;
        float v;
        const char* expected;
    };
    // The 0.7 row shows that a value between steps takes the name below it, not the nearest. A
    // null and an empty format both fall back to three decimals.
    const Case cases[] = {
        {&names, 0, "L / R"},     {&names, 1, "Mid Side"}, {&names, 0.7f, "L / R"},
        {&labels, 0, "off"},      {&labels, 1, "on"},      {&percent, 50, "50%"},
        {&plain, 0.25f, "0.250"}, {&empty, 0.5f, "0.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(*c.p, c.v), c.expected) << c.expected;

    // Texts are cut to the buffer and always terminated.
    EXPECT_EQ(Text(percent, 100, 3), "10");
    // Three bytes hold two characters and the terminator, so a name is cut mid-text, while a label
    // that does not fit gives an empty text.
    EXPECT_EQ(Text(names, 0, 3), "L ");
    EXPECT_EQ(Text(labels, 1, 2), ""); // "on" does not end within two characters of the list
}

TEST(Param, DisplayFunctionAloneMakesTheText) {
    Param p = Make(ParamShape::kExp, 15, 30000, 0, 1000, "%.0f ignored");
    // Once set, the function replaces the format completely: 1500 becomes 1.50 kHz and nothing of
    // "ignored" appears.
    p.displayFunc = gFrequencyFormatter;
    EXPECT_EQ(Text(p, 1500), "1.50 kHz");
}

TEST(Param, Formatters) {
    struct Case {
        void (*f)(float, char*);
        float v;
        const char* expected;
    };
    // Rows sit on both sides of each change of unit or precision. 9994 still fits two decimals as
    // 9.99, but 9995 moves to one decimal and reads 10.0, which keeps three digits.
    const Case cases[] = {
        {FormatFrequency, 999.3f, "999 Hz"},    {FormatFrequency, 999.4f, "1.00 kHz"},
        {FormatFrequency, 9994, "9.99 kHz"},    {FormatFrequency, 9995, "10.0 kHz"},
        {FormatFrequency, 30000, "30.0 kHz"},   {FormatFrequency, 250, "250 Hz"},
        {FormatFrequency, 15, "15 Hz"},         {FormatMilliseconds, 0, "0.00 ms"},
        {FormatMilliseconds, 4.25f, "4.25 ms"}, {FormatMilliseconds, 9.99f, "9.99 ms"},
        {FormatMilliseconds, 10, "10.0 ms"},    {FormatMilliseconds, 12.5f, "12.5 ms"},
        {FormatMilliseconds, 200, "200 ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.f, c.v), c.expected) << c.v;

    // Out-of-range values stay within the formatters' byte limits.
    char guarded[32];
    // The filler holds no terminator, so the lengths measured below depend on the one each
    // formatter writes.
    std::fill(guarded, guarded + 32, 'z');
    FormatFrequency(1e30f, guarded);
    // Nine characters plus the terminator make 10 bytes; the 15 allowed for milliseconds make 16,
    // the size of the buffer in Format.
    EXPECT_LE(std::string(guarded).size(), 9u);
    FormatMilliseconds(INFINITY, guarded);
    EXPECT_LE(std::string(guarded).size(), 15u);
}

TEST(Param, Bipolar) {
    EXPECT_TRUE(Make(ParamShape::kLinear, -100, 100, 0, 0).IsBipolar());
    EXPECT_TRUE(Make(ParamShape::kLinear, -24, 24, 0, 0).IsBipolar());
    EXPECT_FALSE(Make(ParamShape::kLinear, 0, 100, 0, 0).IsBipolar());
    // Only the default differs from the first case, 10 instead of 0, and that alone makes the
    // answer false.
    EXPECT_FALSE(Make(ParamShape::kLinear, -100, 100, 0, 10).IsBipolar());
}

TEST(Param, SerializeAndUnserialize) {
    CountingListener listener;
    Param p = Make(ParamShape::kLinear, 0, 100, 0, 20);
    uint8_t buf[8] = {};
    int pos = 0;
    // Without a buffer the call just measures, moving the position by the four bytes of a float.
    p.Serialize(nullptr, &pos, 0);
    EXPECT_EQ(pos, 4);
    // Assigned directly, so the stored number is changed without going through SetValue.
    p.value = 75.0f;
    pos = 2;
    p.Serialize(buf, &pos, 8);
    EXPECT_EQ(pos, 6);

    Param q = Make(ParamShape::kLinear, 0, 100, 0, 20);
    q.listener = &listener;
    pos = 2;
    q.Unserialize(buf, &pos, 8, 0);
    EXPECT_EQ(q.value, 75.0f);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(listener.calls, 1);

    pos = 2;
    // Four bytes from position 2 would end at 6, past the size of 5.
    q.Unserialize(buf, &pos, 5, -3); // too short: unchanged, still advances
    EXPECT_EQ(q.value, 75.0f);
    EXPECT_EQ(pos, 6);

    // A block of version 1 has no bytes for a parameter added in version 2. Leaving the position
    // alone keeps whatever follows in the block aligned.
    q.sinceVersion = 2; // a block older than the parameter: default, nothing consumed
    pos = 2;
    q.Unserialize(buf, &pos, 8, 1);
    EXPECT_EQ(q.value, 20.0f);
    EXPECT_EQ(pos, 2);
    pos = 2;
    q.Unserialize(buf, &pos, 8, -1); // a negative version reads the value
    EXPECT_EQ(q.value, 75.0f);
}
