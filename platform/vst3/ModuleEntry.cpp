// The module's exported entry points. This file is compiled into each plug-in
// module (orvat_add_vst3_bundle adds it); every other symbol of the module is
// hidden.

#include "platform/plug/PluginClass.h"
#include "platform/vst3/PlugFactory.h"

#if defined(_WIN32)
#define ORVAT_VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVAT_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
void* gModuleHandle = nullptr;
}

namespace iplug {
// The module's handle: the shared-library handle on Linux, the DLL's
// instance handle on Windows.
void* GetModuleInstanceHandle() {
    return gModuleHandle;
}
} // namespace iplug

// [any thread] The factory, with one reference for the caller.
ORVAT_VST3_EXPORT vst3::IPluginFactory* ORVAT_VST3_CALL GetPluginFactory() {
    return vst3::ModuleFactory();
}

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) gModuleHandle = instance;
    return TRUE;
}

ORVAT_VST3_EXPORT bool InitDll() {
    return true;
}

ORVAT_VST3_EXPORT bool ExitDll() {
    return true;
}
#else
// Loading touches no display and starts no thread: hosts scan modules in
// processes without either.
ORVAT_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle) {
    gModuleHandle = sharedLibraryHandle;
    return true;
}

ORVAT_VST3_EXPORT bool ModuleExit() {
    return true;
}
#endif
