/*
 * Connects the host to the effect engine mFx: it creates the host parameters, carries their
 * changes to the audio thread, runs the audio in pieces and stores states, presets and design
 * files. Host changes pass through OnParamChange into mEventQueue, and ProcessBlock drains, sorts
 * and applies them at their sample offsets. Design files write engine values directly and then
 * mark older queued events as out of date. The engine reports changed values through
 * OnParamChanged, which keeps the modified counts except while mLoadingState is set.
 */
#include "plugin/shell/VuskPlugin.h"

#include "core/params/HostParamName.h"
#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"
#include "platform/plug/PluginClass.h"
#include "plugin/services/DataFolders.h"
#include "plugin/services/ProductInfo.h"
#include "plugin/services/UserSettings.h"
#include "plugin/state/StartPreset.h"
#include "plugin/state/StateChunk.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace {

static_assert(VuskFx::kNumParams <= 64, "the overflow mask holds one bit per host parameter");

iplug::Config MakeConfig() {
    iplug::Config config;
    config.nParams = 0; // the constructor creates the host parameters itself
    config.nPresets = 0;
    // Two layouts are offered: one channel in and out, or two in and out.
    config.channelIOStr = "1-1 2-2";
    config.pluginName = "Orvat";
    config.productName = "Orvat";
    config.mfrName = "Brellin42";
    config.vendorVersion = 0x00010000;
    config.uniqueID = static_cast<int>(iplug::FourCC("Orva"));
    config.mfrID = static_cast<int>(iplug::FourCC("Bn42"));
    config.latency = 0;
    config.plugDoesMidiIn = false;
    config.plugDoesMidiOut = false;
    config.plugDoesMPE = false;
    config.plugDoesChunks = false;
    config.plugType = 0;
    config.plugHasUI = true;
    config.plugWidth = 644;
    config.plugHeight = 486;
    config.plugMinWidth = 214;
    config.plugMaxWidth = 2000;
    config.plugMinHeight = 162;
    config.plugMaxHeight = 2000;
    config.plugHostResize = false;
    config.bundleID = "";
    config.appGroupID = "";
    return config;
}

// Flush-to-zero and denormals-are-zero for the scope of one processing call.
class DenormalGuard {
public:
    // Saves the calling thread's floating-point control register, and the destructor puts it back,
    // so the host gets its own mode again however ProcessBlock is left. On other processors the
    // guard does nothing.
    DenormalGuard() noexcept {
#if defined(__SSE__) || defined(_M_X64)
        mSaved = _mm_getcsr();
        _mm_setcsr(mSaved | 0x8040u); // FTZ (bit 15) and DAZ (bit 6)
#elif defined(__aarch64__)
        __asm__ volatile("mrs %0, fpcr" : "=r"(mSaved));
        const uint64_t flushed = mSaved | (uint64_t(1) << 24); // FZ
        __asm__ volatile("msr fpcr, %0" : : "r"(flushed));
#endif
    }
    ~DenormalGuard() {
#if defined(__SSE__) || defined(_M_X64)
        _mm_setcsr(mSaved);
#elif defined(__aarch64__)
        __asm__ volatile("msr fpcr, %0" : : "r"(mSaved));
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if defined(__aarch64__)
    uint64_t mSaved = 0;
#else
    unsigned int mSaved = 0;
#endif
};

// File writes create missing folders, which throws when a folder cannot be
// made (no permission, a file in the way): that is a failed write here.
template <typename Write> bool WriteOrFail(Write&& write) {
    try {
        return write();
    } catch (const std::exception&) {
        return false;
    }
}

std::string PresetNameOf(const std::string& path) {
    return RemoveExtension(GetFileName(path));
}

} // namespace

