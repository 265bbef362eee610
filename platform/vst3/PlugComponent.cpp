/*
 * Presents one plug-in object to a VST3 host as audio processor and edit controller at once, so
 * parameters and state exist in a single place. Host calls are checked here and then passed to
 * mPlug through its Wrapper methods; edits made by the plug-in travel back through mHandler. The
 * connection to mPlug is made in initialize and undone in terminate, while the reference count
 * decides when the object dies. Calls that may throw while handling state, display text or
 * processing setup are caught and turned into result codes, because an exception must not cross
 * the host's interface.
 */
#include "platform/vst3/PlugComponent.h"

#include "platform/vst3/EditorViewFactory.h"
#include "platform/vst3/abi/TextFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vst3 {

namespace {

// Reads the whole stream into chunk; false when a read fails or the state is too long.
bool ReadAll(IBStream& stream, iplug::IByteChunk& chunk) {
    char buffer[4096];
    for (;;) {
        int32 got = 0;
        // Streams end with kResultFalse or with a read of 0 bytes; any other
        // answer is a failure of the host's stream, and the state it was
        // carrying is not to be used in part.
        const tresult r = stream.read(buffer, static_cast<int32>(sizeof buffer), &got);
        if (r == kResultFalse) return true;
        if (r != kResultOk) return false;
        if (got <= 0) return true;
        if (got > static_cast<int32>(sizeof buffer)) return false; // a lying stream
        // The limit is tested by subtraction, before the bytes are added, so the sum can't
        // overflow and the chunk never passes kMaxStateBytes.
        if (chunk.Size() > PlugComponent::kMaxStateBytes - got) return false;
        chunk.PutBytes(buffer, got);
    }
}

bool WriteAll(IBStream& stream, const iplug::IByteChunk& chunk) {
    int pos = 0;
    // A stream that takes nothing twice in a row is given up on.
    int stalls = 0;
    while (pos < chunk.Size()) {
        int32 wrote = 0;
        const tresult r = stream.write(const_cast<std::uint8_t*>(chunk.GetData()) + pos,
                                       chunk.Size() - pos, &wrote);
        // A count outside 0 to the remaining length would move pos out of the chunk, so it ends
        // the write as a failure.
        if (r != kResultOk || wrote < 0 || wrote > chunk.Size() - pos) return false;
        if (wrote == 0 && ++stalls > 1) return false;
        // Short writes are normal: with 10 bytes to write and 4 taken, the next round offers the
        // remaining 6 from position 4.
        pos += wrote;
    }
    return true;
}

bool IsMonoOrStereo(SpeakerArrangement arr) {
    return arr == SpeakerArr::kMono || arr == SpeakerArr::kStereo;
}

// Two arrangements are enough because setBusArrangements accepts nothing but mono and stereo; any
// count other than 1 is reported as stereo.
SpeakerArrangement ArrangementOf(int channels) {
    return channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

// The host's audio bus as channel pointers; 0 channels when it is unusable.
int UsableChannels(const AudioBusBuffers* buses, int32 count) {
    if (buses == nullptr || count < 1) return 0;
    const AudioBusBuffers& bus = buses[0];
    if (bus.numChannels < 1 || bus.channelBuffers32 == nullptr) return 0;
    // Channels beyond the second are ignored: a bus with 6 channels counts as 2, and only those
    // two pointers have to be valid.
    const int n = std::min(bus.numChannels, 2);
    for (int c = 0; c < n; ++c)
        if (bus.channelBuffers32[c] == nullptr) return 0;
    // One null pointer among the used channels rejects the whole bus, so the plug-in is never
    // handed a partly valid array.
    return n;
}

} // namespace

PlugComponent::PlugComponent(std::unique_ptr<iplug::IPlugVST3> plug) : mPlug(std::move(plug)) {}

// Covers a host that drops its last reference without calling terminate. After a regular terminate
// this does nothing, and mPlug is still alive here because members are destroyed after the
// destructor's body.
PlugComponent::~PlugComponent() {
    terminate();
}

// ---- FUnknown ---------------------------------------------------------------

tresult PlugComponent::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    // The object inherits FUnknown along several paths, so the cast has to name one. Using
    // IComponent for FUnknown every time gives hosts the same pointer for each identity query.
    if (FUnknown::iid.Matches(iid) || IPluginBase::iid.Matches(iid) || IComponent::iid.Matches(iid))
        *obj = static_cast<IComponent*>(this);
    else if (IAudioProcessor::iid.Matches(iid))
        *obj = static_cast<IAudioProcessor*>(this);
    else if (IProcessContextRequirements::iid.Matches(iid))
        *obj = static_cast<IProcessContextRequirements*>(this);
    else if (IEditController::iid.Matches(iid))
        *obj = static_cast<IEditController*>(this);
    else if (IUnitInfo::iid.Matches(iid))
        *obj = static_cast<IUnitInfo*>(this);
    else
        return kNoInterface;
    // The returned pointer carries a reference that the caller must release; the failing paths
    // above leave *obj null and the count unchanged.
    addRef();
    return kResultOk;
}

