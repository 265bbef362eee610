// The test plug-in as a host sees it: loaded from its bundle, created,
// negotiated, processed, saved and restored through the host library.

#include "tests/platform/host/TestPluginFixture.h"

#include "platform/vst3/abi/PlugView.h"
#include "platform/vst3/abi/TextFields.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace vst3;
using vst3host::ParameterChanges;

namespace {

// Drives a plug-in instance through the host wrapper and its raw interfaces, and compares the
// answers with values worked out here. Audio tests share one path: Prepare, fill Buffers, queue
// normalised parameter changes, Process, then check spans of the output with ExpectGain. The
// module and its factory are shared by the suite, so references taken on the factory must be given
// back. The instance is new for each test, so parameter edits and channel counts need no undoing.
constexpr int kBlock = 256;

// Input and output buffers of a block, with their channel pointer lists.
struct Buffers {
    // Output starts at 99, far outside the input's -0.5 to 0.5, so a sample the plug-in never
    // wrote cannot pass for a processed one.
    explicit Buffers(int channels, int frames = kBlock)
        : in(static_cast<std::size_t>(channels), std::vector<float>(frames)),
          out(static_cast<std::size_t>(channels), std::vector<float>(frames, 99.0f)) {
        for (int c = 0; c < channels; ++c) {
            // Each channel's sine is shifted by one radian from the one before, so swapped or
            // duplicated channels show up as wrong samples.
            for (int i = 0; i < frames; ++i)
                in[c][i] = 0.5f * std::sin(0.05f * static_cast<float>(i) + static_cast<float>(c));
            inPtrs.push_back(in[c].data());
            outPtrs.push_back(out[c].data());
        }
    }
    std::vector<std::vector<float>> in, out;
    // These point into the sample storage of in and out. Resizing an inner vector may leave them
    // dangling, and a copied Buffers would still point at the original's samples.
    std::vector<float*> inPtrs, outPtrs;
};

// Amplitude ratio, not power: -6 dB gives about 0.501 and -12 dB about 0.251.
double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Normalised value of a plain Gain in dB (linear over -60 .. 12).
double GainNorm(double db) {
    // Parameter changes carry normalised values, so tests convert first: -6 dB is 54 / 72 = 0.75
    // and 0 dB is 60 / 72. Input outside -60 to 12 is not clamped here.
    return (db + 60.0) / 72.0;
}

// Checks the half-open span from..to, so neighbouring spans can share a border. A negative gain
// stands for inverted polarity. The assertion leaves only this helper at the first mismatch: one
// bad span reports one sample and the calling test goes on.
void ExpectGain(const Buffers& b, int channel, int from, int to, double gain) {
    for (int i = from; i < to; ++i)
        ASSERT_NEAR(b.out[channel][i], b.in[channel][i] * gain, 1e-6)
            << "channel " << channel << " sample " << i;
}

} // namespace

TEST_F(TestPluginTest, FactoryDescribesTheOneClass) {
    const vst3host::FactoryInfo info = module->Info();
    EXPECT_EQ(info.vendor, "Brellin42");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    const auto classes = module->Classes();
    ASSERT_EQ(classes.size(), 1u);
    const vst3host::ClassInfo& c = classes[0];
    EXPECT_EQ(c.source, 3) << "a Unicode factory is read through getClassInfoUnicode";
    EXPECT_TRUE(TestPluginCid().Matches(c.cid));
    EXPECT_EQ(c.category, "Audio Module Class");
    EXPECT_EQ(c.name, "OrvatTestGain");
    EXPECT_EQ(c.subCategories, "Fx|Tools");
    EXPECT_EQ(c.version, "1.0.0");
    EXPECT_EQ(c.sdkVersion, "VST 3.7.12");
    EXPECT_EQ(c.cardinality, kManyInstances);
    EXPECT_EQ(c.classFlags, kSimpleModeSupported);
    EXPECT_EQ(c.vendor, "");
}

