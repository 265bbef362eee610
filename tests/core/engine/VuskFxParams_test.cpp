/*
 * Checks the engine's parameters against values written out by hand: names, ranges, display texts,
 * host order, flux lists and the serialized block. The table and the block builder here take
 * nothing from the engine's own code, so a change on the engine side shows up as a mismatch. Init
 * is not called, because the parameters are complete once a VuskFx is constructed. Host indices
 * past the 17 main parameters exist only after ExposeAllParams, so tests that need them call it
 * first.
 */
#include "core/engine/VuskFx.h"

#include "core/params/HostParamName.h"
#include "core/util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One expected parameter. Its position in the table is the engine index, while host is its
// position in hostParams once all parameters are exposed: 0 to 16 for the main ones, 17 to 53 for
// the rest.
struct Row {
    const char* name;
    const char* group; // "" for none
    ParamShape shape;
    float min, max, def;
    const char* defaultText;
    int host;
};

constexpr ParamShape L = ParamShape::kLinear;
constexpr ParamShape P = ParamShape::kPowCurve;
constexpr ParamShape E = ParamShape::kExp;
constexpr ParamShape S = ParamShape::kStepped;

// The parameter table as the engine must present it, in index order.
const Row kTable[VuskFx::kNumParams] = {
    {"Low Cutoff", "Filter", E, 15, 30000, 15, "15 Hz", 0},
    {"Low Peak", "Filter", L, -12, 12, -3, "-3.0 dB", 17},
    {"Low Slope", "Filter", L, 0, 48, 12, "12 dB", 18},
    {"High Cutoff", "Filter", E, 15, 30000, 30000, "30.0 kHz", 1},
    {"High Peak", "Filter", L, -12, 12, -3, "-3.0 dB", 19},
    {"High Slope", "Filter", L, 0, 48, 12, "12 dB", 20},
    {"Residue Mix", "Filter", L, 0, 100, 0, "0%", 21},
    {"Drive", "Amp", L, 0, 50, 10, "10 dB", 2},
    {"Out Gain", "Amp", L, -24, 24, 0, "0 dB", 3},
    {"Auto Gain", "Amp", L, 0, 2, 1, "1.00", 4},
    {"Amp Amount", "Amp", L, 0, 2, 1, "x1.00", 5},
    {"Bias", "Amp", L, -100, 100, 0, "0%", 22},
    {"Dyn. Bias", "Amp", L, 0, 100, 0, "0%", 23},
    {"Hard Clip", "Amp", L, 0, 100, 50, "50%", 24},
    {"Fold", "Amp", L, 0, 100, 0, "0%", 25},
    {"Rectify", "Amp", L, 0, 100, 0, "0%", 26},
    {"Smoothing", "Amp", P, 0, 200, 0, "0.00 ms", 27},
    {"Emphasis Center", "Amp", E, 50, 15000, 800, "800 Hz", 28},
    {"Emphasis Gain", "Amp", L, -24, 24, 0, "0 dB", 29},
    {"Emphasis Width", "Amp", E, 0.1f, 10, 3, "3.00 oct", 30},
    {"Emphasis Compensate", "Amp", L, -200, 200, 100, "100%", 31},
    {"Size", "Speaker", E, 0.1f, 10, 1, "1.00 m", 6},
    {"Fidelity", "Speaker", L, 0, 100, 80, "80%", 7},
    {"Presence", "Speaker", L, 0, 100, 20, "20%", 8},
    {"Bass Reflex", "Speaker", L, 0, 99, 20, "20%", 32},
    {"Mid Pos", "Speaker", L, 1, 99, 50, "50%", 33},
    {"Mid Gain", "Speaker", L, -24, 24, 0, "0 dB", 34},
    {"Mid Width", "Speaker", L, 10, 99, 50, "50%", 35},
    {"Speaker Amount", "Speaker", L, 0, 2, 1, "x1.00", 9},
    {"Reflection", "Speaker", L, 0, 99, 50, "50%", 36},
    {"Damping", "Speaker", L, 0, 99, 50, "50%", 37},
    {"X Scale", "Speaker", L, 10, 99, 30, "30", 38},
    {"X Scatter", "Speaker", L, 0, 99, 50, "50", 39},
    {"X Leak", "Speaker", L, 0, 99, 10, "10", 40},
    {"Y Scale", "Speaker", L, 10, 99, 55, "55", 41},
    {"Y Scatter", "Speaker", L, 0, 99, 50, "50", 42},
    {"Y Leak", "Speaker", L, 0, 99, 10, "10", 43},
    {"Z Scale", "Speaker", L, 10, 99, 80, "80", 44},
    {"Z Scatter", "Speaker", L, 0, 99, 50, "50", 45},
    {"Z Leak", "Speaker", L, 0, 99, 10, "10", 46},
    {"Flux", "Mix", L, 0, 100, 0, "0%", 10},
    {"Dynamics", "Mix", L, 0, 100, 0, "0%", 11},
    {"Wet Mix", "Mix", L, 0, 100, 100, "100%", 12},
    {"Flux Scale Amp", "Mix", L, 0, 2, 1, "1.00x", 47},
    {"Flux Scale Speaker", "Mix", L, 0, 2, 0.5f, "0.50x", 48},
    {"Flux Rate", "Mix", E, 0.01f, 100, 0.5f, "0.50 Hz", 49},
    {"Flux Chaos", "Mix", L, 0, 100, 50, "50%", 50},
    {"Flux Stereo", "Mix", L, 0, 100, 25, "25%", 51},
    {"Channel Mode", "Mix", S, 0, 1, 0, "L / R", 52},
    {"Balance", "Mix", L, -100, 100, 0, "0 C", 53},
    {"Filter On", "", S, 0, 1, 1, "on", 13},
    {"Amp On", "", S, 0, 1, 1, "on", 14},
    {"Speaker On", "", S, 0, 1, 1, "on", 15},
    {"Global On", "", S, 0, 1, 1, "on", 16},
};

