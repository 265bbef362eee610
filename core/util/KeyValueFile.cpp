#include "core/util/KeyValueFile.h"

#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"

bool LoadKeyValueFile(const char* path, SettingsMap& map) {
    if (!path) return true;
    const std::vector<std::string> lines = SplitStringByChar(ReadFileToString(path), '\n');
    for (size_t i = 1; i < lines.size(); i += 2) map[lines[i - 1]] = lines[i];
    return true;
}

bool SaveKeyValueFile(const char* path, const SettingsMap& map) {
    if (!path) return false;
    std::string text;
    for (const auto& [key, value] : map) {
        text += key;
        text += '\n';
        text += value;
        text += '\n';
    }
    return WriteStringToFile(text, path);
}
