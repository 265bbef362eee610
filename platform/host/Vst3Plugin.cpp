/*
 * Creates a component from a module's factory, finds its processor and controller, and drives them
 * through set-up, processing, state and listing calls. Create stores each pointer in the object as
 * soon as it has it, so a failure leaves the partly built object to the destructor, which skips
 * what is still null. SetChannels belongs before Prepare, and Prepare before Process. mActive
 * tells Unprepare whether there is anything to stop.
 */
#include "platform/host/Vst3Plugin.h"

#include "platform/vst3/abi/TextFields.h"

#include <cstring>

namespace vst3host {

using namespace vst3;

namespace {
// Returns the interface with a reference that the caller must release, or null when the object is
// null or the query fails.
template <typename I> I* Query(FUnknown* object) {
    void* p = nullptr;
    if (object == nullptr || object->queryInterface(I::iid.bytes, &p) != kResultOk) return nullptr;
    return static_cast<I*>(p);
}
} // namespace

std::unique_ptr<Plugin> Plugin::Create(Module& module, const char cid[16], std::string* error) {
    std::unique_ptr<Plugin> plugin(new Plugin());
    // The lambda returns nullptr_t, which converts to an empty unique_ptr, so each check can
    // report and leave in one statement.
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return nullptr;
    };
    void* p = nullptr;
    if (module.Factory()->createInstance(cid, IComponent::iid.bytes, &p) != kResultOk || !p)
        return fail("createInstance(IComponent) failed");
    plugin->mComponent = static_cast<IComponent*>(p);
    if (plugin->mComponent->initialize(static_cast<IHostApplication*>(&plugin->mHost)) != kResultOk)
        return fail("initialize failed");
    plugin->mProcessor = Query<IAudioProcessor>(plugin->mComponent);
    if (!plugin->mProcessor) return fail("no IAudioProcessor");

    // A component that answers IEditController itself serves as both halves. Otherwise it names a
    // controller class, and that second object needs its own initialize here and its own terminate
    // in the destructor.
    plugin->mController = Query<IEditController>(plugin->mComponent);
    if (plugin->mController) {
        plugin->mSingleComponent = true;
    } else {
        TUID controllerCid{};
        void* c = nullptr;
        if (plugin->mComponent->getControllerClassId(controllerCid) != kResultOk ||
            module.Factory()->createInstance(controllerCid, IEditController::iid.bytes, &c) !=
                kResultOk ||
            !c)
            return fail("no edit controller");
        plugin->mController = static_cast<IEditController*>(c);
        if (plugin->mController->initialize(static_cast<IHostApplication*>(&plugin->mHost)) !=
            kResultOk)
            return fail("controller initialize failed");
    }
    plugin->mController->setComponentHandler(&plugin->mHandler);
    plugin->mUnits = Query<IUnitInfo>(plugin->mController);
    SpeakerArrangement arr = 0;
    // If the arrangement cannot be read, mChannels keeps its default of 2.
    if (plugin->mProcessor->getBusArrangement(kOutput, 0, arr) == kResultOk)
        plugin->mChannels = SpeakerArr::ChannelCount(arr);
    return plugin;
}

// Processing stops first, then the controller lets go of mHandler, then the references are given
// back. A controller that is the component itself is not terminated separately, since the
// component's terminate covers it. mHost and mHandler are members, so they still exist during all
// these calls.
Plugin::~Plugin() {
    Unprepare();
    if (mController) {
        mController->setComponentHandler(nullptr);
        if (!mSingleComponent) mController->terminate();
    }
    if (mUnits) mUnits->release();
    if (mController) mController->release();
    if (mProcessor) mProcessor->release();
    if (mComponent) {
        mComponent->terminate();
        mComponent->release();
    }
}

bool Plugin::SetChannels(int channels) {
    // Counts other than 1 and 2 become a mask of that many low bits: 4 gives (1 << 4) - 1 = 15.
    // The cast makes the shift happen in SpeakerArrangement's width.
    SpeakerArrangement arr = channels == 1   ? SpeakerArr::kMono
                             : channels == 2 ? SpeakerArr::kStereo
                                             : (SpeakerArrangement(1) << channels) - 1;
    SpeakerArrangement in = arr, out = arr;
    if (mProcessor->setBusArrangements(&in, 1, &out, 1) != kResultTrue) return false;
    // Changed only after the plug-in accepts, so Process keeps describing the buses as last
    // agreed.
    mChannels = channels;
    return true;
}

bool Plugin::Prepare(double sampleRate, int maxBlockSize) {
    // VST3 allows setupProcessing only while the component is inactive, so an earlier set-up is
    // taken down first.
    Unprepare();
    ProcessSetup setup{kRealtime, kSample32, maxBlockSize, sampleRate};
    if (mProcessor->setupProcessing(setup) != kResultOk) return false;
    if (mComponent->setActive(1) != kResultOk) return false;
    // Set before setProcessing, so that if this last call fails and Prepare returns false,
    // Unprepare still deactivates the component.
    mActive = true;
    mMaxBlock = maxBlockSize;
    return mProcessor->setProcessing(1) == kResultOk;
}

