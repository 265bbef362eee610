#pragma once
// The plug-in: one object that a VST3 host runs as audio processor and edit
// controller at once. It owns the effect engine and mirrors its 54 parameters
// as host parameters (the 17 main ones first), turns every host, editor and
// restore change into a timed parameter event that the processing driver
// applies at its sample offset, runs the engine in stretches of at most 64
// samples between events, and keeps the state chunk, presets, design files,
// user settings and the theme store (its StyleOwner base).
//
// Threads: [audio thread] ProcessBlock, OnParamChange for host automation and
// the Param listener for every event applied; [ui thread] construction,
// state, presets, designs, settings, editor hooks and OnParamChange for editor
// gestures and restores; OnReset runs on the host's set-up thread. The audio
// thread never allocates, locks or waits: parameter events travel through a
// lock-free queue, and every value that both threads touch is read and
// written whole.

#include "core/engine/VuskFx.h"
#include "core/util/CaptureRing.h"
#include "core/util/KeyValueFile.h"
#include "core/util/RelaxedAtomic.h"
#include "platform/plug/IPlugVST3.h"
#include "plugin/shell/ParamEventQueue.h"
#include "plugin/state/DesignFile.h"
#include "plugin/theme/StyleOwner.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

using iplug::EParamSource;
using iplug::ERoute;
using iplug::IByteChunk;
using iplug::IMidiMsg;
using iplug::InstanceInfo;
using iplug::sample;

// Block lengths that the driver has seen; shown in the product information.
struct BlockStats {
    RelaxedAtomic<int32_t> minimum = 0x20000000;
    RelaxedAtomic<int32_t> maximum = -1;
    RelaxedAtomic<int32_t> last = -1;
    RelaxedAtomic<int32_t> changes = 0;
};

class VuskPlugin : public iplug::IPlugVST3, public StyleOwner, public Param::Listener {
public:
    static constexpr int kScopeRingLength = 16384;
    static constexpr int kEventCapacity = 10000;
    static constexpr int kEditorWidth = 644;
    static constexpr int kEditorHeight = 486;
    static constexpr int kEditorFps = 60;

    explicit VuskPlugin(const InstanceInfo& info);
    ~VuskPlugin() override;

    // ---- Plug-in base hooks --------------------------------------------------

    // [audio thread: kHost; ui thread: kUI, kPresetRecall] Queues an event with
    // the host parameter's current value at the offset (-1 becomes 0).
    // kReset and indices out of range are ignored.
    void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
    // [ui thread] Host-side changes (kHost, kPresetRecall) highlight the
    // editor's knobs of the parameter; the editor's own (kUI) do not.
    void OnParamChangeUI(int paramIdx, EParamSource source) override;
    // [ui thread] Editor hooks (plugin/shell/EditorFactory.h). CreateGraphics
    // makes the 644 x 486 context at 60 fps, scaled by "ui_size_percent", when
    // an editor factory is registered (otherwise null: no editor). LayoutUI
    // resets the capture counters, switches capture on and attaches the
    // factory's editor under tag 0.
    iplug::IGraphics* CreateGraphics() override;
    void LayoutUI(iplug::IGraphics* graphics) override;
    // [ui thread] Appends the state chunk. Always true.
    bool SerializeState(IByteChunk& chunk) const override;
    // [ui thread] Reads a state chunk at startPos; the position after it, or 0
    // when header or version are wrong (then nothing but the preset name,
    // the preset change count and the restore count changes).
    int UnserializeState(const IByteChunk& chunk, int startPos) override;
    // [audio thread] The processing driver.
    void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override;
    // [audio thread] No MIDI input: messages are ignored.
    void ProcessMidiMsg(const IMidiMsg& msg) override;
    // [set-up thread] ResetDsp at the base's current sample rate.
    void OnReset() override;
    // [ui thread] Output 0 "Main", other outputs "Bus N", inputs unnamed.
    void GetBusName(ERoute direction, int busIndex, int busCount, WDL_String& name) override;

    // [any thread] Param::Listener: counts changes per preset and section;
    // Channel Mode resets Balance to 0.
    void OnParamChanged(Param* param) override;

    // ---- Services ------------------------------------------------------------

    // [set-up thread] Initialises the engine for a new rate (loading the start
    // preset on the first reset that no restore preceded) or clears it.
    void ResetDsp(float sampleRate);

