/*
 * Connects a plug-in's parameters and processing to the host and to its editor. A host change on
 * the audio thread sets the value, calls OnParamChange and leaves the index in a queue, which
 * WrapperOnIdle drains on the user-interface thread; that path makes no editor call itself. Editor
 * gestures go the other way, through the host connection when one is set. WrapperInitialize must
 * come after the last AddParam, because units, queue and pending flags are sized from the list at
 * that moment. WrapperSetupProcessing may reallocate the scratch buffers that WrapperProcess uses,
 * so the two must not overlap.
 */
#include "platform/plug/IPlugVST3.h"

#include "platform/plug/IHostConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace iplug {

// The view takes normalised values, so a plain value is converted here. Without a view, or with an
// index out of range, the call does nothing.
void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
    if (mEditorView == nullptr) return;
    IParam* param = GetParam(paramIdx);
    if (param == nullptr) return;
    mEditorView->UpdateLinkedControls(paramIdx, normalized ? value : param->ToNormalized(value));
}

IPlugVST3::IPlugVST3(const InstanceInfo& info, const Config& config)
    : mConfig(config), mPluginName(config.pluginName ? config.pluginName : ""),
      mProductName(config.productName ? config.productName : ""),
      mMfrName(config.mfrName ? config.mfrName : "") {
    (void)info;
    // The texts are copied so that the config may come from a temporary.
    mConfig.pluginName = mPluginName.c_str();
    mConfig.productName = mProductName.c_str();
    mConfig.mfrName = mMfrName.c_str();
    // No pointer into the caller's texts is kept, which is why the channel string is parsed from
    // the argument below and not from mConfig.
    mConfig.channelIOStr = nullptr;
    mConfig.bundleID = nullptr;
    mConfig.appGroupID = nullptr;
    ParseChannelIO(config.channelIOStr);
    for (int i = 0; i < config.nParams; ++i) AddParam();
    const ChannelPair& widest = mChannelPairs.back();
    mInChannels = widest.nIn;
    mOutChannels = widest.nOut;
}

IPlugVST3::~IPlugVST3() = default;

void IPlugVST3::ParseChannelIO(const char* text) {
    // "1-1 2-2": whitespace-separated pairs; anything unreadable is skipped.
    const char* p = text ? text : "";
    while (*p != '\0') {
        char* end = nullptr;
        const long nIn = std::strtol(p, &end, 10);
        if (end != p && *end == '-') {
            const char* outText = end + 1;
            const long nOut = std::strtol(outText, &end, 10);
            // In "1-1 4-2 2-2" the middle pair is dropped: an input count may be 0 to 2, an output
            // count 1 or 2.
            if (end != outText && nIn >= 0 && nIn <= 2 && nOut >= 1 && nOut <= 2)
                mChannelPairs.push_back({static_cast<int>(nIn), static_cast<int>(nOut)});
        }
        // Moves on by at least one character even when strtol read nothing, so unreadable text
        // cannot hold up the loop.
        p = end != p ? end : p + 1;
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
        while (*p == ' ' || *p == '\t') ++p;
    }
    if (mChannelPairs.empty()) mChannelPairs.push_back({2, 2});
    // Widest last: it is the default layout.
    std::stable_sort(mChannelPairs.begin(), mChannelPairs.end(),
                     [](const ChannelPair& a, const ChannelPair& b) { return a.nOut < b.nOut; });
}

// ---- Hooks' defaults --------------------------------------------------------

bool IPlugVST3::SerializeState(IByteChunk& chunk) const {
    for (const auto& param : mParams) {
        const double value = param->Value();
        chunk.Put(&value);
    }
    return true;
}

int IPlugVST3::UnserializeState(const IByteChunk& chunk, int startPos) {
    // A chunk too short for every value is refused whole: no parameter changes.
    const int end = startPos + NParams() * static_cast<int>(sizeof(double));
    // Three parameters from position 0 need 24 bytes; a chunk of 23 is refused before the first
    // Set.
    if (startPos < 0 || end > chunk.Size()) return 0;
    int pos = startPos;
    for (const auto& param : mParams) {
        double value = 0.0;
        pos = chunk.Get(&value, pos);
        param->Set(value);
    }
    // The hooks run after the last value is stored, so one that looks at several parameters sees
    // the restored set and not a mix of old and new.
    for (int i = 0; i < NParams(); ++i) OnParamChange(i, kPresetRecall, -1);
    return pos;
}

void IPlugVST3::GetBusName(ERoute direction, int busIndex, int busCount, WDL_String& name) {
    (void)busCount;
    if (direction == kInput)
        name.Set("");
    else if (busIndex == 0)
        name.Set("Main");
    else
        name.SetFormatted(20, "Bus %d", busIndex);
}

// ---- Editor delegate ----------------------------------------------------------