void Plugin::Unprepare() {
    if (!mActive) return;
    // The reverse of the order in Prepare: processing ends before the component is deactivated.
    mProcessor->setProcessing(0);
    mComponent->setActive(0);
    mActive = false;
}

tresult Plugin::Process(const float* const* inputs, float* const* outputs, int nFrames,
                        IParameterChanges* changes) {
    // The bus and block records live on the stack and only point at the caller's buffers, so no
    // samples are copied. The caller keeps nFrames within the block size given to Prepare.
    AudioBusBuffers in{};
    AudioBusBuffers out{};
    in.numChannels = mChannels;
    in.channelBuffers32 = const_cast<float**>(inputs);
    out.numChannels = mChannels;
    out.channelBuffers32 = const_cast<float**>(outputs);
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = nFrames;
    // Null inputs describe a block with no input bus, and the filled-in record is then not passed
    // on.
    data.numInputs = inputs ? 1 : 0;
    data.numOutputs = 1;
    data.inputs = inputs ? &in : nullptr;
    data.outputs = &out;
    data.inputParameterChanges = changes;
    return mProcessor->process(data);
}

bool Plugin::GetState(std::vector<std::uint8_t>& state) {
    MemoryStream stream;
    if (mComponent->getState(&stream) != kResultOk) return false;
    // Assigned only on success, so a failed call leaves the caller's vector as it was.
    state = stream.Bytes();
    return true;
}

bool Plugin::SetState(const std::vector<std::uint8_t>& state, int maxBytesPerCall) {
    MemoryStream stream(state, maxBytesPerCall);
    if (mComponent->setState(&stream) != kResultOk) return false;
    // The component has moved the read position, and the controller must read the same bytes from
    // the start. If the controller then refuses them, the result is false although the component
    // has already taken the state.
    stream.Rewind();
    return mController->setComponentState(&stream) == kResultOk;
}

std::vector<ParamInfo> Plugin::Parameters() const {
    std::vector<ParamInfo> params;
    const int32 count = mController->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo raw{};
        // Unreadable entries are skipped, so callers should identify a parameter by its id and not
        // by its position in the list.
        if (mController->getParameterInfo(i, raw) != kResultOk) continue;
        ParamInfo p;
        p.id = raw.id;
        p.title = ToUtf8(raw.title);
        p.shortTitle = ToUtf8(raw.shortTitle);
        p.units = ToUtf8(raw.units);
        p.stepCount = raw.stepCount;
        p.defaultNormalized = raw.defaultNormalizedValue;
        p.unitId = raw.unitId;
        p.flags = raw.flags;
        params.push_back(p);
    }
    return params;
}

std::vector<UnitDesc> Plugin::UnitList() const {
    std::vector<UnitDesc> units;
    // IUnitInfo is optional, and a plug-in without it yields an empty list.
    if (!mUnits) return units;
    const int32 count = mUnits->getUnitCount();
    for (int32 i = 0; i < count; ++i) {
        UnitInfo raw{};
        if (mUnits->getUnitInfo(i, raw) != kResultOk) continue;
        units.push_back({raw.id, raw.parentUnitId, ToUtf8(raw.name)});
    }
    return units;
}

std::vector<BusDesc> Plugin::Buses(BusDirection dir) const {
    std::vector<BusDesc> buses;
    // Only audio buses are asked for; event buses do not appear in the result.
    const int32 count = mComponent->getBusCount(kAudio, dir);
    for (int32 i = 0; i < count; ++i) {
        BusInfo raw{};
        if (mComponent->getBusInfo(kAudio, dir, i, raw) != kResultOk) continue;
        buses.push_back({ToUtf8(raw.name), raw.channelCount, raw.busType, raw.flags});
    }
    return buses;
}

bool Plugin::ProcessContextRequirements(uint32& flags) const {
    void* face = nullptr;
    if (mProcessor->queryInterface(IProcessContextRequirements::iid.bytes, &face) != kResultOk ||
        face == nullptr)
        return false;
    auto* requirements = static_cast<IProcessContextRequirements*>(face);
    flags = requirements->getProcessContextRequirements();
    // Gives back the reference that the query added. On the false path above, flags is left
    // untouched.
    requirements->release();
    return true;
}

double Plugin::ToPlain(ParamID id, double normalized) const {
    return mController->normalizedParamToPlain(id, normalized);
}

double Plugin::ToNormalized(ParamID id, double plain) const {
    return mController->plainParamToNormalized(id, plain);
}

std::string Plugin::ValueText(ParamID id, double normalized) const {
    String128 text{};
    if (mController->getParamStringByValue(id, normalized, text) != kResultOk) return {};
    return ToUtf8(text);
}

} // namespace vst3host
