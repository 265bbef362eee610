#pragma once
// IPlugVST3: the base of a plug-in that a VST3 host runs as one object: audio
// processor, edit controller and component at once (a single-component effect).
// The plug-in derives from it, creates its host parameters in its constructor
// (AddParam), and overrides the hooks below. The format wrapper in
// platform/vst3 owns the object, speaks the binary interface to the host and
// enters the base through the "wrapper" section at the end of the class.
//
// Life of an instance, as the wrapper drives it:
//  1. The plug-in's create function constructs it (IPlugVST3(info, config),
//     then the plug-in's constructor appends its parameters).
//  2. The host initialises it: the parameter list and its units are fixed from
//     here on (WrapperInitialize).
//  3. Arrangement negotiation: mono or stereo, as the channel I/O string allows.
//  4. Processing set-up (sample rate, largest block), then OnReset.
//  5. Processing: for each host block, the last queued point of each parameter
//     is applied (OnParamChange(idx, kHost, offset)) before ProcessBlock runs;
//     calls with no samples apply their parameter changes and skip ProcessBlock.
//     Switching processing off calls OnReset.
//  6. State: the host's save writes SerializeState's chunk and then an int32
//     bypass flag (always 0; the base offers no bypass parameter); the host's
//     restore calls UnserializeState(chunk, 0) and reads past the flag.
//  7. The host's final release destroys it.
//
// Threads: [audio thread] marks what the host's processing thread calls;
// [ui thread] the host's main thread; the plug-in's hooks say which they get.
// Parameter values are atomic; processor -> editor notices travel through a
// lock-free single-producer single-consumer queue drained by the idle timer.

#include "platform/plug/Config.h"
#include "platform/plug/IByteChunk.h"
#include "platform/plug/IEditorDelegate.h"
#include "platform/plug/IMidiMsg.h"
#include "platform/plug/IParam.h"
#include "platform/plug/IPlugConstants.h"
#include "platform/plug/SpscQueue.h"
#include "platform/plug/WDLString.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace iplug {

class IHostConnection;

class IPlugVST3 : public IEditorDelegate {
public:
    // [ui thread] Parameters: config.nParams empty ones are created here; the
    // plug-in initialises them (GetParam(i)->Init...) and may append more.
    IPlugVST3(const InstanceInfo& info, const Config& config);
    ~IPlugVST3() override;

    IPlugVST3(const IPlugVST3&) = delete;
    IPlugVST3& operator=(const IPlugVST3&) = delete;

    // ---- Hooks the plug-in overrides ----------------------------------------