VuskPlugin::VuskPlugin(const InstanceInfo& info) : iplug::IPlugVST3(info, MakeConfig()) {
    // Both buffers get their size here so that the audio thread need not allocate: DrainEvents
    // stops at the reserved capacity, and SortEvents merges into the scratch buffer.
    mParamEvents.reserve(kEventCapacity);
    mSortScratch.resize(kEventCapacity);
    SetTailSize(8192);
    for (int c = 0; c < 2; ++c) {
        mScopeIn[c] = CaptureRing(kScopeRingLength);
        mScopeOut[c] = CaptureRing(kScopeRingLength);
    }

    mFx.ExposeAllParams();
    // Host parameter h stands for engine parameter mFx.hostParams[h]. Later lookups rely on the
    // host parameters being added in exactly this order.
    for (size_t h = 0; h < mFx.hostParams.size(); ++h) {
        const Param& p = mFx.params[static_cast<size_t>(mFx.hostParams[h])];
        const std::string name = HostParamName(p);
        iplug::IParam* param = AddParam();
        if (p.shape == ParamShape::kStepped) {
            param->InitEnum(name.c_str(), 0, 2);
            // The declared default stays 0, but the host must see the value the
            // engine runs with: the switches start on.
            param->Set(p.value);
            continue;
        }
        iplug::IParam::Shape shape = iplug::IParam::ShapeLinear();
        if (p.shape == ParamShape::kPowCurve) shape = iplug::IParam::ShapePowCurve(p.exponent);
        if (p.shape == ParamShape::kExp) shape = iplug::IParam::ShapeExp();
        // The range comes from the engine's own mapping: the plain values at normalized 0 and 1
        // become the minimum and maximum, and the current value becomes the default.
        param->InitDouble(name.c_str(), p.value, p.FromNormalized(0.0f), p.FromNormalized(1.0f),
                          0.001, "", iplug::IParam::kNoFlags, p.group ? p.group : "", shape,
                          iplug::IParam::kUnitCustom);
    }

    for (Param& p : mFx.params) p.listener = this;
    // -1 marks a parameter that belongs to no device, so OnParamChanged counts its changes for the
    // preset alone. The two loops below overwrite it with 1 or 2, which also index the device
    // names and change counts, so the fill has to come first.
    std::fill(std::begin(mDeviceOfParam), std::end(mDeviceOfParam), -1);
    ReadUserSettingsAtStart(mSettings, GetSettingsFile());
    for (int i = VuskFx::kAmpAmount; i <= VuskFx::kEmphasisCompensate; ++i) mDeviceOfParam[i] = 1;
    for (int i = VuskFx::kSize; i <= VuskFx::kZLeak; ++i) mDeviceOfParam[i] = 2;
}

VuskPlugin::~VuskPlugin() {
    // The parameters hold a plain pointer to this object, so it is cleared before the object goes
    // away.
    for (Param& p : mFx.params) p.listener = nullptr;
}

// ---- Parameter events -------------------------------------------------------

void VuskPlugin::OnParamChange(int paramIdx, EParamSource source, int sampleOffset) {
    if (source == iplug::kReset || paramIdx < 0 || paramIdx >= NParams()) return;
    // The event carries the engine's index and the plain value read back from the host parameter,
    // which must therefore be set before this call. A negative offset, such as the -1 from
    // UnserializeState, becomes the start of the block.
    const ParamEvent event{mFx.hostParams[static_cast<size_t>(paramIdx)],
                           sampleOffset < 0 ? 0 : sampleOffset,
                           static_cast<float>(GetParam(paramIdx)->Value())};
    // When the queue is full only the parameter's bit is kept, not the value: host parameter 5
    // sets bit 5. DrainEvents reads the value current at that time, so several changes that found
    // no room collapse into one.
    if (!mEventQueue.Push(event))
        mOverflowedParams.fetch_or(uint64_t(1) << paramIdx, std::memory_order_acq_rel);
}

void VuskPlugin::SupersedeQueuedEvents(int param) noexcept {
    if (param < 0 || param >= VuskFx::kNumParams) return;
    // The mark is the position that the next appended event will get. With 10 events appended so
    // far it is 10, so the event at position 9 is out of date and the one at 10 is current.
    mDirectWriteMark[param].store(mEventQueue.AppendedCount(), std::memory_order_release);
    // A value waiting for the queue to have room is out of date as well.
    const int h = mFx.params[static_cast<size_t>(param)].hostIndex;
    if (h >= 0 && h < 64)
        mOverflowedParams.fetch_and(~(uint64_t(1) << h), std::memory_order_acq_rel);
}