uint32 PlugComponent::addRef() {
    // Relaxed order is enough, since whoever adds a reference already holds one or is being given
    // one.
    return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PlugComponent::release() {
    // The acquire-release order makes writes by other threads that released earlier visible to the
    // thread that deletes. The count is kept in a local because the member is gone after the
    // delete.
    const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

// ---- IPluginBase --------------------------------------------------------------

tresult PlugComponent::initialize(FUnknown* context) {
    // Hosts that treat the one object as component and controller may
    // initialise it twice; the second call changes nothing.
    if (mInitialized) return kResultOk;
    mInitialized = true;
    // The context is stored with its own reference before the plug-in is initialised; a null
    // context is accepted and leaves mHostContext null.
    if (context != nullptr) {
        context->addRef();
        mHostContext = context;
    }
    mPlug->WrapperInitialize();
    // From here the plug-in can report edits through this object; terminate takes the pointer away
    // again.
    mPlug->WrapperSetHost(this);
    return kResultOk;
}

tresult PlugComponent::terminate() {
    // Makes repeated calls harmless, including the one from the destructor. Clearing the flag also
    // lets a host initialise the object again.
    if (!mInitialized) return kResultOk;
    mInitialized = false;
    // The plug-in is disconnected first, so it no longer holds this object as its host while the
    // handler and the context are released.
    mPlug->WrapperSetHost(nullptr);
    setComponentHandler(nullptr);
    if (mHostContext != nullptr) {
        mHostContext->release();
        mHostContext = nullptr;
    }
    return kResultOk;
}

// ---- IComponent -----------------------------------------------------------------

tresult PlugComponent::getControllerClassId(TUID classId) {
    (void)classId;
    return kNotImplemented; // the controller is this object
}

tresult PlugComponent::setIoMode(IoMode mode) {
    (void)mode;
    return kResultOk;
}

// There is at most one bus in each direction. The output always exists; the input exists only if
// the plug-in can take input channels, so one without inputs reports 0 and 1.
int32 PlugComponent::AudioBusCount(BusDirection dir) const {
    if (dir == kInput) return mPlug->MaxNChannels(iplug::kInput) > 0 ? 1 : 0;
    if (dir == kOutput) return 1;
    return 0;
}

int32 PlugComponent::getBusCount(MediaType type, BusDirection dir) {
    // Other media types, such as events, have no buses, so hosts find no MIDI input here.
    return type == kAudio ? AudioBusCount(dir) : 0;
}

tresult PlugComponent::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
    if (type != kAudio || index < 0 || index >= AudioBusCount(dir)) return kInvalidArgument;
    const iplug::ERoute route = dir == kInput ? iplug::kInput : iplug::kOutput;
    WDL_String name;
    mPlug->GetBusName(route, index, AudioBusCount(dir), name);
    bus.mediaType = kAudio;
    bus.direction = dir;
    // This is the channel count in use now, not the maximum, so it can change after
    // setBusArrangements.
    bus.channelCount = mPlug->NChannelsConnected(route);
    // Hosts show an empty name as a blank in their routing, and the format's
    // conformance check refuses it: such a bus is named by its direction.
    CopyText(bus.name, name.GetLength() > 0 ? name.Get() : dir == kInput ? "Input" : "Output");
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult PlugComponent::getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) {
    // Channel n of the main input goes to channel n of the main output.
    if (inInfo.mediaType != kAudio || inInfo.busIndex != 0 || inInfo.channel < 0 ||
        inInfo.channel >= mPlug->NChannelsConnected(iplug::kOutput))
        return kResultFalse;
    // With a stereo output, input channel 1 maps to channel 1 of output bus 0, while channel 2 is
    // refused above.
    outInfo = inInfo;
    return kResultOk;
}

tresult PlugComponent::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
    if (type != kAudio || index < 0 || index >= AudioBusCount(dir)) return kInvalidArgument;
    // Slot 0 is the input and slot 1 the output. While the input is switched off, process gives
    // the plug-in no input channels even if the host supplies buffers.
    mBusActive[dir == kInput ? 0 : 1] = state != 0;
    return kResultOk;
}

