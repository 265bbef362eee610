// The VST3 object over the plug-in base, in process: what each ABI call does
// to the plug-in's hooks, and what reaches the host's objects.

#include "platform/host/HostObjects.h"
#include "platform/vst3/PlugComponent.h"
#include "platform/vst3/abi/TextFields.h"
#include "tests/platform/plug/RecordingPlug.h"
#include "tests/support/FailingStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vst3;

namespace {

// Each test starts with an initialised component that is connected to both host objects and an
// empty call log. The component owns the plug-in, so `plug` is a borrowed pointer that is good
// just as long as the component lives.
class PlugComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingPlug>();
        // The raw pointer is taken before the move, since `owned` is null afterwards.
        plug = owned.get();
        component = new PlugComponent(std::move(owned));
        ASSERT_EQ(component->initialize(static_cast<IHostApplication*>(&hostApp)), kResultOk);
        ASSERT_EQ(component->setComponentHandler(&handler), kResultOk);
        // Drops whatever hooks ran during set-up, so that tests can count from zero and read
        // `calls[0]` as their own first call.
        plug->calls.clear();
    }
    void TearDown() override {
        // Gives back the reference from `new`. GoogleTest runs this before the fixture's members
        // are destroyed, so the component can still release the host objects it holds.
        if (component) component->release();
    }

    // One object seen through three interfaces. The choice matters: getState through the
    // controller writes nothing, while getState through the component writes the chunk.
    IComponent* Component() { return component; }
    IAudioProcessor* Processor() { return component; }
    IEditController* Controller() { return component; }

    vst3host::HostApplication hostApp;
    vst3host::ComponentHandler handler;
    RecordingPlug* plug = nullptr;
    PlugComponent* component = nullptr;
};

