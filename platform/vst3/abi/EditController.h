#pragma once
// IEditController: the parameter side that the host's automation and generic
// editors talk to, and IComponentHandler, the host's side of edits.
//
// Call order, as hosts make it:
//  1. initialize(hostContext) (on a single-component object this is the same
//     object as the component, already initialised)
//  2. setComponentHandler(handler)
//  3. setComponentState(state) after each component restore; getState/setState
//     for the controller's own state
//  4. getParameterCount / getParameterInfo, value conversions, get/set of
//     normalised values, at any time on the ui thread
//  5. createView("editor") when the user opens the editor
//  6. setComponentHandler(nullptr), terminate

#include "platform/vst3/abi/AudioProcessor.h"

namespace vst3 {

using UnitID = int32;
using ProgramListID = int32;

inline constexpr UnitID kRootUnitId = 0;
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount; // 0: continuous; n: n + 1 discrete values
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

static_assert(sizeof(ParameterInfo) == 792);

// Flags of IComponentHandler::restartComponent.
enum RestartFlags : int32 {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
};

// The host's receiver of edits made in the plug-in's editor.
struct IComponentHandler : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 4;

    // [ui thread] A gesture on parameter id begins.
    virtual tresult ORVAT_VST3_CALL beginEdit(ParamID id) = 0;
    // [ui thread] The parameter has a new normalised value (between begin and end).
    virtual tresult ORVAT_VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    // [ui thread] The gesture ends.
    virtual tresult ORVAT_VST3_CALL endEdit(ParamID id) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

struct IPlugView;

struct IEditController : IPluginBase {
    static constexpr Uid iid = Uid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
    static constexpr int kMethodCount = IPluginBase::kMethodCount + 13;

    // [ui thread] The component's state, as IComponent::getState wrote it.
    virtual tresult ORVAT_VST3_CALL setComponentState(IBStream* state) = 0;
    // [ui thread] The controller's own state.
    virtual tresult ORVAT_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult ORVAT_VST3_CALL getState(IBStream* state) = 0;
    // [ui thread]
    virtual int32 ORVAT_VST3_CALL getParameterCount() = 0;
    virtual tresult ORVAT_VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // [ui thread] Text of a normalised value, and the reverse.
    virtual tresult ORVAT_VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                          String128 string) = 0;
    virtual tresult ORVAT_VST3_CALL getParamValueByString(ParamID id, TChar* string,
                                                          ParamValue& valueNormalized) = 0;
    // [any thread] Conversions between normalised and plain values.
    virtual ParamValue ORVAT_VST3_CALL normalizedParamToPlain(ParamID id,
                                                              ParamValue valueNormalized) = 0;
    virtual ParamValue ORVAT_VST3_CALL plainParamToNormalized(ParamID id,
                                                              ParamValue plainValue) = 0;
    // [ui thread] The current normalised value, and the host setting it.
    virtual ParamValue ORVAT_VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult ORVAT_VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    // [ui thread] The host's handler, or null to disconnect.
    virtual tresult ORVAT_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    // [ui thread] A new view (one reference for the caller), or null; name is "editor".
    virtual IPlugView* ORVAT_VST3_CALL createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

inline constexpr const char* kViewTypeEditor = "editor";

} // namespace vst3