void IPlugVST3::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
    IParam* param = GetParam(paramIdx);
    if (param == nullptr) return;
    param->SetNormalized(normalizedValue);
    // The host gets the value read back, not the one passed in: with three enumerated values, 0.6
    // becomes 1.2, is rounded to 1 and is reported as 0.5.
    if (mHost != nullptr) mHost->PerformEdit(paramIdx, param->GetNormalized());
    OnParamChange(paramIdx, kUI, -1);
    OnParamChangeUI(paramIdx, kUI);
}

void IPlugVST3::BeginInformHostOfParamChangeFromUI(int paramIdx) {
    if (GetParam(paramIdx) != nullptr && mHost != nullptr) mHost->BeginEdit(paramIdx);
}

void IPlugVST3::EndInformHostOfParamChangeFromUI(int paramIdx) {
    if (GetParam(paramIdx) != nullptr && mHost != nullptr) mHost->EndEdit(paramIdx);
}

void IPlugVST3::InformHostOfParamValuesChanged() {
    if (mHost != nullptr) mHost->ParamValuesChanged();
}

// ---- Services -------------------------------------------------------------------

IParam* IPlugVST3::GetParam(int paramIdx) {
    return paramIdx >= 0 && paramIdx < NParams() ? mParams[static_cast<std::size_t>(paramIdx)].get()
                                                 : nullptr;
}

const IParam* IPlugVST3::GetParam(int paramIdx) const {
    return const_cast<IPlugVST3*>(this)->GetParam(paramIdx);
}

IParam* IPlugVST3::AddParam() {
    // The host sees a fixed list: parameters appended after initialisation
    // would never be announced, so they are refused.
    if (mInitialized) return nullptr;
    mParams.push_back(std::make_unique<IParam>());
    return mParams.back().get();
}

int IPlugVST3::MaxNChannels(ERoute direction) const {
    int n = 0;
    for (const ChannelPair& pair : mChannelPairs)
        n = std::max(n, direction == kInput ? pair.nIn : pair.nOut);
    return n;
}

int IPlugVST3::NChannelsConnected(ERoute direction) const {
    return direction == kInput ? mInChannels.load(std::memory_order_relaxed)
                               : mOutChannels.load(std::memory_order_relaxed);
}

// ---- Wrapper ----------------------------------------------------------------------

void IPlugVST3::WrapperInitialize() {
    if (mInitialized) return;
    mInitialized = true;
    // The root goes in first, so a unit's id equals its index in mUnits. Parameters with the
    // groups "", "Filter", "Amp", "Filter" get the ids 0, 1, 2, 1.
    mUnits.assign(1, Unit{0, "Root"});
    mUnitOfParam.assign(mParams.size(), 0);
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        const char* group = mParams[i]->GetGroup();
        if (group[0] == '\0') continue;
        // The root is left out of the search, so a group that happens to be named "Root" gets a
        // unit of its own.
        auto unit = std::find_if(mUnits.begin(), mUnits.end(),
                                 [&](const Unit& u) { return u.id != 0 && u.name == group; });
        if (unit == mUnits.end()) {
            mUnits.push_back(Unit{static_cast<int>(mUnits.size()), group});
            // push_back may have moved the elements, so the iterator is taken afresh.
            unit = mUnits.end() - 1;
        }
        mUnitOfParam[i] = unit->id;
    }
    mEditorQueue.Reset(mParams.size());
    mEditorPending = std::make_unique<std::atomic<bool>[]>(mParams.size());
    for (std::size_t i = 0; i < mParams.size(); ++i) mEditorPending[i] = false;
    // Until the host sets processing up, a mono bus still has a second channel.
    mScratchIn.assign(1024, 0.0f);
    mScratchOut.assign(1024, 0.0f);
}

int IPlugVST3::WrapperUnitOfParam(int paramIdx) const {
    return paramIdx >= 0 && paramIdx < static_cast<int>(mUnitOfParam.size())
               ? mUnitOfParam[static_cast<std::size_t>(paramIdx)]
               : 0;
}

// Only an exact pair is accepted, and a refusal keeps the connected counts: with "1-1 2-2", a
// proposal of 1-2 returns false.
bool IPlugVST3::WrapperSetChannels(int nIn, int nOut) {
    for (const ChannelPair& pair : mChannelPairs) {
        if (pair.nIn == nIn && pair.nOut == nOut) {
            mInChannels = nIn;
            mOutChannels = nOut;
            return true;
        }
    }
    return false;
}

void IPlugVST3::WrapperSetupProcessing(double sampleRate, int maxBlockSize) {
    // The host's largest block is only a promise (some say INT_MAX): the
    // scratch stays bounded, and WrapperProcess cuts longer blocks to fit.
    const std::size_t frames =
        static_cast<std::size_t>(std::clamp(maxBlockSize, 1, kMaxScratchFrames));
    // The buffers grow but never shrink: once WrapperInitialize has made them 1024 long, a block
    // size of 64 keeps 1024 and INT_MAX gives 8192.
    mScratchIn.assign(std::max(frames, mScratchIn.size()), 0.0f);
    mScratchOut.assign(std::max(frames, mScratchOut.size()), 0.0f);
    mSampleRate = sampleRate;
    mBlockSize = maxBlockSize;
    // Comes last so that the hook reads the new rate and block size.
    OnReset();
}

