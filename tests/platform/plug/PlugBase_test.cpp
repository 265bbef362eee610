// The plug-in base as the format wrapper drives it: parameter list and units,
// reset timing, host and editor changes with their hooks in order, the
// processor -> editor queue, channel lists, state with the bypass flag.

#include "tests/platform/plug/RecordingPlug.h"

#include "platform/plug/IHostConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace iplug;

namespace {

// Keeps the calls as text in one list, so a test can compare their order as well as their content.
// std::to_string prints six decimals, hence "0.500000" in the expected log.
struct RecordingHost : IHostConnection {
    void BeginEdit(int paramIdx) override { log.push_back("begin " + std::to_string(paramIdx)); }
    void PerformEdit(int paramIdx, double normalized) override {
        log.push_back("perform " + std::to_string(paramIdx) + " " + std::to_string(normalized));
    }
    void EndEdit(int paramIdx) override { log.push_back("end " + std::to_string(paramIdx)); }
    std::vector<std::string> log;
};

struct RecordingView : IEditorView {
    void UpdateLinkedControls(int paramIdx, double normalized) override {
        updates.emplace_back(paramIdx, normalized);
    }
    std::vector<std::pair<int, double>> updates;
};

class PlugBaseTest : public ::testing::Test {
protected:
    // The parameter list closes at WrapperInitialize. The calls are cleared last so that tests
    // count from zero, whatever hooks ran during this set-up; host.log and view.updates are not
    // cleared.
    void SetUp() override {
        plug.WrapperInitialize();
        plug.WrapperSetHost(&host);
        plug.SetEditorView(&view);
        plug.calls.clear();
    }
    RecordingPlug plug;
    RecordingHost host;
    RecordingView view;
};

} // namespace

TEST_F(PlugBaseTest, ParametersAreFixedAtInitialisation) {
    EXPECT_EQ(plug.NParams(), 4);
    EXPECT_EQ(plug.AddParam(), nullptr) << "the host already has the list";
    EXPECT_EQ(plug.GetParam(4), nullptr);
    EXPECT_EQ(plug.GetParam(-1), nullptr);
    const auto& units = plug.WrapperUnits();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].name, "Root");
    EXPECT_EQ(units[1].name, "Amp");
    EXPECT_EQ(units[2].name, "Mix");
    // Units are numbered in order of first use, after Root at 0: Drive and Tone share "Amp", Mode
    // has an empty group and stays in Root, Mix opens unit 2.
    const int expected[] = {1, 1, 0, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plug.WrapperUnitOfParam(i), expected[i]) << i;
    EXPECT_EQ(plug.GetTailSize(), 8192);
}

TEST_F(PlugBaseTest, ChannelListAndNegotiation) {
    EXPECT_EQ(plug.MaxNChannels(kInput), 2);
    EXPECT_EQ(plug.MaxNChannels(kOutput), 2);
    EXPECT_EQ(plug.NChannelsConnected(kOutput), 2) << "the widest pair is the default";
    EXPECT_TRUE(plug.WrapperSetChannels(1, 1));
    EXPECT_EQ(plug.NChannelsConnected(kInput), 1);
    // Only whole pairs from "1-1 2-2" are accepted: 1 in and 2 out both occur there, but not
    // together.
    EXPECT_FALSE(plug.WrapperSetChannels(1, 2));
    EXPECT_FALSE(plug.WrapperSetChannels(6, 6));
    EXPECT_EQ(plug.NChannelsConnected(kOutput), 1) << "a refusal keeps the layout";
}

TEST_F(PlugBaseTest, ResetEndsTheSetUpAndFollowsProcessingOff) {
    plug.WrapperSetupProcessing(44100.0, 512);
    ASSERT_EQ(plug.Count("OnReset"), 1);
    EXPECT_EQ(plug.calls.back().value, 44100.0) << "the rate is set before the reset";
    plug.WrapperSetProcessing(true);
    EXPECT_EQ(plug.Count("OnReset"), 1);
    // Switching processing off is what resets, not switching it on; the rate and the block size
    // survive it.
    plug.WrapperSetProcessing(false);
    EXPECT_EQ(plug.Count("OnReset"), 2);
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
    EXPECT_EQ(plug.GetBlockSize(), 512);
}