bool VuskPlugin::IsCurrent(int param, size_t position) const noexcept {
    // An index outside the engine's range has no mark and passes here; ProcessBlock checks the
    // range again before it writes.
    if (param < 0 || param >= VuskFx::kNumParams) return true;
    return position >= mDirectWriteMark[param].load(std::memory_order_acquire);
}

void VuskPlugin::DrainEvents() noexcept {
    ParamEvent event;
    bool drained = true;
    size_t position = 0;
    while (mParamEvents.size() < mParamEvents.capacity()) {
        if (!mEventQueue.Pop(event, &position)) break;
        // Out-of-date events are taken from the queue but not kept, so they use up no room in the
        // list.
        if (IsCurrent(event.param, position)) mParamEvents.push_back(event);
    }
    // Positions count from 0, so after 10 events taken the newest is 9. ProcessBlock compares it
    // with the marks: a mark of 10 means that a direct write followed all of them.
    mNewestDrained = mEventQueue.TakenCount() > 0 ? mEventQueue.TakenCount() - 1 : 0;
    // A full list counts as not drained even if the queue has just become empty; that only leaves
    // the overflowed parameters to a later block.
    if (mParamEvents.size() == mParamEvents.capacity()) drained = false;
    // Overflowed parameters follow every event queued before them; while the
    // queue still holds events they wait for a later block.
    if (!drained) return;
    // The exchange takes all bits in one step, so a bit that another thread sets afterwards stays
    // for the next drain.
    uint64_t overflowed = mOverflowedParams.exchange(0, std::memory_order_acq_rel);
    while (overflowed != 0) {
        const int h = __builtin_ctzll(overflowed);
        if (mParamEvents.size() == mParamEvents.capacity()) {
            // Puts back the bits not yet handled, h among them, with an OR so that bits set in the
            // meantime survive.
            mOverflowedParams.fetch_or(overflowed, std::memory_order_acq_rel);
            return;
        }
        mParamEvents.push_back(
            {mFx.hostParams[static_cast<size_t>(h)], 0, static_cast<float>(GetParam(h)->Value())});
        // Clears the lowest set bit: 0x14 yields parameter 2, becomes 0x10, yields parameter 4 and
        // becomes 0.
        overflowed &= overflowed - 1;
    }
}

