/*
 * Maps a bundle path to the binary inside it, loads that binary, runs its entry point and keeps
 * the factory it exports. Load fills the Module in step by step, and an early return leaves the
 * clean-up to the destructor, which checks the factory and the handle for null. Info and Classes
 * then query the factory and copy its fixed-size text fields into strings, so their results
 * outlive the module.
 */
#include "platform/host/Vst3Module.h"

#include "platform/vst3/abi/TextFields.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3host {

using namespace vst3;

namespace {

// Trailing separators go first, since the text after the last slash would otherwise be empty.
// "/a/Gain.vst3/" gives "Gain"; a name that is just ".vst3" stays whole, because the suffix is cut
// only from names longer than five characters.
std::string BundleName(std::string path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
        name.resize(name.size() - 5);
    return name;
}

void* OpenLibrary(const std::string& path, std::string* error) {
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr && error)
        *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(handle);
#else
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps
    // the module's symbols from resolving references in libraries loaded afterwards, which matters
    // because modules export the same entry names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error) *error = dlerror();
    return handle;
#endif
}

void* Symbol(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

void CloseLibrary(void* handle) {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// Copies the bytes of an untyped address into a function pointer, as static_cast does not convert
// between the two kinds. The assertion guards the copy against a size mismatch.
template <typename F> F As(void* p) {
    F f;
    static_assert(sizeof f == sizeof p);
    std::memcpy(&f, &p, sizeof f);
    return f;
}

} // namespace

std::string Module::BinaryPath(const std::string& bundlePath) {
    std::string bundle = bundlePath;
    while (!bundle.empty() && (bundle.back() == '/' || bundle.back() == '\\')) bundle.pop_back();
#if defined(_WIN32)
    return bundle + "/Contents/x86_64-win/" + BundleName(bundle) + ".vst3";
#elif defined(__aarch64__)
    return bundle + "/Contents/aarch64-linux/" + BundleName(bundle) + ".so";
#else
    // The bundle name appears twice: "/x/Gain.vst3/" becomes
    // "/x/Gain.vst3/Contents/x86_64-linux/Gain.so".
    return bundle + "/Contents/x86_64-linux/" + BundleName(bundle) + ".so";
#endif
}

std::unique_ptr<Module> Module::Load(const std::string& bundlePath, std::string* error) {
    std::unique_ptr<Module> module(new Module());
    const std::string binary = BinaryPath(bundlePath);
    module->mHandle = OpenLibrary(binary, error);
    if (module->mHandle == nullptr) return nullptr;

#if defined(_WIN32)
    auto init = As<InitDllProc>(Symbol(module->mHandle, "InitDll"));
    // InitDll is optional: a module without it goes on loading, and only one whose InitDll returns
    // false is refused.
    if (init != nullptr && !init()) {
        if (error) *error = "InitDll failed";
        return nullptr;
    }
#else
    auto entry = As<ModuleEntryProc>(Symbol(module->mHandle, "ModuleEntry"));
    // Unlike InitDll, this entry point is required, and it receives the library handle.
    if (entry == nullptr || !entry(module->mHandle)) {
        if (error) *error = entry ? "ModuleEntry failed" : "no ModuleEntry in " + binary;
        // Closing and clearing the handle here makes the destructor return early, so ModuleExit is
        // not called for a module whose entry did not succeed.
        CloseLibrary(module->mHandle);
        module->mHandle = nullptr;
        return nullptr;
    }
#endif
    module->mGetFactory = As<GetFactoryProc>(Symbol(module->mHandle, "GetPluginFactory"));
    if (module->mGetFactory == nullptr) {
        if (error) *error = "no GetPluginFactory in " + binary;
        return nullptr;
    }
    module->mFactory = module->mGetFactory();
    if (module->mFactory == nullptr) {
        if (error) *error = "GetPluginFactory returned null";
        return nullptr;
    }
    return module;
}

Module::~Module() {
    // The factory must go before the library is closed, because its release runs code that lives
    // in that library.
    if (mFactory != nullptr) mFactory->release();
    if (mHandle == nullptr) return;
#if defined(_WIN32)
    if (auto exit = As<ExitDllProc>(Symbol(mHandle, "ExitDll"))) exit();
#else
    if (auto exit = As<ModuleExitProc>(Symbol(mHandle, "ModuleExit"))) exit();
#endif
    CloseLibrary(mHandle);
}

FactoryInfo Module::Info() const {
    FactoryInfo info;
    PFactoryInfo raw{};
    // On failure the caller gets empty strings and flags of 0, which also makes Classes pass over
    // the UTF-16 records.
    if (mFactory->getFactoryInfo(&raw) != kResultOk) return info;
    // strnlen stops at the end of the field, so text that fills it with no terminator is still
    // read within bounds.
    info.vendor = std::string(raw.vendor, strnlen(raw.vendor, sizeof raw.vendor));
    info.url = std::string(raw.url, strnlen(raw.url, sizeof raw.url));
    info.email = std::string(raw.email, strnlen(raw.email, sizeof raw.email));
    info.flags = raw.flags;
    return info;
}

namespace {
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
// This overload lets ReadClassInfo2 treat 8-bit and UTF-16 records with the same lines.
template <std::size_t N> std::string Text(const char16 (&field)[N]) {
    return ToUtf8(field);
}

// The fields that the extended records (8-bit or UTF-16 text) share.
template <typename Record> void ReadClassInfo2(const Record& r, ClassInfo& c, int source) {
    std::memcpy(c.cid, r.cid, 16);
    c.cardinality = r.cardinality;
    c.category = Text(r.category);
    c.name = Text(r.name);
    c.classFlags = r.classFlags;
    c.subCategories = Text(r.subCategories);
    c.vendor = Text(r.vendor);
    c.version = Text(r.version);
    c.sdkVersion = Text(r.sdkVersion);
    c.source = source;
}
} // namespace

std::vector<ClassInfo> Module::Classes() const {
    std::vector<ClassInfo> classes;
    IPluginFactory2* factory2 = nullptr;
    IPluginFactory3* factory3 = nullptr;
    mFactory->queryInterface(IPluginFactory2::iid.bytes, reinterpret_cast<void**>(&factory2));
    mFactory->queryInterface(IPluginFactory3::iid.bytes, reinterpret_cast<void**>(&factory3));
    const bool unicode = (Info().flags & PFactoryInfo::kUnicode) != 0;
    const int32 count = mFactory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        ClassInfo c;
        PClassInfoW w{};
        PClassInfo2 two{};
        PClassInfo one{};
        // The richest record is tried first and the first success wins. The UTF-16 one also needs
        // the factory's kUnicode flag, so without it a class read through factory2 gets source 2
        // even when factory3 exists.
        if (unicode && factory3 && factory3->getClassInfoUnicode(i, &w) == kResultOk) {
            ReadClassInfo2(w, c, 3);
        } else if (factory2 && factory2->getClassInfo2(i, &two) == kResultOk) {
            ReadClassInfo2(two, c, 2);
        } else if (mFactory->getClassInfo(i, &one) == kResultOk) {
            // The basic record fills only these four fields; the rest keep their defaults, and
            // source stays 1.
            std::memcpy(c.cid, one.cid, 16);
            c.cardinality = one.cardinality;
            c.category = Text(one.category);
            c.name = Text(one.name);
        } else {
            // A class with no readable record is left out, so a position in the result can be
            // lower than the factory's own index.
            continue;
        }
        classes.push_back(c);
    }
    if (factory2) factory2->release();
    if (factory3) factory3->release();
    return classes;
}

} // namespace vst3host