TEST_F(PlugBaseTest, HostChangesSetTheValueBeforeTheHookAndReachTheEditorOnce) {
    // Drive spans 0..10, so 0.5 arrives as 5.0. The recorded value is read inside the hook, which
    // is how the test sees that the parameter was set first.
    plug.WrapperSetParameterFromHost(0, 0.5, 17);
    plug.WrapperSetParameterFromHost(0, 0.8, 3);
    plug.WrapperSetParameterFromHost(9, 0.5, 0); // out of range: ignored
    ASSERT_EQ(plug.calls.size(), 2u);
    EXPECT_EQ(plug.calls[0].hook, "OnParamChange");
    EXPECT_EQ(plug.calls[0].source, kHost);
    EXPECT_EQ(plug.calls[0].offset, 17);
    EXPECT_DOUBLE_EQ(plug.calls[0].value, 5.0);
    EXPECT_EQ(plug.Count("OnParamChangeUI"), 0) << "nothing reaches the editor off its thread";

    // The idle call delivers what was queued and reads the parameter at that moment: the editor
    // gets 8.0, the latest value, and not the 5.0 before it.
    plug.WrapperOnIdle();
    ASSERT_EQ(plug.Count("OnParamChangeUI"), 1) << "queued once however often it changed";
    EXPECT_EQ(plug.calls.back().source, kHost);
    EXPECT_DOUBLE_EQ(plug.calls.back().value, 8.0);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_NEAR(view.updates[0].second, 0.8, 1e-12);

    plug.WrapperOnIdle();
    EXPECT_EQ(plug.Count("OnParamChangeUI"), 1);
    plug.WrapperSetParameterFromHost(0, 0.1, 0);
    plug.WrapperOnIdle();
    EXPECT_EQ(plug.Count("OnParamChangeUI"), 2) << "a later change queues again";
}

TEST_F(PlugBaseTest, EditorSendsTellTheHostThenRunTheHooks) {
    plug.BeginInformHostOfParamChangeFromUI(2);
    plug.SendParameterValueFromUI(2, 0.5);
    plug.EndInformHostOfParamChangeFromUI(2);
    // Index 7 lies past the four parameters, so neither the host log nor the recorded hooks may
    // show it.
    plug.SendParameterValueFromUI(7, 0.5);
    const std::vector<std::string> expectedLog = {"begin 2", "perform 2 0.500000", "end 2"};
    EXPECT_EQ(host.log, expectedLog);
    ASSERT_EQ(plug.calls.size(), 2u);
    EXPECT_EQ(plug.calls[0].hook, "OnParamChange");
    EXPECT_EQ(plug.calls[0].source, kUI);
    // -1 marks a change that has no position within a block.
    EXPECT_EQ(plug.calls[0].offset, -1);
    EXPECT_EQ(plug.calls[0].value, 1.0) << "Mode rounds 0.5 of 0..2 to 1";
    EXPECT_EQ(plug.calls[1].hook, "OnParamChangeUI");
    EXPECT_EQ(plug.calls[1].source, kUI);

    plug.WrapperSetHost(nullptr);
    plug.SendParameterValueFromUI(0, 0.3); // no host: still applied
    EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 3.0);
}

TEST_F(PlugBaseTest, HostSideSetsUpdateTheEditorOnly) {
    // This route updates the view at once, with no WrapperOnIdle in between, and skips
    // OnParamChange. For Mix, 0.5 squared times 100 gives 25.
    plug.WrapperSetParameterFromHostUI(3, 0.5);
    ASSERT_EQ(plug.calls.size(), 1u);
    EXPECT_EQ(plug.calls[0].hook, "OnParamChangeUI");
    EXPECT_EQ(plug.calls[0].source, kHost);
    EXPECT_DOUBLE_EQ(plug.calls[0].value, 25.0) << "power curve 2 over 0..100";
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].first, 3);
}