// A queue whose points cannot be read.
struct BrokenQueue final : vst3host::HostObject<IParamValueQueue> {
    tresult ORVAT_VST3_CALL queryInterface(const TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    ParamID ORVAT_VST3_CALL getParameterId() override { return 0; }
    // Promises three points although getPoint refuses each of them, so a caller must check the
    // result of the read and not rely on the count.
    int32 ORVAT_VST3_CALL getPointCount() override { return 3; }
    tresult ORVAT_VST3_CALL getPoint(int32, int32&, ParamValue&) override {
        return kInvalidArgument;
    }
    tresult ORVAT_VST3_CALL addPoint(int32, ParamValue, int32&) override { return kResultFalse; }
};

// The two unusable entries come first and the good queue last, so a reader that gives up at the
// first bad entry never reaches the change that the test expects.
struct Changes final : vst3host::HostObject<IParameterChanges> {
    tresult ORVAT_VST3_CALL queryInterface(const TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    int32 ORVAT_VST3_CALL getParameterCount() override { return 3; }
    IParamValueQueue* ORVAT_VST3_CALL getParameterData(int32 index) override {
        if (index == 0) return &broken;
        if (index == 1) return nullptr;
        // The index has no upper check here; the count of 3 is what keeps callers to indices 0 to
        // 2.
        return &real;
    }
    IParamValueQueue* ORVAT_VST3_CALL addParameterData(const ParamID&, int32&) override {
        return nullptr;
    }
    BrokenQueue broken;
    vst3host::ParamValueQueue real;
};

// A block of n samples from one input bus to one output bus.
ProcessData OneBusBlock(AudioBusBuffers& in, AudioBusBuffers& out, int32 n) {
    // Value-initialised, so pointers that a test does not set, such as the parameter changes, are
    // null. The buses are kept by address and must outlive the returned record.
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    return data;
}

} // namespace

TEST_F(PlugComponentTest, SetUpThenResetAndProcessingOffResets) {
    ProcessSetup setup{kRealtime, kSample32, 256, 96000.0};
    ASSERT_EQ(Processor()->setupProcessing(setup), kResultOk);
    ASSERT_EQ(plug->Count("OnReset"), 1);
    // The reset is the last hook recorded, and its value carries the new sample rate.
    EXPECT_EQ(plug->calls.back().value, 96000.0);
    EXPECT_EQ(Processor()->setProcessing(1), kResultOk);
    EXPECT_EQ(Processor()->setProcessing(0), kResultOk);
    // The count is cumulative: one reset from setupProcessing and one more from the on/off pair.
    EXPECT_EQ(plug->Count("OnReset"), 2);
}

TEST_F(PlugComponentTest, SetUpRefusesUnusableRatesAndKeepsItsScratchBounded) {
    // 7999 and 768001 lie just outside the accepted range. NaN needs its own case because every
    // ordered comparison with it is false, so a plain "too low or too high" test would let it
    // through.
    for (const double rate : {0.5, 7999.0, 768001.0, 10e6, HUGE_VAL, std::nan("")}) {
        ProcessSetup setup{kRealtime, kSample32, 256, rate};
        EXPECT_EQ(Processor()->setupProcessing(setup), kInvalidArgument) << rate;
    }
    // A refused setup must not reach the plug-in at all.
    EXPECT_EQ(plug->Count("OnReset"), 0);
    // Both ends of the range, 8000 and 768000, are themselves accepted.
    for (const double rate : {8000.0, 44100.0, 768000.0}) {
        ProcessSetup setup{kRealtime, kSample32, 256, rate};
        EXPECT_EQ(Processor()->setupProcessing(setup), kResultOk) << rate;
    }

    // A promised largest block far beyond any real one: the mono input's
    // second channel comes from scratch of at most 8192 frames, so a long
    // block runs in pieces of that size.
    for (const int32 promised : {100000, INT32_MAX}) {
        ProcessSetup setup{kRealtime, kSample32, promised, 48000.0};
        ASSERT_EQ(Processor()->setupProcessing(setup), kResultOk) << promised;
        SpeakerArrangement mono = SpeakerArr::kMono;
        ASSERT_EQ(Processor()->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
        std::vector<float> in(20000, 0.25f), out(20000, 0.0f);
        float* inPtr = in.data();
        float* outPtr = out.data();
        AudioBusBuffers inBus{1, 0, {&inPtr}}, outBus{1, 0, {&outPtr}};
        ProcessData data = OneBusBlock(inBus, outBus, 20000);
        // The plug-in lives through both rounds, so the sizes of the first would otherwise be
        // counted in the second.
        plug->blocks.clear();
        ASSERT_EQ(Processor()->process(data), kResultOk);
        // 8192 + 8192 + 3616 = 20000, and the split is the same for either promised size.
        EXPECT_EQ(plug->blocks, (std::vector<int>{8192, 8192, 3616})) << promised;
        // Frame 19999 is the last of the third piece, which starts at 16384. The output began as
        // zeros, so this value shows that later pieces are written at their own offset and not
        // over the first.
        EXPECT_EQ(out[19999], 0.5f);
    }
}

TEST_F(PlugComponentTest, ProcessDispatchesOnlyReadableLastPoints) {
    ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
    ASSERT_EQ(Processor()->setupProcessing(setup), kResultOk);
    // The setup has just recorded a reset; without this, `calls[0]` below would not be the
    // parameter change.
    plug->calls.clear();
    Changes changes;
    changes.real.Reset(3);
    int32 index = 0;
    changes.real.addPoint(5, 0.1, index);
    // Two points in one block: the one at offset 40 is expected to arrive, the one at 5 is not.
    changes.real.addPoint(40, 0.5, index);
    float in[64] = {}, out[64] = {};
    float* ins[1] = {in};
    float* outs[1] = {out};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = 1;
    inBus.channelBuffers32 = ins;
    outBus.numChannels = 1;
    outBus.channelBuffers32 = outs;
    // Marks channel 0 as silent beforehand. The block writes sound there, so process must clear
    // the bit or a host could ignore the output.
    outBus.silenceFlags = 1;
    ProcessData data = OneBusBlock(inBus, outBus, 64);
    data.inputParameterChanges = &changes;
    ASSERT_EQ(Processor()->process(data), kResultOk);
    ASSERT_EQ(plug->Count("OnParamChange"), 1) << "the broken and the missing queue are skipped";
    EXPECT_EQ(plug->calls[0].paramIdx, 3);
    EXPECT_EQ(plug->calls[0].offset, 40);
    // The queue carries the normalised 0.5, while the hook receives the parameter's plain value,
    // 25.0.
    EXPECT_DOUBLE_EQ(plug->calls[0].value, 25.0);
    EXPECT_EQ(plug->blocks.size(), 1u);
    EXPECT_EQ(outBus.silenceFlags, 0u);

    // Wrong sample size: refused before anything runs.
    data.symbolicSampleSize = kSample64;
    EXPECT_EQ(Processor()->process(data), kInvalidArgument);
    // A null channel pointer makes the bus unusable: the block is skipped.
    data.symbolicSampleSize = kSample32;
    float* broken[1] = {nullptr};
    outBus.channelBuffers32 = broken;
    EXPECT_EQ(Processor()->process(data), kResultOk);
    // Still the one block from the first call: neither the refused nor the skipped call reached
    // the plug-in's processing.
    EXPECT_EQ(plug->blocks.size(), 1u);
}

TEST_F(PlugComponentTest, EditorEditsReachTheHostsHandler) {
    plug->BeginInformHostOfParamChangeFromUI(1);
    plug->SendParameterValueFromUI(1, 0.5);
    plug->EndInformHostOfParamChangeFromUI(1);
    using Kind = vst3host::ComponentHandler::Kind;
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].kind, Kind::Begin);
    EXPECT_EQ(handler.calls[1].kind, Kind::Perform);
    EXPECT_EQ(handler.calls[1].id, 1u);
    EXPECT_NEAR(handler.calls[1].value, 0.5, 1e-12);
    EXPECT_EQ(handler.calls[2].kind, Kind::End);
}