    // A host parameter changed. [audio thread] for host automation: source kHost,
    // once per parameter and block, with the sample offset of the last point the
    // host queued (the value is already set). [ui thread] for editor gestures:
    // kUI, offset -1. The plug-in may call it itself (kPresetRecall, -1).
    virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) {
        (void)paramIdx;
        (void)source;
        (void)sampleOffset;
    }
    // [ui thread] Writes the plug-in's state (host save). Default: every
    // parameter's plain value as a double.
    virtual bool SerializeState(IByteChunk& chunk) const;
    // [ui thread] Reads a state that begins at startPos; returns the position
    // after it, or 0 (or less) when the chunk is rejected. Default: the doubles
    // that the default SerializeState writes.
    virtual int UnserializeState(const IByteChunk& chunk, int startPos);
    // [audio thread] Processes nFrames (> 0) samples. Both lists always hold two
    // channels (a mono bus gets scratch buffers for the second); `inputs` is
    // null when the host gave no input (the base has cleared the outputs).
    virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames) = 0;
    // [audio thread] Never fed by this base (no MIDI input).
    virtual void ProcessMidiMsg(const IMidiMsg& msg) { (void)msg; }
    // [ui thread, or the host's processing set-up thread] At the end of the
    // processing set-up and when processing is switched off. GetSampleRate() is
    // the new rate.
    virtual void OnReset() {}
    // [ui thread] Name of a bus, asked when the buses are described to the host.
    // Default: "" for inputs, "Main" for output 0, "Bus %d" for other outputs.
    virtual void GetBusName(ERoute direction, int busIndex, int busCount, WDL_String& name);

    // ---- Editor delegate ----------------------------------------------------

    // [ui thread] See IEditorDelegate.
    void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
    void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
    void EndInformHostOfParamChangeFromUI(int paramIdx) override;
    // [ui thread] Tells the host that the values of many parameters changed
    // without gestures (a preset applied from the editor), so that its
    // automation and generic views read them again. Nothing without a host.
    void InformHostOfParamValuesChanged();

    // ---- Services for the plug-in --------------------------------------------

    // [any thread] Host parameters, by host index.
    int NParams() const override { return static_cast<int>(mParams.size()); }
    IParam* GetParam(int paramIdx) override;
    const IParam* GetParam(int paramIdx) const;
    // [ui thread, constructor only] Appends a host parameter to be initialised.
    IParam* AddParam();

    // [any thread] The rate and largest block of the last processing set-up (0 before).
    double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
    int GetBlockSize() const { return mBlockSize.load(std::memory_order_relaxed); }
    // [ui thread] Tail length reported to the host, in samples.
    void SetTailSize(int samples) { mTailSize = samples < 0 ? 0 : samples; }
    int GetTailSize() const { return mTailSize; }
    int GetLatency() const { return mConfig.latency; }

    // [any thread] Largest channel count of a direction in the channel I/O string
    // ("1-1 2-2" gives 2), and the count the host has connected (1 or 2).
    int MaxNChannels(ERoute direction) const;
    int NChannelsConnected(ERoute direction) const;

    const Config& GetConfig() const { return mConfig; }
    const char* GetPluginName() const { return mPluginName.c_str(); }
    const char* GetMfrName() const { return mMfrName.c_str(); }
    const char* GetProductName() const { return mProductName.c_str(); }
    int GetPluginVersion() const { return mConfig.vendorVersion; }
    bool HasUI() const { return mConfig.plugHasUI; }

    // ---- Wrapper: entered by the format wrapper only -------------------------

    // A host unit (parameter group); id 0 is the root unit.
    struct Unit {
        int id;
        std::string name;
    };
    // A channel configuration "in-out" from the channel I/O string.
    struct ChannelPair {
        int nIn;
        int nOut;
    };

    // [ui thread] The host initialised the plug-in: fixes the parameter list,
    // builds the units, sizes the processor -> editor queue. `host` may be null
    // and stays valid until WrapperSetHost(nullptr).
    void WrapperInitialize();
    void WrapperSetHost(IHostConnection* host) { mHost = host; }
    bool WrapperIsInitialized() const { return mInitialized; }

    const std::vector<Unit>& WrapperUnits() const { return mUnits; }
    // Unit id of a parameter (0: root).
    int WrapperUnitOfParam(int paramIdx) const;
    const std::vector<ChannelPair>& WrapperChannelPairs() const { return mChannelPairs; }

    // [ui thread] The host proposes channel counts; true when a pair of the
    // channel I/O string matches, which then becomes the connected layout.
    bool WrapperSetChannels(int nIn, int nOut);

    // [ui thread] Processing set-up: sizes the scratch buffers (to the largest
    // block, but never beyond kMaxScratchFrames: longer blocks run in pieces),
    // stores the rate, calls OnReset.
    void WrapperSetupProcessing(double sampleRate, int maxBlockSize);
    static constexpr int kMaxScratchFrames = 8192;
    // [audio or ui thread] Processing switched on or off (off calls OnReset).
    void WrapperSetProcessing(bool processing);

    // [audio thread] One host parameter change that applies from sampleOffset:
    // sets the value, calls OnParamChange(idx, kHost, offset), and queues a
    // notice for the editor. Indices out of range are ignored.
    void WrapperSetParameterFromHost(int paramIdx, double normalizedValue, int sampleOffset);
    // [audio thread] Runs ProcessBlock over the host's channel lists (nIn, nOut
    // channels each, pointers never null when the count is above 0). Zero
    // frames: nothing runs. Allocates nothing and takes no lock.
    void WrapperProcess(float* const* inputs, int nIn, float* const* outputs, int nOut,
                        int nFrames);

    // [ui thread] The host set a parameter from its own side (generic editor,
    // restore of its own values): sets the value, calls OnParamChangeUI(idx,
    // kHost), updates the editor.
    void WrapperSetParameterFromHostUI(int paramIdx, double normalizedValue);

    // [ui thread] The host's save: SerializeState's chunk then the int32 bypass flag.
    bool WrapperGetState(IByteChunk& state) const;
    // [ui thread] The host's restore; false when the plug-in rejected the chunk.
    bool WrapperSetState(const IByteChunk& state);

    // [ui thread] The idle timer's work: passes the parameter changes that the
    // audio thread queued on to OnParamChangeUI(idx, kHost) and the editor.
    void WrapperOnIdle();

    // Idle timer period.
    static constexpr int kIdleTimerMs = 20;

private:
    void ParseChannelIO(const char* text);
    void QueueForEditor(int paramIdx);

    Config mConfig;
    std::string mPluginName;
    std::string mProductName;
    std::string mMfrName;
    std::vector<std::unique_ptr<IParam>> mParams;
    std::vector<ChannelPair> mChannelPairs;
    std::vector<Unit> mUnits;
    std::vector<int> mUnitOfParam;
    bool mInitialized = false;
    int mTailSize = 0;
    IHostConnection* mHost = nullptr;

    std::atomic<double> mSampleRate{0.0};
    std::atomic<int> mBlockSize{0};
    std::atomic<int> mInChannels{0};
    std::atomic<int> mOutChannels{0};

    // Mono buses get these as their second channel; sized at set-up.
    std::vector<float> mScratchIn;
    std::vector<float> mScratchOut;

    // Processor -> editor: each parameter is queued at most once until drained,
    // so the queue (one slot per parameter) never overflows.
    SpscQueue<int> mEditorQueue;
    std::unique_ptr<std::atomic<bool>[]> mEditorPending;
};

} // namespace iplug
