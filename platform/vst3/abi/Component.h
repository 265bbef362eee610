#pragma once
// IComponent: the processing part's description to the host (buses, routing,
// activation, state).
//
// Call order, as hosts make it:
//  1. initialize(hostContext)
//  2. setIoMode, getBusCount / getBusInfo, activateBus; the host also negotiates
//     arrangements on IAudioProcessor (setBusArrangements) here
//  3. setState (restoring a project) or getState (saving one) at any time after 1
//  4. setActive(true); processing set-up and process calls on IAudioProcessor;
//     setActive(false)
//  5. terminate, then the final release

#include "platform/vst3/abi/PluginFactory.h"
#include "platform/vst3/abi/Stream.h"

namespace vst3 {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;

enum MediaTypes : int32 { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
    enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

static_assert(sizeof(BusInfo) == 276);
static_assert(sizeof(RoutingInfo) == 12);

struct IComponent : IPluginBase {
    static constexpr Uid iid = Uid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    static constexpr int kMethodCount = IPluginBase::kMethodCount + 9;

    // [ui thread] The class of the separate edit controller; a single-component
    // effect has none and returns an error.
    virtual tresult ORVAT_VST3_CALL getControllerClassId(TUID classId) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL setIoMode(IoMode mode) = 0;
    // [ui thread]
    virtual int32 ORVAT_VST3_CALL getBusCount(MediaType type, BusDirection dir) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                               BusInfo& bus) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                                TBool state) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL setActive(TBool state) = 0;
    // [ui thread] Restores the processing state that getState wrote.
    virtual tresult ORVAT_VST3_CALL setState(IBStream* state) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

} // namespace vst3
