#pragma once
// One plug-in instance driven the way hosts drive it: create and initialise,
// negotiate the arrangement, set processing up, process float blocks with
// parameter changes at sample offsets, save and restore state, list and
// convert parameters, tear down (in that order, by the destructor).
//
//   auto plugin = vst3host::Plugin::Create(*module, cid, &error);
//   plugin->SetChannels(2);                // stereo in and out
//   plugin->Prepare(48000.0, 512);         // set-up, activate, processing on
//   vst3host::ParameterChanges changes;
//   changes.Add(0, 100, 0.25);             // parameter 0 to 0.25 from sample 100
//   plugin->Process(inputs, outputs, 512, &changes);
//
// Everything is for the thread that created the instance; Process is the
// audio thread's call and allocates nothing.

#include "platform/host/HostObjects.h"
#include "platform/host/Vst3Module.h"
#include "platform/vst3/abi/AudioProcessor.h"
#include "platform/vst3/abi/Component.h"
#include "platform/vst3/abi/EditController.h"
#include "platform/vst3/abi/UnitInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace vst3host {

struct ParamInfo {
    vst3::ParamID id = 0;
    std::string title, shortTitle, units;
    vst3::int32 stepCount = 0;
    double defaultNormalized = 0.0;
    vst3::UnitID unitId = 0;
    vst3::int32 flags = 0;
};

struct UnitDesc {
    vst3::UnitID id = 0;
    vst3::UnitID parentId = 0;
    std::string name;
};

struct BusDesc {
    std::string name;
    vst3::int32 channelCount = 0;
    vst3::BusType busType = 0;
    vst3::uint32 flags = 0;
};

class Plugin {
public:
    // createInstance(IComponent), initialize with a host context, then the
    // processor, the controller (the component itself, or a separate one made
    // from the controller class) and the component handler.
    static std::unique_ptr<Plugin> Create(Module& module, const char cid[16], std::string* error);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    vst3::IComponent* Component() const { return mComponent; }
    vst3::IAudioProcessor* Processor() const { return mProcessor; }
    vst3::IEditController* Controller() const { return mController; }
    vst3::IUnitInfo* Units() const { return mUnits; } // may be null
    ComponentHandler& Handler() { return mHandler; }
    bool SingleComponent() const { return mSingleComponent; }

    // Proposes the same channel count (1 or 2) for the input and output bus;
    // true when the plug-in took it.
    bool SetChannels(int channels);
    int Channels() const { return mChannels; }
    // setupProcessing, setActive(true), setProcessing(true).
    bool Prepare(double sampleRate, int maxBlockSize);
    // setProcessing(false), setActive(false). Called by the destructor too.
    void Unprepare();

    // [audio thread] One block of Channels() channels; changes may be null.
    vst3::tresult Process(const float* const* inputs, float* const* outputs, int nFrames,
                          vst3::IParameterChanges* changes);

    // The component's state (what the host stores in a project).
    bool GetState(std::vector<std::uint8_t>& state);
    // Restores it on the component, then hands it to the controller.
    bool SetState(const std::vector<std::uint8_t>& state, int maxBytesPerCall = 0);

    std::vector<ParamInfo> Parameters() const;
    std::vector<UnitDesc> UnitList() const;
    std::vector<BusDesc> Buses(vst3::BusDirection dir) const;
    // The process-context fields the processor needs, as hosts ask for them:
    // IProcessContextRequirements queried from the processor, called and
    // released. False when the processor does not offer the interface.
    bool ProcessContextRequirements(vst3::uint32& flags) const;
    double ToPlain(vst3::ParamID id, double normalized) const;
    double ToNormalized(vst3::ParamID id, double plain) const;
    std::string ValueText(vst3::ParamID id, double normalized) const;

private:
    Plugin() = default;

    HostApplication mHost;
    ComponentHandler mHandler;
    vst3::IComponent* mComponent = nullptr;
    vst3::IAudioProcessor* mProcessor = nullptr;
    vst3::IEditController* mController = nullptr;
    vst3::IUnitInfo* mUnits = nullptr;
    bool mSingleComponent = false;
    bool mActive = false;
    int mChannels = 2;
    int mMaxBlock = 0;
};

} // namespace vst3host