    // [ui thread] Presets: true when the file was read, accepted and wholly used.
    // `applied` (when given) tells whether its settings were taken, wholly or
    // with bytes left over. A refused file leaves everything, the preset name
    // and its modified mark included, as it was.
    bool LoadPreset(std::string path, bool* applied = nullptr);
    // [ui thread] True when the file was written; when not, mLastSaveError
    // says why.
    bool SavePreset(std::string path);

    // [ui thread] Design files of section 1 (Amp) or 2 (Speaker). With `out`
    // the file's stored plain values are copied there and nothing is applied.
    // Applied values win over every event of their parameters queued before
    // (a preset's, say): those are dropped, not applied at the next block.
    bool LoadDevicePreset(int device, std::string path, std::vector<float>* out);
    bool SaveDevicePreset(int device, std::string path);
    // [ui thread] Why the last failed SavePreset or SaveDevicePreset failed, as
    // the system reported it; the editor shows it.
    std::error_code mLastSaveError;
    // [ui thread] Rebuilds the section's browser list from its folder.
    void ScanDevicePresets(int device);

    // [ui thread] User settings: GetSetting never changes the map; SetSetting
    // stores the value and rewrites the whole settings file, unless key or
    // value is empty or holds a line feed or carriage return: then nothing
    // changes.
    std::string GetSetting(std::string key) const;
    void SetSetting(std::string key, std::string value);
    // [ui thread] The product-information text.
    std::string GetProductInfo() const;

    // ---- State shared with the editor (see the threads note above) ----------

    int32_t mDeviceOfParam[VuskFx::kNumParams];
    std::atomic<int32_t> mPresetChangeCount{0};
    std::atomic<int32_t> mDeviceChangeCount[4] = {};
    std::atomic<int32_t> mLoadingState{0};
    int32_t mScopeMode = 0;
    int32_t mStateLoadCount = 0;
    VuskFx mFx;
    std::string mPresetName;
    std::string mDevicePresetNames[4];
    SettingsMap mSettings;
    // Input and output capture rings and their write position: the audio
    // thread publishes the position after each block's samples and the editor
    // reads only below it (core/util/CaptureRing.h).
    CaptureRing mScopeIn[2];
    CaptureRing mScopeOut[2];
    std::atomic<int64_t> mScopeWritePos{0};
    DevicePresetList mDevicePresetLists[2];
    RelaxedAtomic<float> mSampleRate = 0.0f;
    BlockStats mBlockStats;
    RelaxedAtomic<int32_t> mNumChannels = -1;
    // Switched on after the capture counters were zeroed (release); the
    // driver reads it with acquire, so a block it captures sees them zeroed.
    std::atomic<bool> mScopeCapture{false};
    // Events of the coming block, in arrival order; owned by the audio thread.
    std::vector<ParamEvent> mParamEvents;

    // [any thread] The engine parameter has just been written directly: the
    // events of it queued so far are out of date and are dropped.
    void SupersedeQueuedEvents(int param) noexcept;

private:
    // [audio thread] Moves queued events into mParamEvents (as room allows)
    // and re-queues, at offset 0, the parameters whose events overflowed.
    // Events older than a direct write of their parameter are left out.
    void DrainEvents() noexcept;
    // [audio thread] Whether an event drained by the last DrainEvents (queue
    // position `position`) is still to be applied.
    bool IsCurrent(int param, size_t position) const noexcept;
    void SortEvents() noexcept;
    void CaptureBlock(CaptureRing* rings, int64_t pos, sample** channels, int nFrames) noexcept;

    ParamEventQueue mEventQueue{16384};
    // Host parameters whose event found the queue full; their current value
    // is applied at the start of the next block instead.
    std::atomic<uint64_t> mOverflowedParams{0};
    // Per engine parameter: the queue's appended count at its last direct
    // write; queued events below it are out of date.
    std::atomic<size_t> mDirectWriteMark[VuskFx::kNumParams] = {};
    size_t mNewestDrained = 0;            // queue position of the last event drained (audio thread)
    std::vector<ParamEvent> mSortScratch; // merge sort room, never regrown
};

// [any thread] The module's create function: one plug-in under the
// process-wide instance-creation lock; null when construction failed.
iplug::IPlugVST3* CreatePlugInstance(void* context);