// Needs no work: the plug-in is told of the sample rate and block size in setupProcessing, and of
// starting and stopping in setProcessing.
tresult PlugComponent::setActive(TBool state) {
    (void)state;
    return kResultOk;
}

tresult PlugComponent::getProcessorState(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    iplug::IByteChunk chunk;
    try {
        // The state is collected completely before anything is written, so a plug-in that fails or
        // throws leaves the host's stream untouched.
        if (!mPlug->WrapperGetState(chunk)) return kResultFalse;
    } catch (...) {
        return kInternalError;
    }
    return WriteAll(*state, chunk) ? kResultOk : kResultFalse;
}

tresult PlugComponent::setProcessorState(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    try {
        iplug::IByteChunk chunk;
        // The whole stream is read before the plug-in sees any of it; a broken or oversized stream
        // therefore leaves the current state as it was.
        if (!ReadAll(*state, chunk)) return kResultFalse;
        return mPlug->WrapperSetState(chunk) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

// ---- IAudioProcessor ------------------------------------------------------------

tresult PlugComponent::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) {
    // The host must name exactly the buses that getBusCount reports; arrangements with extra or
    // absent buses are turned down rather than adapted.
    if (numIns != AudioBusCount(kInput) || numOuts != AudioBusCount(kOutput)) return kResultFalse;
    if ((numIns > 0 && inputs == nullptr) || outputs == nullptr) return kInvalidArgument;
    // A plug-in without an input bus may get a null inputs pointer, so it is read only when numIns
    // is above 0.
    const SpeakerArrangement in = numIns > 0 ? inputs[0] : SpeakerArr::kEmpty;
    const SpeakerArrangement out = outputs[0];
    if ((numIns > 0 && !IsMonoOrStereo(in)) || !IsMonoOrStereo(out)) return kResultFalse;
    // The plug-in has the last word on the combination, for example mono in with stereo out. On
    // refusal the host can ask getBusArrangement what is in use.
    return mPlug->WrapperSetChannels(SpeakerArr::ChannelCount(in), SpeakerArr::ChannelCount(out))
               ? kResultTrue
               : kResultFalse;
}

tresult PlugComponent::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
    if (index < 0 || index >= AudioBusCount(dir)) return kInvalidArgument;
    arr = ArrangementOf(mPlug->NChannelsConnected(dir == kInput ? iplug::kInput : iplug::kOutput));
    return kResultOk;
}

tresult PlugComponent::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PlugComponent::getLatencySamples() {
    // A negative latency is raised to 0 first, because the cast would turn -1 into 4294967295
    // samples.
    return static_cast<uint32>(std::max(mPlug->GetLatency(), 0));
}

