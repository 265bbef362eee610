// Host parameters: shapes, constraints, display texts.

#include "platform/plug/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using iplug::IParam;

TEST(IParam, ShapesMapBothWays) {
    IParam linear, pow, exp, enumerated;
    linear.InitDouble("Linear", 0.0, -60.0, 12.0, 0.01);
    pow.InitDouble("Pow", 0.0, 0.0, 2.0, 0.001, "", 0, "", IParam::ShapePowCurve(6.0));
    exp.InitDouble("Exp", 100.0, 20.0, 20000.0, 1.0, "Hz", 0, "", IParam::ShapeExp());
    enumerated.InitEnum("Enum", 0, 4);
    struct Case {
        const IParam* param;
        double normalized;
        double plain;
    };
    // Linear: 0.25 of the 72 wide range is 18, so -60 + 18 = -42. Exponential: halfway is the
    // geometric mean of the ends, 20 * sqrt(20000 / 20). Enumerated: four values span 0..3, so 0.5
    // gives 1.5 before rounding.
    const Case cases[] = {
        {&linear, 0.0, -60.0},
        {&linear, 0.25, -42.0},
        {&linear, 1.0, 12.0},
        {&pow, 0.5, 2.0 * std::pow(0.5, 6.0)},
        {&pow, 0.9, 2.0 * std::pow(0.9, 6.0)},
        {&exp, 0.0, 20.0},
        {&exp, 0.5, 20.0 * std::sqrt(1000.0)},
        {&exp, 1.0, 20000.0},
        {&enumerated, 0.0, 0.0},
        {&enumerated, 1.0 / 3.0, 1.0},
        {&enumerated, 0.5, 2.0}, // 1.5 rounds up
        {&enumerated, 1.0, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.param->FromNormalized(c.normalized), c.plain, 1e-9)
            << c.param->GetName() << " " << c.normalized;
        // Rounding loses the way back for stepped parameters: 0.5 becomes the value 2, which maps
        // back to 2/3. Only their two ends are checked in this direction.
        if (!c.param->IsStepped() || c.normalized == 0.0 || c.normalized == 1.0) {
            EXPECT_NEAR(c.param->ToNormalized(c.plain), c.normalized, 1e-9) << c.param->GetName();
        }
    }
    // The step count is one less than the number of values; 0 stands for a continuous parameter.
    EXPECT_EQ(enumerated.GetStepCount(), 3);
    EXPECT_EQ(linear.GetStepCount(), 0);
}

TEST(IParam, ValuesAreConstrainedNeverSnapped) {
    IParam p;
    p.InitDouble("Cut", 5.0, 0.0, 10.0, 0.5);
    p.Set(3.14159);
    EXPECT_EQ(p.Value(), 3.14159) << "the step does not round continuous values";
    p.Set(11.0);
    EXPECT_EQ(p.Value(), 10.0);
    // NaN lands on the minimum, not on the default 5.0 and not on the 10.0 held before.
    p.Set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(p.Value(), 0.0);
    p.SetNormalized(2.0);
    EXPECT_EQ(p.Value(), 10.0);
    p.SetNormalized(-1.0);
    EXPECT_EQ(p.Value(), 0.0);

    IParam e;
    e.InitEnum("Switch", 0, 2);
    e.Set(0.7);
    EXPECT_EQ(e.Value(), 1.0);
    e.Set(-3.0);
    EXPECT_EQ(e.Value(), 0.0);
}

TEST(IParam, UnusableShapesFallBackToLinear) {
    IParam exp, pow;
    exp.InitDouble("Exp", 0.0, 0.0, 10.0, 0.1, "", 0, "", IParam::ShapeExp()); // min 0
    pow.InitDouble("Pow", 0.0, 0.0, 10.0, 0.1, "", 0, "", IParam::ShapePowCurve(0.0));
    EXPECT_NEAR(exp.FromNormalized(0.5), 5.0, 1e-12);
    EXPECT_NEAR(pow.FromNormalized(0.5), 5.0, 1e-12);
    EXPECT_TRUE(std::isfinite(exp.ToNormalized(3.0)));
}

TEST(IParam, DisplayTextsAndParsing) {
    IParam gain;
    gain.InitDouble("Gain", -6.0, -60.0, 12.0, 0.01, "dB");
    WDL_String text;
    gain.GetDisplay(text);
    EXPECT_STREQ(text.Get(), "-6.00");
    // The flag says that 0.5 is normalized: -60 + 0.5 * 72 = -24.
    gain.GetDisplay(0.5, true, text);
    EXPECT_STREQ(text.Get(), "-24.00");

    IParam mode;
    mode.InitEnum("Mode", 2, 3, "", 0, "", {"Low", "Mid", "High"});
    mode.GetDisplay(text);
    EXPECT_STREQ(text.Get(), "High");
    double v = -1.0;
    ASSERT_TRUE(mode.StringToValue("Mid", v));
    EXPECT_EQ(v, 1.0);
    // Text that matches no label can still be a number: "0" selects the first value.
    ASSERT_TRUE(mode.StringToValue("0", v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(mode.StringToValue("Loud", v));

    ASSERT_TRUE(gain.StringToValue(" -12.5 dB", v));
    EXPECT_EQ(v, -12.5);
    // A number outside the range still parses; it is brought to the nearer limit, here 12.
    ASSERT_TRUE(gain.StringToValue("99", v));
    EXPECT_EQ(v, 12.0);

    IParam custom;
    custom.InitDouble(
        "Custom", 1.0, 0.0, 2.0, 0.1, "", 0, "", IParam::ShapeLinear(), IParam::kUnitCustom,
        [](double value, WDL_String& display) { display.SetFormatted(32, "x%.1f", value); });
    custom.GetDisplay(text);
    EXPECT_STREQ(text.Get(), "x1.0");
}
