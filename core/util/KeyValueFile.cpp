/*
 * Pairs the file's non-empty lines by position, so a single lost line would shift each pair after
 * it; the save therefore skips entries that would not read back.
 */
#include "core/util/KeyValueFile.h"

#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"

bool LoadKeyValueFile(const char* path, SettingsMap& map) {
    if (!path) return true;
    const std::vector<std::string> lines = SplitStringByChar(ReadFileToString(path), '\n');
    // A key that occurs twice keeps its later value, since the assignment overwrites.
    for (size_t i = 1; i < lines.size(); i += 2) map[lines[i - 1]] = lines[i];
    return true;
}

namespace {

bool ReadsBack(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

} // namespace

bool IsStorableSetting(const std::string& key, const std::string& value) {
    // Stricter than the save, which still writes text holding a carriage return.
    return ReadsBack(key) && ReadsBack(value) && key.find('\r') == std::string::npos &&
           value.find('\r') == std::string::npos;
}

bool SaveKeyValueFile(const char* path, const SettingsMap& map) {
    if (!path) return false;
    std::string text;
    for (const auto& [key, value] : map) {
        if (!ReadsBack(key) || !ReadsBack(value)) continue;
        text += key;
        text += '\n';
        text += value;
        text += '\n';
    }
    return WriteStringToFile(text, path);
}
