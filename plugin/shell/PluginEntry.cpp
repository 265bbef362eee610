// The one class that the Orvat module offers to hosts.
#include "platform/plug/PluginClass.h"
#include "plugin/shell/VuskPlugin.h"

const iplug::PluginClassInfo& iplug::GetPluginClassInfo() {
    static const PluginClassInfo info{
        .cidWords = {0xF2AEE70D, 0x00DE4F4E, FourCC("Bn42"), FourCC("Orva")},
        .vendor = "Brellin42",
        .url = "https://brellin42.example",
        .email = "support@brellin42.example",
        .name = "Orvat",
        .create = CreatePlugInstance,
    };
    return info;
}
