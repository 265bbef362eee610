#pragma once
// A VST3 module loaded from its bundle, across the real module boundary
// (dlopen on Linux, LoadLibrary on Windows), with its factory and class list.
//
//   std::string error;
//   auto module = vst3host::Module::Load("OrvatTestGain.vst3", &error);
//   for (const auto& c : module->Classes()) ...
//   auto plugin = vst3host::Plugin::Create(*module, module->Classes()[0].cid, &error);
//
// Not thread-safe; one thread drives a module and its plug-ins, except where
// Plugin says a call is for the audio thread.

#include "platform/vst3/abi/PluginFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace vst3host {

struct FactoryInfo {
    std::string vendor, url, email;
    vst3::int32 flags = 0;
};

// The richest class info the factory offers, as UTF-8.
struct ClassInfo {
    char cid[16] = {};
    vst3::int32 cardinality = 0;
    std::string category, name, subCategories, vendor, version, sdkVersion;
    vst3::uint32 classFlags = 0;
    int source = 1; // 1: getClassInfo, 2: getClassInfo2, 3: getClassInfoUnicode
};

class Module {
public:
    // Loads <bundle>/Contents/<arch>/<name>.so (or .vst3 on Windows), calls its
    // entry point and takes the factory. Null with *error set on failure.
    static std::unique_ptr<Module> Load(const std::string& bundlePath, std::string* error);
    // The binary inside a bundle, named after the bundle.
    static std::string BinaryPath(const std::string& bundlePath);

    // Releases the factory, calls the exit entry point and unloads.
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The factory (this object holds one reference).
    vst3::IPluginFactory* Factory() const { return mFactory; }
    // The exported GetPluginFactory, for tests of the entry point itself.
    vst3::GetFactoryProc FactoryEntry() const { return mGetFactory; }

    FactoryInfo Info() const;
    std::vector<ClassInfo> Classes() const;

private:
    Module() = default;

    void* mHandle = nullptr;
    vst3::GetFactoryProc mGetFactory = nullptr;
    vst3::IPluginFactory* mFactory = nullptr;
};

} // namespace vst3host
