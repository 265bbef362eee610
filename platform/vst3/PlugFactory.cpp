/*
 * Describes the module's single plug-in class to the host and makes instances of it on request.
 * ModuleFactory hands out one shared factory, the host reads the class records from it, and
 * createInstance matches the requested class id before wrapping a new plug-in object in a
 * PlugComponent. The records are filled afresh on each query from the plug-in's class description,
 * which the factory holds by reference, so that description must outlive it.
 */
#include "platform/vst3/PlugFactory.h"

#include "platform/plug/IPlugVST3.h"
#include "platform/vst3/PlugComponent.h"
#include "platform/vst3/abi/TextFields.h"

#include <cstring>
#include <memory>
#include <new>

namespace vst3 {

namespace {
// The class records differ only in the character type of their texts, which
// CopyText handles for each field.
template <typename Info>
void FillClassInfo(Info& info, const Uid& classId, const iplug::PluginClassInfo& plug) {
    std::memcpy(info.cid, classId.bytes, sizeof info.cid);
    info.cardinality = plug.cardinality;
    CopyText(info.category, plug.category);
    CopyText(info.name, plug.name);
}

// PClassInfo2 and PClassInfoW: the basic record plus flags, vendor and versions.
template <typename Info>
void FillClassInfo2(Info& info, const Uid& classId, const iplug::PluginClassInfo& plug) {
    FillClassInfo(info, classId, plug);
    info.classFlags = plug.classFlags;
    CopyText(info.subCategories, plug.subCategories);
    CopyText(info.vendor, plug.classVendor);
    CopyText(info.version, plug.version);
    CopyText(info.sdkVersion, plug.sdkVersion);
}
} // namespace

PlugFactory::PlugFactory(const iplug::PluginClassInfo& info)
    : mInfo(info), mClassId(Uid::FromWords(info.cidWords[0], info.cidWords[1], info.cidWords[2],
                                           info.cidWords[3])) {}

tresult PlugFactory::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    // One pointer answers all four ids, which relies on each factory interface extending the one
    // before it, so that older methods keep their vtable slots.
    if (FUnknown::iid.Matches(iid) || IPluginFactory::iid.Matches(iid) ||
        IPluginFactory2::iid.Matches(iid) || IPluginFactory3::iid.Matches(iid)) {
        *obj = static_cast<IPluginFactory3*>(this);
        addRef();
        return kResultOk;
    }
    return kNoInterface;
}

uint32 PlugFactory::addRef() {
    return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PlugFactory::release() {
    // Never below zero, never deleted: the object lives as long as the module.
    uint32 count = mRefCount.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the zero test is repeated on the current value. On
    // success count still holds the old value: from 2 the call stores and returns 1, while at 0 it
    // stores nothing and returns 0.
    while (count > 0 && !mRefCount.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
}

tresult PlugFactory::getFactoryInfo(PFactoryInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    CopyText(info->vendor, mInfo.vendor);
    CopyText(info->url, mInfo.url);
    CopyText(info->email, mInfo.email);
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

int32 PlugFactory::countClasses() {
    return 1;
}

tresult PlugFactory::getClassInfo(int32 index, PClassInfo* info) {
    // Index 0 is the only valid one, in step with countClasses.
    if (index != 0 || info == nullptr) return kInvalidArgument;
    FillClassInfo(*info, mClassId, mInfo);
    return kResultOk;
}

tresult PlugFactory::getClassInfo2(int32 index, PClassInfo2* info) {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    FillClassInfo2(*info, mClassId, mInfo);
    return kResultOk;
}

tresult PlugFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    FillClassInfo2(*info, mClassId, mInfo);
    return kResultOk;
}

tresult PlugFactory::setHostContext(FUnknown* context) {
    (void)context;
    return kResultOk;
}

tresult PlugFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr) return kInvalidArgument;
    if (!mClassId.Matches(cid) || mInfo.create == nullptr) return kNoInterface;
    // Exceptions from the plug-in's constructor or from an allocation become result codes here,
    // because none may cross the ABI to the host.
    try {
        // Until the component takes ownership, this pointer frees the plug-in object on every
        // early exit.
        std::unique_ptr<iplug::IPlugVST3> plug(mInfo.create(nullptr));
        if (!plug) return kOutOfMemory;
        auto* component = new PlugComponent(std::move(plug));
        // The host's interface gets its own reference; the creation one goes.
        const tresult result = component->queryInterface(iid, obj);
        // After a successful query the count goes from 2 to 1, leaving the host's reference. After
        // a refused iid it goes from 1 to 0, which disposes of the component, and *obj must not be
        // used.
        component->release();
        return result;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (...) {
        return kInternalError;
    }
}

PlugFactory* ModuleFactory() {
    static PlugFactory factory(iplug::GetPluginClassInfo());
    // The exchange lets exactly one caller see false, even when first calls race. Three calls
    // therefore leave a count of 3, one reference per caller.
    static std::atomic<bool> handedOut{false};
    // The first caller takes the reference the factory was made with.
    if (handedOut.exchange(true, std::memory_order_acq_rel)) factory.addRef();
    return &factory;
}

} // namespace vst3
