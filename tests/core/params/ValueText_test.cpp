// Typed values against the engine's own parameters: every text a value field
// shows reads back to its value, units and side letters included.
#include "core/params/ValueText.h"

#include "core/engine/VuskFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::string Shown(const Param& p, float v) {
    char text[100];
    p.GetDisplayTextFor(text, sizeof text, v);
    return text;
}

class ValueText : public ::testing::Test {
protected:
    Param& P(int i) { return fx->params[static_cast<size_t>(i)]; }
    std::unique_ptr<VuskFx> fx = std::make_unique<VuskFx>();
};

TEST_F(ValueText, TypedTextsReadAsTheirParametersShowThem) {
    constexpr float kRefused = NAN;
    struct Case {
        int param;
        float channelMode;
        const char* typed;
        float expected; // NaN: refused
    } cases[] = {
        // Frequencies: the unit scales, the decimal point may be a comma.
        {VuskFx::kLowCutoff, 0, "8.24 kHz", 8240.f},
        {VuskFx::kHighCutoff, 0, "8,24 kHz", 8240.f},
        {VuskFx::kEmphasisCenter, 0, "5.69 kHz", 5690.f},
        {VuskFx::kLowCutoff, 0, "250 Hz", 250.f},
        {VuskFx::kLowCutoff, 0, "250hz", 250.f},
        {VuskFx::kLowCutoff, 0, "  +12,5e1 HZ ", 125.f},
        {VuskFx::kLowCutoff, 0, "1000", 1000.f},  // a plain number is in hertz
        {VuskFx::kLowCutoff, 0, "3 dB", 15.f},    // another unit is ignored, the range clamps
        {VuskFx::kFluxRate, 0, "1.5 kHz", 100.f}, // shown in Hz only, still scaled
        {VuskFx::kFluxRate, 0, "0.25 Hz", 0.25f},
        // Numbers as the C conversion reads them, without the locale.
        {VuskFx::kLowCutoff, 0, "0x10", 16.f},
        {VuskFx::kLowCutoff, 0, "0X1p10", 1024.f},
        {VuskFx::kLowCutoff, 0, "0x1.8p10 Hz", 1536.f},
        {VuskFx::kLowCutoff, 0, "inf", 30000.f},
        {VuskFx::kLowCutoff, 0, "-Infinity", 15.f},
        {VuskFx::kLowCutoff, 0, "nan", kRefused},
        {VuskFx::kLowCutoff, 0, "1e999", kRefused},
        {VuskFx::kLowCutoff, 0, "abc", kRefused},
        {VuskFx::kLowCutoff, 0, "", kRefused},
        {VuskFx::kLowCutoff, 0, "+-5", kRefused},
        // Balance: the side letter of the Channel Mode shown gives the sign.
        {VuskFx::kBalance, 0, "66 L", -66.f},
        {VuskFx::kBalance, 0, "-66 l", -66.f},
        {VuskFx::kBalance, 0, "66 R", 66.f},
        {VuskFx::kBalance, 0, "66", 66.f},
        {VuskFx::kBalance, 0, "0 C", 0.f},
        {VuskFx::kBalance, 0, "inf L", -100.f},
        {VuskFx::kBalance, 1, "25 M", -25.f},
        {VuskFx::kBalance, 1, "40 S", 40.f},
        // Amounts, times, gains, percentages, sizes, widths.
        {VuskFx::kAmpAmount, 0, "x1.50", 1.5f},
        {VuskFx::kSpeakerAmount, 0, "X 0.75", 0.75f},
        {VuskFx::kAmpAmount, 0, "1.25", 1.25f},
        {VuskFx::kFluxScaleAmp, 0, "1.25x", 1.25f},
        {VuskFx::kSmoothing, 0, "4.25 ms", 4.25f},
        {VuskFx::kSmoothing, 0, "0.1 s", 100.f},
        {VuskFx::kOutGain, 0, "-6 dB", -6.f},
        {VuskFx::kDrive, 0, "x5", kRefused}, // a word before the number that is not the unit
        {VuskFx::kBias, 0, "-30%", -30.f},
        {VuskFx::kSize, 0, "2.50 m", 2.5f},
        {VuskFx::kEmphasisWidth, 0, "1.50 oct", 1.5f},
        // Steps by their labels.
        {VuskFx::kFilterOn, 0, "off", 0.f},
        {VuskFx::kFilterOn, 0, " ON ", 1.f},
        {VuskFx::kChannelMode, 0, "M / S", 1.f},
    };
    for (const Case& c : cases) {
        P(VuskFx::kChannelMode).SetValue(c.channelMode);
        float value = -12345.f;
        const bool ok = ParseValueText(P(c.param), c.typed, value);
        SCOPED_TRACE(std::string(P(c.param).name) + " \"" + c.typed + "\"");
        EXPECT_EQ(ok, !std::isnan(c.expected));
        if (ok) {
            EXPECT_FLOAT_EQ(value, c.expected);
        } else {
            EXPECT_EQ(value, -12345.f) << "a refused text leaves the value alone";
        }
    }
    float value = 0.f;
    EXPECT_FALSE(ParseValueText(P(VuskFx::kDrive), nullptr, value));
}

// Enter on the shown text, for every parameter across its range and both
// Channel Modes: the value reads back to one that shows the same text, and
// the unchanged text asks for no change at all.
TEST_F(ValueText, EveryShownTextReadsBackToItsValue) {
    const float positions[] = {0.f,  0.001f, 0.03f, 0.1f, 0.25f,  0.4f,
                               0.5f, 0.6f,   0.77f, 0.9f, 0.999f, 1.f};
    for (float mode : {0.f, 1.f}) {
        for (int i = 0; i < VuskFx::kNumParams; ++i) {
            Param& p = P(i);
            for (float n : positions) {
                P(VuskFx::kChannelMode).SetValue(mode);
                p.SetValue(p.FromNormalized(n));
                const float v = p.value;
                const std::string text = Shown(p, v);
                SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(n) + " mode " +
                             std::to_string(mode) + ": \"" + text + "\"");
                float back = 0.f;
                ASSERT_TRUE(ParseValueText(p, text.c_str(), back));
                EXPECT_EQ(Shown(p, back), text);
                float changed = 0.f;
                EXPECT_FALSE(TypedValueChange(p, text.c_str(), changed));
                EXPECT_EQ(p.value, v);
            }
        }
    }
}

TEST_F(ValueText, OnlyATextAskingForAnotherValueIsAChange) {
    Param& cutoff = P(VuskFx::kLowCutoff);
    cutoff.SetValue(8243.7f); // shows 8.24 kHz
    struct Case {
        const char* typed;
        bool change;
        float value;
    } cases[] = {
        {"8.24 kHz", false, 0.f},    // its own text keeps the exact value
        {" 8.24 kHz  ", false, 0.f}, // blanks around it too
        {"8,24 kHz", true, 8240.f},  // written otherwise, it is what it says
        {"8243.7", false, 0.f},      // the value it already has
        {"8000", true, 8000.f},      {"oops", false, 0.f},
    };
    for (const Case& c : cases) {
        float value = -1.f;
        EXPECT_EQ(TypedValueChange(cutoff, c.typed, value), c.change) << c.typed;
        if (c.change) {
            EXPECT_FLOAT_EQ(value, c.value) << c.typed;
        }
    }
    cutoff.SetValue(cutoff.rangeHi);
    float value = 0.f;
    EXPECT_FALSE(TypedValueChange(cutoff, "inf", value)) << "already at the top";
    EXPECT_FALSE(TypedValueChange(cutoff, nullptr, value));
}

} // namespace
