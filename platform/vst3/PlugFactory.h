#pragma once
// PlugFactory: the module's class factory, offering the one class that the
// plug-in describes with iplug::GetPluginClassInfo(). Hosts get it from the
// exported GetPluginFactory (see ModuleEntry.cpp); it lives as long as the
// module and is never deleted, so a release to zero is harmless.

#include "platform/plug/PluginClass.h"
#include "platform/vst3/abi/PluginFactory.h"

#include <atomic>

namespace vst3 {

class PlugFactory final : public IPluginFactory3 {
public:
    explicit PlugFactory(const iplug::PluginClassInfo& info);

    const Uid& ClassId() const { return mClassId; }

    tresult ORVAT_VST3_CALL queryInterface(const TUID iid, void** obj) override;
    uint32 ORVAT_VST3_CALL addRef() override;
    uint32 ORVAT_VST3_CALL release() override;

    tresult ORVAT_VST3_CALL getFactoryInfo(PFactoryInfo* info) override;
    int32 ORVAT_VST3_CALL countClasses() override;
    tresult ORVAT_VST3_CALL getClassInfo(int32 index, PClassInfo* info) override;
    tresult ORVAT_VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult ORVAT_VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult ORVAT_VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult ORVAT_VST3_CALL setHostContext(FUnknown* context) override;

    // The reference count, for tests.
    uint32 RefCount() const { return mRefCount.load(std::memory_order_relaxed); }

private:
    const iplug::PluginClassInfo& mInfo;
    Uid mClassId;
    std::atomic<uint32> mRefCount{1};
};

// The module's one factory: built on the first call (thread-safely), with one
// more reference on every later call.
PlugFactory* ModuleFactory();

} // namespace vst3