tresult PlugComponent::setupProcessing(ProcessSetup& setup) {
    // Only 32-bit samples are handled, matching canProcessSampleSize; process checks it again for
    // each block.
    if (setup.symbolicSampleSize != kSample32) return kResultFalse;
    // The comparisons are false for NaN as well.
    if (!(setup.sampleRate >= kMinSampleRate && setup.sampleRate <= kMaxSampleRate) ||
        setup.maxSamplesPerBlock < 1)
        return kInvalidArgument;
    try {
        // The plug-in gets the rate and the largest block size here, outside process. Whatever it
        // throws is reported as kOutOfMemory.
        mPlug->WrapperSetupProcessing(setup.sampleRate, setup.maxSamplesPerBlock);
    } catch (...) {
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult PlugComponent::setProcessing(TBool state) {
    mPlug->WrapperSetProcessing(state != 0);
    return kResultOk;
}

// Parameter changes are applied first, then the audio is rendered in a single call for the whole
// block. A block without samples or without a usable output still delivers its parameter changes,
// so a host can flush automation with numSamples 0.
tresult PlugComponent::process(ProcessData& data) {
    if (data.symbolicSampleSize != kSample32 || data.numSamples < 0) return kInvalidArgument;

    // The last point of each queue, before the audio: the plug-in sees one
    // change per parameter and block, at that point's offset.
    if (IParameterChanges* changes = data.inputParameterChanges) {
        const int32 count = changes->getParameterCount();
        // With 64 samples the valid offsets are 0 to 63, so a point at 64 moves to 63. With no
        // samples the only offset is 0.
        const int32 lastOffset = std::max(data.numSamples - 1, 0);
        for (int32 i = 0; i < count; ++i) {
            IParamValueQueue* queue = changes->getParameterData(i);
            if (queue == nullptr) continue;
            const int32 points = queue->getPointCount();
            if (points <= 0) continue;
            int32 offset = 0;
            ParamValue value = 0.0;
            // Points are expected in time order, so the last holds the value at the end of the
            // block: of points at offsets 10 and 40, only the one at 40 is used.
            if (queue->getPoint(points - 1, offset, value) != kResultOk) continue;
            // NaN or infinity is dropped here, before it can get into the plug-in's parameter
            // values.
            if (!std::isfinite(value)) continue;
            const ParamID id = queue->getParameterId();
            // Ids are parameter indices, so a value at or above NParams has no parameter; skipping
            // it leaves the other queues in effect.
            if (id >= static_cast<ParamID>(mPlug->NParams())) continue;
            mPlug->WrapperSetParameterFromHost(static_cast<int>(id), value,
                                               std::clamp(offset, 0, lastOffset));
        }
    }

    if (data.numSamples == 0) return kResultOk;
    const int nOut = UsableChannels(data.outputs, data.numOutputs);
    if (nOut == 0) return kResultOk;
    // Missing, unusable or inactive input isn't an error: the plug-in is called with a null
    // pointer and 0 channels and must still fill the output.
    const int nIn = mBusActive[0] ? UsableChannels(data.inputs, data.numInputs) : 0;
    mPlug->WrapperProcess(nIn > 0 ? data.inputs[0].channelBuffers32 : nullptr, nIn,
                          data.outputs[0].channelBuffers32, nOut, data.numSamples);
    // Cleared flags tell the host that no channel may be treated as silent, so it doesn't skip
    // this output.
    data.outputs[0].silenceFlags = 0;
    return kResultOk;
}

uint32 PlugComponent::getTailSamples() {
    // The clamp matters beyond the sign: -1 cast to unsigned is 4294967295, which the format reads
    // as an endless tail.
    return static_cast<uint32>(std::max(mPlug->GetTailSize(), 0));
}

// ---- IProcessContextRequirements ---------------------------------------------------

uint32 PlugComponent::getProcessContextRequirements() {
    // No transport or tempo data is requested, which fits process: it never reads the process
    // context.
    return 0;
}

// ---- IEditController --------------------------------------------------------------

tresult PlugComponent::setComponentState(IBStream* state) {
    // The component's setState on this same object has restored it already.
    (void)state;
    return kResultOk;
}

tresult PlugComponent::getControllerState(IBStream* state) {
    // Everything lives in the component's state.
    return state != nullptr ? kResultOk : kInvalidArgument;
}

tresult PlugComponent::setControllerState(IBStream* state) {
    return state != nullptr ? kResultOk : kInvalidArgument;
}

// Common lookup for the controller methods. The comparison is unsigned, so an id made from a
// negative number is far too large and yields null, which callers must check.
iplug::IParam* PlugComponent::ParamOf(ParamID id) const {
    return id < static_cast<ParamID>(mPlug->NParams()) ? mPlug->GetParam(static_cast<int>(id))
                                                       : nullptr;
}

int32 PlugComponent::getParameterCount() {
    return mPlug->NParams();
}

tresult PlugComponent::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
    const iplug::IParam* param =
        paramIndex >= 0 ? ParamOf(static_cast<ParamID>(paramIndex)) : nullptr;
    if (param == nullptr) return kInvalidArgument;
    // The id is the index itself. Hosts save automation by id, so inserting or reordering
    // parameters would attach saved automation to different ones.
    info.id = static_cast<ParamID>(paramIndex);
    CopyText(info.title, param->GetName());
    CopyText(info.shortTitle, "");
    CopyText(info.units, param->GetLabel());
    info.stepCount = param->GetStepCount();
    info.defaultNormalizedValue = param->GetDefault(true);
    info.unitId = mPlug->WrapperUnitOfParam(paramIndex);
    info.flags = param->GetCanAutomate() ? ParameterInfo::kCanAutomate : ParameterInfo::kNoFlags;
    // A list is announced only when the parameter has steps and texts for them; a stepped
    // parameter without texts stays a plain stepped control.
    if (param->IsStepped() && param->NDisplayTexts() > 0) info.flags |= ParameterInfo::kIsList;
    return kResultOk;
}

tresult PlugComponent::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             String128 string) {
    const iplug::IParam* param = ParamOf(id);
    if (param == nullptr || string == nullptr) return kInvalidArgument;
    try {
        WDL_String text;
        param->GetDisplay(valueNormalized, true, text);
        // The size is passed explicitly because an array parameter is really a pointer, so its
        // length of 128 can't be deduced as it is for the fields in getParameterInfo.
        CopyText(string, 128, text.Get());
    } catch (...) {
        return kInternalError;
    }
    return kResultOk;
}