// Returns a std::string so that the checks compare characters and not pointers.
std::string Text(const Param& p) {
    char text[64];
    p.GetDisplayText(text, sizeof text);
    return text;
}

// A block written byte by byte, independent of the engine's own writer.
std::vector<uint8_t> Block(int version, const std::vector<float>& values) {
    std::vector<uint8_t> block;
    // The cast keeps the low eight bits, so version -1 is stored as 0xFF.
    block.push_back(static_cast<uint8_t>(version));
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        // Shifting writes the low byte first whatever the machine's own byte order: 15.0f has the
        // bits 0x41700000 and is stored as 00 00 70 41.
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return block;
}

} // namespace

TEST(VuskFxParams, TableMatchesTheParameterSet) {
    VuskFx fx;
    // Without this call the non-main parameters keep host index -1, and the hostParams check below
    // would have no entry to find for them.
    fx.ExposeAllParams();
    ASSERT_EQ(fx.params.size(), static_cast<size_t>(VuskFx::kNumParams));
    for (int i = 0; i < VuskFx::kNumParams; ++i) {
        const Row& r = kTable[i];
        const Param& p = fx.params[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(p.name, r.name);
        // A parameter without a section may hold a null group. It is read as "" here, since
        // EXPECT_STREQ does not treat null and "" as equal.
        EXPECT_STREQ(p.group ? p.group : "", r.group);
        EXPECT_EQ(p.shape, r.shape);
        EXPECT_FLOAT_EQ(p.minValue, r.min);
        EXPECT_FLOAT_EQ(p.maxValue, r.max);
        EXPECT_FLOAT_EQ(p.defaultValue, r.def);
        EXPECT_FLOAT_EQ(p.value, r.def);
        EXPECT_EQ(Text(p), r.defaultText);
        EXPECT_EQ(p.index, i);
        EXPECT_EQ(p.hostIndex, r.host);
        // Checks the mapping in the other direction, so that hostIndex and hostParams stay
        // inverses of each other.
        EXPECT_EQ(fx.hostParams[r.host], i);
        EXPECT_EQ(p.sinceVersion, 0);
        EXPECT_EQ(p.detentCount, (i == VuskFx::kAmpAmount || i == VuskFx::kSpeakerAmount) ? 1 : 0);
    }
    // Smoothing is the one row with the power-curve shape, so the exponent is checked for it
    // alone.
    EXPECT_EQ(fx.params[VuskFx::kSmoothing].exponent, 6.0f);
    EXPECT_EQ(fx.params[VuskFx::kAmpAmount].detents[0], 1.0f);
}

TEST(VuskFxParams, MainParametersFirstThenTheRestAfterExposure) {
    VuskFx fx;
    // Before exposure the list holds just the 17 main parameters, in index order.
    EXPECT_EQ(fx.hostParams, (std::vector<int32_t>{0, 3, 7, 8, 9, 10, 21, 22, 23, 28, 40, 41, 42,
                                                   50, 51, 52, 53}));
    EXPECT_EQ(fx.params[VuskFx::kLowPeak].hostIndex, -1);
    fx.ExposeAllParams();
    const std::vector<int32_t> once = fx.hostParams;
    // A second call must add nothing: the 37 remaining parameters are appended once, giving 17 +
    // 37 = 54, and host indices already handed out stay put.
    fx.ExposeAllParams();
    EXPECT_EQ(fx.hostParams, once);
    EXPECT_EQ(once.size(), 54u);
    EXPECT_EQ(once[0], VuskFx::kLowCutoff);
    EXPECT_EQ(once[16], VuskFx::kGlobalOn);
    EXPECT_EQ(once[17], VuskFx::kLowPeak);
    EXPECT_EQ(once[53], VuskFx::kBalance);
}

TEST(VuskFxParams, FluxLists) {
    VuskFx fx;
    // The order is part of the check: 18 (Emphasis Gain) comes before 17 (Emphasis Center). Fold,
    // Smoothing and Emphasis Compensate (14, 16 and 20) are not in the list.
    std::vector<int32_t> expected = {10, 11, 12, 13, 15, 18, 17, 19};
    for (int p = 21; p <= 39; ++p) expected.push_back(p);
    EXPECT_EQ(fx.fluxParams, expected);
    ASSERT_EQ(fx.fluxGroups.size(), 27u);
    // The group list runs parallel to fluxParams: the first 8 entries are amp parameters (group
    // 1), the other 19 speaker parameters (group 2).
    for (size_t i = 0; i < 27; ++i) EXPECT_EQ(fx.fluxGroups[i], i < 8 ? 1 : 2) << i;
    EXPECT_EQ(fx.fluxEnabled, 1);
}

TEST(VuskFxParams, BalanceTextFollowsItsOwnEnginesChannelMode) {
    VuskFx a, b;
    struct Case {
        float balance, mode;
        const char* expected;
    };
    // The number shown is rounded, with halves going away from zero: 0.4 gives "0 C" but -0.5
    // gives "1 L". The letter depends on the sign and on the mode, L or R in mode 0 and M or S in
    // mode 1.
    const Case cases[] = {
        {0.4f, 0, "0 C"}, {-0.5f, 0, "1 L"}, {25, 0, "25 R"}, {100, 1, "100 S"}, {-25, 1, "25 M"}};
    for (const Case& c : cases) {
        a.params[VuskFx::kChannelMode].value = c.mode;
        a.params[VuskFx::kBalance].value = c.balance;
        EXPECT_EQ(Text(a.params[VuskFx::kBalance]), c.expected);
    }
    // The last case left engine a in mode 1, so a mode shared between engines would make this text
    // "25 M".
    b.params[VuskFx::kBalance].value = -25;
    EXPECT_EQ(Text(b.params[VuskFx::kBalance]), "25 L"); // b is still in L / R
}

TEST(VuskFxParams, BlockRoundTripIsExact) {
    VuskFx source;
    // With no buffer the call just reports the size needed: 1 version byte + 54 values of 4 bytes
    // = 217.
    EXPECT_EQ(source.SerializeParams(nullptr, 0), VuskFx::kParamBlockSize);
    std::vector<uint8_t> fresh(VuskFx::kParamBlockSize);
    source.SerializeParams(fresh.data(), VuskFx::kParamBlockSize);
    EXPECT_EQ(std::vector<uint8_t>(fresh.begin(), fresh.begin() + 9), Block(0, {15.0f, -3.0f}));
    // Offset 9 is past the version byte and two values, which is where Low Slope starts.
    int pos = 9;
    EXPECT_EQ(ReadInt(fresh.data(), &pos, VuskFx::kParamBlockSize, 4, false), 0x41400000); // 12.0

    // Moves the source away from a fresh engine's defaults, so that a value the target failed to
    // read would show.
    for (Param& p : source.params) p.SetValue(p.FromNormalized(0.37f));
    std::vector<uint8_t> block(VuskFx::kParamBlockSize);
    ASSERT_EQ(source.SerializeParams(block.data(), VuskFx::kParamBlockSize), 217);
    VuskFx target;
    EXPECT_EQ(target.UnserializeParams(block.data(), VuskFx::kParamBlockSize), 217);
    for (int i = 0; i < VuskFx::kNumParams; ++i)
        EXPECT_EQ(target.params[i].value, source.params[i].value) << source.params[i].name;
}

TEST(VuskFxParams, ShortBufferWritesOnlyWholeFields) {
    VuskFx fx;
    // Eleven bytes hold the version and two whole values (9 bytes), with 2 left over. A third
    // value would end at byte 13, so the 0xEE filler must survive, while the return value is still
    // the full size.
    std::vector<uint8_t> buf(11, 0xEE);
    EXPECT_EQ(fx.SerializeParams(buf.data(), 11), 217);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 9), Block(0, {15.0f, -3.0f}));
    EXPECT_EQ(buf[9], 0xEE);
    EXPECT_EQ(buf[10], 0xEE);
}