TEST_F(TestPluginTest, EntryPointReturnsOneFactoryWithARaisedCount) {
    IPluginFactory* first = module->FactoryEntry()();
    IPluginFactory* second = module->FactoryEntry()();
    EXPECT_EQ(first, module->Factory());
    EXPECT_EQ(second, first);
    // The module object holds one reference; the two calls added two.
    EXPECT_EQ(first->addRef(), 4u);
    // Takes back the probing addRef above. The two releases that follow return what the entry
    // point handed out, leaving the module's own reference for the tests still to come.
    EXPECT_EQ(first->release(), 3u);
    first->release();
    second->release();

    void* unknown = nullptr;
    // The other thirteen bytes are zero. A class id is a full 16 bytes, not a terminated string.
    const char bogus[16] = {1, 2, 3};
    EXPECT_EQ(first->createInstance(bogus, IComponent::iid.bytes, &unknown), kNoInterface);
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(TestPluginTest, OneObjectServesEveryInterface) {
    EXPECT_TRUE(plugin->SingleComponent());
    FUnknown* component = plugin->Component();
    void* p = nullptr;
    // Asking for FUnknown has to give the same address whichever interface is asked, as that is
    // how a host tells whether two pointers mean one object. Every successful query adds a
    // reference, hence the release after each.
    ASSERT_EQ(component->queryInterface(FUnknown::iid.bytes, &p), kResultOk);
    EXPECT_EQ(p, static_cast<void*>(component));
    static_cast<FUnknown*>(p)->release();
    // Every interface leads back to the same FUnknown.
    for (FUnknown* face :
         {static_cast<FUnknown*>(plugin->Processor()), static_cast<FUnknown*>(plugin->Controller()),
          static_cast<FUnknown*>(plugin->Units())}) {
        ASSERT_NE(face, nullptr);
        void* root = nullptr;
        ASSERT_EQ(face->queryInterface(FUnknown::iid.bytes, &root), kResultOk);
        EXPECT_EQ(root, static_cast<void*>(component));
        static_cast<FUnknown*>(root)->release();
    }
    // Starts from a non-null value so that the null check proves the refused query cleared the
    // pointer. The view is not a face of the component; it comes from createView.
    p = reinterpret_cast<void*>(1);
    EXPECT_EQ(component->queryInterface(IPlugView::iid.bytes, &p), kNoInterface);
    EXPECT_EQ(p, nullptr);
    // Only the editor view exists, and only where the editor window does.
    EXPECT_EQ(plugin->Controller()->createView("no-such-view"), nullptr);
    // The view arrives with a reference owned by the caller, which is why the branch that gets one
    // releases it.
    IPlugView* view = plugin->Controller()->createView(kViewTypeEditor);
#ifdef _WIN32
    EXPECT_EQ(view, nullptr);
#else
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    view->release();
#endif
}

TEST_F(TestPluginTest, InstanceLivesUntilTheLastRelease) {
    void* p = nullptr;
    // Asks the factory for the processor interface first and reaches the component from there, the
    // reverse of the usual order.
    ASSERT_EQ(
        module->Factory()->createInstance(TestPluginCid().bytes, IAudioProcessor::iid.bytes, &p),
        kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(p);
    IComponent* component = nullptr;
    ASSERT_EQ(
        processor->queryInterface(IComponent::iid.bytes, reinterpret_cast<void**>(&component)),
        kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultOk) << "a second initialise is harmless";
    EXPECT_EQ(component->terminate(), kResultOk);
    // Two references exist, one from createInstance and one from queryInterface, and both
    // interfaces count on the same object. Dropping the processor's leaves 1, so component stays
    // usable until its own release brings the count to 0.
    EXPECT_EQ(processor->release(), 1u);
    EXPECT_EQ(component->release(), 0u);
}

TEST_F(TestPluginTest, BusesAndArrangements) {
    const auto inputs = plugin->Buses(kInput);
    const auto outputs = plugin->Buses(kOutput);
    ASSERT_EQ(inputs.size(), 1u);
    ASSERT_EQ(outputs.size(), 1u);
    // The base names no input bus; hosts and conformance checks want a name.
    EXPECT_EQ(inputs[0].name, "Input");
    EXPECT_EQ(outputs[0].name, "Main");
    EXPECT_EQ(outputs[0].channelCount, 2);
    EXPECT_EQ(outputs[0].busType, kMain);
    EXPECT_EQ(outputs[0].flags, BusInfo::kDefaultActive);
    EXPECT_EQ(plugin->Component()->getBusCount(kEvent, kInput), 0);
    BusInfo info{};
    // There is one output bus, so index 1 is the first one out of range.
    EXPECT_EQ(plugin->Component()->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);

    struct Case {
        SpeakerArrangement in, out;
        tresult expected;
    };
    const Case cases[] = {
        {SpeakerArr::kMono, SpeakerArr::kMono, kResultTrue},
        {SpeakerArr::kStereo, SpeakerArr::kStereo, kResultTrue},
        {SpeakerArr::kMono, SpeakerArr::kStereo, kResultFalse},
        {SpeakerArr::kStereo, SpeakerArr::kMono, kResultFalse},
        {0x3F, 0x3F, kResultFalse}, // six channels
        {SpeakerArr::kEmpty, SpeakerArr::kStereo, kResultFalse},
    };
    // Only mono to mono and stereo to stereo are accepted. The arrangements are copied because the
    // call takes pointers to non-const values, while the cases are const.
    for (const Case& c : cases) {
        SpeakerArrangement in = c.in, out = c.out;
        EXPECT_EQ(plugin->Processor()->setBusArrangements(&in, 1, &out, 1), c.expected)
            << std::hex << c.in << " -> " << c.out;
    }
    SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kStereo;
    // Two output buses are claimed where the plug-in has one, so the bus count alone must cause
    // the refusal even though the stereo layout itself is fine.
    EXPECT_EQ(plugin->Processor()->setBusArrangements(&in, 1, &out, 2), kResultFalse);
    // The switch to mono has to reach both directions: the output is read back as an arrangement,
    // the input as a channel count.
    ASSERT_TRUE(plugin->SetChannels(1));
    SpeakerArrangement arr = 0;
    ASSERT_EQ(plugin->Processor()->getBusArrangement(kOutput, 0, arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kMono);
    EXPECT_EQ(plugin->Buses(kInput)[0].channelCount, 1);
}

TEST_F(TestPluginTest, ProcessorFacts) {
    // Every processor of format 3.7 answers this; the test plug-in needs no
    // field of the process context. The query's reference is released again.
    const auto references = [&] {
        // The value returned by addRef includes the reference just taken, so n is one above the
        // resting count. That is enough here, as only two such readings are compared.
        const uint32 n = plugin->Processor()->addRef();
        plugin->Processor()->release();
        return n;
    };
    const uint32 before = references();
    // Every bit is set beforehand, so reading 0 shows that the plug-in really wrote its answer.
    vst3::uint32 flags = 0xFFFFFFFF;
    ASSERT_TRUE(plugin->ProcessContextRequirements(flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(references(), before);
    EXPECT_EQ(plugin->Processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->Processor()->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(plugin->Processor()->getLatencySamples(), 0u);
    EXPECT_EQ(plugin->Processor()->getTailSamples(), 64u);
    ProcessSetup doubles{kRealtime, kSample64, 512, 48000.0};
    // The two bad setups fail with different codes: an unsupported sample size is a plain no,
    // while a sample rate of zero is an invalid argument.
    EXPECT_EQ(plugin->Processor()->setupProcessing(doubles), kResultFalse);
    ProcessSetup noRate{kRealtime, kSample32, 512, 0.0};
    EXPECT_EQ(plugin->Processor()->setupProcessing(noRate), kInvalidArgument);
}

TEST_F(TestPluginTest, DefaultsPassAudioThrough) {
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    Buffers b(2);
    ASSERT_EQ(plugin->Process(b.inPtrs.data(), b.outPtrs.data(), kBlock, nullptr), kResultOk);
    // Unity follows from the defaults: Gain sits at 0 dB, Level at 2 * 0.5 = 1, and Invert is off.
    ExpectGain(b, 0, 0, kBlock, 1.0);
    ExpectGain(b, 1, 0, kBlock, 1.0);
}

// The two parameters switch at different offsets, which cuts the block into three spans: unity up
// to 100, about 0.251 up to 200, then the same with the sign flipped. The change is a step at the
// exact sample, with no ramp, so the spans are compared right up to their borders.
TEST_F(TestPluginTest, QueueWithSeveralPointsAppliesTheLastAtItsOffset) {
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    Buffers b(2);
    ParameterChanges changes;
    changes.Add(TestGain::kGain, 10, GainNorm(-6.0));
    changes.Add(TestGain::kGain, 100, GainNorm(-12.0));
    changes.Add(TestGain::kInvert, 0, 0.0);
    changes.Add(TestGain::kInvert, 200, 1.0);
    ASSERT_EQ(plugin->Process(b.inPtrs.data(), b.outPtrs.data(), kBlock, &changes), kResultOk);
    for (int c = 0; c < 2; ++c) {
        ExpectGain(b, c, 0, 100, 1.0); // the point at 10 is not the last one
        ExpectGain(b, c, 100, 200, DbToGain(-12.0));
        ExpectGain(b, c, 200, kBlock, -DbToGain(-12.0));
    }
    // Nobody called setParamNormalized: a change that arrives through the process call must also
    // be visible on the controller side.
    EXPECT_NEAR(plugin->Controller()->getParamNormalized(TestGain::kGain), GainNorm(-12.0), 1e-9);

    // The next block keeps the values from its first sample on.
    Buffers next(2);
    ASSERT_EQ(plugin->Process(next.inPtrs.data(), next.outPtrs.data(), kBlock, nullptr), kResultOk);
    ExpectGain(next, 0, 0, kBlock, -DbToGain(-12.0));
}

TEST_F(TestPluginTest, OffsetsOutsideTheBlockAreClamped) {
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    Buffers b(2);
    ParameterChanges changes;
    changes.Add(TestGain::kGain, 5000, GainNorm(-6.0));
    ASSERT_EQ(plugin->Process(b.inPtrs.data(), b.outPtrs.data(), kBlock, &changes), kResultOk);
    ExpectGain(b, 0, 0, kBlock - 1, 1.0);
    // Offset 5000 is pulled back to 255, the last sample of the block, so exactly one sample
    // carries the new gain.
    ExpectGain(b, 0, kBlock - 1, kBlock, DbToGain(-6.0));
}

TEST_F(TestPluginTest, ZeroSampleCallsApplyTheirChangesOnly) {
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    ParameterChanges changes;
    changes.Add(TestGain::kLevel, 0, std::sqrt(0.25)); // Level = 2 * n^2 = 0.5
    // With no samples to touch, the channel lists may be null. The change must still stick, which
    // the next block shows, since it brings no changes of its own.
    ASSERT_EQ(plugin->Process(nullptr, nullptr, 0, &changes), kResultOk);
    Buffers b(2);
    ASSERT_EQ(plugin->Process(b.inPtrs.data(), b.outPtrs.data(), kBlock, nullptr), kResultOk);
    ExpectGain(b, 0, 0, kBlock, 0.5);
    ExpectGain(b, 1, 0, kBlock, 0.5);
}

TEST_F(TestPluginTest, MonoProcessesOneChannel) {
    // The channel count is settled before Prepare, while the instance is not yet set up for
    // processing.
    ASSERT_TRUE(plugin->SetChannels(1));
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    Buffers b(1);
    ParameterChanges changes;
    changes.Add(TestGain::kGain, 64, GainNorm(-6.0));
    ASSERT_EQ(plugin->Process(b.inPtrs.data(), b.outPtrs.data(), kBlock, &changes), kResultOk);
    ExpectGain(b, 0, 0, 64, 1.0);
    ExpectGain(b, 0, 64, kBlock, DbToGain(-6.0));
    // A block longer than the set-up promised still comes out whole.
    Buffers big(1, 3 * kBlock + 17);
    // 785 samples are three full blocks and a rest of 17, so splitting by the prepared size must
    // also handle a short last piece. The gain queued in the previous call still holds.
    ASSERT_EQ(plugin->Process(big.inPtrs.data(), big.outPtrs.data(), 3 * kBlock + 17, nullptr),
              kResultOk);
    ExpectGain(big, 0, 0, 3 * kBlock + 17, DbToGain(-6.0));
}

TEST_F(TestPluginTest, MissingInputGivesSilence) {
    ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
    Buffers b(2);
    ASSERT_EQ(plugin->Process(nullptr, b.outPtrs.data(), kBlock, nullptr), kResultOk);
    // The output was preset to 99, so zeros here mean silence was written, not that the buffer was
    // left alone.
    for (int i = 0; i < kBlock; ++i) ASSERT_EQ(b.out[0][i], 0.0f);
}

TEST_F(TestPluginTest, StateRoundTripWithTheBypassFlag) {
    IEditController* controller = plugin->Controller();
    ASSERT_EQ(controller->setParamNormalized(TestGain::kGain, 0.25), kResultOk);
    ASSERT_EQ(controller->setParamNormalized(TestGain::kInvert, 1.0), kResultOk);
    std::vector<std::uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    // Four plain values as doubles, then the int32 bypass flag, zero.
    ASSERT_EQ(state.size(), 4 * sizeof(double) + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(state.end() - 4, state.end()),
              std::vector<std::uint8_t>(4, 0));
    double gain = 0.0;
    // The state stores plain values, not normalised ones, with Gain first: 0.25 becomes -60 + 18 =
    // -42 dB.
    std::memcpy(&gain, state.data(), sizeof gain);
    EXPECT_NEAR(gain, -60.0 + 0.25 * 72.0, 1e-9);

    // Moves both parameters away from the saved values, so a load that does nothing would fail the
    // checks below. Gain is moved again before each later load for the same reason.
    ASSERT_EQ(controller->setParamNormalized(TestGain::kGain, 0.9), kResultOk);
    ASSERT_EQ(controller->setParamNormalized(TestGain::kInvert, 0.0), kResultOk);
    ASSERT_TRUE(plugin->SetState(state, 1)) << "a stream that moves one byte per call";
    EXPECT_NEAR(controller->getParamNormalized(TestGain::kGain), 0.25, 1e-9);
    EXPECT_EQ(controller->getParamNormalized(TestGain::kInvert), 1.0);

    // A state without the flag loads too; a truncated one is refused untouched.
    const std::vector<std::uint8_t> noFlag(state.begin(), state.end() - 4);
    ASSERT_EQ(controller->setParamNormalized(TestGain::kGain, 0.5), kResultOk);
    EXPECT_TRUE(plugin->SetState(noFlag));
    EXPECT_NEAR(controller->getParamNormalized(TestGain::kGain), 0.25, 1e-9);
    ASSERT_EQ(controller->setParamNormalized(TestGain::kGain, 0.5), kResultOk);
    // 20 bytes hold two whole doubles and half of the third. Gain could be read from them, yet it
    // must stay at 0.5, so values may be applied only once the complete state has been read.
    EXPECT_FALSE(plugin->SetState(std::vector<std::uint8_t>(state.begin(), state.begin() + 20)));
    EXPECT_FALSE(plugin->SetState({}));
    EXPECT_NEAR(controller->getParamNormalized(TestGain::kGain), 0.5, 1e-9);
}

TEST_F(TestPluginTest, ParameterListAndUnits) {
    const auto params = plugin->Parameters();
    ASSERT_EQ(params.size(), 4u);
    struct Expected {
        const char* title;
        const char* units;
        int32 stepCount;
        double defaultNormalized;
        UnitID unit;
    };
    // Defaults are the normalised forms of 0 dB, Level 1, 10 ms and off. For Smooth, ln(10) /
    // ln(1000) is 1/3, and 1000^(1/3) gives the 10.
    const Expected expected[] = {
        {"Gain", "dB", 0, 60.0 / 72.0, 1},
        {"Level", "", 0, std::sqrt(0.5), 1},
        {"Smooth", "ms", 0, std::log(10.0) / std::log(1000.0), 2},
        {"Invert", "", 1, 0.0, kRootUnitId},
    };
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Ids equal list positions, which lets the tests use the number 4 both as a bad index and
        // as a bad id.
        EXPECT_EQ(params[i].id, i);
        EXPECT_EQ(params[i].title, expected[i].title);
        EXPECT_EQ(params[i].units, expected[i].units);
        // A step count of 0 means continuous and 1 means a two-state switch, so only Invert has
        // steps.
        EXPECT_EQ(params[i].stepCount, expected[i].stepCount) << expected[i].title;
        EXPECT_NEAR(params[i].defaultNormalized, expected[i].defaultNormalized, 1e-12)
            << expected[i].title;
        EXPECT_EQ(params[i].unitId, expected[i].unit) << expected[i].title;
        // The flags are compared whole, so none of the four is marked as a bypass parameter,
        // although the saved state carries a bypass flag.
        EXPECT_EQ(params[i].flags, ParameterInfo::kCanAutomate) << expected[i].title;
    }
    const auto units = plugin->UnitList();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].id, kRootUnitId);
    EXPECT_EQ(units[0].parentId, kNoParentUnitId);
    EXPECT_EQ(units[1].name, "Amp");
    EXPECT_EQ(units[1].parentId, kRootUnitId);
    EXPECT_EQ(units[2].name, "Mix");

    ParameterInfo info{};
    EXPECT_EQ(plugin->Controller()->getParameterInfo(4, info), kInvalidArgument);
    // The index is signed, so a negative one has to be refused separately from one past the end.
    EXPECT_EQ(plugin->Controller()->getParameterInfo(-1, info), kInvalidArgument);
    EXPECT_EQ(plugin->Controller()->setParamNormalized(4, 0.5), kInvalidArgument);
}

TEST_F(TestPluginTest, NormalisedAndPlainAgreeWithTheShapes) {
    struct Case {
        ParamID id;
        double normalized;
        double plain;
        const char* text;
    };
    // Each shape is sampled at its ends or at points easy to work out: Level at 0.1 is 2 * 0.01 =
    // 0.02, and Smooth at 0.5 is the square root of 1000, about 31.62. Invert sits on either side
    // of its switching point.
    const Case cases[] = {
        {TestGain::kGain, 0.0, -60.0, "-60.00"},
        {TestGain::kGain, 0.5, -24.0, "-24.00"},
        {TestGain::kGain, 1.0, 12.0, "12.00"},
        {TestGain::kLevel, 0.5, 0.5, "0.500"}, // 2 * n^2
        {TestGain::kLevel, 0.1, 0.02, "0.020"},
        {TestGain::kSmooth, 0.0, 1.0, "1.0"}, // exp(ln(1000) * n)
        {TestGain::kSmooth, 0.5, std::sqrt(1000.0), "31.6"},
        {TestGain::kSmooth, 1.0, 1000.0, "1000.0"},
        {TestGain::kInvert, 0.4, 0.0, "0"},
        {TestGain::kInvert, 0.6, 1.0, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plugin->ToPlain(c.id, c.normalized), c.plain, 1e-9)
            << c.id << " " << c.normalized;
        // Invert cannot make the trip back: 0.4 becomes 0, and 0 normalises to 0, not to 0.4.
        if (c.id != TestGain::kInvert) {
            EXPECT_NEAR(plugin->ToNormalized(c.id, c.plain), c.normalized, 1e-9) << c.id;
        }
        EXPECT_EQ(plugin->ValueText(c.id, c.normalized), c.text);
        // The text reads back to the value it shows.
        String128 text{};
        CopyText(text, c.text);
        ParamValue back = -1.0;
        ASSERT_EQ(plugin->Controller()->getParamValueByString(c.id, text, back), kResultOk);
        // Text is rounded for display, so the value read back is only close: "31.6" stands for
        // 31.62. The tolerance is 5 percent of the value, and the added 1e-3 keeps it above zero
        // when the plain value is 0.
        EXPECT_NEAR(plugin->ToPlain(c.id, back), c.plain, 0.05 * std::abs(c.plain) + 1e-3);
    }
    // Out of range and nonsense.
    EXPECT_EQ(plugin->ToPlain(TestGain::kGain, 1.5), 12.0);
    EXPECT_EQ(plugin->ToNormalized(TestGain::kGain, -100.0), 0.0);
    String128 junk{};
    CopyText(junk, "loud");
    ParamValue v = 0.0;
    // Text that is not a number is refused instead of being read as 0.
    EXPECT_EQ(plugin->Controller()->getParamValueByString(TestGain::kGain, junk, v), kResultFalse);
}