tresult PlugComponent::getParamValueByString(ParamID id, TChar* string,
                                             ParamValue& valueNormalized) {
    const iplug::IParam* param = ParamOf(id);
    if (param == nullptr || string == nullptr) return kInvalidArgument;
    try {
        double plain = 0.0;
        // The typed text is first read as a plain value and then normalized. Text that can't be
        // read returns kResultFalse and leaves valueNormalized unchanged.
        if (!param->StringToValue(ToUtf8(string, 128).c_str(), plain)) return kResultFalse;
        valueNormalized = param->ToNormalized(plain);
    } catch (...) {
        return kInternalError;
    }
    return kResultOk;
}

ParamValue PlugComponent::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    const iplug::IParam* param = ParamOf(id);
    // This call can't report an error, so an unknown id gives the value back unconverted.
    return param != nullptr ? param->FromNormalized(valueNormalized) : valueNormalized;
}

ParamValue PlugComponent::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    const iplug::IParam* param = ParamOf(id);
    return param != nullptr ? param->ToNormalized(plainValue) : plainValue;
}

ParamValue PlugComponent::getParamNormalized(ParamID id) {
    const iplug::IParam* param = ParamOf(id);
    return param != nullptr ? param->GetNormalized() : 0.0;
}

tresult PlugComponent::setParamNormalized(ParamID id, ParamValue value) {
    if (ParamOf(id) == nullptr || !std::isfinite(value)) return kInvalidArgument;
    // Takes a different path from the changes in process: this one is for values that the host
    // sets through the controller, without a sample offset.
    mPlug->WrapperSetParameterFromHostUI(static_cast<int>(id), value);
    return kResultOk;
}

// Keeps one reference on the current handler. Passing null, as terminate does, releases it and
// stops edits from being reported; passing the same handler again leaves its count alone.
tresult PlugComponent::setComponentHandler(IComponentHandler* handler) {
    if (handler == mHandler) return kResultOk;
    // The new handler is referenced before the old one is released, so it can't vanish if the old
    // one was keeping it alive.
    if (handler != nullptr) handler->addRef();
    if (mHandler != nullptr) mHandler->release();
    mHandler = handler;
    return kResultOk;
}

IPlugView* PlugComponent::createView(FIDString name) {
    const EditorViewFactory makeView = GetEditorViewFactory();
    // One editor per instance; the view holds a reference on this object, so
    // the plug-in outlives its editor however the host orders its releases.
    if (makeView == nullptr || name == nullptr || std::strcmp(name, kViewTypeEditor) != 0 ||
        !mPlug->HasUI() || mViewOpen)
        return nullptr;
    // The view asks for the host context each time (it lives only until
    // terminate); its reference on this object keeps the lambdas valid.
    IPlugView* view = makeView(
        *mPlug, [this] { return mHostContext; }, [this] { mPlug->WrapperOnIdle(); },
        static_cast<IComponent*>(this), [this] { mViewOpen = false; });
    // Set only when a view was made, so a failed attempt doesn't block the next one. It must come
    // before the size check, since releasing the view there runs the callback that clears it.
    if (view) mViewOpen = true;
    // A plug-in whose editor cannot be made offers no view at all, rather
    // than one that fails once the host has opened a window for it.
    ViewRect size{};
    if (view && view->getSize(&size) != kResultTrue) {
        // Gives up the only reference, which destroys the view and resets mViewOpen; the host may
        // then ask for an editor again.
        view->release();
        view = nullptr;
    }
    // The view's one reference passes to the host, which must release it before another editor can
    // be created.
    return view;
}

