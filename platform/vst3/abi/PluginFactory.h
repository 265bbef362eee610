#pragma once
// The module's class factory and the base of every plug-in part.
//
// How a host uses a module:
//  1. It loads the binary and calls the module entry point (ModuleEntry on Linux,
//     InitDll on Windows), then GetPluginFactory, which returns the factory with
//     one reference for the caller.
//  2. It reads getFactoryInfo and, for each class index, the richest class info
//     that the factory offers: getClassInfoUnicode (IPluginFactory3) when the
//     factory info carries kUnicode, else getClassInfo2, else getClassInfo.
//  3. createInstance(cid, iid) builds an object of a class and returns the asked
//     interface with one reference.
//  4. It releases the factory and calls the exit entry point before unloading.

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

// Sizes of the fixed text fields.
inline constexpr int kNameSize = 64;
inline constexpr int kURLSize = 256;
inline constexpr int kEmailSize = 128;
inline constexpr int kCategorySize = 32;
inline constexpr int kSubCategoriesSize = 128;
inline constexpr int kVersionSize = 64;

// The vendor record of a factory.
struct PFactoryInfo {
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4, // the host reads class info through getClassInfoUnicode
    };
    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};

// Any number of instances of a class.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;

// Class categories that hosts look for.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

struct PClassInfo {
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};

// Component flags of PClassInfo2 / PClassInfoW.
enum ComponentFlags : uint32 {
    kDistributable = 1 << 0,
    kSimpleModeSupported = 1 << 1,
};

struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize]; // '|'-separated, e.g. "Fx|EQ"
    char8 vendor[kNameSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

// The same record with UTF-16 name, vendor and version texts.
struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char16 name[kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char16 vendor[kNameSize];
    char16 version[kVersionSize];
    char16 sdkVersion[kVersionSize];
};

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(sizeof(PClassInfo) == 116);
static_assert(sizeof(PClassInfo2) == 440);
static_assert(sizeof(PClassInfoW) == 696);

struct IPluginBase : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 2;

    // [ui thread] First call after creation; context is the host's application
    // object (may be null).
    virtual tresult ORVAT_VST3_CALL initialize(FUnknown* context) = 0;
    // [ui thread] Last call before the final release.
    virtual tresult ORVAT_VST3_CALL terminate() = 0;

protected:
    ~IPluginBase() = default;
};

struct IPluginFactory : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 4;

    // [any thread]
    virtual tresult ORVAT_VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 ORVAT_VST3_CALL countClasses() = 0;
    virtual tresult ORVAT_VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and iid point at 16 bytes each.
    virtual tresult ORVAT_VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

struct IPluginFactory2 : IPluginFactory {
    static constexpr Uid iid = Uid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    static constexpr int kMethodCount = IPluginFactory::kMethodCount + 1;

    virtual tresult ORVAT_VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

struct IPluginFactory3 : IPluginFactory2 {
    static constexpr Uid iid = Uid::FromWords(0x4555A2AB, 0xC1234E4D, 0x8AA6C8A3, 0x61CDC3DE);
    static constexpr int kMethodCount = IPluginFactory2::kMethodCount + 2;

    virtual tresult ORVAT_VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult ORVAT_VST3_CALL setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// The exported entry points, as C functions.
using GetFactoryProc = IPluginFactory*(ORVAT_VST3_CALL*)();
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle); // Linux
using ModuleExitProc = bool (*)();                           // Linux
using InitDllProc = bool (*)();                              // Windows
using ExitDllProc = bool (*)();                              // Windows

} // namespace vst3