// Events with equal offsets must keep their order, because the later one of a parameter has to
// win. So the insertion moves only strictly greater offsets, and the merge takes from the right
// half only when its offset is strictly smaller.
void VuskPlugin::SortEvents() noexcept {
    // Stable by offset, in place of std::stable_sort, which may allocate.
    ParamEvent* a = mParamEvents.data();
    const size_t n = mParamEvents.size();
    constexpr size_t kRun = 16;
    for (size_t start = 0; start < n; start += kRun) { // insertion-sorted runs
        const size_t end = std::min(start + kRun, n);
        for (size_t i = start + 1; i < end; ++i) {
            const ParamEvent e = a[i];
            size_t j = i;
            for (; j > start && a[j - 1].offset > e.offset; --j) a[j] = a[j - 1];
            a[j] = e;
        }
    }
    ParamEvent* from = a;
    ParamEvent* to = mSortScratch.data();
    // With 40 events the runs are 0-15, 16-31 and 32-39. The pass of width 16 merges the first two
    // and copies the third; the pass of width 32 joins the rest.
    for (size_t width = kRun; width < n; width *= 2) { // bottom-up merges
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                to[k++] = from[j].offset < from[i].offset ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    // Each pass swaps the buffers, so an odd number of passes leaves the result in the scratch
    // buffer: 20 events take one pass and are copied back.
    if (from != a) std::copy(from, from + n, a);
}

// ---- Processing ---------------------------------------------------------------

void VuskPlugin::CaptureBlock(CaptureRing* rings, int64_t pos, sample** channels,
                              int nFrames) noexcept {
    // Reads mNumChannels, so ProcessBlock sets that before its first capture. There are rings for
    // two channels at most.
    const int nChannels = std::min<int>(mNumChannels, 2);
    for (int c = 0; c < nChannels; ++c) rings[c].Write(pos, channels[c], nFrames);
}

void VuskPlugin::ProcessBlock(sample** inputs, sample** outputs, int nFrames) {
    if (inputs == nullptr) return;
    DenormalGuard denormals;

    // An unchanged size cannot move the extremes, so the statistics are touched only when the size
    // differs from the last block's.
    if (nFrames != mBlockStats.last) {
        mBlockStats.last = nFrames;
        mBlockStats.maximum = std::max<int32_t>(mBlockStats.maximum, nFrames);
        mBlockStats.minimum = std::min<int32_t>(mBlockStats.minimum, nFrames);
        mBlockStats.changes = mBlockStats.changes + 1;
    }
    const int nChannels = std::clamp(MaxNChannels(iplug::kOutput), 1, 2);
    mNumChannels = nChannels;
    const bool capture = mScopeCapture.load(std::memory_order_acquire);
    // While capture runs, this thread alone moves the position.
    const int64_t capturePos = mScopeWritePos.load(std::memory_order_relaxed);
    // The input has to be captured before the engine runs, because a host may pass the same
    // buffers for input and output.
    if (capture) CaptureBlock(mScopeIn, capturePos, inputs, nFrames);

    DrainEvents();
    SortEvents();
    const size_t nEvents = mParamEvents.size();
    size_t cursor = 0;
    int pos = 0;
    // Cuts the block at event offsets, and into pieces of at most kStretch samples, so that a
    // change takes effect at its own sample. With 256 frames and events at 0 and 100, the first is
    // applied before any audio, samples 0 to 99 are processed, then the second is applied and the
    // other 156 follow.
    while (pos < nFrames) {
        for (; cursor < nEvents && mParamEvents[cursor].offset <= pos; ++cursor) {
            const ParamEvent& e = mParamEvents[cursor];
            // A direct write since the drain is newer than every event drained.
            if (e.param >= 0 && e.param < VuskFx::kNumParams && IsCurrent(e.param, mNewestDrained))
                mFx.params[static_cast<size_t>(e.param)].SetValue(e.value);
        }
        // The events left over lie beyond pos, so end does too and the loop keeps advancing.
        const int end = cursor < nEvents ? std::min(mParamEvents[cursor].offset, nFrames) : nFrames;
        const int length = std::min(end - pos, VuskFx::kStretch);
        float* in[2] = {inputs[0] + pos, inputs[1] + pos};
        float* out[2] = {outputs[0] + pos, outputs[1] + pos};
        mFx.ProcessBlock(in, out, nChannels, length);
        pos += length;
    }
    mParamEvents.clear(); // events at or past the block's end are dropped

    if (capture) {
        mFx.captureEnabled = 1;
        CaptureBlock(mScopeOut, capturePos, outputs, nFrames);
        // The position moves on only after both rings hold the block, so that it does not cover
        // samples still to be written.
        PublishCapture(mScopeWritePos, capturePos + nFrames);
    }
}

void VuskPlugin::ProcessMidiMsg(const IMidiMsg& msg) {
    (void)msg;
}

void VuskPlugin::OnReset() {
    ResetDsp(static_cast<float>(GetSampleRate()));
}

void VuskPlugin::ResetDsp(float sampleRate) {
    // The same rate needs only a reset; a new one goes through Init.
    if (sampleRate == mSampleRate) {
        mFx.Reset(true);
        return;
    }
    mSampleRate = sampleRate;
    mFx.Init(sampleRate, 2);
    // UnserializeState raises this count, so a state that the host restored before the first reset
    // is not replaced by the start preset.
    if (mStateLoadCount == 0) {
        LoadStartPreset(GetPresetsFolder(),
                        [this](const std::string& path) { return LoadPreset(path); });
        // Counted whether or not a preset could be loaded, so the search is not repeated at the
        // next change of rate.
        ++mStateLoadCount;
    }
}

void VuskPlugin::GetBusName(ERoute direction, int busIndex, int busCount, WDL_String& name) {
    (void)busCount;
    if (direction != iplug::kOutput) {
        name.Set("");
    } else if (busIndex == 0) {
        name.Set("Main");
    } else {
        name.SetFormatted(20, "Bus %d", busIndex);
    }
}

// ---- Listener -------------------------------------------------------------------

void VuskPlugin::OnParamChanged(Param* param) {
    // Values written by UnserializeState are no edits and leave the counts alone. The early return
    // also keeps a loaded channel mode from wiping the loaded balance in the last line.
    if (mLoadingState.load(std::memory_order_relaxed) != 0) return;
    mPresetChangeCount.fetch_add(1, std::memory_order_relaxed);
    const int index = param->index;
    if (index >= 0 && index < VuskFx::kNumParams && mDeviceOfParam[index] > 0)
        mDeviceChangeCount[mDeviceOfParam[index]].fetch_add(1, std::memory_order_relaxed);
    if (index == VuskFx::kChannelMode) mFx.params[VuskFx::kBalance].SetValue(0.0f);
}

// ---- State and presets ----------------------------------------------------------

bool VuskPlugin::SerializeState(IByteChunk& chunk) const {
    const SectionDesign amp{mDevicePresetNames[1], mDeviceChangeCount[1] > 0};
    const SectionDesign speaker{mDevicePresetNames[2], mDeviceChangeCount[2] > 0};
    const std::vector<uint8_t> bytes = WriteStateChunk(mFx, amp, speaker);
    chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

int VuskPlugin::UnserializeState(const IByteChunk& chunk, int startPos) {
    // Set before the engine's values are written, so that OnParamChanged ignores them; both
    // returns below clear it again.
    mLoadingState = 1;
    ++mStateLoadCount;
    // Name and count are cleared before the chunk is read, so LoadPreset keeps copies and restores
    // them when the chunk is refused.
    mPresetName.clear();
    mPresetChangeCount = 0;

    SectionDesign amp, speaker;
    const int end = ReadStateChunk(chunk.GetData(), chunk.Size(), startPos, mFx, amp, speaker);
    if (end == 0) {
        mLoadingState = 0;
        return 0;
    }
    mDevicePresetNames[1] = amp.name;
    // The chunk stores only a flag, not a count. Any number above 0 makes SerializeState write the
    // section as changed again.
    mDeviceChangeCount[1] = amp.changed ? 100 : 0;
    mDevicePresetNames[2] = speaker.name;
    mDeviceChangeCount[2] = speaker.changed ? 100 : 0;

    // The host parameters take over the loaded values first, because OnParamChange in the next
    // loop reads the value from them.
    for (int i = 0; i < NParams(); ++i)
        GetParam(i)->Set(
            mFx.params[static_cast<size_t>(mFx.hostParams[static_cast<size_t>(i)])].value);
    // The engine already holds these values; the events repeat them behind changes still waiting
    // in the queue, and OnParamChangeUI passes them to an open editor.
    for (int i = 0; i < NParams(); ++i) {
        OnParamChange(i, iplug::kPresetRecall, -1);
        OnParamChangeUI(i, iplug::kPresetRecall);
    }
    mLoadingState = 0;
    return end;
}

// The result is true only if the state fills the whole file, while `applied` tells whether the
// settings were taken over. A state that ends at byte 900 of a 1000-byte file sets `applied` but
// returns false.
bool VuskPlugin::LoadPreset(std::string path, bool* applied) {
    if (applied != nullptr) *applied = false;
    const std::vector<char> bytes = ReadFileBytes(path.c_str());
    if (bytes.empty()) return false;
    IByteChunk chunk;
    chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
    // A refused file changes nothing: the old settings play on, so the old
    // name and modified mark stay with them.
    const std::string oldName = mPresetName;
    const int32_t oldChanges = mPresetChangeCount;
    const int end = UnserializeState(chunk, 0);
    if (end <= 0) {
        mPresetName = oldName;
        mPresetChangeCount = oldChanges;
        return false;
    }
    if (applied != nullptr) *applied = true;
    mPresetName = PresetNameOf(path);
    mPresetChangeCount = 0;
    return end == chunk.Size();
}

bool VuskPlugin::SavePreset(std::string path) {
    IByteChunk chunk;
    SerializeState(chunk);
    if (!WriteOrFail([&] {
            return WriteBytesToFile(chunk.GetData(), chunk.Size(), path.c_str(), true,
                                    &mLastSaveError);
        }))
        return false;
    // Name and count change only after a successful write, so a failed save leaves the preset
    // marked as it was.
    mPresetName = PresetNameOf(path);
    mPresetChangeCount = 0;
    return true;
}

// ---- Design files ---------------------------------------------------------------

bool VuskPlugin::LoadDevicePreset(int device, std::string path, std::vector<float>* out) {
    const DesignSection* section = GetDesignSection(device);
    if (section == nullptr) return false;
    const std::vector<char> bytes = ReadFileBytes(path.c_str());
    std::vector<float> values;
    if (!ReadDesignFile(device, bytes.data(), static_cast<int>(bytes.size()), values)) return false;
    // With `out` given the file is only read: the engine, the device's name and its count stay as
    // they are.
    if (out != nullptr) {
        *out = values;
        return true;
    }
    for (int i = 0; i < section->listedCount; ++i) {
        const int p = section->firstListed + i;
        // `values` begins at firstStored, not at firstListed. If those were 10 and 12, the first
        // parameter written would be 12, taken from values[2].
        mFx.params[static_cast<size_t>(p)].SetValue(
            values[static_cast<size_t>(p - section->firstStored)]);
        // Follows the write, so host events queued earlier cannot put the old value back.
        SupersedeQueuedEvents(p);
    }
    mDevicePresetNames[device] = PresetNameOf(path);
    // Cleared after the loop, because the writes above can raise it through OnParamChanged. The
    // count of the whole preset is not cleared, as its settings now differ.
    mDeviceChangeCount[device] = 0;
    return true;
}

bool VuskPlugin::SaveDevicePreset(int device, std::string path) {
    if (GetDesignSection(device) == nullptr) {
        // No write is attempted for an unknown device, so the error is set here by hand.
        mLastSaveError = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    const std::vector<uint8_t> bytes = WriteDesignFile(device, mFx);
    if (!WriteOrFail([&] {
            return WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path.c_str(),
                                    true, &mLastSaveError);
        }))
        return false;
    mDevicePresetNames[device] = PresetNameOf(path);
    mDeviceChangeCount[device] = 0;
    return true;
}

void VuskPlugin::ScanDevicePresets(int device) {
    // The lists are indexed from 0, one below the device number, whereas names and counts use the
    // device number itself. Other numbers scan nothing.
    if (device == 1) ScanDesignFolder(1, GetAmpsFolder(), mFx, mDevicePresetLists[0]);
    if (device == 2) ScanDesignFolder(2, GetSpeakersFolder(), mFx, mDevicePresetLists[1]);
}

// ---- Settings and product information -------------------------------------------

std::string VuskPlugin::GetSetting(std::string key) const {
    const auto it = mSettings.find(key);
    // A missing key gives an empty text, which EditorScaleFromSetting turns into a scale of 1.
    return it == mSettings.end() ? std::string() : it->second;
}

void VuskPlugin::SetSetting(std::string key, std::string value) {
    // A line end would split the entry into lines of its own and shift every
    // later pair on the next read: such a setting is refused whole.
    if (!IsStorableSetting(key, value)) return;
    mSettings[key] = value;
    const std::string path = GetSettingsFile();
    // Writes the whole map each time. If that fails, the new value still holds in memory for this
    // instance.
    WriteOrFail([&] { return SaveKeyValueFile(path.c_str(), mSettings); });
}

std::string VuskPlugin::GetProductInfo() const {
    ProductInfoFacts facts;
    facts.hostPath = GetHostExecutablePath();
    facts.osVersion = GetOsVersionText();
    // The block sizes and channel count come from ProcessBlock and the rate from ResetDsp, so they
    // describe what has run so far.
    facts.minBlock = mBlockStats.minimum;
    facts.maxBlock = mBlockStats.maximum;
    facts.sampleRate = mSampleRate;
    facts.numChannels = mNumChannels;
    return BuildProductInfo(facts);
}

// ---- Instance creation ------------------------------------------------------------

iplug::IPlugVST3* CreatePlugInstance(void* context) {
    (void)context;
    // The only lock of the plug-in's own code: hosts may create instances
    // from several threads at once.
    static std::mutex creationLock;
    // Held for the whole construction, which includes reading the settings file and, if it is
    // missing, writing it.
    const std::lock_guard<std::mutex> hold(creationLock);
    try {
        return new VuskPlugin(InstanceInfo{});
    } catch (const std::exception&) {
        // A failed construction is reported as null instead of letting the exception travel on
        // into the host.
        return nullptr;
    }
}
