#pragma once
// The one class that a plug-in module offers, as the module's factory shows it
// to hosts. Each plug-in module defines GetPluginClassInfo() once; the format
// wrapper's entry points read it on the host's first request for the factory.
//
//   const iplug::PluginClassInfo& iplug::GetPluginClassInfo() {
//       static const PluginClassInfo info{
//           .cidWords = {0xF2AEE70D, 0x00DE4F4E, FourCC("Bn42"), FourCC("Orva")},
//           .vendor = "Brellin42", .url = "...", .email = "...", .name = "Orvat",
//           .create = CreatePlugInstance};
//       return info;
//   }

#include <cstdint>

namespace iplug {

class IPlugVST3;

// A four-character code read as a big-endian number: FourCC("Orva") == 0x4F727661.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

struct PluginClassInfo {
    std::uint32_t cidWords[4] = {}; // the class identifier's four 32-bit words
    const char* vendor = "";        // the factory's vendor, web address and e-mail
    const char* url = "";
    const char* email = "";
    const char* name = ""; // the class's name as hosts list it
    const char* category = "Audio Module Class";
    const char* subCategories = "Fx";
    const char* classVendor = ""; // per-class vendor text (empty: the factory's)
    const char* version = "1.0.0";
    const char* sdkVersion = "VST 3.7.12";
    std::int32_t cardinality = 0x7FFFFFFF;
    std::uint32_t classFlags = 2; // simple mode supported
    // [any thread] Creates one instance, or returns null. The module's creation
    // lock, if the plug-in needs one, is the function's own. The context pointer
    // is the factory's and may be ignored.
    IPlugVST3* (*create)(void* context) = nullptr;
};

// Defined by the plug-in, once per module.
const PluginClassInfo& GetPluginClassInfo();

// [any thread] The module's own handle, for services that need it (the
// Windows window class): the DLL's instance handle on Windows, the handle that
// ModuleEntry got on Linux; null before the host's entry call. Defined by the
// module entry points that orvat_add_vst3_bundle compiles in.
void* GetModuleInstanceHandle();

} // namespace iplug