TEST(VuskFxParams, ShortOrOddBlocksReadWhatIsThere) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        float lowCutoff, lowPeak;
    };
    // Values outside a range are clamped, 5 to the minimum 15 and 99 to the maximum 12. A value
    // the block lacks leaves the parameter alone, hence -3 for Low Peak, and the version byte does
    // not change how the values are read.
    const Case cases[] = {
        {"empty", {}, 15, -3},
        {"two values", Block(0, {1000.0f, 6.0f}), 1000, 6},
        {"partial third value",
         [] {
             auto b = Block(0, {500.0f, 1.0f});
             b.push_back(1);
             return b;
         }(),
         500, 1},
        {"clamped", Block(0, {5.0f, 99.0f}), 15, 12},
        {"other version byte", Block(7, {2000.0f}), 2000, -3},
        {"negative version byte", Block(-1, {3000.0f}), 3000, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VuskFx fx;
        fx.params[VuskFx::kHighCutoff].value = 4321.0f; // not in any block: must stay
        // The return value is the full block size even for an empty block, so it does not tell how
        // many values were read.
        EXPECT_EQ(fx.UnserializeParams(c.block.data(), static_cast<int>(c.block.size())), 217);
        EXPECT_EQ(fx.params[VuskFx::kLowCutoff].value, c.lowCutoff);
        EXPECT_EQ(fx.params[VuskFx::kLowPeak].value, c.lowPeak);
        EXPECT_EQ(fx.params[VuskFx::kHighCutoff].value, 4321.0f);
    }
}

