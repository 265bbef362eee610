#pragma once
// Host-side objects that a host hands to a plug-in: a memory stream for state,
// parameter-change queues for the process call, a component handler that
// records the plug-in's edits, and the host application context.
// They live on the host's stack or in its members: reference counts are
// kept for the plug-in's sake but never delete the object.

#include "platform/vst3/abi/AudioProcessor.h"
#include "platform/vst3/abi/EditController.h"
#include "platform/vst3/abi/HostApplication.h"
#include "platform/vst3/abi/Stream.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vst3host {

// Reference counting for host objects that their owner destroys.
template <typename Interface> class HostObject : public Interface {
public:
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return ++mRefs; }
    vst3::uint32 ORVAT_VST3_CALL release() override { return --mRefs; }
    // References the plug-in still holds.
    vst3::uint32 References() const { return mRefs.load(); }

protected:
    // FUnknown, or Interface itself.
    vst3::tresult QueryAs(const vst3::TUID iid, void** obj) {
        if (obj == nullptr) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (iid == nullptr) return vst3::kInvalidArgument;
        if (!vst3::FUnknown::iid.Matches(iid) && !Interface::iid.Matches(iid))
            return vst3::kNoInterface;
        *obj = static_cast<Interface*>(this);
        addRef();
        return vst3::kResultOk;
    }

private:
    std::atomic<vst3::uint32> mRefs{0};
};

// A growable byte stream. maxBytesPerCall > 0 makes every read and write move
// at most that many bytes, as some hosts' streams do.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    explicit MemoryStream(std::vector<std::uint8_t> bytes = {}, int maxBytesPerCall = 0)
        : mBytes(std::move(bytes)), mMaxPerCall(maxBytesPerCall) {}

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::tresult ORVAT_VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                       vst3::int32* numBytesRead) override;
    vst3::tresult ORVAT_VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                        vst3::int32* numBytesWritten) override;
    vst3::tresult ORVAT_VST3_CALL seek(vst3::int64 pos, vst3::int32 mode,
                                       vst3::int64* result) override;
    vst3::tresult ORVAT_VST3_CALL tell(vst3::int64* pos) override;

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    void Rewind() { mPos = 0; }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mPos = 0;
    int mMaxPerCall;
};

// One parameter's points for one block, in a fixed-size store.
class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    static constexpr int kMaxPoints = 64;

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::ParamID ORVAT_VST3_CALL getParameterId() override { return mId; }
    vst3::int32 ORVAT_VST3_CALL getPointCount() override { return mCount; }
    vst3::tresult ORVAT_VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                           vst3::ParamValue& value) override;
    vst3::tresult ORVAT_VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                           vst3::int32& index) override;

    void Reset(vst3::ParamID id) {
        mId = id;
        mCount = 0;
    }

private:
    vst3::ParamID mId = 0;
    vst3::int32 mCount = 0;
    vst3::int32 mOffsets[kMaxPoints] = {};
    vst3::ParamValue mValues[kMaxPoints] = {};
};

// The parameter changes of one block: Add points (in offset order per
// parameter), pass the object to the process call, Clear for the next block.
class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    static constexpr int kMaxParameters = 128;

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::int32 ORVAT_VST3_CALL getParameterCount() override { return mCount; }
    vst3::IParamValueQueue* ORVAT_VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* ORVAT_VST3_CALL addParameterData(const vst3::ParamID& id,
                                                             vst3::int32& index) override;

    // Adds one point; false when a store is full.
    bool Add(vst3::ParamID id, vst3::int32 sampleOffset, vst3::ParamValue normalized);
    void Clear() { mCount = 0; }

private:
    ParamValueQueue mQueues[kMaxParameters];
    vst3::int32 mCount = 0;
};

// Records what the plug-in reports of its editor's edits.
class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
    enum class Kind { Begin, Perform, End, Restart };
    struct Call {
        Kind kind;
        vst3::ParamID id;
        vst3::ParamValue value; // Perform only
        vst3::int32 flags;      // Restart only
    };

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::tresult ORVAT_VST3_CALL beginEdit(vst3::ParamID id) override;
    vst3::tresult ORVAT_VST3_CALL performEdit(vst3::ParamID id,
                                              vst3::ParamValue valueNormalized) override;
    vst3::tresult ORVAT_VST3_CALL endEdit(vst3::ParamID id) override;
    vst3::tresult ORVAT_VST3_CALL restartComponent(vst3::int32 flags) override;

    std::vector<Call> calls;
};

class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::tresult ORVAT_VST3_CALL getName(vst3::String128 name) override;
    vst3::tresult ORVAT_VST3_CALL createInstance(vst3::TUID cid, vst3::TUID iid,
                                                 void** obj) override;
};

} // namespace vst3host
