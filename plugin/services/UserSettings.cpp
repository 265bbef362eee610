#include "plugin/services/UserSettings.h"

#include "core/util/FileUtils.h"

#include <algorithm>
#include <exception>

void ReadUserSettingsAtStart(SettingsMap& settings, const std::string& path) {
    if (!FileExists(path)) {
        settings[kThemeSetting] = kDefaultThemeName;
        // A settings file that cannot be written goes unreported; creating
        // its folder throws when that is impossible, which is no failure here.
        try {
            SaveKeyValueFile(path.c_str(), settings);
        } catch (const std::exception&) {
        }
    }
    LoadKeyValueFile(path.c_str(), settings);
}

float EditorScaleFromSetting(const std::string& percentText) {
    // Leading blanks, a sign and digits, as a C integer parse reads them;
    // saturated so that a long digit run cannot overflow.
    size_t i = 0;
    while (i < percentText.size() && (percentText[i] == ' ' || percentText[i] == '\t')) ++i;
    bool negative = false;
    if (i < percentText.size() && (percentText[i] == '-' || percentText[i] == '+'))
        negative = percentText[i++] == '-';
    long long percent = 0;
    for (; i < percentText.size() && percentText[i] >= '0' && percentText[i] <= '9'; ++i)
        percent = std::min(percent * 10 + (percentText[i] - '0'), 1000000LL);
    if (negative) percent = -percent;
    if (percent >= 10 && percent <= 1000) return static_cast<float>(percent) / 100.0f;
    return 1.0f;
}