TEST(VuskFxParams, SteppedValueBetweenStepsIsKept) {
    std::vector<float> values(VuskFx::kNumParams);
    VuskFx fx;
    for (int i = 0; i < VuskFx::kNumParams; ++i) values[i] = fx.params[i].defaultValue;
    values[VuskFx::kChannelMode] = 0.7f;
    const std::vector<uint8_t> block = Block(0, values);
    fx.UnserializeParams(block.data(), static_cast<int>(block.size()));
    // Loading does not round to a step: 0.7 stays in the parameter, although its text is that of
    // step 0.
    EXPECT_FLOAT_EQ(fx.params[VuskFx::kChannelMode].value, 0.7f);
    EXPECT_EQ(Text(fx.params[VuskFx::kChannelMode]), "L / R");
}

TEST(VuskFxParams, NaNInABlockNeverReachesAParameter) {
    VuskFx fx;
    const std::vector<uint8_t> block = Block(0, {NAN, NAN});
    fx.UnserializeParams(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(fx.params[VuskFx::kLowCutoff].value, 15.0f);
    // Low Peak shows what becomes of a NaN: it ends at the minimum, -12, and not at the default,
    // -3. For Low Cutoff both are 15, so that check cannot tell them apart.
    EXPECT_EQ(fx.params[VuskFx::kLowPeak].value, -12.0f);
}

TEST(VuskFxParams, HostNamesJoinSectionAndName) {
    VuskFx fx;
    struct Case {
        int index;
        const char* expected;
    };
    // The section is put in front unless the name already begins with it, so "Amp Amount" does not
    // become "Amp Amp Amount". Parameters without a section keep their bare name.
    const Case cases[] = {{VuskFx::kLowCutoff, "Filter Low Cutoff"},
                          {VuskFx::kDrive, "Amp Drive"},
                          {VuskFx::kAmpAmount, "Amp Amount"},
                          {VuskFx::kSpeakerAmount, "Speaker Amount"},
                          {VuskFx::kChannelMode, "Mix Channel Mode"},
                          {VuskFx::kFluxScaleAmp, "Mix Flux Scale Amp"},
                          {VuskFx::kXScale, "Speaker X Scale"},
                          {VuskFx::kFilterOn, "Filter On"},
                          {VuskFx::kGlobalOn, "Global On"}};
    for (const Case& c : cases) EXPECT_EQ(HostParamName(fx.params[c.index]), c.expected);
}