// ---- IUnitInfo ----------------------------------------------------------------------

int32 PlugComponent::getUnitCount() {
    return static_cast<int32>(mPlug->WrapperUnits().size());
}

tresult PlugComponent::getUnitInfo(int32 unitIndex, UnitInfo& info) {
    const auto& units = mPlug->WrapperUnits();
    if (unitIndex < 0 || unitIndex >= static_cast<int32>(units.size())) return kInvalidArgument;
    // Position and id are separate things: the host walks the list by index, while selectUnit and
    // the parameters refer to units by id.
    const auto& unit = units[static_cast<std::size_t>(unitIndex)];
    info.id = unit.id;
    // The tree has two levels at most: the root has no parent, and every other unit sits directly
    // below it.
    info.parentUnitId = unit.id == kRootUnitId ? kNoParentUnitId : kRootUnitId;
    CopyText(info.name, unit.name.c_str());
    info.programListId = kNoProgramListId;
    return kResultOk;
}

int32 PlugComponent::getProgramListCount() {
    // There are no program lists, so the program methods below have nothing to describe and refuse
    // whatever the arguments are.
    return 0;
}

tresult PlugComponent::getProgramListInfo(int32 listIndex, ProgramListInfo& info) {
    (void)listIndex;
    (void)info;
    return kInvalidArgument;
}

tresult PlugComponent::getProgramName(ProgramListID listId, int32 programIndex, String128 name) {
    (void)listId;
    (void)programIndex;
    (void)name;
    return kInvalidArgument;
}

tresult PlugComponent::getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                      String128 attributeValue) {
    (void)listId;
    (void)programIndex;
    (void)attributeId;
    (void)attributeValue;
    return kNotImplemented;
}

tresult PlugComponent::hasProgramPitchNames(ProgramListID listId, int32 programIndex) {
    (void)listId;
    (void)programIndex;
    return kResultFalse;
}

tresult PlugComponent::getProgramPitchName(ProgramListID listId, int32 programIndex,
                                           int16 midiPitch, String128 name) {
    (void)listId;
    (void)programIndex;
    (void)midiPitch;
    (void)name;
    return kNotImplemented;
}

UnitID PlugComponent::getSelectedUnit() {
    return mSelectedUnit;
}

tresult PlugComponent::selectUnit(UnitID unitId) {
    const auto& units = mPlug->WrapperUnits();
    // Only ids from the plug-in's own list are accepted; an unknown one leaves the earlier
    // selection in place.
    if (std::none_of(units.begin(), units.end(), [&](const auto& u) { return u.id == unitId; }))
        return kInvalidArgument;
    mSelectedUnit = unitId;
    return kResultOk;
}

tresult PlugComponent::getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID& unitId) {
    (void)type;
    (void)dir;
    (void)busIndex;
    (void)channel;
    (void)unitId;
    // Buses aren't tied to units, so unitId is left as the caller set it.
    return kResultFalse;
}

tresult PlugComponent::setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) {
    (void)listOrUnitId;
    (void)programIndex;
    (void)data;
    return kNotImplemented;
}

// ---- Host connection ------------------------------------------------------------------

void PlugComponent::BeginEdit(int paramIdx) {
    if (mHandler != nullptr) mHandler->beginEdit(static_cast<ParamID>(paramIdx));
}

void PlugComponent::PerformEdit(int paramIdx, double normalizedValue) {
    // Values go out normalized, the same scale that the host uses in setParamNormalized and in its
    // automation points.
    if (mHandler != nullptr) mHandler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void PlugComponent::EndEdit(int paramIdx) {
    if (mHandler != nullptr) mHandler->endEdit(static_cast<ParamID>(paramIdx));
}

void PlugComponent::ParamValuesChanged() {
    // Announces that several values may have changed at once, so the host reads them again through
    // getParamNormalized instead of getting an edit for each.
    if (mHandler != nullptr) mHandler->restartComponent(kParamValuesChanged);
}

} // namespace vst3
