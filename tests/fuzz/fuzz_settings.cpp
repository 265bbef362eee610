// The settings reader on arbitrary file contents: merged pairs only, never
// an empty key, and the map writes back to a file that reads the same.
#include "core/util/FileUtils.h"
#include "core/util/KeyValueFile.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    static const std::string path = "/tmp/orvat-fuzz-settings-" + std::to_string(getpid());
    if (!WriteBytesToFile(data, static_cast<int>(size), path.c_str(), false)) return 0;
    SettingsMap map{{"ui_theme", "Default.txt"}};
    if (!LoadKeyValueFile(path.c_str(), map)) std::abort();
    for (const auto& [key, value] : map)
        if (key.empty() || value.empty() || key.find('\n') != std::string::npos) std::abort();
    if (!SaveKeyValueFile(path.c_str(), map)) std::abort();
    SettingsMap again;
    LoadKeyValueFile(path.c_str(), again);
    if (again != map) std::abort();
    return 0;
}
