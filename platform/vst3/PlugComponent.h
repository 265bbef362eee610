#pragma once
// PlugComponent: the one VST3 object of a plug-in instance. It is component,
// audio processor, edit controller and unit info at once (a single-component
// effect), owns the plug-in base object, and adapts each ABI call to it:
// every input from the host is checked (indices in range, pointers non-null,
// each stream read's count), errors are returned as the format's codes, and
// nothing throws across the boundary.
//
// The call orders that hosts follow are listed in abi/Component.h,
// abi/AudioProcessor.h and abi/EditController.h.

#include "platform/plug/IHostConnection.h"
#include "platform/plug/IPlugVST3.h"
#include "platform/vst3/abi/AudioProcessor.h"
#include "platform/vst3/abi/Component.h"
#include "platform/vst3/abi/EditController.h"
#include "platform/vst3/abi/UnitInfo.h"

#include <atomic>
#include <memory>

namespace vst3 {

namespace detail {
// The component and the controller both have getState/setState with the same
// signature; these layers give each its own implementation.
struct ComponentSide : IComponent {
    tresult ORVAT_VST3_CALL getState(IBStream* state) final { return getProcessorState(state); }
    tresult ORVAT_VST3_CALL setState(IBStream* state) final { return setProcessorState(state); }
    virtual tresult getProcessorState(IBStream* state) = 0;
    virtual tresult setProcessorState(IBStream* state) = 0;

protected:
    ~ComponentSide() = default;
};

struct ControllerSide : IEditController {
    tresult ORVAT_VST3_CALL getState(IBStream* state) final { return getControllerState(state); }
    tresult ORVAT_VST3_CALL setState(IBStream* state) final { return setControllerState(state); }
    virtual tresult getControllerState(IBStream* state) = 0;
    virtual tresult setControllerState(IBStream* state) = 0;

protected:
    ~ControllerSide() = default;
};
} // namespace detail

class PlugComponent final : public detail::ComponentSide,
                            public IAudioProcessor,
                            public IProcessContextRequirements,
                            public detail::ControllerSide,
                            public IUnitInfo,
                            private iplug::IHostConnection {
public:
    // Takes ownership of plug (never null). The new object has one reference.
    explicit PlugComponent(std::unique_ptr<iplug::IPlugVST3> plug);

    PlugComponent(const PlugComponent&) = delete;
    PlugComponent& operator=(const PlugComponent&) = delete;

    iplug::IPlugVST3& Plug() { return *mPlug; }
    // The canonical FUnknown of the object.
    FUnknown* Unknown() { return static_cast<IComponent*>(this); }

    // FUnknown
    tresult ORVAT_VST3_CALL queryInterface(const TUID iid, void** obj) override;
    uint32 ORVAT_VST3_CALL addRef() override;
    uint32 ORVAT_VST3_CALL release() override;

    // IPluginBase (both the component's and the controller's)
    tresult ORVAT_VST3_CALL initialize(FUnknown* context) override;
    tresult ORVAT_VST3_CALL terminate() override;

    // IComponent
    tresult ORVAT_VST3_CALL getControllerClassId(TUID classId) override;
    tresult ORVAT_VST3_CALL setIoMode(IoMode mode) override;
    int32 ORVAT_VST3_CALL getBusCount(MediaType type, BusDirection dir) override;
    tresult ORVAT_VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                       BusInfo& bus) override;
    tresult ORVAT_VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult ORVAT_VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                        TBool state) override;
    tresult ORVAT_VST3_CALL setActive(TBool state) override;
    tresult getProcessorState(IBStream* state) override;
    tresult setProcessorState(IBStream* state) override;

    // IAudioProcessor
    tresult ORVAT_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                               SpeakerArrangement* outputs, int32 numOuts) override;
    tresult ORVAT_VST3_CALL getBusArrangement(BusDirection dir, int32 index,
                                              SpeakerArrangement& arr) override;
    tresult ORVAT_VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 ORVAT_VST3_CALL getLatencySamples() override;
    tresult ORVAT_VST3_CALL setupProcessing(ProcessSetup& setup) override;
    tresult ORVAT_VST3_CALL setProcessing(TBool state) override;
    tresult ORVAT_VST3_CALL process(ProcessData& data) override;
    uint32 ORVAT_VST3_CALL getTailSamples() override;

    // IProcessContextRequirements: the plug-in base reads no field of the
    // process context, so this is 0.
    uint32 ORVAT_VST3_CALL getProcessContextRequirements() override;

    // IEditController
    tresult ORVAT_VST3_CALL setComponentState(IBStream* state) override;
    tresult getControllerState(IBStream* state) override;
    tresult setControllerState(IBStream* state) override;
    int32 ORVAT_VST3_CALL getParameterCount() override;
    tresult ORVAT_VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult ORVAT_VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                  String128 string) override;
    tresult ORVAT_VST3_CALL getParamValueByString(ParamID id, TChar* string,
                                                  ParamValue& valueNormalized) override;
    ParamValue ORVAT_VST3_CALL normalizedParamToPlain(ParamID id,
                                                      ParamValue valueNormalized) override;
    ParamValue ORVAT_VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue ORVAT_VST3_CALL getParamNormalized(ParamID id) override;
    tresult ORVAT_VST3_CALL setParamNormalized(ParamID id, ParamValue value) override;
    tresult ORVAT_VST3_CALL setComponentHandler(IComponentHandler* handler) override;
    IPlugView* ORVAT_VST3_CALL createView(FIDString name) override;

    // IUnitInfo
    int32 ORVAT_VST3_CALL getUnitCount() override;
    tresult ORVAT_VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 ORVAT_VST3_CALL getProgramListCount() override;
    tresult ORVAT_VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult ORVAT_VST3_CALL getProgramName(ProgramListID listId, int32 programIndex,
                                           String128 name) override;
    tresult ORVAT_VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                           CString attributeId, String128 attributeValue) override;
    tresult ORVAT_VST3_CALL hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult ORVAT_VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                int16 midiPitch, String128 name) override;
    UnitID ORVAT_VST3_CALL getSelectedUnit() override;
    tresult ORVAT_VST3_CALL selectUnit(UnitID unitId) override;
    tresult ORVAT_VST3_CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                         int32 channel, UnitID& unitId) override;
    tresult ORVAT_VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                               IBStream* data) override;

    // Largest state the host may hand over; longer streams are refused. (The
    // core's whole-file read takes files up to the same size.)
    static constexpr int32 kMaxStateBytes = 64 << 20;
    // Sample rates that setupProcessing accepts; the DSP designs are sound
    // only within them.
    static constexpr double kMinSampleRate = 8000.0;
    static constexpr double kMaxSampleRate = 768000.0;

private:
    ~PlugComponent();

    // iplug::IHostConnection
    void BeginEdit(int paramIdx) override;
    void PerformEdit(int paramIdx, double normalizedValue) override;
    void EndEdit(int paramIdx) override;
    void ParamValuesChanged() override;

    int32 AudioBusCount(BusDirection dir) const;
    iplug::IParam* ParamOf(ParamID id) const;

    std::atomic<uint32> mRefCount{1};
    std::unique_ptr<iplug::IPlugVST3> mPlug;
    FUnknown* mHostContext = nullptr;
    bool mViewOpen = false; // [ui thread] an editor view exists
    IComponentHandler* mHandler = nullptr;
    bool mInitialized = false;
    bool mBusActive[2] = {true, true};
    UnitID mSelectedUnit = kRootUnitId;
};

} // namespace vst3
