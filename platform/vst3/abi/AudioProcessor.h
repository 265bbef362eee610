#pragma once
// IAudioProcessor: arrangements, processing set-up and the process call, with
// the records that the process call carries (buffers, parameter changes).
//
// Call order, as hosts make it:
//  1. setBusArrangements (the host proposes; the plug-in accepts or refuses and
//     the host reads getBusArrangement), canProcessSampleSize
//  2. setupProcessing (sample rate, largest block), while inactive
//  3. IComponent::setActive(true), setProcessing(true)
//  4. process, repeatedly, on the audio thread
//  5. setProcessing(false), IComponent::setActive(false)

#include "platform/vst3/abi/Component.h"

namespace vst3 {

using ParamID = uint32;
using ParamValue = double; // normalised, 0 to 1
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;

namespace SpeakerArr {
inline constexpr Speaker kSpeakerL = 1 << 0;
inline constexpr Speaker kSpeakerR = 1 << 1;
inline constexpr Speaker kSpeakerM = 1 << 19;
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// Number of channels of an arrangement: one per set bit.
constexpr int32 ChannelCount(SpeakerArrangement arr) {
    int32 n = 0;
    for (; arr != 0; arr &= arr - 1) ++n;
    return n;
}
} // namespace SpeakerArr

enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags; // bit n set: channel n is silent
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

// The points that the host queued for one parameter in one block, sorted by
// sample offset.
struct IParamValueQueue : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 4;

    // [audio thread]
    virtual ParamID ORVAT_VST3_CALL getParameterId() = 0;
    virtual int32 ORVAT_VST3_CALL getPointCount() = 0;
    virtual tresult ORVAT_VST3_CALL getPoint(int32 index, int32& sampleOffset,
                                             ParamValue& value) = 0;
    virtual tresult ORVAT_VST3_CALL addPoint(int32 sampleOffset, ParamValue value,
                                             int32& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

// The parameter changes of one block: one queue per changed parameter.
struct IParameterChanges : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 3;

    // [audio thread]
    virtual int32 ORVAT_VST3_CALL getParameterCount() = 0;
    virtual IParamValueQueue* ORVAT_VST3_CALL getParameterData(int32 index) = 0;
    virtual IParamValueQueue* ORVAT_VST3_CALL addParameterData(const ParamID& id, int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

// Passed through ProcessData and never read by this binding.
struct IEventList;
struct ProcessContext;

struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

static_assert(sizeof(ProcessSetup) == 24);
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(sizeof(ProcessData) == 80);

struct IAudioProcessor : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 8;

    // [ui thread] Returns kResultTrue when the plug-in takes these arrangements,
    // kResultFalse when it keeps its own.
    virtual tresult ORVAT_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                       SpeakerArrangement* outputs,
                                                       int32 numOuts) = 0;
    // [ui thread]
    virtual tresult ORVAT_VST3_CALL getBusArrangement(BusDirection dir, int32 index,
                                                      SpeakerArrangement& arr) = 0;
    // [ui thread] kResultTrue for a sample size the plug-in processes.
    virtual tresult ORVAT_VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    // [ui thread]
    virtual uint32 ORVAT_VST3_CALL getLatencySamples() = 0;
    // [ui thread] While inactive.
    virtual tresult ORVAT_VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
    // [audio thread or ui thread, depending on the host]
    virtual tresult ORVAT_VST3_CALL setProcessing(TBool state) = 0;
    // [audio thread]
    virtual tresult ORVAT_VST3_CALL process(ProcessData& data) = 0;
    // [ui thread]
    virtual uint32 ORVAT_VST3_CALL getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

// Which fields of the process context the processor reads, so that a host
// may fill only those. Every processor of format version 3.7 and later
// answers it; hosts' conformance checks query it from the processor.
struct IProcessContextRequirements : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 1;

    // [ui thread] A set of flags, one per field of the process context the
    // processor needs; 0 when it needs none.
    virtual uint32 ORVAT_VST3_CALL getProcessContextRequirements() = 0;

protected:
    ~IProcessContextRequirements() = default;
};

} // namespace vst3