void IPlugVST3::WrapperSetProcessing(bool processing) {
    if (!processing) OnReset();
}

void IPlugVST3::WrapperSetParameterFromHost(int paramIdx, double normalizedValue,
                                            int sampleOffset) {
    IParam* param = GetParam(paramIdx);
    if (param == nullptr) return;
    param->SetNormalized(normalizedValue);
    OnParamChange(paramIdx, kHost, sampleOffset);
    // The value is stored before the notice is queued, so the idle timer finds it there when it
    // pops the index.
    QueueForEditor(paramIdx);
}

void IPlugVST3::QueueForEditor(int paramIdx) {
    // The flags exist only after WrapperInitialize; before that the queue has no slots for the
    // parameters. The index is not checked here, so callers must have done it.
    if (!mEditorPending) return;
    // Already queued and not drained yet: the editor will read the newest value.
    if (mEditorPending[static_cast<std::size_t>(paramIdx)].exchange(true,
                                                                    std::memory_order_acq_rel))
        return;
    mEditorQueue.Push(paramIdx);
}

void IPlugVST3::WrapperProcess(float* const* inputs, int nIn, float* const* outputs, int nOut,
                               int nFrames) {
    if (nFrames <= 0 || nOut <= 0 || outputs == nullptr) return;
    const bool haveInput = nIn > 0 && inputs != nullptr;
    if (!haveInput) {
        for (int c = 0; c < nOut; ++c)
            std::memset(outputs[c], 0, sizeof(float) * static_cast<std::size_t>(nFrames));
    }
    // Only a mono side borrows a scratch buffer; stereo in and out, or no input and stereo out,
    // runs in one piece of any length.
    const bool needScratch = (haveInput && nIn < 2) || nOut < 2;
    const int capacity = static_cast<int>(std::min(mScratchIn.size(), mScratchOut.size()));
    if (needScratch && capacity == 0) return;
    // A host block longer than the set-up promised runs in pieces that fit the scratch.
    const int piece = needScratch ? std::min(nFrames, capacity) : nFrames;
    // With 1024 scratch frames, a mono block of 2500 runs as 1024, 1024 and 452.
    for (int pos = 0; pos < nFrames; pos += piece) {
        const int n = std::min(piece, nFrames - pos);
        sample* in[2] = {nullptr, nullptr};
        sample* out[2];
        if (haveInput) {
            in[0] = inputs[0] + pos;
            if (nIn >= 2) {
                in[1] = inputs[1] + pos;
            } else {
                // A mono input feeds both channels.
                std::memcpy(mScratchIn.data(), in[0], sizeof(float) * static_cast<std::size_t>(n));
                in[1] = mScratchIn.data();
            }
        }
        out[0] = outputs[0] + pos;
        // With a mono output the second channel lands in scratch and is dropped: the host receives
        // channel 0 alone, not a mix of both.
        out[1] = nOut >= 2 ? outputs[1] + pos : mScratchOut.data();
        ProcessBlock(haveInput ? in : nullptr, out, n);
    }
}

void IPlugVST3::WrapperSetParameterFromHostUI(int paramIdx, double normalizedValue) {
    IParam* param = GetParam(paramIdx);
    if (param == nullptr) return;
    param->SetNormalized(normalizedValue);
    // Already on the user-interface thread, so the editor is updated directly instead of through
    // the queue, and OnParamChange is not called.
    OnParamChangeUI(paramIdx, kHost);
    SendParameterValueFromDelegate(paramIdx, param->GetNormalized(), true);
}

bool IPlugVST3::WrapperGetState(IByteChunk& state) const {
    if (!SerializeState(state)) return false;
    const std::int32_t bypass = 0;
    state.Put(&bypass);
    return true;
}

bool IPlugVST3::WrapperSetState(const IByteChunk& state) {
    const int pos = UnserializeState(state, 0);
    if (pos <= 0) return false;
    // The bypass flag after the chunk is read past; a state without one is fine too.
    std::int32_t bypass = 0;
    state.Get(&bypass, pos);
    // A restore does not go through the editor queue, so the view is sent each value here, as a
    // plain one.
    for (int i = 0; i < NParams(); ++i)
        SendParameterValueFromDelegate(i, mParams[static_cast<std::size_t>(i)]->Value(), false);
    return true;
}

void IPlugVST3::WrapperOnIdle() {
    if (!mEditorPending) return;
    int paramIdx = 0;
    while (mEditorQueue.Pop(paramIdx)) {
        // Cleared before reading the value: a change after this point queues again.
        mEditorPending[static_cast<std::size_t>(paramIdx)].store(false, std::memory_order_release);
        OnParamChangeUI(paramIdx, kHost);
        // Several host changes between two ticks can arrive here as one update with the newest
        // value. GetParam cannot return null: the index was checked before it was queued, and the
        // list is fixed after initialisation.
        SendParameterValueFromDelegate(paramIdx, GetParam(paramIdx)->GetNormalized(), true);
    }
}

} // namespace iplug