TEST_F(PlugComponentTest, HostSideSetRunsTheEditorHookOnly) {
    ASSERT_EQ(Controller()->setParamNormalized(0, 0.3), kResultOk);
    // Exactly one hook ran, which also rules out OnParamChange for a change made through the
    // controller.
    ASSERT_EQ(plug->calls.size(), 1u);
    EXPECT_EQ(plug->calls[0].hook, "OnParamChangeUI");
    EXPECT_EQ(plug->calls[0].source, iplug::kHost);
    EXPECT_EQ(Controller()->setParamNormalized(0, std::nan("")), kInvalidArgument);
    // The refused NaN left the earlier 0.3 in place.
    EXPECT_NEAR(Controller()->getParamNormalized(0), 0.3, 1e-12);
}

TEST_F(PlugComponentTest, ControllerStateIsEmptyAndComponentStateIsTheChunk) {
    vst3host::MemoryStream controllerState;
    ASSERT_EQ(Controller()->getState(&controllerState), kResultOk);
    EXPECT_TRUE(controllerState.Bytes().empty());
    vst3host::MemoryStream componentState;
    ASSERT_EQ(Component()->getState(&componentState), kResultOk);
    EXPECT_EQ(componentState.Bytes().size(), 4u * 8 + 4);
    EXPECT_EQ(Component()->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(Component()->setState(nullptr), kInvalidArgument);
    // Saving leaves the stream's position at the end, so it must go back to the start before the
    // same bytes can be read.
    componentState.Rewind();
    EXPECT_EQ(Controller()->setComponentState(&componentState), kResultOk);
}

TEST_F(PlugComponentTest, AStreamThatFailsIsAFailedSaveOrRestoreWithNothingApplied) {
    vst3host::MemoryStream saved;
    ASSERT_EQ(Component()->getState(&saved), kResultOk);
    const std::vector<std::uint8_t> state = saved.Bytes(); // 36 bytes
    // Moves the parameter away from the saved 0.2, so that even a partly applied restore would
    // show.
    Controller()->setParamNormalized(0, 0.9);
    plug->calls.clear();
    // The error may come anywhere, even after the last byte of the state:
    // the plug-in cannot know that no more was to come.
    for (const std::size_t good : {std::size_t(0), std::size_t(16), state.size()}) {
        FailingStream broken(state, good);
        EXPECT_EQ(Component()->setState(&broken), kResultFalse) << good;
        EXPECT_EQ(plug->Count("OnParamChange"), 0) << good;
        EXPECT_NEAR(Controller()->getParamNormalized(0), 0.9, 1e-12) << good;
        FailingStream full({}, good); // takes `good` bytes, then fails
        // Saving differs from restoring at the last size: with room for all 36 bytes the stream
        // never has to fail, so the save succeeds; with 0 or 16 it cannot.
        EXPECT_EQ(Component()->getState(&full), good < state.size() ? kResultFalse : kResultOk)
            << good;
    }
    // A stream that simply ends is read as before.
    vst3host::MemoryStream whole(state);
    EXPECT_EQ(Component()->setState(&whole), kResultOk);
    EXPECT_NEAR(Controller()->getParamNormalized(0), 0.2, 1e-12);
}

TEST_F(PlugComponentTest, TextsAndFacts) {
    String128 text{};
    ASSERT_EQ(Controller()->getParamStringByValue(2, 1.0, text), kResultOk);
    EXPECT_EQ(ToUtf8(text), "C");
    EXPECT_EQ(Controller()->getParamStringByValue(9, 1.0, text), kInvalidArgument);
    EXPECT_EQ(Processor()->getTailSamples(), 8192u);
    ParameterInfo info{};
    ASSERT_EQ(Controller()->getParameterInfo(2, info), kResultOk);
    // A step count of 2 means three values, at 0, 0.5 and 1, which is why 1.0 gave the last text,
    // "C", above.
    EXPECT_EQ(info.stepCount, 2);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
    EXPECT_EQ(ToUtf8(info.title), "Mode");
    TUID cid{};
    EXPECT_NE(Component()->getControllerClassId(cid), kResultOk) << "no separate controller";
}

TEST_F(PlugComponentTest, TerminateHandsBackTheHostsObjects) {
    // The host objects start without references, so the one counted on each is the component's
    // own, taken during set-up.
    EXPECT_EQ(hostApp.References(), 1u);
    EXPECT_EQ(handler.References(), 1u);
    ASSERT_EQ(Component()->terminate(), kResultOk);
    EXPECT_EQ(hostApp.References(), 0u);
    EXPECT_EQ(handler.References(), 0u);
    // An editor may still send an edit after terminate; it must end in the plug-in and not go to
    // the handler that was given back.
    plug->SendParameterValueFromUI(0, 0.5);
    EXPECT_TRUE(handler.calls.empty()) << "no host after terminate";
}