TEST_F(PlugBaseTest, ProcessingMapsTheHostsChannels) {
    plug.WrapperSetupProcessing(48000.0, 64);
    float in0[64], in1[64], out0[64], out1[64];
    for (int i = 0; i < 64; ++i) in0[i] = in1[i] = 0.25f;
    float* ins[2] = {in0, in1};
    float* outs[2] = {out0, out1};

    plug.WrapperProcess(ins, 2, outs, 2, 0);
    EXPECT_TRUE(plug.blocks.empty()) << "no samples, no block";

    plug.WrapperProcess(ins, 2, outs, 2, 64);
    EXPECT_EQ(plug.lastInputs[1], in1);
    EXPECT_EQ(plug.lastOutputs[1], out1);

    // Marks the first channel: in1 still starts with 0.25, so 0.75 in the second input can only
    // come from in0.
    in0[0] = 0.75f;
    // The layout still has two channels while the host brings one. The missing input is a copy of
    // the first in other memory, and the missing output must be a real buffer because ProcessBlock
    // writes both channels. 0.75 doubled gives the 1.5 below.
    plug.WrapperProcess(ins, 1, outs, 1, 64);
    ASSERT_NE(plug.lastInputs[1], nullptr);
    EXPECT_NE(plug.lastInputs[1], in0);
    EXPECT_EQ(plug.lastSecondInput, 0.75f) << "a mono input feeds both channels";
    EXPECT_NE(plug.lastOutputs[1], nullptr);
    EXPECT_NE(plug.lastOutputs[1], out0);
    EXPECT_EQ(out0[0], 1.5f);

    plug.WrapperProcess(nullptr, 0, outs, 2, 64);
    EXPECT_EQ(plug.lastInputs[0], nullptr);
    EXPECT_EQ(out0[5], 7.0f) << "the plug-in ran without input";

    // Longer than the set-up promised (and than the 1024 samples that the
    // scratch keeps at least): pieces that fit the scratch.
    std::vector<float> longIn(1500, 0.5f), longOut(1500);
    float* longIns[1] = {longIn.data()};
    float* longOuts[1] = {longOut.data()};
    // Drops the three blocks of 64 recorded above, so that only the pieces of the long call are
    // compared.
    plug.blocks.clear();
    plug.WrapperProcess(longIns, 1, longOuts, 1, 1500);
    EXPECT_EQ(plug.blocks, (std::vector<int>{1024, 476}));
    // Sample 1499 is the last of the second piece; 0.5 doubled there shows that the buffers were
    // advanced by 1024.
    EXPECT_EQ(longOut[1499], 1.0f);
}

TEST_F(PlugBaseTest, StateIsTheChunkThenTheBypassFlag) {
    plug.GetParam(0)->Set(7.5);
    IByteChunk state;
    ASSERT_TRUE(plug.WrapperGetState(state));
    // Four parameters as 8-byte doubles, then a 4-byte flag: 36 bytes, with the flag at 32. Get
    // returns the position after what it read.
    ASSERT_EQ(state.Size(), 4 * 8 + 4);
    std::int32_t bypass = -1;
    ASSERT_EQ(state.Get(&bypass, 32), 36);
    EXPECT_EQ(bypass, 0);

    plug.GetParam(0)->Set(1.0);
    plug.calls.clear();
    ASSERT_TRUE(plug.WrapperSetState(state));
    EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 7.5);
    EXPECT_EQ(plug.Count("OnParamChange"), 4) << "the default reader announces every value";
    EXPECT_EQ(view.updates.size(), 4u) << "every value is passed on to the editor";

    IByteChunk shortState;
    // 12 bytes hold the first value, 7.5, and half of the second. Drive must stay at 1.0, so a
    // state that is too short does not apply even the value that could be read.
    shortState.PutBytes(state.GetData(), 12);
    plug.GetParam(0)->Set(1.0);
    EXPECT_FALSE(plug.WrapperSetState(shortState));
    EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 1.0);
}

TEST_F(PlugBaseTest, DefaultBusNames) {
    // Starts non-empty, so the empty input name shows that the text was really replaced.
    WDL_String name("x");
    plug.GetBusName(kInput, 0, 1, name);
    EXPECT_STREQ(name.Get(), "");
    plug.GetBusName(kOutput, 0, 1, name);
    EXPECT_STREQ(name.Get(), "Main");
    plug.GetBusName(kOutput, 3, 4, name);
    EXPECT_STREQ(name.Get(), "Bus 3");
}
